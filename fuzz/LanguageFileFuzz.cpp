// Feeds arbitrary bytes to the language-file reader. It adds exactly one
// language whatever the file holds and never changes the others; the
// language exported again and read back has the same texts and id.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/LanguageFiles.h"

namespace {

// A small table shaped like the built-in one (German, English; groups of
// one to many messages), so each run is quick; the file format does not
// depend on the table's size.
const kv::TGMA& BuiltIn()
{
    static const kv::TGMA* table = [] {
        auto* t = new kv::TGMA;
        t->AddLanguage("Deutsch", 7);
        t->AddLanguage("English", 9);
        for (int count : {1, 4, 12, 40}) {
            const int g = t->AddMessageGroup("G" + std::to_string(count));
            for (int m = 0; m < count; ++m) {
                const int i = t->AddMessage(g, "K" + std::to_string(m));
                t->TranslateMessage(0, g, i, "Text " + std::to_string(m));
                t->TranslateMessage(1, g, i, "text " + std::to_string(m));
            }
        }
        return t;
    }();
    return *table;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    BuiltIn();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const kv::TGMA& builtIn = BuiltIn();
    kv::TGMA table = builtIn;
    const int language = kv::LoadLanguageFromBytes(table, "Fuzz", std::vector<uint8_t>(data, data + size));
    if (table.LanguageCount() != builtIn.LanguageCount() + 1 || language != builtIn.LanguageCount())
        kv::fuzz::Fail();

    kv::TGMA again = builtIn;
    const int reread = kv::LoadLanguageFromBytes(again, "Fuzz", kv::LanguageFileBytes(table, language));
    if (again.LanguageId(reread) != table.LanguageId(language))
        kv::fuzz::Fail();
    for (int g = 0; g < table.GroupCount(); ++g)
        for (int m = 0; m < table.Group(g).MessageCount(); ++m) {
            for (int l = 0; l < builtIn.LanguageCount(); ++l)
                if (table.GetMessageForLanguage(g, m, l) != builtIn.GetMessageForLanguage(g, m, l))
                    kv::fuzz::Fail();  // a built-in text changed
            if (table.GetMessageForLanguageOrDefault(g, m, language) !=
                again.GetMessageForLanguageOrDefault(g, m, reread))
                kv::fuzz::Fail();
        }
    return 0;
}
