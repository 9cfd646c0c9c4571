/*
 * Implements the track record and the track list. TTrack writes its fields in one fixed order, and
 * Load reads them back, using TTrackForm to skip fields that older forms lack and to take the lane
 * count from the layout. TTracks owns its tracks through unique_ptr and addresses them 1-based.
 * Every loop tied to the catalogue starts at 2, so the Default-Track in position 1 is left alone.
 * Load and LoadTrackFromLibrary read into fresh objects before they touch the list, so a read
 * error leaves the list as it was. Loops that delete go from Count() downward, which keeps the
 * indices still to be visited valid.
 */
#include "model/Tracks.h"

#include <algorithm>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"
#include "model/LayoutMeasure.h"
#include "model/TrackSystem.h"
#include "model/TrackSystems.h"

namespace kv {

// --- Track -----------------------------------------------------------------

TTrack::TTrack() = default;

void TTrack::SetRemark(const std::string& text)
{
    Remark = CutToCapacity(text, kTrackRemarkCapacity);
}

void TTrack::SetCategory(const std::string& text)
{
    Category = CutToCapacity(text, kTrackCategoryCapacity);
}

// This order is the Current form. Load's Current path must read the same fields in the same
// sequence, so any change here must be mirrored there.
void TTrack::Save(TBBuffer& b) const
{
    b.WriteString(Name, kTrackNameCapacity);
    b.WriteByte(Lanes);
    b.WriteString(Remark, kTrackRemarkCapacity);
    b.WriteString(Category, kTrackCategoryCapacity);
    FastLaps.Save(b);
    Events.SaveToBuffer(b);
    Layout.SaveToFile(b);
    Annotations.SaveToBuffer(b);
    FloorPlan.SaveToBuffer(b);
    // The spare byte. Load reads and discards it only for the Current and V20 forms.
    b.WriteByte(0);
    LapTables.SaveToBuffer(b);
}

void TTrack::Load(TBBuffer& b, TTrackForm form)
{
    // old covers V14, V12 and V12Events4, the forms without Remark, Category, floor plan and spare
    // byte.
    const bool v12 = form == TTrackForm::V12 || form == TTrackForm::V12Events4;
    const bool old = form == TTrackForm::V14 || v12;
    Name = b.ReadString(kTrackNameCapacity);
    Lanes = b.ReadByte();
    if (!old) {
        Remark = b.ReadString(kTrackRemarkCapacity);
        Category = b.ReadString(kTrackCategoryCapacity);
    }
    if (v12)
        FastLaps.LoadNoSectors(b);
    else
        FastLaps.Load(b);
    // Only Current and V12 store events in the 8-lane form; V20, V14 and V12Events4 go through the
    // 4-lane reader.
    if (form == TTrackForm::Current || form == TTrackForm::V12)
        Events.LoadFromBuffer(b);
    else
        Events.LoadFromBufferOld(b);
    switch (form) {
    case TTrackForm::Current: Layout.LoadFromFile(b); break;
    case TTrackForm::V20: Layout.LoadFromFile(b, TLayoutRecordForm::V2); break;
    case TTrackForm::V14:
    case TTrackForm::V12:
    case TTrackForm::V12Events4: Layout.LoadFromFile(b, TLayoutRecordForm::V1); break;
    }
    // For older forms, the Lanes byte read above is overwritten by the layout's lanes. A V20
    // record whose byte says 4 but whose layout holds 2 ends with Lanes 2.
    if (form != TTrackForm::Current)
        Lanes = Layout.Lanes;
    Annotations.LoadFromBuffer(b);
    if (!old) {
        FloorPlan.LoadFromBuffer(b);
        // The spare byte is read only to move past it.
        b.ReadByte();
    }
    if (v12)
        LapTables.LoadFromBufferOld(b);
    else
        LapTables.LoadFromBuffer(b);
}

void TTrack::DeleteMaterial(TMasterDataKind kind, int k)
{
    FastLaps.DeleteMaterial(kind, k);
    Events.DeleteMaterial(kind, k);
}

void TTrack::SwapMaterial(TMasterDataKind kind, int a, int b)
{
    FastLaps.SwapMaterial(kind, a, b);
    Events.SwapMaterial(kind, a, b);
}

void TTrack::ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf)
{
    FastLaps.ApplyIndexMap(kind, newIndexOf);
    Events.ApplyIndexMap(kind, newIndexOf);
}

int TTrack::RemapSectionIds(const TTrackSystems& catalogue)
{
    return Layout.RemapOldSectionIds(catalogue);
}

bool TTrack::HasRecords() const
{
    return FastLaps.Count() > 0 || Events.Count() > 0 || LapTables.StoredCount() > 0;
}

void TTrack::FlipLayout(const TTrackSystems& catalogue)
{
    Layout.MirrorAllSections(catalogue);
    // Lanes is copied from the layout after mirroring, so the track's count matches whatever
    // MirrorAllSections left there.
    Lanes = Layout.Lanes;
}

int32_t TTrack::GetScale(const TTrackSystems& catalogue) const
{
    // The program's Scale setting is passed in as the fallback.
    return Layout.GetScale(catalogue, KVGlobals().Scale);
}

void TTrack::ReplaceCategory(const std::string& oldName, const std::string& newName)
{
    // The match must be exact. The new name goes through SetCategory, so it is cut to the category
    // capacity.
    if (Category == oldName)
        SetCategory(newName);
}

void TTrack::SaveTrackToLibrary(TBBuffer& b, int32_t scale, const TTrackSystems& catalogue) const
{
    b.WriteString(Name, kTrackNameCapacity);
    // The layout's lane count is written, not the track's Lanes. LoadTrackFromLibrary reads the
    // trailing 0 byte and skips it.
    b.WriteByte(Layout.Lanes);
    b.WriteBoolean(Layout.Side);
    Layout.SaveToLibrary(b, scale, catalogue);
    b.WriteByte(0);
}

// --- Track list ------------------------------------------------------------

TTracks::TTracks(TTrackSystems* catalogue) : m_catalogue(catalogue) {}

TTracks::~TTracks() = default;

TTrackSystems& TTracks::Catalogue() const
{
    // A null catalogue, the constructor's default, means the program's catalogue is looked up at
    // each call.
    return m_catalogue ? *m_catalogue : TrackSystems();
}

TTrack& TTracks::Items(int32_t i)
{
    // Positions are 1-based: i = 0 and i = Count()+1 both throw, and on an empty list every i
    // throws.
    if (i < 1 || i > Count())
        throw ERangeError("track index");
    return *m_tracks[static_cast<size_t>(i - 1)];
}

const TTrack& TTracks::Items(int32_t i) const
{
    // The const overload reuses the range check of the non-const one.
    return const_cast<TTracks*>(this)->Items(i);
}

TTrack* TTracks::AddTrack(const std::string& name, uint8_t lanes)
{
    const std::string cut = CutToCapacity(name, kTrackNameCapacity);
    // A duplicate name is checked before the count limit, so a duplicate on a full list reports
    // TrackExists.
    if (!IsNameFree(cut)) {
        ShowMessage(GMA().GetMessage("EditTrackDlg", "TrackExists"), TMsgDlgType::Error, MsgButtons::OK);
        return nullptr;
    }
    // With 250 tracks already in the list, the add is refused.
    if (Count() >= kMaxTracks) {
        ShowMessage(GMA().GetMessage("Tracks", "NoAddTracks"), TMsgDlgType::Error, MsgButtons::OK);
        return nullptr;
    }
    auto track = std::make_unique<TTrack>();
    track->Name = cut;
    track->Lanes = lanes;
    m_tracks.push_back(std::move(track));
    return m_tracks.back().get();
}

TTrack* TTracks::AddDefaultTrack()
{
    return AddTrack(GMA().GetMessage("ChampionshipsDlg", "Default"), kDefaultTrackLanes);
}

void TTracks::Delete(int32_t i)
{
    // Called only for its range check, so a bad index throws ERangeError before erase runs.
    Items(i);
    m_tracks.erase(m_tracks.begin() + (i - 1));
}

void TTracks::Clear()
{
    m_tracks.clear();
}

void TTracks::GetNames(std::vector<std::string>& list) const
{
    for (const auto& t : m_tracks)
        list.push_back(t->Name);
}

int32_t TTracks::IndexOfTrack(const TTrack* track) const
{
    // Returns a 1-based position, so 0 is free to mean not found.
    for (size_t k = 0; k < m_tracks.size(); ++k)
        if (m_tracks[k].get() == track)
            return static_cast<int32_t>(k) + 1;
    return 0;
}

// The first exact match wins. The name is not cut here, unlike in IsNameFree.
int32_t TTracks::FindByName(const std::string& name) const
{
    for (size_t k = 0; k < m_tracks.size(); ++k)
        if (m_tracks[k]->Name == name)
            return static_cast<int32_t>(k) + 1;
    return 0;
}

bool TTracks::IsNameFree(const std::string& name) const
{
    return FindByName(CutToCapacity(name, kTrackNameCapacity)) == 0;
}

int TTracks::IndexOfLastUsedTrack(const std::vector<std::string>& list)
{
    const auto it = std::find(list.begin(), list.end(), KVGlobals().LastUsedTrack);
    // Unlike the track positions, this index is 0-based, so an absent name gives the same 0 as the
    // first entry.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

int32_t TTracks::GetScale(int32_t i) const
{
    // Track 1 and the UseScaleForAllTracks setting both give the program's Scale; any other track
    // takes the scale of its layout.
    if (i == 1 || KVGlobals().UseScaleForAllTracks)
        return KVGlobals().Scale;
    return Items(i).GetScale(Catalogue());
}

bool TTracks::IsSectionUsed(uint8_t systemId, uint8_t sectionId) const
{
    for (int32_t i = 2; i <= Count(); ++i)
        if (Items(i).Layout.UsesSection(systemId, sectionId))
            return true;
    return false;
}

bool TTracks::IsSystemUsed(uint8_t systemId) const
{
    for (int32_t i = 2; i <= Count(); ++i)
        if (Items(i).Layout.UsesSystem(systemId))
            return true;
    return false;
}

void TTracks::DeleteTracksUsingSection(uint8_t systemId, uint8_t sectionId)
{
    // Counting down keeps the loop correct when tracks are removed. If tracks 3 and 4 both match,
    // deleting 4 and then 3 works; counting up, track 4 would shift into 3 and be skipped.
    for (int32_t i = Count(); i >= 2; --i)
        if (Items(i).Layout.UsesSection(systemId, sectionId))
            Delete(i);
}

void TTracks::DeleteTracksUsingSystem(uint8_t systemId)
{
    for (int32_t i = Count(); i >= 2; --i)
        if (Items(i).Layout.UsesSystem(systemId))
            Delete(i);
}

void TTracks::ClearRecordsUsingSection(uint8_t systemId, uint8_t sectionId)
{
    // The tracks stay, and only fast laps and events are cleared; lap tables are kept.
    for (int32_t i = Count(); i >= 2; --i) {
        TTrack& t = Items(i);
        if (t.Layout.UsesSection(systemId, sectionId)) {
            t.FastLaps.Clear();
            t.Events.Clear();
        }
    }
}

void TTracks::ClearRecordsUsingSystem(uint8_t systemId)
{
    for (int32_t i = Count(); i >= 2; --i) {
        TTrack& t = Items(i);
        if (t.Layout.UsesSystem(systemId)) {
            t.FastLaps.Clear();
            t.Events.Clear();
        }
    }
}

bool TTracks::MoveTracksToFittingSystem(uint8_t systemId, int32_t& chosenId)
{
    TTrackSystems& catalogue = Catalogue();
    // When the id is unknown, going is null and fitting stays empty, so the tracks using that id
    // are deleted.
    const TTrackSystem* going = catalogue.FindById(systemId);
    std::vector<TTrackSystem*> fitting;
    if (going)
        fitting = catalogue.FindCompatibleSystems(*going);
    // Drops the going system itself in case it appears among the fitting ones.
    std::erase_if(fitting, [systemId](const TTrackSystem* s) { return s->Id == systemId; });

    if (fitting.empty()) {
        DeleteTracksUsingSystem(systemId);
        chosenId = -1;
        return true;
    }
    TTrackSystem* chosen = fitting.front();
    if (fitting.size() > 1) {
        std::vector<std::string> names;
        for (const TTrackSystem* s : fitting)
            names.push_back(s->Name);
        const TGMA& g = GMA();
        // A result outside the list, such as a negative line, returns false before anything has
        // changed.
        const int line = Chooser().Choose(
            "", {g.GetMessage("TrackSystemMergeDlg", "SystemsExistFit"), g.GetMessage("TrackSystemMergeDlg", "UseWhichSystem"),
                 g.GetMessage("TrackSystemMergeDlg", "CancelExits")},
            names, 0);
        if (line < 0 || line >= static_cast<int>(fitting.size()))
            return false;
        chosen = fitting[static_cast<size_t>(line)];
    }

    // This line is reached only when going was found, because fitting is empty otherwise.
    chosen->MergeTrackSystem(*going, false);
    std::vector<int32_t> doomed;
    for (int32_t i = 2; i <= Count(); ++i) {
        TTrack& t = Items(i);
        // Tracks whose system cannot be replaced are collected here and deleted after the loop,
        // since deleting now would shift the indices still to be visited.
        if (!t.Layout.ReplaceSystem(catalogue, systemId, chosen->Id, false))
            doomed.push_back(i);
        // A layout that cannot keep its lane count falls back to 2 lanes, on both the layout and
        // the track.
        if (!t.Layout.CanConvertLanes(catalogue, t.Layout.Side, t.Layout.Lanes)) {
            t.Lanes = 2;
            t.Layout.Lanes = 2;
        }
    }
    chosenId = chosen->Id;
    // Deletes in reverse order so the earlier collected positions stay valid.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        Delete(*it);
    return true;
}

void TTracks::DeleteDefaultTrackLaneLaps(int lane)
{
    // Only the Default-Track's fast laps are touched.
    Items(1).FastLaps.DeleteLane(lane);
}

void TTracks::DeleteMaterial(TMasterDataKind kind, int k)
{
    for (auto& t : m_tracks)
        t->DeleteMaterial(kind, k);
}

void TTracks::SwapMaterial(TMasterDataKind kind, int a, int b)
{
    for (auto& t : m_tracks)
        t->SwapMaterial(kind, a, b);
}

bool TTracks::AnyRecords() const
{
    // Counts every track, the Default-Track included.
    return std::any_of(m_tracks.begin(), m_tracks.end(), [](const auto& t) { return t->HasRecords(); });
}

void TTracks::ChangeAllFastLaps(int32_t car, int32_t driver, int32_t magnet, int32_t weight, int32_t voltage,
                                int32_t tyres, int32_t controller, int32_t gear, int32_t lane)
{
    for (auto& t : m_tracks)
        t->FastLaps.ChangeAll(car, driver, magnet, weight, voltage, tyres, controller, gear, lane);
}

void TTracks::ConvertOldLayouts(const TTrackSystems& catalogue, const TMeasureOptions& options)
{
    // The space a drawing would compute, without drawing.
    for (auto& t : m_tracks) {
        // Unlike the catalogue plumbing, this runs for every track, including track 1. The count
        // of dropped pieces is ignored.
        t->RemapSectionIds(catalogue);
        KeepSpace(t->Layout, MeasureLayout(t->Layout, catalogue, options));
    }
}

void TTracks::Save(TBBuffer& b) const
{
    b.WriteInteger(Count());
    for (const auto& t : m_tracks)
        t->Save(b);
}

void TTracks::Load(TBBuffer& b, TTrackForm form)
{
    // A negative count is read as 0, which gives an empty list.
    const int32_t count = std::max(b.ReadInteger(), 0);
    // A count above 250 throws before any track is built.
    if (count > kMaxTracks)
        throw EReadError("track count " + std::to_string(count));
    std::vector<std::unique_ptr<TTrack>> fresh;
    for (int32_t k = 0; k < count; ++k) {
        auto t = std::make_unique<TTrack>();
        t->Load(b, form);
        fresh.push_back(std::move(t));
    }
    // For old forms, the Default-Track gets 4 lanes, replacing the layout-derived count that
    // TTrack::Load set.
    if (form != TTrackForm::Current && !fresh.empty())
        fresh.front()->Lanes = kOldDefaultTrackLanes;
    // The list is replaced only after every track was read, so a throw above leaves m_tracks
    // unchanged.
    m_tracks = std::move(fresh);
}

TTrack* TTracks::LoadTrackFromLibrary(TBBuffer& b, bool addAsTrack, const std::string& newName,
                                      const TTrackSystem& target, std::string& readName)
{
    // The entry is read whole into a layout of its own before anything in
    // the list changes.
    TTrackSystems& catalogue = Catalogue();
    const std::string storedName = b.ReadString(kTrackNameCapacity);
    TTrackLayout layout;
    const uint8_t lanes = b.ReadByte();
    // Lanes must be even and between 2 and 2*kMaxLayoutTracks; 0 or 3, for example, is rejected.
    if (lanes < 2 || lanes > 2 * kMaxLayoutTracks || lanes % 2 != 0)
        throw EReadError("library entry lanes " + std::to_string(lanes));
    layout.Lanes = lanes;
    layout.Side = b.ReadBoolean();
    layout.LoadFromLibrary(b, target);
    try {
        // More than two lanes are converted when possible and otherwise cut to 2. Any exception
        // from the conversion is rethrown as a read error.
        if (layout.Lanes > 2) {
            if (layout.CanConvertLanes(catalogue, layout.Side, layout.Lanes))
                layout.ConvertLanes(catalogue, layout.Side);
            else
                layout.Lanes = 2;
        }
    } catch (...) {
        RethrowAsReadError("library entry lanes");
    }
    // The closing byte is read before the list changes, so the buffer reaches the next entry even
    // when no track is added.
    b.ReadByte();

    // AddTrack may refuse, for a duplicate name or a full list, after showing its own message. The
    // stored name is then returned in readName together with null.
    TTrack* track = addAsTrack ? AddTrack(newName, kDefaultTrackLanes) : nullptr;
    if (!track) {
        readName = storedName;
        return nullptr;
    }
    track->Layout = std::move(layout);
    track->Lanes = track->Layout.Lanes;
    // readName gets the added track's name as AddTrack cut it, not the stored name.
    readName = track->Name;
    return track;
}

void TTracks::SaveTrackToLibrary(int32_t i, TBBuffer& b, int32_t scale) const
{
    Items(i).SaveTrackToLibrary(b, scale, Catalogue());
}

// --- Master-data router ----------------------------------------------------

void TTracks::DeleteIndex(TMasterDataKind kind, int index)
{
    // Master-data changes reach every track, the Default-Track included.
    DeleteMaterial(kind, index);
}

void TTracks::ExchangeIndex(TMasterDataKind kind, int a, int b)
{
    SwapMaterial(kind, a, b);
}

void TTracks::ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf)
{
    for (auto& t : m_tracks)
        t->ApplyIndexMap(kind, newIndexOf);
}

void TTracks::ReplaceCategory(const std::string& oldName, const std::string& newName)
{
    for (auto& t : m_tracks)
        t->ReplaceCategory(oldName, newName);
}

// --- Catalogue observer ----------------------------------------------------

std::vector<int> TTracks::TracksUsingSection(uint8_t systemId, uint8_t sectionId)
{
    std::vector<int> found;
    // Returns 1-based positions; the Default-Track is never listed.
    for (int32_t i = 2; i <= Count(); ++i)
        if (Items(i).Layout.UsesSection(systemId, sectionId))
            found.push_back(i);
    return found;
}

void TTracks::DeleteSectionFromLayouts(uint8_t systemId, uint8_t sectionId)
{
    for (int32_t i = 2; i <= Count(); ++i) {
        TTrack& t = Items(i);
        if (!t.Layout.UsesSection(systemId, sectionId))
            continue;
        // After the piece kind is removed, both the layout and the track drop to 2 lanes.
        t.Layout.DeleteSectionKind(systemId, sectionId);
        t.Layout.Lanes = 2;
        t.Lanes = 2;
    }
}

void TTracks::ClearTrackResults(const std::vector<int>& tracks)
{
    for (int i : tracks) {
        // Positions outside 2..Count() are skipped without error, so the Default-Track's results
        // are never cleared here.
        if (i < 2 || i > Count())
            continue;
        Items(i).FastLaps.Clear();
        Items(i).Events.Clear();
    }
}

TLaneLengths TrackLaneLengths(const TTracks& tracks, const TTrackSystems& catalogue, int32_t track,
                              const TKVGlobals& settings)
{
    // The measurement sits in a lambda, so it runs only if LaneLengthsOfTrack calls it; for the
    // Default-Track, the timing options' lengths are used instead.
    return LaneLengthsOfTrack(track, settings.LaneLengths, [&] {
        return MeasureLayout(tracks.Items(track).Layout, catalogue, MeasureOptionsOf(settings)).Extent.LaneLengths;
    });
}

TLaneLengths TrackLaneLengths(const TTracks& tracks, const TTrackSystems& catalogue, int32_t track)
{
    return TrackLaneLengths(tracks, catalogue, track, KVGlobals());
}

} // namespace kv
