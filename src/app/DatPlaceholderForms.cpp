#include "app/DatPlaceholderForms.h"

#include <string>

#include "core/BBuffer.h"
#include "core/DatSections.h"
#include "core/Errors.h"

namespace kv {

namespace {

constexpr int kMaxWindowLayouts = 32;
constexpr int kMaxWindowLayoutElements = 27;

uint8_t ReadCount(TBBuffer& b, int most, const char* what)
{
    const uint8_t n = b.ReadByte();
    if (n > most)
        throw EReadError(std::string(what) + " count " + std::to_string(n) + " above " + std::to_string(most));
    return n;
}

void Skip(TBBuffer& b, int strings, int bytes)
{
    for (int i = 0; i < strings; ++i)
        b.ReadString();
    for (int i = 0; i < bytes; ++i)
        b.ReadByte();
}

// One layout in the older forms: name, width, height, font, heading size,
// element-font flag, an ignored byte, the column byte, the lane-colour flag,
// the element count, in V18 the standings fonts (font, size, font, size,
// six flags), then the elements in the older element form: heading, two
// flags, font, three flags, size, order, two ignored bytes, offset.
TDatLoad SkipWindowLayouts(bool standingsFonts)
{
    return [standingsFonts](TBBuffer& b, TDatLoadContext&) -> TDatCommit {
        const uint8_t layouts = ReadCount(b, kMaxWindowLayouts, "timing-window layouts");
        for (int l = 0; l < layouts; ++l) {
            b.ReadString();
            b.ReadInteger();
            b.ReadInteger();
            Skip(b, 1, 5);
            const uint8_t elements = ReadCount(b, kMaxWindowLayoutElements, "layout elements");
            if (standingsFonts) {
                Skip(b, 1, 1);
                Skip(b, 1, 1 + 6);
            }
            for (int e = 0; e < elements; ++e) {
                Skip(b, 1, 2);
                Skip(b, 1, 3 + 5);
            }
        }
        return [] {};
    };
}

} // namespace

void RegisterOldPlaceholderForms(TDatSections& sections)
{
    if (sections.Section(TDatSlot::TimingWindowLayouts).Placeholder) {
        sections.AddForm(TDatSlot::TimingWindowLayouts, TDatForm::V18, SkipWindowLayouts(true));
        sections.AddForm(TDatSlot::TimingWindowLayouts, TDatForm::V14, SkipWindowLayouts(false));
        sections.AddForm(TDatSlot::TimingWindowLayouts, TDatForm::V12, SkipWindowLayouts(false));
    }
}

} // namespace kv
