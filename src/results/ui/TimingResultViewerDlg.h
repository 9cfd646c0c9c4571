#pragma once

#include <QDialog>

#include "results/TimingResultViewer.h"
#include "results/ui/ScopeDialog.h"

class QLabel;
class QPlainTextEdit;

namespace kv {

class TmxFlatButton;
class TmxFlatComboBox;

// The stored sessions of the tracks, one at a time as the text the event
// builds: first, previous, next, last, a track and a date to choose, the
// deletes and the report. The caller makes it, names the track to open
// with SetTrack and shows it modally.
class TTimingResultViewerDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTimingResultViewerDlg(QWidget* parent = nullptr);

    void TranslateCaptions();
    // The track shown when the dialog opens (1-based).
    void SetTrack(int32_t track) { m_openTrack = track; }
    int32_t OpenTrack() const { return m_openTrack; }
    // Opens the track's newest event, then FillFromModel.
    void FormActivate();
    // The track list and the viewer's event.
    void FillFromModel();
    // Every change ends here: the event, the entry label, the buttons.
    void ShowEvent();

    void FirstBtnClick();
    void PrevBtnClick();
    void NextBtnClick();
    void LastBtnClick();
    void TrackComboChange(int row);
    void DateComboChange(int row);
    void DelBtnClick();
    void ReportBtnClick();
    void HelpBtnClick();

    const TTimingResultViewer& Viewer() const { return m_viewer; }

    QPlainTextEdit* Memo1;
    QLabel* TrackLabel;
    TmxFlatComboBox* TrackCombo;
    QLabel* DateLabel;
    TmxFlatComboBox* DateCombo;
    QLabel* NumLabel;
    TmxFlatButton* FirstBtn;
    TmxFlatButton* PrevBtn;
    TmxFlatButton* NextBtn;
    TmxFlatButton* LastBtn;
    TmxFlatButton* DelBtn;
    TmxFlatButton* ReportBtn;
    TmxFlatButton* CloseBtn;
    TmxFlatButton* HelpBtn;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMasterDataEventSource m_source;
    TTimingResultViewer m_viewer;
    int32_t m_openTrack = 1;
};

// Which stored events a delete is for.
class TDeleteEventsDialog : public TScopeDialog {
    Q_OBJECT
public:
    explicit TDeleteEventsDialog(QWidget* parent = nullptr);
    void TranslateCaptions() override;

    TmxFlatButton* DelSelBtn;
    TmxFlatButton* DelTrkBtn;
    TmxFlatButton* DelAllBtn;
};

// Shows the stored results of the track (1-based) modally.
void OpenTimingResultViewer(QWidget& owner, int32_t track);

} // namespace kv
