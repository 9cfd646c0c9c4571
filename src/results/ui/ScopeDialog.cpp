/*
 * Builds the frame shared by the result viewers' choice dialogs: a top area, a question label, a
 * column of choice buttons, then Cancel and Help side by side. A derived dialog calls AddChoice
 * once per choice and then FinishChoices, so Cancel and Help come after every choice. Each choice
 * button ends the modal run with its own result, and Cancel ends it with ModalResult::Cancel.
 */
#include "results/ui/ScopeDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "core/UserInterface.h"
#include "core/ui/FormShow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/TabOrder.h"

namespace kv {

namespace {
constexpr int kChoiceWidth = 220;
}

TScopeDialog::TScopeDialog(QWidget* parent, int helpContext) : QDialog(parent), m_helpContext(helpContext)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_top = new QVBoxLayout;
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    m_choices = new QVBoxLayout;
    CancelBtn = new TmxFlatButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = new TmxFlatButton(this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    // With auto-default off, focus alone never makes one of these buttons the default button for
    // Enter.
    for (TmxFlatButton* b : {CancelBtn, HelpBtn})
        b->setAutoDefault(false);

    auto* root = new QVBoxLayout(this);
    root->addLayout(m_top);
    root->addWidget(Label1);
    root->addLayout(m_choices);
    // A fixed size constraint keeps the dialog at its layout's size hint, so it grows or shrinks
    // as choices are added.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Cancel and Help exist from here on but have no place in a layout until FinishChoices puts
    // them there.
    ConnectGuarded(CancelBtn, &QPushButton::clicked, this, [this] { done(ModalResult::Cancel); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [this] { Help().ShowHelp(m_helpContext); });
}

TmxFlatButton* TScopeDialog::AddChoice(const char* name, int result)
{
    auto* b = new TmxFlatButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(kChoiceWidth);
    m_choices->addWidget(b);
    // `result` is captured by value, so each button closes the dialog with the value it was added
    // with.
    ConnectGuarded(b, &QPushButton::clicked, this, [this, result] { done(result); });
    return b;
}

void TScopeDialog::FinishChoices()
{
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CancelBtn);
    bottom->addWidget(HelpBtn);
    // An 8-pixel gap separates the last choice from the Cancel and Help row.
    m_choices->addSpacing(8);
    m_choices->addLayout(bottom);
}

void TScopeDialog::TranslateCommonCaptions()
{
    CancelBtn->setText(Msg("DeleteEventsDlg", "Cancel"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
}

void TScopeDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    PrepareShownForm(*this, e, {}, TabPath::FromLayout);
}

} // namespace kv
