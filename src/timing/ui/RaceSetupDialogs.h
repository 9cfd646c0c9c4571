#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>

#include "timing/RaceSetupRules.h"
#include "timing/RaceUi.h"
#include "timing/ui/WindowLayoutAccess.h"

class QLabel;
class QVBoxLayout;

// The set-ups of a simple race and of a knock-out race, shown by the
// runners before the lane set-up. Each remembers its entries in the
// settings: read when the form is made, written back when it goes (an
// entry that is not a number leaves its setting). The caller gives the
// track to preselect as the Tag: 1 the last-used track, above the track
// count the last track, otherwise that position.

namespace kv {

class TmxFlatButton;
class TmxFlatComboBox;
class TmxFlatEdit;
class TmxFlatGroupBox;
class TmxFlatRadioGroup;
class TmxSpinButton;

// The track names, the one chosen by the set-up's Tag (as above).
void FillTrackCombo(TmxFlatComboBox& combo, int32_t tag);

// What both set-ups share: track, window layout, extra time, the timing
// options, and OK, Cancel and Help.
class TRaceSetupDialog : public QDialog {
    Q_OBJECT
public:
    void SetTag(int32_t tag) { m_tag = tag; }
    int32_t Tag() const { return m_tag; }
    // The names of the window layouts (none while the program has none).
    void SetLayoutNames(const std::vector<std::string>& names) { m_layoutNames = names; }
    // What the layout button and the timing options reach: by default the
    // layouts without the session window's live preview, and the drawn
    // starting lights.
    void SetTimingOptionsLinks(TTimingOptionsLinks links) { m_timingOptions = std::move(links); }

    // Fills the track and layout lists and selects by the Tag and the
    // stored layout name.
    virtual void FormActivate();
    // Store, then the dialog closes with OK.
    void OKBtnClick();
    // The entries corrected as the race needs them, the track and layout
    // names remembered.
    virtual void Store() = 0;
    // The layout editor on the chosen layout; the layout it ends on is chosen.
    void LayoutConfigBtnClick();

    int32_t TrackIndex() const;
    uint8_t WindowLayout() const;

    TmxFlatComboBox* TrackCombo;
    TmxFlatComboBox* LayoutCombo;
    TmxFlatGroupBox* LayoutGroup;
    TmxSpinButton* ExtraTimeUpDown;
    QLabel* ExtraTimeLabel;
    QLabel* ExtraTimeLitLabel;
    QLabel* TrackLabel;
    TmxFlatButton* HWBtn;
    TmxFlatButton* LayoutConfigBtn;
    TmxFlatButton* OKBtn;
    TmxFlatButton* CancelBtn;
    TmxFlatButton* HelpBtn;

protected:
    TRaceSetupDialog(int helpContext, QWidget* parent);
    void TranslateCommonCaptions(const char* raceKindKey);
    // The track and layout names of the choice, cut as stored.
    void StoreTrackAndLayout();
    // This race kind's layout name setting.
    virtual std::string& LayoutSetting() = 0;
    // The form's layout: the shared part first and the buttons last; a
    // kind's own controls go between (at 1, 2, ...).
    QVBoxLayout* LayOut();

private:
    QWidget* CommonBox();
    void FillLayoutCombo();
    void StepExtraTime(int step);
    void ShowExtraTime();

    int32_t m_tag = 1;
    std::vector<std::string> m_layoutNames;
    TTimingOptionsLinks m_timingOptions = TimingOptionsLinks(nullptr, nullptr);
};

class TTimingSimpleRaceDlg : public TRaceSetupDialog {
    Q_OBJECT
public:
    explicit TTimingSimpleRaceDlg(QWidget* parent = nullptr);
    ~TTimingSimpleRaceDlg() override;
    void TranslateCaptions();
    // Once, when made: the entries as last remembered in the settings.
    void FillFromModel();
    void Store() override;
    TSimpleRaceSetupValues Values() const;

    TmxFlatRadioGroup* RadioGroup1;
    TmxFlatRadioGroup* RadioGroup2;
    QLabel* DurLabel;
    TmxFlatEdit* DurEdit;

protected:
    std::string& LayoutSetting() override;
};

class TTimingKORaceDlg : public TRaceSetupDialog {
    Q_OBJECT
public:
    explicit TTimingKORaceDlg(QWidget* parent = nullptr);
    ~TTimingKORaceDlg() override;
    void TranslateCaptions();
    void FormActivate() override;
    // Once, when made: the entries as last remembered in the settings.
    void FillFromModel();
    // Place points that fall from place to place are told and reset.
    void Store() override;
    TKORaceSetupValues Values() const;
    // "limited": the races edit takes entries.
    void RadioGroup1Click();

    TmxFlatRadioGroup* RadioGroup1;
    QLabel* DurLabel;
    TmxFlatEdit* DurEdit;
    QLabel* LapsBehindLabel;
    TmxFlatEdit* LapsBehindEdit;
    QLabel* EndLapsLabel;
    TmxFlatEdit* EndLapsEdit;
    QLabel* AddPointsEnd;
    TmxFlatEdit* AddPointsEndEdit;
    TmxFlatGroupBox* PointsGroup;
    std::array<QLabel*, kKOPointPlaces> PointsLabel{};
    std::array<TmxFlatEdit*, kKOPointPlaces> PointsEdit{};

protected:
    std::string& LayoutSetting() override;

private:
    TKORaceSetupTexts Texts() const;
};

} // namespace kv
