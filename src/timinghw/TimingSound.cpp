/*
 * Handles timing sounds: captions for the sound events, the byte layout of a single sound, the
 * setting of one event, and a named pattern of all events. Patterns can also be stored as exchange
 * files, whose older versions are turned into the current layout as they load. Import reads into a
 * scratch pattern and copies it over this one only after an accepted version has loaded
 * completely. TTimingSoundPatterns wraps a capped named list with a current position. Free helpers
 * store typed editor entries and switch off wave sounds whose file is missing.
 */
#include "timinghw/TimingSound.h"

#include <algorithm>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/FileNames.h"
#include "core/GMA.h"
#include "core/Numbers.h"
#include "core/Win1252.h"
#include "timinghw/ExchangeFiles.h"

namespace kv {

namespace {

struct TEventCaption {
    const char* group;
    const char* key;
};

// The table is indexed by event - 1, one message group and key per event. Events 11 and 16 both
// use the EndPenalty caption.
constexpr std::array<TEventCaption, kSoundEventCount> kEventCaptions{{
    {"TimingSoundDlg", "LightsOn"},
    {"LapTableDlg", "Start"},
    {"TimingSoundDlg", "SF"},
    {"ManageTimingDlg", "SplitTime"},
    {"TimingSoundDlg", "PersBest"},
    {"TimingSoundDlg", "FastLap"},
    {"FastLapsDlg", "LapRecord"},
    {"TimingSoundDlg", "LaneEnd"},
    {"GreenLightSetupDialog", "RaceEnd"},
    {"TimingSoundDlg", "JumpStart"},
    {"TimingSoundDlg", "EndPenalty"},
    {"TimingSoundDlg", "RefuelStart"},
    {"TimingSoundDlg", "RefuelEnd"},
    {"TimingSoundDlg", "LowFuelWarning"},
    {"TimingSoundDlg", "OutOfFuel"},
    {"TimingSoundDlg", "EndPenalty"},
    {"TimingSoundDlg", "LastLap"},
}};

} // namespace

std::string SoundEventCaption(int event)
{
    // An event outside 1..kSoundEventCount is rejected here, before the table is indexed.
    CheckRange(event, 1, kSoundEventCount, "sound event");
    const TEventCaption& c = kEventCaptions[static_cast<size_t>(event - 1)];
    return GMA().GetMessage(c.group, c.key);
}

// --- One sound ------------------------------------------------------------------

void TTimingSound::SaveToBuffer(TBBuffer& b) const
{
    // Each sound is written as Mode and Count bytes, then Duration, Pause and Pitch integers, then
    // the wave name at the fixed length kWaveFileNameLength. LoadFromBuffer has to read the same
    // fields in the same order.
    b.WriteByte(Mode);
    b.WriteByte(Count);
    b.WriteInteger(Duration);
    b.WriteInteger(Pause);
    b.WriteInteger(Pitch);
    b.WriteString(WaveFile, kWaveFileNameLength);
}

void TTimingSound::LoadFromBuffer(TBBuffer& b)
{
    Mode = b.ReadByte();
    Count = b.ReadByte();
    Duration = b.ReadInteger();
    Pause = b.ReadInteger();
    Pitch = b.ReadInteger();
    WaveFile = b.ReadString(kWaveFileNameLength);
}

// --- One event's sounds -------------------------------------------------------------

void TTimingSoundSetting::InitDefaults()
{
    m_sounds.fill(TTimingSound{});
}

const TTimingSound& TTimingSoundSetting::Sound(int index) const
{
    return ItemAt(m_sounds, index, "sound");
}

TTimingSound& TTimingSoundSetting::Sound(int index)
{
    return ItemAt(m_sounds, index, "sound");
}

void TTimingSoundSetting::SaveToBuffer(TBBuffer& b) const
{
    for (const TTimingSound& s : m_sounds)
        s.SaveToBuffer(b);
}

void TTimingSoundSetting::LoadFromBuffer(TBBuffer& b, int storedSounds)
{
    // Resetting first means that sounds past storedSounds keep their defaults. storedSounds must
    // not be larger than the array.
    InitDefaults();
    for (int i = 0; i < storedSounds; ++i)
        m_sounds[static_cast<size_t>(i)].LoadFromBuffer(b);
    // Layouts with four sounds have no fifth one, so the fifth is copied from the fourth.
    if (storedSounds == kSoundsPerSetting4)
        m_sounds[4] = m_sounds[3];
}

// --- One pattern --------------------------------------------------------------------

void TTimingSoundPattern::InitNew(const std::string& name)
{
    // The name is cut to kSoundPatternNameLength, the same length the buffer stores.
    Name = CutToCapacity(name, kSoundPatternNameLength);
    for (TTimingSoundSetting& s : m_settings)
        s.InitDefaults();
}

void TTimingSoundPattern::Assign(const TTimingSoundPattern& source)
{
    m_settings = source.m_settings;
    // The settings are always copied. The source's name is taken only when this pattern has no
    // name.
    if (Name.empty())
        Name = source.Name;
}

const TTimingSoundSetting& TTimingSoundPattern::Setting(int event) const
{
    return ItemAt(m_settings, event, "sound event");
}

TTimingSoundSetting& TTimingSoundPattern::Setting(int event)
{
    return ItemAt(m_settings, event, "sound event");
}

void TTimingSoundPattern::SaveToBuffer(TBBuffer& b) const
{
    b.WriteString(Name, kSoundPatternNameLength);
    // The event count is stored so that loaders can deal with files holding a different number of
    // events.
    b.WriteByte(static_cast<uint8_t>(kSoundEventCount));
    for (const TTimingSoundSetting& s : m_settings)
        s.SaveToBuffer(b);
}

void TTimingSoundPattern::LoadFromBuffer(TBBuffer& b, int storedSounds)
{
    Name = b.ReadString(kSoundPatternNameLength);
    const int count = b.ReadByte();
    for (TTimingSoundSetting& s : m_settings)
        s.InitDefaults();
    // Each setting is read into a temporary, so settings past kSoundEventCount still move the
    // buffer forward. Events past count keep their defaults. For example, a count of 16 leaves
    // event 17 at its defaults.
    for (int i = 0; i < count; ++i) {
        // Settings beyond the 17 events are read past.
        TTimingSoundSetting s;
        s.LoadFromBuffer(b, storedSounds);
        if (i < kSoundEventCount)
            m_settings[static_cast<size_t>(i)] = s;
    }
}

void TTimingSoundPattern::LoadFromFileV1(TBBuffer& b)
{
    LoadFromBuffer(b, kSoundsPerSetting4);
    TTimingSoundSetting& split = Setting(SoundEvent::SplitTime);
    // These copies depend on their order. Sound(5) is copied after Sound(4) has already taken
    // Sound(2), so the split-time sounds end up as 1, 2, 1, 2, 2.
    split.Sound(3) = split.Sound(1);
    split.Sound(4) = split.Sound(2);
    split.Sound(5) = split.Sound(4);
}

void TTimingSoundPattern::LoadFromFileV0(TBBuffer& b)
{
    LoadFromFileV1(b);
    // The LastLap data read from this layout is thrown away and replaced by the defaults.
    Setting(SoundEvent::LastLap).InitDefaults();
}

void TTimingSoundPattern::ExportToFile(const std::string& fileName) const
{
    WriteExchangeFile(fileName, kSoundPatternFileVersion, [this](TBBuffer& b) { SaveToBuffer(b); });
}

bool TTimingSoundPattern::ImportFromStream(TBBuffer& b)
{
    // The pattern is loaded into `read` and not into this one. If the version is unknown, or a
    // load throws partway, this pattern is left untouched.
    const std::string version = b.ReadString();
    TTimingSoundPattern read;
    // The empty name is replaced by the name read from the stream.
    read.InitNew({});
    if (version == kSoundPatternFileVersion)
        read.LoadFromBuffer(b);
    else if (version == kSoundPatternFileVersion2)
        read.LoadFromBuffer(b, kSoundsPerSetting4);
    else if (version == kSoundPatternFileVersion1)
        read.LoadFromFileV1(b);
    else if (version == kSoundPatternFileVersion0)
        read.LoadFromFileV0(b);
    else
        return false;
    *this = std::move(read);
    return true;
}

bool TTimingSoundPattern::ImportFromFile(const std::string& fileName)
{
    return ReadExchangeFile(fileName, [this](TBBuffer& b) { return ImportFromStream(b); });
}

// --- The list ----------------------------------------------------------------------

void TTimingSoundPatterns::Add(const std::string& name)
{
    // When the list is full, Add does nothing and gives no signal.
    if (!m_patterns.Full())
        m_patterns.Append().InitNew(name);
}

void TTimingSoundPatterns::InitDefault()
{
    Add(m_defaultName);
    // Position 1 becomes current even if Add appended nothing because the list was full.
    m_patterns.SetCurrent(1);
}

void TTimingSoundPatterns::GetNames(std::vector<std::string>& list) const
{
    m_patterns.GetNames(list);
}

void TTimingSoundPatterns::CopyPattern(int destination, int source)
{
    // Assign keeps the destination's own name unless that name is empty.
    const TTimingSoundPattern copy = Item(source);
    Item(destination).Assign(copy);
}

void TTimingSoundPatterns::Delete(int index)
{
    m_patterns.Delete(index);
}

bool TTimingSoundPatterns::HasSound(int pattern, int event, int index) const
{
    // A pattern position outside 1..Count answers false instead of raising an error.
    if (pattern < 1 || pattern > GetCount())
        return false;
    return Item(pattern).HasSound(event, index);
}

void TTimingSoundPatterns::SaveToBuffer(TBBuffer& b) const
{
    m_patterns.SaveSection(b, [](const TTimingSoundPattern& p, TBBuffer& out) { p.SaveToBuffer(out); });
}

void TTimingSoundPatterns::LoadFromBuffer(TBBuffer& b, int storedSounds)
{
    // The first lambda reads each stored pattern. The second sets up a pattern with the default
    // name.
    m_patterns.LoadSection(
        b, [storedSounds](TTimingSoundPattern& p, TBBuffer& in) { p.LoadFromBuffer(in, storedSounds); },
        [this](TTimingSoundPattern& p) { p.InitNew(m_defaultName); });
}

void StoreSound(TTimingSound& sound, const TTimingSoundEntry& entry)
{
    // Mode and Count change only when the entry holds them. The three numbers are stored only when
    // they fall within their ranges.
    if (entry.Mode)
        sound.Mode = *entry.Mode;
    if (entry.Count)
        sound.Count = *entry.Count;
    StoreTypedInRange(entry.Duration, kMinBeepMs, kMaxBeepMs, sound.Duration);
    StoreTypedInRange(entry.Pause, kMinBeepMs, kMaxBeepMs, sound.Pause);
    StoreTypedInRange(entry.Pitch, kMinBeepPitch, kMaxBeepPitch, sound.Pitch);
    // The wave name is always replaced, even by an empty one.
    sound.WaveFile = entry.WaveFile;
}

bool SwitchOffMissingWaves(TTimingSoundPattern& pattern, const std::string& folder)
{
    bool switchedOff = false;
    for (int event = 1; event <= kSoundEventCount; ++event)
        for (int index = 1; index <= kSoundsPerSetting; ++index) {
            TTimingSound& s = pattern.Sound(event, index);
            // A wave sound whose file FindFileIgnoringCase cannot find in `folder` is set to no
            // sound and its name is cleared. The function returns true if at least one sound
            // changed.
            if (s.Mode == kSoundModeWave && FindFileIgnoringCase(folder, s.WaveFile).empty()) {
                s.Mode = kSoundModeNone;
                s.WaveFile.clear();
                switchedOff = true;
            }
        }
    return switchedOff;
}

} // namespace kv
