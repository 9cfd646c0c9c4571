/*
 * While the lane set-up selections slot still holds its placeholder, adds a reader for that slot's
 * old 4-lane form. The reader skips 4 × 8 = 32 strings and returns a commit that does nothing.
 */
#include "app/DatPlaceholderForms.h"

#include <string>

#include "core/BBuffer.h"
#include "core/DatSections.h"

namespace kv {

namespace {

constexpr int kOldLaneSetupLanes = 4;
constexpr int kLaneSetupTexts = 8;

void Skip(TBBuffer& b, int strings, int bytes)
{
    for (int i = 0; i < strings; ++i)
        b.ReadString();
    for (int i = 0; i < bytes; ++i)
        b.ReadByte();
}

TDatCommit SkipLaneSetup4(TBBuffer& b, TDatLoadContext&)
{
    Skip(b, kOldLaneSetupLanes * kLaneSetupTexts, 0);
    return [] {};
}

} // namespace

void RegisterOldPlaceholderForms(TDatSections& sections)
{
    if (sections.Section(TDatSlot::LaneSetupSelections).Placeholder)
        sections.AddForm(TDatSlot::LaneSetupSelections, TDatForm::Lanes4, &SkipLaneSetup4);
}

} // namespace kv
