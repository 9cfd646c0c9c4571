#pragma once

#include <array>

#include "core/MasterDataKind.h"
#include "timing/TimingSession.h"

// The lane set-up's grid of lane blocks: how many columns and rows, the
// gaps, and where each lane's controls go. Pure arithmetic in pixels, so
// the form only moves its widgets.

namespace kv {

constexpr int kLaneSetupMinColumns = 2;
constexpr int kLaneSetupMaxColumns = 8;
// A column narrower than this lowers the chosen column count.
constexpr int kLaneSetupMinColumnWidth = 100;
constexpr int kLaneSetupMaxBlockWidth = 300;

struct TGridRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    bool operator==(const TGridRect&) const = default;
};

struct TLaneSetupGridInput {
    int ClientWidth = 0;
    int ClientHeight = 0;
    int ChosenColumns = 4;      // 2..8
    int LaneCount = 8;          // the session's track; 0 counts as 8
    // Kinds laid out in each block (driver included when shown).
    std::array<bool, kMasterDataKindCount> KindShown{};
    bool CustomKinds = false;   // no valid check, driver not counted
    // Lanes that take no place (club-race set-up: lanes not in use).
    std::array<bool, kSessionLaneCount> LaneSkipped{};
    int FirstVisibleRow = 1;
    // Control heights and widths.
    int TitleHeight = 26;
    int TitleWidth = 80;
    int CaptionHeight = 15;
    int ComboHeight = 21;
    int ConfigComboHeight = 21;
    int CheckWidth = 17;
    int CheckHeight = 17;
    int EditButtonWidth = 23;
    int OKButtonHeight = 25;
};

struct TLaneBlockPlace {
    bool Placed = false;   // within the lane count and not skipped
    bool Shown = false;    // in one of the visible rows
    int Row = 0;           // 1-based
    int Column = 0;        // 1-based
    TGridRect Block;       // left, top, width of the block; height to the configuration combo's bottom
    TGridRect Frame;
    TGridRect Title;
    TGridRect Check;
    std::array<TGridRect, kMasterDataKindCount> Captions{};
    std::array<TGridRect, kMasterDataKindCount> Combos{};
    TGridRect Line;
    TGridRect ConfigCombo;
    TGridRect EditButton;
};

struct TLaneSetupGrid {
    int Columns = 0;          // the chosen count after lowering (stored back)
    int UsedColumns = 0;      // after the cap by the lane count
    int ColumnWidth = 0;
    int RowsInBlock = 0;      // r
    int BlockHeight = 0;      // b
    int RowsNeeded = 0;       // R
    int VisibleRows = 0;      // v
    int Gap = 0;              // g
    int Margin = 0;           // m
    int FirstVisibleRow = 1;
    bool UpEnabled = false;
    bool DownEnabled = false;
    std::array<TLaneBlockPlace, kSessionLaneCount> Lanes{};
};

TLaneSetupGrid ArrangeLaneSetupGrid(const TLaneSetupGridInput& in);

} // namespace kv
