#include "core/Wait.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace WaitTest {

// A condition is tried until it holds, never more often than the bound
// says, and the answer says whether it held.
TEST(WaitTest, AConditionIsTriedUntilItHoldsAndNeverPastTheBound)
{
    struct TCase {
        int tries;
        int holdsAt;   // the try at which it holds; 0: never
        bool held;
        int asked;
    };
    const TCase cases[] = {
        {5, 0, false, 5},
        {5, 3, true, 3},
        {5, 5, true, 5},
        {5, 1, true, 1},
        {1, 0, false, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.tries) + " tries, holding at " + std::to_string(c.holdsAt));
        int asked = 0;
        EXPECT_EQ(WaitUntil({c.tries, 0}, [&] { return ++asked == c.holdsAt; }), c.held);
        EXPECT_EQ(asked, c.asked);
    }
}

} // namespace WaitTest
} // namespace kv::test
