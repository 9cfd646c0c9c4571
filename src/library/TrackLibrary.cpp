#include "library/TrackLibrary.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/SafeFile.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"
#include "model/LayoutMeasure.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"

namespace kv {

namespace {

constexpr std::array<std::string_view, 5> kAcceptedVersions = {"010000", "010001", "020001", "010002", "010003"};
constexpr std::string_view kVersionWithoutFlag = "010000";
constexpr int kMaxSystemsPerEntry = 255;

// The older layout record (no start point) goes with these versions.
bool HasOldLayoutRecord(std::string_view version)
{
    return version == "010001" || version == "010002";
}

void ReadLayout(TBBuffer& b, std::string_view version, TTrackLayout& layout)
{
    if (HasOldLayoutRecord(version))
        layout.LoadFromFile(b, TLayoutRecordForm::V2);
    else
        layout.LoadFromFile(b);
}

uint8_t ReadTrackCount(TBBuffer& b)
{
    const uint8_t count = b.ReadByte();
    if (count < 1 || count > kMaxLibraryTracks)
        throw EReadError("track library count " + std::to_string(count));
    return count;
}

// The systems and the layout of one entry that carries its systems.
struct TSystemEntry {
    std::string Name;
    std::vector<std::unique_ptr<TTrackSystem>> Systems;
    TTrackLayout Layout;
};

// Reads one whole entry; EReadError when a piece names a system the entry
// does not carry (it would land on whatever catalogue system has that id).
void ReadSystemEntry(TBBuffer& b, std::string_view version, int configCount, TSystemEntry& entry)
{
    entry.Name = b.ReadString(kTrackNameCapacity);
    const uint8_t systemCount = b.ReadByte();
    std::set<uint8_t> ids;
    for (int j = 0; j < systemCount; ++j) {
        auto system = std::make_unique<TTrackSystem>();
        system->LoadFromBuffer(b, false, configCount);
        ids.insert(system->Id);
        entry.Systems.push_back(std::move(system));
    }
    ReadLayout(b, version, entry.Layout);
    const TTrackLayoutSectionList& pieces = entry.Layout.Track1();
    for (int i = 1; i <= pieces.GetCount(); ++i)
        if (!ids.contains(pieces.GetSection(i)->SystemId))
            throw EReadError("track library piece of system " + std::to_string(pieces.GetSection(i)->SystemId));
}

void WriteSystemEntry(TBBuffer& b, const TTrack& track, const TTrackSystems& catalogue)
{
    const std::vector<TTrackSystem*> systems = track.Layout.GetUsedSystems(catalogue);
    if (systems.size() > static_cast<size_t>(kMaxSystemsPerEntry))
        throw ERangeError("more than 255 track systems in one layout");
    b.WriteString(track.Name, kTrackNameCapacity);
    b.WriteByte(static_cast<uint8_t>(systems.size()));
    for (const TTrackSystem* s : systems)
        s->SaveToBuffer(b, false);
    track.Layout.SaveToFile(b);
}

// Adds a read system to the catalogue under the lowest id free before it
// joins; null (after the catalogue's message) when the catalogue is full.
TTrackSystem* JoinAsNewSystem(TTrackSystems& catalogue, std::unique_ptr<TTrackSystem> system)
{
    const int id = catalogue.NextFreeId();
    if (id < 0)
        return catalogue.AddExisting(nullptr);
    system->SetId(static_cast<uint8_t>(id));
    TTrackSystem* added = catalogue.AddExisting(std::move(system));
    catalogue.ClearIdCache();
    return added;
}

// Where the pieces of one file system id go.
struct TSystemTarget {
    TTrackSystem* Existing = nullptr;          // chosen catalogue system, moved to by matching kind
    std::unique_ptr<TTrackSystem> Read;        // the read system while it is not in the catalogue
    TTrackSystem* Joined = nullptr;            // the read system once it joined as new
};

// Asks among the fitting systems; null for Cancel (the read one joins as new).
TTrackSystem* ChooseFittingSystem(const std::vector<TTrackSystem*>& fitting)
{
    std::vector<std::string> names;
    for (const TTrackSystem* s : fitting)
        names.push_back(s->Name);
    const TGMA& g = GMA();
    const int line = Chooser().Choose("",
                                      {g.GetMessage("TrackSystemMergeDlg", "MinOneSystemsExistFit"),
                                       g.GetMessage("TrackSystemMergeDlg", "UseWhichSystem"),
                                       g.GetMessage("TrackSystemMergeDlg", "CancelCreateNewSystem")},
                                      names, 0);
    if (line < 0 || line >= static_cast<int>(fitting.size()))
        return nullptr;
    return fitting[static_cast<size_t>(line)];
}

// The read systems of one entry that join the catalogue as new, each under
// a name no other system has, so that no list or chooser shows two
// systems alike: a taken name is asked anew. When the user cancels, the
// systems this entry brought go again.
class TJoiningSystems {
public:
    TJoiningSystems(TTrackSystems& catalogue, ITrackLibraryImportUser& user, int& systemsAdded)
        : m_catalogue(catalogue), m_user(user), m_systemsAdded(systemsAdded)
    {
    }

    // False when the user cancelled or the catalogue is full.
    bool Join(TSystemTarget& target)
    {
        std::string name = target.Read->Name;
        while (m_catalogue.FindByName(name)) {
            if (!m_user.RenameSystem(name)) {
                TakeBack();
                return false;
            }
            name = CutToCapacity(name, kSystemNameLength);
        }
        target.Read->Name = name;
        target.Joined = JoinAsNewSystem(m_catalogue, std::move(target.Read));
        if (!target.Joined)
            return false;
        m_joined.push_back(target.Joined->Id);
        ++m_systemsAdded;
        return true;
    }

private:
    void TakeBack()
    {
        for (int i = m_catalogue.GetCount() - 1; i >= 0; --i)
            if (std::find(m_joined.begin(), m_joined.end(), m_catalogue.GetSystem(i)->Id) != m_joined.end())
                m_catalogue.DeleteAt(i);
        m_catalogue.ClearIdCache();
        m_systemsAdded -= static_cast<int>(m_joined.size());
        m_joined.clear();
    }

    TTrackSystems& m_catalogue;
    ITrackLibraryImportUser& m_user;
    int& m_systemsAdded;
    std::vector<uint8_t> m_joined;
};

// Settles the systems of a taken entry and moves its pieces, each once,
// from its file id to that id's target. False when the user cancelled a
// system's new name (what the entry brought goes again) or a system could
// not join a full catalogue; the entry is then dropped.
bool SettleSystems(TSystemEntry& entry, TTrackSystems& catalogue, ITrackLibraryImportUser& user, int& systemsAdded)
{
    TJoiningSystems joining(catalogue, user, systemsAdded);
    std::map<uint8_t, TSystemTarget> targets;
    for (auto& read : entry.Systems) {
        const uint8_t fileId = read->Id;
        if (targets.contains(fileId))
            continue;  // a repeated id: its first record stands
        TSystemTarget& target = targets[fileId];
        const std::vector<TTrackSystem*> fitting = catalogue.FindCompatibleSystems(*read);
        target.Existing = fitting.empty() ? nullptr : ChooseFittingSystem(fitting);
        target.Read = std::move(read);
        if (!target.Existing && !joining.Join(target))
            return false;
    }

    // Decide every piece first, against the file ids alone.
    TTrackLayoutSectionList& pieces = entry.Layout.Track1();
    struct TMove {
        TTrackLayoutSection* Piece;
        TSystemTarget* Target;
        const TTrackSection* Counterpart;  // none: the piece keeps the read system's kind
    };
    std::vector<TMove> moves;
    for (int i = 1; i <= pieces.GetCount(); ++i) {
        TTrackLayoutSection* piece = pieces.GetSection(i);
        TSystemTarget& target = targets.at(piece->SystemId);
        const TTrackSection* counterpart = nullptr;
        if (target.Existing)
            counterpart = TTrackSystems::FindMatchingSection(*target.Read, piece->SectionId, target.Existing);
        moves.push_back({piece, &target, counterpart});
    }
    // A chosen system that lacks a kind some piece needs: the read system
    // stays, as a new one, for those pieces.
    for (const TMove& m : moves)
        if (m.Target->Existing && !m.Counterpart && !m.Target->Joined && !joining.Join(*m.Target))
            return false;
    for (const TMove& m : moves) {
        if (m.Counterpart) {
            m.Piece->SystemId = m.Target->Existing->Id;
            m.Piece->SectionId = m.Counterpart->Id;
        } else {
            m.Piece->SystemId = m.Target->Joined->Id;
        }
    }
    return true;
}

} // namespace

bool IsTrackLibraryVersion(std::string_view version)
{
    for (std::string_view v : kAcceptedVersions)
        if (v == version)
            return true;
    return false;
}

std::string TrackLibraryFilter()
{
    return GMA().GetMessage("KVGlobals", "Tracklib") + " (*.ktl)|*.KTL";
}

void WriteTrackLibrary(TBBuffer& b, const TTracks& tracks, const TTrackSystems& catalogue,
                       const std::vector<int32_t>& trackIndexes, bool includeSystems)
{
    if (trackIndexes.empty() || trackIndexes.size() > static_cast<size_t>(kMaxLibraryTracks))
        throw ERangeError("track library of " + std::to_string(trackIndexes.size()) + " tracks");
    TBBuffer whole;
    whole.OpenWriteMemory();
    whole.WriteString(kTrackLibraryVersion);
    whole.WriteBoolean(includeSystems);
    whole.WriteByte(static_cast<uint8_t>(trackIndexes.size()));
    for (int32_t i : trackIndexes) {
        const TTrack& track = tracks.Items(i);
        if (includeSystems)
            WriteSystemEntry(whole, track, catalogue);
        else
            // The layout's own system scale: the program-wide scale setting
            // would make the lengths meaningless to another installation.
            track.SaveTrackToLibrary(whole, track.GetScale(catalogue), catalogue);
    }
    whole.CloseWrite();
    for (uint8_t byte : whole.TakeBytes())
        b.WriteByte(byte);
}

void SaveTrackLibraryFile(const std::string& fileName, const TTracks& tracks, const TTrackSystems& catalogue,
                          const std::vector<int32_t>& trackIndexes, bool includeSystems)
{
    TBBuffer b;
    b.OpenWriteMemory();
    WriteTrackLibrary(b, tracks, catalogue, trackIndexes, includeSystems);
    b.CloseWrite();
    WriteFileBytes(fileName, b.TakeBytes());
}

bool ReadTrackLibraryHeader(TBBuffer& b, std::string& version, bool& includeSystems)
{
    try {
        version = b.ReadString();
    } catch (const EReadError&) {
        return false;
    }
    if (!IsTrackLibraryVersion(version))
        return false;
    includeSystems = version != kVersionWithoutFlag && b.ReadBoolean();
    return true;
}

TTrackLibraryScan ScanTrackLibrary(const std::vector<uint8_t>& bytes, TTrackSystems& catalogue,
                                   const TTrackSystem* target, int configCount)
{
    TBBuffer b;
    b.OpenReadMemory(bytes);
    TTrackLibraryScan scan;
    if (!ReadTrackLibraryHeader(b, scan.Version, scan.IncludeSystems))
        throw EReadError("unknown track library");
    const uint8_t count = ReadTrackCount(b);
    if (!scan.IncludeSystems && !target)
        throw ERangeError("no track system for a run-list library");
    TTracks scratch(&catalogue);  // reads entries without adding them
    for (int i = 0; i < count; ++i) {
        if (scan.IncludeSystems) {
            TSystemEntry entry;
            ReadSystemEntry(b, scan.Version, configCount, entry);
            scan.Names.push_back(entry.Name);
        } else {
            std::string name;
            scratch.LoadTrackFromLibrary(b, false, {}, *target, name);
            scan.Names.push_back(name);
        }
    }
    return scan;
}

namespace {

void ImportTakenEntries(TBBuffer& b, const std::string& version, bool includeSystems, uint8_t count,
                        const TTrackLibraryScan& scan, TTracks& tracks, TTrackSystems& catalogue, TTEStyles& styles,
                        const std::vector<bool>& selected, const TTrackSystem* target,
                        ITrackLibraryImportUser& user, TTrackLibraryImportResult& result)
{
    const int configCount = styles.GetCount();
    for (int i = 0; i < count; ++i) {
        if (tracks.Count() >= kMaxTracks) {
            ShowMessage(GMA().GetMessage("Main", "NoMoreTracks"), TMsgDlgType::Error, MsgButtons::OK);
            result.ListFull = true;
            return;
        }
        std::string name = scan.Names[static_cast<size_t>(i)];
        bool take = static_cast<size_t>(i) < selected.size() && selected[static_cast<size_t>(i)];
        // A name no one could have typed (a tab ends a field of the batch
        // index) is named again by the user, from the name without them.
        if (take && HasControlCharacters(name)) {
            ShowMessage(GMA().GetMessage("MasterData", "ControlCharacters"), TMsgDlgType::Error, MsgButtons::OK);
            name = RemoveControlCharacters(name);
            take = user.RenameTrack(name);
        }
        while (take && !tracks.IsNameFree(name))
            take = user.RenameTrack(name);

        TTrack* added = nullptr;
        if (includeSystems) {
            TSystemEntry entry;
            ReadSystemEntry(b, version, configCount, entry);
            if (take && SettleSystems(entry, catalogue, user, result.SystemsAdded)) {
                added = tracks.AddTrack(name, kDefaultTrackLanes);
                if (added) {
                    added->Layout = std::move(entry.Layout);
                    added->Lanes = added->Layout.Lanes;
                }
            }
        } else {
            std::string readName;
            added = tracks.LoadTrackFromLibrary(b, take, name, *target, readName);
        }
        if (added) {
            ++result.TracksAdded;
            // The space it needs, as the track manager shows it.
            KeepSpace(added->Layout, MeasureLayout(added->Layout, catalogue, MeasureOptionsOf(KVGlobals())));
        }
    }
}

} // namespace

TTrackLibraryImportResult ImportTrackLibrary(const std::vector<uint8_t>& bytes, TTracks& tracks,
                                             TTrackSystems& catalogue, TTEStyles& styles,
                                             const std::vector<bool>& selected, const TTrackSystem* target,
                                             ITrackLibraryImportUser& user)
{
    const int configCount = styles.GetCount();
    // The whole file is read once before anything changes.
    const TTrackLibraryScan scan = ScanTrackLibrary(bytes, catalogue, target, configCount);

    TBBuffer b;
    b.OpenReadMemory(bytes);
    std::string version;
    bool includeSystems = false;
    ReadTrackLibraryHeader(b, version, includeSystems);
    const uint8_t count = ReadTrackCount(b);
    TTrackLibraryImportResult result;
    // A layout the file carries can still fail while its geometry is
    // computed (coordinates beyond range): then everything this import
    // added goes again, so a refused file leaves the lists as they were.
    const int32_t tracksBefore = tracks.Count();
    std::vector<uint8_t> systemsBefore;
    for (int i = 0; i < catalogue.GetCount(); ++i)
        systemsBefore.push_back(catalogue.GetSystem(i)->Id);
    try {
        ImportTakenEntries(b, version, includeSystems, count, scan, tracks, catalogue, styles, selected, target,
                           user, result);
    } catch (...) {
        while (tracks.Count() > tracksBefore)
            tracks.Delete(tracks.Count());
        for (int i = catalogue.GetCount() - 1; i >= 0; --i)
            if (std::find(systemsBefore.begin(), systemsBefore.end(), catalogue.GetSystem(i)->Id) ==
                systemsBefore.end())
                catalogue.DeleteAt(i);
        catalogue.ClearIdCache();
        throw;
    }
    return result;
}

} // namespace kv
