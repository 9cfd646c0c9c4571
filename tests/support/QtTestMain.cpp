// main() of the form tests: an offscreen application around GoogleTest,
// with the program's own last resort for escaped errors.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/ui/GuardedApplication.h"
#include "support/ProgramGlobals.h"

int main(int argc, char* argv[])
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    kv::TGuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    kv::test::MakeProgramGlobals();
    return RUN_ALL_TESTS();
}
