#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kv {

class TBBuffer;

constexpr size_t kPackNameLength = 38;
constexpr int kMaxPackEntries = 32;
constexpr uint8_t kMaxPackQuantity = 255;

// A boxed starter set of a track system: up to 32 section entries and up to
// 32 curb entries (kind id, quantity 1..255), 1-based, in the order first
// added. Record: Name (string, 38), Price (single), BasicPack (bool),
// section entry count (byte) then per entry id and quantity (bytes), the
// same for the curb entries.
class TTrackPack {
public:
    struct TEntries {
        int Count = 0;
        std::array<uint8_t, kMaxPackEntries> Ids{};
        std::array<uint8_t, kMaxPackEntries> Quantities{};

        // 1-based position of the id, 0 when absent.
        int IndexOf(uint8_t id) const;
        void Add(uint8_t id);
        void Delete(int n);
        void Dec(int n);
        bool operator==(const TEntries& o) const;
    };

    std::string Name;
    float Price = 0;
    bool BasicPack = false;
    TEntries Sections;
    TEntries Curbs;

    // One more piece of the kind: quantity + 1 (kept at 255), or a new last
    // entry; a full table ignores a new kind.
    void AddSection(uint8_t id) { Sections.Add(id); }
    void AddCurb(uint8_t id) { Curbs.Add(id); }
    // Entry n, 1-based; ERangeError outside 1..count.
    void DeleteSection(int n) { Sections.Delete(n); }
    void DeleteCurb(int n) { Curbs.Delete(n); }
    void DecSectionCount(int n) { Sections.Dec(n); }
    void DecCurbCount(int n) { Curbs.Dec(n); }
    bool ContainsSection(uint8_t id) const { return Sections.IndexOf(id) > 0; }
    bool ContainsCurb(uint8_t id) const { return Curbs.IndexOf(id) > 0; }
    int IndexOfSection(uint8_t id) const { return Sections.IndexOf(id); }
    int IndexOfCurb(uint8_t id) const { return Curbs.IndexOf(id); }
    int SectionCount() const { return Sections.Count; }
    int CurbCount() const { return Curbs.Count; }
    uint8_t SectionId(int n) const;
    uint8_t SectionQuantity(int n) const;
    uint8_t CurbId(int n) const;
    uint8_t CurbQuantity(int n) const;

    bool SameContents(const TTrackPack& other) const;

    void SaveToBuffer(TBBuffer& b) const;
    // Throws EReadError for an entry count above 32; nothing changes then.
    void LoadFromBuffer(TBBuffer& b);
};

} // namespace kv
