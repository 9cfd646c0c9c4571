#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/LayoutMeasure.h"

// The parts matrix: for every stored track, how many pieces of every kind
// of the catalogue its layout uses, and the order the user sorts it in.

namespace kv {

class TGenericReport;
class TTracks;
class TTrackSystems;

struct TPartMatrixRow {
    int32_t Track = 0;          // its number in the track list
    std::string Caption;        // the track's name
    std::vector<int32_t> Cells; // pieces used, one per kind column
};

struct TPartMatrix {
    // One caption per kind column: the kind's description and " (owned)",
    // every system's piece kinds, then its curb kinds, in catalogue order.
    std::vector<std::string> Columns;
    std::vector<TPartMatrixRow> Rows;
};

// Measures every track from number 2 on with `options` and takes what each
// layout uses; `step` is called after each track. Tracks and catalogue
// stay as they were.
TPartMatrix BuildPartMatrix(TTracks& tracks, const TTrackSystems& catalogue, const std::function<void()>& step = {},
                            const TMeasureOptions& options = {});

// How many pieces of every kind column a count used: owned minus
// remaining, rounded.
std::vector<int32_t> UsedKindCounts(const TTrackSystems& catalogue, const TPieceTally& pieces);

// The column sort of the matrix. Column 0 sorts by name, ascending; a kind
// column sorts descending on its first click and ascending on a second
// click in a row; each kind-column click flips the toggle.
class TPartMatrixSort {
public:
    // Rows compared pairwise (each later row against the row at i) and
    // exchanged when out of order.
    void Sort(std::vector<TPartMatrixRow>& rows, int column);
    // After a rebuild no column counts as sorted.
    void Forget() { m_lastColumn = -1; }
    int LastColumn() const { return m_lastColumn; }

private:
    int m_lastColumn = -1;
    bool m_toggle = false;
};

// The matrix as a report: the title line and an empty line, a text column
// of track names and one integer column per kind (as many as a report
// holds), one row per track.
void FillPartMatrixReport(const TPartMatrix& matrix, const std::string& title, const std::string& trackTitle,
                          TGenericReport& report);

} // namespace kv

namespace kv {

class TTrackSystem;

// Rows the owned-count grid holds at most, its header row included.
constexpr size_t kMaxOwnedCountRows = 512;

// One row of the owned-count grid: a piece kind or a curb kind of one
// system, by id.
struct TOwnedCountRow {
    uint8_t Id = 0;
    bool Section = true;
    std::string Name;
    int32_t Owned = 0;
};

// The system's piece kinds, then its curb kinds, in the system's kind
// order; cut off where the grid ends.
std::vector<TOwnedCountRow> OwnedCountRows(const TTrackSystem& system);
// A count as typed: a whole number from 0 on; anything else counts 0.
int32_t OwnedCountFromText(const std::string& text);
// The typed count into the row's kind (a kind gone meanwhile is passed over).
void StoreOwnedCount(TTrackSystem& system, const TOwnedCountRow& row, const std::string& text);

} // namespace kv
