/*
 * Builds a small modal dialog with a label, a length-limited edit and OK and Cancel buttons.
 * AskOtherSystemName reuses one such dialog in a loop until the user cancels or types a name that
 * passes the missing-name and control-character checks.
 */
#include "wizard/ui/SystemNameDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatEdit.h"
#include "core/GMA.h"
#include "core/TypedNames.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/TabOrder.h"
#include "model/TrackSystem.h"
#include "wizard/ui/WizardForm.h"

namespace kv {

namespace {
constexpr int kEditWidth = 260;
}

TSystemNameDlg::TSystemNameDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SystemNameDlg"));
    Label1 = Named(new QLabel(this), "Label1");
    Edit1 = Named(new TmxFlatEdit(this), "Edit1");
    Edit1->setMinimumWidth(kEditWidth);
    // The edit stops typing at kSystemNameLength characters, and the accepted text is still cut to
    // that capacity when it is taken.
    Edit1->setMaxLength(static_cast<int>(kSystemNameLength));
    Label1->setBuddy(Edit1);
    OKBtn = Named(new TmxFlatButton(this), "OKBtn");
    OKBtn->SetModalResult(ModalResult::OK);
    CancelBtn = Named(new TmxFlatButton(this), "CancelBtn");
    CancelBtn->SetModalResult(ModalResult::Cancel);
    auto* buttons = ButtonRow({OKBtn, CancelBtn}, OKBtn);
    auto* root = new QVBoxLayout(this);
    root->addWidget(Label1);
    root->addWidget(Edit1);
    root->addStretch(1);
    root->addLayout(buttons);
    TranslateCaptions();
    SetTabOrderFromLayout(this);
}

void TSystemNameDlg::TranslateCaptions()
{
    setWindowTitle(WizardMsg("ManageSectionsDlg", "TrackSystem"));
    Label1->setText(WizardMsg("ChampionshipsDlg", "Name"));
    OKBtn->setText(WizardMsg("ChampionshipResultDlg", "OK"));
    CancelBtn->setText(WizardMsg("DeleteEventsDlg", "Cancel"));
}

bool AskOtherSystemName(QWidget* parent, std::string& name)
{
    // The error is shown before the dialog opens, telling why another name is needed.
    ShowMessage(GMA().GetMessage("ManageTrackSystemsDlg", "SystemExists"), TMsgDlgType::Error, MsgButtons::OK);
    TSystemNameDlg dialog(parent);
    dialog.Edit1->setText(QString::fromStdString(name));
    for (;;) {
        // Each pass opens with the whole text selected, so typing replaces the offered or refused
        // name at once.
        dialog.Edit1->selectAll();
        if (RunModal(dialog) != QDialog::Accepted)
            return false;
        const std::string typed = dialog.Edit1->text().toStdString();
        // When a check refuses the text, the same dialog opens again with that text still in the
        // edit.
        if (RefuseMissingName(typed) || RefuseControlCharacters(typed))
            continue;
        name = CutToCapacity(typed, kSystemNameLength);
        return true;
    }
}

} // namespace kv
