/*
 * Simulates Racecontrol boxes on COM ports in the same process. Each box keeps a time-sorted
 * script, turns due steps into encoded frames in an output queue whenever the host reads, and
 * repeats the script when a period is set. Time counts driven milliseconds, the clock less the
 * time without power, so the script freezes while the power is off. Frame stamps still follow the
 * box's full clock. Opening a line resets the queue and skips steps already past.
 */
#include "platform/SimulatedRacecontrolBox.h"

#include <algorithm>

#include "core/Clock.h"

namespace kv {

namespace {

// The demonstration boxes: a lap on every input every few seconds, the
// boxes and inputs a little apart; a car stays on a sensor for a moment
// and, every few laps, for a refuel stop.
constexpr int64_t kDemoRequestMs = 100;
constexpr int64_t kDemoFirstEventMs = 2000;
constexpr int64_t kDemoInputStepMs = 700;
constexpr int64_t kDemoBoxStepMs = 170;
constexpr int64_t kDemoLapMs = 6000;
constexpr int64_t kDemoOnSensorMs = 40;
constexpr int kDemoLapsPerStop = 4;
constexpr int64_t kDemoStopMs = 3000;

class TSimulatedLine final : public ISerialLine {
public:
    // Making a line calls Connect, so every Open drops the box's unread bytes, even for a box
    // shared by several COM numbers.
    explicit TSimulatedLine(TSimulatedRacecontrolBox& box) : m_box(box) { m_box.Connect(); }
    std::optional<uint8_t> ReadByte() override { return m_box.NextByte(); }
    std::optional<int64_t> MsToNextByte() const override { return m_box.MsToNextByte(); }
    void Write(uint8_t byte) override { m_box.Receive(byte); }
    void SetDtr(bool on) override { m_box.SetDtr(on); }

private:
    TSimulatedRacecontrolBox& m_box;
};

} // namespace

TSimulatedRacecontrolBox::TSimulatedRacecontrolBox(int box, const IClock& clock, uint32_t firstStamp)
    : m_box(box), m_clock(clock), m_originMs(clock.MonotonicMs()), m_firstStamp(firstStamp)
{
}

void TSimulatedRacecontrolBox::Script(int64_t atMs, uint8_t type, int input)
{
    const auto at = std::upper_bound(m_steps.begin(), m_steps.end(), atMs,
                                     [](int64_t t, const TStep& s) { return t < s.atMs; });
    m_steps.insert(at, {atMs, type, input});
}

void TSimulatedRacecontrolBox::SendRaw(const std::vector<uint8_t>& bytes)
{
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
}

uint32_t TSimulatedRacecontrolBox::StampAt(int64_t atMs) const
{
    // Multiplying before dividing by 5 keeps fractions of a tick; the uint32_t cast wraps the
    // count modulo 2^32.
    return m_firstStamp + static_cast<uint32_t>(static_cast<uint64_t>(atMs * kTicksPer5Ms / 5));
}

int64_t TSimulatedRacecontrolBox::NowMs() const
{
    return m_clock.MonotonicMs() - m_originMs;
}

int64_t TSimulatedRacecontrolBox::StepTime(size_t index, int64_t cycle) const
{
    // Without repeat m_cycle stays 0, so a step's time is its script time.
    return cycle * m_periodMs + m_steps[index].atMs;
}

int64_t TSimulatedRacecontrolBox::PowerOffMs() const
{
    return m_pausedMs + (m_offSinceMs ? NowMs() - *m_offSinceMs : 0);
}

int64_t TSimulatedRacecontrolBox::DrivenMs() const
{
    return NowMs() - PowerOffMs();
}

void TSimulatedRacecontrolBox::SetPower(bool on)
{
    if (on == PowerOn())
        return;
    if (on) {
        // Turning the power back on folds the finished off stretch into m_pausedMs.
        m_pausedMs += NowMs() - *m_offSinceMs;
        m_offSinceMs.reset();
    } else {
        // What was due before the power went has happened.
        RunScript();
        m_offSinceMs = NowMs();
    }
}

std::optional<int64_t> TSimulatedRacecontrolBox::MsToNextByte() const
{
    if (!m_out.empty())
        return 0;
    if (!PowerOn() || m_next >= m_steps.size())
        return std::nullopt;
    // Queued bytes are ready at once even with the power off. Otherwise the wait is the next
    // step's driven time less the driven time now, never negative.
    return std::max<int64_t>(0, StepTime(m_next, m_cycle) - DrivenMs());
}

void TSimulatedRacecontrolBox::RunScript()
{
    const int64_t now = DrivenMs();
    while (m_next < m_steps.size() && StepTime(m_next, m_cycle) <= now) {
        const TStep& s = m_steps[m_next];
        // The box stamps with its own clock, which ran on while the cars stood.
        const auto frame =
            EncodeBoxFrame(s.type, m_box, s.input, StampAt(StepTime(m_next, m_cycle) + m_pausedMs));
        m_out.insert(m_out.end(), frame.begin(), frame.end());
        // After the last step a repeating script starts its next cycle; a single run leaves m_next
        // at the end and stops.
        if (++m_next == m_steps.size() && m_periodMs > 0) {
            m_next = 0;
            ++m_cycle;
        }
    }
}

void TSimulatedRacecontrolBox::Connect()
{
    m_out.clear();
    const int64_t now = DrivenMs();
    if (m_periodMs > 0)
        m_cycle = std::max<int64_t>(0, now / m_periodMs);
    m_next = 0;
    // Steps before now are skipped; a step due exactly now is still sent.
    while (m_next < m_steps.size() && StepTime(m_next, m_cycle) < now)
        ++m_next;
    if (m_next == m_steps.size() && m_periodMs > 0) {
        m_next = 0;
        ++m_cycle;
    }
}

std::optional<uint8_t> TSimulatedRacecontrolBox::NextByte()
{
    RunScript();
    if (m_out.empty())
        return std::nullopt;
    const uint8_t b = m_out.front();
    m_out.pop_front();
    return b;
}

std::vector<uint8_t> TSimulatedRacecontrolBox::TakeBytes()
{
    RunScript();
    std::vector<uint8_t> bytes(m_out.begin(), m_out.end());
    m_out.clear();
    return bytes;
}

void TSimulatedRacecontrolBox::Receive(uint8_t byte)
{
    m_received.push_back(byte);
    // Every byte is kept; the decoder returns a frame only once one is complete.
    if (const auto p = m_decoder.Feed(byte))
        m_parameters.push_back(*p);
}

std::string TSimulatedSerialPorts::DeviceOf(int com) const
{
    const auto it = m_boxes.find(com);
    if (it == m_boxes.end())
        return {};
    return "simulated box " + std::to_string(it->second->Box());
}

std::unique_ptr<ISerialLine> TSimulatedSerialPorts::Open(int com)
{
    const auto it = m_boxes.find(com);
    if (it == m_boxes.end())
        return nullptr;
    ++m_opens;
    return std::make_unique<TSimulatedLine>(*it->second);
}

TDemoRacecontrolBoxes::TDemoRacecontrolBoxes(const IClock& clock)
{
    for (int box = 0; box < 4; ++box) {
        auto b = std::make_unique<TSimulatedRacecontrolBox>(box, clock);
        b->Script(kDemoRequestMs, kRcMessageSendRequest);
        for (int lap = 0; lap < kDemoLapsPerStop; ++lap)
            for (int input = 0; input < 4; ++input) {
                // For box 1, lap 0, input 2: 2000 + 0 + 1400 + 170 = 3570 ms, cleared 40 ms later
                // at 3610.
                const int64_t at = kDemoFirstEventMs + lap * kDemoLapMs + input * kDemoInputStepMs + box * kDemoBoxStepMs;
                // A box withdraws an event when the car has left the sensor;
                // on the last lap of a round the car stops there first.
                const bool stop = lap == kDemoLapsPerStop - 1;
                b->Script(at, kRcMessageEvent, input);
                b->Script(at + (stop ? kDemoStopMs : kDemoOnSensorMs), kRcMessageClear, input);
            }
        // Four laps of 6000 ms plus the 3000 ms stop: the script repeats every 27000 ms.
        b->SetRepeat(kDemoLapsPerStop * kDemoLapMs + kDemoStopMs);
        // Box indexes 0..3 sit on COM 1..4.
        m_ports.Attach(box + 1, b.get());
        m_boxes.push_back(std::move(b));
    }
}

void TDemoRacecontrolBoxes::SetTrackPower(bool on)
{
    for (const auto& box : m_boxes)
        box->SetPower(on);
}

} // namespace kv
