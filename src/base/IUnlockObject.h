#pragma once
// Something bought whole at an unlock stand (a guard post, a trap): it sets its price in
// Init, and the stand calls UnlockSuccessfully once it has taken that price in gold.
#include <cstdint>

class IUnlockObject {
public:
    virtual int32_t GetUnlockCost() const = 0;
    virtual void SetUnlockCost(int32_t cost) = 0;
    virtual void Init() = 0;
    virtual void UnlockSuccessfully() = 0;

protected:
    ~IUnlockObject() = default;
};
