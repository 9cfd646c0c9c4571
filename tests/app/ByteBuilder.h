#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kv::test {

// Builds expected file bytes by hand, field by field, as a format
// description gives them (little-endian, no padding, short strings).
class ByteBuilder {
public:
    ByteBuilder& Byte(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    ByteBuilder& Bool(bool v) { return Byte(v ? 1 : 0); }
    ByteBuilder& Int(int32_t v)
    {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    ByteBuilder& Single(float v)
    {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return Int(static_cast<int32_t>(u));
    }
    // Bytes already in the file's code page.
    ByteBuilder& Str(const std::string& raw)
    {
        Byte(static_cast<uint8_t>(raw.size()));
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    ByteBuilder& Append(const std::vector<uint8_t>& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }

    std::vector<uint8_t> bytes;
};

} // namespace kv::test
