#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv {

// JPEG quality, as libjpeg takes it.
constexpr int kMinJpegQuality = 1;
constexpr int kMaxJpegQuality = 100;

// Fills one picture row (0 at the top) as width x 3 bytes red, green, blue.
using TJpegRowSource = std::function<void(int32_t y, uint8_t* rgb)>;

// Encodes a width x height picture through libjpeg, row by row, at
// `quality` (kept within 1..100). Throws EInOutError when libjpeg refuses
// the picture (no pixels, or larger than JPEG allows).
std::vector<uint8_t> EncodeJpeg(int32_t width, int32_t height, int quality, bool progressive,
                                const TJpegRowSource& rows);

// Writes the picture crash-safely (temporary file, fsync, rename); throws
// EInOutError when the file can't be written, leaving any old one.
void WriteJpegFile(const std::string& fileName, int32_t width, int32_t height, int quality, bool progressive,
                   const TJpegRowSource& rows);

class TPixelImage;

// Reads a JPEG picture through libjpeg. False, with `image` unchanged,
// when the file can't be read or is no JPEG picture libjpeg understands.
bool ReadJpegFile(const std::string& fileName, TPixelImage& image);

} // namespace kv
