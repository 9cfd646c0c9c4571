#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>

#include "core/ui/FormCheck.h"
#include "timing/ClubRaceRunner.h"
#include "timing/ClubRaceSetup.h"
#include "timing/ui/WindowLayoutAccess.h"

class QLabel;
class QTabWidget;
class QTableWidget;

// The club-race set-up: track, duration, lanes, repeats, participants and
// their equipment, and the heat list from which the runs are started one by
// one. Made for one club race and freed after it; the runner shows it
// modally before every run (Run or Run next close it with OK, Close ends
// the race after a confirmation). It keeps its state and rules in a
// TClubRaceSetup and remembers the duration, its unit and the start options
// in the settings when it goes.

namespace kv {

class TmxFlatButton;
class TTimingLaneSetupDlg;
class TmxFlatCheckBox;
class TmxFlatComboBox;
class TmxFlatEdit;
class TmxFlatGroupBox;
class TmxFlatListBox;
class TmxFlatRadioGroup;
class TmxSpinButton;

class TTimingClubRaceSetupDlg : public QDialog, public IClubRaceSetupForm {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 25070;
    static constexpr int kEquipmentKinds = 7;   // car .. gear, the driver left out

    // `draw` is the heat plan's random source (the program seeds it from the
    // clock); `lanes` is the program's lane set-up, whose lanes the race
    // uses and whose configuration dialog edits a participant's equipment.
    TTimingClubRaceSetupDlg(TClubRaceDraw draw, TTimingLaneSetupDlg& lanes, QWidget* parent = nullptr);
    ~TTimingClubRaceSetupDlg() override;

    void TranslateCaptions();  // SetTexts

    // Before the first showing of a race: nobody taking part, FillFromModel.
    void Init();
    // The lists from the master data and the settings, the lanes'
    // equipment from the lane set-up, the track chosen by the Tag, the
    // common page in front.
    void FillFromModel();
    void SetTag(int32_t tag) { m_tag = tag; }
    int32_t Tag() const { return m_tag; }
    // What the layout button and the timing options reach: by default the
    // layouts without the session window's live preview, and the drawn
    // starting lights.
    void SetTimingOptionsLinks(TTimingOptionsLinks links) { m_timingOptions = std::move(links); }

    // IClubRaceSetupForm
    bool ClubRaceSetup(bool init) override;
    void HideSetupPages() override;
    void RefillHeats() override;
    void RestoreLaneSetupRows() override;
    void SetPreselectTrack(int32_t tag) override { SetTag(tag); }
    TClubRaceSetup& Setup() override { return m_setup; }
    TClubRaceRunChoice& Choice() override { return m_choice; }
    std::string DriverName(uint8_t driver) const override;
    void ResetHeatsView() override;

    // Run and Run next: the duration must be one the session can time.
    TFormCheck Check() const;
    // The run chosen (the Tag), the track, layout, start options and
    // duration into Choice().
    void Store();

    // The selected driver (0 none).
    uint8_t SelectedDriver() const { return m_selected; }

    QTabWidget* PageControl1;
    QWidget* CommonTab;
    QWidget* DriversTab;
    QWidget* HeatsTab;

    QLabel* TrackLabel;
    TmxFlatComboBox* TrackCombo;
    TmxFlatRadioGroup* DurGroup1;
    QLabel* DurLabel;
    TmxFlatEdit* DurEdit;
    QLabel* UncomLapsPenaltyFactorLitLabel;
    QLabel* UncomLapsPenaltyFactorLabel;
    TmxSpinButton* UncomLapsPenaltyFactorLabelUpDown;
    QLabel* ExtraTimeLitLabel;
    QLabel* ExtraTimeLabel;
    TmxSpinButton* ExtraTimeUpDown;
    QLabel* RepeatsLitLabel;
    QLabel* RepeatsLabel;
    TmxSpinButton* RepeatsUpDown;
    TmxFlatGroupBox* LanesGroup;
    std::array<TmxFlatCheckBox*, kSessionLaneCount> LanesCheck{};
    TmxFlatGroupBox* NonStaticGroup;
    TmxFlatCheckBox* NonStaticCarCheck;
    TmxFlatCheckBox* NonStaticControllerCheck;
    TmxFlatButton* NonStaticLaneSetupBtn;
    TmxFlatGroupBox* LayoutGroup;
    TmxFlatComboBox* LayoutCombo;
    TmxFlatButton* LayoutConfigBtn;
    TmxFlatButton* HWBtn;
    TmxFlatCheckBox* AlwaysStartAtStartFinishCheck;
    TmxFlatCheckBox* LPTSignalBeforeTimingAtStartCheck;

    QLabel* AllDriversLabel;
    TmxFlatListBox* AllDriversList;
    QLabel* ParticipantsLabel;
    TmxFlatListBox* DriversList;
    TmxFlatButton* AddOneBtn;
    TmxFlatButton* AddAllBtn;
    TmxFlatButton* RemoveOneBtn;
    TmxFlatButton* RemoveAllBtn;
    // Car, magnet, weight, voltage, tyre, controller, gear.
    std::array<QLabel*, kEquipmentKinds> EquipmentLabel{};
    std::array<TmxFlatComboBox*, kEquipmentKinds> EquipmentCombo{};
    TmxFlatComboBox* ConfigCombo;
    TmxFlatButton* EditConfigBtn;

    QTableWidget* HeatsList;
    TmxFlatButton* MoveUpBtn;
    TmxFlatButton* MoveTopBtn;
    TmxFlatButton* MoveDownBtn;
    TmxFlatButton* MoveBottomBtn;
    QLabel* SelectDriverLitLabel;
    TmxFlatComboBox* SelectDriverCombo;
    TmxFlatButton* RunHeatBtn;
    TmxFlatButton* RunNextHeatBtn;
    QLabel* StatusLabel;

    TmxFlatButton* OKBtn;
    TmxFlatButton* HelpBtn;

public:
    void done(int result) override;

private:
    QWidget* BuildCommonTab();
    QWidget* BuildDriversTab();
    QWidget* BuildHeatsTab();

    void FillTracks();
    void FillLayoutCombo();
    void FillConfigCombo();
    void FillDriverLists();
    void ChangeParticipants(bool all, bool participant);
    void DriverClicked(TmxFlatListBox* list);
    void ShowEquipmentState();
    void EquipmentComboChange(size_t kind, int position);
    void ConfigComboChange(int position);
    void EditConfigBtnClick();
    void SwapCheckClick();
    void NonStaticLaneSetupBtnClick();
    void HandLaneEquipment();
    void TrackComboChange();
    void LaneCheckClick(int lane);
    void ShowLaneChecks();
    void StepRepeats(int step);
    void StepPenaltyFactor(int step);
    void StepExtraTime(int step);
    void DurGroup1Click();
    void ShowPenaltyFactorState();
    void LayoutConfigBtnClick();
    void UpdateParticipantButtons();
    void UpdateRunButtons();
    void UpdateLaneSetupBtn();
    void ShowStatus();
    void BuildHeatColumns();
    void FillHeatRows();
    std::vector<int> SelectedRuns() const;
    void CopySelectionToPlan();
    void SelectFromPlan();
    void Move(bool (TTimingClubRaceTable::*step)(), void (TTimingClubRaceTable::*jump)());
    void SelectDriverComboChange(int position);
    void StartRun(bool next);
    void FillChoice();
    void StoreTrackAndLayout();
    void ShowPlanChange();

    TTimingLaneSetupDlg& m_lanes;
    TClubRaceSetup m_setup;
    TClubRaceRunChoice m_choice;
    int32_t m_tag = 1;
    uint8_t m_selected = 0;
    std::vector<std::string> m_driverNames;   // driver n at n - 1
    std::vector<uint8_t> m_allDrivers;        // AllDriversList row -> driver
    std::vector<uint8_t> m_participants;      // DriversList row -> driver
    std::vector<uint8_t> m_trackLanes;        // TrackCombo row -> the track's lane count
    bool m_starting = false;
    TTimingOptionsLinks m_timingOptions = TimingOptionsLinks(nullptr, nullptr);
};

// A club race on a set-up form made for it (a child of `owner`, the main
// window) and freed after it, the heat plan drawn from the clock, on the
// lane set-up `lanes`, `links` for its layout button and timing options:
// the menu command's and the championships' way to run one.
bool RunClubRaceWithForm(QWidget& owner, TTimingLaneSetupDlg& lanes, const TRaceRunnerContext& race,
                         const TTimingOptionsLinks& links);

} // namespace kv
