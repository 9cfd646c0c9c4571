#pragma once

#include <QAbstractTableModel>

#include <string>
#include <vector>

#include "results/LapTableCharts.h"

namespace kv {

// The lap-table viewer's table page over the shown tables: the row
// captions, then one column per table; every cell's text is made when the
// view asks for it, so ten tables of 15000 laps cost nothing up front.
// Right-aligned, rows striped in the list colours while the setting says so.
class TLapTablesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TLapTablesModel(QObject* parent = nullptr);

    // The tables stay where they are until the next call.
    void SetTables(TLapTableList tables, std::vector<std::string> captions);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The row of the column's longest cell text (the widest in a font of
    // even digits), for sizing the column without measuring every row.
    int LongestRow(int column) const;

private:
    QString CellText(int row, int column) const;

    TLapTableList m_tables;
    std::vector<std::string> m_captions;
    int m_rows = 0;
};

} // namespace kv
