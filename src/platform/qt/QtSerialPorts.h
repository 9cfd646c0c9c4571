#pragma once

#include <functional>
#include <memory>
#include <string>

#include "timinghw/SerialLines.h"

namespace kv {

// COM ports on the machine's serial devices through QSerialPort; which
// device a COM number stands for is the caller's choice.
class TQtSerialPorts final : public ISerialPorts {
public:
    explicit TQtSerialPorts(std::function<std::string(int com)> deviceOf);

    std::string DeviceOf(int com) const override;
    std::unique_ptr<ISerialLine> Open(int com) override;

private:
    std::function<std::string(int)> m_deviceOf;
};

} // namespace kv
