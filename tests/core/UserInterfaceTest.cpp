/*
 * Tests that domain questions and help requests reach the installed ScriptedResponder, which
 * answers in the order queued and records each message's buttons, help context and kind, and that
 * without one a question answers Cancel.
 */
#include "core/UserInterface.h"

#include <gtest/gtest.h>

#include "support/ScriptedResponder.h"

namespace kv {
namespace UserInterfaceTest {

// The path every domain question takes: the installed sink answers.
TEST(UserInterface, DomainQuestionsReachTheInstalledSink)
{
    test::ScriptedResponder r;
    r.Answer(ModalResult::No);
    r.Answer(ModalResult::Cancel);
    EXPECT_EQ(ShowMessage("Save changes ?", TMsgDlgType::Confirmation, 0x40B, 21020), ModalResult::No);
    EXPECT_EQ(ShowMessage("Again ?", TMsgDlgType::Confirmation, MsgButtons::YesNo), ModalResult::Cancel);
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0].buttons, 0x40Bu);
    EXPECT_EQ(r.messages[0].helpContext, 21020);
    EXPECT_EQ(r.messages[0].kind, TMsgDlgType::Confirmation);
    Help().ShowHelp(27010);
    EXPECT_EQ(r.helpShown, std::vector<int>{27010});
}

TEST(UserInterface, WithoutASinkQuestionsAnswerCancel)
{
    EXPECT_EQ(ShowMessage("Delete ?", TMsgDlgType::Confirmation, MsgButtons::YesNoCancel), ModalResult::Cancel);
    // Even with only Yes and No offered, the answer without a sink is not Yes.
    EXPECT_NE(ShowMessage("Delete ?", TMsgDlgType::Confirmation, MsgButtons::YesNo), ModalResult::Yes);
}

} // namespace UserInterfaceTest
} // namespace kv
