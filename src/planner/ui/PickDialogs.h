#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace kv {

class TmxFlatButton;
class TmxFlatListBox;
class TTrackSection;
class TTracks;
class TTrackSystems;

// The planner's small pick dialogs. Each sets its captions from the message
// table and reports the user's choice; the caller fills it, shows it, reads
// it and frees it. The list picker is the master data's TManageListDialog.

// Which lanes a power terminal (or an additional feed) serves.
class TPowerDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TPowerDialog(QWidget* parent = nullptr);
    void TranslateCaptions();
    // The help context of the Help button (the caller's command).
    void SetHelpContext(int context) { m_helpContext = context; }

    QCheckBox* LaneCheck1 = nullptr;
    QCheckBox* LaneCheck2 = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* CancelBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

private:
    int m_helpContext = 0;
};

// How additional power feeds are spread: the piece kind, and a count or a
// distance.
class TTEAddPowerAutoDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TTEAddPowerAutoDialog(QWidget* parent = nullptr);
    void TranslateCaptions();
    // Chooses the entry, the mode and the two numbers.
    void Setup(int sectionIndex, bool byCount, int32_t distance, int32_t count);
    bool ByCount() const;
    // The chosen entry (the form's tag); -1 for none.
    int SectionIndex() const { return m_tag; }
    // The typed count (0 when it is no number) and distance (5 when it is none).
    int32_t Count() const;
    int32_t Distance() const;

    QLabel* SectionLitLabel = nullptr;
    QComboBox* SectionCombo = nullptr;
    QRadioButton* NumRadio = nullptr;
    QRadioButton* DistRadio = nullptr;
    QLineEdit* NumEdit = nullptr;
    QLineEdit* DistEdit = nullptr;
    QLabel* DistUnitLitLabel = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* CancelBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

private:
    void EnableByMode();

    int m_tag = -1;
};

// Which other layout to copy: the tracks whose layouts use exactly the
// used track systems, the edited one left out.
class TTLCopyTrackDialog final : public QDialog {
    Q_OBJECT
public:
    TTLCopyTrackDialog(TTracks& tracks, const TTrackSystems& catalogue, int32_t editedTrack,
                       QWidget* parent = nullptr);
    void TranslateCaptions();
    // The chosen track's index in the list; 0 for none.
    int32_t SelectedTrack() const;

    QLabel* LayoutToCopyLitLabel = nullptr;
    QComboBox* TLCopyTrackCombo = nullptr;
    TmxFlatButton* CopyBtn = nullptr;
    TmxFlatButton* CancelBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

private:
    void Fill(TTracks& tracks, const TTrackSystems& catalogue, int32_t editedTrack);
    void UpdateButtons();
};

// Which existing track system to use; the caller sets the three labels.
class TTrackSystemMergeDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TTrackSystemMergeDialog(QWidget* parent = nullptr);
    void TranslateCaptions();
    // The names listed, the first one selected.
    void SetSystems(const std::vector<std::string>& names);
    int SelectedIndex() const;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    TmxFlatListBox* ListBox1 = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* CancelBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;
};

// A new name for a track.
class TRenameTrackDlg final : public QDialog {
    Q_OBJECT
public:
    explicit TRenameTrackDlg(QWidget* parent = nullptr);
    void TranslateCaptions();

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* CancelBtn = nullptr;
};

// Shown (not modally) while lap times are saved; the caller moves the bar.
class TSaveFastlapsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TSaveFastlapsDialog(QWidget* parent = nullptr);
    void TranslateCaptions();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};

} // namespace kv
