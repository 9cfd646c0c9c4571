// Reading a 24-megapixel photograph, as a starting-light picture is read at
// every session start: the program's ReadJpegFile (four bytes a pixel)
// against the floor of libjpeg's own decode of the same file to three-byte
// RGB lines in one buffer, in the same run. The floor's buffer is fresh
// memory taken as the program takes a picture's (2 MB pages, nothing written
// before libjpeg writes it), so both pay the same first touch of their pages.
// Both are timed by the processor time they take (the wall-clock time of a
// shared machine varies more than the work does), the runs taking turns; the
// ratio is the median of the pairs' ratios.
// Each is also run once in a fresh process of its own, for its peak memory
// against the bytes the picture itself takes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <algorithm>
#include <ctime>

#include <sys/resource.h>

#include <jpeglib.h>

#include "BenchTiming.h"
#include "ChildRun.h"
#include "core/HeapPages.h"
#include "core/JpegFile.h"
#include "core/PixelImage.h"

using namespace kv;

namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;
constexpr int kRuns = 15;
constexpr double kGoalRatio = 1.5;

// Something like a photograph: soft gradients with grain, so the
// compressed data is as busy as a camera's.
void WritePhoto(const std::string& path)
{
    uint32_t seed = 12345;
    WriteJpegFile(path, kWidth, kHeight, 92, false, [&seed](int32_t y, uint8_t* rgb) {
        for (int32_t x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = static_cast<int>(seed >> 28) - 8;
            const auto clamp = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
            rgb[x * 3] = clamp(x * 255 / kWidth + grain);
            rgb[x * 3 + 1] = clamp(y * 255 / kHeight + grain);
            rgb[x * 3 + 2] = clamp(((x / 40 + y / 40) % 2) * 120 + 60 + grain);
        }
    });
}

// libjpeg alone: the whole picture as RGB lines in one buffer, unset until
// libjpeg writes it.
size_t FloorDecode(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const size_t stride = static_cast<size_t>(info.output_width) * 3;
    const size_t size = stride * info.output_height;
    auto* pixels = static_cast<unsigned char*>(AllocateBulk(size));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    FreeBulk(pixels, size);
    return size;
}

size_t ProgramDecode(const std::string& path)
{
    TPixelImage image;
    if (!ReadJpegFile(path, image))
        return 0;
    return static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height());
}

// Processor time of fn and its wall-clock time, in milliseconds.
template <typename Fn>
std::pair<double, double> CpuAndWallMs(Fn&& fn)
{
    timespec start{}, end{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    const double wall = bench::TimeMs(fn);
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    const double cpu = static_cast<double>(end.tv_sec - start.tv_sec) * 1e3 +
                       static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e6;
    return {cpu, wall};
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double PeakMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The child's side: one decode, then its peak memory.
int RunChild(const std::string& mode, const std::string& path)
{
    const double before = PeakMegabytes();
    const size_t n = mode == "floor" ? FloorDecode(path) : ProgramDecode(path);
    std::printf("%.1f %.1f\n", PeakMegabytes() - before, static_cast<double>(n));
    return n == 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3)
        return RunChild(argv[1], argv[2]);

    const std::string path = "/tmp/kv_bench_photo_" + std::to_string(::getpid()) + ".jpg";
    WritePhoto(path);
    std::printf("Reading a JPEG photograph of %d x %d pixels (median of %d)\n", kWidth, kHeight, kRuns);
    size_t pixels = 0;
    std::vector<double> programCpu, programWall, floorCpu, floorWall, ratios;
    for (int run = 0; run < kRuns; ++run) {
        const auto [pc, pw] = CpuAndWallMs([&] { pixels = ProgramDecode(path); });
        const auto [fc, fw] = CpuAndWallMs([&] { FloorDecode(path); });
        programCpu.push_back(pc);
        programWall.push_back(pw);
        floorCpu.push_back(fc);
        floorWall.push_back(fw);
        // Pair by pair: the two of a pair ran on the machine as it was then.
        ratios.push_back(pc / fc);
    }
    if (pixels == 0) {
        std::printf("  the picture could not be read\n");
        std::remove(path.c_str());
        return 1;
    }
    const double programMs = Median(programCpu);
    const double floorMs = Median(floorCpu);
    std::printf("  %-34s %9.1f ms processor (%.1f ms wall)\n", "ReadJpegFile", programMs, Median(programWall));
    std::printf("  %-34s %9.1f ms processor (%.1f ms wall)\n", "floor: libjpeg to RGB, one buffer", floorMs,
                Median(floorWall));
    const auto [fewest, most] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("  %-34s %9.2f x (pair by pair, %.2f to %.2f; goal at most %.1f x)\n", "ratio", Median(ratios),
                *fewest, *most, kGoalRatio);

    const double pictureMb = static_cast<double>(pixels) * sizeof(TColor) / (1024.0 * 1024.0);
    const auto peak = [&](const char* mode) {
        const auto printed = bench::RunSelf("kv_bench_jpeg", mode, path);
        return printed ? std::atof(printed->c_str()) : -1.0;
    };
    const double programPeak = peak("program");
    const double floorPeak = peak("floor");
    std::printf("  %-34s %9.1f MB (the picture's pixels %.1f MB: %.2f x)\n", "peak memory, ReadJpegFile",
                programPeak, pictureMb, programPeak / pictureMb);
    std::printf("  %-34s %9.1f MB (RGB, 3 bytes a pixel)\n", "peak memory, floor", floorPeak);
    std::remove(path.c_str());
    return 0;
}
