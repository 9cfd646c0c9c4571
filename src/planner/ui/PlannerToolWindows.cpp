#include "planner/ui/PlannerToolWindows.h"

#include "core/ui/GuardedCall.h"
#include "planner/ui/LayoutEditor.h"
#include "planner/ui/PartListDialog.h"
#include "planner/ui/ProEdDialog.h"

namespace kv {

void AttachToolWindows(TLayoutEditor& editor, TProEdDialog& palette, TPartListDialog& partList)
{
    ConnectGuarded(&editor, &TLayoutEditor::paletteRequested, &palette, [&palette] {
        palette.show();
        palette.raise();
    });
    ConnectGuarded(&editor, &TLayoutEditor::partListRequested, &partList, [&partList] {
        partList.InitList();
        partList.show();
        partList.raise();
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
