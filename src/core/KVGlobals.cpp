/*
 * Sets up and retranslates the program-wide settings. InitKVGlobals resets every field to its
 * default, records the current language's "Default" text, gives the track and layout names that
 * text, then builds the translated texts. TranslateGlobalTexts rebuilds those texts after a
 * language change, keeping any name the user chose. CapGlobalLimits bounds lane lengths and grid
 * steps. Each overload without arguments works on KVGlobals() with the message table GMA().
 */
#include "core/KVGlobals.h"

#include "core/GMA.h"
#include "core/Win1252.h"

namespace kv {

namespace {

// A message-table lookup; the suffix is appended to the looked-up text, so one message serves
// splits 1, 2 and 3.
struct TextKey {
    const char* group;
    const char* key;
    const char* suffix;
};

// The session window's display fields, in the order of their kinds.
constexpr TextKey kFieldTitleKeys[kFieldTitleCount] = {
    {"ChampionshipResultDlg", "Driver", ""},
    {"FastLapsDlg", "Laps", ""},
    {"TimingSoundDlg", "LastLap", ""},
    {"KVGlobals", "LastSpeed", ""},
    {"KVGlobals", "BestLap", ""},
    {"KVGlobals", "BestSpeed", ""},
    {"KVGlobals", "LastSplit", " 1"},
    {"KVGlobals", "LastTopSpeed", " 1"},
    {"KVGlobals", "BestSplit", " 1"},
    {"KVGlobals", "BestTopSpeed", " 1"},
    {"KVGlobals", "Fuel", ""},
    {"KVGlobals", "RecordOnLane", ""},
    {"FastLapsDlg", "Car", ""},
    {"FastLapsDlg", "Magnet", ""},
    {"ManageVoltagesDlg", "Voltage", ""},
    {"FastLapsDlg", "Tyres", ""},
    {"FastLapsDlg", "Controller", ""},
    {"ManageGearsDlg", "GearRatioLong", ""},
    {"FastLapsDlg", "Weight", ""},
    {"KVGlobals", "LastSplit", " 2"},
    {"KVGlobals", "LastTopSpeed", " 2"},
    {"KVGlobals", "BestSplit", " 2"},
    {"KVGlobals", "BestTopSpeed", " 2"},
    {"KVGlobals", "LastSplit", " 3"},
    {"KVGlobals", "LastTopSpeed", " 3"},
    {"KVGlobals", "BestSplit", " 3"},
    {"KVGlobals", "BestTopSpeed", " 3"},
};

std::string DefaultNameText(const TGMA& gma)
{
    return gma.GetMessage("ChampionshipsDlg", "Default");
}

void SetDefaultNames(TKVGlobals& g, const std::string& text)
{
    // The track name and the layout names have different capacities, so the text is cut once for
    // each; the four layout names share one cut.
    g.LastUsedTrack = CutToCapacity(text, kLastUsedTrackCapacity);
    g.PracticeLayoutName = CutToCapacity(text, kLayoutNameCapacity);
    g.SimpleRaceLayoutName = g.PracticeLayoutName;
    g.KORaceLayoutName = g.PracticeLayoutName;
    g.ClubRaceLayoutName = g.PracticeLayoutName;
}

// A name the user has not chosen still holds the previous language's text.
void RetranslateName(std::string& name, const std::string& oldText, const std::string& newText, size_t capacity)
{
    // Compared with the old text cut to the same capacity, because the stored name was cut that
    // way: a 35-character default leaves a layout name of its first 32 characters, which still
    // matches.
    if (name == CutToCapacity(oldText, capacity))
        name = CutToCapacity(newText, capacity);
}

} // namespace

void InitKVGlobals(TKVGlobals& globals, const TGMA& gma)
{
    globals = TKVGlobals{};
    // Recorded before TranslateGlobalTexts runs, so there old and new defaults are equal and the
    // names just set stay as they are.
    globals.TranslatedDefaultName = DefaultNameText(gma);
    SetDefaultNames(globals, globals.TranslatedDefaultName);
    TranslateGlobalTexts(globals, gma);
}

void InitKVGlobals()
{
    InitKVGlobals(KVGlobals(), GMA());
}

void TranslateGlobalTexts(TKVGlobals& g, const TGMA& gma)
{
    const std::string left = gma.GetMessage("Main", "Left");
    const std::string right = gma.GetMessage("Main", "Right");
    const std::string split = gma.GetMessage("ManageTimingDlg", "SplitTime");
    const std::string startFinish = gma.GetMessage("TimingSoundDlg", "SF");
    g.SensorFunctionTexts = {split + " " + left, split + " " + right, startFinish + " " + left,
                             startFinish + " " + right};

    // Copied before TranslatedDefaultName is overwritten below; each name must be compared with
    // the previous language's text, not the new one.
    const std::string oldDefault = g.TranslatedDefaultName;
    const std::string newDefault = DefaultNameText(gma);
    RetranslateName(g.LastUsedTrack, oldDefault, newDefault, kLastUsedTrackCapacity);
    RetranslateName(g.PracticeLayoutName, oldDefault, newDefault, kLayoutNameCapacity);
    RetranslateName(g.SimpleRaceLayoutName, oldDefault, newDefault, kLayoutNameCapacity);
    RetranslateName(g.KORaceLayoutName, oldDefault, newDefault, kLayoutNameCapacity);
    RetranslateName(g.ClubRaceLayoutName, oldDefault, newDefault, kLayoutNameCapacity);
    g.TranslatedDefaultName = newDefault;

    for (int i = 0; i < kFieldTitleCount; ++i) {
        const TextKey& k = kFieldTitleKeys[i];
        // The suffix is added before cutting, so a title with " 2" keeps at most 28 characters in
        // all.
        g.FieldTitles[static_cast<size_t>(i)] =
            CutToCapacity(gma.GetMessage(k.group, k.key) + k.suffix, kFieldTitleCapacity);
    }

    // Each filter is "description|patterns"; only the description is translated.
    g.TrackLibFilter = gma.GetMessage("KVGlobals", "Tracklib") + " (*.ktl)|*.KTL";
    g.TrackSystemFilter = gma.GetMessage("ManageSectionsDlg", "TrackSystem") + " (*.kts)|*.KTS";
    g.WavFileFilter = gma.GetMessage("KVGlobals", "WAVFiles") + " |*.WAV";
    g.SoundSetupFilter = gma.GetMessage("KVGlobals", "SoundSetup") + " |*.KSP";
    g.OutputConfigFilter = gma.GetMessage("KVGlobals", "OutputConfig") + " |*.KOC";
    g.TextFileFilter = gma.GetMessage("KVGlobals", "TextFiles") + " |*.TXT;*.CSV";
}

void TranslateGlobalTexts()
{
    TranslateGlobalTexts(KVGlobals(), GMA());
}

int32_t ClampRasterWidth(int32_t step)
{
    // A step of 0 or a negative one becomes 10; 25 stays 25.
    return step < kMinRasterWidth ? kMinRasterWidth : step;
}

void CapGlobalLimits(TKVGlobals& globals)
{
    // Only lengths above the cap change; every other value is left as read.
    for (auto& length : globals.LaneLengths)
        if (length > kMaxLaneLength)
            length = kMaxLaneLength;
    globals.RasterWidthX = ClampRasterWidth(globals.RasterWidthX);
    globals.RasterWidthY = ClampRasterWidth(globals.RasterWidthY);
}

void CapGlobalLimits()
{
    CapGlobalLimits(KVGlobals());
}

} // namespace kv
