/*
 * Shows a timing session while it runs: a header with the mode, track, lap record and limit, one
 * panel per lane with labels and a fuel gauge, and a bar of buttons. The session engine is
 * attached through Attach and drives the window through calls such as PrepareSession,
 * PlaceControls, SessionStarting, LapCounted, SplitTaken, FuelChanged, and SessionEnded or
 * SessionAborted. The window fills the panels from m_session's lane data. Panel positions come
 * from PlaceLanePanels for the chosen TTimingWindowLayout. The same window serves as the layout
 * editor's live preview, where resizing writes the size back into the edited layout. m_mayClose
 * gates closing, and the bar's buttons leave through CloseSessionWindow, which emits
 * sessionWindowClosed with m_closeMode telling Close from Repeat.
 */
#include "timing/ui/TimingSessionDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "controls/FlatButton.h"
#include "controls/FlatRadioGroup.h"
#include "core/GMA.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/UserInterface.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/PainterCanvas.h"
#include "core/ui/WindowPlacement.h"
#include "masterdata/MasterData.h"
#include "model/SectionStyle.h"
#include "model/Tracks.h"
#include "results/ui/ChampionshipsDialog.h"
#include "results/ui/FastLapsDialog.h"
#include "results/ui/LapTableDialog.h"
#include "results/ui/TimingResultViewerDlg.h"
#include "timing/SessionEngine.h"
#include "timing/SessionOutputs.h"
#include "timing/StandingsLayout.h"
#include "timing/TimingWindowLayouts.h"
#include "timing/ui/LaneTexts.h"
#include "timing/ui/LayoutFonts.h"
#include "timing/ui/LayoutPreview.h"
#include "timing/ui/TimingLaneSetupDlg.h"
#include "timing/ui/TimingLapTimeEditDialog.h"
#include "timing/ui/LiveStandings.h"
#include "timing/ui/SessionWindowPreviews.h"
#include "timing/ui/TimingSessionResultDialog.h"
#include "timing/ui/WindowLayoutAccess.h"
#include "timinghw/TimingHwLists.h"
#include "timinghw/ui/ManageTimingDlg.h"

namespace kv {

// A lane's light beside its title: a circle, red while the lane is off.
class TLaneLight : public QWidget {
public:
    explicit TLaneLight(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(kLaneLightSize, kLaneLightSize);
        // Clicks pass through the light to the panel below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void SetOff(bool off)
    {
        // An unchanged state causes no repaint, so repeated power reports cost nothing.
        if (off == m_off)
            return;
        m_off = off;
        update();
    }
    bool Off() const { return m_off; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(m_off ? QColor(Qt::red) : palette().color(QPalette::Button));
        // The ellipse is inset by one pixel so the 2-pixel pen is drawn wholly inside the widget.
        p.drawEllipse(QRectF(1, 1, width() - 2, height() - 2));
    }

private:
    bool m_off = false;
};

namespace {

constexpr int kReadyBoxPassesPerCheck = 1;
constexpr int kButtonGap = 2;
constexpr int kMinButtonWidth = 40;
constexpr int kHeaderLeft = 8;
constexpr int kTitleFontSize = 18;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGrey = 0x808080;

// Moved inside the screen, never shrunk: its size is the layout's and the
// button bar's, which its resize handler restores at once.
void MoveOntoScreen(QWidget& window)
{
    // The check uses the frame as it will be, including the window manager's border.
    const QRect frame = ExpectedFrame(window);
    const QRect inside = MovedInside(frame, AvailableArea(window));
    // The window is moved only when it would stick out of the available area.
    if (inside.topLeft() != frame.topLeft())
        MoveFrameTo(window, inside.topLeft());
}

// The Break button's two glyphs, drawn on magenta (the transparent colour):
// a red cross while it stops the session, a door with an arrow leading out
// once it closes the window.
constexpr int kBreakGlyphSize = 16;

QImage BreakGlyph(bool close)
{
    // RGB32 has no alpha, so magenta is the only way to mark the transparent parts.
    QImage img(kBreakGlyphSize, kBreakGlyphSize, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The cross is drawn while Break still stops the session.
    if (!close) {
        p.setPen(QPen(QColor(0xC0, 0, 0), 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(3, 3, 12, 12);
        p.drawLine(12, 3, 3, 12);
        return img;
    }
    // A brown door with a green arrow pointing out, drawn once Break closes the window.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0x80, 0x50, 0x20));
    p.drawRect(6, 1, 8, 13);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0x80, 0), 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(1, 8, 8, 8);
    p.drawLine(1, 8, 4, 5);
    p.drawLine(1, 8, 4, 11);
    p.setPen(QPen(Qt::yellow, 1));
    p.drawPoint(12, 8);
    return img;
}

// A championship race runs from the championships dialog, which takes the
// race's last stored event: a repeat there would store a second one.
bool ChampionshipsDialogShown()
{
    // Any visible championships dialog counts, wherever it was opened from.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TChampionshipsDialog*>(w) && w->isVisible())
            return true;
    return false;
}

bool RepeatAllowed(uint8_t mode)
{
    // A practice can always be repeated, a simple race only without the championships dialog open,
    // and elimination and club races never.
    return mode == kModePractice || (mode == kModeSimpleRace && !ChampionshipsDialogShown());
}

QColor Colour(TColor c)
{
    return QColor::fromRgb(QRgbFromColor(c));
}

// A lane panel's frame: a rectangle with a clear brush, 1 pixel wide in the
// text colour, or 3 pixels in the lane's colour for the leader.
class TPanelFrame : public QFrame {
public:
    explicit TPanelFrame(QWidget* parent) : QFrame(parent)
    {
        // The frame lies over the panel's labels, so it must not take their clicks.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // NoFrame stops QFrame from drawing its own border; paintEvent draws the only one.
        setFrameShape(QFrame::NoFrame);
    }
    void SetPen(const QColor& colour, int width)
    {
        m_colour = colour;
        m_width = width;
        update();
    }
    int PenWidth() const { return m_width; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QPen pen(m_colour, m_width);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The pen is centred on the path, so the rectangle is inset by half the pen width. A
        // 3-pixel pen gives an inset of 1.5 and a rectangle 3 pixels smaller than the widget.
        const qreal inset = m_width / 2.0;
        p.drawRect(QRectF(inset, inset, width() - m_width, height() - m_width));
    }

private:
    QColor m_colour = Qt::black;
    int m_width = 1;
};

template <typename List>
QString TextOf(const List& list, int index)
{
    // An index outside 0..Count falls back to entry 0, so both -1 and Count + 1 show item 0.
    return QString::fromStdString(list.Items(index >= 0 && index <= list.Count() ? index : 0).DisplayText());
}

int SplitElement(int base, int split)
{
    // Split 1 keeps the base element, split 2 adds 13 and any other split adds 17, so
    // SplitElement(7, 2) is 20.
    return split == 1 ? base : split == 2 ? base + 13 : base + 17;
}

} // namespace

// --- Creation ------------------------------------------------------------------

TTimingSessionDialog::TTimingSessionDialog(const TProgramSessionSources& sources, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      m_sources(sources),
      m_standings(*this, sources, [this] { return m_session; }, [this] { return m_layout; })
{
    setObjectName(QStringLiteral("TimingSessionDialog"));
    // The window stays modeless, so other windows remain usable while the session runs.
    setModal(false);
    ModeLabel = Named(new QLabel(this), "ModeLabel");
    QFont bold = ModeLabel->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    ModeLabel->setFont(bold);
    Label7 = Named(new QLabel(this), "Label7");
    TrackLabel = Named(new QLabel(this), "TrackLabel");
    Label8 = Named(new QLabel(this), "Label8");
    LapRecordLabel = Named(new QLabel(this), "LapRecordLabel");
    RestrictTitleLabel = Named(new QLabel(this), "RestrictTitleLabel");
    RestrictLabel = Named(new QLabel(this), "RestrictLabel");
    for (QLabel* l : {TrackLabel, LapRecordLabel, RestrictLabel}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    BuildLanePanels();
    // A hidden label that is used only to measure line heights for PlaceSessionControls.
    m_probe = new QLabel(QStringLiteral("Xg"), this);
    m_probe->hide();

    BtnBevel = Named(new QFrame(this), "BtnBevel");
    BtnBevel->setFrameShape(QFrame::Panel);
    BtnBevel->setFrameShadow(QFrame::Raised);
    const auto button = [this](const char* name) {
        auto* b = Named(new TmxFlatButton(BtnBevel), name);
        b->setAutoDefault(false);
        // Bar buttons never take focus, so Space and Enter cannot press them and keys reach
        // keyPressEvent.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    BreakBtn = button("BreakBtn");
    RepeatBtn = button("RepeatBtn");
    LaneSetupBtn = button("LaneSetupBtn");
    StandingsBtn = button("StandingsBtn");
    // The checked state mirrors whether the standings window is wanted (see StandingsBtnClick).
    StandingsBtn->setCheckable(true);
    FastLapBtn = button("FastLapBtn");
    LapTableBtn = button("LapTableBtn");
    ResultBtn = button("ResultBtn");
    TimingSetupBtn = button("TimingSetupBtn");
    HelpBtn = button("HelpBtn");
    ConfigStylesBtn = button("ConfigStylesBtn");
    // Color assignment has no place in the bar: it stays hidden.
    ConfigStylesBtn->hide();
    // The Lanes button serves a practice under way.
    LaneSetupBtn->setEnabled(false);

    ConnectGuarded(BreakBtn, &QPushButton::clicked, this, &TTimingSessionDialog::BreakBtnClick);
    ConnectGuarded(RepeatBtn, &QPushButton::clicked, this, &TTimingSessionDialog::RepeatBtnClick);
    ConnectGuarded(LaneSetupBtn, &QPushButton::clicked, this, &TTimingSessionDialog::LaneSetupBtnClick);
    ConnectGuarded(StandingsBtn, &QPushButton::clicked, this, &TTimingSessionDialog::StandingsBtnClick);
    ConnectGuarded(FastLapBtn, &QPushButton::clicked, this, &TTimingSessionDialog::FastLapBtnClick);
    ConnectGuarded(LapTableBtn, &QPushButton::clicked, this, &TTimingSessionDialog::LapTableBtnClick);
    ConnectGuarded(ResultBtn, &QPushButton::clicked, this, &TTimingSessionDialog::ResultBtnClick);
    ConnectGuarded(TimingSetupBtn, &QPushButton::clicked, this, &TTimingSessionDialog::TimingSetupBtnClick);
    ConnectGuarded(ConfigStylesBtn, &QPushButton::clicked, this, &TTimingSessionDialog::ConfigStylesBtnClick);
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });

    TranslateCaptions();
    ShowLaneControls(false);
    // The close box is ignored until a button or CloseAsByCloseButton allows closing.
    m_mayClose = false;
    m_windowColour = palette().color(QPalette::Button);
    m_textColour = Qt::black;
    // The window starts at the minimum size; PlaceSessionControls later sets the layout's size.
    resize(kSessionWindowMinWidth, kSessionWindowMinHeight);
}

TTimingSessionDialog::~TTimingSessionDialog() = default;

void TTimingSessionDialog::BuildLanePanels()
{
    // Lanes are numbered 1..kSessionLaneCount, the same numbering Panel uses.
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        TLanePanel& p = Panel(n);
        p.Frame = Named(new TPanelFrame(this), QStringLiteral("LanePanel%1").arg(n));
        p.Title = Named(new QLabel(p.Frame), QStringLiteral("LaneTitle%1").arg(n));
        QFont title = p.Title->font();
        title.setPointSize(kTitleFontSize);
        p.Title->setFont(title);
        // Auto-fill makes the title's Window palette colour paint behind its text, as
        // ApplyLayoutColours sets it.
        p.Title->setAutoFillBackground(true);
        p.Light = new TLaneLight(p.Frame);
        p.Light->setObjectName(QStringLiteral("LaneLight%1").arg(n));
        for (int k = 1; k <= kSessionElementCount; ++k) {
            const size_t i = static_cast<size_t>(k - 1);
            p.Headings[i] = Named(new QLabel(p.Frame), QStringLiteral("LaneHeading%1_%2").arg(n).arg(k));
            // Only the fuel element gets a gauge. Its Values entry stays null, and every loop over
            // Values checks for that.
            if (k == kElementFuel) {
                p.Gauge = Named(new QProgressBar(p.Frame), QStringLiteral("FuelGauge%1").arg(n));
                p.Gauge->setTextVisible(false);
                QFont f = p.Gauge->font();
                f.setBold(true);
                p.Gauge->setFont(f);
            } else {
                p.Values[i] = Named(new QLabel(p.Frame), QStringLiteral("LaneValue%1_%2").arg(n).arg(k));
            }
        }
    }
}

void TTimingSessionDialog::ShowBreakAs(bool close)
{
    if (close)
        BreakBtn->setText(Msg("ChampionshipsDlg", "Close"));
    else
        BreakBtn->setText(Msg("DeleteEventsDlg", "Cancel") + QStringLiteral(" [Esc]"));
    // The glyph follows the caption so the button's picture matches what it will do.
    BreakBtn->SetGlyph(BreakGlyph(close));
    BreakBtn->SetNumGlyphs(1);
}

void TTimingSessionDialog::TranslateCaptions()
{
    setWindowTitle(Msg("Main", "Timing"));
    Label7->setText(Msg("ChampionshipsDlg", "Track"));
    Label8->setText(Msg("FastLapsDlg", "LapRecord"));
    RestrictTitleLabel->setText(Msg("TimingSessionDialog", "TimeLapsLimit"));
    const QString lane = Msg("EditTrackDlg", "Lane");
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        // The spaces pad the title inside its filled background.
        Panel(n).Title->setText(QStringLiteral(" %1 %2 ").arg(lane).arg(n));
        Panel(n).Title->adjustSize();
    }
    // Break shows as Close only with an engine and a session attached and no session in progress.
    ShowBreakAs(m_engine && !m_engine->InProgress() && m_session);
    RepeatBtn->setText(Msg("TimingClubRaceResultDialog", "Restart"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    FastLapBtn->setText(Msg("EditTrackDlg", "FastestLaps") + QStringLiteral("..."));
    LapTableBtn->setText(Msg("FastLapsDlg", "Laps") + QStringLiteral("..."));
    ResultBtn->setText(Msg("EditTrackDlg", "Results") + QStringLiteral("..."));
    LaneSetupBtn->setText(Msg("EditTrackDlg", "Lanes"));
    StandingsBtn->setText(Msg("TimingClubRaceResultDialog", "Standings"));
    TimingSetupBtn->setText(Msg("TimingOutputSignalConfigDlg", "Timing"));
    ConfigStylesBtn->setText(Msg("ManageTEStylesDlg", "ColAssignment"));
    m_standings.TranslateCaptions();
    // Captions change width, so the header and the bar are placed again.
    PlaceHeaderAndBar();
}

// --- Controls --------------------------------------------------------------------

TTimingSessionDialog::TLanePanel& TTimingSessionDialog::Panel(int lane)
{
    // An out-of-range lane throws ERangeError rather than reading past the array.
    if (lane < 1 || lane > kSessionLaneCount)
        throw ERangeError("session lane");
    return m_panels[static_cast<size_t>(lane - 1)];
}

const TTimingSessionDialog::TLanePanel& TTimingSessionDialog::Panel(int lane) const
{
    // The non-const overload does not modify the object, so the cast only reuses its range check.
    return const_cast<TTimingSessionDialog*>(this)->Panel(lane);
}

QLabel* TTimingSessionDialog::GetItemHeadingLabel(int element, int lane) const
{
    // An out-of-range element returns null, but an out-of-range lane still throws in Panel.
    if (element < 1 || element > kSessionElementCount)
        return nullptr;
    return Panel(lane).Headings[static_cast<size_t>(element - 1)];
}

QLabel* TTimingSessionDialog::GetItemValueLabel(int element, int lane) const
{
    if (element < 1 || element > kSessionElementCount)
        return nullptr;
    // This is null for the fuel element, which has a gauge instead of a label.
    return Panel(lane).Values[static_cast<size_t>(element - 1)];
}

QProgressBar* TTimingSessionDialog::FuelGauge(int lane) const { return Panel(lane).Gauge; }
QFrame* TTimingSessionDialog::LanePanel(int lane) const { return Panel(lane).Frame; }
QLabel* TTimingSessionDialog::LaneTitle(int lane) const { return Panel(lane).Title; }
bool TTimingSessionDialog::LaneLightOff(int lane) const { return Panel(lane).Light->Off(); }

void TTimingSessionDialog::ShowLaneControls(bool visible)
{
    for (TLanePanel& p : m_panels) {
        p.Frame->setVisible(visible);
        p.Title->setVisible(visible);
        p.Light->setVisible(visible);
        for (QLabel* l : p.Headings)
            l->setVisible(visible);
        // The fuel element's value slot is null.
        for (QLabel* l : p.Values)
            if (l)
                l->setVisible(visible);
        p.Gauge->setVisible(visible);
    }
}

void TTimingSessionDialog::ShowButtons(bool visible)
{
    BtnBevel->setVisible(visible);
    for (TmxFlatButton* b : {BreakBtn, RepeatBtn, LaneSetupBtn, StandingsBtn, FastLapBtn, LapTableBtn, ResultBtn,
                             TimingSetupBtn, HelpBtn})
        b->setVisible(visible);
    // The colour-assignment button stays hidden whatever the visibility requested.
    ConfigStylesBtn->setVisible(false);
}

void TTimingSessionDialog::DisableSessionButtons()
{
    // StandingsBtn is left out and keeps its state.
    for (TmxFlatButton* b : {BreakBtn, FastLapBtn, ResultBtn, HelpBtn, RepeatBtn, LaneSetupBtn, LapTableBtn,
                             TimingSetupBtn, ConfigStylesBtn})
        b->setEnabled(false);
}

void TTimingSessionDialog::EnableSessionButtons()
{
    for (TmxFlatButton* b : {BreakBtn, FastLapBtn, HelpBtn, TimingSetupBtn, ConfigStylesBtn, LapTableBtn})
        b->setEnabled(true);
    // Without a session, the buttons are enabled as for a practice.
    const uint8_t mode = m_session ? m_session->Mode : kModePractice;
    ResultBtn->setEnabled(mode == kModePractice || mode == kModeSimpleRace);
    RepeatBtn->setEnabled(RepeatAllowed(mode));
}

// --- Placement ---------------------------------------------------------------------

TLaneFlagSet TTimingSessionDialog::ShownLanes() const
{
    // Preview lanes win over the session's active lanes, and with neither, no lane is shown.
    if (m_previewLanes)
        return *m_previewLanes;
    if (m_session)
        return m_session->ActiveFlags();
    return {};
}

void TTimingSessionDialog::PlaceHeaderAndBar()
{
    const int w = width();
    const int h = height();
    int x = kHeaderLeft;
    // Each label is sized to its text, placed at x, and x then advances by its width plus the gap.
    const auto put = [&x](QLabel* l, int top, int gap) {
        l->adjustSize();
        l->move(x, top);
        x += l->width() + gap;
    };
    put(ModeLabel, 4, 24);
    put(Label7, 6, 6);
    put(TrackLabel, 6, 24);
    put(Label8, 6, 6);
    put(LapRecordLabel, 6, 0);
    x = kHeaderLeft;
    // The second header row starts 4 pixels below the lower of the mode and track labels.
    const int second = std::max(ModeLabel->y() + ModeLabel->height(), TrackLabel->y() + TrackLabel->height()) + 4;
    put(RestrictTitleLabel, second, 8);
    RestrictLabel->adjustSize();
    RestrictLabel->move(RestrictTitleLabel->x() + RestrictTitleLabel->width() + 8, second);

    // The bar always sits at the bottom of the window, as wide as the window.
    const int barTop = h - kSessionButtonBarHeight;
    BtnBevel->setGeometry(0, barTop, w, kSessionButtonBarHeight);
    x = kButtonGap * 2;
    for (TmxFlatButton* b : BarButtons()) {
        const int bw = ButtonWidth(*b);
        // Every bar button is 2 pixels below the bar's top and as tall as TmxFlatButton's default.
        b->setGeometry(x, 2, bw, TmxFlatButton::kDefaultHeight);
        x += bw + kButtonGap;
    }
}

std::vector<TmxFlatButton*> TTimingSessionDialog::BarButtons() const
{
    return {BreakBtn, RepeatBtn, LaneSetupBtn, StandingsBtn, FastLapBtn, LapTableBtn, ResultBtn, TimingSetupBtn, HelpBtn};
}

int TTimingSessionDialog::ButtonWidth(const TmxFlatButton& button)
{
    return std::max(button.sizeHint().width(), kMinButtonWidth);
}

int TTimingSessionDialog::MinimumClientWidth() const
{
    // At least the smallest size, and wide enough for every caption of the
    // button bar in the current language.
    int width = kButtonGap * 2;
    for (const TmxFlatButton* b : BarButtons())
        width += ButtonWidth(*b) + kButtonGap;
    // For example, nine buttons 60 wide need 4 + 9 x 62 + 2 = 564, and the result is never less
    // than kSessionWindowMinWidth.
    return std::max(width + kButtonGap, kSessionWindowMinWidth);
}

void TTimingSessionDialog::PlaceSessionControls(const TTimingWindowLayout& layout, bool hideFirst,
                                                const TLaneFlagSet& reset)
{
    if (hideFirst)
        ShowLaneControls(false);
    // The bar is hidden while the window is placed and shown again at the end.
    ShowButtons(false);
    m_layout = &layout;
    // m_placing makes resizeEvent return early, so the resize below does not re-enter placement.
    m_placing = true;
    // The window is as large as the layout, but never below the bar's needed width or the minimum
    // height.
    resize(std::max(layout.Width, MinimumClientWidth()), std::max(layout.Height, kSessionWindowMinHeight));
    PlaceHeaderAndBar();
    m_placing = false;
    // Grown for the layout: still on the screen.
    if (isVisible())
        MoveOntoScreen(*this);

    const TLaneFlagSet shown = ShownLanes();
    TPanelArea area;
    area.ClientWidth = width();
    area.ClientHeight = height();
    area.ButtonBarHeight = kSessionButtonBarHeight;
    // Panels start below the second header row.
    area.HeaderBottom = RestrictLabel->y() + RestrictLabel->height();
    TPanelMetrics metrics;
    metrics.TitleSize = [this](int lane) {
        const QSize s = Panel(lane).Title->sizeHint();
        return TSize{s.width(), s.height()};
    };
    // A line is as high as a label with that font makes itself.
    metrics.LineHeight = [this](const TFontSpec& font) {
        // The hidden probe takes the layout's font, and its height becomes the line height.
        m_probe->setFont(LayoutQFont(font));
        return static_cast<int32_t>(m_probe->sizeHint().height());
    };
    ApplyLayoutColours(layout);
    m_placement = PlaceLanePanels(layout, area, shown, metrics, BasicDataUsage());

    const bool beforeStart = !m_engine || !m_engine->Started();
    std::array<bool, kSessionLaneCount> placed{};
    for (const TPlacedLane& lane : m_placement.Lanes) {
        const int n = lane.Lane;
        TLanePanel& p = Panel(n);
        placed[static_cast<size_t>(n - 1)] = true;
        // The rectangles are kept for AlignItem, which aligns values as their texts change.
        m_panelRects[static_cast<size_t>(n - 1)] = lane.Panel;
        p.Frame->setGeometry(lane.Panel.left, lane.Panel.top, lane.Panel.Width(), lane.Panel.Height());
        // The panel's controls are its children: their places are panel-relative.
        const int left = lane.Panel.left;
        const int top = lane.Panel.top;
        p.Title->adjustSize();
        p.Title->move(lane.TitlePos.x - left, lane.TitlePos.y - top);
        p.Light->move(lane.Light.left - left, lane.Light.top - top);
        p.Frame->show();
        p.Title->show();
        p.Light->show();
        // Only a placement before the lights switches the shown lanes on: a
        // lane that is out (jump start, lap limit) stays out when the panels
        // are placed again during the session.
        if (beforeStart) {
            p.Light->SetOff(false);
            // The lane's output signal is switched on only with an engine and a signal set
            // attached.
            if (m_engine && m_signals)
                m_signals->Switch(TSessionSignal::Lane, n, true);
        }

        // This records which elements the layout placed, so the rest can be hidden below.
        std::array<bool, kSessionElementCount> present{};
        for (const TPlacedElement& e : lane.Elements) {
            const int k = e.Kind;
            const size_t i = static_cast<size_t>(k - 1);
            present[i] = true;
            QLabel* heading = p.Headings[i];
            if (e.HasHeading) {
                heading->setFont(LayoutQFont(layout.HeadingFont(k)));
                heading->setText(QString::fromStdString(layout.Element(k).Prefix));
                heading->adjustSize();
                heading->move(PlaceLaneItem(lane.Panel, layout.Element(k).Alignment, heading->width()) - left,
                              e.HeadingTop - top);
            }
            // A heading shows only when the element has one and the element is visible.
            heading->setVisible(e.HasHeading && e.Visible);
            if (e.IsGauge) {
                // The gauge's maximum is the configured full tank.
                p.Gauge->setRange(0, m_sources.Settings.TotalFuel);
                p.Gauge->setGeometry(e.Gauge.left - left, e.Gauge.top - top, e.Gauge.Width(), e.Gauge.Height());
                // A lane starts with a full tank (and shows one when fuel is off),
                // not with the level the last session left.
                if (reset[static_cast<size_t>(n - 1)]) {
                    p.Gauge->setValue(p.Gauge->maximum());
                    p.Gauge->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: %1; }")
                                               .arg(Colour(FuelGaugeColour(1.0f, 0.0f, 0.0f)).name()));
                }
                p.Gauge->setVisible(e.Visible);
                continue;
            }
            QLabel* value = p.Values[i];
            value->setFont(LayoutQFont(layout.ValueFont(k)));
            // Values are refilled only for lanes in reset, so other lanes keep the texts they
            // show.
            if (reset[static_cast<size_t>(n - 1)])
                SetInitialValue(n, k);
            value->adjustSize();
            value->move(PlaceLaneItem(lane.Panel, layout.Element(k).Alignment, value->width()) - left,
                        e.ValueTop - top);
            value->setVisible(e.Visible);
            // Only a visible value is repainted.
            if (e.Visible)
                value->update();
        }
        for (int k = 1; k <= kSessionElementCount; ++k) {
            const size_t i = static_cast<size_t>(k - 1);
            if (present[i])
                continue;
            p.Headings[i]->hide();
            // A null value slot marks the fuel element, whose gauge is hidden instead.
            if (p.Values[i])
                p.Values[i]->hide();
            else
                p.Gauge->hide();
        }
    }
    // Lanes that PlaceLanePanels left out are hidden entirely.
    for (int n = 1; n <= kSessionLaneCount; ++n)
        if (!placed[static_cast<size_t>(n - 1)]) {
            TLanePanel& p = Panel(n);
            p.Frame->hide();
            p.Title->hide();
            p.Light->hide();
            for (QLabel* l : p.Headings)
                l->hide();
            for (QLabel* l : p.Values)
                if (l)
                    l->hide();
            p.Gauge->hide();
        }
    // Frame pens are set after the frames are shown.
    FrameLeader();
    ShowButtons(true);
}

void TTimingSessionDialog::AlignItem(int lane, int element, QWidget& control) const
{
    if (!m_layout || element < 1 || element > m_layout->ElementCount())
        return;
    // Only x changes, to the element's alignment within the lane's rectangle from the last
    // placement.
    const TRect& panel = m_panelRects[static_cast<size_t>(lane - 1)];
    control.move(PlaceLaneItem(panel, m_layout->Element(element).Alignment, control.width()) - panel.left,
                 control.y());
}

void TTimingSessionDialog::ApplyLayoutColours(const TTimingWindowLayout& layout)
{
    SetLaneNameColours();
    // Lane colours put text on a black window with grey header text; otherwise the window takes
    // the application's button colour with black text.
    if (layout.UseLaneColors) {
        m_windowColour = Qt::black;
        m_textColour = Colour(kGrey);
    } else {
        m_windowColour = QApplication::palette().color(QPalette::Button);
        m_textColour = Qt::black;
    }
    QPalette pal = palette();
    pal.setColor(QPalette::Window, m_windowColour);
    setPalette(pal);
    setAutoFillBackground(true);
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        TLanePanel& p = Panel(n);
        // With lane colours, each lane's labels take that lane's colour; otherwise they take the
        // application's window text colour.
        const QColor text = layout.UseLaneColors ? DisplayLaneColour(n, Qt::black) : windowText;
        for (QLabel* l : p.Headings)
            SetColours(l, text, m_windowColour);
        for (QLabel* l : p.Values)
            if (l)
                SetColours(l, text, m_windowColour);
        QPalette title = p.Title->palette();
        // The title background is black with lane colours and grey without them.
        title.setColor(QPalette::Window, layout.UseLaneColors ? QColor(Qt::black) : Colour(kGrey));
        p.Title->setPalette(title);
    }
    for (QLabel* l : {ModeLabel, Label7, TrackLabel, Label8, LapRecordLabel, RestrictTitleLabel, RestrictLabel})
        SetColours(l, m_textColour, m_windowColour);
    // Frame pens depend on m_textColour, which was just set.
    FrameLeader();
}

void TTimingSessionDialog::SetLaneNameColours()
{
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        QPalette pal = Panel(n).Title->palette();
        pal.setColor(QPalette::WindowText, DisplayLaneColour(n, Qt::black));
        Panel(n).Title->setPalette(pal);
    }
}

void TTimingSessionDialog::FrameLeader()
{
    m_leader = 0;
    // Standings[0] is the leading lane only while a session runs. Otherwise m_leader stays 0 and
    // no panel gets the 3-pixel pen.
    if (m_session && m_engine && m_engine->InProgress())
        m_leader = m_session->Standings[0];
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        auto* frame = static_cast<TPanelFrame*>(Panel(n).Frame);
        if (n == m_leader) {
            // If lane 2 leads, its frame is drawn 3 pixels wide in lane 2's colour and the others
            // 1 pixel wide in the text colour.
            frame->SetPen(DisplayLaneColour(n, m_textColour), 3);
        } else {
            frame->SetPen(m_textColour, 1);
        }
    }
}

void TTimingSessionDialog::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Resizes made by PlaceSessionControls itself are skipped.
    if (m_placing)
        return;
    GuardedCall([this] {
        // A window shrunk below the minimum is grown back, and the resulting resize event places
        // the controls.
        if (width() < MinimumClientWidth() || height() < kSessionWindowMinHeight) {
            resize(std::max(width(), MinimumClientWidth()), std::max(height(), kSessionWindowMinHeight));
            return;
        }
        PlaceHeaderAndBar();
        // The layout editor at work: the window's size is the layout's.
        if (m_previewLanes && m_editedLayout) {
            m_editedLayout->Width = width();
            m_editedLayout->Height = height();
            PlaceSessionControls(*m_editedLayout, false, {});
            if (m_layoutResized)
                m_layoutResized();
        }
    });
}

// --- Previews for the layout editor and the standings-font dialog -------------------

QWidget& TTimingSessionDialog::PreviewWidget()
{
    return *this;
}

void TTimingSessionDialog::ShowAsPreview()
{
    // The preview shows no session data in the header.
    ClearHeader();
    show();
    MoveOntoScreen(*this);
    raise();
}

ILayoutPreviewWindow& TTimingSessionDialog::LayoutPreview()
{
    // The preview object is made on first use and kept for the window's life.
    if (!m_preview)
        m_preview = MakeSessionWindowPreview(*this);
    return *m_preview;
}

std::unique_ptr<IStandingsPreview> TTimingSessionDialog::MakeStandingsPreview()
{
    return MakeStandingsWindowPreview(*this);
}

// --- Texts -------------------------------------------------------------------------

QString TTimingSessionDialog::SameLineHeading(int element) const
{
    // Outside a layout, or for an out-of-range element, there is no prefix.
    if (!m_layout || element < 1 || element > m_layout->ElementCount())
        return {};
    return QString::fromStdString(m_layout->GetSameLineHeading(element));
}

QString TTimingSessionDialog::SpeedText(float kmh) const
{
    const TGMA& gma = GMA();
    // "%4.1f" pads to four characters with one decimal, so 5 shows as " 5.0" and 12.34 as "12.3",
    // followed by the unit text.
    return QString::asprintf("%4.1f", static_cast<double>(gma.SpeedToDisplay(kmh))) + QLatin1Char(' ') +
           QString::fromStdString(gma.SpeedUnitText());
}

QString TTimingSessionDialog::MaterialText(int lane, int element) const
{
    TMasterData& md = m_sources.MasterData;
    // The layout editor's preview shows each table's first entry.
    if (m_previewLanes || !m_session) {
        switch (element) {
        case kElementDriver: return TextOf(md.Drivers(), 1);
        case kElementCar: return TextOf(md.Cars(), 1);
        case kElementMagnet: return TextOf(md.Magnets(), 1);
        case kElementVoltage: return TextOf(md.Voltages(), 1);
        case kElementTyres: return TextOf(md.Tyres(), 1);
        case kElementController: return TextOf(md.Controllers(), 1);
        case kElementGear: return TextOf(md.Gears(), 1);
        case kElementWeight: return TextOf(md.Weights(), 1);
        default: return {};
        }
    }
    const TTimingLaneData& l = m_session->Lanes(lane);
    switch (element) {
    // Each lane's material fields index the master data tables, and TextOf falls back to entry 0
    // for an invalid index.
    case kElementDriver: return TextOf(md.Drivers(), l.Material.Driver);
    case kElementCar: return TextOf(md.Cars(), l.Material.Car);
    case kElementMagnet: return TextOf(md.Magnets(), l.Material.Magnet);
    case kElementVoltage: return TextOf(md.Voltages(), l.Material.Voltage);
    case kElementTyres: return TextOf(md.Tyres(), l.Material.Tyre);
    case kElementController: return TextOf(md.Controllers(), l.Material.Controller);
    case kElementGear: return TextOf(md.Gears(), l.Material.Gear);
    case kElementWeight: return TextOf(md.Weights(), l.Material.Weight);
    default: return {};
    }
}

void TTimingSessionDialog::SetValue(int lane, int element, const QString& text)
{
    QLabel* value = GetItemValueLabel(element, lane);
    // The fuel element, or an element outside the range, has no label and is skipped.
    if (!value)
        return;
    // A layout element with its heading on the same line gets that heading prefixed to the value.
    value->setText(SameLineHeading(element) + text);
    value->adjustSize();
    // After the text changes width, the label is realigned within its panel.
    AlignItem(lane, element, *value);
    if (value->isVisible())
        value->update();
}

void TTimingSessionDialog::SetInitialValue(int lane, int element)
{
    switch (element) {
    case kElementDriver:
    case kElementCar: case kElementMagnet: case kElementVoltage: case kElementTyres:
    case kElementController: case kElementGear: case kElementWeight:
        SetValue(lane, element, MaterialText(lane, element));
        break;
    case kElementLaps: {
        QString text = QStringLiteral("0");
        const int32_t total = m_session && !m_previewLanes ? m_session->Lanes(lane).LapTotal : 0;
        // A lane with laps from before shows, for example, "0 (12)".
        if (total > 0)
            text += QStringLiteral(" (%1)").arg(total);
        SetValue(lane, element, text);
        break;
    }
    case kElementLaneRecord: {
        const int32_t record = m_session && !m_previewLanes ? m_session->Lanes(lane).SetupRecord : 0;
        // A record below 1 means the lane has none, shown as "---".
        SetValue(lane, element, record < 1 ? QStringLiteral("---") : QString::fromStdString(LapTimeToText(record)));
        break;
    }
    default:
        SetValue(lane, element, QStringLiteral("---"));
        break;
    }
}

void TTimingSessionDialog::ShowLapCount(int lane)
{
    if (!m_session)
        return;
    const TTimingLaneData& l = m_session->Lanes(lane);
    QString text = QString::number(l.LapCount);
    // For example, 10 laps counted with a total of 12 shows "10 (12)"; equal counts show only the
    // number.
    if (l.LapTotal != l.LapCount)
        text += QStringLiteral(" (%1)").arg(l.LapTotal);
    SetValue(lane, kElementLaps, text);
}

void TTimingSessionDialog::ShowLimit()
{
    if (!m_session)
        return;
    const TGMA& gma = GMA();
    if (!m_session->Limited) {
        RestrictTitleLabel->setText(QString::fromStdString(gma.GetMessageColon("TimingSessionDialog", "Limit")));
        RestrictLabel->setText(Msg("ManageTimingDlg", "NoneFem"));
    } else if (m_session->LimitIsTime) {
        RestrictTitleLabel->setText(QString::fromStdString(gma.GetMessageColon("TimingSessionDialog", "TimeLimit")));
        // A negative time limit shows as zero.
        RestrictLabel->setText(QString::fromStdString(MsToClockText(std::max(m_session->LimitValue, 0))));
    } else {
        RestrictTitleLabel->setText(QString::fromStdString(gma.GetMessageColon("TimingSessionDialog", "LapsLimit")));
        RestrictLabel->setText(QString::number(m_session->LimitValue));
    }
    RestrictTitleLabel->adjustSize();
    RestrictLabel->adjustSize();
    // The value follows the title's new width on the same line.
    RestrictLabel->move(RestrictTitleLabel->x() + RestrictTitleLabel->width() + 8, RestrictTitleLabel->y());
}

// --- The engine's view -------------------------------------------------------------

void TTimingSessionDialog::SetEditedLayout(TTimingWindowLayout* layout)
{
    m_editedLayout = layout;
}

void TTimingSessionDialog::KeepOnTop(bool onTop)
{
    // When the flag is already as requested, the window is not touched.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Changing the flag hides the window.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown) {
        show();
        raise();
    }
}

void TTimingSessionDialog::ClearHeader()
{
    for (QLabel* l : {ModeLabel, TrackLabel, LapRecordLabel, RestrictLabel})
        l->clear();
    PlaceHeaderAndBar();
}

void TTimingSessionDialog::EndLayoutEditing()
{
    m_previewLanes.reset();
    // The layout editor's resize callback is dropped with the preview lanes.
    m_layoutResized = {};
    m_editedLayout = nullptr;
    // The editor may have moved the layouts in their list: the next session
    // places its own.
    m_layout = nullptr;
}

void TTimingSessionDialog::Attach(TTimingSessionData* session, TSessionEngine* engine)
{
    m_session = session;
    m_engine = engine;
}

void TTimingSessionDialog::HideLaneControls()
{
    ShowLaneControls(false);
}

void TTimingSessionDialog::CloseAsByCloseButton()
{
    // Closing is allowed first, and then the window leaves as the Close button would.
    m_mayClose = true;
    CloseBtnClick();
}

void TTimingSessionDialog::PrepareSession()
{
    m_inSession = true;
    BreakBtn->setEnabled(true);
    ShowBreakAs(false);
    // Only Break and Standings stay usable while a session runs.
    for (TmxFlatButton* b : {RepeatBtn, FastLapBtn, ConfigStylesBtn, TimingSetupBtn, LapTableBtn, ResultBtn, HelpBtn,
                             LaneSetupBtn})
        b->setEnabled(false);
    StandingsBtn->setEnabled(true);
    m_mayClose = false;
    m_leader = 0;
    // Any mode that is not practice, simple race or elimination is labelled as a club race.
    switch (m_session->Mode) {
    case kModePractice: ModeLabel->setText(Msg("FastLapsDlg", "Practice")); break;
    case kModeSimpleRace: ModeLabel->setText(Msg("ChampionshipsDlg", "SimpleRace")); break;
    case kModeElimination: ModeLabel->setText(Msg("ChampionshipsDlg", "EliminationRace")); break;
    default: ModeLabel->setText(Msg("ChampionshipsDlg", "Clubrace")); break;
    }
    TrackLabel->setText(m_session->Track ? QString::fromStdString(m_session->Track->Name) : QString());
    LapRecordLabel->setText(QString::fromStdString(LapTimeToText(m_session->TrackRecord)));
    // The header stays hidden until SessionStarting shows it.
    for (QLabel* l : {ModeLabel, Label7, TrackLabel, Label8, LapRecordLabel, RestrictTitleLabel, RestrictLabel})
        l->hide();
    ShowLimit();
    PlaceHeaderAndBar();
    if (!isVisible())
        show();
    raise();
    activateWindow();
}

void TTimingSessionDialog::PlaceControls()
{
    TTimingWindowLayouts& layouts = TimingWindowLayouts();
    // An empty layout list gets the default layouts, so there is always one to place.
    if (layouts.Count() == 0)
        layouts.SetDefaultLayouts(GMA());
    // The session's 1-based layout index is clamped to the list: 0 gives 1, and 9 with 4 layouts
    // gives 4.
    const int index = std::clamp<int>(m_session->WindowLayout, 1, layouts.Count());
    TLaneFlagSet all;
    all.fill(true);
    // All lanes are reset, so every placed panel starts with initial values and a full gauge.
    PlaceSessionControls(layouts.Items(index), true, all);
    // Centred on the screen.
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        const QSize frame = ExpectedFrame(*this).size();
        // The frame's centre is put on the centre of the screen's available area.
        MoveFrameTo(*this, area.center() - QPoint(frame.width() / 2, frame.height() / 2));
        // One wider than the screen starts at its left edge, not off it.
        MoveOntoScreen(*this);
    }
}

bool TTimingSessionDialog::FuelGaugesVisible() const
{
    // Only visible gauge elements of placed lanes count.
    for (const TPlacedLane& lane : m_placement.Lanes)
        for (const TPlacedElement& e : lane.Elements)
            if (e.IsGauge && e.Visible)
                return true;
    return false;
}

void TTimingSessionDialog::LimitChanged()
{
    ShowLimit();
}

void TTimingSessionDialog::SessionStarting()
{
    for (QLabel* l : {ModeLabel, Label7, TrackLabel, Label8, LapRecordLabel, RestrictTitleLabel, RestrictLabel})
        l->show();
}

void TTimingSessionDialog::SessionStarted()
{
    // A non-zero StandingsMode in the settings opens the standings window at the start.
    const bool show = m_sources.Settings.StandingsMode != 0;
    StandingsBtn->setChecked(show);
    if (show)
        OpenStandingsWindow();
    // The Lanes button works only in a practice with a lane set-up dialog attached.
    LaneSetupBtn->setEnabled(m_session->Mode == kModePractice && m_laneSetup);
}

void TTimingSessionDialog::LanePowerChanged(int lane, bool off)
{
    Panel(lane).Light->SetOff(off);
}

void TTimingSessionDialog::ClockStarted(int lane)
{
    ShowLapCount(lane);
}

void TTimingSessionDialog::LapCounted(int lane)
{
    const TTimingLaneData& l = m_session->Lanes(lane);
    // The lap count is shown only every LapDisplayInterval laps: with an interval of 5, at laps 5,
    // 10 and 15.
    if (l.LapCount % LapDisplayInterval(m_sources.Settings) == 0)
        ShowLapCount(lane);
    SetValue(lane, kElementLastLap, QString::fromStdString(LapTimeToText(l.LastLap)));
    SetValue(lane, kElementLastSpeed, SpeedText(l.Speed));
    // A last lap equal to the best lap is a new best, so the best lap and best speed are updated.
    if (l.LastLap == l.BestLap) {
        SetValue(lane, kElementBestLap, QString::fromStdString(LapTimeToText(l.BestLap)));
        SetValue(lane, kElementBestSpeed, SpeedText(l.BestSpeed));
    }
}

void TTimingSessionDialog::SplitTaken(int lane, int split)
{
    const TTimingLaneData& l = m_session->Lanes(lane);
    // Splits are numbered from 1 and the arrays from 0.
    const size_t s = static_cast<size_t>(split - 1);
    // A split time of zero or less is not shown, but its speed still is.
    if (l.CurrentSplits[s] > 0)
        SetValue(lane, SplitElement(7, split), QString::fromStdString(LapTimeToText(l.CurrentSplits[s])));
    SetValue(lane, SplitElement(8, split), SpeedText(l.SectorSpeeds[s]));
    if (l.CurrentSplits[s] == l.BestSplits[s]) {
        SetValue(lane, SplitElement(9, split), QString::fromStdString(LapTimeToText(l.BestSplits[s])));
        SetValue(lane, SplitElement(10, split), SpeedText(l.BestSectorSpeeds[s]));
    }
}

void TTimingSessionDialog::FuelChanged(int lane)
{
    const TTimingLaneData& l = m_session->Lanes(lane);
    QProgressBar* gauge = Panel(lane).Gauge;
    // A tank below empty shows empty: the bar would keep its last value.
    gauge->setValue(std::max(gauge->minimum(), static_cast<int>(RoundHalfEven(l.Fuel))));
    // The chunk's colour follows the session's two warning levels.
    gauge->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: %1; }")
                             .arg(Colour(FuelGaugeColour(l.Fuel, m_session->FuelWarnLevel1,
                                                         m_session->FuelWarnLevel2))
                                      .name()));
}

void TTimingSessionDialog::StandingsChanged()
{
    FrameLeader();
    // An open standings window follows; one still hidden for want of a
    // leader shows once there is one.
    m_standings.Changed();
}

void TTimingSessionDialog::LaneBestsReset(int lane)
{
    if (!m_layout)
        return;
    // Only the given lane's values and gauge are reset.
    TLaneFlagSet reset{};
    reset[static_cast<size_t>(lane - 1)] = true;
    PlaceSessionControls(*m_layout, true, reset);
    ShowLapCount(lane);
}

void TTimingSessionDialog::LanesRestarted(const TLaneFlagSet& lanes)
{
    if (m_layout)
        PlaceSessionControls(*m_layout, false, lanes);
}

void TTimingSessionDialog::WaitForReady(const std::function<void()>& poll)
{
    // The box is modeless and owned by this frame; the loop below keeps the session going while it
    // shows.
    QMessageBox box(QMessageBox::Question, windowTitle(), Msg("TimingSessionDialog", "Ready?"), QMessageBox::Ok,
                    this);
    box.setObjectName(QStringLiteral("ReadyBox"));
    WidenForTitle(box);
    box.setModal(false);
    box.show();
    while (box.isVisible()) {
        // Each pass handles pending events, through m_pump when there is one, and then calls poll,
        // until OK hides the box.
        if (m_pump)
            m_pump->ProcessMessages();
        else
            QCoreApplication::processEvents();
        poll();
    }
}

void TTimingSessionDialog::SetPracticeLaneSetup(TTimingLaneSetupDlg* laneSetup)
{
    // The previous dialog's connections to this window are removed so its results stop arriving.
    if (m_laneSetup)
        disconnect(m_laneSetup, nullptr, this, nullptr);
    m_laneSetup = laneSetup;
    if (!m_laneSetup)
        return;
    // Leaving the dialog (OK, Close or Cancel) hands its result to the
    // practice loop, which applies an OK between two passes.
    ConnectGuarded(m_laneSetup, &TTimingLaneSetupDlg::SessionModeLeft, this, [this](int modalResult) {
        // Results are ignored unless this window opened the dialog.
        if (!m_laneSetupShown)
            return;
        m_laneSetupShown = false;
        m_changesPending = true;
        m_laneSetupResult = modalResult;
        SetStandingsOnTop(true);
    });
}

void TTimingSessionDialog::OpenPracticeLaneSetup()
{
    if (!m_laneSetup || !m_session || m_session->Mode != kModePractice || m_laneSetupShown)
        return;
    // Outside a running session, the dialog opens only while Break is disabled.
    if (!(m_engine && m_engine->InProgress()) && BreakBtn->isEnabled())
        return;
    // The standings window stops staying on top so the lane set-up is not hidden behind it.
    SetStandingsOnTop(false);
    m_laneSetup->SetMode(TLaneSetupMode::Practice);
    m_laneSetup->EnterSessionMode();
    m_laneSetup->show();
    m_laneSetupShown = true;
    m_changesPending = false;
}

void TTimingSessionDialog::ClosePracticeLaneSetup()
{
    SetStandingsOnTop(true);
    if (m_laneSetup && m_laneSetupShown) {
        // Its changes are not applied.
        m_laneSetupShown = false;
        m_laneSetup->LeaveSessionMode();
        m_laneSetup->hide();
    }
    // The flags are cleared even when no dialog was shown.
    m_laneSetupShown = false;
    m_changesPending = false;
}

std::optional<TLaneMaterials> TTimingSessionDialog::TakePracticeLaneChanges()
{
    if (!m_changesPending)
        return std::nullopt;
    // Pending changes are taken once, and a result other than OK yields none.
    m_changesPending = false;
    if (m_laneSetupResult != ModalResult::OK || !m_laneSetup)
        return std::nullopt;
    return m_laneSetup->LaneMaterials();
}

void TTimingSessionDialog::SetStandingsOnTop(bool onTop)
{
    m_standings.SetOnTop(onTop);
}

void TTimingSessionDialog::SessionStopping()
{
    LaneSetupBtn->setEnabled(false);
    ShowBreakAs(true);
    StandingsBtn->setEnabled(false);
}

void TTimingSessionDialog::ShowLapTimeEditor()
{
    TTimingLapTimeEditDialog editor(*m_session, this);
    // The editor runs modally and writes into *m_session only through its OK.
    RunModal(editor);
    // The panels show the laps as the editor left them.
    for (int n = 1; n <= kSessionLaneCount; ++n) {
        const TTimingLaneData& l = m_session->Lanes(n);
        // Inactive lanes are skipped.
        if (!l.Active)
            continue;
        ShowLapCount(n);
        SetValue(n, kElementBestLap,
                 l.BestLap > 0 ? QString::fromStdString(LapTimeToText(l.BestLap)) : QStringLiteral("---"));
    }
}

void TTimingSessionDialog::SessionEnded()
{
    for (TmxFlatButton* b : {FastLapBtn, ConfigStylesBtn, TimingSetupBtn, LapTableBtn, ResultBtn, HelpBtn})
        b->setEnabled(true);
    const uint8_t mode = m_session->Mode;
    // Elimination and club races have no result viewer here.
    if (mode == kModeElimination || mode == kModeClubRace)
        ResultBtn->setEnabled(false);
    RepeatBtn->setEnabled(RepeatAllowed(mode));
    ShowFinalStandings();
    // After this, Break closes the window instead of waiting for the results to be stored.
    m_inSession = false;
    FrameLeader();
}

void TTimingSessionDialog::SessionAborted()
{
    m_inSession = false;
    BreakBtn->setEnabled(true);
    ShowBreakAs(true);
    for (TmxFlatButton* b : {FastLapBtn, TimingSetupBtn, LapTableBtn, ResultBtn, HelpBtn})
        b->setEnabled(true);
    StandingsBtn->setEnabled(false);
    LaneSetupBtn->setEnabled(false);
    ClosePracticeLaneSetup();
    CloseStandingsWindow();
    // A session that failed before its window showed ends the window's use.
    if (!isVisible()) {
        m_closeMode = kCloseModeClose;
        emit sessionWindowClosed();
    }
}

// --- Standings window --------------------------------------------------------------

void TTimingSessionDialog::FillStandingsWindow(TTimingSessionResultDialog& window, bool final, bool preview,
                                               const TTimingWindowLayout& layout, const TLaneFlagSet& previewLanes)
{
    m_standings.Fill(window, final, preview, layout, previewLanes);
}

void TTimingSessionDialog::OpenStandingsWindow()
{
    if (!m_session || !m_layout)
        return;
    // A practice is ranked by best lap. Elimination keeps its own order, and other races are
    // ranked by laps.
    if (m_session->Mode == kModePractice)
        m_session->SortStandingsByBestLap();
    else if (m_session->Mode != kModeElimination)
        m_session->SortStandingsByLaps();
    // Keys pressed in the standings window are handled as if pressed here.
    m_standings.Open([this](int key, Qt::KeyboardModifiers m) { HandleKey(key, m); });
}

void TTimingSessionDialog::CloseStandingsWindow()
{
    m_standings.Close();
}

void TTimingSessionDialog::ShowFinalStandings()
{
    m_standings.ShowFinal();
}

// --- Buttons and keys --------------------------------------------------------------

void TTimingSessionDialog::HandleKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Escape) {
        BreakBtnClick();
        return;
    }
    // Only F5..F12 during a running session go further.
    if (key < Qt::Key_F5 || key > Qt::Key_F12 || !m_engine || !m_engine->InProgress())
        return;
    // Every function key waits while a track call is pending.
    if (m_engine->TrackCallPending())
        return;
    // F5 is lane 1 and F12 is lane 8.
    const int lane = key - Qt::Key_F5 + 1;
    // Meta and keypad modifiers are ignored.
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::NoModifier)
        m_engine->TrackCallKey(lane);
    else if (mods == Qt::ShiftModifier)
        m_engine->ResetLaneBests(lane);
}

void TTimingSessionDialog::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers modifiers = e->modifiers();
    // Escape and the lane keys are handled here so the dialog never treats Escape as reject.
    if (key == Qt::Key_Escape || (key >= Qt::Key_F5 && key <= Qt::Key_F12)) {
        GuardedCall([&] { HandleKey(key, modifiers); });
        e->accept();
        return;
    }
    // Enter must not close the window as a dialog would.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TTimingSessionDialog::closeEvent(QCloseEvent* e)
{
    if (m_mayClose) {
        QDialog::closeEvent(e);
        return;
    }
    // The close box has no effect until m_mayClose allows it.
    e->ignore();
}

void TTimingSessionDialog::BreakBtnClick()
{
    // While a session runs, Break asks the engine to stop instead of closing.
    if (m_engine && m_engine->BreakClick()) {
        // The loop ends at the end of this pass.
        ShowBreakAs(true);
        return;
    }
    if (m_inSession)
        return;   // the results are still being stored
    m_closeMode = kCloseModeClose;
    // Leaving through Break reports Cancel.
    setResult(ModalResult::Cancel);
    m_mayClose = true;
    CloseSessionWindow();
}

void TTimingSessionDialog::RepeatBtnClick()
{
    m_closeMode = kCloseModeRepeat;
    // Repeat reports OK, and m_closeMode tells the receiver to run the session again.
    setResult(ModalResult::OK);
    CloseSessionWindow();
}

void TTimingSessionDialog::CloseBtnClick()
{
    m_closeMode = kCloseModeClose;
    CloseSessionWindow();
}

void TTimingSessionDialog::CloseSessionWindow()
{
    if (m_signals)
        m_signals->Fire(TSessionSignal::AfterTiming);
    else
        TConfiguredSessionSignals(m_sources.OutputConfigurations).Fire(TSessionSignal::AfterTiming);
    TTracks& tracks = m_sources.Tracks;
    // Tracks are numbered from 1.
    for (int32_t t = 1; t <= tracks.Count(); ++t)
        tracks.Items(t).LapTables.ClearShown();
    if (m_sources.Settings.SaveDatAfterSession && m_writeDataFile)
        m_writeDataFile();
    CloseStandingsWindow();
    const bool mayClose = m_mayClose;
    // m_mayClose is restored after hiding, so the close box keeps the rule it had.
    m_mayClose = true;
    hide();
    m_mayClose = mayClose;
    emit sessionWindowClosed();
}

int32_t TTimingSessionDialog::TrackNumber() const
{
    // Without a valid track index, the viewers open on track 1.
    return m_session && m_session->TrackIndex >= 1 ? m_session->TrackIndex : 1;
}

void TTimingSessionDialog::FastLapBtnClick()
{
    TFastLapsPreselection preselection;
    preselection.Track = TrackNumber();
    OpenFastLapsViewer(*this, preselection);
}

void TTimingSessionDialog::LapTableBtnClick()
{
    TLapTableDialog dlg(this);
    dlg.Init(TrackNumber());
    RunModal(dlg);
}

void TTimingSessionDialog::ResultBtnClick()
{
    OpenTimingResultViewer(*this, TrackNumber());
}

void TTimingSessionDialog::TimingSetupBtnClick()
{
    // The layouts are edited with this window as their live preview.
    TTimingOptionsLinks links = TimingOptionsLinks(this, &m_sources);
    // The light pictures set for this window go with the links.
    links.LightPictures = m_lightPictures;
    TManageTimingDlg dlg(this, std::move(links));
    RunModal(dlg);
}

void TTimingSessionDialog::ConfigStylesBtnClick()
{
    if (m_openDisplayConfig)
        m_openDisplayConfig(*this);
    // The lane colours may have changed with the configuration.
    SetLaneNameColours();
}

void TTimingSessionDialog::StandingsBtnClick()
{
    // The choice is saved, so SessionStarted reopens the standings window next time.
    m_sources.Settings.StandingsMode = StandingsBtn->isChecked() ? 1 : 0;
    if (StandingsBtn->isChecked())
        OpenStandingsWindow();
    else
        CloseStandingsWindow();
}

void TTimingSessionDialog::LaneSetupBtnClick()
{
    OpenPracticeLaneSetup();
}

} // namespace kv
