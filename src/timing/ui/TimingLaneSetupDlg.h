#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/MasterDataKind.h"
#include "timing/SessionServices.h"
#include "timing/SessionSetup.h"
#include "timing/ui/TimingLaneConfigDialog.h"

class QLabel;
class QToolButton;

namespace kv {

class TmxFlatBevel;
class TmxFlatButton;
class TmxFlatCheckBox;
class TmxFlatComboBox;

// Who drives on which lane with what material. Long-lived: made once at
// start-up, handed by the wiring to what shows it, and shown either modally before a
// session (RunModal; OK 1 starts, Cancel 2 does not) or, during a practice,
// without a modal loop in session mode. It never writes the session data;
// the caller reads LaneSetups() after OK.
class TTimingLaneSetupDlg : public QDialog, public ILaneConfigLanes {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 26010;
    static constexpr int kLanes = 8;

    // The configuration dialog that the lanes' edit buttons open.
    explicit TTimingLaneSetupDlg(TTimingLaneConfigDialog& configDialog, QWidget* parent = nullptr);
    ~TTimingLaneSetupDlg() override;
    // The configuration dialog its lanes' edit buttons open.
    TTimingLaneConfigDialog& ConfigDialog() const { return m_configDialog; }

    void SetMode(TLaneSetupMode mode);
    TLaneSetupMode Mode() const { return m_mode; }

    // Prepares the dialog (columns, grid, titles; unless ClubRaceHeat or
    // ClubRaceSetup, the stored selections). Runs once per showing; a caller
    // that fills the lanes without showing the form may call it directly.
    void FormActivate();
    // The stored selections into the lanes (what FormActivate does unless
    // ClubRaceHeat or ClubRaceSetup).
    void FillFromModel();
    // OK: the selections stored; in session mode the distance driven so far
    // is booked to the material the changed lanes held.
    void Store();
    void TranslateCaptions();  // SetTexts

    // The stored selections: the display texts last chosen (program-wide).
    void StoreLaneSelections();
    void RestoreLaneSelections();

    // Lane 1..8; indices are 1-based master-data entries in kind order.
    void SetLaneMaterials(int lane, const TMaterialSet& indices);
    void SetLaneMaterial(int lane, TMasterDataKind kind, int index) override;
    void SetLaneEnabled(int lane, bool enabled);
    void SetLaneVisible(int lane, bool visible);
    // One kind's caption and combo of a lane (the club-race equipment
    // set-up shows only some kinds in custom-kinds mode).
    void SetKindVisible(int lane, TMasterDataKind kind, bool visible);
    void SetValidCheckVisible(int lane, bool visible);
    // Checks every lane whose valid check is visible.
    void CheckVisibleLanes();
    // Lay out the kinds made visible with SetKindVisible rather than the
    // kinds in use (club-race equipment).
    void SetCustomKinds(bool on);
    // ClubRaceSetup and ClubRaceEquipment: lanes the club race does not use
    // take no place.
    void SetClubRaceLanesInUse(const std::array<bool, kLanes>& inUse);

    void ApplyLaneConfig(int lane, int config);
    void SwapLanes(int a, int b);
    void SwapLaneItem(TMasterDataKind kind, int a, int b);
    void SetupHints() override;

    // What the caller reads: each lane's valid check and its eight combo
    // positions + 1 (0 when a list is empty).
    bool LaneValid(int lane) const;
    void SetLaneValid(int lane, bool valid);
    int Material(int lane, TMasterDataKind kind) const override;
    std::array<TSessionLaneSetup, kLanes> LaneSetups() const;
    TLaneMaterials LaneMaterials() const;

    // Session mode (practice under way): valid checks disabled, the
    // configuration dialog in its session mode, shown with show(). Leaving
    // it (OK, Close, Cancel, or the session window's own call) emits
    // SessionModeLeft with the modal result (OK 1, Cancel 2).
    void EnterSessionMode();
    void LeaveSessionMode(int modalResult = 2);
    bool SessionMode() const { return m_sessionMode; }

    // The buttons; OK, Close and Cancel act as the user's clicks.
    void OKBtnClick();
    void CloseBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    void EditBtnClick(int lane);

    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* CancelBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;
    TmxFlatButton* CloseBtn = nullptr;
    QLabel* NumColsLitLabel = nullptr;
    TmxFlatComboBox* NumColsCombo = nullptr;
    QToolButton* UpBtn = nullptr;
    QToolButton* DownBtn = nullptr;

    // The run-time controls of lane n at [n - 1].
    struct TLaneBlock {
        TmxFlatBevel* Frame = nullptr;
        TmxFlatBevel* Line = nullptr;
        TmxFlatCheckBox* ValidCheck = nullptr;
        QLabel* Title = nullptr;
        std::array<QLabel*, kMasterDataKindCount> Captions{};
        std::array<TmxFlatComboBox*, kMasterDataKindCount> Combos{};
        TmxFlatComboBox* ConfigCombo = nullptr;
        QToolButton* EditBtn = nullptr;
    };
    const TLaneBlock& Block(int lane) const;
    int FirstVisibleRow() const { return m_firstRow; }

signals:
    void SessionModeLeft(int modalResult);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void reject() override;

private:
    void BuildLane(int lane);
    bool KindLaidOut(size_t kind) const;
    TmxFlatComboBox* ComboOf(int lane, TMasterDataKind kind) const;
    // Drag and drop of a lane title (kind -1) or a material combo.
    bool DragSourceAt(QObject* o, int& lane, int& kind) const;
    bool DropAllowed(int fromLane, int kind, int toLane) const;
    void Drop(QObject* source, const QPoint& globalPos);
    void ArrangeLanes();
    void NumColsComboChange(int position);
    void RefillConfigCombos();
    void UpdateOKBtn();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Finish(int modalResult);

    TTimingLaneConfigDialog& m_configDialog;
    std::array<TLaneBlock, kLanes> m_lanes{};
    TLaneSetupMode m_mode = TLaneSetupMode::Practice;
    bool m_sessionMode = false;
    bool m_customKinds = false;
    bool m_prepared = false;
    int m_firstRow = 1;
    std::array<bool, kLanes> m_clubLanesInUse{};
    std::array<bool, kLanes> m_laneShown{};
    std::array<bool, kLanes> m_checkShown{};
    std::array<std::array<bool, kMasterDataKindCount>, kLanes> m_kindShown{};
    QPoint m_dragStart;
    QObject* m_dragSource = nullptr;
    bool m_dragging = false;
};

} // namespace kv
