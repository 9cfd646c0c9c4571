// The random input's setting dialog: opens whole in both languages, shows
// the stored hit range, and stores only a number of at least 1, from Close
// or Esc, typed as a user types.
#include "timinghw/ui/TimingRNDSetupDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>

#include <cstdlib>

#include "TimingHwFixture.h"
#include "controls/FlatButton.h"
#include "controls/FlatEdit.h"
#include "core/KVGlobals.h"
#include "support/FormLayout.h"
#include "support/RealInput.h"
#include "support/ScriptedResponder.h"
#include "timinghw/RandomLapGenerator.h"

namespace kv::test {
namespace TimingRNDSetupDlgTest {

// Fixture for the random-input dialog; parameter 0 is German and 1 English.
class RNDSetupDlgTest : public TimingHwTest, public ::testing::WithParamInterface<int> {
protected:
    // Opens the dialog as the user sees it, types `text` over the value and
    // ends it with Close (or Esc).
    void Enter(const QString& text, bool esc = false)
    {
        TTimingRNDSetupDlg dlg;
        ASSERT_TRUE(ShowActive(&dlg));
        // The edit opens with the stored value, so each call starts from what the previous one
        // left.
        ASSERT_EQ(dlg.ProbEdit->text(), QString::number(KVGlobals().RandomLapTime));
        ClickAt(dlg.ProbEdit);
        // Select all and Backspace empty the field by keys before typing.
        dlg.ProbEdit->selectAll();
        PressKey(&dlg, Qt::Key_Backspace);
        TypeText(&dlg, text);
        if (esc)
            PressKey(&dlg, Qt::Key_Escape);
        else
            ClickThroughWindow(*dlg.CloseBtn);
        EXPECT_FALSE(dlg.isVisible());
        // Esc ends the dialog like Close, with an OK result, so a valid number is stored either
        // way.
        EXPECT_EQ(dlg.result(), ModalResult::OK);
    }
};

TEST_P(RNDSetupDlgTest, OpensWithItsTextsWhole)
{
    UseLanguage(GetParam());
    TTimingRNDSetupDlg dlg;
    dlg.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.windowTitle().toStdString(), GMA().GetMessage("ManageTimingDlg", "RndGen"));
    EXPECT_EQ(dlg.Label1->text().toStdString(), GMA().GetMessage("TimingRNDSetupDlg", "Probability") + ":");
    EXPECT_EQ(dlg.Label2->text(), QStringLiteral("1/"));
    EXPECT_EQ(dlg.CloseBtn->text().toStdString(), GMA().GetMessage("ChampionshipsDlg", "Close"));
    EXPECT_EQ(dlg.HelpBtn->text().toStdString(), GMA().GetMessage("ChampionshipsDlg", "Help"));
    // The edit shows the stored hit range, 10000 here.
    EXPECT_EQ(dlg.ProbEdit->text(), QStringLiteral("10000"));
    const std::vector<std::string> faults = LayoutFaults(dlg);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    // Screenshots are saved only when KV_SCREENSHOT_DIR is set, one file per language.
    if (const char* shots = std::getenv("KV_SCREENSHOT_DIR"))
        dlg.grab().save(QDir(QString::fromLocal8Bit(shots))
                            .filePath(QStringLiteral("RNDSetup-%1.png").arg(GetParam() == 0 ? "de" : "en")));
}

INSTANTIATE_TEST_SUITE_P(Languages, RNDSetupDlgTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "German" : "English"; });

TEST_F(RNDSetupDlgTest, StoresOnlyANumberOfAtLeastOne)
{
    struct Case {
        const char* typed;
        bool esc;
        int32_t stored;
    };
    // Cases run in order on shared globals: text, 0 and -5 each keep the last valid number, 250;
    // 77, stored through Esc, then survives an empty field; 1 is the smallest accepted.
    const Case cases[] = {
        {"250", false, 250}, {"abc", false, 250}, {"0", false, 250}, {"-5", true, 250},
        {"77", true, 77},    {"", false, 77},     {"1", false, 1},
    };
    for (const Case& c : cases) {
        Enter(QString::fromLatin1(c.typed), c.esc);
        EXPECT_EQ(KVGlobals().RandomLapTime, c.stored) << c.typed;
    }
}

TEST_F(RNDSetupDlgTest, HelpOpensItsTopic)
{
    ScriptedResponder ui;
    TTimingRNDSetupDlg dlg;
    ASSERT_TRUE(ShowActive(&dlg));
    ClickThroughWindow(*dlg.HelpBtn);
    // Help shows its topic and leaves the dialog open.
    EXPECT_EQ(ui.helpShown, std::vector<int>{21033});
    EXPECT_TRUE(dlg.isVisible());
}

TEST(HitRangeText, OnlyWholeNumbersOfAtLeastOne)
{
    EXPECT_EQ(ParseHitRange("10000"), 10000);
    EXPECT_EQ(ParseHitRange("1"), 1);
    // Rejected: zero, a negative, empty text, trailing letters, a fraction, and 99999999999, which
    // exceeds int32.
    for (const char* bad : {"0", "-1", "", "12a", "1.5", "99999999999"})
        EXPECT_EQ(ParseHitRange(bad), std::nullopt) << bad;
}

} // namespace TimingRNDSetupDlgTest
} // namespace kv::test
