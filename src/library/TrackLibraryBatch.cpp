/*
 * Exports tracks 2 through Count, each as a one-track library file in one folder, with an optional
 * JPEG picture and one shared index text file. ExportTrackLibraries derives every file name
 * through BatchFileName, where an empty result marks a refused name that is collected instead of
 * written. A track is measured only when a picture or an index line needs it, and KeepSpace stores
 * the measured space on the track, which is why the tracks are taken non-const. Index lines are
 * gathered in memory, and the index file is written once after the loop, converted to Win-1252.
 */
#include "library/TrackLibraryBatch.h"

#include <cmath>
#include <filesystem>

#include "core/BBuffer.h"
#include "core/FileNames.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/SafeFile.h"
#include "core/Win1252.h"
#include "library/TrackLibrary.h"
#include "model/LayoutMeasure.h"
#include "model/Tracks.h"

namespace kv {

namespace {

// Track 1 is never exported; the loop starts at this 1-based index.
constexpr int32_t kFirstExportedTrack = 2;
constexpr std::string_view kLineEnd = "\r\n";

// Joins folder and file name with std::filesystem, so the platform's separator is used.
std::string InFolder(const std::string& folder, const std::string& name)
{
    return (std::filesystem::path(folder) / name).string();
}

} // namespace

std::string IndexSeparator(int choice)
{
    // Any choice other than 1 or 2, including an out-of-range one, gives a tab.
    switch (choice) {
    case 1: return ";";
    case 2: return " ";
    default: return "\t";
    }
}

std::string BatchFileName(const std::string& trackName, const std::string& extension)
{
    const std::string name = SafeFileName(trackName);
    // The extension is added only to a usable name, so an empty result stays empty and callers can
    // test it for refusal.
    return name.empty() ? name : name + extension;
}

std::string BatchIndexHeader(const std::string& separator)
{
    const TGMA& g = GMA();
    return g.GetMessage("ChampionshipsDlg", "Name") + separator + g.GetMessage("Main", "NumLanes") + separator
           + g.GetMessage("Main", "SpaceNeeded") + separator + g.GetMessage("Main", "Length") + separator
           + g.GetMessage("Main", "Record");
}

std::string BatchIndexLine(const TTrack& track, const TLayoutMeasure& measure, const std::string& separator)
{
    const TGMA& g = GMA();
    const int lanes = track.Layout.Lanes;
    // Each lane length is rounded half-even before summing, and the mean is rounded again: lengths
    // 1000.5 and 1001.6 give 1000 + 1002 = 2002, mean 1001. Zero lanes give 0 without dividing.
    int64_t sum = 0;
    for (int k = 0; k < lanes && k < kLaneCount; ++k)
        sum += RoundHalfEven(measure.Extent.LaneLengths[static_cast<size_t>(k)]);
    const int32_t mean = lanes > 0 ? RoundHalfEven(static_cast<double>(sum) / lanes) : 0;
    const std::string best = track.FastLaps.Count() > 0 ? LapTimeToText(track.FastLaps.Records(1).LapTime)
                                                        : g.GetMessage("Main", "NoLaptimes");
    // A tab or line break in a stored name would end its field or line.
    return RemoveControlCharacters(track.Name) + separator + std::to_string(lanes) + separator
           + g.LengthToText(measure.SpaceWidth) + " x " + g.LengthToText(measure.SpaceHeight)
           + separator + g.LengthToText(mean) + separator + best;
}

TBatchExportResult ExportTrackLibraries(const TBatchExportOptions& options, TTracks& tracks,
                                        const TTrackSystems& catalogue, const TBatchPictureWriter& writePicture,
                                        const std::function<void()>& progress)
{
    const std::string separator = IndexSeparator(options.Separator);
    std::string index;
    if (options.WriteIndex)
        index = BatchIndexHeader(separator) + std::string(kLineEnd);
    TBatchExportResult result;
    for (int32_t i = kFirstExportedTrack; i <= tracks.Count(); ++i) {
        TTrack& track = tracks.Items(i);
        const std::string library = BatchFileName(track.Name, std::string(kTrackLibraryExtension));
        if (library.empty()) {
            result.Refused.push_back(track.Name);
        } else {
            // Only index i is passed, so each file holds exactly one track; a failing save throws
            // out of the loop and later tracks are not written.
            SaveTrackLibraryFile(InFolder(options.Folder, library), tracks, catalogue, {i}, options.IncludeSystems);
            // A track drawn for its picture or its index line keeps the
            // space measured, as the track manager shows it.
            TLayoutMeasure measure;
            if (options.SavePictures || options.WriteIndex) {
                measure = MeasureLayout(track.Layout, catalogue, MeasureOptionsOf(KVGlobals()));
                KeepSpace(track.Layout, measure);
            }
            if (options.SavePictures && writePicture)
                writePicture(i, InFolder(options.Folder, BatchFileName(track.Name, ".jpg")));
            if (options.WriteIndex)
                index += BatchIndexLine(track, measure, separator) + std::string(kLineEnd);
            ++result.TracksWritten;
        }
        // Runs for refused tracks as well, so it fires once for each track from 2 to Count.
        if (progress)
            progress();
    }
    if (options.WriteIndex) {
        const std::string indexName = BatchFileName(options.IndexFileName, "");
        if (indexName.empty())
            result.Refused.push_back(options.IndexFileName);
        else
        {
            // A text file in the program's file code page, like every file it exchanges.
            const std::string bytes = ToWin1252(index);
            WriteFileBytes(InFolder(options.Folder, indexName), std::vector<uint8_t>(bytes.begin(), bytes.end()));
        }
    }
    return result;
}

} // namespace kv
