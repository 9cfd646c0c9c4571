#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The keyed message table. Languages, groups and messages are 0-based and
// kept in insertion order; that order is the layout of language files, so
// nothing is ever removed or reordered. A message holds one text per
// language ("" = none in that language); a fetch falls back to the default
// language when the current one has no text.

constexpr int kMaxLanguages = 256;

// Unit systems.
constexpr uint8_t kUnitMetric = 0;
constexpr uint8_t kUnitImperial = 1;

class TMessage {
public:
    std::string name;
    // Entry i is the text in language i; padded to the table's language count.
    std::vector<std::string> Translations;

    std::string GetMessageForLanguage(int language) const;
};

class TMessageGroup {
public:
    std::string name;
    std::vector<TMessage> Messages;

    int AddMessage(std::string_view key, int languageCount);
    // First message with exactly this key, or -1.
    int GetMessageIndexForName(std::string_view key) const;
    int MessageCount() const { return static_cast<int>(Messages.size()); }
};

class TGMA {
public:
    TGMA();

    // Building. AddLanguage refuses a language beyond kMaxLanguages with
    // ERangeError and leaves the table as it was; only the low 8 bits of
    // the id are kept. TranslateMessage throws ERangeError for an index
    // outside the table.
    int AddLanguage(std::string_view languageName, int id);
    int AddMessageGroup(std::string_view groupName);
    int AddMessage(int groupIndex, std::string_view key);
    void TranslateMessage(int language, int groupIndex, int messageIndex, std::string_view text);

    // Fetching. Never throws: a missing group or key shows the plain error
    // box and yields "" (so "..." or ":" alone from the variants).
    std::string GetMessage(std::string_view group, std::string_view key) const;
    std::string GetMessageEllipsis(std::string_view group, std::string_view key) const;
    std::string GetMessageColon(std::string_view group, std::string_view key) const;
    // By position; "" for a position outside the table. Reaches the second
    // message of a key that occurs twice in its group.
    std::string GetMessageByIndex(int groupIndex, int messageIndex) const;
    // The second message of a key that occurs twice in its group; as
    // GetMessage (the first) when the key occurs once.
    std::string GetSecondMessage(std::string_view group, std::string_view key) const;
    int GetMessageGroupIndexForName(std::string_view groupName) const;

    // Text of one language, without and with fallback to the default language.
    std::string GetMessageForLanguage(int groupIndex, int messageIndex, int language) const;
    std::string GetMessageForLanguageOrDefault(int groupIndex, int messageIndex, int language) const;

    // Callers pass valid values; nothing is checked here.
    void SetCurrentLanguage(int index) { m_currentLanguage = index; }
    void SetDefaultLanguage(int index) { m_defaultLanguage = index; }
    void SetUnitSystem(uint8_t value) { m_unitSystem = value; }
    int CurrentLanguage() const { return m_currentLanguage; }
    int DefaultLanguage() const { return m_defaultLanguage; }
    uint8_t UnitSystem() const { return m_unitSystem; }

    int LanguageCount() const { return static_cast<int>(m_languageNames.size()); }
    const std::string& LanguageName(int index) const { return m_languageNames.at(static_cast<size_t>(index)); }
    // 0 for an index outside the table.
    uint8_t LanguageId(int index) const;
    // The last language with this id, or -1.
    int IndexOfLanguageId(int id) const;
    int GroupCount() const { return static_cast<int>(m_groups.size()); }
    const TMessageGroup& Group(int index) const { return m_groups.at(static_cast<size_t>(index)); }
    int MessageCount() const;

    // Unit system: labels and conversions for display. Imperial only with
    // unit system 1; any other value shows metric.
    std::string LengthUnitText() const;
    std::string LengthMmUnitText() const;
    std::string SmallLengthUnitText() const;
    std::string VolumeUnitText() const;
    std::string RateUnitText() const;
    std::string DistanceUnitText() const;
    std::string ShortDistanceUnitText() const;
    std::string SpeedUnitText() const;

    float LengthToDisplay(int32_t mm) const;          // m or ft
    float LengthFromDisplay(float value) const;       // mm
    float LengthMmToDisplay(int32_t mm) const;        // mm or ft
    float LengthMmFromDisplay(float value) const;     // mm
    float SmallLengthToDisplay(float mm) const;       // mm or in
    float SmallLengthFromDisplay(float value) const;  // mm
    float VolumeToDisplay(float litres) const;        // l or US gal
    float VolumeFromDisplay(float value) const;       // l
    float DistanceToDisplay(int32_t metres) const;    // km or mi
    float ShortDistanceToDisplay(int32_t metres) const;  // m or yd
    float ShortDistanceFromDisplay(int32_t value) const; // m
    float SpeedToDisplay(float kmh) const;            // km/h or mph
    // "12.35m", or feet and inches ("3´3"").
    std::string LengthToText(int32_t mm) const;
    // "64 mm", or inches ("2.52 in.").
    std::string SmallLengthToText(int32_t mm) const;

    // Where the stored preferences live; kept by the preference load.
    std::string RegistryKey;

private:
    const TMessage* Find(int groupIndex, int messageIndex) const;
    std::string TextOf(const TMessage& m) const;
    bool Imperial() const { return m_unitSystem == kUnitImperial; }

    std::vector<TMessageGroup> m_groups;
    std::vector<std::string> m_languageNames;
    std::array<uint8_t, kMaxLanguages> m_languageIds{};
    int m_currentLanguage = 0;
    int m_defaultLanguage = 0;
    uint8_t m_unitSystem = kUnitMetric;
};

// The program's one table. The start-up makes it (ResetGMA) and fills it
// from the language files before anything else; using it earlier stops the
// program with the name of the missing reset.
TGMA& GMA();
// Puts a fresh empty table in place of the current one.
void ResetGMA();

// A message of the program's table in the current language (the forms'
// QString twin is Msg in core/ui/FormTexts.h).
std::string MsgText(std::string_view group, std::string_view key);

} // namespace kv
