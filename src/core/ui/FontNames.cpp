/*
 * Builds the list of font names a report's font combo offers.
 */
#include "core/ui/FontNames.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace kv {

void FillFontNames(std::vector<std::string>& strings, const std::string& fontName)
{
    strings.clear();
    for (const QString& family : QFontDatabase::families())
        strings.push_back(family.toStdString());
    // A stored font that is not installed is appended, so it can still be shown and selected.
    // Families are kept in the order and number the database returns.
    if (std::find(strings.begin(), strings.end(), fontName) == strings.end())
        strings.push_back(fontName);
}

} // namespace kv
