#pragma once

#include <QDialog>

#include <array>
#include <vector>

#include "results/ChampionshipEditor.h"

class QDateEdit;
class QLabel;
class QTableView;

namespace kv {

class TTimeBase;
class TmxFlatButton;
class TmxFlatComboBox;
class TmxFlatEdit;
class TmxFlatGroupBox;
class TmxFlatRadioGroup;

// The championships: new, rename and delete; the points table with its
// presets; races added, changed, deleted, run (through the program's race
// runner), annulled and shown; clean-up, merge and the standings. Every
// button changes the program's championships at once; closing undoes
// nothing. The caller makes the dialog, calls Setup() and shows it modally.
class TChampionshipsDialog : public QDialog {
    Q_OBJECT
public:
    // New races are dated by the time base; races are run through `runner`
    // (none: the run buttons are not offered).
    TChampionshipsDialog(const TTimeBase& time, IChampionshipRaceRunner* runner, QWidget* parent = nullptr);

    void TranslateCaptions();
    // Before the dialog is shown: the last championship and its last race
    // current, then FillFromModel.
    void Setup();
    // Today's date, the tracks, the championships and the current one's
    // points and races.
    void FillFromModel();

    // The buttons.
    void NewChampionshipBtnClick();
    void NewChampionshipNameBtnClick();
    void RemoveChampionshipBtnClick();
    void F1PointsBtnClick();
    void CARTPointsBtnClick();
    void ChangePointsBtnClick();
    void NewRaceBtnClick();
    void ChangeRaceBtnClick();
    void RemoveRaceBtnClick();
    void AnnullRaceBtnClick();
    void RaceBtnClick();
    void RaceNextBtnClick();
    void ViewRaceResultBtnClick();
    void ResultBtnClick();
    void CleanUpBtnClick();
    void MergeBtnClick();
    void HelpBtnClick();

    const TChampionshipEditor& Editor() const { return m_editor; }

    TmxFlatComboBox* ChampionshipCombo;
    QLabel* ChampionshipLabel;
    QLabel* ChampionshipNameLabel;
    TmxFlatEdit* ChampionshipNameEdit;
    TmxFlatButton* NewChampionshipBtn;
    TmxFlatButton* RemoveChampionshipBtn;
    TmxFlatButton* NewChampionshipNameBtn;
    TmxFlatGroupBox* PointsGroup;
    QLabel* FastestLapPointsLabel;
    TmxFlatEdit* FastestLapPointsEdit;
    std::array<QLabel*, kChampionshipPlaces> PointsLabels;
    std::array<TmxFlatEdit*, kChampionshipPlaces> PointsEdits;   // Points1Edit .. Points15Edit
    TmxFlatButton* F1PointsBtn;
    TmxFlatButton* CARTPointsBtn;
    TmxFlatButton* ChangePointsBtn;
    QTableView* RaceList;
    QLabel* RaceNameLabel;
    TmxFlatEdit* RaceNameEdit;
    QLabel* DateLabel;
    QDateEdit* DateTimePicker1;
    TmxFlatRadioGroup* RaceTypeGroup;
    QLabel* TrackLabel;
    TmxFlatComboBox* TrackCombo;
    TmxFlatButton* NewRaceBtn;
    TmxFlatButton* ChangeRaceBtn;
    TmxFlatButton* RemoveRaceBtn;
    TmxFlatButton* AnnullRaceBtn;
    TmxFlatButton* RaceBtn;
    TmxFlatButton* RaceNextBtn;
    TmxFlatButton* ViewRaceResultBtn;
    TmxFlatButton* ResultBtn;
    TmxFlatComboBox* MergeChampionshipCombo;
    TmxFlatButton* MergeBtn;
    TmxFlatButton* CleanUpBtn;
    TmxFlatButton* CloseBtn;
    TmxFlatButton* HelpBtn;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void BuildChampionshipPart();
    void BuildPointsGroup();
    void BuildRacePart();
    void ConnectButtons();

    void FillChampionshipCombo();
    // After a button changed the list of championships (changed true): the
    // combos and the current championship shown anew.
    void ShowChangedList(bool changed);
    void FillMergeCombo();
    void ShowCurrentChampionship();
    void ShowPoints();
    // The race list afresh, then the race fields.
    void ShowRacePart();
    // The current race's fields and the buttons that depend on it.
    void ShowRaceFields();
    void SetRaceControlsEnabled(bool enabled);
    void RaceListClick(int row);
    TRaceInput RaceInput() const;
    void AfterRun();

    const TTimeBase& m_time;
    TChampionshipEditor m_editor;
    // Championship index of each merge combo row.
    std::vector<int> m_mergeSources;
};

} // namespace kv
