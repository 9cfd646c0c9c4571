/*
 * Edits the display style of one piece or curb kind for one display configuration, working
 * directly on the TSectionStyle objects inside the catalogue. m_element names the kind by system
 * id, kind id and a curb flag. ReadElement turns it into m_kind, falls back to the first piece
 * kind found when it is missing, and shows the style for the current configuration. Colour
 * buttons, the brush list and the active and polygon boxes write into that style at once. The
 * text, font and annotation fields are copied in only by Store, so Store runs before every change
 * of configuration, system or kind and before OK.
 */
#include "planner/ui/StyleDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/FlatButton.h"
#include "controls/FlatEdit.h"
#include "core/KVGlobals.h"
#include "core/Numbers.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FontNames.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/PainterCanvas.h"
#include "model/SectionStyle.h"
#include "model/TrackSection.h"
#include "model/TrackSystem.h"
#include "model/TrackSystems.h"
#include "planner/PlannerSettings.h"
#include "planner/ui/ManageTEStylesDlg.h"
#include "planner/ui/PlannerForms.h"

namespace kv {

namespace {

// Size of the brush preview label, which DrawPreview fills completely.
constexpr int kPreviewWidth = 48;
constexpr int kPreviewHeight = 24;

// Both helpers return the catalogue's pointers in the catalogue's own order. The kind list's
// indexes depend on that order being the same in FillKindList and TrackSectionComboChange.
std::vector<TTrackSection*> SectionsOf(const TTrackSystem& s)
{
    std::vector<TTrackSection*> v;
    s.GetAllSections(v);
    return v;
}

std::vector<TCurbSection*> CurbsOf(const TTrackSystem& s)
{
    std::vector<TCurbSection*> v;
    s.GetAllCurbs(v);
    return v;
}

} // namespace

// Uses the program-wide catalogue. The other constructor keeps only a reference to the catalogue
// it is given, whose styles it edits in place.
TStyleDialog::TStyleDialog(TStyleElement element, QWidget* parent) : TStyleDialog(TrackSystems(), element, parent) {}

TStyleDialog::TStyleDialog(TTrackSystems& catalogue, TStyleElement element, QWidget* parent)
    : QDialog(parent, PlannerDialogFlags()), m_catalogue(catalogue), m_element(element)
{
    setObjectName(QStringLiteral("StyleDialog"));
    ConfigGroup = Named(new QGroupBox(this), "ConfigGroup");
    SelectStyleCombo = Named(new QComboBox(ConfigGroup), "SelectStyleCombo");
    EditStylesBtn = Named(new TmxFlatButton(ConfigGroup), "EditStylesBtn");
    EditStylesBtn->setAutoDefault(false);
    auto* config = new QHBoxLayout(ConfigGroup);
    config->addWidget(SelectStyleCombo, 1);
    config->addWidget(EditStylesBtn);

    TrackSectionGroup = Named(new QGroupBox(this), "TrackSectionGroup");
    TrackSystemLabel = Named(new QLabel(TrackSectionGroup), "TrackSystemLabel");
    TrackSystemCombo = Named(new QComboBox(TrackSectionGroup), "TrackSystemCombo");
    TrackSectionLabel = Named(new QLabel(TrackSectionGroup), "TrackSectionLabel");
    TrackSectionCombo = Named(new QComboBox(TrackSectionGroup), "TrackSectionCombo");
    TrackSectionCombo->setMaxVisibleItems(16);
    auto* kind = new QGridLayout(TrackSectionGroup);
    kind->addWidget(TrackSystemLabel, 0, 0);
    kind->addWidget(TrackSystemCombo, 0, 1);
    kind->addWidget(TrackSectionLabel, 1, 0);
    kind->addWidget(TrackSectionCombo, 1, 1);
    kind->setColumnStretch(1, 1);

    StyleActiveCheckBox = Named(new QCheckBox(this), "StyleActiveCheckBox");
    LineColorGroup = Named(new QGroupBox(this), "LineColorGroup");
    LineNormalLabel = Named(new QLabel(LineColorGroup), "LineNormalLabel");
    LineUnavailLabel = Named(new QLabel(LineColorGroup), "LineUnavailLabel");
    // Each colour button is bound through StyleColorButton to one int32_t colour field of
    // TSectionStyle.
    TLNormal = StyleColorButton(LineColorGroup, "TLNormal", &TSectionStyle::NormalColor);
    TLUnavail = StyleColorButton(LineColorGroup, "TLUnavail", &TSectionStyle::UnavailableColor);
    auto* lines = new QGridLayout(LineColorGroup);
    lines->addWidget(LineNormalLabel, 0, 0);
    lines->addWidget(TLNormal, 0, 1);
    lines->addWidget(LineUnavailLabel, 1, 0);
    lines->addWidget(TLUnavail, 1, 1);
    lines->setColumnStretch(0, 1);

    StylePolygonCheckBox = Named(new QCheckBox(this), "StylePolygonCheckBox");
    PolygonGroup = Named(new QGroupBox(this), "PolygonGroup");
    PolyNormalLabel = Named(new QLabel(PolygonGroup), "PolyNormalLabel");
    PolyUnavailLabel = Named(new QLabel(PolygonGroup), "PolyUnavailLabel");
    TLPolyNormal = StyleColorButton(PolygonGroup, "TLPolyNormal", &TSectionStyle::PolygonNormalColor);
    TLPolyUnavail = StyleColorButton(PolygonGroup, "TLPolyUnavail", &TSectionStyle::PolygonUnavailableColor);
    StyleBrushCombo = Named(new QComboBox(PolygonGroup), "StyleBrushCombo");
    Image1 = Named(new QLabel(PolygonGroup), "Image1");
    Image1->setFixedSize(kPreviewWidth, kPreviewHeight);
    Image1->setFrameStyle(QFrame::Box);
    auto* poly = new QGridLayout(PolygonGroup);
    poly->addWidget(PolyNormalLabel, 0, 0);
    poly->addWidget(TLPolyNormal, 0, 1);
    poly->addWidget(PolyUnavailLabel, 1, 0);
    poly->addWidget(TLPolyUnavail, 1, 1);
    poly->addWidget(StyleBrushCombo, 2, 0);
    poly->addWidget(Image1, 2, 1);
    poly->setColumnStretch(0, 1);

    AnnotationGroup = Named(new QGroupBox(this), "AnnotationGroup");
    AnnotationTextGroup = Named(new QGroupBox(AnnotationGroup), "AnnotationTextGroup");
    UseSystemNameCheck = Named(new QCheckBox(AnnotationTextGroup), "UseSystemNameCheck");
    UseNameCheck = Named(new QCheckBox(AnnotationTextGroup), "UseNameCheck");
    MoreTextLabel = Named(new QLabel(AnnotationTextGroup), "MoreTextLabel");
    MoreTextEdit = Named(new TmxFlatEdit(AnnotationTextGroup), "MoreTexTmxFlatEdit");
    // The edit itself caps the suffix at kStyleMoreTextLength characters.
    MoreTextEdit->setMaxLength(static_cast<int>(kStyleMoreTextLength));
    auto* text = new QGridLayout(AnnotationTextGroup);
    text->addWidget(UseSystemNameCheck, 0, 0, 1, 2);
    text->addWidget(UseNameCheck, 1, 0, 1, 2);
    text->addWidget(MoreTextLabel, 2, 0);
    text->addWidget(MoreTextEdit, 2, 1);
    AnnotationColorGroup = Named(new QGroupBox(AnnotationGroup), "AnnotationColorGroup");
    BckColorLabel = Named(new QLabel(AnnotationColorGroup), "BckColorLabel");
    TextColorLabel = Named(new QLabel(AnnotationColorGroup), "TextColorLabel");
    AnnotationBrushColorBtn =
        StyleColorButton(AnnotationColorGroup, "AnnotationBrushColorBtn", &TSectionStyle::AnnotationBrushColor);
    AnnotationFontColorBtn =
        StyleColorButton(AnnotationColorGroup, "AnnotationFontColorBtn", &TSectionStyle::AnnotationFontColor);
    auto* annoColors = new QGridLayout(AnnotationColorGroup);
    annoColors->addWidget(BckColorLabel, 0, 0);
    annoColors->addWidget(AnnotationBrushColorBtn, 0, 1);
    annoColors->addWidget(TextColorLabel, 1, 0);
    annoColors->addWidget(AnnotationFontColorBtn, 1, 1);
    annoColors->setColumnStretch(0, 1);
    AnnotationFontGroup = Named(new QGroupBox(AnnotationGroup), "AnnotationFontGroup");
    FontLabel = Named(new QLabel(AnnotationFontGroup), "FontLabel");
    FontCombo = Named(new QComboBox(AnnotationFontGroup), "FontCombo");
    FontCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The combo is sized for half the stored font-name length, so long names may be cut off in the
    // closed combo.
    FontCombo->setMinimumContentsLength(static_cast<int>(kStyleFontNameLength) / 2);
    FontHeightLabel = Named(new QLabel(AnnotationFontGroup), "FontHeightLabel");
    FontHeightEdit = Named(new TmxFlatEdit(AnnotationFontGroup), "FontHeighTmxFlatEdit");
    // Three characters at most; the text is parsed as a number only in Store.
    FontHeightEdit->setMaxLength(3);
    UseBoldCheck = Named(new QCheckBox(AnnotationFontGroup), "UseBoldCheck");
    UseItalicCheck = Named(new QCheckBox(AnnotationFontGroup), "UseItalicCheck");
    UseUnderlineCheck = Named(new QCheckBox(AnnotationFontGroup), "UseUnderlineCheck");
    auto* font = new QGridLayout(AnnotationFontGroup);
    font->addWidget(FontLabel, 0, 0);
    font->addWidget(FontCombo, 0, 1, 1, 2);
    font->addWidget(FontHeightLabel, 1, 0);
    font->addWidget(FontHeightEdit, 1, 1);
    auto* fontStyles = new QHBoxLayout;
    fontStyles->addWidget(UseBoldCheck);
    fontStyles->addWidget(UseItalicCheck);
    fontStyles->addWidget(UseUnderlineCheck);
    font->addLayout(fontStyles, 2, 0, 1, 3);
    auto* anno = new QGridLayout(AnnotationGroup);
    anno->addWidget(AnnotationTextGroup, 0, 0);
    anno->addWidget(AnnotationColorGroup, 0, 1);
    anno->addWidget(AnnotationFontGroup, 1, 0, 1, 2);

    OKBtn = Named(new TmxFlatButton(this), "OKBtn");
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");

    auto* left = new QVBoxLayout;
    left->addWidget(StyleActiveCheckBox);
    left->addWidget(LineColorGroup);
    left->addWidget(StylePolygonCheckBox);
    left->addWidget(PolygonGroup);
    left->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addWidget(AnnotationGroup, 1);
    auto* root = new QVBoxLayout(this);
    root->addWidget(ConfigGroup);
    root->addWidget(TrackSectionGroup);
    root->addLayout(middle);
    root->addLayout(ButtonRow({OKBtn, HelpBtn}, OKBtn));
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Both boxes go through ApplyEnabling, which also writes Active and Polygon into the style.
    ConnectGuarded(StyleActiveCheckBox, &QCheckBox::clicked, this, [this] { ApplyEnabling(); });
    ConnectGuarded(StylePolygonCheckBox, &QCheckBox::clicked, this, [this] { ApplyEnabling(); });
    // The brush index is written into the style at once; -1 (no entry) writes nothing, but the
    // preview is still redrawn.
    ConnectGuarded(StyleBrushCombo, &QComboBox::activated, this, [this](int i) {
        if (TSectionStyle* s = Style(); s && i >= 0)
            s->BrushStyle = static_cast<uint8_t>(i);
        DrawPreview();
    });
    // The combo is 0-based while configurations start at 1, so entry 0 selects configuration 1.
    // Store runs first so the typed fields reach the configuration being left.
    ConnectGuarded(SelectStyleCombo, &QComboBox::activated, this, [this](int i) {
        Store();
        if (i >= 0)
            KVGlobals().CurrentDisplayConfig = static_cast<uint8_t>(i + 1);
        ReadElement();
    });
    // The management dialog may change the set of configurations, so the combo is refilled and the
    // kind read again afterwards. Style() clamps the current configuration into the kind's range.
    ConnectGuarded(EditStylesBtn, &QPushButton::clicked, this, [this] {
        Store();
        TManageTEStylesDlg dlg(this);
        RunModal(dlg);
        FillStyleCombo();
        ReadElement();
    });
    ConnectGuarded(TrackSystemCombo, &QComboBox::activated, this, [this] { TrackSystemComboChange(); });
    ConnectGuarded(TrackSectionCombo, &QComboBox::activated, this, [this] { TrackSectionComboChange(); });
    // OK stores the typed fields and accepts. There is no cancel button, and changes already made
    // by colour, brush and box clicks stay in the catalogue however the dialog closes.
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, [this] {
        Store();
        accept();
    });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
    TranslateCaptions();
    FillFromModel();
}

// One helper serves all six colour buttons: the pointer-to-member field picks which colour of the
// current style a button edits. With no style shown the click does nothing. When Choose returns no
// value, the style is left untouched.
TColorButton* TStyleDialog::StyleColorButton(QWidget* parent, const char* name, int32_t TSectionStyle::*field)
{
    auto* b = Named(new TColorButton(parent), name);
    ConnectGuarded(b, &QAbstractButton::clicked, this, [this, b, field] {
        TSectionStyle* s = Style();
        if (!s)
            return;
        if (const auto c = b->Choose()) {
            s->*field = static_cast<int32_t>(*c);
            DrawPreview();
        }
    });
    return b;
}

void TStyleDialog::TranslateCaptions()
{
    setWindowTitle(Msg("ManageSectionsDlg", "DisplayStyle"));
    ConfigGroup->setTitle(Msg("ManageTimingDlg", "Config"));
    EditStylesBtn->setText(MsgEllipsis("ManageGlobalStylesDlg", "DisplayConfig"));
    TrackSectionGroup->setTitle(Msg("PartListDialog", "Section"));
    TrackSystemLabel->setText(Msg("ManageSectionsDlg", "TrackSystem"));
    TrackSectionLabel->setText(Msg("PartListDialog", "Section"));
    StyleActiveCheckBox->setText(Msg("StyleDialog", "Active"));
    LineColorGroup->setTitle(Msg("StyleDialog", "LineColors"));
    StylePolygonCheckBox->setText(Msg("StyleDialog", "Polygons"));
    PolygonGroup->setTitle(Msg("StyleDialog", "Polygons"));
    for (QLabel* l : {LineNormalLabel, PolyNormalLabel})
        l->setText(Msg("ManageTEStylesDlg", "Normal"));
    for (QLabel* l : {LineUnavailLabel, PolyUnavailLabel})
        l->setText(Msg("ManageTEStylesDlg", "Unavailable"));
    // The brush list is rebuilt in the current language with its selection kept. Its eight entries
    // match the brush indexes 0 to 7 that ReadElement accepts.
    const int brush = StyleBrushCombo->currentIndex();
    StyleBrushCombo->clear();
    const QString diagonal = Msg("StyleDialog", "Diagonal");
    const QString grid = Msg("ManageGlobalStylesDlg", "Grid");
    StyleBrushCombo->addItems({Msg("StyleDialog", "Solid"), Msg("StyleDialog", "Clear"),
                               Msg("TimingWindowLayoutSetupDialog", "Horizontally"),
                               Msg("TimingWindowLayoutSetupDialog", "Vertically"),
                               diagonal + QStringLiteral(" 1"), diagonal + QStringLiteral(" 2"), grid,
                               grid + diagonal});
    StyleBrushCombo->setCurrentIndex(brush);
    AnnotationGroup->setTitle(Msg("ManageGlobalStylesDlg", "Annotations"));
    AnnotationTextGroup->setTitle(Msg("StyleDialog", "Text"));
    UseSystemNameCheck->setText(Msg("ManageSectionsDlg", "TrackSystem"));
    UseNameCheck->setText(Msg("ChampionshipsDlg", "Name"));
    MoreTextLabel->setText(Msg("StyleDialog", "Suffix"));
    AnnotationColorGroup->setTitle(Msg("ManageGlobalStylesDlg", "Color"));
    BckColorLabel->setText(Msg("StyleDialog", "BckColor"));
    TextColorLabel->setText(Msg("StyleDialog", "TextColor"));
    AnnotationFontGroup->setTitle(Msg("GenericReportDlg", "Font"));
    FontLabel->setText(Msg("GenericReportDlg", "Font"));
    FontHeightLabel->setText(Msg("GenericReportDlg", "Size"));
    UseBoldCheck->setText(Msg("StyleDialog", "Bold"));
    UseItalicCheck->setText(Msg("StyleDialog", "Italic"));
    UseUnderlineCheck->setText(Msg("StyleDialog", "Underlined"));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
}

void TStyleDialog::FillFromModel()
{
    FillStyleCombo();
    TrackSystemCombo->clear();
    for (int i = 0; i < m_catalogue.GetCount(); ++i)
        TrackSystemCombo->addItem(QString::fromStdString(m_catalogue.GetSystem(i)->Name));
    ReadElement();
}

void TStyleDialog::FillStyleCombo()
{
    FillConfigCombo(*SelectStyleCombo);
}

// Rebuilds the kind list for m_element's system, piece kinds first and then curb kinds.
// m_sectionCount marks where curbs begin: for example, 5 piece kinds and 2 curbs give entries 0 to
// 4 for pieces and 5 to 6 for curbs. An unknown system leaves the list empty and the count 0.
void TStyleDialog::FillKindList()
{
    TrackSectionCombo->clear();
    m_sectionCount = 0;
    const TTrackSystem* system = m_catalogue.FindById(m_element.SystemId);
    if (!system)
        return;
    for (const TTrackSection* s : SectionsOf(*system))
        TrackSectionCombo->addItem(QString::fromStdString(s->Name));
    m_sectionCount = TrackSectionCombo->count();
    // The curb kinds follow the piece kinds.
    for (const TCurbSection* c : CurbsOf(*system))
        TrackSectionCombo->addItem(QString::fromStdString(c->Name));
}

// Returns the current kind's style for KVGlobals().CurrentDisplayConfig, clamped into
// 1..GetStyleCount; configuration 6 with 4 styles gives style 4. No kind, or a kind without
// styles, gives nullptr, and the dialog then disables editing.
TSectionStyle* TStyleDialog::Style() const
{
    if (!m_kind || m_kind->GetStyleCount() == 0)
        return nullptr;
    const int n = std::clamp<int>(KVGlobals().CurrentDisplayConfig, 1, m_kind->GetStyleCount());
    return &m_kind->GetStyle(n);
}

void TStyleDialog::ReadElement()
{
    // Curb kinds come from GetCurbSection and piece kinds from GetSection; both are then handled
    // through the common TPieceKind type.
    m_kind = m_element.Curb ? static_cast<TPieceKind*>(m_catalogue.GetCurbSection(m_element.SystemId, m_element.KindId))
                            : m_catalogue.GetSection(m_element.SystemId, m_element.KindId);
    if (!m_kind) {
        // The first piece kind of the first system that has one.
        m_element.Curb = false;
        // Scans systems in catalogue order and stops at the first one with any piece kind. If
        // there is none, m_kind stays null and the controls below are disabled.
        for (int i = 0; i < m_catalogue.GetCount() && !m_kind; ++i) {
            const std::vector<TTrackSection*> sections = SectionsOf(*m_catalogue.GetSystem(i));
            if (!sections.empty()) {
                m_kind = sections.front();
                m_element.SystemId = sections.front()->SystemId;
                m_element.KindId = sections.front()->Id;
            }
        }
    }
    TrackSystemCombo->setCurrentIndex(m_catalogue.IndexOfId(m_element.SystemId));
    FillKindList();
    // Curb entries come after the piece kinds, so a curb's index within its system is offset by
    // m_sectionCount.
    if (const TTrackSystem* system = m_catalogue.FindById(m_element.SystemId); system && m_kind)
        TrackSectionCombo->setCurrentIndex(m_element.Curb ? system->IndexOfCurbId(m_element.KindId) + m_sectionCount
                                                          : system->IndexOfSectionId(m_element.KindId));
    const TSectionStyle* s = Style();
    // With no style, a default-constructed TSectionStyle fills the controls, so they show neutral
    // values while disabled.
    const TSectionStyle shown = s ? *s : TSectionStyle();
    // Every child widget follows whether a style exists, including group boxes and labels, except
    // OK, Help and the four selection controls.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != OKBtn && w != HelpBtn && w != SelectStyleCombo && w != EditStylesBtn && w != TrackSystemCombo &&
            w != TrackSectionCombo)
            w->setEnabled(s != nullptr);
    const std::pair<TColorButton*, int32_t> faces[] = {
        {TLNormal, shown.NormalColor},
        {TLUnavail, shown.UnavailableColor},
        {TLPolyNormal, shown.PolygonNormalColor},
        {TLPolyUnavail, shown.PolygonUnavailableColor},
        {AnnotationBrushColorBtn, shown.AnnotationBrushColor},
        {AnnotationFontColorBtn, shown.AnnotationFontColor},
    };
    for (const auto& [button, color] : faces)
        button->SetColor(static_cast<TColor>(color));
    StyleActiveCheckBox->setChecked(shown.Active);
    StylePolygonCheckBox->setChecked(shown.Polygon);
    // Only indexes 0 to 7 have entries, so any other stored brush is shown as the first.
    StyleBrushCombo->setCurrentIndex(shown.BrushStyle <= 7 ? shown.BrushStyle : 0);
    UseSystemNameCheck->setChecked(shown.UseSystemName);
    UseNameCheck->setChecked(shown.UseName);
    MoreTextEdit->setText(QString::fromStdString(shown.MoreText));
    FontHeightEdit->setText(QString::number(shown.FontHeight));
    std::vector<std::string> fonts;
    // FillFontNames is given the stored name as well. If that name is still not in the list, the
    // first font is shown, and a later Store writes that shown font.
    FillFontNames(fonts, shown.FontName);
    FontCombo->clear();
    for (const std::string& f : fonts)
        FontCombo->addItem(QString::fromStdString(f));
    const int font = FontCombo->findText(QString::fromStdString(shown.FontName), Qt::MatchExactly);
    FontCombo->setCurrentIndex(font >= 0 ? font : 0);
    UseBoldCheck->setChecked(shown.Bold);
    UseItalicCheck->setChecked(shown.Italic);
    UseUnderlineCheck->setChecked(shown.Underline);
    // ApplyEnabling writes Active and Polygon back, so it runs only when a style exists. The boxes
    // were just set from that style, so the write leaves it unchanged.
    if (s)
        ApplyEnabling();
    DrawPreview();
}

void TStyleDialog::ApplyEnabling()
{
    const bool active = StyleActiveCheckBox->isChecked();
    const bool polygon = active && StylePolygonCheckBox->isChecked();
    LineColorGroup->setEnabled(active);
    StylePolygonCheckBox->setEnabled(active);
    PolygonGroup->setEnabled(polygon);
    // The preview is shown only while polygons are on and active.
    Image1->setVisible(polygon);
    if (TSectionStyle* s = Style()) {
        s->Active = active;
        s->Polygon = StylePolygonCheckBox->isChecked();
    }
    DrawPreview();
}

void TStyleDialog::DrawPreview()
{
    QPixmap pixmap(Image1->size());
    pixmap.fill(Qt::white);
    if (const TSectionStyle* s = Style()) {
        QPainter p(&pixmap);
        TPainterCanvas canvas(p, pixmap.width(), pixmap.height(), 96);
        // The preview brush comes from the kind's GetBrushStyle for the clamped configuration, and
        // the colour from the style's PolygonNormalColor. The polygon covers the whole pixmap.
        const int config = std::clamp<int>(KVGlobals().CurrentDisplayConfig, 1, m_kind->GetStyleCount());
        const uint8_t brush = m_element.Curb ? static_cast<const TCurbSection*>(m_kind)->GetBrushStyle(config)
                                             : static_cast<const TTrackSection*>(m_kind)->GetBrushStyle(config);
        canvas.SetPen(static_cast<TColor>(s->PolygonNormalColor), 1, TPenStyle::Solid);
        canvas.SetBrush(static_cast<TColor>(s->PolygonNormalColor), static_cast<TBrushStyle>(brush));
        canvas.Polygon({{0, 0}, {pixmap.width(), 0}, {pixmap.width(), pixmap.height()}, {0, pixmap.height()}});
    }
    Image1->setPixmap(pixmap);
}

void TStyleDialog::Store()
{
    TSectionStyle* s = Style();
    if (!s)
        return;
    // The typed fields are gathered into a fresh TSectionStyle and passed to StoreSectionStyle
    // with the parsed font height. Colours and brush are not set on it; their own handlers write
    // those into the style.
    TSectionStyle typed;
    typed.Active = StyleActiveCheckBox->isChecked();
    typed.Polygon = StylePolygonCheckBox->isChecked();
    typed.MoreText = MoreTextEdit->text().toStdString();
    typed.UseName = UseNameCheck->isChecked();
    typed.UseSystemName = UseSystemNameCheck->isChecked();
    typed.Bold = UseBoldCheck->isChecked();
    typed.Italic = UseItalicCheck->isChecked();
    typed.Underline = UseUnderlineCheck->isChecked();
    typed.FontName = FontCombo->currentText().toStdString();
    StoreSectionStyle(*s, typed, ParseInt(FontHeightEdit->text().trimmed().toStdString()));
}

void TStyleDialog::TrackSystemComboChange()
{
    // Store runs first, while m_kind is still the kind being left.
    Store();
    const int i = TrackSystemCombo->currentIndex();
    if (i < 0 || i >= m_catalogue.GetCount())
        return;
    m_element.SystemId = m_catalogue.GetSystem(i)->Id;
    FillKindList();
    // Adding the first item to the cleared list makes entry 0 current, so the first kind of the
    // new system is picked. The Store call in TrackSectionComboChange writes to the same old kind
    // again, because m_kind changes only in ReadElement.
    TrackSectionComboChange();
}

void TStyleDialog::TrackSectionComboChange()
{
    Store();
    const TTrackSystem* system = m_catalogue.FindById(m_element.SystemId);
    // -1, meaning no selection, is read as the first entry.
    int i = std::max(0, TrackSectionCombo->currentIndex());
    if (!system)
        return;
    // Indexes below m_sectionCount are piece kinds, and the rest are curbs counted from
    // m_sectionCount. For example, entry 6 with 5 piece kinds is curb 1.
    if (i < m_sectionCount) {
        m_element.Curb = false;
        m_element.KindId = SectionsOf(*system)[static_cast<size_t>(i)]->Id;
    } else {
        const std::vector<TCurbSection*> curbs = CurbsOf(*system);
        i -= m_sectionCount;
        if (i < 0 || i >= static_cast<int>(curbs.size()))
            return;
        m_element.Curb = true;
        m_element.KindId = curbs[static_cast<size_t>(i)]->Id;
    }
    ReadElement();
}

} // namespace kv
