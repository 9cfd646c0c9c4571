#include "platform/qt/QtSerialPorts.h"

#include <QSerialPort>

#include <poll.h>

#include <deque>

#include "core/ui/GuardedCall.h"

namespace kv {

namespace {

class TQtSerialLine final : public ISerialLine {
public:
    bool Open(const std::string& device)
    {
        m_port.setPortName(QString::fromStdString(device));
        if (!m_port.open(QIODevice::ReadWrite))
            return false;
        m_port.setBaudRate(kRacecontrolBaudRate);
        m_port.setDataBits(QSerialPort::Data8);
        m_port.setParity(QSerialPort::NoParity);
        m_port.setStopBits(QSerialPort::OneStop);
        m_port.setFlowControl(QSerialPort::NoFlowControl);
        m_port.clearError();
        ConnectGuarded(&m_port, &QSerialPort::errorOccurred, &m_port,
                       [this](QSerialPort::SerialPortError error) { ErrorReported(error); });
        return true;
    }

    std::optional<uint8_t> ReadByte() override
    {
        if (!m_leftOver.empty()) {
            const uint8_t byte = m_leftOver.front();
            m_leftOver.pop_front();
            return byte;
        }
        if (m_lost)
            return std::nullopt;
        // Takes in what has arrived without waiting, also outside an event loop.
        if (m_port.bytesAvailable() == 0)
            m_port.waitForReadyRead(0);
        char c = 0;
        if (!m_port.getChar(&c)) {
            NoteLoss();
            if (!m_lost && HungUp()) {
                m_lost = true;
                m_port.close();
            }
            return std::nullopt;
        }
        return static_cast<uint8_t>(c);
    }

    bool Lost() const override { return m_lost; }

    std::optional<int64_t> MsToNextByte() const override
    {
        if (!m_leftOver.empty() || (!m_lost && m_port.bytesAvailable() > 0))
            return 0;
        return std::nullopt;
    }

    void Write(uint8_t byte) override
    {
        if (m_lost)
            return;
        const char c = static_cast<char>(byte);
        m_port.write(&c, 1);
        m_port.flush();
        NoteLoss();
    }

    // A pseudo-terminal or an adapter without modem lines refuses this; the
    // box then goes without the hint.
    void SetDtr(bool on) override
    {
        if (m_lost)
            return;
        m_port.setDataTerminalReady(on);
        NoteLoss();
    }

private:
    // After a hang-up the port reports a resource error and closes itself;
    // reading on would only ever bring "no byte". Other errors pass.
    void NoteLoss()
    {
        if (!m_port.isOpen() || m_port.error() == QSerialPort::ResourceError) {
            m_lost = true;
            m_port.close();
        }
        m_port.clearError();
    }

    // Qt's read notifier wakes for a hung-up line on every pass of whatever
    // event loop runs, a modal dialog's too, and reports a read error each
    // time: the line is closed there, not only when the session next reads.
    // Not inside the report itself, which Qt's reading is still in.
    void ErrorReported(QSerialPort::SerialPortError error)
    {
        if (m_lost || m_closeQueued)
            return;
        if (error != QSerialPort::ResourceError && !(error == QSerialPort::ReadError && HungUp()))
            return;
        m_closeQueued = true;
        QMetaObject::invokeMethod(&m_port, [this] { GuardedCall([this] { CloseHungUp(); }); }, Qt::QueuedConnection);
    }

    // What arrived before the hang-up is still read, after the line closed.
    void CloseHungUp()
    {
        if (m_lost)
            return;
        const QByteArray rest = m_port.readAll();
        m_leftOver.insert(m_leftOver.end(), rest.begin(), rest.end());
        m_lost = true;
        m_port.close();
    }

    // A terminal whose far end has gone (a pseudo-terminal's server exited,
    // a modem hung up) reads as end of file for ever, which the port takes
    // for an ordinary read error; the descriptor itself says so.
    bool HungUp()
    {
        pollfd p{m_port.handle(), POLLIN, 0};
        if (p.fd < 0)
            return false;
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }

    QSerialPort m_port;
    bool m_lost = false;
    bool m_closeQueued = false;
    std::deque<uint8_t> m_leftOver;
};

} // namespace

TQtSerialPorts::TQtSerialPorts(std::function<std::string(int)> deviceOf) : m_deviceOf(std::move(deviceOf)) {}

std::string TQtSerialPorts::DeviceOf(int com) const
{
    return m_deviceOf(com);
}

std::unique_ptr<ISerialLine> TQtSerialPorts::Open(int com)
{
    const std::string device = DeviceOf(com);
    if (device.empty())
        return nullptr;
    auto line = std::make_unique<TQtSerialLine>();
    if (!line->Open(device))
        return nullptr;
    return line;
}

} // namespace kv
