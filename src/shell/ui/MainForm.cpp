/*
 * Runs the main window: the home screen of main-function buttons, the menus built from the command
 * table, the window's place in the current arrangement, and the close sequence. Commands are
 * registered first and then turned into one QAction each. Menu items and home-screen buttons both
 * go through these actions, so the enabled state is checked in a single place. A hosted editor,
 * when set, can lock the menus, hide the home screen and add the edited track's name to the
 * caption. Closing asks about saving, stores the window's place and only then lets the window go.
 */
#include "shell/ui/MainForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>

#include "core/GMA.h"
#include "core/UserInterface.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GlobalizationDialog.h"
#include "core/ui/GuardedCall.h"
#include "model/EditedTrack.h"
#include "model/Tracks.h"
#include "shell/DatFile.h"
#include "shell/WindowSetups.h"
#include "shell/ui/HostedEditor.h"
#include "shell/ui/InfoDlg.h"
#include "shell/ui/LongLivedForms.h"
#include "shell/ui/MainFunctionDlg.h"
#include "shell/ui/MainFunctionPanel.h"

namespace kv {

namespace {

constexpr uint32_t kSaveQuestionButtons = MsgButtons::YesNoCancel | MsgButtons::Help;  // 0x40B

} // namespace

TMainForm::TMainForm(TCommandTable commands, std::string folder, TDatFile& dataFile, QWidget* parent)
    : QMainWindow(parent), m_commands(std::move(commands)), m_folder(std::move(folder)), m_dataFile(dataFile)
{
    setObjectName(QStringLiteral("MainForm"));
    // The home screen is the central widget and also the editor's client area.
    HomeScreen = new TMainFunctionPanel(this);
    HomeScreen->setObjectName(QStringLiteral("HomeScreen"));
    HomeScreen->setMinimumSize(kMinClientWidth, kMinClientHeight);
    // Watched for resizes, so a visible info dialog can be brought back to the front.
    HomeScreen->installEventFilter(this);
    HomeScreen->RunFunction = [this](uint8_t function) { RunMainFunction(function); };
    // A function without an action counts as enabled; RunMainFunction then does nothing for it.
    HomeScreen->IsFunctionEnabled = [this](uint8_t function) {
        QAction* a = FunctionAction(function);
        return !a || a->isEnabled();
    };
    HomeScreen->MakeRoom = [this](QSize needed) { MakeRoomForMainFunctions(needed); };
    setCentralWidget(HomeScreen);
    // Commands must be registered before BuildMenus, which reads the whole table to make the
    // actions.
    RegisterShellCommands();
    BuildMenus();
    SetMainCaption();
}

TMainForm::~TMainForm() = default;

int32_t TMainForm::EditedTrack() const
{
    // 0 stands for no track while there is no editor or it is closed; otherwise the editor's track
    // name is looked up in the track list.
    if (!m_editor || !m_editor->IsOpen())
        return 0;
    return Tracks().FindByName(m_editor->EditedTrackName());
}

void TMainForm::EndEditForSession()
{
    if (!m_editor)
        return;
    // Keeps the race-start flag set for exactly the length of ConfirmEdit, so the editor can see
    // that a race command ends the edit; the destructor clears it even if ConfirmEdit throws.
    struct TFlag {
        bool& flag;
        explicit TFlag(bool& f) : flag(f) { flag = true; }
        ~TFlag() { flag = false; }
    } raceStart(m_raceStartFlag);
    m_editor->ConfirmEdit();
}

void TMainForm::RegisterShellCommands()
{
    const auto own = [this](const char* name, const char* group, const char* key, bool ellipsis, int help,
                            uint8_t function, TMenuPlace place, void (TMainForm::*handler)()) {
        // An empty caption group tells TranslateCaptions to use the key text as it stands, as for
        // the language item.
        m_commands.Register({.Name = name,
                             .CaptionGroup = group ? group : "",
                             .CaptionKey = key,
                             .Ellipsis = ellipsis,
                             .HelpContext = help,
                             .Function = function,
                             .Place = place,
                             .Enabled = {},
                             .Run = [this, handler](QWidget&) { (this->*handler)(); }});
    };
    // Function numbers tie commands to home-screen buttons; 0 means the command has no button.
    own("SaveDatFileItem", "LapTableSaveDlg", "Save", false, 0, 4, {TMenu::File, 10},
        &TMainForm::SaveDatFileItemClick);
    own("MainFunctionsItem", "MainFunctionDialog", "MainMenuConfiguration", true, 0, 0, {TMenu::File, 20},
        &TMainForm::MainFunctionsItemClick);
    own("ChooseLanguageItem", nullptr, "Language / Sprache...", false, 0, kMainFunctionLanguage,
        {TMenu::File, 70, true}, &TMainForm::ChooseLanguageItemClick);
    own("ExitItem", "Main", "Quit", false, kHelpContextExit, 7, {TMenu::File, 80, true}, &TMainForm::ExitApp);
    own("InfoItem", "LapTableDlg", "Info", false, 0, 0, {TMenu::Help, 10}, &TMainForm::InfoItemClicked);
    own("HelpItem", "ChampionshipsDlg", "Help", false, kHelpContextContents, kMainFunctionHelp, {TMenu::Help, 20},
        &TMainForm::HepItemClicked);
}

void TMainForm::BuildMenus()
{
    QMenuBar* bar = menuBar();
    // Each menu refreshes the enabled states as it is about to open, so it always shows the
    // current state.
    auto makeMenu = [this, bar](QMenu* TMainForm::*member, const char* name) {
        QMenu* m = bar->addMenu(QString());
        m->setObjectName(QString::fromLatin1(name));
        m->installEventFilter(this);  // F1 on an item shows its help
        ConnectGuarded(m, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
        this->*member = m;
    };
    makeMenu(&TMainForm::FileItem, "FileItem");
    makeMenu(&TMainForm::TracksItem, "TracksItem");
    makeMenu(&TMainForm::ManageItem, "ManageItem");
    makeMenu(&TMainForm::TimingItem, "TimingItem");
    makeMenu(&TMainForm::TLItems, "TLItems");
    makeMenu(&TMainForm::Hilfe1, "Hilfe1");
    // This menu starts hidden; SetMainCaption adds the track name only while it is visible, and
    // ShowHomeScreen hides it again.
    TLItems->menuAction()->setVisible(false);
    const auto menuOf = [this](TMenu menu) -> QMenu* {
        switch (menu) {
        case TMenu::File: return FileItem;
        case TMenu::Tracks: return TracksItem;
        case TMenu::Manage: return ManageItem;
        case TMenu::Timing: return TimingItem;
        case TMenu::Help: return Hilfe1;
        case TMenu::None: break;
        }
        return nullptr;
    };

    // Menu by menu, each in rising rank; a command without a menu gets an
    // action all the same, for its main-function button.
    std::vector<const TCommand*> commands;
    for (const TCommand& c : m_commands.Commands())
        commands.push_back(&c);
    // A stable sort, so commands with the same menu and rank keep their order of registration.
    std::stable_sort(commands.begin(), commands.end(), [](const TCommand* a, const TCommand* b) {
        return std::pair(a->Place.Menu, a->Place.Rank) < std::pair(b->Place.Menu, b->Place.Rank);
    });
    for (const TCommand* c : commands) {
        QMenu* menu = menuOf(c->Place.Menu);
        if (menu && c->Place.SeparatorBefore)
            menu->addSeparator();
        // Commands without a menu get an action owned by the window, so their button can still
        // trigger it.
        QAction* a = menu ? menu->addAction(QString()) : new QAction(this);
        a->setObjectName(QString::fromStdString(c->Name));
        // The help context kept in the action is what F1 in eventFilter reads; 0 means no help.
        a->setData(c->HelpContext);
        a->setMenuRole(QAction::NoRole);
        // Only numbers from 1 up to the table size get a slot; larger ones are left without a
        // button action.
        if (c->Function != 0 && c->Function < m_functionActions.size())
            m_functionActions[c->Function] = a;
        // The action runs the command by name, and RunCommand checks the enabled state again at
        // that point.
        ConnectGuarded(a, &QAction::triggered, this, [this, name = c->Name] { RunCommand(name); });
        m_items.emplace_back(a, c);
    }
    UpdateCommandStates();
}

void TMainForm::UpdateCommandStates()
{
    for (const auto& [a, c] : m_items)
        a->setEnabled(TCommandTable::IsEnabled(*c));
}

void TMainForm::RunCommand(const std::string& name)
{
    const TCommand* c = m_commands.Find(name);
    // An unknown name or a disabled command does nothing.
    if (c && TCommandTable::IsEnabled(*c))
        c->Run(*this);
}

QAction* TMainForm::FunctionAction(uint8_t function) const
{
    return function < m_functionActions.size() ? m_functionActions[function] : nullptr;
}

void TMainForm::TranslateCaptions()
{
    FileItem->setTitle(Msg("GenericReportDlg", "File"));
    TracksItem->setTitle(Msg("EditTrackDlg", "Tracks"));
    ManageItem->setTitle(Msg("Main", "Manage"));
    TimingItem->setTitle(Msg("Main", "Timing"));
    Hilfe1->setTitle(Msg("ChampionshipsDlg", "Help"));
    for (const auto& [a, c] : m_items) {
        QString text;
        // Three caption sources: the key itself, a message with an ellipsis added, or a plain
        // message.
        if (c->CaptionGroup.empty())
            text = QString::fromStdString(c->CaptionKey);
        else if (c->Ellipsis)
            text = QString::fromStdString(GMA().GetMessageEllipsis(c->CaptionGroup, c->CaptionKey));
        else
            text = QString::fromStdString(GMA().GetMessage(c->CaptionGroup, c->CaptionKey));
        // A literal "&" would become an accelerator mark.
        a->setText(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
    if (m_editor)
        m_editor->TranslateCaptions();
    SetMainCaption();
}

void TMainForm::SetMainCaption()
{
    QString caption = QString::fromLatin1(kProductCaption);
    // The track name is added only while the editor's menu is shown and an editor is set.
    if (TLItems && TLItems->menuAction()->isVisible() && m_editor)
        caption += QLatin1Char(' ') + QString::fromStdString(m_editor->EditedTrackName());
    setWindowTitle(caption);
}

void TMainForm::ShowHomeScreen()
{
    if (m_editor)
        m_editor->HideControls();
    // Re-enables the menus LockOtherMenus turned off and hides the editor's menu.
    FileItem->menuAction()->setEnabled(true);
    TracksItem->menuAction()->setEnabled(true);
    ManageItem->menuAction()->setEnabled(true);
    TimingItem->menuAction()->setEnabled(true);
    TLItems->menuAction()->setVisible(false);
    HomeScreen->ShowAll();
    SetMainCaption();
}

QWidget& TMainForm::EditorArea()
{
    return *centralWidget();
}

void TMainForm::LockOtherMenus()
{
    FileItem->menuAction()->setEnabled(false);
    TracksItem->menuAction()->setEnabled(false);
    ManageItem->menuAction()->setEnabled(false);
    // The timing menu stays usable while the editor is shown.
    TimingItem->menuAction()->setEnabled(true);
}

void TMainForm::HideMainFunctions()
{
    HomeScreen->HideAll();
}

void TMainForm::StoreArrangement(const std::optional<TPaletteState>& palette,
                                 const std::optional<TPartListState>& partList)
{
    // No current arrangement means nothing is stored, as IEditorHost describes.
    if (WindowSetups().Current() == 0)
        return;
    TMainWindowState state = CurrentWindowState();
    state.Palette = palette;
    state.PartList = partList;
    WindowSetups().StoreMainFormLayout(state);
}

void TMainForm::RetranslateAll()
{
    // With the registry set, its routines re-caption every registered form in slot order; this
    // window's own captions and panel are redone only without it.
    if (m_forms) {
        m_forms->TranslateAll();
        return;
    }
    TranslateCaptions();
    BuildMainFunctionPanel();
}

void TMainForm::BuildMainFunctionPanel()
{
    // States are refreshed first, so the rebuilt buttons see the current enabled state.
    UpdateCommandStates();
    HomeScreen->Build();
    // While the layout editor is open its picture takes the buttons' place.
    if (m_editor && m_editor->IsOpen())
        HomeScreen->HideAll();
}

void TMainForm::MakeRoomForMainFunctions(QSize needed)
{
    // The request is never smaller than the minimum client size.
    QSize room = needed.expandedTo(QSize(kMinClientWidth, kMinClientHeight));
    const QScreen* s = screen();
    if (isVisible() && s) {
        // The frame, title and menu bar around the home screen stay on the screen too.
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        const int bar = menuBar()->isVisible() ? menuBar()->sizeHint().height() : 0;
        const QSize around(frame.left() + frame.right(), frame.top() + frame.bottom() + bar);
        // Capped so the window with its frame and menu bar fits the screen's free area, e.g.
        // 1280×1000 free, 16 px side frame and 39 + 22 px top and bottom give at most 1264×939.
        room = room.boundedTo(s->availableGeometry().size() - around)
                   .expandedTo(QSize(kMinClientWidth, kMinClientHeight));
    }
    // An unchanged minimum skips the relayout and the move.
    if (HomeScreen->minimumSize() == room)
        return;
    HomeScreen->setMinimumSize(room);
    if (!isVisible())
        return;
    // The window grows at once; a window that now reaches below the screen moves up.
    if (layout())
        layout()->activate();
    if (s) {
        const QRect avail = s->availableGeometry();
        const QRect frame = frameGeometry();
        // Clamps the frame into the free area; QRect's right() is left + width − 1, hence the + 1,
        // e.g. a 600 px frame on a screen 1280 px wide starts at 680 at most.
        if (frame.bottom() > avail.bottom() || frame.right() > avail.right())
            move(std::max(avail.left(), std::min(frame.left(), avail.right() - frame.width() + 1)),
                 std::max(avail.top(), std::min(frame.top(), avail.bottom() - frame.height() + 1)));
    }
}

void TMainForm::RunMainFunction(uint8_t function)
{
    QAction* a = FunctionAction(function);
    if (a && a->isEnabled())
        a->trigger();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == HomeScreen) {
        if (e->type() == QEvent::Resize) {
            // Brings a visible info dialog (such as the splash) back to the front after the home
            // screen resizes.
            QWidget* info = m_forms ? m_forms->Form(TFormSlot::InfoDlg) : nullptr;
            if (info && info->isVisible())
                info->activateWindow();
        }
        return QMainWindow::eventFilter(watched, e);
    }
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
            // F1 on a menu item with a help context shows that help and consumes the key; an item
            // without one lets the key pass on.
            if (QAction* a = menu->activeAction(); a && a->data().toInt() != 0) {
                const int context = a->data().toInt();
                GuardedCall([context] { Help().ShowHelp(context); });
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// --- Window arrangement ----------------------------------------------------

void TMainForm::ApplyWindowSetup(const TWindowSetup& setup)
{
    // The stored size is the outer frame; the frame's own width is known
    // only once the window is on the screen.
    const QRect frame = frameGeometry();
    // Before the window is shown both rects are equal, so dw and dh are 0 and the client gets the
    // whole stored size; FitFrameToAppliedSize corrects that later.
    const QRect inner = geometry();
    const int dw = frame.width() - inner.width();
    const int dh = frame.height() - inner.height();
    // E.g. 573×432 stored with a 16×39 frame gives a 557×393 client; at least 1×1.
    resize(std::max(1, setup.MainWidth - dw), std::max(1, setup.MainHeight - dh));
    move(setup.MainLeft, setup.MainTop);
    // Remembered so the outer size can be fitted again once the real frame is known.
    m_appliedOuter = QSize(setup.MainWidth, setup.MainHeight);
}

void TMainForm::FitFrameToAppliedSize()
{
    // Does nothing before an arrangement has been applied or while the window is hidden.
    if (!m_appliedOuter.isValid() || !isVisible())
        return;
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const QSize client(m_appliedOuter.width() - (frame.width() - inner.width()),
                       m_appliedOuter.height() - (frame.height() - inner.height()));
    if (client != size() && client.width() > 0 && client.height() > 0)
        resize(client);
}

TMainWindowState TMainForm::CurrentWindowState() const
{
    TMainWindowState s;
    // The outer frame is stored, matching how ApplyWindowSetup reads the size.
    const QRect frame = frameGeometry();
    s.Left = frame.left();
    s.Top = frame.top();
    s.Width = frame.width();
    s.Height = frame.height();
    // The editor's tool bars keep their stored places.
    if (WindowSetups().Current() != 0)
        s.Toolbars = WindowSetups().CurrentSetup().Toolbars;
    return s;
}

// --- Close -------------------------------------------------------------------

bool TMainForm::ExitKorvane()
{
    // An open editor is cancelled first and the close is refused; the next close request goes on
    // from here.
    if (m_editor && m_editor->IsOpen()) {
        m_editor->CancelEdit();
        return false;
    }
    // The window's place is stored before the question, so a Yes saves it with the rest.
    if (WindowSetups().Current() != 0)
        WindowSetups().StoreMainFormLayout(CurrentWindowState());
    const int answer = ShowMessage(GMA().GetMessage("Main", "SaveChanges"), TMsgDlgType::Confirmation,
                                   kSaveQuestionButtons, kHelpContextExit);
    // Only Yes with a good save, or No, lets the close go on; Cancel and any other answer keep the
    // window open.
    if (answer == ModalResult::Yes) {
        // A failed save keeps the program open, so nothing is lost.
        if (!m_dataFile.WriteAndReport())
            return false;
    } else if (answer != ModalResult::No) {
        return false;
    }
    // The owner learns of the close only after every check has passed.
    if (m_owner)
        m_owner->CloseGoesAhead();
    return true;
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    bool mayClose = false;
    // A failure inside ExitKorvane leaves mayClose false, so the window stays open.
    GuardedCall([this, &mayClose] { mayClose = ExitKorvane(); });
    if (mayClose) {
        e->accept();
        // Emitted only for an accepted close.
        emit closedForGood();
    } else {
        e->ignore();
    }
}

// --- Commands ------------------------------------------------------------------

void TMainForm::SaveDatFileItemClick()
{
    if (m_dataFile.WriteAndReport())
        ShowMessage(GMA().GetMessage("Main", "FileSaved"), TMsgDlgType::Information, MsgButtons::OK);
}

void TMainForm::MainFunctionsItemClick()
{
    {
        // The dialog is scoped so it is gone before the panel is rebuilt from the new
        // configuration.
        TMainFunctionDlg dlg(this);
        RunModal(dlg);
    }
    BuildMainFunctionPanel();
}

void TMainForm::ChooseLanguageItemClick()
{
    bool applied = false;
    // A language dialog handed in from outside takes precedence over the default dialog on the
    // program folder.
    if (m_languageDialog) {
        applied = m_languageDialog->Run(*this);
    } else {
        TGlobalizationDialog dlg(m_folder, this);
        applied = RunModal(dlg) == QDialog::Accepted;
    }
    // Captions are redone only when the dialog reports that a language was applied.
    if (applied)
        RetranslateAll();
}

void TMainForm::ExitApp()
{
    // Goes through closeEvent, so the menu item runs the same save question and checks as closing
    // the window.
    close();
}

void TMainForm::InfoItemClicked()
{
    QWidget* info = m_forms ? m_forms->Form(TFormSlot::InfoDlg) : nullptr;
    // The registered dialog is reused and hidden first, so a still-visible splash is shown again
    // as a modal box; without one a temporary box is made.
    if (auto* dlg = qobject_cast<TInfoDlgDlg*>(info)) {
        dlg->hide();
        RunModal(*dlg);
    } else {
        TInfoDlgDlg box(this);
        RunModal(box);
    }
}

void TMainForm::HepItemClicked()
{
    Help().ShowHelp(kHelpContextContents);
}

} // namespace kv
