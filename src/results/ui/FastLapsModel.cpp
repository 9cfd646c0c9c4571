/*
 * A table model that reads every count, cell and header directly from a TFastLapsView held by
 * reference. It copies nothing, so the view must outlive the model. Reset must follow any change
 * to the view's rows or columns, because that is how attached views learn to ask again. Cells are
 * right-aligned text, with a background from ResultRowColor by row number, and the header titles
 * come from the column sequence.
 */
#include "results/ui/FastLapsModel.h"

#include "core/ui/FormTexts.h"
#include "results/FastLapsView.h"
#include "results/ui/ResultTable.h"

namespace kv {

TFastLapsModel::TFastLapsModel(const TFastLapsView& view, QObject* parent) : QAbstractTableModel(parent), m_view(view)
{
}

void TFastLapsModel::Reset()
{
    // An empty reset is enough: the model has no state of its own, so ending the reset makes views
    // fetch counts and cells from the view again.
    beginResetModel();
    endResetModel();
}

int TFastLapsModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent has no rows or columns under it.
    return parent.isValid() ? 0 : m_view.RowCount();
}

int TFastLapsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_view.Columns().size());
}

QVariant TFastLapsModel::data(const QModelIndex& index, int role) const
{
    // Indexes outside the current counts return an empty value instead of reaching the view.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: return QText(m_view.Cell(index.row(), index.column()));
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        const QColor colour = ResultRowColor(index.row());
        // When ResultRowColor gives an invalid colour, no background is returned and the view
        // draws its default.
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default: return {};
    }
}

QVariant TFastLapsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections are left to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QText(TFastLapTableSeq::GetColumnTitle(m_view.Columns()[static_cast<size_t>(section)]));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

} // namespace kv
