// The preference store on QSettings: integer values by name, anything else
// reads as missing, and the default store is the per-user "KORVANE" one.
#include "platform/qt/QSettingsPreferenceStore.h"

#include <QSettings>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>

#include "core/GMA.h"
#include "support/TempDir.h"

namespace kv {
namespace QSettingsPreferenceStoreTest {

// Every test keeps its ini file in its own temporary folder.
QString Ini(const test::TempDir& dir)
{
    return QString::fromStdString(dir.File("prefs.ini"));
}

TEST(QSettingsPreferenceStore, WritesAndReadsIntegers)
{
    test::TempDir dir;
    {
        QSettingsPreferenceStore store(Ini(dir));
        // A key never written reads as nullopt.
        EXPECT_EQ(store.ReadInteger("LANGID"), std::nullopt);
        EXPECT_TRUE(store.WriteInteger("LANGID", 12));
        EXPECT_TRUE(store.WriteInteger("UNITID", 1));
    }
    // A new store on the same file reads back what the destroyed one wrote.
    QSettingsPreferenceStore again(Ini(dir));
    EXPECT_EQ(again.ReadInteger("LANGID"), 12);
    EXPECT_EQ(again.ReadInteger("UNITID"), 1);
}

TEST(QSettingsPreferenceStore, ValueThatIsNoNumberReadsAsMissing)
{
    test::TempDir dir;
    {
        // A raw QSettings writes a text value under the key the store then reads.
        QSettings raw(Ini(dir), QSettings::IniFormat);
        raw.setValue(QStringLiteral("DEFLANGID"), QStringLiteral("German"));
    }
    QSettingsPreferenceStore store(Ini(dir));
    EXPECT_EQ(store.ReadInteger("DEFLANGID"), std::nullopt);
}

TEST(QSettingsPreferenceStore, LoadSettingsFallsBackAndWritesBack)
{
    test::TempDir dir;
    {
        QSettings raw(Ini(dir), QSettings::IniFormat);
        raw.setValue(QStringLiteral("DEFLANGID"), 5);
        raw.setValue(QStringLiteral("UNITID"), 2);
    }
    QSettingsPreferenceStore store(Ini(dir));
    TGMA gma;
    gma.AddLanguage("Deutsch", kGermanLanguageId);
    gma.AddLanguage("English", kEnglishLanguageId);
    // The stored values are replaced and written back: DEFLANGID 5 becomes 0, UNITID 2 becomes 0,
    // and LANGID, absent before, is written as 7.
    EXPECT_TRUE(LoadSettings(gma, store, kPreferenceKeyPath, kGermanLanguageId, 0, 1, kGermanLanguageId));
    QSettings raw(Ini(dir), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("DEFLANGID")).toInt(), 0);
    EXPECT_EQ(raw.value(QStringLiteral("LANGID")).toInt(), 7);
    EXPECT_EQ(raw.value(QStringLiteral("UNITID")).toInt(), 0);
}

TEST(QSettingsPreferenceStore, DefaultStoreIsTheUsersKorvaneSettings)
{
    test::TempDir dir;
    // Redirecting the user-scope native settings to the temporary folder keeps the test out of the
    // real user's settings and shows where the default store writes.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir.Path()));
    {
        QSettingsPreferenceStore store;
        EXPECT_TRUE(store.WriteInteger("UNITID", 1));
        EXPECT_EQ(store.ReadInteger("UNITID"), 1);
    }
    EXPECT_TRUE(std::filesystem::exists(dir.File("KORVANE/KORVANE.conf")));
}

} // namespace QSettingsPreferenceStoreTest
} // namespace kv
