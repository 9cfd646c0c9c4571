/*
 * Builds message tables for tests, with German at language index 0 and English at index 1, and
 * enters each text under its group and key in both.
 */
#include "support/TestTexts.h"

#include "core/Preferences.h"

namespace kv::test {

void AddText(TGMA& gma, const TestText& t)
{
    // A group is looked up by name and made only when it is missing, so texts that share a group
    // land in one group.
    int g = gma.GetMessageGroupIndexForName(t.group);
    if (g < 0)
        g = gma.AddMessageGroup(t.group);
    const int m = gma.AddMessage(g, t.key);
    gma.TranslateMessage(0, g, m, t.de);
    gma.TranslateMessage(1, g, m, t.en);
}

TGMA GermanEnglishTable(std::initializer_list<TestText> texts)
{
    TGMA gma;
    gma.AddLanguage("Deutsch", kGermanLanguageId);
    gma.AddLanguage("English", kEnglishLanguageId);
    for (const TestText& t : texts)
        AddText(gma, t);
    return gma;
}

} // namespace kv::test
