#pragma once

#include <array>

#include "timing/TimingSession.h"

class QWidget;

namespace kv {

class TmxFlatButton;
class TmxFlatCheckBox;
class TmxFlatGroupBox;

// The preview group of the layout dialogs: which lanes the preview shows,
// Update and Auto. A dialog holds it and places PreviewGroup in its layout.
struct TLanePreviewControls {
    // Makes the group and its controls as children of `parent`, the first
    // lanes checked.
    void BuildLanePreview(QWidget* parent);
    void TranslateLanePreview();
    TLaneFlagSet PreviewLanes() const;

    TmxFlatGroupBox* PreviewGroup = nullptr;
    std::array<TmxFlatCheckBox*, kSessionLaneCount> LaneChecks{};
    TmxFlatButton* UpdatePreviewBtn = nullptr;
    TmxFlatCheckBox* AutoPreviewCheck = nullptr;
};

} // namespace kv
