// The layout editor's print command and JPG export.
#include "planner/ui/LayoutEditor.h"

#include <QMainWindow>
#include <QRadioButton>

#include <algorithm>

#include "core/KVGlobals.h"
#include "core/ui/GuardedCall.h"
#include "core/UserInterface.h"
#include "model/SectionStyle.h"
#include "planner/LayoutPrinting.h"
#include "planner/ui/LayoutPrinter.h"
#include "planner/ui/PrintSetupDlg.h"
#include "planner/ui/TrackPicture.h"

namespace kv {

TPrintSetupDialog& TLayoutEditor::PrintSetup()
{
    if (!m_printSetup)
        m_printSetup = new TPrintSetupDialog(m_host.Window);
    return *m_printSetup;
}

void TLayoutEditor::TLPrintBtnClick()
{
    if (!IsOpen())
        return;
    TLayoutDrawingContext& c = m_session->Context();
    TPrintSetupDialog& dlg = PrintSetup();
    // The configuration picked in the dialog serves the printout only.
    const uint8_t configuration = KVGlobals().CurrentDisplayConfig;
    auto restoreConfiguration = [&c, configuration] {
        KVGlobals().CurrentDisplayConfig =
            static_cast<uint8_t>(std::min<int>(configuration, std::max(c.Styles->GetCount(), 1)));
    };
    dlg.SetDrawing(&c);
    const int result = RunModal(dlg);
    dlg.SetDrawing(nullptr);
    if (result != ModalResult::OK) {
        restoreConfiguration();
        return;
    }
    // However the print ends: highlight, configuration, current piece and
    // view as they were, and the editor's picture drawn again.
    struct TAfterPrint {
        TLayoutEditor& editor;
        TLayoutDrawingContext& c;
        std::function<void()> restoreConfiguration;
        int32_t current;
        ~TAfterPrint()
        {
            c.HighlightCurrentSection = true;
            restoreConfiguration();
            c.CurrentSection = current;
            editor.RedrawAll();
        }
    } after{*this, c, restoreConfiguration, c.CurrentSection};
    c.HighlightCurrentSection = false;
    // The set-up's styles dialog may have changed the detail.
    m_session->RefreshMeasure();
    const TLayoutVisibility show = TLayoutVisibility::FromSettings();
    const float border = dlg.Border();
    TQtLayoutPrinter printer(dlg.Printer());
    if (dlg.OnePageRadio->isChecked())
        PrintLayoutOnePage(c, printer, dlg.Content(), border, show);
    else if (dlg.RasterRadio->isChecked())
        PrintLayoutRaster(c, printer, dlg.Columns(), dlg.Rows(), border, show);
    else if (dlg.PartRadio->isChecked())
        PrintLayoutSections(c, printer, dlg.Parts(), border, show);
    printer.Finish();
}

void TLayoutEditor::ExportTrackJPGItemClick()
{
    if (IsOpen())
        ExportTrackJPG(m_session->Context(), m_host.Folder, m_host.Window);
}

} // namespace kv
