/*
 * Builds and runs the dialog that maps timing events to parallel-port output signals in the
 * current output configuration. The static page table from PageDefs drives construction: a common
 * page first, then one page per table entry, each made of TOutputSignalGroup frames (port list,
 * connector picture, test button and, on pulse pages, a duration edit) held in sections that share
 * an active check. A hidden-tab page stack is switched by a side list. Each group resolves to a
 * signal index from its lane number, the lane offset, the split number or its own list, and every
 * read and write goes to that signal in m_outputs. Duration edits are the only values not written
 * at once: they are stored when a page is left, the lanes or split change, a pulse test starts, or
 * the dialog closes.
 */
#include "timinghw/ui/TimingOutputSignalConfigDlg.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/Numbers.h"
#include "core/TypedNames.h"
#include "core/UserInterface.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "timinghw/LptPins.h"
#include "timinghw/PortAccess.h"
#include "timinghw/PortOutputQueue.h"
#include "timinghw/ui/ExchangeFileExport.h"
#include "timinghw/ui/HwTexts.h"
#include "timinghw/ui/LptConnectorWidgets.h"
#include "timinghw/ui/SupplierInfo.h"
#include "timinghw/ui/TimingSingleOutputSignalConfigDlg.h"

namespace kv {

using G = TOutputGroup;

// When a page's signals may be changed.
enum class TPageGate : uint8_t { Always, JumpStart, OutOfFuel, Fuel };

// A group whose port list chooses which of the group's signals is shown rather than setting a
// port; groups built from it get number 0 and no duration edit. The prefix names the widgets,
// capGroup and capKey give the group's title.
struct TSlotChoiceDef {
    const char* prefix;
    TOutputGroup group;
    const char* capGroup;
    const char* capKey;
};

// A frame of slot-choice groups sharing one active check.
struct TSectionDef {
    const char* box;   // nullptr: the groups stand on the page itself
    const char* boxGroup;
    const char* boxKey;
    // Object name of the section's active check; clicking it writes the active flag of
    // activeGroup.
    const char* check;
    // The one group whose active flag the whole section reads and writes, e.g. ProgramStart stands
    // for both the program start and end signals of its section.
    TOutputGroup activeGroup;
    std::vector<TSlotChoiceDef> groups;
};

// One page of the dialog. The sheet value is used as the tab and list index, and tabs are added in
// table order after the common tab, so the table order must follow the TOutputSheet numbering or
// captions and lookups land on the wrong page.
struct TOutputPageDef {
    TOutputSheet sheet;
    // Object name of the page widget; capGroup and capKey give the tab and list caption.
    const char* name;
    const char* capGroup;
    const char* capKey;
    // Lane and light pages: their groups' prefix, the Up/Down buttons'
    // prefix (nullptr on the light page), the signals and the active check.
    const char* prefix;
    const char* buttons;
    TOutputGroup group;
    const char* check;
    // Gives each lane group a duration edit and makes its Test button start a timed pulse instead
    // of writing the signal once.
    bool pulse;
    // Decides, in LoadPage, whether global settings lock the page and which reason the status line
    // shows.
    TPageGate gate;
    // Slot-choice pages.
    std::vector<TSectionDef> sections;
};

namespace {

// Lane pages show four lanes at a time; the Down button moves the lane offset to this value so the
// same four groups show lanes 5 to 8.
constexpr int kLanesPerPage = 4;
constexpr int kPictureWidth = 170;
constexpr int kReportWidth = 340;
// Maximum length of a duration edit; the edit is made wide enough for this many digits plus two.
constexpr int kDurationChars = 6;
// Texts of every port list. A list's position is mapped through kParallelPortBases in ComboPort,
// so this order has to match that table.
constexpr std::array<const char*, 3> kPortItems{"378h", "278h", "3BCh"};

using S = TOutputSheet;
using Gt = TPageGate;

// Built once on first use; pages keep pointers into this vector, so it has to live as long as the
// dialog. Columns: sheet, page name, caption group and key, group prefix, Up/Down prefix, signal
// group, active check, pulse, gate, slot-choice sections.
const std::vector<TOutputPageDef>& PageDefs()
{
    static const std::vector<TOutputPageDef> defs = {
        {S::ProgStartEnd, "ProgStartEndSheet", "TimingOutputSignalConfigDlg", "Program", nullptr, nullptr, G::ProgramStart,
         nullptr, false, Gt::Always,
         {{nullptr, nullptr, nullptr, "ProgStartEndActiveCheck", G::ProgramStart,
           {{"ProgStart", G::ProgramStart, "TimingOutputSignalConfigDlg", "ProgramStart"},
            {"ProgEnd", G::ProgramEnd, "TimingOutputSignalConfigDlg", "ProgramEnd"}}}}},
        {S::TimingStartEnd, "TimingStartEndSheet", "TimingOutputSignalConfigDlg", "Timing", nullptr, nullptr,
         G::BeforeTiming, nullptr, false, Gt::Always,
         {{"SessionGroup", "TimingOutputSignalConfigDlg", "Timing", "BeforeAfterTimingActiveCheck", G::BeforeTiming,
           {{"BeforeTiming", G::BeforeTiming, "GreenLightSetupDialog", "BeforeTiming"},
            {"AfterTiming", G::AfterTiming, "GreenLightSetupDialog", "AfterTiming"}}},
          {"RaceGroup", "TimingEventFunctions", "Races", "BeforeAfterActiveCheck", G::RaceStart,
           {{"BeforeStart", G::RaceStart, "GreenLightSetupDialog", "RaceStart"},
            {"AfterEnd", G::RaceEnd, "GreenLightSetupDialog", "RaceEnd"}}}}},
        {S::Lights, "LightsSheet", "ManageTimingDlg", "LightSetup", "Light", nullptr, G::LightSetup, "LightActiveCheck",
         false, Gt::Always, {}},
        {S::Lanes, "LanesSheet", "EditTrackDlg", "Lanes", "Lanes", "Lanes", G::Lane, "LanesActiveCheck", false,
         Gt::Always, {}},
        {S::JumpStart, "JumpStartSheet", "TimingSoundDlg", "JumpStart", "JumpStart", "JumpStart", G::JumpStart, nullptr,
         false, Gt::JumpStart, {}},
        {S::SFLine, "SFLineSheet", "TimingSoundDlg", "SF", "SFLine", "SFLine", G::SF, "SFLineActiveCheck", true,
         Gt::Always, {}},
        {S::PersBest, "PersBestSheet", "TimingSoundDlg", "PersBest", "PersBest", "PersBest", G::PersBest,
         "PersBestActiveCheck", true, Gt::Always, {}},
        {S::BestLap, "BestLapSheet", "TimingSoundDlg", "FastLap", "BestLap", "BestLap", G::FastLap, "BestLapActiveCheck",
         true, Gt::Always, {}},
        {S::LapRecord, "LapRecordSheet", "FastLapsDlg", "LapRecord", "LapRecord", "LapRecord", G::LapRecord,
         "LapRecordActiveCheck", true, Gt::Always, {}},
        {S::Splits, "SplitsSheet", "ManageTimingDlg", "SplitTime", "Split", "Splits", G::SplitTime, "SplitActiveCheck",
         true, Gt::Always, {}},
        {S::TrackCall, "TrackCallSheet", "TimingInputSetupCheckDlg", "TrackCall", nullptr, nullptr, G::TrackCallBegin,
         nullptr, false, Gt::Always,
         {{nullptr, nullptr, nullptr, "PauseStartEndActiveCheck", G::TrackCallBegin,
           {{"PauseStart", G::TrackCallBegin, "TimingOutputSignalConfigDlg", "TrackCallBegin"},
            {"PauseEnd", G::TrackCallEnd, "TimingOutputSignalConfigDlg", "TrackCallEnd"}}}}},
        {S::FuelWarning, "FuelWarningSheet", "TimingSoundDlg", "LowFuelWarning", "FuelWarning", "FuelWarning",
         G::LowFuelWarning, "FuelWarningActiveCheck", false, Gt::Fuel, {}},
        {S::OutOfFuel, "OutOfFuelSheet", "TimingSoundDlg", "OutOfFuel", "OutOfFuel", "OutOfFuel", G::OutOfFuel, nullptr,
         false, Gt::OutOfFuel, {}},
        {S::RefuelWait, "RefuelWaitSheet", "TimingOutputSignalConfigDlg", "RefuelWait", "RefuelWait", "RefuelWait",
         G::RefuelWait, "RefuelWaitActiveCheck", false, Gt::Fuel, {}},
        {S::Refuel, "RefuelSheet", "ManageTimingDlg", "Refuel", "Refuel", "Refuel", G::Refuel, "RefuelActiveCheck",
         false, Gt::Fuel, {}},
    };
    return defs;
}

// Every port list starts on its first entry, so a fresh group shows the first port base until
// ShowPort sets another.
TmxFlatComboBox* PortCombo(QWidget* parent, const QString& name)
{
    auto* combo = Named(new TmxFlatComboBox(parent), name);
    for (const char* item : kPortItems)
        combo->addItem(QString::fromLatin1(item));
    combo->setCurrentIndex(0);
    return combo;
}

// Answers 0 when nothing is selected (index -1, as ShowPort leaves it for an unknown port) or the
// index lies past the base table; PortComboChange treats 0 as no port and stores nothing.
int32_t ComboPort(const TmxFlatComboBox* combo)
{
    const int i = combo->currentIndex();
    return i >= 0 && i < static_cast<int>(kParallelPortBases.size()) ? kParallelPortBases[static_cast<size_t>(i)] : 0;
}

QString LptText() { return QStringLiteral("LPT:"); }

// The pages without their tabs (a list beside them names them): sized by
// the pages alone, not by the sixteen hidden tabs.
class TPageStack final : public QTabWidget {
public:
    // The tab bar is hidden because PageList does the switching; without scroll buttons no tab
    // navigation remains on the widget itself.
    explicit TPageStack(QWidget* parent) : QTabWidget(parent)
    {
        setUsesScrollButtons(false);
        tabBar()->hide();
        setDocumentMode(true);
    }
    // QTabWidget would size itself with its tab bar; here width and height are each the largest of
    // any page's, e.g. pages of 300x200 and 250x400 give 300x400.
    QSize sizeHint() const override { return Largest(&QWidget::sizeHint); }
    QSize minimumSizeHint() const override { return Largest(&QWidget::minimumSizeHint); }

private:
    // Takes the hint to use as a member-function pointer so one loop serves both size hints.
    QSize Largest(QSize (QWidget::*hint)() const) const
    {
        QSize size;
        for (int i = 0; i < count(); ++i)
            size = size.expandedTo((widget(i)->*hint)());
        return size;
    }
};

} // namespace

// --- One signal's group ---------------------------------------------------------------

TOutputSignalGroup::TOutputSignalGroup(const QString& prefix, TOutputGroup group, int number, bool pulse,
                                       QWidget* parent)
    : TmxFlatGroupBox(parent), Group(group), Number(number)
{
    // Slot-choice groups (number 0) get no suffix, giving names such as "ProgStartGroup", while
    // lane 3 on the lane page gives "LanesGroup3".
    const QString n = number > 0 ? QString::number(number) : QString();
    setObjectName(prefix + QStringLiteral("Group") + n);
    LPTLabel = Named(new QLabel(LptText(), this), prefix + QStringLiteral("LPTLabel") + n);
    LPTCombo = PortCombo(this, prefix + QStringLiteral("LPTCombo") + n);
    Img = Named(new TLptConnectorImage(kPictureWidth, this), prefix + QStringLiteral("Img") + n);
    TestBtn = Named(new TmxFlatButton(this), prefix + QStringLiteral("TestBtn") + n);
    // Keeps Enter from pressing Test; Enter belongs to the dialog's default OK button.
    TestBtn->setAutoDefault(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(LPTLabel, 0, 0);
    grid->addWidget(LPTCombo, 0, 1);
    grid->addWidget(TestBtn, 0, 2);
    grid->addWidget(Img, 1, 0, 1, 3, Qt::AlignHCenter);
    // Only pulse pages carry a duration; elsewhere DurLabel and DurEdit stay null and callers test
    // for that.
    if (pulse) {
        DurLabel = Named(new QLabel(this), prefix + QStringLiteral("DurLabel") + n);
        DurEdit = Named(new TmxFlatEdit(this), prefix + QStringLiteral("DurEdit") + n);
        DurEdit->setMaxLength(kDurationChars);
        // Width is the advance of '0' times kDurationChars + 2, i.e. eight digit widths for six
        // characters.
        DurEdit->setFixedWidth(DurEdit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (kDurationChars + 2));
        grid->addWidget(DurLabel, 2, 0, 1, 2);
        grid->addWidget(DurEdit, 2, 2);
    }
    // Column 1 takes spare width, so the port list grows and the label and Test button keep their
    // size.
    grid->setColumnStretch(1, 1);
}

int32_t TOutputSignalGroup::ChosenPort() const
{
    return ComboPort(LPTCombo);
}

void TOutputSignalGroup::ShowPort(int32_t port)
{
    const auto* it = std::find(kParallelPortBases.begin(), kParallelPortBases.end(), port);
    // A port not in the base table leaves the list blank (index -1) instead of showing a wrong
    // base.
    LPTCombo->setCurrentIndex(it == kParallelPortBases.end() ? -1 : static_cast<int>(it - kParallelPortBases.begin()));
}

// --- The dialog ----------------------------------------------------------------------

TTimingOutputSignalConfigDlg::TTimingOutputSignalConfigDlg(TAllTimingOutputConfigurations& outputs,
                                                           TPortOutputQueue& queue, std::string programFolder,
                                                           QWidget* parent)
    : QDialog(parent), m_outputs(outputs), m_queue(queue), m_folder(std::move(programFolder)),
      m_pulse(std::make_unique<TOutputPulseTest>(queue))
{
    setObjectName(QStringLiteral("TimingOutputSignalConfigDlg"));
    PageControl1 = Named(new TPageStack(this), "PageControl1");
    PageList = Named(new QListWidget(this), "PageList");
    // The common page is tab 0 and list row 0; its slot in m_pages keeps a null Def, which
    // TranslateCaptions and StoreDurations use to skip it.
    PageControl1->addTab(BuildCommonSheet(), QString());
    PageList->addItem(QString());

    // Sized once before any pointer into it is taken; Connect captures page and section addresses,
    // which a later resize would leave dangling.
    m_pages.resize(kOutputSheetCount);
    for (const TOutputPageDef& def : PageDefs()) {
        TPage& page = Page(def.sheet);
        // Points into the static table, so the page's definition stays valid for the dialog's
        // life.
        page.Def = &def;
        BuildSignalSheet(page);
        // Tab and list row are appended together, so list row i always names tab i.
        PageControl1->addTab(page.Sheet, QString());
        PageList->addItem(QString());
        // Wired only after BuildSignalSheet has filled the page's groups and sections.
        Connect(page);
    }

    StatusText1 = Named(new QLabel(this), "StatusText1");
    StatusText2 = Named(new QLabel(this), "StatusText2");
    StatusText2->setWordWrap(true);
    OKBtn = Named(new TmxFlatButton(this), "OKBtn");
    OKBtn->setDefault(true);
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");
    HelpBtn->setAutoDefault(false);

    auto* pages = new QHBoxLayout;
    pages->addWidget(PageList);
    pages->addWidget(PageControl1, 1);
    auto* bottom = new QHBoxLayout;
    auto* status = new QVBoxLayout;
    status->addWidget(StatusText1);
    status->addWidget(StatusText2);
    bottom->addLayout(status, 1);
    bottom->addWidget(HelpBtn, 0, Qt::AlignBottom);
    bottom->addWidget(OKBtn, 0, Qt::AlignBottom);
    auto* root = new QVBoxLayout(this);
    root->addLayout(pages, 1);
    root->addLayout(bottom);

    // Row -1 comes when the list loses its current item; the page shown then stays.
    ConnectGuarded(PageList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            PageControl1->setCurrentIndex(row);
    });
    ConnectGuarded(PageControl1, &QTabWidget::currentChanged, this, &TTimingOutputSignalConfigDlg::PageControl1Change);
    // OK goes through done, which also stores the typed durations.
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });

    // Captions need every page built, since they walk m_pages; the model is read into the pages
    // only when the dialog is shown.
    TranslateCaptions();
    SetActivePage(TOutputSheet::Common);
}

TTimingOutputSignalConfigDlg::~TTimingOutputSignalConfigDlg() = default;

QWidget* TTimingOutputSignalConfigDlg::BuildCommonSheet()
{
    auto* sheet = Named(new QWidget, "CommonSheet");
    ConfigGroup = Named(new TmxFlatGroupBox(sheet), "ConfigGroup");
    ConfigLitLabel = Named(new QLabel(ConfigGroup), "ConfigLitLabel");
    ConfigCombo = Named(new TmxFlatComboBox(ConfigGroup), "ConfigCombo");
    ConfigNameLitLabel = Named(new QLabel(ConfigGroup), "ConfigNameLitLabel");
    ConfigNameEdit = Named(new TmxFlatEdit(ConfigGroup), "ConfigNameEdit");
    // Names longer than a configuration name can hold cannot be typed.
    ConfigNameEdit->setMaxLength(static_cast<int>(kOutputConfigNameLength));
    ConfigNewBtn = Named(new TmxFlatButton(ConfigGroup), "ConfigNewBtn");
    ConfigRenameBtn = Named(new TmxFlatButton(ConfigGroup), "ConfigRenameBtn");
    ConfigDelBtn = Named(new TmxFlatButton(ConfigGroup), "ConfigDelBtn");
    ImportBtn = Named(new TmxFlatButton(ConfigGroup), "ImportBtn");
    ExportBtn = Named(new TmxFlatButton(ConfigGroup), "ExportBtn");
    // None of these may take Enter from the default OK button.
    for (TmxFlatButton* b : {ConfigNewBtn, ConfigRenameBtn, ConfigDelBtn, ImportBtn, ExportBtn})
        b->setAutoDefault(false);
    {
        auto* g = new QGridLayout(ConfigGroup);
        g->addWidget(ConfigLitLabel, 0, 0);
        g->addWidget(ConfigCombo, 0, 1, 1, 2);
        g->addWidget(ConfigNameLitLabel, 1, 0);
        g->addWidget(ConfigNameEdit, 1, 1, 1, 2);
        g->addWidget(ConfigNewBtn, 2, 0);
        g->addWidget(ConfigRenameBtn, 2, 1);
        g->addWidget(ConfigDelBtn, 2, 2);
        g->addWidget(ImportBtn, 3, 0);
        g->addWidget(ExportBtn, 3, 1);
    }
    SetSignalGroup = Named(new TmxFlatGroupBox(sheet), "SetSignalGroup");
    SetSignalLabel = Named(new QLabel(SetSignalGroup), "SetSignalLabel");
    CommonLPTLabel = Named(new QLabel(LptText(), SetSignalGroup), "CommonLPTLabel");
    CommonLPTCombo = PortCombo(SetSignalGroup, QStringLiteral("CommonLPTCombo"));
    SetSignalImg = Named(new TLptConnectorImage(kPictureWidth, SetSignalGroup), "SetSignalImg");
    {
        auto* g = new QGridLayout(SetSignalGroup);
        g->addWidget(SetSignalLabel, 0, 0, 1, 2);
        g->addWidget(CommonLPTLabel, 1, 0);
        g->addWidget(CommonLPTCombo, 1, 1);
        g->addWidget(SetSignalImg, 2, 0, 1, 2, Qt::AlignHCenter);
        g->setColumnStretch(1, 1);
    }
    ReportGroup = Named(new QFrame(sheet), "ReportGroup");
    ReportGroup->setFrameShape(QFrame::StyledPanel);
    Label1 = Named(new QLabel(LptText(), ReportGroup), "Label1");
    ReportCombo = PortCombo(ReportGroup, QStringLiteral("ReportCombo"));
    // The pin-by-pin connector; its output pins open the report in Memo1 when pressed.
    Image2 = Named(new TLptConnectorPins(kReportWidth, true, ReportGroup), "Image2");
    Memo1 = Named(new QPlainTextEdit(ReportGroup), "Memo1");
    Memo1->setReadOnly(true);
    {
        auto* g = new QGridLayout(ReportGroup);
        g->addWidget(Label1, 0, 0);
        g->addWidget(ReportCombo, 0, 1);
        g->addWidget(Image2, 1, 0, 1, 2, Qt::AlignHCenter);
        g->addWidget(Memo1, 2, 0, 1, 2);
        g->setColumnStretch(1, 1);
    }
    // Caption, link and picture of the interface supplier are created together and laid out below
    // the port groups.
    const TSupplierInfo info =
        MakeSupplierInfo(sheet, QString::fromLatin1(kOutputSupplierAddress), DrawOutputInterfacePicture());
    Label5 = info.Caption;
    Label6 = info.Link;
    Image1 = info.Picture;
    auto* left = new QVBoxLayout;
    left->addWidget(ConfigGroup);
    left->addWidget(SetSignalGroup);
    left->addLayout(info.Layout);
    left->addStretch(1);
    auto* row = new QHBoxLayout(sheet);
    row->addLayout(left);
    row->addWidget(ReportGroup, 1);

    // activated fires only on user choice, so FillConfigCombo setting the index by code does not
    // switch the configuration again.
    ConnectGuarded(ConfigCombo, &QComboBox::activated, this, &TTimingOutputSignalConfigDlg::ConfigComboChange);
    ConnectGuarded(ConfigNewBtn, &QPushButton::clicked, this, &TTimingOutputSignalConfigDlg::ConfigNewBtnClick);
    ConnectGuarded(ConfigRenameBtn, &QPushButton::clicked, this, &TTimingOutputSignalConfigDlg::ConfigRenameBtnClick);
    ConnectGuarded(ConfigDelBtn, &QPushButton::clicked, this, &TTimingOutputSignalConfigDlg::ConfigDelBtnClick);
    ConnectGuarded(ImportBtn, &QPushButton::clicked, this, &TTimingOutputSignalConfigDlg::ImportBtnClick);
    ConnectGuarded(ExportBtn, &QPushButton::clicked, this, &TTimingOutputSignalConfigDlg::ExportBtnClick);
    // Either port list redraws the live port picture; the report list is read again on the next
    // pin press.
    for (TmxFlatComboBox* combo : {CommonLPTCombo, ReportCombo})
        ConnectGuarded(combo, &QComboBox::activated, this, [this] { ShowPortState(); });
    ConnectGuarded(SetSignalImg, &TLptConnectorImage::clicked, this, &TTimingOutputSignalConfigDlg::SetSignalImgClick);
    // Only output pins get a report handler; pins are numbered from 1.
    for (int pin = 1; pin <= kLptPinCount; ++pin)
        if (IsLptOutputPin(pin))
            ConnectGuarded(Image2->Pin(pin), &TLptPinShape::pressed, this, [this, pin] { PinReport(pin); });
    return sheet;
}

// Two layouts: slot-choice pages get one column per section, with or without a frame; lane and
// light pages get one section holding a grid of numbered groups plus side controls.
void TTimingOutputSignalConfigDlg::BuildSignalSheet(TPage& page)
{
    const TOutputPageDef& def = *page.Def;
    page.Sheet = Named(new QWidget, def.name);
    auto* root = new QVBoxLayout(page.Sheet);
    if (!def.sections.empty()) {
        // Slot-choice groups, in their frames or straight on the page.
        auto* row = new QHBoxLayout;
        for (const TSectionDef& sd : def.sections) {
            TSection section;
            section.ActiveGroup = sd.activeGroup;
            // Without a frame the check and groups sit straight on the page.
            QWidget* holder = page.Sheet;
            if (sd.box) {
                section.Box = Named(new TmxFlatGroupBox(page.Sheet), sd.box);
                holder = section.Box;
            }
            section.Check = Named(new TmxFlatCheckBox(holder), sd.check);
            auto* column = new QVBoxLayout;
            column->addWidget(section.Check);
            for (const TSlotChoiceDef& gd : sd.groups) {
                // Number 0 and no pulse: these groups pick their signal by list and carry no
                // duration.
                auto* g = new TOutputSignalGroup(QString::fromLatin1(gd.prefix), gd.group, 0, false, holder);
                section.Groups.push_back(g);
                // page.Groups collects the groups of all sections for page-wide work, while each
                // section keeps only those its check governs.
                page.Groups.push_back(g);
                column->addWidget(g);
            }
            column->addStretch(1);
            if (section.Box) {
                section.Box->setLayout(column);
                row->addWidget(section.Box, 0, Qt::AlignTop);
            } else {
                row->addLayout(column);
            }
            page.Sections.push_back(std::move(section));
        }
        row->addStretch(1);
        root->addLayout(row);
        root->addStretch(1);
        return;
    }

    // Lane and light groups.
    TSection section;
    // One section whose flag is the page's own group; JumpStart and OutOfFuel have no check and
    // are locked only by the gate reason in LoadPage.
    section.ActiveGroup = def.group;
    if (def.check) {
        section.Check = Named(new TmxFlatCheckBox(page.Sheet), def.check);
        root->addWidget(section.Check);
    }
    // Lights get kStartingLightCount groups in three columns, lanes four in two; e.g. lane group 3
    // with two columns lands in row 1, column 0.
    const bool lights = def.group == G::LightSetup;
    const int count = lights ? kStartingLightCount : kLanesPerPage;
    const int columns = lights ? 3 : 2;
    auto* grid = new QGridLayout;
    for (int n = 1; n <= count; ++n) {
        auto* g = new TOutputSignalGroup(QString::fromLatin1(def.prefix), def.group, n, def.pulse, page.Sheet);
        section.Groups.push_back(g);
        page.Groups.push_back(g);
        grid->addWidget(g, (n - 1) / columns, (n - 1) % columns);
    }
    auto* row = new QHBoxLayout;
    row->addLayout(grid);
    auto* side = new QVBoxLayout;
    // Only the split page gets the split-number list, so SplitNoCombo and SplitNoLitLabel exist
    // once for the dialog.
    if (def.group == G::SplitTime) {
        SplitNoLitLabel = Named(new QLabel(page.Sheet), "SplitNoLitLabel");
        SplitNoCombo = Named(new TmxFlatComboBox(page.Sheet), "SplitNoCombo");
        for (int split = 1; split <= kOutputSplitCount; ++split)
            SplitNoCombo->addItem(QString::number(split));
        SplitNoCombo->setCurrentIndex(0);
        side->addWidget(SplitNoLitLabel);
        side->addWidget(SplitNoCombo);
        side->addSpacing(12);
    }
    // The light page has no Up/Down buttons; its groups always show lights 1 to
    // kStartingLightCount.
    if (def.buttons) {
        const QString prefix = QString::fromLatin1(def.buttons);
        page.Up = Named(new TmxFlatButton(page.Sheet), prefix + QStringLiteral("UpBtn"));
        page.Down = Named(new TmxFlatButton(page.Sheet), prefix + QStringLiteral("DownBtn"));
        for (TmxFlatButton* b : {page.Up, page.Down}) {
            b->setAutoDefault(false);
            side->addWidget(b);
        }
    }
    side->addStretch(1);
    row->addLayout(side);
    row->addStretch(1);
    root->addLayout(row);
    root->addStretch(1);
    page.Sections.push_back(std::move(section));
}

// The lambdas capture page, section and group pointers; these stay valid because m_pages and each
// page's vectors are not resized after building.
void TTimingOutputSignalConfigDlg::Connect(TPage& page)
{
    TPage* p = &page;
    for (TSection& section : page.Sections) {
        TSection* s = &section;
        if (section.Check)
            ConnectGuarded(section.Check, &QCheckBox::clicked, this, [this, p, s] { ActiveCheckClick(*p, *s); });
    }
    for (TOutputSignalGroup* g : page.Groups) {
        ConnectGuarded(g->LPTCombo, &QComboBox::activated, this, [this, g] { PortComboChange(*g); });
        ConnectGuarded(g->Img, &TLptConnectorImage::clicked, this, [this, g] { EditSignal(*g); });
        ConnectGuarded(g->TestBtn, &QPushButton::clicked, this, [this, p, g] { TestBtnClick(*p, *g); });
    }
    if (page.Up) {
        // Up shows lanes 1-4 (offset 0), Down lanes 5-8 (offset kLanesPerPage); the offset is
        // shared by every lane page.
        ConnectGuarded(page.Up, &QPushButton::clicked, this, [this] { LaneButtonClick(0); });
        ConnectGuarded(page.Down, &QPushButton::clicked, this, [this] { LaneButtonClick(kLanesPerPage); });
    }
    if (page.Def->group == G::SplitTime)
        ConnectGuarded(SplitNoCombo, &QComboBox::activated, this, [this] { SplitNoComboChange(); });
}

// Also called from LoadPage on each page load, because lane titles depend on the current lane
// offset.
void TTimingOutputSignalConfigDlg::TranslateCaptions()
{
    setWindowTitle(HwMsg("TimingInputSetupDlg", "Signals"));
    PageControl1->setTabText(0, HwMsg("ManageTimingDlg", "Common"));
    PageList->item(0)->setText(PageControl1->tabText(0));
    for (const TOutputPageDef& def : PageDefs()) {
        // The tab index is the sheet value, which relies on the table following TOutputSheet
        // order.
        const int index = static_cast<int>(def.sheet);
        PageControl1->setTabText(index, HwMsg(def.capGroup, def.capKey));
        PageList->item(index)->setText(PageControl1->tabText(index));
    }
    // The list is fixed to its widest caption plus frame and a small margin, leaving the rest to
    // the pages.
    PageList->setFixedWidth(PageList->sizeHintForColumn(0) + 2 * PageList->frameWidth() + 8);
    ConfigGroup->setTitle(HwMsg("ManageTimingDlg", "Config"));
    ConfigLitLabel->setText(HwMsg("ManageTimingDlg", "Config") + QLatin1Char(':'));
    ConfigNameLitLabel->setText(HwMsg("ChampionshipsDlg", "Name") + QLatin1Char(':'));
    ConfigNewBtn->setText(HwMsg("ChampionshipsDlg", "New"));
    ConfigRenameBtn->setText(HwMsg("ManageTEStylesDlg", "ChangeName"));
    ConfigDelBtn->setText(HwMsg("ChampionshipsDlg", "Delete"));
    ImportBtn->setText(HwMsgEllipsis("ManageTrackSystemsDlg", "Import"));
    ExportBtn->setText(HwMsgEllipsis("ManageTrackSystemsDlg", "Export"));
    SetSignalGroup->setTitle(HwMsg("TimingLightTestDialog", "SigOutLPT"));
    SetSignalLabel->setText(HwMsg("TimingOutputSignalConfigDlg", "ClickPortDiagramToChangeSignal"));
    Label5->setText(SupplierInfoCaption());
    SplitNoLitLabel->setText(HwMsg("TimingOutputSignalConfigDlg", "NumSplits"));
    OKBtn->setText(HwMsg("ChampionshipResultDlg", "OK"));
    HelpBtn->setText(HwMsg("ChampionshipsDlg", "Help"));
    const QString lane = HwMsg("EditTrackDlg", "Lane");
    for (TPage& page : m_pages) {
        if (!page.Def)
            continue;
        const TOutputPageDef& def = *page.Def;
        // On slot-choice pages section i is built from def.sections[i], so the two can be indexed
        // together; lane and light sections have no frame and no slot-choice groups, so
        // def.sections is never indexed for them.
        for (size_t i = 0; i < page.Sections.size(); ++i) {
            TSection& section = page.Sections[i];
            if (section.Check)
                section.Check->setText(HwMsg("StyleDialog", "Active"));
            if (section.Box)
                section.Box->setTitle(HwMsg(def.sections[i].boxGroup, def.sections[i].boxKey));
            for (size_t j = 0; j < section.Groups.size(); ++j) {
                TOutputSignalGroup* g = section.Groups[j];
                if (g->SlotChoice())
                    g->setTitle(HwMsg(def.sections[i].groups[j].capGroup, def.sections[i].groups[j].capKey));
                else if (def.group == G::LightSetup)
                    g->setTitle(HwMsg(def.capGroup, def.capKey) + QLatin1Char(' ') + QString::number(g->Number));
            }
        }
        for (TOutputSignalGroup* g : page.Groups) {
            g->TestBtn->setText(HwMsg("TimingSoundDlg", "Test"));
            if (g->DurLabel)
                g->DurLabel->setText(HwMsg("TimingOutputSignalConfigDlg", "Duration") + QLatin1Char(':'));
            // Lane captions follow the lanes shown: set here for the first
            // four, and again whenever the page is loaded.
            if (!g->SlotChoice() && def.group != G::LightSetup) {
                // E.g. after Down, group 1 on the lane page reads "Lane 5", while on the SF page
                // the event caption is put in front of it.
                const QString event = def.group == G::Lane ? QString() : HwMsg(def.capGroup, def.capKey) + QLatin1Char(' ');
                g->setTitle(event + lane + QLatin1Char(' ') + QString::number(m_laneOffset + g->Number));
            }
        }
        if (page.Up) {
            // The texts match kLanesPerPage being 4.
            page.Up->setText(QStringLiteral("1 - 4"));
            page.Down->setText(QStringLiteral("5 - 8"));
        }
    }
}

void TTimingOutputSignalConfigDlg::SetActivePage(TOutputSheet sheet)
{
    PageControl1->setCurrentIndex(static_cast<int>(sheet));
}

// The tab index read back as a sheet, under the same order rule as the table.
TOutputSheet TTimingOutputSignalConfigDlg::ActivePage() const
{
    return static_cast<TOutputSheet>(PageControl1->currentIndex());
}

TOutputSignalGroup* TTimingOutputSignalConfigDlg::Group(TOutputSheet sheet, int index) const
{
    // Index is 1-based; at() throws for an index outside the page's groups.
    return Page(sheet).Groups.at(static_cast<size_t>(index - 1));
}

int TTimingOutputSignalConfigDlg::GroupCount(TOutputSheet sheet) const
{
    return static_cast<int>(Page(sheet).Groups.size());
}

TmxFlatCheckBox* TTimingOutputSignalConfigDlg::ActiveCheck(TOutputSheet sheet, bool second) const
{
    const auto& sections = Page(sheet).Sections;
    // The second check exists only on pages with two sections; otherwise, or when the section has
    // no check, the answer is null.
    const size_t i = second ? 1 : 0;
    return i < sections.size() ? sections[i].Check : nullptr;
}

TmxFlatButton* TTimingOutputSignalConfigDlg::UpBtn(TOutputSheet sheet) const { return Page(sheet).Up; }
TmxFlatButton* TTimingOutputSignalConfigDlg::DownBtn(TOutputSheet sheet) const { return Page(sheet).Down; }

// --- Which signal a group shows ---------------------------------------------------------

int TTimingOutputSignalConfigDlg::SignalIndex(const TOutputSignalGroup& g) const
{
    // The list position is 0-based and signals 1-based; a blank list (-1) counts as the first
    // signal.
    if (g.SlotChoice())
        return std::max(g.LPTCombo->currentIndex(), 0) + 1;
    if (g.Group == G::LightSetup)
        return g.Number;
    // Lane signals are numbered per split block: e.g. group 3 after Down on split 2 is kLaneCount
    // * 1 + 7.
    const int lane = m_laneOffset + g.Number;
    return g.Group == G::SplitTime ? kLaneCount * (m_split - 1) + lane : lane;
}

int32_t TTimingOutputSignalConfigDlg::SignalPort(const TOutputSignalGroup& g) const
{
    if (g.SlotChoice())
        return ComboPort(g.LPTCombo);
    // Lane and light groups read the port stored for their signal.
    return m_outputs.GetPort(g.Group, SignalIndex(g));
}

TLptMasks TTimingOutputSignalConfigDlg::SignalMasks(const TOutputSignalGroup& g) const
{
    TLptMasks m;
    m_outputs.GetMasks(g.Group, SignalIndex(g), m.DataSet, m.ControlSet, m.DataClear, m.ControlClear);
    return m;
}

bool TTimingOutputSignalConfigDlg::MayWrite() const
{
    // Both the global signal-output setting and granted port access are needed before the port
    // registers are read.
    return KVGlobals().SignalOutput && m_queue.Ports().Granted();
}

// --- Showing the pages ---------------------------------------------------------------------

void TTimingOutputSignalConfigDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Non-spontaneous shows come from the program showing the dialog, so the pages are refilled on
    // each opening but not when the window comes back from being minimized.
    if (!e->spontaneous())
        GuardedCall([this] { FillFromModel(); });
}

void TTimingOutputSignalConfigDlg::FillFromModel()
{
    // The live port picture starts on the first port base each time.
    CommonLPTCombo->setCurrentIndex(0);
    FillConfigCombo();
    UpdateConfigButtons();
    // Whatever page it opens on shows the current configuration.
    PageControl1Change(PageControl1->currentIndex());
}

// Only the page shown holds unstored durations; other pages stored theirs when left.
void TTimingOutputSignalConfigDlg::Store() { StoreDurations(Current()); }

void TTimingOutputSignalConfigDlg::PageControl1Change(int index)
{
    // -1 comes when the widget has no current tab.
    if (index < 0)
        return;
    // The edits of the page left go into the signals they show.
    if (m_shownPage != index && m_shownPage > 0)
        StoreDurations(m_pages[static_cast<size_t>(m_shownPage)]);
    m_shownPage = index;
    {
        // Blocks the list's row signal, which would otherwise set the tab again from here.
        const QSignalBlocker quiet(PageList);
        PageList->setCurrentRow(index);
    }
    UpdateLaneButtons();
    // The common page shows the live port instead of stored signals.
    if (ActivePage() == TOutputSheet::Common)
        ShowPortState();
    else
        LoadPage(Current());
}

// Exactly one of Up and Down is usable, since the offset is either 0 or kLanesPerPage.
void TTimingOutputSignalConfigDlg::UpdateLaneButtons()
{
    for (TPage& page : m_pages)
        if (page.Up) {
            page.Up->setEnabled(m_laneOffset != 0);
            page.Down->setEnabled(m_laneOffset == 0);
        }
}

void TTimingOutputSignalConfigDlg::SetStatus(const QString& reason)
{
    const QString status = HwMsg("kvWizards", "Status") + QStringLiteral(": ");
    // An empty reason shows the normal hint and hides the second line; otherwise the second line
    // gives why changes are blocked.
    if (reason.isEmpty()) {
        StatusText1->setText(status + HwMsg("TimingOutputSignalConfigDlg", "ClickPortDiagramToChangeSignal"));
        StatusText2->hide();
    } else {
        StatusText1->setText(status + HwMsg("TimingOutputSignalConfigDlg", "SignalsCantBeChangedBecause"));
        StatusText2->setText(reason);
        StatusText2->show();
    }
    StatusText1->show();
}

// Writes the current configuration into the page's widgets, then applies the active flags and the
// gate's lock.
void TTimingOutputSignalConfigDlg::LoadPage(TPage& page)
{
    const TOutputPageDef& def = *page.Def;
    // While set, PortComboChange ignores list changes, so filling a list cannot write a port back.
    m_filling = true;
    if (def.group == G::SplitTime) {
        // A blank split list falls back to split 1 before m_split is taken from it.
        if (SplitNoCombo->currentIndex() < 0)
            SplitNoCombo->setCurrentIndex(0);
        m_split = SplitNoCombo->currentIndex() + 1;
    }
    // Re-titles lane groups for the current lane offset.
    TranslateCaptions();
    for (TOutputSignalGroup* g : page.Groups) {
        if (g->SlotChoice()) {
            // Slot-choice groups always open on their first signal.
            g->LPTCombo->setCurrentIndex(0);
            continue;
        }
        g->ShowPort(m_outputs.GetPort(g->Group, SignalIndex(*g)));
        if (g->DurEdit)
            g->DurEdit->setText(QString::number(m_outputs.GetDuration(g->Group, SignalIndex(*g))));
    }
    m_filling = false;

    // The reason stays empty when nothing locks the page; a locking reason disables groups of
    // pages without an active check.
    QString reason;
    const bool fuel = KVGlobals().UseFuel;
    const QString noFuel = HwMsg("TimingOutputSignalConfigDlg", "RefuelOptionIsDisabled");
    switch (def.gate) {
    case TPageGate::JumpStart:
        if (KVGlobals().JumpStartAction != 2)
            reason = HwMsg("TimingOutputSignalConfigDlg", "JumpStartNoLPT");
        break;
    case TPageGate::OutOfFuel:
        // With fuel off the fuel reason wins, and the out-of-fuel action is not looked at.
        if (!fuel)
            reason = noFuel;
        else if (KVGlobals().EmptyAction != 2)
            reason = HwMsg("TimingOutputSignalConfigDlg", "OutOfFuelNoLPT");
        break;
    case TPageGate::Fuel:
        if (!fuel)
            reason = noFuel;
        break;
    case TPageGate::Always:
        break;
    }
    // Sections with a check take its state from the model and let ActiveCheckClick enable and draw
    // the groups; on fuel pages with fuel off the check is disabled too.
    for (TSection& section : page.Sections) {
        if (section.Check) {
            section.Check->setChecked(m_outputs.IsGroupActive(section.ActiveGroup));
            section.Check->setEnabled(def.gate != TPageGate::Fuel || fuel);
            // Also writes the flag back, unchanged, since ActiveCheckClick stores what the check
            // shows.
            ActiveCheckClick(page, section);
        } else {
            // Pages without an active check: changed only when their event fires a signal.
            DrawPictures(section);
            EnableGroups(section, reason.isEmpty());
        }
    }
    SetStatus(reason);
}

void TTimingOutputSignalConfigDlg::ActiveCheckClick(TPage& page, TSection& section)
{
    // The flag is written at once; groups are usable only when the section is on and, for fuel
    // pages, fuel is in use.
    const bool on = section.Check->isChecked();
    m_outputs.SetGroupActive(section.ActiveGroup, on);
    const bool gateOpen = page.Def->gate != TPageGate::Fuel || KVGlobals().UseFuel;
    EnableGroups(section, on && gateOpen);
    // The split-number list follows the check alone, without the fuel gate, which does not lock
    // the split page.
    if (page.Def->group == G::SplitTime) {
        SplitNoLitLabel->setEnabled(on);
        SplitNoCombo->setEnabled(on);
    }
    DrawPictures(section);
}

void TTimingOutputSignalConfigDlg::DrawPictures(const TSection& section)
{
    for (TOutputSignalGroup* g : section.Groups)
        g->Img->Draw(SignalMasks(*g));
}

void TTimingOutputSignalConfigDlg::EnableGroups(const TSection& section, bool on)
{
    for (TOutputSignalGroup* g : section.Groups)
        g->setEnabled(on);
}

// --- Editing signals ------------------------------------------------------------------------

void TTimingOutputSignalConfigDlg::PortComboChange(TOutputSignalGroup& g)
{
    if (m_filling)
        return;
    // A slot-choice list only picks the signal shown; a lane's list is its port.
    if (!g.SlotChoice() && g.ChosenPort() != 0)
        m_outputs.SetPort(g.Group, SignalIndex(g), g.ChosenPort());
    // Redrawn in both cases: a slot-choice list has changed which signal is shown, a lane list
    // what is stored.
    g.Img->Draw(SignalMasks(g));
}

// Opens the mask editor on the signal's port and masks; Cancel leaves the stored masks as they
// were.
void TTimingOutputSignalConfigDlg::EditSignal(TOutputSignalGroup& g)
{
    const TLptMasks m = SignalMasks(g);
    TTimingSingleOutputSignalConfigDlg editor(m_queue, this);
    editor.Setup(SignalPort(g), m.DataSet, m.ControlSet, m.DataClear, m.ControlClear, false, false);
    if (RunModal(editor) == ModalResult::Cancel)
        return;
    const TLptMasks edited = editor.GetMasks();
    m_outputs.SetMasks(g.Group, SignalIndex(g), edited.DataSet, edited.ControlSet, edited.DataClear,
                       edited.ControlClear);
    g.Img->Draw(edited);
}

// Non-pulse pages write the signal's masks to the port once; pulse pages first store the typed
// durations so the test uses them, e.g. typing 500 and pressing Test pulses for 500 and keeps it.
void TTimingOutputSignalConfigDlg::TestBtnClick(TPage& page, TOutputSignalGroup& g)
{
    const TLptMasks m = SignalMasks(g);
    if (!page.Def->pulse) {
        WriteOutputNow(m_queue, SignalPort(g), m.DataSet, m.ControlSet, m.DataClear, m.ControlClear);
        return;
    }
    StoreDurations(page);
    const int32_t duration = m_outputs.GetDuration(g.Group, SignalIndex(g));
    m_pulse->Start(SignalPort(g), duration, m.DataSet, m.ControlSet, m.DataClear, m.ControlClear);
}

// Only pulse pages get here with edits; there every group is a lane group with a duration edit, so
// DurEdit is not null.
void TTimingOutputSignalConfigDlg::StoreDurations(const TPage& page)
{
    if (!page.Def || !page.Def->pulse)
        return;
    for (TOutputSignalGroup* g : page.Groups) {
        // A text that is no number leaves the stored duration.
        if (const std::optional<int64_t> v = ParseInt(g->DurEdit->text().trimmed().toStdString()))
            StoreTypedDuration(m_outputs, g->Group, SignalIndex(*g), *v);
    }
}

void TTimingOutputSignalConfigDlg::LaneButtonClick(int offset)
{
    // Stored before the offset changes, so the typed values go to the lanes they were typed for.
    StoreDurations(Current());
    m_laneOffset = offset;
    // Same tab index, so PageControl1Change stores nothing again and only reloads with the new
    // lane titles and signals.
    PageControl1Change(PageControl1->currentIndex());
}

void TTimingOutputSignalConfigDlg::SplitNoComboChange()
{
    // Stored under the old split, since LoadPage takes m_split from the list and later stores
    // would then hit the new split.
    StoreDurations(Current());
    LoadPage(Current());
}

// --- The common page ---------------------------------------------------------------------

void TTimingOutputSignalConfigDlg::ShowPortState()
{
    // Both registers read as 0 when the port may not be touched, so the picture shows every line
    // clear.
    uint8_t data = 0;
    uint8_t control = 0;
    const int32_t port = ComboPort(CommonLPTCombo);
    if (MayWrite()) {
        data = m_queue.Ports().In(static_cast<uint16_t>(port));
        // The control register sits kControlOffset above the data register.
        control = m_queue.Ports().In(static_cast<uint16_t>(port + kControlOffset));
    }
    SetSignalImg->Draw({data, control, 0, 0}, true);
    // The common page shows the live port, so the page status lines are hidden.
    StatusText1->hide();
    StatusText2->hide();
}

void TTimingOutputSignalConfigDlg::SetSignalImgClick()
{
    // The editor is seeded with what the registers hold now; after it closes the picture is read
    // again to show what it left.
    if (MayWrite()) {
        const int32_t port = ComboPort(CommonLPTCombo);
        const uint8_t data = m_queue.Ports().In(static_cast<uint16_t>(port));
        const uint8_t control = m_queue.Ports().In(static_cast<uint16_t>(port + kControlOffset));
        TTimingSingleOutputSignalConfigDlg editor(m_queue, this);
        editor.Setup(port, data, control, 0, 0, true, true);
        RunModal(editor);
    }
    ShowPortState();
}

void TTimingOutputSignalConfigDlg::PinReport(int pin)
{
    // FindPinRegister gives the register row (0 for data, else control) and the pin's bit; only
    // output pins reach here, as wired in BuildCommonSheet.
    int row = -1;
    int bit = -1;
    FindPinRegister(pin, row, bit);
    const auto mask = static_cast<uint8_t>(1u << bit);
    std::vector<std::string> lines;
    // The single-bit mask goes into the data or control argument by row, e.g. bit 3 of the data
    // register passes 0x08 and 0.
    m_outputs.WriteReport(lines, ComboPort(ReportCombo), row == 0 ? mask : 0, row == 0 ? 0 : mask);
    QStringList text;
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    Memo1->setPlainText(text.join(QLatin1Char('\n')));
}

// --- The configurations ---------------------------------------------------------------------

void TTimingOutputSignalConfigDlg::FillConfigCombo()
{
    std::vector<std::string> names;
    m_outputs.GetNames(names);
    ConfigCombo->clear();
    for (const std::string& name : names)
        ConfigCombo->addItem(QString::fromStdString(name));
    // Configurations are numbered from 1 in the model and from 0 in the list.
    ConfigCombo->setCurrentIndex(m_outputs.GetCurrentIndex() - 1);
    ConfigNameEdit->setText(QString::fromStdString(m_outputs.GetCurrentName()));
}

void TTimingOutputSignalConfigDlg::UpdateConfigButtons()
{
    const int count = m_outputs.GetCount();
    // New and Import each add a configuration, so both stop at the maximum; Delete needs two, so
    // at least one is always left.
    ConfigNewBtn->setEnabled(count < kMaxOutputConfigurations);
    ImportBtn->setEnabled(count < kMaxOutputConfigurations);
    ConfigDelBtn->setEnabled(count > 1);
}

void TTimingOutputSignalConfigDlg::ConfigComboChange(int index)
{
    // Other pages show the newly chosen configuration when they are next selected, as
    // PageControl1Change loads them then.
    m_outputs.SetCurrentIndex(index + 1);
    ConfigNameEdit->setText(QString::fromStdString(m_outputs.GetCurrentName()));
}

void TTimingOutputSignalConfigDlg::ConfigNewBtnClick()
{
    const std::string name = ConfigNameEdit->text().toStdString();
    if (RefuseMissingName(name))
        return;
    // No configuration is added when Add answers null.
    TTimingOutputConfiguration* added = m_outputs.Add(name);
    if (!added)
        return;
    // The new configuration takes the settings of the current one and then becomes current as the
    // last in the list.
    added->Assign(m_outputs.GetCurrent());
    m_outputs.SetCurrentIndex(m_outputs.GetCount());
    FillConfigCombo();
    UpdateConfigButtons();
}

void TTimingOutputSignalConfigDlg::ConfigRenameBtnClick()
{
    const std::string name = ConfigNameEdit->text().toStdString();
    if (RefuseMissingName(name))
        return;
    m_outputs.SetCurrentName(name);
    FillConfigCombo();
}

void TTimingOutputSignalConfigDlg::ConfigDelBtnClick()
{
    // Repeats the button's rule, so the last configuration cannot be deleted.
    if (m_outputs.GetCount() <= 1)
        return;
    if (ShowMessage(GMA().GetMessage("ManageTEStylesDlg", "ReallyDelConfig"), TMsgDlgType::Confirmation,
                    MsgButtons::YesNo) != ModalResult::Yes)
        return;
    const int current = m_outputs.GetCurrentIndex();
    m_outputs.Delete(current);
    // The current index stays where it was unless it passed the end, e.g. deleting number 3 of 3
    // makes number 2 current, while deleting number 1 makes the next one number 1.
    m_outputs.SetCurrentIndex(std::min(current, m_outputs.GetCount()));
    FillConfigCombo();
    UpdateConfigButtons();
}

void TTimingOutputSignalConfigDlg::ExportBtnClick()
{
    const TTimingOutputConfiguration& config = m_outputs.GetCurrent();
    // The file takes the configuration's name and the .KOC extension in the program folder.
    ExportToProgramFolder(m_folder, config.Name, ".KOC",
                          [&config](const std::string& file) { SaveOutputConfigFile(config, file); });
}

void TTimingOutputSignalConfigDlg::ImportBtnClick()
{
    if (m_outputs.GetCount() >= kMaxOutputConfigurations)
        return;
    // Both spellings of the extension are offered for case-sensitive file systems.
    const QString filter = HwMsg("KVGlobals", "OutputConfig") + QStringLiteral(" (*.KOC *.koc)");
    const QString file = QFileDialog::getOpenFileName(this, ImportBtn->text(), QString(), filter);
    if (file.isEmpty())
        return;
    // Read into a configuration of its own: a refused file changes no list.
    TTimingOutputConfiguration read;
    if (!LoadOutputConfigFile(read, file.toStdString()))
        return;
    // The imported configuration keeps the name from the file and does not become current.
    TTimingOutputConfiguration* added = m_outputs.Add(read.Name);
    if (!added)
        return;
    added->Assign(read);
    ShowMessage(GMA().GetMessage("TimingSoundDlg", "ConfigRead"), TMsgDlgType::Information, MsgButtons::OK);
    FillConfigCombo();
    UpdateConfigButtons();
}

void TTimingOutputSignalConfigDlg::done(int result)
{
    // OK, Esc and the close box all keep what was typed; a test still
    // running gives the port back its lines.
    GuardedCall([this] {
        Store();
        m_pulse->Finish();
    });
    // Every close path answers OK, so callers always take the stored changes.
    QDialog::done(result == QDialog::Rejected ? ModalResult::OK : result);
}

} // namespace kv
