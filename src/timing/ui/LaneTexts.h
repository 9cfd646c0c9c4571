#pragma once

#include <QColor>
#include <QString>

#include <array>

class QWidget;

#include "core/MasterDataKind.h"

// Texts and kind order shared by the timing forms.

namespace kv {

constexpr std::array<TMasterDataKind, kMasterDataKindCount> kLaneKinds = {
    TMasterDataKind::Driver,  TMasterDataKind::Car,  TMasterDataKind::Magnet,     TMasterDataKind::Weight,
    TMasterDataKind::Voltage, TMasterDataKind::Tyre, TMasterDataKind::Controller, TMasterDataKind::Gear};

// A text of the message table in the current language.
QString TimingMsg(const char* group, const char* key);
// The caption of a material kind ("Driver", "Car", ..., "Gear Ratio").
QString LaneKindCaption(TMasterDataKind kind);
// Lane n's colour in the current display configuration; `none` without one.
QColor DisplayLaneColour(int lane, const QColor& none);
// A label's or panel's text and background colours.
void SetColours(QWidget* w, const QColor& text, const QColor& background);

} // namespace kv
