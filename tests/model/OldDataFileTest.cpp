#include <gtest/gtest.h>

#include "ModelBytes.h"
#include "ModelFixture.h"
#include "core/Errors.h"
#include "model/ProedDatas.h"
#include "model/TrackSystems.h"

using namespace kv;
using kv::test::ByteBuilder;

namespace {

constexpr uint32_t kBits30 = 0x41F00000;

ByteBuilder OldStyle(const std::string& moreText)
{
    return ByteBuilder()
        .Bool(true).Bool(false).I(1).I(2).I(3).I(4).B(2).Bool(true).Bool(true).Bool(false).S(moreText)
        .I(5).I(6).B(8).S("Arial").Bool(false).Bool(false).Bool(false);
}

// An old piece-list record as stored in data files: with owned count, the
// ignored single and one older-layout style.
ByteBuilder DataRecord(uint8_t number, const std::string& first, const std::string& second, int32_t owned,
                 uint8_t quantity, uint8_t pieces, std::array<int32_t, 6> values)
{
    ByteBuilder b;
    b.B(0).B(number).S(first).S(second).I(owned).B(quantity).F(0);
    for (int i = 0; i < 4; ++i)
        b.B(0).F(0);
    b.B(pieces);
    for (int32_t v : values)
        b.I(v);
    b.Add(OldStyle(first));
    return b;
}

ByteBuilder Header(const std::string& name, int32_t width)
{
    return ByteBuilder().S(name).I(width).I(99).I(100).I(795).B(0).F(kBits30);
}

class OldDataFileTest : public test::ModelTest {
protected:
    void ReadOldCatalogue()
    {
        const ByteBuilder headers = ByteBuilder().Add(Header("First", 198)).Add(Header("Second", 198)).Add(Header("Third", 180));
        TBBuffer in;
        in.OpenReadMemory(headers.V());
        systems.LoadFromDataFileOldest(in);
        ASSERT_EQ(systems.GetCount(), 3);
        for (int i = 0; i < 3; ++i)
            systems.GetSystem(i)->OldNumber = static_cast<uint8_t>(i + 1);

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
            systems.GetSystem(i)->LoadFromBufferOld(b, true, 1, 40);
            EXPECT_TRUE(b.AtEnd());
        }
    }

    TTrackSystems systems;
};

} // namespace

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
    EXPECT_EQ(systems.GetSystem(1)->OldSectionMap[2], 1);
}

TEST_F(OldDataFileTest, DamagedPieceListChangesNothing)
{
    TTrackSystem sys;
    sys.SetData({"Keep", 198, 99, 100, 795, 30.0f, 0, 1, 0, 24});
    AddKind(sys, 1, 0, 1, 345);
    const ByteBuilder list = ByteBuilder().I(1).Add(DataRecord(1, "Standard", "Straight", 10, 2, 1, {0, 345, 345, 345, 0, 0}));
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
    msgs.Set("ChampionshipsDlg", "New", "New");
    ReadOldCatalogue();
    const TTrackSystem* merged = systems.MergeCompatibleIntoNewSystem();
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
    prototypes.Slot(1) = {true, 2, 2, 3, 0};  // second system, old piece 2
    prototypes.Slot(2) = {true, 1, 15, 0, 1};
    prototypes.Slot(3) = {true, 9, 1, 0, 1};  // names no system
    prototypes.Slot(4) = {false, 1, 1, 0, 2};
    prototypes.ConvertOldSectionRefs(systems);
    EXPECT_EQ(prototypes.Slot(1), (TProedData{true, 1, 1, 3, 0}));
    EXPECT_EQ(prototypes.Slot(2), (TProedData{true, 0, 1, 0, 1}));
    EXPECT_FALSE(prototypes.Slot(3).Used);
    EXPECT_EQ(prototypes.Slot(4), (TProedData{false, 1, 1, 0, 2}));
}
