#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/KVGlobals.h"
#include "model/SectionGeometry.h"
#include "model/TrackLayoutSection.h"

namespace kv {

class TBBuffer;
class TTrackSystem;
class TTrackSystems;

constexpr int kMaxLayoutTracks = 4;
constexpr float kDefaultStartAngle = 270.0f;
constexpr int kMaxPowerFeedCandidates = 500;
constexpr int kPowerFeedNoMatch = 10000000;
// Further master pieces a lane-conversion group may hold (a byte).
constexpr int kMaxGroupSize = 255;
constexpr int32_t kDefaultModelScale = 32;
// Priority of the pieces a run list rebuilds.
constexpr uint8_t kRunPiecePriority = 4;
// Bounds of a run-list rebuild, so a damaged library cannot build an
// endless layout.
constexpr int kMaxPiecesPerRun = 1000;
constexpr int kMaxPiecesPerRunList = 5000;

// Lane choices of the power operations.
namespace LaneChoice {
constexpr int Lane1 = 0;
constexpr int Lane2 = 1;
constexpr int Both = 2;
} // namespace LaneChoice

// Whether a recalculation leaves every piece its drawing points (its point
// block) or lays the pieces that have none in one block they share: a
// layout that is only measured needs their boxes, never their points.
enum class TPiecePoints { Kept, NotKept };

// The stored forms of the layout record, oldest first: V1 (10-byte header,
// old piece records), V2 (no start point), Current.
enum class TLayoutRecordForm { V1 = 1, V2 = 2, Current = 3 };

// The plan of one track: up to four parallel two-lane tracks of placed
// pieces, laid from (StartX, StartY) at StartAngle. Only track 1 (the master)
// is edited and stored; tracks 2..Lanes/2 are derived by ConvertLanes, and
// all geometry by RecalcLayout. Piece positions are 1-based. Operations that
// need the pieces' kinds take the catalogue; a kind it lacks counts as absent
// (no length, no kind tests) and is never dereferenced.
//
// Layout record: section count (int32), Lanes (byte), Side (bool),
// StartAngle (single), SpaceWidth, SpaceHeight, StartX, StartY (int32), then
// the placed-section records of track 1.
class TTrackLayout {
public:
    uint8_t Lanes = 2;
    bool Side = true;  // further tracks lie along the left normal of StartAngle
    float StartAngle = kDefaultStartAngle;
    int32_t SpaceWidth = 0;
    int32_t SpaceHeight = 0;
    int32_t StartX = 0;
    int32_t StartY = 0;

    TTrackLayout() = default;
    TTrackLayout(const TTrackLayout&) = delete;
    TTrackLayout& operator=(const TTrackLayout&) = delete;
    TTrackLayout(TTrackLayout&&) = default;
    TTrackLayout& operator=(TTrackLayout&&) = default;

    // Track k, 1..4.
    TTrackLayoutSectionList& GetTrack(int k);
    const TTrackLayoutSectionList& GetTrack(int k) const;
    TTrackLayoutSectionList& Track1() { return m_tracks[0]; }
    const TTrackLayoutSectionList& Track1() const { return m_tracks[0]; }
    // The number of tracks in use: Lanes / 2, kept within 1..4.
    int TrackCount() const;

    // ---- construction and copying
    void Clear();
    void ClearParallelTracks();
    void CopyFrom(const TTrackLayout& other);
    bool SameAs(const TTrackLayout& other, const TTrackSystems& catalogue) const;

    // ---- editing (track 1 unless a track is given)
    TTrackLayoutSection* AddSectionToTrack(int track, uint8_t systemId, uint8_t priority, bool direction,
                                           bool fenceRight, bool fenceLeft, bool curbRight, bool curbLeft,
                                           uint8_t sectionId);
    TTrackLayoutSection* AddSectionAtStart(const TTrackSystems& catalogue, uint8_t systemId, uint8_t priority,
                                           bool direction, bool fenceRight, bool fenceLeft, bool curbRight,
                                           bool curbLeft, uint8_t sectionId);
    TTrackLayoutSection* InsertSectionAfter(int i);
    void DeleteSectionGroup(int i);
    void DeleteSectionKind(uint8_t systemId, uint8_t sectionId);
    bool UsesSection(uint8_t systemId, uint8_t sectionId) const;
    bool UsesSystem(uint8_t systemId) const;
    void SwapSections(int i, int j);
    void SetSectionsVisible(int from, int to, uint8_t value);
    void NumberSections();

    // ---- direction and start
    void MirrorAllSections(const TTrackSystems& catalogue);
    void ReverseDirection(const TTrackSystems& catalogue);
    void SetStartSection(int i);
    // Makes the outermost track the master. False (nothing changed) with two
    // lanes or an empty outermost track.
    bool ChangeStrand();
    int MapToOuterStrand(int i) const;

    // ---- geometry
    // Computes every piece of every used track; returns how many pieces name
    // a kind the catalogue lacks (they are placeholders with KindMissing set).
    int RecalcLayout(const TTrackSystems& catalogue, int32_t curveStep = KVGlobals().CurveStep,
                     TPiecePoints points = TPiecePoints::Kept);
    // What every drawing does to the layout before it draws, in this order:
    // default power terminals, numbering, curb ends cleared (and placed again
    // with placeCurbEnds), the parallel tracks rebuilt with more than 2
    // lanes, the geometry of every track. Returns RecalcLayout's count.
    int PrepareForDrawing(const TTrackSystems& catalogue, bool placeCurbEnds, int32_t curveStep,
                          TPiecePoints points = TPiecePoints::Kept);
    int32_t GetWidthAt(const TTrackSystems& catalogue, int i) const;
    int32_t GetSlotDistanceAt(const TTrackSystems& catalogue, int i) const;
    // Sum of the mean lane lengths of track 1; unknown kinds count nothing.
    int32_t GetLength(const TTrackSystems& catalogue) const;
    // The scale of the first piece's system; `globalScale` for an empty
    // track 1, an unknown system or a scale of 0 or less.
    int32_t GetScale(const TTrackSystems& catalogue, int32_t globalScale = KVGlobals().Scale) const;
    std::vector<TTrackSystem*> GetUsedSystems(const TTrackSystems& catalogue) const;
    void MarkUsedSystems(const TTrackSystems& catalogue) const;
    bool ReplaceSystem(const TTrackSystems& catalogue, uint8_t fromSystemId, uint8_t toSystemId, bool byId);
    // After an old data file: the pieces of track 1 name an old system
    // number and an old piece number; they get the kind made for it. A piece
    // whose system or number has no kind is dropped. Returns how many were.
    int RemapOldSectionIds(const TTrackSystems& catalogue);

    // ---- runs, stretches and pairs (track 1)
    void GetSameSectionRun(int i, int& first, int& last) const;
    int FindCurveRunStart(const TTrackSystems& catalogue, int i) const;
    int FindCurveRunEnd(const TTrackSystems& catalogue, int i) const;
    int FindRunBoundary(const TTrackSystems& catalogue, int i) const;
    bool HasConcaveSection(const TTrackSystems& catalogue) const;
    bool IsInConcave(const TTrackSystems& catalogue, int i) const;
    bool IsConcaveStart(const TTrackSystems& catalogue, int i) const;
    bool IsConcaveEnd(const TTrackSystems& catalogue, int i) const;
    int FindConcaveStart(const TTrackSystems& catalogue, int i) const;
    int FindConcaveEnd(const TTrackSystems& catalogue, int i) const;
    bool IsTransitionSection(const TTrackSystems& catalogue, int i) const;
    int FindTransitionPartner(const TTrackSystems& catalogue, int i) const;
    bool IsLaneOrderSwapped(const TTrackSystems& catalogue, int track, int i) const;
    // IsLaneOrderSwapped for every piece of a track at once: entry i
    // (1..count) for piece i, entry count + 1 for what follows the last.
    std::vector<bool> GetLaneOrderSwaps(const TTrackSystems& catalogue, int track) const;
    int GetExtraLanesSide1() const { return Side ? Lanes - 2 : 0; }
    int GetExtraLanesSide0() const { return Side ? 0 : Lanes - 2; }

    // ---- power (track 1)
    static uint8_t RemovePowerLane(uint8_t code, int lane);
    void ClearPowerTerminals(const TTrackSystems& catalogue, int choice);
    void ClearAddPowerFeeds(int choice);
    void SetDefaultPowerTerminal(const TTrackSystems& catalogue, int choice, bool alsoFeeds);
    int FindPowerTerminal(const TTrackSystems& catalogue, int lane) const;
    bool HasPowerTerminals(const TTrackSystems& catalogue, int choice) const;
    void EnsurePowerTerminals(const TTrackSystems& catalogue);
    // Spreads `count` extra feeds for `lane` (1 or 2) evenly over the lap on
    // pieces of the given kind; "Main"/"NotEnoughPower" and false when there
    // are too few such pieces.
    bool DistributePowerFeeds(const TTrackSystems& catalogue, int lane, int count, uint8_t systemId,
                              uint8_t sectionId);

    // ---- curb ends
    void ClearCurbEnds();
    void AutoCurbEnds(const TTrackSystems& catalogue);

    // ---- lane conversion
    // Whether track 1 can carry `lanes` lanes on `side`: no concave piece, one
    // track width throughout, a parallel kind for every piece on every
    // further track, and no group beyond 255 further pieces.
    bool CanConvertLanes(const TTrackSystems& catalogue, bool side, int lanes) const;
    // Rebuilds tracks 2..Lanes/2 from track 1 (inserting the copies a group
    // needs into track 1) and stores Side. False, with nothing changed, when
    // CanConvertLanes does not hold for the current Lanes.
    bool ConvertLanes(const TTrackSystems& catalogue, bool side);

    // ---- records
    void SaveToFile(TBBuffer& b) const;
    // Reads the record in `form` into a fresh layout, which takes this one's
    // place only when the whole record was read; EReadError (layout
    // unchanged) otherwise.
    void LoadFromFile(TBBuffer& b, TLayoutRecordForm form = TLayoutRecordForm::Current);

    // ---- run list
    // Writes track 1 as runs; lengths times `scale` (a scale of 0 or less is
    // taken as the default model scale). Pieces of unknown kinds are left out.
    void SaveToLibrary(TBBuffer& b, int32_t scale, const TTrackSystems& catalogue) const;
    // Appends to track 1 the pieces of `target` that rebuild a run list.
    // EReadError (track 1 unchanged) for a damaged list, ERangeError for a
    // target scale of 0 or less.
    void LoadFromLibrary(TBBuffer& b, const TTrackSystem& target);
    // Return the number of pieces appended.
    int AddStraightRun(const TTrackSystem& target, double length);
    int AddCurveRun(bool direction, bool banked, const TTrackSystem& target, double diameter, double angle);

private:
    TTrackSection* KindAt(const TTrackSystems& catalogue, int i) const;
    uint8_t KindNumberAt(const TTrackSystems& catalogue, int i) const;
    void CheckIndex(int i) const;

    std::array<TTrackLayoutSectionList, kMaxLayoutTracks> m_tracks;
};

} // namespace kv
