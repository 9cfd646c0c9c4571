/*
 * Computes where the session window puts its lane panels. It counts the shown lanes, picks columns
 * and rows, and splits the free client area into equal cells. In each panel, the title and light
 * are centred as one group. PlaceElements then stacks the layout's shown elements downward from
 * below the light. All text sizes come from the TPanelMetrics callbacks, which the caller must set
 * before calling.
 */
#include "timing/LanePanelPlacement.h"

#include <algorithm>

#include "timing/TimingWindowLayouts.h"

namespace kv {

namespace {

// Gaps of the lane grid and its margin, pixels.
constexpr int32_t kPanelGap = 2;
constexpr int32_t kPanelMargin = 4;
constexpr int32_t kTitleTopInPanel = 3;
constexpr int32_t kTitleLightGap = 8;
constexpr int32_t kLightBelowTitleTop = 2;
constexpr int32_t kElementsBelowLight = 4;
constexpr int32_t kGaugeInset = 2;

// The elements of one lane, from y downwards.
void PlaceElements(const TTimingWindowLayout& layout, const TBasicDataUsage& usage, const TPanelMetrics& metrics,
                   TPlacedLane& lane, int32_t y)
{
    const int32_t panelBottom = lane.Panel.bottom;
    // Walks the order positions 1..ElementCount. A position that FindElementByOrder maps to 0 has
    // no element and is skipped.
    for (int k = 1; k <= layout.ElementCount(); ++k) {
        const int i = layout.FindElementByOrder(k);
        if (i == 0 || !layout.IsElementShown(i, usage))
            continue;
        const TTimingWindowLayoutElement& e = layout.Element(i);
        TPlacedElement placed;
        placed.Kind = i;
        int32_t lowest = 0;
        // The element's YOffset is applied once, above the heading when there is one, otherwise
        // above the value.
        if (layout.HasHeadingAbove(i, usage)) {
            placed.HasHeading = true;
            y += e.YOffset;
            placed.HeadingTop = y;
            placed.HeadingHeight = metrics.LineHeight(layout.HeadingFont(i));
            y += placed.HeadingHeight;
            lowest = placed.HeadingTop + placed.HeadingHeight;
        }
        if (!placed.HasHeading)
            y += e.YOffset;
        placed.ValueTop = y;
        // The fuel element takes its FontSize as the gauge height in pixels and spans the panel
        // width less kGaugeInset on each side.
        if (i == kElementFuel) {
            placed.IsGauge = true;
            placed.ValueHeight = e.FontSize;
            placed.Gauge = {lane.Panel.left + kGaugeInset, y, lane.Panel.left + kGaugeInset + lane.Panel.Width() - 2 * kGaugeInset,
                            y + placed.ValueHeight};
        } else {
            placed.ValueHeight = metrics.LineHeight(layout.ValueFont(i));
        }
        y += placed.ValueHeight;
        lowest = std::max(lowest, placed.ValueTop + placed.ValueHeight);
        // An element that ends below the panel is still recorded and still advances y, so every
        // later element is also judged not visible.
        placed.Visible = lowest <= panelBottom;
        lane.Elements.push_back(placed);
    }
}

} // namespace

TPanelPlacement PlaceLanePanels(const TTimingWindowLayout& layout, const TPanelArea& area,
                                const TLaneFlagSet& shownLanes, const TPanelMetrics& metrics,
                                const TBasicDataUsage& usage)
{
    TPanelPlacement p;
    const int shown = static_cast<int>(std::count(shownLanes.begin(), shownLanes.end(), true));
    if (shown == 0)
        return p;
    // A damaged layout may hold any byte here; the loaders clamp it, this
    // keeps a layout made otherwise from dividing by zero.
    const int maxColumns = std::clamp<int>(layout.MaxColumns, kMinLayoutColumns, kMaxLayoutColumns);
    p.Columns = std::min(maxColumns, shown);
    // Rows are counted with maxColumns, which gives the same count as Columns because Columns only
    // falls below maxColumns when one row holds every lane. For example, 5 shown lanes with 3
    // columns give 2 rows.
    p.Rows = (shown + maxColumns - 1) / maxColumns;
    // The available height is what is left below the header and above the button bar, less one
    // margin.
    const int32_t availableHeight = area.ClientHeight - area.ButtonBarHeight - area.HeaderBottom - kPanelMargin;
    const int32_t availableWidth = area.ClientWidth - 2 * kPanelMargin;
    p.CellWidth = availableWidth / p.Columns;
    p.CellHeight = availableHeight / p.Rows;

    int n = 0;
    for (int lane = 1; lane <= kSessionLaneCount; ++lane) {
        if (!shownLanes[static_cast<size_t>(lane - 1)])
            continue;
        TPlacedLane placed;
        placed.Lane = lane;
        placed.Column = n % p.Columns;
        placed.Row = n / p.Columns;
        ++n;
        const int32_t c = placed.Column;
        const int32_t r = placed.Row;
        // Example: column 1, row 0, cell width 100, header bottom 30, cell height 80 give left =
        // 100 + 0 + 4 = 104 and top = 0 - 2 + 30 + 4 = 32.
        const int32_t left = c * p.CellWidth + (c - 1) * kPanelGap + kPanelMargin;
        const int32_t top = r * p.CellHeight + (r - 1) * kPanelGap + area.HeaderBottom + kPanelMargin;
        // Each panel is its cell less one gap at the right and the bottom.
        placed.Panel = {left, top, left + p.CellWidth - kPanelGap, top + p.CellHeight - kPanelGap};

        const TSize title = metrics.TitleSize(lane);
        const int32_t together = title.width + kLaneLightSize + kTitleLightGap;
        // The title and light are centred together as one group of title width + gap + light size.
        // The light follows the title at kTitleLightGap.
        placed.TitlePos = {placed.Panel.left + placed.Panel.Width() / 2 - together / 2, placed.Panel.top + kTitleTopInPanel};
        const int32_t lightLeft = placed.TitlePos.x + title.width + kTitleLightGap;
        const int32_t lightTop = placed.TitlePos.y + kLightBelowTitleTop;
        placed.Light = {lightLeft, lightTop, lightLeft + kLaneLightSize, lightTop + kLaneLightSize};

        PlaceElements(layout, usage, metrics, placed, placed.Light.bottom + kElementsBelowLight);
        p.Lanes.push_back(std::move(placed));
    }
    return p;
}

// Any alignment other than centre or right falls to the left inset. Example with a panel at left
// 10, width 100 and a control of width 40: centre gives 10 + 50 - 20 = 40, right gives 10 + 100 -
// 3 - 40 = 67, left gives 13.
int32_t PlaceLaneItem(const TRect& panel, uint8_t alignment, int32_t controlWidth)
{
    constexpr int32_t inset = 3;
    switch (alignment) {
    case kAlignCentre:
        return panel.left + panel.Width() / 2 - controlWidth / 2;
    case kAlignRight:
        return panel.left + panel.Width() - inset - controlWidth;
    default:
        return panel.left + inset;
    }
}

} // namespace kv
