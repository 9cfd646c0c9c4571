#pragma once

#include <string>

namespace kv {

// The editor the main window hosts as one of its modes (the layout editor):
// what the window asks of it for its caption, its close query, its home
// screen and a change of language. The wiring place hands it to the window.
class IHostedEditor {
public:
    virtual ~IHostedEditor() = default;
    virtual bool IsOpen() const = 0;
    // As the editor's Cancel and OK buttons.
    virtual void CancelEdit() = 0;
    virtual void ConfirmEdit() = 0;
    // The track being edited (while open).
    virtual std::string EditedTrackName() const = 0;
    // The editor's controls go, for the home screen.
    virtual void HideControls() = 0;
    // The editor's captions and hints.
    virtual void TranslateCaptions() = 0;
};

} // namespace kv
