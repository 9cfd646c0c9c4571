#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

#include "planner/PartMatrix.h"

class QComboBox;
class QTableWidget;

namespace kv {

class TmxFlatButton;
class TTrackSystems;

// How many pieces of each piece kind and curb kind of one track system the
// user owns. The grid is stored into its system when another system is
// chosen and when Close is pressed; the counts are kept with the track
// systems in the data file.
class TManageSectionCountDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 23020;

    explicit TManageSectionCountDialog(QWidget* parent = nullptr);
    TManageSectionCountDialog(TTrackSystems& catalogue, QWidget* parent = nullptr);

    void TranslateCaptions();
    // The systems listed, the first one's counts in the grid.
    void FillFromModel();
    // The grid's counts into the system it shows (one that does not read
    // counts 0).
    void Store();
    const std::vector<TOwnedCountRow>& Rows() const { return m_rows; }

    QComboBox* TSysCombo = nullptr;
    QTableWidget* EditGrid = nullptr;
    TmxFlatButton* CloseBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void TSysComboChange();
    void CloseBtnClick();
    void BuildGrid();
    void FitColumns();

    TTrackSystems& m_catalogue;
    // The system the grid shows (by id), none before the first.
    int m_systemId = -1;
    std::vector<TOwnedCountRow> m_rows;
};

} // namespace kv
