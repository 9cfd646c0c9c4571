/*
 * Turns a layout's font spec into a QFont built on the application font, so an empty or "Default"
 * name, or a size of zero, keeps the application's.
 */
#include "timing/ui/LayoutFonts.h"

#include <QApplication>

#include "timing/TimingWindowLayouts.h"

namespace kv {

QFont LayoutQFont(const TFontSpec& spec)
{
    QFont font = QApplication::font();
    if (!spec.name.empty() && spec.name != kDefaultLayoutFont)
        font.setFamily(QString::fromStdString(spec.name));
    if (spec.size > 0)
        font.setPointSize(spec.size);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    return font;
}

} // namespace kv
