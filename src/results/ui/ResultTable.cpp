#include "results/ui/ResultTable.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

#include "controls/FlatButton.h"
#include "core/KVGlobals.h"
#include "core/ui/FormTexts.h"
#include "core/ui/PainterCanvas.h"
#include "model/Tracks.h"

namespace kv {

void FillTrackCombo(QComboBox* combo, int32_t track)
{
    const QSignalBlocker block(combo);
    combo->clear();
    std::vector<std::string> names;
    Tracks().GetNames(names);
    for (const std::string& name : names)
        combo->addItem(QText(name));
    combo->setCurrentIndex(track >= 1 && track <= combo->count() ? track - 1 : -1);
}

QTableWidget* NewResultTable(QWidget* parent)
{
    auto* t = new QTableWidget(parent);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setShowGrid(true);
    t->setWordWrap(false);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(false);
    return t;
}

QColor ResultRowColor(int row)
{
    const TKVGlobals& g = KVGlobals();
    if (!g.ColorizeTables)
        return {};
    return QColor::fromRgb(QRgbFromColor(row % 2 == 1 ? g.TableColor1 : g.TableColor2));
}

void FillResultTable(QTableWidget* table, const std::vector<TResultColumn>& columns,
                     const std::vector<std::vector<QString>>& rows)
{
    // Not drawn while it is filled, so that a long list is laid out once.
    table->setUpdatesEnabled(false);
    table->clear();
    table->setColumnCount(static_cast<int>(columns.size()));
    table->setRowCount(static_cast<int>(rows.size()));
    QStringList titles;
    for (const TResultColumn& c : columns)
        titles << c.title;
    table->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const std::vector<QString>& cells = rows[static_cast<size_t>(r)];
        for (int c = 0; c < static_cast<int>(columns.size()) && c < static_cast<int>(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(cells[static_cast<size_t>(c)]);
            if (columns[static_cast<size_t>(c)].rightAligned)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (const QColor colour = ResultRowColor(r); colour.isValid())
                item->setBackground(colour);
            table->setItem(r, c, item);
        }
    }
    table->setCurrentItem(nullptr);
    table->setUpdatesEnabled(true);
}

} // namespace kv
