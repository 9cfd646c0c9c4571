#pragma once

#include <gtest/gtest.h>

#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "masterdata/MasterData.h"
#include "results/Championships.h"
#include "support/ProgramLists.h"
#include "support/ScriptedResponder.h"
#include "StoredEvents.h"

namespace kv::test {

constexpr int kEnglish = 1;

// The built-in texts in English, every program list afresh (no
// championships) and a scripted user for every message and question.
class ResultsTest : public ::testing::Test {
protected:
    ~ResultsTest() override { Championships().Clear(); }

    static std::string Text(const char* key) { return GMA().GetMessage("ChampionshipsDlg", key); }
    std::vector<std::string> Shown() const { return ui.Texts(); }

    ProgramListsReset lists;
    ScriptedResponder ui;
};

} // namespace kv::test
