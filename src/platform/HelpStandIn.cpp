/*
 * Stands in for help: it records every requested context but shows one non-modal notice, on the
 * first request only.
 */
#include "platform/HelpStandIn.h"

#include <QMessageBox>

namespace kv {

void THelpStandIn::ShowHelp(int context)
{
    // Recorded before the early return, so silent later requests still update LastContext.
    m_lastContext = context;
    if (m_noticeShown)
        return;
    m_noticeShown = true;
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Korvane"),
                                QStringLiteral("No help is installed.\nEs ist keine Hilfe installiert.\n(%1)")
                                    .arg(context),
                                QMessageBox::Ok, m_parent);
    box->setObjectName(QStringLiteral("HelpNotice"));
    // Qt deletes the box on close, since nothing keeps the pointer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

} // namespace kv
