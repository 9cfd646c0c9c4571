#include "results/ui/ResultTable.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QAbstractTableModel>
#include <QBrush>
#include <QComboBox>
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

int32_t TResultCells::AddText(QString text)
{
    m_texts.push_back(std::move(text));
    return static_cast<int32_t>(m_texts.size() - 1);
}

void TResultCells::EndRow()
{
    const size_t end = m_rowStart + m_columns;
    if (m_cells.size() < end && m_empty < 0)
        m_empty = AddText(QString());
    m_cells.resize(end, m_empty);
    m_rowStart = end;
}

namespace {

// The cells as the view asks for them: a text, the column's alignment and
// the row's stripe, all held once (a cell is no object of its own).
class TResultModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Fill(std::vector<TResultColumn> columns, TResultCells cells)
    {
        beginResetModel();
        m_columns = std::move(columns);
        if (cells.Columns() != m_columns.size())
            cells = TResultCells(m_columns.size());
        m_cells = std::move(cells);
        // The stripes as the setting is now, as the rows were filled.
        for (int parity = 0; parity < 2; ++parity) {
            const QColor colour = ResultRowColor(parity);
            m_stripes[static_cast<size_t>(parity)] = colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
        }
        endResetModel();
    }

    const TResultCells& Cells() const { return m_cells; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_cells.Rows());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return m_cells.Text(static_cast<size_t>(index.row()), static_cast<size_t>(index.column()));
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
    TResultCells m_cells{0};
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
// same text are the same size, so each text is measured once.
void SizeColumns(QTableView* table, const TResultModel& model)
{
    QHeaderView* header = table->horizontalHeader();
    const TResultCells& cells = model.Cells();
    std::vector<int> widthOf(cells.TextCount(), -1);
    const int grid = table->showGrid() ? 1 : 0;
    const size_t rows = cells.Rows();
    for (size_t c = 0; c < cells.Columns(); ++c) {
        int widest = 0;
        for (size_t r = 0; r < rows; ++r) {
            int& width = widthOf[static_cast<size_t>(cells.TextOf(r, c))];
            if (width < 0)
                width = table->sizeHintForIndex(model.index(static_cast<int>(r), static_cast<int>(c))).width();
            widest = std::max(widest, width);
        }
        const int contents = rows > 0 ? widest + grid : 0;
        const int column = static_cast<int>(c);
        header->resizeSection(column, std::max(contents, header->sectionSizeHint(column)));
    }
}

} // namespace

void FillResultTable(QTableView* table, std::vector<TResultColumn> columns, TResultCells cells)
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
