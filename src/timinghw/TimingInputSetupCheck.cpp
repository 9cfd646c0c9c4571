/*
 * Finds every pair of inputs in a timing input set-up that react to the same signal, and returns
 * the result as text lines for display. CheckInputSetup walks over lane pairs and split and refuel
 * numbers and asks the set-up's Same…Signal and …Matches… predicates about each pair. It passes
 * each answer to TCheckLines. That class turns a hit into a line built from message-table texts,
 * and at the end it adds the summary lines.
 */
#include "timinghw/TimingInputSetupCheck.h"

#include "core/Errors.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv {

namespace {

// Collects the conflict lines. Each label starts with the lane text. For example, lane 2 with
// split 1 gives the "Lane" message, " 2 ", the "SplitTime" message, then " 1". Call Finish last,
// because it moves the collected lines out.
class TCheckLines {
public:
    explicit TCheckLines(const TGMA& gma) : m_gma(gma) {}

    std::string SF(int lane) const { return Lane(lane) + m_gma.GetMessage("TimingSoundDlg", "SF"); }
    std::string Split(int lane, int split) const
    {
        return Lane(lane) + m_gma.GetMessage("ManageTimingDlg", "SplitTime") + " " + std::to_string(split);
    }
    std::string Refuel(int lane, int refuel) const
    {
        return Lane(lane) + m_gma.GetMessage("ManageTimingDlg", "Refuel") + " " + std::to_string(refuel);
    }
    std::string TrackCall(int lane) const
    {
        return Lane(lane) + m_gma.GetMessage("TimingInputSetupCheckDlg", "TrackCall");
    }

    void AddIf(bool conflict, const std::string& first, const std::string& second)
    {
        if (conflict)
            m_lines.push_back(first + " | " + second + ":" +
                              m_gma.GetMessage("TimingInputSetupCheckDlg", "SameSignal"));
    }

    // With no conflicts the result is just the two summary lines. With conflicts, an empty line
    // separates the conflict lines from the summary.
    std::vector<std::string> Finish()
    {
        const bool found = !m_lines.empty();
        if (found)
            m_lines.emplace_back();
        m_lines.push_back(m_gma.GetMessage("TimingInputSetupCheckDlg", "CheckCompleted"));
        m_lines.push_back(m_gma.GetMessage("TimingInputSetupCheckDlg", found ? "ConflictsFound" : "NoConflictsFound"));
        return std::move(m_lines);
    }

private:
    std::string Lane(int lane) const
    {
        return m_gma.GetMessage("EditTrackDlg", "Lane") + " " + std::to_string(lane) + " ";
    }

    const TGMA& m_gma;
    std::vector<std::string> m_lines;
};

} // namespace

std::vector<std::string> CheckInputSetup(const TTimingInputSetup& s, int lanes, const TGMA& gma)
{
    // Lane counts outside kCheckMinLanes..kLaneCount throw ERangeError before any comparison runs.
    if (lanes < kCheckMinLanes || lanes > kLaneCount)
        throw ERangeError("lane count " + std::to_string(lanes) + " outside 2..8");
    const int n = lanes;
    const int splits = s.SplitCount;
    const int refuels = s.RefuelCount;
    TCheckLines out(gma);

    // Visits each unordered lane pair once. With 3 lanes the pairs are (1,2), (1,3) and (2,3).
    // Each pair compares like with like: split sp with split sp, and refuel r with refuel r.
    for (int a = 1; a < n; ++a)
        for (int b = a + 1; b <= n; ++b) {
            out.AddIf(s.SameSFSignal(a, b), out.SF(a), out.SF(b));
            for (int sp = 1; sp <= splits; ++sp)
                out.AddIf(s.Split(sp).SameSignal(a, b, s.LaneBox[b - 1], s.LaneBox[a - 1]), out.Split(a, sp),
                          out.Split(b, sp));
            for (int r = 1; r <= refuels; ++r)
                out.AddIf(s.Refuel(r).SameSignal(a, b, s.LaneBox[b - 1], s.LaneBox[a - 1]), out.Refuel(a, r),
                          out.Refuel(b, r));
            out.AddIf(s.SameTrackCallSignal(a, b), out.TrackCall(a), out.TrackCall(b));
        }
    // Compares different split numbers across any two lanes, including a lane with itself. With 3
    // splits the number pairs are (1,2), (1,3) and (2,3). With 0 or 1 split nothing is compared.
    for (int a = 1; a <= n; ++a)
        for (int b = 1; b <= n; ++b)
            for (int s1 = 1; s1 < splits; ++s1)
                for (int s2 = s1 + 1; s2 <= splits; ++s2)
                    out.AddIf(s.SameSplitSignal(s1, s2, b, a), out.Split(a, s1), out.Split(b, s2));
    for (int a = 1; a <= n; ++a)
        for (int b = 1; b <= n; ++b)
            for (int r1 = 1; r1 < refuels; ++r1)
                for (int r2 = r1 + 1; r2 <= refuels; ++r2)
                    out.AddIf(s.SameRefuelSignal(r1, r2, b, a), out.Refuel(a, r1), out.Refuel(b, r2));
    // Checks each lane's SF input against every lane's split inputs, its own lane included.
    for (int a = 1; a <= n; ++a)
        for (int sp = 1; sp <= splits; ++sp)
            for (int c = 1; c <= n; ++c)
                out.AddIf(s.SplitMatchesSF(a, sp, c), out.SF(a), out.Split(c, sp));
    for (int a = 1; a <= n; ++a)
        for (int sp = 1; sp <= splits; ++sp)
            for (int c = 1; c <= n; ++c)
                out.AddIf(s.SplitMatchesTrackCall(a, sp, c), out.Split(a, sp), out.TrackCall(c));
    for (int a = 1; a <= n; ++a)
        for (int r = 1; r <= refuels; ++r)
            for (int c = 1; c <= n; ++c)
                out.AddIf(s.RefuelMatchesTrackCall(a, r, c), out.Refuel(a, r), out.TrackCall(c));
    return out.Finish();
}

} // namespace kv
