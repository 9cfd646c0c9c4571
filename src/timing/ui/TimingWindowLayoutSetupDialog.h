#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "timing/TimingSession.h"
#include "timing/ui/LanePreviewGroup.h"

class QLabel;
class QListWidget;

namespace kv {

class ILayoutPreviewWindow;
class IStandingsPreview;
class TTimingWindowLayout;
struct TTimingWindowLayoutElement;
class TmxFlatButton;
class TmxFlatCheckBox;
class TmxFlatComboBox;
class TmxFlatEdit;
class TmxFlatGroupBox;
class TmxFlatListBox;

// The editor of the timing-window layouts (TimingWindowLayouts): renames,
// copies and deletes layouts, chooses the shown elements and their order,
// and sets fonts, headings, alignment and offsets. Every edit is written to
// the layout at once; there is no cancel. The session window shows the
// current layout as a live preview while the editor is open.
//
//     dlg.SetLayoutIndex(combo->currentIndex() + 1);
//     RunModal(dlg);
//     ... reload the combo with GetNames, select dlg.LayoutIndex() - 1
class TTimingWindowLayoutSetupDialog : public QDialog, public TLanePreviewControls {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 21050;

    // `preview` (may be null: no preview) outlives the dialog;
    // `standingsPreview` makes the standings-font dialog's preview window.
    explicit TTimingWindowLayoutSetupDialog(ILayoutPreviewWindow* preview = nullptr,
                                            std::function<std::unique_ptr<IStandingsPreview>()> standingsPreview = {},
                                            QWidget* parent = nullptr);
    ~TTimingWindowLayoutSetupDialog() override;

    void TranslateCaptions();

    // The current layout, 1-based; set by the caller before showing.
    void SetLayoutIndex(int index);
    int LayoutIndex() const { return m_layoutIndex; }
    TTimingWindowLayout* CurrentLayout();
    // For the session window while it previews: the lanes checked, and the
    // window's new size shown after a resize took it into the layout.
    void RefreshWindowSize();

    // The controls from the current layout.
    void FillFromModel();
    // The layout's and the selected element's entries into the layout; a
    // refused layout name is told and changes nothing.
    void Store();
    void ApplyLayout();
    void ApplyElement();
    void ShowElement();
    void Preview();
    void AutoPreview();

    QLabel* LayoutLabel = nullptr;
    TmxFlatComboBox* LayoutsCombo = nullptr;
    QLabel* NewNameLabel = nullptr;
    TmxFlatEdit* LayoutNameEdit = nullptr;
    QLabel* WindowSizeTitle = nullptr;
    QLabel* WindowSizeLabel = nullptr;
    QLabel* CopyToLabel = nullptr;
    TmxFlatEdit* CopyLayoutNameEdit = nullptr;
    TmxFlatButton* CopyLayoutBtn = nullptr;
    TmxFlatButton* RemoveLayoutBtn = nullptr;
    QLabel* PrefixFontSizeLabel = nullptr;
    TmxFlatEdit* PrefixFontSizeEdit = nullptr;
    QLabel* MaxColsLabel = nullptr;
    TmxFlatComboBox* MaxColsCombo = nullptr;
    QLabel* FontLabel = nullptr;
    TmxFlatComboBox* FontCombo = nullptr;
    TmxFlatCheckBox* UseElementFontCheck = nullptr;
    TmxFlatCheckBox* UseLaneColorsCheck = nullptr;
    TmxFlatListBox* UnusedElementsList = nullptr;
    TmxFlatListBox* UsedElementsList = nullptr;
    TmxFlatButton* AddOneBtn = nullptr;
    TmxFlatButton* AddAllBtn = nullptr;
    TmxFlatButton* RemoveOneBtn = nullptr;
    TmxFlatButton* RemoveAllBtn = nullptr;
    TmxFlatButton* UpBtn = nullptr;
    TmxFlatButton* DownBtn = nullptr;
    TmxFlatGroupBox* PropertiesGroup = nullptr;
    QLabel* FontSizeLabel = nullptr;
    TmxFlatEdit* FontSizeEdit = nullptr;
    QLabel* ElementFontLabel = nullptr;
    TmxFlatComboBox* ElementFontCombo = nullptr;
    TmxFlatCheckBox* UseBoldCheck = nullptr;
    TmxFlatCheckBox* UseItalicCheck = nullptr;
    TmxFlatCheckBox* UseUnderlineCheck = nullptr;
    QLabel* YOffsetLabel = nullptr;
    TmxFlatEdit* MainYOffsetEdit = nullptr;
    TmxFlatButton* AlignLeftBtn = nullptr;
    TmxFlatButton* AlignCentreBtn = nullptr;
    TmxFlatButton* AlignRightBtn = nullptr;
    TmxFlatCheckBox* UsePrefixCheck = nullptr;
    TmxFlatCheckBox* PrefixOnSameLineCheck = nullptr;
    QLabel* PrefixLabel = nullptr;
    TmxFlatEdit* PrefixEdit = nullptr;
    TmxFlatButton* ResBtn = nullptr;
    TmxFlatButton* CloseBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    void ConnectHandlers();
    void FormActivate();
    void CloseBtnClick();
    void FillLayoutsCombo();
    void FillElementLists();
    void UpdateElementFontEnabling();
    void UpdateHeadingEnabling();
    void LayoutsComboChange(int row);
    void CopyLayoutBtnClick();
    void RemoveLayoutBtnClick();
    void MoveElements(const std::function<void(TTimingWindowLayout&)>& move, int selectRow = -1);
    void UpDown(int step);
    void UsedListClick();
    void LaneCheckClick();
    void ResBtnClick();
    // Runs `write` on the current element when there is one, then AutoPreview.
    void WriteElement(const std::function<void(TTimingWindowLayoutElement&)>& write);
    // The edit-change handlers: apply both, then AutoPreview.
    void EditChanged();

    ILayoutPreviewWindow* m_preview;
    std::function<std::unique_ptr<IStandingsPreview>()> m_standingsPreview;
    int m_layoutIndex = 1;
    int m_currentElement = 0;        // kind; 0 = none
    bool m_activated = false;
    bool m_updating = false;
    bool m_previewWasShown = false;
    std::vector<int> m_unusedKinds;  // row of the unused list -> kind
    std::vector<int> m_usedKinds;    // row of the used list -> kind
};

} // namespace kv
