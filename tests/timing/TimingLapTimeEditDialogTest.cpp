// The lap-time editor as a user works it: the grid of the active lanes,
// editing through the mask, Delete, Reset, the report, Cancel and OK
// (penalties kept).
#include "timing/ui/TimingLapTimeEditDialog.h"

#include <QScreen>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "TimingUiFixture.h"
#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "core/UserInterface.h"
#include "core/ui/GenericReportDialog.h"
#include "core/ui/WindowPlacement.h"
#include "support/FormLayout.h"
#include "timing/LapTimeWork.h"
#include "timing/ui/LapTimeEditModel.h"
#include "timinghw/WhenModalOpens.h"

namespace kv::test {
namespace TimingLapTimeEditDialogTest {

// Lanes 2 and 4 active: lane 2 ("B Driver") with ten laps of 5000 + n ms
// and split times, lane 4 ("A Driver") with one lap and a 10 s penalty.
class LapTimeEditDialogTest : public TimingUiTest {
protected:
    LapTimeEditDialogTest()
    {
        TTimingSessionData& s = TimingSessionData();
        for (int n = 1; n <= 8; ++n)
            s.Lanes(n) = TTimingLaneData{};
        TTimingLaneData& two = s.Lanes(2);
        two.Active = true;
        two.Material.Driver = 2;
        two.StartDelay = 1200;
        two.LapCount = 10;
        for (int n = 1; n <= 10; ++n) {
            two.Laps.Times(n) = 5000 + n;
            two.Splits[0].Times(n) = n;
        }
        two.BestLap = 5001;
        two.TotalTime = 1200 + 50055;
        TTimingLaneData& four = s.Lanes(4);
        four.Active = true;
        four.Material.Driver = 1;
        four.StartDelay = 800;
        four.LapCount = 1;
        four.Laps.Times(1) = 7000;
        four.BestLap = 7000;
        four.TotalTime = 7800 + 10000;
        editor = std::make_unique<TTimingLapTimeEditDialog>(s);
    }

    QRect CellRect(int row, int column) const
    {
        return editor->EditGrid->visualRect(editor->EditGrid->model()->index(row, column));
    }
    // A click on a cell of the grid (row 0 = the start, row r = lap r).
    void ClickGridCell(int row, int column)
    {
        editor->EditGrid->scrollTo(editor->EditGrid->model()->index(row, column));
        ClickAt(editor->EditGrid->viewport(), CellRect(row, column).center());
    }
    // Types over a cell as a user does: a click, F2, the digits, Return.
    void TypeIntoCell(int row, int column, const QString& digits)
    {
        ClickGridCell(row, column);
        PressFocusedKey(Qt::Key_F2);
        auto* edit = editor->EditGrid->findChild<QLineEdit*>(QStringLiteral("LapTimeEdit"));
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        PressFocusedKey(Qt::Key_Backspace);
        edit->setCursorPosition(0);
        TypeText(editor.get(), digits);
        PressFocusedKey(Qt::Key_Return);
    }

    std::unique_ptr<TTimingLapTimeEditDialog> editor;
};

class LapTimeEditDialogLanguages : public LapTimeEditDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(LapTimeEditDialogLanguages, ShowsTheActiveLanesWithTheirTextsWhole)
{
    UseLanguage(GetParam());
    editor->TranslateCaptions();
    ASSERT_TRUE(ShowActive(editor.get()));
    QAbstractItemModel* m = editor->EditGrid->model();
    ASSERT_EQ(m->columnCount(), 2);
    const std::string lane = GMA().GetMessage("EditTrackDlg", "Lane");
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString().toStdString(), lane + " 2 / B Driver");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString().toStdString(), lane + " 4 / A Driver");
    EXPECT_EQ(m->rowCount(), 11);
    EXPECT_EQ(m->headerData(0, Qt::Vertical).toString().toStdString(), GMA().GetMessage("LapTableDlg", "Start"));
    EXPECT_EQ(m->headerData(3, Qt::Vertical).toString().toStdString(), GMA().GetMessage("FastLapsDlg", "Lap") + " 3");
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("0:01:200"));
    EXPECT_EQ(m->index(10, 0).data().toString(), QStringLiteral("0:05:010"));
    EXPECT_EQ(m->index(2, 1).data().toString(), QString());
    EXPECT_FALSE(m->flags(m->index(2, 1)) & Qt::ItemIsSelectable);
    const std::vector<std::string> faults = LayoutFaults(*editor);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    SaveScreenshotIfAsked(*editor, GetParam() == 0 ? "LapTimeEdit-de" : "LapTimeEdit-en");
}

INSTANTIATE_TEST_SUITE_P(Languages, LapTimeEditDialogLanguages, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "German" : "English"; });

// Four and eight lanes with real names, in both languages: the dialog
// opens wide enough to show every lane column without scrolling, as far as
// the screen allows, and stays on it.
TEST_F(LapTimeEditDialogTest, OpensWideEnoughForItsLanes)
{
    TTimingSessionData& s = TimingSessionData();
    const char* names[] = {"Anna Schmidt", "Bernd Hoffmann", "Carla Wagner", "Dieter Zimmermann",
                           "Emil Schneider", "Frieda Becker", "Gustav Schulze", "Hanna Krüger"};
    for (const char* name : names)
        ASSERT_TRUE(MasterData().Drivers().Add(name));
    for (const int lanes : {4, 8}) {
        for (int n = 1; n <= 8; ++n) {
            TTimingLaneData& lane = s.Lanes(n);
            lane = TTimingLaneData{};
            lane.Active = n <= lanes;
            lane.Material.Driver = static_cast<uint8_t>(MasterData().Drivers().FindByName(names[n - 1]));
            lane.LapCount = 3;
            for (int k = 1; k <= 3; ++k)
                lane.Laps.Times(k) = 5000 + 100 * n + k;
        }
        for (const int language : {0, 1}) {
            SCOPED_TRACE(std::to_string(lanes) + " lanes, language " + std::to_string(language));
            UseLanguage(language);
            TTimingLapTimeEditDialog dlg(s);
            ASSERT_TRUE(ShowActive(&dlg));
            QApplication::processEvents();
            ASSERT_EQ(dlg.EditGrid->model()->columnCount(), lanes);
            const QRect frame = ExpectedFrame(dlg);
            const QRect area = AvailableArea(dlg);
            // Where a column is out of view, the window is as wide as the screen.
            for (int c = 0; c < lanes; ++c)
                if (dlg.EditGrid->columnViewportPosition(c) + dlg.EditGrid->columnWidth(c) >
                    dlg.EditGrid->viewport()->width()) {
                    EXPECT_GE(frame.width(), area.width() - 2) << "lane column " << c + 1;
                }
            if (lanes == 4 && area.width() >= 1000) {
                EXPECT_LE(dlg.EditGrid->columnViewportPosition(3) + dlg.EditGrid->columnWidth(3),
                          dlg.EditGrid->viewport()->width());
            }
            EXPECT_EQ(WindowFaults(dlg), std::vector<std::string>{});
            const std::vector<std::string> faults = LayoutFaults(dlg);
            EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
            SaveScreenshotIfAsked(dlg, "LapTimeEdit-" + std::to_string(lanes) + (language == 0 ? "-de" : "-en"));
            SaveScreenIfAsked("LapTimeEditScreen-" + std::to_string(lanes) + (language == 0 ? "-de" : "-en"));
        }
    }
}

TEST_F(LapTimeEditDialogTest, ATypedLapTimeChangesTheLapAndOKWritesItBack)
{
    ASSERT_TRUE(ShowActive(editor.get()));
    TypeIntoCell(5, 0, QStringLiteral("004500"));
    EXPECT_EQ(editor->Work().Lane(2).Slots[5], 4500);
    EXPECT_EQ(editor->Work().Lane(2).Splits[0][4], 0);
    // A text the mask leaves incomplete changes nothing.
    TypeIntoCell(6, 0, QStringLiteral("04"));
    EXPECT_EQ(editor->Work().Lane(2).Slots[6], 5006);
    EXPECT_EQ(TimingSessionData().Lanes(2).Laps.Times(5), 5005);
    ClickAt(editor->OKBtn);
    EXPECT_EQ(editor->result(), ModalResult::OK);
    const TTimingLaneData& lane = TimingSessionData().Lanes(2);
    EXPECT_EQ(lane.Laps.Times(5), 4500);
    EXPECT_EQ(lane.BestLap, 4500);
    EXPECT_EQ(lane.Splits[0].Times(5), 0);
    EXPECT_EQ(lane.TotalTime, 1200 + 50055 - 5005 + 4500);
}

TEST_F(LapTimeEditDialogTest, AnEditOutlivesTheReportAndIsWhatOKStores)
{
    ASSERT_TRUE(ShowActive(editor.get()));
    TypeIntoCell(3, 0, QStringLiteral("004500"));
    ASSERT_EQ(editor->Work().Lane(2).Slots[3], 4500);
    bool reportOpened = false;
    QTimer poll;
    WhenModalOpens<TGenericReportDialog>(poll, [&](TGenericReportDialog& report) {
        reportOpened = true;
        ClickAt(report.CancelBtn);
    });
    ClickAt(editor->ReportBtn);
    ASSERT_TRUE(reportOpened);
    // Back in the editor, active again as the window system makes it: the
    // edit is still there.
    ASSERT_TRUE(ShowActive(editor.get()));
    EXPECT_EQ(editor->Work().Lane(2).Slots[3], 4500);
    EXPECT_EQ(editor->EditGrid->model()->index(3, 0).data().toString(), QStringLiteral("0:04:500"));
    ClickAt(editor->OKBtn);
    EXPECT_EQ(TimingSessionData().Lanes(2).Laps.Times(3), 4500);
}

TEST_F(LapTimeEditDialogTest, DeleteRemovesTheLapOfTheChosenCellButNeverTheStart)
{
    ASSERT_TRUE(ShowActive(editor.get()));
    ClickGridCell(3, 0);
    PressFocusedKey(Qt::Key_Delete);
    EXPECT_EQ(editor->Work().Lane(2).LapCount, 9);
    EXPECT_EQ(editor->EditGrid->model()->index(3, 0).data().toString(), QStringLiteral("0:05:004"));
    ClickGridCell(0, 1);
    PressFocusedKey(Qt::Key_Delete);
    EXPECT_EQ(editor->Work().Lane(4).StartDelay(), 800);
    EXPECT_EQ(editor->Work().Lane(4).LapCount, 1);
    // Reset takes the session's laps again.
    ClickAt(editor->ResetBtn);
    EXPECT_EQ(editor->Work().Lane(2).LapCount, 10);
    EXPECT_EQ(editor->EditGrid->model()->rowCount(), 11);
}

TEST_F(LapTimeEditDialogTest, OKKeepsAPenaltyAndCancelKeepsEverything)
{
    ASSERT_TRUE(ShowActive(editor.get()));
    ClickGridCell(1, 1);
    PressFocusedKey(Qt::Key_Delete);
    ClickAt(editor->CancelBtn);
    EXPECT_EQ(editor->result(), ModalResult::Cancel);
    EXPECT_EQ(TimingSessionData().Lanes(4).LapCount, 1);
    EXPECT_EQ(TimingSessionData().Lanes(4).TotalTime, 17800);

    TTimingLapTimeEditDialog again(TimingSessionData());
    ASSERT_TRUE(ShowActive(&again));
    ClickAt(again.OKBtn);
    // Nothing edited: the penalty stays.
    EXPECT_EQ(TimingSessionData().Lanes(4).TotalTime, 17800);
}

// Eight lanes of more laps than the grid shows at once (a horizontal scroll
// bar too): Ctrl+End brings the last lap of the last lane into view whole,
// not half under the bottom edge, at the dialog's first height and at
// heights that are no whole number of rows.
TEST_F(LapTimeEditDialogTest, CtrlEndShowsTheLastRowWhole)
{
    const char* names[] = {"Anna Schmidt", "Bernd Hoffmann", "Carla Wagner", "Dieter Zimmermann",
                           "Emil Schneider", "Frieda Becker", "Gustav Schulze", "Hanna Kruger"};
    for (const char* name : names)
        ASSERT_TRUE(MasterData().Drivers().Add(name));
    for (int lane = 1; lane <= 8; ++lane) {
        TTimingLaneData& l = TimingSessionData().Lanes(lane);
        l.Active = true;
        l.Material.Driver = static_cast<uint8_t>(MasterData().Drivers().FindByName(names[lane - 1]));
        l.LapCount = 80;
        for (int n = 1; n <= 80; ++n)
            l.Laps.Times(n) = 5000 + n;
    }
    ASSERT_TRUE(ShowActive(editor.get()));
    QTableView* grid = editor->EditGrid;
    const int lastRow = grid->model()->rowCount() - 1;
    ASSERT_EQ(lastRow, 80);
    for (const int extra : {0, 7, 11}) {
        SCOPED_TRACE(extra);
        editor->resize(editor->width(), editor->minimumHeight() + extra);
        ClickGridCell(0, 0);
        PressKey(editor.get(), Qt::Key_End, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid->currentIndex().row() == lastRow; }))
            << "current row " << grid->currentIndex().row();
        const QRect last = CellRect(lastRow, 7);
        EXPECT_GE(last.top(), 0);
        EXPECT_LE(last.bottom(), grid->viewport()->height() - 1)
            << "last row " << last.top() << ".." << last.bottom() << " in a viewport of " << grid->viewport()->height();
    }
}

TEST_F(LapTimeEditDialogTest, DontShowSwitchesTheSettingOff)
{
    ASSERT_TRUE(ShowActive(editor.get()));
    EXPECT_FALSE(editor->DontShowCheck->isChecked());
    ClickAt(editor->DontShowCheck);
    EXPECT_FALSE(KVGlobals().ShowLapTableAfterSession);
    ClickAt(editor->DontShowCheck);
    EXPECT_TRUE(KVGlobals().ShowLapTableAfterSession);
}

} // namespace TimingLapTimeEditDialogTest
} // namespace kv::test
