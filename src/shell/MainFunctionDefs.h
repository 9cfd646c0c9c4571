#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

class TBBuffer;

// The configurable main-function buttons of the home screen. Entries are
// 1-based (at most 28); the last two are fixed and sit in the bottom
// corners. Function numbers 1..27 name what a click runs; 3 is a separator;
// any other number shows no label and does nothing.
//
// Data-file section: count (int32); per entry function (byte) and colour
// (int32); button size, font size (bytes); font name (string, 25 kept);
// bold, italic, underlined (bools); highlight colour (int32); row spacing (byte).

constexpr int32_t kMaxMainFunctionEntries = 28;
constexpr uint8_t kMainFunctionCount = 27;
constexpr uint8_t kMainFunctionSeparator = 3;
constexpr uint8_t kMainFunctionLanguage = 1;
constexpr uint8_t kMainFunctionHelp = 2;
constexpr int32_t kMainFunctionDefaultColor = 0x808080;
constexpr uint8_t kMainFunctionDefaultButtonSize = 25;
constexpr uint8_t kMainFunctionDefaultFontSize = 12;
constexpr size_t kMainFunctionFontNameSize = 25;
constexpr const char* kMainFunctionDefaultFontName = "MS Sans Serif";
constexpr int32_t kMainFunctionDefaultHighlightColor = 32768;
constexpr uint8_t kMainFunctionDefaultRowSpacing = 24;
constexpr size_t kMainFunctionNameSize = 64;

// The look the configuration dialog edits. The sizes come as typed: a text
// that is no whole number 0..255 leaves the stored size as it was.
struct TMainFunctionLook {
    std::string FontName;
    std::string ButtonSizeText;
    std::string FontSizeText;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int32_t HighlightColor = kMainFunctionDefaultHighlightColor;
};

// A whole number 0..255 (blanks around it allowed), else nothing.
std::optional<uint8_t> MainFunctionSizeOf(std::string_view text);

struct TMainFunctionEntry {
    uint8_t Function = 0;
    int32_t Color = kMainFunctionDefaultColor;
    bool operator==(const TMainFunctionEntry&) const = default;
};

class TMainFunctionDefs {
public:
    // Starts with the default entries and look.
    TMainFunctionDefs();

    void SetDefaults();

    int32_t Count() const { return m_count; }
    // 1-based; throw ERangeError outside 1..Count.
    uint8_t FunctionOf(int32_t entry) const;
    int32_t ColorOf(int32_t entry) const;
    // Name of function number n ("" for numbers outside 1..27).
    std::string NameOfFunction(uint8_t function) const;
    std::string NameOfEntry(int32_t entry) const { return NameOfFunction(FunctionOf(entry)); }
    // Whether one of the editable entries (1..Count-2) runs this function.
    bool IsUsed(uint8_t function) const;
    static bool IsKnownFunction(uint8_t function) { return function >= 1 && function <= kMainFunctionCount; }
    // Fills the names from the message table (start-up, language change).
    void RefreshNames();

    // Editing the entries before the two fixed ones (1..Count-2); an entry
    // outside them throws ERangeError. Insert answers false when all 28
    // entries are taken.
    bool InsertBeforeFixed(uint8_t function, int32_t color);
    void RemoveEntry(int32_t entry);
    void ExchangeEntries(int32_t a, int32_t b);
    void SetColorOf(int32_t entry, int32_t color);
    // Font, sizes, highlight styles and colour at once.
    void SetLook(const TMainFunctionLook& look);

    uint8_t ButtonSize = kMainFunctionDefaultButtonSize;
    uint8_t FontSize = kMainFunctionDefaultFontSize;
    std::string FontName = kMainFunctionDefaultFontName;
    bool HighlightBold = true;
    bool HighlightItalic = false;
    bool HighlightUnderline = false;
    int32_t HighlightColor = kMainFunctionDefaultHighlightColor;
    uint8_t RowSpacing = kMainFunctionDefaultRowSpacing;

    void SaveToBuffer(TBBuffer& b) const;
    // A count outside 0..28 throws EReadError. Fewer than two entries get
    // the fixed language and help entries appended, so the corners are never
    // empty and additions have a place before them.
    void LoadFromBuffer(TBBuffer& b);
    // Takes the configuration of a freshly loaded object; the names stay.
    void TakeConfigFrom(TMainFunctionDefs&& loaded);

private:
    int32_t m_count = 0;
    std::array<TMainFunctionEntry, kMaxMainFunctionEntries> m_entries{};
    std::array<std::string, kMainFunctionCount + 1> m_names{};
};

// The program's one configuration (made by the shell's reset, see ShellLists.h).
TMainFunctionDefs& MainFunctionDefs();

} // namespace kv
