/*
 * Drives TMainFunctionDlg against the global MainFunctionDefs. Adding, removing, moving and
 * colouring entries change the definitions at once, while the look is stored only by OK, which
 * checks the sizes. SetUp rebuilds the message catalogue in language 1 and refreshes the function
 * names before any dialog is built. Tests replace PickColor with a lambda that returns a fixed
 * colour. Further tests click every control and check the layout in languages 0 and 1.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <memory>
#include <optional>

#include "app/ProgramLists.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "shell/MainFunctionDefs.h"
#include "shell/ui/MainFunctionDlg.h"
#include "support/FormLayout.h"
#include "support/RealInput.h"
#include "support/ScriptedResponder.h"

namespace kv::test {
namespace MainFunctionDlgTest {

class MainFunctionDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGMA();
        BuildBuiltInCatalogue(GMA());
        GMA().SetCurrentLanguage(1);
        ResetProgramLists();
        MainFunctionDefs().RefreshNames();
    }

    // Reads every entry, including the two fixed corner entries.
    std::vector<uint8_t> Functions() const
    {
        std::vector<uint8_t> f;
        for (int32_t i = 1; i <= MainFunctionDefs().Count(); ++i)
            f.push_back(MainFunctionDefs().FunctionOf(i));
        return f;
    }

    // Finds a function by the number kept in the item's UserRole data; returns -1 when that
    // function is not listed.
    int AvailRowOf(TMainFunctionDlg& d, uint8_t function)
    {
        for (int r = 0; r < d.AvailFunctionsList->count(); ++r)
            if (d.AvailFunctionsList->item(r)->data(Qt::UserRole).toInt() == function)
                return r;
        return -1;
    }

    ScriptedResponder responder;
};

TEST_F(MainFunctionDlgTest, ListsEditableEntriesAndUnusedFunctions)
{
    TMainFunctionDlg d;
    // 8 rows are the 10 default entries without the two fixed corner entries.
    ASSERT_EQ(d.UsedFunctionsList->count(), 8);
    EXPECT_EQ(d.UsedFunctionsList->item(0)->text(), QStringLiteral("Track Editor Options"));
    // 3 (separator) always, then every number 4..27 that no editable entry uses.
    EXPECT_EQ(d.AvailFunctionsList->item(0)->data(Qt::UserRole).toInt(), 3);
    EXPECT_EQ(AvailRowOf(d, 5), -1);
    EXPECT_NE(AvailRowOf(d, 4), -1);
    // The numbers 4 to 27 give 24 values; the defaults use 6 of them (5, 6, 8, 21, 23, 25), and
    // one more row holds the separator, giving 19.
    EXPECT_EQ(d.AvailFunctionsList->count(), 1 + 24 - 6);
    // Nothing is selected yet, so neither the add nor the remove button can act.
    EXPECT_FALSE(d.AddOneBtn->isEnabled());
    EXPECT_FALSE(d.RemoveOneBtn->isEnabled());
}

TEST_F(MainFunctionDlgTest, AddInsertsBeforeTheFixedEntries)
{
    TMainFunctionDlg d;
    d.AvailFunctionsList->setCurrentRow(AvailRowOf(d, 10));
    EXPECT_TRUE(d.AddOneBtn->isEnabled());
    d.AddOneBtn->click();
    // Function 10 becomes entry 9, after the eight editable entries and before the corner entries
    // 1 and 2.
    EXPECT_EQ(Functions(), (std::vector<uint8_t>{5, 6, 3, 8, 3, 21, 23, 25, 10, 1, 2}));
    EXPECT_EQ(MainFunctionDefs().ColorOf(9), 0x808080);
    EXPECT_EQ(AvailRowOf(d, 10), -1);
}

TEST_F(MainFunctionDlgTest, SeparatorsCanBeAddedUpToTheLimit)
{
    TMainFunctionDlg d;
    // The separator stays in row 0 after each add; 18 adds fill the table from 10 to 28 entries,
    // and the later clicks are refused.
    for (int k = 0; k < 30; ++k) {
        d.AvailFunctionsList->setCurrentRow(0);
        d.AddOneBtnClick();
    }
    EXPECT_EQ(MainFunctionDefs().Count(), 28);
    EXPECT_EQ(MainFunctionDefs().FunctionOf(27), 1);
    EXPECT_EQ(MainFunctionDefs().FunctionOf(28), 2);
    EXPECT_EQ(d.AvailFunctionsList->item(0)->data(Qt::UserRole).toInt(), 3);
}

TEST_F(MainFunctionDlgTest, RemoveUpDownAndColourActAtOnce)
{
    TMainFunctionDlg d;
    d.UsedFunctionsList->setCurrentRow(0);
    EXPECT_FALSE(d.UpBtn->isEnabled());
    EXPECT_TRUE(d.DownBtn->isEnabled());
    d.DownBtn->click();
    EXPECT_EQ(Functions(), (std::vector<uint8_t>{6, 5, 3, 8, 3, 21, 23, 25, 1, 2}));
    // The selection follows the moved line to row 1.
    EXPECT_EQ(d.UsedFunctionsList->currentRow(), 1);
    d.UpBtn->click();
    EXPECT_EQ(Functions(), (std::vector<uint8_t>{5, 6, 3, 8, 3, 21, 23, 25, 1, 2}));

    // Row 7 is the last editable entry, since the corner entries come after it, so it cannot move
    // down.
    d.UsedFunctionsList->setCurrentRow(7);
    EXPECT_FALSE(d.DownBtn->isEnabled());
    d.PickColor = [](int32_t) { return std::optional<int32_t>(0x0000FF); };
    d.ColorBtn->click();
    // Row 7 is the 1-based entry 8.
    EXPECT_EQ(MainFunctionDefs().ColorOf(8), 0x0000FF);
    d.RemoveOneBtn->click();
    EXPECT_EQ(Functions(), (std::vector<uint8_t>{5, 6, 3, 8, 3, 21, 23, 1, 2}));
    EXPECT_EQ(d.UsedFunctionsList->count(), 7);
}

TEST_F(MainFunctionDlgTest, OkStoresTheLookAndIgnoresBadSizes)
{
    TMainFunctionDlg d;
    d.ButtonsSizeEdit->setText(QStringLiteral("40"));
    // 300 does not fit in 0 to 255, so the font size keeps its default of 12.
    d.FontHeightEdit->setText(QStringLiteral("300"));
    d.UseItalicCheck->setChecked(true);
    d.PickColor = [](int32_t) { return std::optional<int32_t>(0x123456); };
    d.ButtonsHLColorBtn->click();
    // The combo is made editable so that a name longer than 25 characters can be typed; it is
    // stored cut to 25.
    d.FontCombo->setEditable(true);
    d.FontCombo->setEditText(QStringLiteral("A font name that is longer than twenty-five"));
    d.OKBtn->click();
    const TMainFunctionDefs& defs = MainFunctionDefs();
    EXPECT_EQ(defs.ButtonSize, 40);
    EXPECT_EQ(defs.FontSize, 12);
    EXPECT_TRUE(defs.HighlightItalic);
    EXPECT_EQ(defs.HighlightColor, 0x123456);
    EXPECT_EQ(defs.FontName, "A font name that is longe");
}

TEST_F(MainFunctionDlgTest, EveryControlTakesItsClick)
{
    std::unique_ptr<TMainFunctionDlg> d;
    ClickEveryControlOptions options;
    // The move, remove and colour buttons act on a chosen line.
    options.makeUsable = [](QWidget& f, QWidget* control) {
        auto& dlg = static_cast<TMainFunctionDlg&>(f);
        QListWidget* list = control == dlg.AddOneBtn ? dlg.AvailFunctionsList : dlg.UsedFunctionsList;
        ClickAt(list->viewport(), list->visualItemRect(list->item(1)).center());
        return control->isEnabled();
    };
    const std::vector<std::string> faults = ClickEveryControl(
        [&] {
            // The definitions are reset for every control, so clicks on earlier controls do not
            // carry over.
            MainFunctionDefs() = TMainFunctionDefs();
            MainFunctionDefs().RefreshNames();
            d = std::make_unique<TMainFunctionDlg>();
            d->PickColor = [](int32_t) { return std::optional<int32_t>(0x0000FF); };
            EXPECT_TRUE(ShowActive(d.get()));
            return d.get();
        },
        [&] { d.reset(); }, options);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

class MainFunctionDlgLayout : public MainFunctionDlgTest, public ::testing::WithParamInterface<int> {};

TEST_P(MainFunctionDlgLayout, ShowsItsCaptionsInFull)
{
    GMA().SetCurrentLanguage(GetParam());
    MainFunctionDefs().RefreshNames();
    TMainFunctionDlg d;
    CheckFormLayout(d, "MainFunctionDlg", GetParam());
}

// Runs the layout check for languages 0 and 1.
INSTANTIATE_TEST_SUITE_P(Languages, MainFunctionDlgLayout, ::testing::Values(0, 1));

} // namespace MainFunctionDlgTest
} // namespace kv::test
