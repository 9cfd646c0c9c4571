#pragma once

#include <QDialog>

#include <cstdint>

namespace kv {

class TmxFlatButton;
class TmxFlatListBox;
class TTracks;

// Picks the track to open in the layout editor: the tracks with a layout
// (2 and up) by name. It stands in for the track manager until that exists.
class TTrackPickDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TTrackPickDialog(QWidget* parent = nullptr);
    TTrackPickDialog(TTracks& tracks, QWidget* parent);

    void FillFromModel();
    void TranslateCaptions();
    // The chosen track's index in the list; 0 for none.
    int32_t SelectedTrack() const;

    TmxFlatListBox* TrackList = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* CancelBtn = nullptr;

private:
    void UpdateButtons();

    TTracks& m_tracks;
};

} // namespace kv
