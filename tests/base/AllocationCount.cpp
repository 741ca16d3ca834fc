// The base test binary counts its allocations as the combat one does.
#include "combat/AllocationCount.cpp"  // NOLINT(bugprone-suspicious-include)
