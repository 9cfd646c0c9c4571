#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kv {

class TBBuffer;

// Window arrangements remembered per screen size. Up to 8 arrangements,
// 1-based; Current is 0 until one is chosen. The forms apply and store the
// positions; this class only keeps them and chooses one.
//
// Record in the data file (133 bytes, all little-endian): screen width and
// height (int32), palette visible and part list visible (bool), main window
// left, top, width, height, palette left, top, part list left, top, width,
// height (10 x int32), part list titles and curbs (bool), reserved 1-4
// (4 x int32), 8 toolbar Left/Top pairs (16 x int32), lane set-up column
// groups (byte). Older data files hold shorter records: 010020/010021 lack
// the column groups (132 bytes), 010012 to 010018 also the toolbar
// positions (68 bytes); what a record lacks gets 0 toolbar positions and 4
// column groups.

constexpr int32_t kMaxWindowSetups = 8;

// The stored forms of an arrangement, named after the first data-file
// version that wrote them.
enum class TWindowSetupForm { Current, V20, V12 };
constexpr int32_t kWindowToolbarCount = 8;
constexpr int32_t kWindowSetupRecordSize = 133;
constexpr int32_t kWindowSetupRecordSizeV20 = 132;
constexpr int32_t kWindowSetupRecordSizeV12 = 68;
constexpr int32_t kDefaultMainWidth = 573;
constexpr int32_t kDefaultMainHeight = 432;
constexpr int32_t kDefaultPaletteWidth = 177;
constexpr int32_t kDefaultPartListWidth = 502;
constexpr int32_t kDefaultPartListHeight = 432;
constexpr int32_t kDefaultReserved3 = 200;
constexpr int32_t kDefaultReserved4 = 200;
constexpr uint8_t kDefaultLaneSetupNumCols = 4;

struct TToolbarPos {
    int32_t Left = 0;
    int32_t Top = 0;
    bool operator==(const TToolbarPos&) const = default;
};

using TToolbarPositions = std::array<TToolbarPos, kWindowToolbarCount>;

class TWindowSetup {
public:
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
    bool PaletteVisible = false;
    bool PartListVisible = false;
    int32_t MainLeft = 0;
    int32_t MainTop = 0;
    int32_t MainWidth = kDefaultMainWidth;
    int32_t MainHeight = kDefaultMainHeight;
    int32_t PaletteLeft = 0;
    int32_t PaletteTop = 0;
    int32_t PartListLeft = 0;
    int32_t PartListTop = 0;
    int32_t PartListWidth = kDefaultPartListWidth;
    int32_t PartListHeight = kDefaultPartListHeight;
    bool PartListTitles = true;
    bool PartListCurbs = true;
    std::array<int32_t, 4> Reserved{0, 0, kDefaultReserved3, kDefaultReserved4};
    TToolbarPositions Toolbars{};
    uint8_t LaneSetupNumCols = kDefaultLaneSetupNumCols;

    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b, TWindowSetupForm form = TWindowSetupForm::Current);

    bool operator==(const TWindowSetup&) const = default;

    // The tool windows still where a new arrangement puts them: never
    // placed by the user (nor shown and stored since).
    bool PaletteAtNewPlace() const { return PaletteLeft == 0 && PaletteTop == 0; }
    bool PartListAtNewPlace() const { return PartListLeft == kDefaultPaletteWidth && PartListTop == 0; }
};

// What the forms report about the screen and windows when an arrangement
// is chosen or stored.
struct TScreenState {
    int32_t Width = 0;
    int32_t Height = 0;
    // Width of the section palette window, when it exists.
    std::optional<int32_t> PaletteWidth;
    TToolbarPositions Toolbars{};
};

struct TPaletteState {
    bool Visible = false;
    int32_t Left = 0;
    int32_t Top = 0;
};

struct TPartListState {
    bool Visible = false;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool Titles = true;
    bool Curbs = true;
};

struct TMainWindowState {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    TToolbarPositions Toolbars{};
    // Filled only while the layout editor is open and the window exists.
    std::optional<TPaletteState> Palette;
    std::optional<TPartListState> PartList;
};

class TWindowSetups {
public:
    int32_t Count() const { return m_count; }
    int32_t Current() const { return m_current; }
    // 1-based; throws ERangeError outside 1..Count.
    const TWindowSetup& Item(int32_t index) const;
    TWindowSetup& Item(int32_t index);
    // The arrangement in use; throws ERangeError while none is chosen.
    const TWindowSetup& CurrentSetup() const { return Item(m_current); }

    // Chooses the first arrangement of the screen's size, or makes one with
    // the defaults (in slot Count + 1, or slot 8 when all 8 are taken).
    // Returns the chosen index, which becomes current; the form then applies it.
    int32_t SelectForScreen(const TScreenState& screen);

    // Copies the windows' present places into the current arrangement; the
    // palette and part-list fields change only when their state is given.
    void StoreMainFormLayout(const TMainWindowState& state);

    // Column groups of the lane set-up dialog (4 while none is chosen).
    uint8_t GetLaneSetupNumCols() const;
    void SetLaneSetupNumCols(uint8_t cols);

    void SaveToBuffer(TBBuffer& b) const;
    // Replace the arrangements with the section read, in the record form of
    // their data-file versions; a count outside 0..8 throws EReadError before
    // anything changes. The current index stays.
    void LoadFromBuffer(TBBuffer& b, TWindowSetupForm form = TWindowSetupForm::Current);

    // Takes the arrangements of a freshly loaded list; keeps the current
    // index when it still names an arrangement.
    void TakeItemsFrom(TWindowSetups&& loaded);

    static TWindowSetup MakeDefault(const TScreenState& screen);

private:

    int32_t m_count = 0;
    int32_t m_current = 0;
    std::array<TWindowSetup, kMaxWindowSetups> m_items{};
};

// The program's one list (made by the shell's reset, see ShellLists.h).
TWindowSetups& WindowSetups();

} // namespace kv
