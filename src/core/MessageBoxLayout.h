#pragma once

#include <array>
#include <cstdint>

namespace kv {

// Geometry of the program-wide message box, in client pixels. Kept apart
// from the form so that it can be checked without a window.

constexpr int kMsgButtonWidth = 75;
constexpr int kMsgButtonHeight = 25;
constexpr int kMsgButtonGap = 5;
constexpr int kMsgLabelLeft = 4;
constexpr int kMsgLabelTop = 8;
constexpr int kMsgCheckTop = 28;
constexpr int kMsgCheckWidth = 229;
constexpr int kMsgCheckHeight = 17;

// Button slots in the order they are laid out.
enum TMsgButtonSlot { kMsgYes, kMsgNo, kMsgOK, kMsgCancel, kMsgHelp, kMsgButtonSlots };

struct TMsgButtonPlace {
    bool visible = false;
    int left = 0;
    int top = 0;
};

struct TMessageBoxLayout {
    std::array<TMsgButtonPlace, kMsgButtonSlots> buttons{};
    bool checkVisible = false;
    int checkTop = kMsgCheckTop;
    int clientWidth = 0;
    int clientHeight = 0;
};

// Lays out the box for a button set (MsgButtons bits; other bits are
// ignored) and a label of the given size. The buttons always sit below the
// label, so a text of several lines is never covered.
TMessageBoxLayout LayoutMessageBox(uint32_t buttons, int labelWidth, int labelHeight, bool showDontShow);

} // namespace kv
