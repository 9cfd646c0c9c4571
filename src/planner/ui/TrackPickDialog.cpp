/*
 * Lets the user choose one track that has a layout. The constructor builds the list and the OK and
 * Cancel buttons, which close the dialog with their modal results, then fills the list once. The
 * list holds track 2 onward, so row r stands for track r + 2. SelectedTrack returns that number,
 * or 0 with no selection. A change of selection enables or disables OK, and a double click acts as
 * OK.
 */
#include "planner/ui/TrackPickDialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatListBox.h"
#include "core/GMA.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/TabOrder.h"
#include "model/Tracks.h"

namespace kv {

namespace {

constexpr int kListWidth = 280;
constexpr int kListHeight = 300;
// The first track with a layout; track 1 is the Default-Track.
constexpr int32_t kFirstLayoutTrack = 2;

} // namespace

// Uses the program's shared track collection.
TTrackPickDialog::TTrackPickDialog(QWidget* parent) : TTrackPickDialog(Tracks(), parent) {}

TTrackPickDialog::TTrackPickDialog(TTracks& tracks, QWidget* parent) : QDialog(parent), m_tracks(tracks)
{
    setObjectName(QStringLiteral("TrackPickDialog"));
    TrackList = new TmxFlatListBox(this);
    TrackList->setObjectName(QStringLiteral("TrackList"));
    TrackList->setSelectionMode(QAbstractItemView::SingleSelection);
    TrackList->setMinimumSize(kListWidth, kListHeight);
    OKBtn = new TmxFlatButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->SetModalResult(ModalResult::OK);
    CancelBtn = new TmxFlatButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->SetModalResult(ModalResult::Cancel);

    auto* buttons = ButtonRow({OKBtn, CancelBtn}, OKBtn);
    auto* root = new QVBoxLayout(this);
    root->addWidget(TrackList, 1);
    root->addLayout(buttons);

    // Clicking OK here reuses the button's modal result, so a double click closes the dialog the
    // same way as OK.
    ConnectGuarded(TrackList, &QListWidget::itemDoubleClicked, this, [this] { OKBtn->click(); });
    ConnectGuarded(TrackList, &QListWidget::itemSelectionChanged, this, &TTrackPickDialog::UpdateButtons);
    TranslateCaptions();
    FillFromModel();
    SetTabOrderFromLayout(this);
}

void TTrackPickDialog::TranslateCaptions()
{
    setWindowTitle(Msg("Main", "TrackEditor"));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    CancelBtn->setText(Msg("DeleteEventsDlg", "Cancel"));
}

void TTrackPickDialog::FillFromModel()
{
    TrackList->clear();
    // Tracks are numbered from 1 up to Count, and the loop starts at 2 to leave out the
    // Default-Track. With Count 5 the rows show tracks 2 to 5, and with Count 1 the list is empty.
    for (int32_t i = kFirstLayoutTrack; i <= m_tracks.Count(); ++i)
        TrackList->addItem(QString::fromStdString(m_tracks.Items(i).Name));
    // The first row starts selected; an empty list selects nothing, which leaves OK disabled.
    TrackList->setCurrentRow(TrackList->count() > 0 ? 0 : -1);
    UpdateButtons();
}

int32_t TTrackPickDialog::SelectedTrack() const
{
    const QList<QListWidgetItem*> selected = TrackList->selectedItems();
    // Row 0 maps to track 2, row 3 to track 5. No track number is 0, so 0 means nothing is
    // selected.
    return selected.isEmpty() ? 0 : TrackList->row(selected.first()) + kFirstLayoutTrack;
}

void TTrackPickDialog::UpdateButtons()
{
    // OK is enabled only while a track is selected.
    OKBtn->setEnabled(SelectedTrack() != 0);
}

} // namespace kv
