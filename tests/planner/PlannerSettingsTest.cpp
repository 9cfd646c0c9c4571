/*
 * Runs tables of typed form values through the planner's Store functions: style widths, section
 * style texts and font height, display grid and visibility, and planner lengths. Each case checks
 * that a value inside its range is stored as a whole number. A value outside its range, or an
 * empty field, leaves the earlier setting unchanged. Text fields are cut to their record lengths,
 * and a display store that would hide every element reports it and turns the sections back on.
 */
#include <gtest/gtest.h>

#include <optional>

#include "PlannerFixture.h"
#include "model/SectionStyle.h"
#include "planner/PlannerSettings.h"

namespace kv::test {
namespace PlannerSettingsTest {

using PlannerSettingsTest = PlannerTest;

TEST_F(PlannerSettingsTest, StyleWidthsAreWholeNumbersFromOneToTen)
{
    struct WidthCase {
        std::optional<float> typed;
        uint8_t stored;
    };
    // Only 1 to 10 are stored. Zero, 11, a negative, a huge value and an empty field all keep the
    // earlier 3.
    for (const WidthCase& c : {WidthCase{std::nullopt, 3}, WidthCase{0.0f, 3}, WidthCase{1.0f, 1},
                               WidthCase{10.0f, 10}, WidthCase{11.0f, 3}, WidthCase{2.5f, 3},
                               WidthCase{-4.0f, 3}, WidthCase{1.0e12f, 3}}) {
        TTEStyle style;
        style.LineWidth = 3;
        style.FenceWidth = 3;
        StoreStyleWidths(style, c.typed, c.typed);
        // The streamed value names the failing case, with -1 standing for an empty field.
        EXPECT_EQ(style.LineWidth, c.stored) << (c.typed ? *c.typed : -1.0f);
        EXPECT_EQ(style.FenceWidth, c.stored) << (c.typed ? *c.typed : -1.0f);
    }
}

TEST_F(PlannerSettingsTest, AStyleTakesItsTextsCutAndAFontHeightFromTwoTo250)
{
    struct HeightCase {
        std::optional<int64_t> typed;
        uint8_t stored;
    };
    // Heights 2 to 250 are stored; 1, 251, -2 and an empty field keep the style's earlier
    // FontHeight, which is 4 here.
    for (const HeightCase& c : {HeightCase{std::nullopt, 4}, HeightCase{1, 4}, HeightCase{2, 2},
                                HeightCase{250, 250}, HeightCase{251, 4}, HeightCase{-2, 4}}) {
        TSectionStyle style;
        style.NormalColor = 7;
        TSectionStyle typed;
        typed.Active = false;
        typed.UseSystemName = true;
        // Each text is five characters past its limit, so the stored text must be cut to exactly
        // the limit.
        typed.MoreText = std::string(kStyleMoreTextLength + 5, 'm');
        typed.FontName = std::string(kStyleFontNameLength + 5, 'f');
        typed.NormalColor = 99;
        StoreSectionStyle(style, typed, c.typed);
        EXPECT_EQ(style.FontHeight, c.stored) << (c.typed ? *c.typed : -1);
        EXPECT_FALSE(style.Active);
        EXPECT_TRUE(style.UseSystemName);
        EXPECT_EQ(style.MoreText.size(), kStyleMoreTextLength);
        EXPECT_EQ(style.FontName.size(), kStyleFontNameLength);
        // The colours are not the form's to store.
        EXPECT_EQ(style.NormalColor, 7);
    }
}

TEST_F(PlannerSettingsTest, AStyleTextIsCutAfterWholeCharacters)
{
    // "ä" is two bytes here and one character in the record.
    std::string umlauts;
    // Builds kStyleMoreTextLength+1 two-byte characters. The stored text keeps
    // kStyleMoreTextLength of them, never half of one: with a limit of 3, eight bytes would be cut
    // to six.
    for (size_t i = 0; i < kStyleMoreTextLength + 1; ++i)
        umlauts += "\xC3\xA4";
    TSectionStyle style;
    TSectionStyle typed;
    typed.MoreText = umlauts;
    // A short name holding one two-byte character is under the limit and is kept whole.
    typed.FontName = "Ma\xC3\x9Fwerk";
    StoreSectionStyle(style, typed, std::nullopt);
    EXPECT_EQ(style.MoreText, umlauts.substr(0, 2 * kStyleMoreTextLength));
    EXPECT_EQ(style.FontName, "Ma\xC3\x9Fwerk");
}

TEST_F(PlannerSettingsTest, GridStepsAndOffsetsOutsideTheirRangesKeepTheSetting)
{
    struct GridCase {
        std::optional<float> step;
        std::optional<float> offset;
        int32_t storedStep;
        int32_t storedOffset;
    };
    // Steps from 10 to 100000 and offsets from -99999 to 99999 are stored, with 12.5 stored as 13.
    // A step of 9.9 or 100001, an offset of ±100000, and empty fields keep 1000 and 0.
    for (const GridCase& c : {GridCase{9.9f, -100000.0f, 1000, 0}, GridCase{10.0f, 99999.0f, 10, 99999},
                              GridCase{100000.0f, -99999.0f, 100000, -99999},
                              GridCase{100001.0f, 100000.0f, 1000, 0}, GridCase{std::nullopt, std::nullopt, 1000, 0},
                              GridCase{12.5f, -5.0f, 13, -5}}) {
        TKVGlobals g;
        g.RasterWidthY = 1000;
        g.RasterOffsetY = 0;
        TDisplaySettingsEntry entry;
        entry.RasterWidthY = c.step;
        entry.RasterOffsetY = c.offset;
        // With only the grid fields set, the store returns false.
        EXPECT_FALSE(StoreDisplaySettings(g, entry));
        EXPECT_EQ(g.RasterWidthY, c.storedStep) << (c.step ? *c.step : -1.0f);
        EXPECT_EQ(g.RasterOffsetY, c.storedOffset) << (c.offset ? *c.offset : -1.0f);
    }
}

TEST_F(PlannerSettingsTest, ADrawingKeepsAtLeastOneElementAndTheDetailSetsTheCurveStep)
{
    struct ShownCase {
        bool sections, curbs, fences, lanes;
        bool lowDetail;
        bool told;
    };
    // With all four elements off, the store returns true and turns sections back on; with any one
    // on, the choice is kept and false is returned. LowDetail gives a curve step of 12, otherwise
    // 6.
    for (const ShownCase& c :
         {ShownCase{false, false, false, false, true, true}, ShownCase{false, false, false, true, false, false},
          ShownCase{true, false, false, false, true, false}}) {
        TKVGlobals g;
        TDisplaySettingsEntry entry;
        entry.DrawingSections = c.sections;
        entry.DrawingCurbs = c.curbs;
        entry.DrawingFences = c.fences;
        entry.DrawingLanes = c.lanes;
        entry.LowDetail = c.lowDetail;
        EXPECT_EQ(StoreDisplaySettings(g, entry), c.told);
        // Sections end up on whenever they were typed on or the store had to bring them back.
        EXPECT_EQ(g.DrawingSections, c.sections || c.told);
        EXPECT_EQ(g.DrawingLanes, c.lanes);
        EXPECT_EQ(g.CurveStep, c.lowDetail ? 12 : 6);
    }
}

TEST_F(PlannerSettingsTest, PlannerLengthsOfZeroOrMoreAreTaken)
{
    struct LengthCase {
        std::optional<float> typed;
        int32_t stored;
    };
    // Zero and above are stored, 200.4 as 200; -1 and an empty field keep 150.
    for (const LengthCase& c : {LengthCase{-1.0f, 150}, LengthCase{0.0f, 0}, LengthCase{200.4f, 200},
                                LengthCase{std::nullopt, 150}}) {
        TKVGlobals g;
        g.CurbStartLength = 150;
        g.MaxAllowedTrackDist = 150;
        TPlannerOptionsEntry entry;
        entry.CurbStartLength = c.typed;
        entry.CurbEndLength = 610.0f;
        entry.MaxAllowedTrackDist = c.typed;
        // A curved-sections choice of -1 is expected to be stored as 0.
        entry.SelectCurvedSections = -1;
        StorePlannerOptions(g, entry);
        EXPECT_EQ(g.CurbStartLength, c.stored) << (c.typed ? *c.typed : -1.0f);
        EXPECT_EQ(g.MaxAllowedTrackDist, c.stored) << (c.typed ? *c.typed : -1.0f);
        EXPECT_EQ(g.SelectCurvedSections, 0);
    }
}

} // namespace PlannerSettingsTest
} // namespace kv::test
