// Feeds arbitrary bytes to the JPEG reader (the starting-light pictures).
// It never throws; a refused picture leaves the image as it was, an
// accepted one has pixels and no more than the reader's cap.
#include <cstdint>

#include "FuzzSupport.h"
#include "core/JpegFile.h"
#include "core/PixelImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kv::TPixelImage image(3, 2);
    kv::TJpegRefusal refusal;
    if (!kv::DecodeJpeg(data, size, image, &refusal)) {
        if (image.Width() != 3 || image.Height() != 2)
            kv::fuzz::Fail();  // a refusal changed the image
        if (refusal.Reason == kv::TJpegRefusal::TReason::TooLarge &&
            refusal.Width * refusal.Height <= kv::kMaxJpegPixels)
            kv::fuzz::Fail();  // refused as too large within the cap
        return 0;
    }
    if (image.Width() <= 0 || image.Height() <= 0 ||
        int64_t{image.Width()} * image.Height() > kv::kMaxJpegPixels)
        kv::fuzz::Fail();
    return 0;
}
