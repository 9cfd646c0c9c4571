#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace kv {

// The forms that live for the whole run, each in its fixed slot. The slot
// order is the order in which a change of language re-captions them, so a
// form built later only has to register itself in its slot.
enum class TFormSlot {
    InfoDlg,
    MainForm,
    PartListDialog,
    PrintSetupDialog,
    ProEdDialog,
    GlobalMessageDialog,
    TimingLaneConfigDialog,
    TimingLaneSetupDlg,
    EditTrack,
    GlobalTexts,  // not a form: the translated global texts
    TimingSessionDialog,
    TimingWindowLayoutSetupDialog,
    MainFunctions,  // the main window's button names, labels and layout
    PictureContainerForm,
    BasicDataUsageDialog,
    Count
};

constexpr size_t kFormSlotCount = static_cast<size_t>(TFormSlot::Count);

class TLongLivedForms {
public:
    TLongLivedForms() = default;
    TLongLivedForms(const TLongLivedForms&) = delete;
    TLongLivedForms& operator=(const TLongLivedForms&) = delete;
    // Frees the owned forms, the last registered first.
    ~TLongLivedForms();

    // Puts a form (or, with form == nullptr, a text routine) in its slot.
    // With `owned` the registry frees the form at the end of the run.
    void Register(TFormSlot slot, QWidget* form, std::function<void()> translate, bool owned = true);
    QWidget* Form(TFormSlot slot) const { return m_slots[Index(slot)].form; }
    bool Has(TFormSlot slot) const { return m_slots[Index(slot)].registered; }

    // Runs every registered caption routine in slot order.
    void TranslateAll() const;

private:
    static size_t Index(TFormSlot slot) { return static_cast<size_t>(slot); }

    struct Entry {
        bool registered = false;
        QWidget* form = nullptr;
        std::function<void()> translate;
    };
    std::array<Entry, kFormSlotCount> m_slots{};
    std::vector<std::unique_ptr<QWidget>> m_owned;
};

} // namespace kv
