// Reading JPEG pictures: a picture written here through libjpeg comes back
// with its size and colours; anything else is refused and changes nothing.
#include "core/JpegFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "core/Errors.h"
#include "core/PixelImage.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"

namespace kv::test {
namespace {

bool Near(TColor c, int r, int g, int b)
{
    auto close = [](int a, int want) { return a >= want - 24 && a <= want + 24; };
    return close(static_cast<int>(c & 0xFF), r) && close(static_cast<int>((c >> 8) & 0xFF), g) &&
           close(static_cast<int>((c >> 16) & 0xFF), b);
}

TEST(JpegFile, ReadsSizeAndColours)
{
    TempDir dir;
    ASSERT_TRUE(WriteTestJpeg(dir.File("SLOn.jpg"), 32, 24, 0xFF0000, 0x0000FF));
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
    ASSERT_TRUE(WriteTestJpeg(dir.File("whole.jpg"), 16, 16, 0xFF0000, 0x0000FF));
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

// Left half red, right half blue, as rows for the encoder.
TJpegRowSource HalfAndHalf(int32_t width)
{
    return [width](int32_t, uint8_t* rgb) {
        for (int32_t x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            rgb[x * 3] = left ? 255 : 0;
            rgb[x * 3 + 1] = 0;
            rgb[x * 3 + 2] = left ? 0 : 255;
        }
    };
}

TEST(JpegFile, WrittenPictureReadsBackWithSizeAndColours)
{
    TempDir dir;
    const std::string path = dir.File("layout 1.5.jpg");
    WriteJpegFile(path, 40, 20, 90, false, HalfAndHalf(40));
    TPixelImage image;
    ASSERT_TRUE(ReadJpegFile(path, image));
    EXPECT_EQ(image.Width(), 40);
    EXPECT_EQ(image.Height(), 20);
    EXPECT_TRUE(Near(image.Pixel(3, 10), 255, 0, 0));
    EXPECT_TRUE(Near(image.Pixel(36, 10), 0, 0, 255));
}

TEST(JpegFile, QualityIsKeptWithinItsRange)
{
    const auto rows = HalfAndHalf(64);
    const auto low = EncodeJpeg(64, 64, kMinJpegQuality, false, rows);
    const auto high = EncodeJpeg(64, 64, kMaxJpegQuality, false, rows);
    EXPECT_LT(low.size(), high.size());
    EXPECT_EQ(EncodeJpeg(64, 64, -5, false, rows), low);
    EXPECT_EQ(EncodeJpeg(64, 64, 500, false, rows), high);
    EXPECT_NE(EncodeJpeg(64, 64, 100, true, rows), high) << "progressive encoding is another file";
}

TEST(JpegFile, AFailedWriteThrowsAndLeavesNoFile)
{
    TempDir dir;
    const std::string path = dir.File("missing/folder.jpg");
    EXPECT_THROW(WriteJpegFile(path, 8, 8, 100, false, HalfAndHalf(8)), EInOutError);
    EXPECT_THROW(EncodeJpeg(0, 8, 100, false, HalfAndHalf(0)), EInOutError);
    TPixelImage image;
    EXPECT_FALSE(ReadJpegFile(path, image));
}

} // namespace
} // namespace kv::test
