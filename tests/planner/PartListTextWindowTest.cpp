// The plain text window as the editor's part list: caption, the basic-packs
// choice and the text built again when it is ticked.
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "controls/FlatCheckBox.h"
#include "core/ui/ListView.h"
#include "planner/ui/PartListTextWindow.h"
#include "support/FormLayout.h"
#include "support/RealInput.h"

using namespace kv;
using namespace kv::test;

namespace {

class PartListTextWindowTest : public EditorTest, public ::testing::WithParamInterface<int> {
protected:
    std::vector<bool> asked;
    TPartListTextBuilder Builder()
    {
        return [this](bool basic) {
            asked.push_back(basic);
            return std::vector<std::string>{basic ? "with basic packs" : "without basic packs", "Sum: 1.00"};
        };
    }
};

} // namespace

TEST_P(PartListTextWindowTest, ShowsTheTextAndTheBasicPacksChoiceInFull)
{
    GMA().SetCurrentLanguage(GetParam());
    TListViewDlg window;
    SetUpPartListText(window, Builder());
    ASSERT_TRUE(ShowActive(&window));
    EXPECT_EQ(window.windowTitle(), QString::fromStdString(GMA().GetMessage("ListView", "PartList")));
    EXPECT_TRUE(window.CheckBox1->isVisible());
    EXPECT_EQ(LayoutFaults(window), std::vector<std::string>{});
    SaveScreenshotIfAsked(window, std::string("PartListText") + (GetParam() == 0 ? "-de" : "-en"));
}

INSTANTIATE_TEST_SUITE_P(Languages, PartListTextWindowTest, ::testing::Values(0, 1));

TEST_F(PartListTextWindowTest, TickingBasicPacksBuildsTheTextAgain)
{
    TListViewDlg window;
    SetUpPartListText(window, Builder());
    ASSERT_TRUE(ShowActive(&window));
    EXPECT_EQ(window.Memo1->toPlainText(), QStringLiteral("without basic packs\nSum: 1.00"));
    ClickAt(window.CheckBox1, QPoint(8, window.CheckBox1->height() / 2));
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));
    EXPECT_EQ(window.Memo1->toPlainText(), QStringLiteral("with basic packs\nSum: 1.00"));
}
