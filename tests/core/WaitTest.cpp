#include "core/Wait.h"

#include <gtest/gtest.h>

#include "core/FileLock.h"
#include "core/FilePlace.h"
#include "support/TempDir.h"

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

// A folder's lock: shared ones meet, an exclusive one keeps every other
// off, and whoever waits for it past the bound is told it is held, never
// given it. Each lock is its own, never the place's folder descriptor.
// A place that was not reached gives none.
TEST(WaitTest, AFolderLockWaitsWithinItsBoundAndIsNeverShared)
{
    TempDir dir;
    const TFilePlace place = TFilePlace::Resolve(dir.File("Korvane.dat.lock"));
    ASSERT_TRUE(place.Reached());
    constexpr TWaitBound kOnce{1, 0};
    constexpr TWaitBound kThrice{3, 0};
    {
        TFolderLock first(place, TLockKind::Shared, kOnce);
        const TFolderLock second(place, TLockKind::Shared, kOnce);
        EXPECT_TRUE(first.Held());
        EXPECT_TRUE(second.Held());
        EXPECT_TRUE(TFolderLock(place, TLockKind::Exclusive, kThrice).Busy());
    }
    TFolderLock alone(place, TLockKind::Exclusive, kOnce);
    EXPECT_TRUE(alone.Held());
    EXPECT_TRUE(TFolderLock(place, TLockKind::Shared, kThrice).Busy());
    EXPECT_TRUE(TFolderLock(place, TLockKind::Exclusive, kThrice).Busy());
    alone.Release();
    EXPECT_FALSE(alone.Held());
    EXPECT_TRUE(TFolderLock(place, TLockKind::Exclusive, kOnce).Held());
    EXPECT_EQ(TFolderLock(TFilePlace(), TLockKind::Exclusive, kOnce).Answer(), TLockAnswer::Failed);
}

} // namespace WaitTest
} // namespace kv::test
