// The sound pattern editor through real input: every page whole in both
// languages, what the controls show lands in the lane it was filled from,
// the pattern list's buttons, export and the wave-file clean-up at close.
#include "timinghw/ui/TimingSoundDlg.h"

#include <QComboBox>
#include <QDir>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CaptionWalk.h"
#include "TimingHwFixture.h"
#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatRadioGroup.h"
#include "core/ErrorText.h"
#include "support/FormLayout.h"
#include "support/RealInput.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"
#include "timinghw/SoundOutput.h"

namespace kv::test {
namespace TimingSoundDlgTest {

namespace E = SoundEvent;

// Fixture for the sound pattern dialog, parameterised by a language index; each dialog edits the
// fixture's pattern list and uses the temporary folder as its program folder, so exports and wave
// lookups stay inside it.
class TimingSoundDlgTest : public TimingHwTest, public ::testing::WithParamInterface<int> {
protected:
    // InitDefault leaves one pattern, which Open edits unless another index is given.
    TimingSoundDlgTest() { patterns.InitDefault(); }

    std::unique_ptr<TTimingSoundDlg> Open(int pattern = 1)
    {
        auto dlg = std::make_unique<TTimingSoundDlg>(patterns, sound, folder.Path());
        // The pattern is chosen before showing, so the controls are filled from it.
        dlg->SetPatternIndex(pattern);
        EXPECT_TRUE(ShowActive(dlg.get()));
        return dlg;
    }
    static void ShowPage(TTimingSoundDlg& dlg, int index)
    {
        // Clicking the centre of the tab's rectangle switches pages through real input; the ASSERT
        // only leaves this helper, and the calling test goes on with the failure recorded.
        ClickAt(dlg.PageControl1->tabBar(), dlg.PageControl1->tabBar()->tabRect(index).center());
        ASSERT_EQ(dlg.PageControl1->currentIndex(), index);
    }
    // The page that holds the event's group.
    static void ShowEvent(TTimingSoundDlg& dlg, int event)
    {
        // Searches the pages for the one whose widget contains the event's group; FAIL marks the
        // test failed when no page holds it.
        for (int i = 0; i < dlg.PageControl1->count(); ++i)
            if (dlg.PageControl1->widget(i)->isAncestorOf(dlg.Group(event)))
                return ShowPage(dlg, i);
        FAIL() << event;
    }
    static void PickNext(QComboBox* combo)
    {
        // With the combo box focused, Down selects the next item as a user would, which fires the
        // lane change.
        combo->setFocus();
        PressFocusedKey(Qt::Key_Down);
    }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        // Texts of every message the responder recorded, in order, so whole sequences can be
        // compared.
        for (const MessageRequest& m : responder.messages)
            texts.push_back(m.text);
        return texts;
    }

    TTimingSoundPatterns patterns;
    TSoundOutput sound;
    TempDir folder;
    ScriptedResponder responder;
};

TEST_P(TimingSoundDlgTest, EveryPageIsWholeInBothLanguages)
{
    UseLanguage(GetParam());
    auto dlg = Open();
    // PageFaults switches to each page through ShowPage and runs LayoutFaults on it, with the
    // "Sounds" text and the language index passed along.
    const std::vector<std::string> faults = PageFaults(
        *dlg, *dlg->PageControl1, [&](int page) { ShowPage(*dlg, page); },
        [](QWidget& form) { return LayoutFaults(form); }, QStringLiteral("Sounds"), GetParam());
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    const std::vector<std::string> empty = EmptyCaptions(*dlg);
    EXPECT_TRUE(empty.empty()) << ::testing::PrintToString(empty);
    // No plain error may be raised while the pages are walked.
    EXPECT_TRUE(responder.plainErrors.empty()) << ::testing::PrintToString(responder.plainErrors);
    EXPECT_EQ(dlg->PageControl1->count(), 8);
}

INSTANTIATE_TEST_SUITE_P(Languages, TimingSoundDlgTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "German" : "English"; });

TEST_F(TimingSoundDlgTest, TypedValuesLandInTheLaneTheControlsWereFilledFrom)
{
    auto dlg = Open();
    // Lane 1 is edited first; the lane switch below must store what was typed into lane 1, not
    // into lane 2.
    TSoundEventGroup* sf = dlg->Group(E::SF);
    ShowEvent(*dlg, E::SF);
    ClickAt(sf->ModeGroup->Button(kSoundModeSpeaker));
    TypeOver(sf->DurationEdit, QStringLiteral("250"));
    PickNext(sf->LaneCombo);   // lane 2
    // Lanes are numbered from 1, so the first lane's values land in Sound(E::SF, 1).
    EXPECT_EQ(patterns.Item(1).Sound(E::SF, 1).Duration, 250);
    EXPECT_EQ(patterns.Item(1).Sound(E::SF, 1).Mode, kSoundModeSpeaker);
    // The switch refills the controls from lane 2, which still has its 100 and a mode other than
    // speaker, so the speaker box is disabled.
    EXPECT_EQ(sf->DurationEdit->text(), QStringLiteral("100"));   // lane 2's own
    EXPECT_FALSE(sf->SpeakerBox->isEnabled());
    ClickAt(sf->ModeGroup->Button(kSoundModeSpeaker));
    TypeOver(sf->PitchEdit, QStringLiteral("800"));
    // Closing stores the open lane; lane 1 keeps pitch 1500, so the edit did not spread across
    // lanes.
    ClickAt(dlg->CloseBtn1);
    EXPECT_EQ(patterns.Item(1).Sound(E::SF, 2).Pitch, 800);
    EXPECT_EQ(patterns.Item(1).Sound(E::SF, 1).Pitch, 1500);
    EXPECT_EQ(patterns.Item(1).Sound(E::SF, 2).Duration, 100);
}

TEST_F(TimingSoundDlgTest, ValuesOutOfTheirRangeAreNotStored)
{
    auto dlg = Open();
    TSoundEventGroup* g = dlg->Group(E::Start);
    ShowEvent(*dlg, E::Start);
    ClickAt(g->ModeGroup->Button(kSoundModeSpeaker));
    // Duration 5, pitch 20000 and a pause that is no number are all refused; only the mode change
    // is stored, and the other fields keep 100, 1500 and 100.
    TypeOver(g->DurationEdit, QStringLiteral("5"));
    TypeOver(g->PitchEdit, QStringLiteral("20000"));
    TypeOver(g->PauseEdit, QStringLiteral("x"));
    ShowPage(*dlg, 0);   // a page change stores
    const TTimingSound& s = patterns.Item(1).Sound(E::Start, 1);
    EXPECT_EQ(s.Mode, kSoundModeSpeaker);
    EXPECT_EQ(s.Duration, 100);
    EXPECT_EQ(s.Pitch, 1500);
    EXPECT_EQ(s.Pause, 100);
    // The refused pitch is replaced in the edit by the stored value.
    EXPECT_EQ(g->PitchEdit->text(), QStringLiteral("1500"));
}

TEST_F(TimingSoundDlgTest, AStoredCountTheUpDownCannotShowIsKeptUntilTheUserSetsOne)
{
    // Counts out of 1..5 as a data file may hold them.
    patterns.Item(1).Sound(E::Start, 1).Count = 0;
    patterns.Item(1).Sound(E::RaceEnd, 1).Count = 9;
    {
        auto dlg = Open();
        ShowEvent(*dlg, E::Start);
        ShowEvent(*dlg, E::RaceEnd);
        PressKey(dlg.get(), Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible());
    }
    // Showing both groups and closing with Escape leaves both counts as they were stored.
    EXPECT_EQ(patterns.Item(1).Sound(E::Start, 1).Count, 0);
    EXPECT_EQ(patterns.Item(1).Sound(E::RaceEnd, 1).Count, 9);

    auto dlg = Open();
    TSoundEventGroup* g = dlg->Group(E::Start);
    ShowEvent(*dlg, E::Start);
    ClickAt(g->ModeGroup->Button(kSoundModeSpeaker));
    ClickAt(g->CountUpDown);
    ASSERT_TRUE(g->CountUpDown->hasFocus());
    // The up-down cannot show 0, so it shows 1 and one Up gives 2, which replaces the stored 0;
    // RaceEnd's 9 stays because its group was never edited.
    PressFocusedKey(Qt::Key_Up);
    ASSERT_EQ(g->CountUpDown->value(), 2);
    ClickAt(dlg->CloseBtn1);
    EXPECT_EQ(patterns.Item(1).Sound(E::Start, 1).Count, 2);
    EXPECT_EQ(patterns.Item(1).Sound(E::RaceEnd, 1).Count, 9);
}

TEST_F(TimingSoundDlgTest, ModeEnablesItsBoxAndTheTest)
{
    auto dlg = Open();
    TSoundEventGroup* g = dlg->Group(E::RaceEnd);
    ShowEvent(*dlg, E::RaceEnd);
    // In the default pattern's mode the test button is disabled; Wave mode enables it together
    // with the wave box, while the speaker box stays disabled.
    EXPECT_FALSE(g->TestBtn->isEnabled());
    ClickAt(g->ModeGroup->Button(kSoundModeWave));
    EXPECT_TRUE(g->TestBtn->isEnabled());
    EXPECT_TRUE(g->WaveBox->isEnabled());
    EXPECT_FALSE(g->SpeakerBox->isEnabled());
}

TEST_F(TimingSoundDlgTest, CopyGivesEveryLaneOfThatEventTheSelectedSound)
{
    auto dlg = Open();
    TSoundEventGroup* sf = dlg->Group(E::SF);
    ShowEvent(*dlg, E::SF);
    PickNext(sf->LaneCombo);
    // Two steps down from lane 1 reach lane 3.
    PickNext(sf->LaneCombo);   // lane 3
    ClickAt(sf->ModeGroup->Button(kSoundModeSpeaker));
    TypeOver(sf->PitchEdit, QStringLiteral("900"));
    // Copy gives the open lane's sound, with its typed pitch, to every lane of SF; SplitTime keeps
    // the default pitch of 1500.
    ClickAt(sf->CopyBtn);
    for (int lane = 1; lane <= kSoundsPerSetting; ++lane) {
        EXPECT_EQ(patterns.Item(1).Sound(E::SF, lane).Pitch, 900) << lane;
        EXPECT_EQ(patterns.Item(1).Sound(E::SplitTime, lane).Pitch, 1500) << lane;
    }
}

TEST_F(TimingSoundDlgTest, NewCopiesTheEditedPatternAndTheFourthDisablesNewAndImport)
{
    patterns.Add("B");
    patterns.Add("C");
    // The list now has three patterns, and only pattern 2 carries this pitch, so a copy of it can
    // be recognised.
    patterns.Item(2).Sound(E::LapRecord, 4).Pitch = 4000;
    auto dlg = Open(2);
    TypeOver(dlg->PatternNameEdit, QStringLiteral("Fourth"));
    // New appends a copy of the edited pattern under the typed name and switches to it; the combo
    // index is one less than the pattern index, which counts from 1.
    ClickAt(dlg->PatternNewBtn);
    ASSERT_EQ(patterns.GetCount(), 4);
    EXPECT_EQ(patterns.Item(4).Name, "Fourth");
    EXPECT_EQ(patterns.Item(4).Sound(E::LapRecord, 4).Pitch, 4000);
    EXPECT_EQ(dlg->PatternIndex(), 4);
    EXPECT_EQ(dlg->PatternCombo->currentIndex(), 3);
    // Four patterns are the most the list holds, so New and Import are disabled.
    EXPECT_FALSE(dlg->PatternNewBtn->isEnabled());
    EXPECT_FALSE(dlg->ImportBtn->isEnabled());
}

TEST_F(TimingSoundDlgTest, NewAndRenameRefuseAnEmptyName)
{
    auto dlg = Open();
    // TypeOver with an empty text followed by Backspace makes sure the edit is empty.
    TypeOver(dlg->PatternNameEdit, QString());
    PressFocusedKey(Qt::Key_Backspace);
    ASSERT_TRUE(dlg->PatternNameEdit->text().isEmpty());
    // A copy of the whole list, compared after each refused click.
    const TTimingSoundPatterns before = patterns;
    for (TmxFlatButton* button : {dlg->PatternNewBtn, dlg->PatternRenameBtn}) {
        responder.messages.clear();
        // Each button must answer with the single PleaseEnterName message and change nothing.
        ClickAt(button);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{GMA().GetMessage("ManageTEStylesDlg", "PleaseEnterName")})
            << button->objectName().toStdString();
        EXPECT_EQ(patterns, before) << button->objectName().toStdString();
        EXPECT_EQ(patterns.Item(1).Name, before.Item(1).Name);
    }
}

TEST_F(TimingSoundDlgTest, DeleteOnlyOnYes)
{
    patterns.Add("B");
    // Each refused answer gets a fresh dialog; the previous one is destroyed at the end of its
    // iteration.
    for (int answer : {ModalResult::No, ModalResult::Cancel}) {
        auto dlg = Open(2);
        // The answer is scripted before the click that asks the question.
        responder.Answer(answer);
        ClickAt(dlg->PatternDelBtn);
        EXPECT_EQ(patterns.GetCount(), 2) << answer;
    }
    auto dlg = Open(2);
    responder.Answer(ModalResult::Yes);
    ClickAt(dlg->PatternDelBtn);
    ASSERT_EQ(patterns.GetCount(), 1);
    // With pattern 2 gone the dialog edits pattern 1, and with one pattern left Delete is
    // disabled.
    EXPECT_EQ(dlg->PatternIndex(), 1);
    EXPECT_FALSE(dlg->PatternDelBtn->isEnabled());
}

TEST_F(TimingSoundDlgTest, ExportWritesTheSafeNameIntoTheProgramFolder)
{
    namespace fs = std::filesystem;
    const std::string written = GMA().GetMessage("TimingSoundDlg", "ConfigWritten");
    // The slash is not kept in the file name: "Club/Night" is exported as "Club_Night.KSP".
    patterns.Item(1).Name = "Club/Night";
    {
        auto dlg = Open();
        // The block destroys the dialog before the file is inspected.
        ClickAt(dlg->ExportBtn);
    }
    ASSERT_TRUE(fs::exists(folder.File("Club_Night.KSP")));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{written});
    TTimingSoundPattern back;
    ASSERT_TRUE(back.ImportFromFile(folder.File("Club_Night.KSP")));
    // The file read back equals the pattern in the list.
    EXPECT_EQ(back, patterns.Item(1));

    // An existing file stays unless the answer is Yes.
    responder.messages.clear();
    patterns.Item(1).Sound(E::SF, 1).Pitch = 700;
    {
        auto dlg = Open();
        // The overwrite question is answered No, so the file keeps pitch 1500 rather than the new
        // 700, and the only message is the FileExists text naming the path.
        responder.Answer(ModalResult::No);
        ClickAt(dlg->ExportBtn);
    }
    ASSERT_TRUE(back.ImportFromFile(folder.File("Club_Night.KSP")));
    EXPECT_EQ(back.Sound(E::SF, 1).Pitch, 1500);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{FillArguments(GMA().GetMessage("TimingSoundDlg", "FileExists"),
                                                                      {folder.File("Club_Night.KSP")})});

    // No usable name, or a folder that can't be written: no file, no success message.
    for (const std::string name : {"..", "."}) {
        responder.messages.clear();
        patterns.Item(1).Name = name;
        auto dlg = Open();
        ClickAt(dlg->ExportBtn);
        // Exporting ".." or "." would give "...KSP" or "..KSP"; neither may exist.
        EXPECT_FALSE(fs::exists(folder.File("..KSP")) || fs::exists(folder.File("...KSP")));
        // Exactly one message is shown, and it is not the success text.
        EXPECT_EQ(MessageTexts().size(), 1u);
        EXPECT_NE(MessageTexts().front(), written);
    }
    responder.messages.clear();
    patterns.Item(1).Name = "Club";
    // A dialog whose program folder does not exist; its pattern index is left as constructed.
    TTimingSoundDlg lost(patterns, sound, folder.File("missing"));
    ASSERT_TRUE(ShowActive(&lost));
    ClickAt(lost.ExportBtn);
    // The refusal alone, as a sentence.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{FillArguments(GMA().GetMessage("Files", "NoFolder"),
                                                                      {folder.File("missing") + "/Club.KSP"}) +
                                                        "."});
    // The refusal is shown as an error.
    EXPECT_EQ(responder.messages.front().kind, TMsgDlgType::Error);
}

TEST_F(TimingSoundDlgTest, CloseRemovesWavesTheProgramFolderLacks)
{
    // The folder holds "Beep.WAV"; the pattern names "beep.wav", matched regardless of case, and
    // "gone.wav", which does not exist.
    std::ofstream(folder.File("Beep.WAV")) << "RIFF";
    TTimingSound& there = patterns.Item(1).Sound(E::SF, 1);
    there.Mode = kSoundModeWave;
    there.WaveFile = "beep.wav";
    TTimingSound& gone = patterns.Item(1).Sound(E::LastLap, 6);
    gone.Mode = kSoundModeWave;
    gone.WaveFile = "gone.wav";
    auto dlg = Open();
    PressKey(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(patterns.Item(1).Sound(E::SF, 1).Mode, kSoundModeWave);
    // Closing switches off the sound whose wave is absent, empties its file name and reports it
    // once with WavNotFound.
    EXPECT_EQ(patterns.Item(1).Sound(E::LastLap, 6).Mode, kSoundModeNone);
    EXPECT_EQ(patterns.Item(1).Sound(E::LastLap, 6).WaveFile, "");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{GMA().GetMessage("TimingSoundDlg", "WavNotFound")});
}

TEST_F(TimingSoundDlgTest, EventsWithOneSoundEditSoundOne)
{
    auto dlg = Open();
    for (int event : {E::Start, E::RaceEnd, E::EndJumpStartPenalty}) {
        // Events with a single sound have no lane combo, so their group always edits sound 1.
        EXPECT_EQ(dlg->Group(event)->LaneCombo, nullptr) << event;
        ShowEvent(*dlg, event);
        ClickAt(dlg->Group(event)->ModeGroup->Button(kSoundModeSpeaker));
        TypeOver(dlg->Group(event)->PauseEdit, QStringLiteral("333"));
    }
    ClickAt(dlg->CloseBtn1);
    for (int event : {E::Start, E::RaceEnd, E::EndJumpStartPenalty}) {
        EXPECT_EQ(patterns.Item(1).Sound(event, 1).Pause, 333) << event;
        // Sound 2 keeps its default pause of 100.
        EXPECT_EQ(patterns.Item(1).Sound(event, 2).Pause, 100) << event;
    }
}

} // namespace TimingSoundDlgTest
} // namespace kv::test
