#include "core/GMA.h"

#include <cmath>

#include "core/Errors.h"
#include "core/Numbers.h"
#include "core/UserInterface.h"

namespace kv {

namespace {

// Unit factors (the same values as the shared maths helpers).
constexpr double kMmToFeet = 0.0032808693;
constexpr double kMmToInches = 0.03937079;
constexpr double kLitersToGallons = 0.2642;
constexpr double kKmToMiles = 0.62138;
constexpr double kMetersToYards = 1.093637;
constexpr int kInchesPerFoot = 12;

// U+00B4 ACUTE ACCENT, the feet mark of the length texts.
constexpr std::string_view kFeetMark = "\xC2\xB4";

std::string FeetInchesText(int32_t mm)
{
    int64_t feet = static_cast<int64_t>(std::trunc(static_cast<float>(mm * kMmToFeet)));
    const int64_t restMm = RoundHalfEven64(mm - static_cast<double>(feet) / kMmToFeet);
    int64_t inches = RoundHalfEven64(static_cast<double>(restMm) * kMmToInches);
    // The rest can round up to a whole foot; show it as one.
    if (inches >= kInchesPerFoot) {
        feet += inches / kInchesPerFoot;
        inches %= kInchesPerFoot;
    }
    return IntToText(feet) + std::string(kFeetMark) + IntToText(inches) + "\"";
}

std::string InchesText(int32_t mm)
{
    return FloatToFixedText(static_cast<float>(mm * kMmToInches), 2) + " in.";
}

} // namespace

std::string TMessage::GetMessageForLanguage(int language) const
{
    if (language < 0 || language >= static_cast<int>(Translations.size()))
        return {};
    return Translations[static_cast<size_t>(language)];
}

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
    if (LanguageCount() >= kMaxLanguages)
        throw ERangeError("Too many languages");
    languageNames_.emplace_back(languageName);
    const int index = LanguageCount() - 1;
    languageIds_[static_cast<size_t>(index)] = static_cast<uint8_t>(id & 0xFF);
    for (auto& g : groups_)
        for (auto& m : g.Messages)
            m.Translations.resize(static_cast<size_t>(LanguageCount()));
    return index;
}

int TGMA::AddMessageGroup(std::string_view groupName)
{
    TMessageGroup g;
    g.name = std::string(groupName);
    groups_.push_back(std::move(g));
    return GroupCount() - 1;
}

int TGMA::AddMessage(int groupIndex, std::string_view key)
{
    if (groupIndex < 0 || groupIndex >= GroupCount())
        throw ERangeError("Message group index out of range");
    return groups_[static_cast<size_t>(groupIndex)].AddMessage(key, LanguageCount());
}

void TGMA::TranslateMessage(int language, int groupIndex, int messageIndex, std::string_view text)
{
    const TMessage* found = Find(groupIndex, messageIndex);
    if (!found || language < 0 || language >= static_cast<int>(found->Translations.size()))
        throw ERangeError("Message index out of range");
    auto& m = groups_[static_cast<size_t>(groupIndex)].Messages[static_cast<size_t>(messageIndex)];
    m.Translations[static_cast<size_t>(language)] = std::string(text);
}

const TMessage* TGMA::Find(int groupIndex, int messageIndex) const
{
    if (groupIndex < 0 || groupIndex >= GroupCount())
        return nullptr;
    const auto& msgs = groups_[static_cast<size_t>(groupIndex)].Messages;
    if (messageIndex < 0 || messageIndex >= static_cast<int>(msgs.size()))
        return nullptr;
    return &msgs[static_cast<size_t>(messageIndex)];
}

std::string TGMA::TextOf(const TMessage& m) const
{
    std::string t = m.GetMessageForLanguage(currentLanguage_);
    return t.empty() ? m.GetMessageForLanguage(defaultLanguage_) : t;
}

std::string TGMA::GetMessage(std::string_view group, std::string_view key) const
{
    const int gi = GetMessageGroupIndexForName(group);
    if (gi < 0) {
        MessageSink().ShowPlainError("Message Group " + std::string(group) + " not found.");
        return {};
    }
    const int mi = groups_[static_cast<size_t>(gi)].GetMessageIndexForName(key);
    if (mi < 0) {
        MessageSink().ShowPlainError("Message " + std::string(group) + "." + std::string(key) + " not found.");
        return {};
    }
    return TextOf(groups_[static_cast<size_t>(gi)].Messages[static_cast<size_t>(mi)]);
}

std::string TGMA::GetMessageEllipsis(std::string_view group, std::string_view key) const
{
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

int TGMA::GetMessageGroupIndexForName(std::string_view groupName) const
{
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == groupName)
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
    return t.empty() ? GetMessageForLanguage(groupIndex, messageIndex, defaultLanguage_) : t;
}

uint8_t TGMA::LanguageId(int index) const
{
    if (index < 0 || index >= LanguageCount())
        return 0;
    return languageIds_[static_cast<size_t>(index)];
}

int TGMA::IndexOfLanguageId(int id) const
{
    for (int i = LanguageCount() - 1; i >= 0; --i)
        if (languageIds_[static_cast<size_t>(i)] == id)
            return i;
    return -1;
}

int TGMA::MessageCount() const
{
    int n = 0;
    for (const auto& g : groups_)
        n += g.MessageCount();
    return n;
}

// Unit system ------------------------------------------------------------

std::string TGMA::LengthUnitText() const { return Imperial() ? "ft" : "m"; }
std::string TGMA::LengthMmUnitText() const { return Imperial() ? "ft" : "mm"; }
std::string TGMA::SmallLengthUnitText() const { return Imperial() ? "in" : "mm"; }
std::string TGMA::VolumeUnitText() const { return Imperial() ? "gal" : "l"; }
std::string TGMA::RateUnitText() const { return Imperial() ? "y/mi" : "m/km"; }
std::string TGMA::DistanceUnitText() const { return Imperial() ? "mi" : "km"; }
std::string TGMA::ShortDistanceUnitText() const { return Imperial() ? "yrd." : "m"; }
std::string TGMA::SpeedUnitText() const { return Imperial() ? "mph" : "km/h"; }

float TGMA::LengthToDisplay(int32_t mm) const
{
    return static_cast<float>(Imperial() ? mm * kMmToFeet : mm / 1000.0);
}

float TGMA::LengthFromDisplay(float value) const
{
    return static_cast<float>(Imperial() ? value / kMmToFeet : value * 1000.0);
}

float TGMA::LengthMmToDisplay(int32_t mm) const
{
    return static_cast<float>(Imperial() ? mm * kMmToFeet : mm);
}

float TGMA::LengthMmFromDisplay(float value) const
{
    return static_cast<float>(Imperial() ? value / kMmToFeet : value);
}

float TGMA::SmallLengthToDisplay(float mm) const
{
    return static_cast<float>(Imperial() ? mm * kMmToInches : mm);
}

float TGMA::SmallLengthFromDisplay(float value) const
{
    return static_cast<float>(Imperial() ? value / kMmToInches : value);
}

float TGMA::VolumeToDisplay(float litres) const
{
    return static_cast<float>(Imperial() ? litres * kLitersToGallons : litres);
}

float TGMA::VolumeFromDisplay(float value) const
{
    return static_cast<float>(Imperial() ? value / kLitersToGallons : value);
}

float TGMA::DistanceToDisplay(int32_t metres) const
{
    return static_cast<float>(Imperial() ? metres * kKmToMiles / 1000.0 : metres / 1000.0);
}

float TGMA::ShortDistanceToDisplay(int32_t metres) const
{
    return static_cast<float>(Imperial() ? metres * kMetersToYards : metres);
}

float TGMA::ShortDistanceFromDisplay(int32_t value) const
{
    return static_cast<float>(Imperial() ? value / kMetersToYards : value);
}

float TGMA::SpeedToDisplay(float kmh) const
{
    return static_cast<float>(Imperial() ? kmh * kKmToMiles : kmh);
}

std::string TGMA::LengthToText(int32_t mm) const
{
    if (Imperial())
        return FeetInchesText(mm);
    return FloatToFixedText(mm / 1000.0, 2) + "m";
}

std::string TGMA::SmallLengthToText(int32_t mm) const
{
    if (Imperial())
        return InchesText(mm);
    return IntToText(mm) + " mm";
}

// The one table ----------------------------------------------------------

namespace {

std::unique_ptr<TGMA>& Instance()
{
    static std::unique_ptr<TGMA> instance;
    return instance;
}

} // namespace

TGMA& GMA()
{
    auto& p = Instance();
    if (!p)
        p = std::make_unique<TGMA>();
    return *p;
}

void ResetGMA()
{
    Instance() = std::make_unique<TGMA>();
}

std::unique_ptr<TGMA> SetGMA(std::unique_ptr<TGMA> table)
{
    auto old = std::move(Instance());
    Instance() = table ? std::move(table) : std::make_unique<TGMA>();
    return old;
}

} // namespace kv
