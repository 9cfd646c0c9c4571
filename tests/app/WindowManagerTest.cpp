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
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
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
#include "planner/ui/PrintSetupDlg.h"
#include "planner/ui/ProEdDialog.h"
#include "results/ui/LapTableDialogs.h"
#include "shell/WindowSetups.h"
#include "shell/ui/InfoDlg.h"
#include "shell/ui/MainForm.h"
#include "support/FormLayout.h"
#include "support/MainFormParts.h"
#include "support/ModalDriver.h"
#include "support/RealInput.h"
#include "support/XServerInput.h"
#if defined(KV_TEST_WITH_X11)
#include "support/ScreenFrames.h"
#endif
#include "timing/ui/LiveStandings.h"
#include "timing/ui/RaceSetupDialogs.h"
#include "timing/ui/TimingPracticeSetupDlg.h"
#include "timing/ui/TimingLaneSetupDlg.h"
#include "timing/ui/TimingSessionDialog.h"
#include "timing/ui/TimingSessionResultDialog.h"
#include "timing/ui/TimingWindowLayoutSetupDialog.h"
#include "timinghw/ui/ManageTimingDlg.h"

namespace kv::test {
namespace WindowManagerTest {

// How often a dialog is opened to see it open in one place.
constexpr int kOpenings = 5;
// The screen Xvfb is started with.
const QSize kScreen(1600, 1000);
// How far (pixels, across and down together) a centred frame's centre may lie
// from the centre it was placed on: the splash grows by its buttons once shown.
constexpr int kCentredWithin = 20;
// How long a window may wait for its frame: a loaded machine's window
// manager frames late.
constexpr int kFrameWaitMs = 30000;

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
// than what the program placed) and the frame stays where it is. `first`
// gets the frame as it was when first seen framed.
bool WaitFramed(QWidget& window, QRect* first = nullptr)
{
    // A real frame holds the window and a title bar above it.
    const auto framed = [&] {
        const QRect frame = window.frameGeometry();
        const QRect inside = window.geometry();
        return window.isVisible() && !inside.isEmpty() && frame.contains(inside) && frame.top() < inside.top();
    };
#if defined(KV_TEST_WITH_X11)
    // As the window manager first shows it: the toolkit learns of the frame later.
    if (first) {
        std::optional<TScreenFrame> shown;
        (void)QTest::qWaitFor([&] { return (shown = ScreenFrameOf(window.winId())).has_value(); }, kFrameWaitMs);
        *first = shown ? QRect(shown->X, shown->Y, shown->Width, shown->Height) : QRect();
    }
#else
    if (first)
        *first = QRect();
#endif
    if (!QTest::qWaitFor(framed, kFrameWaitMs))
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

// The frame where it stays: still for a tenth of a second (a frame the
// window manager put elsewhere first is moved where it belongs once the
// program knows the frame).
QRect SettledFrame(QWidget& window)
{
    QRect last;
    int still = 0;
    // A frame that never settles is compared as it is last.
    (void)QTest::qWaitFor([&] {
        const QRect now = window.frameGeometry();
        still = now == last ? still + 1 : 0;
        last = now;
        QTest::qWait(20);
        return still >= 5;
    });
    return window.frameGeometry();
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
        if (WaitFramed(d, &firstFrame))
            act(d);
        else
            ADD_FAILURE() << name << " not framed";
        d.hide();
        return d.result();
    }
    std::map<std::string, std::function<void(QWidget&)>> steps;
    // The frame of the last modal dialog as first seen framed.
    QRect firstFrame;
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

    // The layout editor opened from the modal dialog `dialog`, which the
    // menu item opens and `reach` clicks through to the editor and closes:
    // the editor handed, framed, to `act`.
    void OnLayoutEditorFrom(const char* menu, const char* item, const char* dialog,
                            std::function<void(QWidget&)> reach, std::function<void(QWidget&)> act)
    {
        bool seen = false;
        OnModalOf(dialog, [&](QWidget& w) {
            OnModalOf("kv::TTimingWindowLayoutSetupDialog", [&](QWidget& e) {
                seen = true;
                act(e);
            });
            reach(w);
        });
        ClickMenu(test::MenuNamed(Main(), menu), test::ItemNamed(Main(), item));
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
        EXPECT_TRUE(seen);
    }
    // The same from the practice set-up, without the wizard.
    void OnLayoutEditorFromThePracticeSetUp(std::function<void(QWidget&)> act)
    {
        KVGlobals().ShowWizard = false;
        OnLayoutEditorFrom("TimingItem", "TimingPracticeItem", "kv::TTimingPracticeSetupDlg",
                           [](QWidget& w) {
                               auto& setup = static_cast<TTimingPracticeSetupDlg&>(w);
                               ClickAt(setup.LayoutConfigBtn);
                               ClickAt(setup.CancelBtn);
                           },
                           std::move(act));
    }

    // A first start whose main window the user moved to the screen's top
    // edge, ended as the user ends it: the arrangement goes into the data file.
    void EndAFirstStartAtTheTopEdge()
    {
        StartShown(1);
        Main().move(0, 0);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Main().frameGeometry().topLeft() == QPoint(0, 0); }));
        Main().close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return FileExists("Korvane.dat"); }));
        Stop();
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
// 0,0 and 177,0): the palette opens beside the editor's menu and controls,
// the section list beside the palette, where the screen has room clear of
// the editor's controls too, else over as little of them as it can (the
// editor's window stays where the user put it); title bars on the screen,
// and a click on the editor's menu reaches it.
TEST_P(ToolWindowsUnderWmTest, ThePaletteAndTheSectionListOpenBesideTheEditorsControls)
{
    StartShown(GetParam());
    OpenEditor();
    const QRect editor = Main().frameGeometry();
    FromEditorMenu("ProtoTypeItem");
    FromEditorMenu("PartListItem");
    auto* palette = Main().findChild<TProEdDialog*>();
    auto* partList = Main().findChild<TPartListDialog*>();
    ASSERT_TRUE(palette && partList);
    for (QWidget* w : {static_cast<QWidget*>(palette), static_cast<QWidget*>(partList)}) {
        ASSERT_TRUE(WaitFramed(*w)) << w->objectName().toStdString();
        EXPECT_EQ(OffScreen(*w), "");
    }
    EXPECT_FALSE(EditorControls().intersects(palette->frameGeometry()))
        << "palette at " << Text(palette->frameGeometry()) << " over the editor " << Text(Main().frameGeometry())
        << " outside its picture " << Text(GlobalRect(Editor().TLLayoutImg));
    // The section list goes beside the palette once both are framed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !palette->frameGeometry().intersects(partList->frameGeometry()); }))
        << "palette at " << Text(palette->frameGeometry()) << ", section list at " << Text(partList->frameGeometry());
    EXPECT_EQ(Text(Main().frameGeometry()), Text(editor));
    const QRect menu = GlobalRect(Main().menuBar());
    const QPoint functions = Main().menuBar()->actionGeometry(test::MenuNamed(Main(), "TLItems")->menuAction()).center();
    EXPECT_EQ(QApplication::widgetAt(Main().menuBar()->mapToGlobal(functions)), Main().menuBar())
        << "the editor functions' menu at " << Text(menu);
    SaveScreenIfAsked(std::string("ToolWindowsUnderWm-") + (GetParam() == 0 ? "de" : "en"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ToolWindowsUnderWmTest, ::testing::Values(0, 1));

// Places the user left the tool windows at come back as they were, frame
// for frame, on the next edit: wherever the title bar is on the screen, over
// the editor's window too.
struct LeftPlace {
    const char* name;
    const char* menuItem;
    bool partList;
    // Where the user puts the tool's frame, from where it opened and the editor's frame.
    std::function<QPoint(const QRect& opened, const QRect& editor)> place;
};

class ToolLeftUnderWmTest : public WindowManagerTest, public ::testing::WithParamInterface<LeftPlace> {};

TEST_P(ToolLeftUnderWmTest, ComesBackWhereTheUserLeftIt)
{
    const LeftPlace& left = GetParam();
    StartShown(0);
    // On the right of the screen: room on its left for either tool.
    Main().move(900, 200);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Main().frameGeometry().topLeft() == QPoint(900, 200); }));
    OpenEditor();
    FromEditorMenu(left.menuItem);
    QWidget* tool = left.partList ? static_cast<QWidget*>(Main().findChild<TPartListDialog*>())
                                  : static_cast<QWidget*>(Main().findChild<TProEdDialog*>());
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(WaitFramed(*tool));
    const QPoint place = left.place(tool->frameGeometry(), Main().frameGeometry());
    tool->move(place);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool->frameGeometry().topLeft() == place; }))
        << Text(tool->frameGeometry());
    ClickAt(Editor().Button(QStringLiteral("TLCancelBtn")));
    ASSERT_FALSE(Editor().IsOpen());
    const TWindowSetup& setup = WindowSetups().CurrentSetup();
    EXPECT_EQ(left.partList ? QPoint(setup.PartListLeft, setup.PartListTop) : QPoint(setup.PaletteLeft, setup.PaletteTop),
              place)
        << "the frame's place is stored";
    OpenEditor();
    ASSERT_TRUE(WaitFramed(*tool));
    EXPECT_EQ(tool->frameGeometry().topLeft(), place) << "the editor at " << Text(Main().frameGeometry());
}

INSTANTIATE_TEST_SUITE_P(
    Places, ToolLeftUnderWmTest,
    ::testing::Values(
        LeftPlace{"PaletteMovedALittle", "ProtoTypeItem", false,
                  [](const QRect& opened, const QRect&) { return opened.topLeft() + QPoint(30, 40); }},
        LeftPlace{"PaletteOverTheEditorsLeftEdge", "ProtoTypeItem", false,
                  [](const QRect& opened, const QRect& editor) {
                      return QPoint(editor.left() + 20 - opened.width(), editor.top() + 100);
                  }},
        LeftPlace{"SectionListOverTheEditorsLeftEdge", "PartListItem", true,
                  [](const QRect& opened, const QRect& editor) {
                      return QPoint(editor.left() + 20 - opened.width(), editor.top() + 60);
                  }}),
    [](const ::testing::TestParamInfo<LeftPlace>& info) { return std::string(info.param.name); });

// The section list opens where the editor's window leaves it room, or over
// it; the editor's window, which the user placed, stays where it is. A dialog
// opened afterwards has its title bar on the screen.
TEST_F(WindowManagerTest, TheSectionListLeavesTheEditorsWindowWhereItIs)
{
    StartShown(1);
    // Low on the screen: no room for the list beside its picture, nor above,
    // below, left or right of the window.
    const QPoint placed(513, 324);
    Main().move(placed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main().frameGeometry().topLeft() == placed; }))
        << Text(Main().frameGeometry());
    OpenEditor();
    ASSERT_TRUE(WaitFramed(Main()));
    const QRect editor = Main().frameGeometry();
    FromEditorMenu("ProtoTypeItem");
    FromEditorMenu("PartListItem");
    auto* partList = Main().findChild<TPartListDialog*>();
    ASSERT_TRUE(WaitFramed(*partList));
    EXPECT_EQ(OffScreen(*partList), "");
    QTest::qWait(200);
    EXPECT_EQ(Text(Main().frameGeometry()), Text(editor));
    bool seen = false;
    OnModalOf("kv::TManageGlobalStylesDlg", [&](QWidget& w) {
        seen = true;
        EXPECT_EQ(OffScreen(w), "");
        w.close();
    });
    FromEditorMenu("StylesItem");
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen && !QApplication::activeModalWidget(); }));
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

// The layout editor's preview, the session window shown beside it; null if none.
QWidget* ShownPreview()
{
    QWidget* preview = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<TTimingSessionDialog*>(top) && top->isVisible())
            preview = top;
    return preview;
}

// The timing-window layout editor beside its preview: both on the screen,
// neither over the other, so that the editor's controls (its lists,
// properties and Close) are not under the preview; then closed.
void CheckBesideItsPreview(QWidget& e)
{
    auto& editor = static_cast<TTimingWindowLayoutSetupDialog&>(e);
    QWidget* preview = ShownPreview();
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
    OnLayoutEditorFrom("FileItem", "ManageTimingItem", "kv::TManageTimingDlg",
                       [](QWidget& w) {
                           auto& options = static_cast<TManageTimingDlg&>(w);
                           QTabWidget* pages = options.PageControl1;
                           for (int i = 0; i < pages->count(); ++i)
                               if (pages->widget(i)->isAncestorOf(options.EditLayoutBtn))
                                   ClickAt(pages->tabBar(), pages->tabBar()->tabRect(i).center());
                           ClickAt(options.EditLayoutBtn);
                           ClickAt(options.CloseBtn);
                       },
                       [this](QWidget& e) { CheckBesideItsPreview(e); });
}

#if defined(KV_TEST_WITH_X11)
// The layout editor (from the practice set-up) dragged over its preview,
// then the preview's title bar clicked, as a user does to look at it: the
// editor stays above, with its lists; a click on the editor keeps it there.
TEST_F(WindowManagerTest, TheLayoutEditorStaysAboveItsPreview)
{
    XServerInput x;
    if (!x.Usable())
        GTEST_SKIP() << "no XTest: built without Xlib and the extension, or the X server lacks it";
    StartShown(1);
    OnLayoutEditorFromThePracticeSetUp([&x](QWidget& e) {
        auto& editor = static_cast<TTimingWindowLayoutSetupDialog&>(e);
        QWidget* preview = ShownPreview();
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
}
#endif

TEST_F(WindowManagerTest, TheLayoutEditorOpensBesideItsPreviewFromThePracticeSetUp)
{
    StartShown(1);
    OnLayoutEditorFromThePracticeSetUp([this](QWidget& e) { CheckBesideItsPreview(e); });
}

// A dialog opened again opens where it was (not a title bar's height lower
// or higher), and so does one that stepped aside for another and came back.
struct TwiceOpened {
    const char* className;
    const char* menu;
    const char* item;
    std::function<QWidget*(QWidget&)> closeButton;
};

class OpenedTwiceUnderWmTest : public WindowManagerTest, public ::testing::WithParamInterface<TwiceOpened> {};

TEST_P(OpenedTwiceUnderWmTest, OpensInTheSamePlaceEachTime)
{
    const TwiceOpened& dialog = GetParam();
    StartShown(0);
    std::vector<QRect> frames;
    const auto note = [&frames, &dialog, this](QWidget& w) {
        frames.push_back(SettledFrame(w));
        // Framed where it belongs at once, not a title bar's height higher first.
        EXPECT_EQ(firstFrame.topLeft(), frames.back().topLeft())
            << "opening " << frames.size() << ": framed at " << Text(firstFrame) << ", then " << Text(frames.back());
        EXPECT_EQ(OffScreen(w), "");
        ClickAt(dialog.closeButton(w));
    };
    for (int i = 0; i < kOpenings; ++i) {
        OnModalOf(dialog.className, note);
        ClickMenu(test::MenuNamed(Main(), dialog.menu), test::ItemNamed(Main(), dialog.item));
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
    }
    ASSERT_EQ(frames.size(), size_t(kOpenings));
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].topLeft(), frames[0].topLeft()) << Text(frames[0]) << " then " << Text(frames[i]);
}

// The toolkit's printer dialog, from the layout editor's print set-up,
// opens in one place each time too.
TEST_F(WindowManagerTest, ThePrinterDialogOpensInTheSamePlaceEachTime)
{
    StartShown(0);
    OpenEditor();
    std::vector<QRect> frames;
    OnModalOf("kv::TPrintSetupDialog", [&](QWidget& w) {
        auto& setup = static_cast<TPrintSetupDialog&>(w);
        for (int i = 0; i < kOpenings; ++i) {
            OnModalOf("QPrintDialog", [&](QWidget& printer) {
                frames.push_back(SettledFrame(printer));
                EXPECT_EQ(firstFrame.topLeft(), frames.back().topLeft())
                    << "opening " << frames.size() << ": framed at " << Text(firstFrame) << ", then "
                    << Text(frames.back());
                EXPECT_EQ(OffScreen(printer), "");
                static_cast<QDialog&>(printer).reject();
            });
            ClickAt(setup.PrinterBtn);
        }
        static_cast<QDialog&>(w).reject();
    });
    ClickAt(Editor().Button(QStringLiteral("PrintBtn")));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
    ASSERT_EQ(frames.size(), size_t(kOpenings));
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ(frames[i].topLeft(), frames[0].topLeft()) << Text(frames[0]) << " then " << Text(frames[i]);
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
    EndAFirstStartAtTheTopEdge();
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

#if defined(KV_TEST_WITH_X11)
// A second start as the user makes it: the program itself, a process of its
// own, in the folder the first start left (its main window at the screen's
// top edge). Its windows, the splash first of all, open with their title
// bars on the screen and stay there.
TEST_F(WindowManagerTest, ASecondStartInAProcessOfItsOwnOpensOnTheScreen)
{
    const QString program = qEnvironmentVariable("KV_PROGRAM");
    if (program.isEmpty())
        GTEST_SKIP() << "KV_PROGRAM names the built program";
    EndAFirstStartAtTheTopEdge();

    QProcess second;
    second.setWorkingDirectory(QString::fromStdString(dir.Path()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), QString::fromStdString(dir.Path()));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(dir.File(".config")));
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(program, {});
    ASSERT_TRUE(second.waitForStarted());
    const TScreenSize screen = ScreenSizeOfDisplay();
    const auto offScreen = [&screen](const TScreenFrame& f) {
        if (f.X >= 0 && f.Y >= 0 && f.X + f.Width <= screen.Width && f.Y + f.Height <= screen.Height)
            return std::string();
        return "\"" + f.Title + "\" at " + std::to_string(f.X) + "," + std::to_string(f.Y) + " " +
               std::to_string(f.Width) + "x" + std::to_string(f.Height);
    };
    std::vector<TScreenFrame> frames;
    EXPECT_TRUE(QTest::qWaitFor([&] { frames = FramedWindowsOf(second.processId()); return !frames.empty(); },
                                30000))
        << "no window of the second start";
    for (const TScreenFrame& f : frames)
        EXPECT_EQ(offScreen(f), "") << "framed";
    // A second later, as the user sees them.
    QTest::qWait(1000);
    frames = FramedWindowsOf(second.processId());
    EXPECT_FALSE(frames.empty());
    for (const TScreenFrame& f : frames)
        EXPECT_EQ(offScreen(f), "") << "a second later";
    second.kill();
    second.waitForFinished();
}
#endif

// The live standings of a club race, closed at each heat's end and opened
// at the next one's start, open where they were each time.
TEST_F(WindowManagerTest, TheStandingsOpenWhereTheyWereAtEveryHeat)
{
    StartShown(0);
    TKVGlobals settings = KVGlobals();
    settings.StandingsLeft = 300;
    settings.StandingsTop = 200;
    for (int heat = 1; heat <= 4; ++heat) {
        TTimingSessionResultDialog standings(&Main());
        PlaceStandings(standings, settings);
        standings.show();
        KeepOnScreen(standings);
        QRect first;
        ASSERT_TRUE(WaitFramed(standings, &first)) << "heat " << heat;
        const QRect frame = SettledFrame(standings);
        EXPECT_EQ(frame.topLeft(), QPoint(300, 200)) << "heat " << heat << ": " << Text(frame);
        EXPECT_EQ(first.topLeft(), frame.topLeft()) << "heat " << heat << ": framed at " << Text(first);
        StoreStandingsPlace(standings, settings);
        standings.hide();
    }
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

// The track call's "Ready ?" box and the lap chart's legend are wide enough
// for their titles as the window manager draws them, in either language.
class TitleUnderWmTest : public WindowManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(TitleUnderWmTest, TheReadyBoxShowsItsTitleInFull)
{
    StartShown(GetParam());
    TTimingSessionDialog* session = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<TTimingSessionDialog*>(top))
            session = s;
    ASSERT_NE(session, nullptr);
    session->TranslateCaptions();
    session->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(session));
    QElapsedTimer waited;
    waited.start();
    QRect last;
    bool answered = false;
    // The box waits for its answer in a loop of its own: looked at, once
    // framed and still, on one of its passes, then answered.
    session->WaitForReady([&] {
        auto* box = session->findChild<QMessageBox*>(QStringLiteral("ReadyBox"));
        if (!box || answered)
            return;
        const QRect frame = box->frameGeometry();
        const bool still = box->isVisible() && frame != box->geometry() && frame == last;
        last = frame;
        if (!still && waited.elapsed() < 3000) {
            QThread::msleep(20);
            return;
        }
        answered = true;
        SaveScreenIfAsked(std::string("ReadyBox-") + (GetParam() == 0 ? "de" : "en"));
        // Its inside alone as wide as the title bar needs.
        EXPECT_GE(box->width(), TitleBarWidth(*box)) << box->windowTitle().toStdString();
        ClickAt(box->button(QMessageBox::Ok));
    });
    EXPECT_TRUE(answered);
    session->hide();
}

TEST_P(TitleUnderWmTest, TheLegendShowsItsTitleInFull)
{
    StartShown(GetParam());
    TLapTableLegendDialog legend(&Main());
    legend.DrawLegend({"A"}, {TColor{}});
    legend.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&legend));
    EXPECT_GE(legend.width(), TitleBarWidth(legend)) << legend.windowTitle().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, TitleUnderWmTest, ::testing::Values(0, 1));

} // namespace WindowManagerTest
} // namespace kv::test
