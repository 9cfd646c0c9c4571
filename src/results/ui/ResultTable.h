#pragma once

#include <QColor>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class QComboBox;
class QTableView;
class QWidget;

namespace kv {

class TmxFlatButton;

// The names of the program's tracks (row + 1 is the track), with `track`
// chosen (none when it is not in the list); no signal fires.
void FillTrackCombo(QComboBox* combo, int32_t track);

// The read-only report-style lists of the results forms: grid lines, whole
// rows selected, no row header, columns sized to their header and content,
// rows striped in the two list colours while the setting says so (the
// second, fourth, ... row in the first colour). The view shows a model of
// its own that holds each text once; only the cells in sight are drawn, so
// a list of hundreds of thousands of cells costs its texts and no more.
QTableView* NewResultTable(QWidget* parent);

struct TResultColumn {
    QString title;
    bool rightAligned = false;
};

// The background of a list row while the striped-lists setting is on (the
// second, fourth, ... row in the first colour); invalid while it is off.
QColor ResultRowColor(int row);

// The cells of a result list, row after row, one per column. Each text is
// held once and a cell names it by its number, so a long list of few
// values (race points) costs a number a cell.
class TResultCells {
public:
    explicit TResultCells(size_t columns) : m_columns(columns) {}

    void ReserveRows(size_t rows) { m_cells.reserve(rows * m_columns); }
    // A text for cells to name; its number.
    int32_t AddText(QString text);
    // The next cell of the row: a text of its own, or one added before.
    void Add(QString text) { AddShared(AddText(std::move(text))); }
    void AddShared(int32_t text) { m_cells.push_back(text); }
    // Ends the row: cells it lacks are empty, cells past the columns go.
    void EndRow();

    size_t Columns() const { return m_columns; }
    size_t Rows() const { return m_columns == 0 ? 0 : m_cells.size() / m_columns; }
    size_t TextCount() const { return m_texts.size(); }
    int32_t TextOf(size_t row, size_t column) const { return m_cells[row * m_columns + column]; }
    const QString& Text(size_t row, size_t column) const
    {
        return m_texts[static_cast<size_t>(TextOf(row, column))];
    }

private:
    size_t m_columns;
    std::vector<QString> m_texts;
    std::vector<int32_t> m_cells;
    size_t m_rowStart = 0;
    int32_t m_empty = -1;
};

// Replaces the columns and rows of a table made by NewResultTable; the
// cells are taken, not copied.
void FillResultTable(QTableView* table, std::vector<TResultColumn> columns, TResultCells cells);

} // namespace kv
