/*
 * Keeps a list of at most kMaxAnnotations text labels, addressed 1..Count, and writes them to or
 * reads them from a TBBuffer. The list writes a count byte, then asks each entry to write its own
 * fields. The read side reads the same fields in the same order, so the two sides must change
 * together. LoadFromBuffer fills a separate vector and swaps it in only after every entry has been
 * read.
 */
#include "model/TrackAnnotations.h"

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/Win1252.h"

namespace kv {

uint8_t AnnotationFontSizeOf(std::optional<int64_t> typed)
{
    // Only a value inside 1..250 is kept, so the cast to uint8_t cannot wrap. For example, 12
    // gives 12, while 0, 300 or no value gives 15.
    return typed && *typed >= kMinAnnotationFontSize && *typed <= kMaxAnnotationFontSize
               ? static_cast<uint8_t>(*typed)
               : kDefaultAnnotationFontSize;
}

void TTrackAnnotation::SaveToBuffer(TBBuffer& b) const
{
    // The field order here is the stored format. LoadFromBuffer must read the fields in exactly
    // this order.
    b.WriteString(Text, kAnnotationTextCapacity);
    b.WriteInteger(static_cast<int32_t>(BrushColor));
    b.WriteInteger(static_cast<int32_t>(FontColor));
    b.WriteByte(FontSize);
    b.WriteString(FontName, kAnnotationFontNameCapacity);
    b.WriteBoolean(Bold);
    b.WriteBoolean(Italic);
    b.WriteBoolean(Underline);
    b.WriteInteger(X);
    b.WriteInteger(Y);
}

void TTrackAnnotation::LoadFromBuffer(TBBuffer& b)
{
    Text = b.ReadString(kAnnotationTextCapacity);
    BrushColor = static_cast<TColor>(b.ReadInteger());
    FontColor = static_cast<TColor>(b.ReadInteger());
    FontSize = b.ReadByte();
    FontName = b.ReadString(kAnnotationFontNameCapacity);
    Bold = b.ReadBoolean();
    Italic = b.ReadBoolean();
    Underline = b.ReadBoolean();
    X = b.ReadInteger();
    Y = b.ReadInteger();
}

TTrackAnnotation& TTrackAnnotations::Items(int i)
{
    // Indexes are 1-based: both 0 and Count()+1 throw.
    if (i < 1 || i > Count())
        throw ERangeError("annotation index");
    return m_items[static_cast<size_t>(i - 1)];
}

const TTrackAnnotation& TTrackAnnotations::Items(int i) const
{
    // The const overload reuses the checking version. The cast only shares the range check;
    // nothing is modified.
    return const_cast<TTrackAnnotations*>(this)->Items(i);
}

void TTrackAnnotations::Add(const std::string& fontName, const std::string& text, uint8_t fontSize, bool bold,
                            bool italic, bool underline, TColor brushColor, TColor fontColor, int32_t x, int32_t y)
{
    // A full list ignores the call without any error.
    if (Count() >= kMaxAnnotations)
        return;
    TTrackAnnotation a;
    a.FontName = CutToCapacity(fontName, kAnnotationFontNameCapacity);
    a.Text = CutToCapacity(text, kAnnotationTextCapacity);
    a.FontSize = fontSize;
    a.Bold = bold;
    a.Italic = italic;
    a.Underline = underline;
    a.BrushColor = brushColor;
    a.FontColor = fontColor;
    a.X = x;
    a.Y = y;
    m_items.push_back(std::move(a));
}

void TTrackAnnotations::Delete(int i)
{
    // This call is made only for its range check, so a bad index throws before erase runs.
    Items(i);
    m_items.erase(m_items.begin() + (i - 1));
}

void TTrackAnnotations::SaveToBuffer(TBBuffer& b) const
{
    // Add and LoadFromBuffer both cap the list at 20 entries, so the count fits in one byte.
    b.WriteByte(static_cast<uint8_t>(Count()));
    for (const TTrackAnnotation& a : m_items)
        a.SaveToBuffer(b);
}

void TTrackAnnotations::LoadFromBuffer(TBBuffer& b)
{
    const int count = b.ReadByte();
    if (count > kMaxAnnotations)
        throw EReadError("annotation count " + std::to_string(count));
    // If a read throws partway through, m_items is still the old list, because only the fully read
    // vector is moved in.
    std::vector<TTrackAnnotation> fresh(static_cast<size_t>(count));
    for (TTrackAnnotation& a : fresh)
        a.LoadFromBuffer(b);
    m_items = std::move(fresh);
}

} // namespace kv
