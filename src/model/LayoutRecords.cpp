// Layout records (current, V2, V1) and the system-independent run list.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/Numbers.h"
#include "model/TrackSystems.h"
#include "model/TrackLayout.h"
#include "model/TrackSection.h"
#include "model/TrackSystem.h"

namespace kv {

namespace {


// Run-list entry types.
namespace RunType {
constexpr uint8_t End = 0;
constexpr uint8_t Straights = 1;
constexpr uint8_t Changeover = 2;
constexpr uint8_t Chicane = 3;
constexpr uint8_t Curves = 4;
constexpr uint8_t BankedCurves = 5;
} // namespace RunType

bool ValidLanes(uint8_t lanes)
{
    return lanes == 2 || lanes == 4 || lanes == 6 || lanes == 8;
}

// The pieces that rebuild a straight run of `length` in `target`: the
// longest straight that fits, again and again. Stops after
// kMaxPiecesPerRun + 1 pieces (more than a run may take).
std::vector<const TTrackSection*> StraightRunPieces(const TTrackSystem& target, double length)
{
    std::vector<const TTrackSection*> pieces;
    double rest = length;
    do {
        const TTrackSection* k = target.FindLongestFittingStraight(rest);
        if (!k)
            break;
        pieces.push_back(k);
        rest -= k->Length;
    } while (rest > 0 && static_cast<int>(pieces.size()) <= kMaxPiecesPerRun);
    return pieces;
}

// The number of pieces of `kind` that rebuild a curve run of `angle`
// degrees; kMaxPiecesPerRun + 1 for any number above the most a run takes.
int CurveRunPieceCount(const TTrackSection& kind, double angle)
{
    if (kind.PiecesPer180 == 0)
        return 0;
    const float step = kind.GetCurveAngle();
    if (angle / step > kMaxPiecesPerRun)
        return kMaxPiecesPerRun + 1;
    int pieces = 0;
    float rest = static_cast<float>(angle);
    do {
        ++pieces;
        rest -= step;
    } while (rest >= step / 2);
    return pieces;
}

// What the reader rebuilds from one entry in `system` (the system of the
// entry's pieces), counted to tell whether it takes the entry.
int RebuiltStraights(const TTrackSystem* system, int64_t length)
{
    return system ? static_cast<int>(StraightRunPieces(*system, static_cast<double>(length)).size()) : 1;
}

int RebuiltCurves(const TTrackSystem* system, bool banked, int32_t diameter, double angle)
{
    const TTrackSection* k = system ? system->FindCurveForRun(banked, diameter, angle) : nullptr;
    return k ? CurveRunPieceCount(*k, angle) : 0;
}

} // namespace

// ---- layout record ------------------------------------------------------------

void TTrackLayout::SaveToFile(TBBuffer& b) const
{
    b.WriteInteger(Track1().GetCount());
    b.WriteByte(Lanes);
    b.WriteBoolean(Side);
    b.WriteSingle(StartAngle);
    b.WriteInteger(SpaceWidth);
    b.WriteInteger(SpaceHeight);
    b.WriteInteger(StartX);
    b.WriteInteger(StartY);
    for (int i = 1; i <= Track1().GetCount(); ++i)
        Track1().GetSection(i)->SaveToFile(b);
}

void TTrackLayout::LoadFromFile(TBBuffer& b, TLayoutRecordForm form)
{
    TTrackLayout fresh;
    // The oldest form does not hold these; they keep their values.
    fresh.SpaceWidth = SpaceWidth;
    fresh.SpaceHeight = SpaceHeight;
    fresh.StartX = StartX;
    fresh.StartY = StartY;

    const int32_t count = b.ReadInteger();
    fresh.Lanes = b.ReadByte();
    fresh.Side = b.ReadBoolean();
    fresh.StartAngle = b.ReadSingle();
    if (!ValidLanes(fresh.Lanes))
        throw EReadError("layout lanes " + std::to_string(fresh.Lanes));
    if (!std::isfinite(fresh.StartAngle))
        throw EReadError("layout start angle");
    if (form >= TLayoutRecordForm::V2) {
        fresh.SpaceWidth = b.ReadInteger();
        fresh.SpaceHeight = b.ReadInteger();
    }
    if (form == TLayoutRecordForm::Current) {
        fresh.StartX = b.ReadInteger();
        fresh.StartY = b.ReadInteger();
    } else if (form == TLayoutRecordForm::V2) {
        fresh.StartX = 0;
        fresh.StartY = 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        TTrackLayoutSection* s = fresh.Track1().AddSection(1, 1, 0, false, false, false, false, false);
        if (form == TLayoutRecordForm::V1)
            s->LoadFromFileOld(b);
        else
            s->LoadFromFile(b);
    }
    *this = std::move(fresh);
}


// ---- run list: writing -------------------------------------------------------------

void TTrackLayout::SaveToLibrary(TBBuffer& b, int32_t scale, const TTrackSystems& catalogue) const
{
    if (scale <= 0)
        scale = kDefaultModelScale;
    struct Entry {
        uint8_t type;
        bool direction;
        int32_t value;
        float angle;
    };
    // Built whole before anything is written, so an overflow writes nothing.
    // The reader takes at most kMaxPiecesPerRun pieces from one entry, so a
    // run that would rebuild (in its own system) into more is split into
    // several entries; the rebuilt total is checked against its limit too.
    std::vector<Entry> entries;
    int64_t rebuilt = 0;
    const TTrackLayoutSectionList& t = Track1();
    const int n = t.GetCount();
    auto kindAt = [&](int i) { return t.GetSection(i)->GetTrackSection(catalogue); };
    auto scaled = [&](int32_t v) { return CheckedInt32(static_cast<int64_t>(v) * scale); };
    int i = 1;
    while (i <= n) {
        const TTrackSection* k = kindAt(i);
        if (!k) {
            ++i;
            continue;
        }
        const TTrackSystem* system = catalogue.FindById(t.GetSection(i)->SystemId);
        int pieces = 0;
        if (k->IsCurve()) {
            const bool banked = k->IsBankedCurve();
            const bool direction = t.GetSection(i)->Direction;
            float angle = k->GetCurveAngle();
            int j = i + 1;
            for (; j <= n; ++j) {
                const TTrackSection* f = kindAt(j);
                if (!f || !f->IsCurve() || f->Diameter != k->Diameter || t.GetSection(j)->Direction != direction
                    || f->IsBankedCurve() != banked
                    || RebuiltCurves(system, banked, k->Diameter, angle + f->GetCurveAngle()) > kMaxPiecesPerRun)
                    break;
                angle += f->GetCurveAngle();
            }
            pieces = RebuiltCurves(system, banked, k->Diameter, angle);
            entries.push_back({banked ? RunType::BankedCurves : RunType::Curves, direction, scaled(k->Diameter), angle});
            i = j;
        } else if (k->IsStraightChangeover() || k->IsChicane()) {
            const bool changeover = k->IsStraightChangeover();
            const TTrackSection* nearest = !system ? k
                                           : changeover ? system->FindNearestChangeover(k->Length)
                                                        : system->FindNearestChicane(k->Length);
            pieces = nearest ? 1 : RebuiltStraights(system, k->Length);
            entries.push_back({changeover ? RunType::Changeover : RunType::Chicane, false, scaled(k->Length), 0});
            ++i;
        } else {
            int64_t sum = k->Length;
            int j = i + 1;
            for (; j <= n; ++j) {
                const TTrackSection* f = kindAt(j);
                if (!f)
                    continue;
                if (f->IsCurve() || f->IsChangeover() || f->IsChicane()
                    || RebuiltStraights(system, sum + f->Length) > kMaxPiecesPerRun)
                    break;
                sum += f->Length;
            }
            pieces = RebuiltStraights(system, sum);
            entries.push_back({RunType::Straights, false, scaled(CheckedInt32(sum)), 0});
            i = j;
        }
        // Only a piece that alone rebuilds into too many is left: nothing to split.
        rebuilt += pieces;
        if (pieces > kMaxPiecesPerRun || rebuilt > kMaxPiecesPerRunList)
            throw ERangeError("layout too long for a run list");
    }
    for (const Entry& e : entries) {
        b.WriteByte(e.type);
        if (e.type == RunType::Curves || e.type == RunType::BankedCurves) {
            b.WriteBoolean(e.direction);
            b.WriteInteger(e.value);
            b.WriteSingle(e.angle);
        } else {
            b.WriteInteger(e.value);
        }
    }
    for (int z = 0; z < 3; ++z)
        b.WriteByte(RunType::End);
}

// ---- run list: rebuilding ----------------------------------------------------------

int TTrackLayout::AddStraightRun(const TTrackSystem& target, double length)
{
    if (!std::isfinite(length) || length < 0)
        throw ERangeError("straight run length");
    // Counted first, so a run that would need too many pieces adds none.
    const std::vector<const TTrackSection*> pieces = StraightRunPieces(target, length);
    if (static_cast<int>(pieces.size()) > kMaxPiecesPerRun)
        throw ERangeError("straight run too long");
    for (const TTrackSection* k : pieces)
        AddSectionToTrack(1, target.Id, kRunPiecePriority, false, false, false, false, false, k->Id);
    return static_cast<int>(pieces.size());
}

int TTrackLayout::AddCurveRun(bool direction, bool banked, const TTrackSystem& target, double diameter, double angle)
{
    if (!std::isfinite(diameter) || diameter < 0 || diameter > std::numeric_limits<int32_t>::max() || !std::isfinite(angle) || angle < 0)
        throw ERangeError("curve run");
    const TTrackSection* k = target.FindCurveForRun(banked, RoundHalfEven(diameter), angle);
    if (!k)
        return 0;
    const int pieces = CurveRunPieceCount(*k, angle);
    if (pieces > kMaxPiecesPerRun)
        throw ERangeError("curve run too long");
    for (int p = 0; p < pieces; ++p)
        AddSectionToTrack(1, target.Id, kRunPiecePriority, direction, false, false, false, false, k->Id);
    return pieces;
}

void TTrackLayout::LoadFromLibrary(TBBuffer& b, const TTrackSystem& target)
{
    if (target.Scale <= 0)
        throw ERangeError("track system scale " + std::to_string(target.Scale));
    const double scale = target.Scale;
    const int before = Track1().GetCount();
    auto readLength = [&]() {
        const int32_t v = b.ReadInteger();
        if (v < 0)
            throw EReadError("run length " + std::to_string(v));
        return v / scale;  // a real division: fractions decide the nearest pieces
    };
    try {
        int made = 0;
        // The list ends at its end mark or, in a truncated file, at the end of the data.
        while (!b.AtEnd()) {
            const uint8_t type = b.ReadByte();
            if (type == RunType::End) {
                for (int z = 0; z < 2 && !b.AtEnd(); ++z)
                    b.ReadByte();
                break;
            }
            switch (type) {
            case RunType::Straights:
                made += AddStraightRun(target, readLength());
                break;
            case RunType::Changeover:
            case RunType::Chicane: {
                const double length = readLength();
                const TTrackSection* k = type == RunType::Changeover ? target.FindNearestChangeover(length)
                                                                     : target.FindNearestChicane(length);
                if (k) {
                    AddSectionToTrack(1, target.Id, kRunPiecePriority, false, false, false, false, false, k->Id);
                    ++made;
                } else {
                    made += AddStraightRun(target, length);
                }
                break;
            }
            case RunType::Curves:
            case RunType::BankedCurves: {
                const bool direction = b.ReadBoolean();
                const int32_t diameter = b.ReadInteger();
                const float angle = b.ReadSingle();
                if (diameter < 0 || !std::isfinite(angle) || angle < 0)
                    throw EReadError("curve run");
                made += AddCurveRun(direction, type == RunType::BankedCurves, target, diameter / scale, angle);
                break;
            }
            default:
                break;  // unknown entries carry no fields
            }
            if (made > kMaxPiecesPerRunList)
                throw EReadError("run list too long");
        }
    } catch (...) {
        while (Track1().GetCount() > before)
            Track1().DeleteLast();
        RethrowAsReadError("run list");
    }
}

} // namespace kv
