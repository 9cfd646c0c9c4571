#include "core/HeapPages.h"

#include <cstdlib>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define KV_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_OWN_ALLOCATOR 1
#endif
#endif

namespace kv {

namespace {

constexpr const char* kTunablesVariable = "GLIBC_TUNABLES";
constexpr const char* kLargePagesSetting = "glibc.malloc.hugetlb";

} // namespace

std::optional<std::string> TunablesWithLargeHeapPages(const char* present)
{
    std::string tunables = present ? present : "";
    // Set already, by the restart or by the user: their choice stands.
    if (tunables.find(kLargePagesSetting) != std::string::npos)
        return std::nullopt;
    if (!tunables.empty())
        tunables += ':';
    return tunables + kLargePagesSetting + "=1";
}

void RestartWithLargeHeapPages(char* argv[])
{
// With a sanitizer's allocator the C library's setting changes nothing.
#if defined(__GLIBC__) && !defined(KV_OWN_ALLOCATOR)
    const std::optional<std::string> tunables = TunablesWithLargeHeapPages(std::getenv(kTunablesVariable));
    if (!tunables || ::setenv(kTunablesVariable, tunables->c_str(), 1) != 0)
        return;
    ::execv("/proc/self/exe", argv);
#else
    (void)argv;
#endif
}

} // namespace kv
