#include "timing/ui/TimingSessionResultDialog.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>

#include "controls/FlatButton.h"
#include "controls/FlatRadioGroup.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"

namespace kv {

namespace {

QString Msg(const char* group, const char* key)
{
    return QString::fromStdString(GMA().GetMessage(group, key));
}

} // namespace

TTimingSessionResultDialog::TTimingSessionResultDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TimingSessionResultDialog"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    for (int n = 0; n < kPlaces; ++n) {
        DriverLabel[static_cast<size_t>(n)] = Named(new QLabel(this), QStringLiteral("DriverLabel%1").arg(n + 1));
        BackLabel[static_cast<size_t>(n)] = Named(new QLabel(this), QStringLiteral("BackLabel%1").arg(n + 1));
        for (QLabel* l : {DriverLabel[static_cast<size_t>(n)], BackLabel[static_cast<size_t>(n)]}) {
            l->setAutoFillBackground(true);
            l->hide();
        }
    }
    for (int n = 0; n < kPlaces - 1; ++n) {
        QFrame* bevel = Named(new QFrame(this), QStringLiteral("BevelHor%1").arg(n + 1));
        bevel->setFrameShape(QFrame::HLine);
        bevel->setFrameShadow(QFrame::Sunken);
        bevel->hide();
        BevelHor[static_cast<size_t>(n)] = bevel;
    }
    OKBtn = Named(new TmxFlatButton(this), "OKBtn");
    OKBtn->resize(TmxFlatButton::kDefaultWidth, TmxFlatButton::kDefaultHeight);
    OKBtn->setDefault(true);
    OKBtn->hide();
    PositionRadio = Named(new TmxFlatRadioGroup(this), "PositionRadio");
    // The choice keeps the usual colours on the black window (each role
    // set, so that none is taken from the window).
    QPalette usual = QApplication::palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                           QPalette::Button, QPalette::ButtonText})
        usual.setColor(role, QApplication::palette().color(role));
    PositionRadio->setPalette(usual);
    PositionRadio->setAutoFillBackground(true);
    PositionRadio->SetColumns(2);

    ConnectGuarded(OKBtn, &QPushButton::clicked, this, [this] { accept(); });
    ConnectGuarded(PositionRadio, &TmxFlatRadioGroup::userChanged, this, &TTimingSessionResultDialog::PositionRadioClick);
    TranslateCaptions();
}

void TTimingSessionResultDialog::TranslateCaptions()
{
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    PositionRadio->setTitle(Msg("TimingWindowLayoutSetupDialog", "Orientation"));
    const int index = PositionRadio->ItemIndex();
    PositionRadio->SetItems({Msg("TimingWindowLayoutSetupDialog", "Vertically"),
                             Msg("TimingWindowLayoutSetupDialog", "Horizontally")});
    PositionRadio->SetItemIndex(index);
    PositionRadio->resize(PositionRadio->sizeHint());
}

void TTimingSessionResultDialog::PositionRadioClick(int index)
{
    if (m_filling)
        return;
    KVGlobals().StandingsOrientation = static_cast<uint8_t>(index == 1 ? 1 : 0);
    if (m_refill)
        m_refill();
}

void TTimingSessionResultDialog::keyPressEvent(QKeyEvent* e)
{
    // The session's keys work here as in the session window; Enter still
    // closes the final standings through OK.
    if (m_keyHandler && e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
        const int key = e->key();
        const Qt::KeyboardModifiers modifiers = e->modifiers();
        GuardedCall([&] { m_keyHandler(key, modifiers); });
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace kv
