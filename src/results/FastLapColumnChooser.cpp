/*
 * Keeps two lists for choosing the fast-lap table's columns: m_available holds the column numbers
 * the usage allows and the sequence does not yet contain, and the used list is the sequence
 * itself. Every change to which columns are used calls Refresh afterwards; moves only reorder the
 * sequence and skip it. Rows passed in and returned are 0-based while sequence positions are
 * 1-based, and -1 means no row.
 */
#include "results/FastLapColumnChooser.h"

#include <algorithm>

namespace kv {

TFastLapColumnChooser::TFastLapColumnChooser(TFastLapTableSeq& seq, const TUsage& used) : m_seq(seq), m_used(used)
{
    Refresh();
}

void TFastLapColumnChooser::Refresh()
{
    m_available.clear();
    for (int c = 1; c <= kFastLapColumnCount; ++c)
        if (TFastLapTableSeq::IsColumnAvailable(c, m_used) && !m_seq.Contains(c))
            m_available.push_back(c);
}

int TFastLapColumnChooser::UsedCount() const
{
    int n = 0;
    // Counts positions up to the first 0, so it gives the length of the leading run of columns.
    while (n < kFastLapColumnCount && m_seq.GetColumn(n + 1) != 0)
        ++n;
    return n;
}

std::vector<std::string> TFastLapColumnChooser::UsedTitles() const
{
    std::vector<std::string> titles;
    for (int p = 1; p <= kFastLapColumnCount; ++p)
        if (m_seq.GetColumn(p) != 0)
            titles.push_back(m_seq.GetTitleAt(p));
    return titles;
}

std::vector<std::string> TFastLapColumnChooser::AvailableTitles() const
{
    std::vector<std::string> titles;
    for (int c : m_available)
        titles.push_back(TFastLapTableSeq::GetColumnTitle(c));
    return titles;
}

int TFastLapColumnChooser::AddOne(int availableRow)
{
    if (availableRow < 0 || availableRow >= static_cast<int>(m_available.size()))
        return -1;
    m_seq.Append(m_available[static_cast<size_t>(availableRow)]);
    Refresh();
    // The appended column is last, so its row is the new count less one.
    return UsedCount() - 1;
}

void TFastLapColumnChooser::AddAll()
{
    for (int c : m_available)
        m_seq.Append(c);
    Refresh();
}

int TFastLapColumnChooser::RemoveOne(int usedRow)
{
    if (usedRow < 0 || usedRow >= UsedCount())
        return -1;
    m_seq.RemoveAt(usedRow + 1);
    Refresh();
    // Selects the row now at the removed one's place, or the new last row; removing row 4 of 5
    // leaves 4 rows and returns 3.
    return KeepRow(usedRow, UsedCount());
}

void TFastLapColumnChooser::RemoveAll()
{
    m_seq.ClearAll();
    Refresh();
}

int TFastLapColumnChooser::MoveUp(int usedRow)
{
    if (usedRow < 0 || usedRow >= UsedCount())
        return -1;
    m_seq.MoveUp(usedRow + 1);
    // Row 0 cannot go higher and stays row 0.
    return usedRow > 0 ? usedRow - 1 : usedRow;
}

int TFastLapColumnChooser::MoveDown(int usedRow)
{
    // A bad row or the last row cannot move down and is returned unchanged rather than as -1.
    if (usedRow < 0 || usedRow >= UsedCount() - 1)
        return usedRow;
    m_seq.MoveDown(usedRow + 1);
    return usedRow + 1;
}

int TFastLapColumnChooser::KeepRow(int row, int count)
{
    if (count == 0)
        return -1;
    return std::clamp(row, 0, count - 1);
}

} // namespace kv
