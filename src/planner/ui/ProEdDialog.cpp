/*
 * Runs the section palette beside the layout editor. It has twelve slots, each a TProedData in the
 * shared TProedDatas, shown as tool buttons whose icons are drawn from the slot's piece kind, its
 * direction and the current display configuration. The piece list is copied from the editor's
 * TLSectionsCombo when the dialog is built and each time it is shown, plus one last entry that
 * empties a slot. In use mode a slot click builds a TPrototypeUse for the editor's ApplyPrototype.
 * In edit mode the click makes the slot m_current, and the list, direction group, border boxes and
 * get-piece button write into it. UpdateControls is the common refresh that mirrors the current
 * slot back into the controls.
 */
#include "planner/ui/ProEdDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/FlatButton.h"
#include "controls/FlatRadioGroup.h"
#include "core/KVGlobals.h"
#include "core/UserInterface.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/Named.h"
#include "core/ui/PainterCanvas.h"
#include "model/ProedDatas.h"
#include "model/SectionStyle.h"
#include "model/TrackLayout.h"
#include "model/TrackSection.h"
#include "model/TrackSystem.h"
#include "model/TrackSystems.h"
#include "planner/PrototypeGlyph.h"
#include "planner/ui/LayoutEditor.h"
#include "planner/ui/PlannerForms.h"

namespace kv {

namespace {

// Slots of the button grid, row by row.
constexpr int kGrid[3][4] = {{1, 10, 7, 4}, {5, 2, 11, 8}, {9, 6, 3, 12}};
// Pen width of the frame drawn round the selected slot's glyph in edit mode.
constexpr int kFrameWidth = 3;
// Rows the piece list shows when open before it scrolls.
constexpr int kComboRows = 16;

// Border choices of a slot.
constexpr uint8_t kBordersSame = 0;
// These values are stored in TProedData::Curbs and passed on as TPrototypeUse::Borders. Value 0 is
// the state shown by the "equal" box with neither side box checked.
constexpr uint8_t kBordersLeft = 1;
constexpr uint8_t kBordersRight = 2;
constexpr uint8_t kBordersBoth = 3;

// Maps a list entry back to its piece kind. Entries copied from the editor carry the section
// pointer as a quintptr in their item data. The appended last entry carries none, so its invalid
// QVariant converts to 0 and gives nullptr. An index out of range, such as -1 for no selection,
// also gives nullptr.
const TTrackSection* KindOfEntry(const QComboBox* combo, int i)
{
    if (i < 0 || i >= combo->count())
        return nullptr;
    return reinterpret_cast<const TTrackSection*>(combo->itemData(i).value<quintptr>());
}

} // namespace

// Uses the program-wide prototype slots. The other constructor keeps only a reference to the slot
// store it is given, so that store must outlive the dialog.
TProEdDialog::TProEdDialog(TLayoutEditor& editor, QWidget* parent) : TProEdDialog(editor, ProedDatas(), parent) {}

// Builds a non-modal tool window: the mode group on top, the slot grid with the use and edit
// choices on the left, and the piece list, direction and border choices on the right.
TProEdDialog::TProEdDialog(TLayoutEditor& editor, TProedDatas& prototypes, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_editor(editor), m_slots(prototypes)
{
    setObjectName(QStringLiteral("ProEdDialog"));
    setModal(false);
    ProtoUseGroup = Named(new TmxFlatRadioGroup(this), "ProtoUseGroup");
    ProtoUseGroup->SetColumns(2);
    ProEdSectionsCombo = Named(new QComboBox(this), "ProEdSectionsCombo");
    ProEdSectionsCombo->setMaxVisibleItems(kComboRows);
    ProEdSectionsCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ProEdSectionsCombo->setMinimumContentsLength(20);
    DirGroup = Named(new TmxFlatRadioGroup(this), "DirGroup");
    GroupBox1 = Named(new QGroupBox(this), "GroupBox1");
    ProEdCLCheck = Named(new QCheckBox(GroupBox1), "ProEdCLCheck");
    ProEdCRCheck = Named(new QCheckBox(GroupBox1), "ProEdCRCheck");
    ProEdSameCheck = Named(new QCheckBox(GroupBox1), "ProEdSameCheck");
    auto* borders = new QVBoxLayout(GroupBox1);
    borders->addWidget(ProEdCLCheck);
    borders->addWidget(ProEdCRCheck);
    borders->addWidget(ProEdSameCheck);
    GetPrototypeBtn = Named(new TmxFlatButton(this), "GetPrototypeBtn");
    // No button here is auto-default, so pressing Enter does not trigger Get, Close or Help.
    GetPrototypeBtn->setAutoDefault(false);
    CloseBtn = Named(new TmxFlatButton(this), "CloseBtn");
    CloseBtn->setAutoDefault(false);
    HelpBtn = Named(new TmxFlatButton(this), "HelpBtn");
    HelpBtn->setAutoDefault(false);
    UseGroup = Named(new TmxFlatRadioGroup(this), "UseGroup");
    ChangeGroup = Named(new TmxFlatRadioGroup(this), "ChangeGroup");
    StayOnTopCheck = Named(new QCheckBox(this), "StayOnTopCheck");

    // Buttons are placed by kGrid, so a button's position differs from its slot number; the top
    // row holds slots 1, 10, 7 and 4. Each button is stored at SpeedButton[n - 1], indexed by slot
    // number, not by grid position.
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            const int n = kGrid[r][c];
            auto* b = Named(new QToolButton(this), QStringLiteral("SpeedButton%1").arg(n));
            b->setFixedSize(kGlyphSize + 4, kGlyphSize + 4);
            b->setIconSize(QSize(kGlyphSize, kGlyphSize));
            b->setAutoRaise(false);
            SpeedButton[static_cast<size_t>(n - 1)] = b;
            grid->addWidget(b, r, c);
            // n is captured by value, so each button reports its own slot number.
            ConnectGuarded(b, &QToolButton::clicked, this, [this, n] { PrototypeButtonClick(n); });
        }

    auto* slotsColumn = new QVBoxLayout;
    slotsColumn->addLayout(grid);
    slotsColumn->addWidget(UseGroup);
    slotsColumn->addWidget(ChangeGroup);
    slotsColumn->addStretch(1);
    auto* editColumn = new QVBoxLayout;
    editColumn->addWidget(ProEdSectionsCombo);
    auto* choices = new QHBoxLayout;
    choices->addWidget(DirGroup, 1);
    choices->addWidget(GroupBox1, 1);
    editColumn->addLayout(choices);
    editColumn->addWidget(GetPrototypeBtn);
    editColumn->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addLayout(slotsColumn);
    body->addLayout(editColumn, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(StayOnTopCheck);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    buttons->addWidget(HelpBtn);
    auto* root = new QVBoxLayout(this);
    root->addWidget(ProtoUseGroup);
    root->addLayout(body);
    root->addLayout(buttons);
    // The window takes its layout's size and cannot be resized by the user.
    root->setSizeConstraint(QLayout::SetFixedSize);

    ConnectGuarded(ProtoUseGroup, &TmxFlatRadioGroup::userChanged, this, [this] { UpdateControls(); });
    ConnectGuarded(UseGroup, &TmxFlatRadioGroup::userChanged, this, [this] { UpdateControls(); });
    ConnectGuarded(ProEdSectionsCombo, &QComboBox::activated, this, [this] { ProEdSectionsComboChange(); });
    // Direction and border choices write straight into the current slot. The list writes only on
    // activated, which Qt emits for user choices and not for the setCurrentIndex in
    // UpdateControls.
    ConnectGuarded(DirGroup, &TmxFlatRadioGroup::userChanged, this, [this] { StoreDirectionChoice(); });
    for (QCheckBox* box : {ProEdCLCheck, ProEdCRCheck, ProEdSameCheck})
        ConnectGuarded(box, &QCheckBox::clicked, this, [this, box] { BorderBoxClicked(box); });
    ConnectGuarded(GetPrototypeBtn, &QPushButton::clicked, this, [this] { GetPrototypeBtnClick(); });
    ConnectGuarded(StayOnTopCheck, &QCheckBox::clicked, this,
                   [this] { ApplyStayOnTop(StayOnTopCheck->isChecked()); });
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContext); });
    // Starts with the stored stay-on-top choice; ApplyStayOnTop also writes any change back to
    // KVGlobals.
    ApplyStayOnTop(KVGlobals().ProEdStayOnTop);
    SetTexts();
    // FillSections ends in UpdateControls, which is skipped while SetTexts' flag is set, so it has
    // to run after SetTexts.
    FillSections();
}

void TProEdDialog::SetTexts()
{
    // While this flag is set, UpdateControls and StoreDirectionChoice return at once. Resetting
    // the group indexes below then neither writes the default direction into the current slot nor
    // refreshes the buttons partway through.
    m_settingTexts = true;
    const QString prototypes = Msg("ProEdDialog", "Prototypes");
    setWindowTitle(prototypes);
    ProtoUseGroup->setTitle(prototypes);
    ProtoUseGroup->SetItems({Msg("ProEdDialog", "use"), Msg("ProEdDialog", "edit")});
    UseGroup->setTitle(Msg("ProEdDialog", "use"));
    UseGroup->SetItems({Msg("ChampionshipsDlg", "Update"), Msg("Main", "Insert")});
    ChangeGroup->setTitle(Msg("ProEdDialog", "edit"));
    ChangeGroup->SetItems({Msg("ProEdDialog", "Forward"), Msg("ProEdDialog", "Reverse"),
                           Msg("ProEdDialog", "Stay")});
    GetPrototypeBtn->setText(Msg("ProEdDialog", "GetPrototype"));
    DirGroup->setTitle(Msg("ProEdDialog", "Direction"));
    DirGroup->SetItems({Msg("Main", "Left"), Msg("Main", "Right"), Msg("FastLapsDlg", "Equal")});
    GroupBox1->setTitle(Msg("Main", "TrackBorders"));
    ProEdCLCheck->setText(Msg("Main", "Left"));
    ProEdCRCheck->setText(Msg("Main", "Right"));
    ProEdSameCheck->setText(Msg("FastLapsDlg", "Equal"));
    CloseBtn->setText(Msg("ChampionshipsDlg", "Close"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    StayOnTopCheck->setText(Msg("PartListDialog", "AlwaysOnTop"));
    // Resetting the direction group to equal changes only what is shown; the flag keeps that value
    // out of the slot.
    ProtoUseGroup->SetItemIndex(0);
    UseGroup->SetItemIndex(1);
    ChangeGroup->SetItemIndex(2);
    DirGroup->SetItemIndex(2);
    // Renames the empty-slot entry, which is always last, without rebuilding the list and losing
    // its selection.
    if (ProEdSectionsCombo->count() > 0)
        ProEdSectionsCombo->setItemText(ProEdSectionsCombo->count() - 1, prototypes);
    m_settingTexts = false;
}

void TProEdDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    GuardedCall([this] {
        // Each show starts on slot 1 and copies the editor's list again, so the entries match the
        // editor's list as it is when the dialog is shown.
        m_current = 1;
        FillSections();
        // The box shows the window's actual flag, which can differ from the stored choice.
        StayOnTopCheck->setChecked(IsStayOnTop(*this));
    });
}

void TProEdDialog::ApplyStayOnTop(bool on)
{
    SetStayOnTop(*this, on);
    StayOnTopCheck->setChecked(on);
    KVGlobals().ProEdStayOnTop = on;
}

void TProEdDialog::FillSections()
{
    ProEdSectionsCombo->clear();
    const QComboBox* pieces = m_editor.TLSectionsCombo;
    // Both text and item data are copied, so each entry keeps the editor's section pointer that
    // KindOfEntry and the findData lookups depend on.
    for (int i = 0; i < pieces->count(); ++i)
        ProEdSectionsCombo->addItem(pieces->itemText(i), pieces->itemData(i));
    // The last entry empties a slot.
    ProEdSectionsCombo->addItem(Msg("ProEdDialog", "Prototypes"));
    UpdateControls();
}

const TTrackSystems& TProEdDialog::Catalogue() const
{
    // The catalogue is fetched through the editor's session on every call, not cached, so slot
    // lookups use whatever catalogue the session holds at that moment.
    return *m_editor.Session().Context().Catalogue;
}

bool TProEdDialog::EditMode() const
{
    return ProtoUseGroup->ItemIndex() == 1;
}

TProedData& TProEdDialog::Slot() const
{
    // m_current is 1-based, like every slot number passed to TProedDatas::Slot.
    return m_slots.Slot(m_current);
}

void TProEdDialog::UpdateControls()
{
    if (m_settingTexts)
        return;
    UpdatePrototypeButtons();
    const TProedData& slot = Slot();
    // A stored direction above 2 is shown as 2, the "equal" choice.
    DirGroup->SetItemIndex(std::min<int>(slot.Direction, 2));
    m_settingBorders = true;
    // Curbs 0 checks only the "equal" box, 1 the left box, 2 the right box, and 3 both side boxes.
    // For example, Curbs 3 checks left and right and clears "equal".
    ProEdSameCheck->setChecked(slot.Curbs == kBordersSame);
    ProEdCLCheck->setChecked(slot.Curbs == kBordersLeft || slot.Curbs == kBordersBoth);
    ProEdCRCheck->setChecked(slot.Curbs == kBordersRight || slot.Curbs == kBordersBoth);
    m_settingBorders = false;
    // Defaults to the last, empty entry. A used slot selects the entry whose item data is its
    // kind's pointer; if that kind is not in the list, findData gives -1 and the selection is
    // cleared.
    int entry = ProEdSectionsCombo->count() - 1;
    if (slot.Used)
        if (const TTrackSection* kind =
                Catalogue().GetSection(slot.SystemId, static_cast<uint8_t>(slot.SectionIndex)))
            entry = ProEdSectionsCombo->findData(QVariant::fromValue(reinterpret_cast<quintptr>(kind)));
    ProEdSectionsCombo->setCurrentIndex(entry);
    // Use mode enables the use group and, only for update (index 0), the movement group. Edit mode
    // enables only the controls that edit a slot.
    const bool edit = EditMode();
    UseGroup->setEnabled(!edit);
    ChangeGroup->setEnabled(!edit && UseGroup->ItemIndex() == 0);
    for (QWidget* w : std::initializer_list<QWidget*>{GetPrototypeBtn, ProEdSectionsCombo, DirGroup, ProEdCLCheck,
                                                      ProEdCRCheck, ProEdSameCheck})
        w->setEnabled(edit);
}

void TProEdDialog::UpdatePrototypeButtons()
{
    for (int n = 1; n <= kProedSlotCount; ++n)
        UpdatePrototypeButton(n);
}

void TProEdDialog::UpdatePrototypeButton(int n)
{
    QToolButton* b = SpeedButton[static_cast<size_t>(n - 1)];
    TProedData& slot = m_slots.Slot(n);
    // A slot whose system or kind is gone is free again.
    const TTrackSystem* system = slot.Used ? Catalogue().FindById(slot.SystemId) : nullptr;
    const TTrackSection* kind =
        system ? Catalogue().GetSection(slot.SystemId, static_cast<uint8_t>(slot.SectionIndex)) : nullptr;
    // Clearing Used writes into the shared slot store, so the slot stays free for every later
    // reader, not just this display.
    if (slot.Used && !kind)
        slot.Used = false;
    // Used slots are clickable in both modes. Unused slots are clickable only in edit mode, and
    // only there does the current one get a frame.
    if (slot.Used) {
        b->setToolTip(QString::fromStdString(system->Name + " " + kind->Name));
        b->setEnabled(true);
        DrawPrototypeGlyph(n, false);
    } else {
        b->setToolTip(Msg("ProEdDialog", "unused"));
        b->setEnabled(EditMode());
        DrawPrototypeGlyph(n, EditMode() && n == m_current);
    }
}

void TProEdDialog::DrawPrototypeGlyph(int n, bool frame)
{
    TProedData& slot = m_slots.Slot(n);
    // An image of kGlyphSize by kGlyphSize pixels cleared to white, matching the icon size set on
    // each button.
    QImage image(kGlyphSize, kGlyphSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        TPainterCanvas canvas(p, kGlyphSize, kGlyphSize, 96);
        const TTrackSection* kind =
            slot.Used ? Catalogue().GetSection(slot.SystemId, static_cast<uint8_t>(slot.SectionIndex)) : nullptr;
        if (slot.Used && !kind)
            slot.Used = false;
        if (kind) {
            bool filled = false;
            TColor pen = 0;
            // The glyph follows the current display configuration. The style gives the pen and, if
            // Polygon is set, a fill brush. A configuration outside 1..GetStyleCount, or an
            // inactive style, leaves pen 0 and draws plain outlines.
            const int config = KVGlobals().CurrentDisplayConfig;
            if (config >= 1 && config <= kind->GetStyleCount()) {
                const TSectionStyle& style = kind->GetStyle(config);
                if (style.Active) {
                    pen = static_cast<TColor>(style.NormalColor);
                    filled = style.Polygon;
                    if (filled)
                        canvas.SetBrush(static_cast<TColor>(style.PolygonNormalColor),
                                        static_cast<TBrushStyle>(kind->GetBrushStyle(config)));
                }
            }
            canvas.SetPen(pen, 1, TPenStyle::Solid);
            for (const std::vector<TPoint>& figure :
                 PrototypeGlyphFigures(kind->IsCurve(), slot.Direction, kGlyphSize, kGlyphSize)) {
                if (filled)
                    canvas.Polygon(figure);
                else
                    canvas.Polyline(figure);
            }
        }
        // The frame is a closed square from 1 to kGlyphSize - 3 (25 for 28), drawn with a
        // kFrameWidth pen over the glyph.
        if (frame) {
            canvas.SetPen(0, kFrameWidth, TPenStyle::Solid);
            canvas.Polyline({{1, 1}, {kGlyphSize - 3, 1}, {kGlyphSize - 3, kGlyphSize - 3}, {1, kGlyphSize - 3},
                             {1, 1}});
        }
    }
    SpeedButton[static_cast<size_t>(n - 1)]->setIcon(QIcon(QPixmap::fromImage(image)));
    SpeedButton[static_cast<size_t>(n - 1)]->setProperty("kvGlyph", image);
}

void TProEdDialog::PrototypeButtonClick(int n)
{
    // The clicked slot becomes current in both modes, before the mode is checked.
    m_current = n;
    UpdateControls();
    DrawPrototypeGlyph(n, false);
    // In edit mode a click only selects a slot: every glyph is redrawn so that only slot n carries
    // the frame.
    if (EditMode()) {
        for (int i = 1; i <= kProedSlotCount; ++i)
            DrawPrototypeGlyph(i, i == n);
        return;
    }
    const int entry = ProEdSectionsCombo->currentIndex();
    // In use mode nothing happens for a slot shown on the empty entry or with no selection.
    if (entry < 0 || !KindOfEntry(ProEdSectionsCombo, entry))
        return;
    const TProedData& slot = Slot();
    TPrototypeUse use;
    // The editor's list may have changed since it was copied: its entry of the same kind.
    use.Entry = m_editor.TLSectionsCombo->findData(ProEdSectionsCombo->itemData(entry));
    // If the editor's list no longer has that kind, nothing is applied.
    if (use.Entry < 0)
        return;
    use.Insert = UseGroup->ItemIndex() == 1;
    use.Direction = slot.Direction;
    use.Borders = slot.Curbs;
    // Forward maps to 1, Reverse to -1 and Stay to 0.
    use.Move = ChangeGroup->ItemIndex() == 0 ? 1 : ChangeGroup->ItemIndex() == 1 ? -1 : 0;
    m_editor.ApplyPrototype(use);
}

void TProEdDialog::ProEdSectionsComboChange()
{
    TProedData& slot = Slot();
    // Choosing the last entry gives nullptr and frees the slot; it keeps its old ids, but Used is
    // cleared.
    const TTrackSection* kind = KindOfEntry(ProEdSectionsCombo, ProEdSectionsCombo->currentIndex());
    slot.Used = kind != nullptr;
    if (kind) {
        slot.SectionIndex = kind->Id;
        slot.SystemId = kind->SystemId;
    }
    DrawPrototypeGlyph(m_current, true);
    UpdatePrototypeButton(m_current);
    DrawPrototypeGlyph(m_current, true);
}

void TProEdDialog::StoreDirectionChoice()
{
    if (m_settingTexts)
        return;
    // The group's item order from SetTexts (left, right, equal) gives the stored values 0, 1 and
    // 2.
    Slot().Direction = static_cast<uint8_t>(std::clamp(DirGroup->ItemIndex(), 0, 2));
    DrawPrototypeGlyph(m_current, true);
}

void TProEdDialog::BorderBoxClicked(QCheckBox* box)
{
    if (m_settingBorders)
        return;
    m_settingBorders = true;
    // The "equal" box and the side boxes exclude each other. Checking "equal" clears both sides,
    // and clearing it checks both. Checking a side clears "equal", and clearing the last checked
    // side checks "equal" again.
    if (box == ProEdSameCheck) {
        ProEdCLCheck->setChecked(!box->isChecked());
        ProEdCRCheck->setChecked(!box->isChecked());
    } else {
        QCheckBox* other = box == ProEdCLCheck ? ProEdCRCheck : ProEdCLCheck;
        if (box->isChecked())
            ProEdSameCheck->setChecked(false);
        else if (!other->isChecked())
            ProEdSameCheck->setChecked(true);
    }
    m_settingBorders = false;
    StoreBorderChoice();
}

void TProEdDialog::StoreBorderChoice()
{
    TProedData& slot = Slot();
    // Later tests override earlier ones: left alone gives 1, right alone 2, both 3, and "equal"
    // overrides all with 0. If no box is checked, Curbs keeps its value.
    if (ProEdCLCheck->isChecked())
        slot.Curbs = kBordersLeft;
    if (ProEdCRCheck->isChecked())
        slot.Curbs = kBordersRight;
    if (ProEdCLCheck->isChecked() && ProEdCRCheck->isChecked())
        slot.Curbs = kBordersBoth;
    if (ProEdSameCheck->isChecked())
        slot.Curbs = kBordersSame;
    DrawPrototypeGlyph(m_current, true);
}

void TProEdDialog::GetPrototypeBtnClick()
{
    if (!m_editor.IsOpen())
        return;
    const TTrackLayoutSectionList& chain = m_editor.Session().Layout().Track1();
    const int i = m_editor.Session().CurrentSection();
    // Section numbers are 1-based, so CurrentSection must lie in 1..GetCount.
    if (chain.GetCount() == 0 || i < 1 || i > chain.GetCount())
        return;
    const TTrackLayoutSection& piece = *chain.GetSection(i);
    TProedData& slot = Slot();
    slot.Used = true;
    slot.SectionIndex = piece.SectionId;
    slot.SystemId = piece.SystemId;
    // A piece's direction flag means left, a slot's 0: never "equal" here.
    slot.Direction = piece.Direction ? 0 : 1;
    // A piece with neither curb leaves the slot's Curbs as it was.
    if (piece.CurbLeft && piece.CurbRight)
        slot.Curbs = kBordersBoth;
    else if (piece.CurbLeft)
        slot.Curbs = kBordersLeft;
    else if (piece.CurbRight)
        slot.Curbs = kBordersRight;
    DrawPrototypeGlyph(m_current, true);
    // UpdateControls mirrors the new kind, direction and borders into the list and the boxes.
    UpdateControls();
    DrawPrototypeGlyph(m_current, true);
}

} // namespace kv
