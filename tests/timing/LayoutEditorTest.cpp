// The timing-window layout editor and the standings-font dialog, driven as a
// user drives them: names refused or taken, elements moved between the
// lists and reordered, layouts copied and deleted, the preview asked for.
#include "timing/ui/TimingWindowLayoutSetupDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include <memory>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatListBox.h"
#include "core/CoreLists.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/MessageCatalogue.h"
#include "core/ui/GuardedCall.h"
#include "masterdata/MasterData.h"
#include "masterdata/MasterDataLists.h"
#include "support/FormLayout.h"
#include "support/ModalDriver.h"
#include "support/RealInput.h"
#include "support/ScriptedResponder.h"
#include "timing/TimingLists.h"
#include "timing/TimingWindowLayouts.h"
#include "timing/ui/LayoutPreview.h"
#include "timing/ui/TimingWindowResultLayoutSetupDialog.h"
#include "support/ScopedMessageTable.h"

namespace kv::test {
namespace LayoutEditorTest {

// The session window as the editor sees it: records what it was asked.
class FakeSessionWindow : public ILayoutPreviewWindow {
public:
    bool IsShown() const override { return shown; }
    void ShowWindow() override { shown = true; }
    void HideWindow() override { shown = false; }
    void SetLayoutEditorClosed(bool closed) override { editorClosed = closed; }
    void DisableSessionButtons() override { buttonsEnabled = false; }
    void EnableSessionButtons() override { buttonsEnabled = true; }
    // Counts each preview and keeps the layout name and lane set of the last one for the tests to
    // check.
    void PreviewLayout(TTimingWindowLayout& layout, const TLaneFlagSet& lanes) override
    {
        ++previews;
        lastName = layout.Name;
        lastLanes = lanes;
    }

    bool shown = false;
    bool editorClosed = true;
    bool buttonsEnabled = true;
    int previews = 0;
    std::string lastName;
    TLaneFlagSet lastLanes{};
};

// Kept in the fixture, so the counts outlive each FakeStandings that a dialog owns and destroys.
struct StandingsCalls {
    int opened = 0;
    int fills = 0;
    int closed = 0;
    int laneFontSize = 0;
};

class FakeStandings : public IStandingsPreview {
public:
    // Holds a reference, so the StandingsCalls must outlive the fake; the fixture's member does.
    explicit FakeStandings(StandingsCalls& calls) : m_calls(calls) {}
    void Open() override { ++m_calls.opened; }
    void Fill(const TTimingWindowLayout& layout, const TLaneFlagSet&) override
    {
        ++m_calls.fills;
        // Records the lane font size each refill used, so a test can see the value that reached
        // the preview.
        m_calls.laneFontSize = layout.ResultLaneFontSize;
    }
    void Close() override { ++m_calls.closed; }

private:
    StandingsCalls& m_calls;
};

class LayoutEditorTest : public ::testing::Test {
protected:
    LayoutEditorTest()
    {
        // Builds the message catalogue, selects language 1 and resets every list, so each test
        // starts from the default layouts.
        BuildBuiltInCatalogue(GMA());
        UseLanguage(1);
        ResetCoreLists();
        ResetMasterDataLists();
        ResetTimingLists();
    }
    ~LayoutEditorTest() override
    {
        // Restores the globals, because the language switch and the editor (for example
        // LayoutAutoPreview) change them.
        KVGlobals() = TKVGlobals{};
    }

    static void UseLanguage(int language)
    {
        GMA().SetCurrentLanguage(language);
        // The globals are rebuilt after the language changes, so texts such as the field titles
        // follow it.
        InitKVGlobals(KVGlobals(), GMA());
    }

    // The editor opened on layout `index` as a caller opens it.
    std::unique_ptr<TTimingWindowLayoutSetupDialog> Open(int index = 1)
    {
        auto dlg = std::make_unique<TTimingWindowLayoutSetupDialog>(
            &window, [this] { return std::make_unique<FakeStandings>(standings); });
        // Layout indices are 1-based: opening layout 2 puts the combo on row 1.
        dlg->SetLayoutIndex(index);
        EXPECT_TRUE(ShowActive(dlg.get()));
        return dlg;
    }

    static QStringList Rows(const TmxFlatListBox* list)
    {
        QStringList rows;
        for (int r = 0; r < list->count(); ++r)
            rows << list->item(r)->text();
        return rows;
    }
    static void ClickRow(TmxFlatListBox* list, int row)
    {
        // Clicks the centre of the row in the list's viewport, as a mouse click would.
        ClickAt(list->viewport(), list->visualItemRect(list->item(row)).center());
    }
    static TTimingWindowLayout& Layout(int i) { return TimingWindowLayouts().Items(i); }

    FakeSessionWindow window;
    StandingsCalls standings;
    ScriptedResponder ui;

private:
    kv::test::ScopedMessageTable m_saved;
};

class LayoutEditorLanguages : public LayoutEditorTest, public ::testing::WithParamInterface<int> {};

TEST_P(LayoutEditorLanguages, OpensWholeWithTheSessionWindowAsPreview)
{
    UseLanguage(GetParam());
    ResetTimingLists();
    // The window and its buttons are checked right after opening: shown, session buttons off,
    // editor marked open, and at least one preview made.
    auto dlg = Open(2);
    EXPECT_EQ(dlg->windowTitle().toStdString(), GMA().GetMessage("TimingWindowLayoutSetupDialog", "LayoutsForTiming"));
    // The tests expect five layouts after ResetTimingLists.
    EXPECT_EQ(dlg->LayoutsCombo->count(), 5);
    EXPECT_EQ(dlg->LayoutsCombo->currentIndex(), 1);
    EXPECT_EQ(dlg->LayoutNameEdit->text().toStdString(), Layout(2).Name);
    EXPECT_EQ(dlg->WindowSizeLabel->text(), QStringLiteral("573 x 432"));
    EXPECT_EQ(dlg->MaxColsCombo->currentText(), QStringLiteral("8"));
    EXPECT_TRUE(window.shown);
    EXPECT_FALSE(window.buttonsEnabled);
    EXPECT_FALSE(window.editorClosed);
    EXPECT_GE(window.previews, 1);
    // The first preview uses lanes 1 to 4.
    EXPECT_EQ(window.lastLanes, (TLaneFlagSet{true, true, true, true, false, false, false, false}));
    // Used elements in their order, named from the message table.
    EXPECT_EQ(Rows(dlg->UsedElementsList).first().toStdString(), KVGlobals().FieldTitles[0]);
    // No element chosen yet: its properties are off.
    EXPECT_FALSE(dlg->FontSizeEdit->isEnabled());
    // The open dialog must report no layout faults in either language.
    const std::vector<std::string> faults = LayoutFaults(*dlg);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    SaveScreenshotIfAsked(*dlg, GetParam() == 0 ? "LayoutEditor-de" : "LayoutEditor-en");
    // The window was hidden before the editor opened, so closing must hide it again and mark the
    // editor closed.
    ClickThroughWindow(*dlg->CloseBtn);
    EXPECT_FALSE(dlg->isVisible());
    // The window was hidden before the editor opened: hidden again.
    EXPECT_FALSE(window.shown);
    EXPECT_TRUE(window.editorClosed);
}

TEST_P(LayoutEditorLanguages, StandingsFontDialogOpensWhole)
{
    UseLanguage(GetParam());
    ResetTimingLists();
    TTimingWindowResultLayoutSetupDialog dlg(Layout(1), std::make_unique<FakeStandings>(standings));
    ASSERT_TRUE(ShowActive(&dlg));
    EXPECT_EQ(dlg.Back.Group->title().toStdString(), GMA().GetMessage("TimingWindowResultLayoutSetupDialog", "Back"));
    const std::vector<std::string> faults = LayoutFaults(dlg);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    SaveScreenshotIfAsked(dlg, GetParam() == 0 ? "StandingsFonts-de" : "StandingsFonts-en");
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutEditorLanguages, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "German" : "English"; });

TEST_F(LayoutEditorTest, RenameIsRefusedWhenEmptyOrTakenAndKeptOtherwise)
{
    // The window is shown before the editor opens, so on close it must stay shown and get its
    // buttons back.
    window.shown = true;
    auto dlg = Open(1);
    const std::string old = Layout(1).Name;
    struct Case {
        QString typed;
        std::string message; // "" = accepted
        std::string name;
    };
    // Each typed name is applied with the Update Preview button. "Refuel" is refused with
    // SetupExists, empty text with NoName, and both keep the old name. The unchanged name and a
    // new name are taken without any message.
    const Case cases[] = {
        {QStringLiteral("Refuel"), GMA().GetMessage("TimingWindowLayoutSetupDialog", "SetupExists"), old},
        {QString(), GMA().GetMessage("ChampionshipsDlg", "NoName"), old},
        {QString::fromStdString(old), "", old},
        {QStringLiteral("Club night"), "", "Club night"},
    };
    for (const Case& c : cases) {
        ui.Clear();
        TypeOver(dlg->LayoutNameEdit, c.typed);
        if (c.typed.isEmpty())
            PressKey(dlg.get(), Qt::Key_Backspace);
        ClickThroughWindow(*dlg->UpdatePreviewBtn);
        EXPECT_EQ(ui.Texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.typed.toStdString();
        EXPECT_EQ(Layout(1).Name, c.name);
    }
    // The rename also shows in the combo, whose row 0 is layout 1.
    EXPECT_EQ(dlg->LayoutsCombo->itemText(0), QStringLiteral("Club night"));
    // Esc closes as Close does; the session window was shown: it stays, buttons back.
    PressKey(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(window.shown);
    EXPECT_TRUE(window.buttonsEnabled);
}

TEST_F(LayoutEditorTest, RemovingTheFirstOfThreeClosesTheGap)
{
    TTimingWindowLayout& l = Layout(1);
    // The layout is cut down to exactly three used elements: driver, laps, then best lap.
    RemoveAllElementKinds(l);
    AddElementKinds(l, {kElementDriver, kElementLaps, kElementBestLap});
    auto dlg = Open(1);
    ASSERT_EQ(dlg->UsedElementsList->count(), 3);
    ClickRow(dlg->UsedElementsList, 0);
    ClickThroughWindow(*dlg->RemoveOneBtn);
    // The removed element gets Order 0, and the two behind it move up to 1 and 2.
    EXPECT_EQ(l.Element(kElementDriver).Order, 0);
    EXPECT_EQ(l.Element(kElementLaps).Order, 1);
    EXPECT_EQ(l.Element(kElementBestLap).Order, 2);
    EXPECT_EQ(dlg->UsedElementsList->count(), 2);
    // Added back from the unused list, it goes last.
    const int row = static_cast<int>(Rows(dlg->UnusedElementsList).indexOf(QString::fromStdString(KVGlobals().FieldTitles[0])));
    ASSERT_GE(row, 0);
    ClickRow(dlg->UnusedElementsList, row);
    ClickThroughWindow(*dlg->AddOneBtn);
    // Added back from the unused list, the driver gets Order 3, after the two that stayed.
    EXPECT_EQ(l.Element(kElementDriver).Order, 3);
    ClickThroughWindow(*dlg->RemoveAllBtn);
    // After Remove all, the next order to give out is 1.
    EXPECT_EQ(l.NextOrder(), 1);
    // All added: the kinds whose material is not in use still stand unused.
    ClickThroughWindow(*dlg->AddAllBtn);
    EXPECT_EQ(dlg->UsedElementsList->count(), 27);
    // Add all fills the used list with 27 rows, yet kinds whose material is unused stay in the
    // unused list. Magnets are unused by default, so that list is not empty.
    EXPECT_EQ(dlg->UnusedElementsList->count(), static_cast<int>(UnusedElementKinds(l, BasicDataUsage()).size()));
    EXPECT_FALSE(BasicDataUsage().GetMagnetsUsed());
    EXPECT_GT(dlg->UnusedElementsList->count(), 0);
}

TEST_F(LayoutEditorTest, UpAndDownSwapRowsAndStopAtTheEnds)
{
    TTimingWindowLayout& l = Layout(1);
    RemoveAllElementKinds(l);
    AddElementKinds(l, {kElementDriver, kElementLaps, kElementBestLap});
    auto dlg = Open(1);
    ClickRow(dlg->UsedElementsList, 0);
    ClickThroughWindow(*dlg->UpBtn);
    // Up on the first row and Down on the last row leave the order as it is. Up on the last row
    // swaps it with the middle one, giving 1, 5, 2.
    EXPECT_EQ(UsedElementKinds(l), (std::vector<int>{1, 2, 5}));
    ClickRow(dlg->UsedElementsList, 2);
    ClickThroughWindow(*dlg->DownBtn);
    EXPECT_EQ(UsedElementKinds(l), (std::vector<int>{1, 2, 5}));
    ClickThroughWindow(*dlg->UpBtn);
    EXPECT_EQ(UsedElementKinds(l), (std::vector<int>{1, 5, 2}));
    // The selection moved with the element.
    EXPECT_EQ(dlg->UsedElementsList->currentRow(), 1);
    ClickThroughWindow(*dlg->UpBtn);
    EXPECT_EQ(UsedElementKinds(l), (std::vector<int>{5, 1, 2}));
}

TEST_F(LayoutEditorTest, ElementValuesAreTakenWithinTheirRanges)
{
    TTimingWindowLayout& l = Layout(1);
    auto dlg = Open(1);
    ClickRow(dlg->UsedElementsList, 1); // laps
    ASSERT_TRUE(dlg->FontSizeEdit->isEnabled());
    // The element kind is looked up from the used list, so the test follows whatever element row 1
    // holds.
    const int kind = UsedElementKinds(l)[1];
    struct Case {
        TmxFlatEdit* edit;
        QString typed;
        int font;
        int offset;
    };
    const int font = l.Element(kind).FontSize;
    // Every keystroke applies what the edit holds when it is a number in
    // range ("300" passes through 3 and 30).
    ASSERT_NE(font, 30);
    // Every keystroke is checked on its own. "1" is out of range and keeps the font. "300" passes
    // 3 and 30 and stops at 30. For the offset, "251" stops at 25, "x" is ignored, and "250" is
    // taken. In every case the edit keeps the typed text.
    const Case cases[] = {
        {dlg->FontSizeEdit, QStringLiteral("1"), font, 0},    {dlg->FontSizeEdit, QStringLiteral("300"), 30, 0},
        {dlg->FontSizeEdit, QStringLiteral("50"), 50, 0},     {dlg->MainYOffsetEdit, QStringLiteral("251"), 50, 25},
        {dlg->MainYOffsetEdit, QStringLiteral("x"), 50, 25},  {dlg->MainYOffsetEdit, QStringLiteral("250"), 50, 250},
    };
    for (const Case& c : cases) {
        TypeOver(c.edit, c.typed);
        EXPECT_EQ(l.Element(kind).FontSize, c.font) << c.typed.toStdString();
        EXPECT_EQ(l.Element(kind).YOffset, c.offset) << c.typed.toStdString();
        EXPECT_EQ(c.edit->text(), c.typed); // the control keeps the text
    }
    ClickThroughWindow(*dlg->AlignRightBtn);
    EXPECT_EQ(l.Element(kind).Alignment, kAlignRight);
    ClickThroughWindow(*dlg->UseBoldCheck);
    EXPECT_TRUE(l.Element(kind).Bold);
    // The heading text is cut to 32 characters.
    if (!dlg->UsePrefixCheck->isChecked())
        ClickThroughWindow(*dlg->UsePrefixCheck);
    // Forty characters are typed, but the heading keeps only the first 32.
    TypeOver(dlg->PrefixEdit, QString(40, QLatin1Char('h')));
    EXPECT_EQ(l.Element(kind).Prefix, std::string(32, 'h'));
    EXPECT_TRUE(l.Element(kind).UsePrefix);
}

TEST_F(LayoutEditorTest, FuelHeadingCannotStandOnTheValuesLine)
{
    TTimingWindowLayout& l = Layout(1);
    RemoveAllElementKinds(l);
    AddElementKinds(l, {kElementFuel, kElementLaps});
    l.Element(kElementFuel).UsePrefix = true;
    l.Element(kElementLaps).UsePrefix = true;
    auto dlg = Open(1);
    ClickRow(dlg->UsedElementsList, 0);
    // For the fuel element, the same-line heading check is disabled while its heading text stays
    // editable. For laps the check is enabled.
    EXPECT_FALSE(dlg->PrefixOnSameLineCheck->isEnabled());
    EXPECT_TRUE(dlg->PrefixEdit->isEnabled());
    ClickRow(dlg->UsedElementsList, 1);
    EXPECT_TRUE(dlg->PrefixOnSameLineCheck->isEnabled());
    // Unticking the heading turns UsePrefix off and disables the heading text.
    ClickThroughWindow(*dlg->UsePrefixCheck);
    EXPECT_FALSE(l.Element(kElementLaps).UsePrefix);
    EXPECT_FALSE(dlg->PrefixEdit->isEnabled());
}

TEST_F(LayoutEditorTest, CopyAppendsAndShowsTheCopyButNotAt32)
{
    auto dlg = Open(3);
    TypeOver(dlg->CopyLayoutNameEdit, QStringLiteral("Default 4Lanes"));
    // "Default 4Lanes" already names a layout, so the copy is refused with SetupExists.
    ClickThroughWindow(*dlg->CopyLayoutBtn);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("TimingWindowLayoutSetupDialog", "SetupExists")});
    TypeOver(dlg->CopyLayoutNameEdit, QStringLiteral("Mine"));
    ClickThroughWindow(*dlg->CopyLayoutBtn);
    ASSERT_EQ(TimingWindowLayouts().Count(), 6);
    TTimingWindowLayout expected = Layout(3);
    expected.Name = "Mine";
    // The copy is appended as layout 6. It equals layout 3 except for its name, and it becomes the
    // shown and previewed layout.
    EXPECT_EQ(Layout(6), expected);
    EXPECT_EQ(dlg->LayoutIndex(), 6);
    EXPECT_EQ(dlg->LayoutsCombo->currentText(), QStringLiteral("Mine"));
    EXPECT_EQ(window.lastName, "Mine");

    // Layouts are added until the maximum is reached. Another copy then adds nothing and stays on
    // layout 6.
    while (TimingWindowLayouts().Count() < kMaxWindowLayouts)
        TimingWindowLayouts().AddLayout({.Name = "L" + std::to_string(TimingWindowLayouts().Count())});
    TypeOver(dlg->CopyLayoutNameEdit, QStringLiteral("One more"));
    ClickThroughWindow(*dlg->CopyLayoutBtn);
    EXPECT_EQ(TimingWindowLayouts().Count(), kMaxWindowLayouts);
    EXPECT_EQ(dlg->LayoutIndex(), 6);
}

TEST_F(LayoutEditorTest, DeletingTheLastLayoutShowsTheNewLastAndTheOnlyOneStays)
{
    auto dlg = Open(5);
    // Removing the last layout (5) shows the new last one (4).
    ClickThroughWindow(*dlg->RemoveLayoutBtn);
    EXPECT_EQ(TimingWindowLayouts().Count(), 4);
    EXPECT_EQ(dlg->LayoutIndex(), 4);
    EXPECT_EQ(dlg->LayoutNameEdit->text().toStdString(), Layout(4).Name);
    while (TimingWindowLayouts().Count() > 1)
        ClickThroughWindow(*dlg->RemoveLayoutBtn);
    ui.Clear();
    // With one layout left, removal is refused with MinOneLayout.
    ClickThroughWindow(*dlg->RemoveLayoutBtn);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("TimingWindowLayoutSetupDialog", "MinOneLayout")});
    EXPECT_EQ(TimingWindowLayouts().Count(), 1);
}

TEST_F(LayoutEditorTest, AutoPreviewRunsWithOnlyLaneSixChecked)
{
    auto dlg = Open(1);
    if (!dlg->AutoPreviewCheck->isChecked())
        ClickThroughWindow(*dlg->AutoPreviewCheck);
    // With auto preview on and lanes 1 to 4 unticked, no lane is left, so Update Preview is
    // disabled. Ticking lane 6 (index 5) previews at once with only that lane.
    for (int lane = 1; lane <= 4; ++lane)
        ClickThroughWindow(*dlg->LaneChecks[static_cast<size_t>(lane - 1)]);
    EXPECT_FALSE(dlg->UpdatePreviewBtn->isEnabled());
    const int before = window.previews;
    ClickThroughWindow(*dlg->LaneChecks[5]);
    EXPECT_GT(window.previews, before);
    EXPECT_EQ(window.lastLanes, (TLaneFlagSet{false, false, false, false, false, true, false, false}));
    EXPECT_TRUE(dlg->UpdatePreviewBtn->isEnabled());
    // The columns combo applies and previews.
    ASSERT_TRUE(ChooseInCombo(dlg->MaxColsCombo, 1));
    EXPECT_EQ(Layout(1).MaxColumns, 2);
    dlg.reset();
    // The auto-preview setting stays in the globals after the dialog is destroyed.
    EXPECT_TRUE(KVGlobals().LayoutAutoPreview); // kept across openings
}

TEST_F(LayoutEditorTest, ChoosingAnotherLayoutShowsIt)
{
    auto dlg = Open(1);
    // Combo row 2 is layout 3, which is shown with a maximum of 1 column and previewed.
    ASSERT_TRUE(ChooseInCombo(dlg->LayoutsCombo, 2));
    EXPECT_EQ(dlg->LayoutIndex(), 3);
    EXPECT_EQ(dlg->LayoutNameEdit->text().toStdString(), Layout(3).Name);
    EXPECT_EQ(dlg->MaxColsCombo->currentText(), QStringLiteral("1"));
    EXPECT_EQ(window.lastName, Layout(3).Name);
}

TEST_F(LayoutEditorTest, StandingsFontsAreTakenAndPreviewed)
{
    auto dlg = Open(1);
    bool ran = false;
    // The lambda runs when the editor opens the standings-font dialog modally. It drives that
    // dialog, and its return value becomes the dialog's result.
    ModalDriver modal([&](QDialog& d) {
        auto* fonts = dynamic_cast<TTimingWindowResultLayoutSetupDialog*>(&d);
        EXPECT_NE(fonts, nullptr);
        if (!fonts)
            return 0;
        ran = true;
        EXPECT_TRUE(ShowActive(fonts));
        EXPECT_EQ(standings.opened, 1);
        EXPECT_EQ(fonts->Lane.SizeEdit->text(), QStringLiteral("20"));
        if (!fonts->AutoPreviewCheck->isChecked())
            ClickThroughWindow(*fonts->AutoPreviewCheck);
        // "1" is refused and the size stays 20. "24" is taken and, with auto preview on, reaches
        // the standings preview through Fill.
        TypeOver(fonts->Lane.SizeEdit, QStringLiteral("1"));
        EXPECT_EQ(Layout(1).ResultLaneFontSize, 20);
        TypeOver(fonts->Lane.SizeEdit, QStringLiteral("24"));
        EXPECT_EQ(Layout(1).ResultLaneFontSize, 24);
        EXPECT_EQ(standings.laneFontSize, 24);
        ClickThroughWindow(*fonts->Back.ItalicCheck);
        EXPECT_TRUE(Layout(1).ResultBackItalic);
        ClickThroughWindow(*fonts->CloseBtn);
        return fonts->result();
    });
    ClickThroughWindow(*dlg->ResBtn);
    EXPECT_TRUE(ran);
    // Closing the font dialog closes its standings preview exactly once.
    EXPECT_EQ(standings.closed, 1);
}

} // namespace LayoutEditorTest
} // namespace kv::test
