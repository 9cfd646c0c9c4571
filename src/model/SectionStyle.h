#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv {

class TBBuffer;

constexpr int kMaxConfigs = 8;
constexpr size_t kConfigNameLength = 20;
constexpr size_t kStyleMoreTextLength = 20;
constexpr size_t kStyleFontNameLength = 25;
constexpr int kSlotColorCount = 8;
constexpr int kOldSlotColorCount = 4;

// How a piece or curb kind is filled and labelled in one display
// configuration. Record: Active, Polygon (bool), NormalColor,
// UnavailableColor, PolygonNormalColor, PolygonUnavailableColor (4 x int32),
// BrushStyle (byte), UseName, UseSystemName (bool), MoreText (string, 20),
// AnnotationBrushColor, AnnotationFontColor (2 x int32), FontHeight (byte),
// FontName (string, 25), Bold, Italic, Underline (3 x bool). The older
// layout has one more bool between UseName and UseSystemName.
class TSectionStyle {
public:
    bool Active = true;
    bool Polygon = true;
    int32_t NormalColor = 0;
    int32_t UnavailableColor = 0;
    int32_t PolygonNormalColor = 0;
    int32_t PolygonUnavailableColor = 0;
    uint8_t BrushStyle = 0;
    bool UseName = true;
    bool UseSystemName = false;
    std::string MoreText;
    int32_t AnnotationBrushColor = 0;
    int32_t AnnotationFontColor = 0;
    uint8_t FontHeight = 4;
    std::string FontName = "Arial";
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    // The defaults a new section kind gets, and those of a new curb kind.
    static TSectionStyle SectionDefault();
    static TSectionStyle CurbDefault();

    void Assign(const TSectionStyle& source) { *this = source; }
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    void LoadFromBufferOld(TBBuffer& b);

    bool operator==(const TSectionStyle&) const = default;
};

// One display configuration. Record: Name (string, 20), SlotColors
// (8 x int32; the older layout 4), LineWidth (byte), the seven colours in
// field order (7 x int32), FenceWidth (byte).
class TTEStyle {
public:
    std::string Name;
    uint8_t LineWidth = 0;
    int32_t SelectedColor = 0;
    int32_t SelectedUnavailableColor = 0;
    int32_t NormalColor = 0;
    int32_t UnavailableColor = 0;
    int32_t CurbColor = 0;
    int32_t CurbUnavailableColor = 0;
    int32_t FenceColor = 0;
    uint8_t FenceWidth = 0;
    std::array<int32_t, kSlotColorCount> SlotColors{};

    const std::string& GetName() const { return Name; }
    void SaveToBuffer(TBBuffer& b) const;
    void LoadFromBuffer(TBBuffer& b);
    void LoadFromBufferOld(TBBuffer& b);

    bool operator==(const TTEStyle&) const = default;
};

// Whoever holds the per-configuration styles of the kinds (the catalogue of
// track systems) follows the configuration list through this.
class IStyleRipple {
public:
    virtual ~IStyleRipple() = default;
    virtual void AddSectionStyles() = 0;
    virtual void DeleteSectionStyles(int n) = 0;
    virtual void CopySectionStyles(int dest, int source) = 0;
};

// The display configurations, 1-based, at most 8. Style n of every kind
// belongs to configuration n, so every change here ripples into the kinds.
class TTEStyles {
public:
    explicit TTEStyles(IStyleRipple* ripple = nullptr) : m_ripple(ripple) {}

    void SetRipple(IStyleRipple* ripple) { m_ripple = ripple; }

    int GetCount() const { return static_cast<int>(m_styles.size()); }
    // Configuration n (1-based); ERangeError outside 1..count.
    TTEStyle& Get(int n);
    const TTEStyle& Get(int n) const;

    // Refused with a message (and false) when 8 exist or the name is empty.
    bool Add(const std::string& name);
    bool AddDefault();
    // Configuration n renamed, cut to what the record holds; an empty name
    // is refused with a message (and false), and n outside 1..count changes
    // nothing.
    bool Rename(int n, const std::string& name);
    void Delete(int n);
    void CopyStyle(int dest, int source);
    void GetNames(std::vector<std::string>& lines) const;
    // Empties the list without touching the kinds' styles, as before a data
    // file is read.
    void Clear() { m_styles.clear(); }

    void SaveToBuffer(TBBuffer& b) const;
    // Reads into a fresh list and takes its place only when the whole list
    // was read; the kinds' styles are not touched.
    void LoadFromBuffer(TBBuffer& b);
    void LoadFromBufferOld(TBBuffer& b);

private:
    void Load(TBBuffer& b, bool old);

    std::vector<TTEStyle> m_styles;
    IStyleRipple* m_ripple;
};

// The program's one configuration list (made by the model's reset, which
// lets it ripple into the catalogue; see ModelLists.h).
TTEStyles& TEStyles();

} // namespace kv
