/*
 * Builds a modal pick-one list: a single-selection list above a hidden check box and an OK/Cancel
 * row. The window title comes from a message group and key that SetCaption replaces, and it is
 * translated again each time the dialog shows. SetItems fills the list with no line selected, so
 * SelectedIndex stays -1 until the user picks one. A double click on a line clicks OK, which
 * closes the dialog with OK's modal result.
 */
#include "masterdata/ui/ManageListDialog.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatListBox.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/TabOrder.h"

namespace kv {

namespace {
constexpr int kListWidth = 260;
constexpr int kListHeight = 320;
} // namespace

TManageListDialog::TManageListDialog(QWidget* parent) : QDialog(parent)
{
    ListBox1 = new TmxFlatListBox(this);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setMinimumSize(kListWidth, kListHeight);
    CheckBox1 = new TmxFlatCheckBox(this);
    // The check box is laid out but hidden; it is public, so a caller can show it.
    CheckBox1->hide();
    OKBtn = new TmxFlatButton(this);
    OKBtn->SetModalResult(ModalResult::OK);
    CancelBtn = new TmxFlatButton(this);
    CancelBtn->SetModalResult(ModalResult::Cancel);

    auto* buttons = ButtonRow({OKBtn, CancelBtn}, OKBtn);
    auto* root = new QVBoxLayout(this);
    root->addWidget(ListBox1, 1);
    root->addWidget(CheckBox1);
    root->addLayout(buttons);

    ConnectGuarded(ListBox1, &QListWidget::itemDoubleClicked, this, &TManageListDialog::ItemSelected);
    TranslateCaptions();
    SetTabOrderFromLayout(this);
}

void TManageListDialog::TranslateCaptions()
{
    setWindowTitle(Msg(m_captionGroup, m_captionKey));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    CancelBtn->setText(Msg("DeleteEventsDlg", "Cancel"));
}

void TManageListDialog::SetCaption(std::string group, std::string key)
{
    m_captionGroup = std::move(group);
    m_captionKey = std::move(key);
    TranslateCaptions();
}

void TManageListDialog::showEvent(QShowEvent* e)
{
    GuardedCall([this] { TranslateCaptions(); });
    QDialog::showEvent(e);
}

void TManageListDialog::SetItems(const std::vector<std::string>& lines)
{
    ListBox1->clear();
    for (const std::string& line : lines)
        ListBox1->addItem(QText(line));
    // Row -1 clears the current row, so no line counts as chosen before the user picks one.
    ListBox1->setCurrentRow(-1);
}

int TManageListDialog::SelectedIndex() const
{
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    // Single selection allows at most one selected item; its row is the 0-based line, and -1 means
    // nothing is selected.
    return selected.isEmpty() ? -1 : ListBox1->row(selected.first());
}

void TManageListDialog::ItemSelected() { OKBtn->click(); }

} // namespace kv
