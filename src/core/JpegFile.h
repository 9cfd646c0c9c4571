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

// The most pixels a picture read may have (8192 x 8192): a header may
// promise far more than its few bytes hold, and the pixels are allocated
// before they are decoded.
constexpr int64_t kMaxJpegPixels = int64_t{8192} * 8192;

// Why a picture was not read.
struct TJpegRefusal {
    enum class TReason { NotReadable, TooLarge };
    TReason Reason = TReason::NotReadable;
    // The size the header gives, for TooLarge.
    int64_t Width = 0;
    int64_t Height = 0;
};

// Reads a JPEG picture through libjpeg. False, with `image` unchanged and
// the reason in `refusal` (when given), when the file can't be read, is no
// JPEG picture libjpeg understands or has more than kMaxJpegPixels pixels.
// Nothing is thrown.
bool ReadJpegFile(const std::string& fileName, TPixelImage& image, TJpegRefusal* refusal = nullptr);

// The same for a picture held in memory.
bool DecodeJpeg(const uint8_t* bytes, size_t size, TPixelImage& image, TJpegRefusal* refusal = nullptr);

} // namespace kv
