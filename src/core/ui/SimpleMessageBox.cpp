/*
 * A non-modal tool window with one label; ShowBox fills it, shows it and processes events so it
 * paints at once.
 */
#include "core/ui/SimpleMessageBox.h"

#include <QApplication>
#include <QLabel>

namespace kv {

TSimpleMessageBoxDlg::TSimpleMessageBoxDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setFixedSize(157, 91);
    Label1 = new QLabel(this);
    Label1->move(4, 36);
    Label1->setObjectName("Label1");
}

void TSimpleMessageBoxDlg::ShowBox(const QString& caption, const QString& text)
{
    setWindowTitle(caption);
    Label1->setText(text);
    Label1->adjustSize();
    // Only widens, to the label plus four pixels each side: a 200-pixel label gives 208.
    if (Label1->width() + 8 > width())
        setFixedWidth(Label1->width() + 8);
    show();
    // Let it paint before the caller gets busy.
    QApplication::processEvents();
}

} // namespace kv
