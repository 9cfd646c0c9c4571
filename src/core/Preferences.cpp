/*
 * Reads and writes three integer preferences through a replaceable store, and maps a POSIX locale
 * name to a language id from a fixed table. LoadSettings reads each value through ReadByteValue
 * and falls back for each one separately. It applies the results to the TGMA and then writes all
 * three back through SaveSettings, so the store ends up holding the values in force.
 * PreferenceStore gives the installed store, or a file-local in-memory one when none is installed.
 */
#include "core/Preferences.h"

#include <cstdlib>

#include "core/GMA.h"

namespace kv {

namespace {

// Upper bound used by ReadByteValue: a stored 256 or -1 counts as absent, so the caller falls
// back.
constexpr int64_t kMaxStoredValue = 255;

// ISO 639 codes of the languages in the language-id table.
struct IsoLanguage {
    std::string_view code;
    int id;
};

// The mapping is many-to-one (he/iw, id/in, no/nb/nn share ids); it is searched linearly, and a
// code with no entry yields 0.
constexpr IsoLanguage kIsoLanguages[] = {
    {"af", 54}, {"sq", 28}, {"ar", 1},  {"eu", 45}, {"bg", 2},  {"be", 35}, {"ca", 3},
    {"zh", 4},  {"cs", 5},  {"da", 6},  {"nl", 19}, {"en", 9},  {"et", 37}, {"fa", 41},
    {"fi", 11}, {"fr", 12}, {"de", 7},  {"el", 8},  {"he", 13}, {"iw", 13}, {"hu", 14},
    {"is", 15}, {"id", 33}, {"in", 33}, {"it", 16}, {"ja", 17}, {"km", 44}, {"ko", 18},
    {"lo", 43}, {"lv", 38}, {"lt", 39}, {"mk", 47}, {"mi", 40}, {"no", 20}, {"nb", 20},
    {"nn", 20}, {"pl", 21}, {"pt", 22}, {"rm", 23}, {"ro", 24}, {"ru", 25}, {"sh", 26},
    {"hr", 26}, {"sr", 26}, {"bs", 26}, {"sk", 27}, {"sl", 36}, {"hsb", 46}, {"dsb", 46},
    {"wen", 46}, {"es", 10}, {"st", 48}, {"sv", 29}, {"th", 30}, {"ts", 49}, {"tn", 50},
    {"tr", 31}, {"uk", 34}, {"ur", 32}, {"ve", 51}, {"vi", 42}, {"xh", 52}, {"zu", 53},
};

TMemoryPreferenceStore gFallbackStore;
// Not owned here; while it is null, PreferenceStore hands out gFallbackStore.
IPreferenceStore* gStore = nullptr;

// A stored value that counts as read: present, an integer, 0..255.
std::optional<int64_t> ReadByteValue(IPreferenceStore& store, std::string_view name)
{
    const auto v = store.ReadInteger(name);
    if (!v || *v < 0 || *v > kMaxStoredValue)
        return std::nullopt;
    return v;
}

} // namespace

std::optional<int64_t> TMemoryPreferenceStore::ReadInteger(std::string_view name)
{
    // A name marked wrong-type reads as missing until a write clears the mark.
    if (m_wrongType.count(name))
        return std::nullopt;
    const auto it = values.find(name);
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

bool TMemoryPreferenceStore::WriteInteger(std::string_view name, int64_t value)
{
    if (failWrites)
        return false;
    if (auto it = m_wrongType.find(name); it != m_wrongType.end())
        m_wrongType.erase(it);
    values.insert_or_assign(std::string(name), value);
    return true;
}

void TMemoryPreferenceStore::SetWrongType(std::string_view name)
{
    m_wrongType.emplace(name);
    values.erase(std::string(name));
}

IPreferenceStore& PreferenceStore() { return gStore ? *gStore : gFallbackStore; }
void SetPreferenceStore(IPreferenceStore* store) { gStore = store; }

int LanguageIdForLocaleName(std::string_view locale)
{
    // Keeps only the part before the first '_', '.', '@' or '-': "de_AT.UTF-8" becomes "de"; with
    // none of them, npos keeps the whole name, so "C" becomes "c" and finds no entry.
    const size_t end = locale.find_first_of("_.@-");
    std::string code(locale.substr(0, end));
    // ASCII-only lowercasing, so "DE" still matches "de".
    for (char& c : code)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const auto& l : kIsoLanguages)
        if (l.code == code)
            return l.id;
    return 0;
}

int SystemLanguageId()
{
    // The first non-empty variable decides, even when its language has no entry; the later ones
    // are not tried.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v)
            return LanguageIdForLocaleName(v);
    }
    return 0;
}

bool LoadSettings(TGMA& gma, IPreferenceStore& store, std::string_view keyPath, int systemLanguageId,
                  int defaultIndexForMatching, int defaultIndexOtherwise, int userLanguageId)
{
    gma.RegistryKey = std::string(keyPath);

    int defaultIndex;
    const auto storedDefault = ReadByteValue(store, kPrefDefaultLanguage);
    // Only 0 or 1 are accepted; a stored 2 falls back to the choice based on the user's language.
    if (storedDefault && (*storedDefault == 0 || *storedDefault == 1))
        defaultIndex = static_cast<int>(*storedDefault);
    else
        defaultIndex = userLanguageId == systemLanguageId ? defaultIndexForMatching : defaultIndexOtherwise;

    int languageId;
    // A stored id within 0..255 is taken even when no language has it; the lookup below then falls
    // back to defaultIndex.
    if (const auto storedId = ReadByteValue(store, kPrefLanguageId))
        languageId = static_cast<int>(*storedId);
    else if (gma.IndexOfLanguageId(userLanguageId) >= 0)
        languageId = userLanguageId;
    else
        languageId = gma.LanguageId(defaultIndex);

    int current = gma.IndexOfLanguageId(languageId);
    if (current < 0)
        current = defaultIndex;

    const auto storedUnit = ReadByteValue(store, kPrefUnitSystem);
    // Only a stored 1 selects imperial; 0, 2 or a missing value give metric.
    const uint8_t unit = (storedUnit && *storedUnit == 1) ? kUnitImperial : kUnitMetric;

    gma.SetCurrentLanguage(current);
    gma.SetDefaultLanguage(defaultIndex);
    gma.SetUnitSystem(unit);
    return SaveSettings(gma, store);
}

bool SaveSettings(const TGMA& gma, IPreferenceStore& store)
{
    bool ok = store.WriteInteger(kPrefDefaultLanguage, gma.DefaultLanguage());
    // The write comes before `&& ok`, so every value is still written after an earlier failure.
    ok = store.WriteInteger(kPrefLanguageId, gma.LanguageId(gma.CurrentLanguage())) && ok;
    ok = store.WriteInteger(kPrefUnitSystem, gma.UnitSystem()) && ok;
    return ok;
}

bool SaveSettings(const TGMA& gma)
{
    return SaveSettings(gma, PreferenceStore());
}

} // namespace kv
