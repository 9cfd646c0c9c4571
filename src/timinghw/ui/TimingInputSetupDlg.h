#pragma once

#include <QDialog>

#include <array>
#include <memory>

#include "timinghw/InputLearning.h"
#include "timinghw/TimingInputSetupData.h"

class QLabel;
class QSlider;
class QTabWidget;

namespace kv {

class IClock;
class ISerialPorts;
class TLinkLabel;
class TRacecontrolConnection;
class TmxFlatButton;
class TmxFlatCheckBox;
class TmxFlatComboBox;
class TmxFlatEdit;
class TmxFlatGroupBox;

// The named timing input set-ups and the wiring of every sensor: the user
// presses a lane's button and triggers the real sensor; the dialog watches
// the boxes and ports until something changes and stores what it saw.
// Every change goes into the current set-up at once.
class TTimingInputSetupDlg : public QDialog {
    Q_OBJECT
public:
    TTimingInputSetupDlg(TTimingAllInputSetups& setups, ISerialPorts* serial, const IClock& clock,
                         const TPortAccess& ports, QWidget* parent = nullptr);
    ~TTimingInputSetupDlg() override;

    void TranslateCaptions();
    // Every page from the current set-up.
    void FillFromModel();
    // The split distances typed on the split page into the current set-up;
    // everything else is stored as it is changed.
    void Store();
    bool IsLearning() const { return m_learning; }

    struct TBoxControls {
        TmxFlatGroupBox* Group = nullptr;
        QLabel* PortLabel = nullptr;
        TmxFlatComboBox* PortCombo = nullptr;
        QLabel* LevelLabel = nullptr;
        QSlider* LevelTrack = nullptr;
        TmxFlatEdit* LevelEdit = nullptr;
        QLabel* DelayLabel = nullptr;
        QSlider* VerzTrack = nullptr;
        TmxFlatEdit* VerzEdit = nullptr;
        QLabel* AfterRunLabel = nullptr;
        QSlider* NachlTrack = nullptr;
        TmxFlatEdit* NachlEdit = nullptr;
    };
    struct TSFLane {
        TmxFlatGroupBox* Group = nullptr;
        QLabel* BoxLitLabel = nullptr;
        QLabel* BoxLabel = nullptr;
        QLabel* SensorLabel = nullptr;
        TmxFlatButton* SetBtn = nullptr;
    };
    struct TSplitLane {
        TmxFlatGroupBox* Group = nullptr;
        QLabel* Descr = nullptr;
        TmxFlatCheckBox* ActiveCheck = nullptr;
        QLabel* DistLabel = nullptr;
        TmxFlatEdit* DistEdit = nullptr;
        TmxFlatButton* SetBtn = nullptr;
    };
    struct TRefuelLane {
        TmxFlatGroupBox* Group = nullptr;
        std::array<QLabel*, kRefuelInputs> Descr{};
        std::array<TmxFlatButton*, kRefuelInputs> SetBtn{};
    };
    struct TTrackCallLane {
        TmxFlatGroupBox* Group = nullptr;
        QLabel* Descr = nullptr;
        TmxFlatCheckBox* Check = nullptr;
        TmxFlatButton* SetBtn = nullptr;
    };

    QTabWidget* PageControl1 = nullptr;
    QWidget* RCPage = nullptr;
    QWidget* SFPage = nullptr;
    QWidget* SplitPage = nullptr;
    QWidget* RefuelPage = nullptr;
    QWidget* TrackCallPage = nullptr;
    std::array<TBoxControls, kRacecontrolBoxes> Boxes{};
    TmxFlatButton* Button1 = nullptr;   // Test
    QLabel* Label13 = nullptr;
    TmxFlatComboBox* ConfigCombo = nullptr;
    QLabel* Label7 = nullptr;
    // The box maker: caption, web address (a click opens it) and picture.
    QLabel* Label5 = nullptr;
    TLinkLabel* Label6 = nullptr;
    QLabel* Image1 = nullptr;
    TmxFlatEdit* ConfigNameEdit = nullptr;
    TmxFlatButton* ConfigNewBtn = nullptr;
    TmxFlatButton* ConfigRenameBtn = nullptr;
    TmxFlatButton* ConfigDelBtn = nullptr;
    std::array<TSFLane, kLaneCount> SFLanes{};
    QLabel* SFStatusLabel = nullptr;
    QLabel* SplitTimeNoLitLabel = nullptr;
    TmxFlatComboBox* SplitTimeNoCombo = nullptr;
    std::array<TSplitLane, kLaneCount> SplitLanes{};
    QLabel* SplitStatusLabel = nullptr;
    QLabel* RefuelNoLitLabel = nullptr;
    TmxFlatComboBox* RefuelNoCombo = nullptr;
    std::array<TRefuelLane, kLaneCount> RefuelLanes{};
    QLabel* RefuelStatusLabel = nullptr;
    std::array<TTrackCallLane, kLaneCount> TrackCallLanes{};
    QLabel* TrackCallStatusLabel = nullptr;
    TmxFlatButton* CheckBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;
    TmxFlatButton* CloseBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int result) override;

private:
    void ShowConfigControls();
    void FillConfigCombo();
    void ShowBoxSettings();
    void ShowSFPage();
    void ShowSplitInputs();
    void ShowSplitPage();
    void ShowRefuelInputs();
    void ShowRefuelPage();
    void ShowTrackCallPage();
    void ShowAllPages();
    int ShownSplitChoice() const;

    void ConfigComboChange();
    void ConfigNewBtnClick();
    void ConfigRenameBtnClick();
    void ConfigDelBtnClick();
    void BoxValueEdited(int box, int which);
    void TestBtnClick();
    void CheckBtnClick();

    // One learning run: the controls that could start another or leave
    // the dialog are off while it runs; Esc or closing the window ends it.
    void Learn(TLearnTarget target, int lane, int number, const std::vector<QWidget*>& locked, QLabel* status);

    TTimingAllInputSetups& m_setups;
    std::unique_ptr<TRacecontrolConnection> m_rc;
    const TPortAccess& m_ports;
    bool m_learnCancelled = false;
    bool m_learning = false;
    QLabel* m_learnStatus = nullptr;
    bool m_splitCheckBusy = false;
    bool m_trackCallCheckBusy = false;
    int m_shownSplit = 1;
};

} // namespace kv
