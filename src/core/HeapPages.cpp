#include "core/HeapPages.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <new>
#include <type_traits>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define KV_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_SANITIZED_HEAP 1
#endif
#endif

namespace kv {

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;
// Regions are taken in steps of this size; a block above kLargestClassed gets
// a mapping of its own.
constexpr std::size_t kRegionBytes = 16 * kLargePage;
// Small blocks are kept in classes of 64 bytes, larger ones of 4 kB.
constexpr std::size_t kSmallGranule = 64;
constexpr std::size_t kLargestSmall = 8192;
constexpr std::size_t kLargeGranule = 4096;
constexpr std::size_t kLargestClassed = 1 << 20;
constexpr std::size_t kSmallClasses = kLargestSmall / kSmallGranule;
static_assert(TBulkHeap::kClasses == kSmallClasses + (kLargestClassed - kLargestSmall) / kLargeGranule);

std::size_t RoundUp(std::size_t n, std::size_t to)
{
    return (n + to - 1) / to * to;
}

// A block's size class (0-based) and its rounded size.
std::size_t ClassOf(std::size_t bytes)
{
    if (bytes <= kLargestSmall)
        return (RoundUp(bytes, kSmallGranule) / kSmallGranule) - 1;
    return kSmallClasses + (RoundUp(bytes, kLargeGranule) - kLargestSmall) / kLargeGranule - 1;
}

std::size_t ClassBytes(std::size_t cls)
{
    if (cls < kSmallClasses)
        return (cls + 1) * kSmallGranule;
    return kLargestSmall + (cls - kSmallClasses + 1) * kLargeGranule;
}

// A mapping of `bytes` (a multiple of 4 kB) starting on a large-page
// boundary, marked for large pages; null when the system has no memory.
void* MapLargePages(std::size_t bytes)
{
    const std::size_t spare = bytes + kLargePage;
    void* raw = ::mmap(nullptr, spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = RoundUp(start, kLargePage);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const std::uintptr_t end = start + spare;
    if (end > aligned + bytes)
        ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    // Where the kernel keeps large pages off, this fails and small pages serve.
    ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

static_assert(std::is_trivially_destructible_v<TBulkHeap>);

#if !defined(KV_SANITIZED_HEAP)
// The heap behind every bulk container. Constant-initialised and trivially
// destroyed, so a list made before main() or destroyed at exit still finds it.
constinit TBulkHeap g_bulkHeap;

TBulkHeap& BulkHeap()
{
    return g_bulkHeap;
}
#endif

} // namespace

void* TBulkHeap::Allocate(std::size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    if (bytes > kLargestClassed) {
        void* own = MapLargePages(RoundUp(bytes, kLargeGranule));
        if (!own)
            throw std::bad_alloc();
        return own;
    }
    const std::size_t cls = ClassOf(bytes);
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (TFreeBlock* f = m_free[cls]) {
        m_free[cls] = f->next;
        return f;
    }
    const std::size_t size = ClassBytes(cls);
    if (m_left < size) {
        // What is left of the region stays unused: at most 1 MB of 32 MB.
        void* region = MapLargePages(kRegionBytes);
        if (!region)
            throw std::bad_alloc();
        m_next = static_cast<unsigned char*>(region);
        m_left = kRegionBytes;
    }
    void* block = m_next;
    m_next += size;
    m_left -= size;
    return block;
}

void TBulkHeap::Free(void* block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    if (bytes == 0)
        bytes = 1;
    if (bytes > kLargestClassed) {
        ::munmap(block, RoundUp(bytes, kLargeGranule));
        return;
    }
    const std::size_t cls = ClassOf(bytes);
    const std::lock_guard<std::mutex> lock(m_mutex);
    auto* f = static_cast<TFreeBlock*>(block);
    f->next = m_free[cls];
    m_free[cls] = f;
}

bool BulkBlocksUseLargePages()
{
#if defined(KV_SANITIZED_HEAP)
    return false;
#else
    return true;
#endif
}

void* AllocateBulk(std::size_t bytes)
{
#if defined(KV_SANITIZED_HEAP)
    return ::operator new(bytes);
#else
    return BulkHeap().Allocate(bytes);
#endif
}

void FreeBulk(void* block, std::size_t bytes) noexcept
{
#if defined(KV_SANITIZED_HEAP)
    (void)bytes;
    ::operator delete(block);
#else
    BulkHeap().Free(block, bytes);
#endif
}

} // namespace kv
