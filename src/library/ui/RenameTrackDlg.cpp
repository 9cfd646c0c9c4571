/*
 * A small dialog with one name edit above a right-aligned OK and Cancel pair: the caller seeds it
 * with SetName, runs it, and reads the typed text back with Name.
 */
#include "library/ui/RenameTrackDlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatEdit.h"
#include "core/UserInterface.h"
#include "core/ui/Named.h"
#include "core/ui/TabOrder.h"
#include "masterdata/ui/FormTexts.h"

namespace kv {

namespace {
constexpr int kEditWidth = 280;
} // namespace

TRenameTrackDlg::TRenameTrackDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RenameTrackDlg"));
    NameEdit = Named(new TmxFlatEdit(this), "NameEdit");
    NameEdit->setMinimumWidth(kEditWidth);
    OKBtn = Named(new TmxFlatButton(this), "OKBtn");
    // Both buttons carry modal results, and OK is also the default button, so Enter in the edit
    // presses it.
    OKBtn->SetModalResult(ModalResult::OK);
    OKBtn->setDefault(true);
    CancelBtn = Named(new TmxFlatButton(this), "CancelBtn");
    CancelBtn->SetModalResult(ModalResult::Cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* root = new QVBoxLayout(this);
    root->addWidget(NameEdit);
    root->addLayout(buttons);
    TranslateCaptions();
    SetTabOrderFromLayout(this);
}

void TRenameTrackDlg::TranslateCaptions()
{
    setWindowTitle(Msg("RenameTrackDlg", "RenameTrack"));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    CancelBtn->setText(Msg("DeleteEventsDlg", "Cancel"));
}

void TRenameTrackDlg::SetName(const std::string& name)
{
    NameEdit->setText(QText(name));
    // The whole name is selected and focused so that typing replaces it outright.
    NameEdit->selectAll();
    NameEdit->setFocus();
}

std::string TRenameTrackDlg::Name() const
{
    return StdText(NameEdit->text());
}

} // namespace kv
