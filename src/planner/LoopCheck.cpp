/*
 * Checks whether chain 1 of a layout closes into a loop and words the result for the user.
 * GetStartEndDistance measures the gap between the first piece's start and the last piece's end.
 * LoopCheckText adds up to four findings (gap, angle, odd changeovers, missing power terminals) to
 * one text. CheckLayoutClosed turns a non-empty text into an OK/Cancel warning.
 */
#include "planner/LoopCheck.h"

#include <cmath>

#include "core/GMA.h"
#include "core/Numbers.h"
#include "core/UserInterface.h"
#include "model/TrackLayout.h"
#include "model/TrackSection.h"
#include "model/TrackSystems.h"

namespace kv {

namespace {

constexpr const char* kDegreeSign = "\u00B0";
constexpr const char* kPartSeparator = " / ";

} // namespace

float GetStartEndDistance(const TTrackLayout& layout)
{
    const TTrackLayoutSectionList& t = layout.Track1();
    if (t.IsEmpty())
        return 0.0f;
    // Pieces are numbered 1..GetCount(); in a one-piece chain, first and last are the same piece.
    const TTrackLayoutSection& first = *t.GetSection(1);
    const TTrackLayoutSection& last = *t.GetSection(t.GetCount());
    // Worked in double and narrowed afterwards: a start at (0,0) and an end at (3,4) give 5 mm.
    return static_cast<float>(std::hypot(static_cast<double>(first.StartX) - last.EndX,
                                         static_cast<double>(first.StartY) - last.EndY));
}

std::string LoopCheckText(const TTrackLayout& layout, const TTrackSystems& catalogue, int32_t maxGap)
{
    const TTrackLayoutSectionList& t = layout.Track1();
    if (t.IsEmpty())
        return {};
    std::string text;
    // The separator goes only between findings, so the text never starts with " / ".
    auto append = [&text](const std::string& part) {
        if (!text.empty())
            text += kPartSeparator;
        text += part;
    };

    const float d = GetStartEndDistance(layout);
    // A gap exactly equal to maxGap still counts as closed.
    if (d > static_cast<float>(maxGap))
        append(GMA().GetMessageColon("ListView", "DistStartEnd") + GMA().SmallLengthToText(RoundHalfEven(d)));

    // End angles run on past 360 as a loop turns, so only the remainder
    // tells whether the ends meet.
    double a = std::fmod(std::fabs(static_cast<double>(t.GetSection(1)->StartAngle) -
                                   t.GetSection(t.GetCount())->EndAngle),
                         360.0);
    // Folds the remainder into 0..180: a start of 0 and an end of 719 give 359, then 1, which is
    // not above 1, so the ends meet.
    if (a > 180.0)
        a = 360.0 - a;
    if (a > kMaxClosingAngle)
        append(GMA().GetMessageColon("TLEditFunctions", "AngleStartEnd") + std::to_string(RoundHalfEven(a)) +
               kDegreeSign);

    // Pieces whose kind is not found in the catalogue are not counted.
    int changeovers = 0;
    for (int i = 1; i <= t.GetCount(); ++i)
        if (const TTrackSection* k = t.GetSection(i)->GetTrackSection(catalogue); k && k->IsChangeover())
            ++changeovers;
    if (changeovers % 2 != 0)
        append(GMA().GetMessage("TLEditFunctions", "OddCO"));

    if (!layout.HasPowerTerminals(catalogue, LaneChoice::Both))
        append(GMA().GetMessage("TLEditFunctions", "IncPower"));
    return text;
}

bool CheckLayoutClosed(const TTrackLayout& layout, const TTrackSystems& catalogue, int32_t maxGap)
{
    const std::string text = LoopCheckText(layout, catalogue, maxGap);
    if (text.empty())
        return true;
    // Any answer but Cancel accepts the edit.
    return ShowMessage(text, TMsgDlgType::Warning, MsgButtons::OKCancel) != ModalResult::Cancel;
}

} // namespace kv
