/*
 * Creates the configuration dialog first, because the lane set-up takes a reference to it; both
 * get the same parent.
 */
#include "timing/ui/TimingLaneForms.h"

#include "timing/ui/TimingLaneConfigDialog.h"
#include "timing/ui/TimingLaneSetupDlg.h"

namespace kv {

TTimingLaneForms CreateTimingLaneForms(QWidget* parent)
{
    TTimingLaneForms forms;
    forms.ConfigDialog = new TTimingLaneConfigDialog(parent);
    forms.LaneSetup = new TTimingLaneSetupDlg(*forms.ConfigDialog, parent);
    return forms;
}

} // namespace kv
