#include "ShellFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <filesystem>

#include "app/MainFunctionDefs.h"
#include "app/ui/InfoDlg.h"
#include "app/ui/MainForm.h"
#include "controls/HemisphereButton.h"
#include "core/GMA.h"
#include "masterdata/ui/ModalRunner.h"

#include <QDialog>

namespace kv::test {
namespace {

using MainFormTest = ShellFixture;

QColor FromBgr(int32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TEST_F(MainFormTest, DefaultPanelShowsEightButtonsWithCornersAndSpacing)
{
    TMainForm& f = Start().MainForm();
    const TMainFunctionDefs& defs = MainFunctionDefs();
    ASSERT_EQ(defs.Count(), 10);
    EXPECT_EQ(f.MainFunctionButtonCount(), 8);
    EXPECT_EQ(f.MainFunctionButton(3), nullptr);
    EXPECT_EQ(f.MainFunctionButton(5), nullptr);

    const int spacing = defs.RowSpacing;
    const int clientW = f.HomeScreen->width();
    const int clientH = f.HomeScreen->height();
    auto rowHeight = [&](int e) { return std::max(f.MainFunctionButton(e)->height(), f.MainFunctionLabel(e)->height()); };
    int wMax = 0;
    for (int e = 1; e <= 10; ++e)
        if (f.MainFunctionButton(e))
            wMax = std::max(wMax, f.MainFunctionButton(e)->width() + f.MainFunctionLabel(e)->width());

    // Middle column: one row spacing before every entry, separators included.
    int y = 0;
    for (int e = 1; e <= 8; ++e) {
        y += spacing;
        THemisphereButton* b = f.MainFunctionButton(e);
        if (!b)
            continue;
        EXPECT_EQ(b->y(), y) << "entry " << e;
        EXPECT_EQ(b->x(), (clientW - wMax) / 2) << "entry " << e;
        QLabel* l = f.MainFunctionLabel(e);
        EXPECT_EQ(l->x(), b->x() + b->width() + 8);
        EXPECT_EQ(l->y(), b->y() + (b->height() - l->height()) / 2);
        y += rowHeight(e);
    }
    // Language bottom left, help bottom right.
    THemisphereButton* lang = f.MainFunctionButton(9);
    THemisphereButton* help = f.MainFunctionButton(10);
    EXPECT_EQ(lang->x(), 8);
    EXPECT_EQ(lang->y(), clientH - 4 - rowHeight(9));
    const int helpW = help->width() + 8 + f.MainFunctionLabel(10)->width();
    EXPECT_EQ(help->x(), clientW - helpW - 8);
    EXPECT_EQ(help->y(), clientH - 4 - rowHeight(10));
    EXPECT_EQ(f.MainFunctionLabel(9)->text(), QStringLiteral("Language / Sprache"));
}

TEST_F(MainFormTest, LayoutFollowsTheWindowSize)
{
    TMainForm& f = Start().MainForm();
    f.resize(900, 700);
    QApplication::processEvents();
    THemisphereButton* help = f.MainFunctionButton(10);
    const int helpW = help->width() + 8 + f.MainFunctionLabel(10)->width();
    EXPECT_EQ(help->x(), f.HomeScreen->width() - helpW - 8);
}

TEST_F(MainFormTest, WindowDoesNotShrinkBelowTheMinimumClientArea)
{
    TMainForm& f = Start().MainForm();
    f.resize(300, 200);
    QApplication::processEvents();
    EXPECT_GE(f.HomeScreen->width(), 565);
    EXPECT_GE(f.HomeScreen->height(), 386);
}

TEST_F(MainFormTest, HoverHighlightsThePairAndTheBareWindowClearsIt)
{
    TMainForm& f = Start().MainForm();
    const TMainFunctionDefs& defs = MainFunctionDefs();
    QLabel* label = f.MainFunctionLabel(2);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(label, &enter);
    EXPECT_EQ(f.HighlightedEntry(), 2);
    EXPECT_EQ(f.MainFunctionButton(2)->FaceColor(), FromBgr(defs.HighlightColor));
    EXPECT_TRUE(label->font().bold());
    EXPECT_FALSE(label->font().italic());
    EXPECT_EQ(f.MainFunctionButton(1)->FaceColor(), FromBgr(defs.ColorOf(1)));

    // A move over the label that reaches the window behind it keeps the highlight.
    const QPointF onLabel = label->geometry().center();
    QMouseEvent passed(QEvent::MouseMove, onLabel, onLabel, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.HomeScreen, &passed);
    EXPECT_EQ(f.HighlightedEntry(), 2);

    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.HomeScreen, &move);
    EXPECT_EQ(f.HighlightedEntry(), 0);
    EXPECT_EQ(f.MainFunctionButton(2)->FaceColor(), FromBgr(defs.ColorOf(2)));
    EXPECT_FALSE(label->font().bold());
}

TEST_F(MainFormTest, ButtonAndLabelRunTheirFunction)
{
    TMainForm& f = Start().MainForm();
    responder.Clear();
    f.MainFunctionButton(10)->click();  // help
    ASSERT_EQ(responder.helpShown.size(), 1u);
    EXPECT_EQ(responder.helpShown[0], 10010);

    QLabel* label = f.MainFunctionLabel(10);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(label, &release);
    EXPECT_EQ(responder.helpShown.size(), 2u);
}

TEST_F(MainFormTest, FunctionsAreDispatchedToTheirMenuCommands)
{
    TMainForm& f = Start().MainForm();
    EXPECT_EQ(f.FunctionAction(1), f.ChooseLanguageItem);
    EXPECT_EQ(f.FunctionAction(2), f.HelpItem);
    EXPECT_EQ(f.FunctionAction(3), nullptr);
    EXPECT_EQ(f.FunctionAction(4), f.SaveDatFileItem);
    EXPECT_EQ(f.FunctionAction(7), f.ExitItem);
    EXPECT_EQ(f.FunctionAction(10), f.ManageCarsItem);
    EXPECT_EQ(f.FunctionAction(20), f.TimingPracticeItem);
    EXPECT_EQ(f.FunctionAction(27), f.LapTablesItem);
    EXPECT_EQ(f.FunctionAction(28), nullptr);
    // Unknown numbers do nothing.
    responder.Clear();
    f.RunMainFunction(0);
    f.RunMainFunction(3);
    f.RunMainFunction(200);
    EXPECT_TRUE(responder.messages.empty());
}

TEST_F(MainFormTest, MasterDataFormsOpenFromTheMenuAndTheHomeScreen)
{
    TMainForm& f = Start().MainForm();
    std::vector<std::string> opened;
    const TModalRunner previous = SetModalRunner([&opened](QDialog& dlg) {
        opened.push_back(dlg.metaObject()->className());
        return 2;
    });
    ASSERT_TRUE(MainFunctionDefs().InsertBeforeFixed(10, 0x808080));
    f.BuildMainFunctionPanel();
    f.ManageCarsItem->trigger();
    f.MainFunctionButton(9)->click();
    f.ManageMagnetsItem->trigger();
    f.BasicDataUsageItem->trigger();
    SetModalRunner(previous);
    EXPECT_EQ(opened, (std::vector<std::string>{"kv::TManageCarsDlg", "kv::TManageCarsDlg", "kv::TManageMagnetsDlg",
                                                "kv::TBasicDataUsageDialog"}));
}

TEST_F(MainFormTest, ChampionshipsOpenFromTheMenuAndTheirMainFunction)
{
    TMainForm& f = Start().MainForm();
    std::vector<std::string> opened;
    const TModalRunner previous = SetModalRunner([&opened](QDialog& dlg) {
        opened.push_back(dlg.metaObject()->className());
        return 2;
    });
    f.ChampionshipsItem->trigger();
    f.RunMainFunction(24);
    SetModalRunner(previous);
    EXPECT_EQ(opened, (std::vector<std::string>(2, "kv::TChampionshipsDialog")));
}

TEST_F(MainFormTest, SaveCommandWritesAndConfirms)
{
    TMainForm& f = Start().MainForm();
    std::filesystem::remove(dir.File("Korvane.dat"));
    responder.Clear();
    f.RunMainFunction(4);
    EXPECT_TRUE(FileExists("Korvane.dat"));
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, GMA().GetMessage("Main", "FileSaved"));
    EXPECT_EQ(responder.messages[0].kind, TMsgDlgType::Information);
}

TEST_F(MainFormTest, EveryMenuItemIsPresentAndUnbuiltOnesAreDisabled)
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
    for (QAction* a : {f.SaveDatFileItem, f.MainFunctionsItem, f.ExitItem, f.InfoItem, f.HelpItem, f.ChampionshipsItem})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(f.ManageCarsItem->isEnabled());
    EXPECT_FALSE(f.ManageGlobalsItem->isEnabled());
    EXPECT_EQ(f.ChooseLanguageItem->text(), QStringLiteral("Language / Sprache..."));
    EXPECT_EQ(f.ExitItem->data().toInt(), 21020);
    EXPECT_EQ(f.ManageGearsItem->data().toInt(), 23100);
    // A button whose command is not built yet is greyed with it.
    EXPECT_FALSE(f.MainFunctionButton(1)->isEnabled());  // track editor options
    EXPECT_TRUE(f.MainFunctionButton(10)->isEnabled());  // help
}

TEST_F(MainFormTest, F1OnAMenuItemShowsItsHelp)
{
    TMainForm& f = Start().MainForm();
    responder.Clear();
    f.FileItem->popup(QPoint(0, 0));
    f.FileItem->setActiveAction(f.ExitItem);
    QTest::keyClick(f.FileItem, Qt::Key_F1);
    f.FileItem->hide();
    ASSERT_EQ(responder.helpShown.size(), 1u);
    EXPECT_EQ(responder.helpShown[0], 21020);
}

TEST_F(MainFormTest, CaptionsFollowTheLanguage)
{
    TMainForm& f = Start().MainForm();
    EXPECT_EQ(f.FileItem->title(), QString::fromStdString(GMA().GetMessage("GenericReportDlg", "File")));
    EXPECT_EQ(f.ManageDriversItem->text(), QStringLiteral("Fahrer..."));
    const QString germanLabel = f.MainFunctionLabel(2)->text();

    GMA().SetCurrentLanguage(1);
    f.RetranslateAll();
    EXPECT_EQ(f.FileItem->title(), QStringLiteral("File"));
    EXPECT_EQ(f.ManageDriversItem->text(), QStringLiteral("Drivers..."));
    EXPECT_EQ(f.MainFunctionLabel(2)->text(), QStringLiteral("Timing Options"));
    EXPECT_NE(f.MainFunctionLabel(2)->text(), germanLabel);
    EXPECT_EQ(program->InfoDlg().PELICORLoadedLabel->text(), QStringLiteral("NOT LOADED"));
}

TEST_F(MainFormTest, LanguageCommandRetranslatesOnlyOnOk)
{
    TMainForm& f = Start().MainForm();
    bool ok = false;
    f.RunLanguageDialog = [&ok] {
        GMA().SetCurrentLanguage(1);
        return ok;
    };
    f.RunMainFunction(1);
    EXPECT_EQ(f.ManageItem->title(), QString::fromStdString(GMA().GetMessageForLanguage(
                                         GMA().GetMessageGroupIndexForName("Main"),
                                         GMA().Group(GMA().GetMessageGroupIndexForName("Main")).GetMessageIndexForName("Manage"),
                                         0)));
    ok = true;
    f.RunMainFunction(1);
    EXPECT_EQ(f.ManageItem->title(), QStringLiteral("Manage"));
}

TEST_F(MainFormTest, LanguageButtonRebuildsThePanelUnderItsOwnClick)
{
    TMainForm& f = Start().MainForm();
    f.RunLanguageDialog = [] {
        GMA().SetCurrentLanguage(1);
        return true;
    };
    THemisphereButton* language = f.MainFunctionButton(9);
    QTest::mouseClick(language, Qt::LeftButton, {}, language->rect().center());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.MainFunctionButtonCount(), 8);
    EXPECT_NE(f.MainFunctionButton(9), nullptr);
    EXPECT_EQ(f.MainFunctionLabel(10)->text(), QStringLiteral("Help"));
    EXPECT_EQ(f.HomeScreen->findChildren<THemisphereButton*>().size(), 8);
}

TEST_F(MainFormTest, ShowsTheHomeScreenWithTheEditorMenuHidden)
{
    TMainForm& f = Start().MainForm();
    EXPECT_FALSE(f.TLItems->menuAction()->isVisible());
    EXPECT_TRUE(f.FileItem->menuAction()->isEnabled());
    EXPECT_TRUE(f.MainFunctionButton(1)->isVisible());
    f.HideMainFunctions();
    EXPECT_FALSE(f.MainFunctionButton(1)->isVisible());
    f.ShowHomeScreen();
    EXPECT_TRUE(f.MainFunctionButton(1)->isVisible());
}

} // namespace
} // namespace kv::test
