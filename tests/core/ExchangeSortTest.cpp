#include "core/ExchangeSort.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace kv;

TEST(ExchangeSort, GivesTheExactSequenceOfExchanges)
{
    struct Case {
        std::vector<int> keys; // positions 1..n
        std::vector<std::pair<int, int>> exchanges;
        std::vector<int> sorted;
    };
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
        k.insert(k.begin(), 0);
        std::vector<std::pair<int, int>> seen;
        ExchangeSort(
            static_cast<int>(c.keys.size()), [&](int i, int j) { return k[static_cast<size_t>(i)] > k[static_cast<size_t>(j)]; },
            [&](int i, int j) {
                std::swap(k[static_cast<size_t>(i)], k[static_cast<size_t>(j)]);
                seen.emplace_back(i, j);
            });
        EXPECT_EQ(seen, c.exchanges);
        EXPECT_EQ(std::vector<int>(k.begin() + 1, k.end()), c.sorted);
    }
}

TEST(ExchangeSort, PermutationMatchesExchangesOneByOne)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        const int n = 1 + static_cast<int>(rng() % 40);
        TIndexPermutation perm(n);
        std::vector<int> refs(300);
        for (int& r : refs)
            r = static_cast<int>(rng() % 256);
        std::vector<int> stepwise = refs;
        for (int e = 0; e < 60; ++e) {
            const int i = 1 + static_cast<int>(rng() % static_cast<unsigned>(n));
            const int j = 1 + static_cast<int>(rng() % static_cast<unsigned>(n));
            perm.Exchange(i, j);
            for (int& r : stepwise)
                r = r == i ? j : r == j ? i : r;
        }
        const TByteIndexMap map = perm.ByteMap();
        for (size_t k = 0; k < refs.size(); ++k)
            EXPECT_EQ(map[static_cast<size_t>(refs[k])], stepwise[k]);
    }
}
