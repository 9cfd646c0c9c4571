/*
 * Connects serial lines to boxes through a parsing library. OpenRacecontrolPorts opens one line
 * per configured channel and sets up the library for it. PollRacecontrolPorts feeds one byte per
 * open line on each call and turns complete messages into the flags in RacecontrolEventNew and the
 * values in RacecontrolEventValue. A send request is answered with the library's parameter bytes.
 * Lines that report lost are closed, and their COM numbers are kept for TakeLostLines.
 */
#include "timinghw/RCFunctions.h"

#include <algorithm>
#include <utility>
#include <string>

#include "timinghw/TimingInputSetupData.h"

namespace kv {

namespace {

// More than any frame the library asks to send; a library that never says
// "done" can't hold the poll.
constexpr int kMaxSendBytes = 256;

} // namespace

// Rounds to nearest with halves toward zero: ticks 13 give n 65, q 2, r 17, and 34 > 24 gives 3;
// ticks 12 give r 12, and 24 is not > 24, so 2.
int32_t RacecontrolTicksToMs(int32_t ticks)
{
    // ticks / 4.8 = 5 * ticks / 24, in whole numbers so that halves are exact.
    const int64_t n = 5 * static_cast<int64_t>(ticks);
    int64_t q = n / 24;
    const int64_t r = n % 24;
    if (2 * r > 24)
        ++q;
    else if (2 * r < -24)
        --q;
    return static_cast<int32_t>(q);
}

TRacecontrolConnection::TRacecontrolConnection(const TTimingAllInputSetups& setups, ISerialPorts* ports,
                                               const IClock& clock)
    : m_setups(setups), m_ports(ports), m_library(clock)
{
}

TRacecontrolConnection::~TRacecontrolConnection()
{
    CloseRacecontrolPorts();
}

void TRacecontrolConnection::OpenRacecontrolPorts()
{
    // Closes whatever is open and initializes the library again, so a reopen starts with no lines
    // and no old events.
    CloseRacecontrolPorts();
    m_library.RacecontrolInit();
    for (auto& box : RacecontrolEventNew)
        box.fill(0);
    for (int c = 0; c < kRacecontrolChannels; ++c) {
        TChannel& channel = m_channels[static_cast<size_t>(c)];
        // Reset for every channel, so each box gets its parameters at most once per open.
        channel.sent = false;
        const int com = m_setups.GetComPort(c);
        // Channels without a port interface, or with a COM number outside
        // kFirstComPort..kLastComPort, stay closed.
        if (!m_ports || com < kFirstComPort || com > kLastComPort)
            continue;
        // One device, one box: a later box on a device already open stays silent.
        const std::string device = m_ports->DeviceOf(com);
        // Only earlier channels whose line actually opened count; if channels 0 and 2 map to the
        // same device, channel 2 is skipped.
        const bool taken = std::any_of(m_channels.begin(), m_channels.begin() + c, [&device](const TChannel& earlier) {
            return earlier.line && earlier.device == device;
        });
        if (taken)
            continue;
        channel.line = m_ports->Open(com);
        if (!channel.line)
            continue;
        channel.device = device;
        channel.com = com;
        // The library is set up only for channels whose line opened, from that channel's level,
        // delay and after-run settings.
        m_library.RacecontrolSetup(
            c, MakeRacecontrolParameters(m_setups.GetLevel(c), m_setups.GetDelay(c), m_setups.GetAfterRun(c)));
    }
}

void TRacecontrolConnection::CloseRacecontrolPorts()
{
    for (auto& channel : m_channels) {
        // Resetting the pointer releases the line; m_lostLines is cleared as well, so losses not
        // yet taken are forgotten.
        channel.line.reset();
        channel.device.clear();
        channel.com = 0;
    }
    m_lostLines.clear();
}

void TRacecontrolConnection::PollRacecontrolPorts()
{
    for (int c = 0; c < kRacecontrolChannels; ++c) {
        ISerialLine* line = m_channels[static_cast<size_t>(c)].line.get();
        if (!line)
            continue;
        // One byte per open line per poll; the library builds messages across calls.
        const auto byte = line->ReadByte();
        if (byte && m_library.RacecontrolFeedByte(c, *byte) == kRcFeedMessageComplete)
            HandleMessage(c);
        else if (!byte && line->Lost()) {
            TChannel& channel = m_channels[static_cast<size_t>(c)];
            m_lostLines.push_back(channel.com);
            channel.line.reset();
            channel.device.clear();
        }
    }
}

std::vector<int> TRacecontrolConnection::TakeLostLines()
{
    // Returns the recorded COM numbers and empties the list in one step, so each loss is reported
    // once.
    return std::exchange(m_lostLines, {});
}

void TRacecontrolConnection::HandleMessage(int channel)
{
    TRacecontrolMessage m;
    // Only a message the library reports as written is handled.
    if (m_library.RacecontrolGetMessage(m) != kRcMessageWritten)
        return;
    const int box = MessageBox(m.Word);
    const int input = MessageInput(m.Word);
    // Box c talks on channel c only; anything else on the line is not its word.
    if (box != channel)
        return;
    const auto b = static_cast<size_t>(box);
    const auto i = static_cast<size_t>(input);
    // An event sets the new flag and stores the value; a clear resets only the flag and leaves the
    // old value in place.
    switch (MessageType(m.Word)) {
    case kRcMessageEvent:
        RacecontrolEventNew[b][i] = 1;
        RacecontrolEventValue[b][i] = static_cast<int32_t>(m.Value);
        break;
    case kRcMessageClear:
        RacecontrolEventNew[b][i] = 0;
        break;
    case kRcMessageSendRequest:
        SendParameters(channel);
        break;
    default:
        break;
    }
}

void TRacecontrolConnection::SendParameters(int channel)
{
    TChannel& c = m_channels[static_cast<size_t>(channel)];
    // Further requests are ignored until the ports are opened again.
    if (c.sent)
        return;
    c.sent = true;
    // DTR is held low for the whole frame and raised again after the last byte.
    c.line->SetDtr(false);
    for (int n = 0; n < kMaxSendBytes; ++n) {
        const int32_t v = m_library.RacecontrolNextSendByte(channel);
        // Any value outside 0..255 ends the frame.
        if (v < 0 || v > 0xFF)
            break;
        c.line->Write(static_cast<uint8_t>(v));
    }
    c.line->SetDtr(true);
}

void TRacecontrolConnection::FlushRacecontrolInput()
{
    // Polls kFlushPolls times to drain bytes already waiting, then drops every event flag they
    // raised; send requests read during the drain are still answered.
    for (int i = 0; i < kFlushPolls; ++i)
        PollRacecontrolPorts();
    for (auto& box : RacecontrolEventNew)
        box.fill(0);
}

bool TRacecontrolConnection::IsChannelOpen(int channel) const
{
    // A channel number out of range reports closed instead of indexing past m_channels.
    return channel >= 0 && channel < kRacecontrolChannels && m_channels[static_cast<size_t>(channel)].line != nullptr;
}

std::optional<int64_t> TRacecontrolConnection::MsToNextByte() const
{
    std::optional<int64_t> next;
    // The smallest wait among open lines that report one; nullopt when none does.
    for (const TChannel& channel : m_channels)
        if (channel.line)
            if (const auto ms = channel.line->MsToNextByte(); ms && (!next || *ms < *next))
                next = ms;
    return next;
}

bool TRacecontrolConnection::AnyEventNew() const
{
    // True as soon as any box has any input flagged.
    for (const auto& box : RacecontrolEventNew)
        for (uint8_t flag : box)
            if (flag)
                return true;
    return false;
}

} // namespace kv
