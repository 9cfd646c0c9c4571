/*
 * Edits the global probability of the random lap generator, shown as "1/" followed by an edit.
 * Each time the dialog is shown, the edit is refilled from the global value and selected. Close
 * and Esc both store the text and end the dialog with OK, so there is no cancel.
 */
#include "timinghw/ui/TimingRNDSetupDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatEdit.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "timinghw/RandomLapGenerator.h"

namespace kv {

namespace {

constexpr int kEditChars = 10;

} // namespace

TTimingRNDSetupDlg::TTimingRNDSetupDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("1/"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ProbEdit = new TmxFlatEdit(this);
    ProbEdit->setObjectName(QStringLiteral("ProbEdit"));
    ProbEdit->setMaxLength(kEditChars);
    // Room for two more digit widths than the edit accepts: the width of '0' times 12.
    ProbEdit->setMinimumWidth(ProbEdit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (kEditChars + 2));
    Label1->setBuddy(ProbEdit);
    CloseBtn = new TmxFlatButton(this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    HelpBtn = new TmxFlatButton(this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    // Keeps Enter from going to Help through auto-default.
    HelpBtn->setAutoDefault(false);

    auto* value = new QHBoxLayout;
    value->addWidget(Label1);
    value->addWidget(Label2);
    value->addWidget(ProbEdit, 1);
    auto* buttons = ButtonRow({HelpBtn, CloseBtn}, CloseBtn);
    auto* root = new QVBoxLayout(this);
    root->addLayout(value);
    root->addLayout(buttons);
    // The dialog takes the layout's size hint and cannot be resized.
    root->setSizeConstraint(QLayout::SetFixedSize);

    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, [this] {
        Store();
        done(ModalResult::OK);
    });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
    TranslateCaptions();
}

void TTimingRNDSetupDlg::TranslateCaptions()
{
    setWindowTitle(Msg("ManageTimingDlg", "RndGen"));
    Label1->setText(QString::fromStdString(GMA().GetMessageColon("TimingRNDSetupDlg", "Probability")));
    CloseBtn->setText(Msg("ChampionshipsDlg", "Close"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
}

void TTimingRNDSetupDlg::FillFromModel()
{
    ProbEdit->setText(QString::number(KVGlobals().RandomLapTime));
}

void TTimingRNDSetupDlg::Store()
{
    // Text that ParseHitRange rejects leaves the global value unchanged; the next show puts the
    // stored value back in the edit.
    if (const auto range = ParseHitRange(ProbEdit->text().toStdString()))
        KVGlobals().RandomLapTime = *range;
}

void TTimingRNDSetupDlg::reject()
{
    // Esc closes like the Close button.
    GuardedCall([this] { Store(); });
    // Esc ends with OK rather than QDialog::reject's result, so callers see the same result as
    // after Close.
    done(ModalResult::OK);
}

void TTimingRNDSetupDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Refilled on every show, so a reused dialog picks up changes made since it was last open.
    GuardedCall([this] {
        FillFromModel();
        ProbEdit->setFocus();
        ProbEdit->selectAll();
    });
}

} // namespace kv
