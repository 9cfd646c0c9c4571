/*
 * Two picture-export dialogs built on one base. TJpgOptionsDialog makes the size, aspect, quality
 * and progressive controls and the button row. Each derived constructor calls BuildControls, then
 * TranslateCaptions, then FillFromModel. The size lives in m_width and m_height: the edits and the
 * aspect choice rewrite it, and ShowSize writes it back to the edits. The quality slider and edit
 * mirror each other. done() stores the settings into KVGlobals on every close.
 * TSaveTrackLibBatchDialog adds a folder tree over a QFileSystemModel, switches for pictures and
 * an index file, and a separator choice. Its size checks apply only when pictures are saved.
 */
#include "planner/ui/ExportTrackJPGDlg.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/FlatButton.h"
#include "controls/FlatEdit.h"
#include "controls/FlatRadioGroup.h"
#include "controls/Win1252Input.h"
#include "core/GMA.h"
#include "core/JpegFile.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/QtFileNames.h"
#include "core/ui/WindowPlacement.h"
#include "planner/ui/PlannerForms.h"
#include "shell/ProgramFolder.h"

namespace kv {

namespace {

// The message group for most captions of both dialogs.
constexpr const char* kGroup = "SaveTrackLibBatchDialog";
constexpr const char* kIndexFileName = "index.txt";
// TranslateCaptions puts a "free" item first, so these ratios are items 1 to 7. The item index is
// what HeightForWidth, WidthForHeight and ApplyAspectRatio receive.
constexpr const char* kRatioTexts[] = {"1:1", "2:1", "3:2", "4:3", "3:4", "2:3", "1:2"};
constexpr int kRatioColumns = 2;
constexpr int kSizeEditChars = 6;
constexpr int kQualityEditChars = 4;
constexpr int kFolderTreeWidth = 320;
constexpr int kFolderTreeHeight = 200;
constexpr int kNoHelpContext = 0;

} // namespace

// ---- shared picture controls ----------------------------------------------------------------

TJpgOptionsDialog::TJpgOptionsDialog(int helpContext, QWidget* parent)
    : QDialog(parent, PlannerDialogFlags()), m_helpContext(helpContext)
{
}

// `between` goes after the quality group and before the buttons. The edits get m_width and
// m_height before any handler is connected, so these setText calls do not start size handling.
// SetFixedSize makes the window follow the layout's size.
void TJpgOptionsDialog::BuildControls(QVBoxLayout* root, QWidget* between)
{
    ImgSizeGroup = Named(new QGroupBox(this), "ImgSizeGroup");
    ImgSizeEditWidth = NumberEdit(ImgSizeGroup, "ImgSizeEditWidth", kSizeEditChars);
    ImgSizeTimesLabel = Named(new QLabel(QStringLiteral("x"), ImgSizeGroup), "ImgSizeTimesLabel");
    ImgSizeEditHeight = NumberEdit(ImgSizeGroup, "ImgSizeEditHeight", kSizeEditChars);
    // Each edit is pinned at the minimum width that NumberEdit gave it for its character count.
    for (TmxFlatEdit* e : {ImgSizeEditWidth, ImgSizeEditHeight})
        e->setFixedWidth(e->minimumWidth());
    auto* size = new QHBoxLayout(ImgSizeGroup);
    size->addWidget(ImgSizeEditWidth);
    size->addWidget(ImgSizeTimesLabel);
    size->addWidget(ImgSizeEditHeight);
    size->addStretch(1);

    AspectRadio = Named(new TmxFlatRadioGroup(this), "AspectRadio");
    AspectRadio->SetColumns(kRatioColumns);

    ImgQualityGroup = Named(new QGroupBox(this), "ImgQualityGroup");
    ImgQualityLowLabel = Named(new QLabel(ImgQualityGroup), "ImgQualityLowLabel");
    ImgQualityBar = Named(new QSlider(Qt::Horizontal, ImgQualityGroup), "ImgQualityBar");
    ImgQualityBar->setRange(kMinJpegQuality, kMaxJpegQuality);
    ImgQualityBar->setValue(kDefaultImageQuality);
    ImgQualityHighLabel = Named(new QLabel(ImgQualityGroup), "ImgQualityHighLabel");
    ImgQualityEdit = NumberEdit(ImgQualityGroup, "ImgQualityEdit", kQualityEditChars);
    ImgQualityEdit->setFixedWidth(ImgQualityEdit->minimumWidth());
    ImgQualityEdit->setText(QString::number(kDefaultImageQuality));
    ProgEncodingCheck = Named(new QCheckBox(ImgQualityGroup), "ProgEncodingCheck");
    auto* quality = new QGridLayout(ImgQualityGroup);
    quality->addWidget(ImgQualityLowLabel, 0, 0);
    quality->addWidget(ImgQualityBar, 0, 1);
    quality->addWidget(ImgQualityHighLabel, 0, 2);
    quality->addWidget(ImgQualityEdit, 0, 3);
    quality->addWidget(ProgEncodingCheck, 1, 0, 1, 4);
    quality->setColumnStretch(1, 1);

    OKBtn = Named(new TmxFlatButton(this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = Named(new TmxFlatButton(this), "CancelBtn");
    // Cancel closes through its modal result. OK goes through OKBtnClick, which can keep the
    // dialog open.
    CancelBtn->SetModalResult(ModalResult::Cancel);
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");

    root->addWidget(ImgSizeGroup);
    root->addWidget(AspectRadio);
    root->addWidget(ImgQualityGroup);
    if (between)
        root->addWidget(between);
    root->addLayout(ButtonRow({OKBtn, CancelBtn, HelpBtn}, OKBtn));
    root->setSizeConstraint(QLayout::SetFixedSize);

    ImgSizeEditWidth->setText(QString::number(m_width));
    ImgSizeEditHeight->setText(QString::number(m_height));
    ConnectGuarded(ImgSizeEditWidth, &QLineEdit::textChanged, this, [this] { ImgSizeEditWidthChange(); });
    ConnectGuarded(ImgSizeEditHeight, &QLineEdit::textChanged, this, [this] { ImgSizeEditHeightChange(); });
    ConnectGuarded(AspectRadio, &TmxFlatRadioGroup::userChanged, this, [this] { AspectRadioClick(); });
    ConnectGuarded(ImgQualityBar, &QSlider::valueChanged, this, [this] { ImgQualityBarChange(); });
    ConnectGuarded(ImgQualityEdit, &QLineEdit::textChanged, this, [this] { ImgQualityEditChange(); });
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [this] { Help().ShowHelp(m_helpContext); });
}

void TJpgOptionsDialog::TranslateCaptions()
{
    ImgSizeGroup->setTitle(Msg(kGroup, "ImageSize"));
    AspectRadio->setTitle(Msg(kGroup, "AspectRatio"));
    // TranslateCaptions can run again. SetItems replaces the items, so the choice is saved first
    // and put back; with nothing chosen yet, max() picks "free".
    const int chosen = std::max(AspectRadio->ItemIndex(), 0);
    QStringList ratios{Msg(kGroup, "free")};
    for (const char* r : kRatioTexts)
        ratios << QString::fromLatin1(r);
    AspectRadio->SetItems(ratios);
    AspectRadio->SetItemIndex(chosen);
    ImgQualityGroup->setTitle(Msg(kGroup, "ImageQuality"));
    ImgQualityLowLabel->setText(Msg(kGroup, "low"));
    ImgQualityHighLabel->setText(Msg(kGroup, "high"));
    ProgEncodingCheck->setText(Msg(kGroup, "ProgressiveEncoding"));
    // These captions come from other dialogs' message groups.
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    CancelBtn->setText(Msg("DeleteEventsDlg", "Cancel"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
}

void TJpgOptionsDialog::FillFromModel()
{
    ProgEncodingCheck->setChecked(KVGlobals().JPGProgressiveEncoding);
}

void TJpgOptionsDialog::Store()
{
    KVGlobals().JPGProgressiveEncoding = ProgEncodingCheck->isChecked();
}

void TJpgOptionsDialog::done(int result)
{
    // The settings are kept however the dialog closes.
    Store();
    QDialog::done(result);
}

TJpgOptions TJpgOptionsDialog::Options() const
{
    // The size is the last value kept in m_width and m_height, not the edits read afresh. The
    // quality comes from the slider.
    return {m_width, m_height, ImgQualityBar->value(), ProgEncodingCheck->isChecked()};
}

void TJpgOptionsDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows the program asks for re-read the sizes, not spontaneous ones from the window
    // system.
    if (!e->spontaneous())
        GuardedCall([this] { FormActivate(); });
}

void TJpgOptionsDialog::FormActivate()
{
    // Text that cannot be read gives the default side.
    m_width = ReadImageSide(ImgSizeEditWidth->text().toStdString(), kDefaultImageWidth);
    m_height = ReadImageSide(ImgSizeEditHeight->text().toStdString(), kDefaultImageHeight);
}

void TJpgOptionsDialog::ShowSize()
{
    // The flag is saved and restored rather than cleared, so nested calls leave it as they found
    // it. While it is set, the edit handlers ignore the textChanged signals these setText calls
    // raise, and one side's change does not start the other's.
    const bool was = m_sizeChanging;
    m_sizeChanging = true;
    ImgSizeEditWidth->setText(QString::number(m_width));
    ImgSizeEditHeight->setText(QString::number(m_height));
    m_sizeChanging = was;
}

void TJpgOptionsDialog::ImgSizeEditWidthChange()
{
    if (m_sizeChanging)
        return;
    m_width = ReadImageSide(ImgSizeEditWidth->text().toStdString(), kDefaultImageWidth);
    // The other side is worked out from the chosen ratio, then both edits are rewritten with the
    // kept values.
    m_height = HeightForWidth(AspectRadio->ItemIndex(), m_width, m_height);
    ShowSize();
}

void TJpgOptionsDialog::ImgSizeEditHeightChange()
{
    if (m_sizeChanging)
        return;
    m_height = ReadImageSide(ImgSizeEditHeight->text().toStdString(), kDefaultImageHeight);
    m_width = WidthForHeight(AspectRadio->ItemIndex(), m_height, m_width);
    ShowSize();
}

void TJpgOptionsDialog::AspectRadioClick()
{
    // Reached only from the user's click (userChanged), so no guard flag is needed. Both sides are
    // fitted to the new ratio.
    ApplyAspectRatio(AspectRadio->ItemIndex(), m_width, m_height);
    ShowSize();
}

void TJpgOptionsDialog::ImgQualityBarChange()
{
    if (m_qualityChanging)
        return;
    m_qualityChanging = true;
    // The flag stops ImgQualityEditChange from writing the value back to the bar.
    ImgQualityEdit->setText(QString::number(ImgQualityBar->value()));
    m_qualityChanging = false;
}

void TJpgOptionsDialog::ImgQualityEditChange()
{
    if (m_qualityChanging)
        return;
    bool ok = false;
    const int v = ImgQualityEdit->text().toInt(&ok);
    // Text that is not a number, or is outside the bar's range, leaves the bar alone until the
    // edit holds a valid value.
    if (!ok || v < ImgQualityBar->minimum() || v > ImgQualityBar->maximum())
        return;
    m_qualityChanging = true;
    ImgQualityBar->setValue(v);
    m_qualityChanging = false;
}

void TJpgOptionsDialog::OKBtnClick()
{
    // Reading with -1 as the default marks text that cannot be read at all.
    const bool unreadable = ReadImageSide(ImgSizeEditWidth->text().toStdString(), -1) < 0 ||
                            ReadImageSide(ImgSizeEditHeight->text().toStdString(), -1) < 0;
    // After the warning the sizes are reset to the defaults and the click goes on, so unless the
    // next check refuses, the dialog closes with the default size.
    if (SizeInUse() && (unreadable || ImageSizeTooSmall(m_width, m_height))) {
        ShowMessage(GMA().GetMessage(kGroup, "ImageSizeTooSmall"), TMsgDlgType::Warning, MsgButtons::OK);
        m_width = kDefaultImageWidth;
        m_height = kDefaultImageHeight;
        ShowSize();
    }
    if (SizeInUse() && (m_width > kMaxImageSide || m_height > kMaxImageSide)) {
        // Refused here, so that the dialog stays open with all that was typed.
        ShowMessage(GMA().GetMessage("Main", "MaxSize"), TMsgDlgType::Error, MsgButtons::OK);
        // The width is checked first, so when both sides are too large the width edit gets the
        // focus.
        TmxFlatEdit* side = m_width > kMaxImageSide ? ImgSizeEditWidth : ImgSizeEditHeight;
        side->setFocus();
        side->selectAll();
        return;
    }
    // The derived dialog's last adjustments before closing with OK.
    CheckOwnControls();
    done(ModalResult::OK);
}

// ---- the single export ----------------------------------------------------------------------

TExportTrackJPGDlg::TExportTrackJPGDlg(QWidget* parent) : TJpgOptionsDialog(kNoHelpContext, parent)
{
    // Built in the same order as every derived dialog: controls, then captions, then stored
    // settings.
    setObjectName(QStringLiteral("ExportTrackJPGDlg"));
    BuildControls(new QVBoxLayout(this), nullptr);
    TranslateCaptions();
    FillFromModel();
}

void TExportTrackJPGDlg::TranslateCaptions()
{
    setWindowTitle(Msg("Main", "ExportTrackJPG"));
    TJpgOptionsDialog::TranslateCaptions();
}

// ---- the batch export's options -------------------------------------------------------------

TSaveTrackLibBatchDialog::TSaveTrackLibBatchDialog(const std::string& folder, QWidget* parent)
    : TJpgOptionsDialog(kHelpContext, parent)
{
    setObjectName(QStringLiteral("SaveTrackLibBatchDialog"));
    auto* root = new QVBoxLayout(this);
    FolderLabel = Named(new QLabel(this), "FolderLabel");
    // Only folders are listed, without "." and "..". Setting the root path starts the model
    // reading the file system from its root.
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folders->setRootPath(QDir::rootPath());
    DirectoryOutline1 = Named(new QTreeView(this), "DirectoryOutline1");
    DirectoryOutline1->setModel(m_folders);
    // Only the name column stays; the model's further columns are hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        DirectoryOutline1->hideColumn(column);
    DirectoryOutline1->header()->hide();
    DirectoryOutline1->setFixedSize(kFolderTreeWidth, kFolderTreeHeight);
    FolderLabel->setBuddy(DirectoryOutline1);
    // The folders are read in the background, and each one read, sorted or
    // added to moves the rows below it: the chosen folder is brought into
    // sight again as the folders on its path come in, once they have settled.
    m_keepInSight = new QTimer(this);
    // A single-shot timer with interval 0 runs once the event loop is free. Starting it again
    // while pending only restarts it, so a burst of model signals ends in one scroll.
    m_keepInSight->setSingleShot(true);
    m_keepInSight->setInterval(0);
    connect(m_keepInSight, &QTimer::timeout, this, [this] {
        GuardedCall([this] {
            const QModelIndex current = DirectoryOutline1->currentIndex();
            // Scrolls only while the selection is still the start folder, so once the user picks
            // another folder the tree stops jumping back.
            if (current.isValid() && m_folders->filePath(current) == m_startFolder)
                DirectoryOutline1->scrollTo(current, QAbstractItemView::PositionAtCenter);
        });
    });
    // A path is on the start folder's path when it is that folder or a prefix ending in '/'. The
    // added slash keeps "/home/a" from matching "/home/ab"; the root "/" already ends in one.
    const auto onPath = [this](const QString& path) {
        return m_startFolder == path ||
               m_startFolder.startsWith(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'));
    };
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, [this, onPath](const QString& path) {
        if (onPath(path))
            m_keepInSight->start();
    });
    connect(m_folders, &QAbstractItemModel::rowsInserted, this, [this, onPath](const QModelIndex& parent) {
        // Rows added at the top level, with no valid parent, always count.
        if (!parent.isValid() || onPath(m_folders->filePath(parent)))
            m_keepInSight->start();
    });
    // Sorting moves rows anywhere, so a layout change always restarts the timer.
    connect(m_folders, &QAbstractItemModel::layoutChanged, m_keepInSight, qOverload<>(&QTimer::start));
    root->addWidget(FolderLabel);
    root->addWidget(DirectoryOutline1);
    SaveJPGsCheck = Named(new QCheckBox(this), "SaveJPGsCheck");
    root->addWidget(SaveJPGsCheck);

    IndexGroup = Named(new QGroupBox(this), "IndexGroup");
    IndexFileCheck = Named(new QCheckBox(IndexGroup), "IndexFileCheck");
    IndexFileNameLabel = Named(new QLabel(IndexGroup), "IndexFileNameLabel");
    IndexFileNameEdit = Named(new TmxFlatEdit(IndexGroup), "IndexFileNameEdit");
    LetInputBeAnyText(IndexFileNameEdit);
    IndexFileNameEdit->setText(QString::fromLatin1(kIndexFileName));
    IndexFileNameLabel->setBuddy(IndexFileNameEdit);
    SeparatorRadio = Named(new TmxFlatRadioGroup(IndexGroup), "SeparatorRadio");
    SeparatorRadio->SetColumns(3);
    auto* index = new QGridLayout(IndexGroup);
    index->addWidget(IndexFileCheck, 0, 0, 1, 2);
    index->addWidget(IndexFileNameLabel, 1, 0);
    index->addWidget(IndexFileNameEdit, 1, 1);
    index->addWidget(SeparatorRadio, 2, 0, 1, 2);
    index->setColumnStretch(1, 1);
    // The index group and the track-system check go on one margin-free widget, which BuildControls
    // places between the quality group and the buttons.
    auto* lower = new QWidget(this);
    IndexGroup->setParent(lower);
    IncludeTrackSystemCheck = Named(new QCheckBox(lower), "IncludeTrackSystemCheck");
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(IndexGroup);
    lowerLayout->addWidget(IncludeTrackSystemCheck);

    // The controls must exist before their captions are set. FillFromModel runs after the check
    // boxes are connected and sets their enabled states itself. SetFolder comes last, once the
    // model and tree are ready.
    BuildControls(root, lower);
    TranslateCaptions();
    ConnectGuarded(SaveJPGsCheck, &QCheckBox::toggled, this, [this] { SaveJPGsCheckClick(); });
    ConnectGuarded(IndexFileCheck, &QCheckBox::toggled, this, [this] { IndexFileCheckClick(); });
    FillFromModel();
    SetFolder(folder);
}

void TSaveTrackLibBatchDialog::TranslateCaptions()
{
    setWindowTitle(Msg("Main", "BatchSaveTrackLibs"));
    FolderLabel->setText(Msg(kGroup, "Folder"));
    SaveJPGsCheck->setText(Msg(kGroup, "ImageFiles"));
    IndexGroup->setTitle(Msg(kGroup, "IndexFile"));
    IndexFileCheck->setText(Msg(kGroup, "IndexFile"));
    IndexFileNameLabel->setText(Msg("GenericReportDlg", "Filename"));
    SeparatorRadio->setTitle(Msg(kGroup, "Separator"));
    // The choice is saved before SetItems replaces the items, and put back after.
    const int chosen = SeparatorRadio->ItemIndex();
    SeparatorRadio->SetItems({Msg(kGroup, "Tabulator"), Msg(kGroup, "Semicolon"), Msg(kGroup, "Space")});
    SeparatorRadio->SetItemIndex(chosen);
    IncludeTrackSystemCheck->setText(Msg("EditTrackDlg", "IncludeTrackSystem"));
    TJpgOptionsDialog::TranslateCaptions();
    // The layout fixes the window's size: the title's width goes in as a strut.
    if (auto* root = qobject_cast<QBoxLayout*>(layout()))
        root->addStrut(TitleBarWidth(*this));
}

void TSaveTrackLibBatchDialog::SetFolder(const std::string& folder)
{
    // The folder is kept exactly as given, so that Folder() can return it unchanged while the
    // selection stays on it.
    m_startBytes = folder;
    const QString shown = QtStartFolder(folder);
    // An empty Qt folder name gives an invalid index, and so no current folder in the tree.
    const QModelIndex index = shown.isEmpty() ? QModelIndex() : m_folders->index(shown);
    m_startFolder = m_folders->filePath(index);
    DirectoryOutline1->setCurrentIndex(index);
    DirectoryOutline1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

std::string TSaveTrackLibBatchDialog::Folder() const
{
    const QModelIndex current = DirectoryOutline1->currentIndex();
    // No selection, or the start folder still selected, returns the string first given. Only
    // another folder is converted back from its Qt name.
    if (!current.isValid() || m_folders->filePath(current) == m_startFolder)
        return m_startBytes;
    return FileNameFromQt(m_folders->filePath(current));
}

bool TSaveTrackLibBatchDialog::SaveJpgs() const
{
    return SaveJPGsCheck->isChecked();
}

QString TSaveTrackLibBatchDialog::IndexFileName() const
{
    return IndexFileCheck->isChecked() ? IndexFileNameEdit->text() : QString();
}

TSaveTrackLibBatchDialog::TSeparator TSaveTrackLibBatchDialog::Separator() const
{
    // Clamps the radio's index, -1 when nothing is chosen, into 0..Space before the cast.
    return static_cast<TSeparator>(std::clamp(SeparatorRadio->ItemIndex(), 0, static_cast<int>(Space)));
}

char TSaveTrackLibBatchDialog::SeparatorChar() const
{
    switch (Separator()) {
    case Semicolon: return ';';
    case Space: return ' ';
    // Tabulator and any other value give a tab.
    default: return '\t';
    }
}

bool TSaveTrackLibBatchDialog::IncludeTrackSystem() const
{
    return IncludeTrackSystemCheck->isChecked();
}

bool TSaveTrackLibBatchDialog::SizeInUse() const
{
    // The size checks in OKBtnClick apply only when picture files are to be saved.
    return SaveJPGsCheck->isChecked();
}

void TSaveTrackLibBatchDialog::CheckOwnControls()
{
    // An index file with an empty name gets the default name rather than being refused.
    if (IndexFileCheck->isChecked() && IndexFileNameEdit->text().isEmpty())
        IndexFileNameEdit->setText(QString::fromLatin1(kIndexFileName));
}

void TSaveTrackLibBatchDialog::SaveJPGsCheckClick()
{
    const bool on = SaveJPGsCheck->isChecked();
    // The picture controls are enabled only while pictures are to be saved.
    for (QWidget* w : std::initializer_list<QWidget*>{ImgSizeGroup, ImgSizeEditWidth, ImgSizeEditHeight, AspectRadio,
                                                      ImgQualityGroup, ImgQualityBar, ImgQualityEdit,
                                                      ProgEncodingCheck})
        w->setEnabled(on);
}

void TSaveTrackLibBatchDialog::IndexFileCheckClick()
{
    const bool on = IndexFileCheck->isChecked();
    IndexFileNameLabel->setEnabled(on);
    IndexFileNameEdit->setEnabled(on);
    SeparatorRadio->setEnabled(on);
}

void TSaveTrackLibBatchDialog::FillFromModel()
{
    TJpgOptionsDialog::FillFromModel();
    const TKVGlobals& g = KVGlobals();
    {
        // The blockers keep setChecked from firing the toggle handlers. Those handlers are called
        // once below, so the enabled states are right even when a box's state did not change and
        // no toggle would fire.
        const QSignalBlocker quietPictures(SaveJPGsCheck);
        const QSignalBlocker quietIndex(IndexFileCheck);
        SaveJPGsCheck->setChecked(g.BatchSaveJPGs);
        IndexFileCheck->setChecked(g.BatchIndexFile);
    }
    // A stored separator past the last choice is shown as Space.
    SeparatorRadio->SetItemIndex(std::min<int>(g.BatchIndexSeparator, Space));
    SaveJPGsCheckClick();
    IndexFileCheckClick();
}

void TSaveTrackLibBatchDialog::Store()
{
    TKVGlobals& g = KVGlobals();
    g.BatchSaveJPGs = SaveJPGsCheck->isChecked();
    TJpgOptionsDialog::Store();
    g.BatchIndexFile = IndexFileCheck->isChecked();
    // The clamped choice is stored as one byte, the form FillFromModel reads back.
    g.BatchIndexSeparator = static_cast<uint8_t>(Separator());
}

} // namespace kv
