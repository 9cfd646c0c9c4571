/*
 * Floor plans are edited and kept in a named library here. TFloorplanImage shows a QImage and
 * passes its mouse events and resizes on as signals. TFloorplanEditDialog edits m_plan and keeps
 * the shared state: m_selected, m_pointMode, m_grabbed and m_view. Redraw paints the picture and
 * sets m_view, which ShowEdgeRows, PixelOf and the mouse handlers then read, so Redraw must run
 * before them. The library combo loads a plan into m_plan, while Add, Rename and Delete write to
 * m_library, which defaults to FloorPlans(). TFloorplanLoadDialog lets the user pick a library
 * plan by its index.
 */
#include "planner/ui/FloorplanEditDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "controls/FlatButton.h"
#include "controls/FlatEdit.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/Numbers.h"
#include "core/TypedNames.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/PainterCanvas.h"
#include "planner/FloorPlanView.h"
#include "planner/ui/PlannerForms.h"

namespace kv {

namespace {

// The smallest size of the dialog, set by setMinimumSize in the constructor; the dialog first
// opens at 760 x 600.
constexpr int kMinClientWidth = 570;
constexpr int kMinClientHeight = 419;
// Each edge edit is given 12 pixels more than this, so it ends up 53 pixels wide.
constexpr int kEdgeEditWidth = 41;
constexpr int kEdgeButtonWidth = 21;
// The grey used for each grid dot drawn by Redraw.
const TColor kGridColor = 0x808080;

// A small picture of an outline kind for its add button.
QIcon OutlineIcon(uint8_t kind)
{
    constexpr int kSize = 20;
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // A plan with only this polygon, which FloorPlanWindow fits into the whole 20 x 20 square.
    TFloorPlan plan;
    plan.AddPolygon(kind);
    TFloorPlanView view = FloorPlanWindow(plan, kSize, kSize);
    QPainter p(&image);
    TPainterCanvas canvas(p, kSize, kSize, 96);
    // Drawn outside point mode and with -1 as the selection, the same arguments Redraw passes when
    // nothing is selected.
    plan.Draw(canvas, 0, false, -1, view);
    return QIcon(QPixmap::fromImage(image));
}

// A tick: the edit beside it is taken.
QIcon TickIcon()
{
    constexpr int kSize = 12;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 128, 0), 2));
    // A check mark inside the 12-pixel square: down from (1,6) to (4,10), then up to (11,1).
    p.drawPolyline(QPolygon({QPoint(1, 6), QPoint(4, 10), QPoint(11, 1)}));
    return QIcon(pixmap);
}

// A named, auto-raised tool button at least 24 x 24. The glyph text is optional; buttons created
// without one are given an icon by the caller.
QToolButton* ToolButton(QWidget* parent, const char* name, const QString& glyph = {})
{
    auto* b = Named(new QToolButton(parent), name);
    b->setText(glyph);
    b->setAutoRaise(true);
    b->setMinimumSize(24, 24);
    return b;
}

} // namespace

// ---- the picture ---------------------------------------------------------------------------

TFloorplanImage::TFloorplanImage(QWidget* parent) : QWidget(parent)
{
    // Tracking is on so that moved is emitted even with no button held; MouseMoved uses this to
    // show the hand cursor near a corner.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TFloorplanImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The image is drawn at the top-left without scaling; Redraw rebuilds it at the widget's size
    // after every resize.
    p.drawImage(0, 0, Image);
}

void TFloorplanImage::mousePressEvent(QMouseEvent* e)
{
    // Only left-button presses and releases are passed on. Moves are passed on for any buttons,
    // together with whether the left one is down.
    if (e->button() == Qt::LeftButton)
        GuardedCall([&] { emit pressed(e->position().toPoint()); });
}

void TFloorplanImage::mouseMoveEvent(QMouseEvent* e)
{
    GuardedCall([&] { emit moved(e->position().toPoint(), (e->buttons() & Qt::LeftButton) != 0); });
}

void TFloorplanImage::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        GuardedCall([&] { emit released(e->position().toPoint()); });
}

void TFloorplanImage::resizeEvent(QResizeEvent* e)
{
    // The base handler runs first, so the widget already has its new size when the dialog redraws
    // and places the edge rows.
    QWidget::resizeEvent(e);
    GuardedCall([this] { emit resized(); });
}

// ---- the editor ----------------------------------------------------------------------------

TFloorplanEditDialog::TFloorplanEditDialog(const TFloorPlan& plan, QWidget* parent)
    : TFloorplanEditDialog(plan, FloorPlans(), parent)
{
}

// Edits are made on m_plan, which starts as the given plan. m_library is kept so Add, Rename and
// Delete can act on it.
TFloorplanEditDialog::TFloorplanEditDialog(const TFloorPlan& plan, TFloorPlans& library, QWidget* parent)
    : QDialog(parent, PlannerDialogFlags() | Qt::WindowMaximizeButtonHint), m_library(library)
{
    setObjectName(QStringLiteral("FloorplanEditDialog"));
    m_plan.Assign(plan);
    // Raises the program-wide grid to at least kMinFloorPlanGrid before it is shown or used.
    KVGlobals().FloorPlanGrid = std::max(KVGlobals().FloorPlanGrid, kMinFloorPlanGrid);

    FloorplansLitLabel = Named(new QLabel(this), "FloorplansLitLabel");
    FloorplansCombo = Named(new QComboBox(this), "FloorplansCombo");
    FloorplansCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FloorplansCombo->setMinimumContentsLength(16);
    FloorplanNameLitLabel = Named(new QLabel(this), "FloorplanNameLitLabel");
    FloorplanNameEdit = Named(new TmxFlatEdit(this), "FloorplanNameEdit");
    // AddBtnClick also cuts the name to this same capacity.
    FloorplanNameEdit->setMaxLength(static_cast<int>(kFloorPlanNameCapacity));
    AddBtn = Named(new TmxFlatButton(this), "AddBtn");
    RenameBtn = Named(new TmxFlatButton(this), "RenameBtn");
    DeleteBtn = Named(new TmxFlatButton(this), "DeleteBtn");
    // With autoDefault off, none of these buttons becomes the default button when it has focus.
    for (TmxFlatButton* b : {AddBtn, RenameBtn, DeleteBtn})
        b->setAutoDefault(false);
    GridLitLabel = Named(new QLabel(this), "GridLitLabel");
    GridEdit = Named(new TmxFlatEdit(this), "GridEdit");
    // Wide enough for "00000.00" plus an 8-pixel margin.
    GridEdit->setFixedWidth(GridEdit->fontMetrics().horizontalAdvance(QStringLiteral("00000.00")) + 8);
    SetGridBtn = ToolButton(this, "SetGridBtn");
    SetGridBtn->setIcon(TickIcon());

    PolygonGroup = Named(new QGroupBox(this), "PolygonGroup");
    AddRectBtn = ToolButton(PolygonGroup, "AddRectBtn");
    AddLBtn = ToolButton(PolygonGroup, "AddLBtn");
    AddTBtn = ToolButton(PolygonGroup, "AddTBtn");
    AddUBtn = ToolButton(PolygonGroup, "AddUBtn");
    // Each add button is paired with its polygon kind, but only to make its icon; the clicks are
    // connected further down.
    const std::pair<QToolButton*, uint8_t> adds[] = {
        {AddRectBtn, kFloorPlanRect}, {AddLBtn, kFloorPlanL}, {AddTBtn, kFloorPlanT}, {AddUBtn, kFloorPlanU}};
    for (const auto& [b, kind] : adds)
        b->setIcon(OutlineIcon(kind));
    // The checked state of this button mirrors m_pointMode.
    MoveByPointBtn = ToolButton(PolygonGroup, "MoveByPointBtn", QStringLiteral("\u271B"));
    MoveByPointBtn->setCheckable(true);
    SelectNoneBtn = ToolButton(PolygonGroup, "SelectNoneBtn", QStringLiteral("\u2205"));
    VFlipBtn = ToolButton(PolygonGroup, "VFlipBtn", QStringLiteral("\u2195"));
    HFlipBtn = ToolButton(PolygonGroup, "HFlipBtn", QStringLiteral("\u2194"));
    RotateBtn = ToolButton(PolygonGroup, "RotateBtn", QStringLiteral("\u21BB"));
    VFlipAllBtn = ToolButton(PolygonGroup, "VFlipAllBtn", QStringLiteral("\u21D5"));
    HFlipAllBtn = ToolButton(PolygonGroup, "HFlipAllBtn", QStringLiteral("\u21D4"));
    RotateAllBtn = ToolButton(PolygonGroup, "RotateAllBtn", QStringLiteral("\u27F3"));
    DeleteCompBtn = ToolButton(PolygonGroup, "DeleteCompBtn", QStringLiteral("\u2715"));
    auto* tools = new QHBoxLayout(PolygonGroup);
    for (QToolButton* b : {AddRectBtn, AddLBtn, AddTBtn, AddUBtn, MoveByPointBtn, SelectNoneBtn, VFlipBtn, HFlipBtn,
                           RotateBtn, VFlipAllBtn, HFlipAllBtn, RotateAllBtn, DeleteCompBtn})
        tools->addWidget(b);
    tools->addStretch(1);

    Image1 = Named(new TFloorplanImage(this), "Image1");
    // One edit and tick pair per edge row. They are children of Image1, so they sit over the
    // picture, and stay hidden until ShowEdgeRows places them. Pair n sends edge n + 1, because
    // edges are counted from 1.
    for (int n = 0; n < kEdgeRows; ++n) {
        auto* edit = Named(new TmxFlatEdit(Image1), QStringLiteral("EdgeEdit%1").arg(n + 1));
        edit->setFixedWidth(kEdgeEditWidth + 12);
        auto* button = ToolButton(Image1, "");
        button->setIcon(TickIcon());
        button->setObjectName(QStringLiteral("EdgeBtn%1").arg(n + 1));
        button->setAutoRaise(false);
        // The button takes the edit's height so the two line up.
        button->setFixedSize(kEdgeButtonWidth, edit->sizeHint().height());
        edit->hide();
        button->hide();
        EdgeEdit[static_cast<size_t>(n)] = edit;
        EdgeBtn[static_cast<size_t>(n)] = button;
        ConnectGuarded(button, &QToolButton::clicked, this, [this, n] { EditBtnClick(n + 1); });
    }

    OKBtn = Named(new TmxFlatButton(this), "OKBtn");
    CancelBtn = Named(new TmxFlatButton(this), "CancelBtn");
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");

    auto* libraryRow = new QGridLayout;
    libraryRow->addWidget(FloorplansLitLabel, 0, 0);
    libraryRow->addWidget(FloorplansCombo, 0, 1, 1, 3);
    libraryRow->addWidget(GridLitLabel, 0, 4);
    libraryRow->addWidget(GridEdit, 0, 5);
    libraryRow->addWidget(SetGridBtn, 0, 6);
    libraryRow->addWidget(FloorplanNameLitLabel, 1, 0);
    libraryRow->addWidget(FloorplanNameEdit, 1, 1);
    libraryRow->addWidget(AddBtn, 1, 2);
    libraryRow->addWidget(RenameBtn, 1, 3);
    libraryRow->addWidget(DeleteBtn, 1, 4);
    // Column 1 stretches, so the combo and the name edit take the extra width.
    libraryRow->setColumnStretch(1, 1);
    auto* root = new QVBoxLayout(this);
    root->addLayout(libraryRow);
    root->addWidget(PolygonGroup);
    // The picture gets a stretch of 1 and so takes all the spare height.
    root->addWidget(Image1, 1);
    root->addLayout(ButtonRow({OKBtn, CancelBtn, HelpBtn}, OKBtn));
    setMinimumSize(kMinClientWidth, kMinClientHeight);
    resize(760, 600);

    ConnectGuarded(AddRectBtn, &QToolButton::clicked, this, [this] { AddPolygon(kFloorPlanRect); });
    ConnectGuarded(AddLBtn, &QToolButton::clicked, this, [this] { AddPolygon(kFloorPlanL); });
    ConnectGuarded(AddTBtn, &QToolButton::clicked, this, [this] { AddPolygon(kFloorPlanT); });
    ConnectGuarded(AddUBtn, &QToolButton::clicked, this, [this] { AddPolygon(kFloorPlanU); });
    // Leaves point mode, hides the edge rows and clears the selection to -1 before redrawing
    // without it.
    ConnectGuarded(SelectNoneBtn, &QToolButton::clicked, this, [this] {
        EndPointMode();
        HideEdgeRows();
        m_selected = -1;
        Redraw();
        UpdateButtons();
    });
    ConnectGuarded(VFlipBtn, &QToolButton::clicked, this, [this] { ChangeSelected(&TFloorPlanPolygon::VFlip); });
    ConnectGuarded(HFlipBtn, &QToolButton::clicked, this, [this] { ChangeSelected(&TFloorPlanPolygon::HFlip); });
    ConnectGuarded(RotateBtn, &QToolButton::clicked, this, [this] { ChangeSelected(&TFloorPlanPolygon::Rotate); });
    ConnectGuarded(VFlipAllBtn, &QToolButton::clicked, this, [this] { ChangeAll(&TFloorPlan::VFlipAll); });
    ConnectGuarded(HFlipAllBtn, &QToolButton::clicked, this, [this] { ChangeAll(&TFloorPlan::HFlipAll); });
    ConnectGuarded(RotateAllBtn, &QToolButton::clicked, this, [this] { ChangeAll(&TFloorPlan::RotateAll); });
    // Does nothing if nothing is selected. The rows are hidden before the polygon is removed,
    // because they belong to it.
    ConnectGuarded(DeleteCompBtn, &QToolButton::clicked, this, [this] {
        if (m_selected < 0)
            return;
        HideEdgeRows();
        m_plan.DeletePolygon(m_selected);
        m_selected = -1;
        EndPointMode();
        Redraw();
        UpdateButtons();
    });
    // A click with nothing selected is undone. Entering point mode hides the rows before the
    // redraw. Leaving it shows them after the redraw, because ShowEdgeRows needs the m_view that
    // Redraw sets.
    ConnectGuarded(MoveByPointBtn, &QToolButton::clicked, this, [this] {
        if (m_selected < 0) {
            MoveByPointBtn->setChecked(false);
            return;
        }
        m_pointMode = MoveByPointBtn->isChecked();
        m_grabbed = -1;
        if (m_pointMode)
            HideEdgeRows();
        Redraw();
        if (!m_pointMode)
            ShowEdgeRows();
    });
    ConnectGuarded(SetGridBtn, &QToolButton::clicked, this, [this] { SetGridBtnClick(); });
    ConnectGuarded(FloorplansCombo, &QComboBox::activated, this, [this] { FloorplansComboChange(); });
    ConnectGuarded(FloorplanNameEdit, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    ConnectGuarded(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    ConnectGuarded(RenameBtn, &QPushButton::clicked, this, [this] { RenameBtnClick(); });
    ConnectGuarded(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    ConnectGuarded(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
    ConnectGuarded(Image1, &TFloorplanImage::pressed, this, [this](const QPoint& at) { MousePressed(at); });
    ConnectGuarded(Image1, &TFloorplanImage::moved, this,
                   [this](const QPoint& at, bool leftDown) { MouseMoved(at, leftDown); });
    ConnectGuarded(Image1, &TFloorplanImage::released, this, [this](const QPoint& at) { MouseReleased(at); });
    // Outside point mode the rows are placed again from the m_view that the redraw at the new size
    // computes.
    ConnectGuarded(Image1, &TFloorplanImage::resized, this, [this] {
        if (!m_pointMode)
            HideEdgeRows();
        Redraw();
        if (!m_pointMode)
            ShowEdgeRows();
    });
    // Captions come first; then FillFromModel fills the combo, the grid text and the button
    // states.
    TranslateCaptions();
    FillFromModel();
}

void TFloorplanEditDialog::FillFromModel()
{
    FillLibraryCombo();
    ShowGrid();
    UpdateButtons();
}

void TFloorplanEditDialog::TranslateCaptions()
{
    const QString plans = Msg("SetupFloorplanEditDialog", "Floorplans");
    setWindowTitle(plans);
    FloorplansLitLabel->setText(plans);
    FloorplanNameLitLabel->setText(Msg("ChampionshipsDlg", "Name"));
    AddBtn->setText(Msg("EditTrackDlg", "Add"));
    RenameBtn->setText(Msg("ChampionshipsDlg", "Rename"));
    DeleteBtn->setText(Msg("ChampionshipsDlg", "Delete"));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    CancelBtn->setText(Msg("DeleteEventsDlg", "Cancel"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    // The grid label is followed by the current length unit in parentheses.
    GridLitLabel->setText(Msg("ManageGlobalStylesDlg", "GridSize") + QStringLiteral("(") +
                          QString::fromStdString(GMA().LengthUnitText()) + QStringLiteral("):"));
    PolygonGroup->setTitle(Msg("SetupFloorplanEditDialog", "Polygons"));
    for (QToolButton* b : {AddRectBtn, AddLBtn, AddTBtn, AddUBtn})
        b->setToolTip(Msg("SetupFloorplanEditDialog", "AddPolygon"));
    MoveByPointBtn->setToolTip(Msg("SetupFloorplanEditDialog", "Move"));
    SelectNoneBtn->setToolTip(Msg("SetupFloorplanEditDialog", "SelectNone"));
    for (QToolButton* b : {VFlipBtn, VFlipAllBtn})
        b->setToolTip(Msg("Main", "FlipV"));
    for (QToolButton* b : {HFlipBtn, HFlipAllBtn})
        b->setToolTip(Msg("Main", "FlipH"));
    for (QToolButton* b : {RotateBtn, RotateAllBtn})
        b->setToolTip(Msg("SetupFloorplanEditDialog", "Rotate"));
    DeleteCompBtn->setToolTip(Msg("ChampionshipsDlg", "Delete"));
}

// Converts millimetres to the display unit and writes the result with two decimals.
QString TFloorplanEditDialog::LengthText(int32_t mm) const
{
    return QString::fromStdString(FloatToFixedText(GMA().LengthToDisplay(mm), 2));
}

// Maps plan coordinates to picture pixels through the m_view of the last Redraw.
QPoint TFloorplanEditDialog::PixelOf(int32_t x, int32_t y) const
{
    const TPoint p = MapFloorPlanPoint(m_view, static_cast<float>(x), static_cast<float>(y));
    return {p.x, p.y};
}

void TFloorplanEditDialog::Redraw()
{
    // Each side is kept at 1 or more, so the image is never built with a zero size.
    const int w = std::max(1, Image1->width());
    const int h = std::max(1, Image1->height());
    Image1->Image = QImage(w, h, QImage::Format_RGB32);
    Image1->Image.fill(Qt::white);
    // With no polygons the picture stays white, and m_view keeps its previous value.
    if (m_plan.HasPolygons()) {
        m_view = FloorPlanWindow(m_plan, w, h);
        QPainter p(&Image1->Image);
        TPainterCanvas canvas(p, w, h, 96);
        // Only the grid points inside the window are walked.
        const int32_t step = std::max(kMinFloorPlanGrid, KVGlobals().FloorPlanGrid);
        const auto [i0, i1] = GridIndexRange(m_view.X0, m_view.X1, step);
        const auto [j0, j1] = GridIndexRange(m_view.Y0, m_view.Y1, step);
        // Dots are skipped when there would be more of them than pixels. For example, a 760 x 500
        // picture has 380,000 pixels, so a window that covers 2,001 grid points on each axis
        // (about 4 million dots) gets no grid.
        if ((i1 - i0 + 1) * (j1 - j0 + 1) <= static_cast<int64_t>(w) * h)
            for (int64_t i = i0; i <= i1; ++i)
                for (int64_t j = j0; j <= j1; ++j) {
                    const TPoint px = MapFloorPlanPoint(m_view, static_cast<float>(i * step),
                                                        static_cast<float>(j * step));
                    canvas.SetPixel(px.x, px.y, kGridColor);
                }
        // The plan is drawn after the dots, so it lies on top of them.
        m_plan.Draw(canvas, 0, m_pointMode, m_selected, m_view);
    }
    Image1->update();
}

void TFloorplanEditDialog::HideEdgeRows()
{
    for (int n = 0; n < kEdgeRows; ++n) {
        EdgeEdit[static_cast<size_t>(n)]->hide();
        EdgeBtn[static_cast<size_t>(n)]->hide();
    }
}

void TFloorplanEditDialog::ShowEdgeRows()
{
    // Everything is hidden first, so rows left over from a polygon with more edges do not stay on
    // screen.
    HideEdgeRows();
    const TFloorPlanPolygon* polygon = m_plan.GetPolygon(m_selected);
    // With no polygon selected, or in point mode, all rows stay hidden.
    if (!polygon || m_pointMode)
        return;
    // Limited to the number of row widgets, kEdgeRows.
    const int count = std::min(EditableEdgeCount(polygon->Kind), static_cast<int>(kEdgeRows));
    for (int n = 1; n <= count; ++n) {
        const auto [p, ref] = EditableEdge(polygon->Kind, n);
        // Edges whose points fall outside the polygon's point numbers, which start at 1, get no
        // row.
        if (p < 1 || p > polygon->PointCount() || ref > polygon->PointCount())
            continue;
        const TPoint a = polygon->Point(p);
        const TPoint b = polygon->Point(ref);
        // The sum is taken in 64 bits so that two large int32 coordinates cannot overflow. For
        // example, x values of 1000 and 3000 give 2000.
        const QPoint mid = PixelOf(static_cast<int32_t>((static_cast<int64_t>(a.x) + b.x) / 2),
                                   static_cast<int32_t>((static_cast<int64_t>(a.y) + b.y) / 2));
        TmxFlatEdit* edit = EdgeEdit[static_cast<size_t>(n - 1)];
        QToolButton* button = EdgeBtn[static_cast<size_t>(n - 1)];
        edit->setText(LengthText(EdgeLength(*polygon, n)));
        const int rowWidth = edit->width() + button->width();
        // The row is centred on the edge's midpoint and clamped inside the picture. For example,
        // mid.x 10 with a row width of 74 gives -27, which is clamped to 0.
        const int x = std::clamp(mid.x() - rowWidth / 2, 0, std::max(0, Image1->width() - rowWidth));
        const int y = std::clamp(mid.y() - edit->height() / 2, 0, std::max(0, Image1->height() - edit->height()));
        edit->move(x, y);
        button->move(x + edit->width(), y);
        edit->show();
        button->show();
    }
}

// Add needs a name; Rename needs a name and a library plan; Delete needs a library plan. The
// whole-plan buttons need polygons, and the single-polygon buttons need a valid selection.
void TFloorplanEditDialog::UpdateButtons()
{
    const bool named = !FloorplanNameEdit->text().isEmpty();
    AddBtn->setEnabled(named);
    RenameBtn->setEnabled(named && m_libraryPlan);
    DeleteBtn->setEnabled(m_libraryPlan != nullptr);
    for (QToolButton* b : {VFlipAllBtn, HFlipAllBtn, RotateAllBtn})
        b->setEnabled(m_plan.HasPolygons());
    const bool selected = m_plan.GetPolygon(m_selected) != nullptr;
    for (QToolButton* b : {MoveByPointBtn, SelectNoneBtn, VFlipBtn, HFlipBtn, RotateBtn, DeleteCompBtn})
        b->setEnabled(selected);
}

// setChecked does not emit clicked, so unchecking the button here does not run its click handler
// again.
void TFloorplanEditDialog::EndPointMode()
{
    m_pointMode = false;
    m_grabbed = -1;
    MoveByPointBtn->setChecked(false);
}

// The new polygon is the last one, so it becomes the selection and its edge rows are shown.
void TFloorplanEditDialog::AddPolygon(uint8_t kind)
{
    m_plan.AddPolygon(kind);
    m_selected = m_plan.Count() - 1;
    EndPointMode();
    Redraw();
    ShowEdgeRows();
    UpdateButtons();
}

// Applies the member function to the selected polygon, if there is one. Redraw must come before
// ShowEdgeRows, because the rows are placed from the new m_view.
void TFloorplanEditDialog::ChangeSelected(void (TFloorPlanPolygon::*change)())
{
    EndPointMode();
    if (TFloorPlanPolygon* p = m_plan.GetPolygon(m_selected))
        (p->*change)();
    Redraw();
    ShowEdgeRows();
    UpdateButtons();
}

// Does the same for the whole plan, with the rows of the polygon that is still selected.
void TFloorplanEditDialog::ChangeAll(void (TFloorPlan::*change)())
{
    EndPointMode();
    (m_plan.*change)();
    Redraw();
    ShowEdgeRows();
    UpdateButtons();
}

// Edge numbers start at 1. If the text does not read as a number, or StoreFloorPlanEdge refuses
// it, nothing changes and the edit keeps the typed text.
void TFloorplanEditDialog::EditBtnClick(int edge)
{
    TFloorPlanPolygon* polygon = m_plan.GetPolygon(m_selected);
    if (!polygon || edge < 1 || edge > kEdgeRows)
        return;
    const auto v = ReadNumber(EdgeEdit[static_cast<size_t>(edge - 1)]->text());
    if (!v || !StoreFloorPlanEdge(*polygon, edge, *v))
        return;
    // The rows are placed again, because the new length moves the edge midpoints.
    HideEdgeRows();
    Redraw();
    ShowEdgeRows();
}

// Passes when the grid edit is unchanged or holds a number that TypedFloorPlanGrid accepts;
// otherwise the refusal points at GridEdit. An empty TFormCheck means pass.
TFormCheck TFloorplanEditDialog::Check() const
{
    if (!GridEdit->isModified())
        return {};
    if (const auto v = ReadNumber(GridEdit->text()); v && TypedFloorPlanGrid(*v))
        return {};
    return RefuseControl(GridEdit, "ManageTrackSystemsDlg", "InputInvalid");
}

void TFloorplanEditDialog::SetGridBtnClick()
{
    // The picture is redrawn only when the grid is stored. ShowGrid then always rewrites the edit
    // from the stored value, so refused text goes back, and QLineEdit::setText clears the modified
    // flag.
    if (const auto v = ReadNumber(GridEdit->text()); v && StoreFloorPlanGrid(KVGlobals(), *v))
        Redraw();
    ShowGrid();
}

void TFloorplanEditDialog::OKBtnClick()
{
    // A step typed without its button is taken as the button would; one
    // that is none is refused and stays to be corrected.
    if (!AcceptFormCheck(Check()))
        return;
    // A grid that was typed but not confirmed with the tick button is applied here, as the button
    // would apply it.
    if (GridEdit->isModified())
        SetGridBtnClick();
    accept();
}

void TFloorplanEditDialog::ShowGrid()
{
    GridEdit->setText(LengthText(KVGlobals().FloorPlanGrid));
}

// The names are listed in library order, so each combo index equals its library index. Index -1
// leaves the combo showing no choice.
void TFloorplanEditDialog::FillLibraryCombo()
{
    FloorplansCombo->clear();
    for (int i = 0; i < m_library.Count(); ++i)
        FloorplansCombo->addItem(QString::fromStdString(m_library.Get(i).Name));
    FloorplansCombo->setCurrentIndex(-1);
}

// Loads the chosen library plan into m_plan, shows its name in the name edit, sets the combo back
// to no choice, and remembers the plan for Rename and Delete.
void TFloorplanEditDialog::FloorplansComboChange()
{
    const int i = FloorplansCombo->currentIndex();
    if (i < 0 || i >= m_library.Count())
        return;
    TFloorPlan& chosen = m_library.Get(i);
    FloorplanNameEdit->setText(QString::fromStdString(chosen.Name));
    m_plan.Assign(chosen);
    m_selected = -1;
    EndPointMode();
    HideEdgeRows();
    FloorplansCombo->setCurrentIndex(-1);
    m_libraryPlan = &chosen;
    Redraw();
    UpdateButtons();
}

void TFloorplanEditDialog::AddBtnClick()
{
    // The name is cut to capacity before the lookup, so the lookup and the stored name match.
    const std::string name = CutToCapacity(FloorplanNameEdit->text().toStdString(), kFloorPlanNameCapacity);
    if (RefuseMissingName(name))
        return;
    TFloorPlan* target = m_library.FindByName(name);
    // An existing name is overwritten only after the user answers Yes; a new name is added. If
    // AddIfNew gives null, nothing is stored.
    if (target) {
        if (ShowMessage(GMA().GetMessage("SetupFloorplanEditDialog", "FloorplanExists"), TMsgDlgType::Confirmation,
                        MsgButtons::YesNo) != ModalResult::Yes)
            return;
    } else {
        target = m_library.AddIfNew(name);
    }
    if (!target)
        return;
    // The target gets the edited plan and becomes the library plan that Rename and Delete act on.
    target->Assign(m_plan);
    FillLibraryCombo();
    m_libraryPlan = target;
    UpdateButtons();
}

void TFloorplanEditDialog::RenameBtnClick()
{
    if (!m_libraryPlan)
        return;
    // When RenameFloorPlan returns false, the combo is left as it was.
    if (!RenameFloorPlan(m_library, *m_libraryPlan, FloorplanNameEdit->text().toStdString()))
        return;
    FillLibraryCombo();
}

void TFloorplanEditDialog::DeleteBtnClick()
{
    if (!m_libraryPlan)
        return;
    // Only Yes deletes: closing the question keeps the plan.
    if (ShowMessage(GMA().GetMessage("SetupFloorplanEditDialog", "ReallyDeleteFloorplan"),
                    TMsgDlgType::Confirmation, MsgButtons::YesNo) != ModalResult::Yes)
        return;
    // The index is found before the pointer is cleared. If it is -1, nothing is deleted, but the
    // combo is still refilled.
    const int i = m_library.IndexOf(m_libraryPlan);
    m_libraryPlan = nullptr;
    if (i >= 0)
        m_library.Delete(i);
    FillLibraryCombo();
    UpdateButtons();
}

void TFloorplanEditDialog::MousePressed(const QPoint& at)
{
    // A press grabs a corner only in point mode; otherwise releasing the button selects a polygon.
    if (!m_pointMode)
        return;
    m_grabbed = -1;
    const TFloorPlanPolygon* polygon = m_plan.GetPolygon(m_selected);
    if (!polygon)
        return;
    float x = 0, y = 0;
    // The pixel is mapped back to plan coordinates through the last m_view, so the grab distance
    // is measured in plan units.
    FloorPlanPixelToWorld(m_view, at.x(), at.y(), x, y);
    float distance = 0;
    const int32_t corner = polygon->FindNearestPoint(distance, x, y);
    // A corner number of 1 or more means a corner was found; it is grabbed only when it lies
    // within kFloorPlanGrabDistance.
    if (corner > 0 && distance <= kFloorPlanGrabDistance)
        m_grabbed = corner;
}

void TFloorplanEditDialog::MouseMoved(const QPoint& at, bool leftDown)
{
    TFloorPlanPolygon* polygon = m_plan.GetPolygon(m_selected);
    if (!m_pointMode || !polygon) {
        Image1->unsetCursor();
        return;
    }
    float x = 0, y = 0;
    FloorPlanPixelToWorld(m_view, at.x(), at.y(), x, y);
    // With no button held, the cursor becomes a hand only near a corner of the selected polygon.
    if (!leftDown) {
        float distance = 0;
        const bool near = polygon->FindNearestPoint(distance, x, y) > 0 && distance <= kFloorPlanGrabDistance;
        if (near)
            Image1->setCursor(Qt::PointingHandCursor);
        else
            Image1->unsetCursor();
        return;
    }
    // Dragging without a grabbed corner does nothing.
    if (m_grabbed < 1)
        return;
    const int32_t step = std::max(kMinFloorPlanGrid, KVGlobals().FloorPlanGrid);
    // The pointer is rounded and snapped to the grid step. MoveBy is then given the offset from
    // the grabbed corner to that snapped point, and the edge rows stay hidden because the dialog
    // is in point mode.
    const int32_t sx = SnapDown(static_cast<int32_t>(std::lround(x)), step);
    const int32_t sy = SnapDown(static_cast<int32_t>(std::lround(y)), step);
    const TPoint corner = polygon->Point(m_grabbed);
    polygon->MoveBy(sx - corner.x, sy - corner.y);
    Redraw();
}

void TFloorplanEditDialog::MouseReleased(const QPoint& at)
{
    // Outside point mode, a release selects the polygon nearest the pointer; the index stays -1 if
    // FindNearestPolygon does not set it.
    if (m_pointMode)
        return;
    float x = 0, y = 0;
    FloorPlanPixelToWorld(m_view, at.x(), at.y(), x, y);
    float distance = 0;
    int index = -1;
    // The edge rows and button states are then rebuilt for the new selection.
    m_plan.FindNearestPolygon(distance, index, x, y);
    m_selected = index;
    Redraw();
    ShowEdgeRows();
    UpdateButtons();
}

// ---- picking a library plan -------------------------------------------------------------------

TFloorplanLoadDialog::TFloorplanLoadDialog(QWidget* parent) : TFloorplanLoadDialog(FloorPlans(), parent) {}

// The layout fixes the dialog's size. OK is enabled only for combo index 1 or more, because index
// 0 is the placeholder entry.
TFloorplanLoadDialog::TFloorplanLoadDialog(TFloorPlans& library, QWidget* parent)
    : QDialog(parent, PlannerDialogFlags()), m_library(library)
{
    setObjectName(QStringLiteral("FloorplanLoadDialog"));
    FloorplanCombo = Named(new QComboBox(this), "FloorplanCombo");
    FloorplanCombo->setMinimumContentsLength(24);
    FloorplanCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    OKBtn = Named(new TmxFlatButton(this), "OKBtn");
    CancelBtn = Named(new TmxFlatButton(this), "CancelBtn");
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");
    auto* root = new QVBoxLayout(this);
    root->addWidget(FloorplanCombo);
    root->addLayout(ButtonRow({OKBtn, CancelBtn, HelpBtn}, OKBtn));
    root->setSizeConstraint(QLayout::SetFixedSize);
    ConnectGuarded(FloorplanCombo, &QComboBox::currentIndexChanged, this,
                   [this] { OKBtn->setEnabled(FloorplanCombo->currentIndex() >= 1); });
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, [this] { accept(); });
    ConnectGuarded(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this,
                   [] { Help().ShowHelp(TFloorplanEditDialog::kHelpContext); });
    TranslateCaptions();
}

void TFloorplanLoadDialog::TranslateCaptions()
{
    setWindowTitle(Msg("FloorplanLoadDialog", "InsertFloorplan"));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    CancelBtn->setText(Msg("DeleteEventsDlg", "Cancel"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    // The list is rebuilt whenever captions are translated, so the placeholder text follows the
    // language; this also resets the choice to the placeholder and disables OK.
    FloorplanCombo->clear();
    FloorplanCombo->addItem(QStringLiteral("[") + Msg("Main", "ChooseFloorplan") + QStringLiteral("]"));
    for (int i = 0; i < m_library.Count(); ++i)
        FloorplanCombo->addItem(QString::fromStdString(m_library.Get(i).Name));
    FloorplanCombo->setCurrentIndex(0);
    OKBtn->setEnabled(false);
}

int TFloorplanLoadDialog::Chosen() const
{
    const int i = FloorplanCombo->currentIndex();
    // The combo index minus 1 for the placeholder: for example, index 3 gives library entry 2. The
    // placeholder, or an index past the library's end, gives -1.
    return i >= 1 && i - 1 < m_library.Count() ? i - 1 : -1;
}

} // namespace kv
