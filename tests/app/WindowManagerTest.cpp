// Where the program's windows open on a desktop with a window manager, which
// puts a frame and a title bar around what the program places: every window
// keeps its title bar on the screen, the editor's tool windows and the
// layout editor's preview open beside what they serve, a dialog opened
// twice opens in the same place. These run under Xvfb with openbox on Qt's
// xcb platform (tests/support/under-window-manager); the offscreen platform
// has no frames, so there they are skipped.
#include "ShellFixture.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "controls/FlatButton.h"
#include "controls/FlatListBox.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/WindowPlacement.h"
#include "library/ui/EditTrack.h"
#include "model/Tracks.h"
#include "planner/ui/LayoutEditor.h"
#include "planner/ui/LayoutImage.h"
#include "planner/ui/PartListDialog.h"
#include "planner/ui/ProEdDialog.h"
#include "shell/WindowSetups.h"
#include "shell/ui/InfoDlg.h"
#include "shell/ui/MainForm.h"
#include "support/FormLayout.h"
#include "support/MainFormParts.h"
#include "support/ModalDriver.h"
#include "support/RealInput.h"
#include "XServerInput.h"
#include "timing/ui/RaceSetupDialogs.h"
#include "timing/ui/TimingPracticeSetupDlg.h"
#include "timing/ui/TimingLaneSetupDlg.h"
#include "timing/ui/TimingSessionDialog.h"
#include "timing/ui/TimingWindowLayoutSetupDialog.h"
#include "timinghw/ui/ManageTimingDlg.h"

namespace kv::test {
namespace WindowManagerTest {

// The screen Xvfb is started with.
const QSize kScreen(1600, 1000);
// How far (pixels, across and down together) a centred frame's centre may lie
// from the centre it was placed on: the splash grows by its buttons once shown.
constexpr int kCentredWithin = 20;

std::string Text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

QRect GlobalRect(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Waits until the window manager has framed the window (its frame is larger
// than what the program placed) and the frame stays where it is.
bool WaitFramed(QWidget& window)
{
    if (!QTest::qWaitFor([&] { return window.isVisible() && window.frameGeometry() != window.geometry(); }))
        return false;
    QRect last;
    return QTest::qWaitFor([&] {
        const QRect now = window.frameGeometry();
        const bool still = now == last;
        last = now;
        QTest::qWait(20);
        return still;
    });
}

// The frame lies inside the screen's free area, with its title bar.
std::string OffScreen(QWidget& window)
{
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (area.contains(frame))
        return {};
    return window.objectName().toStdString() + " at " + Text(frame) + " outside " + Text(area);
}

TInfoDlgDlg* AboutBox()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* about = qobject_cast<TInfoDlgDlg*>(top))
            return about;
    return nullptr;
}

class WindowManagerTest : public ShellFixture {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a window manager (tests/support/under-window-manager)";
        ShellFixture::SetUp();
        m_modal.emplace([this](QDialog& d) { return OnModal(d); });
    }
    void TearDown() override
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            m_modal.reset();
        ShellFixture::TearDown();
    }

    TMainForm& Main() { return program->MainForm(); }
    TLayoutEditor& Editor()
    {
        auto* e = Main().findChild<TLayoutEditor*>();
        EXPECT_NE(e, nullptr);
        return *e;
    }
    void StartShown(int language)
    {
        Start(kScreen);
        if (showSplash) {
            // The splash stays up, and active, until the user dismisses it.
            TInfoDlgDlg* about = AboutBox();
            ASSERT_NE(about, nullptr);
            ASSERT_TRUE(WaitFramed(*about));
            if (onSplash)
                onSplash(*about);
            ClickAt(about->OKBtn);
            ASSERT_TRUE(QTest::qWaitFor([about] { return !about->isVisible(); }));
        }
        GMA().SetCurrentLanguage(language);
        Main().TranslateCaptions();
        ASSERT_TRUE(ShowActive(&Main()));
        ASSERT_TRUE(WaitFramed(Main()));
        // Once framed, the main window takes the stored size with its frame.
        const TWindowSetup& setup = WindowSetups().CurrentSetup();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Main().frameGeometry().size() == QSize(setup.MainWidth, setup.MainHeight); }))
            << Text(Main().frameGeometry());
        ASSERT_TRUE(WaitFramed(Main()));
    }
    void ClickMenu(QMenu* menu, QAction* item)
    {
        ClickAt(Main().menuBar(), Main().menuBar()->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(WaitShown(menu));
        ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        ClickAt(menu, menu->actionGeometry(item).center());
    }
    void FromEditorMenu(const char* name)
    {
        QMenu* menu = test::MenuNamed(Main(), "TLItems");
        ClickAt(Main().menuBar(), Main().menuBar()->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(WaitShown(menu));
        QAction* a = Editor().FindSubMenuItem(menu, QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        ClickAt(menu, menu->actionGeometry(a).center());
    }
    // The next modal run of a dialog of the class hands it, framed, to
    // `act`; its result is what `act` left.
    void OnModalOf(const char* className, std::function<void(QWidget&)> act) { steps[className] = std::move(act); }
    int OnModal(QDialog& d)
    {
        const std::string name = d.metaObject()->className();
        const auto step = steps.find(name);
        if (step == steps.end()) {
            ADD_FAILURE() << "no step for " << name;
            return ModalResult::Cancel;
        }
        const std::function<void(QWidget&)> act = step->second;
        steps.erase(step);
        if (WaitFramed(d))
            act(d);
        else
            ADD_FAILURE() << name << " not framed";
        d.hide();
        return d.result();
    }
    std::map<std::string, std::function<void(QWidget&)>> steps;
    std::optional<ModalDriver> m_modal;
    // Sees the splash, framed, before StartShown dismisses it.
    std::function<void(QWidget&)> onSplash;

    // The about box from the Help menu, twice: each time on the screen.
    void OpenAboutBoxTwiceOnTheScreen()
    {
        for (int i = 0; i < 2; ++i) {
            bool seen = false;
            OnModalOf("kv::TInfoDlgDlg", [&](QWidget& w) {
                seen = true;
                EXPECT_EQ(OffScreen(w), "") << "opening " << i + 1;
                w.close();
            });
            ClickMenu(test::MenuNamed(Main(), "Hilfe1"), test::ItemNamed(Main(), "InfoItem"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return seen && !QApplication::activeModalWidget(); }));
        }
    }

    void OpenEditor()
    {
        // The edited track; ending an edit of an empty one removes it.
        if (Tracks().Count() < 2) {
            ASSERT_NE(Tracks().AddTrack("Oval", 2), nullptr);
        }
        OnModalOf("kv::TEditTrack", [](QWidget& w) {
            auto& dlg = static_cast<TEditTrack&>(w);
            ClickAt(dlg.TrackList->viewport(), dlg.TrackList->visualItemRect(dlg.TrackList->item(1)).center());
            ClickAt(dlg.EditBtn);
        });
        ClickMenu(test::MenuNamed(Main(), "TracksItem"), test::ItemNamed(Main(), "EditTrackItem"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return Editor().IsOpen(); }));
    }
    // The editor's menu bar, tool bars and buttons: what the main window
    // shows outside its picture.
    QRegion EditorControls()
    {
        const QRect main = Main().frameGeometry();
        return QRegion(main).subtracted(QRegion(GlobalRect(Editor().TLLayoutImg)));
    }
};

class ToolWindowsUnderWmTest : public WindowManagerTest, public ::testing::WithParamInterface<int> {};


// A first edit with the arrangement's defaults (palette and section list at
// 0,0 and 177,0): both open beside the editor's menu and controls, their
// title bars on the screen, and a click on the editor's menu reaches it.
TEST_P(ToolWindowsUnderWmTest, ThePaletteAndTheSectionListOpenBesideTheEditorsControls)
{
    StartShown(GetParam());
    OpenEditor();
    FromEditorMenu("ProtoTypeItem");
    FromEditorMenu("PartListItem");
    auto* palette = Main().findChild<TProEdDialog*>();
    auto* partList = Main().findChild<TPartListDialog*>();
    ASSERT_TRUE(palette && partList);
    for (QWidget* w : {static_cast<QWidget*>(palette), static_cast<QWidget*>(partList)}) {
        ASSERT_TRUE(WaitFramed(*w)) << w->objectName().toStdString();
        EXPECT_EQ(OffScreen(*w), "");
        EXPECT_FALSE(EditorControls().intersects(w->frameGeometry()))
            << w->objectName().toStdString() << " at " << Text(w->frameGeometry()) << " over the editor "
            << Text(Main().frameGeometry()) << " outside its picture " << Text(GlobalRect(Editor().TLLayoutImg));
    }
    EXPECT_FALSE(palette->frameGeometry().intersects(partList->frameGeometry()));
    const QRect menu = GlobalRect(Main().menuBar());
    const QPoint functions = Main().menuBar()->actionGeometry(test::MenuNamed(Main(), "TLItems")->menuAction()).center();
    EXPECT_EQ(QApplication::widgetAt(Main().menuBar()->mapToGlobal(functions)), Main().menuBar())
        << "the editor functions' menu at " << Text(menu);
    SaveScreenIfAsked(std::string("ToolWindowsUnderWm-") + (GetParam() == 0 ? "de" : "en"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ToolWindowsUnderWmTest, ::testing::Values(0, 1));

// Places the user left the tool windows at come back as they were, frame
// for frame, on the next edit.
TEST_F(WindowManagerTest, ToolWindowsComeBackWhereTheUserLeftThem)
{
    StartShown(0);
    OpenEditor();
    FromEditorMenu("ProtoTypeItem");
    auto* palette = Main().findChild<TProEdDialog*>();
    ASSERT_TRUE(WaitFramed(*palette));
    const QPoint left = palette->frameGeometry().topLeft() + QPoint(30, 40);
    palette->move(left);
    ASSERT_TRUE(QTest::qWaitFor([&] { return palette->frameGeometry().topLeft() == left; }));
    ClickAt(Editor().Button(QStringLiteral("TLCancelBtn")));
    ASSERT_FALSE(Editor().IsOpen());
    const TWindowSetup& setup = WindowSetups().CurrentSetup();
    EXPECT_EQ(QPoint(setup.PaletteLeft, setup.PaletteTop), left) << "the frame's place is stored";
    OpenEditor();
    ASSERT_TRUE(WaitFramed(*palette));
    EXPECT_EQ(palette->frameGeometry().topLeft(), left);
}

// The parts list of the edited track opens with its title bar on the screen.
TEST_F(WindowManagerTest, ThePartsListOpensOnTheScreen)
{
    StartShown(1);
    OpenEditor();
    bool seen = false;
    OnModalOf("kv::TListViewDlg", [&](QWidget& w) {
        seen = true;
        EXPECT_EQ(OffScreen(w), "");
        w.close();
    });
    ClickAt(Editor().Button(QStringLiteral("PartListBtn")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }));
}

// The timing-window layout editor beside its preview: both on the screen,
// neither over the other, so that the editor's controls (its lists,
// properties and Close) are not under the preview; then closed.
void CheckBesideItsPreview(QWidget& e)
{
    auto& editor = static_cast<TTimingWindowLayoutSetupDialog&>(e);
    QWidget* preview = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<TTimingSessionDialog*>(top) && top->isVisible())
            preview = top;
    EXPECT_NE(preview, nullptr);
    if (preview) {
        EXPECT_TRUE(WaitFramed(*preview));
        EXPECT_EQ(OffScreen(editor), "");
        EXPECT_EQ(OffScreen(*preview), "");
        EXPECT_FALSE(editor.frameGeometry().intersects(preview->frameGeometry()))
            << "editor " << Text(editor.frameGeometry()) << ", preview " << Text(preview->frameGeometry());
        SaveScreenIfAsked("LayoutEditorAndPreviewUnderWm");
    }
    ClickAt(editor.CloseBtn);
}

TEST_F(WindowManagerTest, TheLayoutEditorOpensBesideItsPreviewFromTheTimingOptions)
{
    StartShown(0);
    bool seen = false;
    OnModalOf("kv::TManageTimingDlg", [&](QWidget& w) {
        auto& options = static_cast<TManageTimingDlg&>(w);
        QTabWidget* pages = options.PageControl1;
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(options.EditLayoutBtn))
                ClickAt(pages->tabBar(), pages->tabBar()->tabRect(i).center());
        OnModalOf("kv::TTimingWindowLayoutSetupDialog", [&](QWidget& e) {
            seen = true;
            CheckBesideItsPreview(e);
        });
        ClickAt(options.EditLayoutBtn);
        ClickAt(options.CloseBtn);
    });
    ClickMenu(test::MenuNamed(Main(), "FileItem"), test::ItemNamed(Main(), "ManageTimingItem"));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(seen);
}

// The layout editor (from the practice set-up) dragged over its preview,
// then the preview's title bar clicked, as a user does to look at it: the
// editor stays above, with its lists; a click on the editor keeps it there.
TEST_F(WindowManagerTest, TheLayoutEditorStaysAboveItsPreview)
{
    XServerInput x;
    if (!x.Usable())
        GTEST_SKIP() << "no XTest: built without Xlib and the extension, or the X server lacks it";
    StartShown(1);
    KVGlobals().ShowWizard = false;
    bool seen = false;
    OnModalOf("kv::TTimingPracticeSetupDlg", [&](QWidget& w) {
        auto& setup = static_cast<TTimingPracticeSetupDlg&>(w);
        OnModalOf("kv::TTimingWindowLayoutSetupDialog", [&](QWidget& e) {
            seen = true;
            auto& editor = static_cast<TTimingWindowLayoutSetupDialog&>(e);
            QWidget* preview = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (qobject_cast<TTimingSessionDialog*>(top) && top->isVisible())
                    preview = top;
            ASSERT_NE(preview, nullptr);
            ASSERT_TRUE(WaitFramed(*preview));
            // The editor dragged by its title bar until its top left is on
            // the preview's middle.
            const QRect under = preview->frameGeometry();
            const QPoint grip(editor.frameGeometry().left() + 60,
                              (editor.frameGeometry().top() + editor.geometry().top()) / 2);
            const QPoint by = under.center() - editor.frameGeometry().topLeft();
            x.Press(grip);
            QTest::qWait(100);
            for (int step = 1; step <= 4; ++step) {
                x.MoveTo(grip + by * step / 4);
                QTest::qWait(50);
            }
            x.Release();
            ASSERT_TRUE(WaitFramed(editor));
            const QRect over = editor.frameGeometry();
            ASSERT_TRUE(over.intersects(under)) << Text(over);
            // On the preview's title bar, which the window manager draws:
            // a click there raises what it frames.
            const QPoint titleBar(under.left() + 60, (under.top() + preview->geometry().top()) / 2);
            ASSERT_FALSE(over.contains(titleBar));
            x.Click(titleBar);
            QTest::qWait(500);
            EXPECT_TRUE(x.IsAbove(editor, *preview)) << "after a click on the preview";
            SaveScreenIfAsked("LayoutEditorAbovePreviewUnderWm");
            x.Click(editor.mapToGlobal(QPoint(editor.width() / 2, 10)));
            QTest::qWait(300);
            EXPECT_TRUE(x.IsAbove(editor, *preview)) << "after a click on the editor";
            ClickAt(editor.CloseBtn);
        });
        ClickAt(setup.LayoutConfigBtn);
        ClickAt(setup.CancelBtn);
    });
    ClickMenu(test::MenuNamed(Main(), "TimingItem"), test::ItemNamed(Main(), "TimingPracticeItem"));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(seen);
}

TEST_F(WindowManagerTest, TheLayoutEditorOpensBesideItsPreviewFromThePracticeSetUp)
{
    StartShown(1);
    KVGlobals().ShowWizard = false;
    bool seen = false;
    OnModalOf("kv::TTimingPracticeSetupDlg", [&](QWidget& w) {
        auto& setup = static_cast<TTimingPracticeSetupDlg&>(w);
        OnModalOf("kv::TTimingWindowLayoutSetupDialog", [&](QWidget& e) {
            seen = true;
            CheckBesideItsPreview(e);
        });
        ClickAt(setup.LayoutConfigBtn);
        ClickAt(setup.CancelBtn);
    });
    ClickMenu(test::MenuNamed(Main(), "TimingItem"), test::ItemNamed(Main(), "TimingPracticeItem"));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(seen);
}

// A dialog opened a second time opens where it was (not a title bar's
// height lower), and so does one that stepped aside for another and came back.
struct TwiceOpened {
    const char* className;
    const char* menu;
    const char* item;
    std::function<QWidget*(QWidget&)> closeButton;
};

class OpenedTwiceUnderWmTest : public WindowManagerTest, public ::testing::WithParamInterface<TwiceOpened> {};

TEST_P(OpenedTwiceUnderWmTest, OpensThreeTimesInTheSamePlace)
{
    const TwiceOpened& dialog = GetParam();
    StartShown(0);
    std::vector<QRect> frames;
    const auto note = [&frames, &dialog](QWidget& w) {
        frames.push_back(w.frameGeometry());
        EXPECT_EQ(OffScreen(w), "");
        ClickAt(dialog.closeButton(w));
    };
    for (int i = 0; i < 3; ++i) {
        OnModalOf(dialog.className, note);
        ClickMenu(test::MenuNamed(Main(), dialog.menu), test::ItemNamed(Main(), dialog.item));
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].topLeft(), frames[0].topLeft()) << Text(frames[0]) << " then " << Text(frames[1]);
    EXPECT_EQ(frames[2].topLeft(), frames[0].topLeft()) << Text(frames[0]) << " then " << Text(frames[2]);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, OpenedTwiceUnderWmTest,
    ::testing::Values(TwiceOpened{"kv::TManageTimingDlg", "FileItem", "ManageTimingItem",
                                  [](QWidget& w) -> QWidget* { return static_cast<TManageTimingDlg&>(w).CloseBtn; }},
                      TwiceOpened{"kv::TEditTrack", "TracksItem", "EditTrackItem",
                                  [](QWidget& w) -> QWidget* { return static_cast<TEditTrack&>(w).CloseBtn; }}),
    [](const ::testing::TestParamInfo<TwiceOpened>& info) {
        return std::string(info.param.className + 5);
    });

// The about box, shown as the splash at start and later from the Help menu,
// opens with its title bar on the screen each time.
TEST_F(WindowManagerTest, TheAboutBoxOpensOnTheScreen)
{
    showSplash = true;
    StartShown(0);
    StartShown(0);
    OpenAboutBoxTwiceOnTheScreen();
}

// A second start, with the arrangement the first one stored (its main
// window moved up to the screen's top edge): the splash, which becomes the
// about box, and the about box from the Help menu open with their title
// bars on the screen.
TEST_F(WindowManagerTest, TheAboutBoxOpensOnTheScreenOnASecondStart)
{
    StartShown(1);
    Main().move(0, 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Main().frameGeometry().topLeft() == QPoint(0, 0); }));
    // Ended as the user ends it: the arrangement goes into the data file.
    Main().close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return FileExists("Korvane.dat"); }));
    Stop();
    showSplash = true;
    bool splashSeen = false;
    onSplash = [&](QWidget& about) {
        splashSeen = true;
        EXPECT_EQ(OffScreen(about), "") << "the splash";
        // Still there a while later, as the user sees it: centred, title bar on the screen.
        QTest::qWait(1000);
        EXPECT_EQ(OffScreen(about), "") << "the splash, a second later";
        const QPoint centre = about.screen()->availableGeometry().center();
        EXPECT_LE((about.frameGeometry().center() - centre).manhattanLength(), kCentredWithin)
            << Text(about.frameGeometry());
    };
    StartShown(1);
    EXPECT_TRUE(splashSeen);
    OpenAboutBoxTwiceOnTheScreen();
}

// The lane set-up fills the screen's free area with its frame, title bar
// included, each time it opens.
TEST_F(WindowManagerTest, TheLaneSetUpFillsTheScreenWithItsTitleBarOnIt)
{
    StartShown(0);
    TTimingLaneSetupDlg& lanes = LaneSetup();
    for (int i = 0; i < 2; ++i) {
        bool seen = false;
        OnModalOf("kv::TTimingLaneSetupDlg", [&](QWidget&) {
            seen = true;
            // The window manager maximises it once it manages it.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return lanes.frameGeometry().width() >= lanes.screen()->availableGeometry().width() - 8;
            })) << Text(lanes.frameGeometry()) << " opening " << i + 1 << " state " << int(lanes.windowState())
                << " geometry " << Text(lanes.geometry());
            ASSERT_TRUE(WaitFramed(lanes));
            EXPECT_EQ(OffScreen(lanes), "") << "opening " << i + 1;
            lanes.close();
        });
        RunModal(lanes);
        EXPECT_TRUE(seen);
    }
}

// The simple race's set-up is wide enough for its title in the title bar.
TEST_F(WindowManagerTest, TheSimpleRaceSetUpShowsItsTitleInFull)
{
    StartShown(0);
    TTimingSimpleRaceDlg setup(&Main());
    setup.show();
    ASSERT_TRUE(WaitFramed(setup));
    EXPECT_EQ(OffScreen(setup), "");
    EXPECT_EQ(WindowFaults(setup), std::vector<std::string>{});
    EXPECT_GE(setup.frameGeometry().width(), TitleBarWidth(setup)) << setup.windowTitle().toStdString();
}

} // namespace WindowManagerTest
} // namespace kv::test
