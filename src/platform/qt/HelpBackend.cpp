#include "platform/qt/HelpBackend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include "core/GMA.h"
#include "core/ui/FormTexts.h"

namespace kv {

namespace {

// The window that asked: a modal dialog (a message box's Help) takes input
// alone, so the notice must belong to it to be closable.
QWidget* AskingWindow(QWidget* fallback)
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return fallback;
}

} // namespace

THelpBackend::~THelpBackend()
{
    if (m_notice && !m_notice->parentWidget())
        delete m_notice;
}

QMessageBox* THelpBackend::Notice() const { return m_notice && m_notice->isVisible() ? m_notice.data() : nullptr; }

void THelpBackend::ShowHelp(int context)
{
    m_lastContext = context;
    QWidget* owner = AskingWindow(m_parent);
    if (m_notice && owner == m_notice.data())   // the user clicked into the notice last
        owner = m_notice->parentWidget();
    if (m_notice && m_notice->parentWidget() != owner) {
        m_notice->close();   // deletes itself
        m_notice.clear();
    }
    if (!m_notice) {
        m_notice = new QMessageBox(owner);
        m_notice->setObjectName(QStringLiteral("HelpNotice"));
        m_notice->setAttribute(Qt::WA_DeleteOnClose);
        m_notice->setWindowModality(Qt::NonModal);
        m_notice->setIcon(QMessageBox::Information);
        m_notice->setStandardButtons(QMessageBox::Ok);
    }
    m_notice->setWindowTitle(Msg("GlobalMessageDialog", "Information"));
    m_notice->setText(Msg("Help", "NotInstalled").arg(context));
    m_notice->button(QMessageBox::Ok)->setText(Msg("GlobalMessageDialog", "OK"));
    m_notice->show();
    m_notice->raise();
    m_notice->activateWindow();
}

} // namespace kv
