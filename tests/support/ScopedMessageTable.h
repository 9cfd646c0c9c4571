#pragma once

#include <utility>

#include "core/GMA.h"

namespace kv::test {

// Gives the program's message table the texts of `table` while it lives and
// the texts it held back afterwards.
class ScopedMessageTable {
public:
    explicit ScopedMessageTable(TGMA table = TGMA()) : m_saved(std::exchange(GMA(), std::move(table))) {}
    ~ScopedMessageTable() { GMA() = std::move(m_saved); }
    ScopedMessageTable(const ScopedMessageTable&) = delete;
    ScopedMessageTable& operator=(const ScopedMessageTable&) = delete;

private:
    TGMA m_saved;
};

} // namespace kv::test
