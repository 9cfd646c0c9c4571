#pragma once

#include <gtest/gtest.h>

#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "masterdata/MasterData.h"
#include "StoredEvents.h"
#include "results/Championships.h"
#include "support/ScriptedResponder.h"

namespace kv::test {

constexpr int kEnglish = 1;

// The built-in texts in English, fresh master data, no championships and
// a scripted user for every message and question.
class ResultsTest : public ::testing::Test {
protected:
    ResultsTest()
    {
        if (GMA().GroupCount() == 0)
            BuildBuiltInCatalogue(GMA());
        GMA().SetCurrentLanguage(kEnglish);
        CreateMasterData();
        Championships().Clear();
    }
    ~ResultsTest() override { Championships().Clear(); }

    static std::string Text(const char* key) { return GMA().GetMessage("ChampionshipsDlg", key); }
    std::vector<std::string> Shown() const { return ui.Texts(); }

    ScriptedResponder ui;
};

} // namespace kv::test
