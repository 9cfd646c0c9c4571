#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/TrackSystem.h"

namespace kv {

// The kind pages of the track-system catalogue editor, as data: every
// section-kind and border page is one row of a table that names its value
// edits, their limits and what a change of a used kind costs. The forms
// build one page per row, and the rules below read the same rows.

// The values a kind page edits.
enum class TKindValue : uint8_t {
    Length,
    LaneLength1,
    LaneLength2,
    LaneSpacing1,
    LaneSpacing2,
    Width1,
    Width2,
    Pieces,          // pieces per 180 degrees
    LoopDiameter,
    Arc,             // fly-over arc, degrees
    Direction,       // lane-change direction row
    PreferredCurve,  // fly-over: kind id of the preferred curve, -1 none
    InnerSide,       // border side row: 0 inner, 1 outer
};
constexpr size_t kKindValueCount = 13;
using TKindValues = std::array<int32_t, kKindValueCount>;

inline int32_t& At(TKindValues& v, TKindValue k) { return v[static_cast<size_t>(k)]; }
inline int32_t At(const TKindValues& v, TKindValue k) { return v[static_cast<size_t>(k)]; }

// How an edit is read.
enum class TValueInput : uint8_t {
    Length,  // small length unit, decimal comma accepted, rounded to whole mm
    Whole,   // plain whole number
    Arc,     // plain number (decimal comma accepted), rounded to a whole number
    Choice,  // a row of a drop-down list or radio group, given as its number
};

struct TValueEdit {
    TKindValue Value;
    const char* Control;  // control name after the page prefix, e.g. "LengthEdit"
    TValueInput Input;
    int32_t Minimum;
    int32_t Maximum;
};

// What changing a used kind asks, and what OK then does.
enum class TUpdateQuestion : uint8_t {
    None,
    ClearLapTimes,      // "UsedDeleteLaptimes": clear the tracks' fast laps and stored events
    RemoveFromLayouts,  // "SectionUsedDeleting": as deleting the kind from the layouts
    DeleteLayouts,      // "UsedDeleteLayouts": delete the tracks
};

struct TKindPage {
    const char* Prefix;    // control prefix, e.g. "Straights"
    const char* Tab;       // page name, e.g. "StraightsTab"
    uint8_t Kind;          // section kind, or curb kind on a border page
    bool Curb;
    bool RadiusClasses;    // one list per radius class 1..5
    std::span<const TValueEdit> Edits;
};

// The twelve section-kind pages, then the three border pages, in page order.
std::span<const TKindPage> KindPages();
const TKindPage* KindPageByPrefix(const std::string& prefix);

// The list of the page's kinds that the current radius class selects.
int PageListIndex(const TKindPage& page, int radiusClass);

// What a stored kind shows on its page.
TKindValues ValuesOfSection(const TTrackSection& kind);
TKindValues ValuesOfCurb(const TCurbSection& kind);

// The page's edits read from their texts (one per edit, in table order; a
// choice as the row number, -1 for none). None when one is not a number or
// outside its limits.
std::optional<TKindValues> ReadKindValues(const TKindPage& page, const std::vector<std::string>& texts);

// The text an edit shows for a value.
std::string ValueText(const TValueEdit& edit, int32_t value);

// The question an update of a used kind asks, from what changed.
TUpdateQuestion UpdateQuestion(const TKindPage& page, const TKindValues& stored, const TKindValues& edited);

// What Add passes besides the edits (radius class of the page for the curve
// lists), and what Update passes: the kind's own values for everything the
// page does not edit.
TSectionKindValues SectionValuesForAdd(const TKindPage& page, const TTrackSystem& system, const TKindValues& v,
                                       int radiusClass);
TSectionKindValues SectionValuesForUpdate(const TKindPage& page, const TTrackSection& kind, const TKindValues& v);
TCurbKindValues CurbValuesForAdd(const TKindPage& page, const TKindValues& v, int radiusClass);
TCurbKindValues CurbValuesForUpdate(const TKindPage& page, const TCurbSection& kind, const TKindValues& v);

} // namespace kv
