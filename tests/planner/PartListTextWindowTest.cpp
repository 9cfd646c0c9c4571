// The plain text window as the editor's part list: caption, the basic-packs
// choice and the text built again when it is ticked.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "controls/FlatCheckBox.h"
#include "core/ui/ListView.h"
#include "core/ui/WindowPlacement.h"
#include "planner/ui/PartListTextWindow.h"
#include "support/FormLayout.h"
#include "support/RealInput.h"

namespace PartListTextWindowTest {

using namespace kv;
using namespace kv::test;

// The parameter is the language index; the screenshots call 0 "de" and 1 "en".
class PartListTextWindowTest : public EditorTest, public ::testing::WithParamInterface<int> {
protected:
    // The choice the window passes on each call to the builder, in call order.
    std::vector<bool> asked;
    // The first line names the choice that was asked, so the text shown reveals which call
    // produced it.
    TPartListTextBuilder Builder()
    {
        return [this](bool basic) {
            asked.push_back(basic);
            return std::vector<std::string>{basic ? "with basic packs" : "without basic packs", "Sum: 1.00"};
        };
    }
};

TEST_P(PartListTextWindowTest, ShowsTheTextAndTheBasicPacksChoiceInFull)
{
    GMA().SetCurrentLanguage(GetParam());
    TListViewDlg window;
    SetUpPartListText(window, Builder());
    ASSERT_TRUE(ShowActive(&window));
    // The caption is the ListView/PartList message in the current language.
    EXPECT_EQ(window.windowTitle(), QString::fromStdString(GMA().GetMessage("ListView", "PartList")));
    EXPECT_TRUE(window.CheckBox1->isVisible());
    // An empty list means no control is cut off or overlaps another.
    EXPECT_EQ(LayoutFaults(window), std::vector<std::string>{});
    SaveScreenshotIfAsked(window, std::string("PartListText") + (GetParam() == 0 ? "-de" : "-en"));
}

// The lines as the part list writes them: names padded to 69 characters,
// then the count or the price, and the sum. Every line is whole in the
// window, its last digit included, in both languages.
TEST_P(PartListTextWindowTest, EveryCountAndPriceIsWholeInTheWindow)
{
    GMA().SetCurrentLanguage(GetParam());
    auto padded = [](std::string text, const std::string& end) {
        // Longer names are cut and shorter ones padded to 69 characters. Every line is then 69
        // characters, a space and its number; the longest is "Summe" with 1049.80, at 77
        // characters.
        text.resize(69, ' ');
        return text + " " + end;
    };
    const std::vector<std::string> lines = {
        padded("Grand Prix Digital 1:32 Kurve 2/30 Grad, Aussenspur mit Leitplanke", "12"),
        padded("Grand Prix Digital 1:32 Weiche links", "112"),
        padded("Startset Grosser Preis von Monaco mit Bruecke und Zeitmessung", "249.90"),
        padded("Summe", "1049.80"),
    };
    TListViewDlg window;
    SetUpPartListText(window, [&lines](bool) { return lines; });
    ASSERT_TRUE(ShowActive(&window));
    QPlainTextEdit* memo = window.Memo1;
    const QFontMetrics metrics(memo->font());
    // The width text can use: the viewport less the document margin on both sides.
    const int room = memo->viewport()->width() - 2 * static_cast<int>(memo->document()->documentMargin());
    for (const std::string& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(line)), room) << line;
    // A maximum of 0 means the widest line fits without any horizontal scrolling.
    EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0) << "nothing to scroll to";
    // The window also has to stay inside the screen's available area.
    EXPECT_TRUE(AvailableArea(window).contains(window.geometry()));
    SaveScreenshotIfAsked(window, std::string("PartListTextLong") + (GetParam() == 0 ? "-de" : "-en"));
}

INSTANTIATE_TEST_SUITE_P(Languages, PartListTextWindowTest, ::testing::Values(0, 1));

TEST_F(PartListTextWindowTest, TickingBasicPacksBuildsTheTextAgain)
{
    TListViewDlg window;
    SetUpPartListText(window, Builder());
    ASSERT_TRUE(ShowActive(&window));
    // Setting up builds the text once with the choice off.
    EXPECT_EQ(window.Memo1->toPlainText(), QStringLiteral("without basic packs\nSum: 1.00"));
    // x = 8 at half the height lands on the box itself rather than the end of its caption.
    ClickAt(window.CheckBox1, QPoint(8, window.CheckBox1->height() / 2));
    // Two builds: false at set-up and true on the tick.
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));
    EXPECT_EQ(window.Memo1->toPlainText(), QStringLiteral("with basic packs\nSum: 1.00"));
}

} // namespace PartListTextWindowTest
