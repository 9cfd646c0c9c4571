/*
 * Builds and manages a panel of button and label pairs, one pair for each main-function entry that
 * is not a separator. Build frees the old pairs, makes new ones, then runs SetLabels, Layout and
 * ShowAll in that order. Separators are nullptr slots in both vectors, so index entry - 1 always
 * matches between them. An event filter on every pair, together with the panel's own mouse
 * handlers, keeps at most one entry lit in m_highlighted. A button click, or a left release on a
 * label, goes through RunEntry to RunFunction.
 */
#include "shell/ui/MainFunctionPanel.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

#include "controls/HemisphereButton.h"
#include "core/MyMath.h"
#include "core/ui/GuardedCall.h"
#include "shell/MainFunctionDefs.h"

namespace kv {

namespace {

// Turns a colour number from the definitions into a QColor through its red, green and blue parts.
QColor ColorOf(int32_t c)
{
    const auto v = static_cast<TColor>(c);
    return QColor(RedOfColor(v), GreenOfColor(v), BlueOfColor(v));
}

} // namespace

TMainFunctionPanel::TMainFunctionPanel(QWidget* parent) : QWidget(parent)
{
    // Tracking lets moves arrive with no button held, so mouseMoveEvent can clear the highlight
    // over the bare panel.
    setMouseTracking(true);
}

void TMainFunctionPanel::FreeEntries()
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
    // The old number would name a pair that no longer exists.
    m_highlighted = 0;
}

void TMainFunctionPanel::Build()
{
    TMainFunctionDefs& defs = MainFunctionDefs();
    defs.RefreshNames();
    FreeEntries();
    QFont font(QString::fromStdString(defs.FontName));
    // Qt ignores a point size below 1.
    font.setPointSize(std::max<int>(1, defs.FontSize));
    for (int32_t i = 1; i <= defs.Count(); ++i) {
        const uint8_t fn = defs.FunctionOf(i);
        // Both vectors still get a slot, so entry i stays at index i - 1.
        if (fn == kMainFunctionSeparator) {
            m_buttons.push_back(nullptr);
            m_labels.push_back(nullptr);
            continue;
        }
        auto* b = new THemisphereButton(this);
        b->setObjectName(QStringLiteral("MainFunctionButton%1").arg(i));
        b->SetBevelInner(hbLowered);
        b->SetBevelOuter(hbRaised);
        b->resize(defs.ButtonSize, defs.ButtonSize);
        b->SetTag(i);
        b->SetFaceColor(ColorOf(defs.ColorOf(i)));
        b->setMouseTracking(true);
        // The filter receives the pair's enter, leave, move and release events; the kvEntry
        // property set below tells it which entry they belong to.
        b->installEventFilter(this);
        // i is captured by value. RunEntry checks it again against the definitions when the click
        // comes.
        ConnectGuarded(b, &THemisphereButton::clicked, this, [this, i] { RunEntry(i); });
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("MainFunctionLabel%1").arg(i));
        l->setFont(font);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        l->setProperty("kvEntry", i);
        b->setProperty("kvEntry", i);
        m_buttons.push_back(b);
        m_labels.push_back(l);
    }
    SetLabels();
    Layout();
    ShowAll();
}

void TMainFunctionPanel::SetLabels()
{
    TMainFunctionDefs& defs = MainFunctionDefs();
    for (size_t k = 0; k < m_labels.size(); ++k) {
        QLabel* l = m_labels[k];
        if (!l)
            continue;
        const int entry = static_cast<int>(k) + 1;
        l->setText(QString::fromStdString(defs.NameOfEntry(entry)));
        l->adjustSize();
        // A function whose command is off shows its button greyed.
        const bool enabled = !IsFunctionEnabled || IsFunctionEnabled(defs.FunctionOf(entry));
        l->setEnabled(enabled);
        // A non-null label always has a non-null button, because Build pushes both together.
        m_buttons[k]->setEnabled(enabled);
    }
}

void TMainFunctionPanel::Layout()
{
    if (m_buttons.empty())
        return;
    const TMainFunctionDefs& defs = MainFunctionDefs();
    const int count = static_cast<int>(m_buttons.size());
    // Both lambdas take a 1-based entry and must not be called for a separator.
    auto pairWidth = [this](int i) {
        return m_buttons[i - 1]->width() + kMainFunctionLabelGap + m_labels[i - 1]->width();
    };
    auto pairHeight = [this](int i) { return std::max(m_buttons[i - 1]->height(), m_labels[i - 1]->height()); };
    int wMax = 0;
    // wMax is the widest button plus label, without the gap, and is used to centre the column.
    for (int k = 0; k < count; ++k)
        if (m_buttons[k])
            wMax = std::max(wMax, m_buttons[k]->width() + m_labels[k]->width());

    // The room the column and the corner pairs need, so that no button
    // lies over the corner row or below the window's edge.
    int columnBottom = 0;
    int cornerHeight = 0;
    int cornerWidth = kMainFunctionCornerInset;
    // The last two slots are the corner row; the rest make the column. For count 5, entries 1 to 3
    // each add RowSpacing and their height to columnBottom, and cornerWidth becomes inset + w4 +
    // inset + w5 + inset.
    for (int i = 1; i <= count; ++i) {
        if (i < count - 1)
            columnBottom += defs.RowSpacing;
        if (!m_buttons[i - 1])
            continue;
        if (i >= count - 1) {
            cornerHeight = std::max(cornerHeight, pairHeight(i));
            cornerWidth += pairWidth(i) + kMainFunctionCornerInset;
        } else {
            columnBottom += pairHeight(i);
        }
    }
    if (MakeRoom)
        MakeRoom(QSize(std::max(wMax + 2 * kMainFunctionCornerInset, cornerWidth),
                       columnBottom + kMainFunctionCornerGap + cornerHeight + kMainFunctionBottomInset));

    const int clientWidth = width();
    const int clientHeight = height();
    // For example, width 300 and wMax 180 put every column pair at x 60.
    const int free = clientWidth - wMax;
    int y = 0;
    for (int i = 1; i <= count; ++i) {
        // Spacing is added before the separator check, so a separator leaves a gap of RowSpacing.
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
            // Corner pairs sit on the bottom inset: entry count - 1 at the left edge, entry count
            // against the right edge.
            top = clientHeight - kMainFunctionBottomInset - h;
            left = i == count - 1 ? kMainFunctionCornerInset : clientWidth - w - kMainFunctionCornerInset;
        }
        b->move(left, top);
        // The label is centred on the button's height. A taller label gets a negative offset.
        l->move(left + b->width() + kMainFunctionLabelGap, top + (b->height() - l->height()) / 2);
        y += h;
    }
}

void TMainFunctionPanel::ShowAll()
{
    for (size_t k = 0; k < m_buttons.size(); ++k)
        if (m_buttons[k]) {
            m_buttons[k]->show();
            m_labels[k]->show();
        }
}

void TMainFunctionPanel::HideAll()
{
    for (size_t k = 0; k < m_buttons.size(); ++k)
        if (m_buttons[k]) {
            m_buttons[k]->hide();
            m_labels[k]->hide();
        }
}

THemisphereButton* TMainFunctionPanel::Button(int entry) const
{
    // Out of range gives nullptr, the same as a separator.
    return entry >= 1 && entry <= static_cast<int>(m_buttons.size()) ? m_buttons[entry - 1] : nullptr;
}

QLabel* TMainFunctionPanel::Label(int entry) const
{
    return entry >= 1 && entry <= static_cast<int>(m_labels.size()) ? m_labels[entry - 1] : nullptr;
}

int TMainFunctionPanel::ButtonCount() const
{
    return static_cast<int>(std::count_if(m_buttons.begin(), m_buttons.end(), [](auto* b) { return b != nullptr; }));
}

void TMainFunctionPanel::Highlight(int entry)
{
    const TMainFunctionDefs& defs = MainFunctionDefs();
    for (int i = 1; i <= static_cast<int>(m_buttons.size()); ++i) {
        THemisphereButton* b = m_buttons[i - 1];
        QLabel* l = m_labels[i - 1];
        if (!b)
            continue;
        const bool lit = i == entry;
        // An unlit pair goes back to its own colour, so entry 0 returns every pair to normal.
        b->SetFaceColor(ColorOf(lit ? defs.HighlightColor : defs.ColorOf(i)));
        QFont f = l->font();
        f.setBold(lit && defs.HighlightBold);
        f.setItalic(lit && defs.HighlightItalic);
        f.setUnderline(lit && defs.HighlightUnderline);
        l->setFont(f);
        // Bold or italic text changes the label's width. The pair is not laid out again, so its
        // left edge stays put.
        l->adjustSize();
    }
    m_highlighted = entry;
}

void TMainFunctionPanel::RunEntry(int entry)
{
    const TMainFunctionDefs& defs = MainFunctionDefs();
    // With no RunFunction set, a click does nothing.
    if (entry < 1 || entry > defs.Count() || !RunFunction)
        return;
    RunFunction(defs.FunctionOf(entry));
}

int TMainFunctionPanel::EntryOf(const QObject* watched)
{
    const QVariant v = watched->property("kvEntry");
    // The panel and any widget without kvEntry give 0, which means no entry.
    return v.isValid() ? v.toInt() : 0;
}

void TMainFunctionPanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    GuardedCall([this] { Layout(); });
}

void TMainFunctionPanel::mouseMoveEvent(QMouseEvent* e)
{
    // Moves a button or label leaves unhandled reach the panel too; only a
    // move over the bare panel clears the highlight.
    if (m_highlighted != 0) {
        // A child that carries no entry counts as bare panel.
        QWidget* under = childAt(e->position().toPoint());
        if (!under || EntryOf(under) == 0)
            GuardedCall([this] { Highlight(0); });
    }
    QWidget::mouseMoveEvent(e);
}

void TMainFunctionPanel::leaveEvent(QEvent* e)
{
    // Off to the menu bar or another window.
    if (m_highlighted != 0)
        GuardedCall([this] { Highlight(0); });
    QWidget::leaveEvent(e);
}

bool TMainFunctionPanel::eventFilter(QObject* watched, QEvent* e)
{
    const int entry = EntryOf(watched);
    if (entry != 0) {
        // A greyed pair does not light up; the highlight follows the mouse.
        const auto* w = qobject_cast<QWidget*>(watched);
        // A greyed pair gives lit 0, so moving onto it clears any highlight.
        const bool usable = w && w->isEnabled();
        const int lit = usable ? entry : 0;
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
            if (m_highlighted != lit)
                GuardedCall([this, lit] { Highlight(lit); });
        } else if (e->type() == QEvent::Leave) {
            // Only the lit entry's own leave clears it. Moving from a button to its label clears
            // on the leave and lights again on the label's enter.
            if (m_highlighted == entry)
                GuardedCall([this] { Highlight(0); });
        } else if (e->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel*>(watched) &&
                   static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // Labels have no clicked signal, so their release runs the entry here, and returning
            // true consumes the event. Buttons are ruled out by the QLabel cast.
            GuardedCall([this, entry] { RunEntry(entry); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace kv
