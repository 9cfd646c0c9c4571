/*
 * Keeps up to kUndoStates deep copies of the edited layout in a fixed array, addressed by 1-based
 * slot numbers. Init seeds slot 1. Push drops the redo tail and appends, shifting the array when
 * it is full. UndoStep and RedoStep move Current and copy the chosen snapshot back into the
 * caller's layout. Every slot read goes through Slot, which throws ERangeError outside 1..Last.
 */
#include "planner/UndoRing.h"

#include <utility>

#include "core/Errors.h"
#include "core/GMA.h"
#include "core/UserInterface.h"

namespace kv {

namespace {

std::unique_ptr<TTrackLayout> CopyOf(const TTrackLayout& layout)
{
    auto copy = std::make_unique<TTrackLayout>();
    copy->CopyFrom(layout);
    return copy;
}

} // namespace

void TUndoRing::Init(const TTrackLayout& layout)
{
    Free();
    // The current piece of the first state is the chain-1 count, i.e. its last piece.
    m_slots[0] = {CopyOf(layout), {}, layout.Track1().GetCount()};
    m_current = m_last = 1;
}

void TUndoRing::Push(const TTrackLayout& layout, std::string label, int32_t currentSection)
{
    // The states after Current are cleared before anything is stored, so making a change after an
    // undo throws that redo branch away.
    for (int i = m_current + 1; i <= m_last; ++i)
        m_slots[static_cast<size_t>(i - 1)] = {};
    ++m_current;
    // Example: with Current = Last = 4, Current becomes 5. Slots 2..4 then move down to 1..3, slot
    // 4 is emptied, Current returns to 4, and the new state goes into slot 4.
    if (m_current > kUndoStates) {
        // The oldest state makes room; slot 1 holds the next one from now on.
        for (size_t i = 1; i < m_slots.size(); ++i)
            m_slots[i - 1] = std::move(m_slots[i]);
        m_slots.back() = {};
        m_current = kUndoStates;
    }
    m_last = m_current;
    m_slots[static_cast<size_t>(m_current - 1)] = {CopyOf(layout), std::move(label), currentSection};
}

void TUndoRing::Free()
{
    for (TState& s : m_slots)
        s = {};
    m_current = m_last = 0;
}

const TUndoRing::TState& TUndoRing::Slot(int i) const
{
    if (i < 1 || i > m_last)
        throw ERangeError("undo state " + std::to_string(i));
    return m_slots[static_cast<size_t>(i - 1)];
}

const std::string& TUndoRing::Label(int i) const
{
    return Slot(i).Label;
}

int32_t TUndoRing::SectionOf(int i) const
{
    return Slot(i).CurrentSection;
}

const TTrackLayout& TUndoRing::Snapshot(int i) const
{
    return *Slot(i).Layout;
}

bool TUndoRing::UndoStep(TTrackLayout& layout, int32_t& currentSection)
{
    if (!CanUndo()) {
        ShowMessage(GMA().GetMessage("TLEditFunctions", "NoUndo"), TMsgDlgType::Information, MsgButtons::OK);
        return false;
    }
    const std::string question = GMA().GetMessage("TLEditFunctions", "ReallyUndo") + " : " + Label(m_current);
    if (ShowMessage(question, TMsgDlgType::Confirmation, MsgButtons::YesNo) != ModalResult::Yes)
        return false;
    // The question names the label of the state being left. Current drops before the copy, so the
    // restored snapshot is the state before that change.
    --m_current;
    layout.CopyFrom(Snapshot(m_current));
    currentSection = SectionOf(m_current);
    return true;
}

bool TUndoRing::RedoStep(TTrackLayout& layout, int32_t& currentSection)
{
    if (!CanRedo()) {
        ShowMessage(GMA().GetMessage("TLEditFunctions", "NoRedo"), TMsgDlgType::Information, MsgButtons::OK);
        return false;
    }
    // Slot Current + 1 is read while Current still has its old value; Current advances only after
    // the copy and the section lookup.
    layout.CopyFrom(Snapshot(m_current + 1));
    currentSection = SectionOf(m_current + 1);
    ++m_current;
    return true;
}

} // namespace kv
