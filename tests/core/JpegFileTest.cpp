// Reading JPEG pictures: a picture written here through libjpeg comes back
// with its size and colours; anything else is refused and changes nothing.
#include "core/JpegFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include <jpeglib.h>

#include "core/PixelImage.h"
#include "support/TempDir.h"

namespace kv::test {
namespace {

// A width x height picture, left half red, right half blue, at best quality.
void WriteTwoColourJpeg(const std::string& path, int width, int height)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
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
        const bool left = x < width / 2;
        row[static_cast<size_t>(x) * 3] = left ? 255 : 0;
        row[static_cast<size_t>(x) * 3 + 2] = left ? 0 : 255;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(f);
}

bool Near(TColor c, int r, int g, int b)
{
    auto close = [](int a, int want) { return a >= want - 24 && a <= want + 24; };
    return close(static_cast<int>(c & 0xFF), r) && close(static_cast<int>((c >> 8) & 0xFF), g) &&
           close(static_cast<int>((c >> 16) & 0xFF), b);
}

TEST(JpegFile, ReadsSizeAndColours)
{
    TempDir dir;
    WriteTwoColourJpeg(dir.File("SLOn.jpg"), 32, 24);
    TPixelImage image;
    ASSERT_TRUE(ReadJpegFile(dir.File("SLOn.jpg"), image));
    EXPECT_EQ(image.Width(), 32);
    EXPECT_EQ(image.Height(), 24);
    EXPECT_TRUE(Near(image.Pixel(2, 2), 255, 0, 0));
    EXPECT_TRUE(Near(image.Pixel(29, 20), 0, 0, 255));
}

TEST(JpegFile, RefusesWhatIsNoJpegPicture)
{
    TempDir dir;
    WriteTwoColourJpeg(dir.File("whole.jpg"), 16, 16);
    std::vector<char> bytes;
    {
        std::ifstream in(dir.File("whole.jpg"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(dir.File("text.jpg")) << "not a picture";
    std::ofstream(dir.File("cut.jpg"), std::ios::binary).write(bytes.data(), 20);
    for (const char* name : {"text.jpg", "cut.jpg", "missing.jpg"}) {
        TPixelImage image(3, 2);
        EXPECT_FALSE(ReadJpegFile(dir.File(name), image)) << name;
        EXPECT_EQ(image.Width(), 3) << name;
        EXPECT_EQ(image.Height(), 2) << name;
    }
}

} // namespace
} // namespace kv::test
