#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QToolButton;

namespace kv {

class TLayoutEditor;
class TmxFlatButton;
class TmxFlatRadioGroup;
class TProedData;
class TProedDatas;
class TTrackSystems;

// The section palette: twelve prototype slots beside the layout editor.
// In "use" mode a click on a slot updates or inserts its piece kind with
// its turn and borders through the editor's own commands, as one undo
// step; in "edit" mode a slot is filled from the list, the direction and
// border boxes or the editor's current piece. A tool window that lives
// for the whole run.
class TProEdDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 24120;
    static constexpr int kGlyphSize = 28;

    TProEdDialog(TLayoutEditor& editor, QWidget* parent = nullptr);
    TProEdDialog(TLayoutEditor& editor, TProedDatas& prototypes, QWidget* parent = nullptr);

    // Every caption; the four choices back to use, insert, stay and equal.
    void SetTexts();
    // The piece list copied from the editor's, the slots shown.
    void FillSections();
    int CurrentSlot() const { return m_current; }
    void ApplyStayOnTop(bool on);

    TmxFlatRadioGroup* ProtoUseGroup = nullptr;
    QComboBox* ProEdSectionsCombo = nullptr;
    TmxFlatRadioGroup* DirGroup = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* ProEdCLCheck = nullptr;
    QCheckBox* ProEdCRCheck = nullptr;
    QCheckBox* ProEdSameCheck = nullptr;
    TmxFlatButton* GetPrototypeBtn = nullptr;
    TmxFlatButton* CloseBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;
    TmxFlatRadioGroup* UseGroup = nullptr;
    TmxFlatRadioGroup* ChangeGroup = nullptr;
    std::array<QToolButton*, 12> SpeedButton{};
    QCheckBox* StayOnTopCheck = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    const TTrackSystems& Catalogue() const;
    bool EditMode() const;
    TProedData& Slot() const;
    void UpdateControls();
    void UpdatePrototypeButtons();
    void UpdatePrototypeButton(int n);
    void DrawPrototypeGlyph(int n, bool frame);
    void PrototypeButtonClick(int n);
    void ProEdSectionsComboChange();
    void StoreDirectionChoice();
    void BorderBoxClicked(QCheckBox* box);
    void StoreBorderChoice();
    void GetPrototypeBtnClick();

    TLayoutEditor& m_editor;
    TProedDatas& m_slots;
    int m_current = 1;
    bool m_settingTexts = false;
    bool m_settingBorders = false;
};

} // namespace kv
