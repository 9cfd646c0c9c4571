#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace kv {

class TTEStyles;
class TTracks;
class TTrackSystems;

// The file dialogs' filter for track libraries.
QString TrackLibraryFileFilter();

// The import with its questions (target system, which tracks, new names);
// messages for refusals. True when it went through to its end (the lists
// may have grown, or every pick was dropped by a cancelled question); false
// when refused or cancelled before (nothing changed).
bool ImportTrackLibraryFile(QWidget& owner, const std::string& fileName, TTracks& tracks, TTrackSystems& catalogue,
                            TTEStyles& styles);

// One track with its systems into "<folder>/<name>.KTL" (the extension
// replacing the name's own), after asking before an overwrite.
void ExportOneTrack(TTracks& tracks, TTrackSystems& catalogue, int32_t track, const std::string& folder);

// The library save: the tracks picked in the list into one file.
// `saveFile` gives the file name ("" cancels).
void SaveTrackLibrary(QWidget& owner, TTracks& tracks, TTrackSystems& catalogue,
                      const std::function<std::string(QWidget&)>& saveFile);

// The batch export: the options dialog, then every track into a file of
// its own, with pictures and the index file as chosen.
// `startFolder` (the program folder) is where the folder choice starts.
void SaveTrackLibraryBatch(QWidget& owner, TTracks& tracks, TTrackSystems& catalogue, TTEStyles& styles,
                           const std::string& startFolder);

} // namespace kv
