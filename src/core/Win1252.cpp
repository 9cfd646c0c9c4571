#include "core/Win1252.h"

#include <cstdint>

namespace kv {

namespace {

// Unicode code points of bytes 0x80..0x9F; the rest map to themselves.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t ByteToCodePoint(unsigned char b)
{
    return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : b;
}

int CodePointToByte(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return 0x80 + i;
    return -1;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 character at `i`, advancing it; -1 for a malformed one:
// a stray or missing continuation byte, an overlong form ("\xC0\xAF" for
// "/"), a surrogate or a value beyond U+10FFFF. A malformed character takes
// one byte, so what follows is read afresh.
long DecodeUtf8(std::string_view s, size_t& i)
{
    constexpr long kMinOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    const auto b0 = static_cast<unsigned char>(s[i]);
    size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return -1;
    }
    long cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < kMinOfLength[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++i;
        return -1;
    }
    i += len;
    return cp;
}

// C0 controls, DEL and the C1 controls; a malformed character is none.
bool IsControl(long cp)
{
    return (cp >= 0 && cp < 0x20) || (cp >= 0x7F && cp < 0xA0);
}

// Calls fn(code point or -1, the character's bytes) until it returns false.
template <typename Fn>
void ForEachCodePoint(std::string_view utf8, Fn fn)
{
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t start = i;
        const long cp = DecodeUtf8(utf8, i);
        if (!fn(cp, utf8.substr(start, i - start)))
            return;
    }
}

// Calls fn(Windows-1252 byte or -1, the character's bytes) until it returns false.
template <typename Fn>
void ForEachChar(std::string_view utf8, Fn fn)
{
    ForEachCodePoint(utf8, [&](long cp, std::string_view ch) {
        return fn(cp < 0 ? -1 : CodePointToByte(static_cast<char32_t>(cp)), ch);
    });
}

} // namespace

std::string ToWin1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    ForEachChar(utf8, [&](int b, std::string_view) {
        out += b < 0 ? '?' : static_cast<char>(b);
        return true;
    });
    return out;
}

std::string FromWin1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes)
        AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

size_t Win1252Length(std::string_view utf8)
{
    size_t n = 0;
    ForEachChar(utf8, [&](int, std::string_view) {
        ++n;
        return true;
    });
    return n;
}

std::string CutToCapacity(std::string_view utf8, size_t capacity)
{
    std::string out;
    size_t n = 0;
    ForEachChar(utf8, [&](int, std::string_view ch) {
        if (n == capacity)
            return false;
        out += ch;
        ++n;
        return true;
    });
    return out;
}

std::string LimitToWin1252(std::string_view utf8)
{
    std::string out;
    ForEachChar(utf8, [&](int b, std::string_view ch) {
        if (b < 0)
            out += '?';
        else
            out += ch;
        return true;
    });
    return out;
}

int CompareWin1252(std::string_view a, std::string_view b)
{
    const std::string ba = ToWin1252(a);
    const std::string bb = ToWin1252(b);
    const size_t n = ba.size() < bb.size() ? ba.size() : bb.size();
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(ba[i]);
        const auto y = static_cast<unsigned char>(bb[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return ba.size() < bb.size() ? -1 : ba.size() > bb.size() ? 1 : 0;
}

bool HasControlCharacters(std::string_view utf8)
{
    bool found = false;
    ForEachCodePoint(utf8, [&](long cp, std::string_view) {
        found = IsControl(cp);
        return !found;
    });
    return found;
}

std::string RemoveControlCharacters(std::string_view utf8)
{
    std::string out;
    ForEachCodePoint(utf8, [&](long cp, std::string_view ch) {
        if (!IsControl(cp))
            out += ch;
        return true;
    });
    return out;
}

bool FitsWin1252(std::string_view utf8)
{
    // The five unassigned bytes come back as their C1 controls, so the
    // round trip is exact for everything the code page holds.
    return FromWin1252(ToWin1252(utf8)) == utf8;
}

} // namespace kv
