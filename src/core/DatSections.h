#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The sections of "Korvane.dat" and the table each part of the program
// registers its own into (from its own folder, see app/ProgramLists.h); the
// shell's reader and writer (shell/DatFile.h) go through the table in slot
// order.

namespace kv {

class TBBuffer;

// The data file's versions: the current one and the ten older ones that are
// read and converted ("010019" never existed as a data file and is refused
// like any other version).
enum class TDatVersion : uint8_t {
    V010012, V010013, V010014, V010015, V010016, V010017, V010018, V010020, V010021, V010022, V010023
};
constexpr int kDatVersionCount = 11;
constexpr TDatVersion kCurrentDatVersion = TDatVersion::V010023;
constexpr const char* kCurrentDatVersionText = "010023";

const char* DatVersionText(TDatVersion v);
// The version a file of this head can be read as; nullopt when no reader exists.
std::optional<TDatVersion> ReadableDatVersion(std::string_view text);
// The oldest versions, whose files need the notice that they come from an
// older version (010012 to 010018).
bool IsOldestDatVersion(TDatVersion v);

// The places of the lists in the data file: slot 0 is the display
// configurations embedded as settings field 5, slots 1..26 are the
// sections after the settings block, in file order.
enum class TDatSlot : uint8_t {
    DisplayConfigs = 0,
    InputSetups = 1,
    WindowSetups,
    Cars,
    CarTypes,
    Drivers,
    Magnets,
    Weights,
    Voltages,
    Tyres,
    Controllers,
    Gears,
    TrackSystems,
    Categories,
    FloorPlans,
    Tracks,
    Parts,
    Palette,
    TimingWindowLayouts,
    Championships,
    SoundPatterns,
    LaneConfigs,
    OutputConfigs,
    LaneSetupSelections,
    MainFunctions,
    BasicDataUsage,
    FastLapColumns,
};
constexpr int kDatSlotCount = 27;
constexpr int kDatSectionCount = 26;

// How a version stores a slot, named after the loaders that read it. The
// table behind DatSectionForm says which form each version holds.
enum class TDatForm : uint8_t {
    Absent,     // not in the file: the list keeps what it holds
    Current,    // the form the program writes
    Old,        // display configurations with 4 slot colours, 4-lane input set-ups, 85-signal outputs
    Oldest,     // track systems: three headers, each followed by its old piece list
    V12,        // window arrangements of 68 bytes, tracks, timing-window layouts
    V12Events4, // tracks of V12 with their stored events in the 4-lane form
    V14,        // tracks, timing-window layouts
    V18,        // timing-window layouts
    V20,        // window arrangements of 132 bytes, tracks
    BoxBytes,   // input set-ups: four bytes of box 0 inside the settings block
    OldRefs,    // palette slots that name old systems and old piece numbers
    Buffer4,    // sound patterns, 4 sounds per event
    Buffer5,    // sound patterns, 5 sounds per event
    Lanes4,     // last lane set-up of 4 lanes
    FromLists,  // switchable kinds: none stored, they follow the master-data lists
    Flags20,    // fast-lap columns as 20 shown-flags inside the settings block
    Flags21,    // fast-lap columns as 21 shown-flags inside the settings block
};

const char* DatFormName(TDatForm form);

// What a loader sees while a file is read: its version, and the lists read
// so far, which are not in force yet (a later section that depends on an
// earlier one, e.g. the track systems on the display-configuration count,
// asks for the staged object rather than the live one).
class TDatLoadContext {
public:
    explicit TDatLoadContext(TDatVersion version) : m_version(version) {}
    TDatVersion Version() const { return m_version; }

    template <typename T>
    void Stage(TDatSlot slot, std::shared_ptr<T> object)
    {
        m_staged[SlotKey(slot)] = std::move(object);
    }
    // The staged object of a slot already read, or nullptr.
    template <typename T>
    T* Staged(TDatSlot slot) const
    {
        auto it = m_staged.find(SlotKey(slot));
        return it == m_staged.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // One fresh object that several sections load into (e.g. the master-data
    // set behind sections 3-11, 13, 16, 21 and 25): made by `make` for the
    // first of them, which is told so through `created` and alone commits it.
    template <typename T, typename Make>
    std::shared_ptr<T> Shared(const std::string& key, Make make, bool& created)
    {
        auto it = m_staged.find(key);
        created = it == m_staged.end();
        if (created)
            it = m_staged.emplace(key, std::shared_ptr<T>(make())).first;
        return std::static_pointer_cast<T>(it->second);
    }
    // Integer settings the file has given so far, by field number (a loader
    // that depends on one, e.g. the oldest track systems on the scale, asks
    // here before the live setting).
    void StageSetting(int field, int32_t value) { m_settings[field] = value; }
    std::optional<int32_t> StagedSetting(int field) const
    {
        auto it = m_settings.find(field);
        return it == m_settings.end() ? std::nullopt : std::optional<int32_t>(it->second);
    }

private:
    static std::string SlotKey(TDatSlot slot) { return "slot " + std::to_string(static_cast<int>(slot)); }

    TDatVersion m_version;
    std::map<std::string, std::shared_ptr<void>> m_staged;
    std::map<int, int32_t> m_settings;
};

// Settings field 1, the scale, which the oldest track systems take.
constexpr int kDatScaleField = 1;

// Puts a fully read list in force; must not throw.
using TDatCommit = std::function<void()>;
using TDatSave = std::function<void(TBBuffer&)>;
// Reads the slot's section of the context's version into fresh objects and
// returns how to put them in force. Throws EReadError (or any EKorvaneError)
// for a section it can't accept; nothing live may change before the commit.
using TDatLoad = std::function<TDatCommit(TBBuffer&, TDatLoadContext&)>;

struct TDatSection {
    std::string Name;
    TDatSave Save;
    // Reads the current form.
    TDatLoad Load;
    // Readers of the older forms this section accepts; a form the table of
    // versions asks for and no reader is given for refuses the file.
    std::vector<std::pair<TDatForm, TDatLoad>> OlderForms{};
    bool Placeholder = false;

    // The conversion of a file before 010022: when no list of it holds results
    // of races (stored results on a track, championships), the timing starts
    // afresh. Whether the list read holds any ...
    std::function<bool(const TDatLoadContext&)> HoldsResults{};
    // ... and what this list then changes (read into fresh objects as a loader).
    std::function<TDatCommit(TDatLoadContext&)> WithoutResults{};

    // The reader of a form, or nullptr.
    const TDatLoad* LoaderFor(TDatForm form) const;
};

// A slot no part has registered: writes the empty form and accepts only
// that form back, so a file is never half-understood.
TDatSection PlaceholderSection(std::string name, std::vector<uint8_t> emptyForm);

// Which form a file of this version holds the slot's section in.
TDatForm DatSectionForm(TDatSlot slot, TDatVersion version);
// A second reading of an ambiguous older form, tried when a file can't be
// read whole with the first (the stored events of 010012/010013, which come
// in either of two forms); nullopt for all others.
std::optional<TDatForm> DatAlternativeForm(TDatSlot slot, TDatVersion version);
bool HasAlternativeForms(TDatVersion version);

// The data file's 27 sections in the order the file holds them. Each part of
// the program registers the sections of the lists it owns (ProgramLists.h);
// a slot no part has taken writes its empty form and reads back only that.
class TDatSections {
public:
    TDatSections();

    void Register(TDatSlot slot, TDatSection section);
    // Adds (or replaces) the reader of an older form of a registered section.
    void AddForm(TDatSlot slot, TDatForm form, TDatLoad load);
    const TDatSection& Section(TDatSlot slot) const { return m_slots[static_cast<size_t>(slot)]; }
    // Names of the slots no part has taken.
    std::vector<std::string> PlaceholderNames() const;

private:
    std::array<TDatSection, kDatSlotCount> m_slots;
};

// A list section's loader: `load` (a member of List, or a callable taking
// the list and the stream) reads into a fresh object, which is staged and
// installed on commit.
template <typename List, typename Load, typename Install>
TDatLoad ListLoader(TDatSlot slot, Load load, Install install,
                    std::function<std::shared_ptr<List>()> make = [] { return std::make_shared<List>(); })
{
    return [=](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
        auto fresh = make();
        std::invoke(load, *fresh, b);
        ctx.Stage(slot, fresh);
        return [fresh, install] { install(*fresh); };
    };
}

// A list read into a fresh object (made by `make`), staged for the sections
// after it, and put in force by `install` once the whole file has been read.
template <typename List, typename Load, typename Install>
void RegisterListSection(TDatSections& sections, TDatSlot slot, const char* name, TDatSave save, Load load, Install install,
                  std::function<std::shared_ptr<List>()> make = [] { return std::make_shared<List>(); })
{
    sections.Register(slot, {name, std::move(save), ListLoader<List>(slot, load, install, make)});
}

// The program's table, one of the core's lists (core/CoreLists.cpp). It
// stays in place for the whole run (a TDatFile keeps a reference); the
// core's reset empties it and ResetProgramLists lets every part of the
// program register its sections again.
TDatSections& DatSections();

} // namespace kv
