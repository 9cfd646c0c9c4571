#pragma once

#include <QDialog>

#include <cstdint>

#include "planner/PartMatrix.h"

class QProgressBar;
class QTreeWidget;

namespace kv {

class TmxFlatButton;
class TTracks;
class TTrackSystems;

// The parts matrix: one row per stored track with the pieces of every
// kind its layout uses, the columns captioned with the owned counts. A
// header click sorts, Report hands the table to the generic report, the
// section-count button edits the owned counts (and the matrix follows), a
// double click on a row picks that track and closes. Use:
//     TPartMatrixDialog dlg(parent);  RunModal(dlg);
//     if (dlg.Tag() != 0) ... track dlg.Tag() was picked ...
class TPartMatrixDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 22050;

    explicit TPartMatrixDialog(QWidget* parent = nullptr);
    TPartMatrixDialog(TTracks& tracks, TTrackSystems& catalogue, QWidget* parent = nullptr);

    void TranslateCaptions();
    // Builds the whole matrix afresh: every track measured once.
    void Init();
    // The number of the track picked by double click; 0 when none was.
    int32_t Tag() const { return m_tag; }
    const TPartMatrix& Matrix() const { return m_matrix; }

    QTreeWidget* ListView1 = nullptr;
    TmxFlatButton* Button1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    TmxFlatButton* HelpBtn = nullptr;
    TmxFlatButton* ReportBtn = nullptr;
    TmxFlatButton* SectionAvailabilityBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ShowRows();
    void ColumnClick(int column);
    void ListView1DblClick();
    void ReportBtnClick();
    void SectionAvailabilityBtnClick();
    void ShowControls(bool on);

    TTracks& m_tracks;
    TTrackSystems& m_catalogue;
    TPartMatrix m_matrix;
    TPartMatrixSort m_sort;
    int32_t m_tag = 0;
};

} // namespace kv
