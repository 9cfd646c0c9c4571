/*
 * Tabulates how many pieces of each kind every stored track uses, sorts those rows and writes them
 * into a generic report. It also lists and edits one system's owned counts. BuildPartMatrix
 * measures each track's layout and flattens the tally into counts per kind with UsedKindCounts.
 * TPartMatrixSort keeps the last column and a toggle between calls, so the direction depends on
 * earlier sorts. OwnedCountRows, OwnedCountFromText and StoreOwnedCount carry owned counts to an
 * editable list and back.
 */
#include "planner/PartMatrix.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "core/GenericReport.h"
#include "core/Numbers.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "model/LayoutMeasure.h"

namespace kv {

// Covers every system, not only those in use, in catalogue order: each system's section kinds,
// then its curb kinds. Each kind adds one entry.
std::vector<int32_t> UsedKindCounts(const TTrackSystems& catalogue, const TPieceTally& pieces)
{
    std::vector<int32_t> used;
    for (int i = 0; i < catalogue.GetCount(); ++i) {
        const TTrackSystem& system = *catalogue.GetSystem(i);
        std::vector<TTrackSection*> sections;
        system.GetAllSections(sections);
        std::vector<TCurbSection*> curbs;
        system.GetAllCurbs(curbs);
        for (const TTrackSection* s : sections)
            used.push_back(pieces.Used(*s));
        for (const TCurbSection* c : curbs)
            used.push_back(pieces.Used(*c));
    }
    return used;
}

TPartMatrix BuildPartMatrix(TTracks& tracks, const TTrackSystems& catalogue, const std::function<void()>& step,
                            const TMeasureOptions& options)
{
    TPartMatrix m;
    catalogue.AddPieceColumns(m.Columns);
    // Tracks are counted from 1, and rows start at track 2, so track 1 gets no row. step, when
    // set, runs once after each row.
    for (int32_t t = 2; t <= tracks.Count(); ++t) {
        TTrack& track = tracks.Items(t);
        const TLayoutMeasure measure = MeasureLayout(track.Layout, catalogue, options);
        m.Rows.push_back({t, track.Name, UsedKindCounts(catalogue, measure.Pieces)});
        if (step)
            step();
    }
    return m;
}

namespace {

// Names compare without regard to ASCII case, as the list shows them.
bool NameAfter(const std::string& a, const std::string& b)
{
    // True when b sorts before a. Bytes are cast to unsigned char because tolower is undefined for
    // negative values.
    return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

int32_t CellOf(const TPartMatrixRow& row, int column)
{
    // Column 1 reads Cells[0]. A column past the row's cells reads 0.
    const auto k = static_cast<size_t>(column - 1);
    return k < row.Cells.size() ? row.Cells[k] : 0;
}

} // namespace

void TPartMatrixSort::Sort(std::vector<TPartMatrixRow>& rows, int column)
{
    // A negative column leaves the rows alone. Column 0 always sorts names ascending and leaves
    // the column state untouched.
    if (column < 0)
        return;
    bool ascending = true;
    if (column > 0) {
        // Switching to another column always sorts descending. Repeating the column sorts
        // ascending only while m_toggle is set, and every call with a column above 0 flips it.
        ascending = column == m_lastColumn && m_toggle;
        m_lastColumn = column;
        m_toggle = !m_toggle;
    }
    const size_t n = rows.size();
    // A plain exchange sort, quadratic and not stable. Strict comparisons leave equal rows
    // unswapped.
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            bool exchange = false;
            if (column == 0)
                exchange = NameAfter(rows[i].Caption, rows[j].Caption);
            else if (ascending)
                exchange = CellOf(rows[i], column) > CellOf(rows[j], column);
            else
                exchange = CellOf(rows[i], column) < CellOf(rows[j], column);
            if (exchange)
                std::swap(rows[i], rows[j]);
        }
}

void FillPartMatrixReport(const TPartMatrix& matrix, const std::string& title, const std::string& trackTitle,
                          TGenericReport& report)
{
    report.AddHeaderLine(title, 0);
    report.AddHeaderLine("", 0);
    // A report holds a limited number of columns; the kinds beyond are left out.
    const size_t kinds = std::min(matrix.Columns.size(), static_cast<size_t>(kMaxReportColumns - 1));
    report.AddColumn(ReportColumnKind::Text, trackTitle, 0, ReportAlign::Left, ReportFormat::Plain);
    for (size_t k = 0; k < kinds; ++k)
        report.AddColumn(ReportColumnKind::Integer, matrix.Columns[k], 0, ReportAlign::Right, ReportFormat::Plain);
    for (const TPartMatrixRow& row : matrix.Rows) {
        report.AddStringCell(row.Caption);
        for (size_t k = 0; k < kinds; ++k)
            report.AddIntegerCell(k < row.Cells.size() ? row.Cells[k] : 0);
    }
}

} // namespace kv

namespace kv {

std::vector<TOwnedCountRow> OwnedCountRows(const TTrackSystem& system)
{
    std::vector<TOwnedCountRow> rows;
    // Sections fill the rows first and curbs take what room is left, up to kMaxOwnedCountRows - 1
    // rows in all.
    const size_t room = kMaxOwnedCountRows - 1;
    std::vector<TTrackSection*> sections;
    system.GetAllSections(sections);
    for (const TTrackSection* s : sections)
        if (rows.size() < room)
            rows.push_back({s->Id, true, s->Name, s->OwnedCount});
    std::vector<TCurbSection*> curbs;
    system.GetAllCurbs(curbs);
    for (const TCurbSection* c : curbs)
        if (rows.size() < room)
            rows.push_back({c->Id, false, c->Name, c->OwnedCount});
    return rows;
}

// Only spaces are trimmed, and one leading '+' is allowed. Blank text, a lone '+', a minus sign,
// any other character or a value above INT32_MAX all give 0. For example, " +42 " gives 42 and "4
// 2" gives 0.
int32_t OwnedCountFromText(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos)
        return 0;
    // last is found whenever first is, so the length is at least 1.
    const std::string digits = text.substr(first, last - first + 1);
    size_t i = digits[0] == '+' ? 1 : 0;
    if (i == digits.size())
        return 0;
    int64_t value = 0;
    for (; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9')
            return 0;
        value = value * 10 + (digits[i] - '0');
        // Checked after each digit in 64 bits, so the running value never overflows before it is
        // rejected.
        if (value > INT32_MAX)
            return 0;
    }
    return static_cast<int32_t>(value);
}

void StoreOwnedCount(TTrackSystem& system, const TOwnedCountRow& row, const std::string& text)
{
    // The row's Section flag chooses the lookup. A kind that is gone stores nothing, and text that
    // does not parse stores 0.
    TPieceKind* kind = row.Section ? static_cast<TPieceKind*>(system.FindSectionById(row.Id))
                                   : system.FindCurbById(row.Id);
    if (kind)
        kind->OwnedCount = OwnedCountFromText(text);
}

} // namespace kv
