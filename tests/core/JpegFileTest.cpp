// Reading JPEG pictures: a picture written here through libjpeg comes back
// with its size and colours; anything else is refused and changes nothing.
#include "core/JpegFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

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

} // namespace
} // namespace kv::test
