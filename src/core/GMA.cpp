#include "core/GMA.h"

#include "core/Errors.h"
#include "core/UserInterface.h"

namespace kv {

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
    return groups_.at(static_cast<size_t>(groupIndex)).AddMessage(key, LanguageCount());
}

void TGMA::TranslateMessage(int language, int groupIndex, int messageIndex, std::string_view text)
{
    auto& m = groups_.at(static_cast<size_t>(groupIndex)).Messages.at(static_cast<size_t>(messageIndex));
    m.Translations.at(static_cast<size_t>(language)) = std::string(text);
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
    auto textIn = [&](int lang) -> std::string {
        if (lang < 0 || lang >= static_cast<int>(m.Translations.size()))
            return {};
        return m.Translations[static_cast<size_t>(lang)];
    };
    std::string t = textIn(currentLanguage_);
    return t.empty() ? textIn(defaultLanguage_) : t;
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
    if (!m || language < 0 || language >= static_cast<int>(m->Translations.size()))
        return {};
    return m->Translations[static_cast<size_t>(language)];
}

std::string TGMA::GetMessageForLanguageOrDefault(int groupIndex, int messageIndex, int language) const
{
    std::string t = GetMessageForLanguage(groupIndex, messageIndex, language);
    return t.empty() ? GetMessageForLanguage(groupIndex, messageIndex, defaultLanguage_) : t;
}

TGMA& GMA()
{
    static TGMA instance;
    return instance;
}

} // namespace kv
