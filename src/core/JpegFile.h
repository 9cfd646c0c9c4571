#pragma once

#include <string>

namespace kv {

class TPixelImage;

// Reads a JPEG picture through libjpeg. False, with `image` unchanged,
// when the file can't be read or is no JPEG picture libjpeg understands.
bool ReadJpegFile(const std::string& fileName, TPixelImage& image);

} // namespace kv
