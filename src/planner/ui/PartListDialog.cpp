/*
 * Shows a non-modal tool window with one row per entry of PartListRows: a coloured light and the
 * unused, used, total and additionally needed counts of the catalogue's parts. InitList rebuilds
 * the rows and their items, then UpdateList fills in the numbers. UpdateList can also run alone
 * after each change, because m_shown and m_shownLight remember what each row displays, so only
 * cells that differ are rewritten. FitColumns works out the list's minimum and full widths, and
 * WidenForNames grows the window toward the full width within the available screen area. The check
 * boxes switch the header titles, the curbs flag passed to PartListRows, and the stay-on-top
 * state, which is also kept in KVGlobals.
 */
#include "planner/ui/PartListDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QShowEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/FlatButton.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/PainterCanvas.h"
#include "core/ui/WindowPlacement.h"
#include "model/PieceCounting.h"
#include "model/TrackSystems.h"
#include "planner/ui/PlannerForms.h"

namespace kv {

namespace {

constexpr int kColumns = 5;
// Marks a count cell that holds no number yet; InitList fills m_shown with it so that UpdateList's
// comparisons treat every cell as unwritten.
constexpr int32_t kNotShown = -9999;
constexpr int kIconSize = 16;
const QColor kGreen(0, 128, 0);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);

// The image is filled with `back`, then the rect from (2,2) to (13,13) covers pixels 2 through 13,
// a 12 by 12 square, which leaves a 2-pixel border of `back` on all four sides of the 16-pixel
// image.
QPixmap Square(const QColor& color, const QColor& back)
{
    QPixmap p(kIconSize, kIconSize);
    p.fill(back);
    QPainter painter(&p);
    painter.fillRect(QRect(QPoint(2, 2), QPoint(13, 13)), color);
    return p;
}

QColor LightColor(TPartLight light)
{
    switch (light) {
    case TPartLight::Available: return kGreen;
    case TPartLight::AllUsed: return kYellow;
    case TPartLight::Needed: return kRed;
    }
    // Reached only for a value outside the three listed lights; such a value shows yellow.
    return kYellow;
}

} // namespace

// Uses the catalogue from TrackSystems(); the dialog keeps only a reference, so that catalogue
// must outlive the dialog.
TPartListDialog::TPartListDialog(QWidget* parent) : TPartListDialog(TrackSystems(), parent) {}

TPartListDialog::TPartListDialog(TTrackSystems& catalogue, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("PartListDialog"));
    // Together with Qt::Tool, this leaves the window open beside the editor without blocking input
    // to other windows.
    setModal(false);
    ListView1 = Named(new QTreeWidget(this), "ListView1");
    ListView1->setColumnCount(kColumns);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setUniformRowHeights(true);
    ListView1->setIconSize(QSize(kIconSize, kIconSize));
    // Rows of one system share its name: a cut keeps the kind at the end.
    ListView1->setTextElideMode(Qt::ElideMiddle);
    TitleCheck = Named(new QCheckBox(this), "TitleCheck");
    // Both boxes start ticked: the titles show, and the first InitList passes true as the curbs
    // flag to PartListRows.
    TitleCheck->setChecked(true);
    CurbsCheck = Named(new QCheckBox(this), "CurbsCheck");
    CurbsCheck->setChecked(true);
    StayOnTopCheck = Named(new QCheckBox(this), "StayOnTopCheck");
    LegendLabelGreen = Named(new QLabel(this), "LegendLabelGreen");
    LegendLabelYellow = Named(new QLabel(this), "LegendLabelYellow");
    LegendLabelRed = Named(new QLabel(this), "LegendLabelRed");
    CloseBtn = Named(new TmxFlatButton(this), "CloseBtn");
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");
    HelpBtn->setAutoDefault(false);

    auto* legend = new QGridLayout;
    // The legend rows run green, yellow, red; row i holds LegendImage[i] and labels[i], the same
    // order BuildImages uses for its lights.
    const std::array<QLabel*, 3> labels{LegendLabelGreen, LegendLabelYellow, LegendLabelRed};
    for (int i = 0; i < 3; ++i) {
        LegendImage[static_cast<size_t>(i)] = Named(new QLabel(this), QStringLiteral("Image%1").arg(i + 1));
        LegendImage[static_cast<size_t>(i)]->setFixedSize(kIconSize, kIconSize);
        legend->addWidget(LegendImage[static_cast<size_t>(i)], i, 0);
        legend->addWidget(labels[static_cast<size_t>(i)], i, 1);
    }
    legend->setColumnStretch(1, 1);
    auto* checks = new QHBoxLayout;
    checks->addWidget(TitleCheck);
    checks->addWidget(CurbsCheck);
    checks->addWidget(StayOnTopCheck);
    checks->addStretch(1);
    auto* buttons = ButtonRow({CloseBtn}, {HelpBtn}, nullptr);
    auto* root = new QVBoxLayout(this);
    root->addWidget(ListView1, 1);
    root->addLayout(checks);
    root->addLayout(legend);
    root->addLayout(buttons);

    ConnectGuarded(TitleCheck, &QCheckBox::clicked, this, [this] { TitleCheckClick(); });
    // The curbs box changes which rows exist, so it rebuilds the whole list rather than only
    // refreshing the numbers.
    ConnectGuarded(CurbsCheck, &QCheckBox::clicked, this, [this] { InitList(); });
    ConnectGuarded(StayOnTopCheck, &QCheckBox::clicked, this,
                   [this] { ApplyStayOnTop(StayOnTopCheck->isChecked()); });
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
    // Restores the stored stay-on-top state; ApplyStayOnTop also writes it back to the check box
    // and KVGlobals.
    ApplyStayOnTop(KVGlobals().PartListStayOnTop);
    // The window is not yet visible here, so TranslateCaptions fits the columns but skips
    // WidenForNames.
    TranslateCaptions();
    BuildImages();
    // Preferred layout width plus 80 pixels, 420 tall; InitList and TranslateCaptions may widen it
    // once the window is shown.
    resize(sizeHint().width() + 80, 420);
}

void TPartListDialog::TranslateCaptions()
{
    setWindowTitle(Msg("Main", "SectionList"));
    TitleCheck->setText(Msg("PartListDialog", "DisplayTitleLines"));
    CurbsCheck->setText(Msg("PartListDialog", "DisplayTrackBorders"));
    CloseBtn->setText(Msg("ChampionshipsDlg", "Close"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    StayOnTopCheck->setText(Msg("PartListDialog", "AlwaysOnTop"));
    LegendLabelGreen->setText(Msg("PartListDialog", "MoreSectionsAvailable"));
    LegendLabelYellow->setText(Msg("PartListDialog", "AllSectionsUsed"));
    LegendLabelRed->setText(Msg("PartListDialog", "MoreSectionsNeeded"));
    // Re-applies the header, in the new language or blank, as the title box says.
    TitleCheckClick();
    // The titles of the other language may be wider.
    FitColumns();
    if (isVisible())
        WidenForNames();
}

void TPartListDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    GuardedCall([this] {
        // The legend squares take the palette's button colour as it stands at showing, and the box
        // is set from the window's actual stay-on-top state.
        BuildImages();
        StayOnTopCheck->setChecked(IsStayOnTop(*this));
    });
}

// setChecked emits no clicked signal, so this does not re-enter through the StayOnTopCheck
// connection; afterwards the window flag, the box and the stored setting agree.
void TPartListDialog::ApplyStayOnTop(bool on)
{
    SetStayOnTop(*this, on);
    StayOnTopCheck->setChecked(on);
    KVGlobals().PartListStayOnTop = on;
}

void TPartListDialog::BuildImages()
{
    const QColor face = palette().color(QPalette::Button);
    const QColor lights[] = {kGreen, kYellow, kRed};
    for (size_t i = 0; i < 3; ++i)
        LegendImage[i]->setPixmap(Square(lights[i], face));
}

void TPartListDialog::InitList()
{
    // UpdateList needs m_rows, m_shown, m_shownLight and the top-level items to match in count and
    // order, so all four are rebuilt together here.
    ListView1->clear();
    m_rows = PartListRows(m_catalogue, CurbsCheck->isChecked());
    m_shown.assign(m_rows.size(), {kNotShown, kNotShown, kNotShown});
    // -1 makes the light comparison in UpdateList write each row's icon and background on the
    // first pass.
    m_shownLight.assign(m_rows.size(), -1);
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(m_rows.size()));
    for (const TPartListRow& r : m_rows) {
        // The name goes in column 0, which keeps its default left alignment; the four empty count
        // cells are filled by UpdateList.
        auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(r.Text), {}, {}, {}, {}});
        for (int c = 1; c < kColumns; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items.push_back(item);
    }
    ListView1->addTopLevelItems(items);
    // Numbers first, then headers and widths, so that FitColumns measures cells that already hold
    // their text.
    UpdateList();
    TitleCheckClick();
    FitColumns();
    // Another track's kinds, or the other language's titles, may need more
    // room than the window had when it was placed.
    if (isVisible())
        WidenForNames();
}

void TPartListDialog::FitColumns()
{
    const QFontMetrics rows(ListView1->font());
    QHeaderView* header = ListView1->header();
    // The view's own measure of its cells (public through the base class).
    const QAbstractItemView* view = ListView1;
    // What the columns take as Qt sizes them (a title with its margins and
    // sort arrow, a cell with its margins and icon), so that the sum is the
    // width the list really needs; the counts keep room for five digits.
    const int padding = 4 * ListView1->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, ListView1) + 16;
    int counts = 0;
    // Each count column counts at the widest of its title, its cells and "-00000" plus padding;
    // for example, four columns of 60 pixels sum to 240.
    for (int c = 1; c < kColumns; ++c)
        counts += std::max({header->sectionSizeHint(c), view->sizeHintForColumn(c),
                            rows.horizontalAdvance(QStringLiteral("-00000")) + padding});
    const int names = std::max(header->sectionSizeHint(0), view->sizeHintForColumn(0));
    // Frame on both sides plus a vertical scroll bar's width, reserved whether or not the bar
    // appears.
    const int around = 2 * ListView1->frameWidth() +
                       ListView1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListView1);
    // The counts are never cut; the names may be, in the middle, below this.
    constexpr int kLeastNameWidth = 120;
    // With counts 240 and around 18 (frame 1, scroll bar 16), the list cannot shrink below 240 +
    // 120 + 18 = 378, and names 200 wide give m_fullWidth 458.
    ListView1->setMinimumWidth(counts + kLeastNameWidth + around);
    m_fullWidth = counts + names + around;
}

void TPartListDialog::WidenForNames()
{
    // Activating the layout first makes ListView1->width() reflect the current window size before
    // it is compared.
    if (layout())
        layout()->activate();
    const int wanted = m_fullWidth;
    // Chrome is everything the window adds around the list: margins, check boxes' widths beyond
    // it, frame.
    const int chrome = width() - ListView1->width();
    const int most = AvailableArea(*this).width() - 2 * chrome;
    // With wanted 458, an area 1920 wide and chrome 24, most is 1872 and listWidth is 458; on an
    // area 400 wide, most is 352, below a minimum of 378, so listWidth becomes 378.
    const int listWidth = std::min(wanted, std::max(most, ListView1->minimumWidth()));
    // Only grows the window; a list already that wide is left alone, and the height never changes
    // here.
    if (ListView1->width() < listWidth) {
        resize(listWidth + chrome, height());
        // The method is public and may run before showing; KeepOnScreen is applied only to a shown
        // window.
        if (isVisible())
            KeepOnScreen(*this);
    }
}

void TPartListDialog::UpdateList()
{
    // Counts only the unused, used and total cells written in this pass.
    m_cellWrites = 0;
    const bool colorize = KVGlobals().ColorizeTables;
    const QColor window = ListView1->palette().color(QPalette::Base);
    // Without colouring, both colours are the list's base colour, so every row looks plain.
    const QColor first = colorize ? QColor::fromRgb(QRgbFromColor(KVGlobals().TableColor1)) : window;
    const QColor second = colorize ? QColor::fromRgb(QRgbFromColor(KVGlobals().TableColor2)) : window;
    const TPieceTally nothingUsed;
    const TPieceTally* counts = nullptr;
    // With a source, its tally is used, and a null answer becomes the empty tally; without a
    // source, counts stays null and PartNumbersOf reads the catalogue alone.
    if (m_counts) {
        counts = m_counts();
        if (!counts)
            counts = &nothingUsed;
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        QTreeWidgetItem* item = ListView1->topLevelItem(static_cast<int>(i));
        // Stops at the first missing item, should the rows and items ever differ in count.
        if (!item)
            break;
        const TPartNumbers n =
            counts ? PartNumbersOf(m_catalogue, *counts, m_rows[i]) : PartNumbersOf(m_catalogue, m_rows[i]);
        // An odd row (from 0) in the first colour, the others in the second.
        const QColor back = i % 2 == 1 ? first : second;
        const int light = static_cast<int>(n.Light);
        // The icon and background are rewritten only when the light differs from the last pass;
        // otherwise the row keeps its earlier icon and colour.
        if (m_shownLight[i] != light) {
            item->setIcon(0, QIcon(Square(LightColor(n.Light), back)));
            for (int c = 0; c < kColumns; ++c)
                item->setBackground(c, back);
            m_shownLight[i] = light;
        }
        // Columns 1 to 3 take unused, used and total; for example, a used count going from 3 to 4
        // writes one cell, and m_cellWrites ends at 1 if nothing else changed.
        const int32_t values[] = {n.Unused, n.Used, n.Total};
        for (size_t c = 0; c < 3; ++c)
            if (m_shown[i][c] != values[c]) {
                item->setText(static_cast<int>(c) + 1, QString::number(values[c]));
                m_shown[i][c] = values[c];
                ++m_cellWrites;
            }
        // The needed column is compared with the item's own text rather than m_shown, and these
        // writes are not counted in m_cellWrites.
        if (item->text(4) != QString::number(n.Needed))
            item->setText(4, QString::number(n.Needed));
    }
}

void TPartListDialog::TitleCheckClick()
{
    if (TitleCheck->isChecked())
        ListView1->setHeaderLabels({Msg("PartListDialog", "Section"), Msg("PartListDialog", "unused"),
                                    Msg("PartListDialog", "used"), Msg("ChampionshipResultDlg", "Total"),
                                    Msg("Main", "AdditionallyNeeded")});
    else
        ListView1->setHeaderLabels(QStringList(kColumns, QString()));
    // The count titles are right-aligned to line up with their cells.
    for (int c = 1; c < kColumns; ++c)
        ListView1->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // The names take the room the counts leave; the last count column is
    // as wide as its title and no wider.
    ListView1->header()->setStretchLastSection(false);
    // These modes are set on every call because InitList and TranslateCaptions rely on this method
    // to restore the header.
    ListView1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < kColumns; ++c)
        ListView1->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    ListView1->viewport()->update();
}

} // namespace kv
