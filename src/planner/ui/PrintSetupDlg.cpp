#include "planner/ui/PrintSetupDlg.h"
