#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ui/Startup.h"
#include "core/Preferences.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"

namespace kv::test {

// A program started in a temporary folder against a fake screen, with the
// scripted responder answering, German as the user's language.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts (or restarts) the program in the folder.
    TProgram& Start(QSize screen = QSize(1000, 700));
    void Stop();
    bool FileExists(const std::string& name) const;

    TempDir dir;
    ScriptedResponder responder;
    TMemoryPreferenceStore preferences;
    std::unique_ptr<TProgram> program;
    int closeGoesAheadCalls = 0;
};

} // namespace kv::test
