#include "masterdata/MasterDataTestSupport.h"

namespace kv::test {

void SetMessageText(const std::string& group, const std::string& key, int language, const std::string& text)
{
    TGMA& g = GMA();
    while (g.LanguageCount() < 2)
        g.AddLanguage(g.LanguageCount() == 0 ? "Deutsch" : "English", g.LanguageCount() == 0 ? 7 : 9);
    int gi = g.GetMessageGroupIndexForName(group);
    if (gi < 0)
        gi = g.AddMessageGroup(group);
    int mi = g.Group(gi).GetMessageIndexForName(key);
    if (mi < 0)
        mi = g.AddMessage(gi, key);
    g.TranslateMessage(language, gi, mi, text);
}

void InstallMasterDataMessages()
{
    struct M {
        const char *group, *key, *de, *en;
    };
    static const M messages[] = {
        {"FastLapsDlg", "Unknown", "k.A.", "n/a"},
        {"ChampionshipsDlg", "Default", "Standard", "Default"},
        {"Cars", "NoAddRecords", "Keine weiteren Eintraege.", "No more records can be added."},
        {"Cars", "RecExists", "Eintrag existiert bereits.", "This entry already exists."},
        {"Cars", "OneRec", "Ein Eintrag muss bleiben.", "There must be at least one entry left."},
        {"ManageTEStylesDlg", "PleaseEnterName", "Bitte Namen eingeben.", "Please enter a name."},
        {"TEStyles", "NoAddConfigs", "Keine weiteren Konfigurationen.", "No more configurations can be added."},
        {"ManageWeightsDlg", "Grams", "Gramm", "Grams"},
    };
    for (const M& m : messages) {
        SetMessageText(m.group, m.key, 0, m.de);
        SetMessageText(m.group, m.key, 1, m.en);
    }
    GMA().SetCurrentLanguage(1);
    GMA().SetDefaultLanguage(1);
    GMA().SetUnitSystem(0);
}

namespace {
std::string KindName(TMasterDataKind kind)
{
    static const char* names[] = {"Driver", "Car", "Magnet", "Weight", "Voltage", "Tyre", "Controller", "Gear"};
    return names[static_cast<int>(kind)];
}
} // namespace

void RecordingRouter::DeleteIndex(TMasterDataKind kind, int index)
{
    if (onCall)
        onCall();
    log.push_back("delete " + KindName(kind) + " " + std::to_string(index));
    for (uint8_t& v : refs[static_cast<int>(kind)]) {
        if (v == index)
            v = 0;
        else if (v > index)
            --v;
    }
}

void RecordingRouter::ExchangeIndex(TMasterDataKind kind, int a, int b)
{
    if (onCall)
        onCall();
    log.push_back("exchange " + KindName(kind) + " " + std::to_string(a) + " " + std::to_string(b));
    for (uint8_t& v : refs[static_cast<int>(kind)]) {
        if (v == a)
            v = static_cast<uint8_t>(b);
        else if (v == b)
            v = static_cast<uint8_t>(a);
    }
}

void RecordingRouter::ApplyIndexMap(TMasterDataKind kind, const TByteIndexMap& newIndexOf)
{
    if (onCall)
        onCall();
    log.push_back("map " + KindName(kind));
    for (uint8_t& v : refs[static_cast<int>(kind)])
        v = newIndexOf[v];
}

void RecordingRouter::ReplaceCategory(const std::string& oldName, const std::string& newName)
{
    if (onCall)
        onCall();
    log.push_back("category " + oldName + " -> " + newName);
}

} // namespace kv::test
