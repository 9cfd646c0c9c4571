#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "timinghw/NamedItemList.h"

namespace kv {

class TBBuffer;

// The sounds that announce timing events: for each of 17 events up to 8
// sounds (one per lane, or per light for the starting lights), in up to 4
// named patterns, one current.
//
// Sound record in files: Mode, Count (bytes), Duration, Pause, Pitch (i32),
// wave file name (string, at most 64 characters). A pattern is its name,
// a setting count (17 written), then that many settings of 8 records each
// (older layouts: 5 or 4 records per setting).

constexpr int kSoundEventCount = 17;
constexpr int kSoundsPerSetting = 8;
// Sounds per setting in the older stored forms.
constexpr int kSoundsPerSetting5 = 5;
constexpr int kSoundsPerSetting4 = 4;
constexpr int kMaxSoundPatterns = 4;
constexpr size_t kSoundPatternNameLength = 20;
constexpr size_t kWaveFileNameLength = 64;

// The ranges a beep is played within (those of the sound editor), so a
// value from a file never stalls the sound or divides by zero.
constexpr int32_t kMinBeepPitch = 50;
constexpr int32_t kMaxBeepPitch = 15000;
constexpr int32_t kMinBeepMs = 10;
constexpr int32_t kMaxBeepMs = 1000;
constexpr int32_t kMaxBeepCount = 5;

// Modes of a sound.
constexpr uint8_t kSoundModeNone = 0;
constexpr uint8_t kSoundModeSpeaker = 1;   // beeps
constexpr uint8_t kSoundModeWave = 2;      // a wave file in the program folder

// The events, by number; the index of a sound is the lane, the light
// (lights on), or always 1 (start, race end, end of penalty).
namespace SoundEvent {
constexpr int LightsOn = 1;
constexpr int Start = 2;
constexpr int SF = 3;
constexpr int SplitTime = 4;
constexpr int PersBest = 5;
constexpr int FastLap = 6;
constexpr int LapRecord = 7;
constexpr int LaneEnd = 8;
constexpr int RaceEnd = 9;
constexpr int JumpStart = 10;
constexpr int EndJumpStartPenalty = 11;
constexpr int RefuelStart = 12;
constexpr int RefuelEnd = 13;
constexpr int LowFuelWarning = 14;
constexpr int OutOfFuel = 15;
constexpr int EndOutOfFuelPenalty = 16;
constexpr int LastLap = 17;
} // namespace SoundEvent

// The caption of event 1..17 in the current language ("Starting lights on", ...).
std::string SoundEventCaption(int event);

// The ".ksp" file: a version string, then one pattern.
constexpr const char* kSoundPatternFileVersion = "010003";
constexpr const char* kSoundPatternFileVersion2 = "010002";   // 4 sounds per setting
constexpr const char* kSoundPatternFileVersion1 = "010001";   // as 2; split sounds fixed up
constexpr const char* kSoundPatternFileVersion0 = "010000";   // as 1; last-lap sounds reset

// What the sound editor hands over for one sound: each value the user set,
// nullopt for one left as it was. Numbers come as typed.
struct TTimingSoundEntry {
    std::optional<uint8_t> Mode;
    std::optional<uint8_t> Count;
    std::optional<int64_t> Duration;
    std::optional<int64_t> Pause;
    std::optional<int64_t> Pitch;
    std::string WaveFile;
};

struct TTimingSound {
    uint8_t Mode = kSoundModeNone;
    uint8_t Count = 1;        // beeps
    int32_t Duration = 100;   // ms per beep
    int32_t Pause = 100;      // ms between two beeps
    int32_t Pitch = 1500;     // Hz
    std::string WaveFile;     // a bare name

    void SetDefaults() { *this = TTimingSound{}; }
    bool IsActive() const { return Mode != kSoundModeNone; }
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);

    bool operator==(const TTimingSound&) const = default;
};

// The sounds of one event, index 1..8.
class TTimingSoundSetting {
public:
    void InitDefaults();
    const TTimingSound& Sound(int index) const;
    TTimingSound& Sound(int index);
    bool IsActive(int index) const { return Sound(index).IsActive(); }

    void SaveToBuffer(TBBuffer& b) const;
    // Reads `storedSounds` sounds (8, 5 or 4); the others get the defaults,
    // except that sound 5 repeats sound 4 when four are stored.
    void LoadFromBuffer(TBBuffer& b, int storedSounds = kSoundsPerSetting);

    bool operator==(const TTimingSoundSetting&) const = default;

private:

    std::array<TTimingSound, kSoundsPerSetting> m_sounds{};
};

class TTimingSoundPattern {
public:
    std::string Name;

    // Name cut to 20 characters, every sound at its defaults.
    void InitNew(const std::string& name);
    // The 17 settings; the name only when this pattern has none.
    void Assign(const TTimingSoundPattern& source);
    const TTimingSoundSetting& Setting(int event) const;
    TTimingSoundSetting& Setting(int event);
    const TTimingSound& Sound(int event, int index) const { return Setting(event).Sound(index); }
    TTimingSound& Sound(int event, int index) { return Setting(event).Sound(index); }
    bool HasSound(int event, int index) const { return Sound(event, index).IsActive(); }

    // The readers keep a pattern whole: settings beyond 17 are read and
    // dropped, settings a pattern lacks keep their defaults.
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b, int storedSounds = kSoundsPerSetting);
    // ".ksp" "010001": 4 sounds per setting, then in the split-time event
    // sound 3 := sound 1, sound 4 := sound 2, sound 5 := the new sound 4.
    void LoadFromFileV1(TBBuffer& b);
    // ".ksp" "010000": as "010001", then the last-lap event gets the defaults.
    void LoadFromFileV0(TBBuffer& b);

    // Writes "010003" and the pattern crash-safely; EInOutError when it
    // can't (the old file stays).
    void ExportToFile(const std::string& fileName) const;
    // Reads a ".ksp" file of any of the four versions: name and settings
    // replace this pattern's, true. An unknown version, a short or
    // unreadable file shows "Main"/"UnknownFile" and returns false with the
    // pattern unchanged.
    bool ImportFromFile(const std::string& fileName);
    // The same from a stream at the version: false for another version (the
    // pattern unchanged), EReadError for one that ends early.
    bool ImportFromStream(TBBuffer& b);

    bool operator==(const TTimingSoundPattern&) const = default;

private:

    std::array<TTimingSoundSetting, kSoundEventCount> m_settings{};
};

// The program's patterns: positions 1..Count (at most 4), one current.
// A fresh list is empty (count 0, current 0); the data file or the
// defaults of a first start fill it.
class TTimingSoundPatterns {
public:
    explicit TTimingSoundPatterns(std::string defaultName = "Default") : m_defaultName(std::move(defaultName)) {}

    int GetCount() const { return m_patterns.Count(); }
    int GetCurrentIndex() const { return m_patterns.Current(); }
    // ERangeError outside 1..Count.
    void SetCurrentIndex(int index) { m_patterns.SetCurrent(index); }
    const TTimingSoundPattern& Item(int index) const { return m_patterns.Item(index); }
    TTimingSoundPattern& Item(int index) { return m_patterns.Item(index); }
    const std::string& DefaultName() const { return m_defaultName; }

    // Nothing happens when 4 exist. The current index stays.
    void Add(const std::string& name);
    // One pattern with the default name, current.
    void InitDefault();
    void GetNames(std::vector<std::string>& list) const;
    // The destination keeps its name.
    void CopyPattern(int destination, int source);
    // The ones after it move down. The caller adjusts the current index.
    void Delete(int index);
    // Whether that sound plays at all; false for a pattern outside the list.
    bool HasSound(int pattern, int event, int index) const;

    // Section 20 of the data file: Count, Current, the patterns (8, 5 or 4
    // sounds per setting by the file's version). The loaders read into
    // this (fresh) list and keep it usable: patterns beyond 4 are read and
    // dropped, none gives the default pattern, Current is kept within
    // 1..Count.
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b, int storedSounds = kSoundsPerSetting);

    bool operator==(const TTimingSoundPatterns& o) const { return m_patterns == o.m_patterns; }

private:

    TNamedItemList<TTimingSoundPattern, kMaxSoundPatterns> m_patterns{"sound pattern"};
    std::string m_defaultName;
};

// Stores the entry into `sound`; a duration or pause outside the beep
// ranges above (10..1000 ms), or a pitch outside 50..15000 Hz,
// leaves the stored value.
void StoreSound(TTimingSound& sound, const TTimingSoundEntry& entry);

// Switches off the sounds of `pattern` that play a wave file `folder` does
// not hold (whatever the case of its name); true when any was.
bool SwitchOffMissingWaves(TTimingSoundPattern& pattern, const std::string& folder);

} // namespace kv
