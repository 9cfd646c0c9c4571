// The check dialog: opens whole in both languages, checks when shown and
// again when the user picks another lane count. With KV_SCREENSHOT_DIR set,
// the dialog is also saved as a picture there for a look by eye.
#include "timinghw/ui/TimingInputSetupCheckDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <cstdlib>

#include "TimingHwFixture.h"
#include "controls/FlatButton.h"
#include "controls/FlatRadioGroup.h"
#include "support/FormLayout.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv::test {
namespace TimingInputSetupCheckDlgTest {

// Parameterised by language for the tests that use it; the set-ups start from the default set-up.
class CheckDlgTest : public TimingHwTest, public ::testing::WithParamInterface<int> {
protected:
    TTimingAllInputSetups setups{"Default"};
};

TEST_P(CheckDlgTest, OpensWithItsTextsWholeAndChecksTwoLanes)
{
    UseLanguage(GetParam());
    TTimingInputSetupCheckDlg dlg(setups);
    dlg.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.windowTitle().toStdString(), GMA().GetMessage("TimingInputSetupCheckDlg", "Check"));
    EXPECT_EQ(dlg.RadioGroup1->title().toStdString(), GMA().GetMessage("TimingInputSetupCheckDlg", "NumLanes"));
    EXPECT_EQ(dlg.CloseBtn->text().toStdString(), GMA().GetMessage("ChampionshipsDlg", "Close"));
    const std::vector<std::string> faults = LayoutFaults(dlg);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    // With the lane count it opens with, the check finds no shared signal, so the memo holds only
    // the two completion lines.
    EXPECT_EQ(dlg.Memo1->toPlainText().toStdString(),
              GMA().GetMessage("TimingInputSetupCheckDlg", "CheckCompleted") + "\n" +
                  GMA().GetMessage("TimingInputSetupCheckDlg", "NoConflictsFound"));
    if (const char* dir = std::getenv("KV_SCREENSHOT_DIR")) {
        // Re-runs the check with another lane count before the picture is saved.
        ClickThroughWindow(*dlg.RadioGroup1->Button(6));
        dlg.grab().save(QDir(QString::fromLocal8Bit(dir))
                            .filePath(QStringLiteral("InputSetupCheck-%1.png").arg(GetParam() == 0 ? "de" : "en")));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CheckDlgTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "German" : "English"; });

TEST_F(CheckDlgTest, PickingFiveLanesShowsTheSharedInput)
{
    TTimingInputSetupCheckDlg dlg(setups);
    dlg.show();
    QCoreApplication::processEvents();
    // Button 3 selects five lanes; in the default set-up lanes 1 and 5 then use the same input.
    ClickThroughWindow(*dlg.RadioGroup1->Button(3));
    EXPECT_EQ(dlg.LaneCount(), 5);
    // Each conflict is written as "A | B" followed by this text; a blank line separates the list
    // from the summary.
    const std::string same = ":Both configurations are using the same signal !\n";
    EXPECT_EQ(dlg.Memo1->toPlainText().toStdString(),
              "Lane 1 Start / Finish | Lane 5 Start / Finish" + same + "\nCheck Completed\nConflicts detected");
    // The check looks at the current set-up each time it runs.
    setups.SetBoxLaneChannel(0, 5, 3);
    ClickThroughWindow(*dlg.RadioGroup1->Button(4));
    EXPECT_EQ(dlg.Memo1->toPlainText().toStdString(),
              "Lane 2 Start / Finish | Lane 6 Start / Finish" + same + "Lane 4 Start / Finish | Lane 5 Start / Finish" +
                  same + "\nCheck Completed\nConflicts detected");
}

TEST_F(CheckDlgTest, CloseEndsTheDialogWithOK)
{
    TTimingInputSetupCheckDlg dlg(setups);
    dlg.show();
    QCoreApplication::processEvents();
    ClickThroughWindow(*dlg.CloseBtn);
    EXPECT_FALSE(dlg.isVisible());
    // Close hides the dialog and ends it as accepted.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

} // namespace TimingInputSetupCheckDlgTest
} // namespace kv::test
