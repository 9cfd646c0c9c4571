#pragma once

namespace kv {

class TDatSections;

// The older forms of sections whose owners are not built yet: the
// timing-window layouts (V12, V14, V18).
// An older file holds them filled, so they are read whole and dropped, and
// those lists keep their defaults; a file of the current version still gets
// the placeholder's refusal of anything but the empty form. The owner's own
// registration replaces these readers with its loaders.
void RegisterOldPlaceholderForms(TDatSections& sections);

} // namespace kv
