#pragma once

#include <QDialog>

#include "timing/RaceSetupRules.h"
#include "timing/RaceUi.h"
#include "timing/ui/WindowLayoutAccess.h"

#include <cstdint>
#include <utility>

class QLabel;
class QSpinBox;

namespace kv {

class TmxFlatButton;
class TmxFlatComboBox;
class TmxFlatEdit;
class TmxFlatGroupBox;
class TmxFlatRadioGroup;
struct TSessionSetupRecord;

constexpr int kMaxExtraTimeSeconds = 7;
// Duration kinds of the practice (RadioGroup1).
constexpr int kDurationTime = 0;
constexpr int kDurationLaps = 1;
constexpr int kDurationUnlimited = 2;

// The practice set-up before a session: track, duration (minutes, laps or
// unlimited), extra time and timing-window layout; the timing options and
// the layout editor open from here. The form's Tag preselects the track
// (1 the last used one).
class TTimingPracticeSetupDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 25010;

    explicit TTimingPracticeSetupDlg(QWidget* parent = nullptr);
    ~TTimingPracticeSetupDlg() override;

    void TranslateCaptions();
    void SetTag(int tag) { m_tag = tag; }
    int Tag() const { return m_tag; }

    // Each showing: the duration field's state, the tracks, the layouts and
    // the extra time from the settings.
    void FillFromModel();
    // OK: a duration that is no number 1..15000 makes the practice
    // unlimited; the track and layout chosen are remembered.
    void Store();
    // What the session set-up reads after OK: track, limit and layout.
    void FillSetupRecord(TSessionSetupRecord& record) const;
    // Filled from the timing wizard without being shown: track, duration
    // and its kind as the wizard gave them, the first layout.
    void FillFromWizard(const TTimingWizardResult& wizard);
    // What the layout button and the timing options reach: by default the
    // layouts without the session window's live preview, and the drawn
    // starting lights.
    void SetTimingOptionsLinks(TTimingOptionsLinks links) { m_timingOptions = std::move(links); }

    TmxFlatComboBox* TrackCombo = nullptr;
    TmxFlatRadioGroup* RadioGroup1 = nullptr;
    TmxFlatEdit* DurEdit = nullptr;
    QSpinBox* ExtraTimeUpDown = nullptr;
    QLabel* ExtraTimeLabel = nullptr;
    QLabel* ExtraTimeLitLabel = nullptr;
    TmxFlatGroupBox* LayoutGroup = nullptr;
    TmxFlatComboBox* LayoutCombo = nullptr;
    TmxFlatButton* LayoutConfigBtn = nullptr;
    TmxFlatButton* HWBtn = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* CancelBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FillLayoutCombo();
    void RadioGroup1Click();
    void ExtraTimeUpDownClick();
    void HWBtnClick();
    void LayoutConfigBtnClick();
    // The duration as last chosen (once, when the form is made).
    void FillDurationFromSettings();
    // When the form goes: the duration's value and kind are offered next time.
    void StoreDuration() const;

    int m_tag = 1;
    TTimingOptionsLinks m_timingOptions = TimingOptionsLinks(nullptr, nullptr);
};

} // namespace kv
