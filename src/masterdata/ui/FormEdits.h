#pragma once

#include <cstddef>
#include <string>

#include "masterdata/MasterRecords.h"

class QWidget;

namespace kv {

class TmxFlatEdit;

// The edits the master-data forms are made of.

// A text edit that takes at most maxLength characters (a name field unless told).
TmxFlatEdit* NameEditOf(QWidget* parent, size_t maxLength = kMasterNameSize);
// A narrow edit for a number, right-aligned.
TmxFlatEdit* NumberEditOf(QWidget* parent);
// The edit's text as a name field holds it.
std::string Name20(const TmxFlatEdit* e);

} // namespace kv
