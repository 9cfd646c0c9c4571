/*
 * Each helper becomes QTest events: clicks go to the top-level QWindow at the point mapped into
 * its coordinates, keys go to the focus widget, and events are processed after clicks and single
 * keys.
 */
#include "RealInput.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

namespace kv::test {

namespace {

void ClickAt(QWidget* widget, const QPoint& local)
{
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, local));
    QApplication::processEvents();
}

} // namespace

void Click(QWidget* control)
{
    ClickAt(control, control->rect().center());
}

void ClickCell(QTableWidget* table, int row, int column)
{
    ClickAt(table->viewport(), table->visualItemRect(table->item(row, column)).center());
}

void TypeInto(QWidget* edit, const QString& text)
{
    Click(edit);
    QWidget* focus = QApplication::focusWidget();
    // Ctrl+A selects the old text so the typed text replaces it.
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focus, text);
}

void PressKey(int key)
{
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    QApplication::processEvents();
}

} // namespace kv::test
