/*
 * Shared helpers for the timing forms: message-table texts as QString, a caption for each
 * master-data kind, a lane colour from the current display configuration's style, and palette
 * colouring of widgets.
 */
#include "timing/ui/LaneTexts.h"

#include <QPalette>
#include <QWidget>

#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/ui/PainterCanvas.h"
#include "model/SectionStyle.h"

namespace kv {

QString TimingMsg(const char* group, const char* key)
{
    return QString::fromStdString(GMA().GetMessage(group, key));
}

QString LaneKindCaption(TMasterDataKind kind)
{
    switch (kind) {
    case TMasterDataKind::Driver: return TimingMsg("ChampionshipResultDlg", "Driver");
    case TMasterDataKind::Car: return TimingMsg("FastLapsDlg", "Car");
    case TMasterDataKind::Magnet: return TimingMsg("FastLapsDlg", "Magnet");
    case TMasterDataKind::Weight: return TimingMsg("FastLapsDlg", "Weight");
    case TMasterDataKind::Voltage: return TimingMsg("ManageVoltagesDlg", "Voltage");
    case TMasterDataKind::Tyre: return TimingMsg("FastLapsDlg", "Tyres");
    case TMasterDataKind::Controller: return TimingMsg("FastLapsDlg", "Controller");
    // Gear reaches the shared return after the switch, so an out-of-enum value also gets the
    // gear-ratio caption.
    case TMasterDataKind::Gear: break;
    }
    return TimingMsg("ManageGearsDlg", "GearRatioLong");
}

QColor DisplayLaneColour(int lane, const QColor& none)
{
    const int config = KVGlobals().CurrentDisplayConfig;
    // The configuration is a 1-based style index; an out-of-range configuration or lane gives the
    // caller's fallback instead of reading past the styles or their slot colours.
    if (config < 1 || config > TEStyles().GetCount() || lane < 1 || lane > kSlotColorCount)
        return none;
    return QColor::fromRgb(
        QRgbFromColor(static_cast<TColor>(TEStyles().Get(config).SlotColors[static_cast<size_t>(lane - 1)])));
}

void SetColours(QWidget* w, const QColor& text, const QColor& background)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Window, background);
    w->setPalette(pal);
    // Without auto-fill, the Window colour would not be painted behind the widget.
    w->setAutoFillBackground(true);
}

} // namespace kv
