/*
 * Arranges the lane set-up form's grid of lane blocks from the client size and control sizes. It
 * lowers the chosen column count until columns are wide enough, caps it by the lanes that take a
 * place, and sums one block's height from the shown kinds. It then fits as many rows as the height
 * allows and spreads the spare height into per-row gaps and margins. Finally it walks the lanes,
 * giving each a row and column and, for lanes in the visible rows, rectangles for every control
 * from the top down.
 */
#include "timing/LaneSetupGrid.h"

#include <algorithm>

namespace kv {

namespace {

constexpr int kClientMargin = 8;
constexpr int kBlockIndent = 8;
constexpr int kKindSpacing = 2;
constexpr int kLineHeight = 2;
constexpr int kOKButtonSpacing = 4;
constexpr int kTitleCheckGap = 16;
constexpr int kCheckDrop = 4;
constexpr int kFrameSpare = 3;
constexpr int kBaseRowsInBlock = 3;

constexpr size_t kDriver = static_cast<size_t>(TMasterDataKind::Driver);

int CeilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

} // namespace

TLaneSetupGrid ArrangeLaneSetupGrid(const TLaneSetupGridInput& in)
{
    TLaneSetupGrid g;
    // The chosen count drops until a column is wide enough (on the count
    // chosen, before the cap by the lanes).
    int c = std::clamp(in.ChosenColumns, kLaneSetupMinColumns, kLaneSetupMaxColumns);
    // Example: client width 500 with 8 chosen gives 62, 71 and 83 for 8, 7 and 6 columns, so the
    // loop stops at 5 with 100 pixels per column.
    while (c > kLaneSetupMinColumns && in.ClientWidth / c < kLaneSetupMinColumnWidth)
        --c;
    g.Columns = c;

    // A lane count of 0 or less means all eight lanes.
    int lanes = in.LaneCount <= 0 ? kSessionLaneCount : std::min(in.LaneCount, kSessionLaneCount);
    int placed = 0;
    for (int n = 1; n <= lanes; ++n)
        if (!in.LaneSkipped[static_cast<size_t>(n - 1)])
            ++placed;
    // max(placed, 1) keeps at least one column when every lane is skipped, so the divisions below
    // never divide by zero.
    c = std::min(c, std::max(placed, 1));
    g.UsedColumns = c;
    g.ColumnWidth = (in.ClientWidth - kClientMargin) / c;

    // Block height without gaps: title, each shown kind's caption and combo
    // (the others 2 more than the driver), the line, the configuration combo.
    int kinds = 0;
    int b = in.TitleHeight;
    for (size_t k = 0; k < kMasterDataKindCount; ++k) {
        if (!in.KindShown[k])
            continue;
        // The driver adds its caption and combo only without custom kinds. It is never counted in
        // kinds and gets no kind spacing.
        if (k == kDriver) {
            if (!in.CustomKinds)
                b += in.CaptionHeight + in.ComboHeight;
            continue;
        }
        ++kinds;
        b += in.CaptionHeight + in.ComboHeight + kKindSpacing;
    }
    b += kLineHeight + in.ConfigComboHeight;
    // A block has the three base rows plus one per shown non-driver kind. Each of these rows takes
    // a gap g.
    const int r = kBaseRowsInBlock + kinds;
    g.RowsInBlock = r;
    g.BlockHeight = b;

    const int rowsNeeded = std::max(CeilDiv(std::max(placed, 1), c), 1);
    g.RowsNeeded = rowsNeeded;
    const int available = in.ClientHeight - in.OKButtonHeight - kOKButtonSpacing;
    // This is the number of whole blocks that fit, at least 1 and at most the rows needed. The b >
    // 0 test guards the division.
    const int v = std::clamp(b > 0 ? available / b : 1, 1, rowsNeeded);
    g.VisibleRows = v;
    // Example: available 500, b 150, v 2, r 4 give (500 - 300) / 8 = 25, which is clamped to
    // ComboHeight 21. The margin is then (500 - 300 - 168) / 3 = 10.
    g.Gap = std::clamp((available - b * v) / (r * v), 0, in.ComboHeight);
    g.Margin = std::max((available - b * v - r * v * g.Gap) / (v + 1), 0);

    // The last first row is the one that lets the final page end on the last needed row.
    const int lastFirstRow = std::max(rowsNeeded - v + 1, 1);
    g.FirstVisibleRow = std::clamp(in.FirstVisibleRow, 1, lastFirstRow);
    const int lastVisibleRow = g.FirstVisibleRow + v - 1;
    if (v >= rowsNeeded) {
        g.UpEnabled = g.DownEnabled = false;
    } else {
        g.UpEnabled = g.FirstVisibleRow > 1;
        g.DownEnabled = lastVisibleRow < rowsNeeded;
    }

    int blockWidth, blockOffset;
    // A wide column holds a block capped at the maximum width and centred. A narrow one fills the
    // column with a fixed indent.
    if (g.ColumnWidth > kLaneSetupMaxBlockWidth) {
        blockWidth = kLaneSetupMaxBlockWidth;
        blockOffset = (g.ColumnWidth - kLaneSetupMaxBlockWidth) / 2;
    } else {
        blockWidth = g.ColumnWidth;
        blockOffset = kBlockIndent;
    }
    const int contentWidth = blockWidth - kBlockIndent;

    // Row tops: the first shown row m from the top, each further one m + 2g
    // below the previous row's configuration combo.
    int rowTop = g.Margin;
    int position = 0;
    for (int n = 1; n <= lanes; ++n) {
        if (in.LaneSkipped[static_cast<size_t>(n - 1)])
            continue;
        TLaneBlockPlace& p = g.Lanes[static_cast<size_t>(n - 1)];
        p.Placed = true;
        p.Row = position / c + 1;
        p.Column = position % c + 1;
        ++position;
        // Lanes outside the visible rows stay Placed with their row and column but get no
        // rectangles. Because they skip the rowTop update, the first visible row starts at the
        // margin.
        p.Shown = p.Row >= g.FirstVisibleRow && p.Row <= lastVisibleRow;
        if (!p.Shown)
            continue;
        const int left = (p.Column - 1) * g.ColumnWidth + blockOffset;
        const int top = rowTop;
        const int checkWidth = in.CustomKinds ? 0 : in.CheckWidth;
        // The title, gap and check are centred together in the content width. Without a check, the
        // check width counts as 0.
        const int titleLeft = left + (contentWidth - in.TitleWidth - kTitleCheckGap - checkWidth) / 2;
        p.Title = {titleLeft, top, in.TitleWidth, in.TitleHeight};
        p.Check = {p.Title.Right() + kTitleCheckGap, top + kCheckDrop, in.CustomKinds ? 0 : in.CheckWidth,
                   in.CustomKinds ? 0 : in.CheckHeight};
        int y = top + in.TitleHeight;
        for (size_t k = 0; k < kMasterDataKindCount; ++k) {
            if (!in.KindShown[k] || (k == kDriver && in.CustomKinds))
                continue;
            p.Captions[k] = {left, y, contentWidth, in.CaptionHeight};
            y += in.CaptionHeight;
            p.Combos[k] = {left, y, contentWidth, in.ComboHeight};
            // The driver's combo is followed by the gap only, while other kinds add kKindSpacing
            // as well.
            y += in.ComboHeight + g.Gap + (k == kDriver ? 0 : kKindSpacing);
        }
        p.Line = {left, y, contentWidth, kLineHeight};
        y += kLineHeight;
        p.ConfigCombo = {left, y, contentWidth - in.EditButtonWidth, in.ConfigComboHeight};
        p.EditButton = {p.ConfigCombo.Right(), y, in.EditButtonWidth, in.ConfigComboHeight};
        y += in.ConfigComboHeight;
        p.Block = {left, top, blockWidth, y - top};
        p.Frame = {left - kFrameSpare, top - kFrameSpare, contentWidth + 2 * kFrameSpare, y - top + 2 * kFrameSpare};
        // The last block of a row moves the next row down.
        if (p.Column == c)
            rowTop = y + g.Margin + 2 * g.Gap;
    }
    return g;
}

} // namespace kv
