/*
 * Keeps the home screen's list of main-function buttons: up to 28 entries of a function number and
 * a colour, the last two fixed, plus one shared look. SetDefaults and LoadFromBuffer fill the
 * entries, and RefreshNames fills the display names from the message table. The editing methods
 * work only on entries before the fixed pair, so those two always stay last. SaveToBuffer and
 * LoadFromBuffer write and read the fields in the same order.
 */
#include "shell/MainFunctionDefs.h"

#include <charconv>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/Numbers.h"
#include "core/Win1252.h"

namespace kv {

namespace {

// Ten default entries. The last two are kMainFunctionLanguage and kMainFunctionHelp, the fixed
// pair.
constexpr std::array<uint8_t, 10> kDefaultFunctions{5, 6, 3, 8, 3, 21, 23, 25, 1, 2};

// How a function number finds its display name: a message-table lookup, or a literal text.
struct FunctionName {
    const char* group;  // nullptr: `key` is the name itself
    const char* key;
};

// Index = function number.
constexpr std::array<FunctionName, kMainFunctionCount + 1> kFunctionNames{{
    {nullptr, ""},
    {nullptr, "Language / Sprache"},
    {"ChampionshipsDlg", "Help"},
    {nullptr, "----------------"},
    {"LapTableSaveDlg", "Save"},
    {"Main", "GeneralOptions"},
    {"Main", "TimingOptions"},
    {"Main", "Quit"},
    {"Main", "TrackEditor"},
    {"Main", "TrackSystems"},
    {"Main", "Cars"},
    {"Main", "CarTypes"},
    {"Main", "Drivers"},
    {"Main", "Magnets"},
    {"Main", "TrimWeights"},
    {"Main", "Voltages"},
    {"FastLapsDlg", "Tyres"},
    {"Main", "Controllers"},
    {"Main", "GearRatios"},
    {"Main", "SpareParts"},
    {"FastLapsDlg", "Practice"},
    {"ChampionshipsDlg", "SimpleRace"},
    {"ChampionshipsDlg", "EliminationRace"},
    {"ChampionshipsDlg", "Clubrace"},
    {"ChampionshipsDlg", "Caption"},
    {"EditTrackDlg", "FastestLaps"},
    {"EditTrackDlg", "Results"},
    {"EditTrackDlg", "LapTables"},
}};

// ERangeError unless 1 <= entry <= last.
void CheckEntry(int32_t entry, int32_t last)
{
    if (entry < 1 || entry > last)
        throw ERangeError("main-function entry " + std::to_string(entry));
}

} // namespace

TMainFunctionDefs::TMainFunctionDefs()
{
    // SetDefaults runs first so the entries and look are set. Only the literal names are filled
    // here. Message-table names stay empty until RefreshNames.
    SetDefaults();
    for (uint8_t n = 1; n <= kMainFunctionCount; ++n)
        if (!kFunctionNames[n].group)
            m_names[n] = kFunctionNames[n].key;
}

void TMainFunctionDefs::SetDefaults()
{
    // Clears every slot, so entries past the defaults are all zero.
    m_entries = {};
    m_count = static_cast<int32_t>(kDefaultFunctions.size());
    for (size_t i = 0; i < kDefaultFunctions.size(); ++i)
        m_entries[i] = {kDefaultFunctions[i], kMainFunctionDefaultColor};
    ButtonSize = kMainFunctionDefaultButtonSize;
    FontSize = kMainFunctionDefaultFontSize;
    FontName = kMainFunctionDefaultFontName;
    HighlightBold = true;
    HighlightItalic = false;
    HighlightUnderline = false;
    HighlightColor = kMainFunctionDefaultHighlightColor;
    RowSpacing = kMainFunctionDefaultRowSpacing;
}

uint8_t TMainFunctionDefs::FunctionOf(int32_t entry) const
{
    CheckEntry(entry, m_count);
    return m_entries[static_cast<size_t>(entry - 1)].Function;
}

int32_t TMainFunctionDefs::ColorOf(int32_t entry) const
{
    CheckEntry(entry, m_count);
    return m_entries[static_cast<size_t>(entry - 1)].Color;
}

std::string TMainFunctionDefs::NameOfFunction(uint8_t function) const
{
    // Numbers outside 1 to 27 give "", which keeps the lookup inside m_names.
    return IsKnownFunction(function) ? m_names[function] : std::string();
}

bool TMainFunctionDefs::IsUsed(uint8_t function) const
{
    // Only the editable entries are searched. With 10 entries, indices 0 to 7 are checked and the
    // fixed pair is ignored.
    for (int32_t i = 0; i < m_count - 2; ++i)
        if (m_entries[static_cast<size_t>(i)].Function == function)
            return true;
    return false;
}

void TMainFunctionDefs::RefreshNames()
{
    for (uint8_t n = 1; n <= kMainFunctionCount; ++n) {
        const auto& f = kFunctionNames[n];
        // Message-table names are cut to 64 characters. Literal keys are used as they are.
        m_names[n] = f.group ? CutToCapacity(GMA().GetMessage(f.group, f.key), kMainFunctionNameSize) : f.key;
    }
}

void TMainFunctionDefs::SaveToBuffer(TBBuffer& b) const
{
    // The count comes first, then one function byte and one colour per entry, matching
    // LoadFromBuffer.
    b.WriteInteger(m_count);
    for (int32_t i = 0; i < m_count; ++i) {
        b.WriteByte(m_entries[static_cast<size_t>(i)].Function);
        b.WriteInteger(m_entries[static_cast<size_t>(i)].Color);
    }
    b.WriteByte(ButtonSize);
    b.WriteByte(FontSize);
    b.WriteString(FontName, kMainFunctionFontNameSize);
    b.WriteBoolean(HighlightBold);
    b.WriteBoolean(HighlightItalic);
    b.WriteBoolean(HighlightUnderline);
    b.WriteInteger(HighlightColor);
    b.WriteByte(RowSpacing);
}

void TMainFunctionDefs::LoadFromBuffer(TBBuffer& b)
{
    // Everything is read into a separate object, so a read that throws partway leaves this object
    // unchanged.
    TMainFunctionDefs read;
    read.m_count = b.ReadInteger();
    if (read.m_count < 0 || read.m_count > kMaxMainFunctionEntries)
        throw EReadError("main functions: count " + std::to_string(read.m_count) + " outside 0.." +
                         std::to_string(kMaxMainFunctionEntries));
    read.m_entries = {};
    for (int32_t i = 0; i < read.m_count; ++i) {
        auto& e = read.m_entries[static_cast<size_t>(i)];
        e.Function = b.ReadByte();
        e.Color = b.ReadInteger();
    }
    read.ButtonSize = b.ReadByte();
    read.FontSize = b.ReadByte();
    read.FontName = b.ReadString(kMainFunctionFontNameSize);
    read.HighlightBold = b.ReadBoolean();
    read.HighlightItalic = b.ReadBoolean();
    read.HighlightUnderline = b.ReadBoolean();
    read.HighlightColor = b.ReadInteger();
    read.RowSpacing = b.ReadByte();
    // A file with 0 or 1 entries gets language and help appended. One stored entry X becomes X,
    // language, help, with a count of 3.
    if (read.m_count < 2) {
        read.m_entries[static_cast<size_t>(read.m_count++)] = {kMainFunctionLanguage, kMainFunctionDefaultColor};
        read.m_entries[static_cast<size_t>(read.m_count++)] = {kMainFunctionHelp, kMainFunctionDefaultColor};
    }
    // Names are not in the file, so the current ones carry over.
    read.m_names = m_names;
    *this = std::move(read);
}

void TMainFunctionDefs::TakeConfigFrom(TMainFunctionDefs&& loaded)
{
    // The names are saved before the move and put back after it.
    auto names = std::move(m_names);
    *this = std::move(loaded);
    m_names = std::move(names);
}

bool TMainFunctionDefs::InsertBeforeFixed(uint8_t function, int32_t color)
{
    // Refused when the list is full or there is no fixed pair to insert before.
    if (m_count >= kMaxMainFunctionEntries || m_count < 2)
        return false;
    // The new entry goes just before the fixed pair. With 10 entries it lands at index 8, the pair
    // moves to 9 and 10, and the count becomes 11.
    const auto at = static_cast<size_t>(m_count - 2);
    for (size_t k = static_cast<size_t>(m_count); k > at; --k)
        m_entries[k] = m_entries[k - 1];
    m_entries[at] = {function, color};
    ++m_count;
    return true;
}

void TMainFunctionDefs::RemoveEntry(int32_t entry)
{
    CheckEntry(entry, m_count - 2);
    // Later entries, including the fixed pair, move down one slot. The freed last slot is then
    // cleared.
    for (auto k = static_cast<size_t>(entry - 1); k + 1 < static_cast<size_t>(m_count); ++k)
        m_entries[k] = m_entries[k + 1];
    m_entries[static_cast<size_t>(m_count - 1)] = {};
    --m_count;
}

void TMainFunctionDefs::ExchangeEntries(int32_t a, int32_t b)
{
    CheckEntry(a, m_count - 2);
    CheckEntry(b, m_count - 2);
    std::swap(m_entries[static_cast<size_t>(a - 1)], m_entries[static_cast<size_t>(b - 1)]);
}

void TMainFunctionDefs::SetColorOf(int32_t entry, int32_t color)
{
    CheckEntry(entry, m_count - 2);
    m_entries[static_cast<size_t>(entry - 1)].Color = color;
}

std::optional<uint8_t> MainFunctionSizeOf(std::string_view text)
{
    // Blanks around the number are removed first. The whole remaining text must then parse: "12"
    // gives 12, while "12a", "300" and "-1" give nothing.
    text = WithoutBlanks(text);
    if (text.empty())
        return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 255)
        return std::nullopt;
    return static_cast<uint8_t>(value);
}

void TMainFunctionDefs::SetLook(const TMainFunctionLook& look)
{
    // The font name is always taken. Each size changes only when its text parses.
    FontName = look.FontName;
    if (const auto size = MainFunctionSizeOf(look.ButtonSizeText))
        ButtonSize = *size;
    if (const auto size = MainFunctionSizeOf(look.FontSizeText))
        FontSize = *size;
    HighlightBold = look.Bold;
    HighlightItalic = look.Italic;
    HighlightUnderline = look.Underline;
    HighlightColor = look.HighlightColor;
}

} // namespace kv
