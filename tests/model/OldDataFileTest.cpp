/*
 * Tests reading the oldest catalogue format, where a stream of system headers creates the systems
 * and each system's old piece list is then read with LoadFromBufferOld. Later steps build on that
 * catalogue: merging compatible systems into a new one, converting prototype slots that name old
 * system and piece numbers, and mapping old piece numbers to new section ids. ReadOldCatalogue
 * must run first in each fixture test, because it also assigns the OldNumber values that every
 * later lookup uses.
 */
#include <gtest/gtest.h>

#include "ModelBytes.h"
#include "ModelFixture.h"
#include "core/Errors.h"
#include "model/ProedDatas.h"
#include "model/TrackSystems.h"

namespace OldDataFileTest {

using namespace kv;
using kv::test::ByteBuilder;

// Raw bits written as each header's trailing float; HeadersAndPieceLists expects them to be read
// back as Banking 30.0f.
constexpr uint32_t kFloat30Bits = 0x41F00000;

ByteBuilder DataRecord(uint8_t number, const std::string& first, const std::string& second, int32_t owned,
                 uint8_t quantity, uint8_t pieces, std::array<int32_t, 6> values)
{
    return test::OldPieceRecordBytes(number, first, second, owned, quantity, pieces, values);
}

ByteBuilder Header(const std::string& name, int32_t width)
{
    // Field order matches the values given to SetData in DamagedPieceListChangesNothing: name,
    // width, three fixed integers, a byte, then the banking float.
    return ByteBuilder().S(name).I(width).I(99).I(100).I(795).B(0).F(kFloat30Bits);
}

class OldDataFileTest : public test::ModelTest {
protected:
    void ReadOldCatalogue()
    {
        // The third width, 180, differs from the other two (198); the merge test expects only the
        // first two systems to be combined.
        const ByteBuilder headers = ByteBuilder().Add(Header("First", 198)).Add(Header("Second", 198)).Add(Header("Third", 180));
        TBBuffer in;
        in.OpenReadMemory(headers.V());
        systems.LoadFromDataFileOldest(in);
        ASSERT_EQ(systems.GetCount(), 3);
        // OldNumber is set here, 1 to 3 in file order; FindByOldNumber and ConvertOldSectionRefs
        // look systems up by it.
        for (int i = 0; i < 3; ++i)
            systems.GetSystem(i)->OldNumber = static_cast<uint8_t>(i + 1);

        // Each list is a count followed by that many records. Old pieces 1 and 15 become sections
        // 0 and 1, while 33 is a border and gets no section.
        const ByteBuilder first = ByteBuilder().I(3)
            .Add(DataRecord(1, "Standard", "Straight", 10, 2, 1, {0, 345, 345, 345, 0, 0}))
            .Add(DataRecord(15, "Curve", "1", 4, 0, 6, {795, 0, 0, 1, 0, 0}))
            .Add(DataRecord(33, "Border", "", 0, 0, 6, {0, 0, 0, 0, 0, 0}));
        const ByteBuilder second = ByteBuilder().I(2)
            .Add(DataRecord(1, "Standard", "Straight", 3, 1, 1, {0, 345, 345, 345, 0, 0}))
            .Add(DataRecord(2, "Short", "Straight", 1, 0, 1, {0, 115, 115, 115, 0, 0}));
        const ByteBuilder third = ByteBuilder().I(1)
            .Add(DataRecord(1, "Wide", "Straight", 0, 0, 1, {0, 300, 300, 300, 0, 0}));
        for (int i = 0; i < 3; ++i) {
            const ByteBuilder& list = i == 0 ? first : (i == 1 ? second : third);
            TBBuffer b;
            b.OpenReadMemory(list.V());
            // The last argument becomes the system's Scale, which HeadersAndPieceLists expects to
            // be 40.
            systems.GetSystem(i)->LoadFromBufferOld(b, true, 1, 40);
            // Checks that the count matched the records, so no bytes are left unread.
            EXPECT_TRUE(b.AtEnd());
        }
    }

    TTrackSystems systems;
};

TEST_F(OldDataFileTest, HeadersAndPieceLists)
{
    ReadOldCatalogue();
    const TTrackSystem& first = *systems.GetSystem(0);
    EXPECT_EQ(first.Id, 0);
    EXPECT_EQ(first.Name, "First");
    EXPECT_FLOAT_EQ(first.Banking, 30.0f);
    EXPECT_EQ(first.Scale, 40);
    EXPECT_EQ(first.OldSectionMap[1], 0);
    EXPECT_EQ(first.OldSectionMap[15], 1);
    const TTrackSection* straight = first.FindSectionById(0);
    EXPECT_EQ(straight->OwnedCount, 10);
    ASSERT_EQ(straight->GetStyleCount(), 1);
    EXPECT_EQ(straight->GetStyle(1).MoreText, "Standard");
    EXPECT_EQ(straight->GetStyle(1).BrushStyle, 2);
    EXPECT_EQ(first.FindSectionById(1)->LaneLength1, 182);
    EXPECT_EQ(first.GetPackCount(), 1);
    // In the second system, old piece 2 is its second straight, so it maps to section 1.
    EXPECT_EQ(systems.GetSystem(1)->OldSectionMap[2], 1);
}

TEST_F(OldDataFileTest, DamagedPieceListChangesNothing)
{
    TTrackSystem sys;
    sys.SetData({"Keep", 198, 99, 100, 795, 30.0f, 0, 1, 0, 24});
    AddKind(sys, 1, 0, 1, 345);
    const ByteBuilder list = ByteBuilder().I(1).Add(DataRecord(1, "Standard", "Straight", 10, 2, 1, {0, 345, 345, 345, 0, 0}));
    // A list cut one byte short and a negative count must both be refused. The existing kind and
    // the Scale of 24 have to survive, so the load is all or nothing.
    for (const auto& bytes : {list.Truncated(1), ByteBuilder().I(-1).V()}) {
        TBBuffer b;
        b.OpenReadMemory(bytes);
        EXPECT_THROW(sys.LoadFromBufferOld(b, true, 1, 40), EReadError);
        EXPECT_EQ(sys.GetListCount(SectionList::Straight), 1);
        EXPECT_EQ(sys.Scale, 24);
    }
}

TEST_F(OldDataFileTest, CompatibleSystemsAreMergedIntoANewOne)
{
    // Supplies the text added to the first system's name, which gives "First New".
    msgs.Set("ChampionshipsDlg", "New", "New");
    ReadOldCatalogue();
    const TTrackSystem* merged = systems.MergeCompatibleIntoNewSystem();
    // The merged system is appended after the three loaded ones and takes the next Id, 3.
    ASSERT_EQ(systems.GetCount(), 4);
    ASSERT_EQ(merged, systems.GetSystem(3));
    EXPECT_EQ(merged->Name, "First New");
    EXPECT_EQ(merged->Id, 3);
    EXPECT_EQ(merged->TrackWidth, 198);
    // All pieces of the first and the second, copied even where equal.
    EXPECT_EQ(merged->GetListCount(SectionList::Straight), 3);
    EXPECT_EQ(merged->GetListCount(SectionList::Curve1), 1);
    EXPECT_EQ(merged->GetListCount(SectionList::OtherStraight), 0);
    // Their starter sets, through the matching kinds (the last same-named wins).
    ASSERT_EQ(merged->GetPackCount(), 2);
    const TTrackPack* fromSecond = merged->GetPack(2);
    EXPECT_EQ(fromSecond->Name, "Standard Straight");
    ASSERT_EQ(fromSecond->SectionCount(), 1);
    // Straights of New: 0 from the first, 2 and 3 from the second; the
    // second's "Standard Straight" is the last of that name.
    EXPECT_EQ(fromSecond->SectionId(1), 2);
    EXPECT_EQ(fromSecond->SectionQuantity(1), 1);
    EXPECT_EQ(merged->GetPack(1)->SectionQuantity(1), 2);
    EXPECT_EQ(merged->GetPack(1)->SectionId(1), 0);  // copied before the second was merged
}

TEST_F(OldDataFileTest, PrototypesFollowTheConversion)
{
    ReadOldCatalogue();
    TProedDatas prototypes;
    // Slot fields run as used flag, system number, piece number, then two values that conversion
    // leaves as they are.
    prototypes.Slot(1) = {true, 2, 2, 3, 0};  // second system, old piece 2
    prototypes.Slot(2) = {true, 1, 15, 0, 1};
    prototypes.Slot(3) = {true, 9, 1, 0, 1};  // names no system
    prototypes.Slot(4) = {false, 1, 1, 0, 2};
    prototypes.ConvertOldSectionRefs(systems);
    // Old system 2 is the system with Id 1, and its old piece 2 is section 1.
    EXPECT_EQ(prototypes.Slot(1), (TProedData{true, 1, 1, 3, 0}));
    EXPECT_EQ(prototypes.Slot(2), (TProedData{true, 0, 1, 0, 1}));
    // A slot naming an old system number that no system has is marked unused.
    EXPECT_FALSE(prototypes.Slot(3).Used);
    // Unused slots are not converted, even though old system 1, piece 1 would resolve.
    EXPECT_EQ(prototypes.Slot(4), (TProedData{false, 1, 1, 0, 2}));
}

TEST_F(OldDataFileTest, OnlyPieceKindsAnswerForOldNumbers)
{
    ReadOldCatalogue();
    TTrackSystem& first = *systems.GetSystem(0);
    // A border made for the curve: a curb kind, which no piece or slot may name.
    const ByteBuilder list = ByteBuilder().I(2)
        .Add(DataRecord(15, "Curve", "1", 4, 0, 6, {795, 0, 0, 1, 0, 0}))
        .Add(DataRecord(33, "Border", "inner", 0, 0, 6, {0, 0, 0, 0, 0, 0}));
    TBBuffer b;
    b.OpenReadMemory(list.V());
    // Reloading replaces the earlier list, so the curve now gets section 0 and old piece 1 no
    // longer resolves.
    first.LoadFromBufferOld(b, true, 1, 40);
    ASSERT_EQ(first.GetCurbListCount(CurbList::CurveBorder1), 1);
    EXPECT_EQ(first.OldSectionId(15), std::optional<uint8_t>(0));
    // Absent, curb-only, out-of-range and negative numbers all give no section id.
    for (int32_t number : {0, 1, 9, 33, 47, 48, -1})
        EXPECT_EQ(first.OldSectionId(number), std::nullopt) << number;
    EXPECT_EQ(first.OldSectionMap[33], kNoOldSection);

    // Old system numbers are 1..3: 0 is every other system's.
    systems.MergeCompatibleIntoNewSystem();
    // The merged system has no old number of its own, so lookup by 0 must not find it.
    EXPECT_EQ(systems.FindByOldNumber(0), nullptr);
    EXPECT_EQ(systems.FindByOldNumber(2), systems.GetSystem(1));
}

TEST_F(OldDataFileTest, PrototypesWithoutACounterpartAreUnused)
{
    ReadOldCatalogue();
    TProedDatas prototypes;
    const TProedData unmatched[] = {
        {true, 1, 33, 0, 0},  // made nothing
        {true, 1, 48, 0, 0},  // beyond the old numbers
        {true, 3, 2, 0, 0},   // the third system has no piece 2
        {true, 0, 1, 0, 0},   // no old system 0
    };
    // Only the first Count slots are converted and checked.
    prototypes.Count = static_cast<int32_t>(std::size(unmatched));
    for (size_t i = 0; i < std::size(unmatched); ++i)
        prototypes.Slot(static_cast<int>(i + 1)) = unmatched[i];
    prototypes.ConvertOldSectionRefs(systems);
    for (int i = 1; i <= prototypes.Count; ++i)
        EXPECT_FALSE(prototypes.Slot(i).Used) << i;
}

} // namespace OldDataFileTest
