/*
 * Holds the tables behind the data file's versions and sections: the version texts, the form each
 * version stores each slot in, and the empty form of each slot. A fresh TDatSections fills all 27
 * slots with placeholder sections built from SlotDefaults. Parts then Register their own sections
 * and AddForm readers of older forms. LoaderFor picks the reader that matches the form
 * DatSectionForm names for a file's version.
 */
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

// Listed in enum order; DatVersionText and ReadableDatVersion search it, so a text missing here,
// such as "010019", reads as nullopt.
constexpr std::array<VersionName, kDatVersionCount> kVersionNames{{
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

// Four zero bytes, the empty form of most list sections.
std::vector<uint8_t> Int32Zero() { return {0, 0, 0, 0}; }

struct SlotDefault {
    const char* name;
    std::vector<uint8_t> emptyForm;
};

std::array<SlotDefault, kDatSlotCount> SlotDefaults()
{
    // A 4-byte header whose first byte is 21, then 21 zero bytes: 25 bytes in all.
    std::vector<uint8_t> fastLapColumns{21, 0, 0, 0};
    fastLapColumns.resize(4 + 21, 0);
    // Entries must follow TDatSlot order, since the constructor pairs entry i with slot i.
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

using TFormRow = std::array<TDatForm, kDatVersionCount>;

// The form each version holds each slot in. Columns: 010012, 010013,
// 010014, 010015, 010016, 010017, 010018, 010020, 010021, 010022, 010023.
// The display configurations sit at settings field 5; the input set-ups'
// box bytes of 010012/010013 and the fast-lap flags also lie inside the
// settings block (see the settings layouts, shell/DatSettings.h).
constexpr std::array<TFormRow, kDatSlotCount> FormTable()
{
    using enum TDatForm;
    // Shared rows: current for slots every version stores in the written form, since20 for slots
    // absent before 010020.
    constexpr TFormRow current{Current, Current, Current, Current, Current, Current, Current, Current, Current, Current, Current};
    constexpr TFormRow since20{Absent, Absent, Absent, Absent, Absent, Absent, Absent, Current, Current, Current, Current};
    return {{
        /* display configurations */ {Old, Old, Old, Old, Old, Old, Old, Current, Current, Current, Current},
        /* timing-input set-ups */ {BoxBytes, BoxBytes, Old, Old, Old, Old, Old, Old, Old, Current, Current},
        /* window arrangements */ {V12, V12, V12, V12, V12, V12, V12, V20, V20, Current, Current},
        /* cars */ current,
        /* car types */ current,
        /* drivers */ current,
        /* magnets */ current,
        /* weights */ current,
        /* voltages */ current,
        /* tyres */ current,
        /* controllers */ current,
        /* gears */ current,
        /* track systems */ {Oldest, Oldest, Oldest, Oldest, Oldest, Oldest, Oldest, Current, Current, Current, Current},
        /* categories */ since20,
        /* floor plans */ since20,
        /* tracks */ {V12, V12, V14, V14, V14, V14, V14, V20, V20, Current, Current},
        /* parts */ current,
        /* section palette */ {OldRefs, OldRefs, OldRefs, OldRefs, OldRefs, OldRefs, OldRefs, Current, Current, Current, Current},
        /* timing-window layouts */ {V12, V12, V14, V14, V14, V14, V18, V18, V18, Current, Current},
        /* championships */ current,
        /* sound patterns */ {Buffer4, Buffer4, Buffer4, Buffer5, Buffer5, Buffer5, Buffer5, Buffer5, Buffer5, Current, Current},
        /* lane configurations */ {Absent, Absent, Current, Current, Current, Current, Current, Current, Current, Current, Current},
        /* output configurations */ {Absent, Absent, Absent, Old, Old, Old, Old, Old, Old, Current, Current},
        /* last lane set-up */ {Absent, Absent, Absent, Lanes4, Lanes4, Lanes4, Lanes4, Lanes4, Lanes4, Current, Current},
        /* main-function buttons */ {Absent, Absent, Absent, Absent, Absent, Absent, Absent, Absent, Current, Current, Current},
        /* switchable master-data kinds */
        {FromLists, FromLists, FromLists, FromLists, FromLists, FromLists, FromLists, FromLists, FromLists, Current, Current},
        /* fast-lap column order */ {Absent, Absent, Flags20, Flags20, Flags20, Flags20, Flags20, Flags20, Flags20, Flags21, Current},
    }};
}

// Built at compile time; DatSectionForm indexes it by slot, then by version, relying on both enums
// counting from 0 in table order.
constexpr std::array<TFormRow, kDatSlotCount> kFormTable = FormTable();

struct FormName {
    TDatForm form;
    const char* name;
};

constexpr FormName kFormNames[] = {
    {TDatForm::Absent, "absent"},       {TDatForm::Current, "current"},   {TDatForm::Old, "old"},
    {TDatForm::Oldest, "oldest"},       {TDatForm::V12, "V12"},           {TDatForm::V12Events4, "V12, 4-lane events"},
    {TDatForm::V14, "V14"},             {TDatForm::V18, "V18"},           {TDatForm::V20, "V20"},
    {TDatForm::BoxBytes, "box bytes"},  {TDatForm::OldRefs, "old references"},
    {TDatForm::Buffer4, "4 per event"}, {TDatForm::Buffer5, "5 per event"}, {TDatForm::Lanes4, "4 lanes"},
    {TDatForm::FromLists, "from the lists"}, {TDatForm::Flags20, "20 flags"}, {TDatForm::Flags21, "21 flags"},
};

} // namespace

const char* DatFormName(TDatForm form)
{
    for (const auto& n : kFormNames)
        if (n.form == form)
            return n.name;
    // A form with no entry in kFormNames gets an empty name.
    return "";
}

TDatForm DatSectionForm(TDatSlot slot, TDatVersion version)
{
    return kFormTable[static_cast<size_t>(slot)][static_cast<size_t>(version)];
}

std::optional<TDatForm> DatAlternativeForm(TDatSlot slot, TDatVersion version)
{
    // Only the tracks have a second reading, and only where the table gives V12, i.e. for 010012
    // and 010013.
    if (slot == TDatSlot::Tracks && DatSectionForm(slot, version) == TDatForm::V12)
        return TDatForm::V12Events4;
    return std::nullopt;
}

bool HasAlternativeForms(TDatVersion version)
{
    // By the table this holds for 010012 and 010013 alone.
    for (int s = 0; s < kDatSlotCount; ++s)
        if (DatAlternativeForm(static_cast<TDatSlot>(s), version))
            return true;
    return false;
}

const char* DatVersionText(TDatVersion v)
{
    for (const auto& n : kVersionNames)
        if (n.version == v)
            return n.text;
    return "";
}

std::optional<TDatVersion> ReadableDatVersion(std::string_view text)
{
    for (const auto& n : kVersionNames)
        if (text == n.text)
            return n.version;
    return std::nullopt;
}

bool IsOldestDatVersion(TDatVersion v)
{
    // Relies on enum order: V010012 through V010018 compare at or below V010018, and V010020 and
    // later compare above it.
    return v <= TDatVersion::V010018;
}

const TDatLoad* TDatSection::LoaderFor(TDatForm form) const
{
    // An empty std::function counts as no reader, so a slot registered without Load gives nullptr
    // for the current form.
    if (form == TDatForm::Current)
        return Load ? &Load : nullptr;
    // The first matching entry wins, and AddForm keeps at most one per form; Absent and every
    // other form without an entry give nullptr.
    for (const auto& [f, load] : OlderForms)
        if (f == form)
            return load ? &load : nullptr;
    return nullptr;
}

TDatSection PlaceholderSection(std::string name, std::vector<uint8_t> emptyForm)
{
    TDatSection s;
    s.Name = name;
    s.Placeholder = true;
    // Both lambdas capture copies of emptyForm (and Load of name), so the section does not depend
    // on the arguments after return.
    s.Save = [emptyForm](TBBuffer& b) {
        for (uint8_t v : emptyForm)
            b.WriteByte(v);
    };
    // Reads exactly as many bytes as the empty form has and throws EReadError at the first one
    // that differs; e.g. for the cars, all four bytes must be 0. The commit does nothing, so an
    // accepted placeholder leaves the live lists alone.
    s.Load = [name, emptyForm](TBBuffer& b, TDatLoadContext&) -> TDatCommit {
        for (uint8_t v : emptyForm)
            if (b.ReadByte() != v)
                throw EReadError("section \"" + name + "\" holds data of a kind this program does not read");
        return [] {};
    };
    return s;
}

TDatSections::TDatSections()
{
    auto defaults = SlotDefaults();
    // Moves each default's bytes into its placeholder; defaults is a local copy made for this
    // call.
    for (size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i] = PlaceholderSection(defaults[i].name, std::move(defaults[i].emptyForm));
}

void TDatSections::Register(TDatSlot slot, TDatSection section)
{
    // Replaces the whole section, including any older-form readers added before, so AddForm calls
    // belong after Register.
    m_slots[static_cast<size_t>(slot)] = std::move(section);
}

void TDatSections::AddForm(TDatSlot slot, TDatForm form, TDatLoad load)
{
    // Works on whatever section the slot holds, including a placeholder.
    auto& forms = m_slots[static_cast<size_t>(slot)].OlderForms;
    for (auto& [f, l] : forms)
        if (f == form) {
            l = std::move(load);
            return;
        }
    // A new form goes to the end, keeping the order in which forms were first added.
    forms.emplace_back(form, std::move(load));
}

std::vector<std::string> TDatSections::PlaceholderNames() const
{
    std::vector<std::string> names;
    // In slot order; a slot drops out of this list only when the section registered for it leaves
    // Placeholder false.
    for (const auto& s : m_slots)
        if (s.Placeholder)
            names.push_back(s.Name);
    return names;
}

} // namespace kv
