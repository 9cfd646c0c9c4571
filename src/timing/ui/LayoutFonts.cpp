#include "timing/ui/LayoutFonts.h"

#include <QApplication>

namespace kv {

QFont LayoutQFont(const TFontSpec& spec)
{
    QFont font = QApplication::font();
    if (!spec.name.empty() && spec.name != "Default")
        font.setFamily(QString::fromStdString(spec.name));
    if (spec.size > 0)
        font.setPointSize(spec.size);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    return font;
}

} // namespace kv
