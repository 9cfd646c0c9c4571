#include "library/TrackLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/FileRead.h"
#include "core/KVGlobals.h"
#include "core/SafeFile.h"
#include "model/ModelBytes.h"
#include "model/ModelFixture.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "support/TempDir.h"

namespace kv {
namespace TrackLibraryTest {

using test::ByteBuilder;

constexpr uint32_t kF30 = 0x41F00000;   // 30.0
constexpr uint32_t kF270 = 0x43870000;  // 270.0
// The first kind of a system gets id 0.
constexpr uint8_t kStraight = 0;

// Answers rename prompts from a script; an empty script cancels.
class ScriptedRenames final : public ITrackLibraryImportUser {
public:
    bool RenameTrack(std::string& name) override
    {
        prompted.push_back(name);
        if (answers.empty())
            return false;
        name = answers.front();
        answers.pop_front();
        return true;
    }
    bool RenameSystem(std::string& name) override
    {
        systemPrompts.push_back(name);
        if (systemAnswers.empty())
            return false;
        name = systemAnswers.front();
        systemAnswers.pop_front();
        return true;
    }
    std::deque<std::string> answers;
    std::vector<std::string> prompted;
    std::deque<std::string> systemAnswers;
    std::vector<std::string> systemPrompts;
};

class TrackLibraryTest : public test::ModelTest {
protected:
    TrackLibraryTest() : tracks(&systems) {}
    void SetUp() override
    {
        ModelTest::SetUp();
        msgs.Set("Main", "NoMoreTracks", "NoMoreTracks");
        msgs.Set("EditTrackDlg", "TrackExists", "TrackExists");
        msgs.Set("Tracks", "NoAddTracks", "NoAddTracks");
        KVGlobals() = TKVGlobals{};
        tracks.AddTrack("Default-Track", 2);
    }
    ~TrackLibraryTest() override { KVGlobals() = TKVGlobals{}; }

    // A system of one straight of 345 (dimensions 198/99/795/30 unless given).
    TTrackSystem* System(TTrackSystems& in, const std::string& name, int32_t scale = 24, int32_t width = 198)
    {
        TTrackSystem* s = in.AddSystem({name, width, 99, 100, 795, 30.0f, 0, 139, 1, scale});
        EXPECT_EQ(AddKind(*s, SectionKind::Straight, 0, 1, 345, "S")->Id, kStraight);
        return s;
    }
    // The record of such a system with the given id, first style only.
    static ByteBuilder SystemBytes(const std::string& name, uint8_t id, int32_t scale = 24, int32_t width = 198)
    {
        ByteBuilder b;
        b.S(name).I(width).I(99).I(100).I(795).F(kF30).B(id).I(0).I(139).B(1).I(scale);
        // The straight: its name, its id, its system's id, then its values.
        b.B(1).S("S").B(kStraight).B(id).I(345).I(345).I(345).I(399).B(1).B(1).B(1).B(0)
            .I(width).I(width).I(99).I(99).I(0).Bool(false).Add(test::SectionDefaultStyleBytes());
        for (int i = 1; i < 24; ++i)
            b.B(0);   // the other section lists
        for (int i = 0; i < 11; ++i)
            b.B(0);   // curb lists
        b.B(0).B(0);  // no curb ends
        b.B(0);       // no starter sets
        return b;
    }
    // A placed piece: system, kind, curbs, curb ends, fences, direction,
    // power terminal, additional feeds, priority.
    static ByteBuilder Piece(uint8_t system, int32_t kind)
    {
        return ByteBuilder().B(system).I(kind).Bool(false).Bool(false)
            .Bool(false).Bool(false).Bool(false).Bool(false)
            .Bool(false).Bool(false).Bool(false).B(3).B(0).B(4);
    }
    static ByteBuilder LayoutHeader(int32_t pieces, bool withStart)
    {
        ByteBuilder b;
        b.I(pieces).B(2).Bool(true).F(kF270).I(1200).I(800);
        if (withStart)
            b.I(-5).I(7);
        return b;
    }
    TTrack& AddTrack(const std::string& name, const TTrackSystem& s, int pieces)
    {
        TTrack* t = tracks.AddTrack(name, 2);
        t->Layout.SpaceWidth = 1200;
        t->Layout.SpaceHeight = 800;
        t->Layout.StartX = -5;
        t->Layout.StartY = 7;
        for (int i = 0; i < pieces; ++i) {
            TTrackLayoutSection* p = t->Layout.AddSectionToTrack(1, s.Id, 4, false, false, false, false, false, kStraight);
            p->PowerTerminal = 3;
            p->AddPower = 0;
        }
        return *t;
    }
    std::vector<uint8_t> Written(const std::vector<int32_t>& indexes, bool includeSystems)
    {
        return test::Written([&](TBBuffer& b) { WriteTrackLibrary(b, tracks, systems, indexes, includeSystems); });
    }
    TTrackLibraryImportResult Import(const std::vector<uint8_t>& bytes, std::vector<bool> selected = {},
                                     const TTrackSystem* target = nullptr)
    {
        if (selected.empty())
            selected.assign(kMaxLibraryTracks, true);
        return ImportTrackLibrary(bytes, tracks, systems, TEStyles(), selected, target, renames);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        tracks.GetNames(names);
        return names;
    }
    std::vector<std::pair<int, int>> Pieces(int32_t track) const
    {
        std::vector<std::pair<int, int>> v;
        const TTrackLayoutSectionList& l = tracks.Items(track).Layout.Track1();
        for (int i = 1; i <= l.GetCount(); ++i)
            v.emplace_back(l.GetSection(i)->SystemId, l.GetSection(i)->SectionId);
        return v;
    }

    TTrackSystems systems;
    TTracks tracks;
    ScriptedRenames renames;
};

// ---- writing -------------------------------------------------------------------

TEST_F(TrackLibraryTest, LibraryWithSystemsFromTheFieldList)
{
    TTrackSystem* m = System(systems, "M");
    AddTrack("Oval", *m, 2);
    const ByteBuilder golden = ByteBuilder().S("010003").Bool(true).B(1)
        .S("Oval").B(1).Add(SystemBytes("M", 0))
        .Add(LayoutHeader(2, true)).Add(Piece(0, kStraight)).Add(Piece(0, kStraight));
    EXPECT_EQ(Written({2}, true), golden.V());
}

TEST_F(TrackLibraryTest, RunListsUseTheLayoutsOwnSystemScale)
{
    // The program-wide scale is set for every track, but a run list must
    // carry the layout's own scale: two straights of 345 at 24 = 16560.
    KVGlobals().UseScaleForAllTracks = true;
    KVGlobals().Scale = 32;
    TTrackSystem* m = System(systems, "M", 24);
    AddTrack("Oval", *m, 2);
    const ByteBuilder golden = ByteBuilder().S("010003").Bool(false).B(1)
        .S("Oval").B(2).Bool(true).B(1).I(2 * 345 * 24).B(0).B(0).B(0).B(0);
    EXPECT_EQ(Written({2}, false), golden.V());
}

TEST_F(TrackLibraryTest, LengthBeyondThirtyTwoBitsRefusesTheSaveAndKeepsTheFile)
{
    TTrackSystem* huge = System(systems, "Huge", 10'000'000);
    AddTrack("Long", *huge, 1);
    test::TempDir dir;
    const std::string file = dir.File("long.KTL");
    WriteFileBytes(file, {1, 2, 3});
    EXPECT_THROW(SaveTrackLibraryFile(file, tracks, systems, {2}, false), EOverflowError);
    EXPECT_EQ(ReadFileBytes(file), (std::vector<uint8_t>{1, 2, 3}));
    // With its systems the same track saves.
    SaveTrackLibraryFile(file, tracks, systems, {2}, true);
    EXPECT_EQ(ReadFileBytes(file), Written({2}, true));
}

TEST_F(TrackLibraryTest, NoTrackOrMoreThan250AreRefused)
{
    EXPECT_THROW(Written({}, true), ERangeError);
    EXPECT_THROW(Written(std::vector<int32_t>(251, 1), true), ERangeError);
}

// ---- reading every version -------------------------------------------------------

TEST_F(TrackLibraryTest, EveryAcceptedVersionReadsItsOwnForm)
{
    System(systems, "M");
    const TTrackSystem* target = systems.GetSystem(0);
    const ByteBuilder runList = ByteBuilder().S("Runs").B(2).Bool(true).B(1).I(2 * 345 * 24).B(0).B(0).B(0).B(0);
    struct Case {
        const char* version;
        bool withFlag;
        bool withSystems;
        bool startPoint;
    };
    const Case cases[] = {
        {"010000", false, false, false}, {"010001", true, true, false}, {"010002", true, true, false},
        {"010003", true, true, true},    {"020001", true, true, true},  {"010003", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + (c.withSystems ? " with systems" : " run list"));
        ByteBuilder file;
        file.S(c.version);
        if (c.withFlag)
            file.Bool(c.withSystems);
        file.B(1);
        if (c.withSystems)
            file.S("Lib").B(1).Add(SystemBytes("M", 7)).Add(LayoutHeader(2, c.startPoint))
                .Add(Piece(7, kStraight)).Add(Piece(7, kStraight));
        else
            file.Add(runList);
        const TTrackLibraryScan scan = ScanTrackLibrary(file.V(), systems, target, TEStyles().GetCount());
        EXPECT_EQ(scan.IncludeSystems, c.withSystems);
        ASSERT_EQ(scan.Names, std::vector<std::string>{c.withSystems ? "Lib" : "Runs"});

        if (c.withSystems)
            ui.Choose(0);  // the fitting system "M"
        const TTrackLibraryImportResult r = Import(file.V(), {}, target);
        ASSERT_EQ(r.TracksAdded, 1);
        const TTrack& t = tracks.Items(tracks.Count());
        EXPECT_EQ(Pieces(tracks.Count()), (std::vector<std::pair<int, int>>{{0, kStraight}, {0, kStraight}}));
        if (c.withSystems) {
            EXPECT_EQ(t.Layout.StartX, c.startPoint ? -5 : 0);
            EXPECT_EQ(t.Layout.StartY, c.startPoint ? 7 : 0);
        }
        EXPECT_EQ(systems.GetCount(), 1);  // the fitting one was chosen
        tracks.Delete(tracks.Count());
    }
}

TEST_F(TrackLibraryTest, UnknownVersionIsRefused)
{
    const ByteBuilder file = ByteBuilder().S("010004").Bool(false).B(1);
    EXPECT_THROW(Import(file.V()), EReadError);
    EXPECT_EQ(tracks.Count(), 1);
}

TEST_F(TrackLibraryTest, RunListLibraryWithoutTargetIsRefused)
{
    const ByteBuilder file = ByteBuilder().S("010003").Bool(false).B(1)
        .S("Runs").B(2).Bool(true).B(1).I(345 * 24).B(0).B(0).B(0).B(0);
    EXPECT_THROW(Import(file.V()), ERangeError);
    EXPECT_EQ(tracks.Count(), 1);
}

// ---- round trips -----------------------------------------------------------------

TEST_F(TrackLibraryTest, RoundTripWithSystemsIntoAnotherInstallation)
{
    TTrackSystem* m = System(systems, "M");
    AddTrack("Oval", *m, 3);
    AddTrack("Eight", *m, 1);
    const std::vector<uint8_t> bytes = Written({2, 3}, true);

    // Another installation: no fitting system, so "M" joins under id 0.
    TTrackSystems other;
    TTracks otherTracks(&other);
    otherTracks.AddTrack("Default-Track", 2);
    ui.Choose(0);
    const TTrackLibraryImportResult r =
        ImportTrackLibrary(bytes, otherTracks, other, TEStyles(), {true, true}, nullptr, renames);
    EXPECT_EQ(r.TracksAdded, 2);
    EXPECT_EQ(r.SystemsAdded, 1);  // the second entry finds the first one's system fitting
    ASSERT_EQ(other.GetCount(), 1);
    EXPECT_EQ(other.GetSystem(0)->Name, "M");
    EXPECT_EQ(otherTracks.Items(2).Layout.Track1().GetCount(), 3);
    EXPECT_EQ(ui.choicesOffered.size(), 1u);  // asked for the second entry only
}

TEST_F(TrackLibraryTest, RoundTripWithoutSystemsRebuildsWithTheChosenTargetScale)
{
    TTrackSystem* m = System(systems, "M", 24);
    AddTrack("Oval", *m, 2);
    const std::vector<uint8_t> bytes = Written({2}, false);
    renames.answers = {"Oval2"};
    // A target at half the scale with a straight twice as long: 2 x 345 x 24
    // read at scale 12 is 1380 mm, two of its 690 pieces.
    TTrackSystem* half = systems.AddSystem({"Half", 198, 99, 100, 795, 30.0f, 0, 139, 1, 12});
    const uint8_t longStraight = AddKind(*half, SectionKind::Straight, 0, 1, 690, "S690")->Id;
    ASSERT_EQ(Import(bytes, {true}, half).TracksAdded, 1);
    EXPECT_EQ(Pieces(3), (std::vector<std::pair<int, int>>{{half->Id, longStraight}, {half->Id, longStraight}}));
    EXPECT_EQ(tracks.Items(3).Name, "Oval2");
    EXPECT_EQ(renames.prompted, std::vector<std::string>{"Oval"});
}

// ---- system remap ----------------------------------------------------------------

TEST_F(TrackLibraryTest, CrossingIdsMoveEachPieceOnce)
{
    // Catalogue: "A" (id 0). File: system 0 fits nothing (joins as new and
    // takes id 1, the lowest free), system 1 fits "A" (chosen). Moving system
    // 0 to 1 first and then 1 to 0 would pull the first piece along.
    TTrackSystem* a = System(systems, "A");
    const uint8_t aStraight = kStraight;
    const ByteBuilder file = ByteBuilder().S("010003").Bool(true).B(1)
        .S("Cross").B(2).Add(SystemBytes("Wide", 0, 24, 300)).Add(SystemBytes("A-like", 1))
        .Add(LayoutHeader(2, true)).Add(Piece(0, kStraight)).Add(Piece(1, kStraight));
    ui.Choose(0);
    ASSERT_EQ(Import(file.V()).TracksAdded, 1);
    ASSERT_EQ(systems.GetCount(), 2);
    const TTrackSystem* wide = systems.GetSystem(1);
    EXPECT_EQ(wide->Name, "Wide");
    EXPECT_EQ(wide->Id, 1);
    EXPECT_EQ(systems.FindById(1), wide);
    EXPECT_EQ(Pieces(2), (std::vector<std::pair<int, int>>{{1, kStraight}, {a->Id, aStraight}}));
}

TEST_F(TrackLibraryTest, CancelInTheChoiceAddsTheReadSystem)
{
    System(systems, "A");
    const ByteBuilder file = ByteBuilder().S("010003").Bool(true).B(1)
        .S("T").B(1).Add(SystemBytes("A-like", 0)).Add(LayoutHeader(1, true)).Add(Piece(0, kStraight));
    ui.Choose(-1);
    ASSERT_EQ(Import(file.V()).SystemsAdded, 1);
    EXPECT_EQ(Pieces(2), (std::vector<std::pair<int, int>>{{1, kStraight}}));
    EXPECT_EQ(systems.GetSystem(1)->Name, "A-like");
}

TEST_F(TrackLibraryTest, ChosenSystemWithoutTheKindKeepsTheReadSystem)
{
    // "A" fits by its dimensions but has a curve only: the straight has no
    // counterpart, so the read system stays, as a new one.
    TTrackSystem* a = systems.AddSystem({"A", 198, 99, 100, 795, 30.0f, 0, 139, 1, 24});
    AddKind(*a, SectionKind::Curve, 1, 8, 0, "C");
    const ByteBuilder file = ByteBuilder().S("010003").Bool(true).B(1)
        .S("T").B(1).Add(SystemBytes("M", 0)).Add(LayoutHeader(1, true)).Add(Piece(0, kStraight));
    ui.Choose(0);
    ASSERT_EQ(Import(file.V()).TracksAdded, 1);
    ASSERT_EQ(systems.GetCount(), 2);
    EXPECT_EQ(Pieces(2), (std::vector<std::pair<int, int>>{{1, kStraight}}));
    EXPECT_EQ(systems.FindById(1)->Name, "M");
}

// A system that joins as new never brings a second system of one name:
// whether it fits nothing or Cancel was answered at the choice, a taken
// name is asked anew until it is free; a cancelled question drops the
// entry, and a system of it that had joined before goes again.
TEST_F(TrackLibraryTest, ASystemJoiningUnderATakenNameIsNamedAnewOrTheEntryIsDropped)
{
    struct Case {
        const char* name;
        int32_t width;                       // 198 fits "A", 300 fits nothing
        bool choice;                         // the fitting choice is asked (and cancelled)
        std::deque<std::string> answers;     // typed in turn; none left: Cancel
        std::vector<std::string> prompted;
        std::vector<std::string> after;      // the catalogue's names afterwards
    };
    const Case cases[] = {
        {"Cancel at the choice", 198, true, {"B", "A 2"}, {"A", "B"}, {"A", "B", "A 2"}},
        {"fits nothing", 300, false, {"A wide"}, {"A"}, {"A", "B", "A wide"}},
        {"cancelled", 198, true, {}, {"A"}, {"A", "B"}},
        {"cancelled after another system joined", 300, false, {}, {"A"}, {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (systems.GetCount() > 0)
            systems.DeleteAt(0);
        while (tracks.Count() > 1)
            tracks.Delete(tracks.Count());
        System(systems, "A");
        System(systems, "B", 24, 250);
        ByteBuilder file = ByteBuilder().S("010003").Bool(true).B(1).S("T");
        const bool two = std::string(c.name).find("another") != std::string::npos;
        file.B(two ? 2 : 1);
        if (two)
            file.Add(SystemBytes("Narrow", 1, 24, 120));
        file.Add(SystemBytes("A", 0, 24, c.width)).Add(LayoutHeader(1, true)).Add(Piece(0, kStraight));
        if (c.choice)
            ui.Choose(-1);
        renames.systemAnswers = c.answers;
        renames.systemPrompts.clear();
        const TTrackLibraryImportResult r = Import(file.V());
        EXPECT_EQ(renames.systemPrompts, c.prompted);
        std::vector<std::string> names;
        systems.FillNameList(names);
        EXPECT_EQ(names, c.after);
        const bool added = c.after.size() == 3;
        EXPECT_EQ(r.TracksAdded, added ? 1 : 0);
        EXPECT_EQ(r.SystemsAdded, added ? 1 : 0);
        EXPECT_EQ(tracks.Count(), added ? 2 : 1);
        if (added) {
            EXPECT_EQ(Pieces(2), (std::vector<std::pair<int, int>>{{systems.FindByName(c.after[2])->Id, kStraight}}));
        }
    }
}

TEST_F(TrackLibraryTest, PieceOfASystemTheEntryDoesNotCarryIsRefused)
{
    System(systems, "A");
    const ByteBuilder file = ByteBuilder().S("010003").Bool(true).B(1)
        .S("T").B(1).Add(SystemBytes("M", 0)).Add(LayoutHeader(1, true)).Add(Piece(5, kStraight));
    EXPECT_THROW(Import(file.V()), EReadError);
    EXPECT_EQ(tracks.Count(), 1);
    EXPECT_EQ(systems.GetCount(), 1);
}

// ---- names, selection and the full list ------------------------------------------

TEST_F(TrackLibraryTest, TakenNamesPromptUntilFreeAndCancelDropsOnlyThatEntry)
{
    TTrackSystem* m = System(systems, "M");
    AddTrack("Oval", *m, 1);
    AddTrack("Oval2", *m, 1);
    AddTrack("Eight", *m, 1);
    const std::vector<uint8_t> bytes = Written({2, 4, 3}, true);  // Oval, Eight, Oval2
    renames.answers = {"Oval2", "Oval3", "Eight2"};
    ui.Choose(0);
    ui.Choose(0);
    const TTrackLibraryImportResult r = Import(bytes, {true, true, false});
    EXPECT_EQ(r.TracksAdded, 2);
    EXPECT_EQ(renames.prompted, (std::vector<std::string>{"Oval", "Oval2", "Eight"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Default-Track", "Oval", "Oval2", "Eight", "Oval3", "Eight2"}));

    renames.answers.clear();  // Cancel
    renames.prompted.clear();
    EXPECT_EQ(Import(bytes, {true, true, true}).TracksAdded, 0);
    EXPECT_EQ(renames.prompted.size(), 3u);
    EXPECT_EQ(tracks.Count(), 6);
}

// A name that could not have been typed is not taken in as read: the user
// is told and names the track, starting from the name without its controls.
TEST_F(TrackLibraryTest, ReadNamesWithControlCharactersAreRenamedBeforeTheyJoin)
{
    msgs.Set("MasterData", "ControlCharacters", "ControlCharacters");
    TTrackSystem* m = System(systems, "M");
    for (bool withSystems : {true, false}) {
        AddTrack("Club\tRing", *m, 1);
        AddTrack("Oval", *m, 1);
        const std::vector<uint8_t> bytes = Written({2, 3}, withSystems);
        tracks.Delete(3);
        tracks.Delete(2);
        ui.Clear();
        renames.prompted.clear();
        renames.answers = {"Club Ring"};
        if (withSystems) {
            ui.Choose(0);
            ui.Choose(0);
        }
        const TTrackLibraryImportResult r = Import(bytes, {}, withSystems ? nullptr : m);
        EXPECT_EQ(r.TracksAdded, 2) << withSystems;
        EXPECT_EQ(renames.prompted, std::vector<std::string>{"ClubRing"}) << withSystems;
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"ControlCharacters"}) << withSystems;
        EXPECT_EQ(Names(), (std::vector<std::string>{"Default-Track", "Club Ring", "Oval"})) << withSystems;
        // Cancel leaves that entry out; the rest comes in.
        tracks.Delete(3);
        tracks.Delete(2);
        renames.answers.clear();
        if (withSystems)
            ui.Choose(0);
        EXPECT_EQ(Import(bytes, {}, withSystems ? nullptr : m).TracksAdded, 1) << withSystems;
        EXPECT_EQ(Names(), (std::vector<std::string>{"Default-Track", "Oval"})) << withSystems;
        tracks.Delete(2);
    }
}

TEST_F(TrackLibraryTest, FullListStopsWithNoMoreTracksAndKeepsWhatWasAdded)
{
    TTrackSystem* m = System(systems, "M");
    AddTrack("A", *m, 1);
    AddTrack("B", *m, 1);
    const std::vector<uint8_t> bytes = Written({2, 3}, true);
    while (tracks.Count() < kMaxTracks - 1)
        tracks.AddTrack("Fill" + std::to_string(tracks.Count()), 2);
    renames.answers = {"A1", "B1"};
    ui.Choose(0);
    const TTrackLibraryImportResult r = Import(bytes);
    EXPECT_TRUE(r.ListFull);
    EXPECT_EQ(r.TracksAdded, 1);
    EXPECT_EQ(tracks.Count(), kMaxTracks);
    EXPECT_EQ(tracks.Items(kMaxTracks).Name, "A1");
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"NoMoreTracks"});
}

TEST_F(TrackLibraryTest, ImportStoresTheSpaceTheNewTrackNeeds)
{
    TTrackSystem* m = System(systems, "M");
    AddTrack("Oval", *m, 2);
    const std::vector<uint8_t> bytes = Written({2}, true);
    renames.answers = {"Copy"};
    ui.Choose(0);
    ASSERT_EQ(Import(bytes).TracksAdded, 1);
    // Two straights of 345 in a row: 690 long, as the track manager shows it.
    const TTrackLayout& l = tracks.Items(3).Layout;
    const TLayoutMeasure measure = MeasureLayout(l, systems, MeasureOptionsOf(KVGlobals()));
    EXPECT_EQ(std::max(measure.SpaceWidth, measure.SpaceHeight), 690);
    EXPECT_EQ(l.SpaceWidth, measure.SpaceWidth);
    EXPECT_EQ(l.SpaceHeight, measure.SpaceHeight);
    // The track it came from was not touched.
    EXPECT_FLOAT_EQ(tracks.Items(2).Layout.Track1().GetSection(2)->EndX, 0.0f);
}

// ---- damaged files ---------------------------------------------------------------

TEST_F(TrackLibraryTest, LibraryCutAnywhereChangesNothing)
{
    TTrackSystem* m = System(systems, "M");
    AddTrack("Oval", *m, 2);
    const TTrackSystem* target = m;
    for (bool withSystems : {true, false}) {
        const std::vector<uint8_t> whole = Written({2, 2}, withSystems);
        for (size_t n = 0; n < whole.size(); ++n) {
            SCOPED_TRACE(n);
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(n));
            EXPECT_THROW(Import(cut, {}, target), EReadError);
            ASSERT_EQ(tracks.Count(), 2);
            ASSERT_EQ(systems.GetCount(), 1);
        }
    }
    EXPECT_TRUE(renames.prompted.empty());
}

// A library whose system carries a looping of extreme length and diameter,
// laid from a start far out: its geometry leaves the coordinate range and
// is refused before any sum wraps round (the sanitizer build would stop),
// and the import takes back the system and track it had added.
TEST_F(TrackLibraryTest, LoopingBeyondTheCoordinateRangeIsRefusedAndTakenBack)
{
    TTrackSystem* m = System(systems, "M");
    TSectionKindValues v;
    v.Name = "Loop";
    v.Kind = SectionKind::Looping;
    v.PiecesPer180 = 1;
    v.Length = INT32_MIN;
    v.Diameter = INT32_MAX;
    v.LaneSpacing = m->LaneSpacing;
    const uint8_t loop = m->AddTrackSectionKind(v)->Id;
    TTrack* far = tracks.AddTrack("Far", 2);
    far->Layout.StartX = far->Layout.StartY = -1073741760;
    far->Layout.StartAngle = 180;
    far->Layout.AddSectionToTrack(1, m->Id, 0, true, false, false, false, false, loop);
    const std::vector<uint8_t> bytes = Written({2}, true);
    tracks.Delete(2);
    systems.DeleteAt(0);
    systems.ClearIdCache();
    EXPECT_THROW(Import(bytes), EOverflowError);
    EXPECT_EQ(Names(), std::vector<std::string>{"Default-Track"});
    EXPECT_EQ(systems.GetCount(), 0);
}

TEST_F(TrackLibraryTest, TrackCountOutsideOneTo250IsRefused)
{
    for (uint8_t count : {0, 251}) {
        const ByteBuilder file = ByteBuilder().S("010003").Bool(true).B(count);
        EXPECT_THROW(Import(file.V()), EReadError);
    }
}

} // namespace TrackLibraryTest
} // namespace kv
