#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Canvas.h"
#include "core/KVGlobals.h"

// The timing-window layouts: how the session window draws each lane's
// panel (window size, columns, fonts, and which of the 27 display elements
// appear in which order), plus the fonts of the standings window. The
// program keeps up to 32 named layouts in one list (TimingWindowLayouts),
// stored as section 18 of the data file.

namespace kv {

class TBBuffer;
class TBasicDataUsage;
class TGMA;

constexpr int kMaxWindowLayouts = 32;

// The stored forms of the layouts: current from 010022, V18 for 010018 to
// 010021, V14 for 010014 to 010017, V12 before.
enum class TWindowLayoutForm { Current, V18, V14, V12 };
constexpr int kWindowLayoutElementCount = 27;
constexpr size_t kLayoutPrefixCapacity = 32;
constexpr size_t kLayoutFontNameCapacity = 25;
// The font name that stands for the platform's default font.
inline constexpr const char* kDefaultLayoutFont = "Default";
constexpr int kMinLayoutFontSize = 2;
constexpr int kMaxLayoutFontSize = 200;
constexpr int kMaxLayoutYOffset = 250;
constexpr int kMinLayoutColumns = 1;
constexpr int kMaxLayoutColumns = 8;

// Element kinds: the position 1..27 of an element in its layout.
enum TLayoutElementKind : int {
    kElementDriver = 1,
    kElementLaps = 2,
    kElementLastLap = 3,
    kElementLastSpeed = 4,
    kElementBestLap = 5,
    kElementBestSpeed = 6,
    kElementLastSplit1 = 7,
    kElementLastSectorSpeed1 = 8,
    kElementBestSplit1 = 9,
    kElementBestSectorSpeed1 = 10,
    kElementFuel = 11,
    kElementLaneRecord = 12,
    kElementCar = 13,
    kElementMagnet = 14,
    kElementVoltage = 15,
    kElementTyres = 16,
    kElementController = 17,
    kElementGear = 18,
    kElementWeight = 19,
    kElementLastSplit2 = 20,
    kElementLastSectorSpeed2 = 21,
    kElementBestSplit2 = 22,
    kElementBestSectorSpeed2 = 23,
    kElementLastSplit3 = 24,
    kElementLastSectorSpeed3 = 25,
    kElementBestSplit3 = 26,
    kElementBestSectorSpeed3 = 27,
};

// Alignment of an element in its lane panel.
enum : uint8_t { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

// One display element of a layout.
struct TTimingWindowLayoutElement {
    std::string Prefix;            // heading, at most 32 characters
    bool UsePrefix = false;
    bool PrefixOnSameLine = false;
    std::string FontName = kDefaultLayoutFont; // at most 25 characters
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    uint8_t FontSize = 8;
    uint8_t Order = 0;             // 1 = first; 0 = not shown
    uint8_t Alignment = kAlignLeft;
    uint8_t YOffset = 0;

    void Save(TBBuffer& b) const;
    void Load(TBBuffer& b);
    // The form of every version before 010022 (no alignment stored).
    void LoadOld(TBBuffer& b);

    bool operator==(const TTimingWindowLayoutElement&) const = default;
};

// The values AddElement takes, in its order.
struct TLayoutElementValues {
    std::string Prefix;
    bool UsePrefix = false;
    bool PrefixOnSameLine = false;
    std::string FontName = kDefaultLayoutFont;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    uint8_t FontSize = 8;
    uint8_t Alignment = kAlignLeft;
    uint8_t YOffset = 0;
    uint8_t Order = 0;
};

// One named layout. Elements are 1-based, in kind order.
class TTimingWindowLayout {
public:
    std::string Name;              // at most 32 characters, unique in the list
    int32_t Width = 573;
    int32_t Height = 432;
    std::string FontName = kDefaultLayoutFont; // headings while UseElementFont is off
    uint8_t PrefixFontSize = 8;
    bool UseElementFont = false;
    uint8_t MaxColumns = kMaxLayoutColumns; // 1..8 (clamped on load)
    bool UseLaneColors = false;
    std::string ResultLaneFontName = kDefaultLayoutFont; // standings: driver lines
    uint8_t ResultLaneFontSize = 20;
    std::string ResultBackFontName = kDefaultLayoutFont; // standings: gap lines
    uint8_t ResultBackFontSize = 8;
    bool ResultLaneBold = false;
    bool ResultLaneItalic = false;
    bool ResultLaneUnderline = false;
    bool ResultBackBold = false;
    bool ResultBackItalic = false;
    bool ResultBackUnderline = false;

    int ElementCount() const { return static_cast<int>(m_elements.size()); }
    // Element i, 1..ElementCount.
    TTimingWindowLayoutElement& Element(int i) { return m_elements.at(static_cast<size_t>(i - 1)); }
    const TTimingWindowLayoutElement& Element(int i) const { return m_elements.at(static_cast<size_t>(i - 1)); }

    // Appends an element; nullptr (and nothing changes) when the layout holds 27.
    TTimingWindowLayoutElement* AddElement(const TLayoutElementValues& v);

    // Element i has an order and, for the kinds bound to master data
    // (driver, car, magnet, voltage, tyres, controller, gear, weight), that
    // kind is in use. The overload without usage asks the program's.
    bool IsElementShown(int i, const TBasicDataUsage& usage) const;
    bool IsElementShown(int i) const;
    // Shown, with a heading on a line of its own above the value.
    bool HasHeadingAbove(int i, const TBasicDataUsage& usage) const;
    bool HasHeadingAbove(int i) const;
    // The heading that stands on the value's line, or "".
    std::string GetSameLineHeading(int i) const;
    // The element 1..ElementCount whose order is k, or 0.
    int FindElementByOrder(int k) const;
    // The highest order plus 1 (1 when no element has one).
    int NextOrder() const;
    // Orders of the shown elements become 1..n in their sequence; the lowest
    // element index wins on equal orders.
    void NormalizeOrder();

    // The font of element i's heading (the element's font while
    // UseElementFont is on, else the layout's font without style) and of
    // its value. Sizes in points; the name may be "Default".
    TFontSpec HeadingFont(int i) const;
    TFontSpec ValueFont(int i) const;
    // The standings window's fonts: driver lines and gap ("Back") lines.
    TFontSpec ResultLaneFont() const;
    TFontSpec ResultBackFont() const;

    // Section 18 record of one layout in its four stored forms. Every
    // loader checks the element count (at most 27) before it stores
    // anything, clamps MaxColumns to 1..8 and ends with NormalizeOrder.
    void Save(TBBuffer& b) const;
    void Load(TBBuffer& b, TWindowLayoutForm form = TWindowLayoutForm::Current);

    bool operator==(const TTimingWindowLayout&) const = default;

private:
    std::vector<TTimingWindowLayoutElement> m_elements;
};

// The values AddLayout takes, in its order.
struct TLayoutValues {
    std::string Name;
    int32_t Width = 573;
    int32_t Height = 432;
    std::string FontName = kDefaultLayoutFont;
    bool UseElementFont = false;
    uint8_t PrefixFontSize = 8;
    uint8_t MaxColumns = kMaxLayoutColumns;
    bool UseLaneColors = false;
    std::string ResultLaneFontName = kDefaultLayoutFont;
    uint8_t ResultLaneFontSize = 20;
    std::string ResultBackFontName = kDefaultLayoutFont;
    uint8_t ResultBackFontSize = 8;
    bool ResultLaneBold = false;
    bool ResultLaneItalic = false;
    bool ResultLaneUnderline = false;
    bool ResultBackBold = false;
    bool ResultBackItalic = false;
    bool ResultBackUnderline = false;
};

// Why a typed name can't name a layout.
enum class TLayoutNameFault { None, Empty, Taken };

// The list of layouts, 1-based, at most 32.
class TTimingWindowLayouts {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    // Layout i, 1..Count.
    TTimingWindowLayout& Items(int i) { return m_items.at(static_cast<size_t>(i - 1)); }
    const TTimingWindowLayout& Items(int i) const { return m_items.at(static_cast<size_t>(i - 1)); }

    // Section 18. A loader replaces the whole content; it checks the layout
    // count (at most 32) and reads everything before it changes the list. A
    // section of no layouts (as written before layouts existed) gives the
    // five default layouts, named from `gma`.
    void Save(TBBuffer& b) const;
    void Load(TBBuffer& b, const TGMA& gma, TWindowLayoutForm form = TWindowLayoutForm::Current);

    // A new layout with no elements; nullptr when the list holds 32.
    TTimingWindowLayout* AddLayout(const TLayoutValues& v);
    // A copy of `source` under `name` with all its elements; nullptr when
    // the list holds 32.
    TTimingWindowLayout* CopyLayout(const TTimingWindowLayout& source, const std::string& name);
    // Removes layout i; the later ones move down one place.
    void Delete(int i);
    // Another layout than `skip` (1-based; 0 skips none) has exactly this name.
    bool NameExists(std::string_view name, int skip) const;
    // Whether `typed`, cut to a name's capacity, may name layout `skip`
    // (0: a new layout): not empty and no other layout's name.
    TLayoutNameFault NameFault(std::string_view typed, int skip) const;
    // Layout i takes the typed name (cut) when NameFault allows it;
    // otherwise nothing changes.
    TLayoutNameFault Rename(int i, std::string_view typed);
    // Appends every layout's name, 1..Count.
    void GetNames(std::vector<std::string>& names) const;
    // The 0-based position of the first of `names` equal to `name`, 0 when none.
    static int IndexOfName(std::string_view name, const std::vector<std::string>& names);
    // The 1-based index of the layout with this name, 0 when none.
    int IndexOfLayout(std::string_view name) const;
    // Appends the five default layouts, named from the message table.
    void SetDefaultLayouts(const TGMA& gma);

    bool operator==(const TTimingWindowLayouts&) const = default;

private:
    std::vector<TTimingWindowLayout> m_items;
};

// The layout editor's element lists and their moves.
// Kinds not shown (IsElementShown false), in kind order.
std::vector<int> UnusedElementKinds(const TTimingWindowLayout& layout, const TBasicDataUsage& usage);
// Kinds by order 1..ElementCount, where an element has that order.
std::vector<int> UsedElementKinds(const TTimingWindowLayout& layout);
// Each kind in turn gets the next order (then the orders are normalised).
void AddElementKinds(TTimingWindowLayout& layout, const std::vector<int>& kinds);
// The kind leaves the order; the later ones close the gap.
void RemoveElementKind(TTimingWindowLayout& layout, int kind);
void RemoveAllElementKinds(TTimingWindowLayout& layout);
// Two kinds exchange their orders, then the orders are normalised, so no
// element can take another's order and vanish from the lists.
void SwapElementOrders(TTimingWindowLayout& layout, int kindA, int kindB);

// The program's layouts (made with the five defaults by ResetTimingLists).
TTimingWindowLayouts& TimingWindowLayouts();

// The lap display interval setting as used: a value below 1 (from a
// damaged file) counts as 1.
int32_t LapDisplayInterval(const TKVGlobals& globals);

} // namespace kv
