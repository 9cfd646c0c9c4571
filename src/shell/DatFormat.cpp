/*
 * Reads and writes the data file's byte stream: the version string, then settings and sections in
 * the order the version's layout gives, then nothing more. Reading stages each setting value and
 * each section loader's commit in a TStagedDatFile, and nothing is applied until Commit runs.
 * ReadDatBytes reads over an in-memory copy; for versions with ambiguous forms it tries the second
 * reading before rethrowing the first error. Files older than the first unconverted version get
 * the timing-start conversion after every section is read.
 */
#include "shell/DatFormat.h"

#include <array>
#include <optional>
#include <string_view>
#include <variant>

#include "core/BBuffer.h"

namespace kv {

EUnknownDatVersion::EUnknownDatVersion(const std::string& version)
    : EKorvaneError("Main", "UnknownFile", {version}, "unknown data file version \"" + version + "\"")
{
}

void TStagedDatFile::Commit()
{
    // Settings are applied before any section commit runs, and commits run in the order their
    // sections were read.
    for (const auto& [field, value] : Settings)
        ApplySettingValue(*field, value);
    for (auto& c : Commits)
        c();
}

void WriteDatStream(TBBuffer& b, const TDatSections& sections)
{
    b.WriteString(kCurrentDatVersionText);
    for (const auto& field : SettingsBlockFields()) {
        if (field.Number == kSettingsStylesField)
            sections.Section(TDatSlot::DisplayConfigs).Save(b);
        else
            WriteSettingField(b, field);
    }
    // Slots 1..kDatSectionCount follow the settings block in slot order; DisplayConfigs is written
    // inside that block instead.
    for (int slot = 1; slot <= kDatSectionCount; ++slot)
        sections.Section(static_cast<TDatSlot>(slot)).Save(b);
}

namespace {

// Files before this version convert the timing's start (see ConvertTimingStart).
constexpr TDatVersion kFirstUnconvertedVersion = TDatVersion::V010022;
constexpr int kShowWizardField = 70;

// Files before 010022: the timing wizard is switched off, unless no list of
// the file holds results of races at all; then the timing starts afresh:
// the wizard is on, and each list resets what it resets for a new start.
void ConvertTimingStart(TStagedDatFile& staged, TDatLoadContext& ctx, const TDatSections& sections)
{
    bool results = false;
    for (int s = 0; s < kDatSlotCount; ++s) {
        const TDatSection& section = sections.Section(static_cast<TDatSlot>(s));
        if (section.HoldsResults && section.HoldsResults(ctx))
            results = true;
    }
    // Only when no section reports results does each section's reset for a new start get staged.
    if (!results)
        for (int s = 0; s < kDatSlotCount; ++s) {
            const TDatSection& section = sections.Section(static_cast<TDatSlot>(s));
            if (section.WithoutResults)
                staged.Commits.push_back(section.WithoutResults(ctx));
        }
    // The wizard flag is staged as the inverse of the result: on only for a file without any race
    // results.
    staged.Settings.emplace_back(&SettingField(kShowWizardField), TSettingValue(!results));
}

// The version the file's head names, without reading further.
std::optional<TDatVersion> VersionOf(const std::vector<uint8_t>& bytes)
{
    // bytes[0] is the version string's length. With 5 bytes, a length of 4 reads bytes 1..4; a
    // length of 5 would run past the end and is rejected.
    if (bytes.empty() || bytes[0] >= bytes.size())
        return std::nullopt;
    return ReadableDatVersion(std::string_view(reinterpret_cast<const char*>(bytes.data() + 1), bytes[0]));
}

} // namespace

TStagedDatFile ReadDatStream(TBBuffer& b, const TDatSections& sections, bool alternative)
{
    const std::string versionText = b.ReadString();
    const auto version = ReadableDatVersion(versionText);
    if (!version)
        throw EUnknownDatVersion(versionText);

    TStagedDatFile staged;
    staged.Version = *version;
    TDatLoadContext ctx(*version);
    std::array<bool, kDatSlotCount> done{};
    const auto load = [&](TDatSlot slot) {
        // Marked done even when Absent, so the trailing loop does not try the slot again.
        done[static_cast<size_t>(slot)] = true;
        TDatForm form = DatSectionForm(slot, *version);
        if (alternative)
            form = DatAlternativeForm(slot, *version).value_or(form);
        if (form == TDatForm::Absent)
            return;
        const TDatSection& section = sections.Section(slot);
        const TDatLoad* loader = section.LoaderFor(form);
        if (!loader)
            throw EReadError("section \"" + section.Name + "\" of version " + versionText + " (" + DatFormName(form) +
                             ") is in a form this program does not read");
        staged.Commits.push_back((*loader)(b, ctx));
    };

    for (const TSettingOp& op : SettingsLayout(*version)) {
        switch (op.What) {
        case TSettingOp::Kind::Field: {
            const TSettingField& field = SettingField(op.Field);
            TSettingValue value = ReadSettingValueAs(b, field, op.Width);
            // Only int32 values are staged in the context, where later loaders of the same read
            // can see them.
            if (const auto* i = std::get_if<int32_t>(&value))
                ctx.StageSetting(op.Field, *i);
            staged.Settings.emplace_back(&field, std::move(value));
            break;
        }
        case TSettingOp::Kind::Section: load(op.Slot); break;
        case TSettingOp::Kind::Older: SkipOlderItem(b, op.Older); break;
        }
    }
    // Sections the layout did not place are read after the settings, in slot order.
    for (int slot = 1; slot <= kDatSectionCount; ++slot)
        if (!done[static_cast<size_t>(slot)])
            load(static_cast<TDatSlot>(slot));
    if (!b.AtEnd())
        throw EReadError("unexpected data after the last section");
    // Runs last because it needs every section's HoldsResults.
    if (*version < kFirstUnconvertedVersion)
        ConvertTimingStart(staged, ctx, sections);
    return staged;
}

TStagedDatFile ReadDatBytes(const std::vector<uint8_t>& bytes, const TDatSections& sections, int64_t* failedAt)
{
    TBBuffer b;
    b.OpenReadView(bytes.data(), bytes.size());
    try {
        return ReadDatStream(b, sections);
    } catch (const EUnknownDatVersion&) {
        throw;
    } catch (const EKorvaneError&) {
        // Records where the first reading stopped, before any retry moves on.
        if (failedAt)
            *failedAt = b.BytesDone();
        const auto version = VersionOf(bytes);
        // Without a readable version or ambiguous forms, the first reading's error is rethrown.
        if (!version || !HasAlternativeForms(*version))
            throw;
        try {
            TBBuffer again;
            again.OpenReadView(bytes.data(), bytes.size());
            return ReadDatStream(again, sections, true);
        } catch (const EKorvaneError&) {
            // Neither reading takes the file whole: the first one's reason stands.
        }
        throw;
    }
}

} // namespace kv
