/*
 * Defines the kinds of piece in a track system. Track sections and curb sections share a name, a
 * place, an owned count and a list of per-configuration styles through TPieceKind and TKindStyles.
 * Geometry queries derive angles and centre-line lengths from Kind, Diameter, Width and
 * PiecesPer180. SaveToBuffer and LoadFromBuffer write and read one fixed-order record followed by
 * its styles. Loading fills a temporary, checks the kind and the curve pieces, and only then
 * replaces the object. Parts-list helpers turn OwnedCount minus the working Remaining count into
 * padded text lines.
 */
#include "model/TrackSection.h"

#include <cmath>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/Numbers.h"
#include "core/Win1252.h"

namespace kv {

namespace {
constexpr double kPi = 3.141592653589793;

bool IsCurveKind(uint8_t kind)
{
    // The curve kinds. LoadFromBuffer requires a nonzero PiecesPer180 for them, because several
    // angle and length formulas divide by it.
    return kind == 3 || kind == 4 || kind == 6;
}
} // namespace

uint8_t ShapeClassForKind(uint8_t kind)
{
    // Any kind without a case gets class 1, including 1, 2, 5, 7, 9 and 12. For example, Looping
    // (10) gets class 5, so FindBestBorder offers it no border at all.
    switch (kind) {
    case 3:
    case 6:
        return 2;
    case 4:
        return 3;
    case 8:
    case 10:
    case 11:
        return 5;
    default:
        return 1;
    }
}

// ---- styles -------------------------------------------------------------

TSectionStyle& TKindStyles::GetStyle(int n)
{
    // The check comes before the index is built, so n = 1 maps to Styles[0] and n = 0 throws
    // instead of wrapping around.
    if (n < 1 || n > GetStyleCount())
        throw ERangeError("section style " + std::to_string(n));
    return Styles[static_cast<size_t>(n - 1)];
}

const TSectionStyle& TKindStyles::GetStyle(int n) const
{
    // Reuses the range check of the non-const overload, which does not change the object.
    return const_cast<TKindStyles*>(this)->GetStyle(n);
}

void TKindStyles::AppendStyle(const TSectionStyle& style)
{
    if (GetStyleCount() >= kMaxConfigs)
        throw ERangeError("more than 8 section styles");
    Styles.push_back(style);
}

void TKindStyles::DeleteStyle(int n)
{
    // Called only for its range check, so a bad n throws before anything is erased.
    GetStyle(n);
    Styles.erase(Styles.begin() + (n - 1));
}

void TKindStyles::CopyStyle(int dest, int source)
{
    // The source is copied by value before the destination is looked up. A bad dest therefore
    // throws with nothing changed, and dest equal to source does no harm.
    const TSectionStyle copy = GetStyle(source);
    GetStyle(dest) = copy;
}

void TKindStyles::SaveStyles(TBBuffer& b, bool allStyles, const TSectionStyle& fallback) const
{
    if (allStyles) {
        for (const TSectionStyle& s : Styles)
            s.SaveToBuffer(b);
    } else if (Styles.empty()) {
        fallback.SaveToBuffer(b);
    } else {
        Styles.front().SaveToBuffer(b);
    }
}

std::vector<TSectionStyle> TKindStyles::ReadStyles(TBBuffer& b, bool allStyles, int configCount,
                                                   const TSectionStyle& fallback)
{
    // The count is checked before any byte is read.
    if (configCount < 0 || configCount > kMaxConfigs)
        throw ERangeError("display configuration count " + std::to_string(configCount));
    std::vector<TSectionStyle> styles;
    if (allStyles) {
        for (int i = 0; i < configCount; ++i) {
            TSectionStyle s = fallback;
            s.LoadFromBuffer(b);
            styles.push_back(s);
        }
    } else {
        // The record holds only one style here. It is read even when configCount is 0, and a
        // configCount of 3 yields three equal copies.
        TSectionStyle first = fallback;
        first.LoadFromBuffer(b);
        styles.push_back(first);
        for (int i = 1; i < configCount; ++i)
            styles.push_back(first);
    }
    return styles;
}

std::string PartsListLine(const std::string& description, float used)
{
    std::string line = description;
    do
        line += ' ';
    while (Win1252Length(line) < static_cast<size_t>(kPartsListDescriptionWidth));
    line += ' ';
    // The used count is rounded half-to-even: 2.5 prints 2 and 3.5 prints 4.
    line += IntToText(RoundHalfEven(used));
    return line;
}

// ---- shared by track and curb kinds -------------------------------------

std::string TPieceKind::GetDescription(const std::string& systemName) const
{
    // The system name and a blank come before the kind's name only when the flag is set.
    return UseSystemNameInDescription ? systemName + " " + Name : Name;
}

void TPieceKind::GetPartsListLine(const std::string& systemName, std::vector<std::string>& lines) const
{
    // Used is the owned count minus what is still left. With OwnedCount 10 and Remaining 7.5, used
    // is 2.5 and the line ends in 2. A used count of zero or less adds no line.
    const float used = static_cast<float>(OwnedCount) - Remaining;
    if (used > 0)
        lines.push_back(PartsListLine(GetDescription(systemName), used));
}

void TPieceKind::AddListColumn(const std::string& systemName, std::vector<std::string>& columns) const
{
    columns.push_back(GetDescription(systemName) + " (" + IntToText(OwnedCount) + ")");
}

void TPieceKind::GetUsedCountText(std::vector<std::string>& lines) const
{
    // Unlike GetPartsListLine, this adds a line for every kind, including those with zero or
    // negative counts.
    lines.push_back(IntToText(RoundHalfEven(static_cast<float>(OwnedCount) - Remaining)));
}

// ---- section kinds ------------------------------------------------------

bool TTrackSection::IsStraightOrConcave() const
{
    switch (Kind) {
    case 1: case 2: case 5: case 7: case 8: case 9: case 11: case 12:
        return true;
    default:
        return false;
    }
}

bool TTrackSection::HasDirection() const
{
    return Kind == 3 || Kind == 4 || Kind == 6 || Kind == 10 || Kind == 11;
}

bool TTrackSection::CanTakePowerFeed() const
{
    return !(Kind == 2 || Kind == 5 || Kind == 6 || Kind == 10 || Kind == 11);
}

float TTrackSection::GetCurveAngle() const
{
    // With PiecesPer180 4 the angle is 45 degrees. Non-curves, and curves without pieces, give 0
    // instead of dividing by zero.
    if (!IsCurve() || PiecesPer180 == 0)
        return 0.0f;
    return 180.0f / static_cast<float>(PiecesPer180);
}

float TTrackSection::GetLengthOrAngle() const
{
    // A curve's size is in degrees and any other piece's size is a length. GetBorderForSection
    // passes this value as the size to compare borders against.
    if (IsCurve())
        return GetCurveAngle();
    return static_cast<float>(Length);
}

int32_t TTrackSection::GetCenterLength(float banking) const
{
    // The centre radius is d/2 - w/2 for curves. For banked curves cos(banking) scales the half
    // width. Example: w = 100, d = 600, n = 4 gives 250·π/4 = 196.35, which rounds to 196 for kind
    // 3. Kind 4 at banking 0 gives (50 + 300 - 100) = 250 and also 196.
    const double w = Width;
    const double d = Diameter;
    const double n = PiecesPer180;
    switch (Kind) {
    case 10:
    case 11:
        return GetLaneAverageLength();
    case 4:
        if (PiecesPer180 == 0)
            return 0;
        return RoundHalfEven((std::cos(banking * kPi / 180.0) * w / 2 + d / 2 - w) * kPi / n);
    case 3:
    case 6:
        if (PiecesPer180 == 0)
            return 0;
        return RoundHalfEven((d / 2 - w / 2) * kPi / n);
    default:
        return Length;
    }
}

int32_t TTrackSection::GetLongerLaneLength() const
{
    return LaneLength1 > LaneLength2 ? LaneLength1 : LaneLength2;
}

int32_t TTrackSection::GetShorterLaneLength() const
{
    return LaneLength1 < LaneLength2 ? LaneLength1 : LaneLength2;
}

int32_t TTrackSection::GetLaneAverageLength() const
{
    // Adding in double keeps two large int32 values from overflowing. Lanes of 301 and 302 give
    // 301.5, which rounds half-to-even to 302.
    return RoundHalfEven((static_cast<double>(LaneLength1) + LaneLength2) / 2.0);
}

std::string TTrackSection::GetStyleLabel(int config) const
{
    const TSectionStyle& s = GetStyle(config);
    std::string text;
    // The label is the name if UseName is set, then a blank only when some text comes before it,
    // then MoreText. With UseName off the label is MoreText alone.
    if (s.UseName)
        text = Name;
    if (!text.empty())
        text += ' ';
    return text + s.MoreText;
}

uint8_t TTrackSection::GetBrushStyle(int config) const
{
    const TSectionStyle& s = GetStyle(config);
    // An inactive or non-polygon style gets fill 1, and so does any stored value above 7.
    if (!s.Active || !s.Polygon)
        return 1;
    return s.BrushStyle <= 7 ? s.BrushStyle : 1;
}

void TTrackSection::Assign(const TTrackSection& source)
{
    // Id, SystemId and Remaining are kept, so the kind keeps its place in its own system.
    AssignKeepingPlace(*this, source);
}

bool TTrackSection::SameDimensions(const TTrackSection& o) const
{
    // Compares geometry only. Name, ids, owned count and styles are ignored.
    return Width == o.Width && OppositeWidth == o.OppositeWidth && LaneSpacing == o.LaneSpacing &&
           OppositeLaneSpacing == o.OppositeLaneSpacing && Kind == o.Kind && ShapeClass == o.ShapeClass &&
           Diameter == o.Diameter && PiecesPer180 == o.PiecesPer180 && Length == o.Length &&
           LaneLength1 == o.LaneLength1 && LaneLength2 == o.LaneLength2 && RadiusNumber == o.RadiusNumber;
}

void TTrackSection::SaveToBuffer(TBBuffer& b, bool allStyles) const
{
    // The field order must match LoadFromBuffer exactly, or every later field and the styles are
    // misread.
    b.WriteString(Name, kSectionNameLength);
    b.WriteByte(Id);
    b.WriteByte(SystemId);
    b.WriteInteger(Length);
    b.WriteInteger(LaneLength1);
    b.WriteInteger(LaneLength2);
    b.WriteInteger(Diameter);
    b.WriteByte(ShapeClass);
    b.WriteByte(Kind);
    b.WriteByte(PiecesPer180);
    b.WriteByte(RadiusNumber);
    b.WriteInteger(Width);
    b.WriteInteger(OppositeWidth);
    b.WriteInteger(LaneSpacing);
    b.WriteInteger(OppositeLaneSpacing);
    b.WriteInteger(OwnedCount);
    b.WriteBoolean(UseSystemNameInDescription);
    SaveStyles(b, allStyles, TSectionStyle::SectionDefault());
}

void TTrackSection::LoadFromBuffer(TBBuffer& b, bool allStyles, int configCount)
{
    // All fields go into a temporary. The object changes only after every read and check has
    // succeeded, so a throw leaves it as it was.
    TTrackSection s;
    s.Name = b.ReadString(kSectionNameLength);
    s.Id = b.ReadByte();
    s.SystemId = b.ReadByte();
    s.Length = b.ReadInteger();
    s.LaneLength1 = b.ReadInteger();
    s.LaneLength2 = b.ReadInteger();
    s.Diameter = b.ReadInteger();
    s.ShapeClass = b.ReadByte();
    s.Kind = b.ReadByte();
    s.PiecesPer180 = b.ReadByte();
    s.RadiusNumber = b.ReadByte();
    s.Width = b.ReadInteger();
    s.OppositeWidth = b.ReadInteger();
    s.LaneSpacing = b.ReadInteger();
    s.OppositeLaneSpacing = b.ReadInteger();
    s.OwnedCount = b.ReadInteger();
    s.UseSystemNameInDescription = b.ReadBoolean();
    s.Styles = ReadStyles(b, allStyles, configCount, TSectionStyle::SectionDefault());
    if (s.Kind < 1 || s.Kind > 12)
        throw EReadError("section kind " + std::to_string(s.Kind));
    if (IsCurveKind(s.Kind) && s.PiecesPer180 == 0)
        throw EReadError("curve without pieces per 180 degrees");
    // Remaining is never stored, so the current working count is carried over.
    s.Remaining = Remaining;
    *this = std::move(s);
}

// ---- curb kinds ---------------------------------------------------------

float TCurbSection::GetAngle() const
{
    // Only curve and banked borders have an angle. For example, 8 pieces per 180 degrees gives
    // 22.5.
    if ((Kind == 2 || Kind == 3) && PiecesPer180 > 0)
        return 180.0f / static_cast<float>(PiecesPer180);
    return 0.0f;
}

uint8_t TCurbSection::GetBrushStyle(int config) const
{
    const uint8_t brush = GetStyle(config).BrushStyle;
    // Out-of-range values fall back to 0, unlike track sections, which fall back to 1 and also
    // look at Active and Polygon.
    return brush <= 7 ? brush : 0;
}

void TCurbSection::Assign(const TCurbSection& source)
{
    AssignKeepingPlace(*this, source);
}

bool TCurbSection::SameDimensions(const TCurbSection& o) const
{
    // Inner is compared because an inner and an outer border of equal angle are different pieces.
    return Length == o.Length && Kind == o.Kind && PiecesPer180 == o.PiecesPer180 && Inner == o.Inner &&
           RadiusNumber == o.RadiusNumber;
}

void TCurbSection::SaveToBuffer(TBBuffer& b, bool allStyles) const
{
    b.WriteString(Name, kSectionNameLength);
    b.WriteByte(Id);
    b.WriteByte(SystemId);
    b.WriteInteger(Length);
    b.WriteByte(Kind);
    b.WriteByte(PiecesPer180);
    b.WriteByte(RadiusNumber);
    b.WriteBoolean(Inner);
    b.WriteInteger(OwnedCount);
    b.WriteBoolean(UseSystemNameInDescription);
    SaveStyles(b, allStyles, TSectionStyle::CurbDefault());
}

void TCurbSection::LoadFromBuffer(TBBuffer& b, bool allStyles, int configCount)
{
    // Read and replace all at once, as for track sections. Only kinds 1 to 4 pass, and curve and
    // banked borders need pieces.
    TCurbSection s;
    s.Name = b.ReadString(kSectionNameLength);
    s.Id = b.ReadByte();
    s.SystemId = b.ReadByte();
    s.Length = b.ReadInteger();
    s.Kind = b.ReadByte();
    s.PiecesPer180 = b.ReadByte();
    s.RadiusNumber = b.ReadByte();
    s.Inner = b.ReadBoolean();
    s.OwnedCount = b.ReadInteger();
    s.UseSystemNameInDescription = b.ReadBoolean();
    s.Styles = ReadStyles(b, allStyles, configCount, TSectionStyle::CurbDefault());
    if (s.Kind < 1 || s.Kind > 4)
        throw EReadError("curb kind " + std::to_string(s.Kind));
    if ((s.Kind == 2 || s.Kind == 3) && s.PiecesPer180 == 0)
        throw EReadError("curve border without pieces per 180 degrees");
    s.Remaining = Remaining;
    *this = std::move(s);
}

} // namespace kv
