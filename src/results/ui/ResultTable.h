#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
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

// Replaces the columns and rows of a table made by NewResultTable: `cells`
// holds the rows one after another, one text per column (a last row short
// of texts is filled with empty ones). The texts are taken, not copied.
void FillResultTable(QTableView* table, std::vector<TResultColumn> columns, std::vector<QString> cells);

} // namespace kv
