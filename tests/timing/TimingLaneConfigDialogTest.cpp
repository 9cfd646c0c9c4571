// The lane configuration dialog: opened for a lane of the lane set-up or
// for the club-race participant; save as, rename, delete, edits in place,
// Accept and Close.
#include "timing/ui/TimingLaneConfigDialog.h"

#include <QLabel>
#include <gtest/gtest.h>

#include "TimingUiFixture.h"
#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "core/UserInterface.h"
#include "masterdata/TimingLaneConfigs.h"
#include "support/FormLayout.h"
#include "support/ScriptedResponder.h"

namespace kv::test {
namespace TimingLaneConfigDialogTest {

// Short names for the kinds the tests check.
constexpr TMasterDataKind kDriver = TMasterDataKind::Driver;
constexpr TMasterDataKind kCar = TMasterDataKind::Car;
constexpr TMasterDataKind kTyre = TMasterDataKind::Tyre;

class LaneConfigDialogTest : public TimingUiTest {
protected:
    // Opens the dialog for a lane of the lane set-up.
    void OpenForLane(int lane)
    {
        // The tag tells the dialog which lane of the set-up it edits; the club-race participant
        // uses kLaneConfigClubRaceTag instead.
        config->SetTag(lane);
        ASSERT_TRUE(ShowActive(config.get()));
    }
    void AddConfig(const char* name, uint8_t car)
    {
        // Every kind is set to 1 and then the car is overridden. Only car and tyre are marked as
        // used, so the driver check comes out unchecked.
        TTimingLaneConfig c;
        c.Name = name;
        c.Material.Driver = c.Material.Car = c.Material.Magnet = c.Material.Weight = c.Material.Voltage =
            c.Material.Tyre = c.Material.Controller = c.Material.Gear = 1;
        c.Material.Car = car;
        c.UseCar = c.UseTyre = true;
        ASSERT_TRUE(TimingLaneConfigs().Add(c));
    }
    void SaveAs(const QString& name)
    {
        // Saving under a new name means typing it into the name field and pressing Add.
        TypeOver(config->Nameedit, name);
        ClickAt(config->Add);
    }
};

class LaneConfigDialogLanguages : public LaneConfigDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(LaneConfigDialogLanguages, OpensWithItsTextsWhole)
{
    // Parameter 0 runs the dialog in German and 1 in English, as the suite's name function and the
    // screenshot names show.
    UseLanguage(GetParam());
    config->TranslateCaptions();
    OpenForLane(1);
    // The title is three translated parts joined by spaces. LayoutFaults must then report nothing
    // for the laid-out dialog.
    EXPECT_EQ(config->windowTitle().toStdString(), GMA().GetMessage("ManageTimingDlg", "Config") + " " +
                                                       GMA().GetMessage("TimingKORaceDlg", "for") + " " +
                                                       GMA().GetMessage("EditTrackDlg", "Lane"));
    EXPECT_EQ(config->OKBtn->text().toStdString(), GMA().GetMessage("TimingLaneConfigDialog", "Accept"));
    const std::vector<std::string> faults = LayoutFaults(*config);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    SaveScreenshotIfAsked(*config, GetParam() == 0 ? "LaneConfig-de" : "LaneConfig-en");
}

INSTANTIATE_TEST_SUITE_P(Languages, LaneConfigDialogLanguages, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "German" : "English"; });

TEST_F(LaneConfigDialogTest, OpensWithTheLanesValuesAndAcceptCopiesThemBackUnchanged)
{
    setup->FormActivate();
    setup->SetLaneMaterials(3, {2, 3, 1, 2, 3, 1, 2, 3});
    OpenForLane(3);
    // CurrentConfig 0 means no saved configuration is chosen, so delete and rename start disabled.
    EXPECT_EQ(config->CurrentConfig(), 0);
    // A combo's index is the lane's value minus one: car 3 shows as index 2.
    EXPECT_EQ(config->Combo(kCar)->currentIndex(), 2);
    EXPECT_EQ(config->Combo(kTyre)->currentIndex(), 0);
    for (TMasterDataKind kind : {kDriver, kCar, kTyre})
        EXPECT_TRUE(config->UseCheck(kind)->isChecked());
    EXPECT_TRUE(config->Nameedit->text().isEmpty());
    EXPECT_FALSE(config->Remove->isEnabled());
    EXPECT_FALSE(config->ChangeNameBtn->isEnabled());
    ClickAt(config->OKBtn);
    EXPECT_EQ(config->result(), ModalResult::OK);
    // OK copies all eight values back to lane 3 unchanged.
    EXPECT_EQ(setup->LaneSetups()[2].Material, (TMaterialSet{2, 3, 1, 2, 3, 1, 2, 3}));
}

TEST_F(LaneConfigDialogTest, AcceptCopiesOnlyTheCheckedKinds)
{
    setup->FormActivate();
    setup->SetLaneMaterials(2, {1, 1, 1, 1, 1, 1, 1, 1});
    OpenForLane(2);
    // Index 2 picks driver 3. The car is changed to index 1 and then its check is cleared, so OK
    // leaves lane 2's car at 1.
    ASSERT_TRUE(ChooseInCombo(config->Combo(kDriver), 2));
    ASSERT_TRUE(ChooseInCombo(config->Combo(kCar), 1));
    ClickAt(config->UseCheck(kCar));
    EXPECT_FALSE(config->Combo(kCar)->isEnabled());
    ClickAt(config->OKBtn);
    EXPECT_EQ(setup->Material(2, kDriver), 3);
    EXPECT_EQ(setup->Material(2, kCar), 1);
}

TEST_F(LaneConfigDialogTest, SaveAsRenameAndDelete)
{
    ScriptedResponder responder;
    OpenForLane(1);
    // An empty name is refused with its message.
    SaveAs(QString());
    EXPECT_EQ(TimingLaneConfigs().Count(), 0);
    EXPECT_EQ(responder.Texts(), std::vector<std::string>{GMA().GetMessage("ManageTEStylesDlg", "PleaseEnterName")});

    SaveAs(QStringLiteral("One"));
    SaveAs(QStringLiteral("Two"));
    ASSERT_TRUE(ChooseInCombo(config->Combo(kCar), 2));
    SaveAs(QStringLiteral("Three"));
    ASSERT_EQ(TimingLaneConfigs().Count(), 3);
    // The newest configuration becomes current, and the car chosen at index 2 is stored as 3.
    EXPECT_EQ(config->CurrentConfig(), 3);
    EXPECT_EQ(config->ConfigCombo->currentText(), QStringLiteral("Three"));
    EXPECT_EQ(TimingLaneConfigs().Items(3).Material.Car, 3);
    EXPECT_TRUE(config->Remove->isEnabled());

    // Rename: an empty text changes nothing, a long one is cut to 20.
    TypeOver(config->Nameedit, QString());
    ClickAt(config->ChangeNameBtn);
    EXPECT_EQ(TimingLaneConfigs().Items(3).Name, "Three");
    // Lifting the field's limit lets all 25 letters reach rename, which cuts the name to 20. The
    // combo is indexed from 0, so configuration 3 is at index 2.
    config->Nameedit->setMaxLength(32767);
    TypeOver(config->Nameedit, QStringLiteral("abcdefghijklmnopqrstuvwxy"));
    ClickAt(config->ChangeNameBtn);
    EXPECT_EQ(TimingLaneConfigs().Items(3).Name, "abcdefghijklmnopqrst");
    EXPECT_EQ(config->ConfigCombo->currentIndex(), 2);
    EXPECT_EQ(config->ConfigCombo->currentText(), QStringLiteral("abcdefghijklmnopqrst"));

    // Deleting the last of three makes the new last one current.
    ClickAt(config->Remove);
    ASSERT_EQ(TimingLaneConfigs().Count(), 2);
    EXPECT_EQ(config->CurrentConfig(), 2);
    EXPECT_EQ(config->Nameedit->text(), QStringLiteral("Two"));
    // Two more deletions empty the list, which leaves no current configuration and disables
    // delete.
    ClickAt(config->Remove);
    ClickAt(config->Remove);
    EXPECT_EQ(TimingLaneConfigs().Count(), 0);
    EXPECT_EQ(config->CurrentConfig(), 0);
    EXPECT_FALSE(config->Remove->isEnabled());
}

TEST_F(LaneConfigDialogTest, EditsOfAChosenConfigurationAreStoredAtOnceAndStayAfterClose)
{
    AddConfig("Wet", 2);
    OpenForLane(1);
    // Combo index 0 is configuration 1, "Wet". Its car 2 shows as index 1, and since it does not
    // use the driver, the driver row is disabled.
    ASSERT_TRUE(ChooseInCombo(config->ConfigCombo, 0));
    EXPECT_EQ(config->CurrentConfig(), 1);
    EXPECT_EQ(config->Nameedit->text(), QStringLiteral("Wet"));
    EXPECT_EQ(config->Combo(kCar)->currentIndex(), 1);
    EXPECT_TRUE(config->UseCheck(kCar)->isChecked());
    EXPECT_FALSE(config->UseCheck(kDriver)->isChecked());
    EXPECT_FALSE(config->Combo(kDriver)->isEnabled());
    // The tyre change and the cleared car check are written to the configuration at once, so they
    // survive Close (a Cancel result), while lane 1 of the set-up keeps its values.
    ASSERT_TRUE(ChooseInCombo(config->Combo(kTyre), 2));
    ClickAt(config->UseCheck(kCar));
    const auto before = setup->LaneSetups()[0].Material;
    ClickAt(config->CloseBtn);
    EXPECT_EQ(config->result(), ModalResult::Cancel);
    EXPECT_FALSE(TimingLaneConfigs().Items(1).UseCar);
    EXPECT_EQ(TimingLaneConfigs().Items(1).Material.Tyre, 3);
    EXPECT_EQ(setup->LaneSetups()[0].Material, before);
    // The next opening starts without a chosen configuration.
    OpenForLane(1);
    EXPECT_EQ(config->CurrentConfig(), 0);
}

// The club-race participant: driver row disabled, the driver never copied.
class Participant : public ILaneConfigTarget {
public:
    // The positions are indexed by kind, with the driver first. In this test position 2 shows as
    // combo index 2, and choosing index 2 stores 2.
    std::array<int, 8> positions{2, 0, 0, 0, 0, 0, 0, 0};
    int Position(TMasterDataKind kind) const override { return positions[static_cast<size_t>(kind)]; }
    void SetPosition(TMasterDataKind kind, int position) override { positions[static_cast<size_t>(kind)] = position; }
};

TEST_F(LaneConfigDialogTest, ForTheClubRaceParticipantTheDriverStaysAsItIs)
{
    Participant p;
    config->SetClubRaceTarget(&p);
    config->SetTag(kLaneConfigClubRaceTag);
    ASSERT_TRUE(ShowActive(config.get()));
    EXPECT_EQ(config->Combo(kDriver)->currentIndex(), 2);
    EXPECT_FALSE(config->Combo(kDriver)->isEnabled());
    EXPECT_FALSE(config->Label(kDriver)->isEnabled());
    EXPECT_TRUE(config->UseCheck(kDriver)->isChecked());
    ASSERT_TRUE(ChooseInCombo(config->Combo(kCar), 2));
    // The driver combo is moved while disabled, and OK still leaves the participant's driver at 2.
    config->Combo(kDriver)->setCurrentIndex(0);
    ClickAt(config->OKBtn);
    EXPECT_EQ(p.positions[0], 2);
    EXPECT_EQ(p.positions[1], 2);
    // The target is detached so the dialog holds no pointer to the local participant once the test
    // ends.
    config->SetClubRaceTarget(nullptr);
}

TEST_F(LaneConfigDialogTest, TheFastLapsButtonIsOffInSessionMode)
{
    // Session mode disables the fast-laps button. Close leaves session mode and enables the button
    // again.
    config->EnterSessionMode();
    OpenForLane(1);
    EXPECT_FALSE(config->FastLapsBtn->isEnabled());
    ClickAt(config->CloseBtn);
    EXPECT_FALSE(config->SessionMode());
    EXPECT_TRUE(config->FastLapsBtn->isEnabled());
}

} // namespace TimingLaneConfigDialogTest
} // namespace kv::test
