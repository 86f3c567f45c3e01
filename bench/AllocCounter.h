#pragma once
// Counts the heap allocations the benchmark program makes through operator new
// (every form), so that a benchmark can report allocations per iteration:
//   const auto before = AllocCounter::Count(); ...; AllocCounter::Count() - before
// The replacement operators live in AllocCounter.cpp, linked once into chef-bench.

#include <cstdint>

class AllocCounter {
public:
    // Calls of operator new since the program started.
    static std::uint64_t Count();
    // While on, every allocation writes its call stack to stderr (for finding where a
    // measured loop allocates; set it around the loop only).
    static void SetTracing(bool on);
};
