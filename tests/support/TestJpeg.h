#pragma once

#include <cstdint>
#include <string>

namespace kv::test {

// Writes a width x height JPEG picture through libjpeg at best quality: the
// left half in `left`, the right half in `right` (0xRRGGBB). False when the
// file can't be made.
bool WriteTestJpeg(const std::string& path, int width, int height, uint32_t left, uint32_t right);

} // namespace kv::test
