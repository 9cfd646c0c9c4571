#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The batch export: every track into a library file of its own in one
// folder, optionally with a JPG picture per track and an index text file.

namespace kv {

class TTrack;
class TTracks;
class TTrackSystems;
struct TLayoutMeasure;

constexpr int32_t kMaxBatchPictureSize = 10000;

// The index file's separators by the dialog's choice: 0 TAB, 1 ";", 2 " ".
std::string IndexSeparator(int choice);

struct TBatchExportOptions {
    std::string Folder;
    bool SavePictures = false;
    int32_t PictureWidth = 0;
    int32_t PictureHeight = 0;
    int Quality = 100;
    bool WriteIndex = false;
    int Separator = 0;
    std::string IndexFileName;
    bool IncludeSystems = true;
};

// The file name a track's name gives in the batch (slashes replaced, the
// whole name kept, `extension` appended); "" when it can be no file name.
std::string BatchFileName(const std::string& trackName, const std::string& extension);

// The index file's header line and one track's line (no line end): name,
// lanes, the space the layout needs (as the editor and the track manager
// show it), mean lane length, best lap or "no laptimes", from the track's
// measure.
std::string BatchIndexHeader(const std::string& separator);
std::string BatchIndexLine(const TTrack& track, const TLayoutMeasure& measure, const std::string& separator);

// Draws track `index` at the chosen picture size and writes it as JPEG to
// `fileName`; throws when the picture can't be written.
using TBatchPictureWriter = std::function<void(int32_t index, const std::string& fileName)>;

struct TBatchExportResult {
    int TracksWritten = 0;
    std::vector<std::string> Refused;  // track names that give no file name
};

// Writes tracks 2..Count: "<folder>/<name>.KTL" (and ".jpg"), the index
// file "<folder>/<index name>" with CR LF line ends. `progress` runs after
// each track. Every file goes through the crash-safe stream; a failing
// write throws (files written before it stay).
TBatchExportResult ExportTrackLibraries(const TBatchExportOptions& options, TTracks& tracks,
                                        const TTrackSystems& catalogue, const TBatchPictureWriter& writePicture,
                                        const std::function<void()>& progress = {});

} // namespace kv
