#pragma once

#include <QSize>

class QWidget;

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/Commands.h"
#include "core/ui/WindowPlacement.h"
#include "shell/DatFile.h"
#include "shell/ui/MainForm.h"

namespace kv {

class IChooser;
class IHelp;
class IMessageSink;
class IPreferenceStore;
class IScreenSaverInhibitor;
class TInfoDlgDlg;
class TLongLivedForms;
class TMainForm;
class TPictureContainerForm;

// What the start-up takes from the platform. Empty members keep what is
// installed (tests install their scripted responder before).
struct TStartupInterfaces {
    IMessageSink* messageSink = nullptr;  // nullptr: the program's own message box
    IChooser* chooser = nullptr;
    IHelp* help = nullptr;
    IPreferenceStore* preferences = nullptr;
    IScreenSaverInhibitor* screenSaver = nullptr;
    std::function<QSize()> screenSize;  // empty: the primary screen
    bool showSplash = true;
};

using TFormFactory = std::function<void(TLongLivedForms&, TMainForm&)>;

// The places where parts of the program join the start-up and the end of
// the run. Each runs at its fixed step; an empty hook is skipped. The
// program's parts fill them in ProgramParts.cpp.
struct TStartupHooks {
    // The data file of the program folder, which every save saves; made by
    // the program when not given.
    std::shared_ptr<TDatFile> dataFile;
    // Every program-wide list made afresh, once the message table is built
    // (the program's one reset, which the test fixtures run too).
    std::function<void()> resetLists;
    // The commands of the main window's menus and main-function buttons,
    // registered in this order (a later one of the same name wins).
    std::vector<TCommandRegistration> commands;
    // Long-lived forms after the message box (part list, palette, ...),
    // and after the captions (track manager, print set-up, timing forms).
    std::vector<TFormFactory> earlyForms;
    std::vector<TFormFactory> lateForms;
    // The program's built-in pictures, made with the first forms, for the
    // parts that show them (the magnet and weight editors' car, the
    // starting lights).
    std::vector<std::function<void(const TPictureContainerForm&)>> usePictures;
    // The defaults of a first start, after those of the master data, the
    // display configurations, the track systems and the default track, and
    // before the window arrangement (the sound patterns among them).
    std::vector<std::function<void()>> addDefaults;
    // After a successful read: the part list and palette take their
    // stay-on-top states.
    std::function<void()> applyStayOnTop;
    // The first-start wizard, owned by the main window.
    std::function<void(QWidget& owner)> firstStartWizard;
    // After the master-data sort.
    std::vector<std::function<void()>> sortLists;
    // Port access: true when granted.
    std::function<bool()> initPortAccess;
    std::function<void()> donePortAccess;
    std::function<void()> fireProgramStart;
    std::function<void()> fireProgramEnd;
};

// What the start-up found.
enum class TStartupData { Loaded, Restored, FirstStart };

// The program from its start to the message loop, and its end. Holds the
// long-lived forms; destroying it ends the run (forms freed, screen saver
// released).
class TProgram final : private IMainFormOwner {
public:
    // `folder` is made absolute; it becomes the program folder.
    TProgram(const std::string& folder, TStartupInterfaces ui, TStartupHooks hooks);
    ~TProgram() override;
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    // Everything up to the message loop: singletons, forms, splash, the
    // data file or the first start, the captions, the about box, the main
    // window shown. False, with the user told, when another running
    // program holds the data file, or when the data file could not be
    // read: nothing is written.
    bool Start();

    TMainForm& MainForm() const { return *m_main; }
    TInfoDlgDlg& InfoDlg() const { return *m_info; }
    TPictureContainerForm& PictureContainer() const { return *m_pictures; }
    TLongLivedForms& Forms() const { return *m_forms; }
    TStartupData Data() const { return m_data; }
    // The program folder, absolute: where "Korvane.dat" lives.
    const std::string& Folder() const { return m_folder; }
    // The data file, held while the program runs.
    TDatFile& DataFile() const { return *m_hooks.dataFile; }
    // The splash texts in the order they were shown.
    const std::vector<std::string>& SplashTexts() const { return m_splashTexts; }
    // The percentages the loading text showed while the data file was read.
    const std::vector<int>& LoadingProgress() const { return m_progress; }

private:
    void CreateSingletons();
    void CreateForms();
    // False when the data file could not be read.
    bool StartupLoad();
    void SelectWindowSetup();
    void SetStatus(const std::string& text);
    // The loading text with the share of the data file read so far.
    void ShowLoadingProgress(int64_t done, int64_t total);
    void CloseGoesAhead() override;

    std::string m_folder;
    TStartupInterfaces m_ui;
    TStartupHooks m_hooks;
    // Every window reopens where it was, its frame on the screen.
    TWindowPlaceKeeper m_placeKeeper;
    std::unique_ptr<TLongLivedForms> m_forms;
    TMainForm* m_main = nullptr;
    TInfoDlgDlg* m_info = nullptr;
    TPictureContainerForm* m_pictures = nullptr;
    std::unique_ptr<IMessageSink> m_ownSink;
    IMessageSink* m_prevSink = nullptr;
    bool m_sinkInstalled = false;
    TStartupData m_data = TStartupData::FirstStart;
    std::vector<std::string> m_splashTexts;
    std::vector<int> m_progress;
    int64_t m_progressShownAt = 0;   // ms of the steady clock
};

} // namespace kv
