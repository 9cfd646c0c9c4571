/*
 * A dialog of eight lane blocks, each a frame holding a title, a valid check, a caption and combo
 * per master-data kind, a configuration combo and an edit button, where the user picks each lane's
 * material before or during a session. On each showing, showEvent fits the form and runs
 * FormActivate, which sets the column count, lays the blocks out through ArrangeLaneSetupGrid and,
 * in most modes, refills the combos from the program-wide stored texts. Caller flags for lanes,
 * checks and kinds only take effect through ArrangeLanes, which turns them into visibility and
 * places. OK and Close store the chosen texts. An event filter on titles and combos lets the user
 * drag to swap a whole lane or one kind between lanes, and session mode keeps the dialog modeless
 * while reporting its end through SessionModeLeft.
 */
#include "timing/ui/TimingLaneSetupDlg.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

#include "shell/WindowSetups.h"
#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatGroupBox.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/PainterCanvas.h"
#include "masterdata/MasterData.h"
#include "masterdata/TimingLaneConfigs.h"
#include "model/SectionStyle.h"
#include "results/ui/LapTableDialog.h"
#include "timing/LaneSetupGrid.h"
#include "timing/LaneSetupSelections.h"
#include "timing/TimingSession.h"
#include "timing/ui/LaneTexts.h"
#include "timing/ui/TimingLaneConfigDialog.h"

namespace kv {

namespace {

// Pixel sizes handed to the grid calculation or used for the bottom row of buttons.
constexpr int kTitleFontSize = 16;
constexpr int kCheckWidth = 17;
constexpr int kEditButtonWidth = 23;
constexpr int kUpDownSize = 15;
constexpr int kButtonGap = 6;
const QColor kTitleBack(128, 128, 128);

// Entry k is the object-name prefix of each lane's k-th caption and combo; for example, lane 3's
// entry-1 combo is named "CarCombo3".
constexpr const char* kKindNames[kMasterDataKindCount] = {"Driver", "Car", "Magnet", "Weight",
                                                          "Voltage", "Tyre", "Controller", "Gear"};

// The kind as an index into Captions, Combos, KindShown and m_kindShown.
size_t K(TMasterDataKind kind)
{
    return static_cast<size_t>(kind);
}

// A rectangle of the form's client area, for a widget inside `origin`'s frame.
void Place(QWidget* w, const TGridRect& r, const TGridRect& origin = {})
{
    // Subtracting the origin turns client coordinates into coordinates within the frame: a combo
    // at Left 120 in a frame at Left 100 lands at x 20.
    w->setGeometry(r.Left - origin.Left, r.Top - origin.Top, r.Width, r.Height);
}

} // namespace

// A tool window that stays on top, with only a title and a close button.
TTimingLaneSetupDlg::TTimingLaneSetupDlg(TTimingLaneConfigDialog& configDialog, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_configDialog(configDialog)
{
    setObjectName(QStringLiteral("TimingLaneSetupDlg"));
    // Every lane, check and kind starts out shown and in use, so all are laid out until callers
    // narrow them.
    m_clubLanesInUse.fill(true);
    m_laneShown.fill(true);
    m_checkShown.fill(true);
    for (auto& kinds : m_kindShown)
        kinds.fill(true);

    for (int n = 1; n <= kLanes; ++n)
        BuildLane(n);

    NumColsLitLabel = Named(new QLabel(this), "NumColsLitLabel");
    NumColsCombo = Named(new TmxFlatComboBox(this), "NumColsCombo");
    // Position p holds the count p + kLaneSetupMinColumns; FormActivate, ArrangeLanes and
    // NumColsComboChange all rely on this mapping.
    for (int c = kLaneSetupMinColumns; c <= kLaneSetupMaxColumns; ++c)
        NumColsCombo->addItem(QString::number(c));
    NumColsLitLabel->setBuddy(NumColsCombo);
    OKBtn = Named(new TmxFlatButton(this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = Named(new TmxFlatButton(this), "CancelBtn");
    CloseBtn = Named(new TmxFlatButton(this), "CloseBtn");
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");
    // With auto-default off, a focused Cancel, Close or Help does not take over Enter from OK.
    for (TmxFlatButton* b : {CancelBtn, CloseBtn, HelpBtn})
        b->setAutoDefault(false);
    UpBtn = Named(new QToolButton(this), "UpBtn");
    UpBtn->setArrowType(Qt::UpArrow);
    DownBtn = Named(new QToolButton(this), "DownBtn");
    DownBtn->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {UpBtn, DownBtn}) {
        b->setAutoRaise(true);
        // The paging buttons take no focus, so they stay out of the tab chain and do not pull
        // focus from a combo.
        b->setFocusPolicy(Qt::NoFocus);
    }

    // Tab order: per lane the check, the eight combos, the configuration;
    // then the column count and the buttons.
    QWidget* previous = nullptr;
    // Each call links the widget before it to w, so the calls' order is the tab order.
    const auto chain = [&previous](QWidget* w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    for (const TLaneBlock& b : m_lanes) {
        chain(b.ValidCheck);
        for (TmxFlatComboBox* c : b.Combos)
            chain(c);
        chain(b.ConfigCombo);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{NumColsCombo, OKBtn, CancelBtn, CloseBtn, HelpBtn})
        chain(w);

    // activated fires only on the user's choice, so the programmatic index changes in FormActivate
    // and ArrangeLanes do not store a column count.
    ConnectGuarded(NumColsCombo, &QComboBox::activated, this, [this](int position) { NumColsComboChange(position); });
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, &TTimingLaneSetupDlg::OKBtnClick);
    ConnectGuarded(CancelBtn, &QPushButton::clicked, this, &TTimingLaneSetupDlg::CancelBtnClick);
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, &TTimingLaneSetupDlg::CloseBtnClick);
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, &TTimingLaneSetupDlg::HelpBtnClick);
    ConnectGuarded(UpBtn, &QToolButton::clicked, this, &TTimingLaneSetupDlg::UpBtnClick);
    ConnectGuarded(DownBtn, &QToolButton::clicked, this, &TTimingLaneSetupDlg::DownBtnClick);

    TranslateCaptions();
    // Registers this dialog as the lanes the configuration dialog works on; the destructor undoes
    // it.
    m_configDialog.SetLanes(this);
}

TTimingLaneSetupDlg::~TTimingLaneSetupDlg()
{
    m_configDialog.SetLanes(nullptr);
}

void TTimingLaneSetupDlg::BuildLane(int n)
{
    // Lane n lives at index n - 1; n runs 1..kLanes.
    TLaneBlock& b = m_lanes[static_cast<size_t>(n - 1)];
    const QString suffix = QString::number(n);
    b.Frame = Named(new TmxFlatBevel(this), QStringLiteral("FrameBevel") + suffix);
    // The frame holds the block's controls, so that they move and hide with it.
    QWidget* frame = b.Frame;
    // Children of the frame are placed relative to it, while the frame itself is placed in client
    // coordinates.
    b.Line = Named(new TmxFlatBevel(frame), QStringLiteral("LineBevel") + suffix);
    b.Line->SetShape(bsTopLine);
    b.Line->setFixedHeight(2);
    b.Title = Named(new QLabel(frame), QStringLiteral("LaneTitle") + suffix);
    QFont font = b.Title->font();
    font.setPointSize(kTitleFontSize);
    b.Title->setFont(font);
    b.Title->setAutoFillBackground(true);
    // Titles and material combos are the drag sources that eventFilter handles.
    b.Title->installEventFilter(this);
    b.ValidCheck = Named(new TmxFlatCheckBox(frame), QStringLiteral("ValidCheck") + suffix);
    b.ValidCheck->setChecked(true);
    // clicked fires only on the user's click; programmatic checks call UpdateOKBtn themselves.
    ConnectGuarded(b.ValidCheck, &QCheckBox::clicked, this, [this] { UpdateOKBtn(); });
    for (size_t k = 0; k < kMasterDataKindCount; ++k) {
        const QString name = QString::fromLatin1(kKindNames[k]);
        b.Captions[k] = Named(new QLabel(frame), name + QStringLiteral("Label") + suffix);
        b.Combos[k] = Named(new TmxFlatComboBox(frame), name + QStringLiteral("Combo") + suffix);
        b.Captions[k]->setBuddy(b.Combos[k]);
        b.Combos[k]->installEventFilter(this);
        // currentIndexChanged also fires on programmatic changes that are not blocked, so tooltips
        // follow SetLaneMaterial and swaps.
        ConnectGuarded(b.Combos[k], &QComboBox::currentIndexChanged, this, [this] { SetupHints(); });
    }
    b.ConfigCombo = Named(new TmxFlatComboBox(frame), QStringLiteral("ConfigCombo") + suffix);
    ConnectGuarded(b.ConfigCombo, &QComboBox::activated, this, [this, n](int position) {
        // Position 0 is the prompt item RefillConfigCombos puts first, so only positions from 1
        // name a configuration, and the position itself is passed as its number.
        if (position >= 1) {
            ApplyLaneConfig(n, position);
            SetupHints();
        }
    });
    b.EditBtn = Named(new QToolButton(frame), QStringLiteral("EditBtn") + suffix);
    b.EditBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    b.EditBtn->setFocusPolicy(Qt::NoFocus);
    ConnectGuarded(b.EditBtn, &QToolButton::clicked, this, [this, n] { EditBtnClick(n); });
}

const TTimingLaneSetupDlg::TLaneBlock& TTimingLaneSetupDlg::Block(int lane) const
{
    // Every per-lane public call comes through here, so a lane outside 1..8 throws instead of
    // indexing past the array.
    if (lane < 1 || lane > kLanes)
        throw std::out_of_range("lane");
    return m_lanes[static_cast<size_t>(lane - 1)];
}

void TTimingLaneSetupDlg::SetMode(TLaneSetupMode mode)
{
    // Only stored: the mode takes effect at the next FormActivate, ArrangeLanes, UpdateOKBtn or
    // drop.
    m_mode = mode;
}

void TTimingLaneSetupDlg::TranslateCaptions()
{
    setWindowTitle(TimingMsg("Main", "Timing"));
    for (int n = 1; n <= kLanes; ++n) {
        TLaneBlock& b = m_lanes[static_cast<size_t>(n - 1)];
        // The spaces on both sides widen the title so its grey filled background extends past the
        // text.
        b.Title->setText(QStringLiteral(" ") + TimingMsg("EditTrackDlg", "Lane") + QStringLiteral(" ") + QString::number(n) +
                         QStringLiteral(" "));
        // ArrangeLanes sizes the title column by the widest title hint, which changes with
        // language.
        b.Title->adjustSize();
        for (size_t k = 0; k < kMasterDataKindCount; ++k)
            b.Captions[k]->setText(LaneKindCaption(kLaneKinds[k]));
        // The prompt item exists only once RefillConfigCombos has run, so the constructor's first
        // call finds the combos empty.
        if (b.ConfigCombo->count() > 0)
            b.ConfigCombo->setItemText(0, TimingMsg("TimingClubRaceSetupDialog", "ChooseConfig"));
    }
    NumColsLitLabel->setText(TimingMsg("GenericReportDlg", "Columns"));
    HelpBtn->setText(TimingMsg("ChampionshipsDlg", "Help"));
    OKBtn->setText(TimingMsg("ChampionshipResultDlg", "OK"));
    CancelBtn->setText(TimingMsg("DeleteEventsDlg", "Cancel"));
    CloseBtn->setText(TimingMsg("ChampionshipsDlg", "Close"));
    // While hidden, the next showing lays the form out anyway.
    if (isVisible())
        ArrangeLanes();
}

// --- Preparation ---------------------------------------------------------------

void TTimingLaneSetupDlg::FormActivate()
{
    // During a practice, nothing is reset: the lanes keep the choices in force.
    if (m_sessionMode)
        return;
    NumColsCombo->hide();
    {
        // The blocker keeps the index change from emitting any signal.
        const QSignalBlocker block(NumColsCombo);
        // A stored count outside the combo's range is pulled to the nearest end.
        const int columns = std::clamp<int>(WindowSetups().GetLaneSetupNumCols(), kLaneSetupMinColumns,
                                            kLaneSetupMaxColumns);
        NumColsCombo->setCurrentIndex(columns - kLaneSetupMinColumns);
    }
    // A changed column count changes the rows, so paging starts over at the top.
    m_firstRow = 1;
    if (isVisible())
        FitFormToWorkArea(*this);
    ArrangeLanes();
    NumColsCombo->show();

    const TTEStyles& styles = TEStyles();
    const int config = KVGlobals().CurrentDisplayConfig;
    for (int n = 1; n <= kLanes; ++n) {
        QLabel* title = m_lanes[static_cast<size_t>(n - 1)].Title;
        QPalette pal = title->palette();
        pal.setColor(QPalette::Window, kTitleBack);
        // The title text takes the lane's slot colour of the current display configuration; a
        // configuration number outside 1..count keeps the palette's text colour, while the grey
        // background is always set.
        if (config >= 1 && config <= styles.GetCount())
            pal.setColor(QPalette::WindowText,
                         QColor::fromRgb(QRgbFromColor(
                             static_cast<TColor>(styles.Get(config).SlotColors[static_cast<size_t>(n - 1)]))));
        title->setPalette(pal);
    }

    // In the two club-race modes, the combos stay as the caller fills them.
    if (m_mode != TLaneSetupMode::ClubRaceHeat && m_mode != TLaneSetupMode::ClubRaceSetup)
        FillFromModel();
}

void TTimingLaneSetupDlg::FillFromModel()
{
    // Restoring blocks the combos' signals, so the OK state and the tooltips are brought up to
    // date afterwards.
    RestoreLaneSelections();
    UpdateOKBtn();
    SetupHints();
}

void TTimingLaneSetupDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once per showing: a child dialog closing must not reload the stored
    // selections over choices not confirmed yet.
    if (!m_prepared) {
        // Set before the call, so that later show events of this showing, such as after a child
        // dialog closes, skip the preparation.
        m_prepared = true;
        GuardedCall([this] {
            FitFormToWorkArea(*this);
            FormActivate();
        });
    }
}

void TTimingLaneSetupDlg::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    // Only a hide by the program, such as done() or hide(), ends the showing; a spontaneous one
    // from the window system, such as minimizing, keeps it, so restoring does not reload.
    if (!e->spontaneous())
        m_prepared = false;
}

void TTimingLaneSetupDlg::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Each resize refits the form to the work area and lays the lanes out again for the new client
    // size.
    GuardedCall([this] {
        if (isVisible())
            FitFormToWorkArea(*this);
        ArrangeLanes();
    });
}

// --- Grid ----------------------------------------------------------------------

bool TTimingLaneSetupDlg::KindLaidOut(size_t k) const
{
    // In custom-kinds mode, a kind gets a row if any lane shows it; otherwise it gets one when the
    // kind is in use program-wide. For example, only lane 5 showing Tyre gives all lanes a Tyre
    // row, which ArrangeLanes leaves empty elsewhere.
    if (m_customKinds) {
        for (size_t l = 0; l < static_cast<size_t>(kLanes); ++l)
            if (m_kindShown[l][k])
                return true;
        return false;
    }
    return BasicDataUsage().GetUsed(kLaneKinds[k]);
}

void TTimingLaneSetupDlg::ArrangeLanes()
{
    const QRect client = rect();
    TLaneSetupGridInput in;
    in.ClientWidth = client.width();
    in.ClientHeight = client.height();
    in.ChosenColumns = NumColsCombo->currentIndex() + kLaneSetupMinColumns;
    in.LaneCount = TimingSessionData().LaneCount;
    in.CustomKinds = m_customKinds;
    for (size_t k = 0; k < kMasterDataKindCount; ++k)
        in.KindShown[k] = KindLaidOut(k);
    // Lanes are skipped only in the two club modes; in other modes, LaneSkipped is not set here.
    if (m_mode == TLaneSetupMode::ClubRaceSetup || m_mode == TLaneSetupMode::ClubRaceEquipment)
        for (size_t l = 0; l < static_cast<size_t>(kLanes); ++l)
            in.LaneSkipped[l] = !m_clubLanesInUse[l];
    in.FirstVisibleRow = m_firstRow;
    const TLaneBlock& first = m_lanes[0];
    // All blocks are built alike, so lane 1's hints stand for every lane's heights; title widths
    // differ by number and language, so the widest is taken.
    in.TitleHeight = first.Title->sizeHint().height();
    int titleWidth = 0;
    for (const TLaneBlock& b : m_lanes)
        titleWidth = std::max(titleWidth, b.Title->sizeHint().width());
    in.TitleWidth = titleWidth;
    in.CaptionHeight = first.Captions[0]->sizeHint().height();
    in.ComboHeight = first.Combos[0]->sizeHint().height();
    in.ConfigComboHeight = first.ConfigCombo->sizeHint().height();
    in.CheckWidth = kCheckWidth;
    in.CheckHeight = first.ValidCheck->sizeHint().height();
    in.EditButtonWidth = kEditButtonWidth;
    in.OKButtonHeight = OKBtn->sizeHint().height();

    const TLaneSetupGrid g = ArrangeLaneSetupGrid(in);
    // For example, 4 columns chosen but 3 fitting moves the combo to 3 - kLaneSetupMinColumns and
    // stores 3.
    if (g.Columns != in.ChosenColumns) {
        // Too narrow for the chosen count: the lowered count is stored.
        const QSignalBlocker block(NumColsCombo);
        NumColsCombo->setCurrentIndex(g.Columns - kLaneSetupMinColumns);
        WindowSetups().SetLaneSetupNumCols(static_cast<uint8_t>(g.Columns));
    }
    // DownBtnClick increments without an upper bound; the row the grid returns is the one kept.
    m_firstRow = g.FirstVisibleRow;

    for (int n = 1; n <= kLanes; ++n) {
        const size_t l = static_cast<size_t>(n - 1);
        const TLaneBlock& b = m_lanes[l];
        const TLaneBlockPlace& p = g.Lanes[l];
        const bool shown = p.Shown;
        // A lane hidden by SetLaneVisible keeps its frame and line in its slot; only its contents
        // hide.
        const bool laneShown = shown && m_laneShown[l];
        b.Frame->setVisible(shown);
        b.Line->setVisible(shown);
        b.Title->setVisible(laneShown);
        // In custom-kinds mode, no valid check is shown.
        b.ValidCheck->setVisible(laneShown && !m_customKinds && m_checkShown[l]);
        b.ConfigCombo->setVisible(laneShown);
        b.EditBtn->setVisible(laneShown);
        if (shown)
            Place(b.Frame, p.Frame);
        for (size_t k = 0; k < kMasterDataKindCount; ++k) {
            // A kind shows when it has a row and the lane is shown; in custom mode, the first kind
            // (index 0) never shows, and the others show only for the lanes that set them.
            const bool kindShown = laneShown && in.KindShown[k] && !(k == 0 && m_customKinds) &&
                                   (!m_customKinds || m_kindShown[l][k]);
            b.Captions[k]->setVisible(kindShown);
            b.Combos[k]->setVisible(kindShown);
            if (kindShown) {
                Place(b.Captions[k], p.Captions[k], p.Frame);
                Place(b.Combos[k], p.Combos[k], p.Frame);
            }
        }
        // A lane without a slot has no rectangles worth using, so only its visibility was set.
        if (!shown)
            continue;
        Place(b.Line, p.Line, p.Frame);
        Place(b.Title, p.Title, p.Frame);
        Place(b.ValidCheck, p.Check, p.Frame);
        Place(b.ConfigCombo, p.ConfigCombo, p.Frame);
        Place(b.EditBtn, p.EditButton, p.Frame);
    }

    // The bottom line.
    const int h = client.height();
    const int w = client.width();
    NumColsLitLabel->adjustSize();
    // The label sits 8 px from the left, with the combo after it and the buttons at fixed offsets
    // from the bottom edge.
    NumColsLitLabel->move(8, h - 21);
    const int comboWidth = NumColsCombo->sizeHint().width();
    NumColsCombo->setGeometry(NumColsLitLabel->geometry().right() + kButtonGap, h - 25, comboWidth,
                              NumColsCombo->sizeHint().height());
    // Right to left: the paging buttons stacked at the edge, then Help, Close, Cancel and OK, each
    // at least kDefaultWidth wide with 6 px gaps.
    int x = w - 8 - kUpDownSize;
    UpBtn->setGeometry(x, h - 31, kUpDownSize, kUpDownSize);
    // Down sits right below Up, so the pair fills 30 px from h - 31.
    DownBtn->setGeometry(x, h - 31 + kUpDownSize, kUpDownSize, kUpDownSize);
    x -= kButtonGap;
    for (TmxFlatButton* b : {HelpBtn, CloseBtn, CancelBtn, OKBtn}) {
        const QSize size(std::max(TmxFlatButton::kDefaultWidth, b->sizeHint().width()), b->sizeHint().height());
        x -= size.width();
        b->setGeometry(x, h - 31, size.width(), size.height());
        x -= kButtonGap;
    }
    UpBtn->setEnabled(g.UpEnabled);
    DownBtn->setEnabled(g.DownEnabled);
}

void TTimingLaneSetupDlg::NumColsComboChange(int position)
{
    // The user's choice is stored at once, and paging restarts because the rows change.
    WindowSetups().SetLaneSetupNumCols(static_cast<uint8_t>(position + kLaneSetupMinColumns));
    m_firstRow = 1;
    ArrangeLanes();
}

void TTimingLaneSetupDlg::UpBtnClick()
{
    // Never goes above the first row.
    m_firstRow = std::max(m_firstRow - 1, 1);
    ArrangeLanes();
}

void TTimingLaneSetupDlg::DownBtnClick()
{
    ++m_firstRow;
    ArrangeLanes();
}

// --- Selections ----------------------------------------------------------------

void TTimingLaneSetupDlg::StoreLaneSelections()
{
    // Display texts are stored per kind and lane, not positions; RestoreLaneSelections looks them
    // up by text.
    TLaneSetupSelections& stored = LaneSetupSelections();
    bool any = false;
    for (int n = 1; n <= kLanes; ++n) {
        const TLaneBlock& b = m_lanes[static_cast<size_t>(n - 1)];
        for (size_t k = 0; k < kMasterDataKindCount; ++k)
            stored.SetText(kLaneKinds[k], n, b.Combos[k]->currentText().toStdString());
        any = any || b.ValidCheck->isChecked();
    }
    // Checks are not stored, but they persist across showings, so with none checked every check is
    // set again for the next showing.
    if (!any)
        for (TLaneBlock& b : m_lanes)
            b.ValidCheck->setChecked(true);
}

void TTimingLaneSetupDlg::RestoreLaneSelections()
{
    TMasterData& master = MasterData();
    const TLaneSetupSelections& stored = LaneSetupSelections();
    for (size_t k = 0; k < kMasterDataKindCount; ++k) {
        // Each kind's list is built once and filled into all eight lanes.
        QStringList items;
        for (const std::string& text : MaterialTexts(master, kLaneKinds[k]))
            items << QString::fromStdString(text);
        for (int n = 1; n <= kLanes; ++n) {
            TmxFlatComboBox* combo = m_lanes[static_cast<size_t>(n - 1)].Combos[k];
            // Blocked so that filling runs no SetupHints per combo; FillFromModel sets the
            // tooltips afterwards.
            const QSignalBlocker block(combo);
            combo->clear();
            combo->addItems(items);
            // The lookup gives a 1-based entry, and the combo position is one less.
            combo->setCurrentIndex(MaterialFindOrDefault(master, kLaneKinds[k], stored.Text(kLaneKinds[k], n)) - 1);
        }
    }
    RefillConfigCombos();
}

void TTimingLaneSetupDlg::RefillConfigCombos()
{
    // Item 0 is the prompt, and every combo goes back to it.
    std::vector<std::string> names;
    TimingLaneConfigs().FillStrings(names);
    QStringList items{TimingMsg("TimingClubRaceSetupDialog", "ChooseConfig")};
    for (const std::string& name : names)
        items << QString::fromStdString(name);
    for (TLaneBlock& b : m_lanes) {
        const QSignalBlocker block(b.ConfigCombo);
        b.ConfigCombo->clear();
        b.ConfigCombo->addItems(items);
        b.ConfigCombo->setCurrentIndex(0);
    }
}

void TTimingLaneSetupDlg::SetupHints()
{
    for (TLaneBlock& b : m_lanes) {
        for (TmxFlatComboBox* c : b.Combos)
            c->setToolTip(c->currentText());
        b.ConfigCombo->setToolTip(b.ConfigCombo->currentText());
    }
}

TmxFlatComboBox* TTimingLaneSetupDlg::ComboOf(int lane, TMasterDataKind kind) const
{
    // Goes through Block, so a bad lane throws.
    return Block(lane).Combos[K(kind)];
}

void TTimingLaneSetupDlg::SetLaneMaterials(int lane, const TMaterialSet& indices)
{
    for (TMasterDataKind kind : kLaneKinds)
        SetLaneMaterial(lane, kind, indices.Of(kind));
}

void TTimingLaneSetupDlg::SetLaneMaterial(int lane, TMasterDataKind kind, int index)
{
    // Index is 1-based; index 0 gives position -1, which clears the combo's selection. Not
    // blocked, so the tooltips follow.
    ComboOf(lane, kind)->setCurrentIndex(index - 1);
}

int TTimingLaneSetupDlg::Material(int lane, TMasterDataKind kind) const
{
    // 0 when nothing is chosen, e.g. an empty list.
    return ComboOf(lane, kind)->currentIndex() + 1;
}

bool TTimingLaneSetupDlg::LaneValid(int lane) const
{
    return Block(lane).ValidCheck->isChecked();
}

void TTimingLaneSetupDlg::SetLaneValid(int lane, bool valid)
{
    Block(lane).ValidCheck->setChecked(valid);
    UpdateOKBtn();
}

std::array<TSessionLaneSetup, TTimingLaneSetupDlg::kLanes> TTimingLaneSetupDlg::LaneSetups() const
{
    std::array<TSessionLaneSetup, kLanes> setups{};
    for (int n = 1; n <= kLanes; ++n) {
        TSessionLaneSetup& s = setups[static_cast<size_t>(n - 1)];
        // Each lane's check state and its eight 1-based positions, with 0 meaning no choice.
        s.Valid = LaneValid(n);
        for (TMasterDataKind kind : kLaneKinds)
            s.Material.Of(kind) = static_cast<uint8_t>(std::max(Material(n, kind), 0));
    }
    return setups;
}

TLaneMaterials TTimingLaneSetupDlg::LaneMaterials() const
{
    TLaneMaterials materials{};
    const auto setups = LaneSetups();
    for (size_t l = 0; l < static_cast<size_t>(kLanes); ++l)
        materials[l] = setups[l].Material;
    return materials;
}

void TTimingLaneSetupDlg::ApplyLaneConfig(int lane, int config)
{
    // Only the kinds the configuration uses are set; the lane keeps its current choice for the
    // others.
    const TTimingLaneConfig& c = TimingLaneConfigs().Items(config);
    for (TMasterDataKind kind : kLaneKinds)
        if (c.UseOf(kind))
            SetLaneMaterial(lane, kind, c.IndexOf(kind));
}

void TTimingLaneSetupDlg::SwapLanes(int a, int b)
{
    // Swaps every kind's choice; the valid checks and configuration combos stay with their lanes.
    for (TMasterDataKind kind : kLaneKinds)
        SwapLaneItem(kind, a, b);
}

void TTimingLaneSetupDlg::SwapLaneItem(TMasterDataKind kind, int a, int b)
{
    TmxFlatComboBox* ca = ComboOf(a, kind);
    TmxFlatComboBox* cb = ComboOf(b, kind);
    // The position is saved before it is overwritten, so the two lanes exchange it.
    const int pa = ca->currentIndex();
    ca->setCurrentIndex(cb->currentIndex());
    cb->setCurrentIndex(pa);
    SetupHints();
}

// --- Lane blocks from the callers -------------------------------------------------

void TTimingLaneSetupDlg::SetLaneEnabled(int lane, bool enabled)
{
    const TLaneBlock& b = Block(lane);
    // Disabled widgets neither start a drag (press checks isEnabled) nor accept a drop (Drop
    // checks isEnabled).
    for (QWidget* w : std::initializer_list<QWidget*>{b.Title, b.ValidCheck, b.ConfigCombo, b.EditBtn})
        w->setEnabled(enabled);
    for (size_t k = 0; k < kMasterDataKindCount; ++k) {
        b.Captions[k]->setEnabled(enabled);
        b.Combos[k]->setEnabled(enabled);
    }
}

void TTimingLaneSetupDlg::SetLaneVisible(int lane, bool visible)
{
    // Called only for its range check; the flag is kept while hidden and applied at the next
    // layout.
    Block(lane);
    m_laneShown[static_cast<size_t>(lane - 1)] = visible;
    if (isVisible())
        ArrangeLanes();
}

void TTimingLaneSetupDlg::SetKindVisible(int lane, TMasterDataKind kind, bool visible)
{
    Block(lane);
    m_kindShown[static_cast<size_t>(lane - 1)][K(kind)] = visible;
    if (isVisible())
        ArrangeLanes();
}

void TTimingLaneSetupDlg::SetValidCheckVisible(int lane, bool visible)
{
    Block(lane);
    m_checkShown[static_cast<size_t>(lane - 1)] = visible;
    if (isVisible())
        ArrangeLanes();
}

void TTimingLaneSetupDlg::CheckVisibleLanes()
{
    // Lanes with a hidden check, and all lanes in custom-kinds mode, keep their check state.
    for (size_t l = 0; l < static_cast<size_t>(kLanes); ++l)
        if (m_laneShown[l] && m_checkShown[l] && !m_customKinds)
            m_lanes[l].ValidCheck->setChecked(true);
    UpdateOKBtn();
}

void TTimingLaneSetupDlg::SetCustomKinds(bool on)
{
    m_customKinds = on;
    // Leaving custom mode resets every lane's kind flags, so a later custom mode starts with all
    // kinds shown.
    if (!on)
        for (auto& kinds : m_kindShown)
            kinds.fill(true);
    if (isVisible())
        ArrangeLanes();
}

void TTimingLaneSetupDlg::SetClubRaceLanesInUse(const std::array<bool, kLanes>& inUse)
{
    m_clubLanesInUse = inUse;
    if (isVisible())
        ArrangeLanes();
}

// --- Buttons -------------------------------------------------------------------

void TTimingLaneSetupDlg::UpdateOKBtn()
{
    int checked = 0;
    for (const TLaneBlock& b : m_lanes)
        if (b.ValidCheck->isChecked())
            ++checked;
    // Counts all eight lanes, hidden ones included; EnoughLanesChecked decides the threshold for
    // the mode.
    OKBtn->setEnabled(EnoughLanesChecked(m_mode, checked));
}

void TTimingLaneSetupDlg::EnterSessionMode()
{
    m_sessionMode = true;
    // The user cannot change which lanes are valid while a practice runs.
    for (TLaneBlock& b : m_lanes)
        b.ValidCheck->setEnabled(false);
    m_configDialog.EnterSessionMode();
}

void TTimingLaneSetupDlg::LeaveSessionMode(int modalResult)
{
    // The state is restored before the signal, so a receiver sees the dialog out of session mode
    // and result() equal to the emitted value.
    m_configDialog.LeaveSessionMode();
    m_sessionMode = false;
    for (TLaneBlock& b : m_lanes)
        b.ValidCheck->setEnabled(true);
    setResult(modalResult);
    emit SessionModeLeft(modalResult);
}

void TTimingLaneSetupDlg::Finish(int modalResult)
{
    // Leaving session mode first emits SessionModeLeft before done() hides the dialog, and that
    // hide makes the next showing prepare again.
    if (m_sessionMode)
        LeaveSessionMode(modalResult);
    done(modalResult);
}

void TTimingLaneSetupDlg::OKBtnClick()
{
    // Too few lanes checked for the race: the button is disabled, the call does nothing.
    if (!OKBtn->isEnabled())
        return;
    // Store runs before Finish because it books mileage only while m_sessionMode is still set, and
    // Finish clears it.
    Store();
    Finish(ModalResult::OK);
}

void TTimingLaneSetupDlg::Store()
{
    // Selections are stored in both modes.
    StoreLaneSelections();
    if (m_sessionMode) {
        // The distance driven so far goes to the car and tyres the lanes
        // still hold; the session restarts the changed lanes.
        TTimingSessionData& session = TimingSessionData();
        // The setups compared are the ones now in the combos.
        const TLaneFlagSet changed = CompareLaneMaterials(session, LaneSetups());
        session.BookMileage(changed, MasterData());
    }
}

void TTimingLaneSetupDlg::CloseBtnClick()
{
    // Like OK, the texts are kept, but no mileage is booked and the result is Cancel.
    StoreLaneSelections();
    Finish(ModalResult::Cancel);
}

void TTimingLaneSetupDlg::CancelBtnClick()
{
    Finish(ModalResult::Cancel);
}

void TTimingLaneSetupDlg::reject()
{
    // Escape and the title-bar close button reach reject, and they act like Cancel without
    // storing.
    GuardedCall([this] { CancelBtnClick(); });
}

void TTimingLaneSetupDlg::HelpBtnClick()
{
    Help().ShowHelp(kHelpContext);
}

void TTimingLaneSetupDlg::EditBtnClick(int lane)
{
    // The range check comes first; the tag tells the configuration dialog which lane it edits.
    Block(lane);
    m_configDialog.SetTag(lane);
    if (m_sessionMode) {
        // Its own Accept or Close left its session mode the last time.
        m_configDialog.EnterSessionMode();
        m_configDialog.show();
        m_configDialog.raise();
    } else {
        // RunModal returns after the dialog closes, so the refill below picks up its changes.
        RunModal(m_configDialog);
    }
    // Refilling also sets every lane's configuration combo back to the prompt.
    RefillConfigCombos();
}

// --- Dragging ------------------------------------------------------------------

bool TTimingLaneSetupDlg::DragSourceAt(QObject* o, int& lane, int& kind) const
{
    // A title gives kind -1 and a material combo gives its kind index; any other object is not a
    // source.
    for (int n = 1; n <= kLanes; ++n) {
        const TLaneBlock& b = m_lanes[static_cast<size_t>(n - 1)];
        if (o == b.Title) {
            lane = n;
            kind = -1;
            return true;
        }
        for (size_t k = 0; k < kMasterDataKindCount; ++k)
            if (o == b.Combos[k]) {
                lane = n;
                kind = static_cast<int>(k);
                return true;
            }
    }
    return false;
}

bool TTimingLaneSetupDlg::DropAllowed(int fromLane, int kind, int toLane) const
{
    // Dropping onto its own lane does nothing.
    if (fromLane == toLane)
        return false;
    // Whole-lane swaps are refused in ClubRaceHeat and ClubRaceSetup; single kinds may be swapped
    // in every mode.
    if (kind < 0)
        return m_mode != TLaneSetupMode::ClubRaceHeat && m_mode != TLaneSetupMode::ClubRaceSetup;
    return true;
}

void TTimingLaneSetupDlg::Drop(QObject* source, const QPoint& globalPos)
{
    int fromLane = 0, kind = 0;
    if (!DragSourceAt(source, fromLane, kind))
        return;
    // childAt gives the deepest widget under the point, e.g. part of a combo or a frame, so the
    // loop walks up to an enclosing title or combo, or to null.
    QWidget* target = childAt(mapFromGlobal(globalPos));
    int toLane = 0, toKind = 0;
    while (target && !DragSourceAt(target, toLane, toKind))
        target = target->parentWidget();
    // Kinds must match, title onto title and Tyre onto Tyre: dragging lane 2's Tyre combo onto
    // lane 5's swaps just those two tyres.
    if (!target || toKind != kind || !target->isEnabled() || !DropAllowed(fromLane, kind, toLane))
        return;
    if (kind < 0)
        SwapLanes(fromLane, toLane);
    else
        SwapLaneItem(kLaneKinds[kind], fromLane, toLane);
}

bool TTimingLaneSetupDlg::eventFilter(QObject* watched, QEvent* event)
{
    int lane = 0, kind = 0;
    // Objects that are not drag sources pass through untouched.
    if (!DragSourceAt(watched, lane, kind))
        return QDialog::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton || !widget->isEnabled())
            break;
        m_dragSource = watched;
        m_dragging = false;
        m_dragStart = me->globalPosition().toPoint();
        // A combo opens its list on release, so that a press can start a drag.
        if (kind >= 0) {
            widget->setFocus(Qt::MouseFocusReason);
            // The combo never sees the press, so its popup does not open; focus is given by hand
            // instead.
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (m_dragSource != watched || !(me->buttons() & Qt::LeftButton))
            break;
        // Only once the pointer has moved the platform's drag distance (Manhattan) does the press
        // become a drag.
        if (!m_dragging &&
            (me->globalPosition().toPoint() - m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            widget->setCursor(Qt::DragMoveCursor);
        }
        // While dragging, moves are swallowed, so the combo or title does not react to them.
        if (m_dragging)
            return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (m_dragSource != watched || me->button() != Qt::LeftButton)
            break;
        const bool dragged = m_dragging;
        // The drag state is cleared before the drop runs, so no drag stays pending whatever the
        // drop does.
        m_dragSource = nullptr;
        m_dragging = false;
        if (dragged) {
            widget->unsetCursor();
            GuardedCall([&] { Drop(watched, me->globalPosition().toPoint()); });
            return true;
        }
        if (kind >= 0) {
            // A plain click on a combo opens its list here, standing in for the press swallowed
            // above; a title click passes on.
            static_cast<QComboBox*>(widget)->showPopup();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kv
