#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "masterdata/MasterRecords.h"

class QLabel;
class QWidget;

namespace kv {

class TmxFlatEdit;

// The edits the master-data forms are made of, and what they read from a table.

// A text edit that takes at most maxLength characters (a name field unless told).
TmxFlatEdit* NameEditOf(QWidget* parent, size_t maxLength = kMasterNameSize);
// A narrow edit for a number, right-aligned.
TmxFlatEdit* NumberEditOf(QWidget* parent);
// The edit's text as a name field holds it.
std::string Name20(const TmxFlatEdit* e);

// A number shown rounded in an edit: the edit remembers the text it was
// given, so that a value the user leaves alone is stored as it was and not
// as its rounded text.
void ShowNumberText(TmxFlatEdit* edit, const std::string& text);
// True while the edit still holds the text ShowNumberText gave it.
bool LeftAsShown(const TmxFlatEdit* edit);

// A mileage: the edit and, beside it, the label with its unit. Shows the
// metres and returns the text shown.
std::string ShowMileage(TmxFlatEdit* edit, QLabel* unit, int32_t metres);
// The metres to store: the stored ones while the edit still holds the text
// shown (so the shown rounding is not stored), nothing for a text that is
// no mileage.
std::optional<int32_t> MileageOf(const TmxFlatEdit* edit, const QLabel* unit, const std::string& shown,
                                 int32_t stored);

// The display texts of a table's records: item k-1 is record k.
template <class TList>
std::vector<std::string> TextsOf(const TList& list)
{
    std::vector<std::string> texts;
    list.FillStrings(texts);
    return texts;
}

} // namespace kv
