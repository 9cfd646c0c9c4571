#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "support/ByteBuilder.h"
#include "support/StreamBytes.h"

// Record bytes the model's tests share.
namespace kv::test {

// The default style of a new section kind, as record bytes.
inline ByteBuilder SectionDefaultStyleBytes()
{
    return ByteBuilder()
        .Bool(true).Bool(true)
        .I(0x02FFFFFF).I(0x02909090).I(0x02202020).I(0x02606060)
        .B(0).Bool(true).Bool(false).S("")
        .I(0x02FFFFFF).I(0x02000000).B(4).S("Arial")
        .Bool(false).Bool(false).Bool(false);
}

inline ByteBuilder CurbDefaultStyleBytes()
{
    return ByteBuilder()
        .Bool(true).Bool(true)
        .I(0x02FFFFFF).I(0x02909090).I(0x02000000).I(0x02505050)
        .B(0).Bool(true).Bool(false).S("")
        .I(0x02FFFFFF).I(0x02000000).B(4).S("Arial")
        .Bool(false).Bool(false).Bool(false);
}

// An older-layout section style (with the boolean the current one lacks).
inline ByteBuilder OldStyleBytes(const std::string& moreText)
{
    return ByteBuilder()
        .Bool(true).Bool(false).I(1).I(2).I(3).I(4).B(2).Bool(true).Bool(true).Bool(false).S(moreText)
        .I(5).I(6).B(8).S("Arial").Bool(false).Bool(false).Bool(false);
}

// An old piece-list record as data files store it: with the owned count, the
// ignored single and one older-layout style per display configuration.
inline ByteBuilder OldPieceRecordBytes(uint8_t number, const std::string& first, const std::string& second,
                                       int32_t owned, uint8_t quantity, uint8_t pieces,
                                       std::array<int32_t, 6> values, int styles = 1)
{
    ByteBuilder b;
    b.B(0).B(number).S(first).S(second).I(owned).B(quantity).F(0);
    for (int i = 0; i < 4; ++i)
        b.B(0).F(0);
    b.B(pieces);
    for (int32_t v : values)
        b.I(v);
    for (int i = 0; i < styles; ++i)
        b.Add(OldStyleBytes(first));
    return b;
}

} // namespace kv::test
