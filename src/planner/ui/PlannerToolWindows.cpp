#include "planner/ui/PlannerToolWindows.h"

#include <QLayout>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/ui/GuardedCall.h"
#include "core/ui/WindowPlacement.h"
#include "planner/LayoutEditSession.h"
#include "planner/ui/LayoutEditor.h"
#include "planner/ui/LayoutImage.h"
#include "planner/ui/PartListDialog.h"
#include "planner/ui/ProEdDialog.h"

namespace kv {

namespace {

// The editor's picture in global coordinates: tool windows open over its
// right side, clear of the menu, the tool bar and the editor's buttons.
QRect PictureArea(const TLayoutEditor& editor)
{
    const QWidget* picture = editor.TLLayoutImg;
    return QRect(picture->mapToGlobal(QPoint(0, 0)), picture->size());
}

// Room left between the two tool windows, so that a window manager's frame a
// little larger than the assumed one still does not make them overlap.
constexpr int kToolGap = 8;

// The palette's frame: where it is once placed, else where it will open (at
// the picture's top right, inside the screen).
QRect PaletteFrame(const TLayoutEditor& editor, QWidget& palette)
{
    if (palette.testAttribute(Qt::WA_Moved))
        return ExpectedFrame(palette);
    // Its size as it will be shown (its fixed-size layout sets it only now).
    if (palette.layout())
        palette.layout()->activate();
    QRect frame = ExpectedFrame(palette);
    frame.moveTopRight(PictureArea(editor).topRight());
    return MovedInside(frame, AvailableArea(palette));
}

// How much of the editor's menu, tool bars, buttons and title bar the frame
// covers; any of the title bar, menu and tool bars weighs more than all the rest.
int64_t CoveredControls(const TLayoutEditor& editor, const QRect& frame)
{
    const QRect main = ExpectedFrame(*editor.TLLayoutImg->window());
    const QRect picture = PictureArea(editor);
    const QRegion covered = QRegion(main).subtracted(QRegion(picture)).intersected(QRegion(frame));
    int64_t pixels = 0;
    for (const QRect& r : covered)
        pixels += int64_t(r.width()) * r.height();
    const QRect menus(main.topLeft(), QPoint(main.right(), picture.top() - 1));
    if (frame.intersects(menus))
        pixels += int64_t(main.width()) * main.height();
    return pixels;
}

// Places for a frame beside the editor's window: right, left, then below
// and above it, flush with either side of the window or of the screen.
std::vector<QRect> BesideEditor(const TLayoutEditor& editor, const QRect& frame)
{
    const QRect main = ExpectedFrame(*editor.TLLayoutImg->window());
    const QRect area = AvailableArea(*editor.TLLayoutImg->window());
    std::vector<QRect> places{frame.translated(main.right() + 1 - frame.left(), main.top() - frame.top()),
                              frame.translated(main.left() - 1 - frame.right(), main.top() - frame.top())};
    for (const int top : {main.bottom() + 1, main.top() - frame.height()})
        for (const int left : {main.left(), main.right() + 1 - frame.width(), area.left(), area.right() + 1 - frame.width()})
            places.push_back(QRect(QPoint(left, top), frame.size()));
    return places;
}

// The palette opens at the picture's top right; where it covers the
// editor's controls there (a picture smaller than the palette), beside the
// editor's window where the screen has room.
void PlacePalette(const TLayoutEditor& editor, QWidget& palette)
{
    PlaceTopRightAt(palette, PictureArea(editor).topRight());
    const QRect frame = ExpectedFrame(palette);
    if (CoveredControls(editor, frame) == 0)
        return;
    const QRect area = AvailableArea(palette);
    for (const QRect& beside : BesideEditor(editor, frame))
        if (area.contains(beside)) {
            MoveFrameTo(palette, beside.topLeft());
            return;
        }
}

// The parts list opens at its full size beside the palette, never under it:
// below it where both fit the picture's height, else to its left, else to
// its right or above it; never over the editor's controls. Where the screen
// has no such place, where it covers the least of them. The editor's window
// stays where it is.
void PlacePartList(const TLayoutEditor& editor, QWidget& palette, QWidget& partList)
{
    const QRect picture = PictureArea(editor);
    const QRect area = AvailableArea(partList);
    const QRect beside = PaletteFrame(editor, palette);
    const QRect frame = ExpectedFrame(partList);
    const QRect below = frame.translated(beside.right() - frame.right(), beside.bottom() + 1 + kToolGap - frame.top());
    const QRect left = frame.translated(beside.left() - 1 - kToolGap - frame.right(), beside.top() - frame.top());
    const QRect right = frame.translated(beside.right() + 1 + kToolGap - frame.left(), beside.top() - frame.top());
    const QRect above = frame.translated(beside.right() - frame.right(), beside.top() - 1 - kToolGap - frame.bottom());
    std::vector<QRect> candidates{left, below, right, above};
    if (below.bottom() <= picture.bottom() || (left.left() < picture.left() && area.contains(below)))
        std::swap(candidates[0], candidates[1]);
    for (const QRect& beside : BesideEditor(editor, frame))
        candidates.push_back(beside);
    const QRect keptClear = beside.marginsAdded(QMargins(kToolGap, kToolGap, kToolGap, kToolGap)) - QMargins(1, 1, 1, 1);
    std::optional<QRect> best;
    int64_t bestCovered = 0;
    for (const QRect& candidate : candidates) {
        const QRect placed = MovedInside(candidate, area);
        if (!area.contains(placed) || placed.intersects(keptClear))
            continue;
        const int64_t covered = CoveredControls(editor, placed);
        if (!best || covered < bestCovered) {
            best = placed;
            bestCovered = covered;
        }
        if (covered == 0)
            break;
    }
    MoveFrameTo(partList, (best ? *best : MovedInside(candidates.front(), area)).topLeft());
}

// Puts the tool back at `place`, as stored while its title bar is on the
// screen (else moved as little as needed to bring it on); a tool the user
// never placed (`chosen` false) keeps the place only to store it again and is
// set beside the editor when shown. Then shows it where asked.
void RestoreTool(QWidget& tool, const QPoint& place, bool chosen, bool show,
                 const std::function<void(QWidget&)>& beside)
{
    if (tool.layout())
        tool.layout()->activate();
    QRect frame(place, ExpectedFrame(tool).size());
    if (chosen && !TitleBarOnScreen(tool, frame))
        frame = MovedInside(frame, AvailableArea(tool));
    tool.move(frame.topLeft());
    if (!chosen) {
        if (show)
            beside(tool);
        else
            tool.setAttribute(Qt::WA_Moved, false);  // placed when shown, beside the editor as it is then
    }
    if (show) {
        tool.show();
        tool.raise();
    }
}

// A window never placed (by the user or a stored arrangement) is placed;
// every showing keeps it on the screen.
void ShowTool(QWidget& tool, const std::function<void(QWidget&)>& place)
{
    if (!tool.testAttribute(Qt::WA_Moved)) {
        // Its size as it will be shown (a fixed-size layout sets it only now).
        if (tool.layout())
            tool.layout()->activate();
        place(tool);
    }
    tool.show();
    KeepOnScreen(tool);
    tool.raise();
}

} // namespace

void AttachToolWindows(TLayoutEditor& editor, TProEdDialog& palette, TPartListDialog& partList)
{
    // The list counts what the edited layout's last measure counted.
    partList.ReadCountsFrom([&editor]() -> const TPieceTally* {
        return editor.IsOpen() ? &editor.Session().Measure().Pieces : nullptr;
    });
    ConnectGuarded(&editor, &TLayoutEditor::paletteRequested, &palette, [&editor, &palette] {
        ShowTool(palette, [&editor](QWidget& w) { PlacePalette(editor, w); });
    });
    ConnectGuarded(&editor, &TLayoutEditor::partListRequested, &partList, [&editor, &palette, &partList] {
        partList.InitList();
        ShowTool(partList, [&editor, &palette, &partList](QWidget&) {
            partList.WidenForNames();
            PlacePartList(editor, palette, partList);
        });
    });
    ConnectGuarded(&editor, &TLayoutEditor::editedTrackLoaded, &partList, [&partList, &palette] {
        partList.InitList();
        palette.FillSections();
    });
    ConnectGuarded(&editor, &TLayoutEditor::sectionCommandsUpdated, &partList, [&partList] { partList.UpdateList(); });
    ConnectGuarded(&editor, &TLayoutEditor::editorHidden, &partList, [&partList, &palette] {
        palette.hide();
        partList.hide();
    });
}

void RestorePalette(TLayoutEditor& editor, TProEdDialog& palette, const QPoint& place, bool chosen, bool show)
{
    RestoreTool(palette, place, chosen, show, [&editor](QWidget& w) { PlacePalette(editor, w); });
}

void RestorePartList(TLayoutEditor& editor, TProEdDialog& palette, TPartListDialog& partList, const QPoint& place,
                     bool chosen, bool show)
{
    RestoreTool(partList, place, chosen, show,
                [&editor, &palette](QWidget& w) { PlacePartList(editor, palette, w); });
}

} // namespace kv
