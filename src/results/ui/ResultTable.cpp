#include "results/ui/ResultTable.h"

#include <algorithm>

#include <QBrush>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

#include "controls/FlatButton.h"
#include "core/KVGlobals.h"
#include "core/ui/FormTexts.h"
#include "core/ui/PainterCanvas.h"
#include "model/Tracks.h"

namespace kv {

void FillTrackCombo(QComboBox* combo, int32_t track)
{
    const QSignalBlocker block(combo);
    combo->clear();
    std::vector<std::string> names;
    Tracks().GetNames(names);
    for (const std::string& name : names)
        combo->addItem(QText(name));
    combo->setCurrentIndex(track >= 1 && track <= combo->count() ? track - 1 : -1);
}

QTableWidget* NewResultTable(QWidget* parent)
{
    auto* t = new QTableWidget(parent);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setShowGrid(true);
    t->setWordWrap(false);
    t->verticalHeader()->hide();
    // Sized once per fill (FillResultTable): sizing to contents would ask
    // every item of a long list for its size, again and again.
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setStretchLastSection(false);
    return t;
}

QColor ResultRowColor(int row)
{
    const TKVGlobals& g = KVGlobals();
    if (!g.ColorizeTables)
        return {};
    return QColor::fromRgb(QRgbFromColor(row % 2 == 1 ? g.TableColor1 : g.TableColor2));
}

namespace {

// A read-only cell that keeps its text, alignment and stripe colour in
// itself rather than as role entries added one by one: a long list makes
// hundreds of thousands of them.
class TResultItem final : public QTableWidgetItem {
public:
    TResultItem(const QString& text, bool rightAligned, const QColor& background)
        : m_text(text), m_background(background), m_rightAligned(rightAligned)
    {
    }
    QVariant data(int role) const override
    {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return m_text;
        case Qt::TextAlignmentRole:
            return m_rightAligned ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QTableWidgetItem::data(role);
        case Qt::BackgroundRole:
            return m_background.isValid() ? QVariant(QBrush(m_background)) : QTableWidgetItem::data(role);
        default: return QTableWidgetItem::data(role);
        }
    }
    QTableWidgetItem* clone() const override { return new TResultItem(*this); }

private:
    QString m_text;
    QColor m_background;
    bool m_rightAligned;
};

// Each column as wide as sizing it to its contents makes it: its header's
// size and the widest of its items' sizes, plus the grid line. Items of the
// same text are the same size, so each distinct text is measured once.
void SizeColumns(QTableWidget* table, int columnCount, const std::vector<std::vector<QString>>& rows)
{
    QHeaderView* header = table->horizontalHeader();
    QHash<QString, int> widthOf;
    const int grid = table->showGrid() ? 1 : 0;
    for (int c = 0; c < columnCount; ++c) {
        int widest = 0;
        bool anyItem = false;
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const std::vector<QString>& cells = rows[static_cast<size_t>(r)];
            if (c >= static_cast<int>(cells.size()))
                continue;
            const QString& text = cells[static_cast<size_t>(c)];
            auto found = widthOf.constFind(text);
            if (found == widthOf.constEnd())
                found = widthOf.insert(text, table->sizeHintForIndex(table->model()->index(r, c)).width());
            widest = std::max(widest, *found);
            anyItem = true;
        }
        const int contents = anyItem ? widest + grid : 0;
        header->resizeSection(c, std::max(contents, header->sectionSizeHint(c)));
    }
}

} // namespace

void FillResultTable(QTableWidget* table, const std::vector<TResultColumn>& columns,
                     const std::vector<std::vector<QString>>& rows)
{
    // Not drawn while it is filled, so that a long list is laid out once.
    table->setUpdatesEnabled(false);
    table->clear();
    table->setColumnCount(static_cast<int>(columns.size()));
    table->setRowCount(static_cast<int>(rows.size()));
    QStringList titles;
    for (const TResultColumn& c : columns)
        titles << c.title;
    table->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const std::vector<QString>& cells = rows[static_cast<size_t>(r)];
        const QColor colour = ResultRowColor(r);
        for (int c = 0; c < static_cast<int>(columns.size()) && c < static_cast<int>(cells.size()); ++c)
            table->setItem(r, c,
                           new TResultItem(cells[static_cast<size_t>(c)], columns[static_cast<size_t>(c)].rightAligned,
                                           colour));
    }
    SizeColumns(table, static_cast<int>(columns.size()), rows);
    table->setCurrentItem(nullptr);
    table->setUpdatesEnabled(true);
}

} // namespace kv
