#pragma once
// Every allocation of the combat test binary is counted (operator new is replaced once, in
// AllocationCount.cpp), so a test can assert that a stretch of frames made none.
namespace testing_support {

long long AllocationCount();

}  // namespace testing_support
