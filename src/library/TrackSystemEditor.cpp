/*
 * Validates the texts typed in the track-system manager and applies them to the catalogue, the
 * tracks and the part palette, which the editor holds by reference from construction. Each editing
 * method keeps one order: name checks (missing, control characters, clash), then parsing, where an
 * unreadable field shows the input-invalid message and changes nothing, then the questions for
 * systems or sections in use, and only then the changes. Depending on what changed, tracks lose
 * lap records, lose a section from their layouts or are deleted. The report lists every section
 * and curb of every system in 13 columns.
 */
#include "library/TrackSystemEditor.h"

#include <array>
#include <iterator>

#include "core/GMA.h"
#include "core/GenericReport.h"
#include "core/Numbers.h"
#include "core/TypedNames.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"
#include "library/TypedNumbers.h"
#include "model/ProedDatas.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"

namespace kv {

namespace {

// Lower limits for ReadSystemFields, in millimetres: track width 3, lane spacing 1, tightest
// diameter 10; banking must lie in 0..90 and the scale be at least 1.
constexpr int32_t kMinTrackWidth = 3;
constexpr int32_t kMinLaneSpacing = 1;
constexpr int32_t kMinDiameter = 10;
constexpr float kMaxBanking = 90;
constexpr float kMinScale = 1;
// A new system starts with these curb-end settings and a start length of 0.
constexpr int32_t kNewCurbEndMainLength = 10;
constexpr uint8_t kNewCurbEndShape = 1;
constexpr int32_t kMinCurbEndMainLength = 1;
// Help context passed to the chooser offered when several catalogue systems fit an imported one.
constexpr int kMergeHelpContext = 23010;

void ShowError(const char* group, const char* key)
{
    ShowMessage(GMA().GetMessage(group, key), TMsgDlgType::Error, MsgButtons::OK);
}

void ShowInputInvalid()
{
    ShowError("ManageTrackSystemsDlg", "InputInvalid");
}

// The Cars group's no-more-records message serves every full list here.
void ShowNoMoreEntries()
{
    ShowError("Cars", "NoAddRecords");
}

bool Blank(const std::string& text)
{
    // Only spaces count as blank, so an empty text is blank but a tab is not.
    return text.find_first_not_of(' ') == std::string::npos;
}

std::optional<int32_t> LengthAtLeast(const std::string& text, int32_t minimum)
{
    // Unreadable text or a value under the minimum gives nullopt, e.g. a width that converts to 2
    // mm against the minimum of 3.
    const std::optional<int32_t> mm = TypedLengthMm(text);
    if (!mm || *mm < minimum)
        return std::nullopt;
    return mm;
}

// A curb-end length: decimal point only, then as every length.
std::optional<int32_t> CurbEndLength(const std::string& text, int32_t minimum)
{
    // An unreadable number never reaches LengthMmOf; the minimum is then checked in millimetres.
    const std::optional<double> v = TypedPointNumber(text);
    const std::optional<int32_t> mm = v ? LengthMmOf(*v) : std::nullopt;
    if (!mm || *mm < minimum)
        return std::nullopt;
    return mm;
}

std::optional<float> Price(const std::string& text)
{
    // Negative prices are refused; zero is accepted.
    const std::optional<double> v = TypedPointNumber(text);
    if (!v || *v < 0)
        return std::nullopt;
    return static_cast<float>(*v);
}

// Parsed curb-end input: the names as cut, the lengths in millimetres.
struct TCurbEndValues {
    std::string Left;
    std::string Right;
    int32_t Start = 0;
    int32_t Main = 0;
};

// A typed name with a tab or line break is refused; a stored one that
// came so from a file may be kept as it is.
bool RefuseChangedName(const std::string& typed, const std::string& stored)
{
    // Refuses only when the text differs from the stored name and RefuseControlCharacters refuses
    // it.
    return typed != stored && RefuseControlCharacters(typed);
}

std::optional<TCurbEndValues> ReadCurbEnds(const TTrackSystemEditor::TCurbEndTexts& t)
{
    // The start length may be 0; the main length must be at least 1 mm.
    const std::optional<int32_t> start = CurbEndLength(t.StartLength, 0);
    const std::optional<int32_t> main = CurbEndLength(t.MainLength, kMinCurbEndMainLength);
    // The names are cut before the blank and equality tests, so two names that differ only past
    // kSectionNameLength count as equal and are refused.
    TCurbEndValues v{CutToCapacity(t.LeftName, kSectionNameLength), CutToCapacity(t.RightName, kSectionNameLength)};
    if (!start || !main || Blank(v.Left) || Blank(v.Right) || v.Left == v.Right)
        return std::nullopt;
    v.Start = *start;
    v.Main = *main;
    return v;
}

} // namespace

TSystemFieldTexts SystemFieldTexts(const TTrackSystem& s)
{
    return {s.Name,
            LengthText(s.TrackWidth),
            LengthText(s.LaneSpacing),
            LengthText(s.BorderWidth),
            LengthText(s.TightestDiameter),
            PaddedDecimalText(s.Banking, 3),
            PaddedDecimalText(s.Scale, 4)};
}

std::optional<TSystemHeader> ReadSystemFields(const TSystemFieldTexts& t)
{
    const std::optional<int32_t> width = LengthAtLeast(t.TrackWidth, kMinTrackWidth);
    const std::optional<int32_t> spacing = LengthAtLeast(t.LaneSpacing, kMinLaneSpacing);
    const std::optional<int32_t> border = LengthAtLeast(t.BorderWidth, 0);
    const std::optional<int32_t> diameter = LengthAtLeast(t.Diameter, kMinDiameter);
    const std::optional<float> banking = TypedNumber(t.Banking);
    const std::optional<float> scale = TypedNumber(t.Scale);
    // Every field is parsed before any is judged, and one bad field rejects them all.
    if (!width || !spacing || !border || !diameter || !banking || *banking < 0 || *banking > kMaxBanking || !scale ||
        *scale < kMinScale)
        return std::nullopt;
    // The scale is checked as typed but stored as TypedRoundedNumber's whole value, so a text that
    // passes the float check can still fail here.
    const std::optional<int32_t> wholeScale = TypedRoundedNumber(t.Scale);
    if (!wholeScale)
        return std::nullopt;
    TSystemHeader h;
    // The name is only cut here; callers check it. The curb-end fields are left for callers to
    // fill.
    h.Name = CutToCapacity(t.Name, kSystemNameLength);
    h.TrackWidth = *width;
    h.LaneSpacing = *spacing;
    h.BorderWidth = *border;
    h.TightestDiameter = *diameter;
    h.Banking = *banking;
    h.Scale = *wholeScale;
    return h;
}

// Only references are kept: catalogue, tracks and palette must outlive the editor.
TTrackSystemEditor::TTrackSystemEditor(TTrackSystems& catalogue, TTracks& tracks, TProedDatas& palette)
    : m_catalogue(catalogue), m_tracks(tracks), m_palette(palette)
{
}

// True for OK or Yes, so one test serves both the OKCancel and the YesNo button sets.
bool TTrackSystemEditor::Confirm(const char* group, const char* key, uint32_t buttons) const
{
    const int answer = ShowMessage(GMA().GetMessage(group, key), TMsgDlgType::Confirmation, buttons);
    return answer == ModalResult::OK || answer == ModalResult::Yes;
}

// ---- systems

TTrackSystem* TTrackSystemEditor::AddSystem(const TSystemFieldTexts& texts)
{
    if (RefuseMissingName(texts.Name) || RefuseControlCharacters(texts.Name))
        return nullptr;
    // The clash test uses the cut name, the form in which the name would be stored.
    if (m_catalogue.FindByName(CutToCapacity(texts.Name, kSystemNameLength))) {
        ShowError("ManageTrackSystemsDlg", "SystemExists");
        return nullptr;
    }
    // Fields are parsed only after the name checks, so a name clash is reported rather than
    // invalid input.
    std::optional<TSystemHeader> h = ReadSystemFields(texts);
    if (!h) {
        ShowInputInvalid();
        return nullptr;
    }
    // ReadSystemFields leaves the curb-end settings unset; a new system gets the defaults.
    h->CurbEndStartLength = 0;
    h->CurbEndMainLength = kNewCurbEndMainLength;
    h->CurbEndType = kNewCurbEndShape;
    return m_catalogue.AddSystem(*h);
}

bool TTrackSystemEditor::UpdateSystem(TTrackSystem& system, const TSystemFieldTexts& texts)
{
    if (RefuseChangedName(texts.Name, system.Name))
        return false;
    std::optional<TSystemHeader> h = ReadSystemFields(texts);
    if (!h) {
        ShowInputInvalid();
        return false;
    }
    // A changed diameter or banking clears lap records on tracks using the system; a changed track
    // width or lane spacing deletes those tracks. E.g. a used system with only its banking changed
    // gets the first question and then ClearRecordsUsingSystem.
    const bool geometry = h->TightestDiameter != system.TightestDiameter || h->Banking != system.Banking;
    const bool width = h->TrackWidth != system.TrackWidth || h->LaneSpacing != system.LaneSpacing;
    // IsSystemUsed is asked only when one of those four values changed.
    const bool used = (geometry || width) && m_tracks.IsSystemUsed(system.Id);
    // Every question is asked before anything changes, so a Cancel on the
    // second one leaves the timing data the first one would have cleared.
    if (used && geometry && !Confirm("ManageTrackSystemsDlg", "SystemUsedDeletingTimes", MsgButtons::OKCancel))
        return false;
    if (used && width && !Confirm("ManageTrackSystemsDlg", "SystemUsed", MsgButtons::OKCancel))
        return false;
    if (used && geometry)
        m_tracks.ClearRecordsUsingSystem(system.Id);
    if (used && width)
        m_tracks.DeleteTracksUsingSystem(system.Id);
    // The curb-end settings are kept from the system, since ReadSystemFields doesn't read them.
    h->CurbEndStartLength = system.CurbEndStartLength;
    h->CurbEndMainLength = system.CurbEndMainLength;
    h->CurbEndType = system.CurbEndType;
    system.SetData(*h);
    return true;
}

bool TTrackSystemEditor::DeleteSystem(int index)
{
    TTrackSystem* going = m_catalogue.GetSystem(index);
    // The catalogue's last system can't be deleted; the index is 0-based, as FillReport walks it.
    if (!going || m_catalogue.GetCount() < 2)
        return false;
    const uint8_t id = going->Id;
    // The question comes only for a system some track uses; a Cancel changes nothing.
    if (m_tracks.IsSystemUsed(id) && !Confirm("ManageTrackSystemsDlg", "SystemUsedReplace", MsgButtons::OKCancel))
        return false;
    int32_t chosenId = -1;
    // Tracks are moved to a fitting system first; if that fails, nothing is deleted.
    if (!m_tracks.MoveTracksToFittingSystem(id, chosenId))
        return false;
    // The palette is remapped only when chosenId names a catalogue system, while UnuseSystem runs
    // either way. Both need the deleted system and its id, so they come before DeleteAt.
    if (chosenId >= 0 && m_catalogue.FindById(static_cast<uint8_t>(chosenId)))
        RemapPalette(*going, static_cast<uint8_t>(chosenId));
    m_palette.UnuseSystem(id);
    m_catalogue.DeleteAt(index);
    return true;
}

void TTrackSystemEditor::RemapPalette(const TTrackSystem& going, uint8_t chosenId)
{
    // For each section kind of the deleted system, palette entries move to the matching section of
    // the chosen system, or are marked unused when it has no match.
    const TTrackSystem* chosen = m_catalogue.FindById(chosenId);
    std::vector<TTrackSection*> kinds;
    going.GetAllSections(kinds);
    for (const TTrackSection* kind : kinds) {
        if (const TTrackSection* match = TTrackSystems::FindMatchingSection(going, kind->Id, chosen))
            m_palette.RemapSection(going.Id, kind->Id, chosenId, match->Id);
        else
            m_palette.UnuseSection(going.Id, kind->Id);
    }
}

// ---- track-system files

bool TTrackSystemEditor::ImportFile(const std::string& fileName)
{
    const int freeId = m_catalogue.NextFreeId();
    // The free id is checked before the file is read, so a full catalogue refuses without reading.
    if (freeId < 0) {
        ShowNoMoreEntries();
        return false;
    }
    std::unique_ptr<TTrackSystem> read =
        TTrackSystem::ImportTrackSystemFile(fileName, static_cast<uint8_t>(freeId), CurrentConfigCount());
    // A refused file has been reported by the reader; nothing is added.
    if (!read)
        return false;

    // One fitting system gets a Yes/No question whether to join it; with several, the chooser
    // lists their names, and a line outside the list, as from Cancel, leaves target null so the
    // read system joins as new.
    const std::vector<TTrackSystem*> fitting = m_catalogue.FindCompatibleSystems(*read);
    TTrackSystem* target = nullptr;
    if (fitting.size() == 1) {
        if (Confirm("ManageTrackSystemsDlg", "SystemExistsJoin", MsgButtons::YesNo))
            target = fitting.front();
    } else if (fitting.size() > 1) {
        std::vector<std::string> names;
        for (const TTrackSystem* s : fitting)
            names.push_back(s->Name);
        const TGMA& g = GMA();
        const int line = Chooser().Choose("",
                                          {g.GetSecondMessage("TrackSystemMergeDlg", "SystemsExistFit"),
                                           g.GetMessage("TrackSystemMergeDlg", "SystemsJoin"),
                                           g.GetMessage("TrackSystemMergeDlg", "CancelCreateNewSystem")},
                                          names, kMergeHelpContext);
        if (line >= 0 && line < static_cast<int>(fitting.size()))
            target = fitting[static_cast<size_t>(line)];
    }
    if (target) {
        // The read system is merged into the chosen one and then released with read, so nothing
        // new joins the catalogue.
        target->MergeTrackSystem(*read, false);
        return true;
    }
    // A current-version file brings its own id, which may be taken by now.
    read->SetId(static_cast<uint8_t>(m_catalogue.NextFreeId()));
    // True when the catalogue took the read system.
    return m_catalogue.AddExisting(std::move(read)) != nullptr;
}

std::string TTrackSystemEditor::ExportSystem(const TTrackSystem& system, const std::string& folder) const
{
    return system.ExportTrackSystemFile(folder);
}

// ---- kinds

TPieceKind* TTrackSystemEditor::AddKind(TTrackSystem& system, const TKindPage& page, int radiusClass,
                                        const std::string& name, const std::vector<std::string>& texts,
                                        bool useSystemName)
{
    if (RefuseMissingName(name) || RefuseControlCharacters(name))
        return nullptr;
    const std::string cut = CutToCapacity(name, kSectionNameLength);
    // The clash test looks only in the list given by page and radius class, so one name may appear
    // in different lists.
    const int list = PageListIndex(page, radiusClass);
    if (page.Curb ? static_cast<bool>(system.FindCurbByName(cut, list))
                  : static_cast<bool>(system.FindSectionByName(cut, list))) {
        ShowError("Cars", "RecExists");
        return nullptr;
    }
    // Values are read by page; curb pages and section pages then build different value records for
    // the add.
    const std::optional<TKindValues> v = ReadKindValues(page, texts);
    if (!v) {
        ShowInputInvalid();
        return nullptr;
    }
    if (page.Curb) {
        TCurbKindValues c = CurbValuesForAdd(page, *v, radiusClass);
        c.Name = cut;
        c.UseSystemNameInDescription = useSystemName;
        return system.AddCurbSectionKind(c);
    }
    TSectionKindValues s = SectionValuesForAdd(page, system, *v, radiusClass);
    s.Name = cut;
    s.UseSystemNameInDescription = useSystemName;
    return system.AddTrackSectionKind(s);
}

bool TTrackSystemEditor::UpdateKind(TTrackSystem& system, const TKindPage& page, uint8_t id, const std::string& name,
                                    const std::vector<std::string>& texts, bool useSystemName)
{
    // The name check runs only for a kind found by id; an unknown id still goes on to parsing and
    // then returns false.
    const TPieceKind* stored = page.Curb ? static_cast<const TPieceKind*>(system.FindCurbById(id))
                                         : static_cast<const TPieceKind*>(system.FindSectionById(id));
    if (stored && RefuseChangedName(name, stored->Name))
        return false;
    const std::optional<TKindValues> v = ReadKindValues(page, texts);
    if (!v) {
        ShowInputInvalid();
        return false;
    }
    if (page.Curb) {
        const TCurbSection* kind = system.FindCurbById(id);
        if (!kind)
            return false;
        TCurbKindValues c = CurbValuesForUpdate(page, *kind, *v);
        c.Name = name;
        c.UseSystemNameInDescription = useSystemName;
        return system.SetCurbData(id, c);
    }
    const TTrackSection* kind = system.FindSectionById(id);
    if (!kind)
        return false;
    // UpdateQuestion picks the one consequence of the change; it is asked only when some layout
    // uses the section, and a Cancel returns before anything changes. Curb kinds never ask.
    const TUpdateQuestion question = UpdateQuestion(page, ValuesOfSection(*kind), *v);
    if (question != TUpdateQuestion::None && m_tracks.IsSectionUsed(system.Id, id)) {
        switch (question) {
        case TUpdateQuestion::ClearLapTimes:
            if (!Confirm("ManageSectionsDlg", "UsedDeleteLaptimes", MsgButtons::OKCancel))
                return false;
            m_tracks.ClearRecordsUsingSection(system.Id, id);
            break;
        case TUpdateQuestion::RemoveFromLayouts:
            if (!Confirm("ManageTrackSystemsDlg", "SectionUsedDeleting", MsgButtons::OKCancel))
                return false;
            RemoveSectionFromLayouts(system.Id, id);
            break;
        case TUpdateQuestion::DeleteLayouts:
            if (!Confirm("ManageSectionsDlg", "UsedDeleteLayouts", MsgButtons::OKCancel))
                return false;
            m_tracks.DeleteTracksUsingSection(system.Id, id);
            break;
        case TUpdateQuestion::None: break;
        }
    }
    TSectionKindValues s = SectionValuesForUpdate(page, *kind, *v);
    s.Name = name;
    s.UseSystemNameInDescription = useSystemName;
    return system.SetSectionData(id, s);
}

// Lap records using the section are cleared, then the section is taken out of every layout;
// DeleteKind and UpdateKind share this pair.
void TTrackSystemEditor::RemoveSectionFromLayouts(uint8_t systemId, uint8_t sectionId)
{
    m_tracks.ClearRecordsUsingSection(systemId, sectionId);
    m_tracks.DeleteSectionFromLayouts(systemId, sectionId);
}

bool TTrackSystemEditor::DeleteKind(TTrackSystem& system, const TKindPage& page, uint8_t id)
{
    // A curb kind is always asked about with Yes/No; a section kind only when a layout uses it,
    // and it is then removed from the layouts before the kind is deleted.
    if (page.Curb) {
        if (!Confirm("ManageCarsDlg", "ReallyDeleteRec", MsgButtons::YesNo))
            return false;
        return system.DeleteCurb(id);
    }
    if (m_tracks.IsSectionUsed(system.Id, id)) {
        if (!Confirm("ManageTrackSystemsDlg", "SectionUsedDeleting", MsgButtons::OKCancel))
            return false;
        RemoveSectionFromLayouts(system.Id, id);
    }
    return system.DeleteSection(id);
}

// ---- curb ends

bool TTrackSystemEditor::EnableCurbEnds(TTrackSystem& system, const TCurbEndTexts& texts, bool useSystemName)
{
    // Both names are checked for control characters before anything is parsed.
    if (RefuseControlCharacters(texts.LeftName) || RefuseControlCharacters(texts.RightName))
        return false;
    const std::optional<TCurbEndValues> v = ReadCurbEnds(texts);
    if (!v) {
        ShowInputInvalid();
        return false;
    }
    // Both ends are curb-end kinds of length 1 and one piece per 180; RadiusNumber 0 goes with the
    // left name and 1 with the right.
    TCurbKindValues c;
    c.Kind = CurbKind::CurbEnd;
    c.Length = 1;
    c.PiecesPer180 = 1;
    c.UseSystemNameInDescription = useSystemName;
    c.Name = v->Left;
    c.RadiusNumber = 0;
    if (!system.AddCurbSectionKind(c))
        return false;
    c.Name = v->Right;
    c.RadiusNumber = 1;
    // If the right end can't be added, the left one already added is dropped and the caches
    // cleared, so no half pair stays.
    if (!system.AddCurbSectionKind(c)) {
        system.LeftCurbEnd.reset();
        system.ClearCaches();
        return false;
    }
    // The lengths and shape change only after both ends exist.
    system.CurbEndStartLength = v->Start;
    system.CurbEndMainLength = v->Main;
    system.CurbEndType = static_cast<uint8_t>(texts.Shape);
    return true;
}

bool TTrackSystemEditor::RemoveCurbEnds(TTrackSystem& system)
{
    if (!Confirm("ManageCarsDlg", "ReallyDeleteRec", MsgButtons::YesNo))
        return false;
    // Each end's id is removed from the packs before its pointer is reset, since the id is read
    // through it; the caches are cleared once after both.
    for (std::unique_ptr<TCurbSection>* end : {&system.LeftCurbEnd, &system.RightCurbEnd}) {
        if (*end)
            system.RemoveCurbFromPacks((*end)->Id);
        end->reset();
    }
    system.ClearCaches();
    return true;
}

bool TTrackSystemEditor::UpdateCurbEnds(TTrackSystem& system, const TCurbEndTexts& texts)
{
    // A name is checked only against an end that exists; a missing end then fails with the
    // input-invalid message.
    if ((system.LeftCurbEnd && RefuseChangedName(texts.LeftName, system.LeftCurbEnd->Name)) ||
        (system.RightCurbEnd && RefuseChangedName(texts.RightName, system.RightCurbEnd->Name)))
        return false;
    const std::optional<TCurbEndValues> v = ReadCurbEnds(texts);
    if (!v || !system.LeftCurbEnd || !system.RightCurbEnd) {
        ShowInputInvalid();
        return false;
    }
    system.LeftCurbEnd->Name = v->Left;
    system.RightCurbEnd->Name = v->Right;
    system.CurbEndStartLength = v->Start;
    system.CurbEndMainLength = v->Main;
    system.CurbEndType = static_cast<uint8_t>(texts.Shape);
    return true;
}

// ---- starter sets

int TTrackSystemEditor::AddPack(TTrackSystem& system, const std::string& name, const std::string& price, bool basic)
{
    // Returns 0 for any refusal and otherwise the pack count after the add.
    if (RefuseMissingName(name) || RefuseControlCharacters(name))
        return 0;
    const std::string cut = CutToCapacity(name, kSectionNameLength);
    if (system.FindPackByName(cut)) {
        ShowError("Cars", "RecExists");
        return 0;
    }
    const std::optional<float> p = Price(price);
    if (!p) {
        ShowInputInvalid();
        return 0;
    }
    TTrackPack* pack = system.AddPack(cut);
    // A null result is reported with the no-more-records message.
    if (!pack) {
        ShowNoMoreEntries();
        return 0;
    }
    pack->Price = *p;
    pack->BasicPack = basic;
    return system.GetPackCount();
}

bool TTrackSystemEditor::UpdatePack(TTrackSystem& system, int number, const std::string& name,
                                    const std::string& price, bool basic)
{
    TTrackPack* pack = system.GetPack(number);
    if (pack && RefuseChangedName(name, pack->Name))
        return false;
    // The price is checked before the pack is known to exist, so a bad price shows the message
    // even for an unknown number.
    const std::optional<float> p = Price(price);
    if (!p) {
        ShowInputInvalid();
        return false;
    }
    if (!pack)
        return false;
    pack->Name = CutToCapacity(name, kPackNameLength);
    pack->Price = *p;
    pack->BasicPack = basic;
    return true;
}

bool TTrackSystemEditor::DeletePack(TTrackSystem& system, int number)
{
    // An unknown number returns false without asking.
    if (!system.GetPack(number) || !Confirm("ManageCarsDlg", "ReallyDeleteRec", MsgButtons::OKCancel))
        return false;
    system.DeletePack(number);
    return true;
}

bool TTrackSystemEditor::AddToPack(TTrackPack& pack, uint8_t id, bool curb)
{
    const TTrackPack::TEntries& entries = curb ? pack.Curbs : pack.Sections;
    // IndexOf is taken as 1-based with 0 for an id not yet listed: position 3 reads Quantities[2]
    // and is full at kMaxPackQuantity, while a new id is refused once Count reaches
    // kMaxPackEntries.
    const int n = entries.IndexOf(id);
    const bool full = n > 0 ? entries.Quantities[static_cast<size_t>(n - 1)] >= kMaxPackQuantity
                            : entries.Count >= kMaxPackEntries;
    if (full) {
        ShowNoMoreEntries();
        return false;
    }
    if (curb)
        pack.AddCurb(id);
    else
        pack.AddSection(id);
    return true;
}

void TTrackSystemEditor::RemoveOneFromPack(TTrackPack& pack, int line)
{
    if (line <= pack.SectionCount())
        pack.DecSectionCount(line);
    else
        pack.DecCurbCount(line - pack.SectionCount());
}

void TTrackSystemEditor::RemoveAllFromPack(TTrackPack& pack, int line)
{
    // Same numbering as RemoveOneFromPack, but the whole entry goes.
    if (line <= pack.SectionCount())
        pack.DeleteSection(line);
    else
        pack.DeleteCurb(line - pack.SectionCount());
}

std::vector<std::string> TTrackSystemEditor::PackLines(const TTrackSystem& system, const TTrackPack& pack)
{
    std::vector<std::string> lines;
    // Each line reads "quantity x name"; a kind not found leaves the name empty, as in "2 x ".
    const auto line = [](int quantity, const TPieceKind* kind) {
        return std::to_string(quantity) + " x " + (kind ? kind->Name : std::string());
    };
    // Sections first, then curbs, so the lines match the numbering RemoveOneFromPack and
    // RemoveAllFromPack use.
    for (int i = 1; i <= pack.SectionCount(); ++i)
        lines.push_back(line(pack.SectionQuantity(i), system.FindSectionById(pack.SectionId(i))));
    for (int i = 1; i <= pack.CurbCount(); ++i)
        lines.push_back(line(pack.CurbQuantity(i), system.FindCurbById(pack.CurbId(i))));
    return lines;
}

// ---- report

namespace {

constexpr uint8_t kReportHeaderStyle = 1;
constexpr uint8_t kReportTitleStyle = 2;

// A length in the small length unit, rounded to a whole number.
// Taken as a real value, so half a diameter is rounded once, not cut first.
std::string ReportLength(double mm)
{
    // The millimetres are narrowed to float, converted to the small display unit and rounded
    // half-even once.
    return std::to_string(RoundHalfEven(GMA().SmallLengthToDisplay(static_cast<float>(mm))));
}

using TReportRow = std::array<std::string, 13>;

// Rows hold 13 cells, one per title in FillReport. For curve kinds the length stays blank while
// pieces per 180 and radius are shown, e.g. a diameter of 215 gives a radius of 107.5 before
// conversion. The last cell is always blank for sections.
TReportRow SectionRow(const std::string& systemName, const TTrackSection& s)
{
    const bool curve = s.Kind == SectionKind::Curve || s.Kind == SectionKind::BankedCurve ||
                       s.Kind == SectionKind::CurvedChangeover;
    return {systemName,
            s.Name,
            curve ? std::string() : ReportLength(s.Length),
            ReportLength(s.LaneLength1),
            ReportLength(s.LaneLength2),
            curve ? std::to_string(s.PiecesPer180) : std::string(),
            curve ? ReportLength(s.Diameter / 2.0) : std::string(),
            ReportLength(s.Width),
            ReportLength(s.OppositeWidth),
            ReportLength(s.LaneSpacing),
            ReportLength(s.OppositeLaneSpacing),
            std::to_string(s.OwnedCount),
            std::string()};
}

TReportRow CurbRow(const TTrackSystem& system, const TCurbSection& c)
{
    const bool curve = c.Kind == CurbKind::CurveBorder || c.Kind == CurbKind::BankedBorder;
    // Cells not set stay empty; only the first two and the count are always filled.
    TReportRow row{system.Name, c.Name};
    // A straight border shows its own length, a curb end the system's start plus main length;
    // other kinds leave it blank.
    if (c.Kind == CurbKind::StraightBorder)
        row[2] = ReportLength(c.Length);
    else if (c.Kind == CurbKind::CurbEnd)
        row[2] = ReportLength(system.CurbEndStartLength + system.CurbEndMainLength);
    // Only curve and banked borders show pieces per 180 and whether they are inner.
    if (curve) {
        row[5] = std::to_string(c.PiecesPer180);
        row[12] = GMA().GetMessage("LapTableInfoDlg", c.Inner ? "Yes" : "No");
    }
    row[11] = std::to_string(c.OwnedCount);
    return row;
}

} // namespace

void TTrackSystemEditor::FillReport(TGenericReport& report) const
{
    const TGMA& g = GMA();
    report.AddHeaderLine(g.GetMessage("Main", "TrackSections"), kReportHeaderStyle);
    report.AddHeaderLine("", kReportHeaderStyle);
    const std::string unit = " [" + g.SmallLengthUnitText() + "]";
    const std::string length = g.GetMessage("Main", "Length");
    const std::string lane = length + g.GetMessage("EditTrackDlg", "Lane");
    const std::string titles[] = {
        g.GetMessage("ManageSectionsDlg", "TrackSystem"),
        g.GetMessage("ChampionshipsDlg", "Name"),
        length + unit,
        lane + " 1 " + unit,
        lane + " 2 " + unit,
        g.GetMessage("ManageSectionsDlg", "Count180"),
        g.GetMessage("ManageSectionsDlg", "Radius") + unit,
        g.GetMessage("ManageSectionsDlg", "Width") + " 1" + unit,
        g.GetMessage("ManageSectionsDlg", "Width") + " 2" + unit,
        g.GetMessage("ManageSectionsDlg", "LaneSpacing") + " 1" + unit,
        g.GetMessage("ManageSectionsDlg", "LaneSpacing") + " 2" + unit,
        g.GetMessage("ManageGlobalsDlg", "Count"),
        g.GetMessage("Sections", "InnerBorderShort"),
    };
    for (size_t i = 0; i < std::size(titles); ++i) {
        // The two name columns and the last one are left-aligned, the numbers right-aligned; every
        // column is text.
        const bool left = i < 2 || i == std::size(titles) - 1;
        report.AddColumn(ReportColumnKind::Text, titles[i], kReportTitleStyle,
                         left ? ReportAlign::Left : ReportAlign::Right, ReportFormat::Plain);
    }
    const auto add = [&report](const TReportRow& row) {
        for (const std::string& cell : row)
            report.AddStringCell(cell);
    };
    // Systems in catalogue order, each with all its sections first and then all its curbs.
    for (int n = 0; n < m_catalogue.GetCount(); ++n) {
        const TTrackSystem& system = *m_catalogue.GetSystem(n);
        std::vector<TTrackSection*> sections;
        system.GetAllSections(sections);
        for (const TTrackSection* s : sections)
            add(SectionRow(system.Name, *s));
        std::vector<TCurbSection*> curbs;
        system.GetAllCurbs(curbs);
        for (const TCurbSection* c : curbs)
            add(CurbRow(system, *c));
    }
}

} // namespace kv
