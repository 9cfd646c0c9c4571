/*
 * Drives TGenericReportDialog the way a user does, with clicks, typed and pasted keys, and the
 * printer dialog answered through ModalDriver. It checks what reaches the report, KVGlobals, the
 * printer choice kept between dialogs, the files on disk and the ScriptedResponder's messages. The
 * fixture prepares the form texts in English and resets the stored output kind, border and printer
 * choice. It builds a two-column report of 60 drivers and one picture, and points a
 * high-resolution printer at a PDF file in a temporary folder. Open gives that printer and report
 * to a new dialog and shows it active. The message table is shared by the whole program, so tests
 * that switch language set English back at the end.
 */
#include "core/ui/GenericReportDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QSlider>
#include <QTest>

#include <filesystem>
#include <limits>
#include <memory>

#include "FormTexts.h"
#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatListBox.h"
#include "controls/FlatRadioGroup.h"
#include "core/BBuffer.h"
#include "core/CoreLists.h"
#include "core/ErrorText.h"
#include "core/FileRead.h"
#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/KVGlobals.h"
#include "core/SafeFile.h"
#include "support/FormLayout.h"
#include "support/ModalDriver.h"
#include "support/PdfFiles.h"
#include "support/PrintDialogInput.h"
#include "support/RealInput.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"

namespace kv {
namespace GenericReportDialogTest {

std::string ReadText(const std::string& name)
{
    // The whole file is read and returned as a string, byte for byte.
    const auto b = ReadFileBytes(name);
    return std::string(b.begin(), b.end());
}

std::string ReplaceQuestion(const std::string& file)
{
    // The same replace question the dialog asks, built from the catalogue so that it matches in
    // any language.
    return FillArguments(GMA().GetMessage("TimingSoundDlg", "FileExists"), {file});
}

class GenericReportDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::PrepareFormTexts();
        GMA().SetCurrentLanguage(1);
        KVGlobals().ReportOutputKind = ReportOutput::Printer;
        KVGlobals().PrintBorder = 0.2f;
        // Clears the printer choice kept between dialogs, so that no test starts with another
        // test's printer.
        ReportPrinterChoice() = {};
        report = std::make_unique<TGenericReport>(ReportOutput::Printer, "");
        // A font that is not installed, to see how the font combo shows it.
        report->Font.name = "No Such Font 4711";
        report->AddHeaderLine("Drivers", ReportStyle::Bold);
        report->AddColumn(ReportColumnKind::Text, "Name", ReportStyle::Italic, ReportAlign::Left, 0);
        report->AddColumn(ReportColumnKind::Integer, "Laps", ReportStyle::Italic, ReportAlign::Right, 0);
        for (int i = 1; i <= 60; ++i) {
            report->AddStringCell("Driver " + std::to_string(i));
            report->AddIntegerCell(i);
        }
        report->AddGraphic(TPixelImage(4, 2), "Lap table");
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Printing into a PDF in the temporary folder keeps OK from reaching a real printer.
        printer.setOutputFileName(QString::fromStdString(dir.File("print.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }

    std::unique_ptr<TGenericReportDialog> Open()
    {
        auto dlg = std::make_unique<TGenericReportDialog>();
        dlg->SetPrinter(&printer);
        dlg->SetReport(report.get());
        // EXPECT rather than ASSERT because the function returns a value. A dialog that failed to
        // show is still returned.
        EXPECT_TRUE(test::ShowActive(dlg.get()));
        return dlg;
    }

    // Replaces an edit's text as a user does: into the edit, all selected,
    // typed over.
    static void Type(QLineEdit* edit, const QString& text)
    {
        test::ClickAt(edit);
        // Ctrl+A selects the whole text, so the typed text replaces it.
        test::PressKey(edit, Qt::Key_A, Qt::ControlModifier);
        test::TypeText(edit, text);
    }

    // The text pasted over the whole of an edit's text, in one change.
    static void Paste(QLineEdit* edit, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        // The edit sees only the complete text, never the effect of its first keys alone.
        test::ClickAt(edit);
        test::PressKey(edit, Qt::Key_A, Qt::ControlModifier);
        test::PressKey(edit, Qt::Key_V, Qt::ControlModifier);
    }

    // A click on the box of one row of a check list.
    static void ClickBox(TmxFlatCheckListBox* list, int row)
    {
        const QRect r = list->visualItemRect(list->item(row));
        // The check box sits at the row's left edge, 6 pixels in, at the row's vertical centre.
        test::ClickAt(list->viewport(), QPoint(r.left() + 6, r.center().y()));
    }

    static void ChooseOutput(TGenericReportDialog& dlg, int kind)
    {
        // The output kind is also the radio button's index: File is button 0 and Printer button 1.
        test::ClickAt(dlg.TypeGroup->Button(kind));
    }

    // The places of the print group's controls, by name.
    static std::vector<QRect> PrintGroupPlaces(const TGenericReportDialog& dlg)
    {
        std::vector<QRect> places;
        // The order is fixed and later tests use it. Index 4 is the border caption and index 6 its
        // value.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 dlg.FontLabel, dlg.FontCombo, dlg.FontHeightLabel, dlg.FontHeightEdit, dlg.BorderPercentLitLabel,
                 dlg.BorderBar, dlg.BorderPercentLabel, dlg.PrinterOrientLabel, dlg.PrinterBtn, dlg.PrintPreviewBtn,
                 dlg.NumPagesLitLabel, dlg.NumPagesLabel, dlg.PrintFileLabel})
            places.push_back(QRect(w->mapTo(dlg.PrinterGroup, QPoint(0, 0)), w->size()));
        return places;
    }

    test::ScriptedResponder responder;
    test::TempDir dir;
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<TGenericReport> report;
};

TEST_F(GenericReportDialogTest, OpensWithPrinterAndTheReportsChoices)
{
    auto dlg = Open();
    EXPECT_EQ(dlg->windowTitle(), "Report");
    EXPECT_EQ(dlg->FontCombo->currentText(), "No Such Font 4711");
    // A font that is not installed is added as the combo's last entry.
    EXPECT_EQ(dlg->FontCombo->currentIndex(), dlg->FontCombo->count() - 1);   // not installed: last
    EXPECT_EQ(dlg->FontHeightEdit->text(), "8");
    // The stored border of 20 % is beyond the bar: it shows its nearest choice.
    EXPECT_EQ(dlg->BorderBar->value(), 10);
    EXPECT_EQ(dlg->BorderPercentLabel->text(), "10");
    EXPECT_FLOAT_EQ(KVGlobals().PrintBorder, 0.2f);
    EXPECT_EQ(dlg->PrinterOrientLabel->text(), "Portrait");
    EXPECT_EQ(dlg->TypeGroup->ItemIndex(), ReportOutput::Printer);
    EXPECT_TRUE(dlg->TypeGroup->Button(1)->isChecked());
    EXPECT_FALSE(dlg->FileNameEdit->isEnabled());
    EXPECT_TRUE(dlg->PrintPreviewBtn->isEnabled());
    EXPECT_FALSE(dlg->PreviewShowing());
    EXPECT_FALSE(dlg->NumPagesLabel->isVisible());
    ASSERT_EQ(dlg->ColsList->count(), 2);
    EXPECT_EQ(dlg->ColsList->item(1)->text(), "Laps");
    EXPECT_TRUE(dlg->ColsList->Checked(1));
    ASSERT_EQ(dlg->GFXList->count(), 1);
    EXPECT_EQ(dlg->GFXList->item(0)->text(), "Lap table");
}

TEST_F(GenericReportDialogTest, OutputKindEnablesItsOwnControls)
{
    auto dlg = Open();
    ChooseOutput(*dlg, ReportOutput::File);
    EXPECT_EQ(report->OutputKind, ReportOutput::File);
    EXPECT_TRUE(dlg->FileNameEdit->isEnabled());
    EXPECT_TRUE(dlg->SetFileNameBtn->isEnabled());
    // File output disables the font, border, printer, preview and picture controls.
    for (QWidget* w : {static_cast<QWidget*>(dlg->FontCombo), static_cast<QWidget*>(dlg->FontHeightEdit),
                       static_cast<QWidget*>(dlg->BorderBar), static_cast<QWidget*>(dlg->PrinterBtn),
                       static_cast<QWidget*>(dlg->PrintPreviewBtn), static_cast<QWidget*>(dlg->GFXList)})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    ChooseOutput(*dlg, ReportOutput::Printer);
    EXPECT_EQ(report->OutputKind, ReportOutput::Printer);
    EXPECT_FALSE(dlg->FileNameEdit->isEnabled());
    EXPECT_TRUE(dlg->FontCombo->isEnabled());
}

TEST_F(GenericReportDialogTest, FileOutputLeavesOutUncheckedColumnsAndWritesTxt)
{
    auto dlg = Open();
    ChooseOutput(*dlg, ReportOutput::File);
    // The .csv name is given on purpose, to see the extension replaced.
    Type(dlg->FileNameEdit, QString::fromStdString(dir.File("drivers.csv")));
    ClickBox(dlg->ColsList, 1);
    EXPECT_FALSE(dlg->ColsList->Checked(1));
    test::ClickAt(dlg->OKBtn);
    EXPECT_EQ(dlg->result(), ModalResult::OK);
    // The file is written as .txt, and the .csv name is never created.
    EXPECT_FALSE(std::filesystem::exists(dir.File("drivers.csv")));
    const std::string text = ReadText(dir.File("drivers.txt"));
    // Lines end in CR LF. With Laps unchecked, the column line holds only "Name", and each row
    // only the driver's name.
    EXPECT_EQ(text.substr(0, 25), "Drivers\r\nName\r\nDriver 1\r\n");
    EXPECT_TRUE(responder.messages.empty());
}

// The file name is a name on this computer, never stored: whatever the
// user types or the file dialog brought goes in whole, without a word.
TEST_F(GenericReportDialogTest, TheFileNameTakesAnyCharacter)
{
    // The Greek capital omega, a letter outside any Western code page.
    const QString omega(QChar(0x03A9));
    const QString folder = QString::fromStdString(dir.Path()) + QStringLiteral("/Berichte/") + omega;
    ASSERT_TRUE(std::filesystem::create_directories(folder.toStdString()));
    auto dlg = Open();
    ChooseOutput(*dlg, ReportOutput::File);
    test::ClickAt(dlg->FileNameEdit);
    test::PressKey(dlg->FileNameEdit, Qt::Key_A, Qt::ControlModifier);
    const QString typed = folder + QStringLiteral("/x.txt");
    test::TypeCharacters(typed);
    EXPECT_EQ(dlg->FileNameEdit->text(), typed);
    test::ClickAt(dlg->OKBtn);
    EXPECT_EQ(dlg->result(), ModalResult::OK);
    EXPECT_TRUE(std::filesystem::exists((folder + QStringLiteral("/x.txt")).toStdString()));
    EXPECT_TRUE(responder.Texts().empty()) << ::testing::PrintToString(responder.Texts());

    // Filled with a path the code page can't hold, it takes the keys typed after it.
    const QString filled = QString::fromStdString(dir.Path()) + QStringLiteral("/Wyniki \u0142/");
    ASSERT_TRUE(std::filesystem::create_directories(filled.toStdString()));
    report->FileName = filled.toStdString();
    dlg = Open();
    ChooseOutput(*dlg, ReportOutput::File);
    ASSERT_EQ(dlg->FileNameEdit->text(), filled);
    test::ClickAt(dlg->FileNameEdit);
    // End puts the cursor after the filled path, so the typed letters are appended rather than
    // replacing it.
    QTest::keyClick(dlg->FileNameEdit, Qt::Key_End);
    test::TypeCharacters(QStringLiteral("lauf"));
    EXPECT_EQ(dlg->FileNameEdit->text(), filled + QStringLiteral("lauf"));
    // Gives queued events time to run, so that a message raised after the keys would still be
    // caught.
    QTest::qWait(50);
    EXPECT_TRUE(responder.Texts().empty()) << ::testing::PrintToString(responder.Texts());
    test::ClickAt(dlg->OKBtn);
    EXPECT_TRUE(std::filesystem::exists((filled + QStringLiteral("lauf.txt")).toStdString()));
}

TEST_F(GenericReportDialogTest, EmptyFileNameIsRefusedAndTheDialogStays)
{
    auto dlg = Open();
    ChooseOutput(*dlg, ReportOutput::File);
    // A name of spaces only counts as empty.
    Type(dlg->FileNameEdit, "   ");
    test::ClickAt(dlg->OKBtn);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_NE(dlg->result(), ModalResult::OK);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, GMA().GetMessage("ManageTEStylesDlg", "PleaseEnterName"));
    EXPECT_EQ(responder.messages[0].kind, TMsgDlgType::Error);
    // The blank name must not turn into a file named by the extension alone.
    EXPECT_FALSE(std::filesystem::exists(".txt"));
}

// The file's refusal, shown on its own, is a sentence with its full stop.
TEST_F(GenericReportDialogTest, WriteErrorIsReportedAsAMessage)
{
    for (int language : {0, 1}) {
        GMA().SetCurrentLanguage(language);
        responder.Clear();
        auto dlg = Open();
        ChooseOutput(*dlg, ReportOutput::File);
        // The folder does not exist, so the write fails. The report adds .txt to the name.
        Type(dlg->FileNameEdit, QString::fromStdString(dir.File("no-such-folder/out")));
        test::ClickAt(dlg->OKBtn);
        EXPECT_TRUE(dlg->isVisible());
        ASSERT_EQ(responder.messages.size(), 1u);
        EXPECT_EQ(responder.messages[0].kind, TMsgDlgType::Error);
        EXPECT_EQ(responder.messages[0].text,
                  FillArguments(GMA().GetMessage("Files", "NoFolder"), {dir.File("no-such-folder/out.txt")}) + ".");
        // The failed write does not create the missing folder.
        EXPECT_FALSE(std::filesystem::exists(dir.File("no-such-folder")));
    }
    GMA().SetCurrentLanguage(1);
}

TEST_F(GenericReportDialogTest, ExistingFileIsReplacedOnlyOnYes)
{
    const std::string name = dir.File("old.txt");
    WriteFileBytes(name, {'o', 'l', 'd'});
    auto dlg = Open();
    ChooseOutput(*dlg, ReportOutput::File);
    Type(dlg->FileNameEdit, QString::fromStdString(name));

    // Answer sets the responder's reply to the next question. Cancel, the close box, counts as No,
    // so the old file stays.
    responder.Answer(ModalResult::Cancel);   // the close box
    test::ClickAt(dlg->OKBtn);
    EXPECT_EQ(ReadText(name), "old");
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, ReplaceQuestion(name));
    EXPECT_EQ(responder.messages[0].buttons, MsgButtons::YesNo);

    responder.Answer(ModalResult::Yes);
    // The second OK asks again, and this time Yes lets the report replace the file and close the
    // dialog.
    test::ClickAt(dlg->OKBtn);
    EXPECT_EQ(dlg->result(), ModalResult::OK);
    EXPECT_EQ(ReadText(name).substr(0, 7), "Drivers");
}

TEST_F(GenericReportDialogTest, PreviewShowsPageCountAndFollowsTheChoices)
{
    auto dlg = Open();
    test::ClickAt(dlg->PrintPreviewBtn);
    ASSERT_TRUE(dlg->PreviewShowing());
    EXPECT_TRUE(dlg->NumPagesLabel->isVisible());
    const int pages = dlg->NumPagesLabel->text().toInt();
    EXPECT_GE(pages, 2);   // one table page at least, and the picture
    EXPECT_EQ(report->OutputKind, ReportOutput::Printer);

    // A larger font redraws the preview with more pages.
    Type(dlg->FontHeightEdit, "40");
    EXPECT_EQ(report->Font.size, 40);
    EXPECT_TRUE(dlg->PreviewShowing());
    EXPECT_GT(dlg->NumPagesLabel->text().toInt(), pages);

    // Leaving out the picture counts one page less.
    const int withPicture = dlg->NumPagesLabel->text().toInt();
    ClickBox(dlg->GFXList, 0);
    // After the picture is unchecked, the preview must be asked for again to count the pages anew.
    test::ClickAt(dlg->PrintPreviewBtn);
    EXPECT_EQ(dlg->NumPagesLabel->text().toInt(), withPicture - 1);

    // Moving the border hides it; the bar pages toward the click.
    test::ClickAt(dlg->BorderBar, QPoint(2, dlg->BorderBar->height() / 2));
    EXPECT_FALSE(dlg->PreviewShowing());
    // A click at the bar's left end pages down by one, from 10 to 9, and stores 0.09.
    EXPECT_EQ(dlg->BorderPercentLabel->text(), "9");
    EXPECT_FLOAT_EQ(KVGlobals().PrintBorder, 0.09f);
    test::ClickAt(dlg->PrintPreviewBtn);
    EXPECT_TRUE(dlg->PreviewShowing());
    ASSERT_TRUE(test::ChooseInCombo(dlg->FontCombo, 0));
    EXPECT_EQ(report->Font.name, dlg->FontCombo->itemText(0).toStdString());
    // Choosing another font also hides the preview.
    EXPECT_FALSE(dlg->PreviewShowing());
}

TEST_F(GenericReportDialogTest, FontSizeOutsideTheSaneRangeIsIgnored)
{
    auto dlg = Open();
    // Values out of range or not numbers stay in the edit, but the report keeps its size of 8.
    for (const char* text : {"500", "0", "abc", "3", "-12"}) {
        Paste(dlg->FontHeightEdit, text);
        EXPECT_EQ(dlg->FontHeightEdit->text(), text);
        EXPECT_EQ(report->Font.size, 8) << text;
    }
    Type(dlg->FontHeightEdit, "12");
    EXPECT_EQ(report->Font.size, 12);
}

TEST_F(GenericReportDialogTest, OkPrintsToTheChosenPrinter)
{
    auto dlg = Open();
    test::ClickAt(dlg->OKBtn);
    EXPECT_EQ(dlg->result(), ModalResult::OK);
    EXPECT_TRUE(responder.messages.empty());
    // The printer's output file is the PDF set in SetUp.
    QFile pdf(printer.outputFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

// What the user chose in the printer dialog holds for the next report; a
// cancelled printer dialog changes nothing.
TEST_F(GenericReportDialogTest, ThePrinterChosenForOneReportPrintsTheNext)
{
    const QString landscape = QString::fromStdString(GMA().GetMessage("GenericReportDlg", "Landscape"));
    // Opens the printer dialog with a click on PrinterBtn. The driver sets the given orientation
    // and A5 on that dialog's printer, then closes it with the given code. QTRY_VERIFY waits until
    // the print dialog has really been seen.
    auto choose = [](TGenericReportDialog& dlg, QPageLayout::Orientation orientation, QDialog::DialogCode code) {
        bool seen = false;
        test::ModalDriver driver([&](QDialog& d) {
            if (auto* print = qobject_cast<QPrintDialog*>(&d)) {
                print->printer()->setPageOrientation(orientation);
                print->printer()->setPageSize(QPageSize(QPageSize::A5));
                seen = true;
            }
            return static_cast<int>(code);
        });
        test::ClickAt(dlg.PrinterBtn);
        QTRY_VERIFY(seen);
        driver.End();
    };
    {
        // No SetPrinter here, so the dialog starts from the printer choice kept between dialogs.
        TGenericReportDialog dlg;
        dlg.SetReport(report.get());
        ASSERT_TRUE(test::ShowActive(&dlg));
        EXPECT_NE(dlg.PrinterOrientLabel->text(), landscape);
        choose(dlg, QPageLayout::Landscape, QDialog::Accepted);
        EXPECT_EQ(dlg.PrinterOrientLabel->text(), landscape);
    }
    {
        TGenericReportDialog dlg;
        dlg.SetReport(report.get());
        ASSERT_TRUE(test::ShowActive(&dlg));
        EXPECT_EQ(dlg.PrinterOrientLabel->text(), landscape);
        // The second dialog starts with landscape and A5 from the first dialog's accepted choice.
        EXPECT_EQ(dlg.Printer()->pageLayout().pageSize().id(), QPageSize::A5);
        choose(dlg, QPageLayout::Portrait, QDialog::Rejected);
    }
    TGenericReportDialog next;
    // The rejected portrait choice was not kept. Even a dialog that was never shown starts in
    // landscape.
    EXPECT_EQ(next.Printer()->pageLayout().orientation(), QPageLayout::Landscape);
}

// A PDF file chosen in the printer dialog is where the next report prints,
// as a printer would be.
TEST_F(GenericReportDialogTest, AFileChosenInThePrinterDialogIsTheTargetOfTheNextReport)
{
    const std::string pdf = dir.File("Bericht.pdf");
    {
        TGenericReportDialog dlg;
        dlg.SetReport(report.get());
        ASSERT_TRUE(test::ShowActive(&dlg));
        // The helper returns how many times Qt itself asked before replacing the file; a new file
        // gives 0.
        EXPECT_EQ(test::ChoosePdfInPrintDialog(dlg.PrinterBtn, {pdf}), 0);
        EXPECT_EQ(dlg.Printer()->outputFileName().toStdString(), pdf);
        EXPECT_TRUE(dlg.PrintFileLabel->isVisible());
        EXPECT_EQ(dlg.PrintFileLabel->toolTip().toStdString(), pdf);
    }
    TGenericReportDialog next;
    next.SetReport(report.get());
    ASSERT_TRUE(test::ShowActive(&next));
    EXPECT_EQ(next.Printer()->outputFileName().toStdString(), pdf);
    ASSERT_TRUE(next.PrintFileLabel->isVisible());
    EXPECT_EQ(next.PrintFileLabel->toolTip().toStdString(), pdf);
    // The label may shorten the path, but the file's name stays in sight.
    EXPECT_TRUE(next.PrintFileLabel->text().endsWith(QStringLiteral("Bericht.pdf")));
    test::ClickAt(next.OKBtn);
    EXPECT_EQ(next.result(), ModalResult::OK);
    EXPECT_TRUE(responder.Texts().empty()) << ::testing::PrintToString(responder.Texts());
    QFile printed(QString::fromStdString(pdf));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));
}

// The kept file is where every later report prints, of whatever kind: the
// report dialog shows it, and a report asks before it replaces the file an
// earlier one printed there, naming it. No prints nothing and leaves the
// file as it was; Yes replaces it. A file the user picks in the printer
// dialog just before, which asked itself, is not asked about a second time.
TEST_F(GenericReportDialogTest, AReportToAKeptPdfFileAsksBeforeReplacingIt)
{
    const std::string pdf = dir.File("Bericht.pdf");
    {
        TGenericReportDialog drivers;
        drivers.SetReport(report.get());
        ASSERT_TRUE(test::ShowActive(&drivers));
        ASSERT_EQ(test::ChoosePdfInPrintDialog(drivers.PrinterBtn, {pdf}), 0);   // a new file: Qt asks nothing
        test::ClickAt(drivers.OKBtn);
        EXPECT_EQ(drivers.result(), ModalResult::OK);
    }
    EXPECT_TRUE(responder.Texts().empty()) << ::testing::PrintToString(responder.Texts());
    // Kept, so that a later No can be shown to leave the file byte for byte as it was.
    const std::vector<uint8_t> driversPdf = ReadFileBytes(pdf);
    ASSERT_NE(test::PdfText(pdf).find("Driver 60"), std::string::npos);

    TGenericReport fastLaps(ReportOutput::Printer, "");
    fastLaps.AddHeaderLine("Fast laps", ReportStyle::Bold);
    fastLaps.AddColumn(ReportColumnKind::Text, "Car", ReportStyle::Italic, ReportAlign::Left, 0);
    fastLaps.AddStringCell("Red car");
    {
        TGenericReportDialog dlg;
        dlg.SetReport(&fastLaps);
        ASSERT_TRUE(test::ShowActive(&dlg));
        EXPECT_TRUE(dlg.PrintFileLabel->isVisible());
        EXPECT_EQ(dlg.PrintFileLabel->toolTip().toStdString(), pdf);
        // No: nothing is printed, the dialog stays open, and neither the PDF nor a leftover .tmp
        // file shows a change.
        responder.Answer(ModalResult::No);
        test::ClickAt(dlg.OKBtn);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_NE(dlg.result(), ModalResult::OK);
        ASSERT_EQ(responder.messages.size(), 1u);
        EXPECT_EQ(responder.messages[0].text, ReplaceQuestion(pdf));
        EXPECT_EQ(responder.messages[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(ReadFileBytes(pdf), driversPdf);
        EXPECT_FALSE(std::filesystem::exists(pdf + ".tmp"));

        responder.Answer(ModalResult::Yes);
        test::ClickAt(dlg.OKBtn);
        EXPECT_EQ(dlg.result(), ModalResult::OK);
        // The responder was not cleared, so the question asked before Yes is the second message.
        EXPECT_EQ(responder.messages.size(), 2u);
        EXPECT_NE(test::PdfText(pdf).find("Red car"), std::string::npos);
    }

    responder.Clear();
    {
        TGenericReportDialog dlg;
        dlg.SetReport(report.get());
        ASSERT_TRUE(test::ShowActive(&dlg));
        // Qt asked its own question in the printer dialog, so the report asks none, and the PDF
        // holds the drivers again.
        EXPECT_EQ(test::ChoosePdfInPrintDialog(dlg.PrinterBtn, {pdf}), 1);   // Qt's own question, answered Yes
        test::ClickAt(dlg.OKBtn);
        EXPECT_EQ(dlg.result(), ModalResult::OK);
        EXPECT_TRUE(responder.Texts().empty()) << ::testing::PrintToString(responder.Texts());
        EXPECT_NE(test::PdfText(pdf).find("Driver 60"), std::string::npos);
    }
}

TEST_F(GenericReportDialogTest, OpeningAndClosingLeavesTheStoredBorder)
{
    // 20 % is beyond the bar, 5.5 % between two of its choices: neither is
    // rewritten by showing it.
    for (float stored : {0.2f, 0.055f}) {
        // Cancel, Escape and OK each close the dialog, and none of them may rewrite the stored
        // border.
        for (int way = 0; way < 3; ++way) {
            KVGlobals().PrintBorder = stored;
            // A file of its own each time: nothing to ask about replacing.
            printer.setOutputFileName(QString::fromStdString(dir.File("border-" + std::to_string(stored) + ".pdf")));
            auto dlg = Open();
            if (way == 0)
                test::ClickAt(dlg->CancelBtn);
            else if (way == 1)
                test::PressKey(dlg.get(), Qt::Key_Escape);
            else
                test::ClickAt(dlg->OKBtn);   // prints
            EXPECT_FALSE(dlg->isVisible()) << way;
            EXPECT_EQ(KVGlobals().PrintBorder, stored) << stored << " way " << way;
        }
    }
    EXPECT_TRUE(responder.messages.empty());
}

TEST_F(GenericReportDialogTest, BarShowsTheNearestChoiceAndTheUsersMoveStoresIt)
{
    KVGlobals().PrintBorder = 0.055f;
    auto dlg = Open();
    // 5.5 % is shown as 5. A click at the right end pages up to 6 and stores 0.06.
    EXPECT_EQ(dlg->BorderBar->value(), 5);
    EXPECT_EQ(dlg->BorderPercentLabel->text(), "5");
    test::ClickAt(dlg->BorderBar, QPoint(dlg->BorderBar->width() - 3, dlg->BorderBar->height() / 2));
    EXPECT_EQ(dlg->BorderPercentLabel->text(), "6");
    EXPECT_FLOAT_EQ(KVGlobals().PrintBorder, 0.06f);
    // The keys go to the dialog and move the bar only while it has the focus.
    ASSERT_TRUE(dlg->BorderBar->hasFocus());
    test::PressKey(dlg.get(), Qt::Key_Left);
    test::PressKey(dlg.get(), Qt::Key_Left);
    // Each Left key takes one percent off: 6, 5, then 4, stored as 0.04.
    EXPECT_EQ(dlg->BorderPercentLabel->text(), "4");
    EXPECT_FLOAT_EQ(KVGlobals().PrintBorder, 0.04f);
}

TEST(GenericReportBorder, NearestChoiceOfTheBar)
{
    // The cases pin the bar's range of 1 to 10. A border below it, zero, negative or NaN gives 1,
    // one above it gives 10, and one in between goes to its nearest whole percent.
    const struct {
        float border;
        int percent;
    } cases[] = {
        {0.2f, 10}, {0.1f, 10}, {0.05f, 5}, {0.055f, 5}, {0.0625f, 6}, {0.014f, 1}, {0.016f, 2}, {0.01f, 1},
        {0.0f, 1},  {-1.0f, 1}, {1e30f, 10}, {std::numeric_limits<float>::quiet_NaN(), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestBorderPercent(c.border), c.percent) << c.border;
}

TEST_F(GenericReportDialogTest, PrintGroupIsLaidOutCleanlyAndStaysPutForThePreview)
{
    for (int language : {0, 1}) {
        GMA().SetCurrentLanguage(language);
        auto dlg = Open();
        const std::vector<QRect> places = PrintGroupPlaces(*dlg);
        // Every pair of controls is compared, so any overlap in either language names both
        // indices.
        for (size_t i = 0; i < places.size(); ++i)
            for (size_t j = i + 1; j < places.size(); ++j)
                EXPECT_FALSE(places[i].intersects(places[j])) << "language " << language << ": " << i << " and " << j;
        ASSERT_TRUE(dlg->PrintFileLabel->isVisible());
        // A label narrower than its size hint would cut off its text.
        for (QLabel* l : {dlg->FontLabel, dlg->FontHeightLabel, dlg->BorderPercentLitLabel, dlg->PrinterOrientLabel,
                          dlg->NumPagesLitLabel, dlg->PrintFileLabel})
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
        for (TmxFlatButton* b : {dlg->PrinterBtn, dlg->PrintPreviewBtn})
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
        // The value stands apart from its caption ("Nicht bedruckbarer Rand (%)10" was one word).
        const QRect caption = places[4];
        const QRect value = places[6];
        // At least the width of two spaces must lie between the caption and its value.
        EXPECT_GE(value.left() - caption.right(), dlg->fontMetrics().horizontalAdvance(QStringLiteral("  ")))
            << "language " << language;
        // Nothing moves when the preview comes or goes.
        test::ClickAt(dlg->PrintPreviewBtn);
        ASSERT_TRUE(dlg->PreviewShowing());
        // Showing the preview must leave every control where it was, and so must hiding it again
        // below.
        EXPECT_EQ(PrintGroupPlaces(*dlg), places) << "language " << language;
        // The preview image must lie wholly inside the print group.
        EXPECT_TRUE(dlg->PrinterGroup->rect().contains(
            QRect(dlg->PreviewImage->mapTo(dlg->PrinterGroup, QPoint(0, 0)), dlg->PreviewImage->size())));
        test::ClickAt(dlg->BorderBar, QPoint(2, dlg->BorderBar->height() / 2));
        ASSERT_FALSE(dlg->PreviewShowing());
        EXPECT_EQ(PrintGroupPlaces(*dlg), places) << "language " << language;
    }
    GMA().SetCurrentLanguage(1);
}

// The whole dialog in German and English with a kept PDF file on a path
// longer than the dialog is wide: the path is shortened in the middle, the
// file's name in sight and the whole path in the tool tip; nothing is cut
// off or covers another control, and the window is on the screen. A print
// on a printer shows no file.
TEST_F(GenericReportDialogTest, ShowsTheKeptPdfFileAndItsCaptionsInGermanAndEnglish)
{
    // A path nested deep enough to be wider than the dialog, so the label has to shorten it.
    const std::string folder = dir.File("Vereinsabende/Saison 2024/Langstrecke mit Nachtfahrt/Ergebnisse");
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    const std::string pdf = folder + "/Bericht.pdf";
    printer.setOutputFileName(QString::fromStdString(pdf));
    for (int language : {0, 1}) {
        GMA().SetCurrentLanguage(language);
        TGenericReportDialog dlg;
        dlg.SetPrinter(&printer);
        dlg.SetReport(report.get());
        test::CheckFormLayout(dlg, "GenericReportDialog", language);
        ASSERT_FALSE(dlg.PrintFileLabel->isHidden());
        const QString shown = dlg.PrintFileLabel->text();
        EXPECT_TRUE(shown.startsWith(QString::fromStdString(GMA().GetMessage("GenericReportDlg", "PrintsToFile"))))
            << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("/Bericht.pdf"))) << shown.toStdString();
        // U+2026, the ellipsis, marks where the path was shortened.
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_EQ(dlg.PrintFileLabel->toolTip().toStdString(), pdf);
    }
    GMA().SetCurrentLanguage(1);
    // An empty output file name means a printer, so no file is shown.
    printer.setOutputFileName(QString());
    auto dlg = Open();
    EXPECT_FALSE(dlg->PrintFileLabel->isVisible());
}

TEST_F(GenericReportDialogTest, NoPrinterIsToldInTheUsersLanguageAndTheDialogStays)
{
    printer.setOutputFileName(QString());   // neither a printer nor a file chosen
    // German is set only for the click. The message text was already fetched then, so English is
    // restored before the checks.
    GMA().SetCurrentLanguage(0);
    auto dlg = Open();
    test::ClickAt(dlg->OKBtn);
    GMA().SetCurrentLanguage(1);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_NE(dlg->result(), ModalResult::OK);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text,
              "Es ist kein Drucker eingerichtet. Richten Sie einen Drucker ein oder geben Sie den Bericht in eine "
              "Datei aus.");
    EXPECT_EQ(responder.messages[0].kind, TMsgDlgType::Error);
}

TEST_F(GenericReportDialogTest, CancelEscapeAndCloseProduceNothing)
{
    // Cancel, Escape and the close box each give Cancel and write neither the text file nor the
    // PDF.
    for (int way = 0; way < 3; ++way) {
        auto dlg = Open();
        ChooseOutput(*dlg, ReportOutput::File);
        Type(dlg->FileNameEdit, QString::fromStdString(dir.File("never")));
        if (way == 0)
            test::ClickAt(dlg->CancelBtn);
        else if (way == 1)
            test::PressKey(dlg.get(), Qt::Key_Escape);
        else
            dlg->close();   // the close box
        EXPECT_EQ(dlg->result(), ModalResult::Cancel) << way;
        EXPECT_FALSE(dlg->isVisible());
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("never.txt")));
    EXPECT_FALSE(std::filesystem::exists(printer.outputFileName().toStdString()));
}

TEST_F(GenericReportDialogTest, LastOutputKindPreselectsTheNextReport)
{
    {
        auto dlg = Open();
        ChooseOutput(*dlg, ReportOutput::File);
    }
    // The kind chosen in a dialog already closed is kept in KVGlobals.
    EXPECT_EQ(KVGlobals().ReportOutputKind, ReportOutput::File);   // stored with the data file
    auto dlg = Open();
    EXPECT_EQ(dlg->TypeGroup->ItemIndex(), ReportOutput::File);
    // The next dialog selects that kind and also sets it on the report.
    EXPECT_EQ(report->OutputKind, ReportOutput::File);
    EXPECT_TRUE(dlg->FileNameEdit->isEnabled());
}

TEST_F(GenericReportDialogTest, HelpOpensItsTopicAndKeepsTheDialog)
{
    auto dlg = Open();
    test::ClickAt(dlg->HelpBtn);
    // The responder records the help topic 27010, and the dialog stays open.
    EXPECT_EQ(responder.helpShown, std::vector<int>{27010});
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(GenericReportDialogTest, LanguageSwitchRecaptionsTheOpenDialog)
{
    auto dlg = Open();
    EXPECT_EQ(dlg->TypeGroup->Button(0)->text(), "File");
    GMA().SetCurrentLanguage(0);
    // TranslateCaptions fetches the captions again from the table. The chosen output kind is not
    // touched.
    dlg->TranslateCaptions();
    EXPECT_EQ(dlg->TypeGroup->Button(0)->text(), "Datei");
    EXPECT_EQ(dlg->TypeGroup->ItemIndex(), ReportOutput::Printer);   // the choice stays
    // The button's caption is the Browse text with the ellipsis added.
    EXPECT_EQ(dlg->SetFileNameBtn->text(), "Durchsuchen...");
    EXPECT_EQ(dlg->PrinterOrientLabel->text(), "Hochformat");
    GMA().SetCurrentLanguage(1);
}

} // namespace GenericReportDialogTest
} // namespace kv
