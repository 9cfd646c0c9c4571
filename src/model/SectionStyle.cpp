/*
 * Holds the drawing styles of pieces and curbs, and the list of named display configurations. Each
 * style type writes its fields in a fixed order that its reader repeats exactly. The readers for
 * old files read one extra boolean in a piece style, or fewer slot colours in a configuration. The
 * readers build a fresh value and assign it only at the end. TTEStyles numbers its configurations
 * from 1 and tells an optional ripple object about additions, deletions and copies so that
 * dependent section styles follow.
 */
#include "model/SectionStyle.h"

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/TypedNames.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"

namespace kv {

TSectionStyle TSectionStyle::SectionDefault()
{
    TSectionStyle s;
    s.NormalColor = 0x02FFFFFF;
    s.UnavailableColor = 0x02909090;
    s.PolygonNormalColor = 0x02202020;
    s.PolygonUnavailableColor = 0x02606060;
    s.AnnotationBrushColor = 0x02FFFFFF;
    s.AnnotationFontColor = 0x02000000;
    return s;
}

TSectionStyle TSectionStyle::CurbDefault()
{
    // Curb styles differ from section styles only in their two polygon colours.
    TSectionStyle s = SectionDefault();
    s.PolygonNormalColor = 0x02000000;
    s.PolygonUnavailableColor = 0x02505050;
    return s;
}

void TSectionStyle::SaveToBuffer(TBBuffer& b) const
{
    b.WriteBoolean(Active);
    b.WriteBoolean(Polygon);
    b.WriteInteger(NormalColor);
    b.WriteInteger(UnavailableColor);
    b.WriteInteger(PolygonNormalColor);
    b.WriteInteger(PolygonUnavailableColor);
    b.WriteByte(BrushStyle);
    b.WriteBoolean(UseName);
    b.WriteBoolean(UseSystemName);
    // Strings are written against a fixed capacity, so MoreText and FontName occupy fixed room in
    // the buffer.
    b.WriteString(MoreText, kStyleMoreTextLength);
    b.WriteInteger(AnnotationBrushColor);
    b.WriteInteger(AnnotationFontColor);
    b.WriteByte(FontHeight);
    b.WriteString(FontName, kStyleFontNameLength);
    b.WriteBoolean(Bold);
    b.WriteBoolean(Italic);
    b.WriteBoolean(Underline);
}

namespace {

// The order here must match SaveToBuffer. Old files carry one more boolean after UseName, which is
// read and discarded.
TSectionStyle ReadStyle(TBBuffer& b, bool old)
{
    TSectionStyle s;
    s.Active = b.ReadBoolean();
    s.Polygon = b.ReadBoolean();
    s.NormalColor = b.ReadInteger();
    s.UnavailableColor = b.ReadInteger();
    s.PolygonNormalColor = b.ReadInteger();
    s.PolygonUnavailableColor = b.ReadInteger();
    s.BrushStyle = b.ReadByte();
    s.UseName = b.ReadBoolean();
    if (old)
        b.ReadBoolean();
    s.UseSystemName = b.ReadBoolean();
    s.MoreText = b.ReadString(kStyleMoreTextLength);
    s.AnnotationBrushColor = b.ReadInteger();
    s.AnnotationFontColor = b.ReadInteger();
    s.FontHeight = b.ReadByte();
    s.FontName = b.ReadString(kStyleFontNameLength);
    s.Bold = b.ReadBoolean();
    s.Italic = b.ReadBoolean();
    s.Underline = b.ReadBoolean();
    return s;
}

} // namespace

void TSectionStyle::LoadFromBuffer(TBBuffer& b)
{
    *this = ReadStyle(b, false);
}

void TSectionStyle::LoadFromBufferOld(TBBuffer& b)
{
    *this = ReadStyle(b, true);
}

void TTEStyle::SaveToBuffer(TBBuffer& b) const
{
    b.WriteString(Name, kConfigNameLength);
    for (int32_t c : SlotColors)
        b.WriteInteger(c);
    b.WriteByte(LineWidth);
    b.WriteInteger(SelectedColor);
    b.WriteInteger(SelectedUnavailableColor);
    b.WriteInteger(NormalColor);
    b.WriteInteger(UnavailableColor);
    b.WriteInteger(CurbColor);
    b.WriteInteger(CurbUnavailableColor);
    b.WriteInteger(FenceColor);
    b.WriteByte(FenceWidth);
}

namespace {

TTEStyle ReadConfig(TBBuffer& b, bool old)
{
    TTEStyle s;
    s.Name = b.ReadString(kConfigNameLength);
    // Old files hold fewer slot colours. The colours not read keep the defaults of a new TTEStyle.
    const int slots = old ? kOldSlotColorCount : kSlotColorCount;
    for (int i = 0; i < slots; ++i)
        s.SlotColors[static_cast<size_t>(i)] = b.ReadInteger();
    s.LineWidth = b.ReadByte();
    s.SelectedColor = b.ReadInteger();
    s.SelectedUnavailableColor = b.ReadInteger();
    s.NormalColor = b.ReadInteger();
    s.UnavailableColor = b.ReadInteger();
    s.CurbColor = b.ReadInteger();
    s.CurbUnavailableColor = b.ReadInteger();
    s.FenceColor = b.ReadInteger();
    s.FenceWidth = b.ReadByte();
    return s;
}

} // namespace

void TTEStyle::LoadFromBuffer(TBBuffer& b)
{
    *this = ReadConfig(b, false);
}

void TTEStyle::LoadFromBufferOld(TBBuffer& b)
{
    *this = ReadConfig(b, true);
}

TTEStyle& TTEStyles::Get(int n)
{
    // 1-based: configuration n is m_styles[n - 1].
    if (n < 1 || n > GetCount())
        throw ERangeError("display configuration " + std::to_string(n));
    return m_styles[static_cast<size_t>(n - 1)];
}

const TTEStyle& TTEStyles::Get(int n) const
{
    return const_cast<TTEStyles*>(this)->Get(n);
}

bool TTEStyles::Add(const std::string& name)
{
    if (GetCount() >= kMaxConfigs) {
        ShowMessage(GMA().GetMessage("TEStyles", "NoAddConfigs"), TMsgDlgType::Error, MsgButtons::OK);
        return false;
    }
    // The list is full when GetCount() reaches kMaxConfigs; that check and the name check each
    // refuse before anything is added.
    if (RefuseMissingName(name))
        return false;
    TTEStyle s;
    s.Name = CutToCapacity(name, kConfigNameLength);
    m_styles.push_back(s);
    // The ripple is told after push_back, so it sees the new configuration already in place.
    if (m_ripple)
        m_ripple->AddSectionStyles();
    return true;
}

bool TTEStyles::AddDefault()
{
    if (!Add(GMA().GetMessage("ChampionshipsDlg", "Default")))
        return false;
    // Add has just appended, so back() is the new configuration.
    TTEStyle& s = m_styles.back();
    s.LineWidth = 2;
    s.SelectedColor = 0x02FF00FF;
    s.SelectedUnavailableColor = 0x02B000B0;
    s.NormalColor = 0x02000000;
    s.UnavailableColor = 0x02909090;
    s.CurbColor = 0x020080FF;
    s.CurbUnavailableColor = 0x029090E0;
    s.FenceColor = 0x02000000;
    s.FenceWidth = 4;
    s.SlotColors = {0x020000E0, 0x0200C000, 0x02FF0000, 0x0200C0C0,
                    0x02FF00E0, 0x02FFC000, 0x0200A0FF, 0x0290A040};
    return true;
}

bool TTEStyles::Rename(int n, const std::string& name)
{
    if (RefuseMissingName(name))
        return false;
    // An out-of-range number is refused quietly here, unlike Get. Renaming does not notify the
    // ripple.
    if (n < 1 || n > GetCount())
        return false;
    m_styles[static_cast<size_t>(n - 1)].Name = CutToCapacity(name, kConfigNameLength);
    return true;
}

void TTEStyles::Delete(int n)
{
    // Called only for its range check: an invalid n throws ERangeError before anything is erased
    // or reported.
    Get(n);
    m_styles.erase(m_styles.begin() + (n - 1));
    if (m_ripple)
        m_ripple->DeleteSectionStyles(n);
}

void TTEStyles::CopyStyle(int dest, int source)
{
    // Both references point into the vector, which is not resized here, so they stay valid even
    // when dest equals source.
    TTEStyle& d = Get(dest);
    const TTEStyle& s = Get(source);
    d.LineWidth = s.LineWidth;
    d.SelectedColor = s.SelectedColor;
    d.SelectedUnavailableColor = s.SelectedUnavailableColor;
    d.NormalColor = s.NormalColor;
    d.UnavailableColor = s.UnavailableColor;
    d.CurbColor = s.CurbColor;
    d.CurbUnavailableColor = s.CurbUnavailableColor;
    d.FenceColor = s.FenceColor;
    d.FenceWidth = s.FenceWidth;
    d.SlotColors = s.SlotColors;
    // The name is copied only into a configuration that has none.
    if (d.Name.empty())
        d.Name = s.Name;
    if (m_ripple)
        m_ripple->CopySectionStyles(dest, source);
}

void TTEStyles::GetNames(std::vector<std::string>& lines) const
{
    // Appends to lines without clearing it first.
    for (const TTEStyle& s : m_styles)
        lines.push_back(s.Name);
}

void TTEStyles::SaveToBuffer(TBBuffer& b) const
{
    // The count is written as one byte, which Load checks against kMaxConfigs.
    b.WriteByte(static_cast<uint8_t>(m_styles.size()));
    for (const TTEStyle& s : m_styles)
        s.SaveToBuffer(b);
}

void TTEStyles::Load(TBBuffer& b, bool old)
{
    const uint8_t count = b.ReadByte();
    if (count > kMaxConfigs)
        throw EReadError("more than 8 display configurations");
    // Configurations are read into a new vector and swapped in at the end, so a refused count or a
    // failed read leaves the current list in place.
    std::vector<TTEStyle> fresh(count);
    for (TTEStyle& s : fresh) {
        if (old)
            s.LoadFromBufferOld(b);
        else
            s.LoadFromBuffer(b);
    }
    // The ripple is not notified when the list is replaced.
    m_styles = std::move(fresh);
}

void TTEStyles::LoadFromBuffer(TBBuffer& b)
{
    Load(b, false);
}

void TTEStyles::LoadFromBufferOld(TBBuffer& b)
{
    Load(b, true);
}

} // namespace kv
