#include "timing/ui/TimingLaneSetupDlg.h"

#include <stdexcept>
#include "core/UserInterface.h"
#include "timing/ui/TimingLaneConfigDialog.h"

namespace kv {

namespace {
TTimingLaneSetupDlg* gLaneSetup = nullptr;
}

TTimingLaneSetupDlg::TTimingLaneSetupDlg(TTimingLaneConfigDialog& configDialog, QWidget* parent)
    : QDialog(parent), m_configDialog(configDialog)
{
    m_configDialog.SetLaneSetup(this);
    gLaneSetup = this;
}

TTimingLaneSetupDlg::~TTimingLaneSetupDlg()
{
    if (gLaneSetup == this)
        gLaneSetup = nullptr;
}

void TTimingLaneSetupDlg::SetMode(TLaneSetupMode mode) { m_mode = mode; }
void TTimingLaneSetupDlg::FormActivate() {}
void TTimingLaneSetupDlg::TranslateCaptions() {}
void TTimingLaneSetupDlg::StoreLaneSelections() {}
void TTimingLaneSetupDlg::RestoreLaneSelections() {}
void TTimingLaneSetupDlg::SetLaneMaterials(int, const std::array<uint8_t, 8>&) {}
void TTimingLaneSetupDlg::SetLaneMaterial(int, TMasterDataKind, int) {}
void TTimingLaneSetupDlg::SetLaneEnabled(int, bool) {}
void TTimingLaneSetupDlg::SetLaneVisible(int, bool) {}
void TTimingLaneSetupDlg::SetKindVisible(int, TMasterDataKind, bool) {}
void TTimingLaneSetupDlg::SetValidCheckVisible(int, bool) {}
void TTimingLaneSetupDlg::CheckVisibleLanes() {}
void TTimingLaneSetupDlg::SetCustomKinds(bool on) { m_customKinds = on; }
void TTimingLaneSetupDlg::SetClubRaceLanesInUse(const std::array<bool, kLanes>& inUse) { m_clubLanesInUse = inUse; }
void TTimingLaneSetupDlg::ApplyLaneConfig(int, int) {}
void TTimingLaneSetupDlg::SwapLanes(int, int) {}
void TTimingLaneSetupDlg::SwapLaneItem(TMasterDataKind, int, int) {}
void TTimingLaneSetupDlg::SetupHints() {}
bool TTimingLaneSetupDlg::LaneValid(int) const { return true; }
void TTimingLaneSetupDlg::SetLaneValid(int, bool) {}
int TTimingLaneSetupDlg::Material(int, TMasterDataKind) const { return 1; }
std::array<TSessionLaneSetup, TTimingLaneSetupDlg::kLanes> TTimingLaneSetupDlg::LaneSetups() const { return {}; }
TLaneMaterials TTimingLaneSetupDlg::LaneMaterials() const { return {}; }
void TTimingLaneSetupDlg::EnterSessionMode() { m_sessionMode = true; }
void TTimingLaneSetupDlg::LeaveSessionMode(int modalResult)
{
    m_sessionMode = false;
    emit SessionModeLeft(modalResult);
}
void TTimingLaneSetupDlg::OKBtnClick() { done(ModalResult::OK); }
void TTimingLaneSetupDlg::CloseBtnClick() { done(ModalResult::Cancel); }
void TTimingLaneSetupDlg::CancelBtnClick() { done(ModalResult::Cancel); }
void TTimingLaneSetupDlg::HelpBtnClick() {}
void TTimingLaneSetupDlg::UpBtnClick() {}
void TTimingLaneSetupDlg::DownBtnClick() {}
void TTimingLaneSetupDlg::EditBtnClick(int) {}
const TTimingLaneSetupDlg::TLaneBlock& TTimingLaneSetupDlg::Block(int lane) const
{
    return m_lanes.at(static_cast<size_t>(lane - 1));
}
void TTimingLaneSetupDlg::showEvent(QShowEvent* e) { QDialog::showEvent(e); }
void TTimingLaneSetupDlg::hideEvent(QHideEvent* e) { QDialog::hideEvent(e); }
void TTimingLaneSetupDlg::resizeEvent(QResizeEvent* e) { QDialog::resizeEvent(e); }
void TTimingLaneSetupDlg::reject() { CancelBtnClick(); }
bool TTimingLaneSetupDlg::eventFilter(QObject* watched, QEvent* event) { return QDialog::eventFilter(watched, event); }

TTimingLaneSetupDlg& TimingLaneSetupDlg()
{
    if (!gLaneSetup)
        throw std::logic_error("the lane set-up has not been made");
    return *gLaneSetup;
}

} // namespace kv
