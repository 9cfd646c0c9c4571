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
// shell's reader and writer (app/DatFile.h) go through the table in slot
// order.

namespace kv {

class TBBuffer;

// The data file's versions. Only the current one has a reader yet; the
// others are refused like any unknown version.
enum class TDatVersion : uint8_t {
    V010012, V010013, V010014, V010015, V010016, V010017, V010018, V010020, V010021, V010022, V010023
};
constexpr TDatVersion kCurrentDatVersion = TDatVersion::V010023;
constexpr const char* kCurrentDatVersionText = "010023";

const char* DatVersionText(TDatVersion v);
// The version a file of this head can be read as; nullopt when no reader exists.
std::optional<TDatVersion> ReadableDatVersion(std::string_view text);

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

private:
    static std::string SlotKey(TDatSlot slot) { return "slot " + std::to_string(static_cast<int>(slot)); }

    TDatVersion m_version;
    std::map<std::string, std::shared_ptr<void>> m_staged;
};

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
    TDatLoad Load;
    bool Placeholder = false;
};

// A section whose owner isn't built yet: writes the empty form and accepts
// only that form back, so a file is never half-understood.
TDatSection PlaceholderSection(std::string name, std::vector<uint8_t> emptyForm);

// The table of the 27 slots. Every slot starts as a placeholder; each part
// of the program registers the sections it owns (see ProgramLists.h).
class TDatSections {
public:
    TDatSections();

    void Register(TDatSlot slot, TDatSection section);
    const TDatSection& Section(TDatSlot slot) const { return m_slots[static_cast<size_t>(slot)]; }
    // Names of the slots that are still placeholders.
    std::vector<std::string> PlaceholderNames() const;

    // Whether a file of this version holds the slot's section.
    static bool Present(TDatSlot slot, TDatVersion version);

private:
    std::array<TDatSection, kDatSlotCount> m_slots;
};

// A list read into a fresh object (made by `make`), staged for the sections
// after it, and put in force by `install` once the whole file has been read.
template <typename List, typename Load, typename Install>
void RegisterListSection(TDatSections& sections, TDatSlot slot, const char* name, TDatSave save, Load load, Install install,
                  std::function<std::shared_ptr<List>()> make = [] { return std::make_shared<List>(); })
{
    sections.Register(slot, {name, std::move(save), [=](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
                                 auto fresh = make();
                                 ((*fresh).*load)(b);
                                 ctx.Stage(slot, fresh);
                                 return [fresh, install] { install(*fresh); };
                             }});
}

// The program's table. It stays in place for the whole run (a TDatFile
// keeps a reference); ResetProgramLists empties it and lets every part of
// the program register its sections again.
TDatSections& DatSections();

} // namespace kv
