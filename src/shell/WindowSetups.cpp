/*
 * Serializes window arrangements and keeps the program's list of up to eight of them. Each
 * TWindowSetup writes and reads its fixed record field by field, and TWindowSetups puts the record
 * count in front. On load the list checks that count and builds the new records off to the side
 * before replacing the old ones. SelectForScreen picks or makes the arrangement for a screen size
 * and marks it current; StoreMainFormLayout and the lane-column accessors then act on that current
 * one.
 */
#include "shell/WindowSetups.h"

#include <string>

#include "core/BBuffer.h"
#include "core/Errors.h"

namespace kv {

void TWindowSetup::SaveToBuffer(TBBuffer& b) const
{
    // The write order must match LoadFromBuffer and the record layout in the header: 2×4 + 2 +
    // 10×4 + 2 + 4×4 + 16×4 + 1 = 133 bytes.
    b.WriteInteger(ScreenWidth);
    b.WriteInteger(ScreenHeight);
    b.WriteBoolean(PaletteVisible);
    b.WriteBoolean(PartListVisible);
    for (int32_t v : {MainLeft, MainTop, MainWidth, MainHeight, PaletteLeft, PaletteTop, PartListLeft, PartListTop,
                      PartListWidth, PartListHeight})
        b.WriteInteger(v);
    b.WriteBoolean(PartListTitles);
    b.WriteBoolean(PartListCurbs);
    for (int32_t v : Reserved)
        b.WriteInteger(v);
    for (const auto& t : Toolbars) {
        b.WriteInteger(t.Left);
        b.WriteInteger(t.Top);
    }
    b.WriteByte(LaneSetupNumCols);
}

void TWindowSetup::LoadFromBuffer(TBBuffer& b, TWindowSetupForm form)
{
    ScreenWidth = b.ReadInteger();
    ScreenHeight = b.ReadInteger();
    PaletteVisible = b.ReadBoolean();
    PartListVisible = b.ReadBoolean();
    for (int32_t* v : {&MainLeft, &MainTop, &MainWidth, &MainHeight, &PaletteLeft, &PaletteTop, &PartListLeft,
                       &PartListTop, &PartListWidth, &PartListHeight})
        *v = b.ReadInteger();
    PartListTitles = b.ReadBoolean();
    PartListCurbs = b.ReadBoolean();
    for (int32_t& v : Reserved)
        v = b.ReadInteger();
    // Cleared first so that a V12 record, which holds no toolbar places, leaves all eight at 0,0.
    Toolbars = {};
    if (form != TWindowSetupForm::V12)
        for (auto& t : Toolbars) {
            t.Left = b.ReadInteger();
            t.Top = b.ReadInteger();
        }
    // Only the current form stores the column count; V20 and V12 records get the default of 4.
    LaneSetupNumCols = form == TWindowSetupForm::Current ? b.ReadByte() : kDefaultLaneSetupNumCols;
}

const TWindowSetup& TWindowSetups::Item(int32_t index) const
{
    if (index < 1 || index > m_count)
        throw ERangeError("window arrangement " + std::to_string(index) + " of " + std::to_string(m_count));
    return m_items[static_cast<size_t>(index - 1)];
}

TWindowSetup& TWindowSetups::Item(int32_t index)
{
    // Reuses the const overload for the range check; the cast only removes the const it added.
    return const_cast<TWindowSetup&>(static_cast<const TWindowSetups&>(*this).Item(index));
}

TWindowSetup TWindowSetups::MakeDefault(const TScreenState& screen)
{
    TWindowSetup s;
    s.ScreenWidth = screen.Width;
    s.ScreenHeight = screen.Height;
    // C++ division truncates toward zero, as the centring needs.
    s.MainLeft = (screen.Width - kDefaultMainWidth) / 2;
    s.MainTop = (screen.Height - kDefaultMainHeight) / 2;
    // The part list starts just right of the palette; PaletteLeft is still 0 here, so without a
    // palette width it lands at 177.
    s.PartListLeft = s.PaletteLeft + screen.PaletteWidth.value_or(kDefaultPaletteWidth);
    s.Toolbars = screen.Toolbars;
    return s;
}

int32_t TWindowSetups::SelectForScreen(const TScreenState& screen)
{
    for (int32_t i = 1; i <= m_count; ++i) {
        const auto& s = m_items[static_cast<size_t>(i - 1)];
        // Only an exact width and height match counts, and the first match wins.
        if (s.ScreenWidth == screen.Width && s.ScreenHeight == screen.Height) {
            m_current = i;
            return i;
        }
    }
    // With all eight slots taken the count stays 8, and the last slot is overwritten with the new
    // default.
    if (m_count < kMaxWindowSetups)
        ++m_count;
    m_items[static_cast<size_t>(m_count - 1)] = MakeDefault(screen);
    m_current = m_count;
    return m_current;
}

void TWindowSetups::StoreMainFormLayout(const TMainWindowState& state)
{
    // Item throws ERangeError while no arrangement is current, so callers check Current first.
    TWindowSetup& s = Item(m_current);
    s.MainWidth = state.Width;
    s.MainHeight = state.Height;
    s.MainLeft = state.Left;
    s.MainTop = state.Top;
    s.Toolbars = state.Toolbars;
    if (state.Palette) {
        s.PaletteVisible = state.Palette->Visible;
        s.PaletteLeft = state.Palette->Left;
        s.PaletteTop = state.Palette->Top;
    }
    if (state.PartList) {
        s.PartListVisible = state.PartList->Visible;
        s.PartListWidth = state.PartList->Width;
        s.PartListHeight = state.PartList->Height;
        s.PartListLeft = state.PartList->Left;
        s.PartListTop = state.PartList->Top;
        s.PartListTitles = state.PartList->Titles;
        s.PartListCurbs = state.PartList->Curbs;
    }
}

uint8_t TWindowSetups::GetLaneSetupNumCols() const
{
    // Falls back to the default while none is current, so the lane set-up dialog always gets a
    // value.
    if (m_current < 1 || m_current > m_count)
        return kDefaultLaneSetupNumCols;
    return m_items[static_cast<size_t>(m_current - 1)].LaneSetupNumCols;
}

void TWindowSetups::SetLaneSetupNumCols(uint8_t cols)
{
    // Without a current arrangement the choice is dropped, not stored.
    if (m_current >= 1 && m_current <= m_count)
        m_items[static_cast<size_t>(m_current - 1)].LaneSetupNumCols = cols;
}

void TWindowSetups::SaveToBuffer(TBBuffer& b) const
{
    b.WriteInteger(m_count);
    for (int32_t i = 0; i < m_count; ++i)
        m_items[static_cast<size_t>(i)].SaveToBuffer(b);
}

void TWindowSetups::LoadFromBuffer(TBBuffer& b, TWindowSetupForm form)
{
    const int32_t n = b.ReadInteger();
    // Checked before anything is read, so a bad count leaves the list as it was.
    if (n < 0 || n > kMaxWindowSetups)
        throw EReadError("window arrangements: count " + std::to_string(n) + " outside 0.." +
                         std::to_string(kMaxWindowSetups));
    // Records are read into a local array and assigned only after all of them are read; slots past
    // n keep the defaults.
    std::array<TWindowSetup, kMaxWindowSetups> read{};
    for (int32_t i = 0; i < n; ++i)
        read[static_cast<size_t>(i)].LoadFromBuffer(b, form);
    m_items = read;
    m_count = n;
}

void TWindowSetups::TakeItemsFrom(TWindowSetups&& loaded)
{
    m_items = loaded.m_items;
    m_count = loaded.m_count;
    // A current index beyond the new count falls back to 0 (none chosen); a lower one is kept even
    // if it now names a different screen size.
    if (m_current > m_count)
        m_current = 0;
}

} // namespace kv
