/*
 * Builds three track systems into a catalogue, one function each, through a Builder that holds the
 * system just added. Each function adds the system from a header, then its piece kinds via Section
 * and Curve, its curb kinds via Curb, and its packs via Boxed, Retail, RetailNamed and CurbPacks.
 * Pack contents are lists of (quantity, id) pairs that name kinds already added, so the kinds are
 * added before the packs that use them. Kind names are composed from message texts and part
 * numbers.
 */
#include "model/DefaultTrackSystems.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/GMA.h"
#include "model/TrackSystems.h"

namespace kv {

namespace {

using Content = std::vector<std::pair<int, int>>;  // quantity x id

// A retail pack, named after its part number and its first kind.
struct RetailRow {
    // Part number, the first word of the pack's name.
    const char* partNo;
    // The pack's pieces; its first entry also names the pack.
    Content sections;
};

// A pack of curbs, with one of each curb end (ids 12 and 13) when withEnds.
struct CurbPackRow {
    const char* partNo;
    int quantity;
    int curbId;
    bool withEnds;
};

// Wraps one newly added system; every call below writes into it, so none may run when the system
// was not added.
class Builder {
public:
    // Adds the system; false when it could not be added.
    Builder(TTrackSystems& systems, const TSystemHeader& header) : m_sys(systems.AddSystem(header)) {}
    // False when AddSystem gave no system; each Build function tests this and then adds nothing
    // further.
    explicit operator bool() const { return m_sys != nullptr; }

    void Section(const std::string& name, uint8_t kind, uint8_t radius, uint8_t pieces, int32_t length,
                 int32_t laneLength, int32_t diameter = 0)
    {
        // One section kind: kind code, radius number, pieces per 180, length and lane length as
        // given, diameter 0 unless passed.
        TSectionKindValues v;
        v.Name = name;
        v.Kind = kind;
        v.RadiusNumber = radius;
        v.PiecesPer180 = pieces;
        v.Length = length;
        // Both lanes get the same length, so this builder cannot express unequal lanes.
        v.LaneLength1 = v.LaneLength2 = laneLength;
        v.Diameter = diameter;
        // Width and lane spacing, on both sides, are copied from the system's values.
        v.Width = v.OppositeWidth = m_sys->TrackWidth;
        v.LaneSpacing = v.OppositeLaneSpacing = m_sys->LaneSpacing;
        // Only kinds other than SectionKind::OtherStraight follow the system's dimensions.
        v.UseSystemDimensions = kind != SectionKind::OtherStraight;
        m_sys->AddTrackSectionKind(v);
    }

    void Curve(const std::string& name, uint8_t kind, uint8_t radius, uint8_t pieces)
    {
        // Curves differ from one another only by name, kind, radius number and pieces per 180;
        // every curve gets length 1 and lane length 0.
        Section(name, kind, radius, pieces, 1, 0);
    }

    void Curb(const std::string& name, uint8_t kind, uint8_t radius, uint8_t pieces, bool inner, int32_t length)
    {
        // A curb kind with its inner flag and length as given; no system dimensions are copied.
        TCurbKindValues v;
        v.Name = name;
        v.Kind = kind;
        v.RadiusNumber = radius;
        v.PiecesPer180 = pieces;
        v.Inner = inner;
        v.Length = length;
        m_sys->AddCurbSectionKind(v);
    }

    // Boxed sets are the basic packs; curbs default to none.
    void Boxed(const std::string& name, const Content& sections, const Content& curbs = {})
    {
        Pack(name, true, sections, curbs);
    }

    void Retail(std::initializer_list<RetailRow> rows)
    {
        for (const RetailRow& r : rows) {
            // front() needs a non-empty list, which every row here has.
            const TTrackSection* first = m_sys->FindSectionById(static_cast<uint8_t>(r.sections.front().second));
            // The name is the part number, a space and the first kind's name, e.g. "20509 "
            // followed by the name of section id 0; an unknown id leaves only the part number and
            // the trailing space.
            Pack(std::string(r.partNo) + " " + (first ? first->Name : std::string()), false, r.sections, {});
        }
    }

    // Takes the name as given, for packs not named after a kind.
    void RetailNamed(const std::string& name, const Content& sections) { Pack(name, false, sections, {}); }

    void CurbPacks(std::initializer_list<CurbPackRow> rows)
    {
        for (const CurbPackRow& r : rows) {
            const TCurbSection* first = m_sys->FindCurbById(static_cast<uint8_t>(r.curbId));
            // A withEnds row turns {"20567", 6, 2, true} into six of curb 2 plus one each of curbs
            // 12 and 13.
            Content curbs = {{r.quantity, r.curbId}};
            if (r.withEnds)
                curbs.insert(curbs.end(), {{1, 12}, {1, 13}});
            Pack(std::string(r.partNo) + " " + (first ? first->Name : std::string()), false, {}, curbs);
        }
    }

private:
    void Pack(const std::string& name, bool basic, const Content& sections, const Content& curbs)
    {
        // AddPack may give null; that pack is skipped and the rest still get added.
        TTrackPack* p = m_sys->AddPack(name);
        if (!p)
            return;
        p->BasicPack = basic;
        // Each id goes in once per piece, so {12, 0} adds section id 0 twelve times; a quantity of
        // 0 adds none.
        for (const auto& [quantity, id] : sections)
            for (int i = 0; i < quantity; ++i)
                p->AddSection(static_cast<uint8_t>(id));
        for (const auto& [quantity, id] : curbs)
            for (int i = 0; i < quantity; ++i)
                p->AddCurb(static_cast<uint8_t>(id));
    }

    // The system being filled; null when AddSystem refused it.
    TTrackSystem* m_sys;
};

void BuildExclusiv(TTrackSystems& systems)
{
    // The header's values go to AddSystem as listed; Section later reads TrackWidth and
    // LaneSpacing back from the system this makes.
    Builder b(systems, {"Carrera Exclusiv/Evolution", 198, 99, 100, 795, 30.0f, 0, 139, 0, 24});
    if (!b)
        return;
    // Shared words, fetched once and joined into the kind names below.
    const std::string straight = MsgText("ManageSectionsDlg", "Straight");
    const std::string curve = MsgText("ManageSectionsDlg", "Curve");
    const std::string banked = MsgText("Sections", "BankedCurve");
    const std::string shunt = MsgText("ManageTrackSystemsDlg", "Shunt");
    // Arguments after the name: kind code, radius number, pieces per 180, length, lane length.
    b.Section(MsgText("ManageTrackSystemsDlg", "CSPStandardStraight"), 1, 0, 1, 345, 345);
    b.Section("1/3 " + straight, 1, 0, 1, 115, 115);
    b.Section("1/4 " + straight, 1, 0, 1, 86, 86);
    b.Section(MsgText("ManageTrackSystemsDlg", "CSPPowerTerminal"), 2, 0, 1, 345, 345);
    // Here and in the chicane and bridge rows the lane length exceeds the length: 397 against 345.
    b.Section(MsgText("Sections", "Changeover"), 5, 0, 1, 345, 397);
    b.Section(MsgText("ManageTrackSystemsDlg", "CSPChicane"), 9, 0, 1, 690, 710);
    b.Section(MsgText("ManageTrackSystemsDlg", "CSPBridge"), 8, 0, 1, 525, 527);
    // The two shunt kinds share a kind code and differ in radius number, 0 and 1.
    b.Section(shunt + " " + MsgText("Main", "Left"), 7, 0, 1, 690, 690);
    b.Section(shunt + " " + MsgText("Main", "Right"), 7, 1, 1, 690, 690);
    // Pieces per 180 agrees with the angle in each name: 6 × 30°, 3 × 60° and 12 × 15° each make
    // 180°.
    b.Curve(curve + " 1/30°", 3, 1, 6);
    b.Curve(curve + " 1/60°", 3, 1, 3);
    b.Curve(curve + " 2/30°", 3, 2, 6);
    b.Curve(curve + " 3/30°", 3, 3, 6);
    b.Curve(curve + " 4/15°", 3, 4, 12);
    b.Curve(banked + " 1/30°", 4, 1, 6);
    b.Curve(banked + " 2/30°", 4, 2, 6);
    b.Curve(banked + " 3/30°", 4, 3, 6);
    b.Curve(banked + " 4/15°", 4, 4, 12);

    const std::string border = MsgText("Main", "Border");
    const std::string inner = MsgText("Sections", "InnerBorder");
    const std::string outer = MsgText("Sections", "OuterBorder");
    const std::string curbEnd = MsgText("ManageTrackSystemsDlg", "CSPCurbEnd");
    // Arguments after the name: kind code, radius number, pieces per 180, inner flag, length; only
    // the straight border gets a length other than 1, the 345 of the standard straight.
    b.Curb(border + " " + straight, 1, 1, 1, false, 345);
    b.Curb(curve + " 1 " + inner, 2, 1, 3, true, 1);
    b.Curb(curve + " 1 " + outer + " 30°", 2, 1, 6, false, 1);
    b.Curb(curve + " 1 " + outer + " 60°", 2, 1, 3, false, 1);
    b.Curb(curve + " 2 " + outer, 2, 2, 6, false, 1);
    b.Curb(curve + " 3 " + outer, 2, 3, 6, false, 1);
    b.Curb(curve + " 4 " + outer, 2, 4, 12, false, 1);
    b.Curb(banked + " 1 " + outer, 3, 1, 6, false, 1);
    b.Curb(banked + " 1 " + inner, 3, 1, 6, true, 1);
    b.Curb(banked + " 2 " + outer, 3, 2, 6, false, 1);
    b.Curb(banked + " 3 " + outer, 3, 3, 6, false, 1);
    b.Curb(banked + " 4 " + outer, 3, 4, 12, false, 1);
    b.Curb(border + " " + curbEnd + " " + MsgText("Main", "Left"), 4, 0, 1, false, 1);
    b.Curb(border + " " + curbEnd + " " + MsgText("Main", "Right"), 4, 1, 1, false, 1);

    // Sections first, then curbs: this set holds twelve of section 0, two of section 1 and so on,
    // plus eight of curb 3 and the rest of its curb list.
    b.Boxed("20330 Exclusiv Blacktop Racers", {{12, 0}, {2, 1}, {1, 5}, {2, 4}, {1, 3}, {8, 10}, {2, 9}, {6, 14}},
            {{8, 3}, {2, 2}, {6, 7}, {5, 12}, {5, 13}});
    b.Boxed("20310 Exclusiv Avus", {{9, 0}, {1, 3}, {9, 10}, {6, 14}, {2, 6}}, {{9, 3}, {6, 7}, {6, 12}, {6, 13}});
    b.Boxed("20320 Exclusiv Le Mans Champs", {{11, 0}, {1, 3}, {5, 10}, {6, 14}},
            {{5, 3}, {6, 7}, {3, 12}, {3, 13}});
    // The later boxed sets pass no curb list and so hold sections only.
    b.Boxed("25315 Evolution Le Mans Challenge", {{5, 0}, {1, 3}, {8, 10}});
    b.Boxed("25495 Evolution Formula One", {{4, 0}, {1, 3}, {5, 10}, {6, 14}, {2, 6}});
    b.Boxed("25520 Evolution Super Cars", {{8, 0}, {1, 3}, {10, 10}});
    b.Boxed("25565 Evolution Mille Miglia 3", {{5, 0}, {1, 3}, {9, 10}, {6, 14}, {2, 6}});

    // Each row names its pack after its part number and first kind; "20515" holds two kinds and is
    // named after section 3.
    b.Retail({{"20509", {{4, 0}}}, {"20611", {{2, 1}}}, {"20612", {{2, 2}}}, {"20516", {{2, 5}}},
              {"20517", {{2, 4}}}, {"20545", {{2, 6}}}, {"20515", {{1, 3}, {1, 0}}}, {"20577", {{6, 9}}},
              {"20571", {{3, 10}}}, {"20572", {{6, 11}}}, {"20573", {{6, 12}}}, {"20578", {{12, 13}}},
              {"20574", {{6, 14}}}, {"20575", {{6, 15}}}, {"20576", {{6, 16}}}, {"20579", {{12, 17}}}});
    // The rows with false, "20560" and "20569", hold only their six curbs; every other row adds
    // the two extra curbs.
    b.CurbPacks({{"20560", 6, 0, false}, {"20567", 6, 2, true}, {"20561", 3, 3, true}, {"20551", 3, 1, true},
                 {"20562", 6, 4, true}, {"20563", 6, 5, true}, {"20568", 12, 6, true}, {"20564", 6, 7, true},
                 {"20569", 6, 8, false}, {"20565", 6, 9, true}, {"20566", 6, 10, true}, {"20580", 6, 11, true}});
}

void BuildProfi(TTrackSystems& systems)
{
    // Second system: no Curb calls and no curb packs, so its packs hold sections only.
    Builder b(systems, {"Carrera Profi", 180, 71, 30, 536, 30.0f, 0, 0, 0, 40});
    if (!b)
        return;
    const std::string straight = MsgText("ManageSectionsDlg", "Straight");
    const std::string curve = MsgText("ManageSectionsDlg", "Curve");
    const std::string banked = MsgText("Sections", "BankedCurve");
    b.Section(MsgText("ManageTrackSystemsDlg", "CSPStandardStraight"), 1, 0, 1, 217, 217);
    b.Section(MsgText("Sections", "DoubleStraight"), 1, 0, 1, 434, 434);
    b.Section("1/3 " + straight, 1, 0, 1, 72, 72);
    b.Section("1/4 " + straight, 1, 0, 1, 54, 54);
    b.Section(MsgText("ManageTrackSystemsDlg", "CSPPowerTerminal"), 2, 0, 1, 434, 434);
    b.Section(MsgText("Sections", "Changeover"), 5, 0, 1, 217, 282);
    b.Section(MsgText("ManageTrackSystemsDlg", "CSPChicane"), 9, 0, 1, 434, 440);
    b.Section(MsgText("ManageTrackSystemsDlg", "CSPBridge"), 8, 0, 1, 440, 442);
    // The seventh argument, 360, sets Diameter; every other section of this system keeps 0.
    b.Section(MsgText("ManageTrackSystemsDlg", "Looping"), 10, 0, 1, 186, 1300, 360);
    b.Curve(curve + " 1/45°", 3, 1, 4);
    b.Curve(curve + " 1/90°", 3, 1, 2);
    b.Curve(curve + " 2/45°", 3, 2, 4);
    b.Curve(banked + " 1/45°", 4, 1, 4);
    b.Curve(banked + " 2/45°", 4, 2, 4);

    // One content list for two boxed sets that differ only by name.
    const Content champion = {{5, 1}, {1, 4}, {2, 9}, {2, 10}, {4, 12}};
    b.Boxed("70870 Champion Challenge", champion);
    b.Boxed("70860 Nürburgring", champion);
    b.Boxed("70885 Master Series", {{5, 1}, {3, 0}, {1, 4}, {1, 2}, {2, 3}, {2, 9}, {2, 10}, {4, 12}});
    b.Boxed("70890 Speed Cup", {{3, 1}, {1, 4}, {2, 2}, {1, 3}, {2, 9}, {5, 10}, {4, 11}, {2, 7}});

    // The extension set is named from a message text rather than from its first kind.
    b.RetailNamed("71701 " + MsgText("Sections", "ExtensionSet"), {{2, 5}, {2, 0}, {4, 9}});
    // "71515" and "71546" hold two kinds each and take the first one's name.
    b.Retail({{"71512", {{2, 3}}}, {"71511", {{2, 2}}}, {"71510", {{4, 0}}}, {"71517", {{2, 5}}},
              {"71509", {{2, 1}}}, {"71516", {{1, 6}}}, {"71515", {{1, 4}, {1, 1}}}, {"71545", {{2, 7}}},
              {"71546", {{1, 8}, {2, 3}}}, {"71501", {{4, 9}}}, {"71505", {{2, 10}}}, {"71502", {{4, 11}}},
              {"71555", {{4, 12}}}, {"71655", {{4, 13}}}});
}

void BuildGo(TTrackSystems& systems)
{
    Builder b(systems, {"Carrera GO!!!", 114, 57, 30, 456, 30.0f, 0, 0, 0, 43});
    if (!b)
        return;
    const std::string straight = MsgText("ManageSectionsDlg", "Straight");
    const std::string curve = MsgText("ManageSectionsDlg", "Curve");
    b.Section(straight + "342", 1, 0, 1, 342, 342);
    b.Section(straight + "114", 1, 0, 1, 114, 114);
    b.Section(straight + "100", 1, 0, 1, 100, 100);
    b.Section(MsgText("ManageTrackSystemsDlg", "CSPPowerTerminal"), 2, 0, 1, 114, 114);
    b.Section(MsgText("Sections", "Changeover"), 5, 0, 1, 228, 255);
    b.Section(MsgText("ManageTrackSystemsDlg", "CSPChicane"), 9, 0, 1, 228, 230);
    b.Curve(curve + " 1/45°", 3, 1, 4);
    b.Curve(curve + " 1/90°", 3, 1, 2);
    b.Curve(MsgText("Sections", "BankedCurve") + " 45°", 4, 1, 4);
    b.Section(MsgText("ManageTrackSystemsDlg", "MechLapCounter"), 12, 0, 1, 114, 114);
    b.Section(MsgText("ManageTrackSystemsDlg", "Looping"), 10, 0, 1, 0, 1131, 360);
    b.Section(MsgText("ManageTrackSystemsDlg", "Concave"), 11, 7, 60, 90, 188);

    b.Boxed("60007 James Bond 007", {{6, 0}, {6, 1}, {2, 11}, {1, 5}, {1, 3}, {2, 10}, {6, 7}, {1, 9}});
    b.Boxed("60100 Race Champions", {{3, 0}, {3, 1}, {4, 6}, {6, 7}, {1, 3}, {1, 9}});
    b.Boxed("60220 Formula 1", {{5, 0}, {6, 1}, {1, 5}, {1, 3}, {6, 7}, {1, 10}, {1, 9}});
    b.Boxed("60230 Power Race", {{6, 0}, {4, 1}, {1, 2}, {6, 7}, {1, 10}, {1, 3}, {1, 9}});
    b.Boxed("60410 Rally Challenge",
            {{9, 0}, {1, 1}, {6, 2}, {1, 5}, {6, 6}, {6, 7}, {2, 11}, {1, 10}, {1, 3}, {1, 9}});
    b.Boxed("60520 F1 Championship", {{11, 0}, {3, 1}, {2, 2}, {1, 5}, {8, 7}, {2, 11}, {2, 10}, {1, 3}, {1, 9}});
    b.Boxed("60600 Formel 1 Competition",
            {{13, 0}, {7, 1}, {2, 4}, {1, 5}, {2, 11}, {1, 3}, {8, 7}, {4, 8}, {2, 10}, {1, 9}});
    b.Boxed("60650 Street Endurance",
            {{21, 0}, {3, 1}, {4, 2}, {2, 4}, {6, 7}, {2, 6}, {4, 8}, {2, 10}, {1, 3}, {1, 9}});

    b.Retail({{"61602", {{2, 0}}}, {"61603", {{2, 7}}}, {"61512", {{1, 3}}}});
    const std::string extension = MsgText("Sections", "ExtensionSet");
    // The small and large extension sets are told apart only by the message text at the end of
    // their names.
    b.RetailNamed("61600 " + extension + " " + MsgText("Sections", "small"), {{2, 7}, {2, 4}, {2, 0}});
    b.RetailNamed("61601 " + extension + " " + MsgText("Sections", "large"), {{4, 0}, {2, 4}, {1, 5}, {2, 11}, {2, 1}});
}

} // namespace

// Adds the three systems in a fixed order; one that AddSystem refuses is skipped whole, and the
// others still go in.
void BuildDefaultTrackSystems(TTrackSystems& systems)
{
    BuildExclusiv(systems);
    BuildProfi(systems);
    BuildGo(systems);
}

} // namespace kv
