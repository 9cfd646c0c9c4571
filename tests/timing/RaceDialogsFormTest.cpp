// The dialogs between heats, driven by clicks and keys; and every race form
// opens in German and in English with its captions whole and no control
// over another (KV_SCREENSHOT_DIR saves each as a picture).
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <functional>
#include <memory>

#include "controls/FlatButton.h"
#include "controls/FlatFloatSpinEdit.h"
#include "masterdata/FormFixture.h"
#include "support/RealInput.h"
#include "model/Tracks.h"
#include "results/LayoutCases.h"
#include "timing/ui/RaceResultDialogs.h"
#include "timing/ui/RaceSetupDialogs.h"

namespace kv::test {
namespace RaceDialogsFormTest {

using RaceDialogs = FormTest;

// Three participants: the 12345.5 checks that values with five integer digits are shown in full.
TEndFractionRows ThreeParticipants()
{
    return TEndFractionRows{{"Anna", "Bert", "Carla"}, {10.0, 8.25, 12345.5}};
}

TEST_F(RaceDialogs, EndFractionValuesKeepTwoDecimalsAndAllTheirDigits)
{
    // Values get two decimals and are padded to at least five characters, so 0.0 gains a leading
    // space. Longer values such as 12345.50 are never cut.
    EXPECT_EQ(FractionText(12.5), QStringLiteral("12.50"));
    EXPECT_EQ(FractionText(0.0), QStringLiteral(" 0.00"));
    EXPECT_EQ(FractionText(12345.5), QStringLiteral("12345.50"));
}

TEST_F(RaceDialogs, EndFractionLettersGiveTheRowsLastValueBackAndOKTakesTypedNumbers)
{
    TTimingClubRaceEndFractionDialog d;
    d.SetRows(ThreeParticipants());
    ASSERT_TRUE(ShowActive(&d));
    // Row 0 holds the headers, so participant i sits in grid row i + 1, with the value in column
    // 1.
    EXPECT_EQ(d.EditGrid->item(0, 0)->text(), QStringLiteral("Driver"));
    EXPECT_EQ(d.EditGrid->item(0, 1)->text(), QStringLiteral("Laps"));
    // Letters in row 2, then on to row 3: row 2 shows its value again.
    ClickCell(d.EditGrid, 2, 1);
    TypeText(&d, QStringLiteral("abc"));
    PressFocusedKey(Qt::Key_Return);
    EXPECT_EQ(d.EditGrid->item(2, 1)->text(), QStringLiteral("abc"));
    ClickCell(d.EditGrid, 3, 1);
    // Leaving row 2 with letters in it restores Bert's 8.25 in its padded form.
    EXPECT_EQ(d.EditGrid->item(2, 1)->text(), QStringLiteral(" 8.25"));
    // Twelve and a half in row 1, then OK.
    ClickCell(d.EditGrid, 1, 1);
    TypeText(&d, QStringLiteral("12.5"));
    PressFocusedKey(Qt::Key_Return);
    ClickAt(d.OKBtn);
    EXPECT_EQ(d.result(), ModalResult::OK);
    // Values come back in participant order, with only row 1 changed by the typed 12.5.
    EXPECT_EQ(d.Rows().Values, (std::vector<double>{12.5, 8.25, 12345.5}));
}

TEST_F(RaceDialogs, EndFractionOKTakesTheLastValidValueOfARowLeftWithLetters)
{
    TTimingClubRaceEndFractionDialog d;
    d.SetRows(ThreeParticipants());
    ASSERT_TRUE(ShowActive(&d));
    ClickCell(d.EditGrid, 3, 1);
    // "x1" in Carla's row is not a number, so OK keeps her opening value of 12345.5.
    TypeText(&d, QStringLiteral("x1"));
    PressFocusedKey(Qt::Key_Return);
    ClickAt(d.OKBtn);
    EXPECT_EQ(d.Rows().Values[2], 12345.5);
}

TEST_F(RaceDialogs, EndFractionResetShowsTheValuesItWasOpenedWith)
{
    TTimingClubRaceEndFractionDialog d;
    d.SetRows(ThreeParticipants());
    ASSERT_TRUE(ShowActive(&d));
    ClickCell(d.EditGrid, 1, 1);
    TypeText(&d, QStringLiteral("3"));
    PressFocusedKey(Qt::Key_Return);
    ClickCell(d.EditGrid, 2, 1);
    // Reset restores the values the dialog was opened with. Anna's row shows "10.00" again and OK
    // returns 10 rather than the typed 3.
    ClickAt(d.ResetBtn);
    EXPECT_EQ(d.EditGrid->item(1, 1)->text(), QStringLiteral("10.00"));
    ClickAt(d.OKBtn);
    EXPECT_EQ(d.Rows().Values[0], 10.0);
}

TEST_F(RaceDialogs, FractionDialogShowsTheLanesOfTheRunAndReturnsTheTypedDistance)
{
    TTimingClubRaceFractionDialog d;
    TFractionRows rows;
    // Rows are indexed by lane from 0, so index 3 is shown as "Lane 4". Rows left unset stay
    // hidden, like index 1.
    rows[0] = {true, "Anna", 12.5};
    rows[3] = {true, "Dora", 0.0};
    d.SetRows(rows);
    ASSERT_TRUE(ShowActive(&d));
    EXPECT_TRUE(d.LapsEdit[0]->isVisible());
    EXPECT_FALSE(d.LapsEdit[1]->isVisible());
    EXPECT_EQ(d.LaneLabel[3]->text(), QStringLiteral("Lane 4"));
    EXPECT_EQ(d.DriverLabel[3]->text(), QStringLiteral("Dora"));
    // The edit keeps no selection from the click: clear it with the keys.
    ClickAt(d.LapsEdit[3]);
    // End followed by four Backspaces removes the shown text before the new distance is typed.
    PressFocusedKey(Qt::Key_End);
    for (int i = 0; i < 4; ++i)
        PressFocusedKey(Qt::Key_Backspace);
    // The edit's own decimal separator is used, so the typed 12.95 parses whatever the locale.
    TypeText(&d, QStringLiteral("12") + d.LapsEdit[3]->DecimalSeparator() + QStringLiteral("95"));
    ClickAt(d.OKBtn);
    EXPECT_EQ(d.result(), ModalResult::OK);
    const TFractionRows out = d.Rows();
    EXPECT_DOUBLE_EQ(out[0].Laps, 12.5);
    EXPECT_DOUBLE_EQ(out[3].Laps, 12.95) << d.LapsEdit[3]->text().toStdString();
    EXPECT_FALSE(out[1].Shown);
}

// Pairs a button's object name with the choice it should give. findChild looks the button up by
// that name.
struct ChoiceCase {
    const char* button;
    TKOResultChoice ko;
};

TEST_F(RaceDialogs, KnockOutResultButtonsGiveTheirChoices)
{
    for (const ChoiceCase& c : {ChoiceCase{"OKBtn", TKOResultChoice::Continue},
                                ChoiceCase{"CancelBtn", TKOResultChoice::Cancel},
                                ChoiceCase{"EndBtn", TKOResultChoice::Quit}}) {
        TTimingKORaceResultDlg d;
        TKOResultView v;
        // Only lanes 1 and 3 are shown, so the driver label at index 1 must be hidden.
        v.Shown = {true, false, true, false, false, false, false, false};
        v.Drivers = {"Anna", "unused", "Carla", "unused", "unused", "unused", "unused", "unused"};
        v.Values = {"-1", "2", "0", "2", "2", "2", "2", "2"};
        v.RacesDone = "1 Heats";
        v.CancelCaption = "Restart";
        d.Fill(v);
        ASSERT_TRUE(ShowActive(&d));
        EXPECT_FALSE(d.DriverLabel[1]->isVisible());
        EXPECT_EQ(d.CancelBtn->text(), QStringLiteral("Restart"));
        ClickAt(d.findChild<TmxFlatButton*>(QString::fromLatin1(c.button)));
        EXPECT_EQ(d.Choice(), c.ko) << c.button;
    }
}

TEST_F(RaceDialogs, ClubResultCannotBeMadeSmallerThanItsLeastSizeAndItsButtonsGiveTheirChoices)
{
    TTimingClubRaceResultDialog d;
    // The third value, false, is expected to leave the cancel button disabled.
    d.Fill({"Final standings 12 of 12 Races", {"1. Anna 12.50", "2. Bert 11.00"}, false});
    ASSERT_TRUE(ShowActive(&d));
    // The dialog is resized far below its least size, then events are processed so the limit can
    // take effect before the size is checked.
    d.resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_GE(d.width(), TTimingClubRaceResultDialog::kMinClientWidth);
    EXPECT_GE(d.height(), TTimingClubRaceResultDialog::kMinClientHeight);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Final standings 12 of 12 Races"));
    EXPECT_FALSE(d.CancelBtn->isEnabled());
    EXPECT_TRUE(d.Memo1->toPlainText().startsWith(QStringLiteral("1. Anna")));
    ClickAt(d.RepeatBtn);
    EXPECT_EQ(d.Choice(), TClubResultChoice::Restart);
}

// --- Layout in both languages --------------------------------------------------------------

template <typename Setup>
std::unique_ptr<QDialog> SetupForm()
{
    // Layout names are given before FormActivate, so the layout combo is filled when the form is
    // checked.
    auto d = std::make_unique<Setup>();
    d->SetLayoutNames({"Default 4Lanes", "Default 8Lanes"});
    d->FormActivate();
    return d;
}

// Each entry pairs a form name with a factory. The forms are filled with long names and wide
// values, such as "Maximilian Mustermann" and 99999.95, so that the widest texts are checked for
// clipping and overlap.
const ResultsForm kForms[] = {
    {"SimpleRaceSetup", SetupForm<TTimingSimpleRaceDlg>},
    {"KORaceSetup", SetupForm<TTimingKORaceDlg>},
    {"KOResult",
     [] {
         auto d = std::make_unique<TTimingKORaceResultDlg>();
         TKOResultView v;
         v.Shown.fill(true);
         v.Drivers.fill("Maximilian Mustermann");
         v.Values.fill("-12");
         v.RacesDone = "12 of unlimited Races.";
         v.CancelCaption = "Restart";
         d->Fill(v);
         return std::unique_ptr<QDialog>(std::move(d));
     }},
    {"ClubResult", [] { return std::make_unique<TTimingClubRaceResultDialog>(); }},
    {"Fractions",
     [] {
         auto d = std::make_unique<TTimingClubRaceFractionDialog>();
         TFractionRows rows;
         for (TFractionRow& r : rows)
             r = {true, "Maximilian Mustermann", 99999.95};
         d->SetRows(rows);
         return std::unique_ptr<QDialog>(std::move(d));
     }},
    {"EndFractions",
     [] {
         auto d = std::make_unique<TTimingClubRaceEndFractionDialog>();
         d->SetRows(ThreeParticipants());
         return std::unique_ptr<QDialog>(std::move(d));
     }},
};

class RaceFormLayout : public FormTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    RaceFormLayout()
    {
        // The track list is rebuilt as the default track plus one long name with a non-ASCII
        // letter. The destructor clears it again so later tests do not see it.
        Tracks().Clear();
        Tracks().AddDefaultTrack();
        EXPECT_NE(Tracks().AddTrack("Vereinsbahn Süd mit Brücke", 4), nullptr);
    }
    ~RaceFormLayout() override { Tracks().Clear(); }
};

TEST_P(RaceFormLayout, OpensWithItsTextsWholeAndNothingOverlapping)
{
    UseLanguage(GetParam().language);
    std::unique_ptr<QDialog> form = GetParam().form->make();
    // The form is shown and pending events are processed so its layout is settled before
    // LayoutFaults measures it.
    form->show();
    QCoreApplication::processEvents();
    const std::vector<std::string> faults = LayoutFaults(*form);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    // The screenshot name adds "-de" or "-en" to the form's name, so both languages of a form get
    // separate pictures.
    SaveScreenshotIfAsked(*form, std::string(GetParam().form->name) + (GetParam().language == kGerman ? "-de" : "-en"));
}

// The cases come from LayoutCases over kForms, and LayoutCaseName gives each case its test name.
INSTANTIATE_TEST_SUITE_P(Forms, RaceFormLayout, ::testing::ValuesIn(LayoutCases(kForms)), LayoutCaseName);

} // namespace RaceDialogsFormTest
} // namespace kv::test
