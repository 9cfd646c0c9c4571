/*
 * A dialog that edits the fonts of one layout's standings window, for the driver lines (Lane) and
 * the gap lines (Back). Each font control writes straight into the referenced TTimingWindowLayout
 * as the user changes it, and there is no cancel path. On its first show the dialog opens the
 * optional standings preview, loads every control from the layout and draws the preview. Closing
 * it closes that preview. FillFromModel blocks or ignores the controls' signals while it loads
 * them, so loading never writes back into the layout.
 */
#include "timing/ui/TimingWindowResultLayoutSetupDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/FlatGroupBox.h"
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
#include "timing/TimingWindowLayouts.h"
#include "timing/ui/LayoutPreview.h"

namespace kv {

namespace {

constexpr int kSizeEditChars = 4;

// Parses the trimmed edit text. It gives nullopt when the text is not a number or falls outside
// kMinLayoutFontSize..kMaxLayoutFontSize, so the caller keeps the layout's previous size.
std::optional<uint8_t> FontSizeIn(const TmxFlatEdit* edit)
{
    const std::optional<int64_t> v = ParseInt(edit->text().trimmed().toStdString());
    if (!v || *v < kMinLayoutFontSize || *v > kMaxLayoutFontSize)
        return std::nullopt;
    return static_cast<uint8_t>(*v);
}

} // namespace

TTimingWindowResultLayoutSetupDialog::TTimingWindowResultLayoutSetupDialog(TTimingWindowLayout& layout,
                                                                           std::unique_ptr<IStandingsPreview> preview,
                                                                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_layout(layout),
      m_preview(std::move(preview))
{
    // The names of the font controls come from these prefixes, for example "LaneSizeEdit" and
    // "BackGroup".
    Lane = BuildFontControls("Lane");
    Back = BuildFontControls("Back");
    // Runs before the first use of AutoPreviewCheck, LaneChecks, UpdatePreviewBtn and PreviewGroup
    // below.
    BuildLanePreview(this);
    AutoPreviewCheck->setChecked(KVGlobals().LayoutAutoPreview);
    CloseBtn = Named(new TmxFlatButton(this), "CloseBtn");
    // With autoDefault off, the Close button does not become the default button when it has focus,
    // so pressing Enter in a size edit does not close the dialog.
    CloseBtn->setAutoDefault(false);

    auto* groups = new QHBoxLayout;
    groups->addWidget(Lane.Group);
    groups->addWidget(Back.Group);
    auto* buttons = ButtonRow({CloseBtn}, nullptr);
    auto* root = new QVBoxLayout(this);
    root->addLayout(groups);
    root->addWidget(PreviewGroup);
    root->addLayout(buttons);
    // The dialog takes the fixed size of its contents.
    root->setSizeConstraint(QLayout::SetFixedSize);

    ConnectFontControls(Lane, true);
    ConnectFontControls(Back, false);
    for (TmxFlatCheckBox* c : LaneChecks)
        ConnectGuarded(c, &QCheckBox::clicked, this, [this] { AutoPreview(); });
    ConnectGuarded(UpdatePreviewBtn, &QPushButton::clicked, this, [this] {
        // A size still being typed reaches the layout before the forced preview, whether or not
        // auto preview is on.
        ApplySizes();
        Preview();
    });
    // The only way to close is OK, because every change has already been written to the layout.
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, [this] { done(ModalResult::OK); });
    TranslateCaptions();
}

TTimingWindowResultLayoutSetupDialog::~TTimingWindowResultLayoutSetupDialog() = default;

TTimingWindowResultLayoutSetupDialog::TFontControls TTimingWindowResultLayoutSetupDialog::BuildFontControls(const char* prefix)
{
    const QString p = QString::fromLatin1(prefix);
    TFontControls c;
    c.Group = Named(new TmxFlatGroupBox(this), p + QStringLiteral("Group"));
    c.FontLabel = Named(new QLabel(c.Group), p + QStringLiteral("FontLabel"));
    c.FontCombo = Named(new TmxFlatComboBox(c.Group), p + QStringLiteral("FontCombo"));
    c.FontLabel->setBuddy(c.FontCombo);
    c.SizeLabel = Named(new QLabel(c.Group), p + QStringLiteral("SizeLabel"));
    c.SizeEdit = Named(new TmxFlatEdit(c.Group), p + QStringLiteral("SizeEdit"));
    c.SizeEdit->setMaxLength(kSizeEditChars);
    // Sized for at most kSizeEditChars characters plus room, for example the width of eight '0'
    // digits.
    c.SizeEdit->setMaximumWidth(c.SizeEdit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (kSizeEditChars + 4));
    c.SizeLabel->setBuddy(c.SizeEdit);
    c.BoldCheck = Named(new TmxFlatCheckBox(c.Group), p + QStringLiteral("BoldCheck"));
    c.ItalicCheck = Named(new TmxFlatCheckBox(c.Group), p + QStringLiteral("ItalicCheck"));
    c.UnderlineCheck = Named(new TmxFlatCheckBox(c.Group), p + QStringLiteral("UnderlineCheck"));
    auto* g = new QGridLayout(c.Group);
    g->addWidget(c.FontLabel, 0, 0);
    g->addWidget(c.FontCombo, 0, 1);
    g->addWidget(c.SizeLabel, 1, 0);
    g->addWidget(c.SizeEdit, 1, 1, Qt::AlignLeft);
    g->addWidget(c.BoldCheck, 2, 0, 1, 2);
    g->addWidget(c.ItalicCheck, 3, 0, 1, 2);
    g->addWidget(c.UnderlineCheck, 4, 0, 1, 2);
    return c;
}

void TTimingWindowResultLayoutSetupDialog::ConnectFontControls(TFontControls& c, bool lane)
{
    // The lambda captures this reference to the layout's own field, so each pick assigns the lane
    // or back font name directly.
    std::string& font = lane ? m_layout.ResultLaneFontName : m_layout.ResultBackFontName;
    TmxFlatComboBox* combo = c.FontCombo;
    // QComboBox::activated fires only on a user choice, so filling or selecting in code never
    // writes a name.
    ConnectGuarded(combo, &QComboBox::activated, this, [this, &font, combo] {
        // The name is cut to kLayoutFontNameCapacity before it is stored.
        font = CutToCapacity(combo->currentText().toStdString(), kLayoutFontNameCapacity);
        AutoPreview();
    });
    const std::pair<TmxFlatCheckBox*, bool*> styles[] = {
        {c.BoldCheck, lane ? &m_layout.ResultLaneBold : &m_layout.ResultBackBold},
        {c.ItalicCheck, lane ? &m_layout.ResultLaneItalic : &m_layout.ResultBackItalic},
        {c.UnderlineCheck, lane ? &m_layout.ResultLaneUnderline : &m_layout.ResultBackUnderline},
    };
    for (const auto& [check, flag] : styles)
        ConnectGuarded(check, &QCheckBox::toggled, this, [this, flag = flag](bool on) {
            // toggled also fires on setChecked during FillFromModel. This guard keeps those loads
            // from writing back.
            if (!m_loaded)
                return;
            *flag = on;
            AutoPreview();
        });
    // textEdited fires only for user typing, not for setText in FillFromModel.
    ConnectGuarded(c.SizeEdit, &QLineEdit::textEdited, this, [this] {
        ApplySizes();
        AutoPreview();
    });
}

void TTimingWindowResultLayoutSetupDialog::TranslateCaptions()
{
    // The title joins two messages with "/".
    setWindowTitle(Msg("TimingClubRaceResultDialog", "Standings") + QStringLiteral("/") +
                   Msg("TimingEventFunctions", "FinStandings"));
    Lane.Group->setTitle(Msg("EditTrackDlg", "Lane"));
    Back.Group->setTitle(Msg("TimingWindowResultLayoutSetupDialog", "Back"));
    for (TFontControls* c : {&Lane, &Back}) {
        c->FontLabel->setText(MsgColon("GenericReportDlg", "Font"));
        c->SizeLabel->setText(MsgColon("GenericReportDlg", "Size"));
        c->BoldCheck->setText(Msg("StyleDialog", "Bold"));
        c->ItalicCheck->setText(Msg("StyleDialog", "Italic"));
        c->UnderlineCheck->setText(Msg("StyleDialog", "Underlined"));
    }
    TranslateLanePreview();
    CloseBtn->setText(Msg("ChampionshipsDlg", "Close"));
}

void TTimingWindowResultLayoutSetupDialog::ApplySizes()
{
    // Each side is checked alone. An invalid Lane size leaves the Lane value unchanged but still
    // lets a valid Back size through.
    if (const auto size = FontSizeIn(Lane.SizeEdit))
        m_layout.ResultLaneFontSize = *size;
    if (const auto size = FontSizeIn(Back.SizeEdit))
        m_layout.ResultBackFontSize = *size;
}

void TTimingWindowResultLayoutSetupDialog::Preview()
{
    if (m_preview)
        m_preview->Fill(m_layout, PreviewLanes());
}

void TTimingWindowResultLayoutSetupDialog::AutoPreview()
{
    const TLaneFlagSet lanes = PreviewLanes();
    // Previews only when auto preview is on and at least one lane flag is set.
    if (AutoPreviewCheck->isChecked() && std::find(lanes.begin(), lanes.end(), true) != lanes.end())
        Preview();
}

void TTimingWindowResultLayoutSetupDialog::FormActivate()
{
    if (m_preview)
        m_preview->Open();
    // Loads before the first preview so that the preview shows the layout's current fonts.
    FillFromModel();
    Preview();
}

void TTimingWindowResultLayoutSetupDialog::FillFromModel()
{
    // The style checks' handlers write to the layout only once it is shown.
    m_loaded = false;
    std::vector<std::string> fonts;
    FillFontNames(fonts, kDefaultLayoutFont);
    for (TmxFlatComboBox* combo : {Lane.FontCombo, Back.FontCombo}) {
        // Blocking signals stops clear and addItem from firing combo signals during the refill.
        const QSignalBlocker block(combo);
        combo->clear();
        for (const std::string& f : fonts)
            combo->addItem(QString::fromStdString(f));
    }
    const auto select = [](TmxFlatComboBox* combo, const std::string& name) {
        const QSignalBlocker block(combo);
        const int at = combo->findText(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
        // When the stored name is not in the list, findText gives -1 and the first font is shown.
        // The layout keeps its name until the user picks one.
        combo->setCurrentIndex(std::max(at, 0));
    };
    select(Lane.FontCombo, m_layout.ResultLaneFontName);
    select(Back.FontCombo, m_layout.ResultBackFontName);
    Lane.SizeEdit->setText(QString::number(m_layout.ResultLaneFontSize));
    Back.SizeEdit->setText(QString::number(m_layout.ResultBackFontSize));
    Lane.BoldCheck->setChecked(m_layout.ResultLaneBold);
    Lane.ItalicCheck->setChecked(m_layout.ResultLaneItalic);
    Lane.UnderlineCheck->setChecked(m_layout.ResultLaneUnderline);
    Back.BoldCheck->setChecked(m_layout.ResultBackBold);
    Back.ItalicCheck->setChecked(m_layout.ResultBackItalic);
    Back.UnderlineCheck->setChecked(m_layout.ResultBackUnderline);
    // From here on, the style checks write to the layout.
    m_loaded = true;
}

void TTimingWindowResultLayoutSetupDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Activation runs once per opening: done clears m_activated, so the next show opens the
    // preview and reloads again.
    if (m_activated)
        return;
    m_activated = true;
    GuardedCall([this] { FormActivate(); });
}

void TTimingWindowResultLayoutSetupDialog::done(int r)
{
    // The preview is closed only if FormActivate ran, which pairs every Open with one Close.
    if (m_preview && m_activated)
        GuardedCall([this] { m_preview->Close(); });
    m_activated = false;
    QDialog::done(r);
}

} // namespace kv
