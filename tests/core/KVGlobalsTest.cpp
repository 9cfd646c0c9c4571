// Global settings: defaults, the lane-length cap, and the texts rebuilt from
// the message table on a change of language (names the user chose stay).
#include "core/KVGlobals.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "support/ScriptedResponder.h"
#include "support/TestTexts.h"
#include "support/ScopedMessageTable.h"

namespace kv {
namespace KVGlobalsTest {

// Only the messages the settings take their texts from.
TGMA MakeGlobalsTable()
{
    // Each row gives a group, a message name, then its German and English text. The tests below
    // read English as language 1 and German as language 0.
    TGMA gma = test::GermanEnglishTable({
        {"ChampionshipsDlg", "Default", "Standard", "Default"},
        {"ChampionshipResultDlg", "Driver", "Fahrer", "Driver"},
        {"FastLapsDlg", "Laps", "Runden", "Laps"},
        {"FastLapsDlg", "Car", "Auto", "Car"},
        {"FastLapsDlg", "Magnet", "Magnet", "Magnet"},
        {"FastLapsDlg", "Tyres", "Reifen", "Tyres"},
        {"FastLapsDlg", "Controller", "Regler", "Controller"},
        {"FastLapsDlg", "Weight", "Gewicht", "Weight"},
        {"TimingSoundDlg", "LastLap", "Letzte Runde", "Last lap"},
        {"TimingSoundDlg", "SF", "Start / Ziel", "Start / Finish"},
        {"ManageVoltagesDlg", "Voltage", "Spannung", "Voltage"},
        {"ManageGearsDlg", "GearRatioLong", "Übersetzung", "Gear ratio"},
        {"ManageTimingDlg", "SplitTime", "Zwischenzeit", "Split time"},
        {"ManageSectionsDlg", "TrackSystem", "Bahnsystem", "Track system"},
        {"Main", "Left", "Links", "Left"},
        {"Main", "Right", "Rechts", "Right"},
        {"KVGlobals", "Tracklib", "Streckenbibliothek", "Track library"},
        {"KVGlobals", "WAVFiles", "WAV-Dateien", "WAV-Files"},
        {"KVGlobals", "SoundSetup", "Klangkonfiguration", "Sound setup"},
        {"KVGlobals", "TextFiles", "Textdateien", "Text files"},
        {"KVGlobals", "LastSpeed", "Letzte Geschwindigkeit", "Last speed"},
        {"KVGlobals", "BestLap", "Beste Runde", "Best lap"},
        {"KVGlobals", "BestSpeed", "Beste Geschwindigkeit", "Best speed"},
        {"KVGlobals", "LastSplit", "Letzte Zwischenzeit", "Last split time"},
        {"KVGlobals", "LastTopSpeed", "Letzte Teilgeschwindigkeit", "Last top speed"},
        {"KVGlobals", "BestSplit", "Beste Zwischenzeit", "Best split time"},
        {"KVGlobals", "BestTopSpeed", "Beste Teilgeschwindigkeit", "Best top speed"},
        {"KVGlobals", "Fuel", "Tankfüllung", "Fuel"},
        {"KVGlobals", "RecordOnLane", "Rekord auf Spur", "Record on lane"},
        {"KVGlobals", "OutputConfig", "Signalkonfiguration", "Signal configuration"},
    });
    // English becomes current, so InitKVGlobals builds its texts in English unless a test switches
    // language.
    gma.SetCurrentLanguage(1);
    return gma;
}

TEST(KVGlobals, DefaultsOfASample)
{
    // The responder collects error messages. An empty plainErrors afterwards means InitKVGlobals
    // reported nothing.
    test::ScriptedResponder ui;
    TKVGlobals g;
    // Non-default values are set first, so the checks show that InitKVGlobals overwrites them:
    // Scale 1 becomes 32, and LaneLengths[7] 1 becomes 10000.
    g.Scale = 1;
    g.LaneLengths[7] = 1;
    InitKVGlobals(g, MakeGlobalsTable());
    EXPECT_EQ(g.Scale, 32);
    EXPECT_EQ(g.LaneLengths, (std::array<int32_t, 8>{10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000}));
    EXPECT_EQ(g.TimingInput, 0);
    EXPECT_EQ(g.MinLapTime, 1000);
    EXPECT_EQ(g.StartLightOffMax, 3);
    EXPECT_EQ(g.NumStartLights, 5);
    EXPECT_EQ(g.EmptyAction, 1);
    EXPECT_EQ(g.TotalFuel, 100);
    EXPECT_EQ(g.RandomLapTime, 10000);
    EXPECT_EQ(g.MaxNumFastLaps, 1000);
    EXPECT_TRUE(g.SaveAllLaps);
    EXPECT_FALSE(g.SaveDatAfterSession);
    EXPECT_EQ(g.CurbEndLength, 610);
    EXPECT_EQ(g.RasterColor, 0x02E0E0E0u);
    EXPECT_FLOAT_EQ(g.DrawingBorder, 0.2f);
    EXPECT_EQ(g.CurveStep, 6);
    EXPECT_EQ(g.AddPowerValues.SectionLength, 10000);
    EXPECT_TRUE(g.AddPowerValues.ByCount);
    EXPECT_EQ(g.TableColor2, 0x02DDFFFFu);
    EXPECT_EQ(g.LapTableLaneColors[9], 0x0200C0C0u);
    EXPECT_EQ(g.KOEndPoints, -1);
    EXPECT_EQ(g.KOPoints[7], 7);
    EXPECT_EQ(g.UncompletedLapsPenaltyFactor, 2);
    EXPECT_EQ(g.StandingsOrientation, 1);   // horizontal
    EXPECT_EQ(g.DatFileVersion, "010023");
    EXPECT_EQ(g.UnusedBytes19, (std::array<uint8_t, 8>{'1', '2', '3', '4', '5', '6', '7', '8'}));
    EXPECT_FALSE(g.PortDriverLoaded);
    EXPECT_TRUE(ui.plainErrors.empty());
}

TEST(KVGlobals, TranslatedTextsInEnglish)
{
    test::ScriptedResponder ui;
    TKVGlobals g;
    InitKVGlobals(g, MakeGlobalsTable());
    // Each text joins a timing word with a side: SplitTime or SF with Left or Right, separated by
    // a space.
    EXPECT_EQ(g.SensorFunctionTexts, (std::array<std::string, 4>{"Split time Left", "Split time Right",
                                                                 "Start / Finish Left", "Start / Finish Right"}));
    EXPECT_EQ(g.LastUsedTrack, "Default");
    EXPECT_EQ(g.ClubRaceLayoutName, "Default");
    EXPECT_EQ(g.FieldTitles[0], "Driver");
    // Titles drawn from one message repeat with a running number after a space.
    EXPECT_EQ(g.FieldTitles[6], "Last split time 1");
    EXPECT_EQ(g.FieldTitles[17], "Gear ratio");
    EXPECT_EQ(g.FieldTitles[26], "Best top speed 3");
    // Track library and track system filters name their extension in brackets; the other filters
    // have only a space before the bar.
    EXPECT_EQ(g.TrackLibFilter, "Track library (*.ktl)|*.KTL");
    EXPECT_EQ(g.TrackSystemFilter, "Track system (*.kts)|*.KTS");
    EXPECT_EQ(g.WavFileFilter, "WAV-Files |*.WAV");
    EXPECT_EQ(g.SoundSetupFilter, "Sound setup |*.KSP");
    EXPECT_EQ(g.OutputConfigFilter, "Signal configuration |*.KOC");
    EXPECT_EQ(g.TextFileFilter, "Text files |*.TXT;*.CSV");
    EXPECT_TRUE(ui.plainErrors.empty());
}

TEST(KVGlobals, SwitchToGermanRebuildsTheTexts)
{
    TGMA gma = MakeGlobalsTable();
    TKVGlobals g;
    InitKVGlobals(g, gma);
    // Changing the table's language alone does not touch the settings. TranslateGlobalTexts
    // rebuilds the texts from the table afterwards.
    gma.SetCurrentLanguage(0);
    TranslateGlobalTexts(g, gma);
    EXPECT_EQ(g.TrackLibFilter, "Streckenbibliothek (*.ktl)|*.KTL");
    EXPECT_EQ(g.SensorFunctionTexts[0], "Zwischenzeit Links");
    EXPECT_EQ(g.LastUsedTrack, "Standard");
    EXPECT_EQ(g.PracticeLayoutName, "Standard");
    // string[28]: "Beste Teilgeschwindigkeit 3" is 27 characters and fits.
    EXPECT_EQ(g.FieldTitles[26], "Beste Teilgeschwindigkeit 3");
}

TEST(KVGlobals, LanguageChangeKeepsNamesTheUserChose)
{
    TGMA gma = MakeGlobalsTable();
    TKVGlobals g;
    InitKVGlobals(g, gma);
    // These two names no longer hold a table text, so the switch below must leave them alone.
    g.LastUsedTrack = "Club track";
    g.SimpleRaceLayoutName = "Big screen";
    gma.SetCurrentLanguage(0);
    TranslateGlobalTexts(g, gma);
    EXPECT_EQ(g.LastUsedTrack, "Club track");
    EXPECT_EQ(g.SimpleRaceLayoutName, "Big screen");
    // Names still holding the English default follow the switch to German.
    EXPECT_EQ(g.PracticeLayoutName, "Standard");
    EXPECT_EQ(g.KORaceLayoutName, "Standard");
    // And back: the names still holding the German text follow.
    gma.SetCurrentLanguage(1);
    TranslateGlobalTexts(g, gma);
    EXPECT_EQ(g.PracticeLayoutName, "Default");
    EXPECT_EQ(g.LastUsedTrack, "Club track");
}

TEST(KVGlobals, FieldTitlesKeepAtMost28Characters)
{
    TGMA gma = MakeGlobalsTable();
    // Replaces the English text of KVGlobals/BestSplit with one longer than a title may hold.
    gma.TranslateMessage(1, gma.GetMessageGroupIndexForName("KVGlobals"),
                         gma.Group(gma.GetMessageGroupIndexForName("KVGlobals")).GetMessageIndexForName("BestSplit"),
                         "Best split time of the whole session");
    TKVGlobals g;
    InitKVGlobals(g, gma);
    // "Best split time of the whole" is exactly 28 characters: the title is cut there.
    EXPECT_EQ(g.FieldTitles[8], "Best split time of the whole");
}

TEST(KVGlobals, CapGlobalLimitsCapsOnlyLengthsAboveTheLimit)
{
    TKVGlobals g;
    // Cases: above the limit, exactly 500000, one over it, 0, a negative value, an ordinary
    // length, one under it, and INT32_MAX.
    g.LaneLengths = {600000, 500000, 500001, 0, -5, 10000, 499999, 2147483647};
    CapGlobalLimits(g);
    // Only values above 500000 change. Zero and negatives stay as they are.
    EXPECT_EQ(g.LaneLengths, (std::array<int32_t, 8>{500000, 500000, 500000, 0, -5, 10000, 499999, 500000}));
}

TEST(KVGlobals, CapGlobalLimitsRaisesGridStepsBelowTheOptionsMinimum)
{
    struct Case {
        int32_t stored;
        int32_t used;
    };
    // A fresh settings object per case. Steps below 10, including 0 and negatives, become 10; 10
    // and 1000 are kept.
    for (const Case c : {Case{0, 10}, Case{-40, 10}, Case{9, 10}, Case{10, 10}, Case{1000, 1000}}) {
        TKVGlobals g;
        g.RasterWidthX = c.stored;
        g.RasterWidthY = c.stored;
        CapGlobalLimits(g);
        EXPECT_EQ(g.RasterWidthX, c.used) << c.stored;
        EXPECT_EQ(g.RasterWidthY, c.used) << c.stored;
    }
}

TEST(KVGlobals, TheProgramSettingsUseTheProgramTable)
{
    // The optional lets the test end the scope of the program-wide table itself with reset before
    // returning. Until then the no-argument calls below work on KVGlobals() and GMA().
    std::optional<kv::test::ScopedMessageTable> previous(std::in_place, MakeGlobalsTable());
    // Capping before Init shows that the no-argument CapGlobalLimits works on the program
    // settings: 700000 drops to 500000.
    KVGlobals().LaneLengths[0] = 700000;
    CapGlobalLimits();
    EXPECT_EQ(KVGlobals().LaneLengths[0], 500000);
    // Init then writes every default again, so the lane length goes back to 10000.
    InitKVGlobals();
    EXPECT_EQ(KVGlobals().LaneLengths[0], 10000);
    EXPECT_EQ(KVGlobals().LastUsedTrack, "Default");
    GMA().SetCurrentLanguage(0);
    TranslateGlobalTexts();
    EXPECT_EQ(KVGlobals().LastUsedTrack, "Standard");
    previous.reset();
}

// With the built-in catalogue every text the settings use must exist.
TEST(KVGlobals, BuiltInCatalogueHoldsEveryTextTheSettingsUse)
{
    TGMA gma;
    BuildBuiltInCatalogue(gma);
    // An empty built-in catalogue would give nothing to check, so the test skips.
    if (gma.GroupCount() == 0)
        GTEST_SKIP() << "built-in catalogue not filled in this build";
    test::ScriptedResponder ui;
    TKVGlobals g;
    // German comes first here, then the switch to English checks that TranslateGlobalTexts reads
    // the built-in texts too.
    gma.SetCurrentLanguage(0);
    InitKVGlobals(g, gma);
    EXPECT_TRUE(ui.plainErrors.empty()) << ui.plainErrors.front();
    EXPECT_EQ(g.TrackLibFilter, "Streckenbibliothek (*.ktl)|*.KTL");
    EXPECT_EQ(g.SensorFunctionTexts[0], "Zwischenzeit Links");
    EXPECT_EQ(g.LastUsedTrack, "Standard");
    gma.SetCurrentLanguage(1);
    TranslateGlobalTexts(g, gma);
    EXPECT_EQ(g.SensorFunctionTexts, (std::array<std::string, 4>{"Split time Left", "Split time Right",
                                                                 "Start / Finish Left", "Start / Finish Right"}));
    EXPECT_EQ(g.LastUsedTrack, "Default");
    EXPECT_TRUE(ui.plainErrors.empty());
}

} // namespace KVGlobalsTest
} // namespace kv
