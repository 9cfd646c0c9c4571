// The magnet and weight editors: places on the car picture, set by slider
// or edit, shown as colours or as values, summed.
#include <QLabel>
#include <QSlider>
#include <QTest>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatRadioGroup.h"
#include "core/KVGlobals.h"
#include "core/MyMath.h"
#include "core/PixelImage.h"
#include "core/UserInterface.h"
#include "masterdata/FormFixture.h"
#include "masterdata/MasterData.h"
#include "masterdata/ui/PlaceEditors.h"

namespace kv::test {
namespace PlaceEditorsTest {

// The colour a grey place of the test picture takes in a hue.
QRgb TintedGrey(int32_t hue)
{
    // Tints a one-pixel grey image at full strength in the given hue, the same way the editors
    // tint their places.
    TPixelImage grey(1, 1, 0x00808080);
    TPixelImage out(1, 1);
    TintBitmap(grey, out, hue, 1.0f);
    const TColor c = out.Pixel(0, 0);
    return qRgb(RedOfColor(c), GreenOfColor(c), BlueOfColor(c));
}

// Samples the middle pixel, away from the outline drawn round each place.
QRgb CentreOf(const QImage& image) { return image.pixel(image.width() / 2, image.height() / 2); }

class MagnetEditor : public FormTest {};

TEST_F(MagnetEditor, ClickingAPlaceSelectsItWithARedOutline)
{
    TManageMagnetsDlg dlg(nullptr, pictures);
    dlg.show();
    // Place 1 is selected when the dialog opens.
    EXPECT_EQ(dlg.SelectedPlace(), 1);
    const QRect seven = pictures.PlaceRect(7);
    QTest::mouseClick(dlg.Image1, Qt::LeftButton, {}, seven.center());
    EXPECT_EQ(dlg.SelectedPlace(), 7);
    const QImage shown = dlg.Image1->Rendered();
    // The selected place gets a red outline at its top-left corner, while unselected places keep a
    // black one.
    EXPECT_EQ(shown.pixel(seven.topLeft()), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(pictures.PlaceRect(1).topLeft()), qRgb(0, 0, 0));
}

TEST_F(MagnetEditor, SliderSetsThePlaceSumsAndTintsThePicture)
{
    TManageMagnetsDlg dlg(nullptr, pictures);
    dlg.show();
    // SectionSelected takes 1-based places, while Values is 0-based: place 3 is Values[2].
    dlg.SectionSelected(3);
    dlg.ValTrack->setValue(12);
    dlg.SectionSelected(18);
    dlg.ValTrack->setValue(50);
    const TMagnet& m = Magnets().Items(1);
    EXPECT_EQ(m.Values[2], 12);
    EXPECT_EQ(m.Values[17], 50);
    // The edit shows the selected place, place 18, in Gauss: 50 hundreds is 5000.
    EXPECT_EQ(dlg.ValueEdit->text(), "5000");
    // The label sums every place: (12 + 50) * 100 = 6200 Gauss.
    EXPECT_EQ(dlg.ValueLabel->text(), "6200 Gauss");
    // The hue is 255 * value div the scale maximum: 255 * 12 = 3060, and 3060 div 50 = 61.
    EXPECT_EQ(CentreOf(dlg.Image1->PlaceImage(3)), TintedGrey(61)) << "255 * 12 div 50";
    EXPECT_EQ(CentreOf(dlg.Image1->PlaceImage(18)), TintedGrey(255));
    EXPECT_EQ(CentreOf(dlg.Image1->PlaceImage(4)), qRgb(128, 128, 128)) << "a place of 0 shows the car";
    const QImage shown = dlg.Image1->Rendered();
    EXPECT_EQ(shown.pixel(pictures.PlaceRect(3).center()), TintedGrey(61));
}

TEST_F(MagnetEditor, ValuesShowAsNumbersOnAWhiteGround)
{
    Magnets().Items(1).Values[4] = 12;
    TManageMagnetsDlg dlg(nullptr, pictures);
    dlg.show();
    ASSERT_EQ(dlg.DisplayTypeGroup->ItemIndex(), 0);
    // Choosing display type 1 stores it in the global PictureDisplayType, not in the dialog.
    dlg.DisplayTypeGroupClick(1);
    EXPECT_EQ(KVGlobals().PictureDisplayType, 1);
    // Place 5 is Values[4], set to 12, so it is drawn as a value.
    const QImage place = dlg.Image1->PlaceImage(5);
    bool white = false;
    bool dark = false;
    // Scans the middle row for both white and near-black pixels, which shows text on a white box.
    for (int x = 0; x < place.width(); ++x) {
        const QRgb p = place.pixel(x, place.height() / 2);
        white = white || p == qRgb(255, 255, 255);
        dark = dark || qGray(p) < 60;
    }
    EXPECT_TRUE(white && dark) << "text on a white box across the middle of the place";
    // A place holding 0 keeps the plain grey car even in value display.
    EXPECT_EQ(CentreOf(dlg.Image1->PlaceImage(6)), qRgb(128, 128, 128));
}

TEST_F(MagnetEditor, TheDisplayTypeIsSharedWithTheWeightEditor)
{
    {
        // The inner scope destroys the magnet dialog, so only the global display type carries
        // over.
        TManageMagnetsDlg magnets(nullptr, pictures);
        magnets.show();
        magnets.DisplayTypeGroupClick(1);
    }
    TManageWeightsDlg weights(nullptr, pictures);
    weights.show();
    EXPECT_EQ(weights.DisplayTypeGroup->ItemIndex(), 1);
}

// One typed-value case: the text typed, the value expected to be stored, and the text expected in
// the edit afterwards.
struct TypedValue {
    const char* typed;
    int stored;   // -1: refused, the stored value shows again
    const char* shown;
};

class MagnetValues : public MagnetEditor, public ::testing::WithParamInterface<TypedValue> {};

TEST_P(MagnetValues, TypedGaussAreReadInHundreds)
{
    Magnets().Items(1).Values[0] = 7;
    TManageMagnetsDlg dlg(nullptr, pictures);
    dlg.show();
    dlg.ValueEdit->setText(GetParam().typed);
    // Return commits the typed text to the selected place 1.
    QTest::keyClick(dlg.ValueEdit, Qt::Key_Return);
    // A refused text leaves the 7 stored before the dialog opened, which shows as 700 Gauss.
    const int expected = GetParam().stored < 0 ? 7 : GetParam().stored;
    EXPECT_EQ(Magnets().Items(1).Values[0], expected);
    EXPECT_EQ(dlg.ValueEdit->text(), GetParam().shown);
    // The slider follows the stored value, whether it was accepted or restored.
    EXPECT_EQ(dlg.ValTrack->value(), expected);
}

// "1234" is cut to 12 and shown as 1200; "5099" gives 50; 5100, negative text and text with no
// number are refused.
INSTANTIATE_TEST_SUITE_P(Texts, MagnetValues,
                         ::testing::Values(TypedValue{"1234", 12, "1200"}, TypedValue{"5099", 50, "5000"},
                                           TypedValue{"5100", -1, "700"}, TypedValue{"lots", -1, "700"},
                                           TypedValue{"-100", -1, "700"}, TypedValue{"0", 0, "0"}));

class WeightValues : public FormTest, public ::testing::WithParamInterface<TypedValue> {};

TEST_P(WeightValues, TypedGramsAreReadInTenths)
{
    Weights().Items(1).Values[0] = 7;
    TManageWeightsDlg dlg(nullptr, pictures);
    dlg.show();
    dlg.ValueEdit->setText(GetParam().typed);
    QTest::keyClick(dlg.ValueEdit, Qt::Key_Return);
    const int expected = GetParam().stored < 0 ? 7 : GetParam().stored;
    EXPECT_EQ(Weights().Items(1).Values[0], expected);
    EXPECT_EQ(dlg.ValueEdit->text(), GetParam().shown);
}

// "25,0" gives 250 tenths, shown as "25.0"; "2,25" gives 22, shown as "2.2"; 25.1 is above the
// 25-gram maximum.
INSTANTIATE_TEST_SUITE_P(Texts, WeightValues,
                         ::testing::Values(TypedValue{"25,0", 250, "25.0"}, TypedValue{"2,25", 22, "2.2"},
                                           TypedValue{"25.1", -1, "0.7"}, TypedValue{"-1", -1, "0.7"},
                                           TypedValue{"heavy", -1, "0.7"}));

TEST_F(FormTest, WeightPlacesTintUpToTheEndOfTheScale)
{
    TManageWeightsDlg dlg(nullptr, pictures);
    dlg.show();
    dlg.SectionSelected(2);
    dlg.ValTrack->setValue(250);
    dlg.SectionSelected(9);
    dlg.ValTrack->setValue(1);
    // On the 250 scale, 250 gives hue 255, and 1 gives 255 div 250 = 1.
    EXPECT_EQ(CentreOf(dlg.Image1->PlaceImage(2)), TintedGrey(255));
    EXPECT_EQ(CentreOf(dlg.Image1->PlaceImage(9)), TintedGrey(1));
    // The sum 250 + 1 = 251 tenths can exceed the maximum of a single place.
    EXPECT_EQ(dlg.ValueLabel->text(), "25.1 Grams");
}

TEST_F(MagnetEditor, NextKeepsTheSelectedPlaceAndStoresNameAndDefault)
{
    // Set-up 1 is renamed first so that Next has a second set-up, Beta, to move to.
    ASSERT_TRUE(Magnets().Change(1, "Alpha", true));
    ASSERT_TRUE(Magnets().Add("Beta", false));
    Magnets().Items(2).Values[10] = 30;
    TManageMagnetsDlg dlg(nullptr, pictures);
    dlg.show();
    dlg.SectionSelected(11);
    dlg.ValTrack->setValue(5);
    dlg.NameEdit->setText("Aa");
    // Next stores the name and place value of set-up 1 before showing set-up 2.
    dlg.Next->click();
    EXPECT_EQ(Magnets().Items(1).Name, "Aa");
    EXPECT_EQ(Magnets().Items(1).Values[10], 5);
    // The selected place survives the move, so the edit and slider show Beta's Values[10], which
    // is 30: "3000" in the edit and 30 on the slider.
    EXPECT_EQ(dlg.SelectedPlace(), 11);
    EXPECT_EQ(dlg.NameEdit->text(), "Beta");
    EXPECT_EQ(dlg.ValueEdit->text(), "3000");
    EXPECT_EQ(dlg.ValTrack->value(), 30);
}

TEST_F(MagnetEditor, AddStartsANewSetUpWithEmptyPlaces)
{
    TManageMagnetsDlg dlg(nullptr, pictures);
    dlg.show();
    dlg.ValTrack->setValue(9);
    dlg.NameEdit->setText("Zero");
    // Add makes a second set-up named after the typed name.
    dlg.Add->click();
    ASSERT_EQ(Magnets().Count(), 2);
    EXPECT_EQ(dlg.NameEdit->text(), "Zero");
    // The new set-up starts with every place at 0, so its sum is 0 and the slider drops back from
    // 9.
    EXPECT_EQ(dlg.ValueLabel->text(), "0 Gauss");
    EXPECT_EQ(dlg.ValTrack->value(), 0);
}

// One delete case: the instance name, which editor to open, the scripted answer, and the count
// expected afterwards.
struct EditorDelete {
    const char* name;
    bool magnets;
    int answer;
    int countAfter;
};

class EditorDeletes : public FormTest, public ::testing::WithParamInterface<EditorDelete> {};

TEST_P(EditorDeletes, AskFirstAndDeleteOnlyOnYes)
{
    // Both lists get a second set-up so that a delete can be seen in the count.
    ASSERT_TRUE(Magnets().Add("Second", false));
    ASSERT_TRUE(Weights().Add("Second", false));
    // Both editors derive from TPlaceEditorDlg, so one pointer drives either one through the
    // shared Remove button.
    std::unique_ptr<TPlaceEditorDlg> dlg;
    if (GetParam().magnets)
        dlg = std::make_unique<TManageMagnetsDlg>(nullptr, pictures);
    else
        dlg = std::make_unique<TManageWeightsDlg>(nullptr, pictures);
    dlg->show();
    // Queues the reply the responder gives to the next question.
    responder.Answer(GetParam().answer);
    dlg->Remove->click();
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, "Really delete record ?");
    // Only Yes deletes; No and the close box (Cancel) leave both set-ups in place.
    EXPECT_EQ(GetParam().magnets ? Magnets().Count() : Weights().Count(), GetParam().countAfter);
}

INSTANTIATE_TEST_SUITE_P(Answers, EditorDeletes,
                         ::testing::Values(EditorDelete{"MagnetYes", true, ModalResult::Yes, 1},
                                           EditorDelete{"MagnetNo", true, ModalResult::No, 2},
                                           EditorDelete{"MagnetCloseBox", true, ModalResult::Cancel, 2},
                                           EditorDelete{"WeightYes", false, ModalResult::Yes, 1},
                                           EditorDelete{"WeightNo", false, ModalResult::No, 2},
                                           EditorDelete{"WeightCloseBox", false, ModalResult::Cancel, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormTest, EditorsAskToShowTheirHiddenKind)
{
    BasicDataUsage().SetMagnetsUsed(false);
    BasicDataUsage().SetWeightsUsed(false);
    // Replies are used in order: Yes answers the magnet dialog's question, and No answers the
    // weight dialog's.
    responder.Answer(ModalResult::Yes);
    responder.Answer(ModalResult::No);
    TManageMagnetsDlg magnets(nullptr, pictures);
    magnets.show();
    TManageWeightsDlg weights(nullptr, pictures);
    weights.show();
    ASSERT_EQ(responder.messages.size(), 2u);
    // rfind with position 0 returns 0 only when the text begins with the given prefix.
    EXPECT_EQ(responder.messages[0].text.rfind("Magnets are currently not displayed", 0), 0u);
    EXPECT_EQ(responder.messages[1].text.rfind("Trim Weights are currently not displayed", 0), 0u);
    // Yes turns the magnet usage flag back on; No leaves the weight flag off.
    EXPECT_TRUE(BasicDataUsage().GetMagnetsUsed());
    EXPECT_FALSE(BasicDataUsage().GetWeightsUsed());
}

TEST_F(FormTest, EditorsHelpTopicsAndScale)
{
    TManageMagnetsDlg magnets(nullptr, pictures);
    magnets.HelpBtn->click();
    TManageWeightsDlg weights(nullptr, pictures);
    weights.HelpBtn->click();
    EXPECT_EQ(responder.helpShown, (std::vector<int>{23050, 23120}));
    // The slider scales are 50 hundreds of Gauss and 250 tenths of a gram.
    EXPECT_EQ(magnets.ValTrack->maximum(), 50);
    EXPECT_EQ(weights.ValTrack->maximum(), 250);
    EXPECT_EQ(magnets.MaxGaussLabel->text(), "5000 Gauss");
    EXPECT_EQ(weights.MaxGramsLabel->text(), "25 Grams");
    EXPECT_EQ(weights.Label4->text(), "0.1 Grams");
    const QImage rainbow = magnets.RainbowImage->pixmap().toImage();
    // The rainbow scale starts red at its left edge, the hue given to place value 0.
    EXPECT_EQ(rainbow.pixel(0, 8), qRgb(255, 0, 0));
}

TEST(PlaceHue, RunsFromRedToTheEndOfTheScale)
{
    // PlaceHue is 255 * value div max: 12 * 255 = 3060, div 50 gives 61; 1 * 255 div 250 gives 1.
    EXPECT_EQ(PlaceHue(0, 50), 0);
    EXPECT_EQ(PlaceHue(12, 50), 61);
    EXPECT_EQ(PlaceHue(50, 50), 255);
    EXPECT_EQ(PlaceHue(1, 250), 1);
    EXPECT_EQ(PlaceHue(250, 250), 255);
}

} // namespace PlaceEditorsTest
} // namespace kv::test
