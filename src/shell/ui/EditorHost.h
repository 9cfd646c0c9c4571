#pragma once

#include <optional>

class QMainWindow;
class QMenu;
class QWidget;

namespace kv {

struct TPaletteState;
struct TPartListState;

// What the main window offers the editor it hosts as one of its modes (the
// layout editor): the window and its client area, the editor's menu, the
// other menus, the home screen and caption, the window arrangement and the
// race-start flag. The wiring place hands the window to the editor as this.
class IEditorHost {
public:
    virtual ~IEditorHost() = default;
    // The window the editor is a mode of, and the client area it fills.
    virtual QMainWindow& HostWindow() = 0;
    virtual QWidget& EditorArea() = 0;
    // The editor's menu: filled by the editor, shown only while it edits.
    virtual QMenu& EditorMenu() = 0;
    // While the editor is shown, the menus other than the editor's and the
    // timing's are locked; the home screen unlocks them.
    virtual void LockOtherMenus() = 0;
    virtual void ShowHomeScreen() = 0;
    virtual void HideMainFunctions() = 0;
    virtual void RefreshCaption() = 0;
    // Keeps the window's place in the current arrangement (none chosen:
    // nothing), with the tool windows' states given.
    virtual void StoreArrangement(const std::optional<TPaletteState>& palette,
                                  const std::optional<TPartListState>& partList) = 0;
    // Set while a race command ends the edit.
    virtual bool RaceStartFlag() const = 0;
};

} // namespace kv
