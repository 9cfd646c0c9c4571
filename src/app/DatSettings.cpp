/*
 * Describes the settings block as a table of numbered fields, each pointing into the global
 * settings through a typed variant target. Four visitors use the table: write a field, read a
 * detached value, take a snapshot of the current value, and apply a value. Reading yields values
 * instead of writing the globals, so ReadDatStream can stage them until Commit. The table's order
 * is the file's order, and its numbers must run 1, 2, 3 and on without gaps.
 */
#include "app/DatSettings.h"

#include <type_traits>

#include "core/BBuffer.h"
#include "core/KVGlobals.h"
#include "core/Errors.h"

namespace kv {

namespace {

// Built in three parts: fields 1 to 85, then kKOPointPlaces point fields numbered from 86, then
// fields from 94 on. The final check requires that each entry's number be its index plus 1.
// Example: with 7 point places, field 94 would sit at index 92, which expects 93, so an
// ERangeError "out of order at 94" is thrown.
std::vector<TSettingField> BuildFields()
{
    TKVGlobals& g = KVGlobals();
    auto& ap = g.AddPowerValues;
    // The entry for field 5 has no storage; its bytes belong to the display-configuration section,
    // which the stream code writes in its place.
    std::vector<TSettingField> f = {
        {1, &g.Scale},
        {2, &g.UseScaleForAllTracks},
        {3, std::span<int32_t, 8>(g.LaneLengths)},
        {4, &g.ShowOnlyOwnedSections},
        {5, TEmbeddedSection{}},
        {6, &g.CurbStartLength},
        {7, &g.CurbEndLength},
        {8, &g.MaxAllowedTrackDist},
        {9, &g.UseStandardTrack},
        {10, &g.MinLapTime},
        {11, &g.TimerInterval},
        {12, &g.PollSetting},
        {13, &g.UnusedFlags13To14[0]},
        {14, &g.UnusedFlags13To14[1]},
        {15, &g.SaveAllLaps},
        {16, &g.SaveBestLapsNo},
        {17, &g.TimingInput},
        {18, &g.RandomLapTime},
        {19, std::span<uint8_t, 8>(g.UnusedBytes19)},
        {20, &g.NumStartLights},
        {21, &g.SoundOutput},
        {22, &g.SignalOutput},
        {23, &g.StartLightBefore},
        {24, &g.StartLightOn},
        {25, &g.StartLightOffMin},
        {26, &g.StartLightOffMax},
        {27, &g.JumpStartAction},
        {28, &g.JumpStartPenalty},
        {29, &g.MinLapsForAvg},
        {30, &g.MaxNumFastLaps},
        {31, &g.SaveLapsMode},
        {32, &g.DrawingBorder},
        {33, &g.PrintBorder},
        {34, &g.DrawingSections},
        {35, &g.DrawingCurbs},
        {36, &g.DrawingFences},
        {37, &g.DrawingLanes},
        {38, &g.SectionAnnotation},
        {39, &g.FreeAnnotation},
        {40, &g.UnusedFlags40To43[0]},
        {41, &g.UnusedFlags40To43[1]},
        {42, &g.UnusedFlags40To43[2]},
        {43, &g.UnusedFlags40To43[3]},
        {44, &g.UseRaster},
        {45, TByteAsBoolean{&g.RasterPriority}},
        {46, &g.RasterColor},
        {47, &g.RasterWidthX},
        {48, &g.RasterWidthY},
        {49, &g.RasterOffsetX},
        {50, &g.RasterOffsetY},
        {51, &g.LastUsedTrack, kLastUsedTrackCapacity},
        {52, &g.UseFuel},
        {53, &g.TotalFuel},
        {54, &g.FuelSpeed},
        {55, &g.FuelConsumption},
        {56, &g.FuelWait},
        {57, &g.EmptyAction},
        {58, &g.EmptyPenaltyTime},
        {59, &g.EmptyLPTTime},
        {60, &g.PracticeLayoutName, kLayoutNameCapacity},
        {61, &g.SimpleRaceLayoutName, kLayoutNameCapacity},
        {62, &g.KORaceLayoutName, kLayoutNameCapacity},
        {63, &g.ClubRaceLayoutName, kLayoutNameCapacity},
        {64, &g.PictureDisplayType},
        {65, &g.SaveDatAfterSession},
        {66, &g.UncompletedLapsPenaltyFactor},
        {67, &g.ExtraTime},
        {68, &g.ClubRaceAlwaysStartAtStartFinish},
        {69, &g.ClubRaceLPTSignalBeforeTiming},
        {70, &g.ShowWizard},
        {71, &g.UnusedFlag71},
        {72, &g.ReportOutputKind},
        {73, &g.ChampionshipShowNames},
        {74, &g.PrintOnePageMode},
        {75, &g.BatchSaveJPGs},
        {76, &g.JPGProgressiveEncoding},
        {77, &g.BatchIndexFile},
        {78, &g.BatchIndexSeparator},
        {79, &g.RaceDuration},
        {80, &g.RaceDurationKind},
        {81, &g.KORacesKind},
        {82, &g.KORaceCount},
        {83, &g.KOLapsBehind},
        {84, &g.KOEndLaps},
        {85, &g.KOEndPoints},
    };
    for (int i = 0; i < kKOPointPlaces; ++i)
        f.push_back({86 + i, &g.KOPoints[static_cast<size_t>(i)]});
    const std::vector<TSettingField> rest = {
        {94, &g.PracticeDurationKind},
        {95, &g.SimpleRaceEndRule},
        {96, &g.SingleSignalTestOn},
        {97, &g.LayoutAutoPreview},
        {98, &g.PartListStayOnTop},
        {99, &g.ProEdStayOnTop},
        {100, &g.StandingsTop},
        {101, &g.StandingsLeft},
        {102, TByteAsBoolean{&g.UnusedByte102}},
        {103, &g.StandingsOrientation},
        {104, TByteAsBoolean{&g.StandingsMode}},
        {105, &g.ShowLapTableAfterSession},
        {106, &g.UseLapTime},
        {107, &g.LapTimeLimit},
        {108, &ap.SectionLength},
        {109, &ap.ByCount},
        {110, &ap.Count},
        {111, &ap.Distance},
        {112, &g.CurveStep},
        {113, &g.UseAutoCurbEnds},
        {114, &g.FloorPlanGrid},
        {115, &g.SelectCurvedSections},
        {116, &g.ColorizeTables},
        {117, &g.TableColor1},
        {118, &g.TableColor2},
    };
    f.insert(f.end(), rest.begin(), rest.end());
    // Checks the numbering once, when the table is built, so a misnumbered table fails on first
    // use instead of writing a shifted file.
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i].Number != static_cast<int>(i) + 1)
            throw ERangeError("settings field table out of order at " + std::to_string(f[i].Number));
    return f;
}

// Merges several lambdas into one visitor by inheriting all their call operators.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Deduction guide that lets Overloaded{...} work out its base types from the lambdas given.
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

} // namespace

const std::vector<TSettingField>& SettingsBlockFields()
{
    // Built once on the first call. If BuildFields throws, the static stays uninitialized and the
    // next call tries again.
    static const std::vector<TSettingField> fields = BuildFields();
    return fields;
}

// A uint32_t is written as the int32_t with the same bits. A byte-as-boolean is written as true
// for any nonzero byte. Strings are bounded by the field's Capacity, and arrays write their 8
// items in order. The embedded-section field writes nothing.
void WriteSettingField(TBBuffer& b, const TSettingField& field)
{
    std::visit(Overloaded{
                   [](TEmbeddedSection) {},
                   [&](int32_t* v) { b.WriteInteger(*v); },
                   [&](uint32_t* v) { b.WriteInteger(static_cast<int32_t>(*v)); },
                   [&](bool* v) { b.WriteBoolean(*v); },
                   [&](TByteAsBoolean v) { b.WriteBoolean(*v.Byte != 0); },
                   [&](uint8_t* v) { b.WriteByte(*v); },
                   [&](float* v) { b.WriteSingle(*v); },
                   [&](std::string* v) { b.WriteString(*v, field.Capacity); },
                   [&](std::span<int32_t, 8> v) {
                       for (int32_t x : v)
                           b.WriteInteger(x);
                   },
                   [&](std::span<uint8_t, 8> v) {
                       for (uint8_t x : v)
                           b.WriteByte(x);
                   },
               },
               field.Target);
}

// Returns a value that does not point into the globals. A uint32_t field is read as an int32_t and
// converted only when applied, and a byte-as-boolean field is read as a bool.
TSettingValue ReadSettingValue(TBBuffer& b, const TSettingField& field)
{
    return std::visit(Overloaded{
                          [](TEmbeddedSection) -> TSettingValue { return TEmbeddedSection{}; },
                          [&](int32_t*) -> TSettingValue { return b.ReadInteger(); },
                          [&](uint32_t*) -> TSettingValue { return b.ReadInteger(); },
                          [&](bool*) -> TSettingValue { return b.ReadBoolean(); },
                          [&](TByteAsBoolean) -> TSettingValue { return b.ReadBoolean(); },
                          [&](uint8_t*) -> TSettingValue { return b.ReadByte(); },
                          [&](float*) -> TSettingValue { return b.ReadSingle(); },
                          [&](std::string*) -> TSettingValue { return b.ReadString(field.Capacity); },
                          [&](std::span<int32_t, 8>) -> TSettingValue {
                              // The 8 items are read in order into a new array, matching the write
                              // order.
                              std::array<int32_t, 8> a{};
                              for (int32_t& x : a)
                                  x = b.ReadInteger();
                              return a;
                          },
                          [&](std::span<uint8_t, 8>) -> TSettingValue {
                              std::array<uint8_t, 8> a{};
                              for (uint8_t& x : a)
                                  x = b.ReadByte();
                              return a;
                          },
                      },
                      field.Target);
}

// For uint32_t* both the uint32_t* lambda and the generic auto* lambda match exactly. Overload
// resolution prefers the non-template, so the generic lambda only handles the remaining pointer
// types.
TSettingValue CurrentSettingValue(const TSettingField& field)
{
    return std::visit(Overloaded{
                          [](TEmbeddedSection) -> TSettingValue { return TEmbeddedSection{}; },
                          [](uint32_t* v) -> TSettingValue { return static_cast<int32_t>(*v); },
                          [](TByteAsBoolean v) -> TSettingValue { return *v.Byte != 0; },
                          [](std::span<int32_t, 8> v) -> TSettingValue {
                              std::array<int32_t, 8> a{};
                              std::copy(v.begin(), v.end(), a.begin());
                              return a;
                          },
                          [](std::span<uint8_t, 8> v) -> TSettingValue {
                              std::array<uint8_t, 8> a{};
                              std::copy(v.begin(), v.end(), a.begin());
                              return a;
                          },
                          [](auto* v) -> TSettingValue { return *v; },
                      },
                      field.Target);
}

// Every value must hold the alternative that ReadSettingValue or CurrentSettingValue gives for the
// same field; any other alternative makes std::get throw std::bad_variant_access. Example: a
// stored byte of 5 reads as true and is applied as 1.
void ApplySettingValue(const TSettingField& field, const TSettingValue& value)
{
    std::visit(Overloaded{
                   [](TEmbeddedSection) {},
                   [&](uint32_t* v) { *v = static_cast<uint32_t>(std::get<int32_t>(value)); },
                   [&](TByteAsBoolean v) { *v.Byte = std::get<bool>(value) ? 1 : 0; },
                   [&](std::span<int32_t, 8> v) {
                       const auto& a = std::get<std::array<int32_t, 8>>(value);
                       std::copy(a.begin(), a.end(), v.begin());
                   },
                   [&](std::span<uint8_t, 8> v) {
                       const auto& a = std::get<std::array<uint8_t, 8>>(value);
                       std::copy(a.begin(), a.end(), v.begin());
                   },
                   [&](auto* v) { *v = std::get<std::remove_pointer_t<decltype(v)>>(value); },
               },
               field.Target);
}

} // namespace kv
