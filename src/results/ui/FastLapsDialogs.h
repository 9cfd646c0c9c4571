#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "results/FastLapColumnChooser.h"
#include "results/FastLapsView.h"
#include "results/ui/ScopeDialog.h"

class QLabel;

namespace kv {

class TmxFlatButton;
class TmxFlatComboBox;
class TmxFlatListBox;

// The columns of the fast-lap list: the program's column sequence edited
// in place, button by button. Close (OK) tells the viewer to rebuild.
class TFastLapsConfigDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFastLapsConfigDialog(QWidget* parent = nullptr);
    ~TFastLapsConfigDialog() override;

    void TranslateCaptions();
    // Both lists from the sequence, keeping the selected rows where they can.
    void Refresh();

    void AddOneBtnClick();
    void AddAllBtnClick();
    void RemoveOneBtnClick();
    void RemoveAllBtnClick();
    void UpBtnClick();
    void DownBtnClick();

    QLabel* AvailableLabel;
    QLabel* UsedLabel;
    TmxFlatListBox* AvailableColumnsList;
    TmxFlatListBox* UsedColumnsList;
    TmxFlatButton* AddOneBtn;
    TmxFlatButton* AddAllBtn;
    TmxFlatButton* RemoveOneBtn;
    TmxFlatButton* RemoveAllBtn;
    TmxFlatButton* UpBtn;
    TmxFlatButton* DownBtn;
    TmxFlatButton* CloseBtn;
    TmxFlatButton* HelpBtn;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void SelectRows(int available, int used);

    std::unique_ptr<TFastLapColumnChooser> m_chooser;
};

// New driver, material or lane for fast laps, and which records get them.
// The viewer fills the combos (an empty row 0 that leaves the value, then
// the entries) and reads their rows after the dialog closed with a scope.
class TFastLapsChangeDialog : public TScopeDialog {
    Q_OBJECT
public:
    explicit TFastLapsChangeDialog(QWidget* parent = nullptr);

    void TranslateCaptions() override;
    // Each combo's rows from its table and its preset row.
    void Fill(const TFastLapChange& presets);
    TFastLapChange Chosen() const;
    TmxFlatComboBox* Combo(TFastLapChangeKind kind) const { return m_combos[static_cast<size_t>(kind)]; }
    QLabel* Label(TFastLapChangeKind kind) const { return m_labels[static_cast<size_t>(kind)]; }

    TmxFlatButton* ChangeSelBtn;
    TmxFlatButton* ChangeListBtn;
    TmxFlatButton* ChangeTrkBtn;
    TmxFlatButton* ChangeAllBtn;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Only the kinds in use are offered; the driver and the lane always.
    void ShowUsedKinds();

    std::array<TmxFlatComboBox*, kFastLapChangeKinds> m_combos{};
    std::array<QLabel*, kFastLapChangeKinds> m_labels{};
};

// Which fast laps a delete is for.
class TDeleteFastLapsDialog : public TScopeDialog {
    Q_OBJECT
public:
    explicit TDeleteFastLapsDialog(QWidget* parent = nullptr);
    void TranslateCaptions() override;

    TmxFlatButton* DelSelBtn;
    TmxFlatButton* DelListBtn;
    TmxFlatButton* DelTrkBtn;
    TmxFlatButton* DelAllBtn;
};

} // namespace kv
