// Sound patterns: section 20 in its three widths and ".ksp" in its four
// versions on bytes written from the format description, the fix-ups of
// events 4 and 17, the list, and playing through a recording backend.
#include "timinghw/TimingSound.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TimingHwFixture.h"
#include "core/FileRead.h"
#include "support/ByteBuilder.h"
#include "core/BBuffer.h"
#include "core/Errors.h"
#include "platform/RecordingAudioOutput.h"
#include "support/ManualClock.h"
#include "support/ScriptedResponder.h"
#include "support/StreamBytes.h"
#include "support/TempDir.h"
#include "timinghw/SoundOutput.h"

namespace kv::test {
namespace TimingSoundTest {

using Bytes = std::vector<uint8_t>;
using TSound = TRecordingAudioOutput::TSound;

// A sound record told apart by n: mode n % 3, count n % 6, duration 10 n,
// pause 20 n, pitch 100 n, wave "s<n>.wav".
void Sound(ByteBuilder& b, int n)
{
    // Writes one record as the format lays it out: mode byte, count byte, then duration, pause and
    // pitch as integers and the wave name as a string; for n = 43 that is mode 1, count 1, 430,
    // 860, 4300 and "s43.wav".
    b.B(static_cast<uint8_t>(n % 3)).B(static_cast<uint8_t>(n % 6)).I(10 * n).I(20 * n).I(100 * n);
    b.S("s" + std::to_string(n) + ".wav");
}

TTimingSound SoundOf(int n)
{
    // The same values as Sound writes, held as a struct, so bytes and loaded patterns can be
    // compared.
    TTimingSound s;
    s.Mode = static_cast<uint8_t>(n % 3);
    s.Count = static_cast<uint8_t>(n % 6);
    s.Duration = 10 * n;
    s.Pause = 20 * n;
    s.Pitch = 100 * n;
    s.WaveFile = "s" + std::to_string(n) + ".wav";
    return s;
}

// Sound n of event e is numbered 10 e + n.
Bytes PatternBytes(const std::string& name, int settings, int sounds)
{
    // A pattern is its name, a byte with the number of settings, then settings times sounds
    // records; event 4 sound 8 carries the values of 48.
    ByteBuilder b;
    b.S(name).B(static_cast<uint8_t>(settings));
    for (int e = 1; e <= settings; ++e)
        for (int n = 1; n <= sounds; ++n)
            Sound(b, 10 * e + n);
    return b.V();
}

Bytes KspFile(const std::string& version, const Bytes& pattern)
{
    // A ".ksp" file is the version string followed by the pattern bytes.
    ByteBuilder b;
    b.S(version).Add(pattern);
    return b.V();
}

class TimingSoundTest : public TimingHwTest {
protected:
    TempDir dir;
    ScriptedResponder ui;
};

TEST_F(TimingSoundTest, PatternLayoutRoundTrips)
{
    TTimingSoundPattern p;
    // InitNew keeps only the first 20 characters of the name, so "A very long pattern name"
    // becomes "A very long pattern ".
    p.InitNew("A very long pattern name");
    EXPECT_EQ(p.Name, "A very long pattern ");
    for (int e = 1; e <= kSoundEventCount; ++e)
        for (int n = 1; n <= kSoundsPerSetting; ++n)
            p.Sound(e, n) = SoundOf(10 * e + n);
    // Every event and sound slot is set, so the saved bytes must match 17 settings of 8 records
    // each.
    const Bytes expected = PatternBytes("A very long pattern ", 17, 8);
    EXPECT_EQ(Written([&p](TBBuffer& b) { p.SaveToBuffer(b); }), expected);

    TBBuffer b;
    b.OpenReadMemory(expected);
    TTimingSoundPattern read;
    read.LoadFromBuffer(b);
    // AtEnd shows the load consumed exactly the bytes the save produced.
    EXPECT_TRUE(b.AtEnd());
    EXPECT_EQ(read, p);
}

TEST_F(TimingSoundTest, SectionInItsThreeWidths)
{
    struct Case {
        int sounds;
    };
    const Case cases[] = {{8}, {5}, {4}};
    for (const Case& c : cases) {
        ByteBuilder section;
        // A section is a count byte, a current-index byte, then the patterns; the index 5 lies
        // above the count 2.
        section.B(2).B(5).Add(PatternBytes("One", 17, c.sounds)).Add(PatternBytes("Two", 17, c.sounds));
        TBBuffer b;
        b.OpenReadMemory(section.V());
        TTimingSoundPatterns list;
        // The second argument tells the load how many records each setting holds.
        list.LoadFromBuffer(b, c.sounds);
        EXPECT_TRUE(b.AtEnd()) << c.sounds;
        ASSERT_EQ(list.GetCount(), 2);
        // The current index is capped to the count.
        EXPECT_EQ(list.GetCurrentIndex(), 2);
        EXPECT_EQ(list.Item(2).Name, "Two");
        for (int e = 1; e <= kSoundEventCount; ++e) {
            for (int n = 1; n <= std::min(c.sounds, 5); ++n) {
                // With 4 sounds, sound 5 repeats sound 4.
                const int from = n == 5 && c.sounds == 4 ? 4 : n;
                EXPECT_EQ(list.Item(1).Sound(e, n), SoundOf(10 * e + from)) << c.sounds << " " << e << " " << n;
            }
            // Slots beyond the width stay default: 6 to 8 for widths 5 and 4, while for width 8
            // the loop starts at 9 and checks nothing.
            for (int n = c.sounds == 8 ? 9 : 6; n <= 8; ++n)
                EXPECT_EQ(list.Item(1).Sound(e, n), TTimingSound{}) << c.sounds;
        }
    }
}

TEST_F(TimingSoundTest, SectionLoadKeepsTheListUsable)
{
    struct Case {
        Bytes section;
        int count;
        int current;
        const char* first;
    };
    ByteBuilder none;
    // Count 0 and index 0: the list falls back to one pattern with the name given to the
    // constructor, at index 1.
    none.B(0).B(0);
    ByteBuilder five;
    // Five patterns with index 0: all five are read so the buffer ends, but only four are kept and
    // the index becomes 1.
    five.B(5).B(0);
    for (int i = 1; i <= 5; ++i)
        five.Add(PatternBytes("P" + std::to_string(i), 17, 8));
    // A pattern with 18 settings: the last is read past; one with 16: event 17 keeps its defaults.
    ByteBuilder odd;
    // Count 2, current index 1.
    odd.B(2).B(1).Add(PatternBytes("Long", 18, 8)).Add(PatternBytes("Short", 16, 8));
    const Case cases[] = {{none.V(), 1, 1, "Standard"}, {five.V(), 4, 1, "P1"}, {odd.V(), 2, 1, "Long"}};
    for (const Case& c : cases) {
        TBBuffer b;
        b.OpenReadMemory(c.section);
        // The constructor's name is used for the pattern made when the section holds none.
        TTimingSoundPatterns list("Standard");
        list.LoadFromBuffer(b);
        EXPECT_TRUE(b.AtEnd()) << c.first;
        EXPECT_EQ(list.GetCount(), c.count) << c.first;
        EXPECT_EQ(list.GetCurrentIndex(), c.current) << c.first;
        EXPECT_EQ(list.Item(1).Name, c.first);
    }
    TBBuffer b;
    b.OpenReadMemory(odd.V());
    TTimingSoundPatterns list;
    list.LoadFromBuffer(b);
    // "Long" keeps event 17 sound 8 (178); "Short" has event 16 (161), but its event 17 stays
    // default.
    EXPECT_EQ(list.Item(1).Sound(17, 8), SoundOf(178));
    EXPECT_EQ(list.Item(2).Sound(16, 1), SoundOf(161));
    EXPECT_EQ(list.Item(2).Sound(17, 1), TTimingSound{});
}

TEST_F(TimingSoundTest, KspVersionsAndTheirFixUps)
{
    const Bytes current = PatternBytes("Club", 17, 8);
    const Bytes four = PatternBytes("Club", 17, 4);
    const Bytes sixteen = PatternBytes("Club", 16, 4);
    // Versions "010003" hold 17 settings of 8 sounds, "010002" and "010001" 17 of 4, and "010000"
    // 16 of 4.
    WriteFixtureFile(dir.File("v3.ksp"), KspFile("010003", current));
    WriteFixtureFile(dir.File("v2.ksp"), KspFile("010002", four));
    WriteFixtureFile(dir.File("v1.ksp"), KspFile("010001", four));
    WriteFixtureFile(dir.File("v0.ksp"), KspFile("010000", sixteen));

    TTimingSoundPattern p;
    // The same object is imported into each time; every import replaces all of it, so sounds 6 to
    // 8 left from version 3 read back as defaults after version 2.
    ASSERT_TRUE(p.ImportFromFile(dir.File("v3.ksp")));
    EXPECT_EQ(p.Name, "Club");
    EXPECT_EQ(p.Sound(4, 8), SoundOf(48));

    ASSERT_TRUE(p.ImportFromFile(dir.File("v2.ksp")));
    for (int e = 1; e <= kSoundEventCount; ++e) {
        // Width 4 fills sound 5 from sound 4.
        EXPECT_EQ(p.Sound(e, 5), p.Sound(e, 4));
        for (int n = 6; n <= 8; ++n)
            EXPECT_EQ(p.Sound(e, n), TTimingSound{});
    }
    EXPECT_EQ(p.Sound(4, 3), SoundOf(43));

    // Split times: sound 3 := 1, 4 := 2, then 5 := the new 4.
    ASSERT_TRUE(p.ImportFromFile(dir.File("v1.ksp")));
    EXPECT_EQ(p.Sound(4, 3), SoundOf(41));
    EXPECT_EQ(p.Sound(4, 4), SoundOf(42));
    EXPECT_EQ(p.Sound(4, 5), SoundOf(42));
    // Only event 4 is shifted; event 3 keeps sound 3 as 33.
    EXPECT_EQ(p.Sound(3, 3), SoundOf(33));
    EXPECT_EQ(p.Sound(17, 1), SoundOf(171));

    // As "010001", and the last-lap event at its defaults.
    ASSERT_TRUE(p.ImportFromFile(dir.File("v0.ksp")));
    EXPECT_EQ(p.Sound(4, 5), SoundOf(42));
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(p.Sound(17, n), TTimingSound{});
    EXPECT_EQ(p.Sound(16, 2), SoundOf(162));
    // No import of a known version raises a message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(TimingSoundTest, KspExportAndRefusedFiles)
{
    TTimingSoundPattern p;
    p.InitNew("Club");
    p.Sound(9, 1) = SoundOf(91);
    p.ExportToFile(dir.File("Club.KSP"));
    // Export writes the current version "010003" followed by exactly the SaveToBuffer bytes.
    EXPECT_EQ(ReadFileBytes(dir.File("Club.KSP")), KspFile("010003", Written([&p](TBBuffer& b) {
                                                              p.SaveToBuffer(b);
                                                          })));
    TTimingSoundPattern read;
    ASSERT_TRUE(read.ImportFromFile(dir.File("Club.KSP")));
    EXPECT_EQ(read, p);

    Bytes cut = KspFile("010003", PatternBytes("Cut", 17, 8));
    // Three bytes short, so the last wave name cannot be read completely.
    cut.resize(cut.size() - 3);
    WriteFixtureFile(dir.File("cut.ksp"), cut);
    // An unknown version, an empty file and a missing file are refused the same way as a cut one.
    WriteFixtureFile(dir.File("foreign.ksp"), KspFile("010004", PatternBytes("X", 17, 8)));
    WriteFixtureFile(dir.File("empty.ksp"), {});
    for (const char* name : {"cut.ksp", "foreign.ksp", "empty.ksp", "missing.ksp"}) {
        ui.Clear();
        EXPECT_FALSE(read.ImportFromFile(dir.File(name))) << name;
        // A refused import leaves the previous contents and shows a single "Unknown file format!"
        // message.
        EXPECT_EQ(read, p) << name;
        ASSERT_EQ(ui.messages.size(), 1u) << name;
        EXPECT_EQ(ui.messages[0].text, "Unknown file format!");
    }
    // Export does not create folders; writing into a missing one throws EInOutError.
    EXPECT_THROW(p.ExportToFile(dir.File("missing/folder.ksp")), EInOutError);
}

TEST_F(TimingSoundTest, TypedBeepValuesAreStoredWithinTheEditorsRangesOnly)
{
    struct Case {
        int64_t typed;
        int32_t duration;   // duration and pause share their range
        int32_t pitch;
    };
    // The cases run one after another on the same sound, and a refused value leaves the one
    // before: duration and pause accept 10 to 1000 and pitch 50 to 15000, so typing 49 stores a
    // duration of 49 but keeps pitch 1001 from the case before.
    const Case cases[] = {
        {9, 100, 1500},     {10, 10, 1500},     {1000, 1000, 1000}, {1001, 1000, 1001},
        {49, 49, 1001},     {50, 50, 50},       {15000, 50, 15000}, {15001, 50, 15000},
        {-10, 50, 15000},   {100000000000, 50, 15000},
    };
    TTimingSound sound;
    for (const Case& c : cases) {
        // The typed value is 64 bits wide, so 100000000000, beyond 32 bits, is refused too.
        TTimingSoundEntry e;
        e.Duration = c.typed;
        e.Pause = c.typed;
        e.Pitch = c.typed;
        e.WaveFile = "w.wav";
        StoreSound(sound, e);
        EXPECT_EQ(sound.Duration, c.duration) << c.typed;
        EXPECT_EQ(sound.Pause, c.duration) << c.typed;
        EXPECT_EQ(sound.Pitch, c.pitch) << c.typed;
    }
    // Mode and count only when given; the wave file always.
    StoreSound(sound, TTimingSoundEntry{});
    EXPECT_EQ(sound, (TTimingSound{kSoundModeNone, 1, 50, 50, 15000, ""}));
    // Mode and count are stored when given; absent numbers keep their values.
    StoreSound(sound, TTimingSoundEntry{kSoundModeWave, 4, std::nullopt, std::nullopt, std::nullopt, "x.wav"});
    EXPECT_EQ(sound, (TTimingSound{kSoundModeWave, 4, 50, 50, 15000, "x.wav"}));
}

TEST_F(TimingSoundTest, SoundsOfMissingWaveFilesAreSwitchedOff)
{
    WriteFixtureFile(dir.File("Here.WAV"), {1});
    TTimingSoundPattern p;
    p.InitNew("P");
    const auto wave = [](const char* file) { return TTimingSound{kSoundModeWave, 1, 100, 100, 1500, file}; };
    // "here.wav" matches "Here.WAV" regardless of case, so it stays.
    p.Sound(SoundEvent::LightsOn, 1) = wave("here.wav");
    p.Sound(SoundEvent::SF, 8) = wave("gone.wav");
    // A speaker sound keeps its settings although its wave file is absent; only wave-mode sounds
    // are checked.
    p.Sound(SoundEvent::LastLap, 3) = TTimingSound{kSoundModeSpeaker, 1, 100, 100, 1500, "gone.wav"};
    TTimingSoundPattern expected = p;
    expected.Sound(SoundEvent::SF, 8) = TTimingSound{kSoundModeNone, 1, 100, 100, 1500, ""};
    // True when a sound was switched off; the second pass finds nothing to change and returns
    // false.
    EXPECT_TRUE(SwitchOffMissingWaves(p, dir.Path()));
    EXPECT_EQ(p, expected);
    EXPECT_FALSE(SwitchOffMissingWaves(p, dir.Path()));
    EXPECT_EQ(p, expected);
}

TEST_F(TimingSoundTest, ListOperations)
{
    TTimingSoundPatterns list("Default");
    // A named but empty list has count 0 and index 0 until InitDefault.
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurrentIndex(), 0);
    list.InitDefault();
    list.Add("Two");
    list.Add("Three");
    list.Add("Four");
    // The fourth Add is ignored: the list holds four patterns at most.
    list.Add("Five");
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    list.Item(3).Sound(2, 1) = SoundOf(22);
    // CopyPattern(1, 3) copies pattern 3's sounds into pattern 1, which keeps its own name.
    list.CopyPattern(1, 3);
    EXPECT_EQ(list.Item(1).Name, "Default");
    EXPECT_EQ(list.Item(1).Sound(2, 1), SoundOf(22));
    EXPECT_TRUE(list.HasSound(1, 2, 1));
    EXPECT_FALSE(list.HasSound(2, 2, 1));
    // A pattern index outside the list gives false, while an event number outside the range throws
    // ERangeError.
    EXPECT_FALSE(list.HasSound(5, 2, 1));
    // Deleting pattern 1 moves the others down, leaving three.
    list.Delete(1);
    std::vector<std::string> names;
    list.GetNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Two", "Three", "Four"}));
    EXPECT_THROW(list.Delete(4), ERangeError);
    EXPECT_THROW(list.HasSound(1, 18, 1), ERangeError);
}

class PlayingTest : public TimingSoundTest {
protected:
    // clock, audio and output are declared in that order, which the initializer list relies on:
    // the backend records against the clock, and the output plays through it from the temporary
    // folder.
    PlayingTest() : audio(clock), output(&audio, dir.Path())
    {
        patterns.InitDefault();
    }

    TTimingSound& Sound(int event, int index) { return patterns.Item(1).Sound(event, index); }

    ManualClock clock;
    TRecordingAudioOutput audio;
    TSoundOutput output;
    TTimingSoundPatterns patterns;
};

TEST_F(PlayingTest, BeepsPlayCountTonesWithPausesBetween)
{
    TTimingSound& s = Sound(SoundEvent::SF, 3);
    s.Mode = kSoundModeSpeaker;
    s.Count = 3;
    s.Duration = 100;
    s.Pause = 200;
    s.Pitch = 880;
    // Each recorded entry is start, length and pitch: starting at 50, tones of 100 at 880
    // alternate with silent pauses of 200, and the third tone ends at 750 with no pause after it.
    clock.Advance(50);
    PlayPatternSound(patterns, 1, SoundEvent::SF, 3, output);
    EXPECT_EQ(audio.Beeps(), (std::vector<TSound>{{50, 100, 880}, {150, 200, 0}, {350, 100, 880},
                                                  {450, 200, 0}, {650, 100, 880}}));
    audio.Clear();
    // Count 0 plays nothing.
    s.Count = 0;
    PlayPatternSound(patterns, 1, SoundEvent::SF, 3, output);
    EXPECT_TRUE(audio.Requests().empty());

    s.Count = 1;
    // With sound output switched off globally, nothing is requested even for count 1.
    KVGlobals().SoundOutput = false;
    PlayPatternSound(patterns, 1, SoundEvent::SF, 3, output);
    EXPECT_TRUE(audio.Requests().empty());
}

TEST_F(PlayingTest, BeepsFromAFileArePlayedWithinTheEditorsRanges)
{
    struct Case {
        int32_t pitch;
        int32_t duration;
        int32_t pause;
        uint8_t count;
        TBeepJob job;
    };
    // Out-of-range values from a file are clamped when played, while typed ones are refused: pitch
    // 0 or -7 becomes 50 and 20000 becomes 15000, duration and pause are held to 10 to 1000, and
    // count 200 becomes 5.
    const Case cases[] = {
        // job: pitch, duration, count, pause
        {0, 100, 100, 1, {50, 100, 1, 100}},
        {-7, 0, -1, 2, {50, 10, 2, 10}},
        {20000, 5000, 70000, 200, {15000, 1000, 5, 1000}},
    };
    TTimingSound& s = Sound(SoundEvent::Start, 1);
    s.Mode = kSoundModeSpeaker;
    for (const Case& c : cases) {
        audio.Clear();
        s.Pitch = c.pitch;
        s.Duration = c.duration;
        s.Pause = c.pause;
        s.Count = c.count;
        PlayPatternSound(patterns, 1, SoundEvent::Start, 1, output);
        // Each play makes exactly one request carrying the whole beep job.
        ASSERT_EQ(audio.Requests().size(), 1u) << c.pitch;
        EXPECT_EQ(audio.Requests()[0].beeps, c.job) << c.pitch;
    }
}

TEST_F(PlayingTest, WaveFilesAreFoundWhateverTheirCase)
{
    WriteFixtureFile(dir.File("GO.WAV"), {1, 2, 3});
    TTimingSound& s = Sound(SoundEvent::LightsOn, 2);
    s.Mode = kSoundModeWave;
    s.WaveFile = "go.wav";
    PlayPatternSound(patterns, 1, SoundEvent::LightsOn, 2, output);
    ASSERT_EQ(audio.Requests().size(), 1u);
    // The request names the file as found on disk, "GO.WAV", inside the folder.
    EXPECT_EQ(audio.Requests()[0].wave, dir.File("GO.WAV"));

    // A missing file, or a name that leaves the folder, stays silent.
    audio.Clear();
    // A missing file, a name that climbs out of the folder and an empty name make no request.
    for (const char* name : {"gone.wav", "../GO.WAV", ""}) {
        s.WaveFile = name;
        PlayPatternSound(patterns, 1, SoundEvent::LightsOn, 2, output);
    }
    // A pattern outside the list plays nothing.
    s.WaveFile = "go.wav";
    // Index 2 of a one-pattern list, and any index of an empty list, make no request.
    PlayPatternSound(patterns, 2, SoundEvent::LightsOn, 2, output);
    PlayPatternSound(TTimingSoundPatterns{}, 1, SoundEvent::LightsOn, 2, output);
    EXPECT_TRUE(audio.Requests().empty());
}

} // namespace TimingSoundTest
} // namespace kv::test
