/*
 * Drives TGlobalMessageDialog through real key presses and mouse clicks, and checks the answers,
 * button placement, captions and sizing it produces. The fixture owns one box for each test.
 * Answer queues the simulated user on the event loop and then enters the box's modal ShowMessage,
 * so the queued code runs while the box is up and ShowMessage returns the result of that action.
 * Layout tests call Setup directly and read widget geometry. Tests that switch language set
 * language 1 back afterwards, because GMA() state is shared by every test.
 */
#include "core/ui/GlobalMessageDialog.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

#include "FormTexts.h"
#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "core/GMA.h"
#include "core/MessageBoxLayout.h"
#include "support/RealInput.h"

namespace kv {
namespace GlobalMessageDialogTest {

// Records help requests instead of opening help.
class RecordingHelp final : public IHelp {
public:
    // Installs itself as the help handler for its lifetime and removes itself when destroyed, so a
    // test's help requests land in contexts and never outlive the object.
    RecordingHelp() { SetHelp(this); }
    ~RecordingHelp() override { SetHelp(nullptr); }
    void ShowHelp(int context) override { contexts.push_back(context); }
    std::vector<int> contexts;
};

class GlobalMessageDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::PrepareFormTexts();
        GMA().SetCurrentLanguage(1);
        box.TranslateCaptions();   // the box was made before the texts
    }

    // Runs `user` as soon as the modal box is up, then answers the message.
    int Answer(const MessageRequest& r, std::function<void()> user)
    {
        // A zero-delay timer fires only once ShowMessage has entered its modal loop; calling user
        // directly would act on a box not yet shown. Giving the timer the box as its context drops
        // it if the box goes away first.
        QTimer::singleShot(0, &box, [user] { user(); });
        return box.ShowMessage(r);
    }

    // Return; a box that ignored it is closed, answering Cancel, so that
    // the test fails instead of waiting for ever.
    void ReturnThenClose()
    {
        test::PressKey(&box, Qt::Key_Return);
        if (box.isVisible())
            box.close();
    }

    TGlobalMessageDialog box;
};

// Builds a confirmation with help context 21020. The default set is the one the layout test
// expects to show Yes, No, Cancel and Help.
MessageRequest Question(uint32_t buttons = 0x40B)
{
    MessageRequest r;
    r.text = "Save changes ?";
    r.kind = TMsgDlgType::Confirmation;
    r.buttons = buttons;
    r.helpContext = 21020;
    return r;
}

TEST_F(GlobalMessageDialogTest, LaysOutTheButtonsOfTheSet)
{
    // Kind 3 gives the caption Confirmation. The visible buttons are spaced 80 pixels apart from x
    // 4, so Yes, No, Cancel and Help land at 4, 84, 164 and 244. The hidden OK takes no slot and
    // is also disabled.
    box.Setup("Save changes ?", 3, 0x40B, 21020, false);
    EXPECT_EQ(box.windowTitle(), "Confirmation");
    EXPECT_FALSE(box.YesBtn->isHidden());
    EXPECT_EQ(box.YesBtn->x(), 4);
    EXPECT_EQ(box.NoBtn->x(), 84);
    EXPECT_TRUE(box.OKBtn->isHidden());
    EXPECT_FALSE(box.OKBtn->isEnabled());
    EXPECT_EQ(box.CancelBtn->x(), 164);
    EXPECT_EQ(box.HelpBtn->x(), 244);
    EXPECT_EQ(box.width(), 323);
    EXPECT_GT(box.YesBtn->y(), box.MsgLabel->geometry().bottom());
    EXPECT_TRUE(box.DontShowCheck->isHidden());
}

struct ButtonCase {
    const char* button;
    int result;
};

// Buttons are looked up by name with findChild, so each name in the cases must match a button's
// object name in the box.
class MessageButtons : public GlobalMessageDialogTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MessageButtons, EachButtonGivesItsModalResult)
{
    const char* name = GetParam().button;
    // Set 0x40F is used so that OK, which this test also clicks, is present alongside Yes, No and
    // Cancel.
    const int result = Answer(Question(0x40F), [this, name] {
        test::ClickAt(box.findChild<QPushButton*>(name));
    });
    EXPECT_EQ(result, GetParam().result);
    EXPECT_FALSE(box.isVisible());
}

INSTANTIATE_TEST_SUITE_P(GlobalMessageDialog, MessageButtons,
                         ::testing::Values(ButtonCase{"YesBtn", 6}, ButtonCase{"NoBtn", 7}, ButtonCase{"OKBtn", 1},
                                           ButtonCase{"CancelBtn", 2}),
                         [](const auto& info) { return std::string(info.param.button); });

// Return answers every message with its default, OK where it shows and Yes
// in a question, even when the message before was answered otherwise.
struct ReturnCase {
    const char* name;
    uint32_t buttons;
    const char* answeredBefore;
    int result;
};

class ReturnKey : public GlobalMessageDialogTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnKey, AnswersWithTheDefaultButton)
{
    const ReturnCase& c = GetParam();
    const char* before = c.answeredBefore;
    // The first message is answered by a non-default button, so the Return on the second message
    // shows that the default is reset for each message rather than kept from the last answer.
    Answer(Question(c.buttons), [this, before] { test::ClickAt(box.findChild<QPushButton*>(before)); });
    EXPECT_EQ(Answer(Question(c.buttons), [this] { ReturnThenClose(); }), c.result);
    EXPECT_FALSE(box.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    GlobalMessageDialog, ReturnKey,
    ::testing::Values(ReturnCase{"OK", MsgButtons::OK, "OKBtn", ModalResult::OK},
                      ReturnCase{"YesNo", MsgButtons::YesNo, "NoBtn", ModalResult::Yes},
                      ReturnCase{"OKCancel", MsgButtons::OKCancel, "CancelBtn", ModalResult::OK},
                      ReturnCase{"YesNoCancelHelp", 0x40B, "CancelBtn", ModalResult::Yes}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlobalMessageDialogTest, ReturnOnAButtonTabbedToAnswersWithThatButton)
{
    // One Tab moves focus from the default Yes to No, and Return then presses the focused button,
    // giving No.
    EXPECT_EQ(Answer(Question(MsgButtons::YesNo),
                     [this] {
                         test::PressKey(&box, Qt::Key_Tab);
                         ReturnThenClose();
                     }),
              ModalResult::No);
}

TEST_F(GlobalMessageDialogTest, EscapeAndTheCloseBoxAnswerCancel)
{
    EXPECT_EQ(Answer(Question(MsgButtons::YesNo), [this] { test::PressKey(&box, Qt::Key_Escape); }),
              ModalResult::Cancel);
    EXPECT_EQ(Answer(Question(MsgButtons::YesNo), [this] { box.close(); }), ModalResult::Cancel);
    // Without any button only the close box ends it.
    EXPECT_EQ(Answer(Question(0), [this] { box.close(); }), ModalResult::Cancel);
}

TEST_F(GlobalMessageDialogTest, HelpOpensTheMessagesTopicAndKeepsTheBoxOpen)
{
    RecordingHelp help;
    bool stillOpen = false;
    // stillOpen is read between the two clicks, while the modal loop is still running; the No
    // click then ends the loop so the result can be checked.
    const int result = Answer(Question(), [this, &stillOpen] {
        test::ClickAt(box.HelpBtn);
        stillOpen = box.isVisible();
        test::ClickAt(box.NoBtn);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(help.contexts, std::vector<int>{21020});
    EXPECT_EQ(result, ModalResult::No);
}

TEST_F(GlobalMessageDialogTest, DomainMessagesReachTheInstalledBox)
{
    // The free ShowMessage goes to the installed sink. The sink is removed at the end so later
    // tests do not reach this box.
    SetMessageSink(&box);
    // The checks run inside the modal loop, while the box still shows the request's text and
    // caption.
    QTimer::singleShot(0, &box, [this] {
        EXPECT_EQ(box.MsgLabel->text(), "Unknown file format!");
        EXPECT_EQ(box.windowTitle(), "Error");
        test::ClickAt(box.OKBtn);
    });
    EXPECT_EQ(ShowMessage("Unknown file format!", TMsgDlgType::Error, MsgButtons::OK), ModalResult::OK);
    SetMessageSink(nullptr);
}

TEST_F(GlobalMessageDialogTest, LanguageSwitchRecaptionsTheButtons)
{
    // The language switch is applied by TranslateCaptions and shows after the next Setup. Language
    // 1 is restored at the end because GMA() is shared.
    box.Setup("x", 3, MsgButtons::YesNo, 0, true);
    EXPECT_EQ(box.YesBtn->text(), "Yes");
    GMA().SetCurrentLanguage(0);
    box.TranslateCaptions();
    box.Setup("x", 3, MsgButtons::YesNo, 0, true);
    EXPECT_EQ(box.YesBtn->text(), "Ja");
    EXPECT_EQ(box.NoBtn->text(), "Nein");
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("Best\xC3\xA4tigung"));
    EXPECT_EQ(box.DontShowCheck->text(), "Diesen Dialog nicht mehr anzeigen");
    GMA().SetCurrentLanguage(1);
}

TEST_F(GlobalMessageDialogTest, LongTextWidensTheBoxAndPushesTheButtonsDown)
{
    const std::string text = "A very long message that runs much wider than the buttons below it.\nSecond line.\nThird line.";
    box.Setup(text, 2, MsgButtons::OK, 0, false);
    // The width is the label's left offset plus the label width plus the text margin, so here the
    // label sets the width, not the button row.
    EXPECT_EQ(box.width(), kMsgLabelLeft + box.MsgLabel->width() + kMsgTextMargin);
    EXPECT_GT(box.OKBtn->y(), box.MsgLabel->geometry().bottom());
    EXPECT_FALSE(box.DontShowCheck->isVisible());
}

// A line wider than the screen (a message naming a long path) is wrapped:
// the box stays on the screen and shows the whole text.
TEST_F(GlobalMessageDialogTest, ALineWiderThanTheScreenIsWrapped)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    std::string text = "The data file \"/home/club/" + std::string(40, 'x') + "/Korvane.dat\"";
    // The text is lengthened until, on one line, it would be at least twice as wide as the screen,
    // so wrapping is needed whatever the font.
    while (QFontMetrics(box.MsgLabel->font()).horizontalAdvance(QString::fromStdString(text)) < 2 * area.width())
        text += " is named in a message that runs on and on";
    box.Setup(text, 1, MsgButtons::OK, 0, false);
    EXPECT_LE(box.width(), area.width());
    EXPECT_GT(box.OKBtn->y(), box.MsgLabel->geometry().bottom());
    // Measures the text wrapped at the label's width, with 100000 as an unbounded height. The
    // label must be at least that tall and that wide.
    const QRect needed = QFontMetrics(box.MsgLabel->font())
                             .boundingRect(QRect(0, 0, box.MsgLabel->width(), 100000), Qt::TextWordWrap,
                                           QString::fromStdString(text));
    EXPECT_LE(needed.height(), box.MsgLabel->height());
    EXPECT_LE(needed.width(), box.MsgLabel->width());

    // A short message after the long one must shrink the box again, so the wrapped width is not
    // carried over.
    box.Setup("OK?", 1, MsgButtons::OK, 0, false);
    EXPECT_LT(box.width(), area.width() / 2) << "the next short message is not wrapped to the long one's width";
}

TEST_F(GlobalMessageDialogTest, ShortTextLeavesRoomForTheWholeCaption)
{
    // Both languages and all four kinds are checked, because caption lengths differ between them.
    for (int language : {0, 1}) {
        GMA().SetCurrentLanguage(language);
        for (int kind = 0; kind < 4; ++kind) {
            box.Setup("OK?", kind, MsgButtons::OK, 0, false);
            // kMsgTitleBarReserve leaves room beside the caption, so a short message still widens
            // the box to fit its title.
            EXPECT_GE(box.width(), CaptionWidth(box.windowTitle()) + kMsgTitleBarReserve)
                << box.windowTitle().toStdString();
            EXPECT_EQ(box.OKBtn->x(), 4);   // the buttons keep their places
        }
    }
    GMA().SetCurrentLanguage(1);
}

TEST_F(GlobalMessageDialogTest, UnknownKindKeepsThePreviousCaption)
{
    box.Setup("x", 1, MsgButtons::OK, 0, false);
    // Kind 7 lies outside the range 0 to 3 used above, so Setup leaves the caption Error from kind
    // 1 in place.
    box.Setup("y", 7, MsgButtons::OK, 0, false);
    EXPECT_EQ(box.windowTitle(), "Error");
}

TEST_F(GlobalMessageDialogTest, NonModalBoxReturnsAtOnceAndReadsZeroUntilAnswered)
{
    MessageRequest r;
    r.text = "Ready?";
    r.kind = TMsgDlgType::Confirmation;
    // ShowNonModal returns without running a loop, so the test can click directly; result() stays
    // 0 until a button answers.
    box.ShowNonModal(r);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.result(), 0);
    test::ClickAt(box.OKBtn);
    EXPECT_EQ(box.result(), ModalResult::OK);
    EXPECT_FALSE(box.isVisible());
}

TEST_F(GlobalMessageDialogTest, CheckBoxIsShownUncheckedOnRequest)
{
    // The box is checked beforehand, so the test shows that Setup clears it rather than keeping
    // the last state.
    box.DontShowCheck->setChecked(true);
    box.Setup("x", 2, MsgButtons::OK, 0, true);
    EXPECT_FALSE(box.DontShowCheck->isHidden());
    EXPECT_FALSE(box.DontShowCheck->isChecked());
    EXPECT_EQ(box.OKBtn->y(), 53);
    EXPECT_EQ(box.height(), 82);
}

} // namespace GlobalMessageDialogTest
} // namespace kv
