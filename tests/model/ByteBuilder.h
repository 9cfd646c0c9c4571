#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/BBuffer.h"

namespace kv::test {

// Builds expected record bytes field by field, independent of the writers.
class Bytes {
public:
    Bytes& B(uint8_t v)
    {
        m_v.push_back(v);
        return *this;
    }
    Bytes& Bool(bool v) { return B(v ? 1 : 0); }
    Bytes& I(int32_t v)
    {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            m_v.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    // A single given by its IEEE bit pattern.
    Bytes& F(uint32_t bits) { return I(static_cast<int32_t>(bits)); }
    // A short string of plain ASCII (or already Windows-1252) bytes.
    Bytes& S(const std::string& s)
    {
        B(static_cast<uint8_t>(s.size()));
        m_v.insert(m_v.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Add(const Bytes& o)
    {
        m_v.insert(m_v.end(), o.m_v.begin(), o.m_v.end());
        return *this;
    }
    const std::vector<uint8_t>& V() const { return m_v; }
    // The bytes without the last n.
    std::vector<uint8_t> Truncated(size_t n) const { return {m_v.begin(), m_v.end() - static_cast<long>(n)}; }

private:
    std::vector<uint8_t> m_v;
};

template <typename Fn>
std::vector<uint8_t> Written(Fn fn)
{
    TBBuffer b;
    b.OpenWriteMemory();
    fn(b);
    b.CloseWrite();
    return b.TakeBytes();
}

inline void OpenBytes(TBBuffer& b, const std::vector<uint8_t>& bytes)
{
    b.OpenReadMemory(bytes);
}

// The default style of a new section kind, as record bytes.
inline Bytes SectionDefaultStyleBytes()
{
    return Bytes()
        .Bool(true).Bool(true)
        .I(0x02FFFFFF).I(0x02909090).I(0x02202020).I(0x02606060)
        .B(0).Bool(true).Bool(false).S("")
        .I(0x02FFFFFF).I(0x02000000).B(4).S("Arial")
        .Bool(false).Bool(false).Bool(false);
}

inline Bytes CurbDefaultStyleBytes()
{
    return Bytes()
        .Bool(true).Bool(true)
        .I(0x02FFFFFF).I(0x02909090).I(0x02000000).I(0x02505050)
        .B(0).Bool(true).Bool(false).S("")
        .I(0x02FFFFFF).I(0x02000000).B(4).S("Arial")
        .Bool(false).Bool(false).Bool(false);
}

} // namespace kv::test
