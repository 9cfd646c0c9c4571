/*
 * Draws a track layout into an off-screen RGB image and writes that image as a JPEG file.
 * DrawTrackPicture draws on a context of its own. Both WriteTrackJpg overloads go through it and
 * hand its rows to WriteJpegFile. ExportTrackJPG asks for the size, checks it and names the file
 * after the edited track. Failures surface as EInOutError; a cancelled or oversized export returns
 * an empty path.
 */
#include "planner/ui/TrackPicture.h"

#include <QPainter>

#include "core/Errors.h"
#include "core/GMA.h"
#include "core/JpegFile.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/PainterCanvas.h"
#include "model/Tracks.h"
#include "planner/LayoutDrawing.h"
#include "planner/ui/ExportTrackJPGDlg.h"

namespace kv {

QImage DrawTrackPicture(const TLayoutDrawingContext& lists, int32_t trackNumber, int32_t width, int32_t height)
{
    // Only the three lists come from the caller, so the drawing below never changes the caller's
    // current track, piece or view.
    TLayoutDrawingContext context(*lists.TrackList, *lists.Catalogue, *lists.Styles);
    QImage image(width, height, QImage::Format_RGB32);
    // QImage reports a failed allocation as a null image, which the painting would not catch.
    if (image.isNull())
        throw EInOutError("No memory for a picture of that size");
    // The pixels of a new QImage are undefined, so the background is set before anything is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    TPainterCanvas canvas(painter, width, height, image.logicalDpiY());
    SetupLayoutDrawing(context, canvas, trackNumber);
    context.HighlightCurrentSection = false;
    // A copy is measured and drawn: the track and the catalogue stay as they were.
    MeasureDrawnCopy(context, MeasureOptionsOf(KVGlobals()));
    // Section annotations hidden, everything else shown.
    DrawMeasuredLayout(context, nullptr, 0, 0, width, height, canvas, true, 0.0f, 1.0f, 0.0f, 1.0f,
                       TLayoutVisibility{});
    // Ending the painter before returning makes sure every drawing command has reached the image.
    painter.end();
    return image;
}

void WriteTrackJpg(int32_t trackNumber, const std::string& path, const TJpgOptions& options)
{
    WriteTrackJpg(TLayoutDrawingContext(), trackNumber, path, options);
}

void WriteTrackJpg(const TLayoutDrawingContext& lists, int32_t trackNumber, const std::string& path,
                   const TJpgOptions& options)
{
    const QImage image = DrawTrackPicture(lists, trackNumber, options.Width, options.Height);
    WriteJpegFile(path, image.width(), image.height(), options.Quality, options.Progressive,
                  [&image](int32_t y, uint8_t* rgb) {
                      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                      for (int x = 0; x < image.width(); ++x) {
                          rgb[x * 3] = static_cast<uint8_t>(qRed(line[x]));
                          rgb[x * 3 + 1] = static_cast<uint8_t>(qGreen(line[x]));
                          rgb[x * 3 + 2] = static_cast<uint8_t>(qBlue(line[x]));
                      }
                  });
}

std::string ExportTrackJPG(const TLayoutDrawingContext& editor, const std::string& folder, QWidget* parent)
{
    TExportTrackJPGDlg dlg(parent);
    if (RunModal(dlg) != ModalResult::OK)
        return {};
    TJpgOptions options = dlg.Options();
    // The size is checked before any file work, so an oversized request leaves the folder
    // untouched.
    if (options.Width > kMaxImageSide || options.Height > kMaxImageSide) {
        ShowMessage(GMA().GetMessage("Main", "MaxSize"), TMsgDlgType::Error, MsgButtons::OK);
        return {};
    }
    // The single export keeps the progressive setting but writes baseline pictures.
    options.Progressive = false;
    const std::string name = TrackJpgFileName(editor.TrackList->Items(editor.TrackIndex).Name);
    if (name.empty())
        throw EInOutError("The track's name makes no file name");
    // With no folder the bare name is used, relative to the working directory.
    const std::string path = folder.empty() ? name : folder + "/" + name;
    WriteTrackJpg(editor, editor.TrackIndex, path, options);
    return path;
}

} // namespace kv
