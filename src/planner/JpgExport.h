#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The picture size, aspect ratio and file name of a layout's JPG export
// (the single export and the batch export of track libraries).

namespace kv {

// The size a fresh dialog shows, and what a too small or unreadable size becomes.
constexpr int32_t kDefaultImageWidth = 400;
constexpr int32_t kDefaultImageHeight = 200;
// A side of this many pixels or fewer is too small.
constexpr int32_t kTooSmallImageSide = 10;
// The largest side the export writes.
constexpr int32_t kMaxImageSide = 10000;
// The largest number a size edit takes as typed.
constexpr int32_t kMaxTypedImageSide = 100000;
constexpr int kDefaultImageQuality = 100;

// The choices of the aspect-ratio group, width : height.
enum TAspectRatio : int {
    AspectFree = 0,
    Aspect1to1 = 1,
    Aspect2to1 = 2,
    Aspect3to2 = 3,
    Aspect4to3 = 4,
    Aspect3to4 = 5,
    Aspect2to3 = 6,
    Aspect1to2 = 7,
};
constexpr int kAspectRatioCount = 8;

// What a picture export is asked for.
struct TJpgOptions {
    int32_t Width = kDefaultImageWidth;
    int32_t Height = kDefaultImageHeight;
    int Quality = kDefaultImageQuality;
    bool Progressive = false;
};

// A size edit's text as a whole number 0..100000; `fallback` for any other text.
int32_t ReadImageSide(std::string_view text, int32_t fallback);
// The height that follows a typed width, and the width that follows a
// typed height, for the ratio; "free" keeps the other side. Integer
// division, as the ratios are given.
int32_t HeightForWidth(int aspect, int32_t width, int32_t height);
int32_t WidthForHeight(int aspect, int32_t height, int32_t width);
// A newly chosen ratio: 1:1 to 4:3 keep the width, 3:4 to 1:2 the height.
void ApplyAspectRatio(int aspect, int32_t& width, int32_t& height);
// A side of 10 pixels or fewer.
bool ImageSizeTooSmall(int32_t width, int32_t height);

// The picture's file name for a track: the whole name (a dot inside it
// stays), control characters removed, slashes made "_", then ".jpg".
// "" when the name leaves nothing a file can be called.
std::string TrackJpgFileName(std::string_view trackName);

} // namespace kv
