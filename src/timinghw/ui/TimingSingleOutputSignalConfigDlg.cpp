/*
 * Edits which parallel-port output pins one signal sets, clears or leaves alone, and can write the
 * result to the port during editing. Setup loads the port and masks. Showing the dialog paints the
 * connector, and in live mode it also forces the test on. Each pin click cycles that pin's bit in
 * m_masks, repaints the pin and calls ApplyLive, which writes to the port only while TestCheck is
 * checked. The caller reads the edited masks back with GetMasks. The test check's state is kept in
 * KVGlobals between editors, and done restores what live mode overrode before the destructor saves
 * it.
 */
#include "timinghw/ui/TimingSingleOutputSignalConfigDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "timinghw/LptPins.h"
#include "timinghw/PortAccess.h"
#include "timinghw/PortOutputQueue.h"
#include "timinghw/ui/HwTexts.h"

namespace kv {

namespace {

constexpr int kConnectorWidth = 510;
constexpr int kLegendSize = 16;
// Control bits 1..3 drive pins 14, 16 and 17.
constexpr uint8_t kControlOutputBits = 0x0E;
// FindPinRegister reports row 0 for pins of the data register; every other row is treated as the
// control register.
constexpr int kDataRow = 0;

// A legend swatch built with pin 0, which is outside the 1 to kLptPinCount range the constructor
// connects to TogglePin.
TLptPinShape* LegendShape(int pin, uint32_t color, QWidget* parent, const char* name)
{
    auto* shape = Named(new TLptPinShape(pin, parent), name);
    shape->setFixedSize(kLegendSize, kLegendSize);
    shape->SetColor(color);
    return shape;
}

} // namespace

TTimingSingleOutputSignalConfigDlg::TTimingSingleOutputSignalConfigDlg(const TPortOutputQueue& queue,
                                                                       QWidget* parent)
    : QDialog(parent), m_queue(queue)
{
    setObjectName(QStringLiteral("TimingSingleOutputSignalConfigDlg"));
    // A tool window without border icons: the buttons end it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    PortImg = Named(new TLptConnectorPins(kConnectorWidth, true, this), "PortImg");
    Shape1 = LegendShape(0, kPinSetColor, this, "Shape1");
    Shape2 = LegendShape(0, kPinClearColor, this, "Shape2");
    Shape3 = LegendShape(0, kPinUnchangedColor, this, "Shape3");
    SetLabel = Named(new QLabel(this), "SetLabel");
    ClearLabel = Named(new QLabel(this), "ClearLabel");
    UnchangedLabel = Named(new QLabel(this), "UnchangedLabel");
    TestCheck = Named(new TmxFlatCheckBox(this), "TestCheck");
    OKBtn = Named(new TmxFlatButton(this), "OKBtn");
    CancelBtn = Named(new TmxFlatButton(this), "CancelBtn");
    CancelBtn->setAutoDefault(false);
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");
    HelpBtn->setAutoDefault(false);

    auto* legend = new QHBoxLayout;
    // Each swatch is followed by its caption and 12 pixels of space; the test check sits after the
    // stretch, at the right.
    for (auto [shape, label] : {std::pair{Shape1, SetLabel}, std::pair{Shape2, ClearLabel},
                                std::pair{Shape3, UnchangedLabel}}) {
        legend->addWidget(shape);
        legend->addWidget(label);
        legend->addSpacing(12);
    }
    legend->addStretch(1);
    legend->addWidget(TestCheck);
    auto* buttons = ButtonRow({OKBtn, CancelBtn, HelpBtn}, OKBtn);
    auto* root = new QVBoxLayout(this);
    root->addWidget(PortImg, 0, Qt::AlignHCenter);
    root->addLayout(legend);
    root->addLayout(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Only output pins get a click handler; pin is captured by value, so each lambda keeps its own
    // pin number.
    for (int pin = 1; pin <= kLptPinCount; ++pin)
        if (IsLptOutputPin(pin))
            ConnectGuarded(Pin(pin), &TLptPinShape::pressed, this, [this, pin] { TogglePin(pin); });
    ConnectGuarded(TestCheck, &QCheckBox::toggled, this, &TTimingSingleOutputSignalConfigDlg::TestCheckClick);
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    ConnectGuarded(CancelBtn, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });

    TranslateCaptions();
    {
        // The remembered state, without writing anything to the port.
        const QSignalBlocker quiet(TestCheck);
        TestCheck->setChecked(KVGlobals().SingleSignalTestOn);
    }
}

TTimingSingleOutputSignalConfigDlg::~TTimingSingleOutputSignalConfigDlg()
{
    // In live mode done has already put m_testBefore back by now, so a forced test is not
    // remembered for the next editor.
    KVGlobals().SingleSignalTestOn = TestCheck->isChecked();
}

void TTimingSingleOutputSignalConfigDlg::TranslateCaptions()
{
    setWindowTitle(HwMsg("TimingLightTestDialog", "SigOutLPT"));
    SetLabel->setText(HwMsg("GreenLightSetupDialog", "On"));
    ClearLabel->setText(HwMsg("GreenLightSetupDialog", "Off"));
    UnchangedLabel->setText(HwMsg("PartListDialog", "unused"));
    TestCheck->setText(HwMsg("TimingSoundDlg", "Test"));
    OKBtn->setText(HwMsg("ChampionshipResultDlg", "OK"));
    CancelBtn->setText(HwMsg("DeleteEventsDlg", "Cancel"));
    HelpBtn->setText(HwMsg("ChampionshipsDlg", "Help"));
}

void TTimingSingleOutputSignalConfigDlg::Setup(int32_t port, uint8_t dataSet, uint8_t controlSet, uint8_t dataClear,
                                               uint8_t controlClear, bool live, bool twoState)
{
    m_port = port;
    m_masks = {dataSet, controlSet, dataClear, controlClear};
    m_live = live;
    m_twoState = twoState;
    // Example: dataSet 0x05 makes DataClear cover 0xFA, and controlSet 0x02 adds 0x0C to
    // ControlClear; control bits outside 0x0E keep what the caller passed.
    if (twoState) {
        m_masks.DataClear = static_cast<uint8_t>(m_masks.DataClear | ~dataSet);
        m_masks.ControlClear = static_cast<uint8_t>(m_masks.ControlClear | (~controlSet & kControlOutputBits));
    }
}

void TTimingSingleOutputSignalConfigDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, for example a restore from minimized; only a
    // show the program triggers refills the pins and writes the port.
    if (!e->spontaneous())
        GuardedCall([this] { FormActivate(); });
}

void TTimingSingleOutputSignalConfigDlg::FormActivate()
{
    FillFromModel();
    ApplyLive();
    // Live output forces the test on once, for as long as the editor is open.
    if (m_live && !m_activated) {
        // m_activated stops a second show from overwriting m_testBefore with the forced state;
        // checking an unchecked box reaches TestCheckClick through toggled.
        m_testBefore = TestCheck->isChecked();
        TestCheck->setChecked(true);
        TestCheck->setEnabled(false);
    }
    m_activated = true;
}

void TTimingSingleOutputSignalConfigDlg::FillFromModel() { PortImg->Paint(m_masks); }

void TTimingSingleOutputSignalConfigDlg::TogglePin(int pin)
{
    // FindPinRegister fills row and bit through its reference arguments; the value of bit decides
    // which bit of the chosen register pair is changed.
    int row = -1;
    int bit = -1;
    FindPinRegister(pin, row, bit);
    const bool data = row == kDataRow;
    uint8_t& set = data ? m_masks.DataSet : m_masks.ControlSet;
    uint8_t& clear = data ? m_masks.DataClear : m_masks.ControlClear;
    const auto b = static_cast<uint8_t>(1u << bit);
    // The cycle is set, then clear, then unchanged, then set again; two-state mode skips
    // unchanged. Example: bit 3 gives b = 0x08, and while set holds 0x08 a click moves it from set
    // to clear.
    if (set & b) {
        set = static_cast<uint8_t>(set & ~b);
        clear = static_cast<uint8_t>(clear | b);
    } else if (!m_twoState && (clear & b)) {
        clear = static_cast<uint8_t>(clear & ~b);
    } else {
        set = static_cast<uint8_t>(set | b);
        clear = static_cast<uint8_t>(clear & ~b);
    }
    // Only the clicked pin is repainted, with a colour computed from all four masks.
    Pin(pin)->SetColor(LptPinColor(pin, m_masks.DataSet, m_masks.ControlSet, m_masks.DataClear,
                                   m_masks.ControlClear));
    ApplyLive();
}

bool TTimingSingleOutputSignalConfigDlg::MayWrite() const
{
    // Both the global output switch and granted port access are required before TestCheckClick
    // writes the port directly.
    return KVGlobals().SignalOutput && m_queue.Ports().Granted();
}

void TTimingSingleOutputSignalConfigDlg::ApplyLive()
{
    if (TestCheck->isChecked())
        WriteOutputNow(m_queue, m_port, m_masks.DataSet, m_masks.ControlSet, m_masks.DataClear,
                       m_masks.ControlClear);
}

void TTimingSingleOutputSignalConfigDlg::TestCheckClick(bool checked)
{
    // Switching the test on starts from a known port: data lines off and
    // the control lines 14, 16 and 17 cleared.
    if (!checked)
        return;
    // The range test keeps both port addresses within 16 bits before the casts below.
    if (MayWrite() && m_port >= 0 && m_port + kControlOffset <= 0xFFFF) {
        const TPortAccess& ports = m_queue.Ports();
        const auto data = static_cast<uint16_t>(m_port);
        const auto control = static_cast<uint16_t>(m_port + kControlOffset);
        ports.Out(data, 0);
        // Read-modify-write, so control bits other than bits 1 to 3 keep their current value.
        ports.Out(control, static_cast<uint8_t>(ports.In(control) & ~kControlOutputBits));
    }
    // The edited masks are then written over that known starting state.
    ApplyLive();
}

void TTimingSingleOutputSignalConfigDlg::done(int result)
{
    // Live mode gives the test check its state from before back.
    if (m_live && m_activated) {
        // Unchecking here sends toggled to TestCheckClick, which returns at once for false.
        TestCheck->setEnabled(true);
        TestCheck->setChecked(m_testBefore);
    }
    // Esc is Cancel: the caller keeps its masks.
    QDialog::done(result == QDialog::Rejected ? ModalResult::Cancel : result);
}

} // namespace kv
