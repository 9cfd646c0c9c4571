// The Qt audio backend on a machine that may have no audio device (CI):
// beeps and wave files are taken without blocking or failing, a second
// wave takes the place of the first, a wave is read from its folder
// whatever the folder's name, a FIFO at a wave's name never holds the
// program up, and the backend goes away cleanly.
#include "platform/qt/QtAudioOutput.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSoundEffect>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/ui/QtFileNames.h"
#include "support/Fifo.h"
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

// Whether one of the backend's waves has `status`.
bool AnyWave(const TQtAudioOutput& audio, QSoundEffect::Status status)
{
    for (const QSoundEffect* effect : audio.findChildren<QSoundEffect*>())
        if (effect->status() == status)
            return true;
    return false;
}

// Runs `call` on a thread of its own; false when it was still waiting after
// 20 s, far beyond any machine's open of a file (a hang guard, not a
// timing). A call waiting in its open of the FIFO at `fifo` is then let go
// by writers that come and go, so the test ends.
bool ReturnsWithoutWaiting(const std::string& fifo, const std::function<void()>& call)
{
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) {
        done.get();
        return true;
    }
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    done.get();
    return false;
}

// The sound found a regular file, and a FIFO without a writer is put at
// its name before the wave is taken, or after it was taken and before Qt
// reads it: neither waits. A FIFO there before is refused; the file taken
// is the one Qt reads, whatever comes to stand at the name later. In a
// plain folder and in one whose name is Latin-1, which Qt can't name.
TEST(QtAudioOutput, AWaveIsTakenWithoutWaitingAndReadAsTaken)
{
    TempDir dir;
    for (const std::string& folderName : {std::string("plain"), std::string("Renn\xFC"
                                                                             "bung")}) {
        for (const bool fifoBefore : {true, false}) {
            const std::string folder = dir.File(folderName) + (fifoBefore ? "-before" : "-after");
            std::filesystem::create_directory(folder);
            const std::string wave = folder + "/start.wav";
            std::ofstream(wave) << "the file taken";
            MakeFifo(folder + "/swap");
            if (fifoBefore)
                std::filesystem::rename(folder + "/swap", wave);
            QString name;
            QByteArray read;
            EXPECT_TRUE(ReturnsWithoutWaiting(wave, [&] {
                const TQtReadableFile file(wave);
                if (!fifoBefore)
                    std::filesystem::rename(folder + "/swap", wave);
                name = file.Name();
                QFile qt(name);
                if (!name.isEmpty() && qt.open(QIODevice::ReadOnly))
                    read = qt.readAll();
            })) << folder << ": the FIFO was waited for";
            if (fifoBefore)
                EXPECT_TRUE(name.isEmpty()) << folder;
            else
                EXPECT_EQ(read, "the file taken") << folder;
        }
    }
}

// A wave file that is gone or no file by the time its sound is played
// plays nothing, and is looked at again the next time: once a wave stands
// there, it plays.
TEST(QtAudioOutput, AWaveThatCouldNotBeTakenIsLookedAtAgain)
{
    struct TCase {
        const char* What;
        void (*Put)(const std::string& path);
    };
    const TCase cases[] = {
        {"gone", [](const std::string&) {}},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
    };
    TempDir dir;
    for (const TCase& c : cases) {
        const std::string wave = dir.File("start.wav");
        std::filesystem::remove_all(wave);
        c.Put(wave);
        TQtAudioOutput audio;
        audio.PlayWave(wave);
        EXPECT_TRUE(QTest::qWaitFor([&audio] { return !AnyWave(audio, QSoundEffect::Loading); }, 20000))
            << c.What;
        EXPECT_FALSE(AnyWave(audio, QSoundEffect::Ready)) << c.What;

        std::filesystem::remove_all(wave);
        WriteWave(wave, 100);
        audio.PlayWave(wave);
        EXPECT_TRUE(QTest::qWaitFor([&audio] { return AnyWave(audio, QSoundEffect::Ready); }, 20000)) << c.What;
    }
}

} // namespace QtAudioOutputTest
} // namespace kv::test
