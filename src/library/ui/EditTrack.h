#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace kv {

struct TLayoutMeasure;

class TLayoutImage;
class TmxFlatButton;
class TmxFlatCheckBox;
class TmxFlatCheckListBox;
class TmxFlatComboBox;
class TmxFlatEdit;
class TmxFlatGroupBox;
class TmxFlatListBox;
class TTEStyles;
class TTracks;
class TTrackSystems;
struct TTrackFilter;

// The track manager: the stored tracks (never the Default-Track) filtered,
// added, renamed and deleted, their remark and category, a preview, the
// report, the part matrix and the track libraries. It lives for the whole
// run; the main window shows it modally and then opens the track whose
// index it leaves in Tag() (0: none).
class TEditTrack final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 22020;
    static constexpr int kCollapsedWidth = 388;
    static constexpr int kExpandedWidth = 575;

    explicit TEditTrack(QWidget* parent = nullptr);
    TEditTrack(TTracks& tracks, TTrackSystems& catalogue, TTEStyles& styles, QWidget* parent);

    void TranslateCaptions();
    // What every activation does: the list and the system list afresh,
    // nothing selected, Tag 0.
    void FillFromModel();
    int32_t Tag() const { return m_tag; }
    // The track of a list row (0-based); 0 outside.
    int32_t TrackOfRow(int row) const;
    bool Expanded() const { return m_expanded; }

    // Where the import's file comes from (a file dialog unless replaced).
    std::function<std::string(QWidget& owner)> OpenLibraryFile;
    // The part matrix: returns the track chosen there (0: none).
    std::function<int32_t(QWidget& owner)> ShowPartMatrix;
    // Opens a track in the layout editor after the part matrix chose it.
    std::function<void(int32_t track)> OpenTrackInEditor;

    // ---- handlers
    void TrackListClick();
    void AddTrackBtnClick();
    void RenameBtnClick();
    void RemoveBtnClicked();
    void EditBtnClick();
    void RemarkEditChange();
    void CategoriesComboChange();
    void EditCatBtnClick();
    void ExpandBtnClick();
    void FilterOnOffCheckClick();
    void PartMatrixBtnClick();
    void ReportBtnClick();
    void LoadTrackLibBtnClick();
    void SaveOneTrackBtnClick();

    TmxFlatListBox* TrackList = nullptr;
    TmxFlatCheckListBox* TrackSystemsList = nullptr;
    QLabel* TracksLabel = nullptr;
    QLabel* TrackSystemsLabel = nullptr;
    TmxFlatGroupBox* AddTrackGroup = nullptr;
    TmxFlatEdit* AddTrackNameEdit = nullptr;
    TmxFlatButton* AddTrackBtn = nullptr;
    TmxFlatButton* RenameBtn = nullptr;
    TmxFlatButton* EditBtn = nullptr;
    TmxFlatButton* RemoveBtn = nullptr;
    TmxFlatButton* CloseBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;
    TmxFlatButton* ReportBtn = nullptr;
    TmxFlatButton* PartMatrixBtn = nullptr;
    TmxFlatButton* ExpandBtn = nullptr;
    TmxFlatGroupBox* TrackLibGroup = nullptr;
    TmxFlatButton* LoadTrackLibBtn = nullptr;
    TmxFlatButton* SaveOneTrackBtn = nullptr;
    TmxFlatGroupBox* RemarkGroup = nullptr;
    TmxFlatEdit* RemarkEdit = nullptr;
    TmxFlatGroupBox* CategoryGroup = nullptr;
    TmxFlatComboBox* CategoriesCombo = nullptr;
    TmxFlatButton* EditCatBtn = nullptr;
    TmxFlatGroupBox* SpaceGroup = nullptr;
    QLabel* SpaceLabel = nullptr;
    QLabel* LengthLabel = nullptr;
    TLayoutImage* PreviewImage = nullptr;
    TmxFlatGroupBox* FilterGroup = nullptr;
    TmxFlatCheckBox* FilterOnOffCheck = nullptr;
    TmxFlatCheckBox* FilterNumLanesCheck = nullptr;
    TmxFlatComboBox* FilterNumLanesCombo = nullptr;
    TmxFlatCheckBox* FilterTrackSystemCheck = nullptr;
    TmxFlatComboBox* FilterTrackSystemCombo = nullptr;
    TmxFlatCheckBox* FilterSpaceCheck = nullptr;
    TmxFlatEdit* FilterSpaceWidthEdit = nullptr;
    QLabel* FilterSpaceXLabel = nullptr;
    TmxFlatEdit* FilterSpaceHeightEdit = nullptr;
    TmxFlatCheckBox* FilterCatCheck = nullptr;
    TmxFlatComboBox* FilterCatCombo = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void BuildControls();
    void BuildLayout();
    void Connect();
    void RefillList();
    void FillCategoryCombos();
    void EnableTrackControls(bool on);
    void EnableFilterControls();
    void UpdateAddButton();
    void MarkCheckedSystemsUsed();
    // Draws a measured copy of the track's layout; returns that measure.
    TLayoutMeasure DrawPreview(int32_t track);
    TTrackFilter CurrentFilter() const;
    int32_t SelectedTrack() const;
    // Whether a track other than `except` has exactly that name.

    TTracks& m_tracks;
    TTrackSystems& m_catalogue;
    TTEStyles& m_styles;
    std::vector<int32_t> m_rowTracks;
    int32_t m_tag = 0;
    bool m_expanded = false;
};

} // namespace kv
