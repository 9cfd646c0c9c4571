/*
 * Tests the help backend. A help request shows a notice that does not wait for the user. The
 * notice names the topic's context number in the current language, and a press while it is up
 * reuses it. The helpers count the visible notices and close one by clicking its OK button. The
 * fixture makes sure the built-in message catalogue exists, selects language 1, and installs the
 * backend through SetHelp for the length of each test.
 */
#include "platform/qt/HelpBackend.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include "controls/FlatButton.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "core/ui/GlobalMessageDialog.h"
#include "support/RealInput.h"

namespace kv {
namespace HelpBackendTest {

// Counts top-level widgets named "HelpNotice" that are visible.
int VisibleNotices()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpNotice" && w->isVisible())
            ++n;
    return n;
}

void CloseNoticeAsTheUser(THelpBackend& help)
{
    ASSERT_TRUE(help.Notice());
    test::ClickAt(help.Notice()->button(QMessageBox::Ok));
    // Flushes pending deferred deletions, so a notice scheduled for deletion when it closes is
    // gone before the next count.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class HelpBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The catalogue belongs to the global GMA, so it is built only the first time.
        if (GMA().LanguageCount() == 0)
            BuildBuiltInCatalogue(GMA());
        GMA().SetCurrentLanguage(1);
        GMA().SetDefaultLanguage(1);
        SetHelp(&help);
    }
    void TearDown() override
    {
        // The backend is a fixture member, so it is uninstalled before it is destroyed, and
        // language 1 is restored for the tests that change it.
        SetHelp(nullptr);
        GMA().SetCurrentLanguage(1);
    }

    THelpBackend help;
};

TEST_F(HelpBackendTest, EveryPressAnswersWithoutWaiting)
{
    for (int context : {10040, 27010, 23040}) {
        help.ShowHelp(context);   // returns at once: the notice does not wait
        ASSERT_TRUE(help.Notice()) << context;
        EXPECT_TRUE(help.Notice()->text().contains(QString::number(context)));
        EXPECT_EQ(VisibleNotices(), 1);
        CloseNoticeAsTheUser(help);
        EXPECT_EQ(VisibleNotices(), 0);
    }
    // A press while the notice is up shows the new topic in the same notice.
    help.ShowHelp(1);
    help.ShowHelp(2);
    EXPECT_EQ(VisibleNotices(), 1);
    EXPECT_EQ(help.Notice()->text().toStdString(), "No help is installed for this topic (2).");
    EXPECT_EQ(help.LastContext(), 2);
    CloseNoticeAsTheUser(help);
}

TEST_F(HelpBackendTest, NoticeSpeaksTheUsersLanguage)
{
    // Language 0 gives the German text checked below.
    GMA().SetCurrentLanguage(0);
    help.ShowHelp(27010);
    ASSERT_TRUE(help.Notice());
    EXPECT_EQ(help.Notice()->text().toStdString(), "F\xC3\xBCr dieses Thema (27010) ist keine Hilfe installiert.");
    EXPECT_EQ(help.Notice()->windowTitle().toStdString(), "Information");
    EXPECT_EQ(help.Notice()->button(QMessageBox::Ok)->text(), "OK");
    CloseNoticeAsTheUser(help);
}

// The question on closing the program: Help, Help again, then an answer.
TEST_F(HelpBackendTest, HelpOfAModalQuestionAnswersEveryTimeAndCanBeClosed)
{
    TGlobalMessageDialog box;
    box.TranslateCaptions();
    MessageRequest question;
    question.text = GMA().GetMessage("Main", "SaveChanges");
    question.kind = TMsgDlgType::Confirmation;
    question.buttons = 0x40B;
    question.helpContext = 21020;
    std::vector<bool> answered;
    // The zero-delay timer runs inside ShowMessage's modal loop: Help is pressed twice, each
    // notice is checked and closed, and then No answers the question.
    QTimer::singleShot(0, &box, [&] {
        for (int press = 0; press < 2; ++press) {
            test::ClickAt(box.HelpBtn);
            answered.push_back(help.Notice() && help.Notice()->text().contains(QStringLiteral("21020")));
            if (help.Notice())
                CloseNoticeAsTheUser(help);   // reachable although the question is modal
            answered.push_back(VisibleNotices() == 0 && box.isVisible());
        }
        test::ClickAt(box.NoBtn);
    });
    EXPECT_EQ(box.ShowMessage(question), ModalResult::No);
    // Two checks per press, all true: the notice named the context, and after closing it the
    // question was still shown.
    EXPECT_EQ(answered, std::vector<bool>(4, true));
}

} // namespace HelpBackendTest
} // namespace kv
