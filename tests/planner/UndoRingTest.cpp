// The editor's undo ring: four states, the oldest pushed out, redo dropped
// by a new change, and undo only on Yes.
#include "planner/UndoRing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorFixture.h"

namespace UndoRingTest {

using namespace kv;
using namespace kv::test;

// Each test gets a fresh ring and layout. Init and Push take the layout as it stands, so SetState
// has to run before them.
class UndoRingTest : public EditorTest {
protected:
    // State k of the edited layout: k straights, current piece k.
    void SetState(int k)
    {
        // Clearing first makes state k exact whatever came before: going from state 5 to state 3
        // gives 3 straights, not 8.
        layout.Clear();
        for (int i = 0; i < k; ++i)
            Add(straight);
    }
    TUndoRing ring;
};

// One step of a script: a change to state k ("push k"), an undo answered
// with `answer`, or a redo.
struct Step {
    enum Op { Push, Undo, Redo } op;
    // Redo steps leave arg at 0.
    int arg = 0;  // Push: the new state; Undo: the answer
};

struct RingCase {
    const char* name;
    std::vector<Step> steps;
    int state;      // the layout's state after the script
    int current;    // the ring's position
    // The ring's position of its newest kept state; a Current below it means redo is possible.
    int last;
    std::vector<std::string> shown;  // every message, in order
};

constexpr int Yes = ModalResult::Yes;
constexpr int No = ModalResult::No;
// Closing the question arrives as Cancel, and the cases expect it to act like No.
constexpr int Closed = ModalResult::Cancel;

// Tracing the first case: Init keeps state 0 at position 1, and four pushes would make five
// states, so state 0 falls out and states 1 to 4 sit at positions 1 to 4. Three undos reach state
// 1 at position 1, and the fourth finds nothing. Each question names the label of the state being
// left.
const RingCase kRingCases[] = {
    {"FourChangesLoseTheOpeningState",
     {{Step::Push, 1}, {Step::Push, 2}, {Step::Push, 3}, {Step::Push, 4}, {Step::Undo, Yes}, {Step::Undo, Yes},
      {Step::Undo, Yes}, {Step::Undo, Yes}},
     1, 1, 4,
     {"Really undo ? : Change 4", "Really undo ? : Change 3", "Really undo ? : Change 2",
      "There are no changes to undo."}},
    {"TwoChangesUndoToTheOpeningState",
     {{Step::Push, 1}, {Step::Push, 2}, {Step::Undo, Yes}, {Step::Undo, Yes}, {Step::Undo, Yes}},
     0, 1, 3,
     {"Really undo ? : Change 2", "Really undo ? : Change 1", "There are no changes to undo."}},
    {"ANewChangeDropsRedo",
     {{Step::Push, 1}, {Step::Push, 2}, {Step::Undo, Yes}, {Step::Push, 5}, {Step::Redo}},
     5, 3, 3,
     {"Really undo ? : Change 2", "There are no changes to redo."}},
    {"RedoBringsBackWithoutAQuestion",
     {{Step::Push, 1}, {Step::Push, 2}, {Step::Undo, Yes}, {Step::Undo, Yes}, {Step::Redo}, {Step::Redo},
      {Step::Redo}},
     2, 3, 3,
     {"Really undo ? : Change 2", "Really undo ? : Change 1", "There are no changes to redo."}},
    {"NoKeepsLayoutAndRing", {{Step::Push, 1}, {Step::Undo, No}}, 1, 2, 2, {"Really undo ? : Change 1"}},
    {"ClosingTheQuestionKeepsThem", {{Step::Push, 1}, {Step::Undo, Closed}}, 1, 2, 2, {"Really undo ? : Change 1"}},
    {"AFifthChangeShiftsAgain",
     {{Step::Push, 1}, {Step::Push, 2}, {Step::Push, 3}, {Step::Push, 4}, {Step::Push, 5}, {Step::Undo, Yes},
      {Step::Undo, Yes}, {Step::Undo, Yes}, {Step::Undo, Yes}},
     2, 1, 4,
     {"Really undo ? : Change 5", "Really undo ? : Change 4", "Really undo ? : Change 3",
      "There are no changes to undo."}},
};

class UndoRingScript : public UndoRingTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(UndoRingScript, EndsInItsStateWithItsMessages)
{
    const RingCase& c = GetParam();
    // Init stores the empty layout, state 0, at position 1 before any push.
    ring.Init(layout);
    for (const Step& s : c.steps) {
        // -1 marks "not set"; it is only compared when a step reports success.
        int32_t current = -1;
        switch (s.op) {
        case Step::Push:
            SetState(s.arg);
            // The piece passed with state k is k, so after any undo or redo the reported current
            // piece must equal the restored piece count.
            ring.Push(layout, "Change " + std::to_string(s.arg), s.arg);
            break;
        case Step::Undo:
            // The answer is queued before UndoStep asks its question. A No or a closed question
            // leaves the layout and the position as they were, as two of the cases check.
            ui.Answer(s.arg);
            if (ring.UndoStep(layout, current)) {
                EXPECT_EQ(current, layout.Track1().GetCount());
            }
            break;
        case Step::Redo:
            if (ring.RedoStep(layout, current)) {
                EXPECT_EQ(current, layout.Track1().GetCount());
            }
            break;
        }
    }
    EXPECT_EQ(layout.Track1().GetCount(), c.state);
    EXPECT_EQ(ring.Current(), c.current);
    EXPECT_EQ(ring.Last(), c.last);
    // Position 1 holds the oldest kept state, which cannot be undone past, so undo needs position
    // 2 or more and redo needs a position below Last.
    EXPECT_EQ(ring.CanUndo(), c.current >= 2);
    EXPECT_EQ(ring.CanRedo(), c.current < c.last);
    EXPECT_EQ(ui.Texts(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Scripts, UndoRingScript, ::testing::ValuesIn(kRingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoRingTest, SnapshotsAreCopiesOfChainOneAndTheStart)
{
    SetState(2);
    layout.Lanes = 4;
    layout.StartAngle = 45.0f;
    layout.StartX = 7;
    ring.Init(layout);
    SetState(3);
    layout.StartAngle = 90.0f;
    ring.Push(layout, "Three", 2);
    // The layout changes on; the snapshots don't.
    SetState(5);
    EXPECT_EQ(ring.Snapshot(1).Track1().GetCount(), 2);
    EXPECT_EQ(ring.Snapshot(1).Lanes, 4);
    EXPECT_EQ(ring.Snapshot(1).StartX, 7);
    EXPECT_EQ(ring.SectionOf(1), 2);  // the opening state's current piece is its last
    EXPECT_EQ(ring.Snapshot(2).StartAngle, 90.0f);
    EXPECT_EQ(ring.Label(2), "Three");
    int32_t current = 0;
    ui.Answer(ModalResult::Yes);
    // The undo returns to the Init snapshot, restoring its angle of 45 and its two pieces rather
    // than the layout's five.
    ASSERT_TRUE(ring.UndoStep(layout, current));
    EXPECT_EQ(layout.StartAngle, 45.0f);
    EXPECT_EQ(layout.Track1().GetCount(), 2);
}

TEST_F(UndoRingTest, AFreedRingHasNothingToUndoOrRedo)
{
    ring.Init(layout);
    SetState(1);
    ring.Push(layout, "One", 1);
    // After Free both checks are false, and UndoStep shows only its message without asking, so no
    // answer has to be queued.
    ring.Free();
    EXPECT_FALSE(ring.CanUndo());
    EXPECT_FALSE(ring.CanRedo());
    int32_t current = 0;
    EXPECT_FALSE(ring.UndoStep(layout, current));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"There are no changes to undo."});
}

} // namespace UndoRingTest
