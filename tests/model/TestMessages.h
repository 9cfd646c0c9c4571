#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/GMA.h"
#include "support/ScopedMessageTable.h"

namespace kv::test {

// Puts a fresh message table with one language in place of the program's
// and gives it back on destruction; Set adds or changes one text.
class ScopedMessages {
public:
    ScopedMessages() { GMA().AddLanguage("Test", 9); }
    ScopedMessages(const ScopedMessages&) = delete;
    ScopedMessages& operator=(const ScopedMessages&) = delete;

    void Set(const std::string& group, const std::string& key, const std::string& text)
    {
        TGMA& g = GMA();
        int gi = g.GetMessageGroupIndexForName(group);
        if (gi < 0)
            gi = g.AddMessageGroup(group);
        int mi = g.Group(gi).GetMessageIndexForName(key);
        if (mi < 0)
            mi = g.AddMessage(gi, key);
        g.TranslateMessage(0, gi, mi, text);
    }

private:
    kv::test::ScopedMessageTable m_saved;
};

} // namespace kv::test
