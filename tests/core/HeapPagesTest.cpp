/*
 * Exercises TBulkHeap and TBulkAllocator. Blocks from 1 byte to 5 MiB come back 64-byte aligned
 * and do not overlap. A freed block goes only to the next request of its own size class. Regions
 * are eligible for transparent large pages, and a std::vector over the allocator keeps its values.
 * Every Free passes the same size its Allocate asked for. Two helpers read the kernel's view: one
 * scans /proc/self/smaps for the mapping that holds an address, the other reads the
 * transparent_hugepage mode so the large-page test can skip.
 */
#include "core/HeapPages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace kv {
namespace HeapPagesTest {
namespace {

// The "THPeligible" line of the mapping that holds `address` in
// /proc/self/smaps: whether the kernel may back it with large pages; -1 when
// the kernel does not say.
int LargePagesEligible(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long from = 0, to = 0;
        char dash = 0;
        // A mapping header starts with a hex range such as "7f00-7f20" and has a space before any
        // colon, since its device field comes later. A field line like "Rss:" has its colon first,
        // so it never counts as a header even when its name starts with hex letters.
        if (std::sscanf(line.c_str(), "%lx%c%lx", &from, &dash, &to) == 3 && dash == '-' &&
            line.find(':') > line.find(' ')) {
            // Reset on every header, so only the field lines of the mapping that contains the
            // address are looked at.
            inside = at >= from && at < to;
            continue;
        }
        // The prefix is 12 characters long, so substr(12) leaves the number, and stoi skips the
        // spaces before it.
        if (inside && line.rfind("THPeligible:", 0) == 0)
            return std::stoi(line.substr(12));
    }
    // Reached when smaps cannot be read or the matching mapping has no such line.
    return -1;
}

bool KernelOffersLargePages()
{
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(in, modes);
    // The active mode is the bracketed word. A missing file reads as an empty line and counts as
    // off.
    return !modes.empty() && modes.find("[never]") == std::string::npos;
}

} // namespace
} // namespace HeapPagesTest

namespace HeapPagesTest {

TEST(HeapPages, BlocksOfEverySizeAreSeparateWritableAndAligned)
{
    TBulkHeap heap;
    struct Block {
        unsigned char* at;
        size_t size;
    };
    std::vector<Block> blocks;
    // Across the small classes, the 4 kB classes and own mappings.
    for (size_t size : {size_t{1}, size_t{56}, size_t{64}, size_t{65}, size_t{4480}, size_t{8192}, size_t{8193},
                        size_t{60000}, size_t{1} << 20, (size_t{1} << 20) + 1, size_t{5} << 20}) {
        // Three blocks of each size, so neighbours of one class can be checked against each other
        // for overlap.
        for (int k = 0; k < 3; ++k) {
            auto* p = static_cast<unsigned char*>(heap.Allocate(size));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u) << size;
            // Each block gets the low byte of its index. The check below samples every 997th byte
            // of each block against that fill.
            std::memset(p, static_cast<int>(blocks.size() & 0xff), size);
            blocks.push_back({p, size});
        }
    }
    // No block overlaps another: each still holds its own fill.
    for (size_t k = 0; k < blocks.size(); ++k)
        for (size_t i = 0; i < blocks[k].size; i += 997)
            ASSERT_EQ(blocks[k].at[i], static_cast<unsigned char>(k & 0xff)) << "block " << k;
    for (const Block& b : blocks)
        heap.Free(b.at, b.size);
}

TEST(HeapPages, AFreedBlockServesTheNextOfItsClassOnly)
{
    TBulkHeap heap;
    void* a = heap.Allocate(4480);
    void* other = heap.Allocate(100);
    heap.Free(a, 4480);
    // Another size class does not get it; the same class (4480 and 4450 round
    // alike) does.
    void* small = heap.Allocate(56);
    // 56 falls in another class than 4480, so it must not get the freed address.
    EXPECT_NE(small, a);
    void* again = heap.Allocate(4450);
    EXPECT_EQ(again, a);
    heap.Free(again, 4450);
    heap.Free(small, 56);
    heap.Free(other, 100);
}

TEST(HeapPages, RegionsAreMarkedForLargePages)
{
    if (!HeapPagesTest::KernelOffersLargePages())
        GTEST_SKIP() << "the kernel keeps large pages off";
    TBulkHeap heap;
    void* small = heap.Allocate(4480);
    void* own = heap.Allocate(size_t{3} << 20);
    // 2 << 20 is 2 MiB. The first small block of a fresh heap is expected at the start of its
    // region.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(small) % (size_t{2} << 20), 0u) << "a region starts on a large page";
    EXPECT_EQ(HeapPagesTest::LargePagesEligible(small), 1);
    EXPECT_EQ(HeapPagesTest::LargePagesEligible(own), 1);
    heap.Free(own, size_t{3} << 20);
    heap.Free(small, 4480);
}

TEST(HeapPages, ContainersOverTheBulkAllocatorHoldTheirValues)
{
    // 100000 pushes make the vector reallocate through the allocator several times.
    std::vector<int32_t, TBulkAllocator<int32_t>> v;
    for (int32_t i = 0; i < 100000; ++i)
        v.push_back(i * 3);
    std::vector<int32_t, TBulkAllocator<int32_t>> copy = v;
    v.clear();
    // Releasing v's storage must leave the copy's separate storage intact, which the loop below
    // reads.
    v.shrink_to_fit();
    ASSERT_EQ(copy.size(), 100000u);
    for (int32_t i = 0; i < 100000; ++i)
        ASSERT_EQ(copy[static_cast<size_t>(i)], i * 3);
}

} // namespace HeapPagesTest

} // namespace kv
