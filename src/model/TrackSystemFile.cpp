/*
 * Reads and writes a track system's binary record, in the current layout and in older data-file
 * and ".KTS" layouts, and merges one system's kinds into another. SaveToBuffer writes the header,
 * then a byte count and the records of each of the 24 section lists and 11 curb lists in order,
 * then the two optional curb ends and the starter sets; LoadFromBuffer reads the same order back.
 * Every loader builds into a fresh TTrackSystem and move-assigns it over this one only at the end,
 * so a throw partway leaves this system unchanged. The old-layout reader turns old piece numbers
 * 1..47 into piece and border kinds. MergeTrackSystem copies missing kinds under new ids and
 * re-points concave kinds.
 */
#include "core/TypedNames.h"
#include "model/TrackSystem.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "core/BBuffer.h"
#include "core/Errors.h"
#include "core/FileNames.h"
#include "core/GMA.h"
#include "core/RecordFile.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"

namespace kv {

namespace {

// Values a "010000" or "010001" file does not hold; the banking is used only for "010000", since
// "010001" stores its own.
constexpr float kOldFileBanking = 30.0f;
constexpr int32_t kOldFileCurbEndMainLength = 100;
constexpr int32_t kOldFileScale = 32;

void ShowUnknownFile()
{
    ShowMessage(GMA().GetMessage("Main", "UnknownFile"), TMsgDlgType::Error, MsgButtons::OK);
}

// Lists of straight-running kinds. MergeTrackSystem sends kinds from these lists into
// OtherStraight when the two systems differ in track width or lane spacing; curve lists always
// keep their own list.
bool IsStraightLikeList(int list)
{
    switch (list) {
    case SectionList::Straight:
    case SectionList::PowerTerminal:
    case SectionList::StraightChangeover:
    case SectionList::Shunt:
    case SectionList::Bridge:
    case SectionList::Chicane:
    case SectionList::Looping:
    case SectionList::Concave:
        return true;
    default:
        return false;
    }
}

// List sizes are stored in one byte. A list of 256 kinds throws here instead of wrapping to a
// stored count of 0.
uint8_t CountByte(size_t n)
{
    if (n > static_cast<size_t>(kMaxKindsPerList))
        throw ERangeError("more than 255 kinds in one list");
    return static_cast<uint8_t>(n);
}

// A copy of a section or curb kind under `id` of the system `systemId`;
// nothing, after telling the user, when the system has no free id
// (`id` < 0) or the list is full.
template <typename Kind>
std::unique_ptr<Kind> CopyUnderNewId(const Kind& kind, int id, bool listFull, uint8_t systemId)
{
    // Nothing is built on refusal, so the caller's lists stay as they were.
    if (id < 0 || listFull) {
        ShowMessage(GMA().GetMessage("Cars", "NoAddRecords"), TMsgDlgType::Error, MsgButtons::OK);
        return nullptr;
    }
    auto copy = std::make_unique<Kind>();
    // Assign copies every field of the source, so Id and SystemId are overwritten after it to keep
    // ids unique and SystemId equal to the owning system's Id.
    copy->Assign(kind);
    copy->Id = static_cast<uint8_t>(id);
    copy->SystemId = systemId;
    return copy;
}

} // namespace

// ---- current record ------------------------------------------------------

void TTrackSystem::SaveToBuffer(TBBuffer& b, bool allStyles) const
{
    // Every count is checked before the first byte is written, so an oversized list throws with
    // nothing added to b.
    for (const TSectionPtrs& l : m_sections)
        CountByte(l.size());
    for (const TCurbPtrs& l : m_curbs)
        CountByte(l.size());
    // The name takes a fixed 38-character field.
    b.WriteString(Name, kSystemNameLength);
    b.WriteInteger(TrackWidth);
    b.WriteInteger(LaneSpacing);
    b.WriteInteger(BorderWidth);
    b.WriteInteger(TightestDiameter);
    b.WriteSingle(Banking);
    b.WriteByte(Id);
    b.WriteInteger(CurbEndStartLength);
    b.WriteInteger(CurbEndMainLength);
    b.WriteByte(CurbEndType);
    b.WriteInteger(Scale);
    for (const TSectionPtrs& l : m_sections) {
        b.WriteByte(CountByte(l.size()));
        for (const auto& s : l)
            s->SaveToBuffer(b, allStyles);
    }
    for (const TCurbPtrs& l : m_curbs) {
        b.WriteByte(CountByte(l.size()));
        for (const auto& c : l)
            c->SaveToBuffer(b, allStyles);
    }
    // Each curb end is a presence byte, 1 or 0, followed by its record only when present.
    for (const auto* end : {LeftCurbEnd.get(), RightCurbEnd.get()}) {
        b.WriteByte(end ? 1 : 0);
        if (end)
            end->SaveToBuffer(b, allStyles);
    }
    // AddPack keeps at most 48 sets, and LoadFromBuffer refuses more, so the count fits a byte.
    b.WriteByte(static_cast<uint8_t>(m_packs.size()));
    for (const auto& p : m_packs)
        p->SaveToBuffer(b);
}

void TTrackSystem::LoadFromBuffer(TBBuffer& b, bool allStyles, int configCount)
{
    // Fields are read in exactly the order SaveToBuffer writes them. Any read failure or refusal
    // throws before t replaces this system.
    TTrackSystem t;
    t.Name = b.ReadString(kSystemNameLength);
    t.TrackWidth = b.ReadInteger();
    t.LaneSpacing = b.ReadInteger();
    t.BorderWidth = b.ReadInteger();
    t.TightestDiameter = b.ReadInteger();
    t.Banking = b.ReadSingle();
    t.Id = b.ReadByte();
    t.CurbEndStartLength = b.ReadInteger();
    t.CurbEndMainLength = b.ReadInteger();
    t.CurbEndType = b.ReadByte();
    t.Scale = b.ReadInteger();

    // Section ids must be unique across all 24 lists, not only within one list. A repeat makes the
    // whole record fail.
    std::set<uint8_t> sectionIds;
    for (TSectionPtrs& l : t.m_sections) {
        const uint8_t count = b.ReadByte();
        for (int i = 0; i < count; ++i) {
            auto s = std::make_unique<TTrackSection>();
            s->LoadFromBuffer(b, allStyles, configCount);
            if (!sectionIds.insert(s->Id).second)
                throw EReadError("section kind id " + std::to_string(s->Id) + " twice");
            l.push_back(std::move(s));
        }
    }
    // Border kinds and both curb ends share one id set, as they share one id space.
    std::set<uint8_t> curbIds;
    auto readCurb = [&]() {
        auto c = std::make_unique<TCurbSection>();
        c->LoadFromBuffer(b, allStyles, configCount);
        if (!curbIds.insert(c->Id).second)
            throw EReadError("curb kind id " + std::to_string(c->Id) + " twice");
        return c;
    };
    for (TCurbPtrs& l : t.m_curbs) {
        const uint8_t count = b.ReadByte();
        for (int i = 0; i < count; ++i)
            l.push_back(readCurb());
    }
    // Any nonzero presence byte counts as present.
    if (b.ReadByte() != 0)
        t.LeftCurbEnd = readCurb();
    if (b.ReadByte() != 0)
        t.RightCurbEnd = readCurb();
    const uint8_t packs = b.ReadByte();
    // 48 is the most AddPack allows, so a larger count marks a damaged record.
    if (packs > kMaxPacks)
        throw EReadError("more than 48 starter sets");
    for (int i = 0; i < packs; ++i) {
        auto p = std::make_unique<TTrackPack>();
        p->LoadFromBuffer(b);
        t.m_packs.push_back(std::move(p));
    }
    *this = std::move(t);
}

// ---- older layouts -------------------------------------------------------

void TTrackSystem::LoadHeaderOld(TBBuffer& b)
{
    // Starts from the current header, so fields the oldest layout lacks (curb-end lengths and
    // type, scale) keep their present values.
    TSystemHeader h = GetHeader();
    h.Name = b.ReadString(kSystemNameLength);
    h.TrackWidth = b.ReadInteger();
    h.LaneSpacing = b.ReadInteger();
    h.BorderWidth = b.ReadInteger();
    h.TightestDiameter = b.ReadInteger();
    // A header byte that is read past and not kept.
    b.ReadByte();
    h.Banking = b.ReadSingle();
    SetData(h);
}

void TTrackSystem::LoadFromBufferOld(TBBuffer& b, bool allStyles, int configCount, int32_t globalScale)
{
    // Checked before anything is read, so a bad count consumes no bytes.
    if (configCount < 0 || configCount > kMaxConfigs)
        throw ERangeError("display configuration count " + std::to_string(configCount));
    // The list is built in a fresh system with this one's header, which
    // takes this one's place only when every record was read.
    TTrackSystem t;
    // Only the header, Id and OldNumber carry over; kinds, starter sets and OldSectionMap start
    // empty in t.
    t.SetData(GetHeader());
    t.Id = Id;
    t.OldNumber = OldNumber;
    // Indexed by old piece number. It holds the section made for numbers 2..10 and 15..22, so
    // later border records can find the piece they border.
    std::array<TTrackSection*, kOldPieceCount + 1> created{};
    // A negative count would otherwise read as a loop of zero records.
    const int32_t records = b.ReadInteger();
    if (records < 0)
        throw EReadError("negative record count");
    for (int32_t r = 0; r < records; ++r) {
        // Every field of a record is read, even for records that make nothing, to keep the stream
        // position on the next record.
        b.ReadByte();
        const uint8_t number = b.ReadByte();
        const std::string first = b.ReadString();
        const std::string second = b.ReadString();
        const int32_t owned = allStyles ? b.ReadInteger() : 0;
        const uint8_t quantity = b.ReadByte();
        if (allStyles)
            b.ReadSingle();
        for (int i = 0; i < 4; ++i) {
            b.ReadByte();
            b.ReadSingle();
        }
        const uint8_t pieces = b.ReadByte();
        // One-based values: in[1] diameter, in[2] and in[3] lane lengths, in[4] length, in[5] and
        // in[6] the opposite width and lane spacing of numbers 13 and 14.
        int32_t in[7] = {};
        for (int i = 1; i <= 6; ++i)
            in[i] = b.ReadInteger();
        std::vector<TSectionStyle> styles;
        if (allStyles)
            for (int i = 0; i < configCount; ++i) {
                TSectionStyle s = TSectionStyle::SectionDefault();
                s.LoadFromBufferOld(b);
                styles.push_back(s);
            }
        // A record with an empty second name part makes no kind and no starter set.
        if (second.empty())
            continue;

        const std::string name = first + " " + second;
        TTrackSection* section = nullptr;
        TCurbSection* curb = nullptr;
        TSectionKindValues v;
        v.Name = name;
        v.PiecesPer180 = pieces;
        v.Length = in[4];
        v.LaneLength1 = in[2];
        v.LaneLength2 = in[3];
        v.OwnedCount = owned;
        v.LaneSpacing = t.LaneSpacing;
        // A list that is full refuses the file: adding would only show a
        // message per record.
        auto addSection = [&](uint8_t kind) {
            v.Kind = kind;
            // Checks the target list before adding, so a full list throws an EReadError instead of
            // AddTrackSectionKind showing a message.
            if (t.NextFreeSectionId() < 0 || t.GetListCount(SectionListFor(kind, v.RadiusNumber)) >= kMaxKindsPerList)
                throw EReadError("more piece kinds than a list holds");
            section = t.AddTrackSectionKind(v);
        };
        TCurbKindValues c;
        c.Name = name;
        c.OwnedCount = owned;
        auto addCurb = [&]() {
            if (t.NextFreeCurbId() < 0 || t.GetCurbListCount(CurbListFor(c.Kind, c.RadiusNumber)) >= kMaxKindsPerList)
                throw EReadError("more curb kinds than a list holds");
            curb = t.AddCurbSectionKind(c);
        };
        // Old numbers 1..22 make piece kinds, 23..31 straight borders and 32..47 curve or banked
        // borders. Other numbers make nothing.
        if (number >= 1 && number <= 6) {
            addSection(SectionKind::Straight);
        } else if (number == 7 || number == 8) {
            addSection(SectionKind::PowerTerminal);
        } else if (number == 9) {
            addSection(SectionKind::StraightChangeover);
        } else if (number == 10) {
            addSection(SectionKind::Chicane);
        } else if (number == 11) {
            v.UseSystemDimensions = false;
            v.Width = v.OppositeWidth = t.TrackWidth;
            v.LaneSpacing = v.OppositeLaneSpacing = t.LaneSpacing;
            addSection(SectionKind::OtherStraight);
        } else if (number == 12) {
            addSection(SectionKind::Bridge);
        } else if (number == 13 || number == 14) {
            v.UseSystemDimensions = false;
            v.Width = t.TrackWidth;
            v.OppositeWidth = in[5];
            v.LaneSpacing = t.LaneSpacing;
            v.OppositeLaneSpacing = in[6];
            addSection(SectionKind::OtherStraight);
        } else if (number >= 15 && number <= 22) {
            // The radius class is the one whose nominal diameter is nearest the stored diameter,
            // in[1].
            v.RadiusNumber = static_cast<uint8_t>(t.RadiusNumberForDiameter(in[1]));
            // Numbers 15..19 are plain curves and 20..22 banked curves.
            addSection(number <= 19 ? SectionKind::Curve : SectionKind::BankedCurve);
        } else if (number >= 23 && number <= 31) {
            // Border numbers 23..31 refer to pieces 2..10: for example, 23 looks up created[2]. A
            // border whose piece record came earlier and made a section takes that piece's length;
            // otherwise nothing is made.
            if (const TTrackSection* piece = created[static_cast<size_t>(number - 21)]) {
                c.Kind = CurbKind::StraightBorder;
                c.Length = piece->Length;
                c.PiecesPer180 = 1;
                c.RadiusNumber = 1;
                addCurb();
            }
        } else if (number >= 32 && number <= 47) {
            // Two numbers per radius class, even for inner and odd for outer. For example, 35
            // gives offset 1, so it uses created[16], class 2, outer; 42 gives offset 0,
            // created[20], class 1, inner.
            const bool banked = number >= 42;
            const int offset = (number - (banked ? 42 : 32)) / 2;
            if (const TTrackSection* piece = created[static_cast<size_t>((banked ? 20 : 15) + offset)]) {
                c.Kind = banked ? CurbKind::BankedBorder : CurbKind::CurveBorder;
                c.RadiusNumber = static_cast<uint8_t>(offset + 1);
                c.Inner = number % 2 == 0;
                c.PiecesPer180 = piece->PiecesPer180;
                c.Length = 1;
                addCurb();
            }
        }
        // Only these numbers are remembered, since borders refer only to pieces 2..10 and 15..22.
        if ((number >= 2 && number <= 10) || (number >= 15 && number <= 22))
            if (section)
                created[number] = section;
        if (section || curb) {
            const uint8_t id = section ? section->Id : curb->Id;
            // A quantity above zero becomes a starter set named after the piece, holding that many
            // copies. When AddPack refuses because 48 sets exist, the quantity is dropped.
            if (quantity > 0)
                if (TTrackPack* pack = t.AddPack(name))
                    for (int i = 0; i < quantity; ++i) {
                        if (section)
                            pack->AddSection(id);
                        else
                            pack->AddCurb(id);
                    }
            if (allStyles) {
                // Layouts and prototype slots name piece kinds only: a
                // border's number stays without a kind.
                if (section && number <= kOldPieceCount)
                    t.OldSectionMap[number] = id;
                if (section)
                    section->Styles = styles;
                else
                    curb->Styles = styles;
            }
        }
    }
    // The data-file variant takes the program-wide scale. Other callers keep the header's scale.
    if (allStyles)
        t.Scale = globalScale;
    *this = std::move(t);
}

// Old files carry no curb-end fields or scale, so fixed values are used. The body is read without
// owned counts or styles.
void TTrackSystem::LoadFromFileOld(TBBuffer& b, const std::string& version)
{
    TTrackSystem t;
    t.Id = Id;
    TSystemHeader h;
    h.Name = b.ReadString(kSystemNameLength);
    h.TrackWidth = b.ReadInteger();
    h.LaneSpacing = b.ReadInteger();
    h.BorderWidth = b.ReadInteger();
    h.TightestDiameter = b.ReadInteger();
    b.ReadByte();
    // Only "010001" stores banking.
    h.Banking = version == kTrackSystemFileVersion1 ? b.ReadSingle() : kOldFileBanking;
    h.CurbEndStartLength = 0;
    h.CurbEndMainLength = kOldFileCurbEndMainLength;
    h.CurbEndType = 0;
    h.Scale = kOldFileScale;
    t.SetData(h);
    // LoadFromBufferOld builds its own fresh system from t's header and Id, so the Id given by the
    // caller survives.
    t.LoadFromBufferOld(b, false, 0, kOldFileScale);
    *this = std::move(t);
}

// ---- files ---------------------------------------------------------------

std::string TrackSystemFolder(const std::string& dataFolder)
{
    namespace fs = std::filesystem;
    // The error_code overloads report failure instead of throwing.
    std::error_code ec;
    const fs::path base = fs::absolute(fs::path(dataFolder), ec);
    const fs::path kts = base / kTrackSystemFolderName;
    if (fs::is_directory(kts, ec))
        return kts.string();
    return base.string();
}

std::string TrackSystemFileName(const std::string& systemName)
{
    std::string name = SafeFileName(systemName);
    if (name.empty())
        return {};
    // Only a dot found after every colon marks an extension, so dots before a colon stay in the
    // name.
    const size_t mark = name.find_last_of(".:");
    if (mark != std::string::npos && name[mark] == '.')
        name.erase(mark);
    return name + kTrackSystemFileExtension;
}

std::string TTrackSystem::ExportTrackSystemFile(const std::string& folder) const
{
    const std::string fileName = TrackSystemFileName(Name);
    // Yields "" when the system name gives no usable file name.
    if (RefuseMissingName(fileName))
        return {};
    std::error_code ec;
    const std::string path = (std::filesystem::absolute(folder, ec) / fileName).string();
    // The version string comes first. The record holds style 1 only, since styles are not
    // exchanged through files.
    WriteRecordFile(path, [this](TBBuffer& b) {
        b.WriteString(kTrackSystemFileVersion);
        SaveToBuffer(b, false);
    });
    return path;
}

std::unique_ptr<TTrackSystem> TTrackSystem::ReadTrackSystemFile(TBBuffer& b, uint8_t newId, int configCount)
{
    auto system = std::make_unique<TTrackSystem>();
    // Set before loading. A current-version record replaces it with the stored id, while the old
    // layouts keep it.
    system->Id = newId;
    const std::string version = b.ReadString();
    if (version == kTrackSystemFileVersion)
        system->LoadFromBuffer(b, false, configCount);
    else if (version == kTrackSystemFileVersion0 || version == kTrackSystemFileVersion1)
        system->LoadFromFileOld(b, version);
    else
        throw EReadError("unknown track-system file version \"" + version + "\"");
    // A system just read from a file is not yet used by any layout.
    system->UsedByLayout = 0;
    return system;
}

std::unique_ptr<TTrackSystem> TTrackSystem::ImportTrackSystemFile(const std::string& fileName, uint8_t newId,
                                                                  int configCount)
{
    // Opening and reading share one catch, so every failure ends in the same single message.
    try {
        TBBuffer b;
        b.OpenRead(fileName);
        return ReadTrackSystemFile(b, newId, configCount);
    } catch (const std::exception&) {
        // Whatever the file holds (an unknown version, too few bytes, values
        // that overflow, a curve without pieces per 180 degrees): one
        // refusal, no system. A caller importing many files goes on.
        ShowUnknownFile();
        return nullptr;
    }
}

// ---- id, dimensions, merge -----------------------------------------------

std::optional<uint8_t> TTrackSystem::OldSectionId(int32_t number) const
{
    // A number outside 1..47 would index past the map.
    if (number < 1 || number > kOldPieceCount)
        return std::nullopt;
    const int16_t id = OldSectionMap[static_cast<size_t>(number)];
    // The map may still name a kind that has since been deleted, so the lookup confirms it.
    if (id == kNoOldSection || !FindSectionById(static_cast<uint8_t>(id)))
        return std::nullopt;
    return static_cast<uint8_t>(id);
}

void TTrackSystem::SetId(uint8_t id)
{
    Id = id;
    // Every kind, curb ends included, follows the new id, keeping each kind's SystemId equal to
    // the system's Id.
    ForEachKind([&](auto& k) { k.SetSystemId(id); });
}

bool TTrackSystem::SameDimensions(const TTrackSystem& o) const
{
    // Border width, scale and curb-end fields are not compared. Banking is compared as an exact
    // float.
    return TrackWidth == o.TrackWidth && LaneSpacing == o.LaneSpacing && TightestDiameter == o.TightestDiameter &&
           Banking == o.Banking;
}

// Class r has nominal diameter TightestDiameter + 2(r−1)·TrackWidth, computed in 64 bits so large
// values cannot overflow. Ties go to the lower class because only a strictly smaller difference
// replaces the best. For example, tightest 200 and width 100 give 200, 400, 600, 800, 1000, so a
// diameter of 500 gets class 2.
int TTrackSystem::RadiusNumberForDiameter(int32_t diameter) const
{
    int best = 1;
    int64_t bestDiff = -1;
    for (int r = 1; r <= kMaxRadiusNumber; ++r) {
        const int64_t d = static_cast<int64_t>(TightestDiameter) + 2LL * (r - 1) * TrackWidth;
        const int64_t diff = d > diameter ? d - diameter : diameter - d;
        if (bestDiff < 0 || diff < bestDiff) {
            best = r;
            bestDiff = diff;
        }
    }
    return best;
}

TTrackSection* TTrackSystem::AddSectionCopy(const TTrackSection& kind, int targetList)
{
    // The free id and list room are checked before copying, so a refusal changes nothing.
    const int id = NextFreeSectionId();
    const bool listFull = GetListCount(targetList) >= kMaxKindsPerList;
    auto s = CopyUnderNewId(kind, id, listFull, Id);
    if (!s)
        return nullptr;
    TTrackSection* result = s.get();
    ListRef(targetList).push_back(std::move(s));
    return result;
}

TCurbSection* TTrackSystem::AddCurbCopy(const TCurbSection& kind, int targetList)
{
    const int id = NextFreeCurbId();
    // The curb-end slots are negative and are never counted as full.
    const bool listFull = targetList >= 0 && GetCurbListCount(targetList) >= kMaxKindsPerList;
    auto c = CopyUnderNewId(kind, id, listFull, Id);
    if (!c)
        return nullptr;
    TCurbSection* result = c.get();
    // The curb lookup cache is emptied before the new kind is placed, so later id lookups do not
    // rely on stale entries.
    m_curbCache.fill(nullptr);
    if (targetList >= 0)
        CurbListRef(targetList).push_back(std::move(c));
    else if (targetList == kLeftCurbEndSlot)
        LeftCurbEnd = std::move(c);
    else
        RightCurbEnd = std::move(c);
    return result;
}

void TTrackSystem::AddMissingSections(const TTrackSystem& source, int sourceList, int targetList, bool addAll,
                                      std::vector<std::pair<uint8_t, uint8_t>>& idMap)
{
    // Unless addAll, a source kind whose dimensions match a kind already in the target list is not
    // copied but mapped to it.
    for (const auto& s : source.SectionListAt(sourceList)) {
        const TTrackSection* partner = nullptr;
        if (!addAll)
            for (const auto& t : SectionListAt(targetList))
                if (t->SameDimensions(*s)) {
                    partner = t.get();
                    break;
                }
        if (!partner)
            partner = AddSectionCopy(*s, targetList);
        // A refused copy leaves no idMap entry, so concave kinds that belong to it keep their old
        // reference.
        if (partner)
            idMap.emplace_back(s->Id, partner->Id);
    }
}

void TTrackSystem::AddMissingCurbs(const TTrackSystem& source, int list, bool addAll)
{
    // Border kinds go to the same list index and need no id mapping.
    for (const auto& c : source.CurbListAt(list)) {
        bool found = false;
        if (!addAll)
            for (const auto& t : CurbListAt(list))
                if (t->SameDimensions(*c)) {
                    found = true;
                    break;
                }
        if (!found)
            AddCurbCopy(*c, list);
    }
}

void TTrackSystem::MergeTrackSystem(const TTrackSystem& source, bool addAll)
{
    // Merging into itself would read lists while appending to them.
    if (&source == this)
        return;
    const bool sameTrack = source.TrackWidth == TrackWidth && source.LaneSpacing == LaneSpacing;
    std::vector<std::pair<uint8_t, uint8_t>> idMap;
    std::vector<TTrackSection*> copies;
    for (int list = 0; list < kSectionListCount; ++list) {
        // A source list of OtherStraight maps to itself anyway.
        const int target = IsStraightLikeList(list) && !sameTrack ? SectionList::OtherStraight : list;
        // New kinds are appended, so entries past `before` are exactly this pass's copies, even
        // when several source lists target OtherStraight.
        const size_t before = SectionListAt(target).size();
        AddMissingSections(source, list, target, addAll, idMap);
        for (size_t i = before; i < SectionListAt(target).size(); ++i)
            copies.push_back(SectionListAt(target)[i].get());
    }
    // A concave kind names the kind it belongs to by id; copies take new ids.
    for (TTrackSection* s : copies)
        if (s->Kind == SectionKind::Concave)
            for (const auto& [from, to] : idMap)
                if (from == s->RadiusNumber) {
                    s->RadiusNumber = to;
                    break;
                }
    for (int list = 0; list < kCurbListCount; ++list)
        AddMissingCurbs(source, list, addAll);
    // A curb end is copied only into an empty slot; an existing end is kept.
    if (source.LeftCurbEnd && !LeftCurbEnd)
        AddCurbCopy(*source.LeftCurbEnd, kLeftCurbEndSlot);
    if (source.RightCurbEnd && !RightCurbEnd)
        AddCurbCopy(*source.RightCurbEnd, kRightCurbEndSlot);
    // Section copies went straight into the lists without touching the caches, so they are cleared
    // once here.
    ClearCaches();
}

} // namespace kv
