#pragma once

// Wall-clock timing shared by the benchmarks.
#include <algorithm>
#include <chrono>
#include <vector>

#include "core/CoreLists.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"

namespace kv::bench {

// What the program's start-up makes before anything else: the message table,
// filled with the built-in texts before the core's lists take theirs from it.
inline void MakeProgramGlobals()
{
    ResetGMA();
    BuildBuiltInCatalogue(GMA());
    ResetCoreLists();
}

// Runs fn once; the seconds it took.
template <typename Fn>
double TimeSeconds(Fn&& fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename Fn>
double TimeMs(Fn&& fn)
{
    return TimeSeconds(fn) * 1e3;
}

// The fastest of `runs` runs of fn, in seconds.
template <typename Fn>
double BestSeconds(int runs, Fn&& fn)
{
    double best = 1e30;
    for (int r = 0; r < runs; ++r)
        best = std::min(best, TimeSeconds(fn));
    return best;
}

// The median of `runs` runs of fn, in milliseconds.
template <typename Fn>
double MedianMs(int runs, Fn&& fn)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r)
        times.push_back(TimeMs(fn));
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0;
}

} // namespace kv::bench
