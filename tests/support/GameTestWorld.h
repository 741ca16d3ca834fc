#pragma once
// TestWorld plus a clean event bus and service registry, for tests of game code.
#include "foundation/Observer.h"
#include "foundation/korvane/MessageRouter.h"
#include "foundation/korvane/ServiceFactory.h"
#include "support/TestWorld.h"

namespace testing_support {

class GameTestWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Observer::Instance().RemoveAllObserver();
        auto& services = Korvane::ServiceFactory::Instance();
        services.Reset();
        if (auto router = services.Resolve<Korvane::MessageRouter>()) router->Reset();
        services = Korvane::ServiceFactory();
    }
    void TearDown() override {
        Observer::Instance().RemoveAllObserver();
        Korvane::ServiceFactory::Instance() = Korvane::ServiceFactory();
        TestWorld::TearDown();
    }
};

}  // namespace testing_support
