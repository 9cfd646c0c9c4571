/*
 * Stores named integer and text preferences in QSettings, either in the per-user native store or
 * in a given INI file. Each read returns nullopt when the key is absent or an integer fails to
 * convert. Each write returns false on an unwritable store; otherwise it syncs at once and reports
 * whether the sync left an error status.
 */
#include "platform/qt/QSettingsPreferenceStore.h"

#include <QSettings>
#include <QString>

namespace kv {

namespace {

// Names are taken as UTF-8 bytes; the explicit length means no terminator is needed.
QString Key(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

QSettingsPreferenceStore::QSettingsPreferenceStore()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("KORVANE"), QStringLiteral("KORVANE")))
{
}

QSettingsPreferenceStore::QSettingsPreferenceStore(const QString& iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

QSettingsPreferenceStore::~QSettingsPreferenceStore() = default;

std::optional<int64_t> QSettingsPreferenceStore::ReadInteger(std::string_view name)
{
    const QString key = Key(name);
    if (!m_settings->contains(key))
        return std::nullopt;
    bool ok = false;
    const qlonglong v = m_settings->value(key).toLongLong(&ok);
    // A stored value that is not a number, such as the text "abc", reads as missing rather than as
    // 0.
    if (!ok)
        return std::nullopt;
    return static_cast<int64_t>(v);
}

bool QSettingsPreferenceStore::WriteInteger(std::string_view name, int64_t value)
{
    if (!m_settings->isWritable())
        return false;
    m_settings->setValue(Key(name), static_cast<qlonglong>(value));
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

std::optional<std::string> QSettingsPreferenceStore::ReadText(std::string_view name)
{
    const QString key = Key(name);
    if (!m_settings->contains(key))
        return std::nullopt;
    return m_settings->value(key).toString().toStdString();
}

bool QSettingsPreferenceStore::WriteText(std::string_view name, std::string_view value)
{
    if (!m_settings->isWritable())
        return false;
    m_settings->setValue(Key(name), Key(value));
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

} // namespace kv
