// Stored preferences: the fallbacks for missing or invalid values, and the
// write-back of all three values at every start.
#include "core/Preferences.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include "core/GMA.h"

namespace kv {
namespace PreferencesTest {

// 12 is also the id that LanguageIdForLocaleName gives for "fr_FR".
constexpr int kFrench = 12;

// German gets index 0 and English index 1, and extra ids follow from index 2 in order. Indexes are
// what the table reports, while ids are what LANGID stores.
TGMA MakeTable(std::initializer_list<int> extraIds = {})
{
    TGMA gma;
    gma.AddLanguage("Deutsch", kGermanLanguageId);
    gma.AddLanguage("English", kEnglishLanguageId);
    for (int id : extraIds)
        gma.AddLanguage("Extra", id);
    return gma;
}

// nullopt means the key is absent from the store.
struct Stored {
    std::optional<int64_t> def, lang, unit;
};

// current, defaultIndex and unit are the table's values after loading. writtenLangId is the LANGID
// expected in the store afterwards.
struct PrefCase {
    const char* name;
    Stored stored;
    std::vector<int> extraLanguages;
    int userLanguage;
    int current, defaultIndex, unit; // expected table
    int64_t writtenLangId;
};

// Makes googletest print only the case name for a failing parameter, instead of the struct's
// bytes.
void PrintTo(const PrefCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreferenceFallbacks : public testing::TestWithParam<PrefCase> {};

TEST_P(PreferenceFallbacks, SetTheTableAndWriteAllThreeBack)
{
    const PrefCase& c = GetParam();
    TGMA gma;
    gma.AddLanguage("Deutsch", kGermanLanguageId);
    gma.AddLanguage("English", kEnglishLanguageId);
    for (int id : c.extraLanguages)
        gma.AddLanguage("Extra", id);
    TMemoryPreferenceStore store;
    if (c.stored.def)
        store.values["DEFLANGID"] = *c.stored.def;
    if (c.stored.lang)
        store.values["LANGID"] = *c.stored.lang;
    if (c.stored.unit)
        store.values["UNITID"] = *c.stored.unit;

    // Afterwards the store must hold exactly the three keys, with LANGID as the id of the chosen
    // language rather than the value that was read.
    EXPECT_TRUE(LoadSettings(gma, store, kPreferenceKeyPath, kGermanLanguageId, kDefaultIndexForGermanUser,
                             kDefaultIndexOtherwise, c.userLanguage));

    EXPECT_EQ(gma.CurrentLanguage(), c.current);
    EXPECT_EQ(gma.DefaultLanguage(), c.defaultIndex);
    EXPECT_EQ(gma.UnitSystem(), c.unit);
    EXPECT_EQ(gma.RegistryKey, "\\SOFTWARE\\KORVANE\\KORVANE");
    const std::map<std::string, int64_t, std::less<>> written = {
        {"DEFLANGID", c.defaultIndex}, {"LANGID", c.writtenLangId}, {"UNITID", c.unit}};
    EXPECT_EQ(store.values, written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreferenceFallbacks,
    testing::Values(
        PrefCase{"GermanSystemWithoutValues", {}, {}, kGermanLanguageId, 0, 0, 0, 7},
        PrefCase{"FrenchSystemWithoutValues", {}, {}, kFrench, 1, 1, 0, 9},
        PrefCase{"FrenchSystemWithFrenchFile", {}, {kFrench}, kFrench, 2, 1, 0, 12},
        PrefCase{"StoredFrenchWithoutItsFile", {0, kFrench, 0}, {}, kFrench, 0, 0, 0, 7},
        PrefCase{"DefaultFiveCountsAsMissing", {5, std::nullopt, std::nullopt}, {}, kGermanLanguageId, 0, 0, 0, 7},
        PrefCase{"UnitTwoBecomesMetric", {1, 9, 2}, {}, kGermanLanguageId, 1, 1, 0, 9},
        PrefCase{"ImperialKept", {0, 7, 1}, {}, kGermanLanguageId, 0, 0, 1, 7},
        PrefCase{"IdAbove255IsAFailedRead", {1, 7 + 256, std::nullopt}, {}, kFrench, 1, 1, 0, 9},
        PrefCase{"NegativeValuesAreFailedReads", {-1, -7, -1}, {}, kGermanLanguageId, 0, 0, 0, 7},
        PrefCase{"LastLanguageWithTheIdWins", {1, 9, 0}, {9}, kGermanLanguageId, 2, 1, 0, 9},
        PrefCase{"StoredGermanOnFrenchSystem", {1, 7, 0}, {kFrench}, kFrench, 0, 1, 0, 7}),
    [](const testing::TestParamInfo<PrefCase>& info) { return std::string(info.param.name); });

// Values of the wrong type are treated like missing ones. After loading, LANGID reads back as an
// integer.
TEST(Preferences, ValuesOfTheWrongTypeFallBack)
{
    TGMA gma = MakeTable();
    TMemoryPreferenceStore store;
    store.SetWrongType("DEFLANGID");
    store.SetWrongType("LANGID");
    store.SetWrongType("UNITID");
    LoadSettings(gma, store, kPreferenceKeyPath, kGermanLanguageId, 0, 1, kGermanLanguageId);
    EXPECT_EQ(gma.CurrentLanguage(), 0);
    EXPECT_EQ(gma.DefaultLanguage(), 0);
    EXPECT_EQ(store.ReadInteger("LANGID"), 7);
}

TEST(Preferences, AFailedWriteDoesNotStopTheLoad)
{
    TGMA gma = MakeTable();
    TMemoryPreferenceStore store;
    store.values["UNITID"] = 1;
    store.failWrites = true;
    // The load reports false but still applies what it read: French is absent from the table, so
    // English is chosen, and the stored unit 1 is kept.
    EXPECT_FALSE(LoadSettings(gma, store, kPreferenceKeyPath, kGermanLanguageId, 0, 1, kFrench));
    EXPECT_EQ(gma.CurrentLanguage(), 1);
    EXPECT_EQ(gma.UnitSystem(), 1);
}

TEST(Preferences, SaveWritesTheIdOfTheCurrentLanguage)
{
    TGMA gma = MakeTable({kFrench});
    gma.SetCurrentLanguage(2);
    gma.SetDefaultLanguage(1);
    gma.SetUnitSystem(1);
    TMemoryPreferenceStore store;
    // SaveSettings writes through the store set here. It is reset to nullptr so that later code
    // cannot write into this local store after it is destroyed.
    SetPreferenceStore(&store);
    EXPECT_TRUE(SaveSettings(gma));
    SetPreferenceStore(nullptr);
    EXPECT_EQ(store.values.at("DEFLANGID"), 1);
    // Index 2 holds French, so its id 12 is written, not the index.
    EXPECT_EQ(store.values.at("LANGID"), kFrench);
    EXPECT_EQ(store.values.at("UNITID"), 1);
}

TEST(Preferences, LocaleNamesMapToLanguageIds)
{
    // The language code before '_' decides, matched without regard to case. Codesets after '.' and
    // modifiers after '@' are ignored. C, POSIX, empty and unknown names give 0.
    const std::pair<const char*, int> cases[] = {
        {"de_DE.UTF-8", 7}, {"de_AT@euro", 7}, {"en_US.UTF-8", 9}, {"fr_FR", 12}, {"es", 10},
        {"it_IT", 16},      {"nl_BE", 19},     {"pt_BR.UTF-8", 22}, {"nb_NO", 20}, {"sr_RS@latin", 26},
        {"DE_de", 7},       {"C", 0},          {"C.UTF-8", 0},     {"POSIX", 0},  {"", 0},
        {"xx_YY", 0},
    };
    for (const auto& [locale, id] : cases)
        EXPECT_EQ(LanguageIdForLocaleName(locale), id) << locale;
}

// Restores one environment variable on destruction, so that setenv calls in a test do not leak
// into later ones.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : m_name(name)
    {
        if (const char* v = std::getenv(name))
            m_old = v;
    }
    ~EnvGuard()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(Preferences, SystemLanguageTakesLcAllThenLcMessagesThenLang)
{
    // The guards are built before any change, so they capture the values the process started with.
    EnvGuard all("LC_ALL"), messages("LC_MESSAGES"), lang("LANG");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(SystemLanguageId(), 12);
    setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
    EXPECT_EQ(SystemLanguageId(), 7);
    setenv("LC_ALL", "en_GB.UTF-8", 1);
    EXPECT_EQ(SystemLanguageId(), 9);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    // With none of the three variables set, the id is 0, as for an unknown locale.
    EXPECT_EQ(SystemLanguageId(), 0);
}

} // namespace PreferencesTest
} // namespace kv
