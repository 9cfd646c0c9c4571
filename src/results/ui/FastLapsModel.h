#pragma once

#include <QAbstractTableModel>

namespace kv {

class TFastLapsView;

// The fast-lap list for a table view: the view's rows and columns as they
// stand, right-aligned, striped while the setting says so. Call Reset()
// after the view changed its rows or columns.
class TFastLapsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TFastLapsModel(const TFastLapsView& view, QObject* parent = nullptr);

    void Reset();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TFastLapsView& m_view;
};

} // namespace kv
