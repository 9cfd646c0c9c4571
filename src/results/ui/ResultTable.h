#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <vector>

class QComboBox;
class QTableWidget;
class QWidget;

namespace kv {

class TmxFlatButton;

// The names of the program's tracks (row + 1 is the track), with `track`
// chosen (none when it is not in the list); no signal fires.
void FillTrackCombo(QComboBox* combo, int32_t track);

// The read-only report-style lists of the results forms: grid lines, whole
// rows selected, no row header, columns sized to their header and content,
// rows striped in the two list colours while the setting says so (the
// second, fourth, ... row in the first colour).
QTableWidget* NewResultTable(QWidget* parent);

struct TResultColumn {
    QString title;
    bool rightAligned = false;
};

// The background of a list row while the striped-lists setting is on (the
// second, fourth, ... row in the first colour); invalid while it is off.
QColor ResultRowColor(int row);

// Replaces the columns and rows; each row holds one text per column.
void FillResultTable(QTableWidget* table, const std::vector<TResultColumn>& columns,
                     const std::vector<std::vector<QString>>& rows);

} // namespace kv
