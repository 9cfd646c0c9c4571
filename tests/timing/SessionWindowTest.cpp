// The session window driven by the real Qt loop: a practice on a simulated
// Racecontrol box with a manual clock that moves 1 ms per pass. The lane
// panels, the live standings, the keys, Break and Close are checked as the
// user sees them; the stored fast laps and event at the end.
//
// With KV_SCREENSHOT_DIR set, the window is saved as it goes (run under
// Xvfb with QT_QPA_PLATFORM=xcb for the look on a real display).
#include "timing/ui/TimingSessionDialog.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <tuple>

#include "OneBoxSessions.h"
#include "controls/FlatButton.h"
#include "controls/FlatRadioGroup.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/MyMath.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/WindowPlacement.h"
#include "masterdata/MasterData.h"
#include "model/SectionStyle.h"
#include "model/Tracks.h"
#include "platform/qt/QtSerialPorts.h"
#include "platform/SimulatedRacecontrolBox.h"
#include "support/FormLayout.h"
#include "support/ManualClock.h"
#include "support/ModalDriver.h"
#include "support/ProgramLists.h"
#include "support/ProgramSessionSources.h"
#include "support/PseudoTerminal.h"
#include "support/RealInput.h"
#include "support/ScriptedResponder.h"
#include "timing/SessionEngine.h"
#include "timing/SessionSetup.h"
#include "timing/StandingsLayout.h"
#include "timing/TimingSession.h"
#include "timing/TimingWindowLayouts.h"
#include "controls/FlatComboBox.h"
#include "timing/ui/SessionDriver.h"
#include "timing/ui/TimingLaneForms.h"
#include "timing/ui/TimingLaneConfigDialog.h"
#include "timing/ui/TimingLaneSetupDlg.h"
#include "timing/ui/TimingLapTimeEditDialog.h"
#include "timing/ui/TimingSessionResultDialog.h"
#include "timinghw/PortAccess.h"
#include "timinghw/RacecontrolFraming.h"
#include "timinghw/TimingInputSetupData.h"

namespace kv::test {
namespace SessionWindowTest {

constexpr uint32_t kFirstStamp = 1000000;

// A practice on lanes 1 and 2 of box 0 (inputs 0 and 1), on COM1.
class SessionWindowTest : public ::testing::Test {
protected:
    SessionWindowTest() : box(0, time.clock, kFirstStamp)
    {
        serial.Attach(1, &box);
        UseOneBoxOnCom1();
        TKVGlobals& g = KVGlobals();
        g.SaveLapsMode = 0;
        g.StandingsMode = 1;
        g.StandingsOrientation = 0;
        if (Tracks().Count() == 0)
            Tracks().AddDefaultTrack();
        MasterData().Drivers().Add("Anna");
        MasterData().Drivers().Add("Bert");
        Tracks().Items(1).Lanes = 2;
        m_modal.emplace([this](QDialog& d) {
            modals.push_back(d.windowTitle().toStdString());
            return ModalResult::OK;
        });
    }
    ~SessionWindowTest() override { m_modal.reset(); }

    // Passes of a lane at the given times (ms after the box was made).
    void Passes(int lane, const std::vector<int64_t>& times)
    {
        for (const int64_t t : times)
            box.Script(t, kRcMessageEvent, lane - 1);
    }

    void SetupPractice(const std::function<void(TSessionSetupRecord&)>& adjust = {})
    {
        TSessionSetupRecord record;
        for (int n = 1; n <= 2; ++n) {
            TSessionLaneSetup& lane = record.Lanes[static_cast<size_t>(n - 1)];
            lane.Valid = true;
            lane.Material = {static_cast<uint8_t>(n), 1, 1, 1, 1, 1, 1, 1};
        }
        if (adjust)
            adjust(record);
        TTimingSessionData& session = TimingSessionData();
        session.SetModeAndDate(kModePractice, time.base.TodayDayNumber());
        SetupSessionFromForm(session, record, TSessionSetupSources{Tracks(), KVGlobals(), {}});
    }

    // Runs the session (on `handed`, else the program's lists); `at` actions
    // run once, between two passes, when the clock (ms after the box was
    // made) reaches their time.
    void Run(const TProgramSessionSources* handed = nullptr)
    {
        // Each pass is a millisecond of the manual clock: no pass waits.
        TProgramSession run(window, TimingSessionData(),
                            TSessionPlatform{time.base, &serial, ports, nullptr, {}, signalWatch, 0},
                            handed ? *handed : sources);
        engine = &run.Engine();
        const int64_t origin = time.clock.MonotonicMs();
        run.Pump().SetPassHook([this, origin] {
            time.clock.Advance(1);
            const int64_t now = time.clock.MonotonicMs() - origin;
            while (!actions.empty() && actions.begin()->first <= now) {
                const std::function<void()> action = actions.begin()->second;
                actions.erase(actions.begin());
                action();
            }
        });
        run.Run();
        passes = run.Pump().Passes();
        engine = nullptr;
    }

    std::string Value(int element, int lane) const
    {
        return window.GetItemValueLabel(element, lane)->text().toStdString();
    }
    // A value as the window shows it: its same-line heading, then the text.
    std::string Shown(int element, const std::string& text) const
    {
        return window.CurrentLayout()->GetSameLineHeading(element) + text;
    }
    void Shot(const char* name)
    {
        if (const char* dir = std::getenv("KV_SCREENSHOT_DIR")) {
            window.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name) + ".png"));
            if (TTimingSessionResultDialog* s = window.StandingsWindow())
                s->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name) + "-standings.png"));
        }
    }

    ProgramListsReset lists;
    ScriptedResponder ui;
    ManualTimeBase time;
    TSimulatedRacecontrolBox box;
    TSimulatedSerialPorts serial;
    TPortAccess ports;   // no port access: box input only
    // The program's lists, as its wiring hands them; silence, no database export.
    TSoundOutput sound;
    TSessionDatabaseExport databaseExport;
    TProgramSessionSources sources = ProgramListSessionSources(sound, databaseExport);
    TTimingSessionDialog window{sources};
    TSessionEngine* engine = nullptr;
    std::multimap<int64_t, std::function<void()>> actions;
    std::vector<std::string> modals;
    int64_t passes = 0;
    // Handed to the session as its platform's signal watch.
    std::function<void(const TSignalFiring&)> signalWatch;

private:
    std::optional<ModalDriver> m_modal;
};

TEST_F(SessionWindowTest, PracticeShowsLapsAndStandingsAndStoresTheResults)
{
    SetupPractice();
    // Lane 1: 5000, 4800, 4900; lane 2: 5200, 5100, 5300 (the first pass starts the clock).
    Passes(1, {10000, 15000, 19800, 24700});
    Passes(2, {10300, 15500, 20600, 25900});
    bool checked = false;
    actions.insert({12000, [this] { Shot("session-start"); }});
    actions.insert({27000, [&] {
        checked = true;
        Shot("session-laps");
        EXPECT_EQ(Value(kElementLaps, 1), Shown(kElementLaps, "3"));
        EXPECT_EQ(Value(kElementLastLap, 1), Shown(kElementLastLap, "0:04:900"));
        EXPECT_EQ(Value(kElementBestLap, 1), Shown(kElementBestLap, "0:04:800"));
        EXPECT_EQ(Value(kElementLaps, 2), Shown(kElementLaps, "3"));
        EXPECT_EQ(Value(kElementLastLap, 2), Shown(kElementLastLap, "0:05:300"));
        EXPECT_EQ(Value(kElementBestLap, 2), Shown(kElementBestLap, "0:05:100"));
        EXPECT_EQ(Value(kElementDriver, 1), Shown(kElementDriver, "Anna"));
        EXPECT_EQ(window.FramedLeader(), 1);
        // The live standings: lane 1 ahead by best lap, lane 2 300 ms behind.
        TTimingSessionResultDialog* standings = window.StandingsWindow();
        ASSERT_NE(standings, nullptr);
        EXPECT_TRUE(standings->isVisible());
        EXPECT_EQ(standings->DriverLabel[0]->text(), QStringLiteral(" 1. Anna"));
        EXPECT_EQ(standings->BackLabel[0]->text(), QStringLiteral("---"));
        EXPECT_EQ(standings->DriverLabel[1]->text(), QStringLiteral(" 2. Bert"));
        EXPECT_EQ(standings->BackLabel[1]->text(), QStringLiteral("0:00:300"));
        EXPECT_LT(standings->DriverLabel[0]->y(), standings->DriverLabel[1]->y());
        EXPECT_TRUE(window.BreakBtn->isEnabled());
        EXPECT_FALSE(window.RepeatBtn->isEnabled());
        PressKey(&window, Qt::Key_Escape);
    }});
    Run();
    ASSERT_TRUE(checked);
    EXPECT_GE(passes, 27000);
    Shot("session-ended");

    // Break reads Close; the results are stored on the track.
    EXPECT_EQ(window.BreakBtn->text().toStdString(), GMA().GetMessage("ChampionshipsDlg", "Close"));
    EXPECT_TRUE(window.RepeatBtn->isEnabled());
    EXPECT_EQ(modals, std::vector<std::string>{GMA().GetMessage("TimingEventFunctions", "FinStandings")});
    const TTrack& track = Tracks().Items(1);
    ASSERT_GE(track.FastLaps.Count(), 1);
    EXPECT_EQ(track.FastLaps.GetBestLapTime(), 4800);
    ASSERT_EQ(track.Events.Count(), 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.CloseMode(), kCloseModeNone);

    // The second click closes the window.
    ClickThroughWindow(*window.BreakBtn);
    EXPECT_EQ(window.CloseMode(), kCloseModeClose);
    EXPECT_FALSE(window.isVisible());
}

// The final standings at the end of a session are wide enough for their
// title, which a window manager would otherwise cut ("Fin... gs"), in both
// languages.
class FinalStandingsTitle : public SessionWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(FinalStandingsTitle, IsShownInFull)
{
    const int language = GMA().CurrentLanguage();
    GMA().SetCurrentLanguage(GetParam());
    window.TranslateCaptions();
    SetupPractice();
    Passes(1, {10000, 15000});
    Passes(2, {10300, 15500});
    std::string title;
    int width = 0;
    int wanted = 0;
    ModalDriver standings([&](QDialog& d) {
        if (qobject_cast<TTimingSessionResultDialog*>(&d)) {
            title = d.windowTitle().toStdString();
            width = d.width();
            wanted = TitleBarWidth(d);
        }
        return ModalResult::OK;
    });
    actions.insert({17000, [this] { PressKey(&window, Qt::Key_Escape); }});
    Run();
    standings.End();
    EXPECT_EQ(title, GMA().GetMessage("TimingEventFunctions", "FinStandings"));
    GMA().SetCurrentLanguage(language);
    EXPECT_GT(wanted, 0);
    EXPECT_GE(width, wanted) << title;
}

INSTANTIATE_TEST_SUITE_P(Languages, FinalStandingsTitle, ::testing::Values(0, 1));

// A session counts on the input set-ups it is handed, not the program's:
// only the handed ones have the box line on COM1 here.
TEST_F(SessionWindowTest, ASessionTimesOnTheInputSetUpsItIsHanded)
{
    TTimingAllInputSetups handed;
    handed.GetCurrentSetup() = TimingAllInputSetups().GetCurrentSetup();
    TimingAllInputSetups().GetCurrentSetup().ComPort = {0, 0, 0, 0};
    const TProgramSessionSources own{handed,           sources.OutputConfigurations, sources.SoundPatterns,
                                     sources.Sound,    sources.MasterData,           sources.Settings,
                                     sources.Gma,      sources.DatabaseExport,       sources.Tracks,
                                     sources.LightPictures};
    SetupPractice();
    Passes(1, {10000, 15000, 19800});
    actions.insert({21000, [this] { PressKey(&window, Qt::Key_Escape); }});
    Run(&own);
    EXPECT_EQ(TimingSessionData().Lanes(1).LapCount, 2);
    EXPECT_EQ(Tracks().Items(1).Events.Count(), 1);
}

// Storing the lap times at the session's end shows the please-wait window,
// over the session window, as long as it takes.
class SaveWindowWatch : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->isWindow() && w->objectName() == QStringLiteral("SaveFastlapsDialog")) {
            if (e->type() == QEvent::Show) {
                ++shown;
                title = w->windowTitle();
                if (auto* label = w->findChild<QLabel*>(QStringLiteral("Label1")))
                    text = label->text();
                if (auto* bar = w->findChild<QProgressBar*>(QStringLiteral("ProgressBar1")))
                    maximum = bar->maximum();
                parent = w->parentWidget();
            } else if (e->type() == QEvent::Hide) {
                ++hidden;
                // Placed (over its parent) only once its own show event ran.
                if (check)
                    check(*w);
                if (auto* bar = w->findChild<QProgressBar*>(QStringLiteral("ProgressBar1")))
                    stepped = bar->value();
            }
        }
        return false;
    }
    int shown = 0;
    int hidden = 0;
    QString title;
    QString text;
    int maximum = -1;
    int stepped = -1;
    QWidget* parent = nullptr;
    // Run on the window as it was shown, as it hides.
    std::function<void(QWidget&)> check;
};

TEST_F(SessionWindowTest, StoringTheLapTimesShowsThePleaseWaitWindow)
{
    KVGlobals().SaveAllLaps = true;
    SetupPractice();
    Passes(1, {10000, 15000, 19800, 24700});
    Passes(2, {10300, 15500, 20600});
    actions.insert({26000, [this] { PressKey(&window, Qt::Key_Escape); }});
    SaveWindowWatch watch;
    qApp->installEventFilter(&watch);
    Run();
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(watch.shown, 1);
    EXPECT_EQ(watch.hidden, 1) << "hidden again once the laps are stored";
    EXPECT_EQ(watch.title.toStdString(), GMA().GetMessageEllipsis("ManageTimingDlg", "SaveLaptimes"));
    EXPECT_EQ(watch.text.toStdString(), GMA().GetMessage("SaveFastlapsDialog", "LaptimesAreSaved"));
    // Three laps of lane 1 and two of lane 2, each stepped.
    EXPECT_EQ(watch.maximum, 5);
    EXPECT_EQ(watch.stepped, 5);
    EXPECT_EQ(watch.parent, &window);
}

// The forms of a running session as a user meets them, in both languages:
// the session window and its live standings in a practice, a race and a
// knock-out heat, and the please-wait window at its end; nothing cut off or
// overlapping, every window on the screen.
class RunningSessionForms : public SessionWindowTest,
                            public ::testing::WithParamInterface<std::tuple<uint8_t, int>> {};

TEST_P(RunningSessionForms, AreWholeAndOnTheScreen)
{
    const auto [mode, language] = GetParam();
    const std::string name = std::string(mode == kModePractice ? "Practice" : mode == kModeSimpleRace ? "Race" : "KnockOut") +
                             (language == 0 ? "-de" : "-en");
    GMA().SetCurrentLanguage(language);
    window.TranslateCaptions();
    KVGlobals().SaveAllLaps = true;
    SetupPractice([](TSessionSetupRecord& r) { r.SetRaceLimit(10, 1); });
    TTimingSessionData& session = TimingSessionData();
    session.Mode = mode;
    session.KOLapsBehind = 10;
    session.KOEndLaps = 20;
    Passes(1, {10000, 14000, 18000, 22000});
    Passes(2, {10100, 14500, 19000});
    int checked = 0;
    actions.insert({19500, [&] {
        ++checked;
        EXPECT_EQ(LayoutFaults(window), std::vector<std::string>{});
        // A button bar wider than a small screen: the window starts at its
        // left edge, the Break button in reach.
        const QRect frame = ExpectedFrame(window);
        const QRect area = AvailableArea(window);
        if (frame.width() > area.width())
            EXPECT_EQ(frame.left(), area.left());
        else
            EXPECT_EQ(WindowFaults(window), std::vector<std::string>{});
        EXPECT_GE(frame.top(), area.top());
        EXPECT_LE(frame.bottom(), area.bottom());
        SaveScreenshotIfAsked(window, "Session" + name);
        if (TTimingSessionResultDialog* standings = window.StandingsWindow(); standings && standings->isVisible()) {
            EXPECT_EQ(LayoutFaults(*standings), std::vector<std::string>{});
            EXPECT_EQ(WindowFaults(*standings), std::vector<std::string>{});
            SaveScreenshotIfAsked(*standings, "LiveStandings" + name);
        }
        SaveScreenIfAsked("SessionScreen" + name);
    }});
    actions.insert({26000, [this] { PressKey(&window, Qt::Key_Escape); }});
    SaveWindowWatch watch;
    watch.check = [&name](QWidget& w) {
        EXPECT_EQ(LayoutFaults(w), std::vector<std::string>{});
        EXPECT_EQ(WindowFaults(w), std::vector<std::string>{});
        SaveScreenshotIfAsked(w, "PleaseWait" + name);
    };
    qApp->installEventFilter(&watch);
    Run();
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(watch.shown, 1);
}

INSTANTIATE_TEST_SUITE_P(ModesAndLanguages, RunningSessionForms,
                         ::testing::Combine(::testing::Values(kModePractice, kModeSimpleRace, kModeElimination),
                                            ::testing::Values(0, 1)));

// The Break button as drawn: a red cross while it stops the session, the
// close glyph (its green arrow) once it closes the window.
int PixelsLike(const QImage& img, const std::function<bool(const QColor&)>& like)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += like(img.pixelColor(x, y)) ? 1 : 0;
    return n;
}

TEST_F(SessionWindowTest, BreakShowsItsCancelGlyphDuringTheSessionAndItsCloseGlyphAfter)
{
    const auto red = [](const QColor& c) { return c.red() > 150 && c.green() < 60 && c.blue() < 60; };
    const auto green = [](const QColor& c) { return c.green() > 100 && c.red() < 60 && c.blue() < 60; };
    SetupPractice();
    Passes(1, {10000, 15000});
    int redDuring = 0;
    int greenDuring = 0;
    actions.insert({12000, [&] {
        const QImage shot = window.BreakBtn->grab().toImage();
        redDuring = PixelsLike(shot, red);
        greenDuring = PixelsLike(shot, green);
        PressKey(&window, Qt::Key_Escape);
    }});
    Run();
    EXPECT_GT(redDuring, 10);
    EXPECT_EQ(greenDuring, 0);
    const QImage after = window.BreakBtn->grab().toImage();
    EXPECT_EQ(window.BreakBtn->text().toStdString(), GMA().GetMessage("ChampionshipsDlg", "Close"));
    EXPECT_EQ(PixelsLike(after, red), 0);
    EXPECT_GT(PixelsLike(after, green), 5);
    // The caption is not cut by the glyph.
    EXPECT_GE(window.BreakBtn->width(), window.BreakBtn->sizeHint().width());
}

// A knock-out heat's live standings follow every lap, not only a change of
// order: lane 1 leads throughout and lane 2's gap grows.
TEST_F(SessionWindowTest, AKnockOutHeatsLiveStandingsShowTheCurrentGapsAfterEveryLap)
{
    SetupPractice();
    TTimingSessionData& session = TimingSessionData();
    session.Mode = kModeElimination;
    session.KOLapsBehind = 10;
    session.KOEndLaps = 20;
    Passes(1, {10000, 14000, 18000, 22000, 26000});
    Passes(2, {10100, 14500, 19000, 23500});
    const auto expectCurrent = [this](int64_t at) {
        TTimingSessionResultDialog* standings = window.StandingsWindow();
        ASSERT_NE(standings, nullptr) << at;
        ASSERT_TRUE(standings->isVisible()) << at;
        const auto entries = StandingsEntries(
            TimingSessionData(), false, {}, GMA().GetMessage("EditTrackDlg", "Lane"),
            GMA().GetMessage("FastLapsDlg", "Laps"),
            [](int driver) { return MasterData().Drivers().Items(driver).Name; });
        int shown = 0;
        for (const TStandingsEntry& e : entries) {
            if (e.Lane < 1 || !e.Visible)
                continue;
            ++shown;
            EXPECT_EQ(standings->DriverLabel[static_cast<size_t>(e.Lane - 1)]->text().toStdString(), e.NameText) << at;
            EXPECT_EQ(standings->BackLabel[static_cast<size_t>(e.Lane - 1)]->text().toStdString(), e.GapText) << at;
        }
        EXPECT_EQ(shown, 2) << at;
    };
    for (const int64_t at : {14700, 18200, 19200, 22200, 23700})
        actions.insert({at, [=] { expectCurrent(at); }});
    actions.insert({26500, [this] { PressKey(&window, Qt::Key_Escape); }});
    Run();
    EXPECT_EQ(TimingSessionData().Lanes(1).LapCount, 4);
    EXPECT_EQ(TimingSessionData().Lanes(2).LapCount, 3);
}

// A knock-out heat corrected in the lap-time editor (shown after the
// session, worked with the mouse and keys): Anna's 4 s lap made her the
// winner, Bert's 4.4 s lap 2nd. Deleting her only lap, or typing Bert's as
// 3.5 s, puts Bert first in the heat's places, in the final standings
// (with Anna's gap, not a negative one) and in the lane panels.
struct KnockOutCorrection {
    const char* name;
    int row, column;          // the grid cell: lap row, lane column
    const char* typed;        // digits typed over it; none: Delete
    std::vector<uint8_t> places;
    std::vector<std::string> standings;   // name and gap lines of places 1..
    std::array<std::string, 2> laps, bestLaps;   // lane panels 1 and 2
};

class KnockOutHeatCorrected : public SessionWindowTest, public ::testing::WithParamInterface<KnockOutCorrection> {};

TEST_P(KnockOutHeatCorrected, TakesItsPlacesFromTheCorrectedLaps)
{
    const KnockOutCorrection& c = GetParam();
    KVGlobals().ShowLapTableAfterSession = true;
    SetupPractice();
    TTimingSessionData& session = TimingSessionData();
    session.Mode = kModeElimination;
    session.KOLapsBehind = 10;
    session.KOEndLaps = 20;
    Passes(1, {10000, 14000});
    Passes(2, {10100, 14500});
    actions.insert({16000, [this] { PressKey(&window, Qt::Key_Escape); }});
    std::vector<std::string> standings;
    bool edited = false;
    ModalDriver driver([&](QDialog& d) {
        if (auto* editor = qobject_cast<TTimingLapTimeEditDialog*>(&d)) {
            EXPECT_TRUE(ShowActive(editor));
            QTableView* grid = editor->EditGrid;
            const QModelIndex cell = grid->model()->index(c.row, c.column);
            ClickAt(grid->viewport(), grid->visualRect(cell).center());
            if (c.typed) {
                PressFocusedKey(Qt::Key_F2);
                auto* edit = grid->findChild<QLineEdit*>(QStringLiteral("LapTimeEdit"));
                EXPECT_NE(edit, nullptr);
                if (edit) {
                    edit->selectAll();
                    PressFocusedKey(Qt::Key_Backspace);
                    edit->setCursorPosition(0);
                    TypeText(editor, QString::fromLatin1(c.typed));
                    PressFocusedKey(Qt::Key_Return);
                }
            } else {
                PressFocusedKey(Qt::Key_Delete);
            }
            ClickAt(editor->OKBtn);
            edited = true;
            return editor->result();
        }
        if (auto* final = qobject_cast<TTimingSessionResultDialog*>(&d)) {
            for (const uint8_t lane : session.Standings)
                if (lane != 0) {
                    const size_t l = static_cast<size_t>(lane - 1);
                    standings.push_back(final->DriverLabel[l]->text().toStdString() + " | " +
                                        final->BackLabel[l]->text().toStdString());
                }
        }
        return ModalResult::OK;
    });
    Run();
    driver.End();
    EXPECT_TRUE(edited);
    std::vector<uint8_t> places;
    for (const uint8_t lane : session.Standings)
        if (lane != 0)
            places.push_back(lane);
    EXPECT_EQ(places, c.places);
    EXPECT_EQ(standings, c.standings);
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(Value(kElementLaps, n), Shown(kElementLaps, c.laps[static_cast<size_t>(n - 1)])) << n;
        EXPECT_EQ(Value(kElementBestLap, n), Shown(kElementBestLap, c.bestLaps[static_cast<size_t>(n - 1)])) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corrections, KnockOutHeatCorrected,
    ::testing::Values(
        KnockOutCorrection{"TheWinnersOnlyLapDeleted", 1, 0, nullptr, {2}, {" 1. Bert | ---"},
                           {"0", "1"}, {"---", "0:04:400"}},
        KnockOutCorrection{"TheSecondsLapTypedShorter", 1, 1, "003500", {2, 1},
                           {" 1. Bert | ---", " 2. Anna | 0:00:400"}, {"1", "1"}, {"0:04:000", "0:03:500"}}),
    [](const ::testing::TestParamInfo<KnockOutCorrection>& info) { return info.param.name; });

// A session starts clean: no leader frame and no fuel level of the last
// one. A race with fuel (lane 1 leads, its tank runs down), then a
// practice without: before its first lap no lane is framed and every
// gauge is full; the race's own gauges were full before its first lap too.
TEST_F(SessionWindowTest, ANewSessionStartsWithNoLeaderFrameAndFullFuelGauges)
{
    TimingAllInputSetups().GetCurrentSetup().FuelOptionFlag = true;
    KVGlobals().TotalFuel = 60;
    KVGlobals().FuelConsumption = 5;
    constexpr uint8_t kRefuelLayout = 5;   // the default layout with fuel gauges
    SetupPractice([](TSessionSetupRecord& r) {
        r.WindowLayout = kRefuelLayout;
        r.SetRaceLimit(3, 1);
    });
    TimingSessionData().Mode = kModeSimpleRace;
    Passes(1, {10000, 14000, 18000, 22000});
    Passes(2, {10100, 14500, 19000, 23500});
    const auto gauges = [this] {
        std::vector<int> levels;
        for (int n = 1; n <= 2; ++n) {
            EXPECT_TRUE(window.FuelGauge(n)->isVisible()) << n;
            levels.push_back(window.FuelGauge(n)->value());
        }
        return levels;
    };
    std::vector<int> raceStart;
    int raceLeader = -1;
    actions.insert({8000, [&] { raceStart = gauges(); }});
    actions.insert({20000, [&] { raceLeader = window.FramedLeader(); }});
    actions.insert({30000, [this] { PressKey(&window, Qt::Key_Escape); }});
    Run();
    EXPECT_EQ(raceStart, (std::vector<int>{60, 60}));
    EXPECT_EQ(raceLeader, 1);
    ASSERT_EQ(TimingSessionData().Lanes(1).LapCount, 3);
    EXPECT_LT(window.FuelGauge(1)->value(), 60);
    ClickThroughWindow(*window.BreakBtn);

    SetupPractice([](TSessionSetupRecord& r) { r.WindowLayout = kRefuelLayout; });
    const int64_t base = box.NowMs();
    Passes(1, {base + 10000, base + 15000});
    Passes(2, {base + 10100, base + 14000});
    std::vector<int> practiceStart;
    int leaderAtStart = -1;
    int leaderAfterLaps = -1;
    actions.insert({8000, [&] {
        practiceStart = gauges();
        leaderAtStart = window.FramedLeader();
    }});
    actions.insert({16000, [&] {
        leaderAfterLaps = window.FramedLeader();
        PressKey(&window, Qt::Key_Escape);
    }});
    Run();
    EXPECT_EQ(leaderAtStart, 0) << "the race's leader is not framed in the practice";
    EXPECT_EQ(practiceStart, (std::vector<int>{60, 60}));
    EXPECT_EQ(leaderAfterLaps, 2);
}

// Fuel below zero (15 units, 10 a lap at the 4 s standard lap, the second
// lap at 4 s leaves -5): the gauge shows an empty tank, not the last level.
TEST_F(SessionWindowTest, AnEmptyTankShowsAnEmptyGauge)
{
    TimingAllInputSetups().GetCurrentSetup().FuelOptionFlag = true;
    KVGlobals().TotalFuel = 15;
    KVGlobals().FuelConsumption = 10;
    KVGlobals().LapTimeLimit = 4000;
    KVGlobals().UseLapTime = true;
    constexpr uint8_t kRefuelLayout = 5;   // the default layout with fuel gauges
    SetupPractice([](TSessionSetupRecord& r) {
        r.WindowLayout = kRefuelLayout;
        r.SetRaceLimit(10, 1);
    });
    TimingSessionData().Mode = kModeSimpleRace;
    Passes(1, {10000, 14000, 18000});
    Passes(2, {10100, 14500});
    int afterOneLap = -1;
    int afterTwoLaps = -1;
    float fuelAfterTwoLaps = 0.0f;
    actions.insert({16000, [&] { afterOneLap = window.FuelGauge(1)->value(); }});
    actions.insert({19000, [&] {
        afterTwoLaps = window.FuelGauge(1)->value();
        fuelAfterTwoLaps = TimingSessionData().Lanes(1).Fuel;
        PressKey(&window, Qt::Key_Escape);
    }});
    Run();
    EXPECT_EQ(afterOneLap, 5);
    EXPECT_LT(fuelAfterTwoLaps, 0.0f);
    EXPECT_EQ(afterTwoLaps, 0);
    ClickThroughWindow(*window.BreakBtn);
}

// With the program's own default the live standings stand side by side.
TEST_F(SessionWindowTest, WithFreshPreferencesTheStandingsOpenHorizontal)
{
    KVGlobals().StandingsOrientation = TKVGlobals{}.StandingsOrientation;
    SetupPractice();
    Passes(1, {10000, 15000});
    Passes(2, {10100, 15500});
    bool checked = false;
    actions.insert({16000, [&] {
        TTimingSessionResultDialog* standings = window.StandingsWindow();
        ASSERT_NE(standings, nullptr);
        ASSERT_TRUE(standings->isVisible());
        EXPECT_EQ(standings->PositionRadio->ItemIndex(), 1);
        const QLabel* first = standings->DriverLabel[0];
        const QLabel* second = standings->DriverLabel[1];
        EXPECT_EQ(first->y(), second->y());
        EXPECT_NE(first->x(), second->x());
        checked = true;
        PressKey(&window, Qt::Key_Escape);
    }});
    Run();
    EXPECT_TRUE(checked);
    ClickThroughWindow(*window.BreakBtn);
}

// A stored place above, left of or beyond the screen (another screen, a
// dragged window): the standings window opens whole on the screen, its
// title bar in reach.
TEST_F(SessionWindowTest, TheStandingsWindowOpensWholeOnTheScreen)
{
    for (const QPoint stored : {QPoint(-60, -200), QPoint(5000, 5000)}) {
        SCOPED_TRACE(stored.x());
        KVGlobals().StandingsLeft = stored.x();
        KVGlobals().StandingsTop = stored.y();
        SetupPractice();
        const int64_t base = box.NowMs();
        Passes(1, {base + 10000, base + 15000});
        Passes(2, {base + 10100, base + 15500});
        bool checked = false;
        actions.insert({16000, [&] {
            TTimingSessionResultDialog* standings = window.StandingsWindow();
            ASSERT_NE(standings, nullptr);
            ASSERT_TRUE(standings->isVisible());
            const QRect area = standings->screen()->availableGeometry();
            EXPECT_TRUE(area.contains(standings->frameGeometry()))
                << standings->frameGeometry().x() << "," << standings->frameGeometry().y();
            checked = true;
            PressKey(&window, Qt::Key_Escape);
        }});
        Run();
        EXPECT_TRUE(checked);
        ClickThroughWindow(*window.BreakBtn);
    }
}

TEST_F(SessionWindowTest, FunctionKeysInTheStandingsWindowReachTheSession)
{
    KVGlobals().ExtraTime = 2;
    SetupPractice();
    Passes(1, {10000, 15000, 30000, 35000});
    Passes(2, {10100, 15100, 30100, 35100});
    bool called = false;
    actions.insert({16000, [&] {
        TTimingSessionResultDialog* standings = window.StandingsWindow();
        ASSERT_NE(standings, nullptr);
        PressKey(standings, Qt::Key_F6);
        EXPECT_TRUE(engine->TrackCallPending());
        EXPECT_EQ(engine->TrackCallLane(), 2);
        // Every function key waits while the call is pending.
        PressKey(&window, Qt::Key_F7);
        EXPECT_EQ(engine->TrackCallLane(), 2);
        called = true;
    }});
    // The "Ready ?" box after the delay: answered as the user would.
    actions.insert({18500, [this] {
        auto* box = window.findChild<QMessageBox*>(QStringLiteral("ReadyBox"));
        ASSERT_NE(box, nullptr);
        ClickAt(box->button(QMessageBox::Ok));
    }});
    actions.insert({40000, [this] { PressKey(&window, Qt::Key_Escape); }});
    Run();
    EXPECT_TRUE(called);
    // The pause came off the next lap: 15000 to 30000 less the call's time.
    EXPECT_EQ(TimingSessionData().Lanes(1).LapCount, 3);
}

// The box's car stands while the track call has the power off, as the
// program's wiring has the simulated boxes do: the lap across the call is
// the lap the car drove, not the wall-clock lap less the pause.
TEST_F(SessionWindowTest, ACarThatStandsThroughATrackCallDrivesItsLapAfterIt)
{
    KVGlobals().ExtraTime = 2;
    SetupPractice();
    signalWatch = TrackPowerWatch([this](bool on) { box.SetPower(on); });
    Passes(1, {10000, 15000, 20000, 25000, 30000});
    actions.insert({16000, [this] { PressKey(&window, Qt::Key_F5); }});
    actions.insert({18500, [this] {
        auto* ready = window.findChild<QMessageBox*>(QStringLiteral("ReadyBox"));
        ASSERT_NE(ready, nullptr);
        EXPECT_FALSE(box.PowerOn());
        ClickAt(ready->button(QMessageBox::Ok));
    }});
    actions.insert({45000, [this] { PressKey(&window, Qt::Key_Escape); }});
    Run();
    EXPECT_TRUE(box.PowerOn());
    const TTimingLaneData& lane = TimingSessionData().Lanes(1);
    ASSERT_EQ(lane.LapCount, 4);
    for (int32_t lap = 1; lap <= 4; ++lap)
        EXPECT_EQ(lane.Laps.Times(lap), 5000) << "lap " << lap;
    EXPECT_EQ(lane.BestLap, 5000);
}

TEST_F(SessionWindowTest, PlacingThePanelsDuringTheSessionLeavesAFinishedLaneOff)
{
    // A lap limit of 1: lane 1 is out after its first lap; clearing lane
    // 2's bests places every panel again.
    SetupPractice([](TSessionSetupRecord& r) { r.SetPracticeLimit(1, 1); });
    Passes(1, {10000, 15000});
    Passes(2, {10100, 15500, 20500});
    actions.insert({16000, [this] {
        EXPECT_TRUE(window.LaneLightOff(1));
        EXPECT_FALSE(window.LaneLightOff(2));
        PressKey(&window, Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_EQ(TimingSessionData().Lanes(2).BestLap, 0);
        EXPECT_EQ(Value(kElementBestLap, 2), Shown(kElementBestLap, "---"));
        EXPECT_EQ(Value(kElementLaps, 2), Shown(kElementLaps, "1"));
        EXPECT_TRUE(window.LaneLightOff(1));
        EXPECT_FALSE(window.LaneLightOff(2));
    }});
    Run();
    EXPECT_EQ(TimingSessionData().Lanes(1).LapCount, 1);
    EXPECT_EQ(TimingSessionData().Lanes(2).LapCount, 1);
}

TEST_F(SessionWindowTest, ShiftFunctionKeysClearBestsOnlyInPractice)
{
    SetupPractice();
    TimingSessionData().Mode = kModeSimpleRace;
    TimingSessionData().Limited = true;
    TimingSessionData().LimitIsTime = false;
    TimingSessionData().LimitValue = 2;
    Passes(1, {10000, 15000, 20000});
    Passes(2, {10100, 15100, 20100});
    actions.insert({16000, [this] {
        PressKey(&window, Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_EQ(TimingSessionData().Lanes(2).BestLap, 5000);
        EXPECT_EQ(Value(kElementBestLap, 2), Shown(kElementBestLap, "0:05:000"));
    }});
    Run();
    EXPECT_EQ(TimingSessionData().Lanes(1).LapCount, 2);
}

TEST_F(SessionWindowTest, WithoutActiveLanesTheWindowClosesAsByClose)
{
    SetupPractice([](TSessionSetupRecord& r) {
        for (TSessionLaneSetup& l : r.Lanes)
            l.Valid = false;
    });
    Run();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("TimingSessionDialog", "NotEnoughLanes")});
    EXPECT_EQ(window.CloseMode(), kCloseModeClose);
    EXPECT_FALSE(window.isVisible());
}

// A session that fails is reported and leaves a window that closes.
TEST_F(SessionWindowTest, AFailedSessionLeavesAWindowThatCloses)
{
    SetupPractice();
    TimingSessionData().Track = nullptr;
    Run();
    EXPECT_EQ(ui.messages.size() + ui.plainErrors.size(), 1u);
    if (window.isVisible())
        ClickThroughWindow(*window.BreakBtn);
    EXPECT_EQ(window.CloseMode(), kCloseModeClose);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(SessionWindowTest, TheWindowRefusesToCloseDuringTheSession)
{
    SetupPractice();
    Passes(1, {10000, 15000});
    bool refused = false;
    actions.insert({12000, [&] {
        window.close();
        refused = window.isVisible();
        PressKey(&window, Qt::Key_Escape);
    }});
    Run();
    EXPECT_TRUE(refused);
    // Repeat ends the window's use for another practice.
    ClickThroughWindow(*window.RepeatBtn);
    EXPECT_EQ(window.CloseMode(), kCloseModeRepeat);
    EXPECT_FALSE(window.isVisible());
}

// A minute of scripted laps on four lanes (pictures every 15 s with
// KV_SCREENSHOT_DIR): the panels and the standings follow, Esc ends it and
// the results are on the track.
TEST_F(SessionWindowTest, AMinuteOfPractice)
{
    Tracks().Items(1).Lanes = 4;
    MasterData().Drivers().Add("Carla");
    MasterData().Drivers().Add("Dirk");
    SetupPractice([](TSessionSetupRecord& r) {
        for (int n = 1; n <= 4; ++n) {
            r.Lanes[static_cast<size_t>(n - 1)].Valid = true;
            r.Lanes[static_cast<size_t>(n - 1)].Material = {static_cast<uint8_t>(n), 1, 1, 1, 1, 1, 1, 1};
        }
    });
    constexpr int64_t kStart = 10000;
    constexpr int64_t kEnd = kStart + 60000;
    std::array<int32_t, 4> best{};
    std::array<int32_t, 4> laps{};
    for (int n = 1; n <= 4; ++n) {
        std::vector<int64_t> times{kStart + 100 * n};
        int64_t t = times.back();
        for (int k = 0;; ++k) {
            // Lap times 4.0 to 5.2 s, a little different every lap.
            const int32_t lap = 4000 + 300 * n - 150 * ((k * (n + 2)) % 5);
            if (t + lap >= kEnd)
                break;
            t += lap;
            times.push_back(t);
            best[static_cast<size_t>(n - 1)] = best[static_cast<size_t>(n - 1)] == 0
                                                   ? lap
                                                   : std::min(best[static_cast<size_t>(n - 1)], lap);
            ++laps[static_cast<size_t>(n - 1)];
        }
        Passes(n, times);
    }
    for (int q = 1; q <= 4; ++q)
        actions.insert({kStart + 15000 * q - 500, [this, q] { Shot(("minute-" + std::to_string(q * 15) + "s").c_str()); }});
    actions.insert({kEnd, [this] { PressKey(&window, Qt::Key_Escape); }});
    Run();
    Shot("minute-ended");
    const TTimingSessionData& s = TimingSessionData();
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(s.Lanes(n).LapCount, laps[static_cast<size_t>(n - 1)]) << n;
        EXPECT_EQ(s.Lanes(n).BestLap, best[static_cast<size_t>(n - 1)]) << n;
        EXPECT_EQ(Value(kElementBestLap, n), Shown(kElementBestLap, LapTimeToText(best[static_cast<size_t>(n - 1)])));
    }
    EXPECT_EQ(Tracks().Items(1).Events.Count(), 1);
    EXPECT_EQ(Tracks().Items(1).FastLaps.GetBestLapTime(), *std::min_element(best.begin(), best.end()));
}

// The Lanes button during a practice: the lane set-up in session mode; its
// OK stores the changed lane's laps so far and restarts that lane only.
TEST_F(SessionWindowTest, LanesDuringThePracticeRestartTheChangedLane)
{
    TTimingLaneForms forms = CreateTimingLaneForms(nullptr);
    window.SetPracticeLaneSetup(forms.LaneSetup);
    MasterData().Drivers().Add("Carla");
    SetupPractice();
    // As the practice left it: its lanes chosen there before the session.
    forms.LaneSetup->SetMode(TLaneSetupMode::Practice);
    forms.LaneSetup->FormActivate();
    for (int n = 1; n <= 2; ++n) {
        forms.LaneSetup->SetLaneMaterials(n, {static_cast<uint8_t>(n), 1, 1, 1, 1, 1, 1, 1});
        forms.LaneSetup->SetLaneValid(n, true);
    }
    Passes(1, {10000, 15000, 20000, 25000, 30000});
    Passes(2, {10100, 15100, 20100, 25100, 30100});
    TLaneMaterials chosen{};
    actions.insert({21000, [&] {
        EXPECT_FALSE(window.RepeatBtn->isEnabled());
        ASSERT_TRUE(window.LaneSetupBtn->isEnabled());
        ClickThroughWindow(*window.LaneSetupBtn);
        ASSERT_TRUE(ShowActive(forms.LaneSetup));
        EXPECT_TRUE(forms.LaneSetup->SessionMode());
        EXPECT_TRUE(window.PracticeLaneSetupShown());
        // Lane 2's driver becomes Carla (the third driver).
        TmxFlatComboBox* driver = forms.LaneSetup->Block(2).Combos[static_cast<size_t>(TMasterDataKind::Driver)];
        ASSERT_TRUE(ChooseInCombo(driver, 2));
        chosen = forms.LaneSetup->LaneMaterials();
        ClickThroughWindow(*forms.LaneSetup->OKBtn);
        EXPECT_FALSE(window.PracticeLaneSetupShown());
    }});
    actions.insert({22000, [&] {
        const TTimingSessionData& s = TimingSessionData();
        EXPECT_EQ(s.Lanes(2).Material.Driver, 3);
        EXPECT_EQ(s.Lanes(2).LapCount, 0);
        EXPECT_EQ(Value(kElementLaps, 2), Shown(kElementLaps, "0"));
        EXPECT_EQ(Value(kElementDriver, 2), Shown(kElementDriver, "Carla"));
        // A lane whose material stayed keeps its laps.
        const TMaterialSet lane1{1, 1, 1, 1, 1, 1, 1, 1};
        if (chosen[0] == lane1) {
            EXPECT_EQ(s.Lanes(1).LapCount, 2);
        }
        // Lane 2's laps so far are stored.
        EXPECT_GE(Tracks().Items(1).FastLaps.Count(), 1);
    }});
    actions.insert({32000, [this] { PressKey(&window, Qt::Key_Escape); }});
    Run();
    EXPECT_FALSE(window.LaneSetupBtn->isEnabled());
    window.SetPracticeLaneSetup(nullptr);
    delete forms.LaneSetup;
    delete forms.ConfigDialog;
}

// Every default layout, in both languages, with four lanes in the preview:
// nothing cut off, nothing overlapping; the same for the standings window.
TEST_F(SessionWindowTest, OpensWholeInBothLanguages)
{
    const TLaneFlagSet four{true, true, true, true, false, false, false, false};
    TLaneFlagSet all;
    all.fill(true);
    for (const int language : {0, 1}) {
        GMA().SetCurrentLanguage(language);
        window.TranslateCaptions();
        window.SetPreviewLanes(four);
        window.show();
        for (int i = 1; i <= TimingWindowLayouts().Count(); ++i) {
            const TTimingWindowLayout& layout = TimingWindowLayouts().Items(i);
            window.PlaceSessionControls(layout, true, all);
            QCoreApplication::processEvents();
            const std::vector<std::string> faults = LayoutFaults(window);
            EXPECT_TRUE(faults.empty()) << layout.Name << " " << ::testing::PrintToString(faults);
            for (int n = 1; n <= 4; ++n)
                EXPECT_TRUE(window.LanePanel(n)->isVisible()) << layout.Name << " lane " << n;
            EXPECT_FALSE(window.LanePanel(5)->isVisible());
            SaveScreenshotIfAsked(window, "SessionWindow-" + std::to_string(i) + (language == 0 ? "-de" : "-en"));
        }
        for (const bool final : {false, true}) {
            for (const uint8_t orientation : {0, 1}) {
                KVGlobals().StandingsOrientation = orientation;
                TTimingSessionResultDialog standings;
                window.FillStandingsWindow(standings, final, true, TimingWindowLayouts().Items(1), four);
                standings.show();
                QCoreApplication::processEvents();
                const std::vector<std::string> faults = LayoutFaults(standings);
                EXPECT_TRUE(faults.empty()) << final << " " << int(orientation) << ::testing::PrintToString(faults);
                EXPECT_EQ(standings.OKBtn->isVisible(), final);
                EXPECT_EQ(standings.PositionRadio->isVisible(), !final);
                SaveScreenshotIfAsked(standings, std::string("Standings-") + (final ? "final" : "live") +
                                                     (orientation == 0 ? "-vertical" : "-horizontal") +
                                                     (language == 0 ? "-de" : "-en"));
            }
        }
    }
    window.SetPreviewLanes(std::nullopt);
}

// Color assignment stays hidden as the bar is shown; pressed, it opens the display configurations and the lane titles
// take the lane colours of the configuration afterwards.
TEST_F(SessionWindowTest, ColorAssignmentOpensTheDisplayConfigurationsAndRecoloursTheLaneTitles)
{
    if (TEStyles().GetCount() == 0) {
        ASSERT_TRUE(TEStyles().AddDefault());
    }
    KVGlobals().CurrentDisplayConfig = 1;
    TTEStyle& style = TEStyles().Get(1);
    style.SlotColors[1] = 0x000000;
    int opened = 0;
    window.SetDisplayConfigDialog([&](QWidget& parent) {
        ++opened;
        EXPECT_EQ(&parent, &window);
        style.SlotColors[1] = 0x0000FF;   // red, as the user chose it
    });
    window.show();
    window.ShowButtons(true);
    EXPECT_FALSE(window.ConfigStylesBtn->isVisible());
    // The bar gives the hidden button no place a pointer could reach: it is
    // pressed as a click on it would.
    window.ConfigStylesBtn->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(window.LaneTitle(2)->palette().color(QPalette::WindowText), QColor(Qt::red));
    window.hide();
}

// On the system clock the loop waits between passes for the box's next word
// instead of spinning, and still counts every lap with the box's times.
TEST_F(SessionWindowTest, ALoopThatWaitsForInputCountsEveryLapWithItsTime)
{
    class NoLights final : public IStartingLights {
    public:
        void Run(const std::function<int32_t(int32_t)>&) override {}
    };
    NoLights lights;
    TTimeBase realTime;
    TSimulatedRacecontrolBox realBox(0, realTime.Clock(), kFirstStamp);
    TSimulatedSerialPorts realSerial;
    realSerial.Attach(1, &realBox);
    KVGlobals().MinLapTime = 100;   // short laps keep the test short
    SetupPractice();
    TProgramSession run(window, TimingSessionData(), TSessionPlatform{realTime, &realSerial, ports, &lights},
                        sources);
    bool broke = false;
    std::optional<int64_t> first;
    run.Pump().SetPassHook([&] {
        // The passes come once the session runs, however long its start took.
        if (!first) {
            first = realBox.NowMs();
            for (const int64_t t : {200, 500, 800, 1100}) {
                realBox.Script(*first + t, kRcMessageEvent, 0);
                realBox.Script(*first + t + 40, kRcMessageClear, 0);
            }
        }
        if (!broke && realBox.NowMs() >= *first + 1300) {
            broke = true;
            run.Engine().BreakClick();
        }
    });
    EXPECT_TRUE(run.Run());
    const TTimingLaneData& lane = TimingSessionData().Lanes(1);
    ASSERT_EQ(lane.LapCount, 3);
    for (int32_t lap = 1; lap <= 3; ++lap)
        EXPECT_EQ(lane.Laps.Times(lap), 300) << "lap " << lap;
    // Passes waited, and some waits ran their time with nothing to do.
    EXPECT_GT(run.Pump().Waits(), 0);
    EXPECT_GT(run.Pump().WaitsRunOut(), 0);
}

// The box's line is a pseudo-terminal whose far end hangs up mid-session,
// from another process that held it and exits: the window says so once,
// without waiting for an answer, and the session runs on to its Break with
// the laps counted before.
TEST_F(SessionWindowTest, ABoxLineLostMidSessionIsToldOnceAndTheSessionGoesOn)
{
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        GMA().SetCurrentLanguage(language);
        window.TranslateCaptions();
        PseudoTerminal pty;
        ASSERT_FALSE(pty.Device().empty());
        TQtSerialPorts lines([&pty](int com) { return com == 1 ? pty.Device() : std::string(); });
        TSimulatedRacecontrolBox lineBox(0, time.clock, kFirstStamp);
        const int64_t origin = time.clock.MonotonicMs();
        // Lane 1 starts its clock and runs a lap before the line goes.
        for (const int64_t t : {10000, 15000})
            lineBox.Script(t, kRcMessageEvent, 0);
        SetupPractice();
        std::vector<QMessageBox*> shownWhileRunning;
        bool broke = false;
        bool handedOver = false;
        bool childEnded = false;
        TProgramSession run(window, TimingSessionData(), TSessionPlatform{time.base, &lines, ports, nullptr, {}, {}, 0},
                            sources);
        run.Pump().SetPassHook([&] {
            time.clock.Advance(1);
            const int64_t now = time.clock.MonotonicMs() - origin;
            pty.Exchange(lineBox);
            if (now == 16000) {
                handedOver = pty.HandToChild({});
                childEnded = pty.EndChild();
            }
            if (now == 20000) {
                for (QMessageBox* box : window.findChildren<QMessageBox*>(QStringLiteral("BoxLineLost")))
                    if (box->isVisible())
                        shownWhileRunning.push_back(box);
            }
            if (now == 22000 && !broke) {
                broke = true;
                run.Engine().BreakClick();
            }
        });
        EXPECT_TRUE(run.Run());
        EXPECT_TRUE(handedOver);
        EXPECT_TRUE(childEnded);
        ASSERT_EQ(shownWhileRunning.size(), 1u);
        QMessageBox* box = shownWhileRunning.front();
        EXPECT_FALSE(box->isModal());
        const std::string expected = GMA().GetMessage("Session", "BoxLineLost");
        ASSERT_FALSE(expected.empty());
        const auto at = expected.find("%1");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(box->text().toStdString(), std::string(expected).replace(at, 2, "1"));
        // The session ran on after the loss and ended by its Break.
        EXPECT_TRUE(broke);
        EXPECT_EQ(TimingSessionData().Lanes(1).LapCount, 1);
        box->close();
        QCoreApplication::processEvents();
    }
}

} // namespace SessionWindowTest
} // namespace kv::test
