#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>

#include "planner/JpgExport.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;
class QTimer;
class QTreeView;
class QFileSystemModel;
class QVBoxLayout;

namespace kv {

class TmxFlatButton;
class TmxFlatEdit;
class TmxFlatRadioGroup;

// What the JPG export dialog and the batch-export options share: the
// picture's width and height (kept to the chosen aspect ratio as either is
// typed), the quality and the progressive-encoding setting, OK, Cancel and
// Help. OK replaces a size of 10 pixels or fewer, or one that does not read,
// by 400 x 200 after "ImageSizeTooSmall"; a side above kMaxImageSide is
// refused with "MaxSize" and the dialog stays open as it was typed.
class TJpgOptionsDialog : public QDialog {
    Q_OBJECT
public:
    TJpgOptionsDialog(int helpContext, QWidget* parent);

    // Width, height and quality as the dialog holds them; the progressive
    // setting as checked.
    TJpgOptions Options() const;

    virtual void TranslateCaptions();
    // The program-wide settings the dialog shows.
    virtual void FillFromModel();
    // Those settings from the controls; done when the dialog closes.
    virtual void Store();
    void OKBtnClick();

    QGroupBox* ImgSizeGroup = nullptr;
    TmxFlatEdit* ImgSizeEditWidth = nullptr;
    QLabel* ImgSizeTimesLabel = nullptr;
    TmxFlatEdit* ImgSizeEditHeight = nullptr;
    TmxFlatRadioGroup* AspectRadio = nullptr;
    QGroupBox* ImgQualityGroup = nullptr;
    QLabel* ImgQualityLowLabel = nullptr;
    QSlider* ImgQualityBar = nullptr;
    QLabel* ImgQualityHighLabel = nullptr;
    TmxFlatEdit* ImgQualityEdit = nullptr;
    QCheckBox* ProgEncodingCheck = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* CancelBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

protected:
    // The picture controls and the buttons, in `root`, with `between` put
    // after the picture controls.
    void BuildControls(QVBoxLayout* root, QWidget* between);
    // Whether the size takes part (the batch export can leave pictures out).
    virtual bool SizeInUse() const { return true; }
    // The dialog's own checks after the size's, before it closes with OK.
    virtual void CheckOwnControls() {}
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    void FormActivate();
    void ImgSizeEditWidthChange();
    void ImgSizeEditHeightChange();
    void AspectRadioClick();
    void ImgQualityBarChange();
    void ImgQualityEditChange();
    void ShowSize();

    int m_helpContext;
    int32_t m_width = kDefaultImageWidth;
    int32_t m_height = kDefaultImageHeight;
    // Set while a handler rewrites the edits, so that the other side's
    // handler does not answer the rewrite.
    bool m_sizeChanging = false;
    bool m_qualityChanging = false;
};

// "Save As JPG...": the picture the layout editor writes of the edited track.
class TExportTrackJPGDlg final : public TJpgOptionsDialog {
    Q_OBJECT
public:
    explicit TExportTrackJPGDlg(QWidget* parent = nullptr);
    void TranslateCaptions() override;
};

// The options of the batch export of track libraries: target folder,
// whether pictures are written (size, quality, progressive), the index
// file with its name and separator, and whether track systems go along.
// The four program-wide settings (pictures, progressive, index file,
// separator) are stored when the dialog closes.
class TSaveTrackLibBatchDialog final : public TJpgOptionsDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 22060;
    // The index file's separator choices, as stored.
    enum TSeparator : uint8_t { Tabulator = 0, Semicolon = 1, Space = 2 };

    // The folder outline opens on `folder` (the program folder).
    explicit TSaveTrackLibBatchDialog(const std::string& folder, QWidget* parent = nullptr);
    void TranslateCaptions() override;
    void FillFromModel() override;
    void Store() override;

    // The folder chosen in the outline, by its bytes: the program folder
    // while it is the one selected, or while Qt can't show it (its name is
    // no UTF-8) and no other was picked.
    std::string Folder() const;
    bool SaveJpgs() const;
    // The index file's name; "" when no index file is written.
    QString IndexFileName() const;
    TSeparator Separator() const;
    // The separator character of the choice.
    char SeparatorChar() const;
    bool IncludeTrackSystem() const;

    QLabel* FolderLabel = nullptr;
    QTreeView* DirectoryOutline1 = nullptr;
    QCheckBox* SaveJPGsCheck = nullptr;
    QGroupBox* IndexGroup = nullptr;
    QCheckBox* IndexFileCheck = nullptr;
    QLabel* IndexFileNameLabel = nullptr;
    TmxFlatEdit* IndexFileNameEdit = nullptr;
    TmxFlatRadioGroup* SeparatorRadio = nullptr;
    QCheckBox* IncludeTrackSystemCheck = nullptr;

protected:
    bool SizeInUse() const override;
    void CheckOwnControls() override;

private:
    void SaveJPGsCheckClick();
    void IndexFileCheckClick();
    // The folder the outline starts on and selects.
    void SetFolder(const std::string& folder);

    QFileSystemModel* m_folders = nullptr;
    std::string m_startBytes;  // the folder the outline was set to
    QString m_startFolder;     // that folder in the outline (none where Qt can't name it)
    QTimer* m_keepInSight = nullptr;
};

} // namespace kv
