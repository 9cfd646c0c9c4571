/*
 * Builds and runs the program's main window: a menu bar made from one table of entries, and a home
 * screen that shows the configured main functions as button-and-label pairs. Each main function is
 * a number that maps to a menu action. A button click, a label click and the menu item therefore
 * all end in the same action trigger, and a disabled action greys its pair. The panel is rebuilt
 * from MainFunctionDefs, laid out again on every home-screen resize, and highlighted through an
 * event filter that also serves F1 help on menus. Closing goes through ExitKorvane, which may
 * cancel an open layout edit or ask whether to save the data file first.
 */
#include "app/ui/MainForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

#include "app/DatFile.h"
#include "app/MainFunctionDefs.h"
#include "app/ProgramFolder.h"
#include "app/WindowSetups.h"
#include "app/ui/InfoDlg.h"
#include "app/ui/LongLivedForms.h"
#include "app/ui/MainFunctionDlg.h"
#include "controls/HemisphereButton.h"
#include "core/GMA.h"
#include "core/MyMath.h"
#include "core/UserInterface.h"
#include "core/ui/GlobalizationDialog.h"
#include "core/ui/GuardedCall.h"
#include "masterdata/ui/CategoriesDialogs.h"
#include "masterdata/ui/ManageCarsDlg.h"
#include "masterdata/ui/ManagePartsDlg.h"
#include "masterdata/ui/MaterialDialogs.h"
#include "masterdata/ui/ModalRunner.h"
#include "masterdata/ui/PlaceEditors.h"
#include "model/Tracks.h"
#include "results/ui/ChampionshipsDialog.h"
#include "results/ui/FastLapsDialog.h"
#include "results/ui/TimingResultViewerDlg.h"

namespace kv {

namespace {

// The quit question offers Yes, No and Cancel, plus a Help button.
constexpr uint32_t kSaveQuestionButtons = MsgButtons::YesNoCancel | MsgButtons::Help;  // 0x40B

// Looks up a translated text by group and key in the message table; fromStdString reads the bytes
// as UTF-8.
QString Msg(const char* group, const char* key)
{
    return QString::fromStdString(GMA().GetMessage(group, key));
}

// Builds an opaque QColor from the red, green and blue parts that RedOfColor, GreenOfColor and
// BlueOfColor take from the stored value.
QColor ColorOf(int32_t c)
{
    const auto v = static_cast<TColor>(c);
    return QColor(RedOfColor(v), GreenOfColor(v), BlueOfColor(v));
}

// The dialog commands: made for the one showing, shown modally, freed.
template <typename TDialog>
void RunDialog(QWidget* owner)
{
    // The dialog lives on the stack, so it is destroyed as soon as RunModal returns.
    TDialog dlg(owner);
    RunModal(dlg);
}

} // namespace

// One menu item: where it is kept, its caption, help context, the command it
// runs (nullptr while its dialog is not part of the program: the item is
// then disabled) and the main function that runs the same command.
struct TMainForm::MenuEntry {
    // Member that receives the created action, so the table can fill named fields such as
    // ExitItem.
    QAction* TMainForm::*action;
    // Member naming the menu the item goes into; BuildMenus creates all menus before its loop
    // reads this.
    QMenu* TMainForm::*menu;
    const char* name;
    const char* group;  // nullptr: `key` is the caption itself
    const char* key;
    // True takes the caption through GetMessageEllipsis instead of GetMessage.
    bool ellipsis;
    // Stored as the action's data; 0 means F1 on the item shows no help.
    int helpContext;
    void (TMainForm::*handler)();
    // Main-function number that indexes m_functionActions; 0 means no main function reaches this
    // item.
    uint8_t function;
};

// The home screen is the central widget, and this window filters its resize, mouse-move and leave
// events; mouse tracking delivers moves without a pressed button.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    HomeScreen = new QWidget(this);
    HomeScreen->setObjectName(QStringLiteral("HomeScreen"));
    HomeScreen->setMinimumSize(kMinClientWidth, kMinClientHeight);
    HomeScreen->setMouseTracking(true);
    HomeScreen->installEventFilter(this);
    setCentralWidget(HomeScreen);
    // Item captions stay empty until TranslateCaptions runs.
    BuildMenus();
    SetMainCaption();
}

TMainForm::~TMainForm() = default;

void TMainForm::BuildMenus()
{
    // Every menu item, grouped by menu; within each menu the items appear in the order listed
    // here.
    const std::vector<MenuEntry> entries{
        {&TMainForm::SaveDatFileItem, &TMainForm::FileItem, "SaveDatFileItem", "LapTableSaveDlg", "Save", false, 0,
         &TMainForm::SaveDatFileItemClick, 4},
        {&TMainForm::MainFunctionsItem, &TMainForm::FileItem, "MainFunctionsItem", "MainFunctionDialog",
         "MainMenuConfiguration", true, 0, &TMainForm::MainFunctionsItemClick, 0},
        {&TMainForm::ColorsItem, &TMainForm::FileItem, "ColorsItem", "Main", "Colors", true, 0, nullptr, 0},
        {&TMainForm::ManageGlobalsItem, &TMainForm::FileItem, "ManageGlobalsItem", "Main", "GeneralOptions", true,
         21010, nullptr, 5},
        {&TMainForm::ManageTimingItem, &TMainForm::FileItem, "ManageTimingItem", "Main", "TimingOptions", true, 21030,
         nullptr, 6},
        {&TMainForm::BasicDataUsageItem, &TMainForm::FileItem, "BasicDataUsageItem", "BasicDataUsageDialog",
         "BasicDataUsage", true, 0, &TMainForm::BasicDataUsageItemClick, 0},
        {&TMainForm::ChooseLanguageItem, &TMainForm::FileItem, "ChooseLanguageItem", nullptr, "Language / Sprache...",
         false, 0, &TMainForm::ChooseLanguageItemClick, 1},
        {&TMainForm::ExitItem, &TMainForm::FileItem, "ExitItem", "Main", "Quit", false, kHelpContextExit,
         &TMainForm::ExitApp, 7},
        {&TMainForm::EditTrackItem, &TMainForm::TracksItem, "EditTrackItem", "Main", "TrackEditor", true, 22020,
         nullptr, 8},
        {&TMainForm::SaveTrackLib, &TMainForm::TracksItem, "SaveTrackLib", "Main", "SaveTrackLib", true, 22030,
         nullptr, 0},
        {&TMainForm::SaveTrackLibBatch, &TMainForm::TracksItem, "SaveTrackLibBatch", "Main", "BatchSaveTrackLibs",
         true, 24060, nullptr, 0},
        {&TMainForm::ManageSystemsItem, &TMainForm::ManageItem, "ManageSystemsItem", "Main", "TrackSystems", true,
         23010, nullptr, 9},
        {&TMainForm::ManageSectionCountItem, &TMainForm::ManageItem, "ManageSectionCountItem", "SectionCountDialog",
         "SectionAvailable", true, 0, nullptr, 0},
        {&TMainForm::ManageSectionStylesItem, &TMainForm::ManageItem, "ManageSectionStylesItem", "Main",
         "SectionStyles", true, 0, nullptr, 0},
        {&TMainForm::ManageCarsItem, &TMainForm::ManageItem, "ManageCarsItem", "Main", "Cars", true, 23030,
         &TMainForm::ManageCarsClicked, 10},
        {&TMainForm::ManageCarTypesItem, &TMainForm::ManageItem, "ManageCarTypesItem", "Main", "CarTypes", true,
         23030, &TMainForm::ManageCarTypesItemClick, 11},
        {&TMainForm::ManageDriversItem, &TMainForm::ManageItem, "ManageDriversItem", "Main", "Drivers", true, 23040,
         &TMainForm::ManageDriversClicked, 12},
        {&TMainForm::ManageMagnetsItem, &TMainForm::ManageItem, "ManageMagnetsItem", "Main", "Magnets", true, 23050,
         &TMainForm::ManageMagnetsClicked, 13},
        {&TMainForm::ManageWeightsItem, &TMainForm::ManageItem, "ManageWeightsItem", "Main", "TrimWeights", true, 0,
         &TMainForm::ManageWeightsItemClick, 14},
        {&TMainForm::ManageVoltagesItem, &TMainForm::ManageItem, "ManageVoltagesItem", "Main", "Voltages", true,
         23060, &TMainForm::ManageVoltageClicked, 15},
        {&TMainForm::ManageTyresItem, &TMainForm::ManageItem, "ManageTyresItem", "FastLapsDlg", "Tyres", true, 23080,
         &TMainForm::ManageTyresItemClick, 16},
        {&TMainForm::ManageControllersItem, &TMainForm::ManageItem, "ManageControllersItem", "Main", "Controllers",
         true, 23090, &TMainForm::ManageControllersItemClick, 17},
        {&TMainForm::ManageGearsItem, &TMainForm::ManageItem, "ManageGearsItem", "Main", "GearRatios", true, 23100,
         &TMainForm::ManageGearsItemClick, 18},
        {&TMainForm::ManagePartsItem, &TMainForm::ManageItem, "ManagePartsItem", "Main", "SpareParts", true, 0,
         &TMainForm::ManagePartsClicked, 19},
        {&TMainForm::TimingPracticeItem, &TMainForm::TimingItem, "TimingPracticeItem", "FastLapsDlg", "Practice", true,
         25010, nullptr, 20},
        {&TMainForm::TimingSimpleRaceItem, &TMainForm::TimingItem, "TimingSimpleRaceItem", "ChampionshipsDlg",
         "SimpleRace", true, 25020, nullptr, 21},
        {&TMainForm::KORaceItem, &TMainForm::TimingItem, "KORaceItem", "ChampionshipsDlg", "EliminationRace", true,
         25050, nullptr, 22},
        {&TMainForm::ClubRaceItem, &TMainForm::TimingItem, "ClubRaceItem", "ChampionshipsDlg", "Clubrace", true,
         25070, nullptr, 23},
        {&TMainForm::ChampionshipsItem, &TMainForm::TimingItem, "ChampionshipsItem", "ChampionshipsDlg", "Caption",
         true, 25060, &TMainForm::ChampionshipsItemClick, 24},
        {&TMainForm::FastLapsItem, &TMainForm::TimingItem, "FastLapsItem", "EditTrackDlg", "FastestLaps", true,
         0, &TMainForm::FastLapsItemClick, 25},
        {&TMainForm::EventsItem, &TMainForm::TimingItem, "EventsItem", "EditTrackDlg", "Results", true,
         0, &TMainForm::EventsItemClick, 26},
        {&TMainForm::LapTablesItem, &TMainForm::TimingItem, "LapTablesItem", "EditTrackDlg", "LapTables", true, 0,
         nullptr, 27},
        {&TMainForm::InfoItem, &TMainForm::Hilfe1, "InfoItem", "LapTableDlg", "Info", false, 0,
         &TMainForm::InfoItemClicked, 0},
        {&TMainForm::HelpItem, &TMainForm::Hilfe1, "HelpItem", "ChampionshipsDlg", "Help", false,
         kHelpContextContents, &TMainForm::HepItemClicked, 2},
    };
    // Kept so TranslateCaptions can caption the same items again after a language change.
    m_menuEntries = entries;

    QMenuBar* bar = menuBar();
    // Creates an untitled menu on the bar, stores it in the given member and routes its events
    // through this window's filter.
    auto makeMenu = [this, bar](QMenu* TMainForm::*member, const char* name) {
        QMenu* m = bar->addMenu(QString());
        m->setObjectName(QString::fromLatin1(name));
        m->installEventFilter(this);  // F1 on an item shows its help
        this->*member = m;
    };
    makeMenu(&TMainForm::FileItem, "FileItem");
    makeMenu(&TMainForm::TracksItem, "TracksItem");
    makeMenu(&TMainForm::ManageItem, "ManageItem");
    makeMenu(&TMainForm::TimingItem, "TimingItem");
    makeMenu(&TMainForm::TLItems, "TLItems");
    makeMenu(&TMainForm::Hilfe1, "Hilfe1");
    // The editor's menu stays hidden until the layout editor shows it; ShowHomeScreen hides it
    // again.
    TLItems->menuAction()->setVisible(false);

    for (const MenuEntry& e : m_menuEntries) {
        QMenu* menu = this->*e.menu;
        // A separator before each of these items groups its menu.
        if (e.action == &TMainForm::ExitItem || e.action == &TMainForm::ManageCarsItem ||
            e.action == &TMainForm::ChampionshipsItem || e.action == &TMainForm::ChooseLanguageItem)
            menu->addSeparator();
        // Empty text for now; TranslateCaptions sets it.
        QAction* a = menu->addAction(QString());
        a->setObjectName(QString::fromLatin1(e.name));
        // The help context rides on the action so the F1 filter can read it from whichever item is
        // active.
        a->setData(e.helpContext);
        this->*e.action = a;
        if (e.handler) {
            const auto handler = e.handler;
            connect(a, &QAction::triggered, this, [this, handler] { GuardedCall([this, handler] { (this->*handler)(); }); });
        } else {
            // An item with no handler stays disabled, and SetMainFunctionLabels then greys its
            // main-function pair too.
            a->setEnabled(false);
        }
        // Function numbers in the table are unique (3 is unused), so each slot gets at most one
        // action.
        if (e.function)
            m_functionActions[e.function] = a;
    }
    // NoRole stops Qt from moving the item into a platform application menu because of its text.
    ExitItem->setMenuRole(QAction::NoRole);
}

// Numbers beyond the table give nullptr.
QAction* TMainForm::FunctionAction(uint8_t function) const
{
    return function < m_functionActions.size() ? m_functionActions[function] : nullptr;
}

void TMainForm::TranslateCaptions()
{
    // Menu titles come from fixed message keys rather than from the entry table.
    FileItem->setTitle(Msg("GenericReportDlg", "File"));
    TracksItem->setTitle(Msg("EditTrackDlg", "Tracks"));
    ManageItem->setTitle(Msg("Main", "Manage"));
    TimingItem->setTitle(Msg("Main", "Timing"));
    Hilfe1->setTitle(Msg("ChampionshipsDlg", "Help"));
    for (const MenuEntry& e : m_menuEntries) {
        QString text;
        // With no group the key itself is the caption, shown unchanged in every language, as with
        // the language item.
        if (!e.group)
            text = QString::fromLatin1(e.key);
        else if (e.ellipsis)
            text = QString::fromStdString(GMA().GetMessageEllipsis(e.group, e.key));
        else
            text = Msg(e.group, e.key);
        // A literal "&" would become an accelerator mark.
        (this->*e.action)->setText(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
    // The window title is rebuilt along with the texts.
    SetMainCaption();
}

void TMainForm::SetMainCaption()
{
    // The product name, followed by the edited track's name while the editor menu is visible and
    // the editor has set its hook.
    QString caption = QString::fromLatin1(kProductCaption);
    if (TLItems && TLItems->menuAction()->isVisible() && EditedTrackName)
        caption += QLatin1Char(' ') + QString::fromStdString(EditedTrackName());
    setWindowTitle(caption);
}

void TMainForm::ShowHomeScreen()
{
    // The editor hides its own controls first; the four main menus are then enabled again and the
    // editor menu hidden.
    if (HideLayoutEditor)
        HideLayoutEditor();
    FileItem->menuAction()->setEnabled(true);
    TracksItem->menuAction()->setEnabled(true);
    ManageItem->menuAction()->setEnabled(true);
    TimingItem->menuAction()->setEnabled(true);
    TLItems->menuAction()->setVisible(false);
    ShowMainFunctions();
    SetMainCaption();
}

void TMainForm::RetranslateAll()
{
    // When the long-lived forms are attached, TranslateAll handles retranslation and this window's
    // own two steps are skipped.
    if (m_forms) {
        m_forms->TranslateAll();
        return;
    }
    TranslateCaptions();
    BuildMainFunctionPanel();
}

// --- Main-function panel ---------------------------------------------------

void TMainForm::FreeMainFunctionPanel()
{
    // The click that asked for a new panel may still be running in one of
    // these buttons: they go once control is back in the event loop.
    for (THemisphereButton* b : m_buttons)
        if (b) {
            b->hide();
            b->deleteLater();
        }
    for (QLabel* l : m_labels)
        if (l) {
            l->hide();
            l->deleteLater();
        }
    m_buttons.clear();
    m_labels.clear();
    // No pair is lit once the panel is gone.
    m_highlighted = 0;
}

// Rebuilds the panel from the definitions. Entry i gets MainFunctionButton<i> and
// MainFunctionLabel<i>, and m_buttons and m_labels hold one slot per entry, nullptr for a
// separator, so index i-1 always belongs to entry i.
void TMainForm::BuildMainFunctionPanel()
{
    TMainFunctionDefs& defs = MainFunctionDefs();
    defs.RefreshNames();
    FreeMainFunctionPanel();
    QFont font(QString::fromStdString(defs.FontName));
    // Sizes below 1 are raised to 1, since QFont does not accept a point size of 0 or less.
    font.setPointSize(std::max<int>(1, defs.FontSize));
    for (int32_t i = 1; i <= defs.Count(); ++i) {
        const uint8_t fn = defs.FunctionOf(i);
        // A separator has no widgets, but LayoutMainFunctions still adds its RowSpacing.
        if (fn == kMainFunctionSeparator) {
            m_buttons.push_back(nullptr);
            m_labels.push_back(nullptr);
            continue;
        }
        auto* b = new THemisphereButton(HomeScreen);
        b->setObjectName(QStringLiteral("MainFunctionButton%1").arg(i));
        b->SetBevelInner(hbLowered);
        b->SetBevelOuter(hbRaised);
        b->resize(defs.ButtonSize, defs.ButtonSize);
        b->SetTag(i);
        b->SetFaceColor(ColorOf(defs.ColorOf(i)));
        b->setMouseTracking(true);
        b->installEventFilter(this);
        // The click passes the entry number, not the function; the function is looked up in the
        // definitions when the click runs.
        connect(b, &THemisphereButton::clicked, this, [this, i] { GuardedCall([this, i] { RunMainFunctionEntry(i); }); });
        auto* l = new QLabel(HomeScreen);
        l->setObjectName(QStringLiteral("MainFunctionLabel%1").arg(i));
        l->setFont(font);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        // kvEntry lets the event filter map a watched widget back to its entry.
        l->setProperty("kvEntry", i);
        b->setProperty("kvEntry", i);
        m_buttons.push_back(b);
        m_labels.push_back(l);
    }
    // Labels get their text and size before the layout, because the layout uses their widths.
    SetMainFunctionLabels();
    LayoutMainFunctions();
    ShowMainFunctions();
}

void TMainForm::SetMainFunctionLabels()
{
    TMainFunctionDefs& defs = MainFunctionDefs();
    for (size_t k = 0; k < m_labels.size(); ++k) {
        QLabel* l = m_labels[k];
        if (!l)
            continue;
        // Slots count from 0, entries from 1.
        const int entry = static_cast<int>(k) + 1;
        l->setText(QString::fromStdString(defs.NameOfEntry(entry)));
        l->adjustSize();
        // A command not in the program yet shows its button greyed.
        QAction* a = FunctionAction(defs.FunctionOf(entry));
        // The pair is greyed only when an action exists and is disabled; a number with no action
        // stays usable, and clicking it does nothing because RunMainFunction finds no action.
        const bool enabled = !a || a->isEnabled();
        l->setEnabled(enabled);
        m_buttons[k]->setEnabled(enabled);
    }
}

// All entries except the last two form a column centred on the widest pair, each row RowSpacing
// below the one before. Of the last two pairs, the first sits in the bottom-left corner and the
// second in the bottom-right. E.g. five entries with spacing 10 and pairs 30 high put entries 1 to
// 3 at y 10, 50 and 90, and entries 4 and 5 at the bottom inset.
void TMainForm::LayoutMainFunctions()
{
    if (m_buttons.empty())
        return;
    const TMainFunctionDefs& defs = MainFunctionDefs();
    const int count = static_cast<int>(m_buttons.size());
    auto pairWidth = [this](int i) {
        return m_buttons[i - 1]->width() + kMainFunctionLabelGap + m_labels[i - 1]->width();
    };
    auto pairHeight = [this](int i) { return std::max(m_buttons[i - 1]->height(), m_labels[i - 1]->height()); };
    // Widest pair of all entries, corner pairs included, measured without kMainFunctionLabelGap.
    int wMax = 0;
    for (int k = 0; k < count; ++k)
        if (m_buttons[k])
            wMax = std::max(wMax, m_buttons[k]->width() + m_labels[k]->width());

    // The room the column and the corner pairs need, so that no button
    // lies over the corner row or below the window's edge.
    int columnBottom = 0;
    int cornerHeight = 0;
    int cornerWidth = kMainFunctionCornerInset;
    for (int i = 1; i <= count; ++i) {
        // Each column row, separators included, adds RowSpacing; the two corner entries add none.
        if (i < count - 1)
            columnBottom += defs.RowSpacing;
        if (!m_buttons[i - 1])
            continue;
        // The last two entries share the corner row, so its height is their taller pair and its
        // width is both pairs plus three insets.
        if (i >= count - 1) {
            cornerHeight = std::max(cornerHeight, pairHeight(i));
            cornerWidth += pairWidth(i) + kMainFunctionCornerInset;
        } else {
            columnBottom += pairHeight(i);
        }
    }
    // E.g. with wMax 200 and an inset of 8, the width needed is 216 unless the corner row is
    // wider.
    MakeRoomForMainFunctions(
        QSize(std::max(wMax + 2 * kMainFunctionCornerInset, cornerWidth),
              columnBottom + kMainFunctionCornerGap + cornerHeight + kMainFunctionBottomInset));

    const int clientWidth = HomeScreen->width();
    const int clientHeight = HomeScreen->height();
    // Half of the spare width is the column's left edge: a client 600 wide with wMax 200 puts
    // every column pair at x 200.
    const int free = clientWidth - wMax;
    int y = 0;
    for (int i = 1; i <= count; ++i) {
        y += defs.RowSpacing;
        THemisphereButton* b = m_buttons[i - 1];
        QLabel* l = m_labels[i - 1];
        if (!b)
            continue;
        const int w = pairWidth(i);
        const int h = pairHeight(i);
        int top = y;
        int left = free / 2;
        if (i >= count - 1) {
            // Corner pairs ignore y and sit on the bottom inset; a lower pair would end at the
            // bottom, a higher one at the window's edges.
            top = clientHeight - kMainFunctionBottomInset - h;
            left = i == count - 1 ? kMainFunctionCornerInset : clientWidth - w - kMainFunctionCornerInset;
        }
        b->move(left, top);
        // The label is centred vertically on the button; a label taller than the button gets a
        // negative offset.
        l->move(left + b->width() + kMainFunctionLabelGap, top + (b->height() - l->height()) / 2);
        y += h;
    }
}

// Sets the home screen's minimum size to what the panel needs, never below the minimum client
// size. On a visible window the minimum is also capped so that the frame, title and menu bar still
// fit in the screen's available area.
void TMainForm::MakeRoomForMainFunctions(QSize needed)
{
    QSize room = needed.expandedTo(QSize(kMinClientWidth, kMinClientHeight));
    const QScreen* s = screen();
    if (isVisible() && s) {
        // The frame, title and menu bar around the home screen stay on the screen too.
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        const int bar = menuBar()->isVisible() ? menuBar()->sizeHint().height() : 0;
        const QSize around(frame.left() + frame.right(), frame.top() + frame.bottom() + bar);
        room = room.boundedTo(s->availableGeometry().size() - around)
                   .expandedTo(QSize(kMinClientWidth, kMinClientHeight));
    }
    // An unchanged minimum returns here, so a layout run from the Resize filter does not set it
    // again.
    if (HomeScreen->minimumSize() == room)
        return;
    HomeScreen->setMinimumSize(room);
    // A hidden window keeps only the new minimum, which takes effect when it is shown.
    if (!isVisible())
        return;
    // The window grows at once; a window that now reaches below the screen moves up.
    if (layout())
        layout()->activate();
    if (s) {
        const QRect avail = s->availableGeometry();
        const QRect frame = frameGeometry();
        // Moves the frame so its right and bottom edges fall inside the available area, but never
        // past its left or top edge. E.g. an available bottom of 1079 with a frame 500 high at top
        // 700 gives a new top of 580.
        if (frame.bottom() > avail.bottom() || frame.right() > avail.right())
            move(std::max(avail.left(), std::min(frame.left(), avail.right() - frame.width() + 1)),
                 std::max(avail.top(), std::min(frame.top(), avail.bottom() - frame.height() + 1)));
    }
}

void TMainForm::ShowMainFunctions()
{
    for (size_t k = 0; k < m_buttons.size(); ++k)
        if (m_buttons[k]) {
            m_buttons[k]->show();
            m_labels[k]->show();
        }
}

void TMainForm::HideMainFunctions()
{
    for (size_t k = 0; k < m_buttons.size(); ++k)
        if (m_buttons[k]) {
            m_buttons[k]->hide();
            m_labels[k]->hide();
        }
}

// Entries count from 1; a separator entry gives nullptr too.
THemisphereButton* TMainForm::MainFunctionButton(int entry) const
{
    return entry >= 1 && entry <= static_cast<int>(m_buttons.size()) ? m_buttons[entry - 1] : nullptr;
}

QLabel* TMainForm::MainFunctionLabel(int entry) const
{
    return entry >= 1 && entry <= static_cast<int>(m_labels.size()) ? m_labels[entry - 1] : nullptr;
}

// Counts real buttons only, leaving out separators.
int TMainForm::MainFunctionButtonCount() const
{
    return static_cast<int>(std::count_if(m_buttons.begin(), m_buttons.end(), [](auto* b) { return b != nullptr; }));
}

// Entry 0 clears the highlight. The chosen pair gets HighlightColor and the highlight font styles,
// and every other pair goes back to its own colour and a plain font.
void TMainForm::HighlightEntry(int entry)
{
    const TMainFunctionDefs& defs = MainFunctionDefs();
    for (int i = 1; i <= static_cast<int>(m_buttons.size()); ++i) {
        THemisphereButton* b = m_buttons[i - 1];
        QLabel* l = m_labels[i - 1];
        if (!b)
            continue;
        const bool lit = i == entry;
        b->SetFaceColor(ColorOf(lit ? defs.HighlightColor : defs.ColorOf(i)));
        QFont f = l->font();
        f.setBold(lit && defs.HighlightBold);
        f.setItalic(lit && defs.HighlightItalic);
        f.setUnderline(lit && defs.HighlightUnderline);
        l->setFont(f);
        // Bold or italic text changes the label's width, so it is resized; the panel is not laid
        // out again.
        l->adjustSize();
    }
    m_highlighted = entry;
}

void TMainForm::RunMainFunctionEntry(int entry)
{
    const TMainFunctionDefs& defs = MainFunctionDefs();
    // Entries outside 1..Count are ignored.
    if (entry < 1 || entry > defs.Count())
        return;
    RunMainFunction(defs.FunctionOf(entry));
}

void TMainForm::RunMainFunction(uint8_t function)
{
    // Triggering the action runs the same handler as its menu item; a disabled or missing action
    // does nothing.
    QAction* a = FunctionAction(function);
    if (a && a->isEnabled())
        a->trigger();
}

int TMainForm::EntryOf(QObject* watched) const
{
    // A widget without the kvEntry property gives 0, which no entry uses because entries start at
    // 1.
    const QVariant v = watched->property("kvEntry");
    return v.isValid() ? v.toInt() : 0;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == HomeScreen) {
        if (e->type() == QEvent::Resize) {
            LayoutMainFunctions();
            // Brings a visible info box back to the front after a resize of the home screen.
            QWidget* info = m_forms ? m_forms->Form(TFormSlot::InfoDlg) : nullptr;
            if (info && info->isVisible())
                info->activateWindow();
        }
        else if (e->type() == QEvent::MouseMove && m_highlighted != 0) {
            // Moves a button or label leaves unhandled reach the window too;
            // only a move over the bare window clears the highlight.
            const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
            QWidget* under = HomeScreen->childAt(at);
            if (!under || EntryOf(under) == 0)
                HighlightEntry(0);
        } else if (e->type() == QEvent::Leave && m_highlighted != 0) {
            // Off to the menu bar or another window.
            HighlightEntry(0);
        }
        return QMainWindow::eventFilter(watched, e);
    }
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
            // F1 shows help only for an item with a non-zero help context; otherwise the key goes
            // on to the menu.
            if (QAction* a = menu->activeAction(); a && a->data().toInt() != 0) {
                const int context = a->data().toInt();
                GuardedCall([context] { Help().ShowHelp(context); });
                // Consumes the key so the menu does not handle it as well.
                return true;
            }
        }
        return QMainWindow::eventFilter(watched, e);
    }
    // The remaining watched objects are the panel's buttons and labels, recognised by their entry
    // number.
    const int entry = EntryOf(watched);
    if (entry != 0) {
        // A greyed pair does not light up; the highlight follows the mouse.
        const auto* w = qobject_cast<QWidget*>(watched);
        const bool usable = w && w->isEnabled();
        const int lit = usable ? entry : 0;
        // Enter and move both check again, so a pair that becomes enabled while the mouse rests on
        // it lights up on the next move.
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
            if (m_highlighted != lit)
                HighlightEntry(lit);
        } else if (e->type() == QEvent::Leave) {
            // The highlight is cleared only if this pair is the lit one, so a leave that arrives
            // after another pair lit up does not undo it.
            if (m_highlighted == entry)
                HighlightEntry(0);
        } else if (e->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel*>(watched) &&
                 static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // Labels run their entry on a left-button release; buttons run theirs through the
            // clicked signal instead.
            GuardedCall([this, entry] { RunMainFunctionEntry(entry); });
            return true;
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
    const QRect inner = geometry();
    const int dw = frame.width() - inner.width();
    const int dh = frame.height() - inner.height();
    // E.g. a stored 800x600 with a frame 16 wider and 40 taller than the client resizes the client
    // to 784x560.
    resize(std::max(1, setup.MainWidth - dw), std::max(1, setup.MainHeight - dh));
    move(setup.MainLeft, setup.MainTop);
    // Kept so FitFrameToAppliedSize can correct the size once the real frame is known.
    m_appliedOuter = QSize(setup.MainWidth, setup.MainHeight);
}

// Once the window is visible, recomputes the client size from the frame Qt now reports, and
// resizes only when that size differs and both sides are positive.
void TMainForm::FitFrameToAppliedSize()
{
    if (!m_appliedOuter.isValid() || !isVisible())
        return;
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const QSize client(m_appliedOuter.width() - (frame.width() - inner.width()),
                       m_appliedOuter.height() - (frame.height() - inner.height()));
    if (client != size() && client.width() > 0 && client.height() > 0)
        resize(client);
}

// Reports the outer frame, the same measure that ApplyWindowSetup takes back.
TMainWindowState TMainForm::CurrentWindowState() const
{
    TMainWindowState s;
    const QRect frame = frameGeometry();
    s.Left = frame.left();
    s.Top = frame.top();
    s.Width = frame.width();
    s.Height = frame.height();
    // No editor toolbars yet: their stored places stay as they are.
    if (WindowSetups().Current() != 0)
        s.Toolbars = WindowSetups().CurrentSetup().Toolbars;
    return s;
}

// --- Close -------------------------------------------------------------------

bool TMainForm::ExitKorvane()
{
    // Returns whether the window may close. An open layout edit is cancelled and the close is
    // refused, so a second close is needed. Otherwise the window layout is stored and the save
    // question decides.
    if (IsLayoutEditorOpen && IsLayoutEditorOpen()) {
        if (CancelLayoutEdit)
            CancelLayoutEdit();
        return false;
    }
    if (WindowSetups().Current() != 0)
        WindowSetups().StoreMainFormLayout(CurrentWindowState());
    const int answer = ShowMessage(GMA().GetMessage("Main", "SaveChanges"), TMsgDlgType::Confirmation,
                                   kSaveQuestionButtons, kHelpContextExit);
    if (answer == ModalResult::Yes) {
        // A failed save keeps the program open, so nothing is lost.
        if (!WriteDatFile(ProgramFolder()))
            return false;
    } else if (answer != ModalResult::No) {
        // Any answer other than Yes or No keeps the program open.
        return false;
    }
    // Runs only when the close goes ahead, after any save.
    if (CloseGoesAhead)
        CloseGoesAhead();
    return true;
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    bool mayClose = false;
    // mayClose stays false unless ExitKorvane returns true.
    GuardedCall([this, &mayClose] { mayClose = ExitKorvane(); });
    if (mayClose) {
        e->accept();
        // main connects closedForGood to quitting, since quitting on the last closed window is
        // turned off there.
        emit closedForGood();
    } else {
        e->ignore();
    }
}

// --- Commands ------------------------------------------------------------------

void TMainForm::SaveDatFileItemClick()
{
    // The confirmation shows only after a successful write.
    if (WriteDatFile(ProgramFolder()))
        ShowMessage(GMA().GetMessage("Main", "FileSaved"), TMsgDlgType::Information, MsgButtons::OK);
}

void TMainForm::MainFunctionsItemClick()
{
    {
        // The inner block destroys the dialog before the panel is rebuilt from the definitions it
        // may have changed.
        TMainFunctionDlg dlg(this);
        dlg.exec();
    }
    BuildMainFunctionPanel();
}

void TMainForm::ChooseLanguageItemClick()
{
    bool applied = false;
    // A RunLanguageDialog hook, if set, replaces the built-in globalization dialog; either way
    // only an applied choice retranslates.
    if (RunLanguageDialog) {
        applied = RunLanguageDialog();
    } else {
        TGlobalizationDialog dlg(ProgramFolder(), this);
        applied = dlg.exec() == QDialog::Accepted;
    }
    if (applied)
        RetranslateAll();
}

void TMainForm::ExitApp()
{
    close();
}

void TMainForm::InfoItemClicked()
{
    QWidget* info = m_forms ? m_forms->Form(TFormSlot::InfoDlg) : nullptr;
    // The long-lived info form is hidden and then shown modally; without it a temporary box is
    // made and shown modally instead.
    if (auto* dlg = qobject_cast<TInfoDlgDlg*>(info)) {
        dlg->hide();
        dlg->exec();
    } else {
        TInfoDlgDlg box(this);
        box.exec();
    }
}

void TMainForm::HepItemClicked()
{
    Help().ShowHelp(kHelpContextContents);
}

void TMainForm::BasicDataUsageItemClick()
{
    RunDialog<TBasicDataUsageDialog>(this);
}

void TMainForm::ManageCarsClicked()
{
    RunDialog<TManageCarsDlg>(this);
}

void TMainForm::ManageCarTypesItemClick()
{
    RunDialog<TManageCarTypesDlg>(this);
}

void TMainForm::ManageDriversClicked()
{
    RunDialog<TManageDriversDlg>(this);
}

void TMainForm::ManageMagnetsClicked()
{
    RunDialog<TManageMagnetsDlg>(this);
}

void TMainForm::ManageWeightsItemClick()
{
    RunDialog<TManageWeightsDlg>(this);
}

void TMainForm::ManageVoltageClicked()
{
    RunDialog<TManageVoltageDlg>(this);
}

void TMainForm::ManageTyresItemClick()
{
    RunDialog<TManageTyresDlg>(this);
}

void TMainForm::ManageControllersItemClick()
{
    RunDialog<TManageControllersDlg>(this);
}

void TMainForm::ManageGearsItemClick()
{
    RunDialog<TManageGearsDlg>(this);
}

void TMainForm::ManagePartsClicked()
{
    RunDialog<TManagePartsDlg>(this);
}

void TMainForm::ChampionshipsItemClick()
{
    // Setup runs before the dialog is shown modally.
    TChampionshipsDialog dlg(this);
    dlg.Setup();
    RunModal(dlg);
}

// The track open in the layout editor, found by name with a number above 0; otherwise track 1.
int32_t TMainForm::CommandTrack() const
{
    if (IsLayoutEditorOpen && IsLayoutEditorOpen() && EditedTrackName)
        if (const int32_t track = Tracks().FindByName(EditedTrackName()); track > 0)
            return track;
    return 1;
}

void TMainForm::FastLapsItemClick()
{
    TFastLapsPreselection preselection;
    preselection.Track = CommandTrack();
    OpenFastLapsViewer(*this, preselection);
}

void TMainForm::EventsItemClick()
{
    OpenTimingResultViewer(*this, CommandTrack());
}

} // namespace kv
