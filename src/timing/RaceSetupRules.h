#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/KVGlobals.h"
#include "timing/RaceUi.h"

// What the simple-race and knock-out set-ups do with their entries on OK:
// an entry out of range or not a number takes its default text without a
// message; only knock-out place points that rise from place to place are
// reported (and all eight reset). The runners read the corrected texts.

namespace kv {

struct TKORaceSetupTexts {
    bool Limited = false;
    std::string Races = "10";
    std::string LapsBehind = "1";
    std::string EndLaps = "5";
    std::string EndPoints = "-1";
    std::array<std::string, kKOPointPlaces> Points{"0", "1", "2", "3", "4", "5", "6", "7"};
};

// The duration of a simple race (minutes or laps): "10" unless 1..15000.
std::string CorrectedDuration(const std::string& text);

constexpr int32_t kMaxPracticeDuration = 15000;

// A practice duration as typed: a whole number 1..15000, else nothing (the
// practice then runs without a limit).
std::optional<int32_t> PracticeDuration(std::string_view text);

// Corrects the knock-out entries in place. True when the points as typed
// were not in non-decreasing order ("PointOrder" to be shown); every
// place then has its default points.
bool CorrectKORaceSetup(TKORaceSetupTexts& texts);

// The values of corrected texts.
TKORaceSetupValues KORaceSetupValuesOf(const TKORaceSetupTexts& texts);

} // namespace kv
