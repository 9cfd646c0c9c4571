#pragma once

namespace kv {

class TDatSections;

// The older forms of sections whose owners are not built yet: the last lane
// set-up of 4 lanes.
// An older file holds them filled, so they are read whole and dropped, and
// those lists keep their defaults; a file of the current version still gets
// the placeholder's refusal of anything but the empty form. The owner's own
// registration replaces these readers with its loaders.
void RegisterOldPlaceholderForms(TDatSections& sections);

} // namespace kv
