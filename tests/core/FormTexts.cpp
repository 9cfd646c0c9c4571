/*
 * Supplies the message texts that the core forms fetch, so that form tests never stop at a
 * missing-message box. PrepareFormTexts loads the built-in catalogue into the program table only
 * while that table has no languages. It then makes English current and default, and adds each
 * kTexts entry whose group or key is absent. Texts already in the table are never replaced.
 * Repeated calls therefore only fill gaps.
 */
#include "FormTexts.h"

#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "support/TestTexts.h"

namespace kv::test {

namespace FormTexts {

// Each entry is group, key, German, English, with non-ASCII letters written as UTF-8 bytes. The
// same key may appear in several groups, since each group is searched on its own.
constexpr TestText kTexts[] = {
    {"GlobalMessageDialog", "Yes", "Ja", "Yes"},
    {"GlobalMessageDialog", "No", "Nein", "No"},
    {"GlobalMessageDialog", "OK", "OK", "OK"},
    {"GlobalMessageDialog", "Cancel", "Abbrechen", "Cancel"},
    {"GlobalMessageDialog", "Help", "Hilfe", "Help"},
    {"GlobalMessageDialog", "Warning", "Warnung", "Warning"},
    {"GlobalMessageDialog", "Error", "Fehler", "Error"},
    {"GlobalMessageDialog", "Information", "Information", "Information"},
    {"GlobalMessageDialog", "Confirmation", "Best\xC3\xA4tigung", "Confirmation"},
    {"TimingLapTimeEditDialog", "DontShow", "Diesen Dialog nicht mehr anzeigen", "Don\xC2\xB4t show this dialog again"},
    {"GenericReport", "Page", "Seite", "Page"},
    {"GenericReport", "PrintingWait", "Es wird gedruckt. Bitte warten...", "Printing. Please wait..."},
    {"Main", "Print", "Drucken", "Print"},
    {"ChampionshipResultDlg", "Report", "Bericht", "Report"},
    {"ChampionshipResultDlg", "OK", "OK", "OK"},
    {"DeleteEventsDlg", "Cancel", "Abbrechen", "Cancel"},
    {"ChampionshipsDlg", "Help", "Hilfe", "Help"},
    {"EditTrackDlg", "Preview", "Vorschau", "Preview"},
    {"GenericReportDlg", "Output", "Ausgabe", "Output"},
    {"GenericReportDlg", "File", "Datei", "File"},
    {"GenericReportDlg", "Printer", "Drucker", "Printer"},
    {"GenericReportDlg", "Filename", "Dateiname", "Filename"},
    {"GenericReportDlg", "Browse", "Durchsuchen", "Browse"},
    {"GenericReportDlg", "Print", "Druck", "Print"},
    {"GenericReportDlg", "SetupPrinter", "Drucker einrichten", "Setup Printer"},
    {"GenericReportDlg", "Font", "Schrift", "Font"},
    {"GenericReportDlg", "Size", "Gr\xC3\xB6\xC3\x9F" "e", "Size"},
    {"GenericReportDlg", "NonPrintableAreaPercent", "Nicht druckbarer Rand (%)", "Non-printable area (%)"},
    {"GenericReportDlg", "NumPages", "Seitenzahl", "# of Pages"},
    {"GenericReportDlg", "Columns", "Spalten", "Columns"},
    {"GenericReportDlg", "Graphics", "Grafiken", "Graphics"},
    {"GenericReportDlg", "Portrait", "Hochformat", "Portrait"},
    {"GenericReportDlg", "Landscape", "Querformat", "Landscape"},
    {"ManageTEStylesDlg", "PleaseEnterName", "Bitte einen Namen eingeben", "Please enter a name"},
    {"KVGlobals", "TextFiles", "Textdateien", "Text files"},
    {"TimingSoundDlg", "FileExists", "Datei existiert. \xC3\x9C" "berschreiben ?", "File exists. Overwrite ?"},
};

// Adds the text unless the catalogue has it already.
void Ensure(TGMA& gma, const TestText& t)
{
    // A group index below zero means the group is missing. The || stops Group from being called
    // with -1.
    const int g = gma.GetMessageGroupIndexForName(t.group);
    if (g < 0 || gma.Group(g).GetMessageIndexForName(t.key) < 0)
        AddText(gma, t);
}

} // namespace FormTexts

void PrepareFormTexts()
{
    TGMA& gma = GMA();
    // Only an empty table is filled and set to English. Once a table has languages, its current
    // and default language are left as they are.
    if (gma.LanguageCount() == 0) {
        BuildBuiltInCatalogue(gma);
        // Language 1 is English, the second column of each entry.
        gma.SetCurrentLanguage(1);
        gma.SetDefaultLanguage(1);
    }
    for (const TestText& t : FormTexts::kTexts)
        FormTexts::Ensure(gma, t);
}

} // namespace kv::test
