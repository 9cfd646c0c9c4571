/*
 * Binds each numbered field of the data file's settings block to its live global and streams it.
 * BuildFields makes the table of fields bound to KVGlobals, and BuildLayouts lists, for each file
 * version, the order of fields, embedded sections and dropped older items. A reader walks
 * SettingsLayout(version) and, for each step, calls ReadSettingValueAs or SkipOlderItem, then
 * ApplySettingValue to store the value. A writer passes each field to WriteSettingField. Values
 * travel as TSettingValue, so a field can be read, compared with CurrentSettingValue and stored as
 * separate steps.
 */
#include "shell/DatSettings.h"

#include <array>
#include <initializer_list>
#include <string>
#include <type_traits>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/KVGlobals.h"

namespace kv {

namespace {

// Field 17: 0 Racecontrol boxes, 1 random test input (stored as 4 up to 010014).
constexpr uint8_t kMaxSignalSource = 1;
// Becomes field 17's ByteLimit, so a stored value above 1 is read as 0 (a stored 3 gives 0).
constexpr uint8_t kRandomSignalSource = 1;
// The value older files store for random input; ReadSettingValueAs turns it into
// kRandomSignalSource.
constexpr uint8_t kOldRandomSignalSource = 4;

// Each target points into the TKVGlobals object that KVGlobals() returns at build time, so the
// table is only good for that object; SettingsBlockFields rebuilds it when that object changes.
std::vector<TSettingField> BuildFields()
{
    // Reference, not copy: the table stores addresses of these members.
    TKVGlobals& g = KVGlobals();
    // Fields 108 to 111 point into this nested group.
    auto& ap = g.AddPowerValues;
    // Field 5 has no global of its own; TEmbeddedSection marks the place where the caller reads or
    // writes the display-configuration section.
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
        {17, &g.TimingInput, 0, kMaxSignalSource},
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
    // Fields 86 onward, one per KO points place. The check below requires these to end at 93, so
    // kKOPointPlaces must be 8 or field 94 is found out of place and the build throws.
    for (int i = 0; i < kKOPointPlaces; ++i)
        f.push_back({86 + i, &g.KOPoints[static_cast<size_t>(i)]});
    // Listed separately because the loop above has to come first, keeping the table in number
    // order.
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
    // The rest is appended after the KO points, so fields 94 to 118 follow field 93.
    f.insert(f.end(), rest.begin(), rest.end());
    // Checks that field n sits at index n-1, which SettingField relies on to index directly. Any
    // gap, duplicate or reordering throws ERangeError with the number of the first misplaced
    // field.
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i].Number != static_cast<int>(i) + 1)
            throw ERangeError("settings field table out of order at " + std::to_string(f[i].Number));
    return f;
}

// Merges several lambdas into one visitor, so a single std::visit call can give each variant
// alternative its own handler.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Deduction guide: lets Overloaded{lambda, ...} be written without naming the lambda types.
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// Builds a settings layout as a list of steps, in reading order.
class TLayout {
public:
    // Field 5 is never recorded as a field step. It is turned into the display-configuration
    // section step, so Fields(1, 27) also emits that section in field 5's place.
    TLayout& Field(int n, TSettingWidth width = TSettingWidth::Current)
    {
        if (n == kSettingsStylesField)
            return Section(TDatSlot::DisplayConfigs);
        // The step's Width tells ReadSettingValueAs how this version stores the field.
        m_ops.push_back({TSettingOp::Kind::Field, n, width});
        return *this;
    }
    // Inclusive at both ends: Fields(6, 16) adds 11 steps.
    TLayout& Fields(int first, int last)
    {
        for (int n = first; n <= last; ++n)
            Field(n);
        return *this;
    }
    // Records a data-file section to be read at this point of the block.
    TLayout& Section(TDatSlot slot)
    {
        TSettingOp op;
        op.What = TSettingOp::Kind::Section;
        op.Slot = slot;
        m_ops.push_back(op);
        return *this;
    }
    // Adds `times` copies of one older item, e.g. Older(Byte, 9) skips nine bytes.
    TLayout& Older(TOlderItem item, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            TSettingOp op;
            op.What = TSettingOp::Kind::Older;
            op.Older = item;
            m_ops.push_back(op);
        }
        return *this;
    }
    // `times` x (the items in order).
    TLayout& Older(int times, std::initializer_list<TOlderItem> items)
    {
        // The whole list repeats, not each item: Older(4, {Byte, Boolean}) gives Byte, Boolean,
        // Byte, Boolean and so on, 8 steps.
        for (int i = 0; i < times; ++i)
            for (TOlderItem item : items)
                Older(item);
        return *this;
    }
    // Returns a copy, so a TLayout can be extended further after its ops are taken.
    std::vector<TSettingOp> Ops() const { return m_ops; }

private:
    std::vector<TSettingOp> m_ops;
};

// The settings blocks of every version, in reading order, as the format
// lists them: current field numbers (with their current width unless
// marked), older items read and dropped, and the sections that lie inside
// the block. Fields a version lacks keep their values.
std::vector<std::vector<TSettingOp>> BuildLayouts()
{
    using W = TSettingWidth;
    using enum TOlderItem;
    // Short names for the three sections that sit inside older blocks.
    const TDatSlot styles = TDatSlot::DisplayConfigs;
    const TDatSlot boxBytes = TDatSlot::InputSetups;
    const TDatSlot fastLapFlags = TDatSlot::FastLapColumns;

    // 010012 to 010014 start alike ...
    const auto oldestStart = [&](TLayout l) {
        // Field 2 and field 5's own place are absent. Field 5's section follows one older byte,
        // and field 2 is not read, so it keeps its value. Field 3 is read as four lanes and field
        // 19 as four bytes.
        return l.Field(1).Field(3, W::FourLanes).Field(4).Older(Byte).Section(styles).Older(Byte, 2)
            .Fields(6, 16).Field(17, W::OldSignalSource).Older(Byte).Field(18).Field(19, W::FourBytes)
            .Older(Int32).Older(Byte).Older(4, {Byte, Boolean}).Older(Int32).Older(4, {Byte, Boolean});
    };
    // ... and go on alike from field 22 to the older items after field 28.
    const auto oldestMiddle = [&](TLayout l) {
        // Field 28 is stored as one byte in these versions; its current kind is int32.
        return l.Field(22).Older(Byte, 9).Fields(23, 27).Field(28, W::Byte).Older(4, {Boolean, Byte, Byte, Byte, Byte});
    };
    // Field 31 is missing here, so it keeps its value. The last field read is 64.
    const std::vector<TSettingOp> v12 =
        oldestMiddle(oldestStart(TLayout()).Section(boxBytes).Older(Byte, 4))
            .Fields(29, 30).Fields(32, 57).Field(58, W::Byte).Field(59, W::Byte)
            .Older(Byte, 5).Older(Boolean, 2).Older(Int32, 2).Fields(60, 64)
            .Ops();
    // As 010012, with field 31 after 30 and 65 after 64.
    const std::vector<TSettingOp> v13 =
        oldestMiddle(oldestStart(TLayout()).Section(boxBytes).Older(Byte, 4))
            .Fields(29, 57).Field(58, W::Byte).Field(59, W::Byte)
            .Older(Byte, 5).Older(Boolean, 2).Older(Int32, 2).Fields(60, 65)
            .Ops();
    // As 010013 without the box bytes and the older bytes after them, with
    // only the 5 older bytes after field 59, and the fast-lap flags after 65.
    const std::vector<TSettingOp> v14 =
        oldestMiddle(oldestStart(TLayout()))
            .Fields(29, 57).Field(58, W::Byte).Field(59, W::Byte).Older(Byte, 5).Fields(60, 65).Section(fastLapFlags)
            .Ops();
    // The lambdas take a TLayout by value and return a new one, so each of v16, v17 and v18 builds
    // on a fresh copy of v15's steps rather than changing a shared one.
    const auto v15 = [&] {
        return TLayout()
            .Field(1).Field(3, W::FourLanes).Field(4).Older(Byte).Section(styles).Older(Byte, 2)
            .Fields(6, 18).Field(19, W::FourBytes).Fields(20, 27).Field(28, W::Byte).Fields(29, 57)
            .Field(58, W::Byte).Field(59, W::Byte).Fields(60, 65).Section(fastLapFlags).Fields(66, 67);
    };
    // Fields 68 to 71 and 90 to 93 are not read in this and the next two layouts, so they keep
    // their values.
    const auto v16 = [&] { return v15().Older(Boolean).Fields(72, 89).Fields(94, 97); };
    // Each later version appends fields at the end of the previous one's block.
    const auto v17 = [&] { return v16().Fields(98, 99); };
    // Adds fields 100 to 107 to v17.
    const auto v18 = [&] { return v17().Fields(100, 107); };
    // From here on fields 1 to 27 use their current widths, apart from field 28 and fields 58 and
    // 59, which are still single bytes.
    const std::vector<TSettingOp> v20 =
        TLayout()
            .Fields(1, 27).Field(28, W::Byte).Fields(29, 57).Field(58, W::Byte)
            .Field(59, W::Byte).Fields(60, 65).Section(fastLapFlags).Fields(66, 67).Older(Boolean)
            .Fields(72, 89).Fields(94, 115)
            .Ops();
    // Fields 68 to 71 are now read. One older boolean still sits after field 71, and the fast-lap
    // flags section sits after field 65.
    const std::vector<TSettingOp> v22 =
        TLayout().Fields(1, 65).Section(fastLapFlags).Fields(66, 71).Older(Boolean).Fields(72, 118).Ops();
    // The current block: every field in order, with field 5 becoming the display-configuration
    // section through Field.
    const std::vector<TSettingOp> v23 = TLayout().Fields(1, kSettingsFieldCount).Ops();

    // In version order.
    return {v12, v13, v14, v15().Ops(), v16().Ops(), v17().Ops(), v18().Ops(), v20, v20, v22, v23};
}

} // namespace

// The table is built on the first call and again whenever KVGlobals() returns a different object.
// The same vector object is returned each time, with its contents replaced on a rebuild.
const std::vector<TSettingField>& SettingsBlockFields()
{
    // The fields point into the settings, which every reset of the core's
    // lists makes afresh.
    static const TKVGlobals* builtFor = nullptr;
    static std::vector<TSettingField> fields;
    if (builtFor != &KVGlobals()) {
        fields = BuildFields();
        builtFor = &KVGlobals();
    }
    return fields;
}

// Writes one field at its current width. TEmbeddedSection writes nothing, because the caller
// writes that section. uint32 colours go out as their int32 bits, a byte shown as a boolean goes
// out as true when nonzero, and strings use the field's Capacity.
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

// Only reads; nothing is stored until ApplySettingValue. A uint32 target is read as int32, because
// TSettingValue has no unsigned alternative. The byte stored behind a boolean comes back as a
// bool.
TSettingValue ReadSettingValue(TBBuffer& b, const TSettingField& field)
{
    return std::visit(Overloaded{
                          [](TEmbeddedSection) -> TSettingValue { return TEmbeddedSection{}; },
                          [&](int32_t*) -> TSettingValue { return b.ReadInteger(); },
                          [&](uint32_t*) -> TSettingValue { return b.ReadInteger(); },
                          [&](bool*) -> TSettingValue { return b.ReadBoolean(); },
                          [&](TByteAsBoolean) -> TSettingValue { return b.ReadBoolean(); },
                          [&](uint8_t*) -> TSettingValue {
                              const uint8_t v = b.ReadByte();
                              // A stored byte above ByteLimit becomes 0. For field 17 (limit 1), a
                              // stored 2 is read as 0. Every other byte field keeps the default
                              // limit of 0xFF.
                              return v <= field.ByteLimit ? v : uint8_t{0};
                          },
                          [&](float*) -> TSettingValue { return b.ReadSingle(); },
                          [&](std::string*) -> TSettingValue { return b.ReadString(field.Capacity); },
                          [&](std::span<int32_t, 8>) -> TSettingValue {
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

// Valid because BuildFields guarantees the field numbered n is at index n-1. Numbers outside 1 to
// 118 throw ERangeError.
const TSettingField& SettingField(int number)
{
    const auto& fields = SettingsBlockFields();
    if (number < 1 || number > static_cast<int>(fields.size()))
        throw ERangeError("settings field " + std::to_string(number));
    return fields[static_cast<size_t>(number - 1)];
}

const std::vector<TSettingOp>& SettingsLayout(TDatVersion version)
{
    // Built once on the first call. The version's underlying value indexes the list, which
    // BuildLayouts returns in version order. A version past its end makes at() throw
    // std::out_of_range.
    static const std::vector<std::vector<TSettingOp>> layouts = BuildLayouts();
    return layouts.at(static_cast<size_t>(version));
}

// A width that does not fit the field's kind, such as Byte on a non-int32 field, falls out of the
// switch to the ERangeError below.
TSettingValue ReadSettingValueAs(TBBuffer& b, const TSettingField& field, TSettingWidth width)
{
    switch (width) {
    case TSettingWidth::Current:
        return ReadSettingValue(b, field);
    case TSettingWidth::Byte:
        if (!std::holds_alternative<int32_t*>(field.Target))
            break;
        // The byte is widened to the int32 the field now holds, so a stored 200 gives 200.
        return static_cast<int32_t>(b.ReadByte());
    case TSettingWidth::FourLanes: {
        if (!std::holds_alternative<std::span<int32_t, 8>>(field.Target))
            break;
        std::array<int32_t, 8> lanes{};
        // Each stored lane fills both lane i and lane i+4. Stored 10, 20, 30, 40 gives 10, 20, 30,
        // 40, 10, 20, 30, 40.
        for (size_t i = 0; i < 4; ++i)
            lanes[i] = lanes[i + 4] = b.ReadInteger();
        return lanes;
    }
    case TSettingWidth::FourBytes: {
        if (!std::holds_alternative<std::span<uint8_t, 8>>(field.Target))
            break;
        // Starts from the current eight bytes, so that after the four reads bytes 5 to 8 keep
        // their values.
        auto bytes = std::get<std::array<uint8_t, 8>>(CurrentSettingValue(field));
        for (size_t i = 0; i < 4; ++i)
            bytes[i] = b.ReadByte();
        return bytes;
    }
    case TSettingWidth::OldSignalSource:
        if (!std::holds_alternative<uint8_t*>(field.Target))
            break;
        // Only a stored 4 means random input and becomes 1. A stored 0, 1 or anything else becomes
        // 0.
        return b.ReadByte() == kOldRandomSignalSource ? kRandomSignalSource : uint8_t{0};
    }
    throw ERangeError("settings field " + std::to_string(field.Number) + " has no such older width");
}

// Reads the item so the stream moves past it, then drops the value.
void SkipOlderItem(TBBuffer& b, TOlderItem item)
{
    switch (item) {
    case TOlderItem::Byte: b.ReadByte(); break;
    case TOlderItem::Boolean: b.ReadBoolean(); break;
    case TOlderItem::Int32: b.ReadInteger(); break;
    }
}

// The generic auto* handler covers int32, bool, byte, float and string targets. Overload
// resolution prefers the non-template handlers, so uint32 colours, byte-as-boolean targets and
// both spans take their own conversions.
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

// The value must hold the alternative that matches the target, as ReadSettingValue and
// CurrentSettingValue produce. Any other alternative makes std::get throw std::bad_variant_access.
// A uint32 colour gets the int32's bits back.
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
