#include "core/HeapPages.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(HeapPages, LargePagesJoinTheAllocatorSettingsOnce)
{
    struct Case {
        const char* present;
        std::optional<std::string> restartWith;
    };
    const Case cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=1", std::nullopt},                       // after the restart
        {"glibc.malloc.hugetlb=0", std::nullopt},                       // the user's own choice
        {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TunablesWithLargeHeapPages(c.present), c.restartWith) << (c.present ? c.present : "(none)");
}

} // namespace
} // namespace kv
