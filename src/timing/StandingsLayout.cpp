/*
 * Turns a timing session's standings into label texts for positions 1..8 and then into pixel
 * positions for the window. StandingsEntries picks a lane for each position, with a name text and
 * a gap text, or fixed sample texts in a preview. The window measures those labels.
 * ArrangeStandings then stacks them in rows or columns with separators between them, and places an
 * OK button or the orientation group below. GapText treats the first standings slot as the leader.
 */
#include "timing/StandingsLayout.h"

#include <algorithm>

#include "core/MyMath.h"

namespace kv {

namespace {

constexpr int32_t kStandingsStart = 8;
constexpr int32_t kStandingsGap = 4;
constexpr int32_t kStandingsLeft = 4;
constexpr int32_t kStandingsMargin = 16;
constexpr int32_t kBelowRows = 8;
constexpr int32_t kSeparatorThickness = 2;
constexpr int32_t kPreviewGapMs = 1000;

// Position 1 shows "---", and so does every position when standings slot 0 holds no valid lane.
// Practice compares best laps. Otherwise a lane on the leader's lap count or above shows the
// total-time difference. A lane behind shows the laps it is missing: leader 12 laps and own 10
// give "2 " followed by lapsText.
std::string GapText(const TTimingSessionData& session, int position, int lane, const std::string& lapsText)
{
    const int leaderLane = session.Standings[0];
    if (position == 1 || leaderLane < 1 || leaderLane > kSessionLaneCount)
        return "---";
    const TTimingLaneData& leader = session.Lanes(leaderLane);
    const TTimingLaneData& own = session.Lanes(lane);
    if (session.Mode == kModePractice)
        return LapTimeToText(own.BestLap - leader.BestLap);
    if (leader.LapCount <= own.LapCount)
        return LapTimeToText(own.TotalTime - leader.TotalTime);
    return std::to_string(leader.LapCount - own.LapCount) + " " + lapsText;
}

} // namespace

std::array<TStandingsEntry, kSessionLaneCount>
StandingsEntries(const TTimingSessionData& session, bool preview, const TLaneFlagSet& previewLanes,
                 const std::string& laneText, const std::string& lapsText,
                 const std::function<std::string(int driver)>& driverName)
{
    std::array<TStandingsEntry, kSessionLaneCount> entries{};
    for (int position = 1; position <= kSessionLaneCount; ++position) {
        TStandingsEntry& e = entries[static_cast<size_t>(position - 1)];
        // A preview ignores the session: position n shows lane n only when its flag is set, and
        // uses sample texts.
        if (preview) {
            if (!previewLanes[static_cast<size_t>(position - 1)])
                continue;
            e.Lane = position;
            e.Visible = true;
            e.NameText = laneText + " " + std::to_string(position);
            e.GapText = LapTimeToText(kPreviewGapMs);
            continue;
        }
        // A slot of 0 or out of range leaves the default entry, with Lane 0 and not visible. An
        // inactive lane keeps its lane number but gets no texts.
        const int lane = session.Standings[static_cast<size_t>(position - 1)];
        if (lane < 1 || lane > kSessionLaneCount)
            continue;
        e.Lane = lane;
        e.Visible = session.Lanes(lane).Active;
        if (!e.Visible)
            continue;
        e.NameText = " " + std::to_string(position) + ". " + driverName(session.Lanes(lane).Material.Driver);
        e.GapText = GapText(session, position, lane, lapsText);
    }
    return entries;
}

bool StandingsVertical(bool final, uint8_t orientation)
{
    return final || orientation == 0;
}

bool TStandingsGeometry::AnyVisible() const
{
    return std::find(Visible.begin(), Visible.end(), true) != Visible.end();
}

TStandingsGeometry ArrangeStandings(const TStandingsInput& in)
{
    TStandingsGeometry g;
    int32_t offset = kStandingsStart;
    int32_t widest = 0;     // vertical: widest label
    int32_t rightmost = 0;  // horizontal: rightmost right edge
    int32_t rowsBottom = 0; // bottom of the last (vertical) or first (horizontal) row
    std::vector<int32_t> separatorAt;
    // offset is the running coordinate: the y of the next row when vertical, the x of the next
    // column when horizontal. Hidden positions take no space.
    for (int p = 0; p < kSessionLaneCount; ++p) {
        if (!in.Visible[static_cast<size_t>(p)])
            continue;
        g.Visible[static_cast<size_t>(p)] = true;
        const TSize name = in.NameSize[static_cast<size_t>(p)];
        const TSize gap = in.GapSize[static_cast<size_t>(p)];
        if (in.Vertical) {
            // Example with a name 16 high and a gap 14 high, starting at 8: name at y 8, gap at y
            // 28, rowsBottom 42, next row at 46.
            g.NamePos[static_cast<size_t>(p)] = {kStandingsLeft, offset};
            offset += name.height + kStandingsGap;
            g.GapPos[static_cast<size_t>(p)] = {kStandingsLeft, offset};
            rowsBottom = offset + gap.height;
            offset += gap.height + kStandingsGap;
            widest = std::max({widest, name.width, gap.width});
        } else {
            const int32_t nameTop = kStandingsStart;
            const int32_t gapTop = nameTop + name.height + kStandingsGap;
            g.NamePos[static_cast<size_t>(p)] = {offset, nameTop};
            g.GapPos[static_cast<size_t>(p)] = {offset, gapTop};
            // The column is as wide as its wider label, so a long gap text
            // never runs into the next lane's column.
            const int32_t width = std::max(name.width, gap.width);
            offset += width + kStandingsGap;
            rightmost = std::max(rightmost, g.NamePos[static_cast<size_t>(p)].x + width);
            rowsBottom = std::max(rowsBottom, gapTop + gap.height);
        }
        // A separator follows each visible position among 1..7, at the offset just after it, and
        // pushes the next position a further gap along. Position 8 never gets one.
        if (p < kStandingsSeparatorCount) {
            separatorAt.push_back(offset);
            offset += kStandingsGap;
        }
    }
    const int32_t extent = in.Vertical ? widest : rightmost;

    // The OK button sits below the rows and is centred. Extent 120, minimum width 100 and OK width
    // 75 give client width 136 and left edge 30. With nothing visible rowsBottom stays 0, so the
    // button's top is 8.
    if (in.Final) {
        g.OkVisible = true;
        const int32_t okTop = rowsBottom + kBelowRows;
        g.Client.height = okTop + in.OkSize.height + kStandingsGap;
        g.Client.width = std::max(extent + kStandingsMargin, in.MinClientWidth);
        const int32_t okLeft = (g.Client.width - in.OkSize.width) / 2;
        g.Ok = {okLeft, okTop, okLeft + in.OkSize.width, okTop + in.OkSize.height};
    } else {
        // Otherwise the orientation group sits left-aligned below the rows, and the client width
        // also covers the group's width.
        g.RadioVisible = true;
        const int32_t radioTop = rowsBottom + kBelowRows;
        g.Radio = {kStandingsStart, radioTop, kStandingsStart + in.RadioSize.width, radioTop + in.RadioSize.height};
        g.Client.height = g.Radio.bottom + kStandingsGap;
        g.Client.width = std::max(std::max(extent, in.RadioSize.width) + kStandingsMargin, in.MinClientWidth);
    }

    // Separators: lines between the rows (vertical) or the columns (horizontal).
    for (int32_t at : separatorAt) {
        // Separators are built only after the client size is known, because vertical ones span
        // that width, 4 in from each side. Horizontal ones run from the top of the rows down to
        // rowsBottom.
        if (in.Vertical)
            g.Separators.push_back({kStandingsLeft, at, g.Client.width - kStandingsLeft, at + kSeparatorThickness});
        else
            g.Separators.push_back({at, kStandingsStart, at + kSeparatorThickness, rowsBottom});
    }
    return g;
}

} // namespace kv
