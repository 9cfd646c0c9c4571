#pragma once

#include <QMainWindow>
#include <QSize>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;

namespace kv {

class THemisphereButton;
class TLongLivedForms;
struct TMainWindowState;
class TWindowSetup;

constexpr int kMinClientWidth = 565;
constexpr int kMinClientHeight = 386;
constexpr int kHelpContextExit = 21020;
constexpr int kHelpContextMainFunctions = 21080;
constexpr int kMainFunctionLabelGap = 8;
constexpr int kMainFunctionCornerInset = 8;
constexpr int kMainFunctionBottomInset = 4;
// At least this much between the middle column and the corner row.
constexpr int kMainFunctionCornerGap = 8;

// The one main window: the menus, the home screen with its main-function
// buttons, the main caption and the close query. A command whose dialog is
// not part of the program yet has its menu item present but disabled (and
// its main-function button with it).
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Wiring done by the start-up.
    void SetLongLivedForms(TLongLivedForms* forms) { m_forms = forms; }

    // Hooks for parts of the program built later (the layout editor, the
    // output signals and port access); empty hooks do nothing.
    std::function<bool()> IsLayoutEditorOpen;       // the layout image is shown
    std::function<void()> CancelLayoutEdit;         // as the editor's Cancel button
    std::function<std::string()> EditedTrackName;  // while the editor is open
    std::function<void()> CloseGoesAhead;           // program-end signals, port access released
    std::function<void()> HideLayoutEditor;         // the editor's controls, for the home screen
    // Replaces the language dialog (tests); true when a language was applied.
    std::function<bool()> RunLanguageDialog;

    void ShowHomeScreen();
    void SetMainCaption();
    // Every caption and hint of the main window from the message table.
    void TranslateCaptions();
    // After the language dialog's OK: every long-lived form in its order,
    // then the main-function names, labels and layout.
    void RetranslateAll();

    // Main-function panel.
    void BuildMainFunctionPanel();
    void LayoutMainFunctions();
    void SetMainFunctionLabels();
    void ShowMainFunctions();
    void HideMainFunctions();
    // Runs what function number n stands for; unknown numbers and
    // separators do nothing.
    void RunMainFunction(uint8_t function);
    void RunMainFunctionEntry(int entry);
    // Button and label of entry i (1-based); nullptr for a separator.
    THemisphereButton* MainFunctionButton(int entry) const;
    QLabel* MainFunctionLabel(int entry) const;
    int MainFunctionButtonCount() const;
    void HighlightEntry(int entry);  // 0: every pair in the normal look
    int HighlightedEntry() const { return m_highlighted; }
    // The menu command behind function number n (nullptr for none).
    QAction* FunctionAction(uint8_t function) const;

    // Window arrangements.
    // The stored place and size are those of the outer frame.
    void ApplyWindowSetup(const TWindowSetup& setup);
    // Once the frame is known: the outer size becomes the applied one.
    void FitFrameToAppliedSize();
    TMainWindowState CurrentWindowState() const;

    // The close query: false keeps the program running.
    bool ExitKorvane();

    // Set while a race command ends an open layout edit.
    bool RaceStartFlag = false;

    // Menu commands.
    void SaveDatFileItemClick();
    void MainFunctionsItemClick();
    void ChooseLanguageItemClick();
    void ExitApp();
    void InfoItemClicked();
    void HepItemClicked();
    void BasicDataUsageItemClick();
    void ManageCarsClicked();
    void ManageCarTypesItemClick();
    void ManageDriversClicked();
    void ManageMagnetsClicked();
    void ManageWeightsItemClick();
    void ManageVoltageClicked();
    void ManageTyresItemClick();
    void ManageControllersItemClick();
    void ManageGearsItemClick();
    void ManagePartsClicked();
    void ChampionshipsItemClick();
    void FastLapsItemClick();
    void EventsItemClick();
    // The track the result viewers open on: the one in the layout editor,
    // else track 1.
    int32_t CommandTrack() const;

    QMenu* FileItem = nullptr;
    QMenu* TracksItem = nullptr;
    QMenu* ManageItem = nullptr;
    QMenu* TimingItem = nullptr;
    QMenu* Hilfe1 = nullptr;
    QMenu* TLItems = nullptr;  // the layout editor's menu
    QAction* SaveDatFileItem = nullptr;
    QAction* MainFunctionsItem = nullptr;
    QAction* ColorsItem = nullptr;
    QAction* ManageGlobalsItem = nullptr;
    QAction* ManageTimingItem = nullptr;
    QAction* BasicDataUsageItem = nullptr;
    QAction* ChooseLanguageItem = nullptr;
    QAction* ExitItem = nullptr;
    QAction* EditTrackItem = nullptr;
    QAction* SaveTrackLib = nullptr;
    QAction* SaveTrackLibBatch = nullptr;
    QAction* ManageSystemsItem = nullptr;
    QAction* ManageSectionCountItem = nullptr;
    QAction* ManageSectionStylesItem = nullptr;
    QAction* ManageCarsItem = nullptr;
    QAction* ManageCarTypesItem = nullptr;
    QAction* ManageDriversItem = nullptr;
    QAction* ManageMagnetsItem = nullptr;
    QAction* ManageWeightsItem = nullptr;
    QAction* ManageVoltagesItem = nullptr;
    QAction* ManageTyresItem = nullptr;
    QAction* ManageControllersItem = nullptr;
    QAction* ManageGearsItem = nullptr;
    QAction* ManagePartsItem = nullptr;
    QAction* TimingPracticeItem = nullptr;
    QAction* TimingSimpleRaceItem = nullptr;
    QAction* KORaceItem = nullptr;
    QAction* ClubRaceItem = nullptr;
    QAction* ChampionshipsItem = nullptr;
    QAction* FastLapsItem = nullptr;
    QAction* EventsItem = nullptr;
    QAction* LapTablesItem = nullptr;
    QAction* InfoItem = nullptr;
    QAction* HelpItem = nullptr;

    QWidget* HomeScreen = nullptr;

signals:
    // The close query let the window close.
    void closedForGood();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct MenuEntry;
    void BuildMenus();
    void FreeMainFunctionPanel();
    // Grows the home screen (and the window, within the screen) to the room
    // the main-function buttons need.
    void MakeRoomForMainFunctions(QSize needed);
    int EntryOf(QObject* watched) const;

    TLongLivedForms* m_forms = nullptr;
    std::vector<MenuEntry> m_menuEntries;
    std::array<QAction*, 28> m_functionActions{};
    // Per entry (index entry - 1); nullptr for separators.
    std::vector<THemisphereButton*> m_buttons;
    std::vector<QLabel*> m_labels;
    int m_highlighted = 0;
    QSize m_appliedOuter;
};

} // namespace kv
