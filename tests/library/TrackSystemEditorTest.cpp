/*
 * Exercises TTrackSystemEditor on the program's shared lists, TrackSystems(), Tracks() and
 * ProedDatas(), which the fixture empties down to the default track before each test. Every
 * question or choice the editor raises goes to the ScriptedResponder. Answers queued with Answer
 * or Choose steer the editor, and the recorded messages and offered choices are inspected
 * afterwards. The tests cover typed-number parsing, adding, updating, deleting, importing and
 * exporting systems, piece-kind pages, curb ends, starter packs and the report. The recurring rule
 * is that Cancel or No leaves every list as it was. OK clears the fast laps and events, or the
 * whole tracks, that use the changed parts.
 */
#include "library/TrackSystemEditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/GMA.h"
#include "core/GenericReport.h"
#include "library/TypedNumbers.h"
#include "model/ProedDatas.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "support/ProgramLists.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"

namespace kv {
namespace TrackSystemEditorTest {

using test::ScriptedResponder;

// Gives expectations the same message text the editor shows, so a wording change does not break
// them.
std::string M(const char* group, const char* key)
{
    return GMA().GetMessage(group, key);
}

// The prefix must name an existing page, because the result is dereferenced without a check.
const TKindPage& Page(const char* prefix)
{
    return *KindPageByPrefix(prefix);
}

// The program's lists with an empty catalogue, the default track alone,
// and a scripted responder that answers OK unless told otherwise.
class EditorTest : public ::testing::Test {
protected:
    EditorTest()
    {
        // Deletes from the front until the list is empty, so systems left over from earlier tests
        // do not carry over. The default track stays as item 1, and tracks added later start at
        // item 2.
        while (TrackSystems().GetCount() > 0)
            TrackSystems().DeleteAt(0);
        Tracks().Clear();
        Tracks().AddDefaultTrack();
    }
    // Some tests switch GMA's unit system, so metric is restored for the next test.
    ~EditorTest() override { GMA().SetUnitSystem(kUnitMetric); }

    // A system of the usual dimensions (or the width given) with one
    // straight of 180 mm and one curve of class 1.
    TTrackSystem* System(const std::string& name, int32_t width = 198)
    {
        // The fields straight and curve are overwritten on each call. A test that builds two
        // systems must copy the first ids before the second call, as bStraight does.
        TTrackSystem* s = TrackSystems().AddSystem({name, width, 99, 100, 795, 30.0f, 0, 139, 0, 24});
        straight = Kind(*s, "Straights", name + " straight", {"180"});
        curve = Kind(*s, "Curves", name + " curve", {"99", "8"});
        return s;
    }
    uint8_t Kind(TTrackSystem& s, const char* page, const std::string& name, const std::vector<std::string>& texts,
                 int radiusClass = 1)
    {
        // A refused kind records a test failure and yields id 0.
        TPieceKind* k = editor.AddKind(s, Page(page), radiusClass, name, texts, true);
        EXPECT_NE(k, nullptr) << name;
        return k ? k->Id : 0;
    }
    // A track whose layout holds one piece of the kind, with a fast lap and
    // a stored event.
    TTrack& TrackWith(const std::string& name, uint8_t systemId, uint8_t kindId)
    {
        TTrack* t = Tracks().AddTrack(name, 4);
        // One piece of the kind on lane track 1 is what makes the system and the kind count as
        // used, for example in IsSectionUsed.
        t->Layout.AddSectionToTrack(1, systemId, 0, false, false, false, false, false, kindId);
        TFastLap lap;
        lap.LapTime = 1000;
        lap.Lane = 1;
        t->FastLaps.Append(lap);
        // One fast lap plus one event makes Records() 2 for a fresh track. It reads 0 once the
        // timing data is cleared.
        t->Events.AddEvent();
        return *t;
    }
    // The track index is 1-based: 1 is the default track and 2 the first one added by TrackWith.
    static int32_t Records(int32_t track)
    {
        const TTrack& t = Tracks().Items(track);
        return t.FastLaps.Count() + t.Events.Count();
    }
    static std::vector<std::string> TrackNames()
    {
        std::vector<std::string> names;
        Tracks().GetNames(names);
        return names;
    }
    static TSystemFieldTexts Fields(const TTrackSystem& s) { return SystemFieldTexts(s); }

    test::ProgramListsReset lists;
    ScriptedResponder ui;
    // The editor works on the same shared lists the tests read back, so its changes show through
    // TrackSystems(), Tracks() and ProedDatas().
    TTrackSystemEditor editor{TrackSystems(), Tracks(), ProedDatas()};
    uint8_t straight = 0;
    uint8_t curve = 0;
};

// ---- typed numbers

TEST_F(EditorTest, LengthsAreRoundedHalfToEvenFromTheUnitBeforeTheirLimits)
{
    struct Case {
        uint8_t units;
        const char* typed;
        std::optional<int32_t> mm;
    };
    // In metric a comma is accepted as the decimal sign (12,6 gives 13), and halves go to the even
    // neighbour (12.5 gives 12, 13.5 gives 14). A leading blank is allowed, while trailing text or
    // an empty string yields no value. In unit system 1, 3.9 in either notation gives 99 mm.
    const Case cases[] = {{kUnitMetric, "12,6", 13},  {kUnitMetric, "12.5", 12}, {kUnitMetric, "13.5", 14},
                          {kUnitMetric, " 99.0", 99}, {kUnitMetric, "1x", {}},   {kUnitMetric, "", {}},
                          {1, "3.9", 99},             {1, "3,9", 99}};
    for (const Case& c : cases) {
        GMA().SetUnitSystem(c.units);
        EXPECT_EQ(TypedLengthMm(c.typed), c.mm) << c.typed;
    }
    GMA().SetUnitSystem(1);
    // The reverse direction: 99 mm is shown as " 3.9" in unit system 1 and as "99.0" in metric,
    // both four characters wide.
    EXPECT_EQ(LengthText(99), " 3.9");
    GMA().SetUnitSystem(kUnitMetric);
    EXPECT_EQ(LengthText(99), "99.0");
    // The price and the curb-end lengths take a decimal point only.
    EXPECT_EQ(TypedPointNumber("2.5"), 2.5);
    EXPECT_EQ(TypedPointNumber("2,5"), std::nullopt);
}

TEST_F(EditorTest, SystemFieldsCheckScaleAndBankingAsTyped)
{
    TSystemFieldTexts t{"N", "198", "99", "0", "10", "30", "24"};
    struct Case {
        const char* banking;
        const char* scale;
        const char* diameter;
        bool valid;
    };
    // Banking is valid from 0 to 90 inclusive, and the scale from 1 up. A diameter of 9.4 fails
    // while 9.6 passes, so the diameter is rounded before its limit is checked.
    const Case cases[] = {{"0", "24", "10", true},   {"90", "24", "10", true},  {"90.1", "24", "10", false},
                          {"-1", "24", "10", false}, {"30", "1", "10", true},   {"30", "0.9", "10", false},
                          {"30", "24", "9.4", false}, {"30", "24", "9.6", true}};
    for (const Case& c : cases) {
        t.Banking = c.banking;
        t.Scale = c.scale;
        t.Diameter = c.diameter;
        EXPECT_EQ(ReadSystemFields(t).has_value(), c.valid) << c.banking << " " << c.scale << " " << c.diameter;
    }
    // Banking also takes a comma and keeps its fraction.
    t.Banking = "12,5";
    EXPECT_FLOAT_EQ(ReadSystemFields(t)->Banking, 12.5f);   // not rounded
}

// ---- systems

TEST_F(EditorTest, AddChecksNameThenUniquenessThenFields)
{
    // The later "two" name shares its first 38 characters with this one, so the SystemExists case
    // shows that names are compared after being shortened.
    System(std::string(38, 'A') + "one");
    TSystemFieldTexts t{"", "198", "99", "100", "795", "30", "24"};
    struct Case {
        std::string name;
        const char* width;
        const char* message;  // key, empty when added
    };
    // Refusal order: empty name, then an existing name, then the field values. A width of 2,5
    // rounds half to even to 2 and fails like 2, while 3 passes.
    const Case cases[] = {{"", "198", "PleaseEnterName"},
                          {std::string(38, 'A') + "two", "198", "SystemExists"},
                          {"New", "2", "InputInvalid"},
                          {"New", "2,5", "InputInvalid"},
                          {"New", "3", ""}};
    for (const Case& c : cases) {
        ui.Clear();
        t.Name = c.name;
        t.TrackWidth = c.width;
        const TTrackSystem* added = editor.AddSystem(t);
        EXPECT_EQ(added != nullptr, std::string(c.message).empty()) << c.name;
        if (added) {
            EXPECT_TRUE(ui.messages.empty());
            // A new system goes to the end of the list.
            EXPECT_EQ(added, TrackSystems().GetSystem(TrackSystems().GetCount() - 1));
            EXPECT_EQ(added->TrackWidth, 3);
            // The curb-end fields are not among the typed texts, so these are the values every new
            // system starts with.
            EXPECT_EQ(added->CurbEndStartLength, 0);
            EXPECT_EQ(added->CurbEndMainLength, 10);
            EXPECT_EQ(added->CurbEndType, 1);
            EXPECT_FALSE(added->HasSections());
        } else {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Error);
        }
    }
    // Only "New" with width 3 joined the first system.
    EXPECT_EQ(TrackSystems().GetCount(), 2);
}

TEST_F(EditorTest, UpdateOfNameOrBorderOfAUsedSystemAsksNothing)
{
    TTrackSystem* s = System("A");
    TrackWith("T", s->Id, straight);
    // Fields() turns the system back into texts, so untouched fields re-read to their current
    // values.
    TSystemFieldTexts t = Fields(*s);
    t.Name = "Renamed";
    t.BorderWidth = "120";
    EXPECT_TRUE(editor.UpdateSystem(*s, t));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(s->Name, "Renamed");
    EXPECT_EQ(s->BorderWidth, 120);
    // Track 2 keeps its fast lap and event after a rename and a border change.
    EXPECT_EQ(Records(2), 2);
}

// Both questions come first: a Cancel on either changes nothing at all.
TEST_F(EditorTest, UpdateOfGeometryAndWidthAsksBothBeforeChangingAnything)
{
    struct Case {
        std::vector<int> answers;
        size_t asked;
        bool changed;
    };
    // Answers are used in queue order. The first question is about deleting times and the second
    // about the system being used. With both OK, the two tracks using A are deleted and only the
    // default track remains.
    const Case cases[] = {{{ModalResult::Cancel}, 1, false},
                          {{ModalResult::OK, ModalResult::Cancel}, 2, false},
                          {{ModalResult::OK, ModalResult::OK}, 2, true}};
    for (const Case& c : cases) {
        // The lists are rebuilt for each case, because an accepted case deletes the tracks.
        while (TrackSystems().GetCount() > 0)
            TrackSystems().DeleteAt(0);
        Tracks().Clear();
        Tracks().AddDefaultTrack();
        TTrackSystem* s = System("A");
        TrackWith("Uses A", s->Id, straight);
        TrackWith("Also A", s->Id, curve);
        ui.Clear();
        for (int a : c.answers)
            ui.Answer(a);
        TSystemFieldTexts t = Fields(*s);
        t.Diameter = "800";
        t.LaneSpacing = "100";
        EXPECT_EQ(editor.UpdateSystem(*s, t), c.changed);
        ASSERT_EQ(ui.messages.size(), c.asked);
        EXPECT_EQ(ui.messages[0].text, M("ManageTrackSystemsDlg", "SystemUsedDeletingTimes"));
        if (c.asked > 1) {
            EXPECT_EQ(ui.messages[1].text, M("ManageTrackSystemsDlg", "SystemUsed"));
        }
        EXPECT_EQ(s->TightestDiameter, c.changed ? 800 : 795);
        EXPECT_EQ(s->LaneSpacing, c.changed ? 100 : 99);
        // Before the update there are three tracks: the default one plus the two using A.
        EXPECT_EQ(Tracks().Count(), c.changed ? 1 : 3);
        if (!c.changed) {
            // A refusal keeps all four records of tracks 2 and 3.
            EXPECT_EQ(Records(2) + Records(3), 4);
        }
    }
}

TEST_F(EditorTest, GeometryChangeAloneClearsTimingDataOfTheTracksUsingTheSystemOnly)
{
    TTrackSystem* a = System("A");
    TTrackSystem* b = System("B", 250);
    const uint8_t bStraight = straight;
    TrackWith("Uses A", a->Id, curve);
    TrackWith("Uses B", b->Id, bStraight);
    TTrack& def = Tracks().Items(1);
    // The default track also holds a piece of A, with an event of its own.
    def.Layout.AddSectionToTrack(1, a->Id, 0, false, false, false, false, false, curve);
    def.Events.AddEvent();
    TSystemFieldTexts t = Fields(*a);
    // A banking change alone raises a single question, answered by the queue's default.
    t.Banking = "45";
    EXPECT_TRUE(editor.UpdateSystem(*a, t));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(Records(1), 1);   // the default track is never touched
    EXPECT_EQ(Records(2), 0);
    // Track 3 uses B and keeps both its lap and its event.
    EXPECT_EQ(Records(3), 2);
    EXPECT_FLOAT_EQ(a->Banking, 45.0f);
}

TEST_F(EditorTest, DeletingAUsedSystemWithoutAFittingOneAsksAndDeletesItsTracks)
{
    System("Keep", 250);
    TTrackSystem* going = System("Going");
    const uint8_t goingId = going->Id;
    TrackWith("T", goingId, straight);
    // Palette slots on the going system, one on a kind it no longer has.
    for (const auto& [n, kind] : {std::pair<int, uint8_t>{1, straight}, {2, curve}, {3, uint8_t(200)}}) {
        TProedData& slot = ProedDatas().Slot(n);
        slot.Used = true;
        slot.SystemId = goingId;
        slot.SectionIndex = kind;
    }
    // This deletes index 1 ("Going"). "Keep" is 250 wide, so there is no system to hand over to
    // and the question is SystemUsedReplace.
    ui.Answer(ModalResult::Cancel);
    EXPECT_FALSE(editor.DeleteSystem(1));
    EXPECT_EQ(TrackSystems().GetCount(), 2);
    EXPECT_EQ(Tracks().Count(), 2);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{M("ManageTrackSystemsDlg", "SystemUsedReplace")});

    EXPECT_TRUE(ProedDatas().Slot(1).Used);   // Cancel released nothing

    // With the default answer the system and the track that uses it go, and the palette slots are
    // released.
    EXPECT_TRUE(editor.DeleteSystem(1));
    EXPECT_EQ(TrackSystems().GetCount(), 1);
    EXPECT_EQ(Tracks().Count(), 1);
    // With a single system left, deletion is refused.
    EXPECT_FALSE(editor.DeleteSystem(0));   // the last one stays
    // A system that takes the freed id later is named by no slot.
    ASSERT_EQ(System("Newcomer")->Id, goingId);
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(ProedDatas().Slot(n).Used) << n;
}

TEST_F(EditorTest, DeletingHandsTheTracksAndPaletteToTheChosenFittingSystem)
{
    const uint8_t aId = System("A")->Id;
    const uint8_t aStraight = straight;
    System("B");
    const uint8_t cId = System("C")->Id;
    const uint8_t cStraight = straight;
    // B and C have no bridge or looping, which forces the merge checked at the end.
    const uint8_t aBridge = Kind(*TrackSystems().FindById(aId), "Bridges", "High bridge", {"300", "310"});
    const uint8_t aLoop = Kind(*TrackSystems().FindById(aId), "Loopings", "Loop", {"0", "900", "300"});
    TrackWith("T", aId, aStraight);
    const std::pair<int, uint8_t> slots[] = {{1, aStraight}, {2, aBridge}, {3, aLoop}};
    for (const auto& [n, kind] : slots) {
        TProedData& slot = ProedDatas().Slot(n);
        slot.Used = true;
        slot.SystemId = aId;
        slot.SectionIndex = kind;
    }

    // Several fit: Cancel in the choice keeps everything.
    ui.Choose(-1);
    EXPECT_FALSE(editor.DeleteSystem(0));
    EXPECT_EQ(TrackSystems().GetCount(), 3);
    EXPECT_EQ(ProedDatas().Slot(1).SystemId, aId);

    // The offered fitting systems are B and C, never A itself, so index 1 picks C.
    ui.Choose(1);
    EXPECT_TRUE(editor.DeleteSystem(0));
    EXPECT_EQ(ui.choicesOffered.back(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(TrackSystems().FindById(aId), nullptr);
    ASSERT_EQ(Tracks().Count(), 2);
    // The track's piece now refers to C.
    EXPECT_EQ(Tracks().Items(2).Layout.Track1().GetSection(1)->SystemId, cId);
    // Every slot now names the chosen system's matching kind (merged in
    // where it had none).
    const TTrackSystem* c = TrackSystems().FindById(cId);
    EXPECT_EQ(ProedDatas().Slot(1).SystemId, cId);
    // Slot 1 is mapped onto C's own straight rather than given a merged copy.
    EXPECT_EQ(ProedDatas().Slot(1).SectionIndex, cStraight);
    for (int n : {2, 3}) {
        EXPECT_TRUE(ProedDatas().Slot(n).Used) << n;
        EXPECT_EQ(ProedDatas().Slot(n).SystemId, cId) << n;
        EXPECT_NE(c->FindSectionById(static_cast<uint8_t>(ProedDatas().Slot(n).SectionIndex)), nullptr) << n;
    }
}

TEST_F(EditorTest, AllSystemIdsTakenRefusesAddAndImportWithAMessage)
{
    TSystemFieldTexts t{"S", "198", "99", "100", "795", "30", "24"};
    // Fills the list up to kMaxTrackSystems. The next add must fail with one error message and
    // leave the count unchanged.
    while (TrackSystems().GetCount() < kMaxTrackSystems) {
        t.Name = "S" + std::to_string(TrackSystems().GetCount());
        ASSERT_NE(editor.AddSystem(t), nullptr);
    }
    ui.Clear();
    t.Name = "One more";
    EXPECT_EQ(editor.AddSystem(t), nullptr);
    EXPECT_EQ(TrackSystems().GetCount(), kMaxTrackSystems);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Error);
}

// ---- track-system files

class ImportTest : public EditorTest {
protected:
    // A ".KTS" file of a system of the usual dimensions (or the width given)
    // with a straight of 180 and one of the length given.
    std::string File(const std::string& name, int32_t width = 198, const std::string& length = "230")
    {
        // Built in a separate TTrackSystems, so the exported system is not in the program's list.
        TTrackSystems other;
        TTrackSystem* s = other.AddSystem({name, width, 99, 100, 795, 30.0f, 0, 139, 0, 24});
        EXPECT_NE(editor.AddKind(*s, Page("Straights"), 1, "Standard", {"180"}, true), nullptr);
        EXPECT_NE(editor.AddKind(*s, Page("Straights"), 1, "Long", {length}, true), nullptr);
        // Returns the path of the file written into the temporary folder.
        return s->ExportTrackSystemFile(dir.Path());
    }
    static int Straights(const TTrackSystem& s) { return s.GetListCount(SectionList::Straight); }
    test::TempDir dir;
};

TEST_F(ImportTest, AFileThatFitsNoSystemIsAddedWithoutAQuestionThenAsksToJoin)
{
    // "Wide" is 250 wide, so the 198-wide "Mini" file fits nothing and is imported without a
    // question.
    System("Wide", 250);
    const std::string file = File("Mini");
    EXPECT_TRUE(editor.ImportFile(file));
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(TrackSystems().GetCount(), 2);
    const TTrackSystem* first = TrackSystems().GetSystem(1);
    EXPECT_EQ(first->Name, "Mini");
    // Both straights of the file came along.
    EXPECT_EQ(Straights(*first), 2);

    // The same file again fits the copy: No adds a second system of the same name.
    ui.Answer(ModalResult::No);
    EXPECT_TRUE(editor.ImportFile(file));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{M("ManageTrackSystemsDlg", "SystemExistsJoin")});
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
    ASSERT_EQ(TrackSystems().GetCount(), 3);
    EXPECT_EQ(TrackSystems().GetSystem(2)->Name, "Mini");
    // Unlike AddSystem, import allows a repeated name, and the new system gets a fresh id.
    EXPECT_NE(TrackSystems().GetSystem(2)->Id, first->Id);
}

TEST_F(ImportTest, YesJoinsOnlyTheMissingKindsIntoTheOneFittingSystem)
{
    TTrackSystem* s = System("Club");
    // With one fitting system there is no choice list, and Yes joins at once.
    ui.Answer(ModalResult::Yes);
    EXPECT_TRUE(editor.ImportFile(File("Mini")));
    EXPECT_EQ(TrackSystems().GetCount(), 1);
    EXPECT_EQ(s->Name, "Club");
    EXPECT_EQ(Straights(*s), 2);   // the 180 one was there already
    EXPECT_NE(s->FindSectionByName("Long", SectionList::Straight), nullptr);
}

TEST_F(ImportTest, WithSeveralFittingSystemsTheChosenOneIsJoinedAndCancelAddsANewOne)
{
    System("One");
    TTrackSystem* two = System("Two");
    System("Three");
    // All three fitting systems are offered in list order, so index 1 picks "Two".
    ui.Choose(1);
    EXPECT_TRUE(editor.ImportFile(File("Mini")));
    ASSERT_EQ(ui.choicesOffered.size(), 1u);
    EXPECT_EQ(ui.choicesOffered[0], (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_EQ(TrackSystems().GetCount(), 3);
    EXPECT_EQ(Straights(*two), 2);
    // System "One" is untouched.
    EXPECT_EQ(Straights(*TrackSystems().GetSystem(0)), 1);

    // Cancelling the choice adds a fourth system instead of aborting the import.
    ui.Choose(-1);
    EXPECT_TRUE(editor.ImportFile(File("Mini")));
    EXPECT_EQ(TrackSystems().GetCount(), 4);
}

TEST_F(ImportTest, AFileOfAnUnknownVersionAddsNothing)
{
    System("Club", 250);
    const std::string file = File("Mini");
    std::vector<char> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 7u);
    // Overwrites the header byte at offset 6 so that the file states a version the reader does not
    // accept.
    bytes[6] = '2';   // "010002"
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_FALSE(editor.ImportFile(file));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{M("Main", "UnknownFile")});
    // Only "Club" remains.
    EXPECT_EQ(TrackSystems().GetCount(), 1);
}

TEST_F(ImportTest, ExportWritesTheSlashFreeNameIntoTheFolderAndOverwrites)
{
    TTrackSystem* s = System("A/B");
    // Slashes become underscores in the file name.
    const std::string path = editor.ExportSystem(*s, dir.Path());
    EXPECT_EQ(path, dir.File("A_B.KTS"));
    s->Name = "A\\B";
    // With a backslash the same path results, and the existing file is overwritten without a
    // question.
    EXPECT_EQ(editor.ExportSystem(*s, dir.Path()), path);
    EXPECT_TRUE(ui.messages.empty());
}

// ---- kind pages

TEST_F(EditorTest, CurveNamesAreUniquePerRadiusClass)
{
    TTrackSystem* s = System("A");
    // Radius class 2 has no "A curve" yet, while class 1 already holds the fixture's curve of that
    // name.
    EXPECT_NE(editor.AddKind(*s, Page("Curves"), 2, "A curve", {"99", "8"}, true), nullptr);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(editor.AddKind(*s, Page("Curves"), 1, "A curve", {"99", "8"}, true), nullptr);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{M("Cars", "RecExists")});
    // Curves of class 2 are kept in list Curve1 + 1, so the radius class selects the list.
    const TTrackSection* added = s->GetSectionAt(SectionList::Curve1 + 1, 0);
    EXPECT_EQ(added->RadiusNumber, 2);
    EXPECT_EQ(added->LaneSpacing, 99);
    EXPECT_EQ(added->PiecesPer180, 8);
}

TEST_F(EditorTest, KindLimitsRefuseWithInputInvalid)
{
    TTrackSystem* s = System("A");
    const uint8_t preferred = curve;
    const std::string id = std::to_string(preferred);
    struct Case {
        const char* page;
        std::vector<std::string> texts;
        bool added;
    };
    // Concave pieces per 180 must lie from 3 to 90, and the last text names the preferred curve
    // id; -1 is refused. A straight of 2.4 rounds to 2 and is refused, while 2,6 rounds to 3 and
    // passes.
    const Case cases[] = {
        {"Concaves", {"200", "210", "2", id}, false},   {"Concaves", {"200", "210", "91", id}, false},
        {"Concaves", {"200", "210", "3", id}, true},    {"Concaves", {"200", "210", "90", id}, true},
        {"Concaves", {"200", "210", "45", "-1"}, false}, {"Straights", {"2.4"}, false},
        {"Straights", {"2,6"}, true},                   {"Loopings", {"0", "3", "3"}, true},
        {"CurvedCO", {"0.4", ""}, false},               {"CurbsCurves", {"0", "0"}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        ui.Clear();
        std::vector<std::string> texts = c.texts;
        // Drops the empty second text, so only "0.4" is passed for the changeover.
        if (std::string(c.page) == "CurvedCO")
            texts.pop_back();
        const bool added =
            editor.AddKind(*s, Page(c.page), 1, "K" + std::to_string(++n), texts, false) != nullptr;
        EXPECT_EQ(added, c.added) << c.page << " " << n;
        if (!c.added) {
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{M("ManageTrackSystemsDlg", "InputInvalid")});
        }
    }
    // The concave with 3 pieces is the first one accepted, so it sits at index 0.
    const TTrackSection* concave = s->GetSectionAt(SectionList::Concave, 0);
    EXPECT_EQ(concave->PiecesPer180, 3);
    EXPECT_EQ(concave->RadiusNumber, preferred);
    EXPECT_EQ(concave->LaneLength1, 210);
}

TEST_F(EditorTest, UpdateOfAUsedStraightAsksOnlyWhenItsLengthChanges)
{
    TTrackSystem* s = System("A");
    TrackWith("Uses it", s->Id, straight);
    TrackWith("Other", s->Id, curve);
    // The length stays at 180 and only the name changes, so nothing is asked.
    EXPECT_TRUE(editor.UpdateKind(*s, Page("Straights"), straight, "Renamed", {"180"}, false));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(s->FindSectionById(straight)->Name, "Renamed");

    ui.Answer(ModalResult::Cancel);
    // Length 181 raises UsedDeleteLaptimes, and Cancel keeps both the length and the records.
    EXPECT_FALSE(editor.UpdateKind(*s, Page("Straights"), straight, "Renamed", {"181"}, false));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{M("ManageSectionsDlg", "UsedDeleteLaptimes")});
    EXPECT_EQ(s->FindSectionById(straight)->Length, 180);
    EXPECT_EQ(Records(2), 2);

    // With the default answer, Length and LaneLength2 both become 181. Only track 2, which uses
    // the straight, loses its records.
    EXPECT_TRUE(editor.UpdateKind(*s, Page("Straights"), straight, "Renamed", {"181"}, false));
    EXPECT_EQ(s->FindSectionById(straight)->Length, 181);
    EXPECT_EQ(s->FindSectionById(straight)->LaneLength2, 181);
    EXPECT_EQ(Records(2), 0);
    EXPECT_EQ(Records(3), 2);
}

TEST_F(EditorTest, CurvedChangeoverWithUnchangedLaneLengthAsksNothing)
{
    TTrackSystem* s = System("A");
    const uint8_t co = Kind(*s, "CurvedCO", "CO", {"300"});
    TrackWith("T", s->Id, co);
    // 300.2 rounds to the same lane length of 300, so the used kind is renamed without a question.
    EXPECT_TRUE(editor.UpdateKind(*s, Page("CurvedCO"), co, "CO 2", {"300.2"}, false));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(s->FindSectionById(co)->Name, "CO 2");
}

TEST_F(EditorTest, ChangingACurveOrASpecialPartsDimensionsCostsTheLayouts)
{
    TTrackSystem* s = System("A");
    // The update below changes the first and the third of these texts, and they show up as Length
    // and OppositeWidth.
    const uint8_t special = Kind(*s, "OStraights", "Y", {"200", "198", "198", "99", "99", "200", "200"});
    TrackWith("Curve", s->Id, curve);
    TrackWith("Special", s->Id, special);

    // A lane-spacing change on a used curve raises SectionUsedDeleting. OK removes the curve from
    // track 2's layout, clears its records and leaves the layout with 2 lanes.
    EXPECT_TRUE(editor.UpdateKind(*s, Page("Curves"), curve, "Wider", {"100", "8"}, false));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{M("ManageTrackSystemsDlg", "SectionUsedDeleting")});
    EXPECT_FALSE(Tracks().IsSectionUsed(s->Id, curve));
    EXPECT_EQ(Tracks().Items(2).Layout.Lanes, 2);
    EXPECT_EQ(Records(2), 0);
    EXPECT_EQ(s->FindSectionById(curve)->LaneSpacing, 100);

    // A width change asks only about the layouts, and OK deletes the tracks.
    ui.Clear();
    EXPECT_TRUE(editor.UpdateKind(*s, Page("OStraights"), special, "Y", {"201", "198", "200", "99", "99", "200", "200"}, false));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{M("ManageSectionsDlg", "UsedDeleteLayouts")});
    // The "Special" track is gone, leaving the default track and "Curve".
    EXPECT_EQ(TrackNames().size(), 2u);
    EXPECT_EQ(s->FindSectionById(special)->OppositeWidth, 200);
    EXPECT_EQ(s->FindSectionById(special)->Length, 201);
}

TEST_F(EditorTest, DeletingAUsedCurveAsksThenClearsAndRemovesItEverywhere)
{
    TTrackSystem* s = System("A");
    TTrack& uses = TrackWith("Uses", s->Id, curve);
    uses.Layout.AddSectionToTrack(1, s->Id, 0, false, false, false, false, false, straight);
    TrackWith("Other", s->Id, straight);
    // Pack numbers start at 1.
    const int pack = editor.AddPack(*s, "Starter", "9.95", true);
    ASSERT_EQ(pack, 1);
    // The curve is put into the pack so that the delete can be seen to remove it there as well.
    editor.AddToPack(*s->GetPack(pack), curve, false);

    ui.Answer(ModalResult::Cancel);
    EXPECT_FALSE(editor.DeleteKind(*s, Page("Curves"), curve));
    EXPECT_NE(s->FindSectionById(curve), nullptr);
    EXPECT_EQ(Records(2), 2);

    // OK removes the kind and clears track 2's records. It also sets both the track and its layout
    // to 2 lanes, leaves the straight in place and drops the curve from the pack. Track 3 keeps
    // its 4 lanes.
    EXPECT_TRUE(editor.DeleteKind(*s, Page("Curves"), curve));
    EXPECT_EQ(s->FindSectionById(curve), nullptr);
    EXPECT_EQ(Records(2), 0);
    EXPECT_EQ(Records(3), 2);
    EXPECT_EQ(Tracks().Items(2).Lanes, 2);
    EXPECT_EQ(Tracks().Items(2).Layout.Lanes, 2);
    EXPECT_EQ(Tracks().Items(3).Lanes, 4);
    EXPECT_TRUE(Tracks().IsSectionUsed(s->Id, straight));
    EXPECT_FALSE(s->GetPack(pack)->ContainsSection(curve));

    // An unused kind goes without a question.
    ui.Clear();
    const uint8_t bridge = Kind(*s, "Bridges", "Bridge", {"300", "310"});
    EXPECT_TRUE(editor.DeleteKind(*s, Page("Bridges"), bridge));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EditorTest, BorderDeleteAsksYesNo)
{
    TTrackSystem* s = System("A");
    const uint8_t border = Kind(*s, "CurbsCurves", "Inner", {"8", "0"});
    EXPECT_TRUE(s->FindCurbById(border)->Inner);
    // A curb deletion asks with Yes/No buttons, and No keeps the curb.
    ui.Answer(ModalResult::No);
    EXPECT_FALSE(editor.DeleteKind(*s, Page("CurbsCurves"), border));
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(editor.DeleteKind(*s, Page("CurbsCurves"), border));
    EXPECT_EQ(s->FindCurbById(border), nullptr);
}

TEST_F(EditorTest, AllKindIdsTakenRefusesWithAMessage)
{
    TTrackSystem* s = System("A");
    // Together with the fixture's straight and curve this makes 256 kinds. After that, an add on
    // any page is refused.
    for (int i = 0; i < 254; ++i)
        ASSERT_NE(editor.AddKind(*s, Page(i < 200 ? "Straights" : "Power"), 1, "S" + std::to_string(i), {"100"}, true),
                  nullptr);
    ui.Clear();
    EXPECT_EQ(editor.AddKind(*s, Page("Bridges"), 1, "Full", {"100", "100"}, true), nullptr);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Error);
}

// ---- curb ends and starter sets

TEST_F(EditorTest, TypedNamesWithControlCharactersAreRefusedNamesReadSoMayStay)
{
    TTrackSystem* s = System("A");
    const uint8_t straightId = straight;
    // Curb ends and a pack exist first, so that their update paths can be tried.
    ASSERT_TRUE(editor.EnableCurbEnds(*s, {"L", "R", "0", "10", 0}, false));
    ASSERT_EQ(editor.AddPack(*s, "P", "1", false), 1);
    ui.Clear();
    const std::string tab = "Club\tline", lineBreak = "Club\n";
    TSystemFieldTexts fields = Fields(*s);
    fields.Name = tab;
    const TKindPage& straights = Page("Straights");
    struct Case {
        const char* what;
        std::function<bool()> refused;
    };
    // Each path gets a tab or a line break in exactly one name. Every path must refuse with
    // ControlCharacters and change nothing.
    const Case cases[] = {
        {"add system", [&] { return editor.AddSystem(fields) == nullptr; }},
        {"update system", [&] { return !editor.UpdateSystem(*s, fields); }},
        {"add kind", [&] { return editor.AddKind(*s, straights, 1, tab, {"200"}, true) == nullptr; }},
        {"update kind", [&] { return !editor.UpdateKind(*s, straights, straightId, lineBreak, {"180"}, true); }},
        {"add curb ends", [&] { return !editor.EnableCurbEnds(*s, {"L", lineBreak, "0", "10", 0}, false); }},
        {"update curb ends", [&] { return !editor.UpdateCurbEnds(*s, {tab, "R", "0", "10", 0}); }},
        {"add pack", [&] { return editor.AddPack(*s, tab, "1", false) == 0; }},
        {"update pack", [&] { return !editor.UpdatePack(*s, 1, lineBreak, "1", false); }},
    };
    for (const Case& c : cases) {
        ui.Clear();
        EXPECT_TRUE(c.refused()) << c.what;
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{M("MasterData", "ControlCharacters")}) << c.what;
    }
    EXPECT_EQ(TrackSystems().GetCount(), 1);
    EXPECT_EQ(s->Name, "A");
    EXPECT_EQ(s->FindSectionById(straightId)->Name, "A straight");
    EXPECT_EQ(s->LeftCurbEnd->Name, "L");
    EXPECT_EQ(s->GetPackCount(), 1);
    EXPECT_EQ(s->GetPack(1)->Name, "P");

    // A name that came with a tab from a file is kept when other fields change.
    ui.Clear();
    s->Name = tab;
    fields = Fields(*s);
    fields.BorderWidth = "5";
    // The name equals the stored one, so it passes despite its tab.
    EXPECT_TRUE(editor.UpdateSystem(*s, fields));
    EXPECT_EQ(s->Name, tab);
    EXPECT_TRUE(ui.Texts().empty());
}

TEST_F(EditorTest, CurbEndsNeedTwoNamesAndAMainLengthOfOne)
{
    TTrackSystem* s = System("A");
    struct Case {
        TTrackSystemEditor::TCurbEndTexts texts;
        bool valid;
    };
    // The two names must differ and must not be empty. 0.5 rounds half to even to 0 and fails the
    // main length, and 1,5 fails for its comma. The start length 12.5 rounds to 12.
    const Case cases[] = {{{"End", "End", "0", "10", 0}, false},
                          {{"L", "R", "0", "0.5", 0}, false},
                          {{"L", "R", "0", "1,5", 0}, false},
                          {{"L", "", "0", "10", 0}, false},
                          {{"L", "R", "12.5", "40", 0}, true}};
    for (const Case& c : cases) {
        ui.Clear();
        EXPECT_EQ(editor.EnableCurbEnds(*s, c.texts, false), c.valid) << c.texts.MainLength;
        EXPECT_EQ(s->LeftCurbEnd != nullptr, c.valid);
        if (!c.valid) {
            EXPECT_EQ(ui.Texts(), std::vector<std::string>{M("ManageTrackSystemsDlg", "InputInvalid")});
        }
    }
    EXPECT_EQ(s->CurbEndStartLength, 12);
    EXPECT_EQ(s->CurbEndMainLength, 40);
    // CurbEndType comes from the last field, 0.
    EXPECT_EQ(s->CurbEndType, 0);
    EXPECT_EQ(s->RightCurbEnd->Name, "R");

    const int pack = editor.AddPack(*s, "P", "1", false);
    editor.AddToPack(*s->GetPack(pack), s->RightCurbEnd->Id, true);
    ui.Answer(ModalResult::No);
    // A curb end in a pack makes removal ask, and No keeps both ends.
    EXPECT_FALSE(editor.RemoveCurbEnds(*s));
    EXPECT_NE(s->LeftCurbEnd, nullptr);
    EXPECT_TRUE(editor.RemoveCurbEnds(*s));
    EXPECT_EQ(s->LeftCurbEnd, nullptr);
    EXPECT_EQ(s->RightCurbEnd, nullptr);
    // Removal also takes the curb ends out of the pack.
    EXPECT_EQ(s->GetPack(pack)->CurbCount(), 0);
}

TEST_F(EditorTest, StarterSetLimitsAreRefusedWithAMessage)
{
    TTrackSystem* s = System("A");
    // Pack numbers run from 1 to kMaxPacks, and 0 means refused.
    for (int i = 1; i <= kMaxPacks; ++i)
        ASSERT_EQ(editor.AddPack(*s, "P" + std::to_string(i), "0", false), i);
    EXPECT_EQ(editor.AddPack(*s, "One more", "0", false), 0);
    EXPECT_EQ(ui.messages.size(), 1u);
    // "P1" exists, so RecExists appears. The price "1,5" fails because a price takes a decimal
    // point only.
    EXPECT_EQ(editor.AddPack(*s, "P1", "0", false), 0);
    EXPECT_EQ(ui.Texts().back(), M("Cars", "RecExists"));
    EXPECT_EQ(editor.AddPack(*s, "Q", "1,5", false), 0);
    EXPECT_EQ(ui.Texts().back(), M("ManageTrackSystemsDlg", "InputInvalid"));

    TTrackPack& pack = *s->GetPack(1);
    // Distinct ids fill every entry, so the new id 200 is refused.
    for (int i = 0; i < kMaxPackEntries; ++i)
        ASSERT_TRUE(editor.AddToPack(pack, static_cast<uint8_t>(i), false));
    ui.Clear();
    EXPECT_FALSE(editor.AddToPack(pack, 200, false));
    EXPECT_EQ(pack.SectionCount(), kMaxPackEntries);
    // Id 0 is already in at quantity 1. Raising it to kMaxPackQuantity works, and one more is
    // refused. Only the two refusals add messages.
    for (int i = 1; i < kMaxPackQuantity; ++i)
        ASSERT_TRUE(editor.AddToPack(pack, 0, false));
    EXPECT_FALSE(editor.AddToPack(pack, 0, false));
    EXPECT_EQ(pack.SectionQuantity(1), kMaxPackQuantity);
    EXPECT_EQ(ui.messages.size(), 2u);
}

TEST_F(EditorTest, RemoveOneOnALineAfterTheSectionsLowersTheCurb)
{
    TTrackSystem* s = System("A");
    const uint8_t border = Kind(*s, "CurbsStraights", "Border", {"180"});
    const int n = editor.AddPack(*s, "P", "0", false);
    TTrackPack& pack = *s->GetPack(n);
    for (uint8_t id : {straight, curve})
        editor.AddToPack(pack, id, false);
    editor.AddToPack(pack, border, true);
    editor.AddToPack(pack, border, true);
    // Sections are listed before curbs, each with its quantity.
    EXPECT_EQ(TTrackSystemEditor::PackLines(*s, pack),
              (std::vector<std::string>{"1 x A straight", "1 x A curve", "2 x Border"}));
    editor.RemoveOneFromPack(pack, 3);
    EXPECT_EQ(pack.CurbQuantity(1), 1);
    // Removes the straight's line altogether.
    editor.RemoveAllFromPack(pack, 1);
    EXPECT_EQ(TTrackSystemEditor::PackLines(*s, pack), (std::vector<std::string>{"1 x A curve", "1 x Border"}));
}

TEST_F(EditorTest, ReportHasItsHeaderAndColumnsAndOneRowPerKind)
{
    // Added directly to the list, so it has no kinds and the report has no rows.
    TTrackSystem* s = TrackSystems().AddSystem({"Empty", 198, 99, 100, 795, 30.0f, 0, 139, 0, 24});
    TGenericReport empty(ReportOutput::Printer, "");
    editor.FillReport(empty);
    // The header and the column count are fixed even with no rows, and rows then come one per
    // kind.
    EXPECT_EQ(empty.Header.size(), 2u);
    EXPECT_EQ(empty.ColumnCount(), 13);
    EXPECT_EQ(empty.RowCount(), 0);

    Kind(*s, "Curves", "C", {"99", "8"});
    Kind(*s, "CurbsCurves", "Inner", {"8", "0"});
    TGenericReport report(ReportOutput::Printer, "");
    editor.FillReport(report);
    ASSERT_EQ(report.RowCount(), 2);
    // Columns and rows count from 1: row 1 is the curve and row 2 the inner curb.
    EXPECT_EQ(report.Column(3).CellText(1), "");          // no length for a curve
    EXPECT_EQ(report.Column(6).CellText(1), "8");
    EXPECT_EQ(report.Column(7).CellText(1), "398");   // 397.5 rounded half to even, not cut to 397
    EXPECT_EQ(report.Column(13).CellText(2), M("LapTableInfoDlg", "Yes"));
}

} // namespace TrackSystemEditorTest
} // namespace kv
