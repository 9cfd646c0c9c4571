#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "controls/FlatGroupBox.h"
#include "timinghw/TimingOutputSetupData.h"

class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;

namespace kv {

class TLinkLabel;
class TLptConnectorImage;
struct TLptMasks;
class TLptConnectorPins;
class TOutputPulseTest;
class TPortOutputQueue;
class TmxFlatButton;
class TmxFlatCheckBox;
class TmxFlatComboBox;
class TmxFlatEdit;

// The pages of the output-signal editor, in their order.
enum class TOutputSheet {
    Common,
    ProgStartEnd,
    TimingStartEnd,
    Lights,
    Lanes,
    JumpStart,
    SFLine,
    PersBest,
    BestLap,
    LapRecord,
    Splits,
    TrackCall,
    FuelWarning,
    OutOfFuel,
    RefuelWait,
    Refuel,
};
constexpr int kOutputSheetCount = 16;

struct TOutputPageDef;

// One signal's controls: the port list, the connector picture (a click
// edits the signal), the test and, for pulses, the duration. In a
// slot-choice group (program start, race end, ...) the port list picks
// which of the group's three signals is shown; in a lane or light group it
// is the signal's port. The dialog does the storing; the group only holds
// the controls.
class TOutputSignalGroup : public TmxFlatGroupBox {
    Q_OBJECT
public:
    // `number` 0: a slot-choice group; else the lane (1..4 on the page) or light.
    TOutputSignalGroup(const QString& prefix, TOutputGroup group, int number, bool pulse, QWidget* parent);

    bool SlotChoice() const { return Number == 0; }
    // The port of the list's item; 0 when none is chosen.
    int32_t ChosenPort() const;
    // Chooses the item of a stored port; none for a port the list lacks.
    void ShowPort(int32_t port);

    const TOutputGroup Group;
    const int Number;
    QLabel* LPTLabel = nullptr;
    TmxFlatComboBox* LPTCombo = nullptr;
    TLptConnectorImage* Img = nullptr;
    TmxFlatButton* TestBtn = nullptr;
    QLabel* DurLabel = nullptr;     // pulse groups only
    TmxFlatEdit* DurEdit = nullptr;  // pulse groups only
};

// The output configurations' editor: every signal of the current
// configuration page by page, its test on the port, a port's live state
// and direct setting, the pins' usage, and the list of configurations
// (new, rename, delete, import, export). There is no cancel: every change
// goes straight into the current configuration. Durations are stored
// before a page shows other lanes, another split or another configuration,
// before a test, when the page is left and when the dialog closes.
class TTimingOutputSignalConfigDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 27000;

    // `queue` gives the ports for the tests and the port state;
    // `programFolder` takes the exported configurations.
    TTimingOutputSignalConfigDlg(TAllTimingOutputConfigurations& outputs, TPortOutputQueue& queue,
                                 std::string programFolder, QWidget* parent = nullptr);
    ~TTimingOutputSignalConfigDlg() override;

    void TranslateCaptions();
    void SetActivePage(TOutputSheet sheet);
    TOutputSheet ActivePage() const;
    int LaneOffset() const { return m_laneOffset; }
    // The configuration list and the page shown, from the current configuration.
    void FillFromModel();
    // The durations typed on the page shown; every other edit is stored as
    // it is made.
    void Store();

    // The controls of a page (lane groups 1..4, light groups 1..5, or the
    // slot-choice groups in page order).
    TOutputSignalGroup* Group(TOutputSheet sheet, int index) const;
    int GroupCount(TOutputSheet sheet) const;
    // The page's active check (the second one of the timing page with
    // `second`); nullptr on pages without one.
    TmxFlatCheckBox* ActiveCheck(TOutputSheet sheet, bool second = false) const;
    TmxFlatButton* UpBtn(TOutputSheet sheet) const;
    TmxFlatButton* DownBtn(TOutputSheet sheet) const;

    QListWidget* PageList = nullptr;
    QTabWidget* PageControl1 = nullptr;
    // Common page.
    TmxFlatGroupBox* ConfigGroup = nullptr;
    QLabel* ConfigLitLabel = nullptr;
    TmxFlatComboBox* ConfigCombo = nullptr;
    QLabel* ConfigNameLitLabel = nullptr;
    TmxFlatEdit* ConfigNameEdit = nullptr;
    TmxFlatButton* ConfigNewBtn = nullptr;
    TmxFlatButton* ConfigRenameBtn = nullptr;
    TmxFlatButton* ConfigDelBtn = nullptr;
    TmxFlatButton* ImportBtn = nullptr;
    TmxFlatButton* ExportBtn = nullptr;
    TmxFlatGroupBox* SetSignalGroup = nullptr;
    QLabel* SetSignalLabel = nullptr;
    QLabel* CommonLPTLabel = nullptr;
    TmxFlatComboBox* CommonLPTCombo = nullptr;
    TLptConnectorImage* SetSignalImg = nullptr;
    QFrame* ReportGroup = nullptr;   // the pin report: which signals use a pin
    QLabel* Label1 = nullptr;
    // The supplier: caption, web address (a click opens it) and picture.
    QLabel* Label5 = nullptr;
    TLinkLabel* Label6 = nullptr;
    QLabel* Image1 = nullptr;
    TmxFlatComboBox* ReportCombo = nullptr;
    TLptConnectorPins* Image2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    // Split page.
    QLabel* SplitNoLitLabel = nullptr;
    TmxFlatComboBox* SplitNoCombo = nullptr;
    // Below the pages.
    QLabel* StatusText1 = nullptr;
    QLabel* StatusText2 = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct TSection {
        TmxFlatGroupBox* Box = nullptr;   // the timing page's two frames
        TmxFlatCheckBox* Check = nullptr;
        TOutputGroup ActiveGroup{};
        std::vector<TOutputSignalGroup*> Groups;
    };
    struct TPage {
        const TOutputPageDef* Def = nullptr;
        QWidget* Sheet = nullptr;
        std::vector<TSection> Sections;
        std::vector<TOutputSignalGroup*> Groups;
        TmxFlatButton* Up = nullptr;
        TmxFlatButton* Down = nullptr;
    };

    QWidget* BuildCommonSheet();
    void BuildSignalSheet(TPage& page);
    void Connect(TPage& page);
    TPage& Page(TOutputSheet sheet) { return m_pages[static_cast<size_t>(sheet)]; }
    const TPage& Page(TOutputSheet sheet) const { return m_pages[static_cast<size_t>(sheet)]; }
    TPage& Current() { return Page(ActivePage()); }

    // The signal a group shows: its group index and its port.
    int SignalIndex(const TOutputSignalGroup& g) const;
    int32_t SignalPort(const TOutputSignalGroup& g) const;
    TLptMasks SignalMasks(const TOutputSignalGroup& g) const;
    bool MayWrite() const;

    void PageControl1Change(int index);
    void UpdateLaneButtons();
    void LoadPage(TPage& page);
    void SetStatus(const QString& reason);
    void ActiveCheckClick(TPage& page, TSection& section);
    void DrawPictures(const TSection& section);
    void EnableGroups(const TSection& section, bool on);
    void PortComboChange(TOutputSignalGroup& g);
    void EditSignal(TOutputSignalGroup& g);
    void TestBtnClick(TPage& page, TOutputSignalGroup& g);
    void StoreDurations(const TPage& page);
    void LaneButtonClick(int offset);
    void SplitNoComboChange();
    void ShowPortState();
    void SetSignalImgClick();
    void PinReport(int pin);
    void FillConfigCombo();
    void UpdateConfigButtons();
    void ConfigComboChange(int index);
    void ConfigNewBtnClick();
    void ConfigRenameBtnClick();
    void ConfigDelBtnClick();
    void ExportBtnClick();
    void ImportBtnClick();

    TAllTimingOutputConfigurations& m_outputs;
    TPortOutputQueue& m_queue;
    std::string m_folder;
    std::unique_ptr<TOutputPulseTest> m_pulse;
    std::vector<TPage> m_pages;
    int m_laneOffset = 0;
    int m_split = 1;             // the split the split page shows
    int m_shownPage = 0;         // the page whose edits are on screen
    bool m_filling = false;
};

} // namespace kv
