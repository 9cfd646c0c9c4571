#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Canvas.h"

// Text labels on a track's layout: entries 1..Count, at most
// kMaxAnnotations. Stored: Count byte, then per entry Text string(20),
// BrushColor int32, FontColor int32, FontSize byte, FontName string(25),
// Bold, Italic, Underline bool, X, Y int32.

namespace kv {

class TBBuffer;

constexpr int kMaxAnnotations = 20;
constexpr size_t kAnnotationTextCapacity = 20;
constexpr size_t kAnnotationFontNameCapacity = 25;
constexpr int kMinAnnotationFontSize = 1;
constexpr int kMaxAnnotationFontSize = 250;
constexpr uint8_t kDefaultAnnotationFontSize = 15;

// The font size of an annotation for a typed one: a whole number from 1 to
// 250 is taken, anything else (or none) gives the default.
uint8_t AnnotationFontSizeOf(std::optional<int64_t> typed);

class TTrackAnnotation {
public:
    std::string Text;
    TColor BrushColor = 0xFFFFFF;
    TColor FontColor = 0;
    uint8_t FontSize = 15;
    std::string FontName = "Arial";
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int32_t X = 0;
    int32_t Y = 0;

    void Assign(const TTrackAnnotation& source) { *this = source; }
    bool Equals(const TTrackAnnotation& other) const { return *this == other; }
    bool operator==(const TTrackAnnotation&) const = default;

    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
};

class TTrackAnnotations {
public:
    void Init() { m_items.clear(); }
    int Count() const { return static_cast<int>(m_items.size()); }
    // Entry 1..Count(); ERangeError outside.
    TTrackAnnotation& Items(int i);
    const TTrackAnnotation& Items(int i) const;

    // Nothing when 20 entries exist; texts are cut to their capacity.
    void Add(const std::string& fontName, const std::string& text, uint8_t fontSize, bool bold, bool italic,
             bool underline, TColor brushColor, TColor fontColor, int32_t x, int32_t y);
    void Delete(int i);
    void Clear() { m_items.clear(); }
    void Assign(const TTrackAnnotations& source) { m_items = source.m_items; }
    bool Equals(const TTrackAnnotations& other) const { return *this == other; }
    bool operator==(const TTrackAnnotations&) const = default;

    void SaveToBuffer(TBBuffer& b) const;
    // Refuses (EReadError) a count above 20, leaving the list as it was.
    void LoadFromBuffer(TBBuffer& b);

private:
    std::vector<TTrackAnnotation> m_items;
};

} // namespace kv
