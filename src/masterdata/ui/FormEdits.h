#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "masterdata/MasterRecords.h"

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

// The display texts of a table's records: item k-1 is record k.
template <class TList>
std::vector<std::string> TextsOf(const TList& list)
{
    std::vector<std::string> texts;
    list.FillStrings(texts);
    return texts;
}

} // namespace kv
