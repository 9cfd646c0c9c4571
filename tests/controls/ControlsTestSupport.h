#pragma once

#include <QColor>
#include <QPalette>
#include <QPoint>
#include <string>

#include "support/RealInput.h"

class QWidget;

namespace kv::test {

// A palette whose roles all differ, so a probed pixel tells which role drew it.
struct TestColors {
    QColor Button{0xC0, 0xC0, 0xB0};
    QColor Dark{0x70, 0x70, 0x60};
    QColor Light{0xFA, 0xFA, 0xF0};
    QColor Midlight{0xE0, 0xE0, 0xD0};
    QColor Shadow{0x20, 0x20, 0x10};
    QColor Base{0xFF, 0xFF, 0xFE};
    QColor Window{0xD4, 0xD0, 0xC8};
    QColor Text{0x01, 0x02, 0x03};
    QColor ButtonText{0x04, 0x05, 0x06};
    QColor Highlight{0x30, 0x60, 0xC0};
};

QPalette TestPalette(const TestColors& c = TestColors());

// Mouse events sent straight to a widget.
void SendMouse(QWidget* w, int type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons);
void SendEnter(QWidget* w);
void SendLeave(QWidget* w);

// A parameterised case's name with every character other than a letter or
// digit made '_', as GoogleTest requires.
std::string CaseName(std::string name);

} // namespace kv::test
