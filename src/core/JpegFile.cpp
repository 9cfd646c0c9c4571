#include "core/JpegFile.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/PixelImage.h"
#include "core/SafeFile.h"

namespace kv {

namespace {

// libjpeg's own error handler ends the process; this one jumps back.
struct TJpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf back;
};

void JumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TJpegError*>(info->err)->back, 1);
}

void NoMessage(j_common_ptr) {}

// Where the bytes (or a scan's data, at a marker) end before the picture
// does, libjpeg paints the rest grey and only warns: a picture cut short is
// damaged and refused at once, rather than after painting millions of
// missing pixels.
void RefuseCutShort(j_common_ptr info, int level)
{
    const int code = info->err->msg_code;
    if (level >= 0 || (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER) || !info->is_decompressor)
        return;
    const auto* picture = reinterpret_cast<j_decompress_ptr>(info);
    if (picture->output_scanline < picture->output_height)
        JumpBack(info);
}

struct TDecoded {
    int width = 0;
    int height = 0;
    TPixelBuffer pixels;
    bool tooLarge = false;
    int64_t headerWidth = 0;
    int64_t headerHeight = 0;
};

// Where the compressed bytes come from: a file or memory.
struct TJpegSource {
    std::FILE* file = nullptr;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
};

// libjpeg's own working memory (a progressive picture keeps all its
// coefficients) stays within this.
constexpr long kMaxJpegWorkingMemory = 512L * 1024 * 1024;

// A pixel's colour without the byte libjpeg pads it with.
constexpr TColor kPixelColorMask = 0x00FFFFFF;

// No object with a destructor lives in this frame across the jump: the
// pixels go to `out`, which belongs to the caller. Allocating them may throw,
// but only between the jumps' reach, and then libjpeg is cleaned up first.
bool Decode(const TJpegSource* source, TDecoded* out)
{
    jpeg_decompress_struct info{};
    TJpegError error{};
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = JumpBack;
    error.mgr.output_message = NoMessage;
    error.mgr.emit_message = RefuseCutShort;
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxJpegWorkingMemory;
    if (source->file)
        jpeg_stdio_src(&info, source->file);
    else
        jpeg_mem_src(&info, source->bytes, static_cast<unsigned long>(source->size));
    jpeg_read_header(&info, TRUE);
    // The header alone decides: nothing of the picture's size is allocated
    // yet (libjpeg allocates it in jpeg_start_decompress).
    out->headerWidth = info.image_width;
    out->headerHeight = info.image_height;
    if (out->headerWidth * out->headerHeight > kMaxJpegPixels) {
        out->tooLarge = true;
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg writes each line straight into the picture's own pixels, four
    // bytes a pixel laid out as a TColor is in memory; only the fourth byte,
    // which libjpeg fills, is cleared afterwards.
    info.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_RGBX : JCS_EXT_XBGR;
    jpeg_start_decompress(&info);
    const auto width = static_cast<size_t>(info.output_width);
    const auto height = static_cast<size_t>(info.output_height);
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    // Reserved, not filled: a header may promise far more lines than its
    // bytes hold, and such a picture is refused at its first missing line
    // without the whole picture ever being touched. Growing within the
    // reserve never allocates, so nothing can throw across the jump, and
    // leaves the new line unset: libjpeg writes every byte of it.
    try {
        out->pixels.reserve(width * height);
    } catch (const std::bad_alloc&) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        const size_t line = out->pixels.size();
        out->pixels.resize(line + width);
        TColor* const pixels = out->pixels.data() + line;
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels);
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        for (size_t x = 0; x < width; ++x)
            pixels[x] &= kPixelColorMask;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool Refuse(TJpegRefusal* refusal, const TDecoded& decoded)
{
    if (refusal) {
        refusal->Reason = decoded.tooLarge ? TJpegRefusal::TReason::TooLarge : TJpegRefusal::TReason::NotReadable;
        refusal->Width = decoded.headerWidth;
        refusal->Height = decoded.headerHeight;
    }
    return false;
}

bool DecodeInto(const TJpegSource& source, TPixelImage& image, TJpegRefusal* refusal)
{
    TDecoded decoded;
    try {
        if (!Decode(&source, &decoded) || decoded.width <= 0 || decoded.height <= 0)
            return Refuse(refusal, decoded);
        image = TPixelImage(decoded.width, decoded.height, std::move(decoded.pixels));
    } catch (const std::bad_alloc&) {
        decoded.tooLarge = false;
        return Refuse(refusal, decoded);
    }
    return true;
}

struct TEncoded {
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
};

// As Decode: nothing with a destructor across the jump. libjpeg's memory
// destination allocates the output with malloc; the caller frees it.
bool Encode(int32_t width, int32_t height, int quality, bool progressive, const TJpegRowSource* rows,
            uint8_t* row, TEncoded* out)
{
    jpeg_compress_struct info{};
    TJpegError error{};
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = JumpBack;
    error.mgr.output_message = NoMessage;
    if (setjmp(error.back)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out->bytes, &out->size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    JSAMPROW rowPointer = row;
    while (info.next_scanline < info.image_height) {
        (*rows)(static_cast<int32_t>(info.next_scanline), row);
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::vector<uint8_t> EncodeJpeg(int32_t width, int32_t height, int quality, bool progressive,
                                const TJpegRowSource& rows)
{
    if (width <= 0 || height <= 0)
        throw EInOutError("A JPEG picture needs pixels");
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    TEncoded encoded;
    const bool ok = Encode(width, height, std::clamp(quality, kMinJpegQuality, kMaxJpegQuality), progressive,
                           &rows, row.data(), &encoded);
    std::vector<uint8_t> bytes;
    if (ok && encoded.bytes)
        bytes.assign(encoded.bytes, encoded.bytes + encoded.size);
    std::free(encoded.bytes);
    if (!ok)
        throw EInOutError("The picture can't be encoded as JPEG");
    return bytes;
}

void WriteJpegFile(const std::string& fileName, int32_t width, int32_t height, int quality, bool progressive,
                   const TJpegRowSource& rows)
{
    WriteFileBytes(fileName, EncodeJpeg(width, height, quality, progressive, rows));
}

bool ReadJpegFile(const std::string& fileName, TPixelImage& image, TJpegRefusal* refusal)
{
    TJpegSource source;
    source.file = std::fopen(fileName.c_str(), "rb");
    if (!source.file)
        return Refuse(refusal, {});
    const bool ok = DecodeInto(source, image, refusal);
    std::fclose(source.file);
    return ok;
}

bool DecodeJpeg(const uint8_t* bytes, size_t size, TPixelImage& image, TJpegRefusal* refusal)
{
    TJpegSource source;
    source.bytes = bytes;
    source.size = size;
    return DecodeInto(source, image, refusal);
}

} // namespace kv
