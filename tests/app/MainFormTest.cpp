/*
 * Checks the main window's home screen and menus: where the function buttons and labels stand, how
 * hovering lights them, which menu command each function number runs, which dialogs open from menu
 * and buttons, how registered commands join, and how captions follow the language. Each test
 * starts the program through the shell fixture and reaches the button panel through HomeScreenOf.
 * It drives the panel with real mouse and key input or by triggering actions directly. Modal
 * dialogs are answered by ModalDriver callbacks or polling timers, and the fixture's responder
 * records the messages and help requests the program raises, which the tests then compare.
 */
#include "ShellFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>

#include "controls/FlatButton.h"
#include "controls/HemisphereButton.h"
#include "core/GMA.h"
#include "core/ui/GuardedCall.h"
#include "masterdata/ui/MaterialDialogs.h"
#include "masterdata/ui/PlaceEditors.h"
#include "model/Tracks.h"
#include "results/ui/FastLapsDialog.h"
#include "results/ui/LapTableDialog.h"
#include "results/ui/TimingResultViewerDlg.h"
#include "shell/MainFunctionDefs.h"
#include "shell/ui/InfoDlg.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MainFunctionDlg.h"
#include "shell/ui/MainFunctionPanel.h"
#include "shell/ui/PictureContainerForm.h"
#include "support/MainFormParts.h"
#include "support/ModalDriver.h"
#include "support/RealInput.h"

#include <QDialog>

namespace kv::test {
namespace MainFormTest {

using MainFormTest = ShellFixture;

// Colours in the function definitions keep red in the low byte and blue in the high byte, so
// 0x00FF0000 becomes QColor(0, 0, 255).
QColor FromBgr(int32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TEST_F(MainFormTest, DefaultPanelShowsEightButtonsWithCornersAndSpacing)
{
    TMainForm& f = Start().MainForm();
    const TMainFunctionDefs& defs = MainFunctionDefs();
    // Ten definitions give eight buttons. Entries 3 and 5 have none and act as separators.
    ASSERT_EQ(defs.Count(), 10);
    EXPECT_EQ(HomeScreenOf(f)->ButtonCount(), 8);
    EXPECT_EQ(HomeScreenOf(f)->Button(3), nullptr);
    EXPECT_EQ(HomeScreenOf(f)->Button(5), nullptr);

    const int spacing = defs.RowSpacing;
    const int clientW = HomeScreenOf(f)->width();
    const int clientH = HomeScreenOf(f)->height();
    // A row is as tall as the taller of an entry's button and label.
    auto rowHeight = [&](int e) { return std::max(HomeScreenOf(f)->Button(e)->height(), HomeScreenOf(f)->Label(e)->height()); };
    // The widest button-and-label pair over all ten entries, including the corner ones, decides
    // the middle column's x position.
    int wMax = 0;
    for (int e = 1; e <= 10; ++e)
        if (HomeScreenOf(f)->Button(e))
            wMax = std::max(wMax, HomeScreenOf(f)->Button(e)->width() + HomeScreenOf(f)->Label(e)->width());

    // Middle column: one row spacing before every entry, separators included.
    int y = 0;
    // Each entry from 1 to 8 adds one row spacing. Only entries with a button add their row height
    // as well. With spacing s, entry 1 sits at y = s, and entry 2 at s + height1 + s.
    for (int e = 1; e <= 8; ++e) {
        y += spacing;
        THemisphereButton* b = HomeScreenOf(f)->Button(e);
        if (!b)
            continue;
        EXPECT_EQ(b->y(), y) << "entry " << e;
        // The column is centred on the widest pair: x = (clientW - wMax) / 2.
        EXPECT_EQ(b->x(), (clientW - wMax) / 2) << "entry " << e;
        QLabel* l = HomeScreenOf(f)->Label(e);
        // The label stands 8 px right of its button and is centred on the button's height.
        EXPECT_EQ(l->x(), b->x() + b->width() + 8);
        EXPECT_EQ(l->y(), b->y() + (b->height() - l->height()) / 2);
        y += rowHeight(e);
    }
    // Language bottom left, help bottom right.
    THemisphereButton* lang = HomeScreenOf(f)->Button(9);
    THemisphereButton* help = HomeScreenOf(f)->Button(10);
    EXPECT_EQ(lang->x(), 8);
    // The language entry sits 8 px from the left and 4 px above the bottom of the home screen.
    EXPECT_EQ(lang->y(), clientH - 4 - rowHeight(9));
    const int helpW = help->width() + 8 + HomeScreenOf(f)->Label(10)->width();
    // The help pair's right end, label included, stops 8 px from the right edge.
    EXPECT_EQ(help->x(), clientW - helpW - 8);
    EXPECT_EQ(help->y(), clientH - 4 - rowHeight(10));
    EXPECT_EQ(HomeScreenOf(f)->Label(9)->text(), QStringLiteral("Language / Sprache"));
}

TEST_F(MainFormTest, LayoutFollowsTheWindowSize)
{
    TMainForm& f = Start().MainForm();
    f.resize(900, 700);
    // The resize is handled in the event loop before the help button's position is read again.
    QApplication::processEvents();
    THemisphereButton* help = HomeScreenOf(f)->Button(10);
    const int helpW = help->width() + 8 + HomeScreenOf(f)->Label(10)->width();
    EXPECT_EQ(help->x(), HomeScreenOf(f)->width() - helpW - 8);
}

TEST_F(MainFormTest, WindowDoesNotShrinkBelowTheMinimumClientArea)
{
    TMainForm& f = Start().MainForm();
    // Even when asked for 300 × 200, the home screen keeps at least 565 × 386.
    f.resize(300, 200);
    QApplication::processEvents();
    EXPECT_GE(HomeScreenOf(f)->width(), 565);
    EXPECT_GE(HomeScreenOf(f)->height(), 386);
}

TEST_F(MainFormTest, HoverHighlightsThePairAndTheBareWindowClearsIt)
{
    TMainForm& f = Start().MainForm();
    ASSERT_TRUE(ShowActive(&f));
    const TMainFunctionDefs& defs = MainFunctionDefs();
    // The help entry is the last one, so its number equals the definition count.
    const int help = defs.Count();
    QLabel* label = HomeScreenOf(f)->Label(help);
    MoveMouseTo(label);
    EXPECT_EQ(HomeScreenOf(f)->Highlighted(), help);
    // The lit button takes HighlightColor, while entry 1 keeps its own colour.
    EXPECT_EQ(HomeScreenOf(f)->Button(help)->FaceColor(), FromBgr(defs.HighlightColor));
    EXPECT_TRUE(label->font().bold());
    EXPECT_FALSE(label->font().italic());
    EXPECT_EQ(HomeScreenOf(f)->Button(1)->FaceColor(), FromBgr(defs.ColorOf(1)));

    // From the label onto its button: the pair stays lit.
    MoveMouseTo(HomeScreenOf(f)->Button(help));
    EXPECT_EQ(HomeScreenOf(f)->Highlighted(), help);

    // Point (1, 1) of the home screen lies on the bare window, away from any entry, so the
    // highlight clears to 0.
    MoveMouseTo(HomeScreenOf(f), QPoint(1, 1));
    EXPECT_EQ(HomeScreenOf(f)->Highlighted(), 0);
    EXPECT_EQ(HomeScreenOf(f)->Button(help)->FaceColor(), FromBgr(defs.ColorOf(help)));
    EXPECT_FALSE(label->font().bold());
}

// The first entry whose button is greyed (`greyed`) or usable.
int GreyedEntry(TMainForm& f, bool greyed)
{
    // Entries without a button are skipped. The result is 0 when no entry matches.
    for (int e = 1; e <= MainFunctionDefs().Count(); ++e)
        if (THemisphereButton* b = HomeScreenOf(f)->Button(e); b && b->isEnabled() != greyed)
            return e;
    return 0;
}

TEST_F(MainFormTest, AGreyedButtonStaysUnlitUnderTheMouse)
{
    TMainForm& f = Start().MainForm();
    // A function whose command is greyed: the track editor's item, switched
    // off here.
    f.FunctionAction(8)->setEnabled(false);
    ASSERT_TRUE(MainFunctionDefs().InsertBeforeFixed(8, 0));
    HomeScreenOf(f)->Build();
    ASSERT_TRUE(ShowActive(&f));
    const TMainFunctionDefs& defs = MainFunctionDefs();
    const int greyed = GreyedEntry(f, true);
    const int usable = GreyedEntry(f, false);
    ASSERT_NE(greyed, 0);
    ASSERT_NE(usable, 0);

    // A usable entry is lit first, so that the loop proves the greyed entry clears the highlight
    // rather than merely failing to set it.
    MoveMouseTo(HomeScreenOf(f)->Button(usable));
    EXPECT_EQ(HomeScreenOf(f)->Highlighted(), usable);
    for (QWidget* part : {static_cast<QWidget*>(HomeScreenOf(f)->Button(greyed)),
                          static_cast<QWidget*>(HomeScreenOf(f)->Label(greyed))}) {
        MoveMouseTo(part);
        EXPECT_EQ(HomeScreenOf(f)->Highlighted(), 0) << "the highlight follows the mouse";
        EXPECT_EQ(HomeScreenOf(f)->Button(greyed)->FaceColor(), FromBgr(defs.ColorOf(greyed)));
        EXPECT_FALSE(HomeScreenOf(f)->Label(greyed)->font().bold());
        EXPECT_FALSE(HomeScreenOf(f)->Label(usable)->font().bold());
    }
}

TEST_F(MainFormTest, TheHighlightGoesWhenTheMouseLeavesForTheMenu)
{
    TMainForm& f = Start().MainForm();
    ASSERT_TRUE(ShowActive(&f));
    const int usable = GreyedEntry(f, false);
    MoveMouseTo(HomeScreenOf(f)->Label(usable));
    ASSERT_EQ(HomeScreenOf(f)->Highlighted(), usable);
    // Moving onto the File menu's title, outside the home screen, must clear the highlight.
    MoveMouseTo(f.menuBar(), f.menuBar()->actionGeometry(MenuNamed(f, "FileItem")->menuAction()).center());
    EXPECT_EQ(HomeScreenOf(f)->Highlighted(), 0);
    EXPECT_FALSE(HomeScreenOf(f)->Label(usable)->font().bold());
}

// Adds functions in the configuration dialog, opened from the menu, by clicks.
void AddInConfigurationDialog(TMainForm& f, std::vector<uint8_t> functions)
{
    // The timer lives on this stack frame, which is enough because the final menu click blocks in
    // the dialog's loop until OK is pressed. For each function number, the handler finds the list
    // row whose UserRole data matches, scrolls it into view, clicks it and presses Add. A number
    // with no row is skipped.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<TMainFunctionDlg*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        poll.stop();
        for (uint8_t fn : functions)
            for (int r = 0; r < dlg->AvailFunctionsList->count(); ++r)
                if (dlg->AvailFunctionsList->item(r)->data(Qt::UserRole).toInt() == fn) {
                    QListWidgetItem* item = dlg->AvailFunctionsList->item(r);
                    dlg->AvailFunctionsList->scrollToItem(item);
                    ClickAt(dlg->AvailFunctionsList->viewport(),
                            dlg->AvailFunctionsList->visualItemRect(item).center());
                    ClickAt(dlg->AddOneBtn);
                    break;
                }
        ClickAt(dlg->OKBtn);
    });
    poll.start();
    ClickAt(f.menuBar(), f.menuBar()->actionGeometry(MenuNamed(f, "FileItem")->menuAction()).center());
    ASSERT_TRUE(MenuNamed(f, "FileItem")->isVisible());
    ClickAt(MenuNamed(f, "FileItem"), MenuNamed(f, "FileItem")->actionGeometry(ItemNamed(f, "MainFunctionsItem")).center());
}

// Every button and label lies inside the home screen and clear of the others.
std::vector<std::string> PanelFaults(TMainForm& f)
{
    std::vector<std::string> faults;
    std::vector<std::pair<int, QRect>> pairs;
    for (int e = 1; e <= MainFunctionDefs().Count(); ++e) {
        THemisphereButton* b = HomeScreenOf(f)->Button(e);
        if (!b)
            continue;
        // Each entry is treated as the union of its button and label. It must lie inside the home
        // screen and must not touch any earlier entry. An empty result means no fault.
        const QRect r = b->geometry().united(HomeScreenOf(f)->Label(e)->geometry());
        if (!HomeScreenOf(f)->rect().contains(r))
            faults.push_back("entry " + std::to_string(e) + " outside the window");
        for (const auto& [other, rect] : pairs)
            if (rect.intersects(r))
                faults.push_back("entries " + std::to_string(other) + " and " + std::to_string(e) + " overlap");
        pairs.emplace_back(e, r);
    }
    return faults;
}

TEST_F(MainFormTest, AddedButtonsGrowTheWindowWithinTheScreen)
{
    TMainForm& f = Start().MainForm();
    ASSERT_TRUE(ShowActive(&f));
    const QSize before = f.size();
    const int count = MainFunctionDefs().Count();

    AddInConfigurationDialog(f, {12, 10});  // drivers, cars
    QApplication::processEvents();

    ASSERT_EQ(MainFunctionDefs().Count(), count + 2);
    // Two buttons added to the default eight.
    EXPECT_EQ(HomeScreenOf(f)->ButtonCount(), 10);
    EXPECT_GT(f.height(), before.height());
    EXPECT_TRUE(PanelFaults(f).empty()) << ::testing::PrintToString(PanelFaults(f));
    // The window grew, but its frame must still fit the screen's available area.
    EXPECT_TRUE(f.screen()->availableGeometry().contains(f.frameGeometry()));
}

TEST_F(MainFormTest, ButtonsBeyondTheScreenStayWithinIt)
{
    TMainForm& f = Start().MainForm();
    ASSERT_TRUE(ShowActive(&f));
    // Every function once: far more rows than any screen holds.
    std::vector<uint8_t> all;
    // Function numbers 4 to 27, added in this order.
    for (uint8_t fn = 4; fn <= 27; ++fn)
        all.push_back(fn);
    AddInConfigurationDialog(f, all);
    QApplication::processEvents();
    EXPECT_TRUE(f.screen()->availableGeometry().contains(f.frameGeometry()));
}

TEST_F(MainFormTest, ButtonAndLabelRunTheirFunction)
{
    TMainForm& f = Start().MainForm();
    responder.Clear();
    // The click is recorded as a help request with the number 10010.
    HomeScreenOf(f)->Button(10)->click();  // help
    ASSERT_EQ(responder.helpShown.size(), 1u);
    EXPECT_EQ(responder.helpShown[0], 10010);

    QLabel* label = HomeScreenOf(f)->Label(10);
    // The label acts on a button release alone, sent straight to it here, and asks for help a
    // second time.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(label, &release);
    EXPECT_EQ(responder.helpShown.size(), 2u);
}

TEST_F(MainFormTest, FunctionsAreDispatchedToTheirMenuCommands)
{
    TMainForm& f = Start().MainForm();
    // Numbers without a command, such as 3 and 28, give nullptr.
    EXPECT_EQ(f.FunctionAction(1), ItemNamed(f, "ChooseLanguageItem"));
    EXPECT_EQ(f.FunctionAction(2), ItemNamed(f, "HelpItem"));
    EXPECT_EQ(f.FunctionAction(3), nullptr);
    EXPECT_EQ(f.FunctionAction(4), ItemNamed(f, "SaveDatFileItem"));
    EXPECT_EQ(f.FunctionAction(7), ItemNamed(f, "ExitItem"));
    EXPECT_EQ(f.FunctionAction(10), ItemNamed(f, "ManageCarsItem"));
    EXPECT_EQ(f.FunctionAction(20), ItemNamed(f, "TimingPracticeItem"));
    EXPECT_EQ(f.FunctionAction(21), ItemNamed(f, "TimingSimpleRaceItem"));
    EXPECT_EQ(f.FunctionAction(22), ItemNamed(f, "KORaceItem"));
    EXPECT_EQ(f.FunctionAction(27), ItemNamed(f, "LapTablesItem"));
    EXPECT_EQ(f.FunctionAction(28), nullptr);
    // Unknown numbers do nothing.
    responder.Clear();
    // Numbers 0, 3 and 200 run nothing and raise no message.
    f.RunMainFunction(0);
    f.RunMainFunction(3);
    f.RunMainFunction(200);
    EXPECT_TRUE(responder.messages.empty());
}

TEST_F(MainFormTest, MasterDataFormsOpenFromTheMenuAndTheHomeScreen)
{
    TMainForm& f = Start().MainForm();
    std::vector<std::string> opened;
    // Records the class of each modal dialog as it opens and closes it at once, so the triggers
    // below do not block.
    ModalDriver modal([&opened](QDialog& dlg) {
        opened.push_back(dlg.metaObject()->className());
        return 2;
    });
    // Adds function 10 to the panel, which after the rebuild stands at entry 9. The menu item and
    // that button must open the same dialog.
    ASSERT_TRUE(MainFunctionDefs().InsertBeforeFixed(10, 0x808080));
    f.BuildMainFunctionPanel();
    ItemNamed(f, "ManageCarsItem")->trigger();
    HomeScreenOf(f)->Button(9)->click();
    ItemNamed(f, "ManageMagnetsItem")->trigger();
    ItemNamed(f, "BasicDataUsageItem")->trigger();
    // The driver is ended before its record is compared.
    modal.End();
    EXPECT_EQ(opened, (std::vector<std::string>{"kv::TManageCarsDlg", "kv::TManageCarsDlg", "kv::TManageMagnetsDlg",
                                                "kv::TBasicDataUsageDialog"}));
}

// The program hands its master-data forms the fast-lap viewer and its car
// picture: the fast-lap button can be used, and the magnet editor outlines
// the places of the picture container's car.
TEST_F(MainFormTest, MasterDataFormsGetTheFastLapViewerAndTheProgramsCar)
{
    TProgram& p = Start();
    bool fastLapsUsable = false;
    QImage car;
    // Reads both dialogs while they are up: whether the fast-lap button is enabled, and the
    // rendered car image.
    ModalDriver modal([&](QDialog& dlg) {
        if (auto* drivers = dynamic_cast<TManageDriversDlg*>(&dlg))
            fastLapsUsable = drivers->FastLapsBtn->isEnabled();
        if (auto* magnets = dynamic_cast<TManageMagnetsDlg*>(&dlg))
            car = magnets->Image1->Rendered();
        return 2;
    });
    ItemNamed(p.MainForm(), "ManageDriversItem")->trigger();
    ItemNamed(p.MainForm(), "ManageMagnetsItem")->trigger();
    modal.End();
    EXPECT_TRUE(fastLapsUsable);
    // The top-left corner of place 2's rectangle must show an outline colour.
    const QRect place = p.PictureContainer().PlaceRect(2);
    ASSERT_FALSE(place.isEmpty());
    ASSERT_FALSE(car.isNull());
    // An outline there: black, or the selected place's red where they meet.
    const QRgb outline = car.pixel(place.topLeft());
    // On failure, the pixel is printed in hexadecimal.
    EXPECT_TRUE(outline == qRgb(0, 0, 0) || outline == qRgb(255, 0, 0)) << std::hex << outline;
}

TEST_F(MainFormTest, ChampionshipsOpenFromTheMenuAndTheirMainFunction)
{
    TMainForm& f = Start().MainForm();
    std::vector<std::string> opened;
    ModalDriver modal([&opened](QDialog& dlg) {
        opened.push_back(dlg.metaObject()->className());
        return 2;
    });
    ItemNamed(f, "ChampionshipsItem")->trigger();
    // Function 24 must open the same dialog as the menu item.
    f.RunMainFunction(24);
    modal.End();
    EXPECT_EQ(opened, (std::vector<std::string>(2, "kv::TChampionshipsDialog")));
}

TEST_F(MainFormTest, LapTablesOpenFromTheMenuAndTheirMainFunctionOnTrackOne)
{
    TMainForm& f = Start().MainForm();
    std::vector<std::string> opened;
    std::vector<int32_t> tracks;
    ModalDriver modal([&](QDialog& dlg) {
        opened.push_back(dlg.metaObject()->className());
        if (auto* viewer = dynamic_cast<TLapTableDialog*>(&dlg))
            tracks.push_back(viewer->Viewer().Track());
        return 2;
    });
    ItemNamed(f, "LapTablesItem")->trigger();
    f.RunMainFunction(27);
    modal.End();
    EXPECT_EQ(opened, (std::vector<std::string>(2, "kv::TLapTableDialog")));
    // Both ways must open on track 1.
    EXPECT_EQ(tracks, (std::vector<int32_t>{1, 1}));
}

TEST_F(MainFormTest, TheResultViewersOpenOnTheEditedTrackElseTrackOne)
{
    TMainForm& f = Start().MainForm();
    ASSERT_NE(Tracks().AddTrack("Club track", 4), nullptr);
    std::vector<std::pair<std::string, int32_t>> opened;
    ModalDriver modal([&opened](QDialog& dlg) {
        if (auto* fastLaps = dynamic_cast<TFastLapsDialog*>(&dlg))
            opened.emplace_back("fast laps", fastLaps->View().Track());
        if (auto* results = dynamic_cast<TTimingResultViewerDlg*>(&dlg))
            opened.emplace_back("results", results->OpenTrack());
        return 2;
    });
    // With no editor open, the fast-lap item and function 26 (the result viewer) open on track 1.
    // Once a hosted editor holds "Club track", function 25 (fast laps) and the events item open on
    // track 2.
    ItemNamed(f, "FastLapsItem")->trigger();
    f.RunMainFunction(26);
    fakeEditor.open = true;
    fakeEditor.trackName = "Club track";
    f.SetHostedEditor(&fakeEditor);
    f.RunMainFunction(25);
    ItemNamed(f, "EventsItem")->trigger();
    modal.End();
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, int32_t>>{
                          {"fast laps", 1}, {"results", 1}, {"fast laps", 2}, {"results", 2}}));
}

TEST_F(MainFormTest, SaveCommandWritesAndConfirms)
{
    TMainForm& f = Start().MainForm();
    // The data file is removed first, so its existence afterwards shows that this save wrote it.
    std::filesystem::remove(dir.File("Korvane.dat"));
    responder.Clear();
    f.RunMainFunction(4);
    EXPECT_TRUE(FileExists("Korvane.dat"));
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, GMA().GetMessage("Main", "FileSaved"));
    EXPECT_EQ(responder.messages[0].kind, TMsgDlgType::Information);
}

TEST_F(MainFormTest, EveryMenuItemIsPresentWithItsCaptionAndHelp)
{
    TMainForm& f = Start().MainForm();
    const char* present[] = {"SaveDatFileItem", "MainFunctionsItem", "ColorsItem", "ManageGlobalsItem",
                             "ManageTimingItem", "BasicDataUsageItem", "ChooseLanguageItem", "ExitItem",
                             "EditTrackItem", "SaveTrackLib", "SaveTrackLibBatch", "ManageSystemsItem",
                             "ManageSectionCountItem", "ManageSectionStylesItem", "ManageCarsItem",
                             "ManageCarTypesItem", "ManageDriversItem", "ManageMagnetsItem", "ManageWeightsItem",
                             "ManageVoltagesItem", "ManageTyresItem", "ManageControllersItem", "ManageGearsItem",
                             "ManagePartsItem", "TimingPracticeItem", "TimingSimpleRaceItem", "KORaceItem",
                             "ClubRaceItem", "ChampionshipsItem", "FastLapsItem", "EventsItem", "LapTablesItem",
                             "InfoItem", "HelpItem"};
    for (const char* name : present) {
        auto* a = f.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_FALSE(a->text().isEmpty()) << name;
    }
    // These commands are enabled straight after start-up.
    for (QAction* a : {ItemNamed(f, "SaveDatFileItem"), ItemNamed(f, "MainFunctionsItem"), ItemNamed(f, "ExitItem"), ItemNamed(f, "InfoItem"), ItemNamed(f, "HelpItem"), ItemNamed(f, "ChampionshipsItem"),
                       ItemNamed(f, "LapTablesItem"), ItemNamed(f, "FastLapsItem"), ItemNamed(f, "EventsItem")})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(ItemNamed(f, "ManageCarsItem")->isEnabled());
    EXPECT_TRUE(ItemNamed(f, "ManageSectionCountItem")->isEnabled());
    EXPECT_EQ(ItemNamed(f, "ChooseLanguageItem")->text(), QStringLiteral("Language / Sprache..."));
    // An item's data holds the help number. F1 on ExitItem reports this same 21020.
    EXPECT_EQ(ItemNamed(f, "ExitItem")->data().toInt(), 21020);
    EXPECT_EQ(ItemNamed(f, "ManageGearsItem")->data().toInt(), 23100);
    EXPECT_TRUE(HomeScreenOf(f)->Button(7)->isEnabled());   // club race
    EXPECT_TRUE(HomeScreenOf(f)->Button(6)->isEnabled());   // simple race
    EXPECT_TRUE(HomeScreenOf(f)->Button(10)->isEnabled());  // help
}

// Each menu's items by name in menu order, "-" for a separator.
std::vector<std::string> ItemsOf(const QMenu& menu)
{
    std::vector<std::string> names;
    for (const QAction* a : menu.actions())
        names.push_back(a->isSeparator() ? "-" : a->objectName().toStdString());
    return names;
}

TEST_F(MainFormTest, TheMenusStandInTheirOrderWithTheirSeparators)
{
    TMainForm& f = Start().MainForm();
    using Names = std::vector<std::string>;
    EXPECT_EQ(ItemsOf(*MenuNamed(f, "FileItem")),
              (Names{"SaveDatFileItem", "MainFunctionsItem", "ColorsItem", "ManageGlobalsItem", "ManageTimingItem",
                     "BasicDataUsageItem", "-", "ChooseLanguageItem", "-", "ExitItem"}));
    EXPECT_EQ(ItemsOf(*MenuNamed(f, "TracksItem")), (Names{"EditTrackItem", "SaveTrackLib", "SaveTrackLibBatch"}));
    EXPECT_EQ(ItemsOf(*MenuNamed(f, "ManageItem")),
              (Names{"ManageSystemsItem", "ManageSectionCountItem", "ManageSectionStylesItem", "-", "ManageCarsItem",
                     "ManageCarTypesItem", "ManageDriversItem", "ManageMagnetsItem", "ManageWeightsItem",
                     "ManageVoltagesItem", "ManageTyresItem", "ManageControllersItem", "ManageGearsItem",
                     "ManagePartsItem"}));
    EXPECT_EQ(ItemsOf(*MenuNamed(f, "TimingItem")),
              (Names{"TimingPracticeItem", "TimingSimpleRaceItem", "KORaceItem", "ClubRaceItem", "-",
                     "ChampionshipsItem", "FastLapsItem", "EventsItem", "LapTablesItem"}));
    EXPECT_EQ(ItemsOf(*MenuNamed(f, "Hilfe1")), (Names{"InfoItem", "HelpItem"}));
}

// A command joins through its registration alone: its menu item at its rank
// and, with a function number, the main-function button.
TEST_F(MainFormTest, ANewCommandGetsItsItemAndButtonFromItsRegistration)
{
    int runs = 0;
    // The hook runs during Start and registers a command whose menu place puts it in the Timing
    // menu after ChampionshipsItem, with a separator before it. Its function number 5 also gives
    // it the first home-screen button.
    adjustHooks = [&](TStartupHooks& hooks) {
        hooks.commands.push_back([&](TCommandTable& commands) {
            commands.Register(DialogCommand("ExtraItem", "Main", "GeneralOptions", 0, 5,
                                            [&](QWidget&) { ++runs; }, TMenuPlace{TMenu::Timing, 55, true}));
        });
    };
    TMainForm& f = Start().MainForm();
    const std::vector<std::string> timing = ItemsOf(*MenuNamed(f, "TimingItem"));
    const auto at = std::find(timing.begin(), timing.end(), "ExtraItem");
    ASSERT_NE(at, timing.end());
    EXPECT_EQ(*(at - 2), "ChampionshipsItem");
    EXPECT_EQ(*(at - 1), "-");
    EXPECT_EQ(*(at + 1), "FastLapsItem");
    EXPECT_EQ(f.FunctionAction(5), ItemNamed(f, "ExtraItem"));
    ClickAt(HomeScreenOf(f)->Button(1));
    EXPECT_EQ(runs, 1);
}

TEST_F(MainFormTest, APartsCommandTakesOverAnItemAndButtonInTheirPlace)
{
    bool allowed = true;
    int runs = 0;
    QWidget* owner = nullptr;
    adjustHooks = [&](TStartupHooks& hooks) {
        hooks.commands.push_back([&](TCommandTable& commands) {
            // Registers a command under an existing item's name with help number 21010, taking
            // over that item, and adds an Enabled rule read through `allowed`.
            TCommand c = DialogCommand("ManageGlobalsItem", "Main", "GeneralOptions", 21010, 5, [&](QWidget& w) {
                ++runs;
                owner = &w;
            });
            c.Enabled = [&allowed] { return allowed; };
            commands.Register(std::move(c));
        });
    };
    TMainForm& f = Start().MainForm();
    EXPECT_TRUE(ItemNamed(f, "ManageGlobalsItem")->isEnabled());
    EXPECT_EQ(ItemNamed(f, "ManageGlobalsItem")->data().toInt(), 21010);
    EXPECT_EQ(f.FunctionAction(5), ItemNamed(f, "ManageGlobalsItem"));
    ASSERT_TRUE(HomeScreenOf(f)->Button(1)->isEnabled());  // track editor options, no longer greyed
    ClickAt(HomeScreenOf(f)->Button(1));
    ClickAt(f.menuBar(), f.menuBar()->actionGeometry(MenuNamed(f, "FileItem")->menuAction()).center());
    ASSERT_TRUE(MenuNamed(f, "FileItem")->isVisible());
    ClickAt(MenuNamed(f, "FileItem"), MenuNamed(f, "FileItem")->actionGeometry(ItemNamed(f, "ManageGlobalsItem")).center());
    // One run from the button and one from the menu, each handed the main form as its parent
    // widget.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(owner, &f);

    // The rule is asked again when the menu opens and when the buttons are built.
    allowed = false;
    // Rebuilding the panel asks the rule again, so both the item and the button go grey.
    // RunMainFunction(5) then runs nothing.
    f.BuildMainFunctionPanel();
    EXPECT_FALSE(ItemNamed(f, "ManageGlobalsItem")->isEnabled());
    EXPECT_FALSE(HomeScreenOf(f)->Button(1)->isEnabled());
    f.RunMainFunction(5);
    EXPECT_EQ(runs, 2);
    allowed = true;
    // Opening the menu asks the rule again. The menu is hidden afterwards so that it stays closed
    // for later tests.
    ClickAt(f.menuBar(), f.menuBar()->actionGeometry(MenuNamed(f, "FileItem")->menuAction()).center());
    EXPECT_TRUE(ItemNamed(f, "ManageGlobalsItem")->isEnabled());
    MenuNamed(f, "FileItem")->hide();
}

TEST_F(MainFormTest, F1OnAMenuItemShowsItsHelp)
{
    TMainForm& f = Start().MainForm();
    responder.Clear();
    // The menu is popped up and ExitItem made active by hand, so that F1 goes to that item.
    MenuNamed(f, "FileItem")->popup(QPoint(0, 0));
    MenuNamed(f, "FileItem")->setActiveAction(ItemNamed(f, "ExitItem"));
    QTest::keyClick(MenuNamed(f, "FileItem"), Qt::Key_F1);
    MenuNamed(f, "FileItem")->hide();
    ASSERT_EQ(responder.helpShown.size(), 1u);
    EXPECT_EQ(responder.helpShown[0], 21020);
}

TEST_F(MainFormTest, CaptionsFollowTheLanguage)
{
    TMainForm& f = Start().MainForm();
    // The program starts in German here, so the File title equals the catalogue's "File" message
    // for the current language.
    EXPECT_EQ(MenuNamed(f, "FileItem")->title(), QString::fromStdString(GMA().GetMessage("GenericReportDlg", "File")));
    EXPECT_EQ(ItemNamed(f, "ManageDriversItem")->text(), QStringLiteral("Fahrer..."));
    const QString germanLabel = HomeScreenOf(f)->Label(2)->text();

    GMA().SetCurrentLanguage(1);
    f.RetranslateAll();
    EXPECT_EQ(MenuNamed(f, "FileItem")->title(), QStringLiteral("File"));
    EXPECT_EQ(ItemNamed(f, "ManageDriversItem")->text(), QStringLiteral("Drivers..."));
    EXPECT_EQ(HomeScreenOf(f)->Label(2)->text(), QStringLiteral("Timing Options"));
    EXPECT_NE(HomeScreenOf(f)->Label(2)->text(), germanLabel);
    // The info dialog is retranslated along with the main window.
    EXPECT_EQ(program->InfoDlg().PELICORLoadedLabel->text(), QStringLiteral("NOT LOADED"));
}

TEST_F(MainFormTest, LanguageCommandRetranslatesOnlyOnOk)
{
    TMainForm& f = Start().MainForm();
    bool ok = false;
    // The dialog stub switches the language even when it returns false. The first run therefore
    // checks that a cancelled dialog leaves the captions in language 0, looked up explicitly
    // because the current language is already 1.
    languageDialog.run = [&ok] {
        GMA().SetCurrentLanguage(1);
        return ok;
    };
    f.SetLanguageDialog(&languageDialog);
    f.RunMainFunction(1);
    EXPECT_EQ(MenuNamed(f, "ManageItem")->title(), QString::fromStdString(GMA().GetMessageForLanguage(
                                         GMA().GetMessageGroupIndexForName("Main"),
                                         GMA().Group(GMA().GetMessageGroupIndexForName("Main")).GetMessageIndexForName("Manage"),
                                         0)));
    ok = true;
    f.RunMainFunction(1);
    EXPECT_EQ(MenuNamed(f, "ManageItem")->title(), QStringLiteral("Manage"));
}

TEST_F(MainFormTest, LanguageButtonRebuildsThePanelUnderItsOwnClick)
{
    TMainForm& f = Start().MainForm();
    languageDialog.run = [] {
        GMA().SetCurrentLanguage(1);
        return true;
    };
    f.SetLanguageDialog(&languageDialog);
    THemisphereButton* language = HomeScreenOf(f)->Button(9);
    // The click rebuilds the panel and so destroys the button that was clicked. Deferred deletions
    // are processed before counting.
    QTest::mouseClick(language, Qt::LeftButton, {}, language->rect().center());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(HomeScreenOf(f)->ButtonCount(), 8);
    EXPECT_NE(HomeScreenOf(f)->Button(9), nullptr);
    EXPECT_EQ(HomeScreenOf(f)->Label(10)->text(), QStringLiteral("Help"));
    // Exactly eight button children show that the old buttons were deleted, not just hidden.
    EXPECT_EQ(HomeScreenOf(f)->findChildren<THemisphereButton*>().size(), 8);
}

TEST_F(MainFormTest, ShowsTheHomeScreenWithTheEditorMenuHidden)
{
    TMainForm& f = Start().MainForm();
    EXPECT_FALSE(MenuNamed(f, "TLItems")->menuAction()->isVisible());
    EXPECT_TRUE(MenuNamed(f, "FileItem")->menuAction()->isEnabled());
    EXPECT_TRUE(HomeScreenOf(f)->Button(1)->isVisible());
    // HideAll hides the panel's buttons, and ShowHomeScreen shows them again.
    HomeScreenOf(f)->HideAll();
    EXPECT_FALSE(HomeScreenOf(f)->Button(1)->isVisible());
    f.ShowHomeScreen();
    EXPECT_TRUE(HomeScreenOf(f)->Button(1)->isVisible());
}

} // namespace MainFormTest
} // namespace kv::test
