// The owned-count dialog and the parts matrix, driven through their controls.
#include <QComboBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QTableWidget>
#include <QTreeWidget>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "controls/FlatButton.h"
#include "core/ui/GuardedCall.h"
#include "model/TrackSystems.h"
#include "planner/ui/ManageSectionCountDlg.h"
#include "planner/ui/PartMatrixDlg.h"
#include "support/FormLayout.h"
#include "support/ModalDriver.h"
#include "support/RealInput.h"

namespace PartMatrixDialogTest {

using namespace kv;
using namespace kv::test;

// Track "Oval" gets four straights. A further track "Bend" gets two r1 curves and one straight, so
// the matrix has two rows with different counts to sort by.
class PartMatrixDialogTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        PutON(straight, 4);
        third = tracks.AddTrack("Bend", 2);
        for (int i = 0; i < 2; ++i)
            third->Layout.AddSectionToTrack(1, sys->Id, 3, false, false, false, false, false, r1->Id);
        third->Layout.AddSectionToTrack(1, sys->Id, 3, false, false, false, false, false, straight->Id);
    }
    void TearDown() override
    {
        // The modal driver is dropped before the base teardown, so its hook ends before the editor
        // state it could touch.
        m_modal.reset();
        EditorTest::TearDown();
    }
    // Modal dialogs opened from the form under test are shown and handed to `step`.
    void OnDialog(std::function<void(QDialog&)> step)
    {
        m_modal.emplace([step = std::move(step)](QDialog& dlg) {
            if (!ShowActive(&dlg))
                return 0;
            step(dlg);
            return dlg.result();
        });
    }
    // Column 1 holds the count. Return commits the typed cell, but the owned count is only written
    // on Close.
    static void TypeCount(TManageSectionCountDialog& dlg, int row, const QString& text)
    {
        ClickCell(dlg.EditGrid, row, 1);
        TypeText(&dlg, text);
        PressKey(&dlg, Qt::Key_Return);
    }
    // Returns -1 when no row has that name; callers assert a row was found before using it.
    static int RowOf(const TManageSectionCountDialog& dlg, const std::string& name)
    {
        for (size_t i = 0; i < dlg.Rows().size(); ++i)
            if (dlg.Rows()[i].Name == name)
                return static_cast<int>(i);
        return -1;
    }
    // Clicks the middle of the header section, which is what triggers sorting.
    static void ClickHeader(TPartMatrixDialog& dlg, int column)
    {
        QHeaderView* h = dlg.ListView1->header();
        ClickAt(h, QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
    }
    static std::vector<std::string> Names(const TPartMatrixDialog& dlg)
    {
        std::vector<std::string> names;
        for (int i = 0; i < dlg.ListView1->topLevelItemCount(); ++i)
            names.push_back(dlg.ListView1->topLevelItem(i)->text(0).toStdString());
        return names;
    }
    // Column 0 holds track names, so the search starts at 1. Captions are matched by prefix
    // because they end in a bracketed count.
    int ColumnOf(const TPartMatrixDialog& dlg, const QString& prefix)
    {
        for (int c = 1; c < dlg.ListView1->columnCount(); ++c)
            if (dlg.ListView1->headerItem()->text(c).startsWith(prefix))
                return c;
        return -1;
    }

    // The track added in SetUp, compared later with the track a double-click picks.
    TTrack* third = nullptr;

private:
    std::optional<ModalDriver> m_modal;
};

class PartMatrixLayoutTest : public PartMatrixDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(PartMatrixLayoutTest, BothDialogsShowTheirCaptionsInFull)
{
    GMA().SetCurrentLanguage(GetParam());
    const std::string language = GetParam() == 0 ? "-de" : "-en";
    {
        TManageSectionCountDialog dlg(systems);
        CheckFormLayout(dlg, "ManageSectionCountDialog", GetParam());
        EXPECT_EQ(dlg.windowTitle(), QString::fromStdString(GMA().GetMessage("SectionCountDialog", "SectionAvailable")));
    }
    {
        TPartMatrixDialog dlg(tracks, systems);
        ASSERT_TRUE(ShowActive(&dlg));
        EXPECT_FALSE(dlg.windowTitle().isEmpty());
        EXPECT_TRUE(dlg.ListView1->isVisible());
        // The progress bar is hidden once the matrix is built.
        EXPECT_FALSE(dlg.ProgressBar1->isVisible());
        EXPECT_EQ(LayoutFaults(dlg), std::vector<std::string>{});
        // Every column title whole ("Standard straight (12)", not "dard straight (12)").
        const QHeaderView* header = dlg.ListView1->header();
        ASSERT_GT(dlg.ListView1->columnCount(), 1);
        // A section at least as wide as its size hint shows its title whole.
        for (int c = 0; c < dlg.ListView1->columnCount(); ++c)
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c))
                << dlg.ListView1->headerItem()->text(c).toStdString();
        SaveScreenshotIfAsked(dlg, "PartMatrixDialog" + language);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PartMatrixLayoutTest, ::testing::Values(0, 1));

TEST_F(PartMatrixDialogTest, ATypedCountIsStoredOnCloseAndAnythingButAWholeNumberStoresZero)
{
    // Both "-3" and "abc" store 0; a valid whole number is stored as typed.
    const std::pair<QString, int32_t> cases[] = {{"12", 12}, {"-3", 0}, {"abc", 0}};
    for (const auto& [text, stored] : cases) {
        // Reset on every round so the grid always starts by showing 5.
        straight->OwnedCount = 5;
        TManageSectionCountDialog dlg(systems);
        ASSERT_TRUE(ShowActive(&dlg));
        const int row = RowOf(dlg, "S200");
        ASSERT_GE(row, 0);
        EXPECT_EQ(dlg.EditGrid->item(row, 1)->text(), "5");
        TypeCount(dlg, row, text);
        EXPECT_EQ(straight->OwnedCount, 5) << "stored only on Close";
        ClickAt(dlg.CloseBtn);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(straight->OwnedCount, stored) << text.toStdString();
    }
}

TEST_F(PartMatrixDialogTest, ChoosingAnotherSystemStoresTheGridIntoThePreviousOne)
{
    TTrackSystem& other = *systems.AddSystem({"H", 100, 50, 20, 600, 30.0f, 20, 60, 0, 24});
    TTrackSection* own = Kind(1, 0, 1, 333, "H333", &other);
    own->OwnedCount = 1;
    TManageSectionCountDialog dlg(systems);
    ASSERT_TRUE(ShowActive(&dlg));
    TypeCount(dlg, RowOf(dlg, "Bridge"), "7");
    // Switching to the second system first stores the typed grid into the first one (bridge gets
    // 7), then fills the grid with the other system's single kind.
    ASSERT_TRUE(ChooseInCombo(dlg.TSysCombo, 1));
    EXPECT_EQ(bridge->OwnedCount, 7);
    ASSERT_EQ(dlg.EditGrid->rowCount(), 1);
    EXPECT_EQ(dlg.EditGrid->item(0, 0)->text(), "H333");
    TypeCount(dlg, 0, "4");
    // Escape leaves without storing the grid of the system shown.
    PressKey(&dlg, Qt::Key_Escape);
    // The 4 typed for H333 was never stored.
    EXPECT_EQ(own->OwnedCount, 1);
    EXPECT_EQ(bridge->OwnedCount, 7);
}

TEST_F(PartMatrixDialogTest, TheMatrixListsEveryTrackFromTheSecondAndSortsByAClickedColumn)
{
    TPartMatrixDialog dlg(tracks, systems);
    ASSERT_TRUE(ShowActive(&dlg));
    // Only tracks from the second on get rows, in track order: Oval, then Bend.
    EXPECT_EQ(Names(dlg), (std::vector<std::string>{"Oval", "Bend"}));
    const int s200 = ColumnOf(dlg, "S200 (");
    const int c1 = ColumnOf(dlg, "C1/30 (");
    ASSERT_GT(s200, 0);
    ASSERT_GT(c1, 0);
    // Oval uses four S200 pieces; Bend uses two C1/30 curves.
    EXPECT_EQ(dlg.ListView1->topLevelItem(0)->text(s200), "4");
    EXPECT_EQ(dlg.ListView1->topLevelItem(1)->text(c1), "2");
    // The first click on a kind column sorts descending, putting Bend (2) before Oval (0). The
    // second click sorts ascending, and the name column sorts ascending by name.
    ClickHeader(dlg, c1);
    EXPECT_EQ(Names(dlg), (std::vector<std::string>{"Bend", "Oval"}));
    ClickHeader(dlg, c1);
    EXPECT_EQ(Names(dlg), (std::vector<std::string>{"Oval", "Bend"}));
    ClickHeader(dlg, 0);
    EXPECT_EQ(Names(dlg), (std::vector<std::string>{"Bend", "Oval"}));
}

TEST_F(PartMatrixDialogTest, ADoubleClickPicksThatRowsTrackAndCloses)
{
    TPartMatrixDialog dlg(tracks, systems);
    ASSERT_TRUE(ShowActive(&dlg));
    // Tag stays 0 until a row is picked.
    EXPECT_EQ(dlg.Tag(), 0);
    QTreeWidget* list = dlg.ListView1;
    // The row's name cell: the row itself reaches past the visible columns.
    DoubleClickAt(list->viewport(), list->visualRect(list->model()->index(1, 0)).center());
    // Tag holds the picked track's index in the track list.
    EXPECT_EQ(dlg.Tag(), tracks.IndexOfTrack(third));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(PartMatrixDialogTest, TheSectionCountButtonEditsTheOwnedCountsAndTheMatrixFollows)
{
    TPartMatrixDialog dlg(tracks, systems);
    ASSERT_TRUE(ShowActive(&dlg));
    // The handler is set before the click because the button opens the count dialog modally.
    OnDialog([this](QDialog& shown) {
        auto& counts = dynamic_cast<TManageSectionCountDialog&>(shown);
        TypeCount(counts, RowOf(counts, "S200"), "3");
        ClickAt(counts.CloseBtn);
    });
    ClickAt(dlg.SectionAvailabilityBtn);
    EXPECT_EQ(straight->OwnedCount, 3);
    // The column caption now carries the new owned count, so the matrix was rebuilt after the
    // dialog closed.
    EXPECT_GT(ColumnOf(dlg, "S200 (3)"), 0);
    EXPECT_TRUE(dlg.isVisible());
}

} // namespace PartMatrixDialogTest
