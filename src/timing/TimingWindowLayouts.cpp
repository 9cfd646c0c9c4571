/*
 * Window layouts for the timing display: each layout holds a window size, its fonts and one
 * element per element kind, so element i always describes kind i, and a list holds the layouts.
 * Save writes the fields in a fixed order to a TBBuffer; Load reads the same order, and older file
 * forms skip or default what they lack. Loads fill a fresh object and replace the current one only
 * once every read has succeeded. An element's Order of 0 hides it and other values give its place
 * on screen; NormalizeOrder renumbers shown elements to 1..n after loading and after the order
 * edits at the end.
 */
#include "timing/TimingWindowLayouts.h"

#include <algorithm>
#include <utility>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/Win1252.h"
#include "masterdata/BasicDataUsage.h"
#include "masterdata/MasterData.h"

namespace kv {

namespace {

// Read a count byte and refuse one above its capacity before anything is stored.
uint8_t ReadCount(TBBuffer& b, int most, const char* what)
{
    // The count is checked before any vector is sized, so a damaged count byte throws EReadError
    // and cannot make a list grow past its capacity.
    const uint8_t n = b.ReadByte();
    if (n > most)
        throw EReadError(std::string(what) + " count " + std::to_string(n) + " above " + std::to_string(most));
    return n;
}

uint8_t ClampColumns(uint8_t columns)
{
    // Compared as int, so a stored byte outside the allowed range is pulled to the nearer bound
    // instead of being kept.
    return static_cast<uint8_t>(std::clamp<int>(columns, kMinLayoutColumns, kMaxLayoutColumns));
}

} // namespace

// --- Element ------------------------------------------------------------------

void TTimingWindowLayoutElement::Save(TBBuffer& b) const
{
    // The field order here must match Load exactly; strings are written within their fixed
    // capacities.
    b.WriteString(Prefix, kLayoutPrefixCapacity);
    b.WriteBoolean(UsePrefix);
    b.WriteBoolean(PrefixOnSameLine);
    b.WriteString(FontName, kLayoutFontNameCapacity);
    b.WriteBoolean(Bold);
    b.WriteBoolean(Italic);
    b.WriteBoolean(Underline);
    b.WriteByte(FontSize);
    b.WriteByte(Order);
    b.WriteByte(Alignment);
    b.WriteByte(YOffset);
}

namespace {

// The fields that the current and the older element records share, in the same leading positions.
void LoadElementHead(TTimingWindowLayoutElement& e, TBBuffer& b)
{
    e.Prefix = b.ReadString(kLayoutPrefixCapacity);
    e.UsePrefix = b.ReadBoolean();
    e.PrefixOnSameLine = b.ReadBoolean();
    e.FontName = b.ReadString(kLayoutFontNameCapacity);
    e.Bold = b.ReadBoolean();
    e.Italic = b.ReadBoolean();
    e.Underline = b.ReadBoolean();
}

} // namespace

void TTimingWindowLayoutElement::Load(TBBuffer& b)
{
    LoadElementHead(*this, b);
    // Same order as Save writes after the shared head.
    FontSize = b.ReadByte();
    Order = b.ReadByte();
    Alignment = b.ReadByte();
    YOffset = b.ReadByte();
}

void TTimingWindowLayoutElement::LoadOld(TBBuffer& b)
{
    LoadElementHead(*this, b);
    FontSize = b.ReadByte();
    Order = b.ReadByte();
    // The older record holds two bytes between Order and YOffset; they are read and dropped so
    // that YOffset lines up.
    b.ReadByte();
    b.ReadByte();
    YOffset = b.ReadByte();
    // The older record has no alignment, so every loaded element starts left-aligned.
    Alignment = kAlignLeft;
}

// --- Layout -------------------------------------------------------------------

TTimingWindowLayoutElement* TTimingWindowLayout::AddElement(const TLayoutElementValues& v)
{
    // Returns nullptr once the layout holds one element per kind; the new element is not added
    // then.
    if (ElementCount() >= kWindowLayoutElementCount)
        return nullptr;
    TTimingWindowLayoutElement e;
    // Text is cut to capacity here so Save can always write it within its field width.
    e.Prefix = CutToCapacity(v.Prefix, kLayoutPrefixCapacity);
    e.UsePrefix = v.UsePrefix;
    e.PrefixOnSameLine = v.PrefixOnSameLine;
    e.FontName = CutToCapacity(v.FontName, kLayoutFontNameCapacity);
    e.Bold = v.Bold;
    e.Italic = v.Italic;
    e.Underline = v.Underline;
    e.FontSize = v.FontSize;
    e.Alignment = v.Alignment;
    e.YOffset = v.YOffset;
    e.Order = v.Order;
    m_elements.push_back(std::move(e));
    // The pointer points into the vector and a later push_back may move the elements, so it is
    // only good until the next addition.
    return &m_elements.back();
}

bool TTimingWindowLayout::IsElementShown(int i, const TBasicDataUsage& usage) const
{
    // An index outside 1..ElementCount or an Order of 0 means hidden, whatever the material usage.
    if (i < 1 || i > ElementCount() || Element(i).Order == 0)
        return false;
    // Kinds tied to a kind of material also need that material to be in use; every other kind
    // shows whenever it has an order.
    switch (i) {
    case kElementDriver:
        return usage.GetDriversUsed();
    case kElementCar:
        return usage.GetCarsUsed();
    case kElementMagnet:
        return usage.GetMagnetsUsed();
    case kElementVoltage:
        return usage.GetVoltagesUsed();
    case kElementTyres:
        return usage.GetTyresUsed();
    case kElementController:
        return usage.GetControllersUsed();
    case kElementGear:
        return usage.GetGearsUsed();
    case kElementWeight:
        return usage.GetWeightsUsed();
    default:
        return true;
    }
}

bool TTimingWindowLayout::IsElementShown(int i) const
{
    // Uses the program's current BasicDataUsage.
    return IsElementShown(i, BasicDataUsage());
}

bool TTimingWindowLayout::HasHeadingAbove(int i, const TBasicDataUsage& usage) const
{
    // A heading goes on its own line only for a shown element that uses its prefix and does not
    // put it on the value's line.
    return IsElementShown(i, usage) && Element(i).UsePrefix && !Element(i).PrefixOnSameLine;
}

bool TTimingWindowLayout::HasHeadingAbove(int i) const
{
    return HasHeadingAbove(i, BasicDataUsage());
}

std::string TTimingWindowLayout::GetSameLineHeading(int i) const
{
    if (i < 1 || i > ElementCount())
        return {};
    const TTimingWindowLayoutElement& e = Element(i);
    // Checks only the index, Order and prefix flags, not material usage; outside the range or
    // without a same-line heading it gives an empty string.
    return e.Order != 0 && e.UsePrefix && e.PrefixOnSameLine ? e.Prefix : std::string();
}

int TTimingWindowLayout::FindElementByOrder(int k) const
{
    // Returns the first element holding order k, or 0 when none does.
    for (int i = 1; i <= ElementCount(); ++i)
        if (Element(i).Order == k)
            return i;
    return 0;
}

int TTimingWindowLayout::NextOrder() const
{
    // One above the highest order in use, so 1 when every element is hidden or there are none.
    int highest = 0;
    for (const TTimingWindowLayoutElement& e : m_elements)
        highest = std::max<int>(highest, e.Order);
    return highest + 1;
}

void TTimingWindowLayout::NormalizeOrder()
{
    // Repeated selection: each pass picks the not-yet-numbered shown element with the smallest
    // Order, the lower index winning ties, and gives it the next number. Orders {0,5,2,5} become
    // {0,2,1,3}; hidden elements stay 0.
    std::vector<bool> numbered(m_elements.size(), false);
    for (uint8_t next = 1;; ++next) {
        int smallest = -1;
        for (size_t i = 0; i < m_elements.size(); ++i) {
            if (m_elements[i].Order == 0 || numbered[i])
                continue;
            if (smallest < 0 || m_elements[i].Order < m_elements[static_cast<size_t>(smallest)].Order)
                smallest = static_cast<int>(i);
        }
        // No shown element is left to number.
        if (smallest < 0)
            return;
        m_elements[static_cast<size_t>(smallest)].Order = next;
        numbered[static_cast<size_t>(smallest)] = true;
    }
}

TFontSpec TTimingWindowLayout::HeadingFont(int i) const
{
    // With UseElementFont set, a heading uses its element's own font and style.
    if (UseElementFont)
        return ValueFont(i);
    // Otherwise every heading uses the layout's font name at PrefixFontSize, with the style flags
    // left at TFontSpec's defaults.
    TFontSpec f;
    f.name = FontName;
    f.size = PrefixFontSize;
    return f;
}

TFontSpec TTimingWindowLayout::ValueFont(int i) const
{
    const TTimingWindowLayoutElement& e = Element(i);
    TFontSpec f;
    f.name = e.FontName;
    f.size = e.FontSize;
    f.bold = e.Bold;
    f.italic = e.Italic;
    f.underline = e.Underline;
    return f;
}

TFontSpec TTimingWindowLayout::ResultLaneFont() const
{
    TFontSpec f;
    f.name = ResultLaneFontName;
    f.size = ResultLaneFontSize;
    f.bold = ResultLaneBold;
    f.italic = ResultLaneItalic;
    f.underline = ResultLaneUnderline;
    return f;
}

TFontSpec TTimingWindowLayout::ResultBackFont() const
{
    TFontSpec f;
    f.name = ResultBackFontName;
    f.size = ResultBackFontSize;
    f.bold = ResultBackBold;
    f.italic = ResultBackItalic;
    f.underline = ResultBackUnderline;
    return f;
}

void TTimingWindowLayout::Save(TBBuffer& b) const
{
    b.WriteString(Name, kLayoutNameCapacity);
    b.WriteInteger(Width);
    b.WriteInteger(Height);
    b.WriteString(FontName, kLayoutFontNameCapacity);
    b.WriteByte(PrefixFontSize);
    b.WriteBoolean(UseElementFont);
    b.WriteByte(MaxColumns);
    b.WriteBoolean(UseLaneColors);
    // The element count sits between the general fields and the result-list fonts; the elements
    // follow after all of them.
    b.WriteByte(static_cast<uint8_t>(ElementCount()));
    b.WriteString(ResultLaneFontName, kLayoutFontNameCapacity);
    b.WriteByte(ResultLaneFontSize);
    b.WriteString(ResultBackFontName, kLayoutFontNameCapacity);
    b.WriteByte(ResultBackFontSize);
    b.WriteBoolean(ResultLaneBold);
    b.WriteBoolean(ResultLaneItalic);
    b.WriteBoolean(ResultLaneUnderline);
    b.WriteBoolean(ResultBackBold);
    b.WriteBoolean(ResultBackItalic);
    b.WriteBoolean(ResultBackUnderline);
    for (const TTimingWindowLayoutElement& e : m_elements)
        e.Save(b);
}

void TTimingWindowLayout::Load(TBBuffer& b, TWindowLayoutForm form)
{
    // Fields a form does not hold keep the values of a new layout, and a throw while reading
    // leaves this layout as it was.
    TTimingWindowLayout fresh;
    fresh.Name = b.ReadString(kLayoutNameCapacity);
    fresh.Width = b.ReadInteger();
    fresh.Height = b.ReadInteger();
    fresh.FontName = b.ReadString(kLayoutFontNameCapacity);
    fresh.PrefixFontSize = b.ReadByte();
    fresh.UseElementFont = b.ReadBoolean();
    // Only the current form stores the column count itself.
    if (form == TWindowLayoutForm::Current) {
        fresh.MaxColumns = ClampColumns(b.ReadByte());
    } else {
        // Before 010022: an unused byte, then a flag for side by side (8) or one column.
        b.ReadByte();
        fresh.MaxColumns = b.ReadByte() != 0 ? kMaxLayoutColumns : kMinLayoutColumns;
    }
    fresh.UseLaneColors = b.ReadBoolean();
    const uint8_t elements = ReadCount(b, kWindowLayoutElementCount, "layout elements");
    // Forms other than Current and V18 hold no result-list fonts.
    if (form == TWindowLayoutForm::Current || form == TWindowLayoutForm::V18) {
        fresh.ResultLaneFontName = b.ReadString(kLayoutFontNameCapacity);
        fresh.ResultLaneFontSize = b.ReadByte();
        fresh.ResultBackFontName = b.ReadString(kLayoutFontNameCapacity);
        fresh.ResultBackFontSize = b.ReadByte();
        fresh.ResultLaneBold = b.ReadBoolean();
        fresh.ResultLaneItalic = b.ReadBoolean();
        fresh.ResultLaneUnderline = b.ReadBoolean();
        fresh.ResultBackBold = b.ReadBoolean();
        fresh.ResultBackItalic = b.ReadBoolean();
        fresh.ResultBackUnderline = b.ReadBoolean();
    }
    // Sized to the stored count first, then each element is read in place in kind order.
    fresh.m_elements.resize(elements);
    for (TTimingWindowLayoutElement& e : fresh.m_elements) {
        // Only the current form has the newer element record; V18 and V12 files use LoadOld.
        if (form == TWindowLayoutForm::Current)
            e.Load(b);
        else
            e.LoadOld(b);
    }
    if (form == TWindowLayoutForm::V12) {
        // Kinds 19 to 27 came later: appended unshown.
        for (int i = 0; i < kWindowLayoutElementCount - 18; ++i)
            fresh.AddElement(TLayoutElementValues{});
    }
    // Stored orders may hold gaps or ties; this makes them 1..n again.
    fresh.NormalizeOrder();
    *this = std::move(fresh);
}

// --- List ---------------------------------------------------------------------

void TTimingWindowLayouts::Save(TBBuffer& b) const
{
    // The count is written as one byte.
    b.WriteByte(static_cast<uint8_t>(Count()));
    for (const TTimingWindowLayout& l : m_items)
        l.Save(b);
}

void TTimingWindowLayouts::Load(TBBuffer& b, const TGMA& gma, TWindowLayoutForm form)
{
    // As with a single layout, this list is replaced only when the whole read succeeded.
    TTimingWindowLayouts fresh;
    const uint8_t count = ReadCount(b, kMaxWindowLayouts, "timing-window layouts");
    fresh.m_items.resize(count);
    for (TTimingWindowLayout& l : fresh.m_items)
        l.Load(b, form);
    // A file written before layouts were kept holds none; the program
    // always needs one.
    if (count == 0)
        fresh.SetDefaultLayouts(gma);
    *this = std::move(fresh);
}

TTimingWindowLayout* TTimingWindowLayouts::AddLayout(const TLayoutValues& v)
{
    // Returns nullptr once the list holds kMaxWindowLayouts layouts.
    if (Count() >= kMaxWindowLayouts)
        return nullptr;
    TTimingWindowLayout l;
    // The name is cut to capacity but not checked for uniqueness here; NameFault does that check.
    l.Name = CutToCapacity(v.Name, kLayoutNameCapacity);
    l.Width = v.Width;
    l.Height = v.Height;
    l.FontName = CutToCapacity(v.FontName, kLayoutFontNameCapacity);
    l.UseElementFont = v.UseElementFont;
    l.PrefixFontSize = v.PrefixFontSize;
    l.MaxColumns = v.MaxColumns;
    l.UseLaneColors = v.UseLaneColors;
    l.ResultLaneFontName = CutToCapacity(v.ResultLaneFontName, kLayoutFontNameCapacity);
    l.ResultLaneFontSize = v.ResultLaneFontSize;
    l.ResultBackFontName = CutToCapacity(v.ResultBackFontName, kLayoutFontNameCapacity);
    l.ResultBackFontSize = v.ResultBackFontSize;
    l.ResultLaneBold = v.ResultLaneBold;
    l.ResultLaneItalic = v.ResultLaneItalic;
    l.ResultLaneUnderline = v.ResultLaneUnderline;
    l.ResultBackBold = v.ResultBackBold;
    l.ResultBackItalic = v.ResultBackItalic;
    l.ResultBackUnderline = v.ResultBackUnderline;
    m_items.push_back(std::move(l));
    // Good only until the next addition, which may move the stored layouts.
    return &m_items.back();
}

TTimingWindowLayout* TTimingWindowLayouts::CopyLayout(const TTimingWindowLayout& source, const std::string& name)
{
    if (Count() >= kMaxWindowLayouts)
        return nullptr;
    // The source may live in this list, which grows below.
    TTimingWindowLayout copy = source;
    copy.Name = CutToCapacity(name, kLayoutNameCapacity);
    m_items.push_back(std::move(copy));
    return &m_items.back();
}

void TTimingWindowLayouts::Delete(int i)
{
    // An index outside 1..Count is ignored without notice.
    if (i < 1 || i > Count())
        return;
    // Every later layout moves down one place, so 1-based indices held elsewhere shift.
    m_items.erase(m_items.begin() + (i - 1));
}

bool TTimingWindowLayouts::NameExists(std::string_view name, int skip) const
{
    // skip leaves out the layout being renamed; a skip of 0 compares against all. Names compare
    // exactly, case included.
    for (int i = 1; i <= Count(); ++i)
        if (i != skip && Items(i).Name == name)
            return true;
    return false;
}

TLayoutNameFault TTimingWindowLayouts::NameFault(std::string_view typed, int skip) const
{
    // Cutting comes first, so a typed name that differs from a stored one only past the capacity
    // counts as taken, and only a name empty after cutting is refused as empty.
    const std::string name = CutToCapacity(typed, kLayoutNameCapacity);
    if (name.empty())
        return TLayoutNameFault::Empty;
    if (NameExists(name, skip))
        return TLayoutNameFault::Taken;
    return TLayoutNameFault::None;
}

TLayoutNameFault TTimingWindowLayouts::Rename(int i, std::string_view typed)
{
    // i serves both as the layout left out of the check and as the one renamed; the name changes
    // only without a fault.
    const TLayoutNameFault fault = NameFault(typed, i);
    if (fault == TLayoutNameFault::None)
        Items(i).Name = CutToCapacity(typed, kLayoutNameCapacity);
    return fault;
}

void TTimingWindowLayouts::GetNames(std::vector<std::string>& names) const
{
    // Appends to names without clearing it first.
    for (const TTimingWindowLayout& l : m_items)
        names.push_back(l.Name);
}

int TTimingWindowLayouts::IndexOfName(std::string_view name, const std::vector<std::string>& names)
{
    // Returns the 0-based position of the first match, and 0 when there is none.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return 0;
}

int TTimingWindowLayouts::IndexOfLayout(std::string_view name) const
{
    // A 1-based layout index, or 0 when no layout has the name.
    for (int i = 1; i <= Count(); ++i)
        if (Items(i).Name == name)
            return i;
    return 0;
}

// --- Default layouts ------------------------------------------------------------

namespace {

// One listed element of a default layout: heading flags, size, alignment,
// offset, order.
struct DefaultElement {
    // The element index the entry applies to.
    int kind;
    bool usePrefix;
    bool sameLine;
    uint8_t size;
    uint8_t alignment;
    uint8_t yOffset;
    // 0 leaves the element hidden.
    uint8_t order;
};

struct DefaultLayout {
    int32_t width;
    int32_t height;
    uint8_t prefixFontSize;
    uint8_t maxColumns;
    uint8_t alignment; // of the elements not listed
    std::vector<DefaultElement> elements;
};

// Shared by the first two default layouts; kinds not listed keep the defaults of
// TLayoutElementValues.
const std::vector<DefaultElement> kDefaultLanesElements{
    {1, false, false, 16, 0, 0, 1},  {2, true, false, 24, 0, 0, 2},   {3, true, false, 20, 0, 8, 3},
    {5, true, false, 16, 0, 8, 4},   {7, true, false, 24, 0, 0, 0},   {9, true, false, 18, 0, 0, 0},
    {11, true, false, 16, 0, 0, 0},  {12, true, true, 8, 0, 0, 11},   {13, false, false, 8, 0, 10, 5},
    {14, false, false, 8, 0, 0, 6},  {15, false, false, 8, 0, 0, 7},  {16, false, false, 8, 0, 0, 8},
    {17, false, false, 8, 0, 0, 9},  {18, false, false, 8, 0, 0, 10},
};

std::vector<DefaultLayout> DefaultLayouts()
{
    // Five layouts, matched by position to the five names built in SetDefaultLayouts.
    return {
        {573, 432, 8, 8, kAlignLeft, kDefaultLanesElements},
        {573, 432, 8, 8, kAlignLeft, kDefaultLanesElements},
        {573, 432, 8, 1, kAlignCentre,
         {{1, false, false, 8, 1, 0, 1}, {2, false, false, 30, 1, 0, 2}, {3, true, false, 24, 1, 10, 0},
          {5, true, true, 18, 1, 10, 0}, {7, true, false, 24, 1, 0, 0}, {9, true, false, 18, 1, 0, 0},
          {11, true, false, 16, 1, 0, 0}, {12, false, false, 8, 1, 0, 0}, {13, false, false, 8, 1, 10, 0}}},
        {573, 432, 8, 1, kAlignCentre,
         {{1, false, false, 16, 1, 0, 1}, {2, false, false, 30, 1, 0, 2}, {3, true, true, 24, 1, 0, 3},
          {5, true, true, 18, 1, 0, 4}, {7, true, false, 24, 1, 0, 0}, {9, true, false, 18, 1, 0, 0},
          {11, true, false, 16, 1, 0, 0}, {12, false, false, 8, 1, 0, 0}, {13, false, false, 8, 1, 10, 0}}},
        {773, 532, 10, 8, kAlignLeft,
         {{1, false, false, 18, 0, 0, 1}, {2, true, false, 24, 0, 4, 2}, {3, true, false, 24, 0, 10, 3},
          {5, true, false, 24, 0, 12, 4}, {7, true, false, 24, 0, 0, 0}, {9, true, false, 18, 0, 0, 0},
          {11, true, false, 16, 0, 12, 5}, {12, true, true, 10, 0, 16, 6}, {13, false, false, 8, 0, 10, 0}}},
    };
}

// The headings of the default layouts, by kind.
std::string DefaultHeading(const TGMA& gma, int kind)
{
    // Kinds without a case get an empty heading.
    switch (kind) {
    case kElementLaps: return gma.GetMessageColon("FastLapsDlg", "Laps");
    case kElementLastLap: return gma.GetMessageColon("TimingSoundDlg", "LastLap");
    case kElementBestLap: return gma.GetMessageColon("KVGlobals", "BestLap");
    case kElementLastSplit1: return gma.GetMessageColon("KVGlobals", "LastSplit");
    case kElementBestSplit1: return gma.GetMessageColon("KVGlobals", "BestSplit");
    case kElementFuel: return gma.GetMessageColon("KVGlobals", "Fuel");
    case kElementLaneRecord: return gma.GetMessageColon("Main", "Record");
    default: return {};
    }
}

} // namespace

void TTimingWindowLayouts::SetDefaultLayouts(const TGMA& gma)
{
    // Names are joined from message texts, so they follow the program's language.
    const std::string lanes = gma.GetMessage("EditTrackDlg", "Lanes");
    const std::string standard = gma.GetMessage("ChampionshipsDlg", "Default");
    const std::string horizontal = gma.GetMessage("TimingWindowLayoutSetupDialog", "Horizontally");
    const std::vector<std::string> names{standard + " 4" + lanes, standard + " 2" + lanes, horizontal + " 4" + lanes,
                                         horizontal + " 2" + lanes, gma.GetMessage("ManageTimingDlg", "Refuel")};
    const std::vector<DefaultLayout> layouts = DefaultLayouts();
    for (size_t n = 0; n < layouts.size(); ++n) {
        const DefaultLayout& d = layouts[n];
        TLayoutValues v;
        v.Name = names[n];
        v.Width = d.width;
        v.Height = d.height;
        v.PrefixFontSize = d.prefixFontSize;
        v.MaxColumns = d.maxColumns;
        TTimingWindowLayout* layout = AddLayout(v);
        // Stops once the list is full; a layout already added keeps the elements it received.
        if (!layout)
            return;
        // Every kind is added in turn, so element index and kind match, which IsElementShown
        // relies on.
        for (int kind = 1; kind <= kWindowLayoutElementCount; ++kind) {
            TLayoutElementValues e;
            e.Prefix = DefaultHeading(gma, kind);
            e.Alignment = d.alignment;
            // A listed entry sets the heading flags, size, alignment, offset and order; an
            // unlisted kind keeps the layout's alignment and is otherwise left at its defaults.
            const auto listed = std::find_if(d.elements.begin(), d.elements.end(),
                                             [kind](const DefaultElement& x) { return x.kind == kind; });
            if (listed != d.elements.end()) {
                e.UsePrefix = listed->usePrefix;
                e.PrefixOnSameLine = listed->sameLine;
                e.FontSize = listed->size;
                e.Alignment = listed->alignment;
                e.YOffset = listed->yOffset;
                e.Order = listed->order;
            }
            layout->AddElement(e);
        }
    }
}

std::vector<int> UnusedElementKinds(const TTimingWindowLayout& layout, const TBasicDataUsage& usage)
{
    // Gathers each kind IsElementShown rejects for this usage, whether hidden by Order 0 or by its
    // material not being in use.
    std::vector<int> kinds;
    for (int i = 1; i <= layout.ElementCount(); ++i)
        if (!layout.IsElementShown(i, usage))
            kinds.push_back(i);
    return kinds;
}

std::vector<int> UsedElementKinds(const TTimingWindowLayout& layout)
{
    std::vector<int> kinds;
    // Walking orders 1..count returns the kinds in screen order; an order nobody holds adds
    // nothing.
    for (int k = 1; k <= layout.ElementCount(); ++k)
        if (const int i = layout.FindElementByOrder(k))
            kinds.push_back(i);
    return kinds;
}

void AddElementKinds(TTimingWindowLayout& layout, const std::vector<int>& kinds)
{
    // NextOrder is recomputed for each kind, so they take consecutive orders in list order: with
    // orders up to 4 in use, kinds {7,9} get 5 and 6. A kind already shown moves to the end.
    for (int kind : kinds)
        layout.Element(kind).Order = static_cast<uint8_t>(layout.NextOrder());
    // A kind that kept its order while its material is not in use leaves a
    // gap behind; closing it keeps the orders within 1..27.
    layout.NormalizeOrder();
}

void RemoveElementKind(TTimingWindowLayout& layout, int kind)
{
    const uint8_t o = layout.Element(kind).Order;
    // A hidden kind needs no change.
    if (o == 0)
        return;
    // Orders above the removed one move down so the rest stay contiguous: with A=1, B=2, C=3,
    // removing B leaves C at 2.
    for (int i = 1; i <= layout.ElementCount(); ++i)
        if (layout.Element(i).Order > o)
            --layout.Element(i).Order;
    layout.Element(kind).Order = 0;
}

void RemoveAllElementKinds(TTimingWindowLayout& layout)
{
    // Hides every kind; nothing else about the elements changes.
    for (int i = 1; i <= layout.ElementCount(); ++i)
        layout.Element(i).Order = 0;
}

void SwapElementOrders(TTimingWindowLayout& layout, int kindA, int kindB)
{
    // Swapping with a hidden kind hides the first and shows the second in its old place;
    // renumbering then closes any gap.
    std::swap(layout.Element(kindA).Order, layout.Element(kindB).Order);
    layout.NormalizeOrder();
}

int32_t LapDisplayInterval(const TKVGlobals& globals)
{
    // A PollSetting of 0 or below still gives an interval of 1.
    return std::max<int32_t>(1, globals.PollSetting);
}

} // namespace kv
