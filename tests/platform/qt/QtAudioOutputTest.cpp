// The Qt audio backend on a machine that may have no audio device (CI):
// beeps and wave files are taken without blocking or failing, a second
// wave takes the place of the first, and the backend goes away cleanly.
#include "platform/qt/QtAudioOutput.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace kv::test {
namespace QtAudioOutputTest {

// A mono 16-bit wave file of `ms` milliseconds of silence at 8000 Hz.
void WriteWave(const std::string& path, int ms)
{
    const uint32_t samples = 8 * static_cast<uint32_t>(ms);
    const uint32_t data = samples * 2;
    std::vector<uint8_t> b;
    auto text = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&b](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    text("RIFF");
    u32(36 + data);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    text("data");
    u32(data);
    b.resize(b.size() + data, 0);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                static_cast<std::streamsize>(b.size()));
}

TEST(QtAudioOutput, TakesBeepsAndWavesWithoutWaiting)
{
    TempDir dir;
    WriteWave(dir.File("a.wav"), 300);
    WriteWave(dir.File("b.wav"), 300);
    QElapsedTimer timer;
    timer.start();
    {
        TQtAudioOutput audio;
        for (int job = 0; job < 12; ++job)
            audio.PlayBeeps({job % 2 ? 440 : 880, 1000, 5, 1000});
        audio.PlayWave(dir.File("a.wav"));
        audio.PlayWave(dir.File("b.wav"));
        audio.PlayWave(dir.File("a.wav"));
        QTest::qWait(50);
    }
    // Nearly two minutes of beeps were asked for; waiting for them would take
    // all of it, so a bound far above any loaded machine's start-up tells a
    // blocking player apart without timing the program.
    EXPECT_LT(timer.elapsed(), 30000);
}

} // namespace QtAudioOutputTest
} // namespace kv::test
