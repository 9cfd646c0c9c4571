#include "core/HeapPages.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace kv {

void RestartWithLargeHeapPages(char* argv[])
{
#ifdef __GLIBC__
    constexpr const char* kVariable = "GLIBC_TUNABLES";
    constexpr const char* kSetting = "glibc.malloc.hugetlb";
    const char* now = std::getenv(kVariable);
    std::string tunables = now ? now : "";
    // Set already, by the restart or by the user: their choice stands.
    if (tunables.find(kSetting) != std::string::npos)
        return;
    tunables += tunables.empty() ? "" : ":";
    tunables += std::string(kSetting) + "=1";
    if (::setenv(kVariable, tunables.c_str(), 1) != 0)
        return;
    ::execv("/proc/self/exe", argv);
#else
    (void)argv;
#endif
}

} // namespace kv
