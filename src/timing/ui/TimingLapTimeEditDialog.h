#pragma once

#include <QDialog>

#include <memory>

class QTableView;

namespace kv {

class TLapTimeEditModel;
class TLapTimeWork;
class TTimingSessionData;
class TmxFlatButton;
class TmxFlatCheckBox;

// Corrects the lap times of a session that has just ended: change a lap or
// a start time, delete a lap, reset, report. Works on copies of the active
// lanes' laps, taken once per showing; OK writes them back into the session
// (keeping penalties), Cancel leaves it untouched. The session run makes it,
// shows it modally (RunModal) and frees it.
class TTimingLapTimeEditDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 26050;

    explicit TTimingLapTimeEditDialog(TTimingSessionData& session, QWidget* parent = nullptr);
    ~TTimingLapTimeEditDialog() override;

    void TranslateCaptions();
    // Once per showing: FillFromModel and a width for every lane column.
    void FormActivate();
    // The session's lanes copied afresh into the grid.
    void FillFromModel();
    // OK: the corrected laps back into the session.
    void Store();

    void ResetBtnClick();
    void ReportBtnClick();
    void HelpBtnClick();
    void DontShowCheckClick();

    const TLapTimeWork& Work() const { return *m_work; }
    TLapTimeEditModel& Model() const { return *m_model; }

    QTableView* EditGrid = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* CancelBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;
    TmxFlatButton* ResetBtn = nullptr;
    TmxFlatButton* ReportBtn = nullptr;
    TmxFlatCheckBox* DontShowCheck = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGrid();
    void SizeColumns();
    // Wide enough that every lane column shows without scrolling (within
    // the screen).
    void FitToLanes();
    // Delete: the lap of the current cell goes.
    void DeleteLapAtCurrent();

    TTimingSessionData& m_session;
    std::unique_ptr<TLapTimeWork> m_work;
    std::unique_ptr<TLapTimeEditModel> m_model;
    bool m_prepared = false;
};

} // namespace kv
