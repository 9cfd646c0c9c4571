#pragma once

#include <string>
#include <vector>

#include "support/ByteBuilder.h"

namespace kv::test {

// The settings block as the file format lists it, written independently of
// the program's field table: per field number its kind. i int32, b boolean,
// B byte, f single, I 8 x int32, Y 8 bytes, s string (with its size),
// S the embedded display-configuration section.
struct FieldKind {
    int number;
    char kind;
    size_t capacity;
};

const std::vector<FieldKind>& FileSettingsLayout();

// Sets every settings field to a value derived from its number, so that a
// field read into the wrong place shows.
void SetSettingsSentinels(int salt = 0);

// The bytes of one field holding its sentinel, as the format describes them.
void AppendSentinelBytes(ByteBuilder& g, const FieldKind& f, int salt = 0);

} // namespace kv::test
