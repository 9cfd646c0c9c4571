#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <vector>

#include "results/FastLapsView.h"

class QGridLayout;
class QLabel;
class QProgressBar;
class QTableView;

namespace kv {

class TFastLapsModel;
class TmxFlatButton;
class TmxFlatCheckBox;
class TmxFlatComboBox;
class TmxFlatEdit;
class TmxFlatGroupBox;
class TmxFlatListBox;
class TmxFlatRadioButton;
class TmxFlatRadioGroup;

// The fastest laps of a track: filters, limits, the list of chosen
// columns, and the delete, change, columns and report buttons. The list
// stays empty until UPDATE. The caller makes it, calls Init and shows it
// modally; records change in place.
class TFastLapsDialog : public QDialog {
    Q_OBJECT
public:
    // The lane lengths for the speed column; without one the program's.
    explicit TFastLapsDialog(QWidget* parent = nullptr, TLaneLengthsOf laneLengths = {});
    ~TFastLapsDialog() override;

    void TranslateCaptions();
    // The track and the rows to preselect.
    void Init(const TFastLapsPreselection& preselection);

    // What the user does.
    void UpdateBtnClick();
    void DelBtnClick();
    void ChangeBtnClick();
    void ColsBtnClick();
    void ReportBtnClick();
    void HelpBtnClick();
    void TrackComboChange(int row);

    const TFastLapsView& View() const { return m_view; }
    TmxFlatListBox* List(TFastLapList list) const { return m_lists[static_cast<size_t>(list)]; }
    QLabel* ListLabel(TFastLapList list) const { return m_listLabels[static_cast<size_t>(list)]; }
    // Rows of the list that are selected, 0-based, in list order.
    std::vector<int> SelectedRows() const;

    QLabel* TrackLabel;
    TmxFlatComboBox* TrackCombo;
    QLabel* RecLitLabel;
    QLabel* BestlapLabel;
    TmxFlatListBox* EventTypeList;
    TmxFlatListBox* DateList;
    TmxFlatListBox* LaneList;
    TmxFlatRadioGroup* RaceFlagGroup;
    TmxFlatRadioGroup* NumEqRadio;
    QLabel* NumLapsLabel;
    TmxFlatEdit* NumLapsEdit;
    TmxFlatGroupBox* LimitGroup;
    TmxFlatCheckBox* RestrictCountCheck;
    TmxFlatEdit* RestrictCountEdit;
    TmxFlatCheckBox* RestrictTimeCheck;
    TmxFlatEdit* RestrictTimeEdit;
    TmxFlatRadioButton* RestrictTimeSmallerRadio;
    TmxFlatRadioButton* RestrictTimeLargerRadio;
    QTableView* ListView1;
    QLabel* NumberLabel;
    QProgressBar* ProgressBar1;
    TmxFlatButton* UpdateBtn;
    TmxFlatButton* DelBtn;
    TmxFlatButton* ChangeBtn;
    TmxFlatButton* ColsBtn;
    TmxFlatButton* ReportBtn;
    TmxFlatButton* CloseBtn;
    TmxFlatButton* HelpBtn;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void BuildFilters();
    void BuildList();
    void ConnectControls();
    void PlaceMaterialLists();

    void FormActivate();
    void FillDateList();
    void FillRestrictTimeEdit();
    void UpdateBestlap();
    void UpdateRaceFlagAllGroup();
    void UpdateRestrictGroup();
    void UpdateChangeBtn();
    void FillList(TFastLapList list, const std::vector<int>& selected);
    void ShowList();
    TFastLapFilterInput ReadInput() const;
    void WriteBack(const TFastLapFilterInput& input);

    TFastLapsView m_view;
    std::unique_ptr<TFastLapsModel> m_model;
    std::array<TmxFlatListBox*, kFastLapListCount> m_lists{};
    std::array<QLabel*, kFastLapListCount> m_listLabels{};
    QGridLayout* m_materials = nullptr;
};

// Makes the viewer, initialises it with the preselection and shows it
// modally (the master-data forms' and the main window's way in).
void OpenFastLapsViewer(QWidget& owner, const TFastLapsPreselection& preselection);

} // namespace kv
