#include "timing/ui/TimingLaneConfigDialog.h"

#include <stdexcept>
#include "core/UserInterface.h"

namespace kv {

namespace {
TTimingLaneConfigDialog* gConfigDialog = nullptr;
}

TTimingLaneConfigDialog::TTimingLaneConfigDialog(QWidget* parent) : QDialog(parent) { gConfigDialog = this; }
TTimingLaneConfigDialog::~TTimingLaneConfigDialog()
{
    if (gConfigDialog == this)
        gConfigDialog = nullptr;
}
void TTimingLaneConfigDialog::TranslateCaptions() {}
void TTimingLaneConfigDialog::FormActivate() {}
void TTimingLaneConfigDialog::EnterSessionMode() { m_sessionMode = true; }
void TTimingLaneConfigDialog::LeaveSessionMode() { m_sessionMode = false; }
void TTimingLaneConfigDialog::ConfigComboChange(int) {}
void TTimingLaneConfigDialog::AddClick() {}
void TTimingLaneConfigDialog::ChangeNameBtnClick() {}
void TTimingLaneConfigDialog::RemoveClick() {}
void TTimingLaneConfigDialog::FastLapsBtnClick() {}
void TTimingLaneConfigDialog::OKBtnClick() { done(ModalResult::OK); }
void TTimingLaneConfigDialog::CloseBtnClick() { done(ModalResult::Cancel); }
void TTimingLaneConfigDialog::HelpBtnClick() {}
void TTimingLaneConfigDialog::showEvent(QShowEvent* e) { QDialog::showEvent(e); }
void TTimingLaneConfigDialog::reject() { CloseBtnClick(); }

TTimingLaneConfigDialog& TimingLaneConfigDialog()
{
    if (!gConfigDialog)
        throw std::logic_error("the lane configuration dialog has not been made");
    return *gConfigDialog;
}

} // namespace kv
