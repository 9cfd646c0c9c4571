#pragma once

#include <QAbstractTableModel>

namespace kv {

class TLapTimeWork;
class TMasterData;

// The lap-time editor's grid over the work lanes: one column per active
// lane (headed "Lane n / driver"), row 0 the start, row r lap r (headed
// "Start", "Lap r"). Only the start and the lane's laps can be chosen and
// edited; a typed text that is not a lap time changes nothing.
class TLapTimeEditModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TLapTimeEditModel(TLapTimeWork& work, TMasterData& master, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The work lanes changed as a whole (copied again, a lap deleted).
    void Reload();
    int LaneOf(const QModelIndex& index) const;

    // Striped rows by the list-striping setting.
    void SetStriped(bool striped) { m_striped = striped; }

private:
    TLapTimeWork& m_work;
    TMasterData& m_master;
    bool m_striped = false;
};

} // namespace kv
