#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "library/TrackSystemEditor.h"

class QCheckBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace kv {

class TDatFile;
class TmxFlatButton;
class TmxFlatCheckBox;
class TmxFlatComboBox;
class TmxFlatEdit;
class TmxFlatListBox;
class TmxFlatRadioGroup;
class TTrackSystem;

// The catalogue of track systems, edited page by page: the systems, then
// (with the expanded view) one page per section or border kind, the curb
// ends and the starter sets. Every button changes the catalogue at once;
// Close only ends the dialog, and the data file is saved by the program.
class TManageTrackSystemsDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 23010;

    // `folder` is the program folder: track-system files are exchanged in
    // its "KTS" folder; the wizard saves `dataFile`.
    TManageTrackSystemsDialog(std::string folder, TDatFile& dataFile, QWidget* parent = nullptr);

    void TranslateCaptions();
    // The system combo refilled and the current system's fields shown.
    void FillSystemCombo();
    // After the catalogue changed behind the editor (the track-system
    // wizard): the system at the current index, or the last one, becomes
    // current, and the system combo is refilled.
    void TakeSystemsAfresh();

    // Where the import looks for the file: given the folder and the filter,
    // the chosen file, or "" for Cancel. The file dialog unless a test sets it.
    using TFileChooser = std::function<QString(const QString& folder, const QString& filter)>;
    void SetFileChooser(TFileChooser chooser) { m_chooseFile = std::move(chooser); }

    TTrackSystem* CurrentSystem() const;
    int CurrentSystemIndex() const { return m_systemIndex; }

    // One page of section or border kinds, built from its row of the table.
    struct TKindPageControls {
        const TKindPage* Page = nullptr;
        QWidget* Tab = nullptr;
        TmxFlatComboBox* Combo = nullptr;
        QLabel* RadiusLabel = nullptr;
        TmxFlatComboBox* RadiusCombo = nullptr;
        QLabel* NameLabel = nullptr;
        TmxFlatEdit* NameEdit = nullptr;
        std::vector<QLabel*> Labels;   // one per value edit (none for a radio group)
        std::vector<QWidget*> Edits;   // edit, drop-down list or radio group, in table order
        TmxFlatCheckBox* UseTrackSystemNameCheck = nullptr;
        TmxFlatButton* AddBtn = nullptr;
        TmxFlatButton* UpdateBtn = nullptr;
        TmxFlatButton* DeleteBtn = nullptr;
        TmxFlatButton* DisplayBtn = nullptr;
    };

    QTabWidget* PageControl1 = nullptr;
    // The pages are reached through this list (one row per page, hidden
    // with its page): eighteen tabs would not fit in a row.
    TmxFlatListBox* PageList = nullptr;
    QWidget* TrackSystemTab = nullptr;
    QLabel* TSysLabel = nullptr;
    TmxFlatComboBox* TSysCombo = nullptr;
    QLabel* TSysNameLabel = nullptr;
    TmxFlatEdit* TSysEdit = nullptr;
    QLabel* TrackWidthLabel = nullptr;
    TmxFlatEdit* TrackWidthEdit = nullptr;
    QLabel* TSysSlotDistLabel = nullptr;
    TmxFlatEdit* TSysSlotDistEdit = nullptr;
    QLabel* TSysCurbWidthLabel = nullptr;
    TmxFlatEdit* TSysCurbWidthEdit = nullptr;
    QLabel* TSysDiameterLabel = nullptr;
    TmxFlatEdit* TSysDiameterEdit = nullptr;
    QLabel* TSysBankedDegLabel = nullptr;
    TmxFlatEdit* TSysBankedDegEdit = nullptr;
    QLabel* TSysScaleLabel = nullptr;
    TmxFlatEdit* TSysScaleEdit = nullptr;
    TmxFlatButton* TSysAddBtn = nullptr;
    TmxFlatButton* TSysUpdateBtn = nullptr;
    TmxFlatButton* TSysDeleteBtn = nullptr;
    TmxFlatButton* TSysImportBtn = nullptr;
    TmxFlatButton* TSysExportBtn = nullptr;
    TmxFlatButton* TSysReportBtn = nullptr;
    TmxFlatButton* SectionAvailabilityBtn = nullptr;
    TmxFlatButton* WizardBtn = nullptr;

    std::vector<TKindPageControls> KindPages;

    QWidget* CurbsEndsTab = nullptr;
    TmxFlatRadioGroup* CurbsEndTypeRadio = nullptr;
    TmxFlatCheckBox* CurbEndUseCheck = nullptr;
    QLabel* CurbEndLeftStartNameLabel = nullptr;
    TmxFlatEdit* CurbEndLeftStartNameEdit = nullptr;
    QLabel* CurbEndRightStartNameLabel = nullptr;
    TmxFlatEdit* CurbEndRightStartNameEdit = nullptr;
    QLabel* CurbEndLengthStartLabel = nullptr;
    TmxFlatEdit* CurbEndLengthStartEdit = nullptr;
    QLabel* CurbEndLengthMainLabel = nullptr;
    TmxFlatEdit* CurbEndLengthMainEdit = nullptr;
    TmxFlatCheckBox* CurbsEndsUseTrackSystemNameCheck = nullptr;
    TmxFlatButton* CurbsEndsUpdateBtn = nullptr;
    TmxFlatButton* CurbsEndDisplayLeftBtn = nullptr;
    TmxFlatButton* CurbsEndDisplayRightBtn = nullptr;

    QWidget* PacksTab = nullptr;
    TmxFlatComboBox* PacksCombo = nullptr;
    QLabel* PacksNameLabel = nullptr;
    TmxFlatEdit* PacksNameEdit = nullptr;
    QLabel* PacksCostLabel = nullptr;
    TmxFlatEdit* PacksCostEdit = nullptr;
    TmxFlatCheckBox* PacksBasicPackCheck = nullptr;
    QLabel* PacksAllSectionsLabel = nullptr;
    TmxFlatListBox* PacksAllSectionsList = nullptr;
    QLabel* PacksAllCurbsLabel = nullptr;
    TmxFlatListBox* PacksAllCurbsList = nullptr;
    TmxFlatListBox* CurrentPackList = nullptr;
    TmxFlatButton* PacksAddSectionBtn = nullptr;
    TmxFlatButton* PacksAddCurbBtn = nullptr;
    TmxFlatButton* PacksRemoveOneBtn = nullptr;
    TmxFlatButton* PacksRemoveAllBtn = nullptr;
    TmxFlatButton* PacksAddBtn = nullptr;
    TmxFlatButton* PacksUpdateBtn = nullptr;
    TmxFlatButton* PacksDeleteBtn = nullptr;

    TmxFlatCheckBox* ExpandedViewCheck = nullptr;
    TmxFlatButton* HelpBtn = nullptr;
    TmxFlatButton* CloseBtn = nullptr;

private:
    void BuildSystemPage();
    void BuildKindPage(const TKindPage& page);
    void BuildCurbEndPage();
    void BuildPackPage();
    void ConnectKindPage(TKindPageControls& c);

    void ShowSystemFields();
    TSystemFieldTexts SystemFieldsTyped() const;
    void TSysComboChange();
    void TSysAddBtnClick();
    void TSysUpdateBtnClick();
    void TSysDeleteBtnClick();
    void TSysImportBtnClick();
    void TSysExportBtnClick();
    void TSysReportBtnClick();
    void WizardBtnClick();
    void ExpandedViewCheckClick();
    void PageControl1Change(int page);
    void SetPageVisible(int page, bool visible);
    void FitPageList();

    // The kind-page family.
    TKindPageControls* PageOf(const QWidget* tab);
    int CurrentListIndex(const TKindPageControls& c) const;
    TPieceKind* CurrentKind(const TKindPageControls& c) const;
    void FillKindPage(TKindPageControls& c);
    void ShowKind(TKindPageControls& c);
    void FillPreferredCurves(TKindPageControls& c);
    std::vector<std::string> KindValueTexts(const TKindPageControls& c) const;
    void KindComboChange(TKindPageControls& c);
    void RadiusComboChange(TKindPageControls& c);
    void KindAddBtnClick(TKindPageControls& c);
    void KindUpdateBtnClick(TKindPageControls& c);
    void KindDeleteBtnClick(TKindPageControls& c);
    void ShowStyleDialog(uint8_t kindId, bool curb);

    void ShowCurbEnds();
    TTrackSystemEditor::TCurbEndTexts CurbEndsTyped() const;
    void CurbEndUseCheckClick();
    void CurbsEndsUpdateBtnClick();

    TTrackPack* CurrentPack() const;
    void FillPacks();
    void ShowPack();
    void UpdatePackButtons();
    int SelectedContentLine() const;
    void PacksAddBtnClick();
    void PacksUpdateBtnClick();
    void PacksDeleteBtnClick();
    void PacksAddKindClick(bool curb);
    void PacksRemoveClick(bool all);

    std::string m_folder;
    TDatFile& m_dataFile;
    TTrackSystemEditor m_editor;
    TFileChooser m_chooseFile;
    int m_systemIndex = 0;
    int m_kindIndex = 0;
    int m_radiusClass = 1;
    int m_packNumber = 1;
};

} // namespace kv
