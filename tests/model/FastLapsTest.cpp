/*
 * Tests TFastLaps, a 1-based table of fastest-lap records. The areas covered are sorting, the
 * pruning rule that frees room in a full table, material and lane fix-ups, filters, best times and
 * the stored record stream. ReferenceSort and ReferencePrune spell the sort and pruning rules out
 * step by step. Random tables full of ties are compared against them record by record. Date is set
 * to each record's position so that equal lap times stay distinguishable, which makes the
 * comparisons sensitive to the exact order of ties, not just to the times.
 */
#include "model/FastLaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/BBuffer.h"
#include "core/Collections.h"
#include "core/Errors.h"
#include "core/KVGlobals.h"
#include "model/ModelBytes.h"

namespace kv {
namespace FastLapsTest {

using test::ByteBuilder;
using test::Written;

// A single lap of set-up (car, driver) with every other material 1, lane 1.
TFastLap Lap(int32_t time, uint8_t car = 1, uint8_t driver = 1, uint8_t magnet = 1)
{
    // Every material is set to 1 so that records differ only in what the arguments give; a caller
    // may pass 0, which the pruning tests treat as unknown.
    TFastLap r;
    r.Type = kFastLapSingle;
    r.Mode = 1;
    r.LapTime = time;
    r.Material.Car = car;
    r.Material.Driver = driver;
    r.Material.Magnet = magnet;
    r.Material.Weight = r.Material.Voltage = r.Material.Tyre = r.Material.Controller = r.Material.Gear = 1;
    r.Lane = 1;
    return r;
}

// Appends in the given order without sorting, so the table's Sorted state depends only on what the
// test does next.
TFastLaps TableOf(const std::vector<TFastLap>& records)
{
    TFastLaps t;
    for (const TFastLap& r : records)
        t.Append(r);
    return t;
}

std::vector<int32_t> Times(const TFastLaps& t)
{
    std::vector<int32_t> v;
    for (int32_t i = 1; i <= t.Count(); ++i)
        v.push_back(t.Records(i).LapTime);
    return v;
}

// The table's exchange sort written out literally, to check the faster one against.
void ReferenceSort(std::vector<TFastLap>& r)
{
    // Positions are 1-based as in the table. For each i, j walks from the end down to i + 1 and
    // swaps whenever position i is strictly slower. Swaps jump over equal times, so ties can
    // reorder. Example: times 30, 20, 20 with dates 0, 1, 2 end as 20, 20, 30 with dates 2, 1, 0.
    const int count = static_cast<int>(r.size());
    for (int i = 1; i <= count - 1; ++i)
        for (int j = count; j >= i + 1; --j)
            if (r[static_cast<size_t>(i - 1)].LapTime > r[static_cast<size_t>(j - 1)].LapTime)
                std::swap(r[static_cast<size_t>(i - 1)], r[static_cast<size_t>(j - 1)]);
}

std::vector<TFastLap> RecordsOf(const TFastLaps& t)
{
    std::vector<TFastLap> v;
    for (int32_t i = 1; i <= t.Count(); ++i)
        v.push_back(t.Records(i));
    return v;
}

// --- Sorting ---------------------------------------------------------------

struct SortCase {
    const char* name;
    int count;
    int sortedFront;   // how many leading records are in order before the rest is appended
    int distinctTimes; // few distinct times make many ties
};

class FastLapSortMatchesReference : public ::testing::TestWithParam<SortCase> {};

TEST_P(FastLapSortMatchesReference, OnRandomTablesWithTies)
{
    const SortCase c = GetParam();
    // A fixed seed makes every round reproducible, so a failing round number can be rerun.
    std::mt19937 rng(12345);
    for (int round = 0; round < 40; ++round) {
        // Times are multiples of 10 drawn from distinctTimes values, so a small distinctTimes
        // forces many equal times.
        std::uniform_int_distribution<int> time(1, c.distinctTimes);
        std::vector<TFastLap> front;
        for (int k = 0; k < c.sortedFront; ++k)
            front.push_back(Lap(time(rng) * 10, static_cast<uint8_t>(k % 7 + 1)));
        // Only the first sortedFront records are put in order; the records appended after them are
        // random. This exercises sorting a table whose front is already sorted.
        std::stable_sort(front.begin(), front.end(),
                         [](const TFastLap& a, const TFastLap& b) { return a.LapTime < b.LapTime; });
        std::vector<TFastLap> all = front;
        for (int k = c.sortedFront; k < c.count; ++k)
            all.push_back(Lap(time(rng) * 10, static_cast<uint8_t>(k % 11 + 1), static_cast<uint8_t>(k % 5 + 1)));
        for (size_t k = 0; k < all.size(); ++k)
            all[k].Date = static_cast<int32_t>(k);   // tells equal times apart

        TFastLaps t = TableOf(all);
        ReferenceSort(all);
        t.Sort();
        // ASSERT stops at the first mismatching round instead of reporting the same fault 40
        // times.
        ASSERT_EQ(RecordsOf(t), all) << c.name << " round " << round;
        EXPECT_TRUE(t.Sorted());
    }
}

// The cases include the empty, single-record and two-record tables, all ties, and one record
// appended after long sorted runs. The generator names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Tables, FastLapSortMatchesReference,
    ::testing::Values(SortCase{"unordered", 60, 0, 6}, SortCase{"oneAppended", 80, 79, 5},
                      SortCase{"fewAppended", 80, 70, 4}, SortCase{"allTies", 30, 0, 1},
                      SortCase{"orderedFrontManyTies", 50, 49, 2}, SortCase{"empty", 0, 0, 3},
                      SortCase{"single", 1, 0, 3}, SortCase{"oneAppendedAmongFewTimes", 300, 299, 3},
                      SortCase{"oneAppendedAllTies", 40, 39, 1}, SortCase{"twoRecords", 2, 1, 2},
                      SortCase{"oneAppendedMostlyDistinct", 400, 399, 300},
                      SortCase{"oneAppendedLongRuns", 400, 399, 7}),
    [](const auto& info) { return info.param.name; });

// Laps stored one by one into a sorted table, as the end of a session
// stores them: each lands where the exchange sort puts it, equal times
// included, also when a record is deleted or a time changed in between.
TEST(FastLaps, LapsStoredOneByOneLandWhereTheExchangeSortPutsThem)
{
    // Records are appended one at a time, as the end of a session does, and the table is checked
    // against the reference after each sort.
    std::mt19937 rng(2111);
    for (const int distinct : {1, 3, 40}) {
        std::uniform_int_distribution<int> time(1, distinct);
        std::vector<TFastLap> reference;
        TFastLaps t;
        for (int k = 0; k < 300; ++k) {
            TFastLap r = Lap(time(rng) * 10);
            r.Date = k;   // tells equal times apart
            t.Append(r);
            reference.push_back(r);
            // Deleting position 2 and, a little later, making the first record the slowest both
            // break the order of a table that was sorted before. The next Sort has to handle that
            // rather than trust the earlier order.
            if (k % 50 == 17 && t.Count() > 3) {
                t.Delete(2);
                reference.erase(reference.begin() + 1);
            }
            if (k % 50 == 33) {
                t.Records(1).LapTime = 1000;   // the slowest now, at the front
                reference.front().LapTime = 1000;
            }
            if (k % 7 != 3) {   // now and then two laps before sorting
                t.Sort();
                ReferenceSort(reference);
                ASSERT_EQ(RecordsOf(t), reference) << distinct << " distinct, lap " << k;
            }
        }
    }
}

TEST(FastLaps, SortedPrefixSortEqualsSharedExchangeSort)
{
    // ExchangeSort and ExchangeSortFromSortedPrefix both take a count, a 1-based "greater" test
    // and a 1-based exchange; only the second is told how many leading items are already sorted.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> v(1, 4);
    for (int round = 0; round < 100; ++round) {
        std::vector<int> a(25);
        for (int& x : a)
            x = v(rng) * 100 + static_cast<int>(&x - a.data());   // hundreds tie, units tell apart
        const int prefix = round % 25;
        // The prefix is sorted on the full value, so within it the tied hundreds are also in order
        // of their units, and the prefix length runs from 0 to 24 over the rounds.
        std::sort(a.begin(), a.begin() + prefix);
        std::vector<int> b = a;
        // Only the hundreds are compared, so ties reach the sort, and the units show whether both
        // sorts left the tied items in the same order.
        const auto greater = [](std::vector<int>& w) {
            return [&w](int i, int j) { return w[i - 1] / 100 > w[j - 1] / 100; };
        };
        const auto exchange = [](std::vector<int>& w) {
            return [&w](int i, int j) { std::swap(w[i - 1], w[j - 1]); };
        };
        ExchangeSort(25, greater(a), exchange(a));
        ExchangeSortFromSortedPrefix(25, prefix, greater(b), exchange(b));
        ASSERT_EQ(a, b) << "round " << round;
    }
}

// --- Adding and pruning ----------------------------------------------------

TEST(FastLapPruning, SameSetUpReplacesOnlyASlowerRecord)
{
    // newTime is the lap offered, added is the expected result, and slowestAfter is the time
    // expected at position 15 after sorting.
    struct Case {
        int32_t newTime;
        bool added;
        int32_t slowestAfter;
    };
    // 15 records of one set-up, times 1010..1150.
    for (const Case& c : {Case{1005, true, 1140}, Case{2000, false, 1150}, Case{1150, false, 1150}}) {
        TFastLaps t;
        // Appending from 1150 down to 1010 leaves the table unsorted, full at the maximum of 15,
        // and all of one set-up.
        for (int k = 15; k >= 1; --k)
            t.Append(Lap(1000 + 10 * k));
        // The only group is the new lap's own set-up, so a record is replaced only when it is
        // strictly slower. 1005 removes 1150, leaving 1140 as the slowest. 2000 is refused, and so
        // is 1150, because an equal time does not count.
        const bool added = t.AddFastLap(Lap(c.newTime), 15);
        t.Sort();
        EXPECT_EQ(added, c.added) << c.newTime;
        EXPECT_EQ(t.Count(), 15) << c.newTime;
        EXPECT_EQ(t.Records(15).LapTime, c.slowestAfter) << c.newTime;
        EXPECT_EQ(t.Records(1).LapTime, std::min(c.newTime, 1010)) << c.newTime;
    }
}

TEST(FastLapPruning, NewSetUpThinsTheLargestGroupByHalf)
{
    TFastLaps t;
    for (int k = 1; k <= 9; ++k)
        t.Append(Lap(1000 + k, 1));   // set-up A: 1001..1009
    for (int k = 1; k <= 6; ++k)
        t.Append(Lap(2000 + k, 2));   // set-up B
    // The largest group is A, with 9 records, and it is not the new lap's set-up. So 9 / 2 = 4 of
    // A's slowest records (1006 to 1009) go and the new lap is added: 15 - 4 + 1 = 12.
    EXPECT_TRUE(t.AddFastLap(Lap(1500, 2), 15));
    t.Sort();
    EXPECT_EQ(t.Count(), 12);
    std::vector<int32_t> a;
    for (int i = 1; i <= t.Count(); ++i)
        if (t.Records(i).Material.Car == 1)
            a.push_back(t.Records(i).LapTime);
    EXPECT_EQ(a, (std::vector<int32_t>{1001, 1002, 1003, 1004, 1005}));
}

TEST(FastLapPruning, OfTwoEqualGroupsTheOneOpenedFirstIsThinned)
{
    TFastLaps t;
    // Both groups hold four records. After sorting, A's records come first, and a later group must
    // be strictly larger to win, so A is chosen. 4 / 2 = 2 of its slowest records, 1003 and 1004,
    // are removed.
    for (int k = 1; k <= 4; ++k) {
        t.Append(Lap(2000 + k, 2));   // B is slower but appended first
        t.Append(Lap(1000 + k, 1));   // A opens first once sorted
    }
    EXPECT_TRUE(t.PruneFastLaps(TFastLapKey::Of(Lap(0, 3)), 500));
    EXPECT_EQ(Times(t), (std::vector<int32_t>{1001, 1002, 2001, 2002, 2003, 2004}));
}

TEST(FastLapPruning, AWinningKeyWithUnknownMaterialThinsOtherMagnetsToo)
{
    TFastLaps t;
    // Groups are counted by exact key, so the five magnet-0 records form the largest group. When
    // the winner's records are matched for deletion, a zero magnet matches any magnet, so the
    // magnet-7 record counts as well.
    for (int k = 1; k <= 5; ++k)
        t.Append(Lap(1000 + k, 1, 1, 0));   // magnet unknown: the largest group
    t.Append(Lap(3000, 1, 1, 7));           // same set-up, magnet 7, slowest
    t.Append(Lap(1500, 9));                 // another car
    EXPECT_TRUE(t.PruneFastLaps(TFastLapKey::Of(Lap(0, 5)), 900));
    // n = 5 div 2 = 2: the magnet-7 record and the slowest unknown-magnet one.
    EXPECT_EQ(Times(t), (std::vector<int32_t>{1001, 1002, 1003, 1004, 1500}));
}

// Thinning written out literally: the literal sort, groups collected record
// by record, the backward search one step at a time.
bool ReferencePrune(std::vector<TFastLap>& r, const TFastLapKey& newKey, int32_t newTime)
{
    // Sorting first fixes the order in which groups are found and the end from which records are
    // deleted.
    ReferenceSort(r);
    const size_t n = r.size();
    if (n == 0)
        return false;
    // Each record is counted once, in the group of the first record that has its exact key.
    std::vector<bool> counted(n, false);
    TFastLapKey winner{};
    int largest = 0;
    for (size_t i = 0; i < n; ++i) {
        if (counted[i])
            continue;
        const TFastLapKey key = TFastLapKey::Of(r[i]);
        int size = 0;
        for (size_t j = i; j < n; ++j)
            if (TFastLapKey::Of(r[j]) == key) {
                counted[j] = true;
                ++size;
            }
        // Strictly larger, so of two equal groups the one whose first record comes earlier in
        // sorted order wins.
        if (size > largest) {
            largest = size;
            winner = key;
        }
    }
    // A zero field in the winner matches any value in the record; Type must be equal.
    const auto matches = [&winner](const TFastLap& x) {
        const auto ok = [](uint8_t want, uint8_t v) { return want == 0 || want == v; };
        return x.Type == winner.Type && ok(winner.Material.Car, x.Material.Car) &&
               ok(winner.Material.Driver, x.Material.Driver) && ok(winner.Material.Magnet, x.Material.Magnet) &&
               ok(winner.Material.Weight, x.Material.Weight) && ok(winner.Material.Voltage, x.Material.Voltage) &&
               ok(winner.Material.Tyre, x.Material.Tyre) && ok(winner.Material.Controller, x.Material.Controller) &&
               ok(winner.Material.Gear, x.Material.Gear) && ok(winner.Lane, x.Lane);
    };
    // Half the largest group, but at least one step, since 1 / 2 would be 0.
    int steps = std::max(largest / 2, 1);
    bool deleted = false;
    // Walks back from the slowest record. Each matching record uses up one step, whether it is
    // deleted or not.
    for (int cursor = static_cast<int>(n) - 1; cursor >= 0 && steps > 0; --cursor) {
        if (!matches(r[static_cast<size_t>(cursor)]))
            continue;
        --steps;
        // When the largest group is the new lap's own set-up, only the first matching record
        // slower than the new time is deleted. Example: group times 1010 to 1150 and a new time of
        // 2000 delete nothing and return false.
        if (winner == newKey) {
            if (r[static_cast<size_t>(cursor)].LapTime > newTime) {
                r.erase(r.begin() + cursor);
                return true;
            }
        } else {
            // For any other winning group, every matching record met within the steps is deleted.
            r.erase(r.begin() + cursor);
            deleted = true;
        }
    }
    return deleted;
}

TEST(FastLapPruning, MatchesTheLiteralRuleOnRandomTables)
{
    std::mt19937 rng(99);
    for (int round = 0; round < 300; ++round) {
        // The range grows from 0..1 to 0..3 over the rounds, and 0 stands for unknown material, so
        // some rounds make wildcard matches likely.
        std::uniform_int_distribution<int> small(0, round % 3 + 1);   // 0 is "unknown"
        std::uniform_int_distribution<int> time(1, 6);
        std::uniform_int_distribution<int> size(1, 120);
        const auto lap = [&] {
            TFastLap r = Lap(time(rng) * 100, static_cast<uint8_t>(small(rng)), static_cast<uint8_t>(small(rng)),
                             static_cast<uint8_t>(small(rng)));
            r.Type = static_cast<uint8_t>(small(rng) % 2);
            r.Lane = static_cast<uint8_t>(small(rng) + 1);
            return r;
        };
        std::vector<TFastLap> records;
        const int count = size(rng);
        for (int k = 0; k < count; ++k) {
            records.push_back(lap());
            records.back().Date = k;
        }
        TFastLaps t = TableOf(records);
        if (round % 2 == 0)
            t.Sort();   // mostly the table is sorted but for its newest record
        const TFastLap incoming = lap();
        std::vector<TFastLap> expected = RecordsOf(t);
        // The expected result works on a copy of the records in their current order, so unsorted
        // tables are covered too.
        const bool expectedResult = ReferencePrune(expected, TFastLapKey::Of(incoming), incoming.LapTime);
        ASSERT_EQ(t.PruneFastLaps(TFastLapKey::Of(incoming), incoming.LapTime), expectedResult) << round;
        ASSERT_EQ(RecordsOf(t), expected) << round;
    }
}

// Whole sessions stored into full tables, against the literal rule applied
// to every lap: each lane's laps come fastest first, as the end of a session
// stores them, with edits of the table between them.
TEST(FastLapPruning, SessionsIntoFullTablesMatchTheLiteralRule)
{
    std::mt19937 rng(4511);
    for (int round = 0; round < 20; ++round) {
        // The maximum grows from 10 to 67 over the rounds, with a narrow time range so that ties
        // are frequent.
        const int maximum = 10 + round * 3;
        std::uniform_int_distribution<int> small(0, round % 4 + 1);   // 0 is "unknown"
        std::uniform_int_distribution<int> time(40, 40 + round % 5 * 10);
        const auto setUp = [&] {
            TFastLap r = Lap(0, static_cast<uint8_t>(small(rng)), static_cast<uint8_t>(small(rng)),
                             static_cast<uint8_t>(small(rng)));
            r.Lane = static_cast<uint8_t>(small(rng) + 1);
            return r;
        };
        TFastLaps t;
        std::vector<TFastLap> expected;
        // The table starts exactly full, so every later lap goes through pruning unless a deletion
        // has freed room.
        for (int k = 0; k < maximum; ++k) {
            TFastLap r = setUp();
            r.LapTime = time(rng) * 100;
            r.Type = static_cast<uint8_t>(small(rng) % 2);
            t.Append(r);
            expected.push_back(r);
        }
        t.Sort();
        ReferenceSort(expected);
        for (int session = 0; session < 4; ++session) {
            for (int lane = 0; lane < 3; ++lane) {
                TFastLap r = setUp();
                r.Date = session * 10 + lane;
                // maximum / 2 + 3 laps per lane, sorted so the fastest is stored first.
                std::vector<int32_t> laps(static_cast<size_t>(maximum / 2 + 3));
                for (int32_t& lap : laps)
                    lap = time(rng) * 100;
                std::sort(laps.begin(), laps.end());
                for (const int32_t lap : laps) {
                    r.LapTime = lap;
                    bool added = true;
                    // Below the maximum the literal rule adds without pruning; at or above it, the
                    // lap is added only if pruning removed something.
                    if (static_cast<int>(expected.size()) >= maximum)
                        added = ReferencePrune(expected, TFastLapKey::Of(r), lap);
                    if (added)
                        expected.push_back(r);
                    ASSERT_EQ(t.AddFastLap(r, maximum), added) << round << " " << session;
                }
            }
            // Edits between sessions must not leave an earlier search standing.
            switch (session % 3) {
            case 0:
                if (!expected.empty()) {
                    // A 1-based position drawn from the current records.
                    const int32_t i = 1 + static_cast<int32_t>(rng() % expected.size());
                    t.Delete(i);
                    expected.erase(expected.begin() + (i - 1));
                }
                break;
            case 1:
                // Zero arguments leave a field as it is, so only Driver becomes 2, as the
                // ChangeAll test below shows.
                t.ChangeAll(0, 2, 0, 0, 0, 0, 0, 0, 0);
                for (TFastLap& e : expected)
                    e.Material.Driver = 2;
                break;
            default:
                // Copy-assignment gives a table rebuilt from a copy, which must behave like the
                // original.
                t = TFastLaps(t);
                break;
            }
            t.Sort();
            ReferenceSort(expected);
            ASSERT_EQ(RecordsOf(t), expected) << round << " " << session;
        }
    }
}

TEST(FastLaps, BelowTheMaximumEveryRecordIsAdded)
{
    TFastLaps t;
    // The maximum of 1000 is never reached, so every lap is appended without pruning.
    for (int k = 0; k < 20; ++k)
        EXPECT_TRUE(t.AddFastLap(Lap(5000 - k), 1000));
    EXPECT_EQ(t.Count(), 20);
    // AddFastLap does not sort: the times fall from 5000 to 4981, so the table reports itself
    // unsorted.
    EXPECT_FALSE(t.Sorted());
}

TEST(FastLaps, TheProgramSettingIsTheDefaultMaximum)
{
    // The setting is restored afterwards so that later tests see the value they expect.
    const int32_t saved = KVGlobals().MaxNumFastLaps;
    KVGlobals().MaxNumFastLaps = 15;
    TFastLaps t;
    for (int k = 1; k <= 15; ++k)
        EXPECT_TRUE(t.AddFastLap(Lap(1000 + k)));
    // Called without a maximum, the limit of 15 comes from the setting. 5000 is slower than every
    // record of the same set-up, so it is refused and the count stays 15.
    EXPECT_FALSE(t.AddFastLap(Lap(5000)));
    KVGlobals().MaxNumFastLaps = saved;
    EXPECT_EQ(t.Count(), 15);
}

TEST(FastLaps, TrimKeepsAveragesAndTenSingles)
{
    TFastLaps t;
    for (int k = 0; k < 800; ++k) {
        TFastLap r = Lap(1000 + k);
        // 3 of every 8 records are averages: 800 * 3 / 8 = 300 averages and 500 singles.
        r.Type = k % 8 < 3 ? kFastLapAverage : kFastLapSingle;   // 300 averages, 500 singles
        t.Append(r);
    }
    t.TrimToMaximum(100);
    int averages = 0;
    for (int i = 1; i <= t.Count(); ++i)
        averages += t.Records(i).Type == kFastLapAverage;
    // After trimming to 100, all 300 averages remain and 10 singles are kept, so 310 records.
    EXPECT_EQ(t.Count(), 310);
    EXPECT_EQ(averages, 300);
}

// --- Fix-ups ---------------------------------------------------------------

TEST(FastLaps, DeletingACarDeletesItsRecordsAndRenumbersHigherCars)
{
    // Cars are 2, 3, 4, 5, 3. Deleting car 3 removes the records with times 2 and 5, and cars 4
    // and 5 become 3 and 4.
    TFastLaps t = TableOf({Lap(1, 2), Lap(2, 3), Lap(3, 4), Lap(4, 5), Lap(5, 3)});
    t.DeleteMaterial(TMasterDataKind::Car, 3);
    std::vector<int> cars;
    for (int i = 1; i <= t.Count(); ++i)
        cars.push_back(t.Records(i).Material.Car);
    EXPECT_EQ(cars, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Times(t), (std::vector<int32_t>{1, 3, 4}));
}

TEST(FastLaps, ChangeAllSetsOnlyTheGivenFields)
{
    TFastLaps t = TableOf({Lap(1, 4, 5), Lap(2, 6, 7)});
    t.ChangeAll(0, 2, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(t.Records(1).Material.Driver, 2);
    EXPECT_EQ(t.Records(2).Material.Driver, 2);
    EXPECT_EQ(t.Records(1).Material.Car, 4);
    EXPECT_EQ(t.Records(2).Material.Car, 6);
}

TEST(FastLaps, DeleteLaneKeepsOtherLaneNumbers)
{
    TFastLap a = Lap(1), b = Lap(2), c = Lap(3);
    a.Lane = 1;
    b.Lane = 2;
    c.Lane = 3;
    TFastLaps t = TableOf({a, b, c});
    t.DeleteLane(2);
    EXPECT_EQ(t.Count(), 2);
    // The record on lane 3 keeps lane 3; lane numbers above the deleted one are not shifted.
    EXPECT_EQ(t.Records(2).Lane, 3);
}

TEST(FastLaps, IndexMapEqualsTheExchangesOneByOne)
{
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> v(0, 12);
    TFastLaps one, all;
    for (int k = 0; k < 200; ++k) {
        // Driver numbers run from 0 to 12, so some records hold 0 or numbers that no exchange
        // touches.
        const TFastLap r = Lap(k, static_cast<uint8_t>(v(rng)), static_cast<uint8_t>(v(rng)));
        one.Append(r);
        all.Append(r);
    }
    TIndexPermutation perm(12);
    for (auto [i, j] : {std::pair{1, 12}, {3, 4}, {4, 12}, {2, 7}, {1, 3}}) {
        perm.Exchange(i, j);
        // Each exchange is applied to the table as it happens, while the permutation only collects
        // it. Applying the permutation's byte map once must give the same records.
        one.SwapMaterial(TMasterDataKind::Driver, i, j);
    }
    all.ApplyIndexMap(TMasterDataKind::Driver, perm.ByteMap());
    EXPECT_EQ(RecordsOf(one), RecordsOf(all));
}

// --- Filters ---------------------------------------------------------------

TEST(FastLapFilter, ModeListEmptyPassesNothingAndZeroPassesAll)
{
    TFastLaps t = TableOf({Lap(1), Lap(2), Lap(3)});
    TSimpleByteCollection modes;
    TFastLapListFilter f;
    // The filter refers to the collection through a pointer, so adding to modes afterwards changes
    // what the same filter passes.
    f.Mode = &modes;
    EXPECT_EQ(t.Filter(f).Count(), 0);
    modes.Add(0);
    EXPECT_EQ(t.Filter(f).Count(), 3);
}

TEST(FastLapFilter, LapsRelationOfAverages)
{
    struct Case {
        int32_t relation;
        std::vector<int32_t> passing;   // record positions
    };
    TFastLaps t;
    // Three averages with lap counts 5, 10 and 15 at positions 1 to 3, compared against LapsValue
    // 10.
    for (int32_t laps : {5, 10, 15}) {
        TFastLap r = Lap(laps);
        r.Type = kFastLapAverage;
        r.Laps = laps;
        t.Append(r);
    }
    t.Append(Lap(99));   // a single lap never passes a request for averages
    for (const Case& c : {Case{kLapsAny, {1, 2, 3}}, Case{kLapsAtMost, {1, 2}}, Case{kLapsEqual, {2}},
                          Case{kLapsAtLeast, {2, 3}}, Case{7, {}}}) {
        TFastLapListFilter f;
        f.Type = kFastLapAverage;
        f.LapsRelation = c.relation;
        f.LapsValue = 10;
        const TFastLapContainer got = t.Filter(f);
        std::vector<int32_t> idx;
        // Items gives the 1-based positions of the passing records in the table.
        for (int i = 1; i <= got.Count(); ++i)
            idx.push_back(got.Items(i));
        EXPECT_EQ(idx, c.passing) << "relation " << c.relation;
    }
}

TEST(FastLapFilter, ExactSearchesWalkBothWaysAndStopAtTheEnds)
{
    TFastLaps t = TableOf({Lap(1, 1), Lap(2, 2), Lap(3, 1), Lap(4, 2)});
    TFastLapExactFilter f;
    f.Material.Car = 2;
    // The cursor starts at 0 for a forward search. Each call returns the next matching position or
    // 0, and once nothing is left the cursor ends beyond Count.
    int32_t cursor = 0;
    EXPECT_EQ(t.FindNextExact(cursor, f), 2);
    EXPECT_EQ(t.FindNextExact(cursor, f), 4);
    EXPECT_EQ(t.FindNextExact(cursor, f), 0);
    EXPECT_GT(cursor, t.Count());
    // A backward search starts one past the last record.
    cursor = t.Count() + 1;
    EXPECT_EQ(t.FindPrevExact(cursor, f), 4);
    EXPECT_EQ(t.FindPrevExact(cursor, f), 2);
    EXPECT_EQ(t.FindPrevExact(cursor, f), 0);
}

TEST(FastLaps, BestTimes)
{
    TFastLaps t;
    // An empty table gives 0 for both best times.
    EXPECT_EQ(t.GetBestLapTime(), 0);
    EXPECT_EQ(t.GetBestAverageTime(), 0);
    TFastLap avg = Lap(1200);
    avg.Type = kFastLapAverage;
    t = TableOf({Lap(1000), avg, Lap(1300)});
    // The best single time ignores the average of 1200, and the best average ignores the singles.
    EXPECT_EQ(t.GetBestLapTime(), 1000);
    EXPECT_EQ(t.GetBestAverageTime(), 1200);
}

// --- Record stream ---------------------------------------------------------

ByteBuilder RecordBytes(uint8_t splitCount, bool withSplits)
{
    // Without splits a record is 1 + 1 + 4 + 4 + 4 + 9 = 23 bytes. With splits, a count byte
    // follows, then one int per split.
    ByteBuilder b;
    b.B(1).B(2).I(12).I(730000).I(9876);   // Type, Mode, Laps, Date, LapTime
    b.B(3).B(4).B(5).B(6).B(7).B(8).B(9).B(10).B(2);   // Car .. Gear, Lane
    if (withSplits) {
        b.B(splitCount);
        for (int k = 1; k <= splitCount; ++k)
            b.I(1000 * k);
    }
    return b;
}

TFastLap ExpectedRecord(uint8_t splitCount)
{
    TFastLap r;
    r.Type = 1;
    r.Mode = 2;
    r.Laps = 12;
    r.Date = 730000;
    r.LapTime = 9876;
    r.Material.Car = 3;
    r.Material.Driver = 4;
    r.Material.Magnet = 5;
    r.Material.Weight = 6;
    r.Material.Voltage = 7;
    r.Material.Tyre = 8;
    r.Material.Controller = 9;
    r.Material.Gear = 10;
    r.Lane = 2;
    r.SplitCount = splitCount;
    // Split k holds 1000 * k, matching what RecordBytes writes.
    for (int k = 1; k <= splitCount; ++k)
        r.Splits[static_cast<size_t>(k - 1)] = 1000 * k;
    return r;
}

TEST(FastLapStream, CurrentFormGoldenBytes)
{
    // A count of 2, then one record with two splits and one with none. After loading, Save must
    // write these exact bytes back.
    const ByteBuilder golden = ByteBuilder().I(2).Add(RecordBytes(2, true)).Add(RecordBytes(0, true));
    TBBuffer b;
    b.OpenReadMemory(golden.V());
    TFastLaps t;
    t.Load(b);
    ASSERT_EQ(t.Count(), 2);
    EXPECT_EQ(t.Records(1), ExpectedRecord(2));
    EXPECT_EQ(t.Records(2), ExpectedRecord(0));
    // The loaded table reports itself sorted; both records carry the same time.
    EXPECT_TRUE(t.Sorted());
    EXPECT_TRUE(b.AtEnd());
    EXPECT_EQ(Written([&](TBBuffer& w) { t.Save(w); }), golden.V());
}

TEST(FastLapStream, FormWithoutSplitsHas23BytesPerRecord)
{
    const ByteBuilder golden = ByteBuilder().I(1).Add(RecordBytes(0, false));
    EXPECT_EQ(golden.V().size(), 4u + 23u);
    TBBuffer b;
    b.OpenReadMemory(golden.V());
    TFastLaps t;
    // LoadNoSectors reads the form without a split count; the record reads with SplitCount 0.
    t.LoadNoSectors(b);
    ASSERT_EQ(t.Count(), 1);
    EXPECT_EQ(t.Records(1), ExpectedRecord(0));
    EXPECT_TRUE(b.AtEnd());
}

TEST(FastLapStream, NegativeCountReadsAsEmpty)
{
    TBBuffer b;
    b.OpenReadMemory(ByteBuilder().I(-5).V());
    // The table starts with one record, to show that a negative count empties it instead of
    // failing.
    TFastLaps t = TableOf({Lap(1)});
    t.Load(b);
    EXPECT_EQ(t.Count(), 0);
}

TEST(FastLapStream, DamagedTablesAreRefusedAndChangeNothing)
{
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"count above capacity", ByteBuilder().I(1501).V()},
        {"split count 4", ByteBuilder().I(1).Add(RecordBytes(4, true)).V()},
        {"truncated", ByteBuilder().I(2).Add(RecordBytes(1, true)).Truncated(0)},
        {"cut inside a record", ByteBuilder().I(1).Add(RecordBytes(3, true)).Truncated(2)},
    };
    for (const auto& [name, bytes] : cases) {
        TFastLaps t = TableOf({Lap(7), Lap(3)});
        const TFastLaps before = t;
        TBBuffer b;
        b.OpenReadMemory(bytes);
        EXPECT_THROW(t.Load(b), EReadError) << name;
        // After each refusal the table equals its earlier copy, so a failed load keeps the
        // previous records.
        EXPECT_EQ(t, before) << name;
    }
}

} // namespace FastLapsTest
} // namespace kv
