#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

constexpr int kMaxLanguages = 256;

// One keyed message: its text per language ("" = none in that language).
class TMessage {
public:
    std::string name;
    std::vector<std::string> Translations;
};

class TMessageGroup {
public:
    std::string name;
    std::vector<TMessage> Messages;

    int AddMessage(std::string_view key, int languageCount);
    int GetMessageIndexForName(std::string_view key) const;
};

// The keyed German/English message table (plus loaded languages) and the
// unit system. Fetches never fail: a missing group or key shows the plain
// error box and yields "".
class TGMA {
public:
    TGMA();

    int AddLanguage(std::string_view languageName, int id);
    int AddMessageGroup(std::string_view groupName);
    int AddMessage(int groupIndex, std::string_view key);
    void TranslateMessage(int language, int groupIndex, int messageIndex, std::string_view text);

    std::string GetMessage(std::string_view group, std::string_view key) const;
    std::string GetMessageEllipsis(std::string_view group, std::string_view key) const;
    std::string GetMessageColon(std::string_view group, std::string_view key) const;
    std::string GetMessageByIndex(int groupIndex, int messageIndex) const;
    int GetMessageGroupIndexForName(std::string_view groupName) const;

    // Text of one language, without and with fallback to the default language.
    std::string GetMessageForLanguage(int groupIndex, int messageIndex, int language) const;
    std::string GetMessageForLanguageOrDefault(int groupIndex, int messageIndex, int language) const;

    void SetCurrentLanguage(int index) { currentLanguage_ = index; }
    void SetDefaultLanguage(int index) { defaultLanguage_ = index; }
    void SetUnitSystem(uint8_t value) { unitSystem_ = value; }
    int CurrentLanguage() const { return currentLanguage_; }
    int DefaultLanguage() const { return defaultLanguage_; }
    uint8_t UnitSystem() const { return unitSystem_; }

    int LanguageCount() const { return static_cast<int>(languageNames_.size()); }
    const std::string& LanguageName(int index) const { return languageNames_.at(static_cast<size_t>(index)); }
    uint8_t LanguageId(int index) const { return languageIds_.at(static_cast<size_t>(index)); }
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    const TMessageGroup& Group(int index) const { return groups_.at(static_cast<size_t>(index)); }

    std::string RegistryKey;

private:
    const TMessage* Find(int groupIndex, int messageIndex) const;
    std::string TextOf(const TMessage& m) const;

    std::vector<TMessageGroup> groups_;
    std::vector<std::string> languageNames_;
    std::array<uint8_t, kMaxLanguages> languageIds_{};
    int currentLanguage_ = 0;
    int defaultLanguage_ = 0;
    uint8_t unitSystem_ = 0;
};

// The program's one table.
TGMA& GMA();

} // namespace kv
