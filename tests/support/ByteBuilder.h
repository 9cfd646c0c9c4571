#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv::test {

// Builds expected file bytes by hand, field by field, as a format
// description gives them, independent of the program's writers:
// little-endian, no padding, short strings.
class ByteBuilder {
public:
    ByteBuilder& B(uint8_t v)
    {
        m_bytes.push_back(v);
        return *this;
    }
    ByteBuilder& Bool(bool v) { return B(v ? 1 : 0); }
    ByteBuilder& I(int32_t v)
    {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    // A single given by its IEEE bit pattern.
    ByteBuilder& F(uint32_t bits) { return I(static_cast<int32_t>(bits)); }
    ByteBuilder& Single(float v) { return F(std::bit_cast<uint32_t>(v)); }
    // A short string of bytes already in the file's code page (plain ASCII
    // or Windows-1252).
    ByteBuilder& S(std::string_view raw)
    {
        B(static_cast<uint8_t>(raw.size()));
        m_bytes.insert(m_bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    ByteBuilder& Add(const ByteBuilder& more) { return Add(more.m_bytes); }
    ByteBuilder& Add(const std::vector<uint8_t>& more)
    {
        m_bytes.insert(m_bytes.end(), more.begin(), more.end());
        return *this;
    }

    const std::vector<uint8_t>& V() const { return m_bytes; }
    // The bytes without the last n.
    std::vector<uint8_t> Truncated(size_t n) const { return {m_bytes.begin(), m_bytes.end() - static_cast<long>(n)}; }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace kv::test
