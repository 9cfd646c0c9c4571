/*
 * Checks the exchange sort from three sides: the exact list of exchanges it asks for,
 * TIndexPermutation's byte map against applying the same exchanges one at a time, and
 * FastExchangeSortOrder against running the exchanges literally. ExchangeSort takes a count and
 * two callbacks, a greater-than test and an exchange, both on 1-based positions. It keeps no data
 * of its own, so each test holds its keys, and where needed the original positions, in its own
 * arrays. The exchange callback keeps those arrays in step.
 */
#include "core/ExchangeSort.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace ExchangeSortTest {

using namespace kv;

TEST(ExchangeSort, GivesTheExactSequenceOfExchanges)
{
    // One case is the keys at positions 1..n, the exchanges expected in order, and the keys after
    // sorting.
    struct Case {
        std::vector<int> keys; // positions 1..n
        std::vector<std::pair<int, int>> exchanges;
        std::vector<int> sorted;
    };
    // First case traced: 3,1,2 exchanged at 1 and 3 gives 2,1,3, then at 1 and 2 gives 1,2,3.
    // Already sorted input asks for no exchange at all.
    const std::vector<Case> cases = {
        {{3, 1, 2}, {{1, 3}, {1, 2}}, {1, 2, 3}},             // C, A, B
        {{70, 70, 50}, {{1, 3}}, {50, 70, 70}},              // X, Z, Y by resistance
        {{1, 2, 3}, {}, {1, 2, 3}},
        {{2, 1}, {{1, 2}}, {1, 2}},
        {{4, 3, 2, 1}, {{1, 4}, {2, 3}}, {1, 2, 3, 4}},
        {{2, 3, 1}, {{1, 3}, {2, 3}}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        std::vector<int> k = c.keys;
        // A dummy entry at index 0 lets the 1-based positions the callbacks receive index k
        // directly.
        k.insert(k.begin(), 0);
        std::vector<std::pair<int, int>> seen;
        ExchangeSort(
            static_cast<int>(c.keys.size()), [&](int i, int j) { return k[static_cast<size_t>(i)] > k[static_cast<size_t>(j)]; },
            [&](int i, int j) {
                std::swap(k[static_cast<size_t>(i)], k[static_cast<size_t>(j)]);
                seen.emplace_back(i, j);
            });
        // The exchanges themselves are compared, not only the result, because other code replays
        // them on data of its own.
        EXPECT_EQ(seen, c.exchanges);
        EXPECT_EQ(std::vector<int>(k.begin() + 1, k.end()), c.sorted);
    }
}

TEST(ExchangeSort, PermutationMatchesExchangesOneByOne)
{
    // A fixed seed keeps the 50 rounds the same on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        const int n = 1 + static_cast<int>(rng() % 40);
        TIndexPermutation perm(n);
        // The references run from 0 to 255 while positions run only from 1 to n. Most references
        // therefore name no position and must pass through the map unchanged.
        std::vector<int> refs(300);
        for (int& r : refs)
            r = static_cast<int>(rng() % 256);
        std::vector<int> stepwise = refs;
        for (int e = 0; e < 60; ++e) {
            // i and j may be equal; the stepwise mapping then leaves every reference as it was.
            const int i = 1 + static_cast<int>(rng() % static_cast<unsigned>(n));
            const int j = 1 + static_cast<int>(rng() % static_cast<unsigned>(n));
            perm.Exchange(i, j);
            // Each exchange swaps the references to i and to j and leaves all others alone, so
            // this is the permutation built one step at a time.
            for (int& r : stepwise)
                r = r == i ? j : r == j ? i : r;
        }
        // The map is read once, after all 60 exchanges, so it must hold their combined effect.
        const TByteIndexMap map = perm.ByteMap();
        for (size_t k = 0; k < refs.size(); ++k)
            EXPECT_EQ(map[static_cast<size_t>(refs[k])], stepwise[k]);
    }
}

// The exchange sort applied literally: where each entry ends up.
template <typename Key>
std::vector<int32_t> LiteralOrder(std::vector<Key> keys)
{
    // origin[p] starts as p + 1, the entry's 1-based position, and is swapped along with the keys.
    // At the end it tells where each entry came from.
    std::vector<int32_t> origin(keys.size());
    for (size_t p = 0; p < keys.size(); ++p)
        origin[p] = static_cast<int32_t>(p + 1);
    ExchangeSort(
        static_cast<int>(keys.size()),
        [&](int i, int j) { return keys[static_cast<size_t>(i - 1)] > keys[static_cast<size_t>(j - 1)]; },
        [&](int i, int j) {
            std::swap(keys[static_cast<size_t>(i - 1)], keys[static_cast<size_t>(j - 1)]);
            std::swap(origin[static_cast<size_t>(i - 1)], origin[static_cast<size_t>(j - 1)]);
        });
    return origin;
}

template <typename Key>
std::vector<int32_t> Fast(const std::vector<Key>& keys)
{
    // FastExchangeSortOrder works on raw keys and a count. It must return the same 1-based origin
    // list that LiteralOrder builds.
    return FastExchangeSortOrder(keys.data(), static_cast<int32_t>(keys.size()));
}

// Equal keys come out neither in their first order nor reversed: two laps
// A, B of 5 s before a 3 s lap end B, A, while A, B, C of 5 s after the
// 3 s lap keep their order.
TEST(FastExchangeSortOrder, SettlesTiesExactlyAsTheExchangesDo)
{
    // Each case pairs keys with the expected origins. In 1,1,0,0 both equal pairs come out
    // reversed (4,3,2,1), while 3,5,5,5 keeps its order. The empty and one-key cases guard the
    // edges.
    const std::vector<std::pair<std::vector<int32_t>, std::vector<int32_t>>> cases = {
        {{5, 5, 3}, {3, 2, 1}},
        {{3, 5, 5, 5}, {1, 2, 3, 4}},
        {{1, 1, 0, 0}, {4, 3, 2, 1}},
        {{2, 1, 2, 1, 2}, {4, 2, 3, 1, 5}},
        {{}, {}},
        {{7}, {1}},
    };
    for (const auto& [keys, expected] : cases) {
        EXPECT_EQ(LiteralOrder(keys), expected);
        EXPECT_EQ(Fast(keys), expected);
    }
}

// Many random inputs full of ties (few distinct keys), and the shapes that
// make the exchange sort work hardest: two ascending halves, descending
// runs, one key throughout.
TEST(FastExchangeSortOrder, EqualsTheLiteralSortOnManyInputsWithManyTies)
{
    std::mt19937 rng(45);
    for (int round = 0; round < 20000; ++round) {
        const auto n = static_cast<size_t>(rng() % 40);
        // One round in three draws from at most 3 distinct keys, the others from at most 15. This
        // keeps ties frequent.
        const int32_t range = 1 + static_cast<int32_t>(rng() % (round % 3 == 0 ? 3 : 15));
        std::vector<int32_t> keys(n);
        for (int32_t& k : keys)
            k = static_cast<int32_t>(rng() % static_cast<uint32_t>(range)) - range / 2;
        // ASSERT ends the test at the first differing round, and the message names that round.
        ASSERT_EQ(Fast(keys), LiteralOrder(keys)) << "round " << round;
    }
    // 2000 keys from one value throughout up to nearly all distinct, shifted to 4500 and above.
    for (const int32_t range : {1, 2, 7, 100, 100000}) {
        std::vector<int32_t> keys(2000);
        for (int32_t& k : keys)
            k = 4500 + static_cast<int32_t>(rng() % static_cast<uint32_t>(range));
        EXPECT_EQ(Fast(keys), LiteralOrder(keys)) << range;
    }
    std::vector<int32_t> halves, descending, same(500, 4);
    for (int32_t k = 0; k < 500; ++k) {
        // The first half ascends from 100 to 183 and the second from 0 to 83, so every key of the
        // second half sorts before the whole first half.
        halves.push_back(k < 250 ? k / 3 + 100 : (k - 250) / 3);
        // Descends from 71 to 10 in runs of equal keys, seven keys to a run.
        descending.push_back((500 - k) / 7);
    }
    for (const auto& keys : {halves, descending, same})
        EXPECT_EQ(Fast(keys), LiteralOrder(keys));
    // Wider keys sort the same way.
    std::vector<int64_t> wide(300);
    // Multiples of 2^40 (0 to 3 of them) do not fit in 32 bits. The ordering must compare them at
    // full width.
    for (int64_t& k : wide)
        k = (int64_t{1} << 40) * static_cast<int64_t>(rng() % 4);
    EXPECT_EQ(Fast(wide), LiteralOrder(wide));
}

} // namespace ExchangeSortTest
