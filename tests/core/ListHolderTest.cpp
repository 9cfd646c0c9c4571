#include "core/ListHolder.h"

#include <gtest/gtest.h>

namespace kv {
namespace ListHolderTest {

// Counts the lists alive, to see the old ones go before the new are made.
struct CountedLists {
    CountedLists() : aliveWhenMade(alive) { ++alive; }
    ~CountedLists() { --alive; }
    int value = 0;
    int aliveWhenMade;
    static inline int alive = 0;
};

TEST(ListHolder, AResetFreesTheOldListsBeforeMakingTheNew)
{
    TListHolder<CountedLists> holder("ResetCountedLists");
    holder.Make().value = 5;
    EXPECT_EQ(holder.Get().value, 5);
    CountedLists& fresh = holder.Make();
    EXPECT_EQ(fresh.aliveWhenMade, 0);
    EXPECT_EQ(holder.Get().value, 0);
    EXPECT_EQ(CountedLists::alive, 1);
}

TEST(ListHolderDeathTest, AGetterBeforeTheResetStopsWithTheResetsName)
{
    const TListHolder<CountedLists> holder("ResetCountedLists");
    EXPECT_DEATH(holder.Get(), "used before ResetCountedLists");
}

} // namespace ListHolderTest
} // namespace kv
