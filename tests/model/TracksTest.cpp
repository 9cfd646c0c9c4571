/*
 * Tests the track list: the rules for adding and naming tracks, the scale each track reports, the
 * fix-ups when catalogue systems or kinds change, the renumbering of master-data indexes, reading
 * and writing every stored record form, and the track-library entries. The fixture owns a system
 * list and a TTracks bound to it. It maps each message key the list can show to its own key, so
 * ui.Texts() can be compared with key names. Index 1 of the list is treated as the default track
 * throughout: most fix-ups and used-checks pass over it.
 */
#include "model/Tracks.h"

#include <gtest/gtest.h>

#include "ModelBytes.h"
#include "ModelFixture.h"
#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/KVGlobals.h"
#include "model/TrackSystems.h"

namespace kv {
namespace TracksTest {

using test::ByteBuilder;
using test::Written;

constexpr uint32_t k270 = 0x43870000;   // 270.0 as a single
constexpr uint32_t k180 = 0x43340000;   // 180.0 as a single

class TracksTest : public test::ModelTest {
protected:
    // systems is declared before tracks, so it is constructed before TTracks receives its address.
    TracksTest() : tracks(&systems)
    {
        msgs.Set("EditTrackDlg", "TrackExists", "TrackExists");
        msgs.Set("Tracks", "NoAddTracks", "NoAddTracks");
        // Mapping this key to "Default-Track" is what lets AddRules check the default track's
        // name.
        msgs.Set("ChampionshipsDlg", "Default", "Default-Track");
    }

    // A system of one straight (180) and one curve class (8 pieces per 180).
    TTrackSystem* System(const std::string& name, int32_t scale = 24)
    {
        // Each call adds one more system and overwrites straight and curve with the new system's
        // kind ids, so a test that needs an earlier system's ids copies them first (as aCurve
        // does).
        TTrackSystem* s = systems.AddSystem({name, 198, 99, 100, 795, 30.0f, 0, 139, 0, scale});
        straight = AddKind(*s, SectionKind::Straight, 0, 1, 180, name + " straight")->Id;
        curve = AddKind(*s, SectionKind::Curve, 1, 8, 0, name + " curve")->Id;
        return s;
    }

    static void AddPiece(TTrack& t, uint8_t systemId, uint8_t sectionId)
    {
        // Appends to chain 1 with every boolean option off; the order of the arguments follows the
        // call in TrackMoveTest.
        t.Layout.AddSectionToTrack(1, systemId, 0, false, false, false, false, false, sectionId);
    }

    TFastLap Lap(uint8_t driver, int32_t time = 1000)
    {
        // A fast lap on lane 1 for the given driver; the lane tests overwrite Lane afterwards.
        TFastLap r;
        r.LapTime = time;
        r.Material.Driver = driver;
        r.Lane = 1;
        return r;
    }

    TTrackSystems systems;
    TTracks tracks;
    uint8_t straight = 0;
    uint8_t curve = 0;
};

// --- Adding ----------------------------------------------------------------

TEST_F(TracksTest, AddRules)
{
    // The list is empty here, so the default track takes index 1 and each later track starts at 2.
    ASSERT_NE(tracks.AddDefaultTrack(), nullptr);
    EXPECT_EQ(tracks.Items(1).Name, "Default-Track");
    EXPECT_EQ(tracks.Items(1).Lanes, 2);
    EXPECT_EQ(tracks.Items(1).Layout.Lanes, 2);
    EXPECT_TRUE(tracks.Items(1).Layout.Side);
    EXPECT_FLOAT_EQ(tracks.Items(1).Layout.StartAngle, 270.0f);

    const std::string long45(45, 'L');
    struct Case {
        std::string name;
        bool added;
        std::string message;
    };
    // The 45-character name is kept cut to 40, so 40 L's plus "xyz" cuts to the same name and
    // clashes. "oval" and "Oval" both go in because names compare case-sensitively. A second
    // "Oval" clashes.
    for (const Case& c : {Case{long45, true, ""}, Case{std::string(40, 'L') + "xyz", false, "TrackExists"},
                          Case{"oval", true, ""}, Case{"Oval", true, ""}, Case{"Oval", false, "TrackExists"}}) {
        ui.Clear();
        TTrack* t = tracks.AddTrack(c.name, 4);
        EXPECT_EQ(t != nullptr, c.added) << c.name;
        EXPECT_EQ(ui.Texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.name;
    }
    EXPECT_EQ(tracks.Items(2).Name, std::string(40, 'L'));
    EXPECT_EQ(tracks.Items(2).Layout.Lanes, 2);   // the layout keeps 2 whatever Lanes says
    EXPECT_EQ(tracks.FindByName("oval"), 3);
    EXPECT_EQ(tracks.FindByName("OVAL"), 0);
    // The name is cut before it is compared, so the uncut 45-character name still counts as taken.
    EXPECT_FALSE(tracks.IsNameFree(long45));
}

TEST_F(TracksTest, AFullListNamesATakenNameFirst)
{
    // kMaxTracks is 250 here, as the final Count check shows.
    for (int k = 1; k <= kMaxTracks; ++k)
        ASSERT_NE(tracks.AddTrack("T" + std::to_string(k), 2), nullptr);
    ui.Clear();
    // The name clash is reported even on a full list, so the duplicate check runs before the
    // capacity check; only the new name gets NoAddTracks.
    EXPECT_EQ(tracks.AddTrack("T7", 2), nullptr);
    EXPECT_EQ(tracks.AddTrack("new", 2), nullptr);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"TrackExists", "NoAddTracks"}));
    EXPECT_EQ(tracks.Count(), 250);
}

TEST_F(TracksTest, ATrackNotInTheListHasIndexZero)
{
    tracks.AddTrack("A", 2);
    tracks.AddTrack("B", 2);
    TTrack stranger;
    // The lookup compares addresses, so an equal but separate track gives 0, the "not found" value
    // of the 1-based indexes.
    EXPECT_EQ(tracks.IndexOfTrack(&stranger), 0);
    EXPECT_EQ(tracks.IndexOfTrack(&tracks.Items(2)), 2);
}

TEST_F(TracksTest, LastUsedTrackPosition)
{
    const std::string saved = KVGlobals().LastUsedTrack;
    KVGlobals().LastUsedTrack = "B";
    // The answer is the 0-based position of the first matching name, and 0 when there is none, so
    // "first" and "absent" give the same result. The global is restored afterwards so that other
    // tests see the value they expect.
    EXPECT_EQ(TTracks::IndexOfLastUsedTrack({"A", "B", "B"}), 1);
    EXPECT_EQ(TTracks::IndexOfLastUsedTrack({"A", "C"}), 0);
    KVGlobals().LastUsedTrack = saved;
}

// --- Scale and catalogue plumbing --------------------------------------------

TEST_F(TracksTest, ScaleOfTheDefaultTrackIsAlwaysTheGlobalOne)
{
    const TTrackSystem* s = System("A", 24);
    for (int k = 1; k <= 3; ++k)
        tracks.AddTrack("T" + std::to_string(k), 2);
    AddPiece(tracks.Items(1), s->Id, straight);
    AddPiece(tracks.Items(2), s->Id, straight);
    // Track 1 reports the global scale, 32 in this fixture, even though its piece comes from a
    // scale-24 system; track 2 reports its system's 24.
    EXPECT_EQ(tracks.GetScale(1), 32);
    EXPECT_EQ(tracks.GetScale(2), 24);
    EXPECT_EQ(tracks.GetScale(3), 32);   // no pieces: the global scale
    KVGlobals().UseScaleForAllTracks = true;
    EXPECT_EQ(tracks.GetScale(2), 32);
    KVGlobals().UseScaleForAllTracks = false;
}

TEST_F(TracksTest, CatalogueFixUpsLeaveTheDefaultTrackAlone)
{
    const TTrackSystem* s = System("A");
    for (int k = 1; k <= 4; ++k) {
        TTrack* t = tracks.AddTrack("T" + std::to_string(k), 2);
        if (k != 3)
            AddPiece(*t, s->Id, curve);
        t->FastLaps.Append(Lap(1));
        t->Events.AddEvent();
    }
    EXPECT_TRUE(tracks.IsSectionUsed(s->Id, curve));
    EXPECT_TRUE(tracks.IsSystemUsed(s->Id));
    EXPECT_FALSE(tracks.IsSectionUsed(s->Id, straight));

    // Each track starts with one lap and one event, 2 records. T1 is the default track and T3 has
    // no curve, so both keep 2; T2 and T4 drop to 0.
    tracks.ClearRecordsUsingSection(s->Id, curve);
    std::vector<int32_t> laps;
    for (int i = 1; i <= 4; ++i)
        laps.push_back(tracks.Items(i).FastLaps.Count() + tracks.Items(i).Events.Count());
    EXPECT_EQ(laps, (std::vector<int32_t>{2, 0, 2, 0}));

    // This removes T2 and T4. After it no track counts as using the system, although the default
    // track still holds a curve of it.
    tracks.DeleteTracksUsingSystem(s->Id);
    std::vector<std::string> names;
    tracks.GetNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"T1", "T3"}));
    EXPECT_FALSE(tracks.IsSystemUsed(s->Id));
}

TEST_F(TracksTest, DeletingAKindClearsTheResultsOfTheTracksThatUsedIt)
{
    TTrackSystem* s = System("A");
    // A second kind in the same system; tracks 2 and 3 use both it and the straight.
    const uint8_t concave = AddKind(*s, SectionKind::Concave, straight, 1, 180, "dip")->Id;
    for (int k = 1; k <= 3; ++k) {
        TTrack* t = tracks.AddTrack("T" + std::to_string(k), 2);
        AddPiece(*t, s->Id, straight);
        if (k >= 2)
            AddPiece(*t, s->Id, concave);
        t->FastLaps.Append(Lap(1));
    }
    // The list hears about the deletion only while it is registered. It is removed again at once
    // so that the global observer list keeps no address of this fixture member once the test ends.
    CatalogueObservers().Add(&tracks);
    EXPECT_TRUE(s->DeleteSection(straight));
    CatalogueObservers().Remove(&tracks);
    // After the deletion no track counts as using the concave kind. Tracks 2 and 3 lose their
    // laps, and the default track keeps its one lap.
    EXPECT_FALSE(tracks.IsSectionUsed(s->Id, concave));
    EXPECT_EQ(tracks.Items(1).FastLaps.Count(), 1);
    EXPECT_EQ(tracks.Items(2).FastLaps.Count(), 0);
    EXPECT_EQ(tracks.Items(3).FastLaps.Count(), 0);
}

TEST_F(TracksTest, MovingToAFittingSystem)
{
    const TTrackSystem* a = System("A");
    const uint8_t aCurve = curve;
    // B is built with the same values as A under another name, so it is the one system that fits.
    // chosen is set to its id and nothing is asked.
    const TTrackSystem* b = System("B");
    for (int k = 1; k <= 3; ++k) {
        TTrack* t = tracks.AddTrack("T" + std::to_string(k), 2);
        if (k != 3)
            AddPiece(*t, a->Id, aCurve);
    }
    int32_t chosen = 99;
    EXPECT_TRUE(tracks.MoveTracksToFittingSystem(a->Id, chosen));
    EXPECT_EQ(chosen, b->Id);
    EXPECT_EQ(tracks.Items(2).Layout.Track1().GetSection(1)->SystemId, b->Id);
    EXPECT_EQ(tracks.Items(1).Layout.Track1().GetSection(1)->SystemId, a->Id);   // the Default-Track stays
    EXPECT_TRUE(ui.choicesOffered.empty());
}

TEST_F(TracksTest, SeveralFittingSystemsAskAndCancelChangesNothing)
{
    const TTrackSystem* a = System("A");
    const uint8_t aCurve = curve;
    System("B");
    System("C");
    tracks.AddTrack("T1", 2);
    AddPiece(*tracks.AddTrack("T2", 2), a->Id, aCurve);
    int32_t chosen = 99;
    // With two fitting systems the names are offered. No answer is given here, so the call returns
    // false, chosen keeps 99 and no piece is moved.
    EXPECT_FALSE(tracks.MoveTracksToFittingSystem(a->Id, chosen));
    EXPECT_EQ(chosen, 99);
    EXPECT_EQ(ui.choicesOffered, (std::vector<std::vector<std::string>>{{"B", "C"}}));
    EXPECT_EQ(tracks.Items(2).Layout.Track1().GetSection(1)->SystemId, a->Id);
}

TEST_F(TracksTest, NoFittingSystemDeletesTheTracksThatUseIt)
{
    const TTrackSystem* a = System("A");
    // W is built from different values than A, so A has no fitting system.
    const TTrackSystem* wide = systems.AddSystem({"W", 250, 99, 100, 795, 30.0f, 0, 139, 0, 24});
    const uint8_t wideStraight = AddKind(*systems.FindById(wide->Id), SectionKind::Straight, 0, 1, 180)->Id;
    for (int k = 1; k <= 3; ++k)
        AddPiece(*tracks.AddTrack("T" + std::to_string(k), 2), k == 3 ? wide->Id : a->Id,
                 k == 3 ? wideStraight : straight);
    int32_t chosen = 99;
    // With no fitting system the call still returns true, reports -1 and deletes the tracks using
    // A except the default track; T3, built from W, stays.
    EXPECT_TRUE(tracks.MoveTracksToFittingSystem(a->Id, chosen));
    EXPECT_EQ(chosen, -1);
    std::vector<std::string> names;
    tracks.GetNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"T1", "T3"}));
}

// --- Master-data router ------------------------------------------------------

TEST_F(TracksTest, DeleteAndExchangeRenumberFastLapsAndEvents)
{
    for (int k = 1; k <= 2; ++k) {
        TTrack* t = tracks.AddTrack("T" + std::to_string(k), 2);
        // Both tracks get the same laps and the same event, so the router must treat every track
        // alike.
        for (uint8_t d : {1, 2, 3, 2})
            t->FastLaps.Append(Lap(d));
        TTimingEvent& e = t->Events.AddEvent();
        for (uint8_t d : {0, 1, 2, 3})
            e.AddCompetitor()->Material.Driver = d;
    }
    const auto drivers = [&](int track) {
        std::vector<int> laps, comps;
        const TTrack& t = tracks.Items(track);
        for (int i = 1; i <= t.FastLaps.Count(); ++i)
            laps.push_back(t.FastLaps.Records(i).Material.Driver);
        for (int i = 1; i <= t.Events.Items(1).CompetitorCount(); ++i)
            comps.push_back(t.Events.Items(1).Competitors(i).Material.Driver);
        return std::pair{laps, comps};
    };

    IMasterDataIndexRouter& router = tracks;
    // Swapping 1 and 3 gives laps {3,2,1,2}; competitor driver 0 is not touched.
    router.ExchangeIndex(TMasterDataKind::Driver, 1, 3);
    EXPECT_EQ(drivers(2), (std::pair{std::vector<int>{3, 2, 1, 2}, std::vector<int>{0, 3, 2, 1}}));
    // Laps of driver 2 are deleted and 3 shifts down to 2: {3,2,1,2} becomes {2,1}. Competitors
    // are kept: a deleted driver becomes 0, so {0,3,2,1} becomes {0,2,0,1}.
    router.DeleteIndex(TMasterDataKind::Driver, 2);
    EXPECT_EQ(drivers(1), (std::pair{std::vector<int>{2, 1}, std::vector<int>{0, 2, 0, 1}}));
    EXPECT_EQ(drivers(2), drivers(1));
    TByteIndexMap map{};
    // ApplyIndexMap looks up every value in the map, so the map starts as the identity and only 1
    // and 2 are swapped; 0 maps to itself.
    for (int v = 0; v < 256; ++v)
        map[static_cast<size_t>(v)] = static_cast<uint8_t>(v);
    map[1] = 2;
    map[2] = 1;
    router.ApplyIndexMap(TMasterDataKind::Driver, map);
    EXPECT_EQ(drivers(1), (std::pair{std::vector<int>{1, 2}, std::vector<int>{0, 1, 0, 2}}));
    router.DeleteIndex(TMasterDataKind::Gear, 1);   // no gear is named: nothing goes
    EXPECT_EQ(tracks.Items(1).FastLaps.Count(), 2);
}

TEST_F(TracksTest, DefaultTrackLaneLapsGo)
{
    TTrack* t = tracks.AddDefaultTrack();
    for (uint8_t lane : {1, 2, 3, 2}) {
        TFastLap r = Lap(1);
        r.Lane = lane;
        t->FastLaps.Append(r);
    }
    // Only lane-2 laps of the default track go: lanes {1,2,3,2} leave {1,3}.
    tracks.DeleteDefaultTrackLaneLaps(2);
    ASSERT_EQ(t->FastLaps.Count(), 2);
    EXPECT_EQ(t->FastLaps.Records(2).Lane, 3);
    // The remark is cut to 32 characters.
    t->SetRemark(std::string(40, 'r'));
    EXPECT_EQ(t->Remark.size(), 32u);
}

TEST_F(TracksTest, CategoriesAreReplacedByExactName)
{
    tracks.AddTrack("A", 2)->Category = "Club";
    tracks.AddTrack("B", 2)->Category = "club";
    // Only the exact-case "Club" matches, and the new name is cut to 24 characters.
    static_cast<IMasterDataIndexRouter&>(tracks).ReplaceCategory("Club", std::string(30, 'N'));
    EXPECT_EQ(tracks.Items(1).Category, std::string(24, 'N'));
    EXPECT_EQ(tracks.Items(2).Category, "club");
}

// --- Records -----------------------------------------------------------------

enum class Form { Current, V20, V14, V12 };

// Writes one layout record of one piece in the given form. Only the current form carries the
// -100/50 pair, and the test reads -100 back as StartX; the older forms leave StartX at 0. The
// current and V20 forms have nine flags and the older forms five. Only the first flag is set, and
// it reads back as CurbLeft.
ByteBuilder LayoutBytes(Form f)
{
    ByteBuilder b;
    b.I(1).B(6).Bool(true).F(k270);
    if (f == Form::Current || f == Form::V20)
        b.I(3000).I(2000);
    if (f == Form::Current)
        b.I(-100).I(50);
    b.B(0).I(2);   // SystemId, SectionId
    const int flags = f == Form::Current || f == Form::V20 ? 9 : 5;
    for (int k = 0; k < flags; ++k)
        b.Bool(k == 0);
    b.B(2).B(3).B(4);   // PowerTerminal, AddPower, Priority
    return b;
}

// One track record written from the layout table of each data-file version.
ByteBuilder TrackBytes(Form f, const std::string& name, uint8_t lanes)
{
    // V14 and V12 lack remark, category and the floor-plan block. V12 alone lacks the fast-lap
    // split block and the lap-table trailing byte.
    const bool old = f == Form::V14 || f == Form::V12;
    ByteBuilder b;
    b.S(name).B(lanes);
    if (!old)
        b.S("remark").S("cat");
    // Fast laps: one record, with a split count unless the oldest form.
    b.I(1).B(0).B(1).I(0).I(730120).I(9000).B(1).B(2).B(0).B(0).B(0).B(0).B(0).B(0).B(1);
    if (f != Form::V12)
        b.B(1).I(4000);
    // Events: one event without competitors, 8 or 4 reserve lanes.
    const int reserve = f == Form::Current || f == Form::V12 ? 8 : 4;
    b.I(1).B(0).I(730120).Bool(false).I(0).Bool(false);
    for (int k = 0; k < reserve * 10; ++k)
        b.B(0);
    b.I(0);
    b.Add(LayoutBytes(f));
    // Annotations: one entry.
    b.B(1).S("Start").I(0xFFFFFF).I(0).B(15).S("Arial").Bool(false).Bool(false).Bool(false).I(10).I(20);
    if (!old) {
        b.S("room").I(1).I(4).B(0).I(0).I(0).I(0).I(10).I(10).I(10).I(10).I(0);
        b.B(0);   // spare
    }
    // Lap tables: one table of one lap.
    b.I(1).I(730120).I(1000).S("").S("car").S("drv").S("").S("").S("").S("").S("").B(1).B(0).I(0).I(1).I(8000);
    if (f != Form::V12)
        b.B(0);
    return b;
}

TEST_F(TracksTest, EveryRecordFormReadsItsGoldenBytes)
{
    struct Case {
        const char* name;
        Form form;
        TTrackForm read;
        uint8_t firstLanes;
        uint8_t secondLanes;
        bool remarkAndPlan;
        int32_t startX;
    };
    for (const Case& c : {Case{"010023", Form::Current, TTrackForm::Current, 8, 8, true, -100},
                          Case{"010020", Form::V20, TTrackForm::V20, 4, 6, true, 0},
                          Case{"010014", Form::V14, TTrackForm::V14, 4, 6, false, 0},
                          Case{"010012", Form::V12, TTrackForm::V12, 4, 6, false, 0}}) {
        // Both tracks are written with 8 lanes. The test expects 8 and 8 back in the current form,
        // but 4 and 6 in the older forms.
        const ByteBuilder bytes = ByteBuilder().I(2).Add(TrackBytes(c.form, "Default", 8)).Add(TrackBytes(c.form, "Oval", 8));
        TTracks list(&systems);
        // The list is filled beforehand so that a Count of 2 shows Load replaced its contents
        // rather than appending.
        list.AddTrack("replaced", 2);
        TBBuffer b;
        b.OpenReadMemory(bytes.V());
        list.Load(b, c.read);
        // AtEnd proves that each form's reader takes exactly the bytes its writer laid down.
        EXPECT_TRUE(b.AtEnd()) << c.name;
        ASSERT_EQ(list.Count(), 2) << c.name;
        const TTrack& t = list.Items(2);
        EXPECT_EQ(list.Items(1).Lanes, c.firstLanes) << c.name;
        EXPECT_EQ(t.Lanes, c.secondLanes) << c.name;
        EXPECT_EQ(t.Name, "Oval") << c.name;
        EXPECT_EQ(t.Remark, c.remarkAndPlan ? "remark" : "") << c.name;
        EXPECT_EQ(t.Category, c.remarkAndPlan ? "cat" : "") << c.name;
        EXPECT_EQ(t.FloorPlan.Count(), c.remarkAndPlan ? 1 : 0) << c.name;
        EXPECT_EQ(t.FastLaps.Records(1).SplitCount, c.form == Form::V12 ? 0 : 1) << c.name;
        EXPECT_EQ(t.Events.Count(), 1) << c.name;
        EXPECT_EQ(t.Layout.Track1().GetCount(), 1) << c.name;
        EXPECT_EQ(t.Layout.StartX, c.startX) << c.name;
        EXPECT_TRUE(t.Layout.Track1().GetSection(1)->CurbLeft) << c.name;
        EXPECT_EQ(t.Annotations.Items(1).Text, "Start") << c.name;
        EXPECT_EQ(t.LapTables.Stored(1).GetLap(1), 8000) << c.name;
        if (c.form == Form::Current) {
            // Only the current form is compared after saving, since Save writes that form whatever
            // was read.
            EXPECT_EQ(Written([&](TBBuffer& w) { list.Save(w); }), bytes.V());
        }
    }
}

TEST_F(TracksTest, ADamagedSectionLeavesTheListAsItWas)
{
    const ByteBuilder good = ByteBuilder().I(1).Add(TrackBytes(Form::Current, "A", 2));
    // The three cases are a count above the 250-track limit, a good record one byte short, and a
    // count of 2 with only one track behind it.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"251 tracks", ByteBuilder().I(251).V()},
        {"cut short", good.Truncated(1)},
        {"second track missing", ByteBuilder().I(2).Add(TrackBytes(Form::Current, "A", 2)).V()},
    };
    for (const auto& [name, bytes] : cases) {
        TTracks list(&systems);
        list.AddTrack("kept", 2)->FastLaps.Append(Lap(1));
        TBBuffer b;
        b.OpenReadMemory(bytes);
        // Each failure throws and leaves the list with its one track and that track's lap as
        // before.
        EXPECT_THROW(list.Load(b), EReadError) << name;
        ASSERT_EQ(list.Count(), 1) << name;
        EXPECT_EQ(list.Items(1).Name, "kept") << name;
        EXPECT_EQ(list.Items(1).FastLaps.Count(), 1) << name;
    }
}

// --- Track libraries -----------------------------------------------------------

TEST_F(TracksTest, LibraryEntryIsWrittenAsARunList)
{
    const TTrackSystem* s = System("A", 24);
    TTrack* t = tracks.AddTrack("Oval", 2);
    for (int k = 0; k < 4; ++k)
        AddPiece(*t, s->Id, straight);
    std::vector<uint8_t> bytes = Written([&](TBBuffer& w) { tracks.SaveTrackToLibrary(1, w, 24); });
    // The four 180-long straights are written as a single run of 4 × 180 × 24 = 17280 at scale 24,
    // followed by four zero bytes that close the entry.
    EXPECT_EQ(bytes, ByteBuilder().S("Oval").B(2).Bool(true).B(1).I(4 * 180 * 24).B(0).B(0).B(0).B(0).V());
}

TEST_F(TracksTest, LibraryEntriesAreReadThroughEvenWhenNotAdded)
{
    TTrackSystem* s = System("A", 24);
    const int32_t diameter = systems.GetSection(s->Id, curve)->Diameter;
    const auto entry = [&](const std::string& name, uint8_t lanes, bool withCurve) {
        // An entry holds the name, a lane byte, a flag, a straight run of 360 × 24 and,
        // optionally, a curve run of the curve's diameter × 24 through 180 degrees, then the four
        // closing zeros.
        ByteBuilder b = ByteBuilder().S(name).B(lanes).Bool(true).B(1).I(360 * 24);
        if (withCurve)
            b.B(4).Bool(true).I(diameter * 24).F(k180);
        return b.B(0).B(0).B(0).B(0);
    };
    const ByteBuilder lib = ByteBuilder().Add(entry("First", 6, true)).Add(entry("Second", 4, false)).Add(entry("Third", 2, false));
    tracks.AddTrack("Taken", 2);

    TBBuffer b;
    b.OpenReadMemory(lib.V());
    std::string read;
    TTrack* first = tracks.LoadTrackFromLibrary(b, true, "New oval", *s, read);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(read, "New oval");
    // The 360 straight gives 2 pieces of 180 and the 180-degree curve gives 8, the kind's pieces
    // per 180. The passed name replaces the stored one.
    EXPECT_EQ(first->Layout.Track1().GetCount(), 2 + 8);
    EXPECT_EQ(first->Lanes, 2);   // the strands can't be built in a system of one curve class
    EXPECT_EQ(first->Layout.Lanes, 2);

    ui.Clear();
    // A clashing name adds nothing, but the entry is still read to its end and its stored name is
    // reported, so the next call starts on the next entry.
    EXPECT_EQ(tracks.LoadTrackFromLibrary(b, true, "Taken", *s, read), nullptr);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"TrackExists"}));
    EXPECT_EQ(read, "Second");

    EXPECT_EQ(tracks.LoadTrackFromLibrary(b, false, "", *s, read), nullptr);
    EXPECT_EQ(read, "Third");
    // The third entry is read but not added because the add flag is false; all three entries are
    // consumed and only "New oval" joins "Taken".
    EXPECT_TRUE(b.AtEnd());
    EXPECT_EQ(tracks.Count(), 2);
}

TEST_F(TracksTest, ADamagedLibraryEntryAddsNoTrack)
{
    const TTrackSystem* s = System("A", 24);
    // The first entry carries a lane count of 3, and the second stops after its run without the
    // four closing bytes; both must throw before any track is added.
    for (const ByteBuilder& bad : {ByteBuilder().S("X").B(3).Bool(true).B(0).B(0).B(0).B(0),
                             ByteBuilder().S("X").B(2).Bool(true).B(1).I(360 * 24)}) {
        TBBuffer b;
        b.OpenReadMemory(bad.V());
        std::string read;
        EXPECT_THROW(tracks.LoadTrackFromLibrary(b, true, "X", *s, read), EReadError);
        EXPECT_EQ(tracks.Count(), 0);
    }
}

TEST(TrackList, TheProgramListFollowsMasterDataAndTheCatalogue)
{
    // After a reset, the program-wide list must be registered both for master-data renumbering and
    // for catalogue changes.
    ResetModelLists();
    TTracks& list = Tracks();
    EXPECT_TRUE(MasterDataIndexRouters().Contains(&list));
    EXPECT_TRUE(CatalogueObservers().Contains(&list));
}

} // namespace TracksTest
} // namespace kv
