#include "core/DatSections.h"

#include <utility>

#include "core/BBuffer.h"
#include "core/Errors.h"

namespace kv {

namespace {

struct VersionName {
    TDatVersion version;
    const char* text;
};

constexpr std::array<VersionName, 11> kVersionNames{{
    {TDatVersion::V010012, "010012"},
    {TDatVersion::V010013, "010013"},
    {TDatVersion::V010014, "010014"},
    {TDatVersion::V010015, "010015"},
    {TDatVersion::V010016, "010016"},
    {TDatVersion::V010017, "010017"},
    {TDatVersion::V010018, "010018"},
    {TDatVersion::V010020, "010020"},
    {TDatVersion::V010021, "010021"},
    {TDatVersion::V010022, "010022"},
    {TDatVersion::V010023, "010023"},
}};

std::vector<uint8_t> Int32Zero() { return {0, 0, 0, 0}; }

struct SlotDefault {
    const char* name;
    std::vector<uint8_t> emptyForm;
};

std::array<SlotDefault, kDatSlotCount> SlotDefaults()
{
    std::vector<uint8_t> fastLapColumns{21, 0, 0, 0};
    fastLapColumns.resize(4 + 21, 0);
    return {{
        {"display configurations", {0}},
        {"timing-input set-ups", {0, 0}},
        {"window arrangements", Int32Zero()},
        {"cars", Int32Zero()},
        {"car types", Int32Zero()},
        {"drivers", Int32Zero()},
        {"magnets", Int32Zero()},
        {"weights", Int32Zero()},
        {"voltages", Int32Zero()},
        {"tyres", Int32Zero()},
        {"controllers", Int32Zero()},
        {"gears", Int32Zero()},
        {"track systems", {0}},
        {"categories", Int32Zero()},
        {"floor plans", Int32Zero()},
        {"tracks", Int32Zero()},
        {"parts", Int32Zero()},
        {"section palette", Int32Zero()},
        {"timing-window layouts", {0}},
        {"championships", {0}},
        {"sound patterns", {0, 0}},
        {"lane configurations", Int32Zero()},
        {"output configurations", {0, 0}},
        {"last lane set-up", std::vector<uint8_t>(64, 0)},
        {"main-function buttons", Int32Zero()},
        {"switchable master-data kinds", std::vector<uint8_t>(8, 0)},
        {"fast-lap column order", fastLapColumns},
    }};
}

} // namespace

const char* DatVersionText(TDatVersion v)
{
    for (const auto& n : kVersionNames)
        if (n.version == v)
            return n.text;
    return "";
}

std::optional<TDatVersion> ReadableDatVersion(std::string_view text)
{
    // The older versions join here with their readers.
    if (text == kCurrentDatVersionText)
        return kCurrentDatVersion;
    return std::nullopt;
}

TDatSection PlaceholderSection(std::string name, std::vector<uint8_t> emptyForm)
{
    TDatSection s;
    s.Name = name;
    s.Placeholder = true;
    s.Save = [emptyForm](TBBuffer& b) {
        for (uint8_t v : emptyForm)
            b.WriteByte(v);
    };
    s.Load = [name, emptyForm](TBBuffer& b, TDatLoadContext&) -> TDatCommit {
        for (uint8_t v : emptyForm)
            if (b.ReadByte() != v)
                throw EReadError("section \"" + name + "\" holds data this program cannot read yet");
        return [] {};
    };
    return s;
}

TDatSections::TDatSections()
{
    auto defaults = SlotDefaults();
    for (size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i] = PlaceholderSection(defaults[i].name, std::move(defaults[i].emptyForm));
}

void TDatSections::Register(TDatSlot slot, TDatSection section)
{
    m_slots[static_cast<size_t>(slot)] = std::move(section);
}

std::vector<std::string> TDatSections::PlaceholderNames() const
{
    std::vector<std::string> names;
    for (const auto& s : m_slots)
        if (s.Placeholder)
            names.push_back(s.Name);
    return names;
}

bool TDatSections::Present(TDatSlot slot, TDatVersion version)
{
    // Every section is in the current version; the older layouts bring
    // their own table with their readers.
    return version == kCurrentDatVersion;
}

TDatSections& DatSections()
{
    static TDatSections sections;
    return sections;
}

} // namespace kv
