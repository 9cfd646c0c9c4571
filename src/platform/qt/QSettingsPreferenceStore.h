#pragma once

#include <memory>
#include <string>

#include "core/Preferences.h"

class QSettings;
class QString;

namespace kv {

// The per-user preferences in QSettings (organisation and application
// "KORVANE"), under the value names DEFLANGID, LANGID and UNITID.
class QSettingsPreferenceStore final : public IPreferenceStore {
public:
    QSettingsPreferenceStore();
    // A store in the given settings file (tests).
    explicit QSettingsPreferenceStore(const QString& iniFile);
    ~QSettingsPreferenceStore() override;

    std::optional<int64_t> ReadInteger(std::string_view name) override;
    bool WriteInteger(std::string_view name, int64_t value) override;
    // Text values (device paths); nullopt when missing.
    std::optional<std::string> ReadText(std::string_view name);
    bool WriteText(std::string_view name, std::string_view value);

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace kv
