#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/Canvas.h"

namespace kv {

class TGMA;

// The program-wide settings with their defaults. Each dialog and routine
// that uses a setting reads and writes its field directly; the data file
// stores them (the "field n" notes give the position in the data file's
// settings block) and its reader overwrites the defaults. Where the timing
// dialogs and the session know a setting by another name, that name is
// given in the note, so both can be found here. Lengths are in millimetres
// and times in milliseconds unless a note says otherwise.

constexpr int kLaneCount = 8;
constexpr int32_t kMaxLaneLength = 500000;
constexpr int kSensorFunctionCount = 4;
constexpr int kFieldTitleCount = 27;
constexpr int kKOPointPlaces = 8;
constexpr size_t kDatFileVersionCapacity = 6;
constexpr size_t kLastUsedTrackCapacity = 40;
constexpr size_t kLayoutNameCapacity = 32;
constexpr size_t kFieldTitleCapacity = 28;
// Smallest grid step of the layout drawing's background grid, mm.
constexpr int32_t kMinRasterWidth = 10;

// The remembered values of the automatic additional power feeds command.
struct TAddPowerValues {
    int32_t SectionLength = 10000; // field 108: last feed-piece length
    bool ByCount = true;           // field 109: by number of feeds (else by distance)
    int32_t Count = 1;             // field 110: last number of feeds
    int32_t Distance = 5;          // field 111: last distance
};

struct TKVGlobals {
    // --- Timing options ---------------------------------------------------
    int32_t Scale = 32;                  // field 1; DefaultScale: model scale 1:n for speeds
    bool UseScaleForAllTracks = false;   // field 2; UseDefaultScale
    std::array<int32_t, kLaneCount> LaneLengths{10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000};
                                         // field 3; DefaultLaneLength: lanes 1-8 of track 1, mm, capped by CapGlobalLimits
    bool UseStandardTrack = false;       // field 9: the race set-ups offer track 1
    uint8_t TimingInput = 0;             // field 17; SignalSource: 0 Racecontrol boxes, 1 random test input
    int32_t MinLapTime = 1000;           // field 10; MinSignalInterval: ms between two passes on a lane
                                         //   for the second to count as a lap (at least 1)
    int32_t TimerInterval = 5;           // field 11; TimeLimitDisplayInterval: seconds between updates
                                         //   of the time-limit display (at least 1)
    int32_t PollSetting = 1;             // field 12: lap display interval; a lane's lap count is shown
                                         //   when it is a multiple of this (at least 1)
    uint8_t StartLightBefore = 1;        // field 23; StartDelay, seconds
    uint8_t StartLightOn = 1;            // field 24; LightsOn, seconds
    uint8_t StartLightOffMin = 1;        // field 25; LightsOffMin, seconds
    uint8_t StartLightOffMax = 3;        // field 26; LightsOffMax, seconds
    uint8_t NumStartLights = 5;          // field 20; NumLights (2-5)
    uint8_t JumpStartAction = 0;         // field 27; JumpStartMode: 0 none, 1 disqualification,
                                         //   2 output signal (power off for JumpStartPenalty seconds)
    int32_t JumpStartPenalty = 5;        // field 28; JumpStartSignalTime, seconds (1-255)
    int32_t MinLapsForAvg = 5;           // field 29; MinLapsForAverage
    bool SaveAllLaps = true;             // field 15
    int32_t SaveBestLapsNo = 5;          // field 16: fast laps stored per lane and session
    uint8_t SaveLapsMode = 0;            // field 31: 0 always, 1 never, 2 ask
    int32_t MaxNumFastLaps = 1000;       // field 30: fast laps kept per track (15-1500)
    bool ShowLapTableAfterSession = true; // field 105
    bool SaveDatAfterSession = false;    // field 65: write the data file when a session window closes
    bool UseLapTime = false;             // field 106; UseStandardLapTime: use LapTimeLimit even when
                                         //   the track has a record
    int32_t LapTimeLimit = 5000;         // field 107; StandardLapTime: reference lap time of the fuel model
    bool UseFuel = false;                // field 52
    uint8_t TotalFuel = 100;             // field 53; TankCapacity, litres (15-250)
    uint8_t FuelSpeed = 7;               // field 54; RefuelSpeed, litres per second (1-15)
    uint8_t FuelConsumption = 5;         // field 55: litres per lap at the reference lap time (1-10)
    uint8_t FuelWait = 1;                // field 56; RefuelDelay, seconds before refuelling (1-10)
    uint8_t EmptyAction = 1;             // field 57; OutOfFuelAction: 0 disqualification, 1 time penalty,
                                         //   2 output signal (power off for EmptyLPTTime seconds)
    int32_t EmptyPenaltyTime = 10;       // field 58; OutOfFuelPenaltyTime, seconds
    int32_t EmptyLPTTime = 10;           // field 59; OutOfFuelSignalTime, seconds
    bool SoundOutput = true;             // field 21; SoundsOn
    bool SignalOutput = true;            // field 22; OutputsOn: output signals are written to the ports
    bool ShowWizard = true;              // field 70
    int32_t RandomLapTime = 10000;       // field 18; RandomHitRange: a running lane passes when a random
                                         //   integer in [0, this) is 0

    // --- Planner options --------------------------------------------------
    bool ShowOnlyOwnedSections = false;  // field 4
    int32_t CurbStartLength = 150;       // field 6
    int32_t CurbEndLength = 610;         // field 7
    int32_t MaxAllowedTrackDist = 50;    // field 8: largest end-to-start gap of a closed layout
    uint8_t SelectCurvedSections = 0;    // field 115
    bool DrawingSections = true;         // field 34
    bool DrawingCurbs = true;            // field 35
    bool DrawingFences = true;           // field 36
    bool DrawingLanes = true;            // field 37
    bool SectionAnnotation = false;      // field 38
    bool FreeAnnotation = true;          // field 39
    bool UseRaster = false;              // field 44
    uint8_t RasterPriority = 1;          // field 45: choice of the raster priority group (0 or 1)
    TColor RasterColor = 0x02E0E0E0;     // field 46
    int32_t RasterWidthX = 1000;         // field 47
    int32_t RasterWidthY = 1000;         // field 48
    int32_t RasterOffsetX = 0;           // field 49
    int32_t RasterOffsetY = 0;           // field 50
    float DrawingBorder = 0.2f;          // field 32
    float PrintBorder = 0.2f;            // field 33: border of layout printing and reports
    bool PrintOption = true;             // read by layout printing
    uint8_t CurveStep = 6;               // field 112: degrees between computed curve points
    bool UseAutoCurbEnds = true;         // field 113
    int32_t FloorPlanGrid = 50;          // field 114
    TAddPowerValues AddPowerValues;      // fields 108-111
    uint8_t CurrentDisplayConfig = 1;    // 1-based; stored with the display configurations (field 5)
    uint8_t PictureDisplayType = 0;      // field 64: magnet and weight pictures

    // --- Tables and colours -----------------------------------------------
    bool ColorizeTables = true;          // field 116; ListRowColoring
    TColor TableColor1 = 0x02FFEEEE;     // field 117; ListRowColorOdd
    TColor TableColor2 = 0x02DDFFFF;     // field 118; ListRowColorEven
    // Lap-table diagram: background, axes, grid (DiagramBackColor,
    // DiagramAxisColor, DiagramGridColor). Not stored.
    std::array<TColor, 3> LapTableColors{0x02000000, 0x02808080, 0x02606060};
    // Colour of a shown lap table by display position 1-10. Not stored.
    std::array<TColor, 10> LapTableLaneColors{0x02FFFF00, 0x02FF00FF, 0x02FFC000, 0x0200C0FF, 0x02808000,
                                              0x02800080, 0x02008080, 0x02404000, 0x02C0C000, 0x0200C0C0};

    // --- Remembered dialog choices ----------------------------------------
    uint8_t ReportOutputKind = 1;        // field 72: report output dialog
    bool ChampionshipShowNames = false;  // field 73: championship result dialog
    uint8_t PrintOnePageMode = 2;        // field 74: print set-up dialog
    bool BatchSaveJPGs = true;           // field 75: batch track-library export
    bool JPGProgressiveEncoding = false; // field 76: batch and JPG export
    bool BatchIndexFile = true;          // field 77: batch track-library export
    uint8_t BatchIndexSeparator = 0;     // field 78: batch track-library export
    int32_t RaceDuration = 10;           // field 79: duration value of the practice, simple-race
                                         //   and club-race set-ups
    uint8_t RaceDurationKind = 1;        // field 80: duration kind of the simple-race and club-race set-ups
    uint8_t KORacesKind = 1;             // field 81: knock-out race, 0 limited, 1 unlimited
    int32_t KORaceCount = 10;            // field 82: knock-out race, number of races
    int32_t KOLapsBehind = 1;            // field 83
    int32_t KOEndLaps = 5;               // field 84
    int32_t KOEndPoints = -1;            // field 85
    std::array<int32_t, kKOPointPlaces> KOPoints{0, 1, 2, 3, 4, 5, 6, 7}; // fields 86-93: places 1-8
    uint8_t PracticeDurationKind = 2;    // field 94
    uint8_t SimpleRaceEndRule = 0;       // field 95
    bool SingleSignalTestOn = false;     // field 96: single output-signal editor's test check
    bool LayoutAutoPreview = false;      // field 97: timing-window layout set-up
    bool PartListStayOnTop = false;      // field 98: taken from the part-list window when saving
    bool ProEdStayOnTop = false;         // field 99: taken from the section palette when saving
    int32_t StandingsTop = 0;            // field 100: standings window
    int32_t StandingsLeft = 0;           // field 101: standings window
    uint8_t StandingsOrientation = 1;    // field 103: 0 vertical, 1 horizontal; also the session result dialog
    uint8_t StandingsMode = 0;           // field 104: open the standings window at the start
    uint8_t UncompletedLapsPenaltyFactor = 2; // field 66: club race ended by Break (2-10)
    uint8_t ExtraTime = 0;               // field 67: seconds, shared by the race set-ups
    bool ClubRaceAlwaysStartAtStartFinish = true; // field 68
    bool ClubRaceLPTSignalBeforeTiming = false;   // field 69

    // --- Names and texts --------------------------------------------------
    std::string DatFileVersion = "010023"; // version at the head of the data file
    std::string LastUsedTrack;           // field 51, string[40]: track last used in a session set-up
    std::string PracticeLayoutName;      // field 60, string[32]: session-window layout of each kind
    std::string SimpleRaceLayoutName;    // field 61
    std::string KORaceLayoutName;        // field 62
    std::string ClubRaceLayoutName;      // field 63
    // Names of the four Racecontrol sensor functions (RacecontrolInputNames).
    std::array<std::string, kSensorFunctionCount> SensorFunctionTexts;
    // Titles of the session window's 27 display fields, string[28] each
    // (TimingWindowElementNames).
    std::array<std::string, kFieldTitleCount> FieldTitles;
    // Open and save dialog filters, "description|patterns".
    std::string TrackLibFilter;
    std::string TrackSystemFilter;
    std::string WavFileFilter;
    std::string SoundSetupFilter;
    std::string OutputConfigFilter;
    std::string TextFileFilter;

    // --- Stored without further use (kept for their place in the data file) -
    std::array<bool, 2> UnusedFlags13To14{true, true};
    std::array<bool, 4> UnusedFlags40To43{true, true, true, true};
    bool UnusedFlag71 = true;
    std::array<uint8_t, 8> UnusedBytes19{'1', '2', '3', '4', '5', '6', '7', '8'};
    uint8_t UnusedByte102 = 0;

    // --- Run time, not stored ----------------------------------------------
    bool PortDriverLoaded = false;       // set by port access, shown by the about box
    // The "Default" text the layout names and LastUsedTrack were last set
    // to; a change of language replaces only names that still hold it.
    std::string TranslatedDefaultName;
};

// The program's settings, made by the core's reset (core/CoreLists.h).
TKVGlobals& KVGlobals();

// Every default, then the translated texts from the message table.
void InitKVGlobals(TKVGlobals& globals, const TGMA& gma);
void InitKVGlobals();

// Rebuilds the texts taken from the message table (after a change of
// language). LastUsedTrack and the four layout names become the new
// language's "Default" only where they still hold the previous one.
void TranslateGlobalTexts(TKVGlobals& globals, const TGMA& gma);
void TranslateGlobalTexts();

// A grid step as the drawing uses it: at least kMinRasterWidth, so that a
// step of 0 or less from a file never stops the grid from ending.
int32_t ClampRasterWidth(int32_t step);

// Caps each lane length at kMaxLaneLength and raises the grid steps to
// kMinRasterWidth.
void CapGlobalLimits(TKVGlobals& globals);
void CapGlobalLimits();

} // namespace kv
