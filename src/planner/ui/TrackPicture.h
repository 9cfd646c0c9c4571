#pragma once

#include <QImage>

#include <cstdint>
#include <string>

#include "planner/JpgExport.h"

class QWidget;

namespace kv {

class TLayoutDrawingContext;

// Track `trackNumber` (2..Count) drawn into a picture of width x height
// pixels, as the JPG export shows it: the whole layout in the current
// display configuration with pieces, curbs, fences, lanes and free
// annotations, section annotations hidden and no piece highlighted. The
// drawing runs on a context of its own, so the editor's current piece and
// view stay as they are.
// `lists` gives the track list, catalogue and display configurations.
QImage DrawTrackPicture(const TLayoutDrawingContext& lists, int32_t trackNumber, int32_t width, int32_t height);

// That picture written as a JPEG file (crash-safely) at `path`. Throws
// EInOutError when it can't be written; an old file of the name stays then.
// Without `lists`, on the program's lists.
void WriteTrackJpg(int32_t trackNumber, const std::string& path, const TJpgOptions& options);
void WriteTrackJpg(const TLayoutDrawingContext& lists, int32_t trackNumber, const std::string& path,
                   const TJpgOptions& options);

// The layout editor's "Save As JPG...": the size dialog, then the picture
// of the edited track (of `editor`, the editor's context) under its name
// with ".jpg" in `folder`. Above 10000 pixels "MaxSize" and nothing is
// written. Returns the file written, or "".
std::string ExportTrackJPG(const TLayoutDrawingContext& editor, const std::string& folder, QWidget* parent);

} // namespace kv
