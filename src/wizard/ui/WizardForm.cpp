/*
 * Implements one fixed-size wizard window that every wizard fills page by page. OpeningPage,
 * InnerPage and ClosingPage each hide and show a fixed set of controls, move the painted graphics
 * (watermark, logo, white band, two bevels) and set the content's left edge. The caller then fills
 * texts, lists and combos through 1-based accessors, which ignore an out-of-range number or return
 * a fallback. Buttons, check boxes, the check list and the edit call handlers kept in members, and
 * done sends every ending other than OK through the cancel handler as Cancel.
 */
#include "wizard/ui/WizardForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>

#include "controls/Win1252Input.h"
#include "core/GMA.h"
#include "core/UserInterface.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"

namespace kv {

namespace {

// These are pixel positions in the fixed client area. kSkipLeft is kBackLeft plus two 75-wide
// buttons and two 5-pixel gaps (144 + 75 + 5 + 75 + 5 = 304), so Skip sits just right of Back and
// Next at their default widths.
constexpr int kWatermarkWidth = 140;
constexpr int kWatermarkHeight = 305;
constexpr int kLogoSize = 61;
constexpr int kOpeningLogoLeft = 68;
constexpr int kOpeningLogoTop = 14;
constexpr int kInnerLogoTop = 2;
constexpr int kLogoMargin = 8;
constexpr int kCaptionTop = 8;
constexpr int kTextTop = 72;
constexpr int kRightMargin = 10;
constexpr int kButtonTop = 318;
constexpr int kButtonWidth = 75;
constexpr int kButtonGap = 5;
constexpr int kBackLeft = 144;
constexpr int kSkipLeft = 304;
constexpr int kEndButtonRight = 480;
constexpr int kTitleLeft = 16;
constexpr int kTitleTop = 10;
constexpr int kSubTitleLeft = 32;
constexpr int kSubTitleGap = 4;
constexpr int kListWidth = 260;
constexpr int kListHeight = 60;
constexpr int kComboWidth = 130;
constexpr int kEditWidth = 60;

template <typename T, size_t N>
T* Pick(const std::array<T*, N>& items, int n)
{
    // Numbering is 1-based: with N = 2, n = 1 gives items[0], while n = 0 or 3 gives nullptr,
    // which callers take as no such control.
    return n >= 1 && n <= static_cast<int>(N) ? items[static_cast<size_t>(n - 1)] : nullptr;
}

QLabel* MakeText(QWidget* parent, const char* name)
{
    auto* l = Named(new QLabel(parent), name);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name)
{
    auto* b = Named(new QPushButton(parent), name);
    // Not auto-default, so giving a button focus does not make it the one Enter presses.
    b->setAutoDefault(false);
    return b;
}

// A word-wrapped text's width: it wraps within it and is as high as it
// needs there.
void SetTextWidth(QLabel* label, int width)
{
    label->setMaximumWidth(width);
    // The label is at least 1 pixel high, even when it reports no height for the width.
    label->resize(width, std::max(1, label->heightForWidth(width)));
}

void MoveTop(QWidget* w, int y)
{
    // Only the top changes; x stays where SetContentLeft put it.
    w->move(w->x(), y);
}

} // namespace

TWizardForm::TWizardForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("WizardForm"));
    // A tool window kept above the others, with a title and only a close box.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);

    WatermarkImage.Rect = QRect(0, 0, kWatermarkWidth, kWatermarkHeight);
    LogoImage.Rect = QRect(kOpeningLogoLeft, kOpeningLogoTop, kLogoSize, kLogoSize);
    Bevel1.Rect = QRect(0, kBevel1Top, kClientWidth, 2);
    Bevel2.Rect = QRect(0, kBevel2Top, kClientWidth, 2);

    CaptionLabel = MakeText(this, "CaptionLabel");
    QFont big = CaptionLabel->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    CaptionLabel->setFont(big);
    PageTitle = MakeText(this, "PageTitle");
    QFont bold = PageTitle->font();
    bold.setBold(true);
    PageTitle->setFont(bold);
    PageSubTitle = MakeText(this, "PageSubTitle");
    DescriptiveText1 = MakeText(this, "DescriptiveText1");
    DescriptiveText2 = MakeText(this, "DescriptiveText2");
    DescriptiveText3 = MakeText(this, "DescriptiveText3");
    CheckBox1 = Named(new QCheckBox(this), "CheckBox1");
    CheckBox2 = Named(new QCheckBox(this), "CheckBox2");
    // Both boxes start checked, and page layouts only hide them, so a box keeps whatever state the
    // last page left.
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(true);
    ListBox1 = Named(new QListWidget(this), "ListBox1");
    ListBox1->resize(kListWidth, kListHeight);
    CheckListBox1 = Named(new QListWidget(this), "CheckListBox1");
    CheckListBox1->resize(kListWidth, kListHeight);
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    ComboBox2 = Named(new QComboBox(this), "ComboBox2");
    // Combos get a fixed width at their natural height; SetComboWidth can change it later.
    for (QComboBox* c : {ComboBox1, ComboBox2})
        c->resize(kComboWidth, c->sizeHint().height());
    RadioGroup1 = Named(new QGroupBox(this), "RadioGroup1");
    RadioGroup1->hide();
    Edit1 = Named(new QLineEdit(this), "Edit1");
    Edit1->resize(kEditWidth, Edit1->sizeHint().height());
    LimitInputToWin1252(Edit1);
    BackBtn = MakeButton(this, "BackBtn");
    NextBtn = MakeButton(this, "NextBtn");
    SkipBtn = MakeButton(this, "SkipBtn");
    SkipBtn->hide();
    CancelBtn = MakeButton(this, "CancelBtn");
    CompleteBtn = MakeButton(this, "CompleteBtn");

    // The handler is copied before it runs, so a handler that replaces m_next does not destroy the
    // function that is still running. An empty handler makes the click do nothing.
    ConnectGuarded(NextBtn, &QPushButton::clicked, this, [this] {
        if (THandler h = m_next)
            h();
    });
    ConnectGuarded(BackBtn, &QPushButton::clicked, this, [this] {
        if (THandler h = m_back)
            h();
    });
    // Cancel and Complete both end the dialog through done, so Cancel also reaches the cancel
    // handler.
    ConnectGuarded(CancelBtn, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });
    ConnectGuarded(CompleteBtn, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    // Each lambda captures its own n, so box 1 calls m_checkClick[0] and box 2 calls
    // m_checkClick[1].
    for (int n = 1; n <= 2; ++n)
        ConnectGuarded(Check(n), &QCheckBox::clicked, this, [this, n] {
            if (THandler h = m_checkClick[static_cast<size_t>(n - 1)])
                h();
        });
    // Filling, clearing and SetLineChecked block this list's signals, so this handler sees only
    // the checks the user makes.
    ConnectGuarded(CheckListBox1, &QListWidget::itemChanged, this, [this] {
        if (THandler h = m_lineCheck)
            h();
    });
    ConnectGuarded(Edit1, &QLineEdit::textChanged, this, [this] {
        if (THandler h = m_editChange)
            h();
    });
    OpeningPage();
}

TWizardForm::~TWizardForm() = default;

void TWizardForm::TranslateCaptions()
{
    BackBtn->setText(WizardMsg("kvWizards", "Back"));
    NextBtn->setText(WizardMsg("kvWizards", "Next"));
    SkipBtn->setText(WizardMsg("kvWizards", "Skip"));
    CancelBtn->setText(WizardMsg("DeleteEventsDlg", "Cancel"));
    CompleteBtn->setText(WizardMsg("kvWizards", "Complete"));
}

// ---- page layouts ---------------------------------------------------------

void TWizardForm::HideAndShow(std::initializer_list<QWidget*> hidden, std::initializer_list<QWidget*> shown)
{
    for (QWidget* w : hidden)
        w->hide();
    for (QWidget* w : shown)
        w->show();
}

void TWizardForm::PlaceOpeningGraphics()
{
    // The opening and closing pages share this placement: the watermark at the top left, the logo
    // at its opening place, and the white band covering everything above Bevel2.
    WatermarkImage.Rect.moveTo(0, 0);
    LogoImage.Rect.moveTo(kOpeningLogoLeft, kOpeningLogoTop);
    Shape1.Rect = QRect(0, 0, kClientWidth, Bevel2.Rect.top() - 1);
    CaptionLabel->move(kOpeningContentLeft, kCaptionTop);
    SetTextWidth(CaptionLabel, kClientWidth - kRightMargin - kOpeningContentLeft);
    DescriptiveText1->move(DescriptiveText1->x(), kTextTop);
    // The previous page's check-box handlers are dropped, so a box reused on the new page does
    // nothing until a handler is set again; set handlers after choosing the layout.
    m_checkClick = {};
    SetContentLeft(kOpeningContentLeft);
    // The graphics are painted rather than being widgets, so moving their rectangles only shows
    // after an update.
    update();
}

void TWizardForm::OpeningPage()
{
    HideAndShow({BackBtn, SkipBtn, CompleteBtn, PageTitle, PageSubTitle, ComboBox1, ComboBox2, DescriptiveText2,
                 DescriptiveText3, ListBox1, CheckListBox1, CheckBox1, CheckBox2, RadioGroup1, Edit1},
                {CaptionLabel, DescriptiveText1, NextBtn, CancelBtn});
    WatermarkImage.Visible = LogoImage.Visible = Shape1.Visible = Bevel2.Visible = true;
    Bevel1.Visible = false;
    PlaceOpeningGraphics();
    // A run that ended on a page with Next disabled must not leave the next
    // wizard's opening page without a way on.
    NextBtn->setEnabled(true);
}

void TWizardForm::InnerPage()
{
    HideAndShow({SkipBtn, CompleteBtn, CheckBox2, RadioGroup1, CaptionLabel, ComboBox1, ComboBox2, DescriptiveText2,
                 DescriptiveText3, Edit1, ListBox1, CheckListBox1, CheckBox1},
                {BackBtn, PageTitle, PageSubTitle, DescriptiveText1, NextBtn, CancelBtn});
    WatermarkImage.Visible = false;
    Bevel1.Visible = LogoImage.Visible = Shape1.Visible = Bevel2.Visible = true;
    // On inner pages the logo moves to the top right corner, 8 pixels from the right edge and 2
    // from the top.
    LogoImage.Rect.moveTo(kClientWidth - kLogoSize - kLogoMargin, kInnerLogoTop);
    // The band covers the rows from Bevel1's top + 3 to Bevel2's top - 2, which leaves one row of
    // window background next to each bevel's two lines.
    const int shapeTop = Bevel1.Rect.top() + 3;
    Shape1.Rect = QRect(0, shapeTop, kClientWidth, Bevel2.Rect.top() - 1 - shapeTop);
    DescriptiveText1->move(DescriptiveText1->x(), kTextTop);
    m_checkClick = {};
    SetContentLeft(kInnerContentLeft);
    // Back and Next are enabled again, so an earlier page's disabling does not carry over.
    BackBtn->setEnabled(true);
    NextBtn->setEnabled(true);
    update();
}

void TWizardForm::ClosingPage()
{
    // Complete takes Cancel's place in the same right-aligned slot that PlaceButtons gives both,
    // and Next is hidden.
    HideAndShow({NextBtn, SkipBtn, PageTitle, PageSubTitle, ComboBox1, ComboBox2, DescriptiveText2, DescriptiveText3,
                 ListBox1, CheckListBox1, Edit1, CheckBox1, CheckBox2, RadioGroup1, CancelBtn},
                {BackBtn, CaptionLabel, DescriptiveText1, CompleteBtn});
    WatermarkImage.Visible = LogoImage.Visible = Shape1.Visible = Bevel2.Visible = true;
    Bevel1.Visible = false;
    PlaceOpeningGraphics();
    BackBtn->setEnabled(true);
    NextBtn->setEnabled(true);
}

void TWizardForm::SetContentLeft(int x)
{
    // Each text moves to x and becomes kClientWidth - 10 - x wide, rewrapping to fit. The lists,
    // the edit and the combos only move and keep their widths, and the check boxes move and are
    // refitted.
    for (int n = 1; n <= 3; ++n) {
        QLabel* t = Text(n);
        t->move(x, t->y());
        SetTextWidth(t, kClientWidth - kRightMargin - x);
    }
    for (QWidget* w : {static_cast<QWidget*>(ListBox1), static_cast<QWidget*>(CheckListBox1),
                       static_cast<QWidget*>(Edit1), static_cast<QWidget*>(ComboBox1),
                       static_cast<QWidget*>(ComboBox2)})
        w->move(x, w->y());
    for (int n = 1; n <= 2; ++n) {
        QCheckBox* c = Check(n);
        c->move(x, c->y());
        FitCheckBox(c);
    }
}

void TWizardForm::FitCheckBox(QCheckBox* box)
{
    // As wide as its caption: a click beside the caption is no click on it.
    const int room = kClientWidth - kRightMargin - box->x();
    // A caption longer than the room ends at the right margin instead of running past it.
    box->resize(std::min(room, box->sizeHint().width()), box->sizeHint().height());
}

void TWizardForm::PlaceButtons()
{
    // Back and Next run left to right from 144, each at least 75 wide, and Skip goes at 304 or
    // just after Next. Example: a Back hint of 90 puts Back at 144–233 and Next at 239, so Skip
    // lands at max(304, 239 + 75 + 5) = 319. Cancel and Complete both end at 480; no page layout
    // shows both.
    int left = kBackLeft;
    for (QPushButton* b : {BackBtn, NextBtn}) {
        const int width = std::max(kButtonWidth, b->sizeHint().width());
        b->setGeometry(left, kButtonTop, width, b->sizeHint().height());
        left += width + kButtonGap;
    }
    SkipBtn->setGeometry(std::max(kSkipLeft, left), kButtonTop, kButtonWidth, SkipBtn->sizeHint().height());
    for (QPushButton* b : {CancelBtn, CompleteBtn}) {
        const int width = std::max(kButtonWidth, b->sizeHint().width());
        b->setGeometry(kEndButtonRight - width, kButtonTop, width, b->sizeHint().height());
    }
}

void TWizardForm::FitHeight(QLabel* label)
{
    // The label keeps its width and takes the height its wrapped text needs there, at least 1.
    label->resize(label->width(), std::max(1, label->heightForWidth(label->width())));
}

void TWizardForm::showEvent(QShowEvent* e)
{
    // The buttons are placed at show time, so their widths follow the texts they hold by then; the
    // window is then centred on its screen's available area.
    PlaceButtons();
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
}

void TWizardForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The white band is painted first, then the watermark and logo over it, then the bevels; a
    // picture that was never set is skipped.
    if (Shape1.Visible)
        p.fillRect(Shape1.Rect, Qt::white);
    if (WatermarkImage.Visible && !WatermarkPicture.isNull())
        p.drawImage(WatermarkImage.Rect, WatermarkPicture);
    if (LogoImage.Visible && !LogoPicture.isNull())
        p.drawImage(LogoImage.Rect, LogoPicture);
    for (const TWizardGraphic* bevel : {&Bevel1, &Bevel2}) {
        if (!bevel->Visible)
            continue;
        const int y = bevel->Rect.top();
        // Each bevel is a dark line over a light line across the full width.
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, y, kClientWidth, y);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, y + 1, kClientWidth, y + 1);
    }
}

void TWizardForm::done(int result)
{
    // m_ending stops re-entry: if the cancel handler ends the window again, that call returns here
    // without effect, so the handler runs once per ending.
    if (m_ending)
        return;
    m_ending = true;
    if (result != ModalResult::OK) {
        // Cancel, Esc and the window's close box end every wait alike.
        if (THandler h = m_cancel)
            GuardedCall(h);
        // Whatever result came in, such as Rejected from Esc, the caller sees ModalResult::Cancel.
        result = ModalResult::Cancel;
    }
    QDialog::done(result);
    m_ending = false;
}

// ---- look-ups -------------------------------------------------------------

QLabel* TWizardForm::Text(int n) const
{
    return Pick(std::array<QLabel*, 3>{DescriptiveText1, DescriptiveText2, DescriptiveText3}, n);
}

QCheckBox* TWizardForm::Check(int n) const
{
    return Pick(std::array<QCheckBox*, 2>{CheckBox1, CheckBox2}, n);
}

QComboBox* TWizardForm::Combo(int n) const
{
    return Pick(std::array<QComboBox*, 2>{ComboBox1, ComboBox2}, n);
}

// ---- texts ----------------------------------------------------------------

void TWizardForm::SetWindowCaption(const QString& text)
{
    setWindowTitle(text);
}

void TWizardForm::SetCaptionText(const QString& text)
{
    CaptionLabel->setText(text);
    FitHeight(CaptionLabel);
}

void TWizardForm::SetPageTitle(const QString& text)
{
    // The title and subtitle stop 8 pixels left of the logo. The subtitle is indented 16 more, so
    // it is 16 narrower, and starts 4 pixels below the title's last row, which depends on how the
    // title wrapped. Call this after the page layout has placed the logo.
    const int width = LogoImage.Rect.left() - kLogoMargin - kTitleLeft;
    PageTitle->setText(text);
    PageTitle->move(kTitleLeft, kTitleTop);
    SetTextWidth(PageTitle, width);
    PageSubTitle->move(kSubTitleLeft, PageTitle->geometry().bottom() + 1 + kSubTitleGap);
    SetTextWidth(PageSubTitle, width - (kSubTitleLeft - kTitleLeft));
}

void TWizardForm::SetPageSubTitle(const QString& text)
{
    // Position and width stay as SetPageTitle set them and only the height is refitted, so set the
    // title first.
    PageSubTitle->setText(text);
    FitHeight(PageSubTitle);
}

void TWizardForm::SetDescriptiveText(int n, const QString& text)
{
    // Numbers other than 1 to 3 are ignored.
    if (QLabel* t = Text(n)) {
        t->setText(text);
        FitHeight(t);
    }
}

void TWizardForm::SetCheckBoxCaption(int n, const QString& text)
{
    if (QCheckBox* c = Check(n)) {
        c->setText(text);
        FitCheckBox(c);
    }
}

void TWizardForm::SetEditText(const QString& text)
{
    Edit1->setText(text);
}

QString TWizardForm::EditText() const
{
    return Edit1->text();
}

QString TWizardForm::ComboText(int n, const QString& fallback) const
{
    QComboBox* c = Combo(n);
    // The fallback answers for a combo number that does not exist.
    return c ? c->currentText() : fallback;
}

// ---- pictures -------------------------------------------------------------

void TWizardForm::SetWatermark(const QImage& picture)
{
    WatermarkPicture = picture;
    update();
}

void TWizardForm::SetLogo(const QImage& picture)
{
    LogoPicture = picture;
    update();
}

// ---- check boxes ----------------------------------------------------------

void TWizardForm::SetCheckBoxState(int n, bool checked)
{
    if (QCheckBox* c = Check(n))
        c->setChecked(checked);
}

bool TWizardForm::GetCheckBoxState(int n, bool fallback) const
{
    QCheckBox* c = Check(n);
    return c ? c->isChecked() : fallback;
}

// ---- placing --------------------------------------------------------------

void TWizardForm::SetListBoxTop(int y)
{
    MoveTop(ListBox1, y);
}

void TWizardForm::SetCheckListBoxTop(int y)
{
    MoveTop(CheckListBox1, y);
}

void TWizardForm::SetComboTop(int n, int y)
{
    if (QComboBox* c = Combo(n))
        MoveTop(c, y);
}

void TWizardForm::SetEditTop(int y)
{
    MoveTop(Edit1, y);
}

void TWizardForm::SetCheckBoxTop(int n, int y)
{
    // Box 1 takes y as its top; for box 2, y is the gap below box 1. Example: box 1 at 100 and 20
    // high ends at row 119, so y = 6 puts box 2 at 126. Place box 1 first.
    if (n == 1)
        MoveTop(CheckBox1, y);
    else if (n == 2)
        MoveTop(CheckBox2, CheckBox1->geometry().bottom() + 1 + y);
}

void TWizardForm::SetDescriptiveTextTop(int n, int y)
{
    QLabel* t = Text(n);
    if (!t)
        return;
    // Text 1 takes y as its top; texts 2 and 3 take y as the gap below the previous text, whose
    // height follows its wrapped content. So set the texts and place them in order from 1.
    MoveTop(t, n == 1 ? y : Text(n - 1)->geometry().bottom() + 1 + y);
}

void TWizardForm::SetComboLeft(int n, int x)
{
    if (QComboBox* c = Combo(n))
        c->move(x, c->y());
}

void TWizardForm::SetComboWidth(int n, int width)
{
    if (QComboBox* c = Combo(n))
        c->resize(width, c->height());
}

void TWizardForm::SetEditWidth(int width)
{
    Edit1->resize(width, Edit1->height());
}

// ---- visibility and enabling ---------------------------------------------

void TWizardForm::SetDescriptiveTextVisible(int n, bool visible)
{
    if (QLabel* t = Text(n))
        t->setVisible(visible);
}

void TWizardForm::SetCheckBoxVisible(int n, bool visible)
{
    if (QCheckBox* c = Check(n))
        c->setVisible(visible);
}

void TWizardForm::SetListBoxVisible(bool visible)
{
    ListBox1->setVisible(visible);
}

void TWizardForm::SetCheckListBoxVisible(bool visible)
{
    CheckListBox1->setVisible(visible);
}

void TWizardForm::SetComboVisible(int n, bool visible)
{
    if (QComboBox* c = Combo(n))
        c->setVisible(visible);
}

void TWizardForm::SetEditVisible(bool visible)
{
    Edit1->setVisible(visible);
}

void TWizardForm::SetBackVisible(bool visible)
{
    BackBtn->setVisible(visible);
}

void TWizardForm::SetNextVisible(bool visible)
{
    NextBtn->setVisible(visible);
}

void TWizardForm::SetBackEnabled(bool enabled)
{
    BackBtn->setEnabled(enabled);
}

void TWizardForm::SetNextEnabled(bool enabled)
{
    NextBtn->setEnabled(enabled);
}

void TWizardForm::SetListBoxEnabled(bool enabled)
{
    ListBox1->setEnabled(enabled);
}

void TWizardForm::SetCheckListBoxEnabled(bool enabled)
{
    CheckListBox1->setEnabled(enabled);
}

void TWizardForm::SetComboEnabled(int n, bool enabled)
{
    if (QComboBox* c = Combo(n))
        c->setEnabled(enabled);
}

void TWizardForm::SetEditEnabled(bool enabled)
{
    Edit1->setEnabled(enabled);
}

// ---- list contents --------------------------------------------------------

void TWizardForm::ClearListBox()
{
    ListBox1->clear();
}

void TWizardForm::ClearCheckListBox()
{
    // Signals are blocked so that clearing cannot reach the line-check handler.
    const QSignalBlocker quiet(CheckListBox1);
    CheckListBox1->clear();
}

void TWizardForm::ClearCombo(int n)
{
    if (QComboBox* c = Combo(n))
        c->clear();
}

void TWizardForm::AddListBoxLine(const QString& line)
{
    ListBox1->addItem(line);
}

void TWizardForm::AddComboLine(int n, const QString& line)
{
    if (QComboBox* c = Combo(n))
        c->addItem(line);
}

void TWizardForm::FillCheckListBox(const QStringList& lines)
{
    const QSignalBlocker quiet(CheckListBox1);
    CheckListBox1->clear();
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, CheckListBox1);
        // Each line is checkable and starts unchecked, with signals still blocked while the list
        // is filled.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TWizardForm::FillCombo(int n, const QStringList& lines)
{
    if (QComboBox* c = Combo(n)) {
        c->clear();
        c->addItems(lines);
    }
}

QStringList TWizardForm::ListBoxItems() const
{
    QStringList lines;
    for (int i = 0; i < ListBox1->count(); ++i)
        lines << ListBox1->item(i)->text();
    return lines;
}

QStringList TWizardForm::CheckListBoxItems() const
{
    QStringList lines;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        lines << CheckListBox1->item(i)->text();
    return lines;
}

bool TWizardForm::IsLineChecked(int i) const
{
    const QListWidgetItem* item = CheckListBox1->item(i);
    // An index outside the list reads as unchecked.
    return item && item->checkState() == Qt::Checked;
}

void TWizardForm::SetLineChecked(int i, bool checked)
{
    if (QListWidgetItem* item = CheckListBox1->item(i)) {
        // Setting a check from code does not run the line-check handler.
        const QSignalBlocker quiet(CheckListBox1);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

int TWizardForm::CheckedCount() const
{
    int count = 0;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        count += IsLineChecked(i) ? 1 : 0;
    return count;
}

bool TWizardForm::AnyLineChecked() const
{
    // An empty list has no line checked.
    return CheckedCount() > 0;
}

bool TWizardForm::AllLinesChecked() const
{
    // An empty list counts as all checked, 0 of 0.
    return CheckedCount() == CheckListBox1->count();
}

// ---- combo boxes ----------------------------------------------------------

void TWizardForm::SetComboStyle(int n, int style)
{
    if (QComboBox* c = Combo(n)) {
        // Only kComboEditable makes the combo editable; any other style gives a pick list. Only an
        // editable combo has a line edit, and the input limit is added only while it has no
        // validator, so repeated calls keep the first one.
        c->setEditable(style == kComboEditable);
        // Typed names (drivers, cars) are stored.
        if (c->lineEdit() && !c->lineEdit()->validator())
            LimitInputToWin1252(c->lineEdit());
    }
}

void TWizardForm::SetComboIndex(int n, int index)
{
    if (QComboBox* c = Combo(n))
        c->setCurrentIndex(index);
}

void TWizardForm::SetComboText(int n, const QString& text)
{
    // A pick-list combo ignores the text.
    if (QComboBox* c = Combo(n); c && c->isEditable())
        c->setEditText(text);
}

int TWizardForm::ComboIndex(int n, int fallback) const
{
    QComboBox* c = Combo(n);
    return c ? c->currentIndex() : fallback;
}

void TWizardForm::OnCheckBoxClick(int n, THandler handler)
{
    // Numbers other than 1 and 2 are ignored.
    if (n >= 1 && n <= 2)
        m_checkClick[static_cast<size_t>(n - 1)] = std::move(handler);
}

QString WizardMsg(std::string_view group, std::string_view key)
{
    // The message text for `group` and `key`, read into a QString by fromStdString as UTF-8.
    return QString::fromStdString(GMA().GetMessage(group, key));
}

// ---- pictures -------------------------------------------------------------

QImage DrawWizardWatermark()
{
    // This opaque picture is the watermark rectangle's size, so it is drawn unscaled: a
    // top-to-bottom gradient between two colours behind a road.
    QImage image(kWatermarkWidth, kWatermarkHeight, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, kWatermarkHeight);
    sky.setColorAt(0, QColor(0x1e, 0x3c, 0x78));
    sky.setColorAt(1, QColor(0x6e, 0x9c, 0xd8));
    p.fillRect(image.rect(), sky);
    // Two lanes sweeping through the picture.
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath road;
    // The road starts left of the picture and ends past its right edge (160 > 140), so it runs off
    // both sides.
    road.moveTo(-20, kWatermarkHeight - 40);
    road.cubicTo(60, kWatermarkHeight - 140, 20, 120, 160, 60);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 44, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(road);
    // A thin white dashed line drawn over the same path marks the middle of the 44-pixel stroke.
    p.setPen(QPen(Qt::white, 2, Qt::DashLine));
    p.drawPath(road);
    return image;
}

QImage DrawWizardLogo()
{
    // A transparent square the logo's size holds a 5-by-5 checkerboard of 12-pixel cells (61 / 5 =
    // 12), offset by 3 pixels and black where row + column is even, inside a black frame.
    QImage image(kLogoSize, kLogoSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    constexpr int kSquares = 5;
    const int cell = kLogoSize / kSquares;
    for (int row = 0; row < kSquares; ++row)
        for (int col = 0; col < kSquares; ++col)
            p.fillRect(col * cell + 3, row * cell + 3, cell, cell, (row + col) % 2 ? Qt::white : Qt::black);
    p.setPen(Qt::black);
    p.drawRect(3, 3, cell * kSquares - 1, cell * kSquares - 1);
    return image;
}

} // namespace kv
