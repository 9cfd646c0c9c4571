#pragma once

#include <string>
#include <string_view>

namespace kv {

// Text is UTF-8 inside the program and Windows-1252 in every file.

// UTF-8 to Windows-1252 bytes; a character the code page cannot hold
// becomes "?", and so does each byte of a malformed UTF-8 sequence
// (overlong forms and surrogates included).
std::string ToWin1252(std::string_view utf8);

// Windows-1252 bytes to UTF-8. The five unassigned bytes (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the C1 controls of the same value, so every byte
// survives a round trip.
std::string FromWin1252(std::string_view bytes);

// Number of Windows-1252 characters the UTF-8 text stands for.
size_t Win1252Length(std::string_view utf8);

// Cuts UTF-8 text to at most `capacity` Windows-1252 characters (a
// fixed-size text field keeps at most its capacity).
std::string CutToCapacity(std::string_view utf8, size_t capacity);

// Replaces what Windows-1252 cannot hold by "?", so what is saved is what
// was shown.
std::string LimitToWin1252(std::string_view utf8);

// Whether Windows-1252 holds every character of the text, so that it is
// stored as it is shown.
bool FitsWin1252(std::string_view utf8);

// Control characters: C0 (tab, CR, LF, NUL, ...), DEL and C1. Stored texts
// keep them; a name typed by the user is refused with them, and a name made
// into a file name loses them.
bool HasControlCharacters(std::string_view utf8);
std::string RemoveControlCharacters(std::string_view utf8);

// Orders two UTF-8 texts by their Windows-1252 bytes (<0, 0, >0), the order
// of every sort whose result becomes a stored position.
int CompareWin1252(std::string_view a, std::string_view b);

} // namespace kv
