/*
 * Keeps, per material kind and lane, the display texts last chosen in the lane set-up and gives
 * range-checked access to them. It writes them to a buffer in a fixed lane-then-kind order. It
 * also registers the data file section whose loaders read into a copy and replace the program's
 * selections only at commit. Two helpers dispatch by material kind to the master data's matching
 * table for its texts or for finding an entry by text.
 */
#include "timing/LaneSetupSelections.h"

#include <memory>
#include <utility>

#include "core/BBuffer.h"
#include "core/DatSections.h"
#include "core/Errors.h"
#include "masterdata/MasterData.h"

namespace kv {

namespace {

constexpr int kOldFormLanes = 4;

size_t LaneIndex(int lane)
{
    // Lane numbers outside 1..8 throw ERangeError rather than index out of range.
    if (lane < 1 || lane > kSessionLaneCount)
        throw ERangeError("lane " + std::to_string(lane));
    return static_cast<size_t>(lane - 1);
}

// Calls `fn` with the material table of the kind.
template <typename Fn>
auto WithTable(TMasterData& m, TMasterDataKind kind, Fn fn)
{
    // Gear, and any value not listed, falls through to the gears table. For the call to compile,
    // fn must return the same type for every table.
    switch (kind) {
    case TMasterDataKind::Driver: return fn(m.Drivers());
    case TMasterDataKind::Car: return fn(m.Cars());
    case TMasterDataKind::Magnet: return fn(m.Magnets());
    case TMasterDataKind::Weight: return fn(m.Weights());
    case TMasterDataKind::Voltage: return fn(m.Voltages());
    case TMasterDataKind::Tyre: return fn(m.Tyres());
    case TMasterDataKind::Controller: return fn(m.Controllers());
    case TMasterDataKind::Gear: break;
    }
    return fn(m.Gears());
}

} // namespace

std::vector<std::string> MaterialTexts(TMasterData& master, TMasterDataKind kind)
{
    std::vector<std::string> texts;
    WithTable(master, kind, [&](const auto& table) { table.FillStrings(texts); });
    return texts;
}

int MaterialFindOrDefault(TMasterData& master, TMasterDataKind kind, std::string_view text)
{
    return WithTable(master, kind, [&](const auto& table) { return table.FindOrDefault(text); });
}

const std::string& TLaneSetupSelections::Text(TMasterDataKind kind, int lane) const
{
    return m_texts[static_cast<size_t>(kind)][LaneIndex(lane)];
}

void TLaneSetupSelections::SetText(TMasterDataKind kind, int lane, std::string text)
{
    m_texts[static_cast<size_t>(kind)][LaneIndex(lane)] = std::move(text);
}

void TLaneSetupSelections::SaveToBuffer(TBBuffer& b) const
{
    // The lane-outer, kind-inner order defines the stored layout, and LoadLanes reads in the same
    // order.
    for (size_t lane = 0; lane < kSessionLaneCount; ++lane)
        for (size_t kind = 0; kind < kMasterDataKindCount; ++kind)
            b.WriteString(m_texts[kind][lane]);
}

void TLaneSetupSelections::LoadLanes(TBBuffer& b, int lanes)
{
    // Lanes at or above the count read keep whatever the object already held.
    for (size_t lane = 0; lane < static_cast<size_t>(lanes); ++lane)
        for (size_t kind = 0; kind < kMasterDataKindCount; ++kind)
            m_texts[kind][lane] = b.ReadString();
}

void TLaneSetupSelections::LoadFromBuffer(TBBuffer& b)
{
    LoadLanes(b, kSessionLaneCount);
}

void TLaneSetupSelections::LoadFromBuffer4(TBBuffer& b)
{
    LoadLanes(b, kOldFormLanes);
}

void RegisterLaneSetupSection(TDatSections& sections)
{
    // A fresh copy of the program's selections is read (the old form keeps
    // lanes 5 to 8) and takes their place once the whole file is read.
    const auto loader = [](void (TLaneSetupSelections::*read)(TBBuffer&)) -> TDatLoad {
        return [read](TBBuffer& b, TDatLoadContext& ctx) -> TDatCommit {
            // The fresh object starts as a copy of the current selections, which is how the old
            // form leaves lanes 5 to 8 unchanged.
            auto fresh = std::make_shared<TLaneSetupSelections>(LaneSetupSelections());
            ((*fresh).*read)(b);
            // If the read throws, no commit is returned and the program's selections are
            // untouched.
            ctx.Stage(TDatSlot::LaneSetupSelections, fresh);
            return [fresh] { LaneSetupSelections() = *fresh; };
        };
    };
    // The section is registered with its name, saver and current-form loader, plus the Lanes4 form
    // mapped to the four-lane loader.
    sections.Register(TDatSlot::LaneSetupSelections,
                      {"last lane set-up", [](TBBuffer& b) { LaneSetupSelections().SaveToBuffer(b); },
                       loader(&TLaneSetupSelections::LoadFromBuffer),
                       {{TDatForm::Lanes4, loader(&TLaneSetupSelections::LoadFromBuffer4)}}});
}

} // namespace kv
