/*
 * Shared helpers for the planner's dialogs. They cover a modal colour picker that gives nothing on
 * cancel, a round button that keeps a colour and paints its face with it, and one-decimal length
 * text with a matching number reader. They also supply the dialog frame flags, the filling of the
 * display-configuration combo and a stay-on-top switch that keeps a window in place.
 */
#include "planner/ui/PlannerForms.h"

#include <QColorDialog>
#include <QComboBox>
#include <QWidget>

#include <algorithm>

#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/PainterCanvas.h"
#include "model/SectionStyle.h"

namespace kv {

std::optional<TColor> ChooseColor(TColor current, QWidget* parent)
{
    QColorDialog dialog(QColor::fromRgb(QRgbFromColor(current)), parent);
    // A rejected dialog or an invalid selection gives std::nullopt, so the caller keeps its old
    // colour.
    if (RunModal(dialog) != QDialog::Accepted || !dialog.selectedColor().isValid())
        return std::nullopt;
    return ColorFromQRgb(dialog.selectedColor().rgb());
}

TColorButton::TColorButton(QWidget* parent) : THemisphereButton(parent)
{
    setFixedSize(kDefaultSize, kDefaultSize);
    // The face starts at colour 0 until the caller sets a real one.
    SetColor(0);
}

void TColorButton::SetColor(TColor color)
{
    m_color = color;
    SetFaceColor(QColor::fromRgb(QRgbFromColor(color)));
}

std::optional<TColor> TColorButton::Choose()
{
    // The dialog is parented to the button's top-level window; a cancelled dialog leaves m_color
    // and the face as they were.
    const std::optional<TColor> c = ChooseColor(m_color, window());
    if (c)
        SetColor(*c);
    return c;
}

QString LengthText(float displayValue)
{
    return QString::fromStdString(FloatToFixedText(displayValue, 1));
}

std::optional<float> ReadNumber(const QString& text)
{
    float value = 0;
    int32_t code = 0;
    TextToSingle(text.trimmed().toStdString(), value, code);
    // Empty or blank text is refused even if TextToSingle reports no error; any nonzero code is
    // refused as well.
    if (code != 0 || text.trimmed().isEmpty())
        return std::nullopt;
    return value;
}

Qt::WindowFlags PlannerDialogFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

void FillConfigCombo(QComboBox& combo)
{
    combo.clear();
    std::vector<std::string> names;
    TEStyles().GetNames(names);
    for (const std::string& n : names)
        combo.addItem(QString::fromStdString(n));
    // CurrentDisplayConfig counts from 1. Config 3 with five names selects index 2, config 9 is
    // clamped to 5 and selects the last entry, and config 0 or an empty combo gives -1, which
    // means no selection.
    combo.setCurrentIndex(std::min<int>(KVGlobals().CurrentDisplayConfig, combo.count()) - 1);
}

void SetStayOnTop(QWidget& window, bool on)
{
    // An unchanged state returns early, so the window is not hidden and shown again for nothing.
    if (IsStayOnTop(window) == on)
        return;
    // Visibility and geometry are read before the flag changes, because the change hides the
    // window.
    const bool shown = window.isVisible();
    const QRect place = window.geometry();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing the flag hides the window; it comes back where it was.
    if (shown) {
        window.setGeometry(place);
        window.show();
    }
}

bool IsStayOnTop(const QWidget& window)
{
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace kv
