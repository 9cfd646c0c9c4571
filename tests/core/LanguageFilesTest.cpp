// Language files: the byte layout of an export, round trips, and a reader
// that never moves a text into another message or group.
#include "core/LanguageFiles.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <gtest/gtest.h>

#include "core/BBuffer.h"
#include "core/ErrorText.h"
#include "core/Errors.h"
#include "core/FileRead.h"
#include "core/GMA.h"
#include "core/MessageCatalogue.h"
#include "core/SafeFile.h"
#include "support/ChildProcess.h"
#include "support/Fifo.h"
#include "support/TempDir.h"
#include "support/TestTexts.h"

namespace kv {
namespace LanguageFilesTest {

// German and English, group "A" with three messages and "B" with two.
TGMA MakeMessageTable()
{
    // B/Five has no English text, so the English export and the loads below take the German text
    // for it.
    return test::GermanEnglishTable({
        {"A", "One", "Straße", "Street"},
        {"A", "Two", "Länge", "Don´t"},
        {"A", "Three", "Drei", "Three"},
        {"B", "Four", "Vier", "Four"},
        {"B", "Five", "Fünf", ""},
    });
}

// Copies the characters as raw bytes with no conversion, so the escaped bytes in the tests reach
// the reader unchanged.
std::vector<uint8_t> Bytes(std::string_view s)
{
    return {s.begin(), s.end()};
}

// Splits only on CR LF: a bare LF stays inside a line. A final CR LF adds no empty last line; for
// example, "a\r\nb\r\n" gives {"a", "b"}.
std::vector<std::string> Lines(const std::vector<uint8_t>& bytes)
{
    std::vector<std::string> lines;
    std::string all(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = all.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(all.substr(start));
            break;
        }
        lines.push_back(all.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(LanguageFile, ExportFollowsTheFixedLayoutInWindows1252WithCrLf)
{
    const TGMA gma = MakeMessageTable();
    const auto bytes = LanguageFileBytes(gma, 1);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[bytes.size() - 2], '\r');
    EXPECT_EQ(bytes.back(), '\n');
    // Every LF in the export must follow a CR.
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_EQ(bytes[i - 1], '\r') << "bare LF at " << i;
        }
    }

    const auto lines = Lines(bytes);
    ASSERT_EQ(lines.size(), 81u + 1u + 3u + 1u + 2u);
    EXPECT_EQ(lines[0], "$ Language file for translation");
    EXPECT_EQ(lines[1], "$ Lines starting with a \"$\" character are comments and don\xB4t have to be translated.");
    EXPECT_EQ(lines[2], "$");
    EXPECT_EQ(lines[3], "$ Datei f\xFCr die \xDC" "bersetzung in andere Sprachen");
    EXPECT_EQ(lines[4], "$ Zeilen, die mit einem \"$\"-Zeichen beginen sind Kommentare und m\xFCssen nicht \xFC"
                        "bersetzt werden.");
    EXPECT_EQ(lines[5], "$");
    EXPECT_EQ(lines[6], "$  0 Neutral");
    EXPECT_EQ(lines[7], "$ 54 Afrikaans");
    EXPECT_EQ(lines[22], "$ 12 French");
    EXPECT_EQ(lines[41], "$ 23 Rhaeto Roman");
    EXPECT_EQ(lines[60], "$ 53 Zulu");
    EXPECT_EQ(lines[61], "$");
    EXPECT_EQ(lines[62], "$ Please change the following number into the desired language-ID.");
    EXPECT_EQ(lines[63], "$ The corresponding numbers can be taken from the above table.");
    EXPECT_EQ(lines[64], "$");
    EXPECT_EQ(lines[65], "$ Bitte die folgende Zahl in die gew\xFCnschte Sprach-Nummer \xE4ndern.");
    EXPECT_EQ(lines[66], "$ Die entsprechende Nummer kann der obigen Tabelle entnommen werden.");
    EXPECT_EQ(lines[67], "");
    // The language id of English, which a reload keeps as LanguageId 9.
    EXPECT_EQ(lines[68], "9");
    EXPECT_EQ(lines[69], "");
    EXPECT_EQ(lines[70], "$ Please translate texts after the \"\xA7\" character.");
    EXPECT_EQ(lines[71], "$ Don\xB4t alter the numbers before the \"\xA7\" character or those using their own line !");
    EXPECT_EQ(lines[72], "$ The order of the texts is important, so don\xB4t swap them.");
    EXPECT_EQ(lines[73], "$ Most texts are displayed in dialogs. So the length of the translated text should be "
                         "similar to the original one.");
    EXPECT_EQ(lines[74], "$");
    EXPECT_EQ(lines[75], "$ Bitte nur die Texte NACH dem \"\xA7\"-Zeichen \xFC" "bersetzen.");
    EXPECT_EQ(lines[76], "$ Die Zahlen VOR dem \"\xA7\"-Zeichen und jene, die in einer eigenen Zeile stehen, "
                         "d\xFCrfen nicht ver\xE4ndert werden !");
    EXPECT_EQ(lines[77], "$ Die Reihenfolge der Texte darf nicht ver\xE4ndert werden.");
    EXPECT_EQ(lines[78], "$ Die meisten Texte werden in Dialogen angezeigt. Die L\xE4nge des \xFC" "bersetzten "
                         "Texts sollte also in etwa jener des Originaltexts entsprechen.");
    EXPECT_EQ(lines[79], "");
    EXPECT_EQ(lines[80], "2");
    // Each group starts with its message count, then one line per message: the message index, the
    // separator byte 0xA7, the text. B/Five carries the German text because English has none.
    const std::vector<std::string> body = {"3", "0\xA7Street", "1\xA7" "Don\xB4t", "2\xA7Three",
                                           "2", "0\xA7" "Four", "1\xA7" "F\xFCnf"};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 81, lines.end()), body);
}

TEST(LanguageFile, ExportLoadRoundTripGivesTheSameTexts)
{
    TGMA gma = MakeMessageTable();
    for (int language : {0, 1}) {
        // Each load adds a language and returns its index: the copy of language 0 becomes index 2,
        // the copy of language 1 index 3, as the checks after the loop use.
        const int added = LoadLanguageFromBytes(gma, "Copy", LanguageFileBytes(gma, language));
        EXPECT_EQ(gma.LanguageId(added), gma.LanguageId(language));
        for (int g = 0; g < gma.GroupCount(); ++g)
            for (int m = 0; m < gma.Group(g).MessageCount(); ++m)
                EXPECT_EQ(gma.GetMessageForLanguage(g, m, added), gma.GetMessageForLanguageOrDefault(g, m, language))
                    << g << "/" << m;
    }
    EXPECT_EQ(gma.GetMessageForLanguage(0, 0, 2), "Straße");
    EXPECT_EQ(gma.GetMessageForLanguage(0, 1, 3), "Don´t");
    EXPECT_EQ(gma.GetMessageForLanguage(1, 1, 3), "Fünf"); // English had none: the default's text
}

TEST(LanguageFile, ExportedEnglishBecomesAThirdLanguageNamedAfterTheFile)
{
    test::TempDir dir;
    TGMA gma = MakeMessageTable();
    // The file is named after the language and placed in the folder given. Loading it names the
    // new language after the file.
    const std::string path = ExportLanguageFile(gma, 1, dir.Path());
    EXPECT_EQ(path, dir.File("English.glf"));
    EXPECT_EQ(LoadLanguageFile(gma, path), 2);
    EXPECT_EQ(gma.LanguageName(2), "English");
    EXPECT_EQ(gma.LanguageId(2), 9);
    EXPECT_EQ(gma.IndexOfLanguageId(9), 2);
    EXPECT_EQ(gma.GetMessageForLanguage(0, 1, 2), "Don´t");
}

TEST(LanguageFile, MissingMessageLineStaysEmptyAndShiftsNothing)
{
    TGMA gma = MakeMessageTable();
    // Group A lacks message 1, and group B's count follows right after A's
    // last present line.
    const int lang = LoadLanguageFromBytes(gma, "X", Bytes("12\r\n2\r\n3\r\n0\xA7" "a\r\n2\xA7" "c\r\n"
                                                          "2\r\n0\xA7" "d\r\n1\xA7" "e\r\n"));
    EXPECT_EQ(gma.GetMessageForLanguage(0, 0, lang), "a");
    EXPECT_EQ(gma.GetMessageForLanguage(0, 1, lang), "");
    EXPECT_EQ(gma.GetMessageForLanguage(0, 2, lang), "c");
    EXPECT_EQ(gma.GetMessageForLanguage(1, 0, lang), "d");
    EXPECT_EQ(gma.GetMessageForLanguage(1, 1, lang), "e");
    // The empty one falls back to the default language.
    gma.SetCurrentLanguage(lang);
    gma.SetDefaultLanguage(1);
    EXPECT_EQ(gma.GetMessage("A", "Two"), "Don´t");
}

TEST(LanguageFile, MissingLastLineOfAGroupKeepsTheNextGroupInPlace)
{
    TGMA gma = MakeMessageTable();
    // A ends after index 1, so its index 2 stays empty and the "2" is still taken as B's count.
    const int lang = LoadLanguageFromBytes(gma, "X", Bytes("12\r\n2\r\n3\r\n0\xA7" "a\r\n1\xA7" "b\r\n"
                                                          "2\r\n0\xA7" "d\r\n1\xA7" "e\r\n"));
    EXPECT_EQ(gma.GetMessageForLanguage(0, 0, lang), "a");
    EXPECT_EQ(gma.GetMessageForLanguage(0, 1, lang), "b");
    EXPECT_EQ(gma.GetMessageForLanguage(0, 2, lang), "");
    EXPECT_EQ(gma.GetMessageForLanguage(1, 0, lang), "d");
    EXPECT_EQ(gma.GetMessageForLanguage(1, 1, lang), "e");
}

TEST(LanguageFile, HexadecimalIdLoadsItsLanguage)
{
    test::TempDir dir;
    const std::string path = dir.File("Fran\xC3\xA7" "ais.glf");
    // Comment and empty lines are skipped; 0x0C is hexadecimal 12 and becomes the id.
    WriteFileBytes(path, Bytes("$ French\r\n\r\n0x0C\r\n\r\n2\r\n3\r\n0\xA7" "Rue\r\n2\r\n1\xA7" "Cinq\r\n"));
    TGMA gma = MakeMessageTable();
    const int lang = LoadLanguageFile(gma, path);
    EXPECT_EQ(gma.LanguageId(lang), 12);
    EXPECT_EQ(gma.IndexOfLanguageId(12), lang);
    EXPECT_EQ(gma.GetMessageForLanguage(0, 0, lang), "Rue");
    EXPECT_EQ(gma.GetMessageForLanguage(1, 1, lang), "Cinq");
}

TEST(LanguageFile, NumberLinesAreDecimalOrHexadecimal)
{
    struct Case {
        const char* line;
        int id;   // 0: not a number, the id comes from the "9" after it
    };
    // Accepted: leading spaces, a plus, and an optional 0x or x prefix in any case. The test
    // expects 0x1F7 (503) to load as 0xF7 (247), its low eight bits. Refused: trailing or inner
    // spaces, non-hex digits, decimal points, lines starting with "$", and values past 32 bits.
    const Case cases[] = {
        {"12", 12},     {"  12", 12},  {"+12", 12},   {"0x0C", 12}, {"x0C", 12}, {"0X0c", 12},
        {"X0C", 12},    {" 0x0C", 12}, {"+x0C", 12},  {"0x7F", 127}, {"0x1F7", 0xF7},
        // Comments and text stay what they are.
        {"$0C", 0},     {"$1F", 0},    {"$", 0},      {"0x", 0},    {"x", 0},    {"0xG1", 0},
        {"0x 0C", 0},   {"12 ", 0},    {"1.5", 0},    {"0x100000000", 0},
    };
    for (const Case& c : cases) {
        TGMA gma = MakeMessageTable();
        // A line that is a number becomes the id. One that is not leaves the id to the "9" after
        // it.
        const int lang = LoadLanguageFromBytes(gma, "X", Bytes(std::string(c.line) + "\r\n9\r\n"));
        EXPECT_EQ(gma.LanguageId(lang), c.id ? c.id : 9) << c.line;
    }
}

TEST(LanguageFile, HexadecimalCountsAndIndexesPlaceTheTexts)
{
    TGMA gma = MakeMessageTable();
    // "$2" is a comment, not the group count.
    const int lang = LoadLanguageFromBytes(gma, "X", Bytes("x0C\r\n$2\r\n0x2\r\n$5\r\nx3\r\n"
                                                          "$0\xA7wrong\r\n0\xA7right\r\n0x2\xA7" "c\r\n"
                                                          "0X2\r\nx1\xA7" "e\r\n"));
    EXPECT_EQ(gma.LanguageId(lang), 12);
    EXPECT_EQ(gma.GetMessageForLanguage(0, 0, lang), "right");
    EXPECT_EQ(gma.GetMessageForLanguage(0, 2, lang), "c");
    EXPECT_EQ(gma.GetMessageForLanguage(1, 1, lang), "e");
}

TEST(LanguageFile, OnlyTheFirstSeparatorSeparates)
{
    TGMA gma = MakeMessageTable();
    // The new group is the third one, index 2, with 13 messages.
    const int g = gma.AddMessageGroup("Long");
    for (int i = 0; i < 13; ++i)
        gma.AddMessage(g, "K" + std::to_string(i));
    // Id 7, 3 groups; A and B are given counts but no lines, then Long has 13. Only its index 12
    // gets a text, and the second 0xA7 stays part of it.
    const int lang = LoadLanguageFromBytes(gma, "X", Bytes("7\r\n3\r\n3\r\n2\r\n13\r\n12\xA7" "Bahn\xA7Teil\r\n"));
    EXPECT_EQ(gma.GetMessageForLanguage(g, 12, lang), "Bahn§Teil");
}

TEST(LanguageFile, AcceptsBareLineFeeds)
{
    TGMA gma = MakeMessageTable();
    // Lines ended by a bare LF are read the same way as CR LF lines.
    const int lang = LoadLanguageFromBytes(gma, "X", Bytes("12\n1\n3\n0\xA7" "a\n1\xA7" "b\n"));
    EXPECT_EQ(gma.GetMessageForLanguage(0, 0, lang), "a");
    EXPECT_EQ(gma.GetMessageForLanguage(0, 1, lang), "b");
}

TEST(LanguageFile, LinesOutsideTheTableAreIgnored)
{
    TGMA gma = MakeMessageTable();
    // Group A given 5 messages (the table has 3), and a third group.
    const int lang = LoadLanguageFromBytes(gma, "X", Bytes("12\r\n3\r\n5\r\n0\xA7" "a\r\n4\xA7" "x\r\n"
                                                          "2\r\n1\xA7" "e\r\n1\r\n0\xA7" "y\r\n"));
    EXPECT_EQ(gma.GetMessageForLanguage(0, 0, lang), "a");
    EXPECT_EQ(gma.GetMessageForLanguage(1, 1, lang), "e");
    EXPECT_EQ(gma.GroupCount(), 2);
}

TEST(LanguageFile, FileWithoutNumbersStillAddsAnEmptyLanguage)
{
    TGMA gma = MakeMessageTable();
    // With no number line the id stays 0, and the name is the one passed in. All texts stay empty.
    const int lang = LoadLanguageFromBytes(gma, "Leer", Bytes("$ nothing here\r\n\r\nhello\r\n"));
    EXPECT_EQ(gma.LanguageName(lang), "Leer");
    EXPECT_EQ(gma.LanguageId(lang), 0);
    EXPECT_EQ(gma.GetMessageForLanguage(0, 0, lang), "");
}

TEST(LanguageFile, FullTableRefusesTheFileAndStaysUnchanged)
{
    TGMA gma = MakeMessageTable();
    // Fills the table up to kMaxLanguages. The load must then throw and add nothing.
    while (gma.LanguageCount() < kMaxLanguages)
        gma.AddLanguage("L", 1);
    EXPECT_THROW(LoadLanguageFromBytes(gma, "X", Bytes("12\r\n")), ERangeError);
    EXPECT_EQ(gma.LanguageCount(), kMaxLanguages);
}

TEST(LanguageFile, SecondExportKeepsThePreviousAsBackup)
{
    test::TempDir dir;
    TGMA gma = MakeMessageTable();
    ExportLanguageFile(gma, 1, dir.Path());
    // The first export has no earlier file, so no backup appears.
    EXPECT_FALSE(std::filesystem::exists(dir.File("English.bak")));
    const auto first = ReadFileBytes(dir.File("English.glf"));
    gma.TranslateMessage(1, 0, 0, "Road");
    ExportLanguageFile(gma, 1, dir.Path());
    // The second export moves the first file's bytes to the backup and writes the new texts under
    // the .glf name.
    EXPECT_EQ(ReadFileBytes(dir.File("English.bak")), first);
    EXPECT_EQ(ReadFileBytes(dir.File("English.glf")), LanguageFileBytes(gma, 1));
}

// A folder the user may not write into, holding the user's own file and the
// backup of an earlier export: the refusal is the user's language and names
// the file; the exported file and its backup stay as they were.
TEST(LanguageFile, AnExportIntoAFolderTheUserMayNotWriteIsRefusedInTheUsersLanguage)
{
    test::TempDir dir;
    const TGMA gma = MakeMessageTable();
    ExportLanguageFile(gma, 1, dir.Path());
    // Two exports, so both the .glf and its .bak already exist before the folder is locked.
    ExportLanguageFile(gma, 1, dir.Path());
    const auto before = ReadFileBytes(dir.File("English.glf"));
    const auto backup = ReadFileBytes(dir.File("English.bak"));
    // As root, the files are handed to the same ids the export later runs under, so that user owns
    // the files and the folder lock is what refuses the write.
    if (::geteuid() == 0) {
        for (const char* name : {"English.glf", "English.bak"})
            ASSERT_EQ(::chown(dir.File(name).c_str(), 61001, 61000), 0);
    }
    // Read and execute only: nothing in the folder can be created, renamed or removed.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    TGMA texts;
    // The built-in catalogue supplies the texts that ErrorText turns the refusal into, in the
    // language set on each round.
    BuildBuiltInCatalogue(texts);
    for (int language : {0, 1}) {
        texts.SetCurrentLanguage(language);
        const auto exportIt = [&] {
            try {
                ExportLanguageFile(gma, 1, dir.Path());
                return std::string("exported");
            } catch (const EKorvaneError& e) {
                return ErrorText(e, texts);
            }
        };
        // Root may write anywhere: the export runs as a plain user.
        const std::string said = ::geteuid() == 0 ? test::RunAsUser(61001, 61000, 022, exportIt).second : exportIt();
        // The refusal is in the chosen language and names the .glf path in quotes. The system's
        // own English wording does not appear.
        EXPECT_NE(said.find(language == 0 ? "fehlt die Berechtigung" : "no permission"), std::string::npos) << said;
        EXPECT_NE(said.find("\"" + dir.File("English.glf") + "\""), std::string::npos) << said;
        EXPECT_EQ(said.find("Permission denied"), std::string::npos) << said;
    }
    // Write permission is given back before the file contents are compared.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    EXPECT_EQ(ReadFileBytes(dir.File("English.glf")), before);
    EXPECT_EQ(ReadFileBytes(dir.File("English.bak")), backup);
}

TEST(LanguageFile, ExportNameCannotLeaveTheFolder)
{
    test::TempDir dir;
    TGMA gma = MakeMessageTable();
    gma.AddLanguage("../Evil", 12);
    // The slash becomes an underscore, so the file stays inside the folder.
    EXPECT_EQ(ExportLanguageFile(gma, 2, dir.Path()), dir.File(".._Evil.glf"));
    gma.AddLanguage("..", 12);
    // A name of exactly ".." is refused outright.
    EXPECT_THROW(ExportLanguageFile(gma, 3, dir.Path()), EInOutError);
    // Control characters of a name (from a file name) stay out of the file name.
    gma.AddLanguage("Fr\x01" "an\tz", 12);
    EXPECT_EQ(ExportLanguageFile(gma, 4, dir.Path()), dir.File("Franz.glf"));
}

TEST(LanguageFile, FindsFilesCaseInsensitivelyInNameOrder)
{
    test::TempDir dir;
    // Only regular files ending in .glf count, in any case. The .bak, the .txt and a folder named
    // like a language file are left out.
    for (const char* name : {"b.glf", "C.GLF", "a.Glf", "English.bak", "notes.txt"})
        std::ofstream(dir.File(name)) << "9\r\n";
    std::filesystem::create_directory(dir.File("folder.glf"));
    // Byte order: uppercase "C" sorts before lowercase "a".
    const std::vector<std::string> expected = {dir.File("C.GLF"), dir.File("a.Glf"), dir.File("b.glf")};
    EXPECT_EQ(FindLanguageFiles(dir.Path()), expected);
}

TEST(LanguageFile, LoadsEveryFileOfTheFolderAndSkipsUnreadableOnes)
{
    test::TempDir dir;
    // One readable file, a broken link and a FIFO. The failures come back in name order, Broken
    // before Pipe.
    std::ofstream(dir.File("Fran\xC3\xA7" "ais.glf"), std::ios::binary) << "12\r\n1\r\n3\r\n0\xA7Rue\r\n";
    std::filesystem::create_symlink(dir.File("missing"), dir.File("Broken.glf"));
    test::MakeFifo(dir.File("Pipe.glf"));  // refused at once, never waited on
    TGMA gma = MakeMessageTable();
    std::vector<TLanguageFileFailure> failures;
    // Fails the test if loading waits on the FIFO instead of refusing it.
    EXPECT_TRUE(test::ReturnsPromptly(dir.File("Pipe.glf"), [&] { failures = LoadLanguageFiles(gma, dir.Path()); }));
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].path, dir.File("Broken.glf"));
    EXPECT_EQ(failures[1].path, dir.File("Pipe.glf"));
    // Only the readable file adds a language, at index 2, named after its file.
    ASSERT_EQ(gma.LanguageCount(), 3);
    EXPECT_EQ(gma.LanguageName(2), "Français");
    EXPECT_EQ(gma.LanguageId(2), 12);
    EXPECT_EQ(gma.GetMessageForLanguage(0, 0, 2), "Rue");
}

// Every built-in text survives the file in both languages: each one fits
// Windows-1252 and none holds a line break.
TEST(LanguageFile, BuiltInCatalogueSurvivesExportAndLoad)
{
    TGMA gma;
    BuildBuiltInCatalogue(gma);
    for (int language : {0, 1}) {
        // Each round adds a loaded copy, so language indexes 0 and 1 keep the originals being
        // compared.
        const auto bytes = LanguageFileBytes(gma, language);
        const auto lines = Lines(bytes);
        ASSERT_GT(lines.size(), 81u);
        // The header is 80 lines long here too, with the group count right after it.
        EXPECT_EQ(lines[80], std::to_string(gma.GroupCount()));
        const int added = LoadLanguageFromBytes(gma, "Copy", bytes);
        for (int g = 0; g < gma.GroupCount(); ++g) {
            for (int m = 0; m < gma.Group(g).MessageCount(); ++m) {
                const std::string text = gma.GetMessageForLanguage(g, m, language);
                EXPECT_EQ(gma.GetMessageForLanguage(g, m, added), text) << g << "/" << m;
            }
        }
    }
}

} // namespace LanguageFilesTest
} // namespace kv
