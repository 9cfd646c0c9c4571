#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/KVGlobals.h"
#include "timinghw/SoundOutput.h"
#include "timinghw/ui/TimingOptionsLinks.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace kv {

class TmxFlatButton;
class TmxFlatCheckBox;
class TmxFlatComboBox;
class TmxFlatEdit;
class TmxFlatGroupBox;
class TmxFlatRadioButton;
class TmxFlatRadioGroup;
enum class TOutputSheet;
struct TTimingOptionsEntry;

// The timing options: where lap signals come from, sounds and output
// signals, the start procedure, fuel, lap saving, the session window and
// the Default-Track; it opens the editors of the timing hardware's lists.
// Check boxes and radio buttons write at once; the edits and combos are
// read at Close (Esc too), and only where the user changed their text.
// Coming back from a dialog opened here refills only what that dialog can
// change (its list's names and choice), so nothing typed here is lost.
class TManageTimingDlg : public QDialog {
    Q_OBJECT
public:
    // `links`: the timing-window layouts and the starting-light pictures, from the opener.
    explicit TManageTimingDlg(QWidget* parent = nullptr, TTimingOptionsLinks links = {});

    void TranslateCaptions();
    // The controls from the options and lists.
    void FillFromModel();
    // Every option the controls hold into the options and lists.
    void Store();

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet5 = nullptr;
    QWidget* TabSheet6 = nullptr;
    // Common.
    QLabel* PauseLabel = nullptr;
    TmxFlatEdit* PauseEdit = nullptr;
    QLabel* InLabel = nullptr;
    TmxFlatComboBox* InCombo = nullptr;
    TmxFlatButton* InSetup = nullptr;
    TmxFlatGroupBox* SoundGroup = nullptr;
    TmxFlatCheckBox* OutputSoundCheck = nullptr;
    QLabel* Label13 = nullptr;
    TmxFlatComboBox* SoundCombo = nullptr;
    TmxFlatButton* SoundSetupBtn = nullptr;
    TmxFlatGroupBox* OutputGroup = nullptr;
    TmxFlatCheckBox* OutputCheck = nullptr;
    QLabel* OutputLitLabel = nullptr;
    TmxFlatComboBox* OutputConfigCombo = nullptr;
    TmxFlatButton* OutputSetupBtn = nullptr;
    TmxFlatCheckBox* ShowWizardCheck = nullptr;
    TmxFlatCheckBox* SaveDatAfterSessionCheck = nullptr;
    // Start procedure.
    TmxFlatGroupBox* StartGroup = nullptr;
    QLabel* NumLightsLitLabel = nullptr;
    QSpinBox* NumLightsUpDown = nullptr;
    QLabel* BeforeLabel = nullptr;
    TmxFlatEdit* BeforeEdit = nullptr;
    QLabel* OnLabel = nullptr;
    TmxFlatEdit* OnEdit = nullptr;
    QLabel* OffMinLabel = nullptr;
    TmxFlatEdit* OffMinEdit = nullptr;
    QLabel* OffMaxLabel = nullptr;
    TmxFlatEdit* OffMaxEdit = nullptr;
    TmxFlatButton* StartOutputBtn = nullptr;
    TmxFlatButton* StartPreviewBtn = nullptr;
    TmxFlatGroupBox* GroupBox3 = nullptr;
    TmxFlatRadioButton* JumpStartRadioNONE = nullptr;
    TmxFlatRadioButton* JumpStartRadioDISQ = nullptr;
    TmxFlatRadioButton* JumpStartRadioLPT = nullptr;
    TmxFlatEdit* JumpStartLPTEdit = nullptr;
    TmxFlatButton* JumpStartLPTSetupBtn = nullptr;
    // Refuel.
    TmxFlatGroupBox* GroupBox1 = nullptr;
    TmxFlatCheckBox* UseFuelOptionCheck = nullptr;
    QLabel* TotalFuelLabel = nullptr;
    TmxFlatEdit* TotalFuelEdit = nullptr;
    QLabel* FuelSpeedLabel = nullptr;
    TmxFlatEdit* FuelSpeedEdit = nullptr;
    QLabel* FuelConsumptionLabel = nullptr;
    TmxFlatEdit* FuelConsuptionEdit = nullptr;
    QLabel* FuelWaitLabel = nullptr;
    TmxFlatEdit* FuelWaitEdit = nullptr;
    TmxFlatCheckBox* UseLapTimeCheck = nullptr;
    TmxFlatEdit* LapTimeEdit = nullptr;
    TmxFlatGroupBox* EmptyActionGroup = nullptr;
    TmxFlatRadioButton* EmptyRadioDISQ = nullptr;
    TmxFlatRadioButton* EmptyRadioPenalty = nullptr;
    TmxFlatRadioButton* EmptyRadioLPT = nullptr;
    TmxFlatEdit* EmptyPenaltyTimeEdit = nullptr;
    TmxFlatEdit* EmptyLPTTimeEdit = nullptr;
    TmxFlatButton* LPTSetupBtn = nullptr;
    // Saving of lap times.
    QLabel* Label7 = nullptr;
    TmxFlatEdit* MinLapsForAvgEdit = nullptr;
    TmxFlatCheckBox* SaveAllLapsCheck = nullptr;
    QLabel* SaveBestLapsNoLabel = nullptr;
    TmxFlatEdit* SaveBestLapsNoEdit = nullptr;
    QLabel* Label12 = nullptr;
    TmxFlatEdit* MaxNumFastLapsEdit = nullptr;
    TmxFlatRadioGroup* SaveLapsGroup = nullptr;
    // Timing window.
    QLabel* Label14 = nullptr;
    TmxFlatComboBox* LayoutCombo = nullptr;
    TmxFlatButton* EditLayoutBtn = nullptr;
    QLabel* Label10 = nullptr;
    TmxFlatEdit* TimerIntervalEdit = nullptr;
    TmxFlatCheckBox* ShowLapTableAfterSessionCheck = nullptr;
    // Default-Track.
    TmxFlatRadioGroup* NumLanesGroup = nullptr;
    TmxFlatGroupBox* SlotLengthGroup = nullptr;
    std::array<QLabel*, kLaneCount> SlotLitLabels{};
    std::array<TmxFlatEdit*, kLaneCount> LaneEdits{};
    QLabel* ScaleLitLabel = nullptr;
    TmxFlatEdit* ScaleEdit = nullptr;
    TmxFlatCheckBox* UseDefaultScaleCheck = nullptr;
    TmxFlatCheckBox* UseStandardTrackCheck = nullptr;

    TmxFlatButton* HelpBtn = nullptr;
    TmxFlatButton* CloseBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    TSoundOutput& Sound() { return m_timingOptions.Sound ? *m_timingOptions.Sound : m_silence; }
    void FillSoundCombo();
    void FillOutputCombo();
    void FillLayoutCombo();
    void EditLayoutBtnClick();
    void ShowNumLights();
    void StoreLightTimings();
    void UpdateJumpStartControls();
    void OutputSoundCheckClick();
    void OutputCheckClick();
    void UseFuelOptionCheckClick();
    void EmptyActionGroupClick();
    void EmptyRadioClick(uint8_t action);
    void SaveAllLapsCheckClick();
    void NumLanesGroupClick();
    void InSetupClick();
    void StartPreviewBtnClick();
    void SoundSetupBtnClick();
    void OutputSetupBtnClick(TOutputSheet sheet);
    void StoreMaxNumFastLaps();
    void StoreLaneLengths();

    // Fills an edit as not yet edited: Close stores only edits the user
    // typed into, so a unit conversion never rewrites an untouched value.
    void Fill(QLineEdit* edit, const QString& text);
    bool Changed(const QLineEdit* edit) const;
    // The edit's integer when the user changed it to one.
    std::optional<int64_t> ChangedInt(const QLineEdit* edit) const;
    // A changed volume edit in litres.
    std::optional<int64_t> ChangedVolume(const QLineEdit* edit) const;
    TTimingOptionsEntry Entry() const;
    void ReadLightTimings(TTimingOptionsEntry& e) const;

    TTimingOptionsLinks m_timingOptions;
    TSoundOutput m_silence;   // the sound output when none was handed
    bool m_fillingControls = false;
    bool m_closing = false;
    bool m_filled = false;
};

} // namespace kv
