#pragma once

class QWidget;

namespace kv {

struct TStartupHooks;
class TTimingLaneConfigDialog;
class TTimingLaneSetupDlg;

// The long-lived lane forms of the timing: the configuration dialog and
// the lane set-up that opens it, made together (parent: the main window).
struct TTimingLaneForms {
    TTimingLaneConfigDialog* ConfigDialog = nullptr;
    TTimingLaneSetupDlg* LaneSetup = nullptr;
};
TTimingLaneForms CreateTimingLaneForms(QWidget* parent);

} // namespace kv
