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
// Room right of the text, so that it does not touch the frame.
constexpr int kMsgTextMargin = 12;
// What a window manager's title bar needs beside its caption: the window
// icon and buttons, and as much again, since many centre the caption.
constexpr int kMsgTitleBarReserve = 160;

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
// ignored), a label of the given size and a caption of the given width. The
// buttons always sit below the label, so a text of several lines is never
// covered; the box is wide enough for its buttons, its text with a margin
// and its caption in the title bar.
TMessageBoxLayout LayoutMessageBox(uint32_t buttons, int labelWidth, int labelHeight, bool showDontShow,
                                   int captionWidth = 0);

} // namespace kv
