/*
 * Turns a TListViewDlg into the part-list text window, with its lines filled from a builder, or
 * shows such a window modally for the length of one call.
 */
#include "planner/ui/PartListTextWindow.h"

#include "controls/FlatCheckBox.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/ListView.h"

namespace kv {

void SetUpPartListText(TListViewDlg& window, TPartListTextBuilder build)
{
    window.CheckBox1->setText(Msg("ListView", "UseBasicPacks"));
    window.CheckBox1->show();
    window.setWindowTitle(Msg("ListView", "PartList"));
    window.SetLines(build(window.CheckBox1->isChecked()));
    // Each toggle rebuilds all lines; the builder is copied into the handler, and the window is
    // captured by reference.
    ConnectGuarded(window.CheckBox1, &QAbstractButton::toggled, &window,
                   [&window, build](bool basic) { window.SetLines(build(basic)); });
}

void ShowPartListText(QWidget* parent, TPartListTextBuilder build)
{
    TListViewDlg window(parent);
    SetUpPartListText(window, std::move(build));
    RunModal(window);
}

} // namespace kv
