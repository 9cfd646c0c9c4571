#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <new>

namespace kv {

// Memory for the lists' bulk records (the competitors of stored sessions,
// lap and sector times, fast laps, championship races): blocks carved from
// regions that ask the kernel for its 2 MB pages (madvise MADV_HUGEPAGE).
// Reading a full data file fills some hundred megabytes, and on a virtual
// machine the first touch of every 4 kB page is costly: with small pages
// start-up took three times as long. The program itself is never restarted
// for this, so it keeps its name and its environment, and children it
// starts see nothing of it.
//
// A freed block is kept for the next block of its size class; regions stay
// mapped (the lists that fill them live as long as the program). Under a
// sanitizer the blocks come from the ordinary heap, so its checks still see
// every access.
void* AllocateBulk(std::size_t bytes);
void FreeBulk(void* block, std::size_t bytes) noexcept;

// True when the bulk blocks come from the large-page regions (not under a
// sanitizer).
bool BulkBlocksUseLargePages();

// The heap behind AllocateBulk; a test may keep one of its own. Blocks of up
// to 1 MB come from 32 MB regions in size classes (64 bytes up to 8 kB, 4 kB
// above), larger ones from a mapping of their own; every region and mapping
// starts on a large-page boundary. Free takes the size the block was asked
// with.
class TBulkHeap {
public:
    static constexpr std::size_t kClasses = 128 + 254;

    constexpr TBulkHeap() = default;
    TBulkHeap(const TBulkHeap&) = delete;
    TBulkHeap& operator=(const TBulkHeap&) = delete;

    void* Allocate(std::size_t bytes);
    void Free(void* block, std::size_t bytes) noexcept;

private:
    struct TFreeBlock {
        TFreeBlock* next;
    };
    std::mutex m_mutex;
    std::array<TFreeBlock*, kClasses> m_free{};
    unsigned char* m_next = nullptr;
    std::size_t m_left = 0;
};

// A standard allocator over AllocateBulk, for the containers of bulk records.
template <typename T>
struct TBulkAllocator {
    using value_type = T;

    TBulkAllocator() noexcept = default;
    template <typename U>
    TBulkAllocator(const TBulkAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateBulk(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeBulk(p, n * sizeof(T)); }

    template <typename U>
    bool operator==(const TBulkAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace kv
