#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The rows and numbers of the editor's parts list: one row per piece kind
// (then per curb kind) of the systems in use, and per row the pieces left
// unused, used, the total and the pieces still needed, from the counts of
// the last counting drawing.

namespace kv {

class TTrackSystems;
class TTrackSystem;
class TPieceKind;
class TPieceTally;

// Rows the list holds at most.
constexpr size_t kMaxPartListRows = 4000;

struct TPartListRow {
    uint8_t KindId = 0;
    uint8_t SystemId = 0;
    bool Section = true;  // else a curb kind
    std::string Text;     // "<system> <kind>"
};

// Calls `visit` for every piece kind of every system in use, in catalogue and
// kind order; with `withCurbs` each system's curb kinds after its piece kinds.
void ForEachUsedKind(const TTrackSystems& catalogue, bool withCurbs,
                     const std::function<void(const TTrackSystem&, const TPieceKind&, bool section)>& visit);

// Every piece kind of every system in use, in catalogue and kind order;
// with `withCurbs` each system's curb kinds after its piece kinds. At most
// kMaxPartListRows rows: a larger catalogue is cut off there.
std::vector<TPartListRow> PartListRows(const TTrackSystems& catalogue, bool withCurbs);

enum class TPartLight { Available, AllUsed, Needed };

struct TPartNumbers {
    int32_t Unused = 0;
    int32_t Used = 0;
    int32_t Total = 0;
    int32_t Needed = 0;
    TPartLight Light = TPartLight::AllUsed;

    bool operator==(const TPartNumbers&) const = default;
};

// The numbers of a kind with `owned` pieces of which `remaining` are left
// (negative: more are needed), rounded half to even.
TPartNumbers PartNumbers(float remaining, int32_t owned);

// The numbers of a row from the catalogue's current counts; a row whose
// kind is gone shows zeros.
TPartNumbers PartNumbersOf(const TTrackSystems& catalogue, const TPartListRow& row);
// The same from the counts of a measure (TLayoutMeasure::Pieces).
TPartNumbers PartNumbersOf(const TTrackSystems& catalogue, const TPieceTally& tally, const TPartListRow& row);

} // namespace kv
