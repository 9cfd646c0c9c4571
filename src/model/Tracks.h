#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/CatalogueObserver.h"
#include "model/FastLaps.h"
#include "model/FloorPlans.h"
#include "model/LapTables.h"
#include "model/LayoutMeasure.h"
#include "model/MasterDataIndexRouter.h"
#include "model/TimingEvents.h"
#include "model/TrackAnnotations.h"
#include "model/TrackLayout.h"

// The track list: tracks 1..Count, packed, in the order they were added,
// at most kMaxTracks. Track 1 is the Default-Track, used for timing without
// a planned layout; the fix-ups that follow the track-system catalogue
// never look at it.
//
// Track record (current form): Name string(40), Lanes byte, Remark
// string(32), Category string(24), fast laps with split times, events in
// the 8-lane form, layout record, annotations, floor plan, one spare byte
// (written 0), lap tables. Older forms by data-file version:
//   010020/21  events 4-lane, layout V2, then Lanes := layout lanes
//   010014-18  no Remark/Category; events 4-lane; layout V1, then Lanes :=
//              layout lanes; no floor plan, no spare byte
//   010012/13  as 010014, with fast laps without splits, lap tables in the
//              old form and events in the 8-lane form (V12) or, as in
//              010014-21, the 4-lane form (V12Events4): files of these
//              versions are found with either
// The list section: Count int32, then the tracks.

namespace kv {

class TBBuffer;
class TTrackSystem;
class TTrackSystems;

constexpr int32_t kMaxTracks = 250;

// The stored forms of a track record, named after the first data-file
// version that wrote them.
enum class TTrackForm { Current, V20, V14, V12, V12Events4 };
constexpr size_t kTrackNameCapacity = 40;
constexpr size_t kTrackRemarkCapacity = 32;
constexpr size_t kTrackCategoryCapacity = 24;
constexpr uint8_t kDefaultTrackLanes = 2;
// The Default-Track's lanes after a data file older than 010022.
constexpr uint8_t kOldDefaultTrackLanes = 4;

class TTrack {
public:
    TTrack();
    TTrack(const TTrack&) = delete;
    TTrack& operator=(const TTrack&) = delete;

    std::string Name;
    uint8_t Lanes = kDefaultTrackLanes;
    TFastLaps FastLaps;
    TTrackLayout Layout;
    TTimingEvents Events;
    TTrackAnnotations Annotations;
    TFloorPlan FloorPlan;
    TLapTables LapTables;
    std::string Remark;
    std::string Category;

    const std::string& GetName() const { return Name; }
    // Cut to their field sizes.
    void SetRemark(const std::string& text);
    void SetCategory(const std::string& text);

    void Save(TBBuffer& b) const;
    // Reads a fresh track in `form`; EReadError for a damaged record.
    void Load(TBBuffer& b, TTrackForm form = TTrackForm::Current);

    // Master-data fix-ups: the fast laps first, then the events.
    void DeleteMaterial(TMasterDataKind kind, int k);
    void SwapMaterial(TMasterDataKind kind, int a, int b);
    void ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf);

    // Returns how many pieces could not be mapped (and were dropped).
    int RemapSectionIds(const TTrackSystems& catalogue);
    bool HasRecords() const;
    void FlipLayout(const TTrackSystems& catalogue);
    // The scale of the layout's first piece; the program's Scale setting
    // for an empty layout or an unknown or invalid system.
    int32_t GetScale(const TTrackSystems& catalogue) const;
    void ReplaceCategory(const std::string& oldName, const std::string& newName);
    // One track-library entry: name, layout lanes, side, run list (lengths
    // times scale), a 0 byte.
    void SaveTrackToLibrary(TBBuffer& b, int32_t scale, const TTrackSystems& catalogue) const;
};

class TTracks final : public IMasterDataIndexRouter, public ICatalogueObserver {
public:
    // The list resolves layouts through this catalogue (the program's by default).
    explicit TTracks(TTrackSystems* catalogue = nullptr);
    ~TTracks() override;
    TTracks(const TTracks&) = delete;
    TTracks& operator=(const TTracks&) = delete;

    int32_t Count() const { return static_cast<int32_t>(m_tracks.size()); }
    // Track 1..Count(); ERangeError outside.
    TTrack& Items(int32_t i);
    const TTrack& Items(int32_t i) const;

    // A new track with empty parts; "TrackExists" (checked first) or
    // "NoAddTracks" as an error box and null when it can't be added.
    TTrack* AddTrack(const std::string& name, uint8_t lanes);
    TTrack* AddDefaultTrack();
    void Delete(int32_t i);
    void Clear();
    void GetNames(std::vector<std::string>& list) const;
    // Position of the track object, 0 when it is not in the list.
    int32_t IndexOfTrack(const TTrack* track) const;
    int32_t FindByName(const std::string& name) const;
    bool IsNameFree(const std::string& name) const;
    // 0-based position of the LastUsedTrack setting in the list; 0 when absent.
    static int IndexOfLastUsedTrack(const std::vector<std::string>& list);
    int32_t GetScale(int32_t i) const;

    // Catalogue plumbing; tracks 2..Count only.
    bool IsSectionUsed(uint8_t systemId, uint8_t sectionId) const;
    bool IsSystemUsed(uint8_t systemId) const;
    void DeleteTracksUsingSection(uint8_t systemId, uint8_t sectionId);
    void DeleteTracksUsingSystem(uint8_t systemId);
    void ClearRecordsUsingSection(uint8_t systemId, uint8_t sectionId);
    void ClearRecordsUsingSystem(uint8_t systemId);
    // Moves the tracks of a system that is going away onto a fitting one,
    // asking the user to choose when several fit. False when the user
    // cancelled (nothing changed); chosenId is -1 when none fitted.
    bool MoveTracksToFittingSystem(uint8_t systemId, int32_t& chosenId);

    void DeleteDefaultTrackLaneLaps(int lane);
    void DeleteMaterial(TMasterDataKind kind, int k);
    void SwapMaterial(TMasterDataKind kind, int a, int b);
    bool AnyRecords() const;
    void ChangeAllFastLaps(int32_t car, int32_t driver, int32_t magnet, int32_t weight, int32_t voltage,
                           int32_t tyres, int32_t controller, int32_t gear, int32_t lane);
    // After an old data file: remaps the old piece ids of every track and
    // stores the space its layout needs (MeasureLayout with `options`), in
    // the catalogue given (the one read from the same file).
    void ConvertOldLayouts(const TTrackSystems& catalogue, const TMeasureOptions& options);

    void Save(TBBuffer& b) const;
    // Each reads into fresh tracks and takes their place only when the whole
    // section was read: EReadError (list unchanged) for a count above 250
    // or a damaged track.
    void Load(TBBuffer& b, TTrackForm form = TTrackForm::Current);
    // Takes the tracks of a list read elsewhere (the data file reads into a
    // fresh list first); the other list gets this one's.
    void SwapTracks(TTracks& other) { m_tracks.swap(other.m_tracks); }

    // Reads one library entry into the layout of a new track named newName
    // (addAsTrack), or only its name into readName. An entry that can't be
    // added is still read through, so the entries after it stay readable.
    // Returns the new track or null. EReadError (list unchanged) for a
    // damaged entry.
    TTrack* LoadTrackFromLibrary(TBBuffer& b, bool addAsTrack, const std::string& newName,
                                 const TTrackSystem& target, std::string& readName);
    void SaveTrackToLibrary(int32_t i, TBBuffer& b, int32_t scale) const;

    // IMasterDataIndexRouter
    void DeleteIndex(TMasterDataKind kind, int index) override;
    void ExchangeIndex(TMasterDataKind kind, int a, int b) override;
    void ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf) override;
    void ReplaceCategory(const std::string& oldName, const std::string& newName) override;

    // ICatalogueObserver
    std::vector<int> TracksUsingSection(uint8_t systemId, uint8_t sectionId) override;
    void DeleteSectionFromLayouts(uint8_t systemId, uint8_t sectionId) override;
    void ClearTrackResults(const std::vector<int>& tracks) override;

private:
    TTrackSystems& Catalogue() const;

    std::vector<std::unique_ptr<TTrack>> m_tracks;
    TTrackSystems* m_catalogue;
};

// The program's one track list (made by the model's reset, which adds it
// to the master-data index routers and the catalogue observers; see
// ModelLists.h).
TTracks& Tracks();

// The lane lengths timing and results take for track `track` of `tracks`:
// the timing options' lengths for the Default-Track, the measured layout's
// (with the display options' curb ends and detail) for any other.
// ERangeError for a track not in the list.
TLaneLengths TrackLaneLengths(const TTracks& tracks, const TTrackSystems& catalogue, int32_t track,
                              const TKVGlobals& settings);
// The same with the program's settings.
TLaneLengths TrackLaneLengths(const TTracks& tracks, const TTrackSystems& catalogue, int32_t track);

} // namespace kv
