// The sanitizer build survives a dynamic TLS block that starts 16 bytes into
// a page (see cmake/SanitizerDefaults.cpp). The exit code is the verdict:
// LeakSanitizer runs after main returns, and on that block its tracer used
// to die, which ends the process with 1.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSkipped = 77;
constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kTargetOffset = 16;

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <probe library>\n", argv[0]);
        return 2;
    }
    void* lib = dlopen(argv[1], RTLD_NOW);
    if (!lib) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto probe = reinterpret_cast<void* (*)()>(dlsym(lib, "KvTlsProbeAddress"));
    if (!probe) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }

    // The probe's block is as small as these and is allocated right after
    // them: fill small blocks up to the one just before a page boundary.
    std::vector<void*> held;
    held.reserve(100000);
    while (held.size() < held.capacity()) {
        held.push_back(std::malloc(sizeof(int)));
        if (reinterpret_cast<std::uintptr_t>(held.back()) % kPage == kPage - kTargetOffset)
            break;
    }
    const auto block = reinterpret_cast<std::uintptr_t>(probe());
    for (void* p : held)
        std::free(p);

    if (block % kPage != kTargetOffset) {
        std::printf("the TLS block landed at page offset %zu, not %zu: the allocator has changed, nothing tested\n",
                    static_cast<size_t>(block % kPage), static_cast<size_t>(kTargetOffset));
        return kSkipped;
    }
    std::printf("TLS block at page offset %zu; the leak check at exit must survive it\n",
                static_cast<size_t>(kTargetOffset));
    return 0;
}
