#pragma once
// Captured only by a callback's closure: its destruction marks the closure's release, so
// a test can tell whether a running callback was destroyed under itself.
#include <memory>

namespace testing_support {

struct ClosureProbe {
    static inline int released = 0;
    ~ClosureProbe() { ++released; }
    // A fresh probe with the count reset.
    static std::shared_ptr<ClosureProbe> Make() {
        released = 0;
        return std::make_shared<ClosureProbe>();
    }
};

}  // namespace testing_support
