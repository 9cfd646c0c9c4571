// The message table: fetches never fail, fall back to the default language
// and report missing groups and keys in the plain error box; the unit system
// labels and converts in both systems.
#include "core/GMA.h"

#include <functional>
#include <gtest/gtest.h>

#include "core/Errors.h"
#include "core/Numbers.h"
#include "support/ScriptedResponder.h"
#include "support/TestTexts.h"
#include "support/ScopedMessageTable.h"

namespace kv {
namespace GMATest {

// Two languages and a "Main" group with a key that occurs twice.
TGMA MakeTable()
{
    // Main is group 0, with Left, NoAddPower, OnlyGerman and NoAddPower again at indices 0 to 3.
    // OnlyGerman's empty English text serves the fallback test.
    TGMA gma = test::GermanEnglishTable({
        {"Main", "Left", "Links", "Left"},
        {"Main", "NoAddPower", "Zusatzeinspeisungen werden nur für gerade Bahnteile unterstützt.",
         "Additional power terminals may only be used on straight track sections."},
        {"Main", "OnlyGerman", "Nur deutsch", ""},
        {"Main", "NoAddPower", "Keine Einspeisungen", "No power terminals"},
    });
    // A group without messages. The table then has two groups, which the reset test counts.
    gma.AddMessageGroup("Empty");
    return gma;
}

TEST(TGMA, MissingGroupShowsExactTextAndYieldsEmpty)
{
    test::ScriptedResponder ui;
    const TGMA gma = MakeTable();
    // Group names are case-sensitive, so "main" misses "Main". The fetch gives an empty text and
    // exactly one plain error, with no message box.
    EXPECT_EQ(gma.GetMessage("main", "Left"), "");
    ASSERT_EQ(ui.plainErrors.size(), 1u);
    EXPECT_EQ(ui.plainErrors[0], "Message Group main not found.");
    EXPECT_TRUE(ui.messages.empty());
}

TEST(TGMA, MissingKeyShowsExactTextAndYieldsEmpty)
{
    test::ScriptedResponder ui;
    const TGMA gma = MakeTable();
    EXPECT_EQ(gma.GetMessage("Main", "Xyz"), "");
    ASSERT_EQ(ui.plainErrors.size(), 1u);
    EXPECT_EQ(ui.plainErrors[0], "Message Main.Xyz not found.");
}

TEST(TGMA, VariantsOfAMissingKeyGiveOnlyTheirSuffix)
{
    test::ScriptedResponder ui;
    const TGMA gma = MakeTable();
    // Each variant of a missing key gives only its suffix and reports its own error, two in all.
    EXPECT_EQ(gma.GetMessageEllipsis("Main", "Xyz"), "...");
    EXPECT_EQ(gma.GetMessageColon("Main", "Xyz"), ":");
    EXPECT_EQ(ui.plainErrors.size(), 2u);
}

TEST(TGMA, VariantsAppendEllipsisAndColon)
{
    TGMA gma = MakeTable();
    gma.SetCurrentLanguage(1);
    EXPECT_EQ(gma.GetMessageEllipsis("Main", "Left"), "Left...");
    EXPECT_EQ(gma.GetMessageColon("Main", "Left"), "Left:");
}

TEST(TGMA, SearchesInEmptyGroupsAndTablesGiveMinusOne)
{
    const TGMA gma = MakeTable();
    EXPECT_EQ(gma.Group(gma.GetMessageGroupIndexForName("Empty")).GetMessageIndexForName("Left"), -1);
    const TGMA empty;
    EXPECT_EQ(empty.GetMessageGroupIndexForName("Main"), -1);
    EXPECT_EQ(empty.GroupCount(), 0);
}

TEST(TGMA, DuplicateKeyByNameGivesFirstAndByIndexTheSecond)
{
    TGMA gma = MakeTable();
    gma.SetCurrentLanguage(1);
    EXPECT_EQ(gma.GetMessage("Main", "NoAddPower"),
              "Additional power terminals may only be used on straight track sections.");
    // Index 3 is Main's fourth message, the second NoAddPower, which the lookup by name never
    // reaches.
    EXPECT_EQ(gma.GetMessageByIndex(0, 3), "No power terminals");
    EXPECT_EQ(gma.GetSecondMessage("Main", "NoAddPower"), "No power terminals");
    // With only one occurrence, GetSecondMessage gives the same text as the plain fetch.
    EXPECT_EQ(gma.GetSecondMessage("Main", "Left"), gma.GetMessage("Main", "Left")) << "a key that occurs once";
}

TEST(TGMA, FallsBackToTheDefaultLanguage)
{
    TGMA gma = MakeTable();
    gma.SetCurrentLanguage(1);
    gma.SetDefaultLanguage(0);
    // English is empty for OnlyGerman, so the German default is used.
    EXPECT_EQ(gma.GetMessage("Main", "OnlyGerman"), "Nur deutsch");
    gma.SetDefaultLanguage(1);
    // When the default is the current language, nothing else is tried, and the empty text stays.
    EXPECT_EQ(gma.GetMessage("Main", "OnlyGerman"), "");
}

TEST(TGMA, AddLanguagePadsEveryMessageAndFallsBack)
{
    test::ScriptedResponder ui;
    TGMA gma = MakeTable();
    // The new language gets index 2, after German and English. Its id 12 + 0x400 is kept as 12.
    EXPECT_EQ(gma.AddLanguage("Français", 12 + 0x400), 2);
    EXPECT_EQ(gma.LanguageCount(), 3);
    EXPECT_EQ(gma.LanguageId(2), 12); // low 8 bits
    for (const auto& m : gma.Group(0).Messages) {
        ASSERT_EQ(m.Translations.size(), 3u);
        EXPECT_EQ(m.Translations[2], "");
    }
    gma.SetCurrentLanguage(2);
    gma.SetDefaultLanguage(1);
    // French has no text yet, so the English default supplies "Left", without an error box.
    EXPECT_EQ(gma.GetMessage("Main", "Left"), "Left");
    // A message added later is padded as well.
    const int m = gma.AddMessage(0, "Late");
    EXPECT_EQ(gma.Group(0).Messages[static_cast<size_t>(m)].Translations.size(), 3u);
    EXPECT_TRUE(ui.plainErrors.empty());
}

TEST(TGMA, RefusesALanguageBeyondTheCapacityAndStaysUnchanged)
{
    TGMA gma;
    gma.AddMessage(gma.AddMessageGroup("G"), "K");
    // Filling up to kMaxLanguages must succeed. Only the next one is refused.
    for (int i = 0; i < kMaxLanguages; ++i)
        gma.AddLanguage("L" + std::to_string(i), i);
    // The refused language changes neither the language count nor any message's translations.
    EXPECT_THROW(gma.AddLanguage("One too many", 1), ERangeError);
    EXPECT_EQ(gma.LanguageCount(), kMaxLanguages);
    EXPECT_EQ(gma.Group(0).Messages[0].Translations.size(), static_cast<size_t>(kMaxLanguages));
}

TEST(TGMA, IndexOfLanguageIdFindsTheLastLanguageWithTheId)
{
    TGMA gma = MakeTable();
    gma.AddLanguage("English", 9);
    // The added language shares id 9 with English, and the later one, index 2, is found. German's
    // 7 gives 0, and an unknown id gives -1.
    EXPECT_EQ(gma.IndexOfLanguageId(9), 2);
    EXPECT_EQ(gma.IndexOfLanguageId(7), 0);
    EXPECT_EQ(gma.IndexOfLanguageId(12), -1);
}

TEST(TGMA, FetchesOutsideTheTableNeverThrow)
{
    test::ScriptedResponder ui;
    TGMA gma = MakeTable();
    // Both languages are out of range. The fetch then gives an empty text without throwing, and
    // reports nothing, since group and key exist.
    gma.SetCurrentLanguage(40);
    gma.SetDefaultLanguage(-3);
    EXPECT_NO_THROW(EXPECT_EQ(gma.GetMessage("Main", "Left"), ""));
    EXPECT_EQ(gma.GetMessageByIndex(0, 99), "");
    EXPECT_EQ(gma.GetMessageByIndex(-1, 0), "");
    // Language 5 lies beyond the table's two languages.
    EXPECT_EQ(gma.GetMessageForLanguage(0, 0, 5), "");
    EXPECT_EQ(gma.GetMessageForLanguageOrDefault(7, 0, 0), "");
    EXPECT_TRUE(ui.plainErrors.empty());
}

TEST(TGMA, TranslateOutsideTheTableIsARangeError)
{
    TGMA gma = MakeTable();
    // Unlike the fetches, writes check their indices: group 2, language 9 and message 5 each lie
    // outside the table and throw.
    EXPECT_THROW(gma.TranslateMessage(2, 0, 0, "x"), ERangeError);
    EXPECT_THROW(gma.TranslateMessage(0, 0, 9, "x"), ERangeError);
    EXPECT_THROW(gma.TranslateMessage(0, 5, 0, "x"), ERangeError);
    EXPECT_THROW(gma.AddMessage(9, "x"), ERangeError);
}

TEST(TGMA, TheProgramTableIsMadeAfreshByItsReset)
{
    kv::test::ScopedMessageTable texts(MakeTable());
    EXPECT_EQ(GMA().GroupCount(), 2);
    // ResetGMA leaves the program table with no groups and no languages.
    ResetGMA();
    EXPECT_EQ(GMA().GroupCount(), 0);
    EXPECT_EQ(GMA().LanguageCount(), 0);
}

// Unit system ---------------------------------------------------------------

struct LabelCase {
    const char* name;
    // A pointer to a const member such as &TGMA::LengthUnitText fits this std::function as well as
    // a lambda does.
    std::function<std::string(const TGMA&)> op;
    const char* metric;
    const char* imperial;
};

TEST(TGMAUnits, LabelsInBothSystems)
{
    // LengthToText takes millimetres. 12350 mm is 40.52 ft, that is 40 ft and 6.2 in, which shows
    // as 40´6".
    const LabelCase cases[] = {
        {"Length", &TGMA::LengthUnitText, "m", "ft"},
        {"LengthMm", &TGMA::LengthMmUnitText, "mm", "ft"},
        {"SmallLength", &TGMA::SmallLengthUnitText, "mm", "in"},
        {"Volume", &TGMA::VolumeUnitText, "l", "gal"},
        {"Rate", &TGMA::RateUnitText, "m/km", "y/mi"},
        {"Distance", &TGMA::DistanceUnitText, "km", "mi"},
        {"ShortDistance", &TGMA::ShortDistanceUnitText, "m", "yrd."},
        {"Speed", &TGMA::SpeedUnitText, "km/h", "mph"},
        {"LengthToText 12350", [](const TGMA& g) { return g.LengthToText(12350); }, "12.35m", "40\xC2\xB4" "6\""},
        {"LengthToText 1000", [](const TGMA& g) { return g.LengthToText(1000); }, "1.00m", "3\xC2\xB4" "3\""},
        {"SmallLengthToText 64", [](const TGMA& g) { return g.SmallLengthToText(64); }, "64 mm", "2.52 in."},
        // The rest rounds to 12 inches: shown as the next foot.
        {"LengthToText 1215", [](const TGMA& g) { return g.LengthToText(1215); }, "1.22m", "4\xC2\xB4" "0\""},
        {"LengthToText 300", [](const TGMA& g) { return g.LengthToText(300); }, "0.30m", "1\xC2\xB4" "0\""},
    };
    // The table has no messages, so these labels come from the unit system alone. Each case is run
    // metric first, then imperial.
    TGMA gma;
    for (const auto& c : cases) {
        gma.SetUnitSystem(kUnitMetric);
        EXPECT_EQ(c.op(gma), c.metric) << c.name;
        gma.SetUnitSystem(kUnitImperial);
        EXPECT_EQ(c.op(gma), c.imperial) << c.name;
    }
}

struct ConversionCase {
    const char* name;
    std::function<float(const TGMA&)> op;
    float metric;
    float imperial;
};

TEST(TGMAUnits, ConversionsInBothSystems)
{
    // Imperial conversions are not exact inverses of each other: 40 ft gives 12191.891 mm, and 26
    // gal gives 98.41 l although 100 l gives 26.42 gal.
    const ConversionCase cases[] = {
        {"LengthToDisplay", [](const TGMA& g) { return g.LengthToDisplay(12350); }, 12.35f, 40.518734f},
        {"LengthFromDisplay", [](const TGMA& g) { return g.LengthFromDisplay(40.0f); }, 40000.0f, 12191.891f},
        {"LengthMmToDisplay", [](const TGMA& g) { return g.LengthMmToDisplay(12350); }, 12350.0f, 40.518734f},
        {"LengthMmFromDisplay", [](const TGMA& g) { return g.LengthMmFromDisplay(40.0f); }, 40.0f, 12191.891f},
        {"SmallLengthToDisplay", [](const TGMA& g) { return g.SmallLengthToDisplay(64.0f); }, 64.0f, 2.5197306f},
        {"SmallLengthFromDisplay", [](const TGMA& g) { return g.SmallLengthFromDisplay(2.52f); }, 2.52f, 64.006844f},
        {"VolumeToDisplay", [](const TGMA& g) { return g.VolumeToDisplay(100.0f); }, 100.0f, 26.42f},
        {"VolumeFromDisplay", [](const TGMA& g) { return g.VolumeFromDisplay(26.0f); }, 26.0f, 98.410294f},
        {"DistanceToDisplay", [](const TGMA& g) { return g.DistanceToDisplay(5000); }, 5.0f, 3.1069f},
        {"ShortDistanceToDisplay", [](const TGMA& g) { return g.ShortDistanceToDisplay(100); }, 100.0f, 109.3637f},
        {"ShortDistanceFromDisplay", [](const TGMA& g) { return g.ShortDistanceFromDisplay(100); }, 100.0f, 91.438019f},
        {"SpeedToDisplay", [](const TGMA& g) { return g.SpeedToDisplay(120.0f); }, 120.0f, 74.5656f},
    };
    TGMA gma;
    for (const auto& c : cases) {
        gma.SetUnitSystem(kUnitMetric);
        EXPECT_FLOAT_EQ(c.op(gma), c.metric) << c.name;
        gma.SetUnitSystem(kUnitImperial);
        EXPECT_FLOAT_EQ(c.op(gma), c.imperial) << c.name;
    }
}

TEST(TGMAUnits, TankOfHundredLitresShowsAsTwentySixGallonsAndBack)
{
    TGMA gma;
    gma.SetUnitSystem(kUnitImperial);
    // 26.42 rounds to 26, but 26 gallons come back as 98.41, which rounds to 98, so the round trip
    // loses 2 litres.
    EXPECT_EQ(RoundHalfEven(gma.VolumeToDisplay(100.0f)), 26);
    EXPECT_EQ(RoundHalfEven(gma.VolumeFromDisplay(26.0f)), 98);
}

} // namespace GMATest
} // namespace kv
