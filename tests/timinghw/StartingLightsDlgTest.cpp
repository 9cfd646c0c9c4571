// The starting-lights window: its pictures (own JPEG files found whatever
// their case, the built-in pair otherwise) and size, the sequence on a
// manual clock with its light signals on the simulated port bank and its
// sounds on the recording backend, and that it can't be closed meanwhile.
#include "timinghw/ui/TimingStartingLightsDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

#include "TimingHwFixture.h"
#include "core/BBuffer.h"
#include "core/FileRead.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/SafeFile.h"
#include "platform/RecordingAudioOutput.h"
#include "platform/SimulatedPortBank.h"
#include "support/FormLayout.h"
#include "support/ManualClock.h"
#include "support/RealInput.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"
#include "timinghw/PortAccess.h"
#include "timinghw/PortOutputQueue.h"
#include "timinghw/SoundOutput.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"
#include "timinghw/ui/StartingLightPictures.h"

namespace kv::test {
namespace StartingLightsDlgTest {

// The data register the light signals are written to; the sequence test keeps only writes to it.
constexpr uint16_t kData = 0x378;

class StartingLightsDlgTest : public TimingHwTest {
protected:
    // Initialisers follow member order: bank and audio need time's clock, queue needs ports and
    // time's base, and sound wraps audio; ports is pointed at the bank only in the body.
    StartingLightsDlgTest() : bank(time.clock), queue(ports, time.base), audio(time.clock), sound(&audio)
    {
        ports.Init(&bank);
        outputs.SetOutputQueue(&queue);
        sounds.InitDefault();
        // Lights 1 to 5 of sound pattern 1 beep through the speaker at pitch 100 × light, so each
        // recorded beep shows which light sounded.
        for (int light = 1; light <= 5; ++light) {
            TTimingSound& s = sounds.Item(1).Sound(SoundEvent::LightsOn, light);
            s.Mode = kSoundModeSpeaker;
            s.Pitch = 100 * light;
        }
    }

    // Each call destroys the previous dialog and prepares a new one with the temp directory as the
    // place its own pictures are looked for.
    TTimingStartingLightsDlg& Dialog(bool preview = false)
    {
        dlg = std::make_unique<TTimingStartingLightsDlg>(outputs, sounds, sound);
        dlg->Prepare(preview, dir.Path());
        return *dlg;
    }

    // The lights whose label currently shows the on picture, in ascending order.
    std::vector<int> LightsShownOn() const
    {
        std::vector<int> on;
        for (int light = 1; light <= 5; ++light)
            if (dlg->LightShowsOn(light))
                on.push_back(light);
        return on;
    }

    ManualTimeBase time;
    TSimulatedPortBank bank;
    TPortAccess ports;
    TPortOutputQueue queue;
    TAllTimingOutputConfigurations outputs;
    TTimingSoundPatterns sounds;
    TRecordingAudioOutput audio;
    TSoundOutput sound;
    TempDir dir;
    std::unique_ptr<TTimingStartingLightsDlg> dlg;
};

class StartingLightsLanguageTest : public StartingLightsDlgTest, public ::testing::WithParamInterface<int> {};

TEST_P(StartingLightsLanguageTest, OpensWithItsCaptionAndItsLightsInARow)
{
    UseLanguage(GetParam());
    TTimingStartingLightsDlg& d = Dialog(true);
    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.windowTitle().toStdString(), GMA().GetMessage("ManageTimingDlg", "StartProcedure"));
    const std::vector<std::string> faults = LayoutFaults(d);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    // Only with KV_SCREENSHOT_DIR set: light 2 is made to show on and the window is saved as a
    // picture for each language.
    if (const char* shots = std::getenv("KV_SCREENSHOT_DIR")) {
        d.Image2->setPixmap(QPixmap::fromImage(d.OnPicture()));
        d.grab().save(QDir(QString::fromLocal8Bit(shots))
                          .filePath(QStringLiteral("StartingLights-%1.png").arg(GetParam() == 0 ? "de" : "en")));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StartingLightsLanguageTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "German" : "English"; });

TEST_F(StartingLightsDlgTest, SizeAndPicturesFollowTheLightsAndTheFiles)
{
    struct Case {
        const char* name;
        int lights;
        std::vector<std::pair<std::string, QSize>> files;
        QSize picture;   // the size the lights take
        bool own;        // the files' pictures are used
    };
    const QSize builtIn(kStartingLightSize, kStartingLightSize);
    // Own pictures are used only when both files exist, whatever the case of their names, and have
    // equal sizes; otherwise the drawn built-in pair is used.
    const Case cases[] = {
        {"no files", 2, {}, builtIn, false},
        {"both, any case", 5, {{"slon.JPG", {40, 30}}, {"SLOFF.jpg", {40, 30}}}, {40, 30}, true},
        {"only the on picture", 3, {{"SLOn.jpg", {40, 30}}}, builtIn, false},
        {"sizes differ", 4, {{"SLOn.jpg", {40, 30}}, {"SLOff.jpg", {40, 31}}}, builtIn, false},
    };
    for (const Case& c : cases) {
        // The directory is emptied before each case so that files from the one before cannot leak
        // in.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            std::filesystem::remove(entry.path());
        for (const auto& [name, size] : c.files)
            ASSERT_TRUE(WriteTestJpeg(dir.File(name), size.width(), size.height(), 0xFF0000, 0x00FF00));
        KVGlobals().NumStartLights = static_cast<uint8_t>(c.lights);
        TTimingStartingLightsDlg& d = Dialog();
        // The width is the pictures plus a 4-pixel gap between each pair and 16 pixels of margin,
        // the height the picture plus 8: five 40 × 30 lights give 5 × 40 + 4 × 4 + 16 = 232 by 38.
        EXPECT_EQ(d.width(), c.lights * c.picture.width() + (c.lights - 1) * 4 + 16) << c.name;
        EXPECT_EQ(d.height(), c.picture.height() + 8) << c.name;
        EXPECT_EQ(d.OffPicture().size(), c.picture) << c.name;
        // The pictures are compared by content with the drawn pair to tell own files from the
        // built-in ones.
        EXPECT_EQ(d.OffPicture() == DrawnStartingLights().LightOff(), !c.own) << c.name;
        EXPECT_EQ(d.OnPicture() == DrawnStartingLights().LightOn(), !c.own) << c.name;
        QLabel* const images[] = {d.Image1, d.Image2, d.Image3, d.Image4, d.Image5};
        d.show();
        // Labels beyond the configured light count stay hidden.
        for (int light = 1; light <= 5; ++light)
            EXPECT_EQ(images[light - 1]->isVisible(), light <= c.lights) << c.name << " " << light;
        EXPECT_EQ(d.Image2->x(), d.Image1->x() + c.picture.width() + 4) << c.name;
        d.hide();
    }
}

TEST_F(StartingLightsDlgTest, SequenceOnAManualClock)
{
    // These settings count in seconds: 1 s before the first light, 2 s between lights, and a
    // lights-off wait of exactly 3 s, since min and max are equal.
    KVGlobals().NumStartLights = 3;
    KVGlobals().StartLightBefore = 1;
    KVGlobals().StartLightOn = 2;
    KVGlobals().StartLightOffMin = 3;
    KVGlobals().StartLightOffMax = 3;
    TTimingStartingLightsDlg& d = Dialog();
    std::vector<std::vector<int>> shownAtWaits;
    bool stayedOpen = true;
    // RunSequence calls this for each wait. It records the lit lights and tries to close the
    // window, then moves the clock by the wait, so the port and audio records carry the sequence's
    // times.
    d.RunSequence([&](int32_t ms) {
        shownAtWaits.push_back(LightsShownOn());
        // Neither the close box nor Esc ends the sequence.
        d.close();
        PressKey(&d, Qt::Key_Escape);
        stayedOpen = stayedOpen && d.isVisible();
        time.clock.Advance(ms);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(d.Finished());
    // Four waits: nothing lit before the first light, then one more light lit at each later wait,
    // the last being the lights-off wait.
    EXPECT_EQ(shownAtWaits, (std::vector<std::vector<int>>{{}, {1}, {1, 2}, {1, 2, 3}}));
    EXPECT_TRUE(LightsShownOn().empty());

    // Light n sets data bit n - 1 when it comes on; all are cleared at the start.
    std::vector<std::pair<int64_t, uint8_t>> dataWrites;
    for (const auto& w : bank.Writes())
        if (w.port == kData)
            dataWrites.emplace_back(w.atMs, w.value);
    // Lights come on at 1000, 3000 and 5000 ms, building 0x01, 0x03 and 0x07; at 8000 the bits are
    // cleared one write at a time, lowest first.
    EXPECT_EQ(dataWrites, (std::vector<std::pair<int64_t, uint8_t>>{
                              {1000, 0x01}, {3000, 0x03}, {5000, 0x07}, {8000, 0x06}, {8000, 0x04}, {8000, 0x00}}));
    using S = TRecordingAudioOutput::TSound;
    // One beep per light at its light-on time; the last figure is the pitch set in the fixture.
    EXPECT_EQ(audio.Beeps(), (std::vector<S>{{1000, 100, 100}, {3000, 100, 200}, {5000, 100, 300}}));

    // Once the sequence has finished, closing works.
    d.close();
    EXPECT_FALSE(d.isVisible());
}

// An own picture whose header claims 20000 x 20000 pixels (a few hundred
// bytes) and one that is no picture: the built-in lights are used; the
// preview says why, naming the file and the size, in the current language;
// a real start shows nothing and goes on.
TEST_F(StartingLightsDlgTest, RefusedPicturesFallBackAndThePreviewSaysWhy)
{
    ASSERT_TRUE(WriteTestJpeg(dir.File("SLOn.jpg"), 40, 30, 0xFF0000, 0x00FF00));
    std::vector<uint8_t> bytes = ReadFileBytes(dir.File("SLOn.jpg"));
    // Scans for the 0xFF 0xC0 marker; i + 8 < size keeps every patched byte in range, and 0x4E
    // 0x20 read high byte first is 20000 for both sides.
    for (size_t i = 0; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {  // frame header: height, width at +5, +7
            bytes[i + 5] = bytes[i + 7] = 0x4E;
            bytes[i + 6] = bytes[i + 8] = 0x20;
            break;
        }
    WriteFileBytes(dir.File("SLOn.jpg"), bytes);
    // Three bytes that are no JPEG.
    WriteFileBytes(dir.File("SLOff.jpg"), {'n', 'o', 't'});
    KVGlobals().NumStartLights = 2;
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        for (bool preview : {true, false}) {
            // A fresh responder on each pass collects only the messages this dialog shows.
            ScriptedResponder ui;
            TTimingStartingLightsDlg& d = Dialog(preview);
            EXPECT_TRUE(d.OnPicture() == DrawnStartingLights().LightOn());
            EXPECT_TRUE(d.OffPicture() == DrawnStartingLights().LightOff());
            // A real start falls back to the built-in pictures without showing a message.
            if (!preview) {
                EXPECT_TRUE(ui.Texts().empty());
                continue;
            }
            // The preview shows one warning per refused file: the on picture first, then the off
            // picture.
            ASSERT_EQ(ui.Texts().size(), 2u);
            EXPECT_EQ(ui.messages[0].kind, TMsgDlgType::Warning);
            EXPECT_NE(ui.Texts()[0].find(dir.File("SLOn.jpg")), std::string::npos) << ui.Texts()[0];
            EXPECT_NE(ui.Texts()[0].find("20000 x 20000"), std::string::npos) << ui.Texts()[0];
            EXPECT_NE(ui.Texts()[0].find(language == 0 ? "Bildpunkte" : "pixels"), std::string::npos);
            EXPECT_NE(ui.Texts()[1].find(dir.File("SLOff.jpg")), std::string::npos) << ui.Texts()[1];
            EXPECT_NE(ui.Texts()[1].find("JPEG"), std::string::npos) << ui.Texts()[1];
        }
    }
}

TEST_F(StartingLightsDlgTest, PreviewWaitLetsTheTimePassOnTheTimeBase)
{
    // The wait is measured on the time base, not by wall time.
    const auto wait = PreviewWait(time.base);
    // The manual clock moves only when told; here the window's events move it.
    QTimer::singleShot(0, [this] { time.clock.Advance(250); });
    const int64_t before = time.clock.MonotonicMs();
    wait(200);
    EXPECT_GE(time.clock.MonotonicMs() - before, 200);
}

} // namespace StartingLightsDlgTest
} // namespace kv::test
