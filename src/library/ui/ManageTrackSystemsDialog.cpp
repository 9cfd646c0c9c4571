/*
 * Edits the track-system catalogue in a modal dialog, sending each edit to m_editor and then
 * refilling the controls from the catalogue. The pages are built in a fixed order: the system
 * page, one page per entry of KindPages(), the curb-end page and the pack page. A list on the left
 * stands in for the hidden tab bar and mirrors the tabs row for row. All pages share
 * m_systemIndex, which chooses the system they show. The kind pages share m_kindIndex and
 * m_radiusClass, and the pack page keeps the 1-based m_packNumber. Switching pages refills the new
 * page from the current system. Add, Update and Delete pass typed texts to the editor, refill only
 * where the shown code does so, and otherwise leave the typing to be corrected.
 */
#include "library/ui/ManageTrackSystemsDialog.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/DatFile.h"
#include "wizard/ui/WizardForm.h"
#include "wizard/ui/Wizards.h"
#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatListBox.h"
#include "controls/FlatRadioGroup.h"
#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/UserInterface.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GenericReportDialog.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/QtFileNames.h"
#include "core/ui/WindowPlacement.h"
#include "library/TypedNumbers.h"
#include "model/ProedDatas.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"
#include "planner/ui/ManageSectionCountDlg.h"
#include "planner/ui/StyleDialog.h"

namespace kv {

namespace {

// Character width passed to every NumberEdit call below, so all numeric fields line up at the same
// size.
constexpr int kNumberEditChars = 8;
constexpr int kNameEditWidth = 260;
constexpr int kListMinHeight = 160;
// Number of radius classes offered on a radius combo. Combo row r stands for class r + 1, which is
// the number m_radiusClass keeps, so row 0 is class 1 and row 4 is class 5.
constexpr int kRadiusClasses = 5;
// Index of the first page that the collapsed view hides. Page 0, the track-system page, stays
// visible. Every later page follows the expanded-view check: the kind pages, the curb-end page and
// the pack page.
constexpr int kFirstKindPage = 1;
// Extra pixels added to the page list's fixed width, on top of its widest caption and both frame
// edges.
constexpr int kPageListMargin = 24;

// Builds a named text edit that accepts at most capacity characters and is at least kNameEditWidth
// pixels wide. It is used for the names of systems, kinds, curb ends and packs.
TmxFlatEdit* NameEdit(QWidget* parent, const QString& name, size_t capacity)
{
    auto* e = Named(new TmxFlatEdit(parent), name);
    e->setMaxLength(static_cast<int>(capacity));
    e->setMinimumWidth(kNameEditWidth);
    return e;
}

// Read anew on each call, so the captions that TranslateCaptions builds carry the current small
// length unit from GMA().
QString Unit()
{
    return QText(GMA().SmallLengthUnitText());
}

// A length label: its caption, " (", the unit and "):".
QString LengthLabel(const QString& caption)
{
    return caption + QStringLiteral(" (") + Unit() + QStringLiteral("):");
}

// Appends a colon to a caption that is not a length label.
QString Colon(const QString& caption)
{
    return caption + QLatin1Char(':');
}

// Gives an edit's text as a std::string, the form in which every m_editor call takes typed values.
std::string Typed(const TmxFlatEdit* e)
{
    return StdText(e->text());
}

// The caption of a kind page, in page order of KindPages().
QString KindPageCaption(size_t page)
{
    const auto mts = [](const char* key) { return Msg("ManageTrackSystemsDlg", key); };
    const QString changeover = Msg("Sections", "Changeover") + QLatin1Char(' ');
    const QString borders = Msg("Main", "TrackBorders") + QLatin1Char(' ');
    // Pages 4, 5 and 12 to 14 put a shared word and a space before a basic caption. For example,
    // page 12 reads as the track-border word, a space and the straights caption. Any page index
    // past 13 gets the last caption.
    switch (page) {
    case 0: return mts("Straights");
    case 1: return mts("PowerTerminals");
    case 2: return mts("Curves");
    case 3: return mts("BankedCurves");
    case 4: return changeover + mts("Straights");
    case 5: return changeover + mts("Curves");
    case 6: return mts("Shunts");
    case 7: return mts("Bridges");
    case 8: return mts("Chicanes");
    case 9: return mts("Loopings");
    case 10: return mts("Concaves");
    case 11: return mts("OtherStraights");
    case 12: return borders + mts("Straights");
    case 13: return borders + mts("Curves");
    default: return borders + mts("BankedCurves");
    }
}

// The label of a value edit.
QString ValueCaption(TKindValue value)
{
    // Length values get the unit through LengthLabel, while counts and choices get a plain colon.
    // InnerSide has no colon because it titles a radio group rather than labelling an edit.
    switch (value) {
    case TKindValue::Length: return LengthLabel(Msg("Main", "Length"));
    case TKindValue::LaneLength1: return LengthLabel(Msg("ManageSectionsDlg", "SlotLength"));
    case TKindValue::LaneLength2: return LengthLabel(Msg("ManageSectionsDlg", "SlotLength") + QStringLiteral(" 2"));
    case TKindValue::LaneSpacing1: return LengthLabel(Msg("ManageSectionsDlg", "LaneSpacing"));
    case TKindValue::LaneSpacing2: return LengthLabel(Msg("ManageSectionsDlg", "LaneSpacing") + QStringLiteral(" 2"));
    case TKindValue::Width1: return LengthLabel(Msg("ManageSectionsDlg", "Width") + QStringLiteral(" 1"));
    case TKindValue::Width2: return LengthLabel(Msg("ManageSectionsDlg", "Width") + QStringLiteral(" 2"));
    case TKindValue::Pieces: return Colon(Msg("ManageSectionsDlg", "Count180"));
    case TKindValue::LoopDiameter: return Colon(Msg("ManageTrackSystemsDlg", "Diameter"));
    case TKindValue::Arc: return Colon(Msg("ManageTrackSystemsDlg", "arc"));
    case TKindValue::Direction: return Colon(Msg("ChampionshipsDlg", "Type"));
    case TKindValue::PreferredCurve: return Colon(Msg("ManageTrackSystemsDlg", "PreferredCurve"));
    case TKindValue::InnerSide: return Msg("ManageTrackSystemsDlg", "side");
    }
    // Reached only by a value outside the listed cases, which gets an empty caption.
    return {};
}

// The special part's edits are in pairs: the first of a pair reads " 1".
QString SpecialCaption(TKindValue value)
{
    // Only LaneSpacing1 and LaneLength1 differ here: they gain " 1" so that they pair with the "
    // 2" captions from ValueCaption. TranslateCaptions uses this only on the OtherStraight page
    // that is not a curb page.
    switch (value) {
    case TKindValue::LaneSpacing1: return LengthLabel(Msg("ManageSectionsDlg", "LaneSpacing") + QStringLiteral(" 1"));
    case TKindValue::LaneLength1: return LengthLabel(Msg("ManageSectionsDlg", "SlotLength") + QStringLiteral(" 1"));
    default: return ValueCaption(value);
    }
}

// Refills the combo with its signals blocked, so refilling sends nothing to the connected
// handlers. A row outside the new list selects nothing: row 3 with two names, or row -1, both
// leave the index at -1.
void SetCombo(TmxFlatComboBox* combo, const std::vector<std::string>& names, int row)
{
    const QSignalBlocker block(combo);
    combo->clear();
    for (const std::string& n : names)
        combo->addItem(QText(n));
    combo->setCurrentIndex(row >= 0 && row < combo->count() ? row : -1);
}

} // namespace

// Builds every page first. It then adds one empty page-list row per tab and connects the handlers.
// Only after that does it translate the captions, which writes the tab texts into the list rows,
// and show the current system. The editor is built on the catalogue, track and pro-editor data it
// edits.
TManageTrackSystemsDialog::TManageTrackSystemsDialog(std::string folder, TDatFile& dataFile, QWidget* parent)
    : QDialog(parent), m_folder(std::move(folder)), m_dataFile(dataFile), m_editor(TrackSystems(), Tracks(), ProedDatas())
{
    setObjectName(QStringLiteral("ManageTrackSystemsDialog"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    // The bar is hidden (the page list stands for it), but its width still
    // counts in the window's: with scroll buttons it asks for one tab only,
    // so that the expanded view with all its pages stays on the screen.
    PageControl1->setUsesScrollButtons(true);
    PageControl1->setElideMode(Qt::ElideRight);
    PageControl1->tabBar()->hide();
    // Row i of this list selects tab i, and SetPageVisible hides a row together with its tab, so
    // both must always keep the same count and order.
    PageList = Named(new TmxFlatListBox(this), "PageList");
    PageList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The build order fixes the page indexes. The system page is 0. The kind pages follow from
    // kFirstKindPage in KindPages() order, which KindPageCaption relies on. The curb-end and pack
    // pages come last.
    BuildSystemPage();
    for (const TKindPage& page : kv::KindPages())
        BuildKindPage(page);
    BuildCurbEndPage();
    BuildPackPage();

    ExpandedViewCheck = Named(new TmxFlatCheckBox(this), "ExpandedViewCheck");
    HelpBtn = Button(this, QStringLiteral("HelpBtn"));
    CloseBtn = Button(this, QStringLiteral("CloseBtn"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ExpandedViewCheck);
    bottom->addStretch(1);
    bottom->addWidget(HelpBtn);
    bottom->addWidget(CloseBtn);
    // One empty row per tab. FitPageList, called from TranslateCaptions, writes the tab texts into
    // these rows.
    for (int i = 0; i < PageControl1->count(); ++i)
        PageList->addItem(QString());
    auto* pages = new QHBoxLayout;
    pages->addWidget(PageList);
    pages->addWidget(PageControl1, 1);
    auto* root = new QVBoxLayout(this);
    root->addLayout(pages, 1);
    root->addLayout(bottom);

    // Activated fires only on a user choice, so SetCombo's refills never reach these handlers.
    ConnectGuarded(TSysCombo, &QComboBox::activated, this, &TManageTrackSystemsDialog::TSysComboChange);
    ConnectGuarded(TSysAddBtn, &QPushButton::clicked, this, &TManageTrackSystemsDialog::TSysAddBtnClick);
    ConnectGuarded(TSysUpdateBtn, &QPushButton::clicked, this, &TManageTrackSystemsDialog::TSysUpdateBtnClick);
    ConnectGuarded(TSysDeleteBtn, &QPushButton::clicked, this, &TManageTrackSystemsDialog::TSysDeleteBtnClick);
    ConnectGuarded(TSysImportBtn, &QPushButton::clicked, this, &TManageTrackSystemsDialog::TSysImportBtnClick);
    ConnectGuarded(TSysExportBtn, &QPushButton::clicked, this, &TManageTrackSystemsDialog::TSysExportBtnClick);
    ConnectGuarded(TSysReportBtn, &QPushButton::clicked, this, &TManageTrackSystemsDialog::TSysReportBtnClick);
    ConnectGuarded(WizardBtn, &QPushButton::clicked, this, &TManageTrackSystemsDialog::WizardBtnClick);
    // Opens the section-availability dialog as a modal child and leaves this dialog's fields
    // unchanged.
    ConnectGuarded(SectionAvailabilityBtn, &QPushButton::clicked, this, [this] {
        TManageSectionCountDialog dialog(this);
        RunModal(dialog);
    });
    ConnectGuarded(ExpandedViewCheck, &QCheckBox::clicked, this, &TManageTrackSystemsDialog::ExpandedViewCheckClick);
    // Every switch of tab refills the page being entered, through PageControl1Change.
    ConnectGuarded(PageControl1, &QTabWidget::currentChanged, this, &TManageTrackSystemsDialog::PageControl1Change);
    // Row -1, which the list reports when it has no current row, would select no tab, so it is
    // skipped.
    ConnectGuarded(PageList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            PageControl1->setCurrentIndex(row);
    });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    // KindPages must not grow after this loop, because each connection captures the address of its
    // element.
    for (TKindPageControls& c : KindPages)
        ConnectKindPage(c);
    ConnectGuarded(CurbEndUseCheck, &QCheckBox::clicked, this, &TManageTrackSystemsDialog::CurbEndUseCheckClick);
    ConnectGuarded(CurbsEndsUpdateBtn, &QPushButton::clicked, this,
                   &TManageTrackSystemsDialog::CurbsEndsUpdateBtnClick);
    // Shows the left curb end's style only while the current system has one. The right button
    // below does the same for the right end.
    ConnectGuarded(CurbsEndDisplayLeftBtn, &QPushButton::clicked, this, [this] {
        if (const TTrackSystem* s = CurrentSystem(); s && s->LeftCurbEnd)
            ShowStyleDialog(s->LeftCurbEnd->Id, true);
    });
    ConnectGuarded(CurbsEndDisplayRightBtn, &QPushButton::clicked, this, [this] {
        if (const TTrackSystem* s = CurrentSystem(); s && s->RightCurbEnd)
            ShowStyleDialog(s->RightCurbEnd->Id, true);
    });
    // Pack numbers are 1-based: combo row 0 is pack 1, and row 2 is pack 3.
    ConnectGuarded(PacksCombo, &QComboBox::activated, this, [this](int row) {
        m_packNumber = row + 1;
        ShowPack();
    });
    ConnectGuarded(PacksAddBtn, &QPushButton::clicked, this, &TManageTrackSystemsDialog::PacksAddBtnClick);
    ConnectGuarded(PacksUpdateBtn, &QPushButton::clicked, this, &TManageTrackSystemsDialog::PacksUpdateBtnClick);
    ConnectGuarded(PacksDeleteBtn, &QPushButton::clicked, this, &TManageTrackSystemsDialog::PacksDeleteBtnClick);
    ConnectGuarded(PacksAddSectionBtn, &QPushButton::clicked, this, [this] { PacksAddKindClick(false); });
    ConnectGuarded(PacksAddCurbBtn, &QPushButton::clicked, this, [this] { PacksAddKindClick(true); });
    ConnectGuarded(PacksRemoveOneBtn, &QPushButton::clicked, this, [this] { PacksRemoveClick(false); });
    ConnectGuarded(PacksRemoveAllBtn, &QPushButton::clicked, this, [this] { PacksRemoveClick(true); });
    // Any change of selection in the three lists recomputes which pack buttons can be used.
    for (TmxFlatListBox* list : {PacksAllSectionsList, PacksAllCurbsList, CurrentPackList})
        ConnectGuarded(list, &QListWidget::itemSelectionChanged, this, &TManageTrackSystemsDialog::UpdatePackButtons);

    // Must run after every control and page-list row exists, since it sets the tab texts and then
    // fits the page list to them.
    TranslateCaptions();
    PageControl1->setCurrentWidget(TrackSystemTab);
    // Fills the system page explicitly, since making the already current first tab current again
    // sends no change signal.
    FillSystemCombo();
    // Shows or hides every page after the first to match the check's initial state, and keeps the
    // window on the screen.
    ExpandedViewCheckClick();
}

// ---- building

void TManageTrackSystemsDialog::BuildSystemPage()
{
    // Builds page 0: a combo that picks the system, a name edit and six numeric fields in a
    // label-and-edit grid, with eight buttons below.
    TrackSystemTab = Named(new QWidget(PageControl1), "TrackSystemTab");
    QWidget* p = TrackSystemTab;
    TSysLabel = new QLabel(p);
    TSysCombo = Named(new TmxFlatComboBox(p), "TSysCombo");
    TSysNameLabel = new QLabel(p);
    TSysEdit = NameEdit(p, QStringLiteral("TSysEdit"), kSystemNameLength);
    TrackWidthLabel = new QLabel(p);
    TrackWidthEdit = NumberEdit(p, QStringLiteral("TrackWidthEdit"), kNumberEditChars, Qt::AlignRight);
    TSysSlotDistLabel = new QLabel(p);
    TSysSlotDistEdit = NumberEdit(p, QStringLiteral("TSysSlotDistEdit"), kNumberEditChars, Qt::AlignRight);
    TSysCurbWidthLabel = new QLabel(p);
    TSysCurbWidthEdit = NumberEdit(p, QStringLiteral("TSysCurbWidthEdit"), kNumberEditChars, Qt::AlignRight);
    TSysDiameterLabel = new QLabel(p);
    TSysDiameterEdit = NumberEdit(p, QStringLiteral("TSysDiameterEdit"), kNumberEditChars, Qt::AlignRight);
    TSysBankedDegLabel = new QLabel(p);
    TSysBankedDegEdit = NumberEdit(p, QStringLiteral("TSysBankedDegEdit"), kNumberEditChars, Qt::AlignRight);
    TSysScaleLabel = new QLabel(p);
    TSysScaleEdit = NumberEdit(p, QStringLiteral("TSysScaleEdit"), kNumberEditChars, Qt::AlignRight);
    TSysAddBtn = Button(p, QStringLiteral("TSysAddBtn"));
    TSysUpdateBtn = Button(p, QStringLiteral("TSysUpdateBtn"));
    TSysDeleteBtn = Button(p, QStringLiteral("TSysDeleteBtn"));
    TSysImportBtn = Button(p, QStringLiteral("TSysImportBtn"));
    TSysExportBtn = Button(p, QStringLiteral("TSysExportBtn"));
    TSysReportBtn = Button(p, QStringLiteral("TSysReportBtn"));
    SectionAvailabilityBtn = Button(p, QStringLiteral("SectionAvailabilityBtn"));
    WizardBtn = Button(p, QStringLiteral("WizardBtn"));

    auto* grid = new QGridLayout;
    grid->addWidget(TSysLabel, 0, 0);
    grid->addWidget(TSysCombo, 0, 1, 1, 2);
    grid->addWidget(TSysNameLabel, 1, 0);
    grid->addWidget(TSysEdit, 1, 1, 1, 2);
    // The fields fill grid rows 2 to 7 in this order. Column 2 stretches so that the edits keep
    // their own width, and the row after the last field takes the spare height.
    const std::pair<QLabel*, TmxFlatEdit*> fields[] = {
        {TrackWidthLabel, TrackWidthEdit},       {TSysSlotDistLabel, TSysSlotDistEdit},
        {TSysCurbWidthLabel, TSysCurbWidthEdit}, {TSysDiameterLabel, TSysDiameterEdit},
        {TSysBankedDegLabel, TSysBankedDegEdit}, {TSysScaleLabel, TSysScaleEdit},
    };
    int row = 2;
    for (const auto& [label, edit] : fields) {
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);

    auto* buttons = new QGridLayout;
    buttons->addWidget(TSysAddBtn, 0, 0);
    buttons->addWidget(TSysUpdateBtn, 0, 1);
    buttons->addWidget(TSysDeleteBtn, 0, 2);
    buttons->addWidget(TSysImportBtn, 1, 0);
    buttons->addWidget(TSysExportBtn, 1, 1);
    buttons->addWidget(TSysReportBtn, 1, 2);
    // The availability button spans the first two button columns, and the wizard button sits in
    // the third.
    buttons->addWidget(SectionAvailabilityBtn, 2, 0, 1, 2);
    buttons->addWidget(WizardBtn, 2, 2);

    auto* layout = new QVBoxLayout(p);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    // The tab text stays empty until TranslateCaptions sets it.
    PageControl1->addTab(p, QString());
}

// Builds one page from its description. Each TValueEdit becomes an InnerSide radio group, a Choice
// combo or a numeric edit, pushed onto Edits in the same order as page.Edits. Labels holds nullptr
// for a radio group, so the indexes of Edits, Labels and page.Edits stay aligned.
void TManageTrackSystemsDialog::BuildKindPage(const TKindPage& page)
{
    TKindPageControls c;
    // Points at the element of KindPages(), which must therefore stay alive as long as the dialog.
    c.Page = &page;
    const QString prefix = QLatin1String(page.Prefix);
    c.Tab = Named(new QWidget(PageControl1), QLatin1String(page.Tab));
    QWidget* p = c.Tab;
    c.Combo = Named(new TmxFlatComboBox(p), prefix + QStringLiteral("Combo"));
    c.NameLabel = new QLabel(p);
    c.NameEdit = NameEdit(p, prefix + QStringLiteral("NameEdit"), kSectionNameLength);
    auto* grid = new QGridLayout;
    grid->addWidget(c.Combo, 0, 0, 1, 3);
    int row = 1;
    // Only pages marked RadiusClasses get the radius row. Elsewhere RadiusLabel and RadiusCombo
    // are left unset, and later code tests them for null before use.
    if (page.RadiusClasses) {
        c.RadiusLabel = new QLabel(p);
        c.RadiusCombo = Named(new TmxFlatComboBox(p), prefix + QStringLiteral("RadiusCombo"));
        // The items read "1" to "5", so the combo row plus one is the radius class.
        for (int r = 1; r <= kRadiusClasses; ++r)
            c.RadiusCombo->addItem(QString::number(r));
        grid->addWidget(c.RadiusLabel, row, 0);
        grid->addWidget(c.RadiusCombo, row, 1);
        ++row;
    }
    grid->addWidget(c.NameLabel, row, 0);
    grid->addWidget(c.NameEdit, row, 1, 1, 2);
    ++row;
    for (const TValueEdit& e : page.Edits) {
        const QString name = prefix + QLatin1String(e.Control);
        // The radio group spans columns 1 and 2 with no label beside it; its caption becomes the
        // group's title.
        if (e.Value == TKindValue::InnerSide) {
            auto* radio = Named(new TmxFlatRadioGroup(p), name);
            c.Edits.push_back(radio);
            c.Labels.push_back(nullptr);
            grid->addWidget(radio, row, 1, 1, 2);
        } else {
            // Choice combos start empty. TranslateCaptions fills the Direction combos, and
            // FillPreferredCurves fills the PreferredCurve combos.
            QWidget* edit = e.Input == TValueInput::Choice
                                ? static_cast<QWidget*>(Named(new TmxFlatComboBox(p), name))
                                : NumberEdit(p, name, kNumberEditChars, Qt::AlignRight);
            auto* label = new QLabel(p);
            c.Edits.push_back(edit);
            c.Labels.push_back(label);
            grid->addWidget(label, row, 0);
            grid->addWidget(edit, row, 1);
        }
        ++row;
    }
    // The check spans all three columns below the last value row, and the row after it takes the
    // spare height.
    c.UseTrackSystemNameCheck = Named(new TmxFlatCheckBox(p), prefix + QStringLiteral("UseTrackSystemNameCheck"));
    grid->addWidget(c.UseTrackSystemNameCheck, row, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row + 1, 1);

    c.AddBtn = Button(p, prefix + QStringLiteral("AddBtn"));
    c.UpdateBtn = Button(p, prefix + QStringLiteral("UpdateBtn"));
    c.DeleteBtn = Button(p, prefix + QStringLiteral("DeleteBtn"));
    c.DisplayBtn = Button(p, prefix + QStringLiteral("DisplayBtn"));
    auto* buttons = new QHBoxLayout;
    for (QWidget* b : {c.AddBtn, c.UpdateBtn, c.DeleteBtn, c.DisplayBtn})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(p);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    PageControl1->addTab(p, QString());
    // Copies the finished controls into KindPages. Because ConnectKindPage later takes the
    // addresses of these elements, every page must be pushed before any is connected.
    KindPages.push_back(c);
}

// Builds the curb-end page: a use check, a shape radio group, the names of the left and right
// ends, two lengths, the name-use check and three buttons.
void TManageTrackSystemsDialog::BuildCurbEndPage()
{
    CurbsEndsTab = Named(new QWidget(PageControl1), "CurbsEndsTab");
    QWidget* p = CurbsEndsTab;
    CurbEndUseCheck = Named(new TmxFlatCheckBox(p), "CurbEndUseCheck");
    CurbsEndTypeRadio = Named(new TmxFlatRadioGroup(p), "CurbsEndTypeRadio");
    CurbEndLeftStartNameLabel = new QLabel(p);
    CurbEndLeftStartNameEdit = NameEdit(p, QStringLiteral("CurbEndLeftStartNameEdit"), kSectionNameLength);
    CurbEndRightStartNameLabel = new QLabel(p);
    CurbEndRightStartNameEdit = NameEdit(p, QStringLiteral("CurbEndRightStartNameEdit"), kSectionNameLength);
    CurbEndLengthStartLabel = new QLabel(p);
    CurbEndLengthStartEdit = NumberEdit(p, QStringLiteral("CurbEndLengthStartEdit"), kNumberEditChars, Qt::AlignRight);
    CurbEndLengthMainLabel = new QLabel(p);
    CurbEndLengthMainEdit = NumberEdit(p, QStringLiteral("CurbEndLengthMainEdit"), kNumberEditChars, Qt::AlignRight);
    CurbsEndsUseTrackSystemNameCheck = Named(new TmxFlatCheckBox(p), "CurbsEndsUseTrackSystemNameCheck");
    CurbsEndsUpdateBtn = Button(p, QStringLiteral("CurbsEndsUpdateBtn"));
    CurbsEndDisplayLeftBtn = Button(p, QStringLiteral("CurbsEndDisplayLeftBtn"));
    CurbsEndDisplayRightBtn = Button(p, QStringLiteral("CurbsEndDisplayRightBtn"));

    auto* grid = new QGridLayout;
    grid->addWidget(CurbEndUseCheck, 0, 0, 1, 2);
    grid->addWidget(CurbsEndTypeRadio, 1, 0, 1, 2);
    grid->addWidget(CurbEndLeftStartNameLabel, 2, 0);
    grid->addWidget(CurbEndLeftStartNameEdit, 2, 1, 1, 2);
    grid->addWidget(CurbEndRightStartNameLabel, 3, 0);
    grid->addWidget(CurbEndRightStartNameEdit, 3, 1, 1, 2);
    grid->addWidget(CurbEndLengthStartLabel, 4, 0);
    grid->addWidget(CurbEndLengthStartEdit, 4, 1);
    grid->addWidget(CurbEndLengthMainLabel, 5, 0);
    grid->addWidget(CurbEndLengthMainEdit, 5, 1);
    grid->addWidget(CurbsEndsUseTrackSystemNameCheck, 6, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(7, 1);
    auto* buttons = new QHBoxLayout;
    for (QWidget* b : {CurbsEndsUpdateBtn, CurbsEndDisplayLeftBtn, CurbsEndDisplayRightBtn})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(p);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    PageControl1->addTab(p, QString());
}

// Builds the pack page: the pack fields on top, then the pack contents between the two catalogue
// lists and their transfer buttons, then Add, Update and Delete.
void TManageTrackSystemsDialog::BuildPackPage()
{
    PacksTab = Named(new QWidget(PageControl1), "PacksTab");
    QWidget* p = PacksTab;
    PacksCombo = Named(new TmxFlatComboBox(p), "PacksCombo");
    PacksNameLabel = new QLabel(p);
    PacksNameEdit = NameEdit(p, QStringLiteral("PacksNameEdit"), kPackNameLength);
    PacksCostLabel = new QLabel(p);
    PacksCostEdit = NumberEdit(p, QStringLiteral("PacksCostEdit"), kNumberEditChars, Qt::AlignRight);
    PacksBasicPackCheck = Named(new TmxFlatCheckBox(p), "PacksBasicPackCheck");
    PacksAllSectionsLabel = new QLabel(p);
    PacksAllSectionsList = Named(new TmxFlatListBox(p), "PacksAllSectionsList");
    PacksAllCurbsLabel = new QLabel(p);
    PacksAllCurbsList = Named(new TmxFlatListBox(p), "PacksAllCurbsList");
    CurrentPackList = Named(new TmxFlatListBox(p), "CurrentPackList");
    for (TmxFlatListBox* list : {PacksAllSectionsList, PacksAllCurbsList, CurrentPackList})
        list->setMinimumHeight(kListMinHeight);
    PacksAddSectionBtn = Button(p, QStringLiteral("PacksAddSectionBtn"));
    PacksAddCurbBtn = Button(p, QStringLiteral("PacksAddCurbBtn"));
    PacksRemoveOneBtn = Button(p, QStringLiteral("PacksRemoveOneBtn"));
    PacksRemoveAllBtn = Button(p, QStringLiteral("PacksRemoveAllBtn"));
    PacksAddBtn = Button(p, QStringLiteral("PacksAddBtn"));
    PacksUpdateBtn = Button(p, QStringLiteral("PacksUpdateBtn"));
    PacksDeleteBtn = Button(p, QStringLiteral("PacksDeleteBtn"));

    auto* fields = new QGridLayout;
    fields->addWidget(PacksCombo, 0, 0, 1, 3);
    fields->addWidget(PacksNameLabel, 1, 0);
    fields->addWidget(PacksNameEdit, 1, 1, 1, 2);
    fields->addWidget(PacksCostLabel, 2, 0);
    fields->addWidget(PacksCostEdit, 2, 1);
    fields->addWidget(PacksBasicPackCheck, 2, 2);
    // Each catalogue list spans two rows in column 0 with its ">" button beside it. The contents
    // list spans rows 1 to 5 in column 2, with the "<" buttons in column 3.
    auto* lists = new QGridLayout;
    lists->addWidget(PacksAllSectionsLabel, 0, 0);
    lists->addWidget(PacksAllSectionsList, 1, 0, 2, 1);
    lists->addWidget(PacksAddSectionBtn, 1, 1);
    lists->addWidget(PacksAllCurbsLabel, 3, 0);
    lists->addWidget(PacksAllCurbsList, 4, 0, 2, 1);
    lists->addWidget(PacksAddCurbBtn, 4, 1);
    lists->addWidget(CurrentPackList, 1, 2, 5, 1);
    lists->addWidget(PacksRemoveOneBtn, 1, 3);
    lists->addWidget(PacksRemoveAllBtn, 2, 3);
    auto* buttons = new QHBoxLayout;
    for (QWidget* b : {PacksAddBtn, PacksUpdateBtn, PacksDeleteBtn})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(p);
    layout->addLayout(fields);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    PageControl1->addTab(p, QString());
}

// Each lambda captures pc, a pointer into KindPages, so every handler acts on the page it was
// connected for, even though all kind pages share one set of handler methods.
void TManageTrackSystemsDialog::ConnectKindPage(TKindPageControls& c)
{
    TKindPageControls* pc = &c;
    ConnectGuarded(c.Combo, &QComboBox::activated, this, [this, pc] { KindComboChange(*pc); });
    if (c.RadiusCombo)
        ConnectGuarded(c.RadiusCombo, &QComboBox::activated, this, [this, pc] { RadiusComboChange(*pc); });
    ConnectGuarded(c.AddBtn, &QPushButton::clicked, this, [this, pc] { KindAddBtnClick(*pc); });
    ConnectGuarded(c.UpdateBtn, &QPushButton::clicked, this, [this, pc] { KindUpdateBtnClick(*pc); });
    ConnectGuarded(c.DeleteBtn, &QPushButton::clicked, this, [this, pc] { KindDeleteBtnClick(*pc); });
    // Shows the style of the kind chosen on this page, as a curb when the page lists curbs.
    // Nothing happens when no kind is chosen.
    ConnectGuarded(c.DisplayBtn, &QPushButton::clicked, this, [this, pc] {
        if (const TPieceKind* kind = CurrentKind(*pc))
            ShowStyleDialog(kind->Id, pc->Page->Curb);
    });
}

// ---- captions

void TManageTrackSystemsDialog::TranslateCaptions()
{
    // Sets every caption from the message catalogue and can run again: the combos and radio groups
    // rebuilt here keep their selected rows.
    setWindowTitle(Msg("Main", "TrackSystems"));
    const QString add = Msg("EditTrackDlg", "Add");
    const QString update = Msg("ChampionshipsDlg", "Update");
    const QString del = Msg("ChampionshipsDlg", "Delete");
    const QString name = Colon(Msg("ChampionshipsDlg", "Name"));
    const QString useName = Msg("ManageTrackSystemsDlg", "UseTrackSystemNameInDescription");
    const QString display = MsgEllipsis("ManageSectionsDlg", "DisplayStyle");

    PageControl1->setTabText(PageControl1->indexOf(TrackSystemTab), Msg("ManageSectionsDlg", "TrackSystem"));
    TSysLabel->setText(Colon(Msg("ManageSectionsDlg", "TrackSystem")));
    TSysNameLabel->setText(name);
    TrackWidthLabel->setText(LengthLabel(Msg("ManageTrackSystemsDlg", "TrackWidth")));
    TSysSlotDistLabel->setText(LengthLabel(Msg("ManageSectionsDlg", "LaneSpacing")));
    TSysCurbWidthLabel->setText(LengthLabel(Msg("ManageTrackSystemsDlg", "TrackBorderWidth")));
    TSysDiameterLabel->setText(LengthLabel(Msg("ManageTrackSystemsDlg", "OutDiamTight")));
    TSysBankedDegLabel->setText(Colon(Msg("ManageTrackSystemsDlg", "Banking")));
    TSysScaleLabel->setText(Colon(Msg("ManageGlobalsDlg", "Scale")));
    TSysAddBtn->setText(add);
    TSysUpdateBtn->setText(update);
    TSysDeleteBtn->setText(del);
    TSysImportBtn->setText(MsgEllipsis("ManageTrackSystemsDlg", "Import"));
    TSysExportBtn->setText(MsgEllipsis("ManageTrackSystemsDlg", "Export"));
    TSysReportBtn->setText(MsgEllipsis("ChampionshipResultDlg", "Report"));
    WizardBtn->setText(MsgEllipsis("kvWizards", "Wizard"));
    SectionAvailabilityBtn->setText(MsgEllipsis("SectionCountDialog", "SectionAvailable"));

    // Row 0 is left to right, row 1 right to left, and row 2 double. ShowKind and KindValueTexts
    // carry these rows as numbers.
    const QStringList directions = {Msg("Main", "Left") + QStringLiteral(" -> ") + Msg("Main", "Right"),
                                    Msg("Main", "Right") + QStringLiteral(" -> ") + Msg("Main", "Left"),
                                    Msg("ManageTrackSystemsDlg", "Double")};
    const QStringList sides = {Msg("Sections", "InnerBorderShort"), Msg("Sections", "OuterBorderShort")};
    for (size_t i = 0; i < KindPages.size(); ++i) {
        TKindPageControls& c = KindPages[i];
        // Tab index i gets KindPageCaption(i), so the order of KindPages must match the caption
        // order.
        PageControl1->setTabText(PageControl1->indexOf(c.Tab), KindPageCaption(i));
        c.NameLabel->setText(name);
        if (c.RadiusLabel)
            c.RadiusLabel->setText(Colon(Msg("ManageSectionsDlg", "Radius")));
        // Only the OtherStraight page that is not a curb page uses the paired " 1" captions of
        // SpecialCaption.
        const bool special = c.Page->Kind == SectionKind::OtherStraight && !c.Page->Curb;
        for (size_t e = 0; e < c.Edits.size(); ++e) {
            const TKindValue value = c.Page->Edits[e].Value;
            // Null for a radio group, whose caption becomes its title below.
            if (c.Labels[e])
                c.Labels[e]->setText(special ? SpecialCaption(value) : ValueCaption(value));
            // Rebuilding the Direction combo with its signals blocked keeps its row. For example,
            // row 1 (right to left) is still chosen afterwards.
            if (value == TKindValue::Direction) {
                auto* combo = static_cast<TmxFlatComboBox*>(c.Edits[e]);
                const QSignalBlocker block(combo);
                const int row = combo->currentIndex();
                combo->clear();
                combo->addItems(directions);
                combo->setCurrentIndex(row);
            } else if (value == TKindValue::InnerSide) {
                auto* radio = static_cast<TmxFlatRadioGroup*>(c.Edits[e]);
                const int row = radio->ItemIndex();
                radio->setTitle(ValueCaption(value));
                radio->SetItems(sides);
                // A radio group with no choice yet gets the first side, so it always reports row 0
                // or 1.
                radio->SetItemIndex(row < 0 ? 0 : row);
            }
        }
        c.UseTrackSystemNameCheck->setText(useName);
        c.AddBtn->setText(add);
        c.UpdateBtn->setText(update);
        c.DeleteBtn->setText(del);
        c.DisplayBtn->setText(display);
    }

    PageControl1->setTabText(PageControl1->indexOf(CurbsEndsTab), Msg("ManageTrackSystemsDlg", "EndParts"));
    // Keeps the chosen shape across the rebuild of the items. Row 0 is arc and row 1 is straight.
    const int shape = CurbsEndTypeRadio->ItemIndex();
    CurbsEndTypeRadio->setTitle(Msg("ChampionshipsDlg", "Type"));
    CurbsEndTypeRadio->SetItems({Msg("ManageTrackSystemsDlg", "arc"), Msg("ManageTrackSystemsDlg", "straight")});
    CurbsEndTypeRadio->SetItemIndex(shape);
    CurbEndUseCheck->setText(Msg("ProEdDialog", "use"));
    CurbEndLeftStartNameLabel->setText(Colon(Msg("ChampionshipsDlg", "Name") + QLatin1Char(' ') + Msg("Main", "Left")));
    CurbEndRightStartNameLabel->setText(
        Colon(Msg("ChampionshipsDlg", "Name") + QLatin1Char(' ') + Msg("Main", "Right")));
    CurbEndLengthStartLabel->setText(LengthLabel(Msg("ManageTrackSystemsDlg", "startlength")));
    CurbEndLengthMainLabel->setText(LengthLabel(Msg("ManageTrackSystemsDlg", "mainlength")));
    CurbsEndsUseTrackSystemNameCheck->setText(useName);
    CurbsEndsUpdateBtn->setText(update);
    CurbsEndDisplayLeftBtn->setText(Msg("ManageSectionsDlg", "DisplayStyle") + QLatin1Char(' ') + Msg("Main", "Left") +
                                    QStringLiteral("..."));
    CurbsEndDisplayRightBtn->setText(Msg("ManageSectionsDlg", "DisplayStyle") + QLatin1Char(' ') +
                                     Msg("Main", "Right") + QStringLiteral("..."));

    PageControl1->setTabText(PageControl1->indexOf(PacksTab), Msg("ManageTrackSystemsDlg", "Packs"));
    PacksNameLabel->setText(name);
    PacksCostLabel->setText(Colon(Msg("ManagePartsDlg", "PackPrice")));
    PacksBasicPackCheck->setText(Msg("ManageTrackSystemsDlg", "BasicPack"));
    PacksAllSectionsLabel->setText(Msg("Main", "TrackSections"));
    PacksAllCurbsLabel->setText(Msg("Main", "TrackBorders"));
    PacksAddSectionBtn->setText(QStringLiteral(">"));
    PacksAddCurbBtn->setText(QStringLiteral(">"));
    PacksRemoveOneBtn->setText(QStringLiteral("<"));
    PacksRemoveAllBtn->setText(QStringLiteral("<<"));
    PacksAddBtn->setText(add);
    PacksUpdateBtn->setText(update);
    PacksDeleteBtn->setText(del);

    ExpandedViewCheck->setText(Msg("ManageTrackSystemsDlg", "ExpandedView"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    CloseBtn->setText(Msg("ChampionshipsDlg", "Close"));
    // Runs last, because it copies the tab texts just set into the page list and sizes the list to
    // them.
    FitPageList();
}

// ---- the track-system page

TTrackSystem* TManageTrackSystemsDialog::CurrentSystem() const
{
    // Every caller in this file tests the result for null before using it.
    return TrackSystems().GetSystem(m_systemIndex);
}

void TManageTrackSystemsDialog::FillSystemCombo()
{
    std::vector<std::string> names;
    TrackSystems().FillNameList(names);
    SetCombo(TSysCombo, names, m_systemIndex);
    // Delete is enabled only while at least two systems exist, so the dialog cannot delete the
    // last one.
    TSysDeleteBtn->setEnabled(TrackSystems().GetCount() >= 2);
    ShowSystemFields();
}

// Clamps m_systemIndex into 0 to count - 1 after the catalogue was changed from outside. With 3
// systems an index of 5 becomes 2. With none, the index first becomes -1 and then 0.
void TManageTrackSystemsDialog::TakeSystemsAfresh()
{
    const int count = TrackSystems().GetCount();
    if (m_systemIndex >= count)
        m_systemIndex = count - 1;
    if (m_systemIndex < 0)
        m_systemIndex = 0;
    FillSystemCombo();
}

void TManageTrackSystemsDialog::ShowSystemFields()
{
    const TTrackSystem* s = CurrentSystem();
    // With no system, default-constructed texts fill every field.
    const TSystemFieldTexts t = s ? SystemFieldTexts(*s) : TSystemFieldTexts{};
    TSysEdit->setText(QText(t.Name));
    TrackWidthEdit->setText(QText(t.TrackWidth));
    TSysSlotDistEdit->setText(QText(t.LaneSpacing));
    TSysCurbWidthEdit->setText(QText(t.BorderWidth));
    TSysDiameterEdit->setText(QText(t.Diameter));
    TSysBankedDegEdit->setText(QText(t.Banking));
    TSysScaleEdit->setText(QText(t.Scale));
}

// The order of the texts must match the member order of TSystemFieldTexts: name, track width, lane
// spacing, border width, diameter, banking, scale.
TSystemFieldTexts TManageTrackSystemsDialog::SystemFieldsTyped() const
{
    return {Typed(TSysEdit),          Typed(TrackWidthEdit),    Typed(TSysSlotDistEdit), Typed(TSysCurbWidthEdit),
            Typed(TSysDiameterEdit), Typed(TSysBankedDegEdit), Typed(TSysScaleEdit)};
}

void TManageTrackSystemsDialog::TSysComboChange()
{
    // Follows the combo row directly. The kind, curb-end and pack pages read this index on their
    // next refill.
    m_systemIndex = TSysCombo->currentIndex();
    ShowSystemFields();
}

void TManageTrackSystemsDialog::TSysAddBtnClick()
{
    // A refused Add leaves the typing as it is, to be corrected.
    if (!m_editor.AddSystem(SystemFieldsTyped()))
        return;
    // A system that was added successfully is taken to be the last in the catalogue, so it becomes
    // the shown one.
    m_systemIndex = TrackSystems().GetCount() - 1;
    FillSystemCombo();
}

void TManageTrackSystemsDialog::TSysUpdateBtnClick()
{
    TTrackSystem* s = CurrentSystem();
    if (!s)
        return;
    const TSystemFieldTexts typed = SystemFieldsTyped();
    // Invalid input stays to be corrected; a question answered Cancel shows
    // the stored system again.
    if (!m_editor.UpdateSystem(*s, typed) && !ReadSystemFields(typed))
        return;
    FillSystemCombo();
}

void TManageTrackSystemsDialog::TSysDeleteBtnClick()
{
    // After a successful delete of the last entry, the index moves to the new last entry. For
    // example, deleting index 4 of 5 systems leaves 4 systems, so the index becomes 3.
    if (m_editor.DeleteSystem(m_systemIndex) && m_systemIndex >= TrackSystems().GetCount())
        m_systemIndex = TrackSystems().GetCount() - 1;
    FillSystemCombo();
}

void TManageTrackSystemsDialog::TSysImportBtnClick()
{
    const QString filter = Msg("ManageSectionsDlg", "TrackSystem") + QStringLiteral(" (*.kts *.KTS)");
    const QString folder = QtStartFolder(TrackSystemFolder(m_folder));
    // When m_chooseFile is set, it supplies the file name instead of the open-file dialog, and it
    // is given the same start folder and filter.
    const QString file = m_chooseFile ? m_chooseFile(folder, filter)
                                      : QFileDialog::getOpenFileName(this, TSysImportBtn->text(), folder, filter);
    // An empty name, as from a cancelled dialog, imports nothing.
    if (file.isEmpty())
        return;
    // m_systemIndex is left as it is, and the refilled combo shows the catalogue after the import.
    m_editor.ImportFile(FileNameFromQt(file));
    FillSystemCombo();
}

void TManageTrackSystemsDialog::TSysExportBtnClick()
{
    // Exports only the current system into the track-system folder beside m_folder.
    if (const TTrackSystem* s = CurrentSystem())
        m_editor.ExportSystem(*s, TrackSystemFolder(m_folder));
}

void TManageTrackSystemsDialog::TSysReportBtnClick()
{
    // Fills a report with the catalogue through the editor and shows it in the report dialog,
    // which previews it for the printer.
    TGenericReport report(ReportOutput::Printer, "");
    m_editor.FillReport(report);
    TGenericReportDialog dialog(this);
    dialog.SetReport(&report);
    RunModal(dialog);
}

void TManageTrackSystemsDialog::ExpandedViewCheckClick()
{
    // Returns to the system page first, so that the current tab is never one of the pages being
    // hidden.
    PageControl1->setCurrentWidget(TrackSystemTab);
    for (int i = kFirstKindPage; i < PageControl1->count(); ++i)
        SetPageVisible(i, ExpandedViewCheck->isChecked());
    // The window takes its new size with the next layout pass.
    QTimer::singleShot(0, this, [this] { KeepOnScreen(*this); });
}

void TManageTrackSystemsDialog::SetPageVisible(int page, bool visible)
{
    PageControl1->setTabVisible(page, visible);
    // The list row with the same index must exist; the constructor adds one row per tab.
    PageList->item(page)->setHidden(!visible);
}

void TManageTrackSystemsDialog::FitPageList()
{
    for (int i = 0; i < PageControl1->count(); ++i)
        PageList->item(i)->setText(PageControl1->tabText(i));
    // The fixed width is the widest caption, plus both frame edges, plus kPageListMargin. For
    // example, a 150-pixel caption with a 1-pixel frame gives 150 + 2 + 24 = 176.
    PageList->setFixedWidth(PageList->sizeHintForColumn(0) + 2 * PageList->frameWidth() + kPageListMargin);
}

void TManageTrackSystemsDialog::PageControl1Change(int index)
{
    {
        // Blocks the list's signals so that selecting the row does not call setCurrentIndex back
        // on the tabs.
        const QSignalBlocker block(PageList);
        PageList->setCurrentRow(index);
    }
    QWidget* page = PageControl1->widget(index);
    if (page == TrackSystemTab) {
        FillSystemCombo();
    } else if (TKindPageControls* c = PageOf(page)) {
        m_kindIndex = 0;
        m_radiusClass = 1;
        FillKindPage(*c);
    } else if (page == CurbsEndsTab) {
        ShowCurbEnds();
    } else if (page == PacksTab) {
        // Clearing the selection first makes ShowPack drop the catalogue lists' rows, so no add
        // button starts enabled on arrival.
        PacksAllSectionsList->clearSelection();
        PacksAllCurbsList->clearSelection();
        FillPacks();
    }
}

// ---- the kind pages

TManageTrackSystemsDialog::TKindPageControls* TManageTrackSystemsDialog::PageOf(const QWidget* tab)
{
    for (TKindPageControls& c : KindPages)
        if (c.Tab == tab)
            return &c;
    return nullptr;
}

// Gives the catalogue list that PageListIndex picks for this page and radius class. Since
// m_radiusClass is shared, it is reset whenever a kind page is entered.
int TManageTrackSystemsDialog::CurrentListIndex(const TKindPageControls& c) const
{
    return PageListIndex(*c.Page, m_radiusClass);
}

// Returns null when there is no system or m_kindIndex is past the end of the list, for example
// index 0 on an empty list. Curb pages read the curb lists, and the other pages read the section
// lists.
TPieceKind* TManageTrackSystemsDialog::CurrentKind(const TKindPageControls& c) const
{
    const TTrackSystem* s = CurrentSystem();
    if (!s)
        return nullptr;
    const int list = CurrentListIndex(c);
    if (c.Page->Curb)
        return m_kindIndex < s->GetCurbListCount(list) ? s->GetCurbAt(list, m_kindIndex) : nullptr;
    return m_kindIndex < s->GetListCount(list) ? s->GetSectionAt(list, m_kindIndex) : nullptr;
}

void TManageTrackSystemsDialog::FillKindPage(TKindPageControls& c)
{
    std::vector<std::string> names;
    if (const TTrackSystem* s = CurrentSystem()) {
        if (c.Page->Curb)
            s->GetCurbNames(names, CurrentListIndex(c));
        else
            s->GetSectionNames(names, CurrentListIndex(c));
    }
    SetCombo(c.Combo, names, m_kindIndex);
    // Sets the radius combo to row class - 1, with signals blocked, so that showing the class does
    // not call RadiusComboChange.
    if (c.RadiusCombo) {
        const QSignalBlocker block(c.RadiusCombo);
        c.RadiusCombo->setCurrentIndex(m_radiusClass - 1);
    }
    // The combo is filled before ShowKind, which reads the kind at m_kindIndex from the same list.
    ShowKind(c);
}

// Offers only the system's curves whose LaneSpacing equals the system's own, each with its Id as
// item data. ShowKind selects by that Id, and KindValueTexts sends it back. With no system the
// list stays empty.
void TManageTrackSystemsDialog::FillPreferredCurves(TKindPageControls& c)
{
    const TTrackSystem* s = CurrentSystem();
    for (size_t e = 0; e < c.Edits.size(); ++e) {
        if (c.Page->Edits[e].Value != TKindValue::PreferredCurve)
            continue;
        auto* combo = static_cast<TmxFlatComboBox*>(c.Edits[e]);
        const QSignalBlocker block(combo);
        combo->clear();
        std::vector<TTrackSection*> curves;
        if (s)
            s->GetCurves(curves);
        for (const TTrackSection* curve : curves)
            if (curve->LaneSpacing == s->LaneSpacing)
                combo->addItem(QText(curve->Name), curve->Id);
        // Leaves no curve chosen until ShowKind selects the stored one.
        combo->setCurrentIndex(-1);
    }
}

void TManageTrackSystemsDialog::ShowKind(TKindPageControls& c)
{
    // Runs first so that the curve combos are rebuilt before the stored values select items in
    // them.
    FillPreferredCurves(c);
    const TPieceKind* kind = CurrentKind(c);
    // Zero-initialised, so a page without a kind works from zeros. Each branch below also tests
    // kind for its own empty value.
    TKindValues values{};
    if (kind)
        values = c.Page->Curb ? ValuesOfCurb(static_cast<const TCurbSection&>(*kind))
                              : ValuesOfSection(static_cast<const TTrackSection&>(*kind));
    c.NameEdit->setText(kind ? QText(kind->Name) : QString());
    for (size_t e = 0; e < c.Edits.size(); ++e) {
        const TValueEdit& edit = c.Page->Edits[e];
        const int32_t v = At(values, edit.Value);
        if (edit.Value == TKindValue::InnerSide) {
            static_cast<TmxFlatRadioGroup*>(c.Edits[e])->SetItemIndex(kind ? v : 0);
        } else if (edit.Value == TKindValue::PreferredCurve) {
            auto* combo = static_cast<TmxFlatComboBox*>(c.Edits[e]);
            const QSignalBlocker block(combo);
            // findData gives -1 when the stored Id is not among the offered curves, which leaves
            // the combo without a choice.
            combo->setCurrentIndex(kind ? combo->findData(v) : -1);
        } else if (edit.Input == TValueInput::Choice) {
            auto* combo = static_cast<TmxFlatComboBox*>(c.Edits[e]);
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(kind ? v : 0);
        } else {
            // ValueText turns the stored number into the edit's text form, as described by its
            // TValueEdit.
            static_cast<TmxFlatEdit*>(c.Edits[e])->setText(kind ? QText(ValueText(edit, v)) : QString());
        }
    }
    // A new kind starts with the system name in its description. The name check and the Update,
    // Delete and Display buttons work only while a kind is shown.
    c.UseTrackSystemNameCheck->setChecked(kind ? kind->UseSystemNameInDescription : true);
    for (QWidget* w : {static_cast<QWidget*>(c.UpdateBtn), static_cast<QWidget*>(c.DeleteBtn),
                       static_cast<QWidget*>(c.DisplayBtn), static_cast<QWidget*>(c.UseTrackSystemNameCheck)})
        w->setEnabled(kind != nullptr);
}

// Gives one text per edit, in page.Edits order. The radio group and choice combos give their row
// as a number, the preferred-curve combo gives the curve's Id or -1, and the other edits give
// their typed text. For example, a Direction combo on row 2 gives "2".
std::vector<std::string> TManageTrackSystemsDialog::KindValueTexts(const TKindPageControls& c) const
{
    std::vector<std::string> texts;
    for (size_t e = 0; e < c.Edits.size(); ++e) {
        const TValueEdit& edit = c.Page->Edits[e];
        if (edit.Value == TKindValue::InnerSide) {
            texts.push_back(std::to_string(static_cast<TmxFlatRadioGroup*>(c.Edits[e])->ItemIndex()));
        } else if (edit.Value == TKindValue::PreferredCurve) {
            auto* combo = static_cast<TmxFlatComboBox*>(c.Edits[e]);
            texts.push_back(std::to_string(combo->currentIndex() < 0 ? -1 : combo->currentData().toInt()));
        } else if (edit.Input == TValueInput::Choice) {
            texts.push_back(std::to_string(static_cast<TmxFlatComboBox*>(c.Edits[e])->currentIndex()));
        } else {
            texts.push_back(Typed(static_cast<TmxFlatEdit*>(c.Edits[e])));
        }
    }
    return texts;
}

void TManageTrackSystemsDialog::KindComboChange(TKindPageControls& c)
{
    // Follows the combo row and shows that kind without refilling the combo.
    m_kindIndex = c.Combo->currentIndex();
    ShowKind(c);
}

void TManageTrackSystemsDialog::RadiusComboChange(TKindPageControls& c)
{
    // A new radius class shows another list, so the page restarts at that list's first entry.
    m_radiusClass = c.RadiusCombo->currentIndex() + 1;
    m_kindIndex = 0;
    FillKindPage(c);
}

void TManageTrackSystemsDialog::KindAddBtnClick(TKindPageControls& c)
{
    TTrackSystem* s = CurrentSystem();
    if (!s)
        return;
    // Passes the page, the radius class, the name, the value texts and the name-use choice. A
    // refused Add leaves the typing to be corrected.
    if (m_editor.AddKind(*s, *c.Page, m_radiusClass, Typed(c.NameEdit), KindValueTexts(c),
                         c.UseTrackSystemNameCheck->isChecked())) {
        const int list = CurrentListIndex(c);
        // The added kind is taken to be last in its list. For example, a list that now holds 4
        // kinds shows index 3.
        m_kindIndex = (c.Page->Curb ? s->GetCurbListCount(list) : s->GetListCount(list)) - 1;
        FillKindPage(c);
    }
}

void TManageTrackSystemsDialog::KindUpdateBtnClick(TKindPageControls& c)
{
    TTrackSystem* s = CurrentSystem();
    const TPieceKind* kind = CurrentKind(c);
    if (s && kind)
        m_editor.UpdateKind(*s, *c.Page, kind->Id, Typed(c.NameEdit), KindValueTexts(c),
                            c.UseTrackSystemNameCheck->isChecked());
    // Refills whether or not the update was accepted, so the page shows the stored values.
    FillKindPage(c);
}

void TManageTrackSystemsDialog::KindDeleteBtnClick(TKindPageControls& c)
{
    TTrackSystem* s = CurrentSystem();
    const TPieceKind* kind = CurrentKind(c);
    // Only a successful delete resets the page to its first entry; the page is refilled in either
    // case.
    if (s && kind && m_editor.DeleteKind(*s, *c.Page, kind->Id))
        m_kindIndex = 0;
    FillKindPage(c);
}

void TManageTrackSystemsDialog::ShowStyleDialog(uint8_t kindId, bool curb)
{
    const TTrackSystem* s = CurrentSystem();
    if (!s)
        return;
    // The style element is named by the system's Id, the kind's Id and whether the kind is a curb.
    TStyleDialog dialog(TStyleElement{s->Id, kindId, curb}, this);
    RunModal(dialog);
}

// ---- the curb-end page

void TManageTrackSystemsDialog::ShowCurbEnds()
{
    const TTrackSystem* s = CurrentSystem();
    // The names and the Update and Display buttons need both ends, while the use check reflects
    // the left end alone.
    const bool ends = s && s->LeftCurbEnd && s->RightCurbEnd;
    CurbsEndTypeRadio->SetItemIndex(s ? s->CurbEndType : 0);
    // Set from the catalogue: the check's click handler is for the user only.
    CurbEndUseCheck->setChecked(s && s->LeftCurbEnd);
    CurbEndLengthStartEdit->setText(s ? QText(LengthText(s->CurbEndStartLength)) : QString());
    CurbEndLengthMainEdit->setText(s ? QText(LengthText(s->CurbEndMainLength)) : QString());
    CurbEndLeftStartNameEdit->setText(ends ? QText(s->LeftCurbEnd->Name) : QString());
    CurbEndRightStartNameEdit->setText(ends ? QText(s->RightCurbEnd->Name) : QString());
    for (TmxFlatButton* b : {CurbsEndsUpdateBtn, CurbsEndDisplayLeftBtn, CurbsEndDisplayRightBtn})
        b->setEnabled(ends);
}

TTrackSystemEditor::TCurbEndTexts TManageTrackSystemsDialog::CurbEndsTyped() const
{
    // A shape radio group with no choice is sent as 0, the arc row.
    return {Typed(CurbEndLeftStartNameEdit), Typed(CurbEndRightStartNameEdit), Typed(CurbEndLengthStartEdit),
            Typed(CurbEndLengthMainEdit), CurbsEndTypeRadio->ItemIndex() < 0 ? 0 : CurbsEndTypeRadio->ItemIndex()};
}

void TManageTrackSystemsDialog::CurbEndUseCheckClick()
{
    TTrackSystem* s = CurrentSystem();
    if (!s)
        return;
    // Checking the box creates the ends from the typed names, lengths and shape, and unchecking
    // removes them. Either way the page is then shown from the catalogue.
    if (CurbEndUseCheck->isChecked())
        m_editor.EnableCurbEnds(*s, CurbEndsTyped(), CurbsEndsUseTrackSystemNameCheck->isChecked());
    else
        m_editor.RemoveCurbEnds(*s);
    ShowCurbEnds();
}

void TManageTrackSystemsDialog::CurbsEndsUpdateBtnClick()
{
    // Sends the typed names, lengths and shape. The page then shows the stored values, whether or
    // not the update was accepted.
    if (TTrackSystem* s = CurrentSystem())
        m_editor.UpdateCurbEnds(*s, CurbEndsTyped());
    ShowCurbEnds();
}

// ---- the starter-set page

TTrackPack* TManageTrackSystemsDialog::CurrentPack() const
{
    const TTrackSystem* s = CurrentSystem();
    // Returns null when there is no system. GetPack is given the 1-based m_packNumber.
    return s ? s->GetPack(m_packNumber) : nullptr;
}

void TManageTrackSystemsDialog::FillPacks()
{
    std::vector<std::string> names;
    if (const TTrackSystem* s = CurrentSystem())
        s->GetPackNames(names);
    // The combo row is the pack number minus one, so pack 1 is row 0.
    SetCombo(PacksCombo, names, m_packNumber - 1);
    ShowPack();
}

void TManageTrackSystemsDialog::ShowPack()
{
    const TTrackSystem* s = CurrentSystem();
    const TTrackPack* pack = CurrentPack();
    PacksNameEdit->setText(pack ? QText(pack->Name) : QString());
    PacksCostEdit->setText(pack ? QText(PaddedDecimalText(pack->Price, 3, 2)) : QString());
    PacksBasicPackCheck->setChecked(pack && pack->BasicPack);
    // Refills a list with its signals blocked. When keepRow is set, the list keeps its row if that
    // row still exists; otherwise it ends with no current row.
    const auto refill = [](TmxFlatListBox* list, const std::vector<std::string>& lines, bool keepRow) {
        const QSignalBlocker block(list);
        const int row = keepRow ? list->currentRow() : -1;
        list->clear();
        for (const std::string& l : lines)
            list->addItem(QText(l));
        if (row >= 0 && row < list->count())
            list->setCurrentRow(row);
    };
    std::vector<std::string> sections;
    std::vector<std::string> curbs;
    // Without a pack, both catalogue lists stay empty, so nothing can be added to a pack that does
    // not exist.
    if (pack && s) {
        std::vector<TTrackSection*> allSections;
        s->GetAllSections(allSections);
        for (const TTrackSection* k : allSections)
            sections.push_back(k->Name);
        std::vector<TCurbSection*> allCurbs;
        s->GetAllCurbs(allCurbs);
        for (const TCurbSection* k : allCurbs)
            curbs.push_back(k->Name);
    }
    // A catalogue list keeps its row only while it holds a selection. Because PageControl1Change
    // clears the selections on entry, both lists start with no row then.
    const bool keep = PacksAllSectionsList->selectionModel()->hasSelection();
    refill(PacksAllSectionsList, sections, keep);
    refill(PacksAllCurbsList, curbs, PacksAllCurbsList->selectionModel()->hasSelection());
    // The contents list always tries to keep its row, so the line just worked on stays selected
    // after an add or a remove.
    refill(CurrentPackList, pack && s ? TTrackSystemEditor::PackLines(*s, *pack) : std::vector<std::string>{}, true);
    UpdatePackButtons();
}

void TManageTrackSystemsDialog::UpdatePackButtons()
{
    const bool set = CurrentPack() != nullptr;
    // Disables everything tied to a pack while none is chosen, including the pack combo.
    for (QWidget* w : std::initializer_list<QWidget*>{PacksCombo, PacksUpdateBtn, PacksDeleteBtn, PacksNameEdit,
                                                      PacksCostEdit, PacksBasicPackCheck, PacksAllSectionsList,
                                                      PacksAllCurbsList, CurrentPackList})
        w->setEnabled(set);
    // The name and price of a new set are typed even while none exists.
    PacksNameEdit->setEnabled(true);
    PacksCostEdit->setEnabled(true);
    PacksAddBtn->setEnabled(true);
    // A list can have a current row without a selected item, so both conditions are needed before
    // an add is possible.
    PacksAddSectionBtn->setEnabled(set && PacksAllSectionsList->currentRow() >= 0 &&
                                   PacksAllSectionsList->currentItem()->isSelected());
    PacksAddCurbBtn->setEnabled(set && PacksAllCurbsList->currentRow() >= 0 &&
                                PacksAllCurbsList->currentItem()->isSelected());
    const bool line = set && SelectedContentLine() > 0;
    PacksRemoveOneBtn->setEnabled(line);
    PacksRemoveAllBtn->setEnabled(line);
}

int TManageTrackSystemsDialog::SelectedContentLine() const
{
    const int row = CurrentPackList->currentRow();
    return row >= 0 && CurrentPackList->currentItem()->isSelected() ? row + 1 : 0;
}

void TManageTrackSystemsDialog::PacksAddBtnClick()
{
    TTrackSystem* s = CurrentSystem();
    if (!s)
        return;
    // A refused Add or Update leaves the typing as it is, to be corrected.
    const int n = m_editor.AddPack(*s, Typed(PacksNameEdit), Typed(PacksCostEdit), PacksBasicPackCheck->isChecked());
    if (n == 0)
        return;
    m_packNumber = n;
    FillPacks();
}

void TManageTrackSystemsDialog::PacksUpdateBtnClick()
{
    TTrackSystem* s = CurrentSystem();
    // A refused update keeps the typed name, price and basic-pack choice to be corrected.
    if (!s || !m_editor.UpdatePack(*s, m_packNumber, Typed(PacksNameEdit), Typed(PacksCostEdit),
                                   PacksBasicPackCheck->isChecked()))
        return;
    FillPacks();
}

void TManageTrackSystemsDialog::PacksDeleteBtnClick()
{
    TTrackSystem* s = CurrentSystem();
    // After a successful delete of the last pack, the number steps back one but never below 1. For
    // example, deleting pack 3 of 3 leaves 2 packs, so the number becomes 2.
    if (s && m_editor.DeletePack(*s, m_packNumber) && m_packNumber > s->GetPackCount() && m_packNumber > 1)
        --m_packNumber;
    FillPacks();
}

void TManageTrackSystemsDialog::PacksAddKindClick(bool curb)
{
    const TTrackSystem* s = CurrentSystem();
    TTrackPack* pack = CurrentPack();
    if (!s || !pack)
        return;
    // A catalogue row maps to the kind at the same index of GetAllCurbs or GetAllSections, the
    // same order in which ShowPack filled the list.
    const int row = (curb ? PacksAllCurbsList : PacksAllSectionsList)->currentRow();
    if (row < 0)
        return;
    uint8_t id = 0;
    if (curb) {
        std::vector<TCurbSection*> all;
        s->GetAllCurbs(all);
        // A row past the end of the fetched list adds nothing.
        if (row >= static_cast<int>(all.size()))
            return;
        id = all[static_cast<size_t>(row)]->Id;
    } else {
        std::vector<TTrackSection*> all;
        s->GetAllSections(all);
        if (row >= static_cast<int>(all.size()))
            return;
        id = all[static_cast<size_t>(row)]->Id;
    }
    // The contents list keeps its row through the refill in ShowPack.
    m_editor.AddToPack(*pack, id, curb);
    ShowPack();
}

void TManageTrackSystemsDialog::PacksRemoveClick(bool all)
{
    TTrackPack* pack = CurrentPack();
    const int line = SelectedContentLine();
    // Does nothing without a pack or without a selected contents line.
    if (!pack || line <= 0)
        return;
    // Removes either one piece or all pieces of the selected 1-based contents line.
    if (all)
        m_editor.RemoveAllFromPack(*pack, line);
    else
        m_editor.RemoveOneFromPack(*pack, line);
    ShowPack();
}

void TManageTrackSystemsDialog::WizardBtnClick()
{
    // The wizard works on the same program folder and data file as the catalogue editor.
    TkvWizard wizard(this, m_folder, m_dataFile);
    const int result = wizard.RunTrackSystemsWizard(kTrackSystemsFromCatalogue);
    // Writes the data file only when the wizard ends OK and GetCheckBoxState(1, false) on its form
    // returns true.
    if (result == ModalResult::OK && wizard.Form().GetCheckBoxState(1, false))
        m_dataFile.WriteAndReport();
    // Systems imported before the window was closed stay: the lists show them.
    TakeSystemsAfresh();
}

} // namespace kv
