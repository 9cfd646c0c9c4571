/*
 * Presents the lap-time work as a Qt table: columns map to the work's active-lane columns, cell
 * texts come from LapTimeCellText, headers from LapTimeRowTitle and LapTimeLaneHeader, and edits
 * go to SetSlotText. Qt indexes are 0-based while the work's columns and grid rows are 1-based,
 * hence the +1 on reads. Reload must follow any change to the work that is not made through
 * setData.
 */
#include "timing/ui/LapTimeEditModel.h"

#include <QColor>

#include "masterdata/MasterData.h"
#include "timing/LapTimeWork.h"

namespace kv {

namespace {

const QColor kOddRows(238, 238, 255);
const QColor kEvenRows(255, 255, 221);

} // namespace

TLapTimeEditModel::TLapTimeEditModel(TLapTimeWork& work, TMasterData& master, QObject* parent)
    : QAbstractTableModel(parent), m_work(work), m_master(master)
{
}

int TLapTimeEditModel::rowCount(const QModelIndex& parent) const
{
    // With no columns there are no rows either; otherwise the model shows one row fewer than the
    // work's RowCount.
    return parent.isValid() || m_work.ColumnCount() == 0 ? 0 : m_work.RowCount() - 1;
}

int TLapTimeEditModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_work.ColumnCount();
}

int TLapTimeEditModel::LaneOf(const QModelIndex& index) const
{
    return m_work.LaneOfColumn(index.column() + 1);
}

QVariant TLapTimeEditModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int32_t gridRow = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(LapTimeCellText(m_work, LaneOf(index), gridRow));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (m_striped)
            return gridRow % 2 == 1 ? kOddRows : kEvenRows;
        return {};
    default:
        return {};
    }
}

QVariant TLapTimeEditModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return QString::fromStdString(LapTimeRowTitle(section + 1));
    if (section < 0 || section >= m_work.ColumnCount())
        return {};
    const int lane = m_work.LaneOfColumn(section + 1);
    return QString::fromStdString(LapTimeLaneHeader(lane, m_work.Lane(lane).Driver, m_master));
}

Qt::ItemFlags TLapTimeEditModel::flags(const QModelIndex& index) const
{
    // Row 0 is the start and rows 1..LapCount are that lane's laps; any later row in a shorter
    // lane's column is disabled.
    if (!index.isValid() || index.row() > m_work.Lane(LaneOf(index)).LapCount)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool TLapTimeEditModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // SetSlotText takes the 0-based row itself; when it refuses the text, the cell is unchanged
    // and the view gets false.
    if (!m_work.SetSlotText(LaneOf(index), index.row(), value.toString().toStdString()))
        return false;
    emit dataChanged(index, index);
    return true;
}

void TLapTimeEditModel::Reload()
{
    beginResetModel();
    endResetModel();
}

} // namespace kv
