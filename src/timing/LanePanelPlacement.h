#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Canvas.h"
#include "timing/TimingSession.h"

// Where the session window puts its lane panels and their display elements
// for a layout: pure arithmetic on sizes the window measures, so it is
// tested without a window. The window then only moves its controls.

namespace kv {

class TBasicDataUsage;
class TTimingWindowLayout;

// Light of a lane title: a circle of this size.
constexpr int32_t kLaneLightSize = 25;
// Height of the session window's button bar.
constexpr int32_t kSessionButtonBarHeight = 29;

struct TSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const TSize&) const = default;
};

// The window's free area and what the window measures for the placement.
struct TPanelArea {
    int32_t ClientWidth = 0;
    int32_t ClientHeight = 0;
    int32_t ButtonBarHeight = kSessionButtonBarHeight;
    // Bottom of the header (the limit label's top + height).
    int32_t HeaderBottom = 0;
};

struct TPanelMetrics {
    // Size of lane n's title label (font size 18).
    std::function<TSize(int lane)> TitleSize;
    // Height of a one-line label in this font.
    std::function<int32_t(const TFontSpec& font)> LineHeight;
};

// One display element of one lane as placed. Tops are window client
// coordinates; the left of each label is PlaceLaneItem's, once its width is
// known.
struct TPlacedElement {
    int Kind = 0;                  // 1..27
    bool HasHeading = false;       // a heading line above the value
    int32_t HeadingTop = 0;
    int32_t HeadingHeight = 0;
    int32_t ValueTop = 0;          // value label, or the fuel gauge
    int32_t ValueHeight = 0;
    bool IsGauge = false;          // the fuel element: a gauge across the panel
    TRect Gauge{};                 // the gauge's rectangle (IsGauge only)
    bool Visible = false;          // false: the element does not fit, heading and value hidden
};

struct TPlacedLane {
    int Lane = 0;                  // 1..8
    int Column = 0;                // from 0
    int Row = 0;                   // from 0
    TRect Panel{};
    TPoint TitlePos{};             // title label's top-left
    TRect Light{};
    // The shown elements in their order (elements not shown are absent).
    std::vector<TPlacedElement> Elements;
};

struct TPanelPlacement {
    int Columns = 0;
    int Rows = 0;
    int32_t CellWidth = 0;
    int32_t CellHeight = 0;
    std::vector<TPlacedLane> Lanes; // shown lanes in lane order; empty when none is shown
};

// Places the panels of the shown lanes, filled row by row, MaxColumns side
// by side (at most the number of shown lanes), and in each the layout's
// shown elements in order. With no lane shown it places nothing. An element
// whose heading or value ends below its panel's bottom is not visible.
TPanelPlacement PlaceLanePanels(const TTimingWindowLayout& layout, const TPanelArea& area,
                                const TLaneFlagSet& shownLanes, const TPanelMetrics& metrics,
                                const TBasicDataUsage& usage);

// The left of a control of this width in its panel by an element's
// alignment (0 left, 1 centred, 2 right).
int32_t PlaceLaneItem(const TRect& panel, uint8_t alignment, int32_t controlWidth);

} // namespace kv
