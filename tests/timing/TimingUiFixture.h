/*
 * Sets up timing UI tests. The fixture fills every material table with three entries, marks each
 * material kind as used, picks the window arrangement for an 800×600 screen, sets four lanes, and
 * builds the lane config dialog and then the setup dialog, which is built from it. The destructor
 * releases the two dialogs in reverse order and resets the globals. DragTo plays a left-button
 * drag through the window's own event queue.
 */
#pragma once

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

#include "shell/WindowSetups.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "masterdata/MasterData.h"
#include "support/ProgramLists.h"
#include "support/RealInput.h"
#include "timing/TimingSession.h"
#include "timing/ui/TimingLaneConfigDialog.h"
#include "timing/ui/TimingLaneSetupDlg.h"

namespace kv::test {

// The program's lists afresh with three entries in every material table
// (sorted: entry 1 "A...", 2 "B...", 3 "C..."), every kind in use, a window
// arrangement to hold the column count, and the long-lived lane forms.
class TimingUiTest : public ::testing::Test {
protected:
    TimingUiTest()
    {
        TMasterData& m = MasterData();
        for (const char* s : {"A", "B", "C"}) {
            const std::string n = s;
            EXPECT_TRUE(m.Drivers().Add(n + " Driver"));
            EXPECT_TRUE(m.Cars().Add(n + " Car", "Chassis", "Motor", false));
            EXPECT_TRUE(m.Magnets().Add(n + " Magnet", n == "B"));
            EXPECT_TRUE(m.Weights().Add(n + " Weight", false));
            // Voltages rise with the letter (10, 11, 12), so they sort in the same order as the
            // named entries.
            EXPECT_TRUE(m.Voltages().Add(n == "A" ? 10.0f : n == "B" ? 11.0f : 12.0f, false));
            EXPECT_TRUE(m.Tyres().Add(n + " Maker", "Rubber", 10, false));
            EXPECT_TRUE(m.Controllers().Add(n + " Controller", 10, false));
            EXPECT_TRUE(m.Gears().Add(n + " Gear", 9, 27, false));
        }
        // Walks every kind index from 0 up to kMasterDataKindCount - 1, so no kind is left unused.
        for (int k = 0; k < kMasterDataKindCount; ++k)
            m.BasicDataUsage().SetUsed(static_cast<TMasterDataKind>(k), true);
        TScreenState screen;
        screen.Width = 800;
        screen.Height = 600;
        WindowSetups().SelectForScreen(screen);
        TimingSessionData().LaneCount = 4;
        config = std::make_unique<TTimingLaneConfigDialog>();
        setup = std::make_unique<TTimingLaneSetupDlg>(*config);
    }
    ~TimingUiTest() override
    {
        // The setup dialog is built from *config, so it is released before the config dialog.
        setup.reset();
        config.reset();
        // Assigning a default-built TKVGlobals leaves nothing changed by this test for the next
        // one.
        KVGlobals() = TKVGlobals{};
    }

    static void UseLanguage(int language)
    {
        GMA().SetCurrentLanguage(language);
    }

    // A press on one control, a move over another and the release there.
    static void DragTo(QWidget* from, QWidget* to)
    {
        // Pending events are handled first, so the widget positions read next are current.
        QApplication::processEvents();
        QWindow* window = from->window()->windowHandle();
        const QPoint a = InWindow(from);
        const QPoint b = InWindow(to);
        QTest::mouseMove(window, a);
        QTest::mousePress(window, Qt::LeftButton, {}, a);
        // The first move, 12 and 6 pixels from the press point, puts motion between the press and
        // the move to the target.
        QTest::mouseMove(window, a + QPoint(12, 6));
        QTest::mouseMove(window, b);
        QTest::mouseRelease(window, Qt::LeftButton, {}, b);
        QApplication::processEvents();
    }

    // Declared before the dialogs, so it is built before the constructor body fills the lists and
    // destroyed after both dialogs are gone.
    ProgramListsReset lists;
    std::unique_ptr<TTimingLaneConfigDialog> config;
    std::unique_ptr<TTimingLaneSetupDlg> setup;
};

} // namespace kv::test
