#pragma once

#include <QDialog>

#include <array>

#include "core/MasterDataKind.h"

class QLabel;

namespace kv {

class TmxFlatBevel;
class TmxFlatButton;
class TmxFlatCheckBox;
class TmxFlatComboBox;
class TmxFlatEdit;

// The lanes that Tags 1..8 edit (the lane set-up): each lane's material as
// its 1-based entry index, 0 for none.
class ILaneConfigLanes {
public:
    virtual ~ILaneConfigLanes() = default;
    virtual int Material(int lane, TMasterDataKind kind) const = 0;
    virtual void SetLaneMaterial(int lane, TMasterDataKind kind, int index) = 0;
    // After an Accept: the lanes' hints show the new material.
    virtual void SetupHints() = 0;
};

// What the configuration dialog was opened for, besides a lane of the lane
// set-up: the club-race set-up's selected participant. Positions are the
// 0-based combo positions (entry index - 1), -1 for none.
class ILaneConfigTarget {
public:
    virtual ~ILaneConfigTarget() = default;
    virtual int Position(TMasterDataKind kind) const = 0;
    // Accept: the checked kinds (never the driver for the club race).
    virtual void SetPosition(TMasterDataKind kind, int position) = 0;
};

// Tag of the configuration dialog for the club-race participant.
constexpr int kLaneConfigClubRaceTag = 11;

// The named lane configurations (TTimingLaneConfigs): pick, edit in place,
// save as, rename, delete; Accept copies the checked kinds into the target.
// Long-lived; the opener sets the Tag (1..8 a lane of the lane set-up, 11
// the club-race participant through SetClubRaceTarget) and shows it
// modally (RunModal: Accept 1, Close 2), or with show() in session mode.
class TTimingLaneConfigDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 26030;

    explicit TTimingLaneConfigDialog(QWidget* parent = nullptr);
    ~TTimingLaneConfigDialog() override;

    void SetTag(int tag) { m_tag = tag; }
    int Tag() const { return m_tag; }
    // The lanes Tags 1..8 edit (the lane set-up hands itself).
    void SetLanes(ILaneConfigLanes* lanes) { m_laneSetup = lanes; }
    // The club-race participant edited with Tag 11; the caller keeps it alive
    // while the dialog is open.
    void SetClubRaceTarget(ILaneConfigTarget* target) { m_clubTarget = target; }

    void TranslateCaptions();  // SetTexts
    // Prepares the form once per opening: FillFromModel.
    void FormActivate();
    // The rows in use, the lists, the configurations, and the target's
    // values (no configuration chosen).
    void FillFromModel();
    // Accept: the checked kinds' choices into the target.
    void Store();

    // Called by the lane set-up around its own session mode.
    void EnterSessionMode();
    void LeaveSessionMode();
    bool SessionMode() const { return m_sessionMode; }

    // The current configuration: 0 none (the target's values), else 1..Count.
    int CurrentConfig() const { return m_current; }

    // What the user does.
    void ConfigComboChange(int position);
    void AddClick();            // "Save as"
    void ChangeNameBtnClick();
    void RemoveClick();         // "Delete"
    void FastLapsBtnClick();
    void OKBtnClick();          // "Accept"
    void CloseBtnClick();
    void HelpBtnClick();

    QLabel* Label(TMasterDataKind kind) const { return m_labels[Index(kind)]; }
    TmxFlatComboBox* Combo(TMasterDataKind kind) const { return m_combos[Index(kind)]; }
    TmxFlatCheckBox* UseCheck(TMasterDataKind kind) const { return m_checks[Index(kind)]; }

    TmxFlatBevel* Bevel1 = nullptr;
    QLabel* ConfigLitLabel = nullptr;
    TmxFlatComboBox* ConfigCombo = nullptr;
    QLabel* NameLitLabel = nullptr;
    TmxFlatEdit* Nameedit = nullptr;
    TmxFlatButton* ChangeNameBtn = nullptr;
    TmxFlatButton* Add = nullptr;
    TmxFlatButton* Remove = nullptr;
    TmxFlatButton* FastLapsBtn = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* CloseBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    static size_t Index(TMasterDataKind kind) { return static_cast<size_t>(kind); }
    void PlaceRows();
    void FillConfigCombo();
    void ShowValues();
    void UpdateButtons();
    void UpdateEnabled();
    void ComboChange(TMasterDataKind kind, int position);
    void UseCheckClick(TMasterDataKind kind);
    int TargetPosition(TMasterDataKind kind) const;
    void Finish(int modalResult);

    std::array<QLabel*, kMasterDataKindCount> m_labels{};
    std::array<TmxFlatComboBox*, kMasterDataKindCount> m_combos{};
    std::array<TmxFlatCheckBox*, kMasterDataKindCount> m_checks{};
    ILaneConfigLanes* m_laneSetup = nullptr;
    ILaneConfigTarget* m_clubTarget = nullptr;
    int m_tag = 1;
    int m_current = 0;
    bool m_prepared = false;
    bool m_sessionMode = false;
};

} // namespace kv
