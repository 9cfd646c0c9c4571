// The Qt audio backend on a machine that may have no audio device (CI):
// beeps and wave files are taken without blocking or failing, a second
// wave takes the place of the first, a wave is read from its folder
// whatever the folder's name, and the backend goes away cleanly.
#include "platform/qt/QtAudioOutput.h"

#include <QElapsedTimer>
#include <QSoundEffect>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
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

// Wave files lie beside the data file, also in a folder whose name is
// Latin-1, no UTF-8 (as an old stick or share has it): Qt reads the file
// there.
TEST(QtAudioOutput, ReadsTheWaveFileItIsGivenWhateverTheFoldersName)
{
    TempDir dir;
    for (const std::string& folder : {dir.File("plain"), dir.File("Renn\xFC"
                                                                  "bung")}) {
        std::filesystem::create_directory(folder);
        WriteWave(folder + "/start.wav", 100);
        TQtAudioOutput audio;
        audio.PlayWave(folder + "/start.wav");
        const QList<QSoundEffect*> effects = audio.findChildren<QSoundEffect*>();
        ASSERT_EQ(effects.size(), 1);
        QSoundEffect* effect = effects.front();
        EXPECT_TRUE(QTest::qWaitFor(
            [effect] { return effect->status() == QSoundEffect::Ready || effect->status() == QSoundEffect::Error; },
            20000))
            << folder;
        EXPECT_EQ(effect->status(), QSoundEffect::Ready) << folder;
    }
}

} // namespace QtAudioOutputTest
} // namespace kv::test
