#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTimer;
class QWidget;

namespace kv {

class TDatFile;

enum class TWizardAnswer : uint8_t;
struct TTimingWizardResult;
class IClock;
class ISerialPorts;
class TRacecontrolConnection;
class TTrackSystem;
class TWizardForm;

// Session modes of the timing wizard.
constexpr int32_t kWizardPractice = 0;
constexpr int32_t kWizardSimpleRace = 1;
// Units of the timing wizard's duration.
constexpr int32_t kWizardMinutes = 0;
constexpr int32_t kWizardLaps = 1;
// Track-system wizard modes: from the first start (with the removal pages)
// or from the catalogue editor.
constexpr int32_t kTrackSystemsFromCatalogue = 0;
constexpr int32_t kTrackSystemsFirstStart = 1;

// Where the sensor wizard reaches the Racecontrol boxes: the machine's
// serial lines (nullptr: no line opens) and a clock (nullptr: the
// program's time base).
struct TWizardHardware {
    ISerialPorts* Serial = nullptr;
    const IClock* Clock = nullptr;
};

// The set-up wizards, driven through one wizard window: the first start,
// importing and removing track systems, learning the Racecontrol sensors
// lane by lane, and the timing wizard for a practice or a simple race. One
// object lives for one run (the first start reuses it for the runs it
// starts); each run answers the window's modal result and leaves its
// answers in the fields below for the caller.
class TkvWizard {
public:
    static constexpr int kBoxes = 4;
    static constexpr int kLanes = 8;

    // `folder` is the program folder: the track-system files are looked for
    // in its "KTS" folder; `dataFile` is saved where a run asks for it.
    TkvWizard(QWidget* owner, std::string folder, TDatFile& dataFile, TWizardHardware hardware = {});
    ~TkvWizard();
    TkvWizard(const TkvWizard&) = delete;
    TkvWizard& operator=(const TkvWizard&) = delete;

    TWizardForm& Form() { return *m_form; }

    int RunFirstStartWizard();
    int RunTrackSystemsWizard(int32_t mode);
    // `skipLaneCount`: the lane count is taken as given, without its page.
    int RunRCConfigWizard(int32_t lanes, bool skipLaneCount);
    int RunTimingWizard(int32_t sessionMode);

    // ---- track-system wizard
    QStringList NameList;   // systems found in the "KTS" folder
    // Their files, same order, by their bytes: a program folder named in
    // Latin-1 would not survive a round through QString.
    std::vector<std::string> FileList;
    int32_t Mode = kTrackSystemsFromCatalogue;

    // ---- Racecontrol sensor wizard
    int32_t LaneCount = 2;
    bool SkipLaneCount = false;
    int32_t CurrentLane = 1;
    // [box][lane 1..8]: the sensor channel 0..3 of that lane on that box.
    std::array<std::array<uint8_t, kLanes + 1>, kBoxes> ChannelTable{};
    // [lane 1..8]: the lane's box.
    std::array<uint8_t, kLanes + 1> LaneBox{};
    // Open-close pairs of the boxes so far (each open is closed again).
    int PortsOpened = 0;
    int PortsClosed = 0;

    // ---- timing wizard
    int32_t SessionMode = kWizardPractice;
    int32_t TimingLane = 1;
    std::array<std::string, kLanes + 1> DriverNames;   // lanes 1..8
    std::array<std::string, kLanes + 1> CarNames;
    int32_t TimingLaneCount = 0;
    int32_t TrackIndex = 1;
    int32_t Duration = 0;
    bool Limited = true;
    int32_t Unit = kWizardMinutes;

private:
    // Track systems.
    void TrackSystemsPage1();
    void TrackSystemsPage2();
    void TrackSystemsPage3();
    void FindTrackSystemFiles();
    void ImportChosenFiles();
    // A system whose name the catalogue holds gets another from the user;
    // false when the user cancelled.
    bool SettleSystemName(TTrackSystem& system);
    void RemovalPage();
    void CheckRemovalUse();
    void RemoveCheckedSystems();
    void TrackSystemsClosingPage();
    // First start.
    void WelcomePage();
    void ChoicePage();
    // Racecontrol sensors.
    void RCPage1();
    void RCLaneCountStep();
    void RCStartSensorPages();
    void RCSensorPage(int32_t lane);
    void RCPoll();
    void RCEndWait();
    void RCClosingPage();
    // Timing.
    void TimingPage1();
    void TimingTrackStep();
    // The lane pages, entered at `lane` (1 going on, the last one going back).
    void TimingStartLanePages(int32_t lane = 1);
    void TimingLanePage(int32_t lane);
    void TimingDurationPage();
    void TimingClosingPage();
    void ShowDontShowBox();
    void SetPictures();

    QWidget* m_owner;
    std::string m_folder;
    TDatFile& m_dataFile;
    TWizardHardware m_hardware;
    std::unique_ptr<TWizardForm> m_form;
    // The systems listed on the removal page, by line.
    std::vector<uint8_t> m_removalIds;
    std::unique_ptr<TRacecontrolConnection> m_rc;
    QTimer* m_poll = nullptr;
    bool m_portsOpen = false;
};

// The timing wizard in place of a practice's or simple race's set-up
// dialogs (installed as the sessions' timing wizard at start-up): runs it for
// `mode` (0 practice, 1 simple race), keeps the show-wizard setting as its
// first check box asks (also after Cancel), runs the sensor wizard when its
// second one asks, adds driver and car names the tables lack, and gives the
// track, duration and lanes (each other table's default entry). The sensor
// wizard reaches the boxes through `hardware` and saves `dataFile`.
TWizardAnswer RunSessionTimingWizard(QWidget& owner, const std::string& folder, TDatFile& dataFile,
                                     TWizardHardware hardware, int mode, TTimingWizardResult& result);

} // namespace kv
