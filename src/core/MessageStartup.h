#pragma once

#include <string>
#include <vector>

#include "core/LanguageFiles.h"

namespace kv {

class TGMA;
class IPreferenceStore;

// Fills an empty message table in start-up order: the built-in catalogue
// (German 0, English 1), then one language per language file of the
// start-up folder, then the stored preferences (current language, default
// language, unit system) with `userLanguageId` as the user's language.
// Language files that can't be loaded are skipped and returned; nothing
// here stops the start.
std::vector<TLanguageFileFailure> BuildMessageTable(TGMA& gma, const std::string& startupFolder,
                                                    IPreferenceStore& store, int userLanguageId);

// Makes a fresh program table and fills it the same way, with the store in
// force and the user's locale; a language file that can't be loaded is
// reported in the plain error box.
void InitMessageTable(const std::string& startupFolder);

} // namespace kv
