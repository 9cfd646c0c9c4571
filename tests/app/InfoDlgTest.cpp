// The about box in the user's language, before and after a change of it.
#include <gtest/gtest.h>

#include <QLabel>

#include "ShellFixture.h"
#include "core/GMA.h"
#include "shell/ui/InfoDlg.h"
#include "shell/ui/MainForm.h"
#include "support/RealInput.h"

namespace kv::test {
namespace InfoDlgTest {

// Adds nothing to the shell fixture; each test gets the fixture's program start-up and tear-down.
class AboutBoxTest : public ShellFixture {};

// Pairs a label, held as a pointer to a TInfoDlgDlg member, with its message key in the "About"
// group, so that one loop can check every label on whichever dialog instance it is given.
struct Line {
    QLabel* TInfoDlgDlg::*label;
    const char* key;
};

// A label left out of this table is never checked by the loop test below.
const Line kLines[] = {
    {&TInfoDlgDlg::Label2, "Description1"},   {&TInfoDlgDlg::Label3, "Description2"},
    {&TInfoDlgDlg::Label4, "Web"},            {&TInfoDlgDlg::Label11, "Downloads"},
    {&TInfoDlgDlg::Label10, "TrackSystems"},  {&TInfoDlgDlg::Label16, "Mail"},
    {&TInfoDlgDlg::Label13, "FreeOfCharge"},  {&TInfoDlgDlg::Label14, "NoRestrictions"},
    {&TInfoDlgDlg::Label15, "Contribution1"}, {&TInfoDlgDlg::Label17, "Contribution2"},
    {&TInfoDlgDlg::Label18, "Contribution3"}, {&TInfoDlgDlg::Label9, "ThankYou"},
};

TEST_F(AboutBoxTest, EveryLineSpeaksTheUsersLanguage)
{
    TProgram& p = Start();   // German
    TInfoDlgDlg& about = p.InfoDlg();
    // The whole check runs once for language index 0 and once for index 1, relabelling the dialog
    // in between.
    for (int language : {0, 1}) {
        GMA().SetCurrentLanguage(language);
        p.MainForm().RetranslateAll();
        // The dialog is shown and active while it is measured, so widths and size hints come from
        // a laid-out, visible dialog.
        ASSERT_TRUE(ShowActive(&about));
        for (const Line& line : kLines) {
            // Applies the member pointer to this dialog to reach the label it names.
            QLabel* label = about.*line.label;
            EXPECT_EQ(label->text().toStdString(), GMA().GetMessage("About", line.key)) << line.key;
            // A width below the size hint means that the translated text needs more room than the
            // layout gave it.
            EXPECT_GE(label->width(), label->sizeHint().width()) << line.key;   // not cut off
        }
        // Hidden again so that the next pass shows it afresh after the language switch.
        about.hide();
    }
    // Spot checks of the texts themselves.
    GMA().SetCurrentLanguage(0);
    // The dialog stays hidden here, so only texts are compared, not widths.
    p.MainForm().RetranslateAll();
    // Fixed strings catch a message that is wrong in the catalogue, which the loop would pass
    // because it only compares label with catalogue.
    EXPECT_EQ(about.Label10->text(), QStringLiteral("Bahnsysteme:"));
    EXPECT_EQ(about.Label16->text(), QStringLiteral("E-Mail:"));
    EXPECT_EQ(about.Label2->text(), QStringLiteral("Streckenplanung, Rennmaterial und Zeitnahme"));
    GMA().SetCurrentLanguage(1);
    p.MainForm().RetranslateAll();
    EXPECT_EQ(about.Label10->text(), QStringLiteral("Track systems:"));
    EXPECT_EQ(about.Label16->text(), QStringLiteral("Mail:"));
}

} // namespace InfoDlgTest
} // namespace kv::test
