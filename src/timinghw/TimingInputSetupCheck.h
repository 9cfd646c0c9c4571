#pragma once

#include <string>
#include <vector>

namespace kv {

class TGMA;
class TTimingInputSetup;

constexpr int kCheckMinLanes = 2;

// Every pair of inputs of the set-up's first `lanes` lanes (2..8) that
// listen to one signal, one line each in the order of the comparisons,
// then (after an empty line when there were any) "Check Completed" and
// whether conflicts were found. Texts from the message table.
std::vector<std::string> CheckInputSetup(const TTimingInputSetup& setup, int lanes, const TGMA& gma);

} // namespace kv
