#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/CoreLists.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/MessageCatalogue.h"
#include "timinghw/TimingHwLists.h"
#include "support/ScopedMessageTable.h"

namespace kv::test {

// The built-in message table in English in place of the program's (given
// back afterwards), the settings' texts taken from it, and the timing
// hardware's lists afresh.
class TimingHwTest : public ::testing::Test {
protected:
    static constexpr int kGerman = 0;
    static constexpr int kEnglish = 1;

    TimingHwTest()
    {
        BuildBuiltInCatalogue(GMA());
        UseLanguage(kEnglish);
        ResetCoreLists();
        ResetTimingHwLists();
    }
    ~TimingHwTest() override
    {
        KVGlobals() = TKVGlobals{};
    }

    static void UseLanguage(int language)
    {
        GMA().SetCurrentLanguage(language);
        InitKVGlobals(KVGlobals(), GMA());
    }

private:
    kv::test::ScopedMessageTable m_saved;
};

} // namespace kv::test
