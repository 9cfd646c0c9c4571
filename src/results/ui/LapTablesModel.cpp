/*
 * Qt table model over the shown lap tables. SetTables swaps tables and captions inside a model
 * reset and counts the rows once; cell text is made on demand by LapTableCellText. Column 0 holds
 * the row captions and column c table c - 1. LongestRow lets the view size a column from one row.
 */
#include "results/ui/LapTablesModel.h"

#include <QColor>

#include "core/KVGlobals.h"
#include "core/ui/PainterCanvas.h"
#include "model/LapTables.h"
#include "results/LapTableReport.h"

namespace kv {

TLapTablesModel::TLapTablesModel(QObject* parent) : QAbstractTableModel(parent) {}

void TLapTablesModel::SetTables(TLapTableList tables, std::vector<std::string> captions)
{
    beginResetModel();
    m_tables = std::move(tables);
    m_captions = std::move(captions);
    // No tables gives zero rows without calling LapTablePageRowCount.
    m_rows = m_tables.empty() ? 0 : LapTablePageRowCount(m_tables);
    endResetModel();
}

int TLapTablesModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no rows.
    return parent.isValid() ? 0 : m_rows;
}

int TLapTablesModel::columnCount(const QModelIndex& parent) const
{
    // One caption column plus one per table, so even with no tables there is one column.
    return parent.isValid() ? 0 : 1 + static_cast<int>(m_tables.size());
}

QString TLapTablesModel::CellText(int row, int column) const
{
    if (column == 0)
        return QString::fromStdString(LapTableRowCaption(row));
    // Column 3 reads the table at index 2.
    return QString::fromStdString(LapTableCellText(*m_tables[static_cast<size_t>(column - 1)], row));
}

QVariant TLapTablesModel::data(const QModelIndex& index, int role) const
{
    // Out-of-range indexes give an empty value rather than reaching the tables.
    if (!index.isValid() || index.row() >= m_rows || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return CellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    case Qt::BackgroundRole: {
        const TKVGlobals& g = KVGlobals();
        if (!g.ColorizeTables)
            return {};
        // Odd rows take TableColor1 and even ones TableColor2: row 0 gets TableColor2, row 1
        // TableColor1.
        return QColor::fromRgb(QRgbFromColor(index.row() % 2 == 1 ? g.TableColor1 : g.TableColor2));
    }
    default:
        return {};
    }
}

QVariant TLapTablesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return {};
    // Column 0 has an empty header; section s shows caption s - 1, so there must be one caption
    // per table.
    return section == 0 ? QString() : QString::fromStdString(m_captions[static_cast<size_t>(section - 1)]);
}

int TLapTablesModel::LongestRow(int column) const
{
    if (column < 0 || column >= columnCount() || m_rows == 0)
        return -1;
    // The captions: "Start" or the last lap's number.
    if (column == 0)
        return LapTableRowCaption(0).size() >= LapTableRowCaption(m_rows - 1).size() ? 0 : m_rows - 1;
    const TLapTable& t = *m_tables[static_cast<size_t>(column - 1)];
    int row = 0;
    size_t longest = LapTableCellText(t, 0).size();
    // Checks rows 0 to LapCount, so four rows for 3 laps; on equal lengths the earlier row stays,
    // since only a longer text replaces it.
    for (int32_t r = 1; r <= t.LapCount(); ++r) {
        const size_t size = LapTableCellText(t, r).size();
        if (size > longest) {
            longest = size;
            row = r;
        }
    }
    return row;
}

} // namespace kv
