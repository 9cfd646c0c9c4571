/*
 * Checks the built-in message catalogue: each test builds it into a fresh TGMA, then checks its
 * two languages, the order and size of its groups, the keys stored twice, chosen texts in both
 * languages and the lookup by group and key. A lookup by name finds the first message with a key,
 * so a second copy is reached only by its index. Texts are read either for a given language index
 * or for the current language, which the tests set before each read through GetMessage.
 */
#include "core/MessageCatalogue.h"

#include "core/GMA.h"
#include "support/ScriptedResponder.h"
#include "support/TestTexts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace MessageCatalogueTest {

using namespace kv;

// Language indexes in the table, not language ids: index 0 is Deutsch with id 7, index 1 is
// English with id 9.
constexpr int kGerman = 0;
constexpr int kEnglish = 1;
// Count of built-in groups, from InfoDlg to kvWizards; the group table below lists ten more after
// them, 90 in all.
constexpr int kBuiltInGroups = 80;

class MessageCatalogueTest : public ::testing::Test {
protected:
    // Runs before each test, so a test that changes the current language leaves nothing behind for
    // the next one.
    void SetUp() override { BuildBuiltInCatalogue(gma); }

    // Negative when no group has that name, which Locate checks before touching a group.
    int GroupIndex(const std::string& group) const { return gma.GetMessageGroupIndexForName(group); }

    // Index of the first message with that key, as a lookup by name finds it.
    std::pair<int, int> Locate(const std::string& group, const std::string& key) const
    {
        // Searches the group's messages by key; a missing key gives a negative index, which the
        // callers assert against.
        const int gi = GroupIndex(group);
        // An unknown group yields -1 for both parts instead of calling Group with a negative
        // index.
        if (gi < 0)
            return {-1, -1};
        return {gi, gma.Group(gi).GetMessageIndexForName(key)};
    }

    // Reads by language index rather than the current language, so it does not depend on
    // SetCurrentLanguage; callers assert the key exists first.
    std::string Text(const std::string& group, const std::string& key, int language) const
    {
        const auto [gi, mi] = Locate(group, key);
        return gma.GetMessageForLanguage(gi, mi, language);
    }

    // The table under test, rebuilt by SetUp for each test.
    TGMA gma;
};

// Besides the languages, sums the messages of the first 80 groups only, so the appended groups do
// not change the 937.
TEST_F(MessageCatalogueTest, HasTwoLanguagesEightyGroupsAnd937Messages)
{
    ASSERT_EQ(gma.LanguageCount(), 2);
    EXPECT_EQ(gma.LanguageName(0), "Deutsch");
    EXPECT_EQ(gma.LanguageId(0), 7);
    EXPECT_EQ(gma.LanguageName(1), "English");
    EXPECT_EQ(gma.LanguageId(1), 9);

    // The built-in groups come first; the program's own follow them.
    ASSERT_GE(gma.GroupCount(), kBuiltInGroups);
    size_t total = 0;
    for (int g = 0; g < kBuiltInGroups; ++g)
        total += gma.Group(g).Messages.size();
    EXPECT_EQ(total, 937u);
    // The largest single group, 164 of the 937.
    EXPECT_EQ(gma.Group(GroupIndex("Main")).Messages.size(), 164u);
}

TEST_F(MessageCatalogueTest, GroupsStandInTheirOrderWithTheirCounts)
{
    // Expected name and message count of one group.
    struct Expected {
        const char* name;
        size_t count;
    };
    const Expected groups[] = {
    {"InfoDlg", 4}, {"ChampionshipResultDlg", 8}, {"ChampionshipsDlg", 47}, {"DeleteEventsDlg", 6},
    {"DeleteFastLapsDlg", 6}, {"EditTrackDlg", 22}, {"FastLapsDlg", 39}, {"GenericReportDlg", 16},
    {"LapTableAddDlg", 1}, {"LapTableDlg", 15}, {"LapTableInfoDlg", 9}, {"LapTableSaveDlg", 2},
    {"ListView", 10}, {"Main", 164}, {"ManageCarsDlg", 7}, {"ManageCarTypesDlg", 2},
    {"ManageControllersDlg", 3}, {"ManageGearsDlg", 3}, {"ManageGlobalsDlg", 17},
    {"ManageGlobalStylesDlg", 15}, {"ManageMagnetsDlg", 4}, {"ManagePartsDlg", 8},
    {"ManageSectionsDlg", 26}, {"ManageTEStylesDlg", 9}, {"ManageTimingDlg", 45},
    {"ManageTrackSystemsDlg", 58}, {"ManageTyresDlg", 2}, {"ManageVoltagesDlg", 1},
    {"ManageWeightsDlg", 2}, {"PartListDialog", 9}, {"PrintSetupDialog", 10}, {"ProEdDialog", 9},
    {"RenameTrackDlg", 1}, {"SaveFastlapsDialog", 2}, {"SaveTrackLibBatchDialog", 15},
    {"ExportTrackJPGDialog", 2}, {"StyleDialog", 14}, {"TimingClubRaceFractionDialog", 2},
    {"TimingClubRaceResultDialog", 2}, {"TimingClubRaceSetupDialog", 12},
    {"GreenLightSetupDialog", 7}, {"JumpStartSetupDialog", 5}, {"TimingKORaceResultDlg", 1},
    {"TimingKORaceDlg", 8}, {"TimingLaneConfigDialog", 2}, {"LightSetupDialog", 2},
    {"TimingLightTestDialog", 2}, {"TimingRCSetupDlg", 9}, {"TimingResultViewerDlg", 4},
    {"TimingRNDSetupDlg", 1}, {"TimingSessionDialog", 7}, {"TimingSimpleRaceDlg", 4},
    {"TimingSoundDlg", 30}, {"TimingWindowLayoutSetupDialog", 21}, {"Cars", 3},
    {"GenericReport", 2}, {"Sections", 21}, {"KVGlobals", 14}, {"TEStyles", 1},
    {"TimingEventFunctions", 9}, {"TimingEvents", 6}, {"TLEditFunctions", 9}, {"Tracks", 1},
    {"GlobalMessageDialog", 9}, {"TimingSession", 1}, {"TimingInputSetupCheckDlg", 7},
    {"TimingInputSetupDlg", 4}, {"TimingOutputSignalConfigDlg", 14}, {"FastLapsChangeDialog", 9},
    {"TimingWindowResultLayoutSetupDialog", 1}, {"TimingLapTimeEditDialog", 2},
    {"TEAddPowerAutoDialog", 1}, {"TrackSystemMergeDlg", 8}, {"SetupFloorplanEditDialog", 8},
    {"ManageCategoriesDialog", 1}, {"SectionCountDialog", 1}, {"FloorplanLoadDialog", 1},
    {"MainFunctionDialog", 4}, {"BasicDataUsageDialog", 2}, {"kvWizards", 66},
    // Appended after the built-in groups, so older language files keep their positions.
    {"ReportPrinting", 6}, {"About", 12}, {"Help", 1},
    {"DatFile", 42}, {"MasterData", 2}, {"Session", 6}, {"TrackLibrary", 2},
    {"Pictures", 2}, {"Planner", 1}, {"Files", 50},
    };
    // An exact count of 90 pins the whole table, so adding, dropping or moving any group fails
    // here, unlike the lower bound in the first test.
    ASSERT_EQ(static_cast<size_t>(gma.GroupCount()), std::size(groups));
    for (size_t i = 0; i < std::size(groups); ++i) {
        const TMessageGroup& g = gma.Group(static_cast<int>(i));
        EXPECT_EQ(g.name, groups[i].name) << "group " << i;
        EXPECT_EQ(g.Messages.size(), groups[i].count) << groups[i].name;
    }
}

TEST_F(MessageCatalogueTest, OnlyTheFiveKnownKeysOccurTwice)
{
    std::set<std::pair<std::string, std::string>> twice;
    for (int g = 0; g < gma.GroupCount(); ++g) {
        std::map<std::string, int> seen;
        // Keys are counted per group: DelTrk stands in three groups but once in each, so it is not
        // listed. A pair is added when its count reaches two, so a key seen three times is still
        // listed once; the set comparison rejects both a new duplicate and one that disappeared.
        for (const TMessage& m : gma.Group(g).Messages)
            if (++seen[m.name] == 2)
                twice.insert({gma.Group(g).name, m.name});
    }
    const std::set<std::pair<std::string, std::string>> expected = {
        {"ChampionshipsDlg", "NoMoreRaces"}, {"Main", "NoAddPower"},          {"Main", "DelAddPower"},
        {"Main", "DelFences"},               {"TrackSystemMergeDlg", "SystemsExistFit"},
    };
    EXPECT_EQ(twice, expected);
}

// For each key stored twice, the name lookup must land on the first copy, and the second copy must
// carry the same key with its own text; for Main/DelAddPower, index 51 reads "Remove additional
// power terminals" and index 108 reads "Remove Additional Power Terminals".
TEST_F(MessageCatalogueTest, DuplicateKeysResolveToFirstByNameAndSecondByIndex)
{
    struct Duplicate {
        const char* group;
        const char* key;
        int first;
        int second;
        const char* secondEnglish;  // nullptr: written here, only checked to differ from the first
        const char* secondGerman;
    };
    const Duplicate duplicates[] = {
        {"ChampionshipsDlg", "NoMoreRaces", 29, 38, "All entered races have been completed.",
         "Alle bisher eingegebenen Rennen wurden bereits gefahren."},
        {"Main", "NoAddPower", 48, 54, nullptr, nullptr},
        {"Main", "DelAddPower", 51, 108, "Remove Additional Power Terminals", "Zusatzeinspeisungen entfernen"},
        {"Main", "DelFences", 68, 111, "Remove Fences", "Leitplanken entfernen"},
        {"TrackSystemMergeDlg", "SystemsExistFit", 0, 3, "There´s more than one alternative track system.",
         "Es wurden mehrere alternative Bahnsysteme gefunden."},
    };
    for (const auto& d : duplicates) {
        // Labels each failure with group/key, since one loop checks all five keys.
        SCOPED_TRACE(std::string(d.group) + "/" + d.key);
        const int gi = GroupIndex(d.group);
        ASSERT_GE(gi, 0);
        const TMessageGroup& group = gma.Group(gi);
        EXPECT_EQ(group.GetMessageIndexForName(d.key), d.first);
        // Asserted so that indexing Messages at the second position stays inside the group.
        ASSERT_GT(group.Messages.size(), static_cast<size_t>(d.second));
        EXPECT_EQ(group.Messages[static_cast<size_t>(d.second)].name, d.key);

        // GetMessage and GetMessageByIndex both read the current language, so it is set to English
        // before they are compared.
        gma.SetCurrentLanguage(kEnglish);
        EXPECT_EQ(gma.GetMessage(d.group, d.key), gma.GetMessageByIndex(gi, d.first));
        const std::string secondEnglish = gma.GetMessageByIndex(gi, d.second);
        // Holds for every case, including those given only as nullptr, so no second copy repeats
        // the first copy's text.
        EXPECT_NE(secondEnglish, gma.GetMessageByIndex(gi, d.first));
        if (d.secondEnglish) {
            EXPECT_EQ(secondEnglish, d.secondEnglish);
            // German is read by language index, not through the current language, which stays
            // English.
            EXPECT_EQ(gma.GetMessageForLanguage(gi, d.second, kGerman), d.secondGerman);
        }
    }
}

// Keys are found by name, so for the five duplicated keys these are the first copies' texts,
// listed next to other texts given in both languages.
TEST_F(MessageCatalogueTest, QuotedTextsStandInBothLanguages)
{
    struct Quoted {
        const char* group;
        const char* key;
        const char* english;
        const char* german;
    };
    const Quoted quoted[] = {
        {"ChampionshipsDlg", "NoMoreRaces", "No more races may be added to the championship.",
         "Es kann kein Rennen mehr hinzugefügt werden."},
        {"Main", "NoAddPower", "Additional power terminals may only be used on straight track sections.",
         "Zusatzeinspeisungen werden nur für gerade Bahnteile unterstützt."},
        {"Main", "DelAddPower", "Remove additional power terminals", "Zusatzeinspeisungen entfernen"},
        {"Main", "DelFences", "Remove all track fences", "Alle Leitplanken entfernen"},
        {"TrackSystemMergeDlg", "SystemsExistFit",
         "There´s more than one existing track system that fits the new one.",
         "Es wurden mehrere zu dem neuen Bahnsystem passende bestehende gefunden."},
        {"InfoDlg", "Loading", "Loading", "Lade"},
        {"InfoDlg", "InitializingApplication", "Initializing Application", "Initialisiere die Anwendung"},
        {"InfoDlg", "LOADED", "LOADED", "GELADEN"},
        {"InfoDlg", "NOTLOADED", "NOT LOADED", "NICHT GELADEN"},
        {"GlobalMessageDialog", "Yes", "Yes", "Ja"},
        {"GlobalMessageDialog", "No", "No", "Nein"},
        {"GlobalMessageDialog", "OK", "OK", "OK"},
        {"GlobalMessageDialog", "Cancel", "Cancel", "Abbrechen"},
        {"GlobalMessageDialog", "Help", "Help", "Hilfe"},
        {"GlobalMessageDialog", "Warning", "Warning", "Warnung"},
        {"GlobalMessageDialog", "Error", "Error", "Fehler"},
        {"GlobalMessageDialog", "Information", "Information", "Information"},
        {"GlobalMessageDialog", "Confirmation", "Confirmation", "Bestätigung"},
        {"Cars", "NoAddRecords", "No more records can be added.", "Keine zusätzlichen Einträge möglich."},
        {"Cars", "RecExists", "This entry already exists.", "Dieser Eintrag existiert bereits."},
        {"Cars", "OneRec", "There must be at least one entry left.", "Es muss zumindest ein Eintrag verbleiben."},
        {"Tracks", "NoAddTracks", "No more tracks can be added.", "Keine zusätzlichen Einträge möglich."},
        {"TEStyles", "NoAddConfigs", "No more configurations can be added.",
         "Keine zusätzlichen Konfigurationen möglich."},
        {"EditTrackDlg", "TrackExists", "There´s already a track using this name.",
         "Eine Strecke dieses Namens existiert bereits."},
        {"Main", "SaveChanges", "Save changes ?", "Änderungen speichern ?"},
        {"Main", "UnknownFile", "Unknown file format!", "Unbekanntes Dateiformat!"},
        {"TimingSession", "SaveFastlaps", "Save best laptimes ?", "Schnellste Rundenzeiten speichern ?"},
        {"TimingLapTimeEditDialog", "DontShow", "Don´t show this dialog again", "Diesen Dialog nicht mehr anzeigen"},
        {"GenericReport", "Page", "Page", "Seite"},
        {"GenericReport", "PrintingWait", "Printing. Please wait...", "Es wird gedruckt. Bitte warten..."},
        {"KVGlobals", "Tracklib", "Track library", "Streckenbibliothek"},
        {"KVGlobals", "WAVFiles", "WAV-Files", "WAV-Dateien"},
        {"KVGlobals", "SoundSetup", "Sound setup", "Klangkonfiguration"},
        {"KVGlobals", "TextFiles", "Text files", "Textdateien"},
        {"KVGlobals", "OutputConfig", "Signal configuration", "Signalkonfiguration"},
        {"KVGlobals", "LastSpeed", "Last speed", "Letzte Geschwindigkeit"},
        {"KVGlobals", "BestLap", "Best lap", "Beste Runde"},
        {"KVGlobals", "BestSpeed", "Best speed", "Beste Geschwindigkeit"},
        {"KVGlobals", "LastSplit", "Last split time", "Letzte Zwischenzeit"},
        {"KVGlobals", "LastTopSpeed", "Last top speed", "Letzte Teilgeschwindigkeit"},
        {"KVGlobals", "BestSplit", "Best split time", "Beste Zwischenzeit"},
        {"KVGlobals", "BestTopSpeed", "Best top speed", "Beste Teilgeschwindigkeit"},
        {"KVGlobals", "Fuel", "Fuel", "Tankfüllung"},
        {"KVGlobals", "RecordOnLane", "Record on lane", "Rekord auf Spur"},
        // Given elsewhere with both languages.
        {"ChampionshipsDlg", "Default", "Default", "Standard"},
        {"FastLapsDlg", "Unknown", "n/a", "k.A."},
        {"ManageTimingDlg", "SplitTime", "Split time", "Zwischenzeit"},
        {"Main", "Left", "Left", "Links"},
        {"ManageSectionsDlg", "Curve", "Curve", "Kurve"},
    };
    for (const auto& q : quoted) {
        SCOPED_TRACE(std::string(q.group) + "/" + q.key);
        // Asserting that the key exists stops the case before Text would read with a message index
        // of -1.
        ASSERT_GE(Locate(q.group, q.key).second, 0);
        EXPECT_EQ(Text(q.group, q.key, kEnglish), q.english);
        EXPECT_EQ(Text(q.group, q.key, kGerman), q.german);
    }
}

// The stored-results report speaks with these English texts.
TEST_F(MessageCatalogueTest, TheResultReportsTextsAreTheOnesItIsWrittenWith)
{
    // Each expected English text comes from the shared test table; only the German for
    // TimingEvents/Wins is checked besides.
    for (const test::ReportText& t : test::kReportEnglishTexts) {
        SCOPED_TRACE(std::string(t.group) + "/" + t.key);
        ASSERT_GE(Locate(t.group, t.key).second, 0);
        EXPECT_EQ(Text(t.group, t.key, kEnglish), t.text);
    }
    EXPECT_EQ(Text("TimingEvents", "Wins", kGerman), "Sieg(e)");
}

// Goes by index over all groups, the appended ones too, so the second copies of duplicated keys
// are checked as well.
TEST_F(MessageCatalogueTest, NoTextIsEmpty)
{
    for (int g = 0; g < gma.GroupCount(); ++g) {
        const TMessageGroup& group = gma.Group(g);
        for (size_t m = 0; m < group.Messages.size(); ++m) {
            const int mi = static_cast<int>(m);
            // The message names in the failure text show which entry is empty.
            EXPECT_FALSE(gma.GetMessageForLanguage(g, mi, kGerman).empty()) << group.name << "/" << group.Messages[m].name;
            EXPECT_FALSE(gma.GetMessageForLanguage(g, mi, kEnglish).empty()) << group.name << "/" << group.Messages[m].name;
        }
    }
}

// Reads through GetMessage, so the current language decides the text. For example, DelTrk gives
// three different texts in FastLapsDlg, DeleteFastLapsDlg and DeleteEventsDlg, and straight and
// Straights stay apart within ManageTrackSystemsDlg.
TEST_F(MessageCatalogueTest, FetchesNeverReturnAnotherMessagesText)
{
    // Keys shared between groups, neighbours in one group, and the very first and last entries.
    struct Fetch {
        const char* group;
        const char* key;
        const char* english;
        const char* german;
    };
    const Fetch fetches[] = {
        {"InfoDlg", "Loading", "Loading", "Lade"},
        {"Sections", "Straight", "Straight", "Gerade"},
        {"ManageTrackSystemsDlg", "straight", "straight", "gerade"},
        {"ManageTrackSystemsDlg", "Straights", "Straights", "Geraden"},
        {"FastLapsDlg", "DelTrk", "Delete all records for this track ?", "Alle Einträge dieser Strecke löschen ?"},
        {"DeleteFastLapsDlg", "DelTrk", "All laptimes on this track", "Alle Rundenzeiten dieser Strecke"},
        {"DeleteEventsDlg", "DelTrk", "All events from this track", "Alle Ergebnisse dieser Strecke"},
        {"Main", "Right", "Right", "Rechts"},
        {"TimingWindowResultLayoutSetupDialog", "Back", "Back", "Zurück"},
        {"TimingSoundDlg", "SF", "Start / Finish", "Start / Ziel"},
        {"TimingKORaceDlg", "Unlimited", "unlimited", "unbegrenzt"},
        {"kvWizards", "ClickCompleteToStart", "Click Complete to start the session.",
         "Klicken Sie auf Fertigstellen, um den Lauf zu starten."},
    };
    // Collects the plain errors shown while it lives; the empty list at the end shows that no
    // fetch reported one.
    test::ScriptedResponder responder;
    for (const auto& f : fetches) {
        SCOPED_TRACE(std::string(f.group) + "/" + f.key);
        // Set anew in each pass, since the German read leaves the language on German for the next
        // key.
        gma.SetCurrentLanguage(kEnglish);
        EXPECT_EQ(gma.GetMessage(f.group, f.key), f.english);
        gma.SetCurrentLanguage(kGerman);
        EXPECT_EQ(gma.GetMessage(f.group, f.key), f.german);
    }
    EXPECT_TRUE(responder.plainErrors.empty());
}

} // namespace MessageCatalogueTest
