/*
 * Tests the master-data tables through their own add, change, delete and lookup calls, with no
 * form involved. A refusal must show exactly one error message with an OK button; Shown maps its
 * text back to a catalogue key. The fixture resets the program lists, catches messages with a
 * scripted responder, registers a recording router so deletes can be checked against its log, and
 * builds a fresh TMasterData. Cases run in loops under SCOPED_TRACE, so a failure names the table
 * or rule that broke.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Numbers.h"
#include "masterdata/MasterData.h"
#include "masterdata/MasterDataTestSupport.h"

namespace MasterListsTest {

using namespace kv;
using kv::test::ScriptedResponder;

class MasterListsTest : public ::testing::Test {
protected:
    // The key of the only message shown since the last call, "" for none.
    std::string Shown()
    {
        // No message gives "". Otherwise exactly one is expected, and clearing the responder makes
        // the next call see only newer ones; a text with no known key is returned as it is so the
        // failure shows it.
        if (ui.messages.empty())
            return "";
        EXPECT_EQ(ui.messages.size(), 1u);
        const MessageRequest m = ui.messages.back();
        ui.Clear();
        EXPECT_EQ(m.kind, TMsgDlgType::Error);
        EXPECT_EQ(m.buttons, MsgButtons::OK);
        for (const char* key : {"NoAddRecords", "RecExists", "OneRec"})
            if (m.text == GMA().GetMessage("Cars", key))
                return key;
        if (m.text == GMA().GetMessage("ManageTEStylesDlg", "PleaseEnterName"))
            return "PleaseEnterName";
        if (m.text == GMA().GetMessage("TEStyles", "NoAddConfigs"))
            return "NoAddConfigs";
        if (m.text == GMA().GetMessage("MasterData", "ControlCharacters"))
            return "ControlCharacters";
        return m.text;
    }

    test::ProgramListsReset lists;
    ScriptedResponder ui;
    test::RecordingRouter router;
    TMasterData md;
};

// 1000 + k keeps every generated name distinct and equally long: k = 1 gives "N1001" and k = 250
// gives "N1250".
std::string Num(int k) { return "N" + std::to_string(1000 + k); }

TEST_F(MasterListsTest, FullTablesRefuseWithNoAddRecordsBeforeAnyOtherCheck)
{
    struct Case {
        const char* list;
        int capacity;
        std::function<bool(int)> add;     // adds record k (distinct)
        std::function<bool()> addInvalid; // empty name where there is one
        std::function<int()> count;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"drivers", 250, [&](int k) { return md.Drivers().Add(Num(k)); }, [&] { return md.Drivers().Add(""); },
         [&] { return md.Drivers().Count(); }, "NoAddRecords"},
        {"cars", 250, [&](int k) { return md.Cars().Add(Num(k), "", "", false); },
         [&] { return md.Cars().Add("", "", "", false); }, [&] { return md.Cars().Count(); }, "NoAddRecords"},
        {"car types", 32, [&](int k) { return md.CarTypes().Add(Num(k)); }, [&] { return md.CarTypes().Add(""); },
         [&] { return md.CarTypes().Count(); }, "NoAddRecords"},
        {"magnets", 250, [&](int k) { return md.Magnets().Add(Num(k), false); },
         [&] { return md.Magnets().Add("", false); }, [&] { return md.Magnets().Count(); }, "NoAddRecords"},
        {"weights", 250, [&](int k) { return md.Weights().Add(Num(k), false); },
         [&] { return md.Weights().Add("", false); }, [&] { return md.Weights().Count(); }, "NoAddRecords"},
        {"voltages", 20, [&](int k) { return md.Voltages().Add(static_cast<float>(k), false); },
         [&] { return md.Voltages().Add(1.0f, false); }, [&] { return md.Voltages().Count(); }, "NoAddRecords"},
        {"tyres", 250, [&](int k) { return md.Tyres().Add(Num(k), "", 10, false); },
         [&] { return md.Tyres().Add("", "x", 10, false); }, [&] { return md.Tyres().Count(); }, "NoAddRecords"},
        {"controllers", 80, [&](int k) { return md.Controllers().Add(Num(k), 5, false); },
         [&] { return md.Controllers().Add("", 5, false); }, [&] { return md.Controllers().Count(); },
         "NoAddRecords"},
        {"gears", 80, [&](int k) { return md.Gears().Add(Num(k), 1, 2, false); },
         [&] { return md.Gears().Add("", 1, 2, false); }, [&] { return md.Gears().Count(); }, "NoAddRecords"},
        {"parts", 250,
         [&](int k) { return md.Parts().Add(Num(k), "", "", 0, 0, 0, 0); },
         [&] { return md.Parts().Add("", "", "", 0, 0, 0, 0); }, [&] { return md.Parts().Count(); },
         "NoAddRecords"},
        {"lane configurations", 90,
         [&](int k) {
             TTimingLaneConfig c;
             c.Name = Num(k);
             return md.TimingLaneConfigs().Add(c);
         },
         [&] { return md.TimingLaneConfigs().Add(TTimingLaneConfig{}); },
         [&] { return md.TimingLaneConfigs().Count(); }, "NoAddConfigs"},
    };
    // Each table is filled to capacity with no message, then one more add is refused with the
    // table's full message. The invalid add (an empty name, or for voltages the 1.0 already
    // stored) must give the same full message, so capacity is checked first, and the count stays
    // at capacity.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        for (int k = 1; k <= c.capacity; ++k)
            ASSERT_TRUE(c.add(k));
        EXPECT_EQ(Shown(), "");
        EXPECT_FALSE(c.add(c.capacity + 1));
        EXPECT_EQ(Shown(), c.refusal);
        EXPECT_FALSE(c.addInvalid());
        EXPECT_EQ(Shown(), c.refusal);
        EXPECT_EQ(c.count(), c.capacity);
    }
}

TEST_F(MasterListsTest, AddRefusesEmptyAndDuplicateKeys)
{
    struct Case {
        const char* what;
        std::function<bool()> first;
        std::function<bool()> second;
        const char* refusal; // "" = accepted
    };
    const std::string long20 = "ABCDEFGHIJKLMNOPQRST";
    // Cases build on one another: the setups that just return true rely on records added by
    // earlier cases, such as Ortmann/Moos/10 and Parma/25.
    const std::vector<Case> cases = {
        {"driver empty", [] { return true; }, [&] { return md.Drivers().Add(""); }, "PleaseEnterName"},
        {"driver same first 20 characters", [&] { return md.Drivers().Add(long20 + "1"); },
         [&] { return md.Drivers().Add(long20 + "2"); }, "RecExists"},
        {"driver differing in case", [&] { return md.Drivers().Add("anna"); },
         [&] { return md.Drivers().Add("ANNA"); }, ""},
        {"car same name", [&] { return md.Cars().Add("Audi", "a", "b", false); },
         [&] { return md.Cars().Add("Audi", "c", "d", false); }, "RecExists"},
        {"car type same name", [&] { return md.CarTypes().Add("GT"); }, [&] { return md.CarTypes().Add("GT"); },
         "RecExists"},
        {"voltage 12 V twice", [&] { return md.Voltages().Add(12.0f, false); },
         [&] { return md.Voltages().Add(12.0f, true); }, "RecExists"},
        {"tyre same triple", [&] { return md.Tyres().Add("Ortmann", "Moos", 10, false); },
         [&] { return md.Tyres().Add("Ortmann", "Moos", 10, true); }, "RecExists"},
        {"tyre other width", [] { return true; }, [&] { return md.Tyres().Add("Ortmann", "Moos", 11, false); }, ""},
        {"tyre empty manufacturer", [] { return true; }, [&] { return md.Tyres().Add("", "Moos", 9, false); },
         "PleaseEnterName"},
        {"controller same designation other ohm", [&] { return md.Controllers().Add("Parma", 25, false); },
         [&] { return md.Controllers().Add("Parma", 45, false); }, ""},
        {"controller same pair", [] { return true; }, [&] { return md.Controllers().Add("Parma", 25, false); },
         "RecExists"},
        {"gear same designation", [&] { return md.Gears().Add("Slot.it", 9, 27, false); },
         [&] { return md.Gears().Add("Slot.it", 10, 28, false); }, "RecExists"},
        {"magnet same name", [&] { return md.Magnets().Add("Front", false); },
         [&] { return md.Magnets().Add("Front", false); }, "RecExists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.first());
        // The second call must succeed exactly when no refusal is expected.
        EXPECT_EQ(c.second(), std::string(c.refusal).empty());
        EXPECT_EQ(Shown(), c.refusal);
    }
    // The first long driver was stored cut to 20 characters: FindByName(long20) finds it and its
    // name equals long20 exactly.
    EXPECT_EQ(md.Drivers().Items(md.Drivers().FindByName(long20)).Name, long20);
    // "ANNA" was accepted above, but "anna" again is an exact duplicate; Shown cleared the earlier
    // messages, so only this one remains.
    md.Drivers().Add("anna");
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"This entry already exists."});
}

TEST_F(MasterListsTest, RenameMayNotEmptyOrDuplicateAName)
{
    md.Drivers().Add("Anna");
    md.Drivers().Add("Bert");
    md.Cars().Add("Audi", "", "", false);
    md.Cars().Add("BMW", "", "", false);
    md.Voltages().Add(12.0f, false);
    md.Voltages().Add(14.8f, false);
    md.Tyres().Add("A", "X", 10, false);
    md.Tyres().Add("B", "X", 10, false);
    md.CarTypes().Add("GT");
    md.CarTypes().Add("LMP");
    const std::string long20 = "BertBertBertBertBert";
    struct Case {
        const char* what;
        std::function<bool()> change;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"driver to empty", [&] { return md.Drivers().Change(1, ""); }, "PleaseEnterName"},
        {"driver to other's name", [&] { return md.Drivers().Change(1, "Bert"); }, "RecExists"},
        {"driver to own name", [&] { return md.Drivers().Change(1, "Anna"); }, ""},
        {"car to other's name", [&] { return md.Cars().Change(2, "Audi", "", "", false, 0); }, "RecExists"},
        {"voltage to other's value", [&] { return md.Voltages().Change(1, 14.8f, false); }, "RecExists"},
        {"tyre to other's triple", [&] { return md.Tyres().Change(1, "B", "X", 10, false, 0); }, "RecExists"},
        {"tyre to empty manufacturer", [&] { return md.Tyres().Change(1, "", "X", 10, false, 0); },
         "PleaseEnterName"},
        {"car type to other's name", [&] { return md.CarTypes().Change(2, "GT"); }, "RecExists"},
        {"car type 0", [&] { return md.CarTypes().Change(0, "GT"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.change(), std::string(c.refusal).empty());
        EXPECT_EQ(Shown(), c.refusal);
    }
    // None of the refused changes touched a record, and changing a driver that does not exist
    // throws ERangeError instead of showing a message.
    EXPECT_EQ(md.Drivers().Items(1).Name, "Anna");
    EXPECT_EQ(md.Drivers().Items(2).Name, "Bert");
    EXPECT_EQ(md.Cars().Items(2).Name, "BMW");
    EXPECT_EQ(md.Voltages().Items(1).Value, 12.0f);
    EXPECT_EQ(md.CarTypes().Items(2).Name, "LMP");
    EXPECT_THROW(md.Drivers().Change(3, "Carl"), ERangeError);
}

TEST_F(MasterListsTest, TypedNamesWithControlCharactersAreRefusedStoredOnesKept)
{
    // The explicit length 5 keeps the embedded NUL and the "os" after it in the string, where a
    // plain C string would stop at the NUL.
    const std::vector<std::pair<const char*, std::function<bool()>>> adds = {
        {"driver with a tab", [&] { return md.Drivers().Add("Anna\tB"); }},
        {"car with a line break", [&] { return md.Cars().Add("Audi\r\n", "", "", false); }},
        {"tyre material with a NUL", [&] { return md.Tyres().Add("Ortmann", std::string("Mo\0os", 5), 10, false); }},
        {"gear with 0x01", [&] { return md.Gears().Add("Slot\x01", 9, 27, false); }},
        {"magnet with DEL", [&] { return md.Magnets().Add("Front\x7F", false); }},
        {"car type with a tab", [&] { return md.CarTypes().Add("GT\t"); }},
    };
    for (const auto& [what, add] : adds) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(add());
        EXPECT_EQ(Shown(), "ControlCharacters");
    }
    TTimingLaneConfig config;
    config.Name = "Club\nrace";
    EXPECT_FALSE(md.TimingLaneConfigs().Add(config));
    EXPECT_EQ(Shown(), "ControlCharacters");

    ASSERT_TRUE(md.Drivers().Add("Anna"));
    // A change that brings in a control character is refused as well, and the old name stays.
    EXPECT_FALSE(md.Drivers().Change(1, "An\tna"));
    EXPECT_EQ(Shown(), "ControlCharacters");
    EXPECT_EQ(md.Drivers().Items(1).Name, "Anna");

    // A name read from a file keeps its tab, and storing the record as it is goes through.
    TBBuffer b;
    b.OpenReadMemory({1, 0, 0, 0, 5, 'B', 'e', 'r', 't', '\t'});
    md.Drivers().LoadFromBuffer(b);
    ASSERT_EQ(md.Drivers().Items(1).Name, "Bert\t");
    // Storing the loaded record with the same name, tab included, goes through with no message,
    // even though typing a new name with a tab is refused.
    EXPECT_TRUE(md.Drivers().Change(1, "Bert\t"));
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(md.Drivers().Items(1).Name, "Bert\t");
}

TEST_F(MasterListsTest, LastRecordCannotBeDeletedExceptACarType)
{
    md.Drivers().Add("Anna");
    // The only driver cannot be deleted, and the empty router log shows that no reference was
    // renumbered.
    EXPECT_FALSE(md.Drivers().Delete(1));
    EXPECT_EQ(Shown(), "OneRec");
    EXPECT_EQ(md.Drivers().Count(), 1);
    EXPECT_TRUE(router.log.empty());

    md.CarTypes().Add("GT");
    // A lone car type can be deleted, leaving the table empty.
    EXPECT_TRUE(md.CarTypes().Delete(1));
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(md.CarTypes().Count(), 0);
}

TEST_F(MasterListsTest, EntryZeroKeepsTheTextOfStartUp)
{
    GMA().SetCurrentLanguage(0);
    TMasterData german;
    GMA().SetCurrentLanguage(1);
    // The set was built while language 0 was current, and its entry 0 keeps those texts after the
    // switch to language 1.
    EXPECT_EQ(german.Drivers().Items(0).Name, "k.A.");
    EXPECT_EQ(german.Cars().Items(0).Motor, "k.A.");
    EXPECT_EQ(german.Tyres().Items(0).Material, "k.A.");
    EXPECT_EQ(german.Tyres().Items(0).Width, 1);
    EXPECT_EQ(german.Gears().Items(0).DisplayText(), "k.A.  1:1");
    EXPECT_EQ(german.Voltages().Items(0).Value, 0.0f);
    EXPECT_EQ(german.Magnets().Items(0).Name, "k.A.");
    EXPECT_EQ(german.Controllers().Items(0).Designation, "k.A.");
    // Car types have no entry 0: their "Unknown" follows the language.
    german.Cars().Add("Audi", "", "", false);
    // The car's type part follows the current language, since car types have no entry 0.
    EXPECT_EQ(german.Cars().Items(1).LongDisplayText(german.CarTypes()), "Audi (n/a)");
    // md was built before this test changed the language, so its entry 0 shows the English text.
    EXPECT_EQ(md.Drivers().Items(0).Name, "n/a");
    // A fresh set loaded by the data file keeps the entry 0 of the program's set.
    TMasterData loaded(german.UnknownText());
    loaded.Drivers().Add("Bert");
    german.SwapContents(loaded);
    EXPECT_EQ(german.Drivers().Items(1).Name, "Bert");
    EXPECT_EQ(german.Drivers().Items(0).Name, "k.A.");
}

TEST_F(MasterListsTest, DefaultsOfANewInstallation)
{
    // Each material list gets one default record; car types, parts and categories get none.
    md.AddDefaults();
    EXPECT_EQ(md.Drivers().Items(1).Name, "Default");
    const TCar& car = md.Cars().Items(1);
    EXPECT_EQ(car.Name + car.Chassis + car.Motor, "DefaultDefaultDefault");
    EXPECT_TRUE(car.Standard);
    EXPECT_EQ(md.Voltages().Items(1).DisplayText(), "14.80 V");
    EXPECT_EQ(md.Tyres().Items(1).DisplayText(), "Default   Default 10 mm");
    EXPECT_EQ(md.Controllers().Items(1).DisplayText(), "Default   70 Ohm");
    EXPECT_EQ(md.Gears().Items(1).DisplayText(), "Default  11:45");
    EXPECT_EQ(md.Magnets().Items(1).DisplayText(), "Default   0 Gauss");
    EXPECT_EQ(md.Weights().Items(1).DisplayText(), "Default   0.0 Grams");
    for (const TMasterListBase* list : md.MaterialLists())
        EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(md.Magnets().DefaultIndex(), 1);
    EXPECT_EQ(md.CarTypes().Count(), 0);
    EXPECT_EQ(md.Parts().Count(), 0);
    EXPECT_EQ(md.Categories().Count(), 0);
}

TEST_F(MasterListsTest, DefaultFlagRules)
{
    md.Cars().Add("B", "", "", true);
    md.Cars().Add("A", "", "", false);
    // The table keeps A at 1 and B at 2 although B came first, so the flagged B is default index
    // 2. Flagging C then takes the flag from B, so only one car holds it.
    EXPECT_EQ(md.Cars().DefaultIndex(), 2);
    md.Cars().Add("C", "", "", true);
    EXPECT_EQ(md.Cars().DefaultIndex(), 3);
    EXPECT_FALSE(md.Cars().Items(2).Standard);
    // Taking the flag from the only car that had it gives it to car 1.
    md.Cars().Change(3, "C", "", "", false, 0);
    EXPECT_EQ(md.Cars().DefaultIndex(), 1);
    EXPECT_TRUE(md.Cars().Items(1).Standard);

    EXPECT_EQ(md.Drivers().DefaultIndex(), 1);
    // A name that is not found gives index 0.
    EXPECT_EQ(md.Drivers().FindByName("x"), 0);
    EXPECT_EQ(md.Drivers().FindByDisplayText("x"), 0);
    md.Controllers().Add("P", 10, false);
    md.Controllers().Add("Q", 20, true);
    // FindOrDefault matches a record's display text; an unknown text falls back to the flagged Q
    // at index 2.
    EXPECT_EQ(md.Controllers().FindOrDefault("P   10 Ohm"), 1);
    EXPECT_EQ(md.Controllers().FindOrDefault("gone"), 2);
}

TEST_F(MasterListsTest, CarKeepsItsTypeAndMileageRulesOnChange)
{
    md.CarTypes().Add("GT");
    md.Cars().Add("Audi", "", "", false);
    EXPECT_EQ(md.Cars().Items(1).Mileage, 0);
    EXPECT_EQ(md.Cars().Items(1).CarType, 0);
    md.Cars().Items(1).CarType = 1;
    // Change takes no car type, so the type set directly on the record survives it; mileage comes
    // from the last argument.
    md.Cars().Change(1, "Audi R8", "x", "y", true, 1234);
    EXPECT_EQ(md.Cars().Items(1).CarType, 1);
    EXPECT_EQ(md.Cars().Items(1).Mileage, 1234);
    EXPECT_EQ(md.Cars().Items(1).LongDisplayText(md.CarTypes()), "Audi R8 (GT)");
}

TEST_F(MasterListsTest, MagnetAndWeightTotalsAndTexts)
{
    struct Case {
        std::vector<std::pair<int, uint8_t>> places; // place, value
        int32_t gauss;
        const char* magnetText;
        const char* weightText;
    };
    const std::vector<Case> cases = {
        {{}, 0, "Set   0 Gauss", "Set   0.0 Grams"},
        {{{1, 12}, {18, 3}}, 1500, "Set   1500 Gauss", "Set   1.5 Grams"},
        {{{2, 25}, {9, 5}}, 3000, "Set   3000 Gauss", "Set   3.0 Grams"},
    };
    for (const Case& c : cases) {
        TMagnet m;
        TWeight w;
        m.Name = w.Name = "Set";
        // Places are numbered from 1 but stored from index 0, and the magnet and the weight get
        // the same value in each place.
        for (auto [place, v] : c.places)
            m.Values[static_cast<size_t>(place - 1)] = w.Values[static_cast<size_t>(place - 1)] = v;
        // Totals fit 100 gauss and 0.1 gram per unit summed over the places: 12 + 3 = 15 gives
        // 1500 Gauss and 1.5 Grams.
        EXPECT_EQ(m.TotalStrength(), c.gauss);
        EXPECT_EQ(m.DisplayText(), c.magnetText);
        EXPECT_EQ(w.DisplayText(), c.weightText);
    }
    TMagnet full;
    TWeight heavy;
    full.Values.fill(255);
    heavy.Values.fill(255);
    // 255 in all 18 places sums to 4590 units, which gives 459000 Gauss and 459.0 Grams.
    EXPECT_EQ(full.TotalStrength(), 459000);
    EXPECT_EQ(FloatToFixedText(heavy.TotalWeight(), 1), "459.0");

    // A new set-up starts at 0 even where a deleted one stood.
    md.Magnets().Add("A", false);
    md.Magnets().Add("B", false);
    md.Magnets().Items(2).Values.fill(7);
    // After deleting B, the new C takes position 2 and must start with zero values, not the 7s B
    // had.
    md.Magnets().Delete(2);
    md.Magnets().Add("C", false);
    EXPECT_EQ(md.Magnets().Items(2).TotalStrength(), 0);
}

TEST_F(MasterListsTest, TyreWidthFollowsTheUnitSystem)
{
    TTyre t;
    t.Manufacturer = "Ortmann";
    t.Material = "Moos";
    t.Width = 64;
    EXPECT_EQ(t.DisplayText(), "Ortmann   Moos 64 mm");
    GMA().SetUnitSystem(1);
    // In unit system 1 the width shows in inches with two decimals: 64 mm / 25.4 = 2.5197, shown
    // as "2.52". The unit system is set back to 0 so later tests see metric.
    EXPECT_EQ(t.DisplayText(), "Ortmann   Moos 2.52 in.");
    GMA().SetUnitSystem(0);
}

TEST_F(MasterListsTest, FillStringsListsRecordsWithoutEntryZero)
{
    md.Gears().Add("B", 9, 27, false);
    md.Gears().Add("A", 10, 30, true);
    std::vector<std::string> items{"keep"};
    // The entries are appended after "keep", entry 0 is left out, and A comes before B although B
    // was added first.
    md.Gears().FillStrings(items);
    EXPECT_EQ(items, (std::vector<std::string>{"keep", "A  10:30", "B  9:27"}));
}

} // namespace MasterListsTest
