/*
 * Checks the simple byte and integer collections and TGenericDynamicArray. An empty set holds
 * nothing, not even 0. Add keeps duplicates while AddUnique skips them. Items and Get are
 * one-based and throw ERangeError when out of range. The simple collections refuse entries beyond
 * kSimpleCollectionCapacity, and the filters treat 0 as matching every value.
 */
#include "core/Collections.h"

#include <gtest/gtest.h>

#include "core/Errors.h"

namespace CollectionsTest {

using namespace kv;

TEST(TSimpleByteCollection, EmptyContainsNothingNotEvenZero)
{
    TSimpleByteCollection bytes;
    TSimpleIntegerCollection ints;
    EXPECT_EQ(bytes.Count(), 0);
    EXPECT_FALSE(bytes.Contains(0));
    EXPECT_FALSE(ints.Contains(0));
}

TEST(TSimpleByteCollection, ZeroIsTheFilterWildcard)
{
    // How the filters use the sets: a record passes when the set holds 0 or its value.
    auto passes = [](const TSimpleByteCollection& filter, uint8_t value) {
        return filter.Contains(0) || filter.Contains(value);
    };
    TSimpleByteCollection all;
    all.Add(0);
    all.Add(3);
    TSimpleByteCollection three;
    three.Add(3);
    for (uint8_t v : {1, 3, 7}) {
        EXPECT_TRUE(passes(all, v));
        EXPECT_EQ(passes(three, v), v == 3);
    }
}

TEST(TSimpleByteCollection, AddUniqueAndClear)
{
    TSimpleByteCollection bytes;
    bytes.Add(5);
    bytes.Add(5);   // duplicates allowed by Add
    bytes.AddUnique(5);
    // The count is two: both Adds of 5 are kept, and AddUnique adds nothing.
    EXPECT_EQ(bytes.Count(), 2);
    bytes.AddUnique(9);
    EXPECT_EQ(bytes.Count(), 3);
    // 9 is the third entry under one-based indexing.
    EXPECT_EQ(bytes.Items(3), 9);
    EXPECT_THROW(bytes.Items(0), ERangeError);
    EXPECT_THROW(bytes.Items(4), ERangeError);
    bytes.Clear();
    EXPECT_EQ(bytes.Count(), 0);
    EXPECT_FALSE(bytes.Contains(5));
}

TEST(TSimpleIntegerCollection, RefusesEntriesBeyondCapacity)
{
    TSimpleIntegerCollection ints;
    TSimpleByteCollection bytes;
    for (int32_t i = 0; i < kSimpleCollectionCapacity; ++i) {
        ints.Add(-i);
        bytes.Add(static_cast<uint8_t>(i));
    }
    EXPECT_THROW(ints.Add(1), ERangeError);
    EXPECT_THROW(bytes.Add(1), ERangeError);
    // The refused Add leaves the count at capacity. The last accepted entry, -(capacity - 1),
    // stays at index capacity.
    EXPECT_EQ(ints.Count(), kSimpleCollectionCapacity);
    EXPECT_EQ(bytes.Count(), kSimpleCollectionCapacity);
    EXPECT_TRUE(ints.Contains(-(kSimpleCollectionCapacity - 1)));
    EXPECT_EQ(ints.Items(kSimpleCollectionCapacity), -(kSimpleCollectionCapacity - 1));
}

TEST(TGenericDynamicArray, IsOneBasedAndChecked)
{
    TGenericDynamicArray list;
    EXPECT_THROW(list.Get(1), ERangeError);
    list.Add(TIntObj(41));
    list.Add(7);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(1).Value, 41);   // the first item added
    EXPECT_EQ(list.Get(2).Value, 7);
    list.Get(2).Value = 8;
    // std::as_const makes this call go through the const overload of Get, which must see the same
    // change.
    EXPECT_EQ(std::as_const(list).Get(2).Value, 8);
    EXPECT_THROW(list.Get(0), ERangeError);
    EXPECT_THROW(list.Get(3), ERangeError);
    // After FreeItems the list is empty, and even index 1 is out of range.
    list.FreeItems();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_THROW(list.Get(1), ERangeError);
}

} // namespace CollectionsTest
