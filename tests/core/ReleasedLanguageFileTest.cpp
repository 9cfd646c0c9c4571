// A language file exported by the released program still shows each text
// under its own message: language files address messages by position only,
// so a message added in the middle of a group, or a group added between
// others, moves every later text of an older file onto the wrong message.
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>

#include "core/GMA.h"
#include "core/LanguageFiles.h"
#include "core/MessageCatalogue.h"
#include "core/MessageStartup.h"
#include "core/Preferences.h"
#include "support/TempDir.h"

namespace kv {
namespace ReleasedLanguageFileTest {

struct LayoutGroup {
    std::string name;
    std::vector<std::string> keys;
};

// data/ReleasedMessageLayout.txt: "[group]" lines, each followed by its keys.
std::vector<LayoutGroup> ReadReleasedLayout()
{
    std::vector<LayoutGroup> groups;
    std::ifstream in(KV_RELEASED_MESSAGE_LAYOUT);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[' && line.back() == ']')
            groups.push_back({line.substr(1, line.size() - 2), {}});
        else if (!groups.empty())
            groups.back().keys.push_back(line);
    }
    return groups;
}

// A message as the program asks for it, by group and key; the second of a
// key that occurs twice in its group as that key's second message.
using MessageId = std::tuple<std::string, std::string, int>; // group, key, occurrence

int Occurrence(const std::vector<std::string>& keys, size_t index)
{
    int n = 0;
    for (size_t i = 0; i < index; ++i)
        n += keys[i] == keys[index];
    return n;
}

std::string Shown(const TGMA& gma, const MessageId& id)
{
    const auto& [group, key, occurrence] = id;
    return occurrence == 0 ? gma.GetMessage(group, key) : gma.GetSecondMessage(group, key);
}

std::string OwnText(const MessageId& id)
{
    const auto& [group, key, occurrence] = id;
    return group + "." + key + (occurrence ? " (second)" : "");
}

TEST(ReleasedLanguageFile, EachMessageShowsItsOwnTextAndNewOnesTheDefaultLanguage)
{
    const std::vector<LayoutGroup> layout = ReadReleasedLayout();
    ASSERT_FALSE(layout.empty()) << KV_RELEASED_MESSAGE_LAYOUT;

    // The translator's file as that release exported it from its own table,
    // a text of its own for every message (the export writes as it did then:
    // LanguageFile.ExportFollowsTheFixedLayoutInWindows1252WithCrLf).
    test::TempDir dir;
    std::set<MessageId> released;
    {
        TGMA old;
        const int french = old.AddLanguage("Français", 12);
        for (const LayoutGroup& group : layout) {
            const int g = old.AddMessageGroup(group.name);
            for (size_t i = 0; i < group.keys.size(); ++i) {
                const int m = old.AddMessage(g, group.keys[i]);
                const MessageId id{group.name, group.keys[i], Occurrence(group.keys, i)};
                released.insert(id);
                old.TranslateMessage(french, g, m, OwnText(id));
            }
        }
        ExportLanguageFile(old, french, dir.Path());
    }

    // Today's program starts in that folder for a French user.
    TGMA gma;
    TMemoryPreferenceStore store;
    ASSERT_TRUE(BuildMessageTable(gma, dir.Path(), store, 12).empty());
    ASSERT_EQ(gma.LanguageName(gma.CurrentLanguage()), "Français");
    TGMA builtIn;
    BuildBuiltInCatalogue(builtIn);

    std::set<MessageId> unseen = released;
    for (int g = 0; g < gma.GroupCount(); ++g) {
        const TMessageGroup& group = gma.Group(g);
        std::vector<std::string> keys;
        for (const TMessage& m : group.Messages)
            keys.push_back(m.name);
        for (size_t m = 0; m < keys.size(); ++m) {
            const MessageId id{group.name, keys[m], Occurrence(keys, m)};
            if (released.count(id)) {
                unseen.erase(id);
                EXPECT_EQ(Shown(gma, id), OwnText(id)) << group.name << "." << keys[m];
            } else {
                EXPECT_EQ(Shown(gma, id), builtIn.GetMessageForLanguage(g, static_cast<int>(m), gma.DefaultLanguage()))
                    << group.name << "." << keys[m] << " is new since the release";
            }
        }
    }
    // A message of the release that is gone leaves its text to no one.
    for (const MessageId& id : unseen)
        ADD_FAILURE() << OwnText(id) << " of the release is no longer in the table";
}

} // namespace ReleasedLanguageFileTest
} // namespace kv
