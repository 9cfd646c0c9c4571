/*
 * Builds the text lines a drawing writes for each piece it visits, and the slot header printed
 * before each chain's pieces, with the words taken from GMA's "Main" messages.
 */
#include "planner/PieceCounting.h"

#include "core/GMA.h"
#include "core/Win1252.h"
#include "model/TrackLayoutSection.h"
#include "model/TrackSystems.h"

namespace kv {

namespace {

constexpr size_t kListingNameWidth = 35;
constexpr const char* kNoBorderMark = "          ";  // as wide as a border mark

} // namespace

std::string SectionListingLine(const TDrawnPiece& p, const TPieceParts& parts)
{
    const TGMA& g = GMA();
    std::string line = (p.System ? p.System->Name : std::string()) + " " + p.Kind->Name;
    // The do-while always adds at least one space, so a name already 35 characters or longer still
    // stays apart from " / "; the width is counted by Win1252Length.
    do
        line += ' ';
    while (Win1252Length(line) < kListingNameWidth);
    line += " / ";
    line += parts.LeftCurb.Border ? g.GetMessage("Main", "LeftBorderAbrev") : kNoBorderMark;
    line += " / ";
    line += parts.RightCurb.Border ? g.GetMessage("Main", "RightBorderAbrev") : kNoBorderMark;
    if (p.Kind->IsCurve())
        line += " / " + g.GetMessage("Main", p.Section->Direction ? "Left" : "Right");
    return line;
}

std::string SectionListingHeader(int chain)
{
    // Chain 2, for example, gives "Slots 3 & 4:".
    return "Slots " + std::to_string(2 * chain - 1) + " & " + std::to_string(2 * chain) + ":";
}

} // namespace kv
