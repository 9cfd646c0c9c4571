#include "timing/ui/TimingLapTimeEditDialog.h"

#include "timing/ui/LapTimeEditModel.h"

namespace kv {

TTimingLapTimeEditDialog::TTimingLapTimeEditDialog(TTimingSessionData& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
}
TTimingLapTimeEditDialog::~TTimingLapTimeEditDialog() = default;
void TTimingLapTimeEditDialog::TranslateCaptions() {}
void TTimingLapTimeEditDialog::FormActivate() {}
void TTimingLapTimeEditDialog::OKBtnClick() {}
void TTimingLapTimeEditDialog::ResetBtnClick() {}
void TTimingLapTimeEditDialog::ReportBtnClick() {}
void TTimingLapTimeEditDialog::HelpBtnClick() {}
void TTimingLapTimeEditDialog::DontShowCheckClick() {}
void TTimingLapTimeEditDialog::showEvent(QShowEvent* e) { QDialog::showEvent(e); }
void TTimingLapTimeEditDialog::hideEvent(QHideEvent* e) { QDialog::hideEvent(e); }
void TTimingLapTimeEditDialog::resizeEvent(QResizeEvent* e) { QDialog::resizeEvent(e); }
bool TTimingLapTimeEditDialog::eventFilter(QObject* w, QEvent* e) { return QDialog::eventFilter(w, e); }

} // namespace kv
