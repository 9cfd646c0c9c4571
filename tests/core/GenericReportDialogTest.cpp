#include "core/ui/GenericReportDialog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QSlider>
#include <QTest>

#include <filesystem>
#include <memory>

#include "FormTexts.h"
#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatListBox.h"
#include "controls/FlatRadioGroup.h"
#include "core/BBuffer.h"
#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/KVGlobals.h"
#include "support/ScriptedResponder.h"
#include "support/TempDir.h"

namespace kv {
namespace {

std::string ReadText(const std::string& name)
{
    const auto b = ReadFileBytes(name);
    return std::string(b.begin(), b.end());
}

class GenericReportDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::PrepareFormTexts();
        GMA().SetCurrentLanguage(1);
        KVGlobals().ReportOutputKind = ReportOutput::Printer;
        KVGlobals().PrintBorder = 0.2f;
        report = std::make_unique<TGenericReport>(ReportOutput::Printer, "");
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
        printer.setOutputFileName(QString::fromStdString(dir.File("print.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }

    std::unique_ptr<TGenericReportDialog> Open()
    {
        auto dlg = std::make_unique<TGenericReportDialog>();
        dlg->SetPrinter(&printer);
        dlg->SetReport(report.get());
        dlg->show();
        return dlg;
    }

    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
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
    EXPECT_EQ(dlg->FontCombo->currentIndex(), dlg->FontCombo->count() - 1);   // not installed: last
    EXPECT_EQ(dlg->FontHeightEdit->text(), "8");
    // The stored border of 20 % is beyond the bar; it becomes its largest value.
    EXPECT_EQ(dlg->BorderBar->value(), 10);
    EXPECT_EQ(dlg->BorderPercentLabel->text(), "10");
    EXPECT_FLOAT_EQ(KVGlobals().PrintBorder, 0.1f);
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
    QTest::mouseClick(dlg->TypeGroup->Button(0), Qt::LeftButton, {}, QPoint(5, dlg->TypeGroup->Button(0)->height() / 2));
    EXPECT_EQ(report->OutputKind, ReportOutput::File);
    EXPECT_TRUE(dlg->FileNameEdit->isEnabled());
    EXPECT_TRUE(dlg->SetFileNameBtn->isEnabled());
    for (QWidget* w : {static_cast<QWidget*>(dlg->FontCombo), static_cast<QWidget*>(dlg->FontHeightEdit),
                       static_cast<QWidget*>(dlg->BorderBar), static_cast<QWidget*>(dlg->PrinterBtn),
                       static_cast<QWidget*>(dlg->PrintPreviewBtn), static_cast<QWidget*>(dlg->GFXList)})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    dlg->TypeGroup->Button(1)->click();
    EXPECT_EQ(report->OutputKind, ReportOutput::Printer);
    EXPECT_FALSE(dlg->FileNameEdit->isEnabled());
    EXPECT_TRUE(dlg->FontCombo->isEnabled());
}

TEST_F(GenericReportDialogTest, FileOutputLeavesOutUncheckedColumnsAndWritesTxt)
{
    auto dlg = Open();
    dlg->TypeGroup->Button(0)->click();
    Type(dlg->FileNameEdit, QString::fromStdString(dir.File("drivers.csv")));
    dlg->ColsList->SetChecked(1, false);
    dlg->OKBtn->click();
    EXPECT_EQ(dlg->result(), ModalResult::OK);
    EXPECT_FALSE(std::filesystem::exists(dir.File("drivers.csv")));
    const std::string text = ReadText(dir.File("drivers.txt"));
    EXPECT_EQ(text.substr(0, 25), "Drivers\r\nName\r\nDriver 1\r\n");
    EXPECT_TRUE(responder.messages.empty());
}

TEST_F(GenericReportDialogTest, EmptyFileNameIsRefusedAndTheDialogStays)
{
    auto dlg = Open();
    dlg->TypeGroup->Button(0)->click();
    Type(dlg->FileNameEdit, "   ");
    dlg->OKBtn->click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_NE(dlg->result(), ModalResult::OK);
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, GMA().GetMessage("ManageTEStylesDlg", "PleaseEnterName"));
    EXPECT_EQ(responder.messages[0].kind, TMsgDlgType::Error);
    EXPECT_FALSE(std::filesystem::exists(".txt"));
}

TEST_F(GenericReportDialogTest, WriteErrorIsReportedAsAMessage)
{
    auto dlg = Open();
    dlg->TypeGroup->Button(0)->click();
    Type(dlg->FileNameEdit, QString::fromStdString(dir.File("no-such-folder/out")));
    dlg->OKBtn->click();
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].kind, TMsgDlgType::Error);
    EXPECT_FALSE(std::filesystem::exists(dir.File("no-such-folder")));
}

TEST_F(GenericReportDialogTest, ExistingFileIsReplacedOnlyOnYes)
{
    const std::string name = dir.File("old.txt");
    WriteFileBytes(name, {'o', 'l', 'd'});
    auto dlg = Open();
    dlg->TypeGroup->Button(0)->click();
    Type(dlg->FileNameEdit, QString::fromStdString(name));

    responder.Answer(ModalResult::Cancel);   // the close box
    dlg->OKBtn->click();
    EXPECT_EQ(ReadText(name), "old");
    ASSERT_EQ(responder.messages.size(), 1u);
    EXPECT_EQ(responder.messages[0].text, GMA().GetMessage("TimingSoundDlg", "FileExists"));
    EXPECT_EQ(responder.messages[0].buttons, MsgButtons::YesNo);

    responder.Answer(ModalResult::Yes);
    dlg->OKBtn->click();
    EXPECT_EQ(dlg->result(), ModalResult::OK);
    EXPECT_EQ(ReadText(name).substr(0, 7), "Drivers");
}

TEST_F(GenericReportDialogTest, PreviewShowsPageCountAndFollowsTheChoices)
{
    auto dlg = Open();
    dlg->PrintPreviewBtn->click();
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
    dlg->GFXList->SetChecked(0, false);
    dlg->PrintPreviewBtn->click();
    EXPECT_EQ(dlg->NumPagesLabel->text().toInt(), withPicture - 1);

    // Moving the border hides it.
    dlg->BorderBar->setValue(5);
    EXPECT_FALSE(dlg->PreviewShowing());
    EXPECT_EQ(dlg->BorderPercentLabel->text(), "5");
    EXPECT_FLOAT_EQ(KVGlobals().PrintBorder, 0.05f);
    dlg->PrintPreviewBtn->click();
    EXPECT_TRUE(dlg->PreviewShowing());
    dlg->FontCombo->setCurrentIndex(0);
    emit dlg->FontCombo->activated(0);
    EXPECT_EQ(report->Font.name, dlg->FontCombo->itemText(0).toStdString());
    EXPECT_FALSE(dlg->PreviewShowing());
}

TEST_F(GenericReportDialogTest, FontSizeOutsideTheSaneRangeIsIgnored)
{
    auto dlg = Open();
    for (const char* text : {"500", "0", "abc", "3", "-12"}) {
        // As pasted over the whole text.
        dlg->FontHeightEdit->setText(text);
        emit dlg->FontHeightEdit->textEdited(text);
        EXPECT_EQ(report->Font.size, 8) << text;
    }
    Type(dlg->FontHeightEdit, "12");
    EXPECT_EQ(report->Font.size, 12);
}

TEST_F(GenericReportDialogTest, OkPrintsToTheChosenPrinter)
{
    auto dlg = Open();
    dlg->OKBtn->click();
    EXPECT_EQ(dlg->result(), ModalResult::OK);
    EXPECT_TRUE(responder.messages.empty());
    QFile pdf(printer.outputFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

TEST_F(GenericReportDialogTest, CancelEscapeAndCloseProduceNothing)
{
    for (int way = 0; way < 3; ++way) {
        auto dlg = Open();
        dlg->TypeGroup->Button(0)->click();
        Type(dlg->FileNameEdit, QString::fromStdString(dir.File("never")));
        if (way == 0)
            dlg->CancelBtn->click();
        else if (way == 1)
            QTest::keyClick(dlg.get(), Qt::Key_Escape);
        else
            dlg->close();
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
        dlg->TypeGroup->Button(0)->click();
    }
    EXPECT_EQ(KVGlobals().ReportOutputKind, ReportOutput::File);   // stored with the data file
    auto dlg = Open();
    EXPECT_EQ(dlg->TypeGroup->ItemIndex(), ReportOutput::File);
    EXPECT_EQ(report->OutputKind, ReportOutput::File);
    EXPECT_TRUE(dlg->FileNameEdit->isEnabled());
}

TEST_F(GenericReportDialogTest, HelpOpensItsTopicAndKeepsTheDialog)
{
    auto dlg = Open();
    dlg->HelpBtn->click();
    EXPECT_EQ(responder.helpShown, std::vector<int>{27010});
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(GenericReportDialogTest, LanguageSwitchRecaptionsTheOpenDialog)
{
    auto dlg = Open();
    EXPECT_EQ(dlg->TypeGroup->Button(0)->text(), "File");
    GMA().SetCurrentLanguage(0);
    dlg->TranslateCaptions();
    EXPECT_EQ(dlg->TypeGroup->Button(0)->text(), "Datei");
    EXPECT_EQ(dlg->TypeGroup->ItemIndex(), ReportOutput::Printer);   // the choice stays
    EXPECT_EQ(dlg->SetFileNameBtn->text(), "Durchsuchen...");
    EXPECT_EQ(dlg->PrinterOrientLabel->text(), "Hochformat");
    GMA().SetCurrentLanguage(1);
}

} // namespace
} // namespace kv
