#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "controls/HemisphereButton.h"
#include "core/Canvas.h"

class QComboBox;
class QWidget;

// What the planner's dialogs share: the colour dialog, round
// colour buttons, length edits in the user's units and the stay-on-top
// switch of the tool windows.

namespace kv {

// The colour dialog on `current`, run modally; nothing when it was cancelled.
std::optional<TColor> ChooseColor(TColor current, QWidget* parent);

// A round button whose face shows a colour.
class TColorButton final : public THemisphereButton {
    Q_OBJECT
public:
    explicit TColorButton(QWidget* parent = nullptr);
    void SetColor(TColor color);
    TColor Color() const { return m_color; }
    // Opens the colour dialog on the button's colour; a confirmed colour
    // becomes the button's and is returned.
    std::optional<TColor> Choose();

private:
    TColor m_color = 0;
};

// A length in display units as the option dialogs show it: one decimal.
QString LengthText(float displayValue);
// The typed text as a decimal number (a decimal comma taken as the point).
std::optional<float> ReadNumber(const QString& text);

// The frame of the planner's dialogs: a title and a close box.
Qt::WindowFlags PlannerDialogFlags();
// The names of the display configurations, the current one chosen.
void FillConfigCombo(QComboBox& combo);

// A tool window's stay-on-top state, changed without losing its place.
void SetStayOnTop(QWidget& window, bool on);
bool IsStayOnTop(const QWidget& window);

} // namespace kv
