/*
 * Builds the about box that also serves as the start-up splash. The constructor makes all labels,
 * lays them out as picture and text on top, a separator, the contribution lines and a button row,
 * and then fills the texts. Four labels act as links: MakeLink styles them and routes their clicks
 * into eventFilter, which opens the label's caption. The splash calls go in this order:
 * ShowAsSplash, then SetStatus as often as needed, then EndSplash, which restores the about-box
 * look. TranslateCaptions runs again on every show, so the port-driver line follows the current
 * state.
 */
#include "shell/ui/InfoDlg.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "shell/ui/PictureContainerForm.h"

namespace kv {

namespace {

// Captions of the four link labels; the caption text is also the address eventFilter opens.
constexpr const char* kLinkHome = "https://korvane.example/";
constexpr const char* kLinkDownloads = "https://korvane.example/downloads";
constexpr const char* kLinkTrackSystems = "https://korvane.example/tracksystems";
constexpr const char* kLinkMail = "mailto:info@korvane.example";

} // namespace

TInfoDlgDlg::TInfoDlgDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InfoDlgDlg"));
    setWindowTitle(QStringLiteral("Info"));

    // Plain labels without word wrap, so each line keeps its natural width in the layouts.
    auto label = [this](const QString& text = {}) {
        auto* l = new QLabel(text, this);
        l->setWordWrap(false);
        return l;
    };
    Label1 = label();
    // The title line is set 4 points larger and bold than the dialog's font.
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    Label1->setFont(big);
    Label2 = label();
    Label3 = label();
    Label6 = label(QStringLiteral("Korvane"));
    Label4 = label();
    Label11 = label();
    Label10 = label();
    Label16 = label();
    Label5 = MakeLink(kLinkHome);
    Label8 = MakeLink(kLinkDownloads);
    Label7 = MakeLink(kLinkTrackSystems);
    Label12 = MakeLink(kLinkMail);
    Label13 = label();
    Label14 = label();
    Label15 = label();
    Label17 = label();
    Label18 = label();
    Label9 = label();
    Label19 = label();
    Label20 = label();
    PELICORLoadedLabel = label();
    StatusLabel = label();
    Image1 = new QLabel(this);
    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    HelpBtn = new QPushButton(this);
    OKBtn->setDefault(true);

    // The container's car picture is drawn the same way.
    Image1->setPixmap(
        QPixmap::fromImage(TPictureContainerForm::DrawCarPicture().scaledToHeight(150, Qt::SmoothTransformation)));

    // Right-hand column: title, two description lines, a fixed name line, the link grid and the
    // port-driver line, with stretch below.
    auto* text = new QVBoxLayout;
    text->addWidget(Label1);
    text->addWidget(Label2);
    text->addWidget(Label3);
    text->addWidget(Label6);
    // Each row pairs a caption label (column 0) with its link label (column 1).
    auto* links = new QGridLayout;
    links->addWidget(Label4, 0, 0);
    links->addWidget(Label5, 0, 1);
    links->addWidget(Label11, 1, 0);
    links->addWidget(Label8, 1, 1);
    links->addWidget(Label10, 2, 0);
    links->addWidget(Label7, 2, 1);
    links->addWidget(Label16, 3, 0);
    links->addWidget(Label12, 3, 1);
    text->addLayout(links);
    text->addWidget(PELICORLoadedLabel);
    text->addStretch(1);

    // The picture stays at the top while the text column takes the spare width (stretch 1).
    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(text, 1);

    auto* contribution = new QVBoxLayout;
    for (QLabel* l : {Label13, Label14, Label15, Label17, Label18, Label9, Label19, Label20})
        contribution->addWidget(l);

    // The status line takes the spare width, pushing Help and OK to the right; while splashing it
    // is the only visible item in this row.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(StatusLabel, 1);
    buttons->addWidget(HelpBtn);
    buttons->addWidget(OKBtn);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(Bevel1);
    all->addLayout(contribution);
    all->addLayout(buttons);

    // Guarded connections, so a failure in a handler is caught instead of escaping the event loop.
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, &TInfoDlgDlg::OKBtnClick);
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, &TInfoDlgDlg::HelpBtnClick);

    // Both fills are needed: FillRunTimeLines for the contribution lines, TranslateCaptions for
    // the rest.
    FillRunTimeLines();
    TranslateCaptions();
}

QLabel* TInfoDlgDlg::MakeLink(const char* address)
{
    // The address is converted as Latin-1, so it is expected to be plain ASCII.
    auto* l = new QLabel(QString::fromLatin1(address), this);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(pal);
    l->setCursor(Qt::PointingHandCursor);
    // Our own click handling: the caption is the address, opened only when
    // it is a web or mail address.
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    // The dialog watches the label, so clicks reach eventFilter below.
    l->installEventFilter(this);
    return l;
}

bool TInfoDlgDlg::eventFilter(QObject* watched, QEvent* e)
{
    // Acts on the release, not the press, and only for the four link labels; every other event and
    // widget goes to the base class.
    if (e->type() == QEvent::MouseButtonRelease) {
        for (QLabel* link : {Label5, Label8, Label7, Label12})
            if (watched == link) {
                // The click is consumed even if opening fails; GuardedCall keeps such a failure
                // inside the handler.
                GuardedCall([link] { OpenLinkAddress(link->text()); });
                return true;
            }
    }
    return QDialog::eventFilter(watched, e);
}

void TInfoDlgDlg::TranslateCaptions()
{
    Label1->setText(QString::fromLatin1(kProductCaption));
    Label2->setText(Msg("About", "Description1"));
    Label3->setText(Msg("About", "Description2"));
    Label4->setText(Msg("About", "Web"));
    Label11->setText(Msg("About", "Downloads"));
    Label10->setText(Msg("About", "TrackSystems"));
    Label16->setText(Msg("About", "Mail"));
    Label13->setText(Msg("About", "FreeOfCharge"));
    Label14->setText(Msg("About", "NoRestrictions"));
    // Re-read each time, so the line shows whether the port driver is loaded at the moment of the
    // call.
    PELICORLoadedLabel->setText(KVGlobals().PortDriverLoaded ? Msg("InfoDlg", "LOADED")
                                                             : Msg("InfoDlg", "NOTLOADED"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    setWindowTitle(Msg("LapTableDlg", "Info"));
}

void TInfoDlgDlg::FillRunTimeLines()
{
    Label15->setText(Msg("About", "Contribution1"));
    Label17->setText(Msg("About", "Contribution2"));
    Label18->setText(Msg("About", "Contribution3"));
    Label9->setText(Msg("About", "ThankYou"));
    Label19->clear();
    Label20->clear();
}

void TInfoDlgDlg::ShowAsSplash()
{
    // The port-driver line and both buttons are hidden, leaving only the status line in the bottom
    // row.
    PELICORLoadedLabel->hide();
    OKBtn->hide();
    HelpBtn->hide();
    StatusLabel->show();
    show();
    // Painted at once, so the splash shows even while start-up work keeps the event loop from
    // running.
    repaint();
}

void TInfoDlgDlg::SetStatus(const QString& text)
{
    StatusLabel->setText(text);
    // Painted at once for the same reason: the status changes while start-up still holds the event
    // loop.
    StatusLabel->repaint();
}

void TInfoDlgDlg::EndSplash()
{
    OKBtn->show();
    HelpBtn->show();
    StatusLabel->hide();
    // Captions are refreshed before the port line is shown again, so it reflects the driver state
    // after start-up.
    TranslateCaptions();
    PELICORLoadedLabel->show();
}

void TInfoDlgDlg::showEvent(QShowEvent* e)
{
    // Runs on every show, including the modal runs from the Help menu; GuardedCall keeps a caption
    // failure from stopping the show.
    GuardedCall([this] { TranslateCaptions(); });
    QDialog::showEvent(e);
}

void TInfoDlgDlg::OKBtnClick()
{
    accept();
}

void TInfoDlgDlg::HelpBtnClick()
{
    Help().ShowHelp(kHelpContextContents);
}

} // namespace kv
