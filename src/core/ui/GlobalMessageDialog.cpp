/*
 * The program-wide message box, laid out afresh for each message. Setup measures the text, wraps
 * it when it is wider than the screen allows, has LayoutMessageBox place the five buttons and the
 * check box, picks the Return default and centres the box on the primary screen. ShowMessage runs
 * the box modally and returns the ModalResult of the button that ended it. ShowNonModal shows it
 * without waiting. A message that arrives while the box is up gets a separate box on the stack,
 * and only the installed instance removes itself as the message sink when it is destroyed.
 */
#include "core/ui/GlobalMessageDialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

#include <array>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "core/GMA.h"
#include "core/MessageBoxLayout.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"

namespace kv {

namespace {

// Message group that holds the button captions and the window titles.
constexpr const char* kGroup = "GlobalMessageDialog";
// Indexed by message kind: Setup uses kinds 0 to 3 to pick the title key, so this order must match
// the kind numbering.
constexpr std::array<const char*, 4> kKindKeys = {"Warning", "Error", "Information", "Confirmation"};

} // namespace

// The caption as the title bar shows it; window managers draw it bold in the
// desktop's font.
int CaptionWidth(const QString& caption)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption);
}

TGlobalMessageDialog::TGlobalMessageDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("GlobalMessageDialog"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    MsgLabel = new QLabel(this);
    MsgLabel->setObjectName(QStringLiteral("MsgLabel"));
    // Plain text, so characters in a message that look like markup are shown as they are.
    MsgLabel->setTextFormat(Qt::PlainText);
    auto makeButton = [this](const char* name) {
        // The handlers below set the modal result; the button's own stays 0.
        // Return answers with the focused button, as Space does.
        auto* b = new TmxFlatButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(kMsgButtonWidth, kMsgButtonHeight);
        b->setAutoDefault(true);
        return b;
    };
    YesBtn = makeButton("YesBtn");
    NoBtn = makeButton("NoBtn");
    OKBtn = makeButton("OKBtn");
    CancelBtn = makeButton("CancelBtn");
    HelpBtn = makeButton("HelpBtn");
    // Only the left edge set here stays fixed; Setup moves the box vertically and hides it for
    // each message.
    DontShowCheck = new TmxFlatCheckBox(this);
    DontShowCheck->setObjectName(QStringLiteral("DontShowCheck"));
    DontShowCheck->setGeometry(kMsgLabelLeft, kMsgCheckTop, kMsgCheckWidth, kMsgCheckHeight);

    ConnectGuarded(YesBtn, &TmxFlatButton::clicked, this, &TGlobalMessageDialog::YesBtnClick);
    ConnectGuarded(NoBtn, &TmxFlatButton::clicked, this, &TGlobalMessageDialog::NoBtnClick);
    ConnectGuarded(OKBtn, &TmxFlatButton::clicked, this, &TGlobalMessageDialog::OKBtnClick);
    ConnectGuarded(CancelBtn, &TmxFlatButton::clicked, this, &TGlobalMessageDialog::CancelBtnClick);
    ConnectGuarded(HelpBtn, &TmxFlatButton::clicked, this, &TGlobalMessageDialog::HelpBtnClick);

    // Called again after a language switch to refresh the captions.
    TranslateCaptions();
}

TGlobalMessageDialog::~TGlobalMessageDialog()
{
    // A nested box from ShowMessage was never installed, so destroying it leaves the program-wide
    // box in place as the sink.
    if (&MessageSink() == this)
        SetMessageSink(nullptr);
}

void TGlobalMessageDialog::TranslateCaptions()
{
    YesBtn->setText(Msg(kGroup, "Yes"));
    NoBtn->setText(Msg(kGroup, "No"));
    OKBtn->setText(Msg(kGroup, "OK"));
    CancelBtn->setText(Msg(kGroup, "Cancel"));
    HelpBtn->setText(Msg(kGroup, "Help"));
    // The "don't show" caption comes from another dialog's message group.
    DontShowCheck->setText(Msg("TimingLapTimeEditDialog", "DontShow"));
}

void TGlobalMessageDialog::Setup(const std::string& text, int kind, uint32_t buttons, int helpContext,
                                 bool showDontShow)
{
    // A tick from an earlier message never carries over.
    DontShowCheck->setChecked(false);
    MessageHelpContext = helpContext;
    if (kind >= 0 && kind < static_cast<int>(kKindKeys.size()))
        setWindowTitle(Msg(kGroup, kKindKeys[static_cast<size_t>(kind)]));
    // Wrapping is switched off first so adjustSize measures each line at its natural width; it is
    // switched back on only when that is too wide.
    MsgLabel->setWordWrap(false);
    MsgLabel->setText(QString::fromStdString(text));
    MsgLabel->adjustSize();
    // A line wider than the screen has room for is wrapped at the room there
    // is, so the box, frame and all, stays on the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // On a 1920-pixel work area the room is 1728 pixels less kMsgLabelLeft and kMsgTextMargin;
        // a wider label wraps at exactly that width, at the height heightForWidth gives.
        const int room = screen->availableGeometry().width() * 9 / 10 - kMsgLabelLeft - kMsgTextMargin;
        if (room > 0 && MsgLabel->width() > room) {
            MsgLabel->setWordWrap(true);
            MsgLabel->resize(room, MsgLabel->heightForWidth(room));
        }
    }
    MsgLabel->move(kMsgLabelLeft, kMsgLabelTop);

    // The title must be set and the label sized before this call, because the layout reads both
    // the label's final size and the caption width of windowTitle().
    const TMessageBoxLayout l =
        LayoutMessageBox(buttons, MsgLabel->width(), MsgLabel->height(), showDontShow, CaptionWidth(windowTitle()));
    // Same order as the slots of l.buttons: entry i of the layout places this button.
    const std::array<TmxFlatButton*, kMsgButtonSlots> buttonsInOrder = {YesBtn, NoBtn, OKBtn, CancelBtn, HelpBtn};
    for (size_t i = 0; i < buttonsInOrder.size(); ++i) {
        const TMsgButtonPlace& p = l.buttons[i];
        buttonsInOrder[i]->setEnabled(p.visible);
        buttonsInOrder[i]->setVisible(p.visible);
        buttonsInOrder[i]->move(p.left, p.top);
    }
    // Every message takes Return: OK where it shows, else Yes. Each one
    // opens with its default focused, whatever the last one's answer was.
    TmxFlatButton* defaultButton = (buttons & MsgButtons::OK) ? OKBtn : (buttons & MsgButtons::Yes) ? YesBtn : nullptr;
    for (TmxFlatButton* b : buttonsInOrder)
        b->setDefault(b == defaultButton);
    if (defaultButton)
        defaultButton->setFocus(Qt::OtherFocusReason);
    DontShowCheck->setVisible(l.checkVisible);
    DontShowCheck->move(kMsgLabelLeft, l.checkTop);
    // The layout fixes the client size, so the user cannot resize the box.
    setFixedSize(l.clientWidth, l.clientHeight);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centred on the primary screen's work area, not on the parent.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

int TGlobalMessageDialog::ShowMessage(const MessageRequest& r)
{
    // A message raised while the box is already up gets a box of its own.
    if (isVisible()) {
        // Same parent. The nested box lives only for this call, and its answer is returned as this
        // call's answer.
        TGlobalMessageDialog nested(parentWidget());
        return nested.ShowMessage(r);
    }
    Setup(r.text, static_cast<int>(r.kind), r.buttons, r.helpContext, r.showDontShow);
    // The result starts at None for this message, not at the previous answer.
    setResult(ModalResult::None);
    return RunModal(*this);
}

void TGlobalMessageDialog::ShowPlainError(const std::string& text)
{
    QMessageBox::critical(parentWidget(), QString(), QString::fromStdString(text));
}

void TGlobalMessageDialog::ShowNonModal(const MessageRequest& r)
{
    setResult(ModalResult::None);
    Setup(r.text, static_cast<int>(r.kind), r.buttons, r.helpContext, r.showDontShow);
    // Clears any modality so that show() returns at once and leaves the other windows usable.
    setModal(false);
    show();
}

// The close box and Esc end every message as Cancel, never as Yes.
void TGlobalMessageDialog::reject() { done(ModalResult::Cancel); }

void TGlobalMessageDialog::YesBtnClick() { done(ModalResult::Yes); }
void TGlobalMessageDialog::NoBtnClick() { done(ModalResult::No); }
void TGlobalMessageDialog::OKBtnClick() { done(ModalResult::OK); }
void TGlobalMessageDialog::CancelBtnClick() { done(ModalResult::Cancel); }
// Uses the help context that Setup stored for the current message.
void TGlobalMessageDialog::HelpBtnClick() { Help().ShowHelp(MessageHelpContext); }

} // namespace kv
