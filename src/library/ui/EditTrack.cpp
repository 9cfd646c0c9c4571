/*
 * Implements the track manager dialog, which lists the stored tracks, filters them, adds, renames
 * and deletes them, and edits their remark and category. m_rowTracks maps each list row to a track
 * index, and 0 means "no track" throughout. Selecting a row runs TrackListClick, which draws the
 * preview, sets the system checks and fills the edit fields. Remark and category edits are written
 * straight to the selected track. Every filter change rebuilds the list through RefillList, which
 * clears the selection. showEvent refills everything on each showing, and Tag() holds the track
 * the caller should open, set by EditBtnClick and cleared by Close.
 */
#include "library/ui/EditTrack.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatListBox.h"
#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GenericReportDialog.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/TabOrder.h"
#include "library/TrackFilter.h"
#include "library/TrackLibrary.h"
#include "library/TrackNames.h"
#include "library/TrackReport.h"
#include "library/ui/TrackLibraryCommands.h"
#include "masterdata/MasterData.h"
#include "masterdata/ui/CategoriesDialogs.h"
#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "planner/LaneLengths.h"
#include "planner/LayoutDrawing.h"
#include "planner/ui/LayoutImage.h"
#include "planner/ui/PartMatrixDlg.h"

namespace kv {

namespace {

constexpr int kListHeight = 150;
constexpr int kPreviewHeight = 120;
constexpr int kSpaceEditWidth = 60;

QString WithEllipsis(const char* group, const char* key)
{
    return MsgEllipsis(group, key);
}

void ShowError(const char* group, const char* key)
{
    ShowMessage(GMA().GetMessage(group, key), TMsgDlgType::Error, MsgButtons::OK);
}

} // namespace

// Delegates with the objects returned by Tracks(), TrackSystems() and TEStyles(). The dialog keeps
// references to them, so they must outlive it.
TEditTrack::TEditTrack(QWidget* parent) : TEditTrack(Tracks(), TrackSystems(), TEStyles(), parent) {}

TEditTrack::TEditTrack(TTracks& tracks, TTrackSystems& catalogue, TTEStyles& styles, QWidget* parent)
    : QDialog(parent), m_tracks(tracks), m_catalogue(catalogue), m_styles(styles)
{
    setObjectName(QStringLiteral("EditTrack"));
    // The widgets must exist before the layout, the connections and the captions use them, because
    // every widget pointer starts as nullptr.
    BuildControls();
    BuildLayout();
    Connect();
    TranslateCaptions();
    // The space defaults are set only here. FillFromModel leaves them alone, so a size typed by
    // the user survives reopening the dialog.
    FilterSpaceWidthEdit->setText(QText(FilterSpaceText(kDefaultFilterSpaceWidth)));
    FilterSpaceHeightEdit->setText(QText(FilterSpaceText(kDefaultFilterSpaceHeight)));
    // The filter starts hidden to match m_expanded being false, and ExpandBtnClick toggles it.
    FilterGroup->hide();
    // FilterOnOffCheck starts unchecked, so this disables the filter's criteria controls.
    EnableFilterControls();
    // Runs after BuildLayout, so the tab order can follow the finished layout.
    SetTabOrderFromLayout(this);
    // This is the default part-matrix hook, which runs the dialog modally and returns its Tag.
    // PartMatrixBtnClick treats a value of 0 or less as no choice.
    ShowPartMatrix = [this](QWidget& owner) {
        TPartMatrixDialog dialog(m_tracks, m_catalogue, &owner);
        RunModal(dialog);
        return dialog.Tag();
    };
    // This is the default file picker. A cancelled dialog gives an empty string, which
    // LoadTrackLibBtnClick treats as nothing to import.
    OpenLibraryFile = [](QWidget& owner) {
        return StdText(QFileDialog::getOpenFileName(&owner, QString(), QString(), TrackLibraryFileFilter()));
    };
}

void TEditTrack::BuildControls()
{
    TracksLabel = Named(new QLabel(this), "TracksLabel");
    TrackList = Named(new TmxFlatListBox(this), "TrackList");
    TrackList->setSelectionMode(QAbstractItemView::SingleSelection);
    TrackList->setMinimumHeight(kListHeight);
    TrackSystemsLabel = Named(new QLabel(this), "TrackSystemsLabel");
    TrackSystemsList = Named(new TmxFlatCheckListBox(this), "TrackSystemsList");
    TrackSystemsList->setMinimumHeight(kListHeight);

    AddTrackGroup = Named(new TmxFlatGroupBox(this), "AddTrackGroup");
    AddTrackNameEdit = Named(new TmxFlatEdit(AddTrackGroup), "AddTrackNameEdit");
    AddTrackNameEdit->setMaxLength(static_cast<int>(kTrackNameCapacity));
    AddTrackBtn = Named(new TmxFlatButton(AddTrackGroup), "AddTrackBtn");
    RenameBtn = Named(new TmxFlatButton(AddTrackGroup), "RenameBtn");

    RemarkGroup = Named(new TmxFlatGroupBox(this), "RemarkGroup");
    RemarkEdit = Named(new TmxFlatEdit(RemarkGroup), "RemarkEdit");
    RemarkEdit->setMaxLength(static_cast<int>(kTrackRemarkCapacity));
    CategoryGroup = Named(new TmxFlatGroupBox(this), "CategoryGroup");
    CategoriesCombo = Named(new TmxFlatComboBox(CategoryGroup), "CategoriesCombo");
    EditCatBtn = Named(new TmxFlatButton(CategoryGroup), "EditCatBtn");
    EditCatBtn->setText(QStringLiteral("..."));
    SpaceGroup = Named(new TmxFlatGroupBox(this), "SpaceGroup");
    SpaceLabel = Named(new QLabel(SpaceGroup), "SpaceLabel");
    LengthLabel = Named(new QLabel(SpaceGroup), "LengthLabel");
    PreviewImage = Named(new TLayoutImage(this), "PreviewImage");
    PreviewImage->setMinimumHeight(kPreviewHeight);
    PreviewImage->hide();

    TrackLibGroup = Named(new TmxFlatGroupBox(this), "TrackLibGroup");
    LoadTrackLibBtn = Named(new TmxFlatButton(TrackLibGroup), "LoadTrackLibBtn");
    SaveOneTrackBtn = Named(new TmxFlatButton(TrackLibGroup), "SaveOneTrackBtn");

    EditBtn = Named(new TmxFlatButton(this), "EditBtn");
    // As the default button, EditBtn is pressed by Enter, which opens the selected track.
    EditBtn->setDefault(true);
    RemoveBtn = Named(new TmxFlatButton(this), "RemoveBtn");
    ReportBtn = Named(new TmxFlatButton(this), "ReportBtn");
    PartMatrixBtn = Named(new TmxFlatButton(this), "PartMatrixBtn");
    ExpandBtn = Named(new TmxFlatButton(this), "ExpandBtn");
    CloseBtn = Named(new TmxFlatButton(this), "CloseBtn");
    // Besides this modal result, the click handler for CloseBtn also resets m_tag to 0.
    CloseBtn->SetModalResult(ModalResult::Cancel);
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");

    FilterGroup = Named(new TmxFlatGroupBox(this), "FilterGroup");
    FilterOnOffCheck = Named(new TmxFlatCheckBox(FilterGroup), "FilterOnOffCheck");
    FilterNumLanesCheck = Named(new TmxFlatCheckBox(FilterGroup), "FilterNumLanesCheck");
    FilterNumLanesCombo = Named(new TmxFlatComboBox(FilterGroup), "FilterNumLanesCombo");
    // CurrentFilter passes the combo's index, 0 to 3, as LanesIndex, not the lane count shown.
    for (const char* lanes : {"2", "4", "6", "8"})
        FilterNumLanesCombo->addItem(QString::fromLatin1(lanes));
    FilterTrackSystemCheck = Named(new TmxFlatCheckBox(FilterGroup), "FilterTrackSystemCheck");
    FilterTrackSystemCombo = Named(new TmxFlatComboBox(FilterGroup), "FilterTrackSystemCombo");
    FilterSpaceCheck = Named(new TmxFlatCheckBox(FilterGroup), "FilterSpaceCheck");
    FilterSpaceWidthEdit = Named(new TmxFlatEdit(FilterGroup), "FilterSpaceWidthEdit");
    FilterSpaceWidthEdit->setFixedWidth(kSpaceEditWidth);
    FilterSpaceXLabel = Named(new QLabel(QStringLiteral("x"), FilterGroup), "FilterSpaceXLabel");
    FilterSpaceHeightEdit = Named(new TmxFlatEdit(FilterGroup), "FilterSpaceHeightEdit");
    FilterSpaceHeightEdit->setFixedWidth(kSpaceEditWidth);
    FilterCatCheck = Named(new TmxFlatCheckBox(FilterGroup), "FilterCatCheck");
    FilterCatCombo = Named(new TmxFlatComboBox(FilterGroup), "FilterCatCombo");
}

void TEditTrack::BuildLayout()
{
    auto* add = new QGridLayout(AddTrackGroup);
    add->addWidget(AddTrackNameEdit, 0, 0, 1, 2);
    add->addWidget(AddTrackBtn, 1, 0);
    add->addWidget(RenameBtn, 1, 1);
    auto* remark = new QVBoxLayout(RemarkGroup);
    remark->addWidget(RemarkEdit);
    auto* category = new QHBoxLayout(CategoryGroup);
    category->addWidget(CategoriesCombo, 1);
    category->addWidget(EditCatBtn);
    auto* space = new QVBoxLayout(SpaceGroup);
    space->addWidget(SpaceLabel);
    space->addWidget(LengthLabel);
    auto* library = new QHBoxLayout(TrackLibGroup);
    library->addWidget(LoadTrackLibBtn);
    library->addWidget(SaveOneTrackBtn);

    // The grid has two columns: the tracks on the left and the systems on the right, with their
    // group boxes below each.
    auto* lists = new QGridLayout;
    lists->addWidget(TracksLabel, 0, 0);
    lists->addWidget(TrackList, 1, 0);
    lists->addWidget(TrackSystemsLabel, 0, 1);
    lists->addWidget(TrackSystemsList, 1, 1);
    lists->addWidget(AddTrackGroup, 2, 0);
    lists->addWidget(TrackLibGroup, 2, 1);
    lists->addWidget(RemarkGroup, 3, 0);
    lists->addWidget(CategoryGroup, 3, 1);
    lists->addWidget(SpaceGroup, 4, 0);
    lists->addWidget(PreviewImage, 4, 1);

    auto* buttons = new QGridLayout;
    // The seven buttons fill rows of four, with row i / 4 and column i % 4. For example, CloseBtn
    // (i = 5) lands in row 1, column 1.
    QWidget* const order[] = {EditBtn, RemoveBtn, ReportBtn, PartMatrixBtn, ExpandBtn, CloseBtn, HelpBtn};
    for (int i = 0; i < static_cast<int>(std::size(order)); ++i)
        buttons->addWidget(order[i], i / 4, i % 4);

    auto* left = new QVBoxLayout;
    // Stretch 1 gives any extra height to the lists rather than the buttons.
    left->addLayout(lists, 1);
    left->addLayout(buttons);

    auto* filter = new QGridLayout(FilterGroup);
    filter->addWidget(FilterOnOffCheck, 0, 0, 1, 2);
    filter->addWidget(FilterNumLanesCheck, 1, 0);
    filter->addWidget(FilterNumLanesCombo, 1, 1);
    filter->addWidget(FilterTrackSystemCheck, 2, 0);
    filter->addWidget(FilterTrackSystemCombo, 2, 1);
    filter->addWidget(FilterSpaceCheck, 3, 0);
    auto* room = new QHBoxLayout;
    room->addWidget(FilterSpaceWidthEdit);
    room->addWidget(FilterSpaceXLabel);
    room->addWidget(FilterSpaceHeightEdit);
    room->addStretch(1);
    filter->addLayout(room, 3, 1);
    filter->addWidget(FilterCatCheck, 4, 0);
    filter->addWidget(FilterCatCombo, 4, 1);
    // The empty row 5 takes the spare height, keeping the filter rows packed at the top.
    filter->setRowStretch(5, 1);

    auto* root = new QHBoxLayout(this);
    root->addLayout(left, 1);
    root->addWidget(FilterGroup);
}

void TEditTrack::Connect()
{
    // Selection changes drive the track display, and a double-click does what the Edit button
    // does.
    ConnectGuarded(TrackList, &QListWidget::itemSelectionChanged, this, &TEditTrack::TrackListClick);
    ConnectGuarded(TrackList, &QListWidget::itemDoubleClicked, this, &TEditTrack::EditBtnClick);
    // Add needs both a name and at least one checked system, so changes to either one re-evaluate
    // it.
    ConnectGuarded(AddTrackNameEdit, &QLineEdit::textChanged, this, &TEditTrack::UpdateAddButton);
    ConnectGuarded(TrackSystemsList, &TmxFlatCheckListBox::CheckClicked, this, &TEditTrack::UpdateAddButton);
    ConnectGuarded(AddTrackBtn, &QPushButton::clicked, this, &TEditTrack::AddTrackBtnClick);
    ConnectGuarded(RenameBtn, &QPushButton::clicked, this, &TEditTrack::RenameBtnClick);
    ConnectGuarded(RemoveBtn, &QPushButton::clicked, this, &TEditTrack::RemoveBtnClicked);
    ConnectGuarded(EditBtn, &QPushButton::clicked, this, &TEditTrack::EditBtnClick);
    // Close clears the tag so that the caller opens no track.
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, [this] { m_tag = 0; });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
    // textEdited fires only for user edits, not for setText. The remark TrackListClick loads is
    // therefore not written back.
    ConnectGuarded(RemarkEdit, &QLineEdit::textEdited, this, &TEditTrack::RemarkEditChange);
    // activated fires only on a user's choice, not on setCurrentIndex, so filling or resetting the
    // combo never changes a track.
    ConnectGuarded(CategoriesCombo, &QComboBox::activated, this, &TEditTrack::CategoriesComboChange);
    ConnectGuarded(EditCatBtn, &QPushButton::clicked, this, &TEditTrack::EditCatBtnClick);
    ConnectGuarded(ExpandBtn, &QPushButton::clicked, this, &TEditTrack::ExpandBtnClick);
    ConnectGuarded(FilterOnOffCheck, &QCheckBox::toggled, this, &TEditTrack::FilterOnOffCheckClick);
    // Each change to a criterion rebuilds the list, which drops the current selection.
    for (QCheckBox* check : {FilterNumLanesCheck, FilterTrackSystemCheck, FilterSpaceCheck, FilterCatCheck})
        ConnectGuarded(check, &QCheckBox::toggled, this, &TEditTrack::RefillList);
    for (QComboBox* combo : {FilterNumLanesCombo, FilterTrackSystemCombo, FilterCatCombo})
        ConnectGuarded(combo, &QComboBox::currentIndexChanged, this, &TEditTrack::RefillList);
    for (QLineEdit* edit : {FilterSpaceWidthEdit, FilterSpaceHeightEdit})
        ConnectGuarded(edit, &QLineEdit::textChanged, this, &TEditTrack::RefillList);
    // A new size blanks the picture: the selected track is drawn again.
    ConnectGuarded(PreviewImage, &TLayoutImage::resized, this, [this] {
        // With no selection, SelectedTrack gives 0 and nothing is drawn.
        if (const int32_t track = SelectedTrack())
            DrawPreview(track);
    });
    ConnectGuarded(PartMatrixBtn, &QPushButton::clicked, this, &TEditTrack::PartMatrixBtnClick);
    ConnectGuarded(ReportBtn, &QPushButton::clicked, this, &TEditTrack::ReportBtnClick);
    ConnectGuarded(LoadTrackLibBtn, &QPushButton::clicked, this, &TEditTrack::LoadTrackLibBtnClick);
    ConnectGuarded(SaveOneTrackBtn, &QPushButton::clicked, this, &TEditTrack::SaveOneTrackBtnClick);
}

void TEditTrack::TranslateCaptions()
{
    setWindowTitle(Msg("EditTrackDlg", "Caption"));
    AddTrackGroup->setTitle(Msg("EditTrackDlg", "AddTrack"));
    AddTrackBtn->setText(Msg("EditTrackDlg", "Add"));
    EditBtn->setText(Msg("EditTrackDlg", "Edit"));
    RemoveBtn->setText(Msg("ChampionshipsDlg", "Delete"));
    CloseBtn->setText(Msg("ChampionshipsDlg", "Close"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    RenameBtn->setText(Msg("ChampionshipsDlg", "Rename"));
    // Report, part matrix and import open further dialogs, so their captions carry an ellipsis.
    ReportBtn->setText(WithEllipsis("ChampionshipResultDlg", "Report"));
    PartMatrixBtn->setText(WithEllipsis("Main", "PartMatrix"));
    // The caption follows m_expanded, so translating again keeps the current Expand or Collapse
    // state.
    ExpandBtn->setText(Msg("EditTrackDlg", m_expanded ? "Collapse" : "Expand"));
    LoadTrackLibBtn->setText(WithEllipsis("ManageTrackSystemsDlg", "Import"));
    SaveOneTrackBtn->setText(Msg("ManageTrackSystemsDlg", "Export"));
    TrackLibGroup->setTitle(Msg("KVGlobals", "Tracklib"));
    RemarkGroup->setTitle(Msg("ManagePartsDlg", "Note"));
    SpaceGroup->setTitle(Msg("Main", "SpaceNeeded") + QStringLiteral(" / ") + Msg("Main", "Length"));
    TracksLabel->setText(Msg("EditTrackDlg", "Tracks"));
    TrackSystemsLabel->setText(Msg("Main", "TrackSystems"));
    FilterTrackSystemCheck->setText(Msg("Main", "TrackSystems"));
    FilterNumLanesCheck->setText(Msg("Main", "NumLanes"));
    FilterGroup->setTitle(Msg("EditTrackDlg", "FilterLayoutList"));
    FilterOnOffCheck->setText(Msg("EditTrackDlg", "FilterLayoutList"));
    CategoryGroup->setTitle(Msg("EditTrackDlg", "Category"));
    FilterCatCheck->setText(Msg("EditTrackDlg", "Category"));
    FilterSpaceCheck->setText(Msg("Main", "SpaceNeeded"));
}

void TEditTrack::showEvent(QShowEvent* e)
{
    // The model is reloaded each time the dialog is shown, before the base class shows it.
    GuardedCall([this] { FillFromModel(); });
    QDialog::showEvent(e);
}

void TEditTrack::FillFromModel()
{
    {
        // The blocker stops this reset from triggering RefillList before the system lists are
        // filled. RefillList then runs once, further on.
        const QSignalBlocker block(FilterNumLanesCombo);
        FilterNumLanesCombo->setCurrentIndex(0);
    }
    std::vector<std::string> names;
    // Both lists receive the names in catalogue order. A row index therefore equals the system
    // index that GetSystem(row) and MarkSystemUsed(row) expect.
    m_catalogue.FillNameList(names);
    {
        const QSignalBlocker block(FilterTrackSystemCombo);
        const QSignalBlocker blockList(TrackSystemsList);
        TrackSystemsList->clear();
        FilterTrackSystemCombo->clear();
        for (const std::string& name : names) {
            TrackSystemsList->AddItem(QText(name));
            FilterTrackSystemCombo->addItem(QText(name));
        }
        // The first system starts checked so that a new track can be added right away.
        TrackSystemsList->SetChecked(0, true);
    }
    FillCategoryCombos();
    // RefillList leaves nothing selected and the track controls disabled.
    RefillList();
    UpdateAddButton();
    EnableFilterControls();
    RemarkEdit->clear();
    SpaceLabel->clear();
    LengthLabel->clear();
    // The tag is cleared so that a showing ended without a choice opens nothing.
    m_tag = 0;
}

void TEditTrack::FillCategoryCombos()
{
    std::vector<std::string> names;
    Categories().FillStrings(names);
    // The casts give the initializer list a single element type.
    for (QComboBox* combo : {static_cast<QComboBox*>(CategoriesCombo), static_cast<QComboBox*>(FilterCatCombo)}) {
        const QSignalBlocker block(combo);
        combo->clear();
        for (const std::string& name : names)
            combo->addItem(QText(name));
        // Index -1 means no category is chosen. CurrentFilter then leaves Category unset, and the
        // category combo shows none until a track is selected.
        combo->setCurrentIndex(-1);
    }
}

TTrackFilter TEditTrack::CurrentFilter() const
{
    TTrackFilter f;
    f.On = FilterOnOffCheck->isChecked();
    f.ByLanes = FilterNumLanesCheck->isChecked();
    // An empty combo returns -1, which becomes 0 here.
    f.LanesIndex = std::max(0, FilterNumLanesCombo->currentIndex());
    f.BySystem = FilterTrackSystemCheck->isChecked();
    // When GetSystem yields null, SystemId keeps the default from TTrackFilter.
    if (const TTrackSystem* s = m_catalogue.GetSystem(FilterTrackSystemCombo->currentIndex()))
        f.SystemId = s->Id;
    f.BySpace = FilterSpaceCheck->isChecked();
    // The space is passed as raw text, and FilterTracks decides how to read it.
    f.SpaceWidthText = StdText(FilterSpaceWidthEdit->text());
    f.SpaceHeightText = StdText(FilterSpaceHeightEdit->text());
    f.ByCategory = FilterCatCheck->isChecked();
    if (FilterCatCombo->currentIndex() >= 0)
        f.Category = StdText(FilterCatCombo->currentText());
    return f;
}

void TEditTrack::RefillList()
{
    // m_rowTracks is rebuilt with one track index per list row, in list order. TrackOfRow relies
    // on the two staying in step.
    m_rowTracks = FilterTracks(m_tracks, CurrentFilter());
    {
        // Signals are blocked so that clearing and deselecting do not run TrackListClick for rows
        // that are being rebuilt.
        const QSignalBlocker block(TrackList);
        TrackList->clear();
        for (int32_t i : m_rowTracks)
            TrackList->addItem(QText(m_tracks.Items(i).Name));
        TrackList->setCurrentRow(-1);
        TrackList->clearSelection();
    }
    // With nothing selected, the track controls are disabled and the preview is hidden.
    EnableTrackControls(false);
    PreviewImage->hide();
    AddTrackNameEdit->clear();
    RemarkEdit->clear();
    const QSignalBlocker block(CategoriesCombo);
    CategoriesCombo->setCurrentIndex(-1);
}

void TEditTrack::EnableTrackControls(bool on)
{
    // The Add controls are absent from this list, so a new track can be added with nothing
    // selected.
    for (QWidget* w : std::initializer_list<QWidget*>{EditBtn, RemoveBtn, SaveOneTrackBtn, RenameBtn, RemarkGroup,
                                                      RemarkEdit, CategoriesCombo})
        w->setEnabled(on);
}

void TEditTrack::EnableFilterControls()
{
    const bool on = FilterOnOffCheck->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{FilterNumLanesCheck, FilterNumLanesCombo, FilterTrackSystemCheck,
                                                      FilterTrackSystemCombo, FilterSpaceCheck, FilterSpaceWidthEdit,
                                                      FilterSpaceXLabel, FilterSpaceHeightEdit, FilterCatCheck,
                                                      FilterCatCombo})
        w->setEnabled(on);
}

void TEditTrack::UpdateAddButton()
{
    bool anyChecked = false;
    for (int row = 0; row < TrackSystemsList->count(); ++row)
        anyChecked = anyChecked || TrackSystemsList->Checked(row);
    // For example, a typed name "Oval" with no system checked leaves Add disabled.
    AddTrackBtn->setEnabled(!AddTrackNameEdit->text().isEmpty() && anyChecked);
}

void TEditTrack::MarkCheckedSystemsUsed()
{
    // The used marks are rebuilt from scratch from the checks, with row numbers matching catalogue
    // system indices.
    m_catalogue.ClearUsedMarks();
    for (int row = 0; row < TrackSystemsList->count(); ++row)
        if (TrackSystemsList->Checked(row))
            m_catalogue.MarkSystemUsed(row);
}

int32_t TEditTrack::TrackOfRow(int row) const
{
    // Rows outside the list give 0, which callers treat as no track, since currentRow and row()
    // can return -1.
    return row >= 0 && row < static_cast<int>(m_rowTracks.size()) ? m_rowTracks[static_cast<size_t>(row)] : 0;
}

int32_t TEditTrack::SelectedTrack() const
{
    const QList<QListWidgetItem*> selected = TrackList->selectedItems();
    // The list allows a single selection, so the first selected item is the only one.
    return selected.isEmpty() ? 0 : TrackOfRow(TrackList->row(selected.first()));
}

TLayoutMeasure TEditTrack::DrawPreview(int32_t track)
{
    // The catalogue's used marks are brought in line with the checked systems before the drawing
    // context is set up.
    MarkCheckedSystemsUsed();
    PreviewImage->show();
    TImageCanvas& canvas = PreviewImage->Canvas();
    // The canvas is sized to the widget on each draw, so a redraw after a resize fills the new
    // size.
    canvas.Resize(PreviewImage->width(), PreviewImage->height());
    TLayoutDrawingContext c(m_tracks, m_catalogue, m_styles);
    SetupLayoutDrawing(c, canvas, track);
    // A copy is measured and drawn: the stored track and the catalogue stay as they were.
    MeasureDrawnCopy(c, MeasureOptionsOf(KVGlobals()));
    DrawMeasuredLayout(c, nullptr, 0, 0, canvas.Width(), canvas.Height(), canvas, true, 0.0f, 1.0f, 0.0f, 1.0f,
                       TLayoutVisibility::FromSettings());
    // The context is cleared of its pointer to the widget's canvas once drawing is done.
    c.Canvas = nullptr;
    PreviewImage->Present();
    LengthLabel->setText(QText(GMA().LengthToText(GetAverageLaneLength(c))));
    return c.Measure;
}

void TEditTrack::TrackListClick()
{
    // The selection signal also fires on deselection, where SelectedTrack gives 0 and the display
    // is left as it is.
    const int32_t track = SelectedTrack();
    if (track == 0)
        return;
    EnableTrackControls(true);
    // The preview is drawn first, because its measure supplies the space that KeepSpace stores.
    const TLayoutMeasure shown = DrawPreview(track);
    TTrack& t = m_tracks.Items(track);
    // The track keeps the space the preview measured, so that the label
    // and the space filter read the same.
    KeepSpace(t.Layout, shown);
    bool anyUsed = false;
    // Each catalogue system is checked exactly when the layout uses it.
    for (int row = 0; row < TrackSystemsList->count(); ++row) {
        const TTrackSystem* s = m_catalogue.GetSystem(row);
        const bool used = s && t.Layout.UsesSystem(s->Id);
        TrackSystemsList->SetChecked(row, used);
        anyUsed = anyUsed || used;
    }
    // At least one system always stays checked. A layout that uses none gets the first system
    // checked.
    if (!anyUsed)
        TrackSystemsList->SetChecked(0, true);
    // The checks were set in code, so the Add state is recomputed here.
    UpdateAddButton();
    AddTrackNameEdit->setText(QText(t.Name));
    RemarkEdit->setText(QText(t.Remark));
    const TGMA& g = GMA();
    SpaceLabel->setText(QText(g.LengthToText(t.Layout.SpaceWidth) + " x " + g.LengthToText(t.Layout.SpaceHeight)));
    const QSignalBlocker block(CategoriesCombo);
    // The blocker keeps this display-only change from reaching CategoriesComboChange.
    CategoriesCombo->setCurrentIndex(Categories().IndexOfName(t.Category));
}

void TEditTrack::AddTrackBtnClick()
{
    const std::string name = StdText(AddTrackNameEdit->text());
    // The enabled rule is repeated, so a direct call does nothing while Add would be disabled, for
    // example with no system checked.
    if (name.empty() || !AddTrackBtn->isEnabled())
        return;
    // When AddNamedTrack fails, nothing in the dialog changes.
    if (!AddNamedTrack(m_tracks, name, kDefaultTrackLanes))
        return;
    // The filter is switched off so that it cannot hide the new track.
    if (FilterOnOffCheck->isChecked())
        FilterOnOffCheck->setChecked(false);  // refills the list
    else
        RefillList();
    {
        // Selected without the selection display, which would take the
        // systems of the empty layout in place of the ones checked for it.
        const QSignalBlocker block(TrackList);
        // The last row is selected and then opened by EditBtnClick, which reads the selection and
        // the checked systems.
        TrackList->setCurrentRow(TrackList->count() - 1);
    }
    // EditBtnClick sets the tag and accepts, which closes the dialog.
    EditBtnClick();
}

void TEditTrack::RenameBtnClick()
{
    const int32_t track = SelectedTrack();
    // Cut first, so that the duplicate test sees the name as it would be stored.
    const std::string name = CutToCapacity(StdText(AddTrackNameEdit->text()), kTrackNameCapacity);
    // Nothing happens without a selection, or when the name is empty after trimming to capacity.
    if (track == 0 || name.empty())
        return;
    if (!RenameTrack(m_tracks, track, name))
        return;
    // Only this row's text is updated, not the whole list, so the selection and the filter stay.
    // The name is read back from the stored track.
    TrackList->currentItem()->setText(QText(m_tracks.Items(track).Name));
}

void TEditTrack::RemoveBtnClicked()
{
    // The row is remembered before the delete, because RefillList clears the selection.
    const int row = TrackList->currentRow();
    const int32_t track = SelectedTrack();
    if (track == 0)
        return;
    if (ShowMessage(GMA().GetMessage("EditTrackDlg", "Msg1"), TMsgDlgType::Warning, MsgButtons::OKCancel)
        != ModalResult::OK)
        return;
    // The list is rebuilt because m_rowTracks holds indices taken before the delete.
    m_tracks.Delete(track);
    RefillList();
    if (TrackList->count() > 0)
        TrackList->setCurrentRow(std::min(row, TrackList->count() - 1));
}

void TEditTrack::EditBtnClick()
{
    const int32_t track = SelectedTrack();
    if (track == 0)
        return;
    // The used marks follow the checks before the caller receives the track through Tag().
    MarkCheckedSystemsUsed();
    m_tag = track;
    accept();
}

void TEditTrack::RemarkEditChange()
{
    // The remark is stored on every keystroke, not when the dialog closes.
    if (const int32_t track = SelectedTrack())
        m_tracks.Items(track).SetRemark(StdText(RemarkEdit->text()));
}

void TEditTrack::CategoriesComboChange()
{
    if (const int32_t track = SelectedTrack())
        m_tracks.Items(track).SetCategory(StdText(CategoriesCombo->currentText()));
}

void TEditTrack::EditCatBtnClick()
{
    TManageCategoriesDialog dialog(this);
    dialog.SelectCategory(CategoriesCombo->currentIndex());
    RunModal(dialog);
    // Both combos are refilled, because category names may have changed. The category filter
    // returns to none, and the list is rebuilt with no selection.
    FillCategoryCombos();
    RefillList();
}

void TEditTrack::ExpandBtnClick()
{
    m_expanded = !m_expanded;
    FilterGroup->setVisible(m_expanded);
    ExpandBtn->setText(Msg("EditTrackDlg", m_expanded ? "Collapse" : "Expand"));
    const int width = m_expanded ? kExpandedWidth : kCollapsedWidth;
    // The size is first adjusted to the content and then widened to the fixed target width, but
    // never below the minimum size hint.
    adjustSize();
    resize(std::max(width, minimumSizeHint().width()), height());
    // Collapsing also switches the filter off, so a hidden filter never restricts the list.
    if (!m_expanded)
        FilterOnOffCheck->setChecked(false);
}

void TEditTrack::FilterOnOffCheckClick()
{
    RefillList();
    EnableFilterControls();
}

void TEditTrack::PartMatrixBtnClick()
{
    // The part matrix needs at least two tracks. With fewer, an error is shown instead.
    if (m_tracks.Count() < 2) {
        ShowError("Main", "AddTrackFirst");
        return;
    }
    if (!ShowPartMatrix)
        return;
    const int32_t track = ShowPartMatrix(*this);
    if (track <= 0)
        return;
    MarkCheckedSystemsUsed();
    // The tag is cleared before reject, so the caller does not open a track too. This track is
    // opened through OpenTrackInEditor after the dialog has closed.
    m_tag = 0;
    reject();
    if (OpenTrackInEditor)
        OpenTrackInEditor(track);
}

void TEditTrack::ReportBtnClick()
{
    TGenericReport report(ReportOutput::Printer, "");
    FillTrackReport(report, m_tracks, m_catalogue);
    TGenericReportDialog dialog(this);
    dialog.SetReport(&report);
    RunModal(dialog);
}

void TEditTrack::LoadTrackLibBtnClick()
{
    // The marks are cleared even when the file choice is cancelled.
    m_catalogue.ClearUsedMarks();
    const std::string file = OpenLibraryFile ? OpenLibraryFile(*this) : std::string();
    if (file.empty())
        return;
    // The lists are refilled only when the import succeeds.
    if (ImportTrackLibraryFile(*this, file, m_tracks, m_catalogue, m_styles))
        FillFromModel();
}

void TEditTrack::SaveOneTrackBtnClick()
{
    if (const int32_t track = SelectedTrack())
        ExportOneTrack(m_tracks, m_catalogue, track, ".");
}

} // namespace kv
