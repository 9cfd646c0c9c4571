/*
 * Tests TTrackSection and TCurbSection: the kind predicates, center-length and angle arithmetic,
 * parts-list and style-label text, the per-configuration style list, and the binary record. Kind()
 * builds a section of a given kind with fixed dimensions, so every derived value can be worked out
 * by hand. SampleCurve() and SampleCurveFields() give the same curve as an object and as its
 * expected bytes. A record holds either style 1 only or all styles, and reading takes a
 * configuration count and fills the styles it lacks from style 1. A failed read throws EReadError
 * and leaves the object unchanged.
 */
#include "model/TrackSection.h"

#include <gtest/gtest.h>

#include "ModelBytes.h"
#include "core/Errors.h"

namespace TrackSectionTest {

using namespace kv;
using kv::test::ByteBuilder;

// Both sides get width 198 and lane spacing 99, with diameter 795 and 6 pieces per 180 degrees;
// these feed the numbers worked out in CenterLengthOfEveryKind. ShapeClass is taken from
// ShapeClassForKind so that the predicates always see a matching kind and shape.
TTrackSection Kind(uint8_t kind)
{
    TTrackSection s;
    s.Kind = kind;
    s.ShapeClass = ShapeClassForKind(kind);
    s.Width = s.OppositeWidth = 198;
    s.LaneSpacing = s.OppositeLaneSpacing = 99;
    s.Diameter = 795;
    s.PiecesPer180 = 6;
    s.Length = 345;
    s.LaneLength1 = 400;
    s.LaneLength2 = 301;
    return s;
}

// Kind 3 is the plain curve. Length 1 and lane lengths 182 and 130 are the values
// SampleCurveFields writes, in the same order.
TTrackSection SampleCurve()
{
    TTrackSection s = Kind(3);
    s.Name = "Curve";
    s.Id = 9;
    s.SystemId = 2;
    s.Length = 1;
    s.LaneLength1 = 182;
    s.LaneLength2 = 130;
    s.RadiusNumber = 1;
    s.OwnedCount = 4;
    s.UseSystemNameInDescription = true;
    return s;
}

// Fields are written in this order: name, Id, SystemId, Length, LaneLength1, LaneLength2,
// Diameter, ShapeClass, Kind, PiecesPer180, RadiusNumber, the two widths, the two lane spacings,
// OwnedCount, and UseSystemNameInDescription.
ByteBuilder SampleCurveFields()
{
    return ByteBuilder()
        .S("Curve").B(9).B(2)
        .I(1).I(182).I(130).I(795)
        .B(2).B(3).B(6).B(1)
        .I(198).I(198).I(99).I(99)
        .I(4).Bool(true);
}

TEST(TTrackSection, KindTests)
{
    struct Case {
        uint8_t kind, shape;
        bool straightOrConcave, curve, direction, feed;
    };
    // Each row covers one kind from 1 to 12 and gives its expected ShapeClass and the four group
    // predicates. The predicates that single out one kind are checked against the kind number
    // directly.
    const Case cases[] = {
        {1, 1, true, false, false, true},   {2, 1, true, false, false, false},
        {3, 2, false, true, true, true},    {4, 3, false, true, true, true},
        {5, 1, true, false, false, false},  {6, 2, false, true, true, false},
        {7, 1, true, false, false, true},   {8, 5, true, false, false, true},
        {9, 1, true, false, false, true},   {10, 5, false, false, true, false},
        {11, 5, true, false, true, false},  {12, 1, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const TTrackSection s = Kind(c.kind);
        EXPECT_EQ(s.ShapeClass, c.shape);
        EXPECT_EQ(s.IsStraightOrConcave(), c.straightOrConcave);
        EXPECT_EQ(s.IsCurve(), c.curve);
        EXPECT_EQ(s.HasDirection(), c.direction);
        EXPECT_EQ(s.CanTakePowerFeed(), c.feed);
        EXPECT_EQ(s.IsStraight(), c.kind == 1);
        EXPECT_EQ(s.IsPowerTerminal(), c.kind == 2);
        EXPECT_EQ(s.IsBankedCurve(), c.kind == 4);
        EXPECT_EQ(s.IsStraightChangeover(), c.kind == 5);
        EXPECT_EQ(s.IsChangeover(), c.kind == 5 || c.kind == 6);
        EXPECT_EQ(s.IsChicane(), c.kind == 9);
        EXPECT_EQ(s.IsSpecialPart(), c.kind == 12);
        EXPECT_EQ(s.IsSpecialPartKind(), c.kind == 12);
    }
}

TEST(TTrackSection, CenterLengthOfEveryKind)
{
    // W 198, D 795, 6 per 180, Length 345, lanes 400 and 301, banking 30.
    // Curves: (397.5 - 99) * pi / 6 = 156.29; banked: (cos 30 * 99 + 397.5 - 198) * pi / 6 = 149.35;
    // loopings and concave pieces: (400 + 301) / 2 = 350.5, halves to even.
    const int32_t expected[13] = {0, 345, 345, 156, 149, 345, 156, 345, 345, 345, 350, 350, 345};
    // Index 0 of expected is unused, so expected[k] lines up with kind k. The changeover curve (6)
    // uses the same result as the plain curve (3).
    for (uint8_t k = 1; k <= 12; ++k)
        EXPECT_EQ(Kind(k).GetCenterLength(30.0f), expected[k]) << int(k);
}

// With banking 0 the cosine factor is 1, so 99 + 397.5 - 198 = 298.5, which equals 397.5 - 99. The
// banked formula therefore reduces to the plain one.
TEST(TTrackSection, BankedCurveWithoutBankingMeasuresLikeACurve)
{
    EXPECT_EQ(Kind(4).GetCenterLength(0.0f), Kind(3).GetCenterLength(0.0f));
}

// A curve of 6 pieces per 180 degrees turns 30 degrees, and GetLengthOrAngle reports that angle
// for curves. Straight-like kinds 1 and 10 report Length 345 instead. The lane lengths 400 and 301
// give longer, shorter, and an average of 350.
TEST(TTrackSection, AnglesAndLengths)
{
    const TTrackSection curve = Kind(3);
    EXPECT_FLOAT_EQ(curve.GetCurveAngle(), 30.0f);
    EXPECT_FLOAT_EQ(curve.GetLengthOrAngle(), 30.0f);
    const TTrackSection straight = Kind(1);
    EXPECT_FLOAT_EQ(straight.GetCurveAngle(), 0.0f);
    EXPECT_FLOAT_EQ(straight.GetLengthOrAngle(), 345.0f);
    EXPECT_FLOAT_EQ(Kind(10).GetLengthOrAngle(), 345.0f);
    EXPECT_EQ(curve.GetLongerLaneLength(), 400);
    EXPECT_EQ(curve.GetShorterLaneLength(), 301);
    EXPECT_EQ(curve.GetLaneAverageLength(), 350);

    // Different widths count only for the special part (kind 12); the same OppositeWidth change on
    // a straight still reports equal widths.
    TTrackSection special = Kind(12);
    EXPECT_FALSE(special.HasDifferentWidths());
    special.OppositeWidth = 180;
    special.OppositeLaneSpacing = 71;
    EXPECT_TRUE(special.HasDifferentWidths());
    EXPECT_TRUE(special.HasDifferentLaneSpacings());
    TTrackSection straight2 = Kind(1);
    straight2.OppositeWidth = 180;
    EXPECT_FALSE(straight2.HasDifferentWidths());
}

// Curb kinds 2 and 3 turn 180 / 6 = 30 degrees, while kinds 1 and 4 report 0.
TEST(TCurbSection, AngleOnlyForCurveBorders)
{
    TCurbSection c;
    c.PiecesPer180 = 6;
    for (uint8_t k : {1, 4}) {
        c.Kind = k;
        EXPECT_FLOAT_EQ(c.GetAngle(), 0.0f);
    }
    for (uint8_t k : {2, 3}) {
        c.Kind = k;
        EXPECT_FLOAT_EQ(c.GetAngle(), 30.0f);
    }
}

// OwnedCount 5 with Remaining reset and left unchanged means none are used. So no parts-list line
// is made, while the used-count text still reads "0".
TEST(TTrackSection, PartsListLines)
{
    TTrackSection s = Kind(1);
    s.Name = std::string(70, 'x');
    s.OwnedCount = 5;
    s.ResetRemaining();
    std::vector<std::string> lines;
    s.GetPartsListLine("Sys", lines);
    EXPECT_TRUE(lines.empty());  // none used
    s.GetUsedCountText(lines);
    EXPECT_EQ(lines, std::vector<std::string>{"0"});

    lines.clear();
    // Remaining 2 of 5 owned means 3 used. The 70-character name is kept whole and followed by two
    // spaces and the count.
    s.Remaining = 2;
    s.GetPartsListLine("Sys", lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string(70, 'x') + "  3");

    lines.clear();
    s.Name = "Short";
    s.UseSystemNameInDescription = true;
    s.GetPartsListLine("Sys", lines);
    // The 9-character "Sys Short" is followed by 60 spaces and " 3", which gives 71 characters in
    // all.
    EXPECT_EQ(lines[0], "Sys Short" + std::string(69 - 9, ' ') + " 3");

    std::vector<std::string> columns;
    // The list column shows the prefixed name with OwnedCount in parentheses, not the used count.
    s.AddListColumn("Sys", columns);
    EXPECT_EQ(columns, std::vector<std::string>{"Sys Short (5)"});
}

// While UseName is set, the label is the name, a space, and MoreText, so an empty MoreText leaves
// a trailing space. Otherwise the label is MoreText alone. Styles are indexed from 1.
TEST(TTrackSection, StyleLabel)
{
    TTrackSection s = Kind(1);
    s.Name = "Straight";
    s.AddStyle();
    s.AddStyle();
    EXPECT_EQ(s.GetStyleLabel(1), "Straight ");
    s.GetStyle(2).UseName = false;
    s.GetStyle(2).MoreText = "A1";
    EXPECT_EQ(s.GetStyleLabel(2), "A1");
    s.GetStyle(1).MoreText = "B";
    EXPECT_EQ(s.GetStyleLabel(1), "Straight B");
}

// A track-section brush style of 9, or any style whose Polygon is false, falls back to 1. A curb
// style keeps 6 even when it is not Active, but 8 becomes 0.
TEST(TTrackSection, BrushStyle)
{
    TTrackSection s = Kind(1);
    s.AddStyle();
    s.GetStyle(1).BrushStyle = 4;
    EXPECT_EQ(s.GetBrushStyle(1), 4);
    s.GetStyle(1).BrushStyle = 9;
    EXPECT_EQ(s.GetBrushStyle(1), 1);
    s.GetStyle(1).BrushStyle = 4;
    s.GetStyle(1).Polygon = false;
    EXPECT_EQ(s.GetBrushStyle(1), 1);

    TCurbSection c;
    c.AddStyle();
    c.GetStyle(1).Active = false;
    c.GetStyle(1).BrushStyle = 6;
    EXPECT_EQ(c.GetBrushStyle(1), 6);
    c.GetStyle(1).BrushStyle = 8;
    EXPECT_EQ(c.GetBrushStyle(1), 0);
}

// Eight styles is the limit, and a ninth throws ERangeError. DeleteStyle(1) moves style 3 to index
// 2 and leaves indices 1 to 7, so index 8 now throws. CopyStyle(7, 2) copies style 2 into style 7.
TEST(TTrackSection, StylesAreOnePerConfigurationAtMostEight)
{
    TTrackSection s;
    for (int i = 0; i < 8; ++i)
        s.AddStyle();
    EXPECT_THROW(s.AddStyle(), ERangeError);
    s.GetStyle(3).MoreText = "third";
    s.DeleteStyle(1);
    EXPECT_EQ(s.GetStyleCount(), 7);
    EXPECT_EQ(s.GetStyle(2).MoreText, "third");
    EXPECT_THROW(s.DeleteStyle(8), ERangeError);
    s.CopyStyle(7, 2);
    EXPECT_EQ(s.GetStyle(7).MoreText, "third");
}

// Assign takes the name, dimensions and styles from the source, including the copy's single style,
// but keeps the target's Id and SystemId. SameDimensions includes the lane lengths: changing
// LaneLength2 by one breaks it.
TEST(TTrackSection, AssignKeepsIdAndSystemId)
{
    TTrackSection target;
    target.Id = 4;
    target.SystemId = 1;
    const TTrackSection source = SampleCurve();
    TTrackSection copy = source;
    copy.AddStyle();
    target.Assign(copy);
    EXPECT_EQ(target.Id, 4);
    EXPECT_EQ(target.SystemId, 1);
    EXPECT_EQ(target.Name, "Curve");
    EXPECT_EQ(target.GetStyleCount(), 1);
    EXPECT_TRUE(target.SameDimensions(source));
    target.LaneLength2 = 131;
    EXPECT_FALSE(target.SameDimensions(source));
}

// Saving with false writes the fields and style 1 only, so the text of style 2 never reaches the
// bytes.
TEST(TTrackSection, RecordWithStyleOneOnly)
{
    TTrackSection s = SampleCurve();
    s.AddStyle();
    s.AddStyle();
    s.GetStyle(2).MoreText = "not written";
    const ByteBuilder expected = SampleCurveFields().Add(test::SectionDefaultStyleBytes());
    EXPECT_EQ(test::Written([&](TBBuffer& b) { s.SaveToBuffer(b, false); }), expected.V());

    // Read back with three configurations: style 1 copied to all three.
    TTrackSection back;
    TBBuffer in;
    in.OpenReadMemory(expected.V());
    // Reading with 3 configurations consumes exactly the record's bytes, which AtEnd confirms.
    // Unlike Assign, a load sets Id and SystemId from the record.
    back.LoadFromBuffer(in, false, 3);
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(back.GetStyleCount(), 3);
    EXPECT_EQ(back.GetStyle(1), back.GetStyle(3));
    EXPECT_TRUE(back.SameDimensions(s));
    EXPECT_EQ(back.Id, 9);
    EXPECT_EQ(back.SystemId, 2);
    EXPECT_EQ(back.OwnedCount, 4);
    EXPECT_TRUE(back.UseSystemNameInDescription);
}

// Style 2 is SectionDefault with MoreText "two". Its bytes, written after style 1, are spelled out
// in secondBytes, and they must read back equal to that object.
TEST(TTrackSection, RecordWithAllStyles)
{
    TTrackSection s = SampleCurve();
    s.AddStyle();
    s.AddStyle();
    s.GetStyle(2).MoreText = "two";
    TSectionStyle second = TSectionStyle::SectionDefault();
    second.MoreText = "two";
    ByteBuilder secondBytes = ByteBuilder()
        .Bool(true).Bool(true)
        .I(0x02FFFFFF).I(0x02909090).I(0x02202020).I(0x02606060)
        .B(0).Bool(true).Bool(false).S("two")
        .I(0x02FFFFFF).I(0x02000000).B(4).S("Arial")
        .Bool(false).Bool(false).Bool(false);
    const ByteBuilder expected = SampleCurveFields().Add(test::SectionDefaultStyleBytes()).Add(secondBytes);
    EXPECT_EQ(test::Written([&](TBBuffer& b) { s.SaveToBuffer(b, true); }), expected.V());

    TTrackSection back;
    TBBuffer in;
    in.OpenReadMemory(expected.V());
    back.LoadFromBuffer(in, true, 2);
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(back.GetStyleCount(), 2);
    EXPECT_EQ(back.GetStyle(2), second);
}

// The record carries a 40-character name. Reading keeps the first 35 characters, and the rest of
// the record still parses.
TEST(TTrackSection, LongNameIsCutTo35OnReading)
{
    const std::string longName(40, 'n');
    ByteBuilder b = ByteBuilder().S(longName).B(0).B(0).I(345).I(345).I(345).I(0).B(1).B(1).B(1).B(0)
                  .I(198).I(198).I(99).I(99).I(0).Bool(false).Add(test::SectionDefaultStyleBytes());
    TTrackSection s;
    TBBuffer in;
    in.OpenReadMemory(b.V());
    s.LoadFromBuffer(in, false, 1);
    EXPECT_EQ(s.Name, std::string(35, 'n'));
}

TEST(TTrackSection, DamagedRecordChangesNothing)
{
    const ByteBuilder good = SampleCurveFields().Add(test::SectionDefaultStyleBytes());
    std::vector<uint8_t> badKind = good.V();
    // The offset skips the name's length byte and 5 characters (6), Id and SystemId (2), the four
    // 32-bit values (16) and ShapeClass (1), which lands on Kind. One byte further is
    // PiecesPer180. Kind 13 is past the twelve known kinds.
    badKind[1 + 5 + 2 + 16 + 1] = 13;  // Kind
    std::vector<uint8_t> noPieces = good.V();
    // A curve with 0 pieces per 180 degrees is rejected, just like an unknown kind.
    noPieces[1 + 5 + 2 + 16 + 2] = 0;  // PiecesPer180 of a curve
    for (const auto& bytes : {good.Truncated(1), good.Truncated(40), badKind, noPieces}) {
        TTrackSection s = Kind(1);
        s.Name = "Keep";
        s.AddStyle();
        TBBuffer in;
        in.OpenReadMemory(bytes);
        // Each damaged record throws, and the section keeps its name, its kind and its single
        // style.
        EXPECT_THROW(s.LoadFromBuffer(in, false, 1), EReadError);
        EXPECT_EQ(s.Name, "Keep");
        EXPECT_EQ(s.Kind, 1);
        EXPECT_EQ(s.GetStyleCount(), 1);
    }
}

// The curb record holds name, Id, SystemId, Length, Kind, PiecesPer180, RadiusNumber, Inner,
// OwnedCount and UseSystemNameInDescription, followed by the styles. Saving all styles appends the
// second default curb style.
TEST(TCurbSection, RecordMatchesFieldList)
{
    TCurbSection c;
    c.Name = "Border";
    c.Id = 3;
    c.SystemId = 1;
    c.Length = 345;
    c.Kind = 2;
    c.PiecesPer180 = 6;
    c.RadiusNumber = 2;
    c.Inner = true;
    c.OwnedCount = 12;
    c.UseSystemNameInDescription = true;
    c.AddStyle();
    c.AddStyle();
    const ByteBuilder fields = ByteBuilder().S("Border").B(3).B(1).I(345).B(2).B(6).B(2).Bool(true).I(12).Bool(true);
    const ByteBuilder one = ByteBuilder().Add(fields).Add(test::CurbDefaultStyleBytes());
    const ByteBuilder all = ByteBuilder().Add(one).Add(test::CurbDefaultStyleBytes());
    EXPECT_EQ(test::Written([&](TBBuffer& b) { c.SaveToBuffer(b, false); }), one.V());
    EXPECT_EQ(test::Written([&](TBBuffer& b) { c.SaveToBuffer(b, true); }), all.V());

    TCurbSection back;
    TBBuffer in;
    in.OpenReadMemory(all.V());
    back.LoadFromBuffer(in, true, 2);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_TRUE(back.SameDimensions(c));
    EXPECT_EQ(back.Id, 3);
    EXPECT_EQ(back.OwnedCount, 12);
    EXPECT_EQ(back.GetStyleCount(), 2);

    TCurbSection keep;
    keep.Name = "Keep";
    TBBuffer cut;
    // A truncated curb record also throws without changing the target.
    cut.OpenReadMemory(one.Truncated(3));
    EXPECT_THROW(keep.LoadFromBuffer(cut, false, 1), EReadError);
    EXPECT_EQ(keep.Name, "Keep");
}

} // namespace TrackSectionTest
