/*
 * Edits the list of timing-window layouts in place: choosing, renaming, copying and deleting
 * layouts; moving element kinds between the unused and used lists and ordering them; and editing
 * the selected element's font, style, vertical offset, alignment and heading. There is no cancel,
 * because every handler writes straight into the global layout list, and the optional preview
 * window is told to show the current layout on the ticked lanes. m_updating is set while controls
 * are filled from a layout so their change signals write nothing back. m_activated is set on the
 * first show, when FormActivate prepares the lists and the preview; Close or Esc clears it after
 * storing and handing the preview window back.
 */
#include "timing/ui/TimingWindowLayoutSetupDialog.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include "controls/ArrowGlyphs.h"
#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatListBox.h"
#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/Numbers.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FontNames.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/WindowPlacement.h"
#include "masterdata/MasterData.h"
#include "timing/TimingWindowLayouts.h"
#include "timing/ui/LayoutPreview.h"
#include "timing/ui/TimingWindowResultLayoutSetupDialog.h"

namespace kv {

namespace {

// Size edits accept at most four characters; their width is limited to the width of eight zeros.
constexpr int kSizeEditChars = 4;
constexpr int kListRows = 10;
constexpr int kGlyphButtonWidth = 32;

// A whole number within [low, high] typed in an edit.
std::optional<int> NumberIn(const TmxFlatEdit* edit, int low, int high)
{
    // Surrounding spaces are ignored. Text that does not parse or lies outside [low, high] gives
    // nullopt, and callers then keep the value they had. For example, with low 1 and high 99, " 12
    // " gives 12 while "150" and "abc" give nullopt.
    const std::optional<int64_t> v = ParseInt(edit->text().trimmed().toStdString());
    if (!v || *v < low || *v > high)
        return std::nullopt;
    return static_cast<int>(*v);
}

// A flat button's glyph: three lines aligned like the text of an element.
QImage AlignGlyph(uint8_t alignment)
{
    // Four black lines of widths 12, 8, 12 and 6 are drawn at y = 3, 6, 9 and 12 on a 16x16 image
    // filled with magenta.
    constexpr int size = 16;
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    p.setPen(Qt::black);
    const int widths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        // Left starts at x = 2, centre at (16 - w) / 2 (4 for w = 8), and right at 16 - 2 - w (8
        // for w = 6); any alignment that is neither left nor centre is drawn as right.
        const int left = alignment == kAlignLeft ? 2 : (alignment == kAlignCentre ? (size - w) / 2 : size - 2 - w);
        p.drawLine(left, 3 + 3 * i, left + w - 1, 3 + 3 * i);
    }
    return img;
}

// Fills a font combo with the screen fonts plus "Default" and selects `name`
// by its exact text, or the first entry.
void FillFontCombo(TmxFlatComboBox* combo, const std::string& name)
{
    // Signals are blocked so that clearing and refilling the combo fires no change handler.
    const QSignalBlocker block(combo);
    std::vector<std::string> fonts;
    FillFontNames(fonts, kDefaultLayoutFont);
    combo->clear();
    for (const std::string& f : fonts)
        combo->addItem(QString::fromStdString(f));
    const int at = combo->findText(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findText gives -1 when the name is missing, which std::max turns into the first entry.
    combo->setCurrentIndex(std::max(at, 0));
}

void SelectFont(TmxFlatComboBox* combo, const std::string& name)
{
    const QSignalBlocker block(combo);
    // Only changes the selection of an already filled combo, falling back to the first entry as
    // FillFontCombo does.
    const int at = combo->findText(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(std::max(at, 0));
}

void ShowNameFault(TLayoutNameFault fault)
{
    // Only the Empty and Taken faults show a message; any other fault shows nothing.
    if (fault == TLayoutNameFault::Empty)
        ShowMessage(GMA().GetMessage("ChampionshipsDlg", "NoName"), TMsgDlgType::Error, MsgButtons::OK);
    else if (fault == TLayoutNameFault::Taken)
        ShowMessage(GMA().GetMessage("TimingWindowLayoutSetupDialog", "SetupExists"), TMsgDlgType::Error,
                    MsgButtons::OK);
}

} // namespace

TTimingWindowLayoutSetupDialog::TTimingWindowLayoutSetupDialog(
    ILayoutPreviewWindow* preview, std::function<std::unique_ptr<IStandingsPreview>()> standingsPreview,
    QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_preview(preview),
      m_standingsPreview(std::move(standingsPreview))
{
    BuildControls();
    ConnectHandlers();
    // The auto-preview check is restored from the settings after the handlers are connected, and
    // the destructor writes it back.
    AutoPreviewCheck->setChecked(KVGlobals().LayoutAutoPreview);
    TranslateCaptions();
}

TTimingWindowLayoutSetupDialog::~TTimingWindowLayoutSetupDialog()
{
    KVGlobals().LayoutAutoPreview = AutoPreviewCheck->isChecked();
}

void TTimingWindowLayoutSetupDialog::BuildControls()
{
    LayoutLabel = Named(new QLabel(this), "LayoutLabel");
    LayoutsCombo = Named(new TmxFlatComboBox(this), "LayoutsCombo");
    // The combo is kept at least half the name capacity wide.
    LayoutsCombo->setMinimumContentsLength(static_cast<int>(kLayoutNameCapacity) / 2);
    LayoutLabel->setBuddy(LayoutsCombo);
    RemoveLayoutBtn = Named(new TmxFlatButton(this), "RemoveLayoutBtn");
    NewNameLabel = Named(new QLabel(this), "NewNameLabel");
    LayoutNameEdit = Named(new TmxFlatEdit(this), "LayoutNameEdit");
    LayoutNameEdit->setMaxLength(static_cast<int>(kLayoutNameCapacity));
    NewNameLabel->setBuddy(LayoutNameEdit);
    CopyToLabel = Named(new QLabel(this), "CopyToLabel");
    CopyLayoutNameEdit = Named(new TmxFlatEdit(this), "CopyLayoutNameEdit");
    CopyLayoutNameEdit->setMaxLength(static_cast<int>(kLayoutNameCapacity));
    CopyToLabel->setBuddy(CopyLayoutNameEdit);
    CopyLayoutBtn = Named(new TmxFlatButton(this), "CopyLayoutBtn");
    WindowSizeTitle = Named(new QLabel(this), "WindowSizeTitle");
    WindowSizeLabel = Named(new QLabel(this), "WindowSizeLabel");
    PrefixFontSizeLabel = Named(new QLabel(this), "PrefixFontSizeLabel");
    PrefixFontSizeEdit = Named(new TmxFlatEdit(this), "PrefixFontSizeEdit");
    PrefixFontSizeLabel->setBuddy(PrefixFontSizeEdit);
    MaxColsLabel = Named(new QLabel(this), "MaxColsLabel");
    MaxColsCombo = Named(new TmxFlatComboBox(this), "MaxColsCombo");
    for (int c = kMinLayoutColumns; c <= kMaxLayoutColumns; ++c)
        MaxColsCombo->addItem(QString::number(c));
    MaxColsLabel->setBuddy(MaxColsCombo);
    FontLabel = Named(new QLabel(this), "FontLabel");
    FontCombo = Named(new TmxFlatComboBox(this), "FontCombo");
    FontLabel->setBuddy(FontCombo);
    UseElementFontCheck = Named(new TmxFlatCheckBox(this), "UseElementFontCheck");
    UseLaneColorsCheck = Named(new TmxFlatCheckBox(this), "UseLaneColorsCheck");

    UnusedElementsList = Named(new TmxFlatListBox(this), "UnusedElementsList");
    UsedElementsList = Named(new TmxFlatListBox(this), "UsedElementsList");
    for (TmxFlatListBox* list : {UnusedElementsList, UsedElementsList})
        list->setMinimumHeight(list->fontMetrics().height() * kListRows);
    const auto arrow = [this](const char* name, TArrowDirection d, bool bar) {
        auto* b = Named(new TmxFlatButton(this), name);
        b->SetGlyph(ArrowGlyph(d, bar));
        // Not auto-default, so Enter in an edit never presses an arrow button.
        b->setAutoDefault(false);
        b->setFixedWidth(kGlyphButtonWidth);
        return b;
    };
    AddOneBtn = arrow("AddOneBtn", TArrowDirection::Right, false);
    AddAllBtn = arrow("AddAllBtn", TArrowDirection::Right, true);
    RemoveOneBtn = arrow("RemoveOneBtn", TArrowDirection::Left, false);
    RemoveAllBtn = arrow("RemoveAllBtn", TArrowDirection::Left, true);
    UpBtn = arrow("UpBtn", TArrowDirection::Up, false);
    DownBtn = arrow("DownBtn", TArrowDirection::Down, false);

    PropertiesGroup = Named(new TmxFlatGroupBox(this), "PropertiesGroup");
    FontSizeLabel = Named(new QLabel(PropertiesGroup), "FontSizeLabel");
    FontSizeEdit = Named(new TmxFlatEdit(PropertiesGroup), "FontSizeEdit");
    FontSizeLabel->setBuddy(FontSizeEdit);
    ElementFontLabel = Named(new QLabel(PropertiesGroup), "ElementFontLabel");
    ElementFontCombo = Named(new TmxFlatComboBox(PropertiesGroup), "ElementFontCombo");
    ElementFontLabel->setBuddy(ElementFontCombo);
    UseBoldCheck = Named(new TmxFlatCheckBox(PropertiesGroup), "UseBoldCheck");
    UseItalicCheck = Named(new TmxFlatCheckBox(PropertiesGroup), "UseItalicCheck");
    UseUnderlineCheck = Named(new TmxFlatCheckBox(PropertiesGroup), "UseUnderlineCheck");
    YOffsetLabel = Named(new QLabel(PropertiesGroup), "YOffsetLabel");
    MainYOffsetEdit = Named(new TmxFlatEdit(PropertiesGroup), "MainYOffsetEdit");
    YOffsetLabel->setBuddy(MainYOffsetEdit);
    // Alignment buttons are checkable and join the exclusive group below, so checking one unchecks
    // the others, and ShowElement always checks exactly one.
    const auto align = [this](const char* name, uint8_t a) {
        auto* b = Named(new TmxFlatButton(PropertiesGroup), name);
        b->SetGlyph(AlignGlyph(a));
        b->setFixedWidth(kGlyphButtonWidth);
        b->setCheckable(true);
        b->setAutoDefault(false);
        return b;
    };
    AlignLeftBtn = align("AlignLeftBtn", kAlignLeft);
    AlignCentreBtn = align("AlignCentreBtn", kAlignCentre);
    AlignRightBtn = align("AlignRightBtn", kAlignRight);
    auto* alignGroup = new QButtonGroup(this);
    alignGroup->setExclusive(true);
    for (TmxFlatButton* b : {AlignLeftBtn, AlignCentreBtn, AlignRightBtn})
        alignGroup->addButton(b);
    UsePrefixCheck = Named(new TmxFlatCheckBox(PropertiesGroup), "UsePrefixCheck");
    PrefixOnSameLineCheck = Named(new TmxFlatCheckBox(PropertiesGroup), "PrefixOnSameLineCheck");
    PrefixLabel = Named(new QLabel(PropertiesGroup), "PrefixLabel");
    PrefixEdit = Named(new TmxFlatEdit(PropertiesGroup), "PrefixEdit");
    PrefixEdit->setMaxLength(static_cast<int>(kLayoutPrefixCapacity));
    PrefixLabel->setBuddy(PrefixEdit);
    for (TmxFlatEdit* e : {PrefixFontSizeEdit, FontSizeEdit, MainYOffsetEdit}) {
        e->setMaxLength(kSizeEditChars);
        // Eight zero widths: the four allowed characters plus room for the frame and margins.
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (kSizeEditChars + 4));
    }

    BuildLanePreview(this);

    ResBtn = Named(new TmxFlatButton(this), "ResBtn");
    ResBtn->setAutoDefault(false);
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");
    HelpBtn->setAutoDefault(false);
    CloseBtn = Named(new TmxFlatButton(this), "CloseBtn");
    CloseBtn->setAutoDefault(false);
    for (TmxFlatButton* b : {CopyLayoutBtn, RemoveLayoutBtn})
        b->setAutoDefault(false);

    // Layout: the layouts at the top, then the layout's values beside the
    // element lists, the element's properties and the preview below.
    auto* layouts = new QGridLayout;
    layouts->addWidget(LayoutLabel, 0, 0);
    layouts->addWidget(LayoutsCombo, 0, 1);
    layouts->addWidget(RemoveLayoutBtn, 0, 2);
    layouts->addWidget(NewNameLabel, 1, 0);
    layouts->addWidget(LayoutNameEdit, 1, 1);
    layouts->addWidget(CopyToLabel, 2, 0);
    layouts->addWidget(CopyLayoutNameEdit, 2, 1);
    layouts->addWidget(CopyLayoutBtn, 2, 2);
    // Column 1 (combo and name edits) takes the extra width; the labels and buttons keep their
    // natural size.
    layouts->setColumnStretch(1, 1);

    auto* values = new QGridLayout;
    values->addWidget(WindowSizeTitle, 0, 0);
    values->addWidget(WindowSizeLabel, 0, 1);
    values->addWidget(PrefixFontSizeLabel, 1, 0);
    values->addWidget(PrefixFontSizeEdit, 1, 1, Qt::AlignLeft);
    values->addWidget(MaxColsLabel, 2, 0);
    values->addWidget(MaxColsCombo, 2, 1, Qt::AlignLeft);
    values->addWidget(FontLabel, 3, 0);
    values->addWidget(FontCombo, 3, 1);
    values->addWidget(UseElementFontCheck, 4, 0, 1, 2);
    values->addWidget(UseLaneColorsCheck, 5, 0, 1, 2);
    // The stretch row keeps the values at the top beside the taller lists.
    values->setRowStretch(6, 1);

    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    for (TmxFlatButton* b : {AddOneBtn, AddAllBtn, RemoveOneBtn, RemoveAllBtn, UpBtn, DownBtn})
        moves->addWidget(b);
    moves->addStretch(1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(values);
    // Both lists get equal stretch; the values and the arrow column keep their natural width.
    lists->addWidget(UnusedElementsList, 1);
    lists->addLayout(moves);
    lists->addWidget(UsedElementsList, 1);

    // Six columns, with the last one stretching, so the element font combo and the prefix edit can
    // span to the right edge.
    auto* props = new QGridLayout(PropertiesGroup);
    props->addWidget(FontSizeLabel, 0, 0);
    props->addWidget(FontSizeEdit, 0, 1, Qt::AlignLeft);
    props->addWidget(ElementFontLabel, 0, 2);
    props->addWidget(ElementFontCombo, 0, 3, 1, 3);
    props->addWidget(UseBoldCheck, 1, 0, 1, 2);
    props->addWidget(UseItalicCheck, 1, 2, 1, 2);
    props->addWidget(UseUnderlineCheck, 1, 4, 1, 2);
    props->addWidget(YOffsetLabel, 2, 0);
    props->addWidget(MainYOffsetEdit, 2, 1, Qt::AlignLeft);
    auto* aligns = new QHBoxLayout;
    for (TmxFlatButton* b : {AlignLeftBtn, AlignCentreBtn, AlignRightBtn})
        aligns->addWidget(b);
    aligns->addStretch(1);
    props->addLayout(aligns, 2, 2, 1, 4);
    props->addWidget(UsePrefixCheck, 3, 0, 1, 2);
    props->addWidget(PrefixOnSameLineCheck, 3, 2, 1, 4);
    props->addWidget(PrefixLabel, 4, 0);
    props->addWidget(PrefixEdit, 4, 1, 1, 5);
    props->setColumnStretch(5, 1);


    auto* lower = new QHBoxLayout;
    lower->addWidget(PropertiesGroup, 1);
    lower->addWidget(PreviewGroup);

    auto* buttons = ButtonRow({ResBtn}, {HelpBtn, CloseBtn}, nullptr);

    auto* root = new QVBoxLayout(this);
    root->addLayout(layouts);
    root->addLayout(lists, 1);
    root->addLayout(lower);
    root->addLayout(buttons);

    // A mouse press in one of these edits stores the pending edits (see eventFilter).
    for (QWidget* w : {static_cast<QWidget*>(PrefixFontSizeEdit), static_cast<QWidget*>(FontSizeEdit),
                       static_cast<QWidget*>(MainYOffsetEdit), static_cast<QWidget*>(PrefixEdit)})
        w->installEventFilter(this);
}

void TTimingWindowLayoutSetupDialog::ConnectHandlers()
{
    // activated fires only on a user choice, not on the setCurrentIndex calls in FillLayoutsCombo.
    ConnectGuarded(LayoutsCombo, &QComboBox::activated, this, &TTimingWindowLayoutSetupDialog::LayoutsComboChange);
    ConnectGuarded(CopyLayoutBtn, &QPushButton::clicked, this, &TTimingWindowLayoutSetupDialog::CopyLayoutBtnClick);
    ConnectGuarded(RemoveLayoutBtn, &QPushButton::clicked, this, &TTimingWindowLayoutSetupDialog::RemoveLayoutBtnClick);
    // Every keystroke in these edits goes through EditChanged, which stores both the layout and
    // the selected element.
    for (TmxFlatEdit* e : {PrefixFontSizeEdit, FontSizeEdit, MainYOffsetEdit, PrefixEdit})
        ConnectGuarded(e, &QLineEdit::textChanged, this, [this] { EditChanged(); });
    // A column change is stored and previewed whether or not auto-preview is on.
    ConnectGuarded(MaxColsCombo, &QComboBox::activated, this, [this] {
        Store();
        Preview();
    });
    ConnectGuarded(FontCombo, &QComboBox::activated, this, [this] {
        if (TTimingWindowLayout* l = CurrentLayout())
            l->FontName = CutToCapacity(FontCombo->currentText().toStdString(), kLayoutFontNameCapacity);
        AutoPreview();
    });
    ConnectGuarded(UseLaneColorsCheck, &QCheckBox::clicked, this, [this](bool on) {
        if (TTimingWindowLayout* l = CurrentLayout())
            l->UseLaneColors = on;
        AutoPreview();
    });
    ConnectGuarded(UseElementFontCheck, &QCheckBox::clicked, this, [this](bool on) {
        if (TTimingWindowLayout* l = CurrentLayout())
            l->UseElementFont = on;
        // Switching to element fonts disables the layout font and heading size controls.
        UpdateElementFontEnabling();
        AutoPreview();
    });
    ConnectGuarded(ElementFontCombo, &QComboBox::activated, this, [this] {
        const std::string font = CutToCapacity(ElementFontCombo->currentText().toStdString(), kLayoutFontNameCapacity);
        WriteElement([&](TTimingWindowLayoutElement& e) { e.FontName = font; });
    });
    ConnectGuarded(UseBoldCheck, &QCheckBox::clicked, this,
                   [this](bool on) { WriteElement([on](TTimingWindowLayoutElement& e) { e.Bold = on; }); });
    ConnectGuarded(UseItalicCheck, &QCheckBox::clicked, this,
                   [this](bool on) { WriteElement([on](TTimingWindowLayoutElement& e) { e.Italic = on; }); });
    ConnectGuarded(UseUnderlineCheck, &QCheckBox::clicked, this,
                   [this](bool on) { WriteElement([on](TTimingWindowLayoutElement& e) { e.Underline = on; }); });
    ConnectGuarded(UsePrefixCheck, &QCheckBox::clicked, this, [this](bool on) {
        // The heading controls are enabled first, from the new check state; the write is skipped
        // while m_updating is set.
        UpdateHeadingEnabling();
        WriteElement([on](TTimingWindowLayoutElement& e) { e.UsePrefix = on; });
    });
    ConnectGuarded(PrefixOnSameLineCheck, &QCheckBox::clicked, this,
                   [this](bool on) { WriteElement([on](TTimingWindowLayoutElement& e) { e.PrefixOnSameLine = on; }); });
    const std::pair<TmxFlatButton*, uint8_t> aligns[] = {
        {AlignLeftBtn, kAlignLeft}, {AlignCentreBtn, kAlignCentre}, {AlignRightBtn, kAlignRight}};
    for (const auto& [button, a] : aligns)
        ConnectGuarded(button, &QPushButton::clicked, this,
                       [this, a = a] { WriteElement([a](TTimingWindowLayoutElement& e) { e.Alignment = a; }); });

    ConnectGuarded(AddOneBtn, &QPushButton::clicked, this, [this] {
        const int row = UnusedElementsList->currentRow();
        if (row < 0 || row >= static_cast<int>(m_unusedKinds.size()))
            return;
        // Pending edits of the selected element are stored first, because MoveElements resets
        // m_currentElement to 0 and would lose them.
        ApplyElement();
        const int kind = m_unusedKinds[static_cast<size_t>(row)];
        MoveElements([kind](TTimingWindowLayout& l) { AddElementKinds(l, {kind}); });
    });
    ConnectGuarded(AddAllBtn, &QPushButton::clicked, this, [this] {
        if (m_unusedKinds.empty())
            return;
        ApplyElement();
        // The kinds are copied, because FillElementLists inside MoveElements rebuilds
        // m_unusedKinds.
        const std::vector<int> kinds = m_unusedKinds;
        MoveElements([kinds](TTimingWindowLayout& l) { AddElementKinds(l, kinds); });
    });
    ConnectGuarded(RemoveOneBtn, &QPushButton::clicked, this, [this] {
        const int row = UsedElementsList->currentRow();
        if (row < 0 || row >= static_cast<int>(m_usedKinds.size()))
            return;
        const int kind = m_usedKinds[static_cast<size_t>(row)];
        MoveElements([kind](TTimingWindowLayout& l) { RemoveElementKind(l, kind); });
    });
    ConnectGuarded(RemoveAllBtn, &QPushButton::clicked, this, [this] {
        if (m_usedKinds.empty())
            return;
        MoveElements([](TTimingWindowLayout& l) { RemoveAllElementKinds(l); });
    });
    ConnectGuarded(UpBtn, &QPushButton::clicked, this, [this] { UpDown(-1); });
    ConnectGuarded(DownBtn, &QPushButton::clicked, this, [this] { UpDown(+1); });
    ConnectGuarded(UsedElementsList, &QListWidget::currentRowChanged, this, [this] {
        // currentRowChanged also fires when FillElementLists clears and refills the list;
        // m_updating keeps those calls from storing into or showing the wrong element.
        if (!m_updating)
            UsedListClick();
    });
    for (TmxFlatCheckBox* c : LaneChecks)
        ConnectGuarded(c, &QCheckBox::clicked, this, &TTimingWindowLayoutSetupDialog::LaneCheckClick);
    ConnectGuarded(UpdatePreviewBtn, &QPushButton::clicked, this, [this] {
        Store();
        Preview();
    });
    ConnectGuarded(ResBtn, &QPushButton::clicked, this, &TTimingWindowLayoutSetupDialog::ResBtnClick);
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, [this] {
        // Close stores the edits and releases the preview window before the dialog ends with OK.
        CloseBtnClick();
        done(ModalResult::OK);
    });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
}

void TTimingWindowLayoutSetupDialog::TranslateCaptions()
{
    setWindowTitle(Msg("TimingWindowLayoutSetupDialog", "LayoutsForTiming"));
    LayoutLabel->setText(MsgColon("TimingClubRaceSetupDialog", "WindowLayout"));
    RemoveLayoutBtn->setText(QString::fromStdString(GMA().GetMessageEllipsis("ChampionshipsDlg", "Delete")));
    NewNameLabel->setText(MsgColon("TimingWindowLayoutSetupDialog", "NewName"));
    CopyToLabel->setText(MsgColon("TimingWindowLayoutSetupDialog", "CopyTo"));
    CopyLayoutBtn->setText(Msg("TimingWindowLayoutSetupDialog", "Copy"));
    WindowSizeTitle->setText(MsgColon("TimingWindowLayoutSetupDialog", "WindowSize"));
    PrefixFontSizeLabel->setText(MsgColon("TimingWindowLayoutSetupDialog", "HeaderSize"));
    MaxColsLabel->setText(MsgColon("GenericReportDlg", "Columns"));
    FontLabel->setText(MsgColon("GenericReportDlg", "Font"));
    UseElementFontCheck->setText(Msg("TimingWindowLayoutSetupDialog", "UseElementsFont"));
    UseLaneColorsCheck->setText(Msg("TimingWindowLayoutSetupDialog", "UseLaneColor"));
    PropertiesGroup->setTitle(Msg("TimingWindowLayoutSetupDialog", "Properties"));
    FontSizeLabel->setText(MsgColon("GenericReportDlg", "Size"));
    ElementFontLabel->setText(MsgColon("GenericReportDlg", "Font"));
    UseBoldCheck->setText(Msg("StyleDialog", "Bold"));
    UseItalicCheck->setText(Msg("StyleDialog", "Italic"));
    UseUnderlineCheck->setText(Msg("StyleDialog", "Underlined"));
    YOffsetLabel->setText(MsgColon("TimingWindowLayoutSetupDialog", "YOffset"));
    UsePrefixCheck->setText(Msg("TimingWindowLayoutSetupDialog", "Heading"));
    PrefixOnSameLineCheck->setText(Msg("TimingWindowLayoutSetupDialog", "OnSameLine"));
    PrefixLabel->setText(MsgColon("StyleDialog", "Text"));
    TranslateLanePreview();
    // One button opens the dialog for both the live and the final standings, so its caption joins
    // both names with a slash.
    ResBtn->setText(Msg("TimingClubRaceResultDialog", "Standings") + QStringLiteral("/") +
                    QString::fromStdString(GMA().GetMessageEllipsis("TimingEventFunctions", "FinStandings")));
    CloseBtn->setText(Msg("ChampionshipsDlg", "Close"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    // The lists are wide enough for the longest element name.
    int widest = 0;
    // The minimum list width is the widest field title in the list font, plus the scroll bar, both
    // frame sides and 8 pixels.
    for (const std::string& title : KVGlobals().FieldTitles)
        widest = std::max(widest, UsedElementsList->fontMetrics().horizontalAdvance(QString::fromStdString(title)));
    for (TmxFlatListBox* list : {UnusedElementsList, UsedElementsList})
        list->setMinimumWidth(widest + list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth() + 8);
    // While the editor is in use, the lists are refilled from the field titles so they show the
    // current texts.
    if (m_activated)
        FillElementLists();
}

void TTimingWindowLayoutSetupDialog::SetLayoutIndex(int index)
{
    // The index is 1-based and kept within 1..Count, and is 1 even for an empty list. For example,
    // with 3 layouts, 0 becomes 1 and 5 becomes 3.
    m_layoutIndex = std::clamp(index, 1, std::max(1, TimingWindowLayouts().Count()));
}

TTimingWindowLayout* TTimingWindowLayoutSetupDialog::CurrentLayout()
{
    TTimingWindowLayouts& list = TimingWindowLayouts();
    // Layout indices are 1-based, so combo row r is layout r + 1.
    if (m_layoutIndex < 1 || m_layoutIndex > list.Count())
        return nullptr;
    return &list.Items(m_layoutIndex);
}

void TTimingWindowLayoutSetupDialog::RefreshWindowSize()
{
    if (const TTimingWindowLayout* l = CurrentLayout())
        WindowSizeLabel->setText(QStringLiteral("%1 x %2").arg(l->Width).arg(l->Height));
}

void TTimingWindowLayoutSetupDialog::FillLayoutsCombo()
{
    const QSignalBlocker block(LayoutsCombo);
    std::vector<std::string> names;
    TimingWindowLayouts().GetNames(names);
    LayoutsCombo->clear();
    for (const std::string& n : names)
        LayoutsCombo->addItem(QString::fromStdString(n));
    LayoutsCombo->setCurrentIndex(m_layoutIndex - 1);
}

void TTimingWindowLayoutSetupDialog::FormActivate()
{
    // An empty layout list gets the default layouts, so there is always a layout to edit.
    if (TimingWindowLayouts().Count() == 0)
        TimingWindowLayouts().SetDefaultLayouts(GMA());
    SetLayoutIndex(m_layoutIndex);
    FillLayoutsCombo();
    // The element font combo is filled once here with the default font selected; ShowElement then
    // only moves its selection.
    FillFontCombo(ElementFontCombo, kDefaultLayoutFont);
    // The preview window is told the editor is open and its session buttons are disabled. Whether
    // it was already shown is remembered, so CloseBtnClick can either hand it back to the session
    // or hide it again.
    if (m_preview) {
        m_preview->SetLayoutEditorClosed(false);
        m_preview->DisableSessionButtons();
        m_previewWasShown = m_preview->IsShown();
        if (!m_previewWasShown)
            m_preview->ShowWindow();
    }
    FillFromModel();
    Preview();
    // Beside its preview, so that the user sees what the edits do.
    if (QWidget* shown = m_preview ? m_preview->Window() : nullptr; shown && shown->isVisible()) {
        PlaceBeside(*this, *shown);
        // Above its preview, also when the preview is clicked or moved over
        // it: the window manager keeps a window above the one it serves.
        if (QWindow* own = windowHandle(); own && shown->window()->windowHandle())
            own->setTransientParent(shown->window()->windowHandle());
    }
    // Above its preview, which stays above the program's other windows.
    raise();
    activateWindow();
}

void TTimingWindowLayoutSetupDialog::FillFromModel()
{
    TTimingWindowLayout* l = CurrentLayout();
    if (!l)
        return;
    // m_updating stays set while the controls are filled, so the textChanged of the edits does not
    // store half-filled values into the layout.
    m_updating = true;
    LayoutNameEdit->setText(QString::fromStdString(l->Name));
    CopyLayoutNameEdit->clear();
    RefreshWindowSize();
    PrefixFontSizeEdit->setText(QString::number(l->PrefixFontSize));
    // The stored column count is clamped to the allowed range before it becomes a combo row.
    MaxColsCombo->setCurrentIndex(std::clamp<int>(l->MaxColumns, kMinLayoutColumns, kMaxLayoutColumns) - 1);
    UseLaneColorsCheck->setChecked(l->UseLaneColors);
    // After a layout change, no element stays selected.
    m_currentElement = 0;
    FillElementLists();
    FillFontCombo(FontCombo, l->FontName);
    UseElementFontCheck->setChecked(l->UseElementFont);
    UpdateElementFontEnabling();
    m_updating = false;
    Preview();
}

void TTimingWindowLayoutSetupDialog::UpdateElementFontEnabling()
{
    const bool own = UseElementFontCheck->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(FontCombo), static_cast<QWidget*>(FontLabel),
                       static_cast<QWidget*>(PrefixFontSizeEdit), static_cast<QWidget*>(PrefixFontSizeLabel)})
        w->setEnabled(!own);
}

void TTimingWindowLayoutSetupDialog::FillElementLists()
{
    const TTimingWindowLayout* l = CurrentLayout();
    if (!l)
        return;
    // The previous m_updating is saved and restored rather than cleared, so this also works inside
    // FillFromModel, which has set it already.
    const bool wasUpdating = m_updating;
    m_updating = true;
    const auto& names = KVGlobals().FieldTitles;
    // Element kinds are 1-based indexes into FieldTitles: kind 1 shows FieldTitles[0].
    const auto name = [&](int kind) { return QString::fromStdString(names[static_cast<size_t>(kind - 1)]); };
    m_unusedKinds = UnusedElementKinds(*l, BasicDataUsage());
    m_usedKinds = UsedElementKinds(*l);
    UnusedElementsList->clear();
    for (int kind : m_unusedKinds)
        UnusedElementsList->addItem(name(kind));
    UsedElementsList->clear();
    for (int kind : m_usedKinds)
        UsedElementsList->addItem(name(kind));
    // The selected element is selected again if it is still in the used list; otherwise none is
    // selected.
    const auto at = std::find(m_usedKinds.begin(), m_usedKinds.end(), m_currentElement);
    if (at == m_usedKinds.end())
        m_currentElement = 0;
    else
        UsedElementsList->setCurrentRow(static_cast<int>(at - m_usedKinds.begin()));
    m_updating = wasUpdating;
    ShowElement();
}

void TTimingWindowLayoutSetupDialog::ShowElement()
{
    TTimingWindowLayout* l = CurrentLayout();
    const int row = UsedElementsList->currentRow();
    const bool selected = l && row >= 0 && row < static_cast<int>(m_usedKinds.size());
    // The current element follows the list row, with 0 when no row is selected or there is no
    // layout.
    m_currentElement = selected ? m_usedKinds[static_cast<size_t>(row)] : 0;
    for (QWidget* w : {static_cast<QWidget*>(PropertiesGroup), static_cast<QWidget*>(FontSizeEdit),
                       static_cast<QWidget*>(ElementFontCombo), static_cast<QWidget*>(UseBoldCheck),
                       static_cast<QWidget*>(UseItalicCheck), static_cast<QWidget*>(UseUnderlineCheck),
                       static_cast<QWidget*>(MainYOffsetEdit), static_cast<QWidget*>(AlignLeftBtn),
                       static_cast<QWidget*>(AlignCentreBtn), static_cast<QWidget*>(AlignRightBtn),
                       static_cast<QWidget*>(UsePrefixCheck)})
        w->setEnabled(selected);
    const bool wasUpdating = m_updating;
    m_updating = true;
    if (selected) {
        // m_updating is set here, so setting the checks and edits writes nothing back through
        // WriteElement or EditChanged.
        const TTimingWindowLayoutElement& e = l->Element(m_currentElement);
        FontSizeEdit->setText(QString::number(e.FontSize));
        MainYOffsetEdit->setText(QString::number(e.YOffset));
        (e.Alignment == kAlignLeft ? AlignLeftBtn : (e.Alignment == kAlignCentre ? AlignCentreBtn : AlignRightBtn))
            ->setChecked(true);
        UsePrefixCheck->setChecked(e.UsePrefix);
        SelectFont(ElementFontCombo, e.FontName);
        UseBoldCheck->setChecked(e.Bold);
        UseItalicCheck->setChecked(e.Italic);
        UseUnderlineCheck->setChecked(e.Underline);
    }
    // Runs after UsePrefixCheck has been set, because it reads that check; the same-line check and
    // prefix text are set only after this enabling.
    UpdateHeadingEnabling();
    if (selected) {
        const TTimingWindowLayoutElement& e = l->Element(m_currentElement);
        PrefixOnSameLineCheck->setChecked(e.PrefixOnSameLine);
        PrefixEdit->setText(QString::fromStdString(e.Prefix));
    }
    m_updating = wasUpdating;
}

void TTimingWindowLayoutSetupDialog::UpdateHeadingEnabling()
{
    // Heading controls are enabled only when an element is selected and its heading is on; the
    // same-line choice is never enabled for kElementFuel.
    const bool heading = m_currentElement != 0 && UsePrefixCheck->isChecked();
    PrefixOnSameLineCheck->setEnabled(heading && m_currentElement != kElementFuel);
    PrefixLabel->setEnabled(heading);
    PrefixEdit->setEnabled(heading);
}

void TTimingWindowLayoutSetupDialog::ApplyLayout()
{
    TTimingWindowLayout* l = CurrentLayout();
    if (!l)
        return;
    // A refused name is told and left in the edit; the other values still apply.
    const std::string before = l->Name;
    const TLayoutNameFault fault = TimingWindowLayouts().Rename(m_layoutIndex, LayoutNameEdit->text().toStdString());
    if (fault != TLayoutNameFault::None)
        ShowNameFault(fault);
    else if (l->Name != before)
        FillLayoutsCombo();
    // An invalid heading size leaves the stored size unchanged.
    if (const auto size = NumberIn(PrefixFontSizeEdit, kMinLayoutFontSize, kMaxLayoutFontSize))
        l->PrefixFontSize = static_cast<uint8_t>(*size);
    // The column count is taken as combo row + 1.
    l->MaxColumns = static_cast<uint8_t>(MaxColsCombo->currentIndex() + 1);
}

void TTimingWindowLayoutSetupDialog::Store()
{
    // Stores the layout values first, then the selected element's values.
    ApplyLayout();
    ApplyElement();
}

void TTimingWindowLayoutSetupDialog::ApplyElement()
{
    TTimingWindowLayout* l = CurrentLayout();
    if (!l || m_currentElement == 0)
        return;
    TTimingWindowLayoutElement& e = l->Element(m_currentElement);
    // Invalid sizes or offsets keep their stored values; the prefix is cut to capacity. When
    // neither left nor centre is checked, the alignment is stored as right.
    if (const auto size = NumberIn(FontSizeEdit, kMinLayoutFontSize, kMaxLayoutFontSize))
        e.FontSize = static_cast<uint8_t>(*size);
    if (const auto offset = NumberIn(MainYOffsetEdit, 0, kMaxLayoutYOffset))
        e.YOffset = static_cast<uint8_t>(*offset);
    e.Prefix = CutToCapacity(PrefixEdit->text().toStdString(), kLayoutPrefixCapacity);
    e.UsePrefix = UsePrefixCheck->isChecked();
    e.PrefixOnSameLine = PrefixOnSameLineCheck->isChecked();
    e.Alignment = AlignLeftBtn->isChecked() ? kAlignLeft : (AlignCentreBtn->isChecked() ? kAlignCentre : kAlignRight);
    AutoPreview();
}

void TTimingWindowLayoutSetupDialog::WriteElement(const std::function<void(TTimingWindowLayoutElement&)>& write)
{
    // Ignored while controls are being filled. The preview is still refreshed when no element is
    // selected.
    if (m_updating)
        return;
    TTimingWindowLayout* l = CurrentLayout();
    if (l && m_currentElement != 0)
        write(l->Element(m_currentElement));
    AutoPreview();
}

void TTimingWindowLayoutSetupDialog::EditChanged()
{
    // Edits made before the first show, or while controls are filled, are not stored.
    if (m_updating || !m_activated)
        return;
    Store();
    AutoPreview();
}

void TTimingWindowLayoutSetupDialog::Preview()
{
    TTimingWindowLayout* l = CurrentLayout();
    // Needs both a preview window and a current layout, and shows only the ticked lanes.
    if (m_preview && l)
        m_preview->PreviewLayout(*l, PreviewLanes());
}

void TTimingWindowLayoutSetupDialog::AutoPreview()
{
    const TLaneFlagSet lanes = PreviewLanes();
    // Auto-preview runs only when its check is on and at least one lane is ticked.
    if (AutoPreviewCheck->isChecked() && std::find(lanes.begin(), lanes.end(), true) != lanes.end())
        Preview();
}

void TTimingWindowLayoutSetupDialog::LayoutsComboChange(int row)
{
    // The old layout's pending edits are stored before the index moves to the chosen row.
    Store();
    m_layoutIndex = row + 1;
    FillFromModel();
}

void TTimingWindowLayoutSetupDialog::CopyLayoutBtnClick()
{
    const std::string typed = CopyLayoutNameEdit->text().toStdString();
    TTimingWindowLayouts& list = TimingWindowLayouts();
    // The typed name is checked before anything is stored; a refused name shows its message and
    // nothing changes.
    if (const TLayoutNameFault fault = list.NameFault(typed, 0); fault != TLayoutNameFault::None) {
        ShowNameFault(fault);
        return;
    }
    const std::string name = CutToCapacity(typed, kLayoutNameCapacity);
    // Pending edits are stored first so the copy carries them.
    Store();
    const TTimingWindowLayout* source = CurrentLayout();
    // A full list takes no copy, and the editor stays where it is.
    if (!source || !list.CopyLayout(*source, name))
        return;
    // A copy is appended, so it is the last layout and becomes the one edited.
    m_layoutIndex = list.Count();
    FillLayoutsCombo();
    FillFromModel();
}

void TTimingWindowLayoutSetupDialog::RemoveLayoutBtnClick()
{
    TTimingWindowLayouts& list = TimingWindowLayouts();
    // The last remaining layout cannot be deleted.
    if (list.Count() <= 1) {
        ShowMessage(GMA().GetMessage("TimingWindowLayoutSetupDialog", "MinOneLayout"), TMsgDlgType::Error,
                    MsgButtons::OK);
        return;
    }
    list.Delete(m_layoutIndex);
    // The index is kept within the shorter list. For example, deleting layout 3 of 3 leaves layout
    // 2 selected.
    m_layoutIndex = std::min(m_layoutIndex, list.Count());
    FillLayoutsCombo();
    FillFromModel();
}

void TTimingWindowLayoutSetupDialog::MoveElements(const std::function<void(TTimingWindowLayout&)>& move, int selectRow)
{
    TTimingWindowLayout* l = CurrentLayout();
    if (!l)
        return;
    move(*l);
    // The move changes the lists, so the selection is cleared and the lists are rebuilt from the
    // layout.
    m_currentElement = 0;
    FillElementLists();
    if (selectRow >= 0 && selectRow < UsedElementsList->count()) {
        // Signals are blocked so that selecting the row does not run UsedListClick, which would
        // store the cleared selection; ShowElement is then called directly.
        const QSignalBlocker block(UsedElementsList);
        UsedElementsList->setCurrentRow(selectRow);
        ShowElement();
    }
    AutoPreview();
}

void TTimingWindowLayoutSetupDialog::UpDown(int step)
{
    const int row = UsedElementsList->currentRow();
    const int other = row + step;
    const int rows = static_cast<int>(m_usedKinds.size());
    // Does nothing when there is no selection or when the neighbour would fall outside the list.
    // For example, moving row 0 up gives -1 and returns, while row 2 with step -1 swaps with row
    // 1.
    if (row < 0 || row >= rows || other < 0 || other >= rows)
        return;
    ApplyElement();
    const int a = m_usedKinds[static_cast<size_t>(row)];
    const int b = m_usedKinds[static_cast<size_t>(other)];
    // The two kinds swap their order, and the moved element stays selected at its new row.
    MoveElements([a, b](TTimingWindowLayout& l) { SwapElementOrders(l, a, b); }, other);
}

void TTimingWindowLayoutSetupDialog::UsedListClick()
{
    // m_currentElement still names the previously selected element here, so its edits are stored
    // before ShowElement switches to the new row.
    ApplyElement();
    ShowElement();
}

void TTimingWindowLayoutSetupDialog::LaneCheckClick()
{
    ApplyElement();
    const TLaneFlagSet lanes = PreviewLanes();
    // Update preview is enabled only while at least one lane is ticked.
    UpdatePreviewBtn->setEnabled(std::find(lanes.begin(), lanes.end(), true) != lanes.end());
    AutoPreview();
}

void TTimingWindowLayoutSetupDialog::ResBtnClick()
{
    TTimingWindowLayout* l = CurrentLayout();
    if (!l)
        return;
    // The standings dialog edits the same layout; it gets a standings preview only if a factory
    // was given.
    TTimingWindowResultLayoutSetupDialog dlg(*l, m_standingsPreview ? m_standingsPreview() : nullptr, this);
    RunModal(dlg);
}

void TTimingWindowLayoutSetupDialog::CloseBtnClick()
{
    Store();
    // Clearing m_activated makes the next show run FormActivate again.
    m_activated = false;
    if (m_preview) {
        m_preview->SetLayoutEditorClosed(true);
        // A preview window that was shown before the editor gets its session buttons back; one
        // shown only for the editor is hidden again.
        if (m_previewWasShown)
            m_preview->EnableSessionButtons();
        else
            m_preview->HideWindow();
    }
}

void TTimingWindowLayoutSetupDialog::reject()
{
    // No cancel: the edits are in the layouts already; Esc closes as Close does.
    GuardedCall([this] { CloseBtnClick(); });
    // Esc also ends with OK, after the same storing and preview hand-back that Close does.
    done(ModalResult::OK);
}

void TTimingWindowLayoutSetupDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormActivate runs on the first show after construction or after a close, not each time the
    // window is shown again.
    if (m_activated)
        return;
    m_activated = true;
    GuardedCall([this] { FormActivate(); });
}

bool TTimingWindowLayoutSetupDialog::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && m_activated) {
        // A press in the heading size edit stores both layout and element values; a press in the
        // other edits stores only the element's. The event still reaches the edit.
        if (watched == PrefixFontSizeEdit)
            GuardedCall([this] {
                Store();
            });
        else
            GuardedCall([this] { ApplyElement(); });
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace kv
