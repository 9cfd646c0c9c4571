/*
 * A gtest fixture that puts the layout editor in a main window with a File menu and a hidden menu
 * of its own, and lets tests drive it through real clicks on its buttons, section combo, menu bar
 * and picture popup. SetUp builds the host from callbacks that write into fixture fields: home
 * screens counted, File locked or unlocked, the race-start answer and a counting track manager.
 * Tests then check those fields to see what the editor asked of its host. programFolder must be
 * set before SetUp, because SetUp copies it into the host.
 */
#pragma once

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "planner/ui/LayoutEditor.h"
#include "planner/ui/LayoutImage.h"
#include "planner/ui/TrackManager.h"
#include "support/RealInput.h"

namespace kv::test {

// The editor in a window of its own with the menus it locks and fills.
class LayoutEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        window.setCentralWidget(new QWidget(&window));
        window.resize(1000, 700);
        file = window.menuBar()->addMenu(QStringLiteral("File"));
        // The editor's menu starts hidden with no title; the tests expect it shown once a track is
        // open, and ShowHomeScreen hides it again.
        items = window.menuBar()->addMenu(QString());
        items->menuAction()->setVisible(false);
        TLayoutEditorHost host;
        host.Window = &window;
        host.Area = window.centralWidget();
        host.EditorMenu = items;
        // Only File is locked here; ShowHomeScreen unlocks it, so the two always come in pairs
        // around an edit.
        host.LockOtherMenus = [this] { file->menuAction()->setEnabled(false); };
        // Read at the moment the editor asks, so a test can set raceStart after opening the track.
        host.RaceStartFlag = [this] { return raceStart; };
        host.Folder = programFolder;
        // Counts every return home; opening and then leaving one edit gives 2.
        host.ShowHomeScreen = [this] {
            ++homeScreens;
            editor->HideControls();
            file->menuAction()->setEnabled(true);
            items->menuAction()->setVisible(false);
        };
        // The editor takes the host's callbacks, so every lambda above runs against this fixture
        // while the editor lives.
        editor = new TLayoutEditor(host, std::make_unique<TLayoutEditSession>(tracks, systems, TEStyles()), &window);
        editor->SetTrackManager(&trackManager);
        ASSERT_TRUE(ShowActive(&window));
    }
    void TearDown() override
    {
        // Deleted ahead of the base TearDown so the editor goes before what the base class tears
        // down; Qt drops it from the window's children, so the window does not delete it twice.
        delete editor;
        EditorTest::TearDown();
    }
    void OpenOval()
    {
        // Track 2 is the one the tests build pieces on; processEvents lets the opened editor lay
        // out its widgets before any click lands.
        ASSERT_TRUE(editor->OpenTrackInEditor(2));
        QApplication::processEvents();
    }
    bool Enabled(const char* name) { return editor->Action(QString::fromLatin1(name))->isEnabled(); }
    void Click(const char* name)
    {
        QWidget* b = editor->Button(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ClickAt(b);
    }
    void Choose(const TTrackSection* kind)
    {
        // Each combo item carries its section kind's address as quintptr data, so the kind is
        // found by pointer, not by its text.
        const int i = editor->TLSectionsCombo->findData(QVariant::fromValue(reinterpret_cast<quintptr>(kind)));
        ASSERT_GE(i, 0);
        ASSERT_TRUE(ChooseInCombo(editor->TLSectionsCombo, i));
    }
    // The editor's menu item, clicked through the menu bar.
    void FromMenu(const char* name)
    {
        // Opens the editor's menu by clicking its title in the menu bar, the way a user would,
        // rather than triggering the action.
        ClickAt(window.menuBar(), window.menuBar()->actionGeometry(items->menuAction()).center());
        ASSERT_TRUE(WaitShown(items));
        QAction* a = editor->FindSubMenuItem(items, QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        ClickAt(items, items->actionGeometry(a).center());
    }
    // Right-clicks the picture (at its centre unless told) and clicks the popup's item.
    void FromPopup(const char* name) { FromPopupAt(name, std::nullopt); }
    void FromPopupAt(const char* name, std::optional<QPoint> at)
    {
        // With no point given, the click lands at the picture's centre.
        ClickAt(editor->TLLayoutImg, at, Qt::RightButton);
        ASSERT_TRUE(WaitShown(editor->TLPopup));
        QAction* a = editor->FindPopupItem(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        ClickAt(editor->TLPopup, editor->TLPopup->actionGeometry(a).center());
    }

    QMainWindow window;
    QMenu* file = nullptr;
    QMenu* items = nullptr;
    TLayoutEditor* editor = nullptr;
    int homeScreens = 0;
    int trackManagers = 0;
    // Counts each modal showing into trackManagers, so tests can tell whether ending an edit
    // opened the track manager.
    struct CountingTrackManager final : ITrackManager {
        explicit CountingTrackManager(int& shown) : shown(shown) {}
        void ShowModal() override { ++shown; }
        int& shown;
    };
    CountingTrackManager trackManager{trackManagers};
    bool raceStart = false;
    // The program folder the editor is handed (set before SetUp).
    std::string programFolder;
};

} // namespace kv::test
