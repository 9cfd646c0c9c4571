#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/TrackLayout.h"

namespace kv {

// Layout states the editor keeps for undo and redo.
constexpr int kUndoStates = 4;

// The layout editor's undo ring: up to four states of the edited layout,
// each with the label of the change that produced it and the current piece
// at that time. Slot 1 is the oldest state kept (the layout as the edit
// began until a fifth state pushes it out); slots 2..Last() the states
// after later changes; Current() the one that equals the edited layout.
//
// Ownership: the ring owns its snapshots (copies of chain 1, Lanes, Side
// and the start, never annotations or the floor plan); it never holds a
// pointer into the edited layout, which its caller owns and passes in.
//
// Invariant while an edit runs: 1 <= Current() <= Last() <= 4. After Free()
// (and before Init()) both are 0 and nothing can be undone or redone.
class TUndoRing {
public:
    // Slot 1 := a copy of `layout`, its current piece the last one.
    void Init(const TTrackLayout& layout);
    // Records `layout` after a change: the states after Current() are
    // dropped, and with four states held the oldest makes room.
    void Push(const TTrackLayout& layout, std::string label, int32_t currentSection);
    void Free();

    bool CanUndo() const { return m_current >= 2; }
    bool CanRedo() const { return m_current < m_last; }
    int Current() const { return m_current; }
    int Last() const { return m_last; }
    // Slot i (1..Last()).
    const std::string& Label(int i) const;
    int32_t SectionOf(int i) const;
    const TTrackLayout& Snapshot(int i) const;

    // The editor's Undo: "TLEditFunctions"/"NoUndo" when nothing can be
    // undone; otherwise it asks "ReallyUndo" with the change's label and,
    // only on Yes, puts the previous state into `layout` and its current
    // piece into `currentSection`. True when it did.
    bool UndoStep(TTrackLayout& layout, int32_t& currentSection);
    // The editor's Redo, without a question ("NoRedo" when nothing follows).
    bool RedoStep(TTrackLayout& layout, int32_t& currentSection);

private:
    struct TState {
        std::unique_ptr<TTrackLayout> Layout;
        std::string Label;
        int32_t CurrentSection = 0;
    };
    const TState& Slot(int i) const;

    std::array<TState, kUndoStates> m_slots;
    int m_current = 0;
    int m_last = 0;
};

} // namespace kv
