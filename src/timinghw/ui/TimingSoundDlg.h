#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <vector>

#include "timinghw/TimingSound.h"

class QLabel;
class QSpinBox;
class QTabWidget;

namespace kv {

class TmxFlatButton;
class TmxFlatComboBox;
class TmxFlatEdit;
class TmxFlatGroupBox;
class TmxFlatRadioGroup;
class TSoundOutput;

// The controls of one event's sound: mode, beeps, wave file, test and,
// for events with a sound per lane or light, the lane choice and the copy
// to all lanes. The dialog does the storing; the group only holds them.
class TSoundEventGroup : public QWidget {
    Q_OBJECT
public:
    // `lanes` 0: the event has one sound (no lane combo).
    TSoundEventGroup(int event, int lanes, QWidget* parent);

    void TranslateCaptions();
    // The lane combo's lane (1 without a combo).
    int SelectedLane() const;
    void Show(const TTimingSound& sound);
    // What the controls hold, for StoreSound.
    TTimingSoundEntry Entry() const;
    // Boxes and test button enabled by the chosen mode.
    void UpdateEnabling();

    const int Event;
    TmxFlatGroupBox* Box = nullptr;
    TmxFlatRadioGroup* ModeGroup = nullptr;
    TmxFlatGroupBox* SpeakerBox = nullptr;
    QLabel* CountLabel = nullptr;
    QSpinBox* CountUpDown = nullptr;
    QLabel* DurationLabel = nullptr;
    TmxFlatEdit* DurationEdit = nullptr;
    QLabel* PitchLabel = nullptr;
    TmxFlatEdit* PitchEdit = nullptr;
    QLabel* PauseLabel = nullptr;
    TmxFlatEdit* PauseEdit = nullptr;
    TmxFlatGroupBox* WaveBox = nullptr;
    QLabel* FileNameLabel = nullptr;
    TmxFlatEdit* FileNameEdit = nullptr;
    TmxFlatButton* BrowseBtn = nullptr;
    TmxFlatButton* TestBtn = nullptr;
    QLabel* LaneLabel = nullptr;
    TmxFlatComboBox* LaneCombo = nullptr;   // nullptr for one sound
    TmxFlatButton* CopyBtn = nullptr;       // nullptr for one sound

private:
    // The up-down cannot show a stored count outside 1..5; such a count is
    // kept unless the user sets one.
    bool m_countChanged = false;
};

// The sound patterns' editor: the patterns (new, rename, delete, import,
// export) and, per event, the sound of one lane or light. Edits go straight
// into the list; what the controls show is stored before every change of
// page, pattern or lane, and before test, copy and close.
class TTimingSoundDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 21039;

    // `programFolder` holds the wave files and the exported patterns.
    TTimingSoundDlg(TTimingSoundPatterns& patterns, TSoundOutput& sound, std::string programFolder,
                    QWidget* parent = nullptr);

    void TranslateCaptions();
    int PatternIndex() const { return m_pattern; }
    void SetPatternIndex(int index) { m_pattern = index; }
    // The pattern page and the sounds of the pattern chosen.
    void FillFromModel();
    // The sounds the controls show into the pattern; the list itself
    // changes through the pattern buttons.
    void Store();
    TSoundEventGroup* Group(int event) const { return m_groups[event - 1]; }

    QTabWidget* PageControl1 = nullptr;
    TmxFlatGroupBox* ConfigGroup = nullptr;
    TmxFlatComboBox* PatternCombo = nullptr;
    QLabel* NameLabel = nullptr;
    TmxFlatEdit* PatternNameEdit = nullptr;
    TmxFlatButton* PatternNewBtn = nullptr;
    TmxFlatButton* PatternRenameBtn = nullptr;
    TmxFlatButton* PatternDelBtn = nullptr;
    TmxFlatButton* ImportBtn = nullptr;
    TmxFlatButton* ExportBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;
    TmxFlatButton* CloseBtn1 = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TTimingSoundPattern& Pattern() { return m_patterns.Item(m_pattern); }
    void ShowSounds();
    void RefreshPatternPage();
    void ReadRememberedLanes();
    void PatternComboChange(int index);
    void PatternNewBtnClick();
    void PatternRenameBtnClick();
    void PatternDelBtnClick();
    void LaneComboChange();
    void BrowseBtnClick(TSoundEventGroup& group);
    void TestBtnClick(const TSoundEventGroup& group);
    void CopyBtnClick(const TSoundEventGroup& group);
    void ExportBtnClick();
    void ImportBtnClick();
    void CloseBtn1Click();

    TTimingSoundPatterns& m_patterns;
    TSoundOutput& m_sound;
    std::string m_folder;
    int m_pattern = 1;
    std::array<TSoundEventGroup*, kSoundEventCount> m_groups{};
    std::array<int, kSoundEventCount> m_rememberedLane{};
    std::vector<QWidget*> m_pages;
    bool m_filling = false;
};

} // namespace kv
