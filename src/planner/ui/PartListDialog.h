#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "planner/PartList.h"

class QCheckBox;
class QLabel;
class QTreeWidget;

namespace kv {

class TmxFlatButton;
class TPieceTally;
class TTrackSystems;

// The editor's live parts list: a tool window with one row per kind of the
// systems in use (icon, unused, used, total, additionally needed). The
// editor rebuilds it when a track is opened and refreshes it after every
// command; a refresh writes only the numbers that changed.
class TPartListDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 24140;

    explicit TPartListDialog(QWidget* parent = nullptr);
    TPartListDialog(TTrackSystems& catalogue, QWidget* parent = nullptr);

    void TranslateCaptions();
    // Rows afresh from the systems in use, then their numbers.
    void InitList();
    // The numbers of every row from the current counts.
    void UpdateList();
    // Where the current counts come from: the kept measure of the edited
    // layout (none: nothing is used). Without a source the catalogue's
    // working counts.
    using TCountsSource = std::function<const TPieceTally*()>;
    void ReadCountsFrom(TCountsSource source) { m_counts = std::move(source); }
    // As wide as the rows' names need, as far as the screen allows (a first
    // showing; a stored arrangement keeps its size).
    void WidenForNames();
    const std::vector<TPartListRow>& Rows() const { return m_rows; }
    // Cells the last UpdateList wrote.
    int CellWrites() const { return m_cellWrites; }
    // The window's stay-on-top state, also kept in the settings.
    void ApplyStayOnTop(bool on);

    QTreeWidget* ListView1 = nullptr;
    QCheckBox* TitleCheck = nullptr;
    QCheckBox* CurbsCheck = nullptr;
    QCheckBox* StayOnTopCheck = nullptr;
    std::array<QLabel*, 3> LegendImage{};
    QLabel* LegendLabelGreen = nullptr;
    QLabel* LegendLabelYellow = nullptr;
    QLabel* LegendLabelRed = nullptr;
    TmxFlatButton* CloseBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void TitleCheckClick();
    // Wide enough for the counts always, and for the rows' names as far as
    // the screen allows.
    void FitColumns();
    int m_fullWidth = 0;
    void BuildImages();

    TTrackSystems& m_catalogue;
    TCountsSource m_counts;
    std::vector<TPartListRow> m_rows;
    // The numbers each row shows (unused, used, total), -9999 after a rebuild.
    std::vector<std::array<int32_t, 3>> m_shown;
    std::vector<int> m_shownLight;
    int m_cellWrites = 0;
};

} // namespace kv
