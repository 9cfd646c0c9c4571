// Reading JPEG pictures: a picture written here through libjpeg comes back
// with its size and colours; anything else is refused and changes nothing.
#include "core/JpegFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/PixelImage.h"
#include "core/SafeFile.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"

namespace kv::test {
namespace JpegFileTest {

// TColor keeps red in bits 0-7, green in 8-15 and blue in 16-23, as the shifts read them. Each
// channel may be off by 24 because JPEG is lossy; for example, a red of 235 still matches 255.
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
    // Builds three bad inputs: plain text, the first 20 bytes of a valid picture, and a file that
    // is never written.
    std::vector<char> bytes;
    {
        std::ifstream in(dir.File("whole.jpg"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(dir.File("text.jpg")) << "not a picture";
    std::ofstream(dir.File("cut.jpg"), std::ios::binary).write(bytes.data(), 20);
    for (const char* name : {"text.jpg", "cut.jpg", "missing.jpg"}) {
        // A 3 x 2 image before each read shows that a refused read leaves it untouched.
        TPixelImage image(3, 2);
        EXPECT_FALSE(ReadJpegFile(dir.File(name), image)) << name;
        EXPECT_EQ(image.Width(), 3) << name;
        EXPECT_EQ(image.Height(), 2) << name;
    }
}

// Left half red, right half blue, as rows for the encoder.
TJpegRowSource HalfAndHalf(int32_t width)
{
    // The row index is ignored and every row is the same: 3 bytes per pixel in RGB order. For
    // width 40, x 0..19 are red and 20..39 blue.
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
    // Lower quality gives a smaller file.
    EXPECT_LT(low.size(), high.size());
    // Out-of-range quality is clamped: -5 encodes byte for byte like the minimum, and 500 like the
    // maximum.
    EXPECT_EQ(EncodeJpeg(64, 64, -5, false, rows), low);
    EXPECT_EQ(EncodeJpeg(64, 64, 500, false, rows), high);
    EXPECT_NE(EncodeJpeg(64, 64, 100, true, rows), high) << "progressive encoding is another file";
}

TEST(JpegFile, AFailedWriteThrowsAndLeavesNoFile)
{
    TempDir dir;
    // The folder "missing" does not exist, so the write fails. The read afterwards shows no file
    // was left at that path.
    const std::string path = dir.File("missing/folder.jpg");
    EXPECT_THROW(WriteJpegFile(path, 8, 8, 100, false, HalfAndHalf(8)), EInOutError);
    // A width of 0 makes encoding itself throw, without any file involved.
    EXPECT_THROW(EncodeJpeg(0, 8, 100, false, HalfAndHalf(0)), EInOutError);
    TPixelImage image;
    EXPECT_FALSE(ReadJpegFile(path, image));
}

// A few hundred bytes whose frame header claims a huge picture: refused
// from the header alone, before the pixels are allocated (the largest
// header used to take gigabytes, or let std::bad_alloc out), and the reason
// names the size. Baseline and progressive frames alike; from a file and
// from memory.
TEST(JpegFile, PictureWithTooManyPixelsIsRefusedFromItsHeader)
{
    struct Case {
        bool progressive;
        int width, height;
    };
    // 20000 x 20000 is 400 million pixels. The last two cases only just exceed 8192 x 8192 =
    // 67,108,864: 8193 x 8192 = 67,117,056 and 65500 x 1025 = 67,137,500.
    const Case cases[] = {{false, 20000, 20000}, {false, 65500, 65500}, {true, 65500, 65500},
                          {false, 8193, 8192}, {true, 65500, 1025}};
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) +
                     (c.progressive ? " progressive" : ""));
        // A small valid picture is encoded first. Only its frame header is then rewritten, so the
        // rest of the stream stays well-formed.
        std::vector<uint8_t> bytes = EncodeJpeg(16, 8, 75, c.progressive, HalfAndHalf(16));
        // SOF0 or SOF2: marker, length, precision, height, width.
        bool patched = false;
        // The bound i + 8 < size keeps every patched byte inside the buffer. Sizes are big-endian;
        // for example, a height of 20000 = 0x4E20 is written as 0x4E, 0x20. Only the first frame
        // marker found is patched.
        for (size_t i = 0; i + 8 < bytes.size() && !patched; ++i)
            if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
                bytes[i + 5] = static_cast<uint8_t>(c.height >> 8);
                bytes[i + 6] = static_cast<uint8_t>(c.height);
                bytes[i + 7] = static_cast<uint8_t>(c.width >> 8);
                bytes[i + 8] = static_cast<uint8_t>(c.width);
                patched = true;
            }
        ASSERT_TRUE(patched);
        WriteFileBytes(dir.File("SLOn.jpg"), bytes);
        TPixelImage image(3, 2);
        TJpegRefusal refusal;
        EXPECT_FALSE(ReadJpegFile(dir.File("SLOn.jpg"), image, &refusal));
        EXPECT_EQ(refusal.Reason, TJpegRefusal::TReason::TooLarge);
        EXPECT_EQ(refusal.Width, c.width);
        EXPECT_EQ(refusal.Height, c.height);
        // The same bytes, read from memory instead of from the file, must be refused for the same
        // reason.
        TJpegRefusal fromMemory;
        EXPECT_FALSE(DecodeJpeg(bytes.data(), bytes.size(), image, &fromMemory));
        EXPECT_EQ(fromMemory.Reason, TJpegRefusal::TReason::TooLarge);
        EXPECT_EQ(image.Width(), 3);
        EXPECT_EQ(image.Height(), 2);
    }
}

TEST(JpegFile, MemoryPictureReadsAsTheFileDoes)
{
    const std::vector<uint8_t> bytes = EncodeJpeg(40, 20, 90, true, HalfAndHalf(40));
    TPixelImage image;
    ASSERT_TRUE(DecodeJpeg(bytes.data(), bytes.size(), image));
    EXPECT_EQ(image.Width(), 40);
    EXPECT_EQ(image.Height(), 20);
    EXPECT_TRUE(Near(image.Pixel(3, 10), 255, 0, 0));
    TJpegRefusal refusal;
    // Reason is preset to TooLarge, so the test can see that a failed decode overwrites it with
    // NotReadable.
    refusal.Reason = TJpegRefusal::TReason::TooLarge;
    // 30 bytes is not a whole picture. The image keeps the 40 x 20 size from the successful decode
    // above.
    EXPECT_FALSE(DecodeJpeg(bytes.data(), 30, image, &refusal));
    EXPECT_EQ(refusal.Reason, TJpegRefusal::TReason::NotReadable);
    EXPECT_EQ(image.Width(), 40);
}

// libjpeg writes the lines straight into the picture, four bytes a pixel:
// the fourth must not stay in the colours, also not in a grey picture's.
TEST(JpegFile, EveryPixelReadHoldsOnlyItsColour)
{
    // Each row is one grey level, y * 8: row 20 gives 160, row 29 gives 232 and row 0 gives black.
    const TJpegRowSource grey = [](int32_t y, uint8_t* rgb) {
        for (int32_t x = 0; x < 48; ++x)
            rgb[x * 3] = rgb[x * 3 + 1] = rgb[x * 3 + 2] = static_cast<uint8_t>(y * 8);
    };
    for (const bool progressive : {false, true}) {
        TPixelImage image;
        const std::vector<uint8_t> halves = EncodeJpeg(48, 30, 95, progressive, HalfAndHalf(48));
        ASSERT_TRUE(DecodeJpeg(halves.data(), halves.size(), image)) << progressive;
        // The top byte of every pixel must be 0 for both the colour picture and the grey one.
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 48; ++x)
                ASSERT_EQ(image.Pixel(x, y) >> 24, 0u) << x << "," << y;
        EXPECT_TRUE(Near(image.Pixel(2, 15), 255, 0, 0));
        EXPECT_TRUE(Near(image.Pixel(45, 15), 0, 0, 255));
        const std::vector<uint8_t> ramp = EncodeJpeg(48, 30, 95, progressive, grey);
        ASSERT_TRUE(DecodeJpeg(ramp.data(), ramp.size(), image)) << progressive;
        EXPECT_EQ(image.Pixel(10, 0) >> 24, 0u);
        EXPECT_TRUE(Near(image.Pixel(10, 20), 160, 160, 160));
        EXPECT_TRUE(Near(image.Pixel(10, 29), 232, 232, 232));
    }
    // The picture read is a picture like any other: drawing on it inverts.
    TPixelImage image;
    const std::vector<uint8_t> bytes = EncodeJpeg(48, 30, 95, false, HalfAndHalf(48));
    ASSERT_TRUE(DecodeJpeg(bytes.data(), bytes.size(), image));
    const TColor before = image.Pixel(5, 5);
    // In Not mode the fill inverts what is under it, so the brush colour does not show in the
    // result. Only the top byte stays 0.
    image.SetPenMode(TPenMode::Not);
    image.SetBrush(0x123456);
    image.FillRect({0, 0, 10, 10});
    EXPECT_EQ(image.Pixel(5, 5), ~before & 0x00FFFFFFu);
    // The point (20, 20) lies outside the filled rectangle and must still have a clear top byte.
    EXPECT_EQ(image.Pixel(20, 20) >> 24, 0u);
}

TEST(JpegFile, APictureCutShortIsRefused)
{
    for (const bool progressive : {false, true}) {
        std::vector<uint8_t> bytes = EncodeJpeg(256, 256, 90, progressive, HalfAndHalf(256));
        TPixelImage image(3, 2);
        // The whole picture decodes first, so the refusal below comes only from the cut.
        ASSERT_TRUE(DecodeJpeg(bytes.data(), bytes.size(), image)) << progressive;
        // Keeps two thirds of the bytes. For 256 x 256 this is 2/3 of the full encoded length.
        bytes.resize(bytes.size() * 2 / 3);
        TJpegRefusal refusal;
        // Reset to 3 x 2, so the check below shows the refused decode did not touch the image.
        image = TPixelImage(3, 2);
        EXPECT_FALSE(DecodeJpeg(bytes.data(), bytes.size(), image, &refusal)) << progressive;
        EXPECT_EQ(refusal.Reason, TJpegRefusal::TReason::NotReadable) << progressive;
        EXPECT_EQ(image.Width(), 3) << progressive;
    }
}

} // namespace JpegFileTest
} // namespace kv::test
