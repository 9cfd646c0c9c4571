#include "planner/ui/PlannerToolWindows.h"

#include <QLayout>
#include <QWidget>

#include <functional>

#include "core/ui/GuardedCall.h"
#include "core/ui/WindowPlacement.h"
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
    ConnectGuarded(&editor, &TLayoutEditor::paletteRequested, &palette, [&editor, &palette] {
        ShowTool(palette, [&editor](QWidget& w) { PlaceTopRightAt(w, PictureArea(editor).topRight()); });
    });
    ConnectGuarded(&editor, &TLayoutEditor::partListRequested, &partList, [&editor, &partList] {
        partList.InitList();
        ShowTool(partList, [&editor, &partList](QWidget& w) {
            partList.WidenForNames();
            PlaceBottomRightAt(w, PictureArea(editor).bottomRight());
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

} // namespace kv
