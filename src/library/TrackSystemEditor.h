#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/TrackSystemPages.h"
#include "model/TrackSystem.h"

namespace kv {

class TGenericReport;
class TProedDatas;
class TTracks;
class TTrackSystems;

// The texts of the track-system page's fields.
struct TSystemFieldTexts {
    std::string Name;
    std::string TrackWidth;
    std::string LaneSpacing;
    std::string BorderWidth;
    std::string Diameter;
    std::string Banking;
    std::string Scale;
};

// What the fields show for a system.
TSystemFieldTexts SystemFieldTexts(const TTrackSystem& system);
// The fields read: the name cut to 38 characters, lengths from the small
// length unit rounded to whole millimetres before their limits, the scale
// at least 1 as typed, the banking 0..90 as typed. None when one fails.
std::optional<TSystemHeader> ReadSystemFields(const TSystemFieldTexts& texts);

// The rules of the track-system catalogue editor, every change applied to
// the catalogue at once. Refusals are shown as error messages and change
// nothing; questions go to the message sink, and a cascade runs only when
// every question it needs was answered OK. Layouts are looked at on tracks
// 2..Count only (track 1 is the default track).
class TTrackSystemEditor {
public:
    TTrackSystemEditor(TTrackSystems& catalogue, TTracks& tracks, TProedDatas& palette);

    // ---- systems
    // The new system (last in the catalogue), or none.
    TTrackSystem* AddSystem(const TSystemFieldTexts& texts);
    bool UpdateSystem(TTrackSystem& system, const TSystemFieldTexts& texts);
    // False when refused or cancelled (nothing deleted).
    bool DeleteSystem(int index);

    // ---- track-system files
    // Reads a ".KTS" file and adds it as a new system or joins it to a
    // fitting one, asking which when several fit. False when the file was
    // refused (nothing added).
    bool ImportFile(const std::string& fileName);
    // Writes the system's file into the folder; the path written.
    std::string ExportSystem(const TTrackSystem& system, const std::string& folder) const;

    // ---- section and border kinds of a page
    // The new kind, or none.
    TPieceKind* AddKind(TTrackSystem& system, const TKindPage& page, int radiusClass, const std::string& name,
                        const std::vector<std::string>& texts, bool useSystemName);
    bool UpdateKind(TTrackSystem& system, const TKindPage& page, uint8_t id, const std::string& name,
                    const std::vector<std::string>& texts, bool useSystemName);
    // False when cancelled.
    bool DeleteKind(TTrackSystem& system, const TKindPage& page, uint8_t id);

    // ---- curb ends
    struct TCurbEndTexts {
        std::string LeftName;
        std::string RightName;
        std::string StartLength;
        std::string MainLength;
        int Shape = 1;  // 0 arc, 1 straight
    };
    bool EnableCurbEnds(TTrackSystem& system, const TCurbEndTexts& texts, bool useSystemName);
    // Asks first; false when answered No.
    bool RemoveCurbEnds(TTrackSystem& system);
    bool UpdateCurbEnds(TTrackSystem& system, const TCurbEndTexts& texts);

    // ---- starter sets
    // The new set's number (1-based), or 0.
    int AddPack(TTrackSystem& system, const std::string& name, const std::string& price, bool basic);
    bool UpdatePack(TTrackSystem& system, int number, const std::string& name, const std::string& price, bool basic);
    // Asks first; false when cancelled.
    bool DeletePack(TTrackSystem& system, int number);
    // One more piece of a kind; refused with a message when the set holds 32
    // kinds of the group already, or 255 pieces of it.
    bool AddToPack(TTrackPack& pack, uint8_t id, bool curb);
    // Content line n (1-based: section entries, then curb entries).
    void RemoveOneFromPack(TTrackPack& pack, int line);
    void RemoveAllFromPack(TTrackPack& pack, int line);
    // "3 x Standard Straight" per section entry, then per curb entry.
    static std::vector<std::string> PackLines(const TTrackSystem& system, const TTrackPack& pack);

    // ---- report over the whole catalogue
    void FillReport(TGenericReport& report) const;

private:
    bool Confirm(const char* group, const char* key, uint32_t buttons) const;
    void RemoveSectionFromLayouts(uint8_t systemId, uint8_t sectionId);
    void RemapPalette(const TTrackSystem& going, uint8_t chosenId);

    TTrackSystems& m_catalogue;
    TTracks& m_tracks;
    TProedDatas& m_palette;
};

} // namespace kv
