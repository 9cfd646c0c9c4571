// The loop-closing check: which parts its text has, in which order, and
// where each one starts to count.
#include "planner/LoopCheck.h"

#include <gtest/gtest.h>

#include "EditorFixture.h"

namespace LoopCheckTest {

using namespace kv;
using namespace kv::test;

// Adds nothing to EditorTest; it gives the loop-check tests their own suite name.
class LoopCheckTest : public EditorTest {};

// Two straights whose ends are placed by hand: the first starts at (0, 0)
// at `startAngle`, the last ends `gap` mm to the right at `endAngle`.
struct EndsCase {
    const char* name;
    float gap;
    float startAngle;
    float endAngle;
    // Number of changeover pieces put between the terminal and the straight. An odd count brings
    // the changeover message.
    int changeovers;
    // True feeds the terminal on both lanes (LaneCode::Both); false gives it no power
    // (LaneCode::None).
    bool powered;
    // The whole expected message. Empty means the loop counts as closed. Several parts are joined
    // with " / " in this order: distance, arc, changeovers, power.
    const char* text;
};

const EndsCase kEndsCases[] = {
    {"Closes", 0, 90, 450, 0, true, ""},
    {"GapOfMaxGapPasses", 50, 90, 90, 0, true, ""},
    {"OneMoreMillimetreShowsTheDistance", 51, 90, 90, 0, true, "Distance between start and end:51 mm"},
    {"HalfADegreeAcrossZeroPasses", 0, 0, 359.5f, 0, true, ""},
    {"ExactlyOneDegreePasses", 0, 10, 11, 0, true, ""},
    {"TwoDegreesShowTheArc", 0, 0, 358, 0, true, "Arc between start and end:2\u00B0"},
    // Angles run on past 360: a loop that turned 362 degrees is 2 off.
    {"AnglesPastAFullTurnAreComparedModulo360", 0, 90, 452, 0, true, "Arc between start and end:2\u00B0"},
    {"TwoTurnsAndAHalfDegreeRoundToEven", 0, 0, 722.5f, 0, true, "Arc between start and end:2\u00B0"},
    {"OddChangeovers", 0, 90, 90, 1, true, "Odd number of used changeover sections"},
    {"EvenChangeoversPass", 0, 90, 90, 2, true, ""},
    {"NoPowerTerminal", 0, 90, 90, 0, false, "Incorrect power definition"},
    {"AllJoinedInOrder", 72, 0, 90, 3, false,
     "Distance between start and end:72 mm / Arc between start and end:90\u00B0 / "
     "Odd number of used changeover sections / Incorrect power definition"},
};

class LoopCheckEnds : public LoopCheckTest, public ::testing::WithParamInterface<EndsCase> {};

TEST_P(LoopCheckEnds, ShowsWhatKeepsTheLoopOpen)
{
    const EndsCase& c = GetParam();
    // The terminal is put first, so it is piece 1 and the straight is the last piece.
    PutO(terminal)->PowerTerminal = c.powered ? LaneCode::Both : LaneCode::None;
    PutON(changeover, c.changeovers);
    PutO(straight);
    // The ends are written straight into the first and last pieces. The gap and angles each case
    // checks come only from these fields.
    P(1).StartX = P(1).StartY = 0;
    P(1).StartAngle = c.startAngle;
    // Pieces are numbered from 1, so Track1's count is the index of the last one.
    TTrackLayoutSection& last = P(O().Track1().GetCount());
    last.EndX = c.gap;
    last.EndY = 0;
    last.EndAngle = c.endAngle;
    // The third argument is the largest allowed gap in mm, which the 50/51 cases sit on either
    // side of.
    EXPECT_EQ(LoopCheckText(O(), systems, 50), c.text);
    // Start (0, 0) and end (gap, 0) lie on one line, so the distance is exactly the gap.
    EXPECT_FLOAT_EQ(GetStartEndDistance(O()), c.gap);
}

// Each case's name field becomes its test name.
INSTANTIATE_TEST_SUITE_P(Ends, LoopCheckEnds, ::testing::ValuesIn(kEndsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoopCheckTest, ABuiltOvalFedOnBothLanesClosesWithoutAMessage)
{
    BuildOval();
    P(1).PowerTerminal = LaneCode::Both;
    O().RecalcLayout(systems);
    // The built oval ends within 1 mm of where it starts.
    EXPECT_LT(GetStartEndDistance(O()), 1.0f);
    EXPECT_TRUE(CheckLayoutClosed(O(), systems));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LoopCheckTest, AnOpenLayoutWarnsAndTheAnswerDecides)
{
    PutO(terminal)->PowerTerminal = LaneCode::Both;
    PutON(r1, 3);
    O().RecalcLayout(systems);
    // The answer is queued before the check runs. Three r1 curves leave the loop open, so the
    // warning appears, and Cancel makes the check return false.
    ui.Answer(ModalResult::Cancel);
    EXPECT_FALSE(CheckLayoutClosed(O(), systems));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Warning);
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::OKCancel);
    // OK on the same warning lets the open layout through.
    ui.Answer(ModalResult::OK);
    EXPECT_TRUE(CheckLayoutClosed(O(), systems));
}

TEST_F(LoopCheckTest, AnEmptyLayoutClosesAndIsZeroApart)
{
    EXPECT_EQ(GetStartEndDistance(O()), 0.0f);
    // Called without the gap limit. An empty layout still yields no message.
    EXPECT_EQ(LoopCheckText(O(), systems), "");
    EXPECT_TRUE(CheckLayoutClosed(O(), systems));
}

} // namespace LoopCheckTest
