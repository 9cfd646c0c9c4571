/*
 * Computes the message box geometry from the button bits and the measured label and caption sizes.
 * Buttons are placed left to right; label, check box and buttons are placed top to bottom.
 */
#include "core/MessageBoxLayout.h"

#include <algorithm>

#include "core/UserInterface.h"

namespace kv {

TMessageBoxLayout LayoutMessageBox(uint32_t buttons, int labelWidth, int labelHeight, bool showDontShow,
                                   int captionWidth)
{
    static constexpr std::array<uint32_t, kMsgButtonSlots> kBits = {MsgButtons::Yes, MsgButtons::No, MsgButtons::OK,
                                                                    MsgButtons::Cancel, MsgButtons::Help};
    TMessageBoxLayout l;
    int x = kMsgLabelLeft;
    for (int i = 0; i < kMsgButtonSlots; ++i) {
        if (buttons & kBits[static_cast<size_t>(i)]) {
            l.buttons[static_cast<size_t>(i)].visible = true;
            l.buttons[static_cast<size_t>(i)].left = x;
            x += kMsgButtonWidth + kMsgButtonGap;
        }
    }
    // Drops the last gap and adds 4. With Yes and No, the buttons sit at 4 and 84, x ends at 164
    // and the right edge is 163.
    const int buttonsRight = x - kMsgButtonGap + 4;
    const int captionRoom = captionWidth > 0 ? captionWidth + kMsgTitleBarReserve : 0;
    l.clientWidth = std::max({buttonsRight, kMsgLabelLeft + labelWidth + kMsgTextMargin, captionRoom});

    // A one-line label fits the check box's row; a taller one pushes the
    // check box and the buttons down.
    const int labelBottom = kMsgLabelTop + std::max(labelHeight, 0);
    int y;
    if (showDontShow) {
        l.checkVisible = true;
        l.checkTop = std::max(kMsgCheckTop, labelBottom + 3);
        y = l.checkTop + kMsgCheckHeight;
    } else {
        // Without the check box the buttons still keep its row. A 13-pixel label gives y 25, the
        // buttons at 33 and a height of 62.
        y = std::max(kMsgLabelTop + kMsgCheckHeight, labelBottom);
    }
    for (auto& b : l.buttons)
        b.top = y + 8;
    l.clientHeight = y + 8 + kMsgButtonHeight + 4;
    return l;
}

} // namespace kv
