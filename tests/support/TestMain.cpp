// main() of the tests without Qt.
#include <gtest/gtest.h>

#include "support/ProgramGlobals.h"

int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    kv::test::MakeProgramGlobals();
    return RUN_ALL_TESTS();
}
