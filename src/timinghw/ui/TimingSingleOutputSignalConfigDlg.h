#pragma once

#include <QDialog>

#include <cstdint>

#include "timinghw/ui/LptConnectorWidgets.h"

class QLabel;

namespace kv {

class TmxFlatButton;
class TmxFlatCheckBox;
class TPortOutputQueue;

// The pins of one output signal on the port connector: each click on an
// output pin changes whether the signal sets it, clears it or leaves it.
// A signal of a configuration has those three states; setting a port's
// lines by hand ("direct") has two, set and clear, and writes every change
// to the port at once. With the test check on, every change is written
// live (when output signals are on and the ports can be reached).
class TTimingSingleOutputSignalConfigDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 27001;

    // `queue` gives the ports the live writes go to.
    explicit TTimingSingleOutputSignalConfigDlg(const TPortOutputQueue& queue, QWidget* parent = nullptr);
    // Keeps the test check's state for the next editor.
    ~TTimingSingleOutputSignalConfigDlg() override;

    void TranslateCaptions();
    // With `twoState`, every output bit that is not set counts as cleared.
    // `live` forces the test check on while the editor is open.
    void Setup(int32_t port, uint8_t dataSet, uint8_t controlSet, uint8_t dataClear, uint8_t controlClear,
               bool live, bool twoState);
    // The pins from the masks being edited; the caller takes them back
    // through GetMasks after OK.
    void FillFromModel();
    TLptMasks GetMasks() const { return m_masks; }
    TLptPinShape* Pin(int pin) const { return PortImg->Pin(pin); }

    TLptConnectorPins* PortImg = nullptr;
    TLptPinShape* Shape1 = nullptr;
    TLptPinShape* Shape2 = nullptr;
    TLptPinShape* Shape3 = nullptr;
    QLabel* SetLabel = nullptr;
    QLabel* ClearLabel = nullptr;
    QLabel* UnchangedLabel = nullptr;
    TmxFlatCheckBox* TestCheck = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* CancelBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormActivate();
    void TogglePin(int pin);
    void ApplyLive();
    void TestCheckClick(bool checked);
    bool MayWrite() const;

    const TPortOutputQueue& m_queue;
    int32_t m_port = 0x378;
    TLptMasks m_masks;
    bool m_live = false;
    bool m_twoState = false;
    bool m_testBefore = false;
    bool m_activated = false;
};

} // namespace kv
