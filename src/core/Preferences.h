#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace kv {

class TGMA;

// The per-user preferences that are needed before the data file is read:
// the default language index, the id of the current language and the unit
// system, kept as integer values.

constexpr std::string_view kPrefDefaultLanguage = "DEFLANGID";
constexpr std::string_view kPrefLanguageId = "LANGID";
constexpr std::string_view kPrefUnitSystem = "UNITID";

// The key path of the preferences, kept in the table for every save. The
// store gives it its place: QSettings with organisation and application
// "KORVANE".
constexpr std::string_view kPreferenceKeyPath = "\\SOFTWARE\\KORVANE\\KORVANE";

// The language the built-in default language depends on, and the default
// language index for a user of that language and for everybody else.
constexpr int kGermanLanguageId = 7;
constexpr int kEnglishLanguageId = 9;
constexpr int kDefaultIndexForGermanUser = 0;
constexpr int kDefaultIndexOtherwise = 1;

class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;
    // The stored value; nullopt when it is missing or not an integer.
    virtual std::optional<int64_t> ReadInteger(std::string_view name) = 0;
    // False when the value could not be stored.
    virtual bool WriteInteger(std::string_view name, int64_t value) = 0;
};

// Preferences held in memory (tests, and the program without a platform store).
class TMemoryPreferenceStore final : public IPreferenceStore {
public:
    std::optional<int64_t> ReadInteger(std::string_view name) override;
    bool WriteInteger(std::string_view name, int64_t value) override;

    // Test helpers: a value of the wrong type, and refused writes.
    void SetWrongType(std::string_view name);
    bool failWrites = false;

    std::map<std::string, int64_t, std::less<>> values;

private:
    std::set<std::string, std::less<>> m_wrongType;
};

// The store in force; without an installed one, an in-memory store. The
// installer keeps ownership.
IPreferenceStore& PreferenceStore();
void SetPreferenceStore(IPreferenceStore* store);

// Language id (as in the language files' id table) of a POSIX locale name
// ("de_AT.UTF-8" gives 7); 0 (neutral) for "C", "POSIX", "" and languages
// outside the id table.
int LanguageIdForLocaleName(std::string_view locale);
// The user's language from LC_ALL, LC_MESSAGES or LANG (the first one set).
int SystemLanguageId();

// Sets current language, default language and unit system of the table from
// the stored values, falling back where a value is missing, of the wrong
// type, above 255 or out of range, and writes all three back:
// - default language index: 0 or 1, else `defaultIndexForMatching` when the
//   user's language is `systemLanguageId`, else `defaultIndexOtherwise`;
// - language id: else the user's language when some language has it, else
//   the id of the default language; the current language is the last one
//   with that id, or the default language when none has it;
// - unit system: 0 or 1, else 0.
// Never throws for the store; returns false when the write-back failed.
bool LoadSettings(TGMA& gma, IPreferenceStore& store, std::string_view keyPath, int systemLanguageId,
                  int defaultIndexForMatching, int defaultIndexOtherwise, int userLanguageId);

// Writes the default language index, the id of the current language and the
// unit system. Returns false when a value could not be stored.
bool SaveSettings(const TGMA& gma, IPreferenceStore& store);
// The same into the store in force (the language dialog's OK).
bool SaveSettings(const TGMA& gma);

} // namespace kv
