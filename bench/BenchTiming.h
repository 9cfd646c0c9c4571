#pragma once

// Wall-clock timing shared by the benchmarks.
#include <algorithm>
#include <chrono>

namespace kv::bench {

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

} // namespace kv::bench
