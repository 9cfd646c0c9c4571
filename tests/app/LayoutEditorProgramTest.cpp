// The layout editor in the running program: a user opens a track from the
// Tracks menu, builds a closed oval with the tool bar, undoes and redoes,
// leaves with OK and saves; the data file then holds the oval. With
// KV_SCREENSHOT_DIR set, the screen is saved in German and English.
#include "ShellFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cstdlib>
#include <functional>

#include "controls/FlatButton.h"
#include "controls/FlatListBox.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "library/ui/EditTrack.h"
#include "model/TrackSection.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "planner/ui/LayoutEditor.h"
#include "planner/ui/PartListDialog.h"
#include "planner/ui/ProEdDialog.h"
#include "shell/WindowSetups.h"
#include "shell/ui/MainForm.h"
#include "support/FormLayout.h"
#include "support/MainFormParts.h"
#include "support/RealInput.h"
#include "timing/ui/TimingWindowLayoutSetupDialog.h"
#include "timinghw/ui/ManageTimingDlg.h"

namespace kv::test {
namespace LayoutEditorProgramTest {

// Helpers that drive the running program through real mouse clicks on the main window, the editor
// and the dialogs they open.
class LayoutEditorProgramTest : public ShellFixture {
protected:
    TMainForm& Main() { return program->MainForm(); }
    // The editor is looked up among the main window's children on every call, with no pointer
    // kept. If none is found, the test records a failure.
    TLayoutEditor& Editor()
    {
        auto* e = Main().findChild<TLayoutEditor*>();
        EXPECT_NE(e, nullptr);
        return *e;
    }
    // Opens the menu by clicking its title in the menu bar, then clicks the item's centre, as a
    // user does. The assertion stops the second click from landing on a closed menu.
    void ClickMenu(QMenu* menu, QAction* item)
    {
        ClickAt(Main().menuBar(), Main().menuBar()->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(menu->isVisible());
        ClickAt(menu, menu->actionGeometry(item).center());
    }
    void Click(const char* button)
    {
        // Buttons are found by object name through the editor. A missing or disabled button fails
        // the test instead of taking a click that does nothing.
        QWidget* b = Editor().Button(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isEnabled()) << button;
        ClickAt(b);
    }
    // Picks the kind's entry in the piece list with the mouse.
    void Choose(const TTrackSection* kind)
    {
        QComboBox* combo = Editor().TLSectionsCombo;
        // Each combo entry carries a piece kind's address as its data, so the lookup matches by
        // pointer, not by name. A result of -1 (kind not listed) fails on the next line.
        const int i = combo->findData(QVariant::fromValue(reinterpret_cast<quintptr>(kind)));
        ASSERT_GE(i, 0) << kind->Name;
        ASSERT_TRUE(ChooseInCombo(combo, i));
        ASSERT_EQ(combo->currentIndex(), i);
    }
    // Adding uses the chosen kind, which stays chosen afterwards, so later bare clicks on TLAddBtn
    // add the same kind again.
    void AddPiece(const TTrackSection* kind)
    {
        Choose(kind);
        Click("TLAddBtn");
    }
    // Runs `act` on the next modal dialog, once it is up.
    void OnNextModal(std::function<void(QWidget*)> act)
    {
        // The timer has to be set up before the action that opens the dialog, because a modal
        // dialog blocks in its own event loop. The timer fires inside that loop. It is parented to
        // the main window, so it is destroyed with the window if no dialog ever appears.
        auto* poll = new QTimer(&Main());
        poll->setInterval(10);
        // The timer stops and is scheduled for deletion before `act` runs, so `act` runs once even
        // if it opens further dialogs. deleteLater is used because this code runs inside the
        // timer's own signal.
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            poll->stop();
            poll->deleteLater();
            act(modal);
        });
        poll->start();
    }
    // Runs `act` once a modal window of the class is up.
    void OnModalOf(const char* className, std::function<void(QWidget*)> act)
    {
        // Like OnNextModal, but a modal window of another class, such as a message box in between,
        // is passed over. The class name is compared with its namespace, for example
        // "kv::TManageTimingDlg", and the captured pointer must stay valid until the window shows.
        auto* poll = new QTimer(&Main());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act, className] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || std::string(modal->metaObject()->className()) != className)
                return;
            poll->stop();
            poll->deleteLater();
            act(modal);
        });
        poll->start();
    }
    void OpenFromTheTracksMenu()
    {
        // The handler is registered first, because the menu click below blocks in the track
        // dialog's loop. It selects the first track in the list and presses Edit.
        OnNextModal([](QWidget* w) {
            auto* dlg = qobject_cast<TEditTrack*>(w);
            ASSERT_NE(dlg, nullptr);
            ClickAt(dlg->TrackList->viewport(), dlg->TrackList->visualItemRect(dlg->TrackList->item(0)).center());
            ClickAt(dlg->EditBtn);
        });
        ClickMenu(MenuNamed(Main(), "TracksItem"), ItemNamed(Main(), "EditTrackItem"));
    }
    // Every text of the editor's controls, with the name of its control.
    std::vector<std::pair<std::string, QString>> EditorTexts()
    {
        // Collects the titles and named tool tips of all tool bars in the main window, and the
        // titles and item texts of the editor's four menus.
        std::vector<std::pair<std::string, QString>> texts;
        TLayoutEditor& e = Editor();
        for (QToolBar* bar : Main().findChildren<QToolBar*>()) {
            texts.emplace_back(bar->objectName().toStdString(), bar->windowTitle());
            for (QAction* a : bar->actions())
                if (!a->isSeparator() && !a->objectName().isEmpty() && !a->toolTip().isEmpty())
                    texts.emplace_back(a->objectName().toStdString(), a->toolTip());
        }
        for (QMenu* menu : {e.TLItems, e.TLPopup, e.TLPopupDrawingVisibility, e.TLPopupReplaceItem}) {
            if (menu != e.TLPopup)  // a popup has no title of its own
                texts.emplace_back(menu->objectName().toStdString(), menu->title());
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    texts.emplace_back(a->objectName().toStdString(), a->text());
        }
        return texts;
    }
    void ExpectCaptions(const char* language)
    {
        const auto texts = EditorTexts();
        // More than 100 texts are required, so a collection that misses whole tool bars or menus
        // fails instead of passing on a few entries.
        EXPECT_GT(texts.size(), 100u);
        for (const auto& [name, text] : texts) {
            const std::string t = text.toStdString();
            EXPECT_FALSE(text.trimmed().isEmpty()) << language << ": " << name;
            // A text containing "not found" counts as a missing translation.
            EXPECT_EQ(t.find("not found"), std::string::npos) << language << ": " << name << " " << t;
        }
        // Pending events are handled first, so LayoutFaults measures layouts that already hold the
        // retranslated texts.
        QApplication::processEvents();
        EXPECT_EQ(LayoutFaults(Main()), std::vector<std::string>{}) << language;
    }
    void Screenshot(const char* name)
    {
        // Without the environment variable no screenshot is taken. grabWindow(0) grabs the whole
        // screen, which is saved under the given file name in that directory.
        const char* dir = std::getenv("KV_SCREENSHOT_DIR");
        if (!dir)
            return;
        QApplication::processEvents();
        Main().screen()->grabWindow(0).save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
    }
    std::vector<std::string> Chain(const TTrack& t)
    {
        std::vector<std::string> names;
        // Sections are counted from 1 up to GetCount. A section whose kind is not found in the
        // track systems is listed as "?".
        for (int i = 1; i <= t.Layout.Track1().GetCount(); ++i) {
            const TTrackSection* k = t.Layout.Track1().GetSection(i)->GetTrackSection(TrackSystems());
            names.push_back(k ? k->Name : "?");
        }
        return names;
    }
};

// The first system's terminal, a straight as long, and its tightest 30
// degree curve: six curves turn half a circle.
struct OvalKinds {
    const TTrackSection* terminal = nullptr;
    const TTrackSection* straight = nullptr;
    const TTrackSection* curve = nullptr;
};

OvalKinds FindOvalKinds()
{
    // The terminal is found in a first pass because the second pass compares straights against its
    // Length. Any member stays null if the first system has no such piece, which the tests assert
    // against.
    OvalKinds k;
    std::vector<TTrackSection*> all;
    TrackSystems().GetSystem(0)->GetAllSections(all);
    for (const TTrackSection* s : all)
        if (!k.terminal && s->Kind == SectionKind::PowerTerminal)
            k.terminal = s;
    for (const TTrackSection* s : all) {
        if (!k.straight && k.terminal && s->Kind == SectionKind::Straight && s->Length == k.terminal->Length)
            k.straight = s;
        if (!k.curve && s->Kind == SectionKind::Curve && s->RadiusNumber == 1 && s->PiecesPer180 == 6)
            k.curve = s;
    }
    return k;
}

TEST_F(LayoutEditorProgramTest, AUserBuildsAnOvalUndoesRedoesAndKeepsIt)
{
    Start(QSize(1280, 900));
    // The new track is read back below as Tracks().Items(2).
    ASSERT_NE(Tracks().AddTrack("Oval", 2), nullptr);
    ASSERT_TRUE(ShowActive(&Main()));
    const OvalKinds k = FindOvalKinds();
    ASSERT_TRUE(k.terminal && k.straight && k.curve);

    OpenFromTheTracksMenu();
    TLayoutEditor& e = Editor();
    ASSERT_TRUE(e.IsOpen());
    EXPECT_TRUE(e.EditorPanel->isVisible());
    // While editing, the editor's menu is shown and the File menu is disabled.
    EXPECT_TRUE(MenuNamed(Main(), "TLItems")->menuAction()->isVisible());
    EXPECT_FALSE(MenuNamed(Main(), "FileItem")->menuAction()->isEnabled());
    EXPECT_EQ(Main().windowTitle(), QStringLiteral("Brevanta V11.3.1a Oval"));

    AddPiece(k.terminal);
    // A terminal, then six curves (half a circle), then a straight as long as the terminal, then
    // six more curves: fourteen pieces that close the loop.
    AddPiece(k.curve);
    for (int i = 0; i < 5; ++i)
        Click("TLAddBtn");
    AddPiece(k.straight);
    AddPiece(k.curve);
    for (int i = 0; i < 5; ++i)
        Click("TLAddBtn");
    const std::vector<std::string> oval{k.terminal->Name, k.curve->Name, k.curve->Name,    k.curve->Name,
                                        k.curve->Name,    k.curve->Name, k.curve->Name,    k.straight->Name,
                                        k.curve->Name,    k.curve->Name, k.curve->Name,    k.curve->Name,
                                        k.curve->Name,    k.curve->Name};
    EXPECT_EQ(Chain(Tracks().Items(2)), oval);
    // A "0 mm" difference means that the last piece meets the first exactly.
    EXPECT_EQ(e.TLDifLabel->text(), QStringLiteral("0 mm"));

    // The last piece undone (the question answered Yes) and done again.
    responder.Answer(ModalResult::Yes);
    Click("TLUndoBtn");
    // Undoing the last curve leaves 13 pieces, and the loop is open again, so the difference is no
    // longer zero.
    EXPECT_EQ(Tracks().Items(2).Layout.Track1().GetCount(), 13);
    EXPECT_NE(e.TLDifLabel->text(), QStringLiteral("0 mm"));
    Click("TLRedoBtn");
    EXPECT_EQ(Chain(Tracks().Items(2)), oval);
    // After the only undone step is redone, there is nothing left to redo.
    EXPECT_FALSE(e.Button(QStringLiteral("TLRedoBtn"))->isEnabled());

    // The caption checks and screenshots below run at this smaller window size.
    Main().resize(1000, 720);
    Screenshot("editor-de.png");
    ExpectCaptions("German");
    // English is chosen by its language id, which is turned into the catalogue's index.
    GMA().SetCurrentLanguage(GMA().IndexOfLanguageId(kEnglishLanguageId));
    Main().RetranslateAll();
    Screenshot("editor-en.png");
    ExpectCaptions("English");
    if (std::getenv("KV_SCREENSHOT_DIR")) {
        // The menu screenshot is taken only when screenshots are on. Escape then closes the menu
        // so that it does not take the next click.
        ClickAt(Main().menuBar(), Main().menuBar()->actionGeometry(MenuNamed(Main(), "TLItems")->menuAction()).center());
        Screenshot("editor-menu-en.png");
        PressKey(MenuNamed(Main(), "TLItems"), Qt::Key_Escape);
    }

    // OK: the loop closes, so only the question to keep the changes comes.
    responder.Answer(ModalResult::Yes);
    Click("TLOKBtn");
    EXPECT_FALSE(e.IsOpen());
    EXPECT_FALSE(e.EditorPanel->isVisible());
    EXPECT_TRUE(MenuNamed(Main(), "FileItem")->menuAction()->isEnabled());
    EXPECT_FALSE(MenuNamed(Main(), "TLItems")->menuAction()->isVisible());
    // The open-loop question would come as a warning, so finding no warning at all shows it was
    // skipped.
    for (const MessageRequest& m : responder.messages)
        EXPECT_NE(m.kind, TMsgDlgType::Warning) << m.text;
    EXPECT_EQ(responder.messages.back().text, GMA().GetMessage("Main", "KeepChanges"));
    EXPECT_TRUE(programShowsTrackManager);
    // trackManagerShown counts how often the track manager came up. OK brings it up exactly once.
    EXPECT_EQ(trackManagerShown, 1) << "OK shows the track manager again";

    // Saving, stopping and starting again reloads everything from the data file, so the checks
    // below read what was saved.
    ClickMenu(MenuNamed(Main(), "FileItem"), ItemNamed(Main(), "SaveDatFileItem"));
    EXPECT_EQ(responder.messages.back().text, GMA().GetMessage("Main", "FileSaved"));
    Stop();
    Start();
    ASSERT_EQ(Tracks().Count(), 2);
    EXPECT_EQ(Tracks().Items(2).Name, "Oval");
    EXPECT_EQ(Chain(Tracks().Items(2)), oval);
    // The first section, the terminal, powers both lanes after the reload.
    EXPECT_EQ(Tracks().Items(2).Layout.Track1().GetSection(1)->PowerTerminal, LaneCode::Both);
}

// A practice or race started from the Timing menu while a layout is edited
// ends the edit as OK does, without the question about the open loop and
// without the track manager after it; the set-up starts on the edited track.
TEST_F(LayoutEditorProgramTest, APracticeOrRaceCommandEndsTheEditAndStartsOnTheEditedTrack)
{
    Start(QSize(1280, 900));
    KVGlobals().ShowWizard = false;
    const OvalKinds k = FindOvalKinds();
    ASSERT_TRUE(k.terminal && k.curve);
    ASSERT_NE(Tracks().AddTrack("Oval", 2), nullptr);
    ASSERT_TRUE(ShowActive(&Main()));
    struct Command {
        QAction* item;
        const char* setup;
    };
    // Each command is paired with the class name its set-up dialog must have.
    for (const Command& c : {Command{ItemNamed(Main(), "TimingPracticeItem"), "kv::TTimingPracticeSetupDlg"},
                             Command{ItemNamed(Main(), "TimingSimpleRaceItem"), "kv::TTimingSimpleRaceDlg"}}) {
        SCOPED_TRACE(c.setup);
        OpenFromTheTracksMenu();
        ASSERT_TRUE(Editor().IsOpen());
        // The piece count before the edit, so that the check at the end can show the added curve
        // was kept.
        const int pieces = Tracks().Items(2).Layout.Track1().GetCount();
        // An open loop: OK by the user would ask about it.
        AddPiece(k.curve);
        // Messages from earlier passes are left out of the count below.
        const size_t messages = responder.messages.size();
        QString setupTrack;
        std::string setupClass;
        // Runs inside the set-up dialog's loop. It records the dialog's class and track, checks
        // that the edit already ended, and cancels so that the loop returns.
        OnNextModal([&](QWidget* w) {
            setupClass = w->metaObject()->className();
            if (auto* combo = w->findChild<QComboBox*>(QStringLiteral("TrackCombo")))
                setupTrack = combo->currentText();
            EXPECT_FALSE(Editor().IsOpen()) << "the edit ends before the set-up shows";
            if (auto* cancel = w->findChild<QPushButton*>(QStringLiteral("CancelBtn")))
                ClickAt(cancel);
        });
        // This answers the keep-changes question that ending the edit asks.
        responder.Answer(ModalResult::Yes);
        ClickMenu(MenuNamed(Main(), "TimingItem"), c.item);
        // Passes once no modal window is left, that is, once the set-up dialog has been cancelled.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }));
        EXPECT_EQ(setupClass, c.setup);
        EXPECT_FALSE(Editor().IsOpen());
        EXPECT_EQ(setupTrack, QStringLiteral("Oval"));
        // Only whether to keep the changes is asked, nothing about the open loop.
        ASSERT_EQ(responder.messages.size(), messages + 1);
        EXPECT_EQ(responder.messages.back().text, GMA().GetMessage("Main", "KeepChanges"));
        // Unlike OK, this way of ending the edit does not bring up the track manager.
        EXPECT_EQ(trackManagerShown, 0);
        EXPECT_FALSE(Main().RaceStartFlag());
        EXPECT_TRUE(MenuNamed(Main(), "FileItem")->menuAction()->isEnabled());
        EXPECT_EQ(Tracks().Items(2).Layout.Track1().GetCount(), pieces + 1) << "the changes are kept";
    }
}

// The timing options step aside while the layout editor runs over them
// (both in their own modal loops) and come back, still running, after it.
TEST_F(LayoutEditorProgramTest, TheTimingOptionsStepAsideForTheTimingWindowLayoutEditor)
{
    Start(QSize(1280, 900));
    ASSERT_TRUE(ShowActive(&Main()));
    bool optionsHidden = false;
    bool optionsBack = false;
    bool closed = false;
    // The options dialog first switches to the tab holding EditLayoutBtn so that the button can be
    // clicked. The editor's handler is registered before that click, because the click blocks in
    // the editor's own loop.
    OnModalOf("kv::TManageTimingDlg", [&](QWidget* w) {
        auto* options = static_cast<TManageTimingDlg*>(w);
        QTabWidget* pages = options->PageControl1;
        for (int i = 0; i < pages->count(); ++i)
            if (pages->widget(i)->isAncestorOf(options->EditLayoutBtn))
                ClickAt(pages->tabBar(), pages->tabBar()->tabRect(i).center());
        OnModalOf("kv::TTimingWindowLayoutSetupDialog", [&, options](QWidget* editor) {
            // Read while the editor's loop runs, that is, while the options are supposed to be
            // away.
            optionsHidden = !options->isVisible();
            ClickAt(static_cast<TTimingWindowLayoutSetupDialog*>(editor)->CloseBtn);
        });
        ClickAt(options->EditLayoutBtn);
        // Reached only after the editor's loop has returned. The options must be shown and be the
        // active modal window again.
        optionsBack = options->isVisible() && QApplication::activeModalWidget() == options;
        ClickAt(options->CloseBtn);
        closed = !options->isVisible();
    });
    ClickMenu(MenuNamed(Main(), "FileItem"), ItemNamed(Main(), "ManageTimingItem"));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(optionsHidden);
    EXPECT_TRUE(optionsBack);
    EXPECT_TRUE(closed);
}

TEST_F(LayoutEditorProgramTest, ClosingTheWindowWhileEditingOnlyCancelsTheEdit)
{
    Start();
    ASSERT_NE(Tracks().AddTrack("Oval", 2), nullptr);
    ASSERT_TRUE(ShowActive(&Main()));
    OpenFromTheTracksMenu();
    ASSERT_TRUE(Editor().IsOpen());
    // Closing is asked for while the editor is open. The window stays, and only the edit is
    // cancelled.
    Main().close();
    EXPECT_TRUE(Main().isVisible());
    EXPECT_FALSE(Editor().IsOpen());
    // The empty track is gone with the edit.
    EXPECT_EQ(Tracks().Count(), 1);
}

TEST_F(LayoutEditorProgramTest, ThePaletteAndPartsListComeBackWhereTheArrangementHasThem)
{
    Start(QSize(1280, 900));
    ASSERT_NE(Tracks().AddTrack("Oval", 2), nullptr);
    ASSERT_TRUE(ShowActive(&Main()));
    // An arrangement is current, and its fields set here decide where the palette and part list
    // appear when the edit begins.
    ASSERT_NE(WindowSetups().Current(), 0);
    TWindowSetup& setup = WindowSetups().Item(WindowSetups().Current());
    setup.PaletteVisible = true;
    setup.PaletteLeft = 700;
    setup.PaletteTop = 100;
    setup.PartListVisible = true;
    setup.PartListCurbs = false;
    setup.PartListWidth = 640;
    setup.PartListHeight = 320;
    auto* palette = Main().findChild<TProEdDialog*>();
    auto* parts = Main().findChild<TPartListDialog*>();
    ASSERT_TRUE(palette && parts);
    // Both windows exist before the edit, but the palette stays hidden until editing starts.
    EXPECT_FALSE(palette->isVisible());

    OpenFromTheTracksMenu();
    ASSERT_TRUE(Editor().IsOpen());
    EXPECT_TRUE(palette->isVisible());
    EXPECT_TRUE(parts->isVisible());
    EXPECT_FALSE(parts->CurbsCheck->isChecked());
    // The part list takes its size and curbs setting from the arrangement.
    EXPECT_EQ(parts->size(), QSize(640, 320));
    // Where the user leaves them is kept when the edit ends, and they go.
    parts->hide();
    Click("TLCancelBtn");
    EXPECT_FALSE(Editor().IsOpen());
    EXPECT_FALSE(palette->isVisible());
    EXPECT_TRUE(setup.PaletteVisible);
    EXPECT_FALSE(setup.PartListVisible);
    EXPECT_EQ(setup.PaletteLeft, palette->x());
    EXPECT_FALSE(setup.PartListCurbs);
}

} // namespace LayoutEditorProgramTest
} // namespace kv::test
