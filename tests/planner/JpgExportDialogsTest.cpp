// The JPG export: its size dialog and the batch-export options driven by
// real input, and the editor's command writing a picture that libjpeg
// reads back with the layout's size and colours.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QTest>
#include <QLabel>
#include <QSlider>
#include <QTreeView>

#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "LayoutEditorFixture.h"
#include "controls/FlatButton.h"
#include "controls/FlatEdit.h"
#include "controls/FlatRadioGroup.h"
#include "core/JpegFile.h"
#include "core/KVGlobals.h"
#include "core/PixelImage.h"
#include "core/ui/GuardedCall.h"
#include "planner/ui/ExportTrackJPGDlg.h"
#include "support/FormLayout.h"
#include "support/ModalDriver.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"

namespace kv::test {
namespace JpgExportDialogsTest {

// Chooses a radio group's item by ticking its button instead of setting the index, so the group's
// own change handling runs as it would for a user.
void Pick(TmxFlatRadioGroup* group, int index)
{
    Tick(group->Button(index));
}

// Fixture for the two dialogs on their own. The batch dialog writes its options into the global
// settings when it closes, even on Cancel, so the settings are copied before each test and written
// back after it.
class JpgDialogTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Taken after the base SetUp, so what is restored is the state each test started from.
        m_settings = KVGlobals();
    }
    void TearDown() override
    {
        KVGlobals() = m_settings;
        EditorTest::TearDown();
    }
    // Takes the messages the dialogs raise instead of showing them; tests read them through
    // Texts() and empty them with Clear() between cases.
    ScriptedResponder ui;
    // The program folder the batch dialog's folder outline opens on.
    TempDir programFolder;

private:
    TKVGlobals m_settings;
};

TEST_F(JpgDialogTest, BothDialogsShowTheirCaptionsInFullInGermanAndEnglish)
{
    // The language is switched before each pair of dialogs is built, and both dialogs are checked
    // against their stored layout for that language.
    for (int language : {0, 1}) {
        GMA().SetCurrentLanguage(language);
        TExportTrackJPGDlg single;
        CheckFormLayout(single, "ExportTrackJPGDlg", language);
        TSaveTrackLibBatchDialog batch(programFolder.Path());
        CheckFormLayout(batch, "SaveTrackLibBatchDialog", language);
    }
}

// Worked through the 2:1 ratio: width 801 gives height 801/2 = 400, and height 401 gives width
// 802. The unreadable "x" falls back to 200 and the width follows to 400. Choosing 1:2 then keeps
// height 401 and sets width 401/2 = 200.
TEST_F(JpgDialogTest, TypedSidesFollowTheRatio)
{
    TExportTrackJPGDlg dlg;
    ASSERT_TRUE(ShowActive(&dlg));
    EXPECT_EQ(dlg.ImgSizeEditWidth->text(), QStringLiteral("400"));
    EXPECT_EQ(dlg.ImgSizeEditHeight->text(), QStringLiteral("200"));
    EXPECT_EQ(dlg.AspectRadio->ItemIndex(), AspectFree);
    Pick(dlg.AspectRadio, Aspect2to1);
    TypeOver(dlg.ImgSizeEditWidth, QStringLiteral("801"));
    EXPECT_EQ(dlg.ImgSizeEditHeight->text(), QStringLiteral("400"));
    TypeOver(dlg.ImgSizeEditHeight, QStringLiteral("401"));
    EXPECT_EQ(dlg.ImgSizeEditWidth->text(), QStringLiteral("802"));
    TypeOver(dlg.ImgSizeEditHeight, QStringLiteral("x"));
    EXPECT_EQ(dlg.ImgSizeEditHeight->text(), QStringLiteral("200"));
    EXPECT_EQ(dlg.ImgSizeEditWidth->text(), QStringLiteral("400"));
    TypeOver(dlg.ImgSizeEditHeight, QStringLiteral("401"));
    Pick(dlg.AspectRadio, Aspect1to2);
    EXPECT_EQ(dlg.Options().Width, 200);
    EXPECT_EQ(dlg.Options().Height, 401);
    TypeOver(dlg.ImgQualityEdit, QStringLiteral("35"));
    EXPECT_EQ(dlg.ImgQualityBar->value(), 35);
    // Quality 13 is expected because the text passes through 1 and 13 on its way to 135, and only
    // the in-range values move the bar.
    TypeOver(dlg.ImgQualityEdit, QStringLiteral("135"));
    EXPECT_EQ(dlg.Options().Quality, 13) << "a number outside 1..100 leaves the bar where the last one put it";
}

// Two cases: a width of 10 is refused with a message, a height of "x" is not. Both end accepted
// with the 400 x 200 fallback.
TEST_F(JpgDialogTest, TooSmallOrUnreadableSizeBecomes400By200)
{
    for (const auto& [width, height] : {std::pair{"10", "200"}, std::pair{"400", "x"}}) {
        TExportTrackJPGDlg dlg;
        ASSERT_TRUE(ShowActive(&dlg));
        TypeOver(dlg.ImgSizeEditWidth, QString::fromLatin1(width));
        TypeOver(dlg.ImgSizeEditHeight, QString::fromLatin1(height));
        // A side that does not read is 400 or 200 at once, so only the small one is refused.
        ClickAt(dlg.OKBtn);
        // Only the "10" case starts with '1', so it alone expects one message.
        ASSERT_EQ(ui.Texts().size(), width[0] == '1' ? 1u : 0u) << width;
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.Options().Width, 400);
        EXPECT_EQ(dlg.Options().Height, 200);
        // Emptied so the next case counts only its own messages.
        ui.Clear();
    }
}

// The stored settings open the dialog with pictures and index file on, separator 0 and progressive
// coding off. Each control is then flipped with real input, and the second dialog reads back what
// the first one stored.
TEST_F(JpgDialogTest, BatchOptionsAreStoredWhenTheDialogCloses)
{
    KVGlobals().BatchSaveJPGs = true;
    KVGlobals().BatchIndexFile = true;
    KVGlobals().BatchIndexSeparator = 0;
    KVGlobals().JPGProgressiveEncoding = false;
    TSaveTrackLibBatchDialog dlg(programFolder.Path());
    ASSERT_TRUE(ShowActive(&dlg));
    EXPECT_EQ(dlg.IndexFileNameEdit->text(), QStringLiteral("index.txt"));
    Tick(dlg.ProgEncodingCheck);
    Pick(dlg.SeparatorRadio, TSaveTrackLibBatchDialog::Semicolon);
    // The empty name is replaced by index.txt when the dialog closes, as checked below.
    TypeOver(dlg.IndexFileNameEdit, QString());
    // Without pictures the size is not asked for, so a tiny one passes.
    TypeOver(dlg.ImgSizeEditWidth, QStringLiteral("5"));
    // Tick toggles: pictures were stored as on, so this turns them off and disables the size and
    // quality controls.
    Tick(dlg.SaveJPGsCheck);
    EXPECT_FALSE(dlg.ImgSizeEditWidth->isEnabled());
    EXPECT_FALSE(dlg.ImgQualityBar->isEnabled());
    ClickAt(dlg.OKBtn);
    EXPECT_TRUE(ui.Texts().empty());
    EXPECT_EQ(dlg.IndexFileName(), QStringLiteral("index.txt"));
    EXPECT_EQ(dlg.SeparatorChar(), ';');
    EXPECT_FALSE(KVGlobals().BatchSaveJPGs);
    EXPECT_TRUE(KVGlobals().JPGProgressiveEncoding);
    EXPECT_TRUE(KVGlobals().BatchIndexFile);
    EXPECT_EQ(KVGlobals().BatchIndexSeparator, 1);

    TSaveTrackLibBatchDialog again(programFolder.Path());
    ASSERT_TRUE(ShowActive(&again));
    EXPECT_FALSE(again.SaveJPGsCheck->isChecked());
    // The index file was stored as on; this turns it off, which disables the name and separator
    // controls.
    Tick(again.IndexFileCheck);
    EXPECT_FALSE(again.IndexFileNameEdit->isEnabled());
    EXPECT_FALSE(again.SeparatorRadio->isEnabled());
    ClickAt(again.CancelBtn);
    EXPECT_EQ(again.result(), ModalResult::Cancel);
    EXPECT_FALSE(KVGlobals().BatchIndexFile) << "Cancel stores the settings too";
    EXPECT_EQ(again.IndexFileName(), QString());
}

// A picture size above the largest one is refused while the dialog stays
// open with everything that was typed; a size that fits then goes through.
TEST_F(JpgDialogTest, ATooLargeSizeKeepsTheDialogOpenWithWhatWasTyped)
{
    // One case per side, 99999 too wide and 10001 too tall, both above kMaxImageSide. Every other
    // control is set first, so the test can show that none of it is lost on refusal.
    for (const auto& [width, height] : {std::pair{"99999", "300"}, std::pair{"600", "10001"}}) {
        TSaveTrackLibBatchDialog dlg(programFolder.Path());
        ASSERT_TRUE(ShowActive(&dlg));
        // Ticked only when off, since Tick toggles and the stored settings decide the starting
        // state.
        if (!dlg.SaveJPGsCheck->isChecked())
            Tick(dlg.SaveJPGsCheck);
        if (!dlg.IndexFileCheck->isChecked())
            Tick(dlg.IndexFileCheck);
        TypeOver(dlg.IndexFileNameEdit, QStringLiteral("tracks.txt"));
        Pick(dlg.SeparatorRadio, TSaveTrackLibBatchDialog::Space);
        Tick(dlg.IncludeTrackSystemCheck);
        TypeOver(dlg.ImgQualityEdit, QStringLiteral("70"));
        TypeOver(dlg.ImgSizeEditWidth, QString::fromLatin1(width));
        TypeOver(dlg.ImgSizeEditHeight, QString::fromLatin1(height));
        // Read before OK so the outline's folder can be compared after the refusal.
        const std::string folder = dlg.Folder();
        ClickAt(dlg.OKBtn);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{GMA().GetMessage("Main", "MaxSize")}) << width;
        ASSERT_TRUE(dlg.isVisible());
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.ImgSizeEditWidth->text(), QString::fromLatin1(width));
        EXPECT_EQ(dlg.ImgSizeEditHeight->text(), QString::fromLatin1(height));
        EXPECT_EQ(dlg.IndexFileNameEdit->text(), QStringLiteral("tracks.txt"));
        EXPECT_EQ(dlg.Separator(), TSaveTrackLibBatchDialog::Space);
        EXPECT_TRUE(dlg.IncludeTrackSystemCheck->isChecked());
        EXPECT_EQ(dlg.ImgQualityBar->value(), 70);
        EXPECT_EQ(dlg.Folder(), folder);
        ui.Clear();
        // The side to mend has the focus; typed over, OK goes through.
        TypeOver(QApplication::focusWidget(), QStringLiteral("800"));
        // The first case ends at 800 x 300 and the second at 600 x 800, both within the limit.
        ClickAt(dlg.OKBtn);
        EXPECT_TRUE(ui.Texts().empty());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_LE(std::max(dlg.Options().Width, dlg.Options().Height), kMaxImageSide);
        EXPECT_EQ(dlg.IndexFileName(), QStringLiteral("tracks.txt"));
    }
}

// The folder outline opens on the program's data folder, selected and in sight.
TEST_F(JpgDialogTest, TheFolderOutlineStartsOnTheDataFolderSelected)
{
    const TempDir data;
    const std::string nested = data.Path() + "/club data/tracks";
    std::filesystem::create_directories(nested);
    for (const std::string& folder : {nested, data.Path()}) {
        // Built once on the nested folder with a space in its name and once on the temporary root.
        TSaveTrackLibBatchDialog dlg(folder);
        ASSERT_TRUE(ShowActive(&dlg));
        QTreeView* tree = dlg.DirectoryOutline1;
        // The outline reads the folders in the background: still so once it has.
        QTest::qWait(1500);
        EXPECT_TRUE(QTest::qWaitFor([tree] { return tree->currentIndex().isValid(); }, 2000));
        // Compared as paths, element by element, rather than as strings.
        EXPECT_EQ(std::filesystem::path(dlg.Folder()), std::filesystem::path(folder));
        EXPECT_TRUE(tree->selectionModel()->isSelected(tree->currentIndex()));
        // Waits until the current row lies inside the visible area, that is, until the outline has
        // scrolled to it.
        EXPECT_TRUE(QTest::qWaitFor(
            [tree] { return tree->viewport()->rect().intersects(tree->visualRect(tree->currentIndex())); }, 2000));
        ClickAt(dlg.CancelBtn);
    }
}

// Fixture with the full layout editor on an oval named "Oval 1.5". The export is started through
// the editor's action, and the size dialog is answered by a scripted modal driver.
class JpgExportTest : public LayoutEditorTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp runs. The tests look for the exported picture in dir and
        // expect dir to stay empty when nothing is saved.
        programFolder = dir.Path();
        LayoutEditorTest::SetUp();
        // A name with a space and a dot, so the file name shows that the whole name is kept rather
        // than cut at the dot.
        oval->Name = "Oval 1.5";
        BuildOval();
        OpenOval();
    }
    void TearDown() override
    {
        m_modal.reset();
        LayoutEditorTest::TearDown();
    }
    // The next size dialog gets these sides typed and OK clicked.
    void Answer(const QString& width, const QString& height)
    {
        // Replaces any earlier script. The dynamic_cast on a reference throws std::bad_cast if the
        // next modal dialog is of another type, and the lambda hands back the result that OK
        // produced.
        m_modal.emplace([width, height](QDialog& d) {
            auto& dlg = dynamic_cast<TExportTrackJPGDlg&>(d);
            EXPECT_TRUE(ShowActive(&dlg));
            TypeOver(dlg.ImgSizeEditWidth, width);
            TypeOver(dlg.ImgSizeEditHeight, height);
            ClickAt(dlg.OKBtn);
            return dlg.result();
        });
    }
    // Triggers the editor's action by its name, the same way a menu item would.
    void Export() { editor->Action(QStringLiteral("ExportTrackJPGItem"))->trigger(); }

    TempDir dir;
    ScriptedResponder ui;

private:
    std::optional<ModalDriver> m_modal;
};

TEST_F(JpgExportTest, PictureOfTheLayoutIsWrittenUnderTheWholeTrackName)
{
    // The current piece is saved and then moved to the first one, so the checks below show that
    // the export puts back the piece that was current when it began.
    const int32_t current = editor->Session().CurrentSection();
    editor->Session().GoToFirst();
    const TLayoutDrawingContext before = editor->Session().Context();
    // Width 10 is refused with the too-small message, and the picture is written at the 400 x 200
    // fallback.
    Answer(QStringLiteral("10"), QStringLiteral("200"));
    Export();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Defined image size too small."});
    TPixelImage picture;
    ASSERT_TRUE(ReadJpegFile(dir.File("Oval 1.5.jpg"), picture));
    EXPECT_EQ(picture.Width(), 400);
    EXPECT_EQ(picture.Height(), 200);
    // White around the layout, the pieces drawn in colour inside.
    EXPECT_EQ(picture.Pixel(1, 1) & 0xF0F0F0, 0xF0F0F0u);
    // Counts pixels whose packed 24-bit value is below 0xC0C0C0, using one comparison on the whole
    // number rather than a check per channel.
    int drawn = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            drawn += (picture.Pixel(x, y) & 0xFFFFFF) < 0xC0C0C0 ? 1 : 0;
    EXPECT_GT(drawn, 200);
    // The editor's piece and view are as they were.
    EXPECT_NE(current, 1);
    EXPECT_EQ(editor->Session().CurrentSection(), 1);
    EXPECT_EQ(editor->Session().Context().XExtent, before.XExtent);
    EXPECT_EQ(editor->Session().Context().TargetRight, before.TargetRight);
}

// Width 10001 is past the largest side: the result is an error message and no file at all, checked
// by the folder being empty.
TEST_F(JpgExportTest, AboveTenThousandPixelsNothingIsWritten)
{
    Answer(QStringLiteral("10001"), QStringLiteral("200"));
    Export();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"The maximum image size is 10000x10000 pixels. Nothing saved."});
    EXPECT_EQ(ui.messages.at(0).kind, TMsgDlgType::Error);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

} // namespace JpgExportDialogsTest
} // namespace kv::test
