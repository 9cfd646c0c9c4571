#pragma once

#include <QAbstractTableModel>

namespace kv {

// The lap-time editor's grid over the work lanes.
class TLapTimeEditModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& = {}) const override { return 0; }
    int columnCount(const QModelIndex& = {}) const override { return 0; }
    QVariant data(const QModelIndex&, int = Qt::DisplayRole) const override { return {}; }
};

} // namespace kv
