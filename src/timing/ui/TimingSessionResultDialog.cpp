/*
 * Shows the standings of a session in a black window. Each lane has its own name label and gap
 * label, chosen by lane number and not by place, so a lane's labels keep their colour while the
 * lane moves up or down the standings. FillStandings resets every label, measures the shown ones
 * in the layout's fonts and hands their sizes to ArrangeStandings. It then moves the labels,
 * separators, OK button and orientation choice to the computed positions and fixes the window to
 * the computed size. Choosing another orientation stores it in the settings and runs the refill
 * callback, which calls FillStandings again.
 */
#include "timing/ui/TimingSessionResultDialog.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>

#include "controls/FlatButton.h"
#include "controls/FlatRadioGroup.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/WindowPlacement.h"
#include "timing/TimingWindowLayouts.h"
#include "timing/ui/LaneTexts.h"
#include "timing/ui/LayoutFonts.h"

namespace kv {

TTimingSessionResultDialog::TTimingSessionResultDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TimingSessionResultDialog"));
    setAutoFillBackground(true);
    // The window fills its background with black; the labels fill theirs too, and FillStandings
    // gives them black backgrounds with lane-coloured text.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // Labels are named with 1-based numbers (DriverLabel1 to DriverLabel8) and start hidden until
    // FillStandings shows the ones in use.
    for (int n = 0; n < kPlaces; ++n) {
        DriverLabel[static_cast<size_t>(n)] = Named(new QLabel(this), QStringLiteral("DriverLabel%1").arg(n + 1));
        BackLabel[static_cast<size_t>(n)] = Named(new QLabel(this), QStringLiteral("BackLabel%1").arg(n + 1));
        for (QLabel* l : {DriverLabel[static_cast<size_t>(n)], BackLabel[static_cast<size_t>(n)]}) {
            l->setAutoFillBackground(true);
            l->hide();
        }
    }
    // One separator fewer than places, since a separator only goes between two places.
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
    // Each role is copied explicitly from the application palette, so the choice does not take the
    // black window colour from its parent.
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
    // The chosen index is read before the items are replaced and set again afterwards, so a
    // language change keeps the orientation shown.
    const int index = PositionRadio->ItemIndex();
    PositionRadio->SetItems({Msg("TimingWindowLayoutSetupDialog", "Vertically"),
                             Msg("TimingWindowLayoutSetupDialog", "Horizontally")});
    PositionRadio->SetItemIndex(index);
    PositionRadio->resize(PositionRadio->sizeHint());
}

void TTimingSessionResultDialog::PositionRadioClick(int index)
{
    // FillStandings sets the index itself while m_filling is true; that must not be stored or
    // trigger another refill.
    if (m_filling)
        return;
    // Index 1 (Horizontally) stores 1; any other index stores 0 (Vertically).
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

void TTimingSessionResultDialog::FillStandings(const std::array<TStandingsEntry, kSessionLaneCount>& entries,
                                               const TTimingWindowLayout& layout, bool final)
{
    // m_filling stays true for the whole fill, so setting the radio index below cannot feed back
    // into PositionRadioClick.
    SetFilling(true);
    const QFont laneFont = LayoutQFont(layout.ResultLaneFont());
    const QFont backFont = LayoutQFont(layout.ResultBackFont());
    TStandingsInput input;
    input.Final = final;
    input.Vertical = StandingsVertical(final, KVGlobals().StandingsOrientation);
    for (QLabel* l : DriverLabel)
        l->hide();
    for (QLabel* l : BackLabel)
        l->hide();
    for (QFrame* f : BevelHor)
        f->hide();
    OKBtn->hide();
    std::array<QLabel*, kSessionLaneCount> names{};
    std::array<QLabel*, kSessionLaneCount> gaps{};
    // pos is the place in the standings, while the label is picked by lane. For example,
    // entries[0] with Lane 3 uses DriverLabel[2] and BackLabel[2], recorded as names[0]. An entry
    // whose lane is outside 1..kSessionLaneCount is skipped and leaves names[pos] null.
    for (size_t pos = 0; pos < entries.size(); ++pos) {
        const TStandingsEntry& e = entries[pos];
        if (e.Lane < 1 || e.Lane > kSessionLaneCount)
            continue;
        QLabel* name = DriverLabel[static_cast<size_t>(e.Lane - 1)];
        QLabel* gap = BackLabel[static_cast<size_t>(e.Lane - 1)];
        names[pos] = name;
        gaps[pos] = gap;
        const QColor colour = DisplayLaneColour(e.Lane, Qt::white);
        SetColours(name, colour, Qt::black);
        SetColours(gap, colour, Qt::black);
        name->setText(QString::fromStdString(e.NameText));
        gap->setText(QString::fromStdString(e.GapText));
        name->setFont(laneFont);
        gap->setFont(backFont);
        // adjustSize makes each label fit its text in its font, so the measured sizes passed to
        // ArrangeStandings match what will be drawn.
        name->adjustSize();
        gap->adjustSize();
        input.Visible[pos] = e.Visible;
        input.NameSize[pos] = TSize{name->width(), name->height()};
        input.GapSize[pos] = TSize{gap->width(), gap->height()};
    }
    PositionRadio->SetItemIndex(KVGlobals().StandingsOrientation == 0 ? 0 : 1);
    const QSize radio = PositionRadio->sizeHint();
    input.RadioSize = TSize{radio.width(), radio.height()};
    input.OkSize = TSize{OKBtn->width(), OKBtn->height()};
    // A window manager cuts a title wider than the window.
    input.MinClientWidth = TitleBarWidth(*this);
    const TStandingsGeometry geometry = ArrangeStandings(input);
    for (size_t pos = 0; pos < entries.size(); ++pos) {
        // A place is shown only if it has a label and ArrangeStandings marked it visible.
        if (!names[pos] || !geometry.Visible[pos])
            continue;
        names[pos]->move(geometry.NamePos[pos].x, geometry.NamePos[pos].y);
        gaps[pos]->move(geometry.GapPos[pos].x, geometry.GapPos[pos].y);
        names[pos]->show();
        gaps[pos]->show();
    }
    // Only as many separators are placed as both the geometry and BevelHor hold; each is at least
    // 2 pixels tall so its sunken line stays visible.
    for (size_t i = 0; i < geometry.Separators.size() && i < BevelHor.size(); ++i) {
        const TRect& r = geometry.Separators[i];
        BevelHor[i]->setGeometry(r.left, r.top, r.Width(), std::max(r.Height(), 2));
        BevelHor[i]->show();
    }
    OKBtn->setVisible(geometry.OkVisible);
    if (geometry.OkVisible)
        OKBtn->setGeometry(geometry.Ok.left, geometry.Ok.top, geometry.Ok.Width(), geometry.Ok.Height());
    PositionRadio->setVisible(geometry.RadioVisible);
    if (geometry.RadioVisible)
        PositionRadio->setGeometry(geometry.Radio.left, geometry.Radio.top, geometry.Radio.Width(),
                                   geometry.Radio.Height());
    // The window is fixed to the computed client size, so the user cannot resize it away from the
    // arrangement.
    setFixedSize(geometry.Client.width, geometry.Client.height);
    SetFilling(false);
}

} // namespace kv
