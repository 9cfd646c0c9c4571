#include "results/ui/ResultTable.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QAbstractTableModel>
#include <QBrush>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableView>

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

namespace {

// The cells as the view asks for them: a text, the column's alignment and
// the row's stripe, all held once (a cell is no object of its own).
class TResultModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Fill(std::vector<TResultColumn> columns, std::vector<QString> cells)
    {
        beginResetModel();
        m_columns = std::move(columns);
        m_cells = std::move(cells);
        const size_t width = m_columns.size();
        m_rows = width == 0 ? 0 : static_cast<int>((m_cells.size() + width - 1) / width);
        m_cells.resize(static_cast<size_t>(m_rows) * width);
        // The stripes as the setting is now, as the rows were filled.
        for (int parity = 0; parity < 2; ++parity) {
            const QColor colour = ResultRowColor(parity);
            m_stripes[static_cast<size_t>(parity)] = colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
        }
        endResetModel();
    }

    const QString& Text(int row, int column) const
    {
        return m_cells[static_cast<size_t>(row) * m_columns.size() + static_cast<size_t>(column)];
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows || index.column() >= columnCount())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return Text(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return m_columns[static_cast<size_t>(index.column())].rightAligned
                       ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                       : QVariant();
        case Qt::BackgroundRole: return m_stripes[static_cast<size_t>(index.row() % 2)];
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
            return QAbstractTableModel::headerData(section, orientation, role);
        return m_columns[static_cast<size_t>(section)].title;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

private:
    std::vector<TResultColumn> m_columns;
    std::vector<QString> m_cells;
    int m_rows = 0;
    std::array<QVariant, 2> m_stripes;
};

} // namespace

QTableView* NewResultTable(QWidget* parent)
{
    auto* t = new QTableView(parent);
    t->setModel(new TResultModel(t));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setShowGrid(true);
    t->setWordWrap(false);
    t->verticalHeader()->hide();
    // Sized once per fill (FillResultTable): sizing to contents would ask
    // every cell of a long list for its size, again and again.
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

// Each column as wide as sizing it to its contents makes it: its header's
// size and the widest of its cells' sizes, plus the grid line. Cells of the
// same text are the same size, so each distinct text is measured once.
void SizeColumns(QTableView* table, const TResultModel& model)
{
    QHeaderView* header = table->horizontalHeader();
    QHash<QString, int> widthOf;
    const int grid = table->showGrid() ? 1 : 0;
    const int rows = model.rowCount();
    for (int c = 0; c < model.columnCount(); ++c) {
        int widest = 0;
        for (int r = 0; r < rows; ++r) {
            const QString& text = model.Text(r, c);
            auto found = widthOf.constFind(text);
            if (found == widthOf.constEnd())
                found = widthOf.insert(text, table->sizeHintForIndex(model.index(r, c)).width());
            widest = std::max(widest, *found);
        }
        const int contents = rows > 0 ? widest + grid : 0;
        header->resizeSection(c, std::max(contents, header->sectionSizeHint(c)));
    }
}

} // namespace

void FillResultTable(QTableView* table, std::vector<TResultColumn> columns, std::vector<QString> cells)
{
    auto* model = dynamic_cast<TResultModel*>(table->model());
    if (!model)
        return;
    // Not drawn while it is filled, so that a long list is laid out once.
    table->setUpdatesEnabled(false);
    model->Fill(std::move(columns), std::move(cells));
    SizeColumns(table, *model);
    table->setUpdatesEnabled(true);
}

} // namespace kv
