// The practice set-up: whole in both languages, the duration rules (a
// value that is not a whole number 1..15000 makes the practice unlimited),
// the track the Tag preselects, the extra time and the duration offered
// again next time, all through real input.
#include "timing/ui/TimingPracticeSetupDlg.h"

#include <QLabel>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatRadioGroup.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "model/Tracks.h"
#include "support/FormLayout.h"
#include "support/ProgramLists.h"
#include "support/RealInput.h"
#include "support/ScriptedResponder.h"
#include "timing/SessionSetup.h"
#include "timing/TimingWindowLayouts.h"

namespace kv::test {
namespace PracticeSetupDlgTest {

// Each test gets the program's lists reset by the `lists` member. That member is built before this
// constructor body runs, so the tracks added here go into the fresh lists: the default track only
// when the list is empty, then "Oval" and "Figure 8". This is why TheTagPreselectsTheTrack expects
// three entries in the track combo.
class PracticeSetupDlgTest : public ::testing::Test {
protected:
    PracticeSetupDlgTest()
    {
        if (Tracks().Count() == 0)
            Tracks().AddDefaultTrack();
        Tracks().AddTrack("Oval", 4);
        Tracks().AddTrack("Figure 8", 2);
    }

    // Opens the dialog, chooses the duration kind, types the value and OKs it.
    TSessionSetupRecord Enter(int kind, const QString& value, QString* left = nullptr, int* kindLeft = nullptr)
    {
        TTimingPracticeSetupDlg dlg;
        EXPECT_TRUE(ShowActive(&dlg));
        ClickAt(dlg.RadioGroup1->Button(kind));
        TypeOver(dlg.DurEdit, value);
        // For an empty value, a Backspace is pressed after TypeOver, so the edit is cleared by a
        // key as well.
        if (value.isEmpty())
            PressKey(&dlg, Qt::Key_Backspace);
        ClickThroughWindow(*dlg.OKBtn);
        EXPECT_EQ(dlg.result(), ModalResult::OK);
        TSessionSetupRecord record;
        // The record is read only after OK. That way it reflects whatever the dialog did with the
        // typed value when it accepted it.
        dlg.FillSetupRecord(record);
        // The optional outputs capture what the dialog shows after OK. For an unusable value, the
        // tests expect it to have put back "10" and switched the kind to unlimited.
        if (left)
            *left = dlg.DurEdit->text();
        if (kindLeft)
            *kindLeft = dlg.RadioGroup1->ItemIndex();
        return record;
    }

    ProgramListsReset lists;
    ScriptedResponder ui;
};

TEST_F(PracticeSetupDlgTest, OpensWholeInBothLanguages)
{
    for (int language : {0, 1}) {
        GMA().SetCurrentLanguage(language);
        TTimingPracticeSetupDlg dlg;
        ASSERT_TRUE(ShowActive(&dlg));
        EXPECT_EQ(dlg.Label1->text().toStdString(), GMA().GetMessage("TimingClubRaceSetupDialog", "DurVal"));
        EXPECT_EQ(dlg.RadioGroup1->Items().size(), 3);
        const std::vector<std::string> faults = LayoutFaults(dlg);
        EXPECT_TRUE(faults.empty()) << language << ::testing::PrintToString(faults);
        SaveScreenshotIfAsked(dlg, language == 0 ? "PracticeSetup-de" : "PracticeSetup-en");
        EXPECT_EQ(dlg.LayoutCombo->count(), TimingWindowLayouts().Count());
    }
}

TEST_F(PracticeSetupDlgTest, AnUnusableDurationMakesThePracticeUnlimited)
{
    // "0" and "15001" lie just outside the 1..15000 range, "abc" is not a number and "" is empty.
    // Each is tried with both limited kinds, and each must give an unlimited record.
    for (const char* typed : {"0", "15001", "abc", ""}) {
        for (const int kind : {kDurationTime, kDurationLaps}) {
            QString left;
            int kindLeft = -1;
            const TSessionSetupRecord r = Enter(kind, QString::fromLatin1(typed), &left, &kindLeft);
            EXPECT_FALSE(r.Limited) << typed << " " << kind;
            EXPECT_EQ(left, QStringLiteral("10")) << typed;
            EXPECT_EQ(kindLeft, kDurationUnlimited) << typed;
        }
    }
    // 15000 is the upper bound, so it is kept as a lap limit unchanged.
    const TSessionSetupRecord laps = Enter(kDurationLaps, QStringLiteral("15000"));
    EXPECT_TRUE(laps.Limited);
    EXPECT_FALSE(laps.LimitIsTime);
    EXPECT_EQ(laps.LimitValue, 15000);
    // Minutes are stored in milliseconds: 3 × 60 × 1000 = 180000.
    const TSessionSetupRecord minutes = Enter(kDurationTime, QStringLiteral("3"));
    EXPECT_TRUE(minutes.LimitIsTime);
    EXPECT_EQ(minutes.LimitValue, 180000);
}

TEST_F(PracticeSetupDlgTest, TheDurationIsOfferedAgainNextTime)
{
    // The first dialog's OK stores the lap count and kind; a new dialog must then open with them
    // already set.
    Enter(kDurationLaps, QStringLiteral("42"));
    TTimingPracticeSetupDlg dlg;
    ASSERT_TRUE(ShowActive(&dlg));
    EXPECT_EQ(dlg.DurEdit->text(), QStringLiteral("42"));
    EXPECT_EQ(dlg.RadioGroup1->ItemIndex(), kDurationLaps);
    EXPECT_TRUE(dlg.DurEdit->isEnabled());
    // Choosing unlimited disables the duration edit, and the lap kind had left it enabled.
    ClickAt(dlg.RadioGroup1->Button(kDurationUnlimited));
    EXPECT_FALSE(dlg.DurEdit->isEnabled());
}

TEST_F(PracticeSetupDlgTest, TheTagPreselectsTheTrack)
{
    struct Case {
        int tag;
        int index;
    };
    // With "Oval" as the last used track, tags 2 and 1 expect index 1, while tags 5 and 3 expect
    // index 2.
    KVGlobals().LastUsedTrack = "Oval";
    for (const Case c : {Case{5, 2}, Case{2, 1}, Case{1, 1}, Case{3, 2}}) {
        TTimingPracticeSetupDlg dlg;
        dlg.SetTag(c.tag);
        ASSERT_TRUE(ShowActive(&dlg));
        EXPECT_EQ(dlg.TrackCombo->count(), 3);
        EXPECT_EQ(dlg.TrackCombo->currentIndex(), c.index) << c.tag;
    }
}

TEST_F(PracticeSetupDlgTest, OkRemembersTrackAndLayout)
{
    TTimingPracticeSetupDlg dlg;
    // Tag 3 preselects "Figure 8", which OK stores as the last used track. The record's TrackIndex
    // is then 3.
    dlg.SetTag(3);
    ASSERT_TRUE(ShowActive(&dlg));
    ASSERT_GE(dlg.LayoutCombo->count(), 2);
    ASSERT_TRUE(ChooseInCombo(dlg.LayoutCombo, 1));
    ClickThroughWindow(*dlg.OKBtn);
    EXPECT_EQ(KVGlobals().LastUsedTrack, "Figure 8");
    EXPECT_EQ(KVGlobals().PracticeLayoutName, dlg.LayoutCombo->itemText(1).toStdString());
    TSessionSetupRecord r;
    dlg.FillSetupRecord(r);
    EXPECT_EQ(r.TrackIndex, 3);
    // The layout chosen at combo index 1 arrives in the record as 2, one higher than its combo
    // index.
    EXPECT_EQ(r.WindowLayout, 2);
}

TEST_F(PracticeSetupDlgTest, ExtraTimeRunsFromZeroToSeven)
{
    KVGlobals().ExtraTime = 6;
    TTimingPracticeSetupDlg dlg;
    ASSERT_TRUE(ShowActive(&dlg));
    EXPECT_EQ(dlg.ExtraTimeLabel->text(), QStringLiteral("6"));
    // The click gives the up-down control focus, so the following arrow keys reach it.
    ClickAt(dlg.ExtraTimeUpDown);
    for (int i = 0; i < 3; ++i)
        PressKey(&dlg, Qt::Key_Up);
    EXPECT_EQ(KVGlobals().ExtraTime, 7);
    EXPECT_EQ(dlg.ExtraTimeLabel->text(), QStringLiteral("7"));
    // Nine Down presses from 7 are more than needed, and the value stops at 0 rather than going
    // below it.
    for (int i = 0; i < 9; ++i)
        PressKey(&dlg, Qt::Key_Down);
    EXPECT_EQ(KVGlobals().ExtraTime, 0);
}

TEST_F(PracticeSetupDlgTest, HelpOpensItsTopic)
{
    TTimingPracticeSetupDlg dlg;
    ASSERT_TRUE(ShowActive(&dlg));
    ClickThroughWindow(*dlg.HelpBtn);
    // The scripted responder records each help topic requested; exactly one, 25010, is expected.
    EXPECT_EQ(ui.helpShown, std::vector<int>{25010});
}

} // namespace PracticeSetupDlgTest
} // namespace kv::test
