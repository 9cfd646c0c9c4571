#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Track libraries (".KTL"): tracks carried from one installation to
// another, with their track systems or as system-independent run lists.
//
// File: Version (short string), IncludeSystems (boolean; absent in
// "010000", which is read as false), TrackCount (byte, 1..250), then the
// entries. With systems an entry is Name (string, 40), SystemCount (byte),
// that many track-system records (first display style only) and the layout
// record ("010001"/"010002": the older record without start point). Without
// systems an entry is the track's library entry (name, lanes, side, run
// list, a 0 byte).

namespace kv {

class TBBuffer;
class TTrackSystem;
class TTrackSystems;
class TTracks;
class TTEStyles;

inline constexpr std::string_view kTrackLibraryVersion = "010003";
inline constexpr std::string_view kTrackLibraryExtension = ".KTL";
constexpr int kMaxLibraryTracks = 250;

// One of the five versions an import accepts.
bool IsTrackLibraryVersion(std::string_view version);
// The file-dialog filter: "Track library (*.ktl)|*.KTL".
std::string TrackLibraryFilter();

// ---- writing

// Writes a library of the given tracks (indexes into `tracks`, at most 250;
// ERangeError for more, or for none) into an open stream. Run lists are
// scaled by each layout's own system scale; a length beyond 32 bits at that
// scale throws EOverflowError. Everything is built before the first byte
// is written, so a refusal writes nothing.
void WriteTrackLibrary(TBBuffer& b, const TTracks& tracks, const TTrackSystems& catalogue,
                       const std::vector<int32_t>& trackIndexes, bool includeSystems);
// The same into a file, through the crash-safe stream: the file is replaced
// only when the whole library was written; it throws (file untouched) otherwise.
void SaveTrackLibraryFile(const std::string& fileName, const TTracks& tracks, const TTrackSystems& catalogue,
                          const std::vector<int32_t>& trackIndexes, bool includeSystems);

// ---- reading

// What the first pass found; nothing in the program changed.
struct TTrackLibraryScan {
    std::string Version;
    bool IncludeSystems = false;
    std::vector<std::string> Names;  // one per entry, in file order
};

// Reads the header only: false for an unknown version (or a file too short
// to hold one).
bool ReadTrackLibraryHeader(TBBuffer& b, std::string& version, bool& includeSystems);

// First pass: reads every entry of the whole file (systems with
// `configCount` display styles, run lists against `target`, which a library
// without systems needs: ERangeError without one) and changes nothing.
// EReadError for an unknown version, a cut or damaged entry, a track count
// outside 1..250, or a layout piece naming a system its entry does not carry.
TTrackLibraryScan ScanTrackLibrary(const std::vector<uint8_t>& bytes, TTrackSystems& catalogue,
                                   const TTrackSystem* target, int configCount);

// What the second pass asks the user. The form answers through dialogs,
// tests through scripts.
class ITrackLibraryImportUser {
public:
    virtual ~ITrackLibraryImportUser() = default;
    // `name` is taken: the user edits it; false drops the entry.
    virtual bool RenameTrack(std::string& name) = 0;
    // A system joining the catalogue as new has a `name` that a catalogue
    // system (or another system joining with it) has: the user edits it;
    // false drops the entry.
    virtual bool RenameSystem(std::string& name) = 0;
};

struct TTrackLibraryImportResult {
    int TracksAdded = 0;
    int SystemsAdded = 0;
    bool ListFull = false;  // stopped at 250 tracks ("NoMoreTracks" shown)
};

// Second pass over bytes that ScanTrackLibrary accepted: appends the
// selected entries (selected[i] for entry i, 0-based) as tracks, renaming
// on name clashes, and settles each carried system: one that fits no
// catalogue system joins the catalogue under the lowest free id; among
// fitting ones the user chooses (Cancel: it joins as new). Every piece is
// moved once from its file system id to that id's target. Pieces with no
// counterpart in a chosen system keep the read system, which then joins as
// new. A system joins only under a name no other system has: a taken name
// is asked anew, and a cancelled question drops the entry before any of
// its systems joins. After each added track only its own geometry is
// computed.
TTrackLibraryImportResult ImportTrackLibrary(const std::vector<uint8_t>& bytes, TTracks& tracks,
                                             TTrackSystems& catalogue, TTEStyles& styles,
                                             const std::vector<bool>& selected, const TTrackSystem* target,
                                             ITrackLibraryImportUser& user);

} // namespace kv
