// The track manager and the track-library commands through real input:
// captions in both languages, listing, adding, renaming, deleting, remark,
// the space filter, import with a rename, export of one track and the
// library save.
#include "library/ui/EditTrack.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <deque>
#include <filesystem>

#include <gtest/gtest.h>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatListBox.h"
#include "core/BBuffer.h"
#include "core/ErrorText.h"
#include "core/FileRead.h"
#include "core/GMA.h"
#include "core/SafeFile.h"
#include "library/TrackLibrary.h"
#include "library/ui/TrackLibraryCommands.h"
#include "masterdata/ui/ManageListDialog.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "planner/ui/LayoutImage.h"
#include "planner/ui/ExportTrackJPGDlg.h"
#include "planner/ui/PickDialogs.h"
#include "support/FormLayout.h"
#include "support/ProgramLists.h"
#include "support/RealInput.h"
#include "support/ScriptedResponder.h"
#include "support/StreamBytes.h"
#include "support/TempDir.h"
#include "timinghw/WhenModalOpens.h"
#include "wizard/ui/SystemNameDlg.h"

namespace EditTrackTest {

using namespace kv;
using namespace kv::test;

// Each test starts with a default style, the default track and one system "M" holding a single
// straight kind of 345 mm on every lane; tracks added by Track get ids from 2 on, as the default
// track is item 1 and is never listed.
class EditTrackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TEStyles().AddDefault();
        Tracks().AddDefaultTrack();
        sys = TrackSystems().AddSystem({"M", 198, 99, 100, 795, 30.0f, 0, 139, 1, 24});
        TSectionKindValues v;
        v.Name = "S";
        v.Kind = SectionKind::Straight;
        v.PiecesPer180 = 1;
        // All three lengths are set alike so a straight measures 345 mm whichever lane is read;
        // two of them make the 0.69m shown for "Oval".
        v.Length = v.LaneLength1 = v.LaneLength2 = 345;
        v.LaneSpacing = sys->LaneSpacing;
        // The kind's id, which Track uses to lay pieces of exactly this kind.
        straight = sys->AddTrackSectionKind(v)->Id;
    }

    // Adds a two-lane track of `pieces` straights on its first lane; w and h are the stored space
    // in millimetres, which the space filter reads (2500 x 1800 fits a room of 3.00 m width).
    TTrack& Track(const std::string& name, int pieces, int32_t w = 0, int32_t h = 0)
    {
        TTrack* t = Tracks().AddTrack(name, 2);
        for (int i = 0; i < pieces; ++i)
            t->Layout.AddSectionToTrack(1, sys->Id, 4, false, false, false, false, false, straight);
        t->Layout.SpaceWidth = w;
        t->Layout.SpaceHeight = h;
        return *t;
    }
    // The manager's list rows in the order shown, for comparing against names.
    std::vector<std::string> Rows(const TEditTrack& m) const
    {
        std::vector<std::string> rows;
        for (int r = 0; r < m.TrackList->count(); ++r)
            rows.push_back(m.TrackList->item(r)->text().toStdString());
        return rows;
    }
    // A library of the track "Oval" (two straights of "M") in `dir`.
    std::string OvalLibrary(const TempDir& dir)
    {
        Track("Oval", 2);
        const std::string file = dir.File("oval.KTL");
        // {2} saves only track 2, and true writes its systems along; libraries saved with false
        // hold no systems, as the run-list and library-save tests show.
        SaveTrackLibraryFile(file, Tracks(), TrackSystems(), {2}, true);
        return file;
    }
    // The manager shown, its import reading `file`.
    static void ShowWithLibrary(TEditTrack& m, const std::string& file)
    {
        // The lambda captures the path by value, because `file` may name a temporary such as
        // OvalLibrary's result; no file dialog is opened.
        m.OpenLibraryFile = [file](QWidget&) { return file; };
        // A failed ASSERT here only returns from this helper, so the calling test goes on.
        ASSERT_TRUE(ShowActive(&m));
    }
    static void ClickRow(QListWidget* list, int row)
    {
        // Clicks the row's centre on the list viewport, so the selection comes through real mouse
        // input.
        ClickAt(list->viewport(), list->visualItemRect(list->item(row)).center());
    }

    // The import's questions answered: the library's first entry picked, the
    // track then named `name`.
    void PickTheFirstEntryAndRenameIt(const QString& name)
    {
        // Both handlers wait on fixture timers, which live for the whole test, and fire when their
        // dialog opens modally during the import: first the entry list, then the rename prompt.
        WhenModalOpens<TManageListDialog>(pickPoll, [](TManageListDialog& d) {
            ClickRow(d.ListBox1, 0);
            ClickAt(d.OKBtn);
        });
        WhenModalOpens<TRenameTrackDlg>(renamePoll, [name](TRenameTrackDlg& d) {
            TypeOver(d.Edit1, name);
            ClickAt(d.OKBtn);
        });
    }

    ProgramListsReset lists;
    // Answers message boxes from queued answers and keeps the texts shown, which tests read with
    // Texts and empty with Clear.
    ScriptedResponder ui;
    QTimer pickPoll;
    QTimer renamePoll;
    TTrackSystem* sys = nullptr;
    uint8_t straight = 0;
};

// The parameter is the language: 0 German, 1 English, as the screenshot names show.
class EditTrackLayoutTest : public EditTrackTest, public ::testing::WithParamInterface<int> {};

TEST_P(EditTrackLayoutTest, CaptionsInFullCollapsedAndExpanded)
{
    GMA().SetCurrentLanguage(GetParam());
    Track("Oval", 2);
    TEditTrack m;
    ASSERT_TRUE(ShowActive(&m));
    EXPECT_EQ(m.windowTitle().toStdString(), GMA().GetMessage("EditTrackDlg", "Caption"));
    ClickRow(m.TrackList, 0);
    EXPECT_EQ(LayoutFaults(m), std::vector<std::string>{});
    // Expanding shows the filter group and widens the dialog; the layout is checked again in that
    // state.
    ClickAt(m.ExpandBtn);
    ASSERT_TRUE(m.FilterGroup->isVisible());
    EXPECT_GE(m.width(), TEditTrack::kExpandedWidth);
    EXPECT_EQ(LayoutFaults(m), std::vector<std::string>{});
    SaveScreenshotIfAsked(m, GetParam() == 0 ? "EditTrack-de" : "EditTrack-en");
}

INSTANTIATE_TEST_SUITE_P(Languages, EditTrackLayoutTest, ::testing::Values(0, 1));

TEST_F(EditTrackTest, ListsEveryTrackButTheDefaultAndShowsTheSelected)
{
    Track("Oval", 2, 1200, 800).Remark = "club night";
    Track("Eight", 1);
    TEditTrack m;
    ASSERT_TRUE(ShowActive(&m));
    // The default track is left out, and the rows keep the order the tracks were added in.
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"Oval", "Eight"}));
    EXPECT_FALSE(m.EditBtn->isEnabled());
    EXPECT_FALSE(m.PreviewImage->isVisible());
    // Selecting a row enables editing, draws the preview and fills the name, remark, space and
    // system fields from that track.
    ClickRow(m.TrackList, 0);
    EXPECT_TRUE(m.EditBtn->isEnabled());
    EXPECT_TRUE(m.PreviewImage->isVisible());
    const QImage preview = m.PreviewImage->Canvas().Image();
    EXPECT_NE(preview.pixel(preview.width() / 2, preview.height() / 2), qRgb(255, 255, 255));
    EXPECT_EQ(m.AddTrackNameEdit->text(), QStringLiteral("Oval"));
    EXPECT_EQ(m.RemarkEdit->text(), QStringLiteral("club night"));
    // The preview's drawing computed the space the layout needs.
    EXPECT_EQ(m.SpaceLabel->text(), QStringLiteral("0.69m x 0.20m"));
    EXPECT_EQ(m.LengthLabel->text(), QStringLiteral("0.69m"));
    EXPECT_TRUE(m.TrackSystemsList->Checked(0));
    // The preview leaves no parallel tracks behind.
    EXPECT_EQ(Tracks().Items(2).Layout.GetTrack(2).GetCount(), 0);

    // Typed text goes into the track at once and is cut to 32 characters: "a remark longer than
    // thirty-two " is exactly the first 32.
    TypeOver(m.RemarkEdit, QStringLiteral("a remark longer than thirty-two characters"));
    EXPECT_EQ(Tracks().Items(2).Remark, "a remark longer than thirty-two ");
}

TEST_F(EditTrackTest, AddRefusesATakenNameAndOpensTheNewTrack)
{
    Track("Oval", 1);
    TrackSystems().AddSystem({"N", 100, 50, 20, 600, 30.0f, 0, 1, 0, 24});
    TEditTrack m;
    ASSERT_TRUE(ShowActive(&m));
    // Plan the new track with both systems.
    const QRect second = m.TrackSystemsList->visualItemRect(m.TrackSystemsList->item(1));
    // Clicking 5 px in from the item's left edge hits its check box, ticking "N".
    ClickAt(m.TrackSystemsList->viewport(), QPoint(second.left() + 5, second.center().y()));
    ASSERT_TRUE(m.TrackSystemsList->Checked(1));
    // Items(1) is the default track, so even a name not listed counts as taken.
    TypeOver(m.AddTrackNameEdit, QString::fromStdString(Tracks().Items(1).Name));
    ClickAt(m.AddTrackBtn);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("EditTrackDlg", "TrackExists")});
    EXPECT_EQ(Tracks().Count(), 2);

    TypeOver(m.AddTrackNameEdit, QStringLiteral("oval"));  // case counts
    ClickAt(m.AddTrackBtn);
    ASSERT_EQ(Tracks().Count(), 3);
    EXPECT_EQ(Tracks().Items(3).Name, "oval");
    // The new track has id 3, returned through Tag, and adding closes the manager as accepted.
    EXPECT_EQ(m.Tag(), 3);
    EXPECT_EQ(m.result(), QDialog::Accepted);
    EXPECT_TRUE(TrackSystems().GetSystem(0)->UsedByLayout && TrackSystems().GetSystem(1)->UsedByLayout);
    EXPECT_FALSE(m.isVisible());
}

TEST_F(EditTrackTest, RenameCutsFirstThenTestsAndDeleteAsksFirst)
{
    const std::string forty(40, 'x');
    Track(forty, 1);
    Track("Eight", 1);
    Track("Oval", 1);
    TEditTrack m;
    ASSERT_TRUE(ShowActive(&m));
    // Row 1 is "Eight" (id 3); forty x's plus "yy" is cut to the name capacity before the test for
    // a taken name, so it clashes with track 2.
    ClickRow(m.TrackList, 1);
    TypeOver(m.AddTrackNameEdit, QString::fromStdString(forty + "yy"));  // the same as track 2 once cut
    ClickAt(m.RenameBtn);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("EditTrackDlg", "TrackExists")});
    EXPECT_EQ(Tracks().Items(3).Name, "Eight");
    TypeOver(m.AddTrackNameEdit, QStringLiteral("Figure Eight"));
    ClickAt(m.RenameBtn);
    EXPECT_EQ(Tracks().Items(3).Name, "Figure Eight");
    EXPECT_EQ(m.TrackList->item(1)->text(), QStringLiteral("Figure Eight"));

    // Deleting asks first: Cancel keeps all four tracks, OK removes "Eight" and leaves row 1 on
    // "Oval", which moves up.
    ui.Answer(ModalResult::Cancel);
    ClickAt(m.RemoveBtn);
    EXPECT_EQ(Tracks().Count(), 4);
    ui.Answer(ModalResult::OK);
    ClickAt(m.RemoveBtn);
    ASSERT_EQ(Tracks().Count(), 3);
    EXPECT_EQ(Tracks().Items(3).Name, "Oval");
    EXPECT_EQ(m.TrackList->currentRow(), 1);
    EXPECT_EQ(m.AddTrackNameEdit->text(), QStringLiteral("Oval"));
}

TEST_F(EditTrackTest, SpaceFilterTakesTheRoomTurnedAndCollapsingSwitchesFilteringOff)
{
    Track("fits", 1, 2500, 1800);
    Track("turned", 1, 1800, 2500);
    Track("too wide", 1, 3200, 1500);
    TEditTrack m;
    ASSERT_TRUE(ShowActive(&m));
    ClickAt(m.ExpandBtn);
    // The space check stays disabled until filtering is switched on.
    EXPECT_FALSE(m.FilterSpaceCheck->isEnabled());
    ClickAt(m.FilterOnOffCheck);
    ClickAt(m.FilterSpaceCheck);
    // The room width starts at 3.00 m; "fits" (2.50 x 1.80) and "turned" (1.80 x 2.50, fitting
    // when turned) stay, "too wide" (3.20) goes.
    EXPECT_EQ(m.FilterSpaceWidthEdit->text(), QStringLiteral("3.00"));
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"fits", "turned"}));
    // A height that is no number leaves the space filter unapplied, so all three rows show.
    TypeOver(m.FilterSpaceHeightEdit, QStringLiteral("two"));
    EXPECT_EQ(Rows(m).size(), 3u);
    TypeOver(m.FilterSpaceHeightEdit, QStringLiteral("2.00"));
    EXPECT_EQ(Rows(m).size(), 2u);
    ClickAt(m.ExpandBtn);
    EXPECT_FALSE(m.FilterOnOffCheck->isChecked());
    EXPECT_EQ(Rows(m).size(), 3u);
}

// After a piece kind's size changed, the space shown for a track is the
// space the filter takes it by: the selection stores what the preview
// measured.
TEST_F(EditTrackTest, TheSpaceShownIsTheSpaceTheFilterReads)
{
    Track("Oval", 2, 690, 200);
    Track("Short", 1, 345, 200);
    TTrackSection* kind = sys->FindSectionById(straight);
    ASSERT_NE(kind, nullptr);
    TEditTrack m;
    ASSERT_TRUE(ShowActive(&m));
    ClickAt(m.ExpandBtn);
    struct Case {
        int32_t length;
        QString label;
        std::vector<std::string> rows;  // in a room of 3.00 x 2.00 m
    };
    const Case cases[] = {
        {1600, QStringLiteral("3.20m x 0.20m"), {"Short"}},
        {345, QStringLiteral("0.69m x 0.20m"), {"Oval", "Short"}},
    };
    // Each case changes the kind's length in place, then reselects "Oval" so the preview measures
    // it anew and stores that space; at 1600 mm two pieces need 3.20 m, more than the 3.00 m room,
    // so only "Short", which keeps its stored space, stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        kind->Length = kind->LaneLength1 = kind->LaneLength2 = c.length;
        ClickRow(m.TrackList, 0);
        ASSERT_EQ(m.AddTrackNameEdit->text(), QStringLiteral("Oval"));
        EXPECT_EQ(m.SpaceLabel->text(), c.label);
        ClickAt(m.FilterOnOffCheck);
        // The space check may still be ticked from the last case, so it is only clicked when off.
        if (!m.FilterSpaceCheck->isChecked())
            ClickAt(m.FilterSpaceCheck);
        EXPECT_EQ(Rows(m), c.rows);
        // Filtering off again before the next case, so both rows are there to select.
        ClickAt(m.FilterOnOffCheck);
        ASSERT_EQ(Rows(m).size(), 2u);
    }
}

TEST_F(EditTrackTest, ImportAsksForANewNameAndExportWritesTheTrack)
{
    TempDir dir;
    TEditTrack m;
    ShowWithLibrary(m, OvalLibrary(dir));
    ui.Choose(0);  // the catalogue's "M" fits the library's system
    PickTheFirstEntryAndRenameIt("Oval 2");
    ClickAt(m.LoadTrackLibBtn);
    ASSERT_EQ(Tracks().Count(), 3);
    EXPECT_EQ(Tracks().Items(3).Name, "Oval 2");
    EXPECT_EQ(Tracks().Items(3).Layout.Track1().GetCount(), 2);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Main", "TrackLibLoaded")});
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"Oval", "Oval 2"}));

    // Export into the current folder, named after the track. A file there
    // is replaced only on Yes, asked about by its whole path.
    const std::vector<uint8_t> library =
        Written([](TBBuffer& b) { WriteTrackLibrary(b, Tracks(), TrackSystems(), {3}, true); });
    const std::vector<uint8_t> other{'o', 'l', 'd'};
    // The current folder is process-wide, so it is kept and set back at the end.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    // Exports go to the current folder under the track's name with .KTL, and the question names
    // this whole path.
    const std::string file = (std::filesystem::current_path() / "Oval 2.KTL").string();
    const std::string asked = FillArguments(GMA().GetMessage("TimingSoundDlg", "FileExists"), {file});
    const std::string saved = GMA().GetMessage("Main", "TrackLibSaved");
    ClickRow(m.TrackList, 1);
    ui.Clear();
    // No file there yet: the track is saved without a question, byte for byte as WriteTrackLibrary
    // writes track 3 with its systems.
    ClickAt(m.SaveOneTrackBtn);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{saved});
    EXPECT_EQ(ReadFileBytes(file), library);
    // No leaves the three bytes "old" and shows only the question; Yes shows the question and the
    // saved notice and writes the library over them.
    const struct {
        int answer;
        std::vector<std::string> texts;
        std::vector<uint8_t> left;
    } replaces[] = {{ModalResult::No, {asked}, other}, {ModalResult::Yes, {asked, saved}, library}};
    for (const auto& c : replaces) {
        WriteFixtureFile(file, other);
        ui.Clear();
        ui.Answer(c.answer);
        ClickAt(m.SaveOneTrackBtn);
        EXPECT_EQ(ui.Texts(), c.texts) << c.answer;
        EXPECT_EQ(ReadFileBytes(file), c.left) << c.answer;
    }
    std::filesystem::current_path(before);
}

// Cancel at the choice of a fitting system makes the library's system a
// new one; its name is taken, so it is asked for as the set-up wizard asks:
// no list or chooser shows two systems alike.
TEST_F(EditTrackTest, AnImportedSystemUnderATakenNameIsNamedAnew)
{
    TempDir dir;
    TEditTrack m;
    ShowWithLibrary(m, OvalLibrary(dir));
    // The library's system is also named "M", so SystemExists is shown and the name prompt offers
    // "M"; the new name "M wide" becomes a second system that the imported track's pieces point
    // to.
    ui.Choose(-1);  // Cancel: a new system
    PickTheFirstEntryAndRenameIt("Oval 2");
    QString offered;
    QTimer systemPoll;
    WhenModalOpens<TSystemNameDlg>(systemPoll, [&offered](TSystemNameDlg& d) {
        offered = d.Edit1->text();
        SaveScreenIfAsked("SystemNameAsked");
        TypeOver(d.Edit1, QStringLiteral("M wide"));
        ClickAt(d.OKBtn);
    });
    ClickAt(m.LoadTrackLibBtn);
    EXPECT_EQ(offered, QStringLiteral("M"));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{GMA().GetMessage("ManageTrackSystemsDlg", "SystemExists"),
                                                    GMA().GetMessage("Main", "TrackLibLoaded")}));
    std::vector<std::string> names;
    TrackSystems().FillNameList(names);
    EXPECT_EQ(names, (std::vector<std::string>{"M", "M wide"}));
    ASSERT_EQ(Tracks().Count(), 3);
    EXPECT_EQ(Tracks().Items(3).Layout.Track1().GetSection(1)->SystemId, TrackSystems().FindByName("M wide")->Id);
}

// Cancel at the question for another system name drops the entry: nothing
// was imported, and the import does not say it was.
TEST_F(EditTrackTest, AnImportCancelledAtTheSystemNameSaysNothingWasLoaded)
{
    TempDir dir;
    TEditTrack m;
    ShowWithLibrary(m, OvalLibrary(dir));
    // Selecting first lets the end of the test show that the import resets the manager: the
    // selection and the space label are cleared.
    ClickRow(m.TrackList, 0);
    ASSERT_FALSE(m.SpaceLabel->text().isEmpty());
    ui.Choose(-1);  // Cancel: a new system, under a taken name
    PickTheFirstEntryAndRenameIt("Oval 2");
    bool asked = false;
    QTimer systemPoll;
    WhenModalOpens<TSystemNameDlg>(systemPoll, [&asked](TSystemNameDlg& d) {
        asked = true;
        ClickAt(d.CancelBtn);
    });
    ClickAt(m.LoadTrackLibBtn);
    EXPECT_TRUE(asked);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("ManageTrackSystemsDlg", "SystemExists")});
    // Only the default track and "Oval" remain, and "M" is still the only system.
    EXPECT_EQ(Tracks().Count(), 2);
    EXPECT_EQ(TrackSystems().GetCount(), 1);
    EXPECT_EQ(Rows(m), std::vector<std::string>{"Oval"});
    // The manager starts afresh all the same, as after every import.
    EXPECT_TRUE(m.TrackList->selectedItems().isEmpty());
    EXPECT_TRUE(m.SpaceLabel->text().isEmpty());
}

// A name pasted from a table brings its tab along; the batch index file
// takes a tab as the end of a field.
TEST_F(EditTrackTest, AddAndRenameRefuseAPastedTabAndTheEditTakesNoMoreThanIsStored)
{
    Track("Oval", 1);
    TEditTrack m;
    ASSERT_TRUE(ShowActive(&m));
    // The edit holds no more characters than a stored name, so typing cannot go past the capacity.
    EXPECT_EQ(m.AddTrackNameEdit->maxLength(), static_cast<int>(kTrackNameCapacity));
    // Pastes through Ctrl+V into the emptied, selected edit, so the tab reaches the text as it
    // would from a table.
    const auto paste = [&m](const QString& text) {
        TypeOver(m.AddTrackNameEdit, QString());   // all selected: the paste replaces it
        QGuiApplication::clipboard()->setText(text);
        PressKey(&m, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(m.AddTrackNameEdit->text(), text);
    };
    const std::string refusal = GMA().GetMessage("MasterData", "ControlCharacters");
    paste(QStringLiteral("Club\tRing"));
    ClickAt(m.AddTrackBtn);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{refusal});
    EXPECT_EQ(Tracks().Count(), 2);

    ClickRow(m.TrackList, 0);
    // A trailing line feed is refused just as a tab is, and the track keeps its name.
    paste(QStringLiteral("Oval\n"));
    ClickAt(m.RenameBtn);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{refusal, refusal}));
    EXPECT_EQ(Tracks().Items(2).Name, "Oval");
}

// What the data file cannot hold is not taken in: the name saved is the
// name shown.
TEST_F(EditTrackTest, ANameStopsAtACharacterTheDataFileCannotHold)
{
    Track("Oval", 1);
    TEditTrack m;
    ASSERT_TRUE(ShowActive(&m));
    // All of these characters are in the code page, so all of them are taken.
    const QString typed = QStringLiteral("Bahn/2:*?<>|\"\\");
    const std::string refusal = GMA().GetMessage("MasterData", "NotInCodePage");
    ClickRow(m.TrackList, 0);
    TypeOver(m.AddTrackNameEdit, typed);
    TypeCharacters(QString(QChar(0x03A9)));   // Greek Omega
    EXPECT_EQ(m.AddTrackNameEdit->text(), typed);
    // The refusal is awaited rather than read at once; the typed Omega is simply not inserted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui.Texts() == std::vector<std::string>{refusal}; }));
    // A paste bringing one is not taken either; what the code page holds is.
    QGuiApplication::clipboard()->setText(QStringLiteral("Ring ") + QChar(0x4E2D));
    PressKey(&m, Qt::Key_V, Qt::ControlModifier);
    // The whole paste is refused, its "Ring " part included, because one character does not fit.
    EXPECT_EQ(m.AddTrackNameEdit->text(), typed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui.Texts() == std::vector<std::string>{refusal, refusal}; }));
    TypeCharacters(QString(QChar(0x20AC)));   // the euro sign is in the code page
    EXPECT_EQ(m.AddTrackNameEdit->text(), typed + QChar(0x20AC));
    ClickAt(m.RenameBtn);
    // Renaming stores exactly the text shown, and no further refusal appeared.
    EXPECT_EQ(Tracks().Items(2).Name, (typed + QChar(0x20AC)).toStdString());
    EXPECT_EQ(ui.Texts().size(), 2U);
}

TEST_F(EditTrackTest, TheImportRenamePromptAsksAgainForAnEmptyOrTabbedName)
{
    TempDir dir;
    TEditTrack m;
    ShowWithLibrary(m, OvalLibrary(dir));
    ui.Choose(0);
    QTimer listPoll;
    WhenModalOpens<TManageListDialog>(listPoll, [](TManageListDialog& d) {
        ClickRow(d.ListBox1, 0);
        ClickAt(d.OKBtn);
    });
    // Each time the prompt is up: empty, a pasted tab, then a good name.
    std::deque<QString> answers{QString(), QStringLiteral("Oval\t2"), QStringLiteral("Oval 2")};
    int maxLength = 0;
    QTimer promptPoll;
    // Polls every 20 ms for the rename prompt being the active modal window and answers each
    // appearance with the next queued answer; a prompt shown again after a refusal takes the next
    // one.
    QObject::connect(&promptPoll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TRenameTrackDlg*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible() || !d->isActiveWindow() || answers.empty())
            return;
        maxLength = d->Edit1->maxLength();
        const QString answer = answers.front();
        answers.pop_front();
        if (answer.isEmpty()) {
            // TypeOver with nothing leaves the old text selected, and Backspace clears it, so OK
            // gets an empty name.
            TypeOver(d->Edit1, QString());
            PressFocusedKey(Qt::Key_Backspace);
        } else if (answer.contains(QLatin1Char('\t'))) {
            TypeOver(d->Edit1, QString());
            QGuiApplication::clipboard()->setText(answer);
            PressKey(d, Qt::Key_V, Qt::ControlModifier);
        } else {
            TypeOver(d->Edit1, answer);
        }
        ClickAt(d->OKBtn);
    });
    promptPoll.start(20);
    ClickAt(m.LoadTrackLibBtn);
    EXPECT_TRUE(answers.empty());
    // The prompt's edit is limited to the same capacity as the manager's.
    EXPECT_EQ(maxLength, static_cast<int>(kTrackNameCapacity));
    ASSERT_EQ(Tracks().Count(), 3);
    EXPECT_EQ(Tracks().Items(3).Name, "Oval 2");
    // One message for each refused answer, in order, then the loaded notice.
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{GMA().GetMessage("ManageTEStylesDlg", "PleaseEnterName"),
                                                    GMA().GetMessage("MasterData", "ControlCharacters"),
                                                    GMA().GetMessage("Main", "TrackLibLoaded")}));
}

TEST_F(EditTrackTest, DamagedLibraryIsRefusedWithNothingChanged)
{
    Track("Oval", 2);
    TempDir dir;
    const std::string file = dir.File("cut.KTL");
    std::vector<uint8_t> bytes =
        Written([](TBBuffer& b) { WriteTrackLibrary(b, Tracks(), TrackSystems(), {2}, true); });
    // Cutting the last 3 bytes leaves a library that cannot be read to its end.
    bytes.resize(bytes.size() - 3);
    WriteFileBytes(file, bytes);
    TEditTrack m;
    ShowWithLibrary(m, file);
    ClickAt(m.LoadTrackLibBtn);
    // It is refused as an unknown file before anything is added: still two tracks and one system.
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Main", "UnknownFile")});
    EXPECT_EQ(Tracks().Count(), 2);
    EXPECT_EQ(TrackSystems().GetCount(), 1);
}

TEST_F(EditTrackTest, RunListLibraryIntoAnEmptyCatalogueIsRefused)
{
    Track("Oval", 2);
    TempDir dir;
    const std::string file = dir.File("runs.KTL");
    // false saves the track without its systems; deleting track 2 and the only system then leaves
    // no system to match it to.
    SaveTrackLibraryFile(file, Tracks(), TrackSystems(), {2}, false);
    Tracks().Delete(2);
    TrackSystems().DeleteAt(0);
    TEditTrack m;
    ShowWithLibrary(m, file);
    ClickAt(m.LoadTrackLibBtn);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("TrackLibrary", "ImportNeedsSystem")});
    EXPECT_EQ(Tracks().Count(), 1);
}

TEST_F(EditTrackTest, LibrarySaveWritesThePickedTracksWithoutSystems)
{
    Track("Oval", 2);
    Track("Eight", 1);
    TempDir dir;
    QWidget owner;
    ASSERT_TRUE(ShowActive(&owner));
    QTimer poll;
    // Row 1 is "Eight" (id 3); with the check box clicked, the file must equal a library of track
    // 3 alone with no systems.
    WhenModalOpens<TManageListDialog>(poll, [](TManageListDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), GMA().GetMessage("Main", "SelectTracks"));
        ASSERT_TRUE(d.CheckBox1->isVisible());
        ClickRow(d.ListBox1, 1);
        ClickAt(d.CheckBox1);
        ClickAt(d.OKBtn);
    });
    // The chooser returns "club.ktl", and the file is found as "club.KTL": the extension is
    // written in capitals.
    SaveTrackLibrary(owner, Tracks(), TrackSystems(), [&dir](QWidget&) { return dir.File("club.ktl"); });
    EXPECT_EQ(ReadFileBytes(dir.File("club.KTL")),
              Written([](TBBuffer& b) { WriteTrackLibrary(b, Tracks(), TrackSystems(), {3}, false); }));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Main", "TrackLibSaved")});
}

// Into the program folder, also one whose name is Latin-1, no UTF-8 (as an
// old stick or share has it), which Qt's folder outline can't name.
TEST_F(EditTrackTest, BatchExportWritesLibrariesPicturesAndTheIndex)
{
    Track("Oval", 2);
    // The slash in "Club/Home" becomes an underscore in its file names, while the index keeps the
    // name as it is.
    Track("Club/Home", 1);
    TempDir dir;
    const std::string latin1 = dir.File("Renn\xFC"
                                        "bung");
    std::filesystem::create_directory(latin1);
    QWidget owner;
    ASSERT_TRUE(ShowActive(&owner));
    // Runs once per folder, with a fresh poll and cleared texts each time.
    for (const std::string& folder : {dir.Path(), latin1}) {
        ui.Clear();
        QTimer poll;
        WhenModalOpens<TSaveTrackLibBatchDialog>(poll, [](TSaveTrackLibBatchDialog& d) {
            // Ticked only when not already ticked, so a click never turns one off.
            if (!d.SaveJPGsCheck->isChecked())
                ClickAt(d.SaveJPGsCheck);
            if (!d.IndexFileCheck->isChecked())
                ClickAt(d.IndexFileCheck);
            TypeOver(d.ImgSizeEditWidth, QStringLiteral("200"));
            TypeOver(d.ImgSizeEditHeight, QStringLiteral("100"));
            TypeOver(d.IndexFileNameEdit, QStringLiteral("tracks.txt"));
            ClickAt(d.OKBtn);
        });
        SaveTrackLibraryBatch(owner, Tracks(), TrackSystems(), TEStyles(), folder);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Main", "TrackLibSaved")});
        for (const char* file : {"Oval.KTL", "Oval.jpg", "Club_Home.KTL", "Club_Home.jpg"})
            EXPECT_TRUE(std::filesystem::exists(folder + "/" + file)) << folder << "/" << file;
        const std::vector<uint8_t> index = ReadFileBytes(folder + "/tracks.txt");
        const std::string text(index.begin(), index.end());
        // The index starts with a header of the translated column names joined by tabs, and each
        // line ends with CRLF.
        EXPECT_EQ(text.substr(0, text.find("\r\n")), GMA().GetMessage("ChampionshipsDlg", "Name") + "\t"
                                                         + GMA().GetMessage("Main", "NumLanes") + "\t"
                                                         + GMA().GetMessage("Main", "SpaceNeeded") + "\t"
                                                         + GMA().GetMessage("Main", "Length") + "\t"
                                                         + GMA().GetMessage("Main", "Record"));
        // The track's row gives its name and its two lanes.
        EXPECT_NE(text.find("\r\nClub/Home\t2\t"), std::string::npos);
    }
}

} // namespace EditTrackTest
