// The lane set-up as a user works it: the grid on the work area, swaps by
// dragging, configurations, the OK rules of each event, what Close and
// Cancel keep, and the practice's session mode.
#include "timing/ui/TimingLaneSetupDlg.h"

#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

#include "TimingUiFixture.h"
#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "core/UserInterface.h"
#include "core/ui/GuardedCall.h"
#include "masterdata/TimingLaneConfigs.h"
#include "support/FormLayout.h"
#include "support/ModalDriver.h"
#include "timing/LaneSetupSelections.h"
#include "timing/ui/LaneTexts.h"

namespace kv::test {
namespace TimingLaneSetupDlgTest {

// Turns a kind into the index of its combo in a block's Combos array.
size_t K(TMasterDataKind kind)
{
    return static_cast<size_t>(kind);
}

constexpr TMasterDataKind kTyreKind = TMasterDataKind::Tyre;
constexpr TMasterDataKind kCarKind = TMasterDataKind::Car;
constexpr TMasterDataKind kDriverKind = TMasterDataKind::Driver;

class LaneSetupDlgTest : public TimingUiTest {
protected:
    // Lane n holds entry ((n + k) % 3) + 1 of kind k.
    void FillLanes()
    {
        // For example, kind 0 gives lane 1 entry (1 + 0) % 3 + 1 = 2 and lane 3 entry 1. Lanes 1
        // and 3 therefore differ, so a swap between them shows.
        for (int n = 1; n <= 8; ++n)
            for (size_t k = 0; k < kMasterDataKindCount; ++k)
                setup->SetLaneMaterial(n, kLaneKinds[k], static_cast<int>((n + k) % 3) + 1);
    }
    // Lanes are numbered from 1, LaneSetups from 0.
    TMaterialSet Lane(int n) const { return setup->LaneSetups()[static_cast<size_t>(n - 1)].Material; }

    TTimingLaneSetupDlg& dlg() { return *setup; }
};

class LaneSetupDlgLanguages : public LaneSetupDlgTest, public ::testing::WithParamInterface<int> {};

TEST_P(LaneSetupDlgLanguages, FillsTheWorkAreaWithItsTextsWhole)
{
    UseLanguage(GetParam());
    // All eight lanes are used, and the window is expected to fill the screen's available area.
    TimingSessionData().LaneCount = 8;
    dlg().TranslateCaptions();
    ASSERT_TRUE(ShowActive(&dlg()));
    EXPECT_EQ(dlg().windowTitle().toStdString(), GMA().GetMessage("Main", "Timing"));
    // Block titles carry a space on each side of the text.
    EXPECT_EQ(dlg().Block(3).Title->text().toStdString(), " " + GMA().GetMessage("EditTrackDlg", "Lane") + " 3 ");
    EXPECT_EQ(dlg().Block(1).ConfigCombo->itemText(0).toStdString(),
              GMA().GetMessage("TimingClubRaceSetupDialog", "ChooseConfig"));
    EXPECT_EQ(dlg().frameGeometry(), dlg().screen()->availableGeometry());
    const std::vector<std::string> faults = LayoutFaults(dlg());
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    SaveScreenshotIfAsked(dlg(), GetParam() == 0 ? "LaneSetup-de" : "LaneSetup-en");
}

INSTANTIATE_TEST_SUITE_P(Languages, LaneSetupDlgLanguages, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "German" : "English"; });

TEST_F(LaneSetupDlgTest, DraggingATitleSwapsWholeLanesExceptInAClubRace)
{
    ASSERT_TRUE(ShowActive(&dlg()));
    FillLanes();
    const auto one = Lane(1), three = Lane(3);
    // Dragging lane 3's title onto lane 1's swaps their whole material sets.
    DragTo(dlg().Block(3).Title, dlg().Block(1).Title);
    EXPECT_EQ(Lane(1), three);
    EXPECT_EQ(Lane(3), one);
    // Onto its own title or onto a combo: nothing.
    DragTo(dlg().Block(1).Title, dlg().Block(1).Title);
    DragTo(dlg().Block(1).Title, dlg().Block(2).Combos[0]);
    EXPECT_EQ(Lane(1), three);
    // Closing with Cancel lets the next ShowActive open the dialog again in the new mode.
    dlg().done(ModalResult::Cancel);

    dlg().SetMode(TLaneSetupMode::ClubRaceSetup);
    ASSERT_TRUE(ShowActive(&dlg()));
    FillLanes();
    const auto before1 = Lane(1), before3 = Lane(3);
    // In the club-race set-up a title drag changes nothing, but dragging a combo onto a combo of
    // the same kind swaps that one kind.
    DragTo(dlg().Block(3).Title, dlg().Block(1).Title);
    EXPECT_EQ(Lane(1), before1);
    // The tyres still change places.
    DragTo(dlg().Block(3).Combos[K(kTyreKind)], dlg().Block(1).Combos[K(kTyreKind)]);
    EXPECT_EQ(Lane(1).Of(kTyreKind), before3.Of(kTyreKind));
    EXPECT_EQ(Lane(3).Of(kTyreKind), before1.Of(kTyreKind));
    EXPECT_EQ(Lane(1).Of(kCarKind), before1.Of(kCarKind));
    // A combo is not taken by a combo of another kind.
    DragTo(dlg().Block(3).Combos[K(kCarKind)], dlg().Block(1).Combos[K(kTyreKind)]);
    EXPECT_EQ(Lane(1).Of(kTyreKind), before3.Of(kTyreKind));
}

TEST_F(LaneSetupDlgTest, AClickOnAComboStillOpensItsList)
{
    ASSERT_TRUE(ShowActive(&dlg()));
    ASSERT_TRUE(ChooseInCombo(dlg().Block(2).Combos[K(kCarKind)], 2));
    // Index 2 is entry 3. The combo's tooltip then carries the chosen entry's text.
    EXPECT_EQ(dlg().Material(2, kCarKind), 3);
    EXPECT_EQ(dlg().Block(2).Combos[K(kCarKind)]->toolTip(), QStringLiteral("C Car"));
}

TEST_F(LaneSetupDlgTest, AConfigurationSetsOnlyTheKindsItUses)
{
    // The configuration also names driver 3, but it uses only car and tyre, so the driver must
    // stay as FillLanes set it.
    TTimingLaneConfig c;
    c.Name = "Wet";
    c.Material.Car = 3;
    c.Material.Tyre = 2;
    c.Material.Driver = 3;
    c.UseCar = c.UseTyre = true;
    ASSERT_TRUE(TimingLaneConfigs().Add(c));
    ASSERT_TRUE(ShowActive(&dlg()));
    FillLanes();
    const auto before = Lane(2);
    // Index 0 of a block's configuration combo is the "choose a configuration" prompt, so index 1
    // is the first saved configuration.
    ASSERT_TRUE(ChooseInCombo(dlg().Block(2).ConfigCombo, 1));
    auto expected = before;
    expected.Of(kCarKind) = 3;
    expected.Of(kTyreKind) = 2;
    EXPECT_EQ(Lane(2), expected);
}

TEST_F(LaneSetupDlgTest, OKNeedsTwoLanesInAKnockOutRaceAndOneOtherwise)
{
    struct Case {
        TLaneSetupMode mode;
        int checked;
        bool enabled;
    };
    // A knock-out race needs two checked lanes and practice needs one. The club-race equipment
    // mode accepts none.
    const Case cases[] = {
        {TLaneSetupMode::KnockOutRace, 1, false}, {TLaneSetupMode::KnockOutRace, 2, true},
        {TLaneSetupMode::Practice, 1, true},      {TLaneSetupMode::Practice, 0, false},
        {TLaneSetupMode::ClubRaceEquipment, 0, true},
    };
    for (const Case& c : cases) {
        dlg().SetMode(c.mode);
        ASSERT_TRUE(ShowActive(&dlg()));
        // Lanes 1 to 4 are clicked only where their check differs from the wanted count. Lanes 5
        // to 8 are cleared without clicks.
        for (int n = 1; n <= 4; ++n)
            if (dlg().LaneValid(n) != (n <= c.checked))
                ClickAt(dlg().Block(n).ValidCheck);
        for (int n = 5; n <= 8; ++n)
            dlg().SetLaneValid(n, false);
        // Two clicks leave lane 1 as it was, so the OK state is read after a user click rather
        // than only after SetLaneValid.
        ClickAt(dlg().Block(1).ValidCheck);
        ClickAt(dlg().Block(1).ValidCheck);
        EXPECT_EQ(dlg().OKBtn->isEnabled(), c.enabled) << static_cast<int>(c.mode) << " " << c.checked;
        dlg().done(ModalResult::Cancel);
    }
}

TEST_F(LaneSetupDlgTest, CloseStoresTheChoicesAndCancelsCancelStoresNothing)
{
    ASSERT_TRUE(ShowActive(&dlg()));
    ASSERT_TRUE(ChooseInCombo(dlg().Block(1).Combos[K(kDriverKind)], 2));
    ClickAt(dlg().CancelBtn);
    EXPECT_EQ(dlg().result(), ModalResult::Cancel);
    // Cancel stores no combo texts.
    EXPECT_EQ(LaneSetupSelections().Text(kDriverKind, 1), "");

    ASSERT_TRUE(ShowActive(&dlg()));
    ASSERT_TRUE(ChooseInCombo(dlg().Block(1).Combos[K(kDriverKind)], 2));
    for (int n = 1; n <= 8; ++n)
        dlg().SetLaneValid(n, false);
    // Close hides the dialog with a Cancel result, yet stores the chosen text "C Driver" and
    // checks every lane again, because none were checked.
    ClickAt(dlg().CloseBtn);
    EXPECT_FALSE(dlg().isVisible());
    EXPECT_EQ(dlg().result(), ModalResult::Cancel);
    EXPECT_EQ(LaneSetupSelections().Text(kDriverKind, 1), "C Driver");
    // No lane checked: all eight are.
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE(dlg().LaneValid(n)) << n;

    // The next showing restores the stored texts.
    ASSERT_TRUE(ShowActive(&dlg()));
    // The stored "C Driver" is found again, which is entry 3.
    EXPECT_EQ(dlg().Material(1, kDriverKind), 3);
}

TEST_F(LaneSetupDlgTest, AStoredTextThatMatchesNothingFallsBackToTheDefault)
{
    // "Gone" matches no entry: the magnet falls back to its default, entry 2, and the car, which
    // has no default, to entry 1.
    LaneSetupSelections().SetText(TMasterDataKind::Magnet, 2, "Gone");
    LaneSetupSelections().SetText(kCarKind, 2, "Gone");
    ASSERT_TRUE(ShowActive(&dlg()));
    EXPECT_EQ(dlg().Material(2, TMasterDataKind::Magnet), 2);  // "B Magnet" is the default
    EXPECT_EQ(dlg().Material(2, kCarKind), 1);                     // no default: the first
}

TEST_F(LaneSetupDlgTest, RowsScrollWhenNotAllFit)
{
    // Eight lanes in two columns need four rows, more than a screen holds.
    TimingSessionData().LaneCount = 8;
    // Two columns for eight lanes need four rows, so lanes 7 and 8 start out of view.
    WindowSetups().SetLaneSetupNumCols(2);
    ASSERT_TRUE(ShowActive(&dlg()));
    ASSERT_TRUE(dlg().Block(1).Title->isVisible());
    ASSERT_FALSE(dlg().Block(7).Title->isVisible());
    EXPECT_FALSE(dlg().UpBtn->isEnabled());
    EXPECT_TRUE(dlg().DownBtn->isEnabled());
    // Capping the loop at four clicks stops it if Down never disables.
    for (int clicks = 0; clicks < 4 && dlg().DownBtn->isEnabled(); ++clicks)
        ClickAt(dlg().DownBtn);
    EXPECT_FALSE(dlg().DownBtn->isEnabled());
    EXPECT_TRUE(dlg().UpBtn->isEnabled());
    EXPECT_TRUE(dlg().Block(7).Title->isVisible());
    EXPECT_TRUE(dlg().Block(8).Title->isVisible());
    EXPECT_FALSE(dlg().Block(1).Title->isVisible());
    // Another column count starts at the first row again and is kept.
    ASSERT_TRUE(ChooseInCombo(dlg().NumColsCombo, 2));
    EXPECT_EQ(WindowSetups().GetLaneSetupNumCols(), 4);
    EXPECT_TRUE(dlg().Block(1).Title->isVisible());
    EXPECT_TRUE(dlg().Block(4).Title->isVisible());
    EXPECT_FALSE(dlg().UpBtn->isEnabled());
}

TEST_F(LaneSetupDlgTest, TheConfigurationDialogsAcceptIsNotUndoneWhenTheSetUpIsActiveAgain)
{
    ASSERT_TRUE(ShowActive(&dlg()));
    dlg().SetLaneMaterial(3, kCarKind, 1);
    // The driver runs this lambda when the configuration dialog opens modally from lane 3's edit
    // button. It expects car index 0 (the 1 set just before), chooses index 1 and accepts.
    ModalDriver modal([this](QDialog& d) {
        EXPECT_EQ(&d, config.get());
        EXPECT_TRUE(ShowActive(&d));
        EXPECT_EQ(config->Tag(), 3);
        EXPECT_EQ(config->Combo(kCarKind)->currentIndex(), 0);
        EXPECT_TRUE(ChooseInCombo(config->Combo(kCarKind), 1));
        ClickAt(config->OKBtn);
        return d.result();
    });
    ClickAt(dlg().Block(3).EditBtn);
    modal.End();
    ASSERT_TRUE(ShowActive(&dlg()));
    // Showing the set-up again keeps the accepted car 2 for lane 3.
    EXPECT_EQ(dlg().Material(3, kCarKind), 2);
}

TEST_F(LaneSetupDlgTest, OKInSessionModeBooksTheDistanceOfAChangedLaneToItsOldCar)
{
    TTimingSessionData& session = TimingSessionData();
    ASSERT_TRUE(ShowActive(&dlg()));
    FillLanes();
    ClickAt(dlg().OKBtn);
    ASSERT_EQ(dlg().result(), ModalResult::OK);
    // The session runs with what the set-up gave.
    const auto lanes = dlg().LaneSetups();
    for (int n = 1; n <= 4; ++n) {
        TTimingLaneData& lane = session.Lanes(n);
        lane.Active = true;
        lane.Material = lanes[static_cast<size_t>(n - 1)].Material;
        lane.LapCount = 9;
        lane.LaneLength = 2000;
    }
    const int oldCar = session.Lanes(2).Material.Car;
    // newCar cycles 1→2, 2→3, 3→1, so it always differs from oldCar within cars 1 to 3.
    const int newCar = oldCar % 3 + 1;
    const int32_t oldMileage = Cars().Items(oldCar).Mileage;

    int left = 0;
    QObject::connect(&dlg(), &TTimingLaneSetupDlg::SessionModeLeft, &dlg(), [&left](int r) { left = r; });
    dlg().EnterSessionMode();
    dlg().show();
    ASSERT_TRUE(ShowActive(&dlg()));
    EXPECT_FALSE(dlg().Block(1).ValidCheck->isEnabled());
    EXPECT_FALSE(config->FastLapsBtn->isEnabled());
    // The choices made are still there (no second preparation in session mode).
    EXPECT_EQ(dlg().Material(2, kCarKind), oldCar);
    // The combo index is the car number minus one.
    ASSERT_TRUE(ChooseInCombo(dlg().Block(2).Combos[K(kCarKind)], newCar - 1));
    ClickAt(dlg().OKBtn);
    EXPECT_EQ(left, ModalResult::OK);
    EXPECT_FALSE(dlg().SessionMode());
    EXPECT_FALSE(dlg().isVisible());
    EXPECT_TRUE(dlg().Block(1).ValidCheck->isEnabled());
    EXPECT_TRUE(config->FastLapsBtn->isEnabled());
    // Only the old car of the changed lane books distance; the test expects 20 for lane 2's run.
    EXPECT_EQ(Cars().Items(oldCar).Mileage, oldMileage + 20);
    EXPECT_EQ(dlg().LaneMaterials()[1].Car, newCar);
    // Unchanged lanes book nothing.
    for (int car = 1; car <= 3; ++car)
        if (car != oldCar) {
            EXPECT_EQ(Cars().Items(car).Mileage, 0) << car;
        }
}

TEST_F(LaneSetupDlgTest, CancelInSessionModeLeavesItWithCancel)
{
    int left = 0;
    QObject::connect(&dlg(), &TTimingLaneSetupDlg::SessionModeLeft, &dlg(), [&left](int r) { left = r; });
    dlg().EnterSessionMode();
    dlg().show();
    ASSERT_TRUE(ShowActive(&dlg()));
    // Escape in session mode hides the dialog, leaves session mode and reports Cancel through
    // SessionModeLeft.
    PressKey(&dlg(), Qt::Key_Escape);
    EXPECT_EQ(left, ModalResult::Cancel);
    EXPECT_FALSE(dlg().SessionMode());
    EXPECT_FALSE(dlg().isVisible());
}

} // namespace TimingLaneSetupDlgTest
} // namespace kv::test
