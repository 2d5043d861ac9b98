// Counting the allocations a piece of the program makes: replacements of
// the global allocation functions that count while a counter is armed. A
// test binary that uses AllocationCount links them in for all its code.
#pragma once

namespace talven::testing {

// Counts every allocation from its construction to count() or its end.
class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    // The allocations so far; the counting stops.
    long count();
};

// Whether the counting replacements are the ones in use: one allocation
// through a known new, which must be counted.
bool allocationCounterIsLive();

}  // namespace talven::testing
