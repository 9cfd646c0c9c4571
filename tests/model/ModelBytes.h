#pragma once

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

} // namespace kv::test
