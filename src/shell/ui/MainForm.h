#pragma once

#include <QMainWindow>
#include <QSize>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ui/Commands.h"
#include "model/EditedTrack.h"
#include "shell/MainFunctionDefs.h"
#include "shell/ui/EditorHost.h"

class QAction;
class QMenu;

namespace kv {

class IHostedEditor;
class TDatFile;
class TLongLivedForms;
class TMainFunctionPanel;
struct TMainWindowState;
class TWindowSetup;

// What the main window asks of the program that owns it.
class IMainFormOwner {
public:
    virtual ~IMainFormOwner() = default;
    // The close query let the program end: program-end signals, port
    // access released.
    virtual void CloseGoesAhead() = 0;
};

// The language dialog as the main window runs it: true when a language was
// applied.
class ILanguageDialog {
public:
    virtual ~ILanguageDialog() = default;
    virtual bool Run(QWidget& owner) = 0;
};

constexpr int kMinClientWidth = 565;
constexpr int kMinClientHeight = 386;
constexpr int kHelpContextExit = 21020;

// The one main window: the menus, the home screen with its main-function
// buttons, the main caption and the close query. Its menu items run the
// commands the parts of the program registered (core/ui/Commands.h); an
// item whose command has no handler is present but disabled (and its
// main-function button greyed).
class TMainForm : public QMainWindow, public IEditedTrack, public IEditorHost {
    Q_OBJECT
public:
    // The window adds its own commands (save, main-function configuration,
    // language, quit, about, help) to those given. `folder` is the program
    // folder, where the language files are read; `dataFile` is what a save saves.
    TMainForm(TCommandTable commands, std::string folder, TDatFile& dataFile, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Wiring done by the start-up.
    void SetLongLivedForms(TLongLivedForms* forms) { m_forms = forms; }
    void SetOwner(IMainFormOwner* owner) { m_owner = owner; }
    // The layout editor as a mode of the window (none: the window has no
    // editor mode).
    void SetHostedEditor(IHostedEditor* editor) { m_editor = editor; }
    IHostedEditor* HostedEditor() const { return m_editor; }
    // IEditedTrack: the commands on "the current track" ask here which one
    // the editor has; a practice or race started while a layout is edited
    // ends the edit through OK, the race-start flag telling it not to ask
    // or go back to the track manager.
    int32_t EditedTrack() const override;
    void EndEditForSession() override;
    // Replaces the language dialog (tests).
    void SetLanguageDialog(ILanguageDialog* dialog) { m_languageDialog = dialog; }

    void ShowHomeScreen() override;
    void SetMainCaption();

    // IEditorHost: the window as the home of the layout editor.
    QMainWindow& HostWindow() override { return *this; }
    QWidget& EditorArea() override;
    QMenu& EditorMenu() override { return *TLItems; }
    void LockOtherMenus() override;
    void HideMainFunctions() override;
    void RefreshCaption() override { SetMainCaption(); }
    void StoreArrangement(const std::optional<TPaletteState>& palette,
                          const std::optional<TPartListState>& partList) override;
    bool RaceStartFlag() const override { return m_raceStartFlag; }

    // Every caption and hint of the main window from the message table.
    void TranslateCaptions();
    // After the language dialog's OK: every long-lived form in its order,
    // then the main-function names, labels and layout.
    void RetranslateAll();

    // The main-function panel afresh (start-up, configuration, language).
    void BuildMainFunctionPanel();
    // Runs what function number n stands for; unknown numbers and
    // separators do nothing.
    void RunMainFunction(uint8_t function);
    // The menu command behind function number n (nullptr for none).
    QAction* FunctionAction(uint8_t function) const;
    // Every item enabled as its command's rule says now.
    void UpdateCommandStates();

    // Window arrangements.
    // The stored place and size are those of the outer frame.
    void ApplyWindowSetup(const TWindowSetup& setup);
    // Once the frame is known: the outer size becomes the applied one.
    void FitFrameToAppliedSize();
    TMainWindowState CurrentWindowState() const;

    // The close query: false keeps the program running.
    bool ExitKorvane();

    // The window's own commands.
    void SaveDatFileItemClick();
    void MainFunctionsItemClick();
    void ChooseLanguageItemClick();
    void ExitApp();
    void InfoItemClicked();
    void HepItemClicked();

signals:
    // The close query let the window close.
    void closedForGood();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void RegisterShellCommands();
    void BuildMenus();
    void RunCommand(const std::string& name);
    // Grows the home screen (and the window, within the screen) to the room
    // the main-function buttons need.
    void MakeRoomForMainFunctions(QSize needed);

    // The menus carry these names as object names too; the items carry their
    // commands' names.
    QMenu* FileItem = nullptr;
    QMenu* TracksItem = nullptr;
    QMenu* ManageItem = nullptr;
    QMenu* TimingItem = nullptr;
    QMenu* Hilfe1 = nullptr;
    QMenu* TLItems = nullptr;  // the layout editor's menu

    TMainFunctionPanel* HomeScreen = nullptr;

    TLongLivedForms* m_forms = nullptr;
    IMainFormOwner* m_owner = nullptr;
    IHostedEditor* m_editor = nullptr;
    ILanguageDialog* m_languageDialog = nullptr;
    TCommandTable m_commands;
    std::string m_folder;
    TDatFile& m_dataFile;
    std::array<QAction*, kMainFunctionCount + 1> m_functionActions{};
    // Every command's action (in menu order) and the command it runs.
    std::vector<std::pair<QAction*, const TCommand*>> m_items;
    QSize m_appliedOuter;
    // Set while a race command ends an open layout edit.
    bool m_raceStartFlag = false;
};

} // namespace kv
