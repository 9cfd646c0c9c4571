#include "shell/ui/Startup.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include "core/FilePlace.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/MessageStartup.h"
#include "core/Preferences.h"
#include "core/ScreenSaver.h"
#include "core/UserInterface.h"
#include "core/ui/GlobalMessageDialog.h"
#include "core/ui/GuardedCall.h"
#include "masterdata/MasterData.h"
#include "masterdata/ui/CategoriesDialogs.h"
#include "model/DefaultTrackSystems.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "shell/DatFile.h"
#include "shell/MainFunctionDefs.h"
#include "shell/ProgramFolder.h"
#include "shell/WindowSetups.h"
#include "shell/ui/InfoDlg.h"
#include "shell/ui/LongLivedForms.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/PictureContainerForm.h"

namespace kv {

namespace {

constexpr const char* kApplicationTitle = "Korvane";
constexpr const char* kLoadingSuffix = " KORVANE.DAT...";
constexpr int64_t kProgressStepMs = 100;

} // namespace

TProgram::TProgram(const std::string& folder, TStartupInterfaces ui, TStartupHooks hooks)
    : m_folder(AbsoluteProgramFolder(folder)), m_ui(std::move(ui)), m_hooks(std::move(hooks)),
      m_forms(std::make_unique<TLongLivedForms>())
{
    if (!m_hooks.dataFile)
        m_hooks.dataFile = std::make_shared<TDatFile>(m_folder);
    QCoreApplication::instance()->installEventFilter(&m_placeKeeper);
}

TProgram::~TProgram()
{
    // The data file object may outlive the program in the parts that kept it.
    m_hooks.dataFile->ReleaseHold();
    if (m_ui.screenSaver)
        m_ui.screenSaver->Release();
    if (m_sinkInstalled)
        SetMessageSink(m_prevSink);
    m_forms.reset();
}

void TProgram::SetStatus(const std::string& text)
{
    m_splashTexts.push_back(text);
    m_info->SetStatus(QString::fromStdString(text));
}

void TProgram::ShowLoadingProgress(int64_t done, int64_t total)
{
    if (total <= 0)
        return;
    const int percent = static_cast<int>(std::min<int64_t>(done * 100 / total, 100));
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    // A few updates a second keep the splash alive without slowing the read.
    if ((!m_progress.empty() && percent == m_progress.back()) ||
        (percent < 100 && !m_progress.empty() && now - m_progressShownAt < kProgressStepMs))
        return;
    m_progress.push_back(percent);
    m_progressShownAt = now;
    m_info->SetStatus(QString::fromStdString(m_splashTexts.front()) + QStringLiteral(" %1 %").arg(percent));
    // The splash repaints and the desktop sees a live program; nothing the user does is taken yet.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TProgram::Start()
{
    CreateSingletons();
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    // The forms the splash and the loading need.
    CreateForms();
    // Two programs on one data file would each save over the other's changes.
    if (!DataFile().TakeHold()) {
        DataFile().SayStartEnds(DataFile().HoldRefusalText());
        return false;
    }
    m_info->PELICORLoadedLabel->hide();
    m_info->FillRunTimeLines();
    if (m_ui.showSplash)
        m_info->ShowAsSplash();
    SetStatus(GMA().GetMessage("InfoDlg", "Loading") + kLoadingSuffix);
    if (!StartupLoad())
        return false;
    SetStatus(GMA().GetMessageEllipsis("InfoDlg", "InitializingApplication"));
    m_main->TranslateCaptions();
    // The other long-lived forms.
    for (const TFormFactory& make : m_hooks.lateForms)
        make(*m_forms, *m_main);
    // The splash becomes the about box; the user dismisses it.
    m_info->EndSplash();
    m_main->SetMainCaption();
    m_main->show();
    // The window frame is known only once the window manager has framed it.
    WhenFramed(*m_main, [main = m_main] { main->FitFrameToAppliedSize(); });
    if (m_ui.showSplash) {
        m_info->show();
        m_info->raise();
    }
    return true;
}

void TProgram::CreateSingletons()
{
    if (m_ui.preferences)
        SetPreferenceStore(m_ui.preferences);
    if (m_ui.chooser)
        SetChooser(m_ui.chooser);
    if (m_ui.help)
        SetHelp(m_ui.help);
    InitMessageTable(m_folder);
    // Every list starts empty or with its defaults; the data file or the
    // defaults of a first start fill them.
    if (m_hooks.resetLists)
        m_hooks.resetLists();
}

void TProgram::CreateForms()
{
    TCommandTable commands;
    for (const TCommandRegistration& add : m_hooks.commands)
        add(commands);
    m_main = new TMainForm(std::move(commands), m_folder, DataFile());
    m_main->SetLongLivedForms(m_forms.get());
    m_main->SetOwner(this);
    m_forms->Register(TFormSlot::MainForm, m_main, [this] { m_main->TranslateCaptions(); });

    m_info = new TInfoDlgDlg;
    m_forms->Register(TFormSlot::InfoDlg, m_info, [this] {
        m_info->FillRunTimeLines();
        m_info->TranslateCaptions();
    });

    m_pictures = new TPictureContainerForm;
    m_forms->Register(TFormSlot::PictureContainerForm, m_pictures, {});
    for (const auto& use : m_hooks.usePictures)
        use(*m_pictures);

    auto* box = new TGlobalMessageDialog;
    m_forms->Register(TFormSlot::GlobalMessageDialog, box, [box] { box->TranslateCaptions(); });
    m_prevSink = &MessageSink();
    SetMessageSink(m_ui.messageSink ? m_ui.messageSink : box);
    m_sinkInstalled = true;

    auto* usage = new TBasicDataUsageDialog;
    m_forms->Register(TFormSlot::BasicDataUsageDialog, usage, [usage] { usage->TranslateCaptions(); });

    for (const TFormFactory& make : m_hooks.earlyForms)
        make(*m_forms, *m_main);

    // The texts that are not a form's, and the main functions, in their
    // places of the language change.
    m_forms->Register(TFormSlot::GlobalTexts, nullptr, [] { TranslateGlobalTexts(); });
    m_forms->Register(TFormSlot::MainFunctions, nullptr, [this] { m_main->BuildMainFunctionPanel(); });
}

void TProgram::SelectWindowSetup()
{
    QSize screen;
    if (m_ui.screenSize)
        screen = m_ui.screenSize();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        screen = s->size();
    TScreenState state;
    state.Width = screen.width();
    state.Height = screen.height();
    if (WindowSetups().Current() != 0)
        state.Toolbars = WindowSetups().CurrentSetup().Toolbars;
    const int32_t index = WindowSetups().SelectForScreen(state);
    m_main->ApplyWindowSetup(WindowSetups().Item(index));
}

bool TProgram::StartupLoad()
{
    // No screen saver while the program runs.
    if (m_ui.screenSaver)
        m_ui.screenSaver->Inhibit();
    m_main->ShowHomeScreen();
    // The data file, or the defaults of a first start.
    TDatFile& dat = DataFile();
    dat.Progress = [this](int64_t done, int64_t total) { ShowLoadingProgress(done, total); };
    const TDatStartup read = dat.StartupLoad();
    dat.Progress = nullptr;
    // Said to the user and on the terminal already.
    if (read == TDatStartup::Unreadable || read == TDatStartup::Blocked)
        return false;
    if (read != TDatStartup::NoFile) {
        m_data = read == TDatStartup::Loaded ? TStartupData::Loaded : TStartupData::Restored;
        if (m_hooks.applyStayOnTop)
            m_hooks.applyStayOnTop();
        SelectWindowSetup();
    } else {
        m_data = TStartupData::FirstStart;
        MasterData().AddDefaults();
        TEStyles().AddDefault();
        BuildDefaultTrackSystems(TrackSystems());
        Tracks().AddDefaultTrack();
        for (const auto& add : m_hooks.addDefaults)
            add();
        SelectWindowSetup();
        // A refused file that could not be moved aside is never written over.
        if (!ExistsAt(dat.Place()) && !dat.WriteFirstStart())
            return false;
        if (m_hooks.firstStartWizard)
            m_hooks.firstStartWizard(*m_main);
    }
    // Sorting; each exchange renumbers the references.
    MasterData().SortAll();
    for (const auto& sort : m_hooks.sortLists)
        sort();
    CapGlobalLimits();
    // Port access; without it the about box says so.
    KVGlobals().PortDriverLoaded = m_hooks.initPortAccess ? m_hooks.initPortAccess() : false;
    // The race-start flag is clear: the main window is made with it so.
    m_main->BuildMainFunctionPanel();
    if (m_hooks.fireProgramStart)
        m_hooks.fireProgramStart();
    return true;
}

void TProgram::CloseGoesAhead()
{
    if (m_hooks.fireProgramEnd)
        m_hooks.fireProgramEnd();
    if (m_hooks.donePortAccess)
        m_hooks.donePortAccess();
    KVGlobals().PortDriverLoaded = false;
}

} // namespace kv
