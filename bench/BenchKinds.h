#pragma once

// Piece kinds of the benchmarks' track system.
#include "model/TrackSystem.h"

namespace kv::bench {

// A kind of the system's dimensions: `kind` in radius class `radius`,
// `pieces` per 180 degrees, `length` mm.
inline TTrackSection* AddKind(TTrackSystem& sys, uint8_t kind, uint8_t radius, uint8_t pieces, int32_t length)
{
    TSectionKindValues v;
    v.Name = "k";
    v.Kind = kind;
    v.RadiusNumber = radius;
    v.PiecesPer180 = pieces;
    v.Length = length;
    v.LaneSpacing = sys.LaneSpacing;
    return sys.AddTrackSectionKind(v);
}

} // namespace kv::bench
