#pragma once

#include <initializer_list>

#include "core/GMA.h"

namespace kv::test {

// One message with its German (language 0) and English (language 1) text.
struct TestText {
    const char* group;
    const char* key;
    const char* de;
    const char* en;
};

// Adds the message to its group, made on first use; a key already there is
// added again.
void AddText(TGMA& gma, const TestText& t);

// A table of German and English holding the texts in their order.
TGMA GermanEnglishTable(std::initializer_list<TestText> texts);

} // namespace kv::test
