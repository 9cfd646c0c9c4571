/*
 * Gives every settings field a value derived from its number and a salt, so that a value read into
 * the wrong field shows up. kLayout states the format's fields as runs of numbers, and
 * FileSettingsLayout expands these runs to one entry per field. SetSettingsSentinels walks that
 * table alongside the program's own field table, checks that the numbers agree, and stores each
 * value. AppendSentinelBytes produces the bytes the same values should have in the file. A
 * different salt gives a second, distinct set of values.
 */
#include "SettingsSentinels.h"

#include <gtest/gtest.h>

#include "shell/DatSettings.h"

namespace kv::test {

namespace SettingsSentinels {

// A run of consecutive field numbers from first to last that share one kind. Only strings have a
// nonzero capacity.
struct Range {
    int first, last;
    char kind;
    size_t capacity;
};

// From the format's table of fields 1..118.
const Range kLayout[] = {
    {1, 1, 'i', 0},    {2, 2, 'b', 0},    {3, 3, 'I', 0},    {4, 4, 'b', 0},    {5, 5, 'S', 0},
    {6, 8, 'i', 0},    {9, 9, 'b', 0},    {10, 12, 'i', 0},  {13, 15, 'b', 0},  {16, 16, 'i', 0},
    {17, 17, 'B', 0},  {18, 18, 'i', 0},  {19, 19, 'Y', 0},  {20, 20, 'B', 0},  {21, 22, 'b', 0},
    {23, 27, 'B', 0},  {28, 30, 'i', 0},  {31, 31, 'B', 0},  {32, 33, 'f', 0},  {34, 45, 'b', 0},
    {46, 50, 'i', 0},  {51, 51, 's', 40}, {52, 52, 'b', 0},  {53, 57, 'B', 0},  {58, 59, 'i', 0},
    {60, 63, 's', 32}, {64, 64, 'B', 0},  {65, 65, 'b', 0},  {66, 67, 'B', 0},  {68, 71, 'b', 0},
    {72, 72, 'B', 0},  {73, 73, 'b', 0},  {74, 74, 'B', 0},  {75, 77, 'b', 0},  {78, 78, 'B', 0},
    {79, 79, 'i', 0},  {80, 81, 'B', 0},  {82, 93, 'i', 0},  {94, 95, 'B', 0},  {96, 99, 'b', 0},
    {100, 101, 'i', 0}, {102, 102, 'b', 0}, {103, 103, 'B', 0}, {104, 106, 'b', 0}, {107, 108, 'i', 0},
    {109, 109, 'b', 0}, {110, 111, 'i', 0}, {112, 112, 'B', 0}, {113, 113, 'b', 0}, {114, 114, 'i', 0},
    {115, 115, 'B', 0}, {116, 116, 'b', 0}, {117, 118, 'i', 0},
};

// Sets the top bit, puts n+salt from bit 8 up, and sets the low byte to 0x5A. For example, field 1
// with salt 0 gives 0x8000015A, a negative int32.
int32_t IntSentinel(int n, int salt) { return static_cast<int32_t>(0x80000000u | (static_cast<uint32_t>(n + salt) << 8) | 0x5Au); }
// Odd n+salt gives true, so neighbouring fields alternate.
bool BoolSentinel(int n, int salt) { return (n + salt) % 2 == 1; }
// Field 17 (the signal source) holds only 0 and 1; any other value reads as 0.
constexpr int kSignalSourceField = 17;
uint8_t ByteSentinel(int n, int salt)
{
    // The cast wraps modulo 256. Field 20 with salt 0 gives 143, while field 17 gives (17+0)%2 =
    // 1.
    return n == kSignalSourceField ? static_cast<uint8_t>((n + salt) % 2) : static_cast<uint8_t>((n + salt) * 7 + 3);
}
// The added 0.25 is exactly representable, so the value survives a float round trip and compares
// equal.
float SingleSentinel(int n, int salt) { return static_cast<float>(n + salt) + 0.25f; }
// Lane k of array field n. Odd lanes are negative, so field 3, lane 1, salt 0 gives -301.
int32_t LaneSentinel(int n, int k, int salt) { return (k % 2 ? -1 : 1) * ((n + salt) * 100 + k); }
// Returns capacity letters cycling through a..z.
std::string Filler(size_t capacity)
{
    std::string f;
    for (size_t i = 0; i < capacity; ++i)
        f += static_cast<char>('a' + i % 26);
    return f;
}
// UTF-8 in the program, longer than the field holds.
std::string StringSentinel(int n, size_t capacity, int salt)
{
    // The literal is split so that the hex escape does not take in the following 'e'. The filler
    // alone already fills the capacity, so the whole string is always longer than the field.
    return "F" + std::to_string(n + salt) + " Stra\xC3\x9F" "e " + Filler(capacity);
}
// Windows-1252 in the file, cut to the field's size.
std::string StringSentinelInFile(int n, size_t capacity, int salt)
{
    // For field 60 with capacity 32, the 11-byte prefix "F60 Stra", one byte, "e " is followed by
    // 21 filler letters a..u.
    return ("F" + std::to_string(n + salt) + " Stra\xDF" "e " + Filler(capacity)).substr(0, capacity);
}

} // namespace SettingsSentinels

const std::vector<FieldKind>& FileSettingsLayout()
{
    // The table is built once, on first call, in a function-local static.
    static const std::vector<FieldKind> fields = [] {
        std::vector<FieldKind> f;
        for (const auto& r : SettingsSentinels::kLayout)
            for (int n = r.first; n <= r.last; ++n)
                f.push_back({n, r.kind, r.capacity});
        return f;
    }();
    return fields;
}

void SetSettingsSentinels(int salt)
{
    const auto& layout = FileSettingsLayout();
    const auto& fields = SettingsBlockFields();
    // ASSERT_EQ returns from this function on failure, so no fields are set when the two tables
    // differ in length.
    ASSERT_EQ(fields.size(), layout.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldKind& k = layout[i];
        const int n = k.number;
        TSettingValue v;
        switch (k.kind) {
        case 'i': v = SettingsSentinels::IntSentinel(n, salt); break;
        case 'b': v = SettingsSentinels::BoolSentinel(n, salt); break;
        case 'B': v = SettingsSentinels::ByteSentinel(n, salt); break;
        case 'f': v = SettingsSentinels::SingleSentinel(n, salt); break;
        case 's': v = SettingsSentinels::StringSentinel(n, k.capacity, salt); break;
        case 'I': {
            std::array<int32_t, 8> a{};
            for (int j = 0; j < 8; ++j)
                a[static_cast<size_t>(j)] = SettingsSentinels::LaneSentinel(n, j, salt);
            v = a;
            break;
        }
        case 'Y': {
            std::array<uint8_t, 8> a{};
            for (int j = 0; j < 8; ++j)
                a[static_cast<size_t>(j)] = static_cast<uint8_t>(n + salt + j);
            v = a;
            break;
        }
        // The embedded display section is skipped, with no value stored and no number check.
        case 'S': continue;
        }
        // Fields are matched by position, so a field number out of step means the program's table
        // has a different order from the format's.
        ASSERT_EQ(fields[i].Number, n);
        ApplySettingValue(fields[i], v);
    }
}

// Writes the same values as SetSettingsSentinels, except that strings take their cut, file-encoded
// form. The 'S' section writes nothing.
void AppendSentinelBytes(ByteBuilder& g, const FieldKind& k, int salt)
{
    const int n = k.number;
    switch (k.kind) {
    case 'i': g.I(SettingsSentinels::IntSentinel(n, salt)); break;
    case 'b': g.Bool(SettingsSentinels::BoolSentinel(n, salt)); break;
    case 'B': g.B(SettingsSentinels::ByteSentinel(n, salt)); break;
    case 'f': g.Single(SettingsSentinels::SingleSentinel(n, salt)); break;
    case 's': g.S(SettingsSentinels::StringSentinelInFile(n, k.capacity, salt)); break;
    case 'I':
        for (int j = 0; j < 8; ++j)
            g.I(SettingsSentinels::LaneSentinel(n, j, salt));
        break;
    case 'Y':
        for (int j = 0; j < 8; ++j)
            g.B(static_cast<uint8_t>(n + salt + j));
        break;
    default: break;
    }
}

} // namespace kv::test
