/*
 * Fills the message table at start-up. BuildMessageTable works on whatever table, store and
 * language it is given and returns the language files it skipped. InitMessageTable supplies the
 * program's own table, store and system language, and turns each skipped file into an error box.
 */
#include "core/MessageStartup.h"

#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "core/Preferences.h"
#include "core/UserInterface.h"

namespace kv {

std::vector<TLanguageFileFailure> BuildMessageTable(TGMA& gma, const std::string& startupFolder,
                                                    IPreferenceStore& store, int userLanguageId)
{
    BuildBuiltInCatalogue(gma);
    auto failures = LoadLanguageFiles(gma, startupFolder);
    LoadSettings(gma, store, kPreferenceKeyPath, kGermanLanguageId, kDefaultIndexForGermanUser,
                 kDefaultIndexOtherwise, userLanguageId);
    return failures;
}

void InitMessageTable(const std::string& startupFolder)
{
    // The table is reset first because BuildMessageTable adds the built-in catalogue on top of
    // whatever the table already holds.
    ResetGMA();
    const auto failures = BuildMessageTable(GMA(), startupFolder, PreferenceStore(), SystemLanguageId());
    for (const auto& f : failures)
        MessageSink().ShowPlainError("Language file " + f.path + " not loaded: " + f.reason);
}

} // namespace kv
