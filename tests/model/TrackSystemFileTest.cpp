/*
 * Tests TTrackSystem: its binary record, the track-system file made of a version string plus that
 * record, import of older file versions, file and folder naming, id renumbering, merging of two
 * systems, and radius classes. The ModelTest fixture provides ui, which records messages, and
 * msgs, and its AddKind and AddCurb helpers fill a system. BuildMini makes a small system whose
 * exact bytes MiniRecord spells out, and OldFile builds files in the older piece-list layout. Each
 * bad file tested makes import return null with one message. A failed record read leaves the
 * system byte-for-byte as it was.
 */
#include "model/TrackSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ModelBytes.h"
#include "ModelFixture.h"
#include "core/Errors.h"
#include "core/FileRead.h"
#include "core/SafeFile.h"
#include "support/Fifo.h"
#include "support/TempDir.h"

namespace TrackSystemFileTest {

using namespace kv;
using kv::test::ByteBuilder;

constexpr uint32_t kBits30 = 0x41F00000;  // 30.0f
constexpr uint32_t kBits15 = 0x41700000;  // 15.0f

class TrackSystemFileTest : public test::ModelTest {
protected:
    // A small system: a straight, a curve, a straight border, a left curb end and one starter set.
    void BuildMini(TTrackSystem& sys)
    {
        sys.SetData({"Mini", 198, 99, 100, 795, 30.0f, 0, 139, 1, 24});
        sys.Id = 4;
        AddKind(sys, 1, 0, 1, 345, "S");
        AddKind(sys, 3, 1, 6, 1, "C");
        AddCurb(sys, 1, 1, 1, false, 345, "B");
        AddCurb(sys, 4, 0, 1, false, 1, "L");
        TTrackPack* p = sys.AddPack("P");
        p->AddSection(0);
        p->AddSection(0);
    }

    // The header is the SetData values in order, with Id 4 inserted after the banking. After it
    // come 24 section lists and 11 curb lists, each a count byte followed by records, then the two
    // curb ends, then the packs.
    static ByteBuilder MiniRecord()
    {
        ByteBuilder b;
        b.S("Mini").I(198).I(99).I(100).I(795).F(kBits30).B(4).I(0).I(139).B(1).I(24);
        // 24 section lists: the straight, the radius-1 curve.
        b.B(1).S("S").B(0).B(4).I(345).I(345).I(345).I(399).B(1).B(1).B(1).B(0)
            .I(198).I(198).I(99).I(99).I(0).Bool(false).Add(test::SectionDefaultStyleBytes());
        // The second section list is empty.
        b.B(0);
        b.B(1).S("C").B(1).B(4).I(1).I(182).I(130).I(795).B(2).B(3).B(6).B(1)
            .I(198).I(198).I(99).I(99).I(0).Bool(false).Add(test::SectionDefaultStyleBytes());
        // Section lists 3 to 23 are empty.
        for (int i = 3; i < 24; ++i)
            b.B(0);
        // 11 curb lists: the straight border.
        b.B(1).S("B").B(0).B(4).I(345).B(1).B(1).B(1).Bool(false).I(0).Bool(false)
            .Add(test::CurbDefaultStyleBytes());
        for (int i = 1; i < 11; ++i)
            b.B(0);
        // Each curb end has a presence byte: the left end is present with kind 4, and the right
        // end is absent (the 0 byte that follows).
        b.B(1).S("L").B(1).B(4).I(1).B(4).B(1).B(0).Bool(false).I(0).Bool(false)
            .Add(test::CurbDefaultStyleBytes());
        b.B(0);
        // There is one pack: name "P", price 0, not basic, one section entry (id 0 with quantity
        // 2, from the two adds) and no curbs.
        b.B(1).S("P").F(0).Bool(false).B(1).B(0).B(2).B(0);
        return b;
    }

    static std::vector<uint8_t> ReadFile(const std::string& path) { return ReadFileBytes(path); }

    // An old piece-list record as written in track-system files.
    static ByteBuilder OldFileRecord(uint8_t number, const std::string& first, const std::string& second, uint8_t quantity,
                               uint8_t pieces, std::array<int32_t, 6> values)
    {
        ByteBuilder b;
        b.B(0).B(number).S(first).S(second).B(quantity);
        for (int i = 0; i < 4; ++i)
            b.B(0).F(0);
        b.B(pieces);
        for (int32_t v : values)
            b.I(v);
        return b;
    }

    // Only version "010001" carries a banking float. Six records follow: two straights, each
    // followed by a border, a curve of diameter 1191, and a curve with an empty second name part.
    static ByteBuilder OldFile(const std::string& version)
    {
        ByteBuilder b;
        b.S(version).S("Old").I(198).I(99).I(100).I(795).B(0);
        if (version == "010001")
            b.F(kBits15);
        b.I(6);
        b.Add(OldFileRecord(1, "Standard", "Straight", 2, 1, {0, 345, 345, 345, 0, 0}));
        b.Add(OldFileRecord(23, "Border", "Straight", 0, 1, {0, 0, 0, 0, 0, 0}));  // piece 2 not made yet
        b.Add(OldFileRecord(2, "Short", "Straight", 0, 1, {0, 115, 115, 115, 0, 0}));
        b.Add(OldFileRecord(23, "Border", "Short", 0, 1, {0, 0, 0, 0, 0, 0}));
        b.Add(OldFileRecord(15, "Curve", "1", 0, 6, {1191, 0, 0, 1, 0, 0}));
        b.Add(OldFileRecord(32, "Curve", "", 0, 6, {0, 0, 0, 0, 0, 0}));  // empty second part: nothing
        return b;
    }
};

// Saving with style 1 only must match MiniRecord byte for byte.
TEST_F(TrackSystemFileTest, RecordWithFirstStyleMatchesFieldList)
{
    TTrackSystem sys;
    BuildMini(sys);
    EXPECT_EQ(test::Written([&](TBBuffer& b) { sys.SaveToBuffer(b, false); }), MiniRecord().V());
}

// Adding the "Print" configuration gives BuildMini's kinds a second style. A save of all styles
// then carries style 2's text, and a reload followed by another save gives the same bytes.
TEST_F(TrackSystemFileTest, RecordRoundTripsWithAllStylesAndCopiesStyleOne)
{
    TEStyles().Add("Print");
    TTrackSystem sys;
    BuildMini(sys);
    sys.FindSectionById(1)->GetStyle(2).MoreText = "second";
    const auto all = test::Written([&](TBBuffer& b) { sys.SaveToBuffer(b, true); });
    TTrackSystem back;
    TBBuffer in;
    in.OpenReadMemory(all);
    back.LoadFromBuffer(in, true, 2);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(back.FindSectionById(1)->GetStyle(2).MoreText, "second");
    EXPECT_EQ(test::Written([&](TBBuffer& b) { back.SaveToBuffer(b, true); }), all);

    // Style 1 only, read with three configurations.
    TTrackSystem one;
    TBBuffer in1;
    in1.OpenReadMemory(MiniRecord().V());
    // MiniRecord holds style 1 only. Loading it with 3 configurations gives every kind, including
    // the left curb end, three styles, and restores Id 4, CurbEndType 1 and the pack quantity.
    one.LoadFromBuffer(in1, false, 3);
    EXPECT_EQ(one.Name, "Mini");
    EXPECT_EQ(one.Id, 4);
    EXPECT_EQ(one.CurbEndType, 1);
    ASSERT_NE(one.LeftCurbEnd, nullptr);
    EXPECT_EQ(one.RightCurbEnd, nullptr);
    EXPECT_EQ(one.LeftCurbEnd->GetStyleCount(), 3);
    EXPECT_EQ(one.FindSectionById(0)->GetStyleCount(), 3);
    EXPECT_EQ(one.GetPackCount(), 1);
    EXPECT_EQ(one.GetPack(1)->SectionQuantity(1), 2);
}

TEST_F(TrackSystemFileTest, DamagedRecordChangesNothing)
{
    const ByteBuilder good = MiniRecord();
    std::vector<uint8_t> manyPacks = good.V();
    // The pack count is the 12th byte from the end: it is followed by pack "P"'s 11 bytes (2 for
    // the name, 4 for the price, 1 flag, 4 list bytes). A count of 49 makes the load fail.
    manyPacks[manyPacks.size() - 12] = 49;  // the starter-set count
    std::vector<uint8_t> twiceId = good.V();
    // The curve's id byte (after the header, the straight's record and one empty list) set to the straight's.
    const size_t header = 5 + 16 + 4 + 1 + 4 + 4 + 1 + 4;
    // The straight's list takes 1 count byte, 2 bytes for S("S"), 2 for its ids, 16 for four
    // values, 4 kind bytes, 16 for widths and spacings, 4 for OwnedCount, 1 flag, and its style
    // bytes.
    const size_t straight = 1 + 2 + 2 + 16 + 4 + 16 + 4 + 1 + test::SectionDefaultStyleBytes().V().size();
    // Adding 1 for the empty second list, 1 for the curve list's count and 2 for S("C") reaches
    // the curve's Id. Setting it to 0 repeats the straight's id.
    twiceId[header + straight + 1 + 1 + 2] = 0;
    for (const auto& bytes : {good.Truncated(1), good.Truncated(200), manyPacks, twiceId}) {
        TTrackSystem sys;
        BuildMini(sys);
        // Comparing the full all-styles save before and after shows any partial change left by the
        // failed load.
        const auto before = test::Written([&](TBBuffer& b) { sys.SaveToBuffer(b, true); });
        TBBuffer in;
        in.OpenReadMemory(bytes);
        EXPECT_THROW(sys.LoadFromBuffer(in, false, 1), EReadError);
        EXPECT_EQ(test::Written([&](TBBuffer& b) { sys.SaveToBuffer(b, true); }), before);
    }
}

// After one more kind-4 curb, GetAllCurbs returns three curbs. SetId(7) rewrites SystemId on every
// section and every one of these curbs.
TEST_F(TrackSystemFileTest, SetIdReachesEveryKind)
{
    TTrackSystem sys;
    BuildMini(sys);
    AddCurb(sys, 4, 1, 1, false);
    sys.SetId(7);
    EXPECT_EQ(sys.Id, 7);
    std::vector<TTrackSection*> sections;
    sys.GetAllSections(sections);
    std::vector<TCurbSection*> curbs;
    sys.GetAllCurbs(curbs);
    ASSERT_EQ(curbs.size(), 3u);
    for (auto* s : sections)
        EXPECT_EQ(s->SystemId, 7);
    for (auto* c : curbs)
        EXPECT_EQ(c->SystemId, 7);
}

// Slashes and backslashes become '_', and a trailing extension such as ".5" is dropped, but not in
// "a.b:c", where a ':' follows the dot. Names that leave nothing ("", ".", "..") give "".
TEST_F(TrackSystemFileTest, FileNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Carrera Profi", "Carrera Profi.KTS"},
        {"Track 1.5", "Track 1.KTS"},
        {"Carrera Exclusiv/Evolution", "Carrera Exclusiv_Evolution.KTS"},
        {"a\\b", "a_b.KTS"},
        {"a.b:c", "a.b:c.KTS"},
        {"x.", "x.KTS"},
        {"", ""},
        {".", ""},
        {"..", ""},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(TrackSystemFileName(name), file) << name;
}

// TrackSystemFolder returns the absolute base folder unless it has a subfolder named exactly
// "KTS", in which case it returns that subfolder; "kts" does not count.
TEST_F(TrackSystemFileTest, ExportGoesToTheKtsFolderWhenItExists)
{
    test::TempDir dir;
    TTrackSystem sys;
    BuildMini(sys);
    EXPECT_EQ(TrackSystemFolder(dir.Path()), std::filesystem::absolute(dir.Path()).string());
    std::filesystem::create_directory(dir.File("kts"));
    EXPECT_EQ(TrackSystemFolder(dir.Path()), std::filesystem::absolute(dir.Path()).string())
        << "the folder's name is matched exactly";
    std::filesystem::create_directory(dir.File("KTS"));
    const std::string folder = TrackSystemFolder(dir.Path());
    EXPECT_EQ(folder, std::filesystem::absolute(dir.File("KTS")).string());
    const std::string path = sys.ExportTrackSystemFile(folder);
    EXPECT_EQ(path, dir.File("KTS") + "/Mini.KTS");
    // The exported file is "010003" followed by the same bytes that SaveToBuffer writes with style
    // 1 only.
    EXPECT_EQ(ReadFile(path), ByteBuilder().S("010003").Add(MiniRecord()).V());

    // A system with an empty name has no file name, so export returns "" and shows one message.
    TTrackSystem unnamed;
    EXPECT_EQ(unnamed.ExportTrackSystemFile(folder), "");
    EXPECT_EQ(ui.messages.size(), 1u);
}

// For a current-version file, import does not apply the id argument 9: the stored Id 4 stays, the
// re-saved record matches MiniRecord, and no message appears.
TEST_F(TrackSystemFileTest, CurrentFileRoundTripKeepsStoredId)
{
    test::TempDir dir;
    TTrackSystem sys;
    BuildMini(sys);
    const std::string path = sys.ExportTrackSystemFile(dir.Path());
    auto back = TTrackSystem::ImportTrackSystemFile(path, 9, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Id, 4);
    EXPECT_EQ(back->Name, "Mini");
    EXPECT_EQ(test::Written([&](TBBuffer& b) { back->SaveToBuffer(b, false); }), MiniRecord().V());
    EXPECT_TRUE(ui.messages.empty());
}

// The path is opened as given: "lower.KTS" does not open "lower.kts", and the miss produces one
// error message.
TEST_F(TrackSystemFileTest, ImportOpensTheChosenNameAsItIs)
{
    test::TempDir dir;
    WriteFileBytes(dir.File("lower.kts"), ByteBuilder().S("010003").Add(MiniRecord()).V());
    EXPECT_NE(TTrackSystem::ImportTrackSystemFile(dir.File("lower.kts"), 0, 1), nullptr);
    EXPECT_EQ(TTrackSystem::ImportTrackSystemFile(dir.File("lower.KTS"), 0, 1), nullptr);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Error);
}

// The files are an unknown version "010002", a truncated current file, a version string only four
// characters long, and an empty file. Each one gives the same message.
TEST_F(TrackSystemFileTest, UnknownOrDamagedFilesGiveNoSystem)
{
    msgs.Set("Main", "UnknownFile", "Unknown file format!");
    test::TempDir dir;
    const std::vector<std::vector<uint8_t>> files = {
        ByteBuilder().S("010002").Add(MiniRecord()).V(),
        ByteBuilder().S("010003").Add(MiniRecord()).Truncated(5),
        ByteBuilder().S("0100").V(),
        {},
    };
    for (const auto& bytes : files) {
        WriteFileBytes(dir.File("x.KTS"), bytes);
        EXPECT_EQ(TTrackSystem::ImportTrackSystemFile(dir.File("x.KTS"), 3, 1), nullptr);
    }
    ASSERT_EQ(ui.messages.size(), files.size());
    for (const auto& m : ui.messages)
        EXPECT_EQ(m.text, "Unknown file format!");
}

// The old files are a curve with 0 pieces per 180 degrees, a width and diameter pushed past the
// 32-bit range, and 256 straights, more than a one-byte list count can hold.
TEST_F(TrackSystemFileTest, OldFilesWhoseValuesBreakTheArithmeticGiveNoSystem)
{
    msgs.Set("Main", "UnknownFile", "Unknown file format!");
    test::TempDir dir;
    auto oldFile = [](int32_t trackWidth, std::vector<ByteBuilder> records) {
        ByteBuilder b;
        b.S("010000").S("Old").I(trackWidth).I(99).I(100).I(795).B(0).I(static_cast<int32_t>(records.size()));
        for (const ByteBuilder& r : records)
            b.Add(r);
        return b.V();
    };
    std::vector<ByteBuilder> straights;
    for (int i = 0; i < 256; ++i)
        straights.push_back(OldFileRecord(1, "Straight", std::to_string(i), 0, 1, {0, 345, 345, 345, 0, 0}));
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
        {"a curve of 0 pieces per 180 degrees",
         oldFile(198, {OldFileRecord(15, "Curve", "1", 0, 0, {1191, 0, 0, 1, 0, 0})})},
        {"a diameter beyond the 32-bit range",
         oldFile(0x20000000, {OldFileRecord(15, "Curve", "1", 0, 6, {0x7FFFFFFF, 0, 0, 1, 0, 0})})},
        {"more kinds than a list holds", oldFile(198, straights)},
    };
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        // The messages are cleared so that each file is checked for exactly one message.
        ui.Clear();
        WriteFileBytes(dir.File("x.KTS"), bytes);
        EXPECT_EQ(TTrackSystem::ImportTrackSystemFile(dir.File("x.KTS"), 3, 1), nullptr);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Unknown file format!");
        EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Error);
    }
}

// Opening a FIFO for reading blocks until a writer appears, so import has to turn it down without
// waiting. ReturnsPromptly makes the test fail instead of hanging.
TEST_F(TrackSystemFileTest, AFifoIsRefusedAtOnce)
{
    test::TempDir dir;
    test::MakeFifo(dir.File("pipe.KTS"));
    EXPECT_TRUE(test::ReturnsPromptly(dir.File("pipe.KTS"), [&] {
        EXPECT_EQ(TTrackSystem::ImportTrackSystemFile(dir.File("pipe.KTS"), 3, 1), nullptr);
    }));
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(TrackSystemFileTest, ControlCharactersOfTheNameStayOutOfTheFileName)
{
    // Control characters, including an embedded NUL, are dropped from the file name, and a name
    // made only of them gives "".
    EXPECT_EQ(TrackSystemFileName(std::string("Pro\0fi", 7)), "Profi.KTS");
    EXPECT_EQ(TrackSystemFileName("Pro\x01" "fi\t2"), "Profi2.KTS");
    EXPECT_EQ(TrackSystemFileName("\x01"), "");
    // The stored name itself keeps them.
    test::TempDir dir;
    TTrackSystem sys;
    BuildMini(sys);
    sys.Name = "Mini\x01";
    const std::string path = sys.ExportTrackSystemFile(dir.Path());
    EXPECT_EQ(std::filesystem::path(path).filename(), "Mini.KTS");
    auto back = TTrackSystem::ImportTrackSystemFile(path, 0, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name, "Mini\x01");
}

TEST_F(TrackSystemFileTest, OldFileVersions)
{
    test::TempDir dir;
    for (const char* version : {"010000", "010001"}) {
        SCOPED_TRACE(version);
        WriteFileBytes(dir.File("old.KTS"), OldFile(version).V());
        // For old versions the id argument 5 becomes the system Id. Scale is set to 32, the
        // curb-end main length to 100, the start length to 0, and there are no curb ends.
        auto sys = TTrackSystem::ImportTrackSystemFile(dir.File("old.KTS"), 5, 1);
        ASSERT_NE(sys, nullptr);
        EXPECT_EQ(sys->Id, 5);
        EXPECT_EQ(sys->Name, "Old");
        // "010000" has no banking field and gets 30, while "010001" stores 15.
        EXPECT_FLOAT_EQ(sys->Banking, std::string(version) == "010000" ? 30.0f : 15.0f);
        EXPECT_EQ(sys->Scale, 32);
        EXPECT_EQ(sys->CurbEndMainLength, 100);
        EXPECT_EQ(sys->CurbEndStartLength, 0);
        EXPECT_EQ(sys->LeftCurbEnd, nullptr);

        // The two straights are "Standard" and "Short"; the two name parts are joined with a space
        // and the second value gives the length.
        ASSERT_EQ(sys->GetListCount(SectionList::Straight), 2);
        const TTrackSection* standard = sys->GetSectionAt(SectionList::Straight, 0);
        EXPECT_EQ(standard->Name, "Standard Straight");
        EXPECT_EQ(standard->Length, 345);
        EXPECT_EQ(standard->SystemId, 5);
        EXPECT_EQ(standard->GetStyleCount(), 1);
        // Diameter 1191 is radius class 2 of this system.
        ASSERT_EQ(sys->GetListCount(SectionList::Curve1 + 1), 1);
        const TTrackSection* curve = sys->GetSectionAt(SectionList::Curve1 + 1, 0);
        EXPECT_EQ(curve->Diameter, 1191);
        EXPECT_EQ(curve->PiecesPer180, 6);
        // Only the border whose piece came first was made, with that piece's length.
        ASSERT_EQ(sys->GetCurbListCount(CurbList::StraightBorder), 1);
        EXPECT_EQ(sys->GetCurbAt(CurbList::StraightBorder, 0)->Length, 115);
        EXPECT_EQ(sys->GetCurbAt(CurbList::StraightBorder, 0)->Name, "Border Short");
        // A quantity makes a starter set named after the kind.
        ASSERT_EQ(sys->GetPackCount(), 1);
        EXPECT_EQ(sys->GetPack(1)->Name, "Standard Straight");
        EXPECT_EQ(sys->GetPack(1)->SectionQuantity(1), 2);
    }
}

// Each class reaches halfway to the next class diameter: 600 is still class 1 and 601 is class 2.
// Anything past the last class stays class 5, and anything below the first class stays class 1.
TEST_F(TrackSystemFileTest, RadiusNumberForDiameter)
{
    TTrackSystem sys;
    sys.SetData({"R", 100, 50, 0, 500, 0, 0, 1, 0, 32});
    // Class diameters 500, 700, 900, 1100, 1300.
    const std::pair<int32_t, int> cases[] = {{0, 1}, {600, 1}, {601, 2}, {800, 2}, {1250, 5}, {5000, 5}};
    for (const auto& [d, r] : cases)
        EXPECT_EQ(sys.RadiusNumberForDiameter(d), r) << d;
}

// Merging an identical system adds no kinds and no curbs, and the source's extra pack "Q" is not
// added either.
TEST_F(TrackSystemFileTest, MergingTheSameSystemAddsNothing)
{
    TTrackSystem target;
    BuildMini(target);
    TTrackSystem source;
    BuildMini(source);
    source.AddPack("Q");
    target.MergeTrackSystem(source, false);
    std::vector<TTrackSection*> all;
    target.GetAllSections(all);
    EXPECT_EQ(all.size(), 2u);
    std::vector<TCurbSection*> curbs;
    target.GetAllCurbs(curbs);
    EXPECT_EQ(curbs.size(), 2u);
    EXPECT_EQ(target.GetPackCount(), 1);
}

// Missing kinds are copied in with the target's SystemId 4 and the next free id of their list.
// Sections 0 and 1 are taken, so the new straight gets 2. Curbs 0 to 2 are taken once the curve
// border is added, so "R" gets 3. The identical curve "C" is not duplicated, and "R" fills the
// target's empty right curb end.
TEST_F(TrackSystemFileTest, MergeAddsMissingKindsWithFreshIds)
{
    TTrackSystem target;
    BuildMini(target);
    TTrackSystem source;
    source.SetData(target.GetHeader());
    source.Id = 9;
    AddKind(source, 1, 0, 1, 115, "short");
    AddKind(source, 3, 1, 6, 1, "C");      // same as the target's
    AddCurb(source, 2, 1, 6, true);
    AddCurb(source, 4, 1, 1, false, 1, "R");
    target.MergeTrackSystem(source, false);
    ASSERT_EQ(target.GetListCount(SectionList::Straight), 2);
    const TTrackSection* copy = target.GetSectionAt(SectionList::Straight, 1);
    EXPECT_EQ(copy->Name, "short");
    EXPECT_EQ(copy->Id, 2);
    EXPECT_EQ(copy->SystemId, 4);
    EXPECT_EQ(target.GetListCount(SectionList::Curve1), 1);
    EXPECT_EQ(target.GetCurbListCount(CurbList::CurveBorder1), 1);
    ASSERT_NE(target.RightCurbEnd, nullptr);
    EXPECT_EQ(target.RightCurbEnd->Name, "R");
    EXPECT_EQ(target.RightCurbEnd->SystemId, 4);
    EXPECT_EQ(target.RightCurbEnd->Id, 3);
    EXPECT_EQ(target.FindCurbById(3), target.RightCurbEnd.get());
}

// The source's width is 114 against the target's 198. Its eight straight-like kinds go into
// OtherStraight and keep their own kinds, while its curve still joins Curve1, giving 2 there.
TEST_F(TrackSystemFileTest, MergeOfAnotherWidthPutsStraightLikeKindsIntoSpecialParts)
{
    TTrackSystem target;
    BuildMini(target);
    TTrackSystem source;
    source.SetData({"Narrow", 114, 57, 30, 456, 30.0f, 0, 0, 0, 43});
    for (uint8_t kind : {1, 2, 5, 7, 8, 9, 10, 12})
        AddKind(source, kind, 0, 1, 100);
    AddKind(source, 3, 1, 4);
    AddKind(source, 11, 8, 60, 90);  // belongs to the curve, id 8
    target.MergeTrackSystem(source, false);
    EXPECT_EQ(target.GetListCount(SectionList::Straight), 1);
    EXPECT_EQ(target.GetListCount(SectionList::Looping), 0);
    EXPECT_EQ(target.GetListCount(SectionList::OtherStraight), 9);
    EXPECT_EQ(target.GetSectionAt(SectionList::OtherStraight, 0)->Kind, 1);  // keeps its own kind
    EXPECT_EQ(target.GetListCount(SectionList::Curve1), 2);

    // The concave kind came along into the special parts, still linked to its curve.
    const TTrackSection* concave = target.GetSectionAt(SectionList::OtherStraight, 7);
    ASSERT_EQ(concave->Kind, SectionKind::Concave);
    const TTrackSection* curve = target.GetSectionAt(SectionList::Curve1, 1);
    ASSERT_TRUE(target.DeleteSection(curve->Id));
    EXPECT_EQ(target.GetListCount(SectionList::OtherStraight), 8);
}

// The source curve's id 0 is taken in the target, so the curve becomes 2. The concave kind's
// RadiusNumber holds its curve's id and is rewritten from 0 to 2.
TEST_F(TrackSystemFileTest, MergeRemapsConcaveLinks)
{
    TTrackSystem target;
    BuildMini(target);  // ids 0 and 1 taken
    TTrackSystem source;
    source.SetData(target.GetHeader());
    AddKind(source, 3, 2, 2, 1, "curve 90");  // id 0
    TSectionKindValues v;
    v.Kind = 11;
    v.RadiusNumber = 0;  // belongs to the curve
    v.PiecesPer180 = 60;
    v.Length = 90;
    source.AddTrackSectionKind(v);
    target.MergeTrackSystem(source, false);
    const TTrackSection* curve = target.GetSectionAt(SectionList::Curve1 + 1, 0);
    const TTrackSection* concave = target.GetSectionAt(SectionList::Concave, 0);
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(concave, nullptr);
    EXPECT_EQ(curve->Id, 2);
    EXPECT_EQ(concave->RadiusNumber, curve->Id);
    // Deleting the curve takes its concave kind with it.
    ASSERT_TRUE(target.DeleteSection(curve->Id));
    EXPECT_EQ(target.GetListCount(SectionList::Concave), 0);
    // Only the concave kind linked to the deleted curve goes. The target's own section with id 0
    // stays, even though it had the concave kind's old link value.
    EXPECT_NE(target.FindSectionById(0), nullptr);
}

// The systems differ in name, the fourth value and the last four values, yet they still count as
// the same; a 0.5 change of banking is enough to break the match.
TEST_F(TrackSystemFileTest, SameDimensions)
{
    TTrackSystem a, b;
    a.SetData({"A", 198, 99, 100, 795, 30.0f, 0, 1, 0, 24});
    b.SetData({"B", 198, 99, 30, 795, 30.0f, 5, 9, 1, 32});
    EXPECT_TRUE(a.SameDimensions(b));
    b.Banking = 30.5f;
    EXPECT_FALSE(a.SameDimensions(b));
}

} // namespace TrackSystemFileTest
