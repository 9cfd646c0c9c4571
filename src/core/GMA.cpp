/*
 * Keeps the program's translated texts, which are named groups of named messages, each message
 * holding one text per language, with a one-byte id for each language. It also turns lengths,
 * volumes, distances and speeds into the units shown, metric or imperial as Imperial() says.
 * Languages, groups and messages are added by calls that return their index; AddLanguage widens
 * the translations of every message already held, and AddMessage sizes new ones to the language
 * count. Lookups use the current language and fall back to the default one where its text is
 * empty. One table serves the process: ResetGMA makes it, and GMA() and MsgText reach it.
 */
#include "core/GMA.h"

#include "core/Errors.h"
#include "core/ListHolder.h"
#include "core/MyMath.h"
#include "core/Numbers.h"
#include "core/UserInterface.h"

namespace kv {

std::string TMessage::GetMessageForLanguage(int language) const
{
    // A negative or too large index gives empty text, the same as an untranslated slot.
    if (language < 0 || language >= static_cast<int>(Translations.size()))
        return {};
    return Translations[static_cast<size_t>(language)];
}

// Keys are not checked for duplicates: a repeated key gets a new index, lookups by name find the
// first, and GetSecondMessage reaches the next one.
int TMessageGroup::AddMessage(std::string_view key, int languageCount)
{
    TMessage m;
    m.name = std::string(key);
    m.Translations.resize(static_cast<size_t>(languageCount));
    Messages.push_back(std::move(m));
    return static_cast<int>(Messages.size()) - 1;
}

int TMessageGroup::GetMessageIndexForName(std::string_view key) const
{
    for (size_t i = 0; i < Messages.size(); ++i)
        if (Messages[i].name == key)
            return static_cast<int>(i);
    return -1;
}

TGMA::TGMA() = default;

int TGMA::AddLanguage(std::string_view languageName, int id)
{
    // The check comes before any change, so a refused language leaves names, ids and translations
    // as they were.
    if (LanguageCount() >= kMaxLanguages)
        throw ERangeError("Too many languages");
    m_languageNames.emplace_back(languageName);
    const int index = LanguageCount() - 1;
    // Only the low 8 bits of `id` are kept: 300 is stored as 44, so two ids may end up equal.
    m_languageIds[static_cast<size_t>(index)] = static_cast<uint8_t>(id & 0xFF);
    // Every message already held gets a slot for the new language, empty until TranslateMessage
    // fills it.
    for (auto& g : m_groups)
        for (auto& m : g.Messages)
            m.Translations.resize(static_cast<size_t>(LanguageCount()));
    return index;
}

int TGMA::AddMessageGroup(std::string_view groupName)
{
    TMessageGroup g;
    g.name = std::string(groupName);
    m_groups.push_back(std::move(g));
    // Group names are not checked for duplicates either; lookup by name finds the first group with
    // that name.
    return GroupCount() - 1;
}

int TGMA::AddMessage(int groupIndex, std::string_view key)
{
    if (groupIndex < 0 || groupIndex >= GroupCount())
        throw ERangeError("Message group index out of range");
    return m_groups[static_cast<size_t>(groupIndex)].AddMessage(key, LanguageCount());
}

void TGMA::TranslateMessage(int language, int groupIndex, int messageIndex, std::string_view text)
{
    const TMessage* found = Find(groupIndex, messageIndex);
    // The language is checked against this message's own slots, so an index past them throws
    // ERangeError the same as a bad message index.
    if (!found || language < 0 || language >= static_cast<int>(found->Translations.size()))
        throw ERangeError("Message index out of range");
    // Find gives a const pointer, so the same message is reached again here in order to write it.
    auto& m = m_groups[static_cast<size_t>(groupIndex)].Messages[static_cast<size_t>(messageIndex)];
    m.Translations[static_cast<size_t>(language)] = std::string(text);
}

const TMessage* TGMA::Find(int groupIndex, int messageIndex) const
{
    if (groupIndex < 0 || groupIndex >= GroupCount())
        return nullptr;
    const auto& msgs = m_groups[static_cast<size_t>(groupIndex)].Messages;
    if (messageIndex < 0 || messageIndex >= static_cast<int>(msgs.size()))
        return nullptr;
    return &msgs[static_cast<size_t>(messageIndex)];
}

std::string TGMA::TextOf(const TMessage& m) const
{
    std::string t = m.GetMessageForLanguage(m_currentLanguage);
    // An empty text in the current language falls back to the default one: with language 2 blank
    // and default 0 holding "Save", the result is "Save"; both empty gives empty.
    return t.empty() ? m.GetMessageForLanguage(m_defaultLanguage) : t;
}

std::string TGMA::GetMessage(std::string_view group, std::string_view key) const
{
    const int gi = GetMessageGroupIndexForName(group);
    if (gi < 0) {
        // A missing group or key is shown through MessageSink and gives empty text, without
        // throwing.
        MessageSink().ShowPlainError("Message Group " + std::string(group) + " not found.");
        return {};
    }
    const int mi = m_groups[static_cast<size_t>(gi)].GetMessageIndexForName(key);
    if (mi < 0) {
        MessageSink().ShowPlainError("Message " + std::string(group) + "." + std::string(key) + " not found.");
        return {};
    }
    return TextOf(m_groups[static_cast<size_t>(gi)].Messages[static_cast<size_t>(mi)]);
}

std::string TGMA::GetMessageEllipsis(std::string_view group, std::string_view key) const
{
    // For a missing message only the suffix comes back: "...".
    return GetMessage(group, key) + "...";
}

std::string TGMA::GetMessageColon(std::string_view group, std::string_view key) const
{
    return GetMessage(group, key) + ":";
}

std::string TGMA::GetMessageByIndex(int groupIndex, int messageIndex) const
{
    const TMessage* m = Find(groupIndex, messageIndex);
    return m ? TextOf(*m) : std::string();
}

std::string TGMA::GetSecondMessage(std::string_view group, std::string_view key) const
{
    const int gi = GetMessageGroupIndexForName(group);
    if (gi >= 0) {
        const TMessageGroup& g = m_groups[static_cast<size_t>(gi)];
        const int first = g.GetMessageIndexForName(key);
        // The search starts after the first match; a missing key (first is -1) skips the loop, and
        // where there is no second match it falls back through GetMessage, which also reports
        // anything missing.
        for (int mi = first + 1; first >= 0 && mi < g.MessageCount(); ++mi)
            if (g.Messages[static_cast<size_t>(mi)].name == key)
                return TextOf(g.Messages[static_cast<size_t>(mi)]);
    }
    return GetMessage(group, key);
}

int TGMA::GetMessageGroupIndexForName(std::string_view groupName) const
{
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].name == groupName)
            return static_cast<int>(i);
    return -1;
}

std::string TGMA::GetMessageForLanguage(int groupIndex, int messageIndex, int language) const
{
    const TMessage* m = Find(groupIndex, messageIndex);
    return m ? m->GetMessageForLanguage(language) : std::string();
}

std::string TGMA::GetMessageForLanguageOrDefault(int groupIndex, int messageIndex, int language) const
{
    std::string t = GetMessageForLanguage(groupIndex, messageIndex, language);
    // Falls back to the default language only, never to the current one.
    return t.empty() ? GetMessageForLanguage(groupIndex, messageIndex, m_defaultLanguage) : t;
}

uint8_t TGMA::LanguageId(int index) const
{
    // Out of range gives 0, which can't be told apart from a stored id of 0.
    if (index < 0 || index >= LanguageCount())
        return 0;
    return m_languageIds[static_cast<size_t>(index)];
}

int TGMA::IndexOfLanguageId(int id) const
{
    // The search runs from the last language back, so where truncated ids repeat, the language
    // added latest wins.
    for (int i = LanguageCount() - 1; i >= 0; --i)
        if (m_languageIds[static_cast<size_t>(i)] == id)
            return i;
    return -1;
}

int TGMA::MessageCount() const
{
    int n = 0;
    for (const auto& g : m_groups)
        n += g.MessageCount();
    return n;
}

// Unit system ------------------------------------------------------------

std::string TGMA::LengthUnitText() const { return Imperial() ? "ft" : "m"; }
// Lengths held in mm still show in feet when imperial, so only the metric unit differs from
// LengthUnitText.
std::string TGMA::LengthMmUnitText() const { return Imperial() ? "ft" : "mm"; }
std::string TGMA::SmallLengthUnitText() const { return Imperial() ? "in" : "mm"; }
std::string TGMA::VolumeUnitText() const { return Imperial() ? "gal" : "l"; }
std::string TGMA::RateUnitText() const { return Imperial() ? "y/mi" : "m/km"; }
std::string TGMA::DistanceUnitText() const { return Imperial() ? "mi" : "km"; }
std::string TGMA::ShortDistanceUnitText() const { return Imperial() ? "yrd." : "m"; }
std::string TGMA::SpeedUnitText() const { return Imperial() ? "mph" : "km/h"; }

float TGMA::LengthToDisplay(int32_t mm) const
{
    // Metric turns millimetres into metres, worked in double and then narrowed: 2500 mm shows as
    // 2.5.
    return Imperial() ? MmToFeet(static_cast<float>(mm)) : static_cast<float>(mm / 1000.0);
}

float TGMA::LengthFromDisplay(float value) const
{
    // The inverse of LengthToDisplay: 2.5 shown in metric gives 2500 mm.
    return Imperial() ? FeetToMm(value) : static_cast<float>(value * 1000.0);
}

float TGMA::LengthMmToDisplay(int32_t mm) const
{
    // Unlike LengthToDisplay, metric keeps millimetres as they are, while imperial still gives
    // feet.
    return Imperial() ? MmToFeet(static_cast<float>(mm)) : static_cast<float>(mm);
}

float TGMA::LengthMmFromDisplay(float value) const
{
    return Imperial() ? FeetToMm(value) : value;
}

float TGMA::SmallLengthToDisplay(float mm) const
{
    return Imperial() ? MmToInches(mm) : mm;
}

float TGMA::SmallLengthFromDisplay(float value) const
{
    return Imperial() ? InchesToMm(value) : value;
}

float TGMA::VolumeToDisplay(float litres) const
{
    return Imperial() ? LitersToGallons(litres) : litres;
}

float TGMA::VolumeFromDisplay(float value) const
{
    return Imperial() ? GallonsToLiters(value) : value;
}

float TGMA::DistanceToDisplay(int32_t metres) const
{
    // Metric shows kilometres: 1500 m gives 1.5.
    return Imperial() ? MetersToMiles(static_cast<float>(metres)) : static_cast<float>(metres / 1000.0);
}

float TGMA::ShortDistanceToDisplay(int32_t metres) const
{
    return Imperial() ? MetersToYards(static_cast<float>(metres)) : static_cast<float>(metres);
}

float TGMA::ShortDistanceFromDisplay(int32_t value) const
{
    // Takes a whole shown number, so a fraction of a yard can't come back.
    return Imperial() ? YardsToMeters(static_cast<float>(value)) : static_cast<float>(value);
}

float TGMA::SpeedToDisplay(float kmh) const
{
    return Imperial() ? KmToMiles(kmh) : kmh;
}

std::string TGMA::LengthToText(int32_t mm) const
{
    if (Imperial())
        return MmToFeetInchesText(mm);
    // Two digits after the point and "m" with no space, while SmallLengthToText puts a space
    // before "mm".
    return FloatToFixedText(mm / 1000.0, 2) + "m";
}

std::string TGMA::SmallLengthToText(int32_t mm) const
{
    if (Imperial())
        return MmToInchesText(mm);
    return IntToText(mm) + " mm";
}

// The one table ----------------------------------------------------------

namespace {

std::unique_ptr<TGMA>& Instance()
{
    // Starts empty on first use; only ResetGMA fills it.
    static std::unique_ptr<TGMA> instance;
    return instance;
}

} // namespace

TGMA& GMA()
{
    auto& p = Instance();
    // Use before ResetGMA goes to detail::ListsNotMade, which is given the name of the call that
    // was needed.
    if (!p)
        detail::ListsNotMade("ResetGMA");
    return *p;
}

void ResetGMA()
{
    // Replacing the pointer destroys the previous table, so references taken earlier from GMA() no
    // longer refer to a live one, and every language and message has to be added again.
    Instance() = std::make_unique<TGMA>();
}

std::string MsgText(std::string_view group, std::string_view key)
{
    return GMA().GetMessage(group, key);
}

} // namespace kv
