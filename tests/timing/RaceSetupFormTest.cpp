// The simple-race and knock-out set-ups driven by clicks and keys.
#include <QLabel>

#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatFloatSpinEdit.h"
#include "controls/FlatRadioGroup.h"
#include "core/KVGlobals.h"
#include "masterdata/FormFixture.h"
#include "model/Tracks.h"
#include "support/RealInput.h"
#include "timing/TimingWindowLayouts.h"
#include "timing/ui/RaceSetupDialogs.h"
#include "timing/ui/TimingWindowLayoutSetupDialog.h"

namespace kv::test {
namespace RaceSetupFormTest {

// Rebuilds the global track list for each test: the default track first, then four named tracks,
// so Club to Attic take indices 2 to 5 (index 3 is Garage below); the destructor clears it again
// so that no test sees another's tracks.
class RaceSetups : public FormTest {
protected:
    RaceSetups()
    {
        Tracks().Clear();
        Tracks().AddDefaultTrack();
        for (const char* name : {"Club", "Garage", "Hall", "Attic"})
            EXPECT_NE(Tracks().AddTrack(name, 4), nullptr);
    }
    ~RaceSetups() override { Tracks().Clear(); }
};

TEST_F(RaceSetups, TheTagPreselectsTheLastUsedTrackTheLastTrackOrThatPosition)
{
    KVGlobals().LastUsedTrack = "Hall";
    // Tag 1 selects the last used track, a tag beyond the last track selects the last track, and
    // any other tag selects the track at that index.
    for (auto [tag, expected] : {std::pair{1, "Hall"}, std::pair{300, "Attic"}, std::pair{2, "Club"}}) {
        TTimingSimpleRaceDlg d;
        d.SetTag(tag);
        d.FormActivate();
        EXPECT_EQ(d.TrackCombo->currentText(), QString::fromUtf8(expected)) << tag;
    }
}

TEST_F(RaceSetups, ASimpleRaceDurationOfZeroBecomesTenOnOKAndIsRemembered)
{
    {
        TTimingSimpleRaceDlg d;
        d.SetTag(3);
        d.FormActivate();
        ASSERT_TRUE(ShowActive(&d));
        // 0 is outside the accepted durations, so OK replaces it with 10 in the edit itself and in
        // Values().
        TypeOver(d.DurEdit, QStringLiteral("0"));
        // Radio button 2 of the end-rule group gives kRaceEndCompleteDistance.
        ClickAt(d.RadioGroup2->Button(2));
        ClickAt(d.OKBtn);
        EXPECT_EQ(d.result(), ModalResult::OK);
        EXPECT_EQ(d.DurEdit->text(), QStringLiteral("10"));
        const TSimpleRaceSetupValues v = d.Values();
        EXPECT_EQ(v.TrackIndex, 3);
        EXPECT_EQ(v.Duration, 10);
        EXPECT_EQ(v.RaceEndMode, kRaceEndCompleteDistance);
        EXPECT_EQ(KVGlobals().LastUsedTrack, "Garage");
    }
    // After the dialog is destroyed at the end of the block, the globals still hold the duration
    // and end rule that OK stored.
    EXPECT_EQ(KVGlobals().RaceDuration, 10);
    EXPECT_EQ(KVGlobals().SimpleRaceEndRule, kRaceEndCompleteDistance);
}

TEST_F(RaceSetups, KnockOutPointsThatFallAreReportedAndResetAndTheOtherEntriesCorrected)
{
    TTimingKORaceDlg d;
    d.SetTag(2);
    d.FormActivate();
    ASSERT_TRUE(ShowActive(&d));
    ClickAt(d.RadioGroup1->Button(0));
    TypeOver(d.DurEdit, QStringLiteral("3"));
    // Points of 2 at place 2 and 1 at place 3 fall, so OK reports the point order and sets both
    // entries back to 1 and 2.
    TypeOver(d.PointsEdit[1], QStringLiteral("2"));
    TypeOver(d.PointsEdit[2], QStringLiteral("1"));
    // A positive end-points entry is corrected to -1 on OK.
    TypeOver(d.AddPointsEndEdit, QStringLiteral("1"));
    ClickAt(d.OKBtn);
    EXPECT_EQ(d.result(), ModalResult::OK);
    EXPECT_TRUE(WasShown("ChampionshipsDlg", "PointOrder"));
    EXPECT_EQ(d.PointsEdit[1]->text(), QStringLiteral("1"));
    EXPECT_EQ(d.PointsEdit[2]->text(), QStringLiteral("2"));
    EXPECT_EQ(d.AddPointsEndEdit->text(), QStringLiteral("-1"));
    const TKORaceSetupValues v = d.Values();
    EXPECT_TRUE(v.Limited);
    EXPECT_EQ(v.RaceCount, 3);
    EXPECT_EQ(v.EndPoints, -1);
    EXPECT_EQ(v.TrackIndex, 2);
}

TEST_F(RaceSetups, UnlimitedKnockOutRacesDisableTheRacesEntry)
{
    TTimingKORaceDlg d;
    d.FormActivate();
    ASSERT_TRUE(ShowActive(&d));
    // Button 1 means unlimited races, which disables the race-count entry; button 0 enables it
    // again.
    ClickAt(d.RadioGroup1->Button(1));
    EXPECT_FALSE(d.DurEdit->isEnabled());
    ClickAt(d.RadioGroup1->Button(0));
    EXPECT_TRUE(d.DurEdit->isEnabled());
}

TEST_F(RaceSetups, TheExtraTimeStepsWithinZeroToSeven)
{
    KVGlobals().ExtraTime = 6;
    TTimingSimpleRaceDlg d;
    d.FormActivate();
    ASSERT_TRUE(ShowActive(&d));
    // Starting from 6, the first click reaches 7 and the second stays at 7, the top of the range.
    ClickAt(d.ExtraTimeUpDown->UpButton());
    ClickAt(d.ExtraTimeUpDown->UpButton());
    EXPECT_EQ(KVGlobals().ExtraTime, 7);
    EXPECT_EQ(d.ExtraTimeLabel->text(), QStringLiteral("7"));
}

TEST_F(RaceSetups, TheLayoutButtonOpensTheEditorOnTheChosenLayoutAndChoosesWhereItEnded)
{
    TTimingWindowLayouts& layouts = TimingWindowLayouts();
    // Layouts are 1-based, so deleting item 1 until the count is 0 empties the list.
    while (layouts.Count() > 0)
        layouts.Delete(1);
    for (const char* name : {"Wide", "Narrow", "Tall"})
        ASSERT_NE(layouts.AddLayout(TLayoutValues{name}), nullptr);
    int editedLayout = 0;
    // Plays the layout editor: it records the layout the editor opened on, renames layout 3 to
    // "High" and leaves the editor on layout 3.
    modal.Then([&](QDialog& dialog) {
        auto* editor = qobject_cast<TTimingWindowLayoutSetupDialog*>(&dialog);
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return 0;
        editedLayout = editor->LayoutIndex();
        // The user ends on the third layout, renamed meanwhile.
        layouts.Items(3).Name = "High";
        editor->SetLayoutIndex(3);
        return 1;
    });
    TTimingKORaceDlg d;
    d.SetLayoutNames({"Wide", "Narrow", "Tall"});
    d.FormActivate();
    ASSERT_TRUE(ShowActive(&d));
    // Combo row 1 is "Narrow", and the editor opens on layout 2, so combo rows count from 0 while
    // layout indices count from 1.
    ASSERT_TRUE(ChooseInCombo(d.LayoutCombo, 1));
    ASSERT_TRUE(d.LayoutConfigBtn->isEnabled());
    ClickAt(d.LayoutConfigBtn);
    EXPECT_EQ(modal.shown, std::vector<std::string>{"kv::TTimingWindowLayoutSetupDialog"});
    EXPECT_EQ(editedLayout, 2);
    // The name stored is the one chosen before the editor opened, not the name of the layout the
    // editor ended on.
    EXPECT_EQ(KVGlobals().KORaceLayoutName, "Narrow");
    EXPECT_EQ(d.LayoutCombo->count(), 3);
    // Afterwards the combo is filled from the layouts again and shows the renamed layout where the
    // editor ended.
    EXPECT_EQ(d.LayoutCombo->currentText(), QStringLiteral("High"));
    EXPECT_EQ(d.Values().WindowLayout, 3);
}

// A stored name that matches no layout (a first start, a renamed layout)
// shows the first layout, and OK stores that one instead of an empty name.
TEST_F(RaceSetups, AnUnknownLayoutNameShowsTheFirstLayoutAndOKStoresIt)
{
    const std::vector<std::string> names{"Wide", "Narrow"};
    {
        KVGlobals().SimpleRaceLayoutName = "Renamed";
        TTimingSimpleRaceDlg d;
        d.SetLayoutNames(names);
        d.FormActivate();
        ASSERT_TRUE(ShowActive(&d));
        EXPECT_EQ(d.LayoutCombo->currentText(), QStringLiteral("Wide"));
        EXPECT_EQ(d.Values().WindowLayout, 1);
        ClickAt(d.OKBtn);
        EXPECT_EQ(KVGlobals().SimpleRaceLayoutName, "Wide");
    }
    {
        // An empty stored name falls back to the first layout just like an unknown one.
        KVGlobals().KORaceLayoutName = "";
        TTimingKORaceDlg d;
        d.SetLayoutNames(names);
        d.FormActivate();
        ASSERT_TRUE(ShowActive(&d));
        EXPECT_EQ(d.LayoutCombo->currentText(), QStringLiteral("Wide"));
        ClickAt(d.OKBtn);
        EXPECT_EQ(KVGlobals().KORaceLayoutName, "Wide");
        EXPECT_EQ(d.Values().WindowLayout, 1);
    }
    // A known name is still the one shown.
    KVGlobals().SimpleRaceLayoutName = "Narrow";
    TTimingSimpleRaceDlg d;
    d.SetLayoutNames(names);
    d.FormActivate();
    EXPECT_EQ(d.LayoutCombo->currentText(), QStringLiteral("Narrow"));
}

} // namespace RaceSetupFormTest
} // namespace kv::test
