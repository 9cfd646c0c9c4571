/*
 * Holds one table row per section-kind or border page, each naming its value edits with how each
 * is read and its inclusive limits, and converts between stored kinds, the flat value array and
 * typed texts. ReadKindValues parses texts against a row's edits and ValueText turns values back
 * into text. UpdateQuestion compares stored and edited values, looking only at values the page
 * edits. The Add builders start from system dimensions and fixed defaults; the Update builders
 * start from the stored kind and lay only the page's edited values over it.
 */
#include "library/TrackSystemPages.h"

#include <limits>

#include "library/TypedNumbers.h"

namespace kv {

namespace {

using V = TKindValue;
using I = TValueInput;
// Used as a maximum, so any typed value at or above the minimum passes the upper check in
// ReadKindValues.
constexpr int32_t kNoLimit = std::numeric_limits<int32_t>::max();
constexpr int32_t kMinArc = 3;
constexpr int32_t kMaxArc = 90;
// Direction choice rows run 0..2, so three rows are accepted.
constexpr int32_t kLastDirection = 2;
constexpr int32_t kLastSide = 1;
constexpr int32_t kMaxPieces = 255;
// Every curved changeover is added with this many pieces per 180 degrees; its page has no pieces
// edit.
constexpr uint8_t kChangeoverPieces = 2;

// Edit arrays are shared between rows: kStraight also serves the power and straight-border pages,
// kStraightChangeover the bridge and chicane pages. A length minimum of 3 refuses any length that
// reads below 3 mm.
constexpr TValueEdit kStraight[] = {{V::Length, "LengthEdit", I::Length, 3, kNoLimit}};
constexpr TValueEdit kCurve[] = {{V::LaneSpacing1, "SlotDistEdit", I::Length, 1, kNoLimit},
                                 {V::Pieces, "ArcEdit", I::Whole, 1, kMaxPieces}};
constexpr TValueEdit kStraightChangeover[] = {{V::Length, "LengthEdit", I::Length, 3, kNoLimit},
                                              {V::LaneLength1, "LaneLengthEdit", I::Length, 3, kNoLimit}};
constexpr TValueEdit kCurvedChangeover[] = {{V::LaneLength1, "LaneLengthEdit", I::Length, 1, kNoLimit}};
constexpr TValueEdit kShunt[] = {{V::Length, "LengthEdit", I::Length, 3, kNoLimit},
                                 {V::Direction, "TypeCombo", I::Choice, 0, kLastDirection}};
// The looping's length alone accepts 0; its lane length and diameter need at least 3.
constexpr TValueEdit kLooping[] = {{V::Length, "LengthEdit", I::Length, 0, kNoLimit},
                                   {V::LaneLength1, "LaneLengthEdit", I::Length, 3, kNoLimit},
                                   {V::LoopDiameter, "DiameterEdit", I::Length, 3, kNoLimit}};
// The preferred curve is read as a row number limited to 0..kIdCount-1.
constexpr TValueEdit kConcave[] = {{V::Length, "LengthEdit", I::Length, 3, kNoLimit},
                                   {V::LaneLength1, "LaneLengthEdit", I::Length, 3, kNoLimit},
                                   {V::Arc, "ArcEdit", I::Arc, kMinArc, kMaxArc},
                                   {V::PreferredCurve, "CurveCombo", I::Choice, 0, kIdCount - 1}};
// The only edit set holding both widths and the second lane spacing, so only this page can make
// UpdateQuestion return DeleteLayouts.
constexpr TValueEdit kSpecial[] = {{V::Length, "LengthEdit", I::Length, 3, kNoLimit},
                                   {V::Width1, "Width1Edit", I::Length, 3, kNoLimit},
                                   {V::Width2, "Width2Edit", I::Length, 3, kNoLimit},
                                   {V::LaneSpacing1, "SlotDist1Edit", I::Length, 3, kNoLimit},
                                   {V::LaneSpacing2, "SlotDist2Edit", I::Length, 3, kNoLimit},
                                   {V::LaneLength1, "LaneLength1Edit", I::Length, 3, kNoLimit},
                                   {V::LaneLength2, "LaneLength2Edit", I::Length, 3, kNoLimit}};
// The side is a radio row: 0 stores an inner border, 1 an outer one.
constexpr TValueEdit kCurveBorder[] = {{V::Pieces, "ArcEdit", I::Whole, 1, kMaxPieces},
                                       {V::InnerSide, "Radio", I::Choice, 0, kLastSide}};

// Row order is the page order KindPages returns. The two flags are Curb, then RadiusClasses.
constexpr TKindPage kPages[] = {
    {"Straights", "StraightsTab", SectionKind::Straight, false, false, kStraight},
    {"Power", "PowerTerminalsTab", SectionKind::PowerTerminal, false, false, kStraight},
    {"Curves", "CurvesTab", SectionKind::Curve, false, true, kCurve},
    {"BankedCurves", "BankedCurvesTab", SectionKind::BankedCurve, false, true, kCurve},
    {"StraightCO", "StraightChangeoversTab", SectionKind::StraightChangeover, false, false, kStraightChangeover},
    {"CurvedCO", "CurvedChangeoversTab", SectionKind::CurvedChangeover, false, true, kCurvedChangeover},
    {"Shunts", "ShuntsTab", SectionKind::Shunt, false, false, kShunt},
    {"Bridges", "BridgesTab", SectionKind::Bridge, false, false, kStraightChangeover},
    {"Chicanes", "ChicanesTab", SectionKind::Chicane, false, false, kStraightChangeover},
    {"Loopings", "LoopingsTab", SectionKind::Looping, false, false, kLooping},
    {"Concaves", "ConcavesTab", SectionKind::Concave, false, false, kConcave},
    {"OStraights", "OtherStraightsTab", SectionKind::OtherStraight, false, false, kSpecial},
    {"CurbsStraights", "CurbsStraightsTab", CurbKind::StraightBorder, true, false, kStraight},
    {"CurbsCurves", "CurbsCurvesTab", CurbKind::CurveBorder, true, true, kCurveBorder},
    {"CurbsBankedCurves", "CurbsBankedCurvesTab", CurbKind::BankedBorder, true, true, kCurveBorder},
};

// Linear search of the page's edits for one value.
bool Edits(const TKindPage& page, V value)
{
    for (const TValueEdit& e : page.Edits)
        if (e.Value == value)
            return true;
    return false;
}

// Values the page does not edit are skipped. ReadKindValues leaves those at 0 while
// ValuesOfSection fills them, so comparing them would raise questions for untouched values.
bool Changed(const TKindPage& page, const TKindValues& a, const TKindValues& b, std::initializer_list<V> values)
{
    for (V v : values)
        if (Edits(page, v) && At(a, v) != At(b, v))
            return true;
    return false;
}

// Keeps only the low 8 bits, e.g. 300 becomes 44; the edit limits keep pieces at most 255, the arc
// at most 90 and the direction at most 2.
uint8_t Byte(int32_t v)
{
    return static_cast<uint8_t>(v);
}

// The lane lengths a page stores: the single lane-length edit gives both;
// pages without one take the length.
void SetLaneLengths(const TKindPage& page, const TKindValues& v, TSectionKindValues& out)
{
    // On the bridges page, which edits Length and LaneLength1, both lanes take LaneLength1; on the
    // straights page both take Length; only the other-straights page stores two different lane
    // lengths.
    if (Edits(page, V::LaneLength2)) {
        out.LaneLength1 = At(v, V::LaneLength1);
        out.LaneLength2 = At(v, V::LaneLength2);
    } else if (Edits(page, V::LaneLength1)) {
        out.LaneLength1 = out.LaneLength2 = At(v, V::LaneLength1);
    } else {
        out.LaneLength1 = out.LaneLength2 = out.Length;
    }
}

} // namespace

std::span<const TKindPage> KindPages()
{
    return kPages;
}

const TKindPage* KindPageByPrefix(const std::string& prefix)
{
    for (const TKindPage& p : kPages)
        if (prefix == p.Prefix)
            return &p;
    return nullptr;
}

int PageListIndex(const TKindPage& page, int radiusClass)
{
    // Pages without radius classes always use class 0, whatever the caller passes.
    const uint8_t radius = page.RadiusClasses ? static_cast<uint8_t>(radiusClass) : 0;
    return page.Curb ? CurbListFor(page.Kind, radius) : SectionListFor(page.Kind, radius);
}

// The stored pieces field feeds both Pieces and Arc, and the radius number feeds both Direction
// and PreferredCurve, so whichever of the pair a page edits shows the stored value.
TKindValues ValuesOfSection(const TTrackSection& kind)
{
    TKindValues v{};
    At(v, V::Length) = kind.Length;
    At(v, V::LaneLength1) = kind.LaneLength1;
    At(v, V::LaneLength2) = kind.LaneLength2;
    At(v, V::LaneSpacing1) = kind.LaneSpacing;
    At(v, V::LaneSpacing2) = kind.OppositeLaneSpacing;
    At(v, V::Width1) = kind.Width;
    At(v, V::Width2) = kind.OppositeWidth;
    At(v, V::Pieces) = kind.PiecesPer180;
    At(v, V::LoopDiameter) = kind.Diameter;
    At(v, V::Arc) = kind.PiecesPer180;
    At(v, V::Direction) = kind.RadiusNumber;
    At(v, V::PreferredCurve) = kind.RadiusNumber;
    return v;
}

TKindValues ValuesOfCurb(const TCurbSection& kind)
{
    TKindValues v{};
    At(v, V::Length) = kind.Length;
    At(v, V::Pieces) = kind.PiecesPer180;
    At(v, V::InnerSide) = kind.Inner ? 0 : 1;
    return v;
}

std::optional<TKindValues> ReadKindValues(const TKindPage& page, const std::vector<std::string>& texts)
{
    // A text count that differs from the page's edit count is refused as a whole.
    if (texts.size() != page.Edits.size())
        return std::nullopt;
    TKindValues v{};
    // Each text is read by its edit's input kind, and the first failure returns none, so no
    // partial result escapes. Values the page does not edit stay 0.
    for (size_t i = 0; i < texts.size(); ++i) {
        const TValueEdit& e = page.Edits[i];
        std::optional<int32_t> value;
        switch (e.Input) {
        case I::Length: value = TypedLengthMm(texts[i]); break;
        case I::Whole:
        case I::Choice: value = TypedWholeNumber(texts[i]); break;
        case I::Arc: value = TypedRoundedNumber(texts[i]); break;
        }
        // Both limits are inclusive: a pieces text of 255 passes, 256 is refused.
        if (!value || *value < e.Minimum || *value > e.Maximum)
            return std::nullopt;
        At(v, e.Value) = *value;
    }
    return v;
}

std::string ValueText(const TValueEdit& edit, int32_t value)
{
    switch (edit.Input) {
    case I::Length: return LengthText(value);
    case I::Arc: return PaddedDecimalText(value, 4);
    case I::Whole:
    case I::Choice: break;
    }
    return std::to_string(value);
}

TUpdateQuestion UpdateQuestion(const TKindPage& page, const TKindValues& stored, const TKindValues& edited)
{
    // Border pages never ask a question.
    if (page.Curb)
        return TUpdateQuestion::None;
    switch (page.Kind) {
    case SectionKind::Curve:
    case SectionKind::BankedCurve:
        // On curve pages a change of lane spacing or pieces asks for removal from the layouts and
        // returns at once; lap times are never the question here.
        return Changed(page, stored, edited, {V::LaneSpacing1, V::Pieces}) ? TUpdateQuestion::RemoveFromLayouts
                                                                          : TUpdateQuestion::None;
    case SectionKind::OtherStraight:
        // Width or spacing changes outrank length changes; without them the other-straights page
        // falls through to the lap-time check.
        if (Changed(page, stored, edited, {V::Width1, V::Width2, V::LaneSpacing1, V::LaneSpacing2}))
            return TUpdateQuestion::DeleteLayouts;
        break;
    default:
        break;
    }
    // A direction, a looping diameter or a fly-over's arc and curve ask nothing.
    return Changed(page, stored, edited, {V::Length, V::LaneLength1, V::LaneLength2}) ? TUpdateQuestion::ClearLapTimes
                                                                                      : TUpdateQuestion::None;
}

// The widths and lane spacings start as the system's; the length is 1 on pages without a length
// edit, such as the curve pages.
TSectionKindValues SectionValuesForAdd(const TKindPage& page, const TTrackSystem& system, const TKindValues& v,
                                       int radiusClass)
{
    TSectionKindValues out;
    out.Kind = page.Kind;
    out.Width = out.OppositeWidth = system.TrackWidth;
    out.LaneSpacing = out.OppositeLaneSpacing = system.LaneSpacing;
    out.PiecesPer180 = 1;
    out.Length = Edits(page, V::Length) ? At(v, V::Length) : 1;
    out.RadiusNumber = page.RadiusClasses ? Byte(radiusClass) : 0;
    switch (page.Kind) {
    case SectionKind::Curve:
    case SectionKind::BankedCurve:
        out.LaneSpacing = out.OppositeLaneSpacing = At(v, V::LaneSpacing1);
        out.PiecesPer180 = Byte(At(v, V::Pieces));
        break;
    case SectionKind::CurvedChangeover: out.PiecesPer180 = kChangeoverPieces; break;
    // Overwrites the radius number set above; the shunts page has no radius classes, so that
    // number was 0.
    case SectionKind::Shunt: out.RadiusNumber = Byte(At(v, V::Direction)); break;
    case SectionKind::Looping: out.Diameter = At(v, V::LoopDiameter); break;
    case SectionKind::Concave:
        out.PiecesPer180 = Byte(At(v, V::Arc));
        out.RadiusNumber = Byte(At(v, V::PreferredCurve));
        break;
    case SectionKind::OtherStraight:
        out.UseSystemDimensions = false;
        out.Width = At(v, V::Width1);
        out.OppositeWidth = At(v, V::Width2);
        out.LaneSpacing = At(v, V::LaneSpacing1);
        out.OppositeLaneSpacing = At(v, V::LaneSpacing2);
        break;
    default: break;
    }
    // Runs last so out.Length is already set; on a curve page, which has no lane-length edit, both
    // lanes get that length of 1.
    SetLaneLengths(page, v, out);
    return out;
}

// Every field starts as the stored kind's, including the owned count, so a page change never
// resets fields the page does not show.
TSectionKindValues SectionValuesForUpdate(const TKindPage& page, const TTrackSection& kind, const TKindValues& v)
{
    TSectionKindValues out;
    out.Kind = kind.Kind;
    out.Width = kind.Width;
    out.OppositeWidth = kind.OppositeWidth;
    out.LaneSpacing = kind.LaneSpacing;
    out.OppositeLaneSpacing = kind.OppositeLaneSpacing;
    out.PiecesPer180 = kind.PiecesPer180;
    out.Length = kind.Length;
    out.LaneLength1 = kind.LaneLength1;
    out.LaneLength2 = kind.LaneLength2;
    out.RadiusNumber = kind.RadiusNumber;
    out.OwnedCount = kind.OwnedCount;
    out.Diameter = kind.Diameter;
    // Only other straights stop following the system's dimensions; every other page turns it on,
    // whatever was stored.
    out.UseSystemDimensions = page.Kind != SectionKind::OtherStraight;
    const TKindValues stored = ValuesOfSection(kind);
    // Only the page's edited values replace stored ones, so the cases below read stored values for
    // anything this page does not edit.
    TKindValues merged = stored;
    for (const TValueEdit& e : page.Edits)
        At(merged, e.Value) = At(v, e.Value);
    if (Edits(page, V::Length))
        out.Length = At(merged, V::Length);
    SetLaneLengths(page, merged, out);  // curves get theirs computed from the system
    switch (page.Kind) {
    case SectionKind::Curve:
    case SectionKind::BankedCurve:
        out.LaneSpacing = out.OppositeLaneSpacing = At(merged, V::LaneSpacing1);
        out.PiecesPer180 = Byte(At(merged, V::Pieces));
        break;
    case SectionKind::Shunt: out.RadiusNumber = Byte(At(merged, V::Direction)); break;
    case SectionKind::Looping: out.Diameter = At(merged, V::LoopDiameter); break;
    case SectionKind::Concave:
        out.PiecesPer180 = Byte(At(merged, V::Arc));
        out.RadiusNumber = Byte(At(merged, V::PreferredCurve));
        break;
    case SectionKind::OtherStraight:
        out.Width = At(merged, V::Width1);
        out.OppositeWidth = At(merged, V::Width2);
        out.LaneSpacing = At(merged, V::LaneSpacing1);
        out.OppositeLaneSpacing = At(merged, V::LaneSpacing2);
        break;
    default: break;
    }
    return out;
}

// Radius-class border pages store length 1, the page's radius class, the typed pieces and the
// side; the straight-border page stores the typed length with radius number 1 and one piece per
// 180 degrees.
TCurbKindValues CurbValuesForAdd(const TKindPage& page, const TKindValues& v, int radiusClass)
{
    TCurbKindValues out;
    out.Kind = page.Kind;
    out.PiecesPer180 = 1;
    if (page.RadiusClasses) {
        out.Length = 1;
        out.RadiusNumber = Byte(radiusClass);
        out.PiecesPer180 = Byte(At(v, V::Pieces));
        out.Inner = At(v, V::InnerSide) == 0;
    } else {
        out.Length = At(v, V::Length);
        out.RadiusNumber = 1;
    }
    return out;
}

// Keeps the stored kind, radius number and owned count, replacing only pieces and side on
// radius-class pages, or only the length otherwise.
TCurbKindValues CurbValuesForUpdate(const TKindPage& page, const TCurbSection& kind, const TKindValues& v)
{
    TCurbKindValues out;
    out.Kind = kind.Kind;
    out.Length = kind.Length;
    out.PiecesPer180 = kind.PiecesPer180;
    out.Inner = kind.Inner;
    out.RadiusNumber = kind.RadiusNumber;
    out.OwnedCount = kind.OwnedCount;
    if (page.RadiusClasses) {
        out.PiecesPer180 = Byte(At(v, V::Pieces));
        out.Inner = At(v, V::InnerSide) == 0;
    } else {
        out.Length = At(v, V::Length);
    }
    return out;
}

} // namespace kv
