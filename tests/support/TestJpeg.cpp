/*
 * Writes a two-colour JPEG through libjpeg's compressor. A single row is built, with the left half
 * in one colour and the right half in the other, and that row is written for every scanline.
 */
#include "support/TestJpeg.h"

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace kv::test {

bool WriteTestJpeg(const std::string& path, int width, int height, uint32_t left, uint32_t right)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        // Columns below width / 2 take `left`: for width 5, columns 0 and 1 are left and columns 2
        // to 4 are right.
        const uint32_t rgb = x < width / 2 ? left : right;
        // c = 0, 1, 2 shifts by 16, 8 and 0 bits, taking the red, green and blue bytes of 0xRRGGBB
        // in turn.
        for (int c = 0; c < 3; ++c)
            row[static_cast<size_t>(x) * 3 + static_cast<size_t>(c)] = static_cast<JSAMPLE>(rgb >> (16 - 8 * c));
    }
    // The same row buffer is handed over until next_scanline reaches the height, which gives
    // identical rows.
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(f) == 0;
}

} // namespace kv::test
