#pragma once

#include <memory>

namespace kv {

namespace detail {
// A getter before its subsystem's reset is a fault of the start-up or of a
// test fixture: it stops the program with the name of the reset it missed.
[[noreturn]] void ListsNotMade(const char* resetName);
} // namespace detail

// Where one subsystem keeps its program-wide lists (a struct of them, made
// in declaration order and freed in reverse). Its reset makes them afresh;
// its getters read them and never make or wire anything themselves.
template <typename TLists>
class TListHolder {
public:
    explicit constexpr TListHolder(const char* resetName) : m_resetName(resetName) {}

    // Frees the old lists first, so nothing of them outlives the reset.
    TLists& Make()
    {
        m_lists.reset();
        m_lists = std::make_unique<TLists>();
        return *m_lists;
    }
    TLists& Get() const
    {
        if (!m_lists)
            detail::ListsNotMade(m_resetName);
        return *m_lists;
    }

private:
    const char* m_resetName;
    std::unique_ptr<TLists> m_lists;
};

} // namespace kv
