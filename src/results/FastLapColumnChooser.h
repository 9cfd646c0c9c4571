#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/FastLapTableSeq.h"

// The column dialog's two lists over a column sequence, changed in place:
// the used columns in position order and the available ones (offered and
// not used) in column-number order. Rows are 0-based; each operation
// returns the row to select afterwards (-1 for none).

namespace kv {

class TFastLapColumnChooser {
public:
    using TUsage = std::array<bool, kMasterDataKindCount>;

    TFastLapColumnChooser(TFastLapTableSeq& seq, const TUsage& used);

    std::vector<std::string> UsedTitles() const;
    std::vector<std::string> AvailableTitles() const;
    // Column numbers of the available rows.
    const std::vector<int>& Available() const { return m_available; }
    int UsedCount() const;

    // Each changes the sequence and the lists; a row outside its list
    // changes nothing.
    int AddOne(int availableRow);
    void AddAll();
    int RemoveOne(int usedRow);
    void RemoveAll();
    int MoveUp(int usedRow);
    int MoveDown(int usedRow);

    // A remembered row kept within a list of `count` rows (-1 when empty).
    static int KeepRow(int row, int count);

private:
    void Refresh();

    TFastLapTableSeq& m_seq;
    TUsage m_used;
    std::vector<int> m_available;
};

} // namespace kv
