// The wizard window and the set-up wizards, walked through real input on
// the offscreen platform: pages are clicked through, Racecontrol signals
// come from simulated boxes, and each page is checked for cut-off texts and
// overlapping controls in German and English.
#include "wizard/ui/Wizards.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "controls/FlatButton.h"
#include "controls/FlatEdit.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "masterdata/MasterData.h"
#include "model/DefaultTrackSystems.h"
#include "model/ProedDatas.h"
#include "model/TrackSystem.h"
#include "shell/DatFile.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "platform/SimulatedRacecontrolBox.h"
#include "support/FormLayout.h"
#include "support/ManualClock.h"
#include "support/ProgramLists.h"
#include "support/RealInput.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"
#include "timing/RaceUi.h"
#include "timinghw/RacecontrolFraming.h"
#include "timinghw/TimingHwLists.h"
#include "timinghw/TimingInputSetupData.h"
#include "wizard/ui/SystemNameDlg.h"
#include "wizard/ui/WizardForm.h"

namespace kv::test {
namespace WizardsTest {

// Language indices handed to GMA().SetCurrentLanguage; the fixture's destructor returns to
// kEnglish after every test.
constexpr int kGerman = 0;
constexpr int kEnglish = 1;
// One script tick every 5 ms; kTickLimit ticks give a budget of about 2000 × 5 ms = 10 s before a
// script gives up.
constexpr int kTickMs = 5;
constexpr int kTickLimit = 2000;

// Gives each parameterised instance a readable suffix, e.g. .../German instead of .../0; any
// parameter other than kGerman is named English.
std::string LanguageName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == kGerman ? "German" : "English";
}

// Fetches a message in the current language, so expected titles and texts match the wizard in both
// the German and the English runs.
QString M(const char* group, const char* key)
{
    return QString::fromStdString(GMA().GetMessage(group, key));
}

// Steps run one after another while the wizard window is up and active:
// each is tried on every tick until it says it is done. A script that
// stalls closes the window, so a fault fails the test instead of hanging it.
class WizardScript {
public:
    using Step = std::function<bool()>;

    // The timer starts here, so the script must be built before the Run... call that shows the
    // form modally; the modal loop then delivers its ticks. Declared after the wizard in each
    // test, the script is destroyed first, and its timer stops before the form goes.
    WizardScript(TWizardForm& form, std::vector<Step> steps) : m_form(form), m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start(kTickMs);
    }
    // True once every step has returned true; an empty step list counts as finished at once.
    bool Finished() const { return m_next == m_steps.size(); }
    size_t StepReached() const { return m_next; }

private:
    // Counts every tick, including those spent waiting for the window, so the limit bounds the
    // whole run rather than a single step.
    void Tick()
    {
        if (++m_ticks > kTickLimit) {
            m_timer.stop();
            // Ending the modal run with Cancel makes the Run... call return, so the test does not
            // hang; a test expecting OK then fails, and StepReached shows which step stalled.
            m_form.done(ModalResult::Cancel);
            return;
        }
        // Steps pause while the wizard is hidden or another window, such as a message box or a
        // name dialog, is active, since simulated clicks and keys would go elsewhere.
        if (Finished() || !m_form.isVisible() || !m_form.isActiveWindow())
            return;
        // A step that returns false is tried again on the next tick; at most one step runs per
        // tick, so each click's page change gets an event-loop pass before the next step looks at
        // the page.
        if (m_steps[m_next]())
            ++m_next;
    }

    TWizardForm& m_form;
    std::vector<Step> m_steps;
    QTimer m_timer;
    // Index of the step tried next, which is also the number of steps done.
    size_t m_next = 0;
    // Ticks since the script started, compared with kTickLimit.
    int m_ticks = 0;
};

// A serial line counted while it is open.
class CountedLine final : public ISerialLine {
public:
    // Each wrapped line adds one to the shared counter and its destructor takes it off again, so
    // the counter shows how many lines are open right now; the counter's owner must outlive every
    // line.
    CountedLine(std::unique_ptr<ISerialLine> inner, int& live) : m_inner(std::move(inner)), m_live(live) { ++m_live; }
    ~CountedLine() override { --m_live; }
    // All I/O passes straight to the wrapped line; only its lifetime is observed.
    std::optional<uint8_t> ReadByte() override { return m_inner->ReadByte(); }
    void Write(uint8_t byte) override { m_inner->Write(byte); }
    void SetDtr(bool on) override { m_inner->SetDtr(on); }

private:
    std::unique_ptr<ISerialLine> m_inner;
    int& m_live;
};

// Hands out the simulated lines wrapped in CountedLine so tests can read how many are open at any
// moment.
class CountingPorts final : public ISerialPorts {
public:
    explicit CountingPorts(TSimulatedSerialPorts& inner) : m_inner(inner) {}
    std::string DeviceOf(int com) const override { return m_inner.DeviceOf(com); }
    std::unique_ptr<ISerialLine> Open(int com) override
    {
        // A port that cannot be opened gives null and is not counted.
        auto line = m_inner.Open(com);
        if (!line)
            return nullptr;
        return std::make_unique<CountedLine>(std::move(line), live);
    }
    // Lines open now; tests expect kBoxes of them on each sensor page and 0 once the wizard has
    // ended.
    int live = 0;

private:
    TSimulatedSerialPorts& m_inner;
};

class WizardsTest : public ::testing::Test {
protected:
    WizardsTest()
    {
        // What a first start holds: the built-in track systems and the
        // default track.
        BuildDefaultTrackSystems(TrackSystems());
        Tracks().AddDefaultTrack();
        // Box i is attached to COM i + 1, so boxes[0] answers on COM 1; COM numbers here start at
        // 1.
        for (int box = 0; box < TkvWizard::kBoxes; ++box)
            serial.Attach(box + 1, &boxes[static_cast<size_t>(box)]);
    }
    ~WizardsTest() override
    {
        // Resets the language so a German run does not carry over into the next test.
        GMA().SetCurrentLanguage(kEnglish);
    }
    static void UseLanguage(int language)
    {
        // Setting the language alone is not enough: the globals are filled again from the messages
        // so they follow the chosen language.
        GMA().SetCurrentLanguage(language);
        InitKVGlobals(KVGlobals(), GMA());
    }
    std::unique_ptr<TkvWizard> MakeWizard()
    {
        // No parent widget; the temp folder serves as program folder, and the counting ports and
        // manual clock as hardware, so no real serial port or wall clock is touched.
        return std::make_unique<TkvWizard>(nullptr, dir.Path(), dataFile, TWizardHardware{&ports, &clock});
    }
    // A step that records the page's layout faults and goes on.
    WizardScript::Step Look(TkvWizard& w, const std::string& page)
    {
        // Captures the wizard by reference, so it must outlive the script. processEvents lets
        // pending layout settle before LayoutFaults checks the page. The step always returns true,
        // so looking never stalls a script; for German a screenshot name looks like Wizard-rc-1-0.
        return [this, &w, page] {
            QApplication::processEvents();
            for (const std::string& fault : LayoutFaults(w.Form()))
                faults.push_back(page + ": " + fault);
            SaveScreenshotIfAsked(w.Form(), "Wizard-" + page + "-" + std::to_string(GMA().CurrentLanguage()));
            return true;
        };
    }
    static WizardScript::Step Click(QWidget* control)
    {
        return [control] {
            // Returns false until the control is shown and enabled, so a click placed right after
            // a page change lands on the new page's control.
            if (!control->isVisible() || !control->isEnabled())
                return false;
            ClickAt(control);
            return true;
        };
    }
    // A signal of the box on the given input, once its line is open.
    WizardScript::Step Signal(int box, int input)
    {
        // Schedules one event message on the box 1 ms after its own time and moves the shared
        // clock 2 ms on, past it: at NowMs 100 the message is due at 101 and the clock reaches
        // 102. It returns true at once, so the next step is what waits for the wizard's reaction.
        return [this, box, input] {
            TSimulatedRacecontrolBox& b = boxes[static_cast<size_t>(box)];
            b.Script(b.NowMs() + 1, kRcMessageEvent, input);
            clock.Advance(2);
            return true;
        };
    }
    // A condition already is a step: false keeps the script here, true moves on.
    static WizardScript::Step WaitFor(std::function<bool()> condition) { return condition; }
    // Lets the wizard poll a while.
    static WizardScript::Step Idle(int ticks)
    {
        // The counter lives in a shared_ptr because std::function copies the lambda and the count
        // must persist across calls; Idle(20) finishes on its 20th try, about 100 ms of
        // active-window ticks, and Idle(0) finishes on the first.
        auto left = std::make_shared<int>(ticks);
        return [left] { return --*left <= 0; };
    }
    static void ToggleLine(TWizardForm& form, int line)
    {
        QListWidget* list = form.CheckListBox1;
        // Scrolls the line into view and clicks the centre of its rectangle so the list has focus
        // and the line is current; Space then toggles that line's check mark. The line must be a
        // valid row.
        list->scrollToItem(list->item(line));
        ClickAt(list->viewport(), list->visualItemRect(list->item(line)).center());
        PressFocusedKey(Qt::Key_Space);
    }

    // Members are built in declaration order: dir before dataFile, which takes its path; clock
    // before boxes; serial before ports, which wraps it.
    ProgramListsReset lists;
    // Collects the messages the wizard would show; tests read them through messages and Texts.
    ScriptedResponder responder;
    TempDir dir;
    TDatFile dataFile{dir.Path()};
    ManualClock clock;
    // Four boxes numbered 0 to 3, all driven by the one manual clock.
    std::array<TSimulatedRacecontrolBox, 4> boxes{TSimulatedRacecontrolBox{0, clock}, TSimulatedRacecontrolBox{1, clock},
                                                  TSimulatedRacecontrolBox{2, clock}, TSimulatedRacecontrolBox{3, clock}};
    TSimulatedSerialPorts serial;
    CountingPorts ports{serial};
    // Layout findings gathered by Look as "page: finding"; each test that looks expects it to stay
    // empty.
    std::vector<std::string> faults;
};

// ---- the window ------------------------------------------------------------

TEST_F(WizardsTest, NumbersOutsideAKindAreIgnored)
{
    TWizardForm form;
    // Check boxes, descriptive texts and combo boxes are addressed by number. Setters must ignore
    // a number with no control behind it, and getters return the caller's default. Box 1 exists,
    // so its state is read back instead of the default true; 3 and 0 give back their defaults.
    form.SetCheckBoxState(1, false);
    EXPECT_FALSE(form.GetCheckBoxState(1, true));
    EXPECT_TRUE(form.GetCheckBoxState(3, true));
    EXPECT_FALSE(form.GetCheckBoxState(0, false));
    const QString before = form.DescriptiveText3->text();
    // Neither 4 nor 0 is a descriptive text, so no label may take the new text.
    form.SetDescriptiveText(4, QStringLiteral("four"));
    form.SetDescriptiveText(0, QStringLiteral("none"));
    for (QLabel* t : {form.DescriptiveText1, form.DescriptiveText2, form.DescriptiveText3})
        EXPECT_NE(t->text(), QStringLiteral("four"));
    // Combo 3 has no control and the default comes back; likewise ComboIndex(0, 7) returns 7.
    EXPECT_EQ(form.ComboText(3, QStringLiteral("default")), QStringLiteral("default"));
    EXPECT_EQ(form.ComboIndex(0, 7), 7);
    // These calls need only leave every control alone; FAIL inside the handler fails the test
    // should it ever be called.
    form.SetComboVisible(3, true);
    form.SetCheckBoxTop(3, 50);
    form.OnCheckBoxClick(3, [] { FAIL(); });
}

TEST_F(WizardsTest, CheckBox2IsPlacedFromTheBottomOfCheckBox1)
{
    TWizardForm form;
    form.SetCheckBoxTop(1, 120);
    // geometry().bottom() is top + height − 1, so + 1 gives the first row below CheckBox1. Were
    // its height 20, bottom would be 140, and offsets 55 and −40 would put CheckBox2 at 195 and
    // 100.
    const int bottom = form.CheckBox1->geometry().bottom() + 1;
    for (int offset : {55, -40}) {
        form.SetCheckBoxTop(2, offset);
        EXPECT_EQ(form.CheckBox2->y(), bottom + offset) << offset;
    }
}

TEST_F(WizardsTest, EachPageLayoutShowsItsControls)
{
    TWizardForm form;
    struct Case {
        const char* name;
        std::function<void()> lay;
        std::vector<QWidget*> shown;
        bool watermark;
        bool bevel1;
    };
    const std::vector<Case> cases = {
        {"opening", [&] { form.OpeningPage(); }, {form.CaptionLabel, form.DescriptiveText1, form.NextBtn, form.CancelBtn},
         true, false},
        {"inner", [&] { form.InnerPage(); },
         {form.BackBtn, form.PageTitle, form.PageSubTitle, form.DescriptiveText1, form.NextBtn, form.CancelBtn},
         false, true},
        {"closing", [&] { form.ClosingPage(); }, {form.BackBtn, form.CaptionLabel, form.DescriptiveText1, form.CompleteBtn},
         true, false},
    };
    // Direct children only, so controls nested inside other widgets are not checked.
    const QList<QWidget*> all = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const Case& c : cases) {
        // Everything is shown first, so each layout must hide what it does not use instead of
        // relying on the page before.
        for (QWidget* w : all)
            w->show();
        c.lay();
        for (QWidget* w : all) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), w) != c.shown.end();
            // isVisibleTo the form works even though the form itself is never shown.
            EXPECT_EQ(w->isVisibleTo(&form), expected) << c.name << " " << w->objectName().toStdString();
        }
        // Watermark and bevel are painted items with a Visible flag, not widgets, so they are
        // checked separately.
        EXPECT_EQ(form.WatermarkImage.Visible, c.watermark) << c.name;
        EXPECT_EQ(form.Bevel1.Visible, c.bevel1) << c.name;
    }
    // After the loop the closing page was laid out last; the inner page then moves the logo near
    // the top right, measured from kClientWidth, and aligns content at kInnerContentLeft.
    EXPECT_EQ(form.LogoImage.Rect.topLeft(), QPoint(68, 14));
    form.InnerPage();
    EXPECT_EQ(form.LogoImage.Rect.topLeft(), QPoint(TWizardForm::kClientWidth - 61 - 8, 2));
    EXPECT_EQ(form.DescriptiveText1->x(), TWizardForm::kInnerContentLeft);
}

// ---- Racecontrol sensors ---------------------------------------------------

class RCWizardTest : public WizardsTest, public ::testing::WithParamInterface<int> {};

TEST_P(RCWizardTest, LanesOnTwoBoxesAreLearntAndStored)
{
    UseLanguage(GetParam());
    auto w = MakeWizard();
    TWizardForm& f = w->Form();
    std::vector<int> liveOnSensorPages;
    auto onLane = [&](int lane) {
        // The step passes only when the wizard's own lane, the visible sensor text and the
        // translated title all agree on the lane; each pass records how many lines are open at
        // that moment.
        return WaitFor([&, lane] {
            if (w->CurrentLane != lane || !f.DescriptiveText1->isVisible() || f.PageTitle->text() !=
                                                                                    M("kvWizards", "SelectSensorForLane") +
                                                                                        " " + QString::number(lane))
                return false;
            liveOnSensorPages.push_back(ports.live);
            return true;
        });
    };
    // Lane 1 learns box 0 channel 0. The same signal on lane 2 is refused, and channel 1 then
    // moves on to lane 3. Back returns to lane 2 to learn channel 1 again, and box 1 channels 0
    // and 1 fill lanes 3 and 4.
    WizardScript script(f, {
        Look(*w, "rc-1"), Click(f.NextBtn),
        Look(*w, "rc-lanes"),
        [&] { return ChooseInCombo(f.ComboBox1, 1); }, Click(f.NextBtn),
        onLane(1), Look(*w, "rc-sensor"), Signal(0, 0),
        onLane(2), Signal(0, 0), Idle(20),
        // The same box and channel as lane 1: lane 2 still waits.
        onLane(2), Signal(0, 1),
        onLane(3), Click(f.BackBtn),
        onLane(2), Signal(0, 1),
        onLane(3), Signal(1, 0),
        onLane(4), Signal(1, 1),
        WaitFor([&] { return f.CompleteBtn->isVisible(); }), Look(*w, "rc-closing"), Click(f.CompleteBtn),
    });
    // OK can only come from the Complete click; a stalled script ends the run with Cancel.
    EXPECT_EQ(w->RunRCConfigWizard(2, false), ModalResult::OK);
    ASSERT_TRUE(script.Finished()) << script.StepReached();
    const TTimingAllInputSetups& s = TimingAllInputSetups();
    // Expected box and channel for lanes 1 to 4, in order.
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int lane = 1; lane <= 4; ++lane) {
        EXPECT_EQ(s.GetLaneBox(lane), expected[lane - 1].first) << lane;
        // GetBoxLaneChannel takes the box first, then the lane.
        EXPECT_EQ(s.GetBoxLaneChannel(expected[lane - 1].first, lane), expected[lane - 1].second) << lane;
    }
    // One open box set on every sensor page, each closed again.
    for (int live : liveOnSensorPages)
        EXPECT_EQ(live, TkvWizard::kBoxes);
    // Every port the wizard opened it closed again, and no counted line is left open.
    EXPECT_EQ(w->PortsOpened, w->PortsClosed);
    EXPECT_EQ(ports.live, 0);
    // Completing the wizard writes the data file into the program folder.
    EXPECT_TRUE(std::filesystem::exists(dir.File("Korvane.dat")));
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(Languages, RCWizardTest, ::testing::Values(kGerman, kEnglish),
                         LanguageName);

TEST_F(WizardsTest, EveryWayOutOfASensorWaitStoresNothingAndClosesTheBoxes)
{
    // Three ways to leave while the wizard waits for a sensor: the Cancel button, Esc sent to the
    // form, and closing the window.
    const std::vector<std::pair<const char*, std::function<void(TWizardForm&)>>> ways = {
        {"Cancel", [](TWizardForm& f) { ClickAt(f.CancelBtn); }},
        {"Esc", [](TWizardForm& f) { PressKey(&f, Qt::Key_Escape); }},
        {"close box", [](TWizardForm& f) { f.close(); }},
    };
    for (const auto& [name, leave] : ways) {
        // Clears the stored setups so each way starts from the same empty state.
        ResetTimingHwLists();
        auto w = MakeWizard();
        TWizardForm& f = w->Form();
        // Lane 1 learns box 0 channel 2 inside the wizard, then the script leaves while lane 2
        // waits with its lines open.
        WizardScript script(f, {
            Click(f.NextBtn), WaitFor([&] { return w->CurrentLane == 1 && ports.live > 0; }),
            Signal(0, 2), WaitFor([&] { return w->CurrentLane == 2 && ports.live > 0; }),
            [&] { leave(f); return true; },
        });
        EXPECT_EQ(w->RunRCConfigWizard(2, true), ModalResult::Cancel) << name;
        EXPECT_TRUE(script.Finished()) << name;
        EXPECT_EQ(ports.live, 0) << name;
        EXPECT_EQ(w->PortsOpened, w->PortsClosed) << name;
        // The stored setup still reads 0 for lane 1 after each way out.
        EXPECT_EQ(TimingAllInputSetups().GetBoxLaneChannel(0, 1), 0) << name;
        EXPECT_EQ(TimingAllInputSetups().GetLaneBox(1), 0) << name;
        // The wizard's own table differs from the stored value, so something was learnt for lane 1
        // and then dropped instead of stored.
        EXPECT_NE(w->ChannelTable[0][1], TimingAllInputSetups().GetBoxLaneChannel(0, 1)) << name;
    }
    // None of the three ways wrote the data file.
    EXPECT_FALSE(std::filesystem::exists(dir.File("Korvane.dat")));
}

// ---- timing wizard --------------------------------------------------------

class TimingWizardTest : public WizardsTest, public ::testing::WithParamInterface<int> {};

TEST_P(TimingWizardTest, PracticeAnswersWithFewerDriversThanLanes)
{
    UseLanguage(GetParam());
    // Oval with 4 lanes joins the default track, so the track page appears and there are more
    // lanes than the two drivers.
    ASSERT_NE(Tracks().AddTrack("Oval", 4), nullptr);
    ASSERT_TRUE(Drivers().Add("Anna"));
    ASSERT_TRUE(Drivers().Add("Bert"));
    ASSERT_TRUE(Cars().Add("Falcon", "", "", false));
    auto w = MakeWizard();
    TWizardForm& f = w->Form();
    auto onLane = [&](int lane) {
        return WaitFor([&, lane] {
            // The title must be visible and match the translated "DriverOnLane n" for this lane.
            return f.PageTitle->isVisible() && f.PageTitle->text() == M("kvWizards", "DriverOnLane") + " " +
                                                                          QString::number(lane);
        });
    };
    QStringList offeredOnLane3;
    // Lane 1 and lane 2 take what is offered, and Back from lane 2 to lane 1 and on again changes
    // nothing. Carla is typed on lane 3, and lane 4 takes its offer. On the duration page, x must
    // disable Next. Ticking CheckBox2 disables the number and the unit.
    WizardScript script(f, {
        Look(*w, "timing-1"), Click(f.CheckBox1), Click(f.NextBtn),
        Look(*w, "timing-track"), [&] { return ChooseInCombo(f.ComboBox1, 1); }, Click(f.NextBtn),
        onLane(1), Look(*w, "timing-lane"), Click(f.NextBtn),
        onLane(2), Click(f.BackBtn), onLane(1), Click(f.NextBtn), onLane(2), Click(f.NextBtn),
        onLane(3),
        [&] {
            // The offer is read before anything is typed; with Anna and Bert on lanes 1 and 2, the
            // test expects Anna alone here.
            for (int i = 0; i < f.ComboBox1->count(); ++i)
                offeredOnLane3 << f.ComboBox1->itemText(i);
            // Replaces the editable combo's text with a name that is not in the driver table.
            TypeOver(f.ComboBox1->lineEdit(), QStringLiteral("Carla"));
            return true;
        },
        Click(f.NextBtn),
        onLane(4), Click(f.NextBtn),
        WaitFor([&] { return f.Edit1->isVisible(); }), Look(*w, "timing-duration"),
        [&] { TypeOver(f.Edit1, QStringLiteral("x")); return true; },
        WaitFor([&] { return !f.NextBtn->isEnabled(); }),
        [&] { TypeOver(f.Edit1, QStringLiteral("12")); return true; },
        [&] { return ChooseInCombo(f.ComboBox1, 1); },
        Click(f.CheckBox2), WaitFor([&] { return !f.Edit1->isEnabled() && !f.ComboBox1->isEnabled(); }),
        Click(f.NextBtn),
        WaitFor([&] { return f.CompleteBtn->isVisible(); }), Look(*w, "timing-closing"), Click(f.CheckBox2),
        Click(f.CompleteBtn),
    });
    EXPECT_EQ(w->RunTimingWizard(kWizardPractice), ModalResult::OK);
    ASSERT_TRUE(script.Finished()) << script.StepReached();
    // Combo entry 1 on the track page is Oval, the second track, stored as TrackIndex 2 with its 4
    // lanes.
    EXPECT_EQ(w->TrackIndex, 2);
    EXPECT_EQ(w->TimingLaneCount, 4);
    EXPECT_EQ(offeredOnLane3, QStringList{QStringLiteral("Anna")});
    // DriverNames and CarNames are indexed by lane, starting at 1.
    EXPECT_EQ(w->DriverNames[1], "Anna");
    EXPECT_EQ(w->DriverNames[2], "Bert");
    EXPECT_EQ(w->DriverNames[3], "Carla");
    // Lane 4 takes Anna again, so with two drivers and four lanes a name serves twice.
    EXPECT_EQ(w->DriverNames[4], "Anna");
    EXPECT_EQ(w->CarNames[4], "Falcon");
    // "unlimited" ticked: the number and unit are read all the same.
    EXPECT_FALSE(w->Limited);
    // The typed 12 stands, and unit entry 1 gives kWizardLaps.
    EXPECT_EQ(w->Duration, 12);
    EXPECT_EQ(w->Unit, kWizardLaps);
    // Check boxes 1 and 2 were ticked on their pages and still read true after the run.
    EXPECT_TRUE(f.GetCheckBoxState(1, false));
    EXPECT_TRUE(f.GetCheckBoxState(2, false));
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(Languages, TimingWizardTest, ::testing::Values(kGerman, kEnglish),
                         LanguageName);

TEST_F(WizardsTest, EmptyDriverAndCarTablesOfferAnEmptyFieldToTypeIn)
{
    // The one stored track: the lane page follows the opening page at once.
    ASSERT_EQ(Tracks().Count(), 1);
    // No drivers and no cars are stored, so nothing can be offered.
    ASSERT_EQ(Drivers().Count(), 0);
    ASSERT_EQ(Cars().Count(), 0);
    auto w = MakeWizard();
    TWizardForm& f = w->Form();
    bool emptyOffered = false;
    WizardScript script(f, {
        Click(f.NextBtn),
        WaitFor([&] { return f.ComboBox2->isVisible(); }),
        [&] {
            // The driver combo must be empty, editable and blank, and the car combo empty, so the
            // user can type names in.
            emptyOffered = f.ComboBox1->count() == 0 && f.ComboBox1->currentText().isEmpty() &&
                           f.ComboBox1->isEditable() && f.ComboBox2->count() == 0;
            TypeOver(f.ComboBox1->lineEdit(), QStringLiteral("Dora"));
            TypeOver(f.ComboBox2->lineEdit(), QStringLiteral("Kestrel"));
            return true;
        },
        Click(f.NextBtn), Click(f.NextBtn), WaitFor([&] { return f.Edit1->isVisible(); }), Click(f.NextBtn),
        Click(f.CompleteBtn),
    });
    // A simple race whose duration page is passed untouched.
    EXPECT_EQ(w->RunTimingWizard(kWizardSimpleRace), ModalResult::OK);
    ASSERT_TRUE(script.Finished()) << script.StepReached();
    EXPECT_TRUE(emptyOffered);
    EXPECT_EQ(w->DriverNames[1], "Dora");
    EXPECT_EQ(w->CarNames[1], "Kestrel");
    // Lane 2 was passed with nothing typed and no names to offer, so it stays empty.
    EXPECT_EQ(w->DriverNames[2], "");
    // The untouched duration page gives 5, limited, in minutes.
    EXPECT_EQ(w->Duration, 5);
    EXPECT_TRUE(w->Limited);
    EXPECT_EQ(w->Unit, kWizardMinutes);
}

// Back on the duration page leads to the page before it, the last lane's.
TEST_F(WizardsTest, BackOnTheDurationPageReturnsToTheLastLanesPage)
{
    ASSERT_EQ(Tracks().Count(), 1);   // the lane pages follow the opening page at once
    // Item 1 is the only stored track; giving it three lanes makes three lane pages.
    Tracks().Items(1).Lanes = 3;
    auto w = MakeWizard();
    TWizardForm& f = w->Form();
    // The title is captured by value and outlives this call; the form by reference.
    auto onPage = [&](QString title) {
        return WaitFor([&f, title] { return f.PageTitle->isVisible() && f.PageTitle->text() == title; });
    };
    auto onLane = [&](int lane) { return onPage(M("kvWizards", "DriverOnLane") + " " + QString::number(lane)); };
    // The duration page is recognised by its translated title.
    const QString duration = M("kvWizards", "ChooseMode");
    // Three lane pages, then the duration page. Back there must land on lane 3, and the run then
    // goes on to Complete.
    WizardScript script(f, {
        Click(f.NextBtn), onLane(1), Click(f.NextBtn), onLane(2), Click(f.NextBtn), onLane(3),
        Click(f.NextBtn), onPage(duration),
        Click(f.BackBtn), onLane(3),
        Click(f.NextBtn), onPage(duration), Click(f.NextBtn),
        WaitFor([&] { return f.CompleteBtn->isVisible(); }), Click(f.CompleteBtn),
    });
    EXPECT_EQ(w->RunTimingWizard(kWizardSimpleRace), ModalResult::OK);
    // The message names the step the script stalled at.
    EXPECT_TRUE(script.Finished()) << "stopped at step " << script.StepReached();
}

// A driver and car typed on a lane's page are still there after Back from
// the next lane, and Next keeps them rather than the first names offered.
TEST_F(WizardsTest, BackToALaneKeepsWhatWasTypedThere)
{
    ASSERT_EQ(Tracks().Count(), 1);   // the lane pages follow the opening page at once
    // Two lanes; Anna and Falcon are the first names offered.
    Tracks().Items(1).Lanes = 2;
    ASSERT_TRUE(Drivers().Add("Anna"));
    ASSERT_TRUE(Cars().Add("Falcon", "", "", false));
    auto w = MakeWizard();
    TWizardForm& f = w->Form();
    auto onLane = [&](int lane) {
        return WaitFor([&f, lane] {
            return f.PageTitle->isVisible() &&
                   f.PageTitle->text() == M("kvWizards", "DriverOnLane") + " " + QString::number(lane);
        });
    };
    QString driverBack;
    QString carBack;
    WizardScript script(f, {
        Click(f.NextBtn), onLane(1),
        [&] {
            // Both typed names are new to their tables.
            TypeOver(f.ComboBox1->lineEdit(), QStringLiteral("Carla"));
            TypeOver(f.ComboBox2->lineEdit(), QStringLiteral("Kestrel"));
            return true;
        },
        Click(f.NextBtn), onLane(2), Click(f.BackBtn), onLane(1),
        [&] {
            // Read after Back from lane 2 and before the next Next.
            driverBack = f.ComboBox1->currentText();
            carBack = f.ComboBox2->currentText();
            return true;
        },
        Click(f.NextBtn), onLane(2), Click(f.NextBtn),
        WaitFor([&] { return f.Edit1->isVisible(); }), Click(f.NextBtn),
        WaitFor([&] { return f.CompleteBtn->isVisible(); }), Click(f.CompleteBtn),
    });
    EXPECT_EQ(w->RunTimingWizard(kWizardPractice), ModalResult::OK);
    ASSERT_TRUE(script.Finished()) << "stopped at step " << script.StepReached();
    EXPECT_EQ(driverBack.toStdString(), "Carla");
    EXPECT_EQ(carBack.toStdString(), "Kestrel");
    EXPECT_EQ(w->DriverNames[1], "Carla");
    EXPECT_EQ(w->CarNames[1], "Kestrel");
    // Lane 2 had nothing typed, so it takes the first driver offered.
    EXPECT_EQ(w->DriverNames[2], "Anna");
}

TEST_F(WizardsTest, ASessionTakesTheWizardsTrackDurationAndLanesWithNewNamesAdded)
{
    ASSERT_TRUE(Drivers().Add("Anna"));
    ASSERT_TRUE(Cars().Add("Falcon", "", "", false));
    QWidget owner;
    // Starts true so the ticked box on the opening page can be seen to switch it off.
    KVGlobals().ShowWizard = true;
    TTimingWizardResult result;
    QTimer poll;
    // All clicks run inside one timer callback with no waiting between pages. With one track, the
    // first Next lands on lane 1 and the second on lane 2, where Zed is typed. Then 30 and
    // CheckBox2 are set on the duration page before Next and Complete.
    auto walk = [&](TWizardForm& f) {
        ClickAt(f.CheckBox1);
        ClickAt(f.NextBtn);
        ClickAt(f.NextBtn);
        TypeOver(f.ComboBox1->lineEdit(), QStringLiteral("Zed"));
        ClickAt(f.NextBtn);
        TypeOver(f.Edit1, QStringLiteral("30"));
        ClickAt(f.CheckBox2);
        ClickAt(f.NextBtn);
        ClickAt(f.CompleteBtn);
    };
    // Polls like WhenModalOpens at kTickMs; it stops itself before walking, so the walk runs only
    // once.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* f = qobject_cast<TWizardForm*>(QApplication::activeModalWidget());
        if (f && f->isVisible() && f->isActiveWindow()) {
            poll.stop();
            walk(*f);
        }
    });
    poll.start(kTickMs);
    // Done comes back after the Complete click.
    EXPECT_EQ(RunSessionTimingWizard(owner, dir.Path(), dataFile, TWizardHardware{&ports, &clock}, kWizardPractice, result),
              TWizardAnswer::Done);
    // The one stored track.
    EXPECT_EQ(result.TrackIndex, 1);
    EXPECT_EQ(result.Duration, 30);
    EXPECT_EQ(result.DurationKind, 2);
    // Zed was not in the driver table; the session run adds it, so FindByDisplayText gives an
    // index above 0 for it.
    const int zed = Drivers().FindByDisplayText("Zed");
    ASSERT_GT(zed, 0);
    // Lanes is 0-based: entry 1 is lane 2.
    const TSessionLaneSetup& lane2 = result.Lanes[1];
    EXPECT_TRUE(lane2.Valid);
    EXPECT_EQ(lane2.Material.Driver, zed);
    // Lane 2 had no car typed and gets Falcon, the only car, with the default magnet.
    EXPECT_EQ(lane2.Material.Car, Cars().FindByDisplayText("Falcon"));
    EXPECT_EQ(lane2.Material.Magnet, Magnets().DefaultIndex());
    // Lane 1 kept the first driver offered.
    EXPECT_EQ(result.Lanes[0].Material.Driver, Drivers().FindByDisplayText("Anna"));
    // The walk passed two lane pages, so the third entry stays invalid.
    EXPECT_FALSE(result.Lanes[2].Valid);
    // "Do not show this wizard next time" was ticked.
    EXPECT_FALSE(KVGlobals().ShowWizard);
}

// ---- first start and track systems ----------------------------------------

class FirstStartTest : public WizardsTest, public ::testing::WithParamInterface<int> {
protected:
    // "Alpha" and "Beta" as good files, a damaged one and a foreign file.
    void FillKtsFolder()
    {
        // The KTS subfolder of the program folder, which the import reads.
        std::filesystem::create_directory(dir.File("KTS"));
        // Export reuses system 0 under other names; its own name is restored afterwards, so the
        // catalogue is unchanged.
        TTrackSystem& model = *TrackSystems().GetSystem(0);
        const std::string name = model.Name;
        for (const char* n : {"Alpha", "Beta"}) {
            model.Name = n;
            // An empty returned path means the export failed.
            ASSERT_FALSE(model.ExportTrackSystemFile(dir.File("KTS")).empty());
        }
        model.Name = name;
        // Two files with the kts extension, in either letter case, whose content the import must
        // refuse; the test expects one message for each.
        std::ofstream(dir.File("KTS/Broken.kts"), std::ios::binary) << "\x06" "010003" "\x05" "Bro";
        std::ofstream(dir.File("KTS/Later.KTS"), std::ios::binary) << "\x06" "990000";
        // A file with another extension, which must not be listed at all.
        std::ofstream(dir.File("KTS/readme.txt")) << "not a track system";
    }
};

TEST_P(FirstStartTest, ImportsTheGoodFilesOfTheKtsFolderAndRemovesWhatIsUnwanted)
{
    UseLanguage(GetParam());
    FillKtsFolder();
    const int before = TrackSystems().GetCount();
    ASSERT_GE(before, 1);
    // Id of the first system, used to check it is gone and that the imported copy got another.
    const uint8_t firstId = TrackSystems().GetSystem(0)->Id;
    // A track on the first system: removing that system takes the track along.
    TTrack* used = Tracks().AddTrack("Home", 2);
    ASSERT_NE(used, nullptr);
    std::vector<TTrackSection*> kinds;
    TrackSystems().GetSystem(0)->GetAllSections(kinds);
    ASSERT_FALSE(kinds.empty());
    // Puts a section of the first system's first kind on the track, which makes the system count
    // as used.
    used->Layout.AddSectionToTrack(1, firstId, 0, false, false, false, false, false, kinds.front()->Id);
    ASSERT_TRUE(Tracks().IsSystemUsed(firstId));
    // A palette slot on the first system: it must not outlive the system.
    TProedData& slot = ProedDatas().Slot(1);
    slot.Used = true;
    slot.SystemId = firstId;
    slot.SectionIndex = kinds.front()->Id;
    auto w = MakeWizard();
    TWizardForm& f = w->Form();
    QStringList listed;
    // Starts true, so the check fails unless the removal step ran and saw Next disabled.
    bool nextWhileAllChecked = true;
    // On the choice page CheckBox2 unticks Racecontrol, and Complete starts the track systems
    // wizard. Both good files are ticked on the import list. On the removal page every line is
    // ticked first, then the last one, Beta, is unticked. Removing a used system brings up a
    // warning page.
    WizardScript script(f, {
        Look(*w, "welcome"), Click(f.NextBtn),
        Look(*w, "choice"), Click(f.CheckBox2), Click(f.CompleteBtn),
        WaitFor([&] { return f.CaptionLabel->text() == M("kvWizards", "DescribeTracksystemsWizard"); }),
        Look(*w, "systems-1"), Click(f.NextBtn),
        Look(*w, "systems-2"), Click(f.NextBtn),
        WaitFor([&] { return f.CheckListBox1->isVisible(); }), Look(*w, "systems-3"),
        [&] {
            // Only Alpha and Beta may be listed; the damaged and foreign files are not.
            listed = f.CheckListBoxItems();
            ToggleLine(f, 0);
            ToggleLine(f, 1);
            return true;
        },
        Click(f.NextBtn),
        WaitFor([&] { return f.PageSubTitle->text() == M("kvWizards", "TracklibRemoval"); }), Look(*w, "removal"),
        [&] {
            // Toggling every line from unticked marks every system for removal, and Next must then
            // be off.
            for (int i = 0; i < f.CheckListBox1->count(); ++i)
                ToggleLine(f, i);
            nextWhileAllChecked = f.NextBtn->isEnabled();
            // Keep the last line (Beta) and remove the rest.
            ToggleLine(f, f.CheckListBox1->count() - 1);
            return true;
        },
        Click(f.NextBtn),
        WaitFor([&] { return f.PageSubTitle->text() == M("kvWizards", "TrackSystemUsed"); }), Look(*w, "used"),
        Click(f.NextBtn),
        WaitFor([&] { return f.CompleteBtn->isVisible(); }), Look(*w, "systems-closing"), Click(f.CompleteBtn),
    });
    EXPECT_EQ(w->RunFirstStartWizard(), ModalResult::OK);
    ASSERT_TRUE(script.Finished()) << script.StepReached();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    // FileList holds just the two good files.
    EXPECT_EQ(w->FileList.size(), 2u);
    // Both damaged files were told once each and left out.
    EXPECT_EQ(responder.messages.size(), 2u);
    EXPECT_FALSE(nextWhileAllChecked);
    // Only Beta is left; it came in with an Id of its own, not the first system's.
    ASSERT_EQ(TrackSystems().GetCount(), 1);
    EXPECT_EQ(TrackSystems().GetSystem(0)->Name, "Beta");
    EXPECT_NE(TrackSystems().GetSystem(0)->Id, firstId);
    // The track built on the removed system went with it, and so did the palette slot.
    EXPECT_EQ(Tracks().FindByName("Home"), 0);
    EXPECT_FALSE(ProedDatas().Slot(1).Used);
    EXPECT_TRUE(std::filesystem::exists(dir.File("Korvane.dat")));
    // The Racecontrol box was unticked on the choice page: its wizard did not run.
    EXPECT_EQ(f.windowTitle(), M("kvWizards", "Tracksystems"));
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstStartTest, ::testing::Values(kGerman, kEnglish),
                         LanguageName);

// A file bringing a system under a name the catalogue holds: the user
// names it anew (a taken name is asked again), or Cancel leaves it out, so
// no list or chooser shows two systems alike.
TEST_F(FirstStartTest, ASystemWhoseNameIsTakenIsNamedAnewOrLeftOut)
{
    // At least two systems, so another system's taken name can be typed into the name dialog.
    ASSERT_GE(TrackSystems().GetCount(), 2);
    const std::string taken = TrackSystems().GetSystem(0)->Name;
    const std::string other = TrackSystems().GetSystem(1)->Name;
    std::filesystem::create_directory(dir.File("KTS"));
    // The exported file carries system 0's name, which the catalogue already holds.
    ASSERT_FALSE(TrackSystems().GetSystem(0)->ExportTrackSystemFile(dir.File("KTS")).empty());
    const std::string exists = GMA().GetMessage("ManageTrackSystemsDlg", "SystemExists");
    struct Case {
        std::vector<QString> answers;   // typed in turn; none left: Cancel
        // Messages expected, in order.
        std::vector<std::string> told;
        bool added;
    };
    // In the first case the file's name is refused, then the other system's name typed in is
    // refused again, and Mine 2 is accepted. In the second case the file's name is refused and
    // Cancel leaves the system out.
    const Case cases[] = {
        {{QString::fromStdString(other), QStringLiteral("Mine 2")}, {exists, exists}, true},
        {{}, {exists}, false},
    };
    for (const Case& c : cases) {
        const int before = TrackSystems().GetCount();
        // Cleared for each case, so told compares only this case's messages.
        responder.Clear();
        std::deque<QString> answers(c.answers.begin(), c.answers.end());
        auto w = MakeWizard();
        TWizardForm& f = w->Form();
        QString offered;
        QTimer namePoll;
        // Polls for the name dialog next to the wizard script and answers each time it comes up.
        QObject::connect(&namePoll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<TSystemNameDlg*>(QApplication::activeModalWidget());
            if (!d) {
                // The offscreen platform gives the activation back to no one
                // when a dialog closes; a window manager gives it to the wizard.
                if (QApplication::activeModalWidget() == &f && f.isVisible() && !f.isActiveWindow())
                    f.activateWindow();
                return;
            }
            if (!d->isVisible() || !d->isActiveWindow())
                return;
            // Keeps the first name the dialog shows, which must be the file's own taken name.
            if (offered.isEmpty())
                offered = d->Edit1->text();
            if (answers.empty()) {
                // With no answer left, Cancel.
                ClickAt(d->CancelBtn);
                return;
            }
            // Types the next answer and confirms; a refused answer brings the dialog back for the
            // next one.
            TypeOver(d->Edit1, answers.front());
            answers.pop_front();
            ClickAt(d->OKBtn);
        });
        namePoll.start(20);
        WizardScript script(f, {
            Click(f.NextBtn), Click(f.NextBtn),
            WaitFor([&] { return f.PageTitle->text() == M("kvWizards", "ImportOfTrackLibs"); }),
            Click(f.NextBtn),
            WaitFor([&] { return f.CompleteBtn->isVisible(); }), Click(f.CompleteBtn),
        });
        EXPECT_EQ(w->RunTrackSystemsWizard(kTrackSystemsFromCatalogue), ModalResult::OK);
        EXPECT_TRUE(script.Finished()) << script.StepReached();
        EXPECT_EQ(offered.toStdString(), taken);
        // Every answer was used.
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(responder.Texts(), c.told);
        ASSERT_EQ(TrackSystems().GetCount(), before + (c.added ? 1 : 0));
        if (c.added) {
            // The new system is appended at the end of the catalogue.
            EXPECT_EQ(TrackSystems().GetSystem(before)->Name, "Mine 2");
        }
        // No two systems may share a name after the run; insert returns false on a duplicate.
        std::set<std::string> names;
        for (int i = 0; i < TrackSystems().GetCount(); ++i)
            EXPECT_TRUE(names.insert(TrackSystems().GetSystem(i)->Name).second) << TrackSystems().GetSystem(i)->Name;
    }
}

// A program folder named in Latin-1, no UTF-8 (as an old stick or share has
// it): the file found in its KTS folder is the file imported.
TEST_F(FirstStartTest, TheKtsFolderOfAFolderNamedInLatin1IsImportedFrom)
{
    // The literal is split so the hex escape ends after two digits; written together, the
    // following b would be read as part of the escape.
    const std::string latin1 = dir.File("Renn\xFC"
                                        "bung");
    std::filesystem::create_directories(latin1 + "/KTS");
    TTrackSystem& model = *TrackSystems().GetSystem(0);
    const std::string name = model.Name;
    model.Name = "Gamma";
    // Exports into the KTS folder of the non-UTF-8 folder.
    ASSERT_FALSE(model.ExportTrackSystemFile(latin1 + "/KTS").empty());
    model.Name = name;
    // Built here with that folder instead of the temp folder MakeWizard uses.
    TkvWizard w(nullptr, latin1, dataFile, TWizardHardware{&ports, &clock});
    TWizardForm& f = w.Form();
    WizardScript script(f, {
        Click(f.NextBtn), Click(f.NextBtn),
        WaitFor([&] { return f.PageTitle->text() == M("kvWizards", "ImportOfTrackLibs"); }), Click(f.NextBtn),
        WaitFor([&] { return f.CompleteBtn->isVisible(); }), Click(f.CompleteBtn),
    });
    w.RunTrackSystemsWizard(kTrackSystemsFromCatalogue);
    ASSERT_TRUE(script.Finished()) << script.StepReached();
    // No message was shown. The streamed text is evaluated only when the check fails, so front()
    // is never called on an empty list.
    EXPECT_TRUE(responder.messages.empty()) << responder.Texts().front();
    // The imported system is found by name in the catalogue.
    EXPECT_NE(TrackSystems().FindByName("Gamma"), nullptr);
}

TEST_F(FirstStartTest, WithoutAKtsFolderNothingCanBeImported)
{
    // The temp folder holds no KTS folder in this test.
    auto w = MakeWizard();
    TWizardForm& f = w->Form();
    bool nextEnabled = true;
    WizardScript script(f, {
        Click(f.NextBtn), Click(f.NextBtn),
        WaitFor([&] { return f.PageTitle->text() == M("kvWizards", "ImportOfTrackLibs"); }),
        [&] {
            // Recorded on every try; the value kept is from the try that saw the NoTrackLibsFound
            // text.
            nextEnabled = f.NextBtn->isEnabled();
            return f.DescriptiveText1->text() == M("kvWizards", "NoTrackLibsFound");
        },
        Click(f.CancelBtn),
    });
    // Cancel is the only way on from that page.
    EXPECT_EQ(w->RunTrackSystemsWizard(kTrackSystemsFromCatalogue), ModalResult::Cancel);
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(nextEnabled);
}

// A first start without a KTS folder: the track-system wizard can only be
// cancelled, and the Racecontrol wizard after it must still go on.
TEST_P(FirstStartTest, WithoutAKtsFolderTheRacecontrolWizardStillGoesOn)
{
    UseLanguage(GetParam());
    auto w = MakeWizard();
    TWizardForm& f = w->Form();
    bool systemsNextEnabled = true;
    // Next and Complete on the untouched choice page run the track systems wizard, and after it,
    // with Racecontrol still ticked, the Racecontrol wizard; both are cancelled.
    WizardScript script(f, {
        Click(f.NextBtn), Click(f.CompleteBtn),
        WaitFor([&] { return f.CaptionLabel->text() == M("kvWizards", "DescribeTracksystemsWizard"); }),
        Click(f.NextBtn), Click(f.NextBtn),
        WaitFor([&] { return f.DescriptiveText1->text() == M("kvWizards", "NoTrackLibsFound"); }),
        [&] {
            systemsNextEnabled = f.NextBtn->isEnabled();
            return true;
        },
        Look(*w, "no-kts"), Click(f.CancelBtn),
        WaitFor([&] { return f.windowTitle() == M("kvWizards", "RCConfigWizard"); }),
        Look(*w, "racecontrol-opening"), Click(f.NextBtn),
        WaitFor([&] { return f.PageTitle->text() == M("Main", "NumLanes"); }), Look(*w, "racecontrol-2"), Click(f.CancelBtn),
    });
    // The first-start run still reports OK though both wizards inside it were cancelled.
    EXPECT_EQ(w->RunFirstStartWizard(), ModalResult::OK);
    EXPECT_TRUE(script.Finished()) << script.StepReached();
    EXPECT_FALSE(systemsNextEnabled);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

} // namespace WizardsTest
} // namespace kv::test
