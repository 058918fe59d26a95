// Orthex's device file on a real device folder with a real registry file: where the custom
// dictionary is, the token read rule, and the bytes a save leaves on disk.

#include "spellcheck/CustomDictionary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/controls/LargeBlocks.h"
#include "core/shell/ShellOperations.h"
#include "core/wordlist/PlainWordFile.h"
#include "core/wordlist/WordList.h"
#include "host/LargePages.h"
#include "spellcheck/SpellCheckProfile.h"
#include "tests/support/Rows.h"
#include "tests/support/TestDevice.h"

namespace wordtools {
namespace {

using testing::RowsOfWords;
using testing::WordsOfRows;

using testing::Bytes;
using testing::TestDevice;

const std::string kDefaultPath = "\\Windows\\custom.dic";
// Ends right after the key's line, so a value line that a test appends belongs to this key.
const std::string kRegistryHeader =
    "Windows Registry Editor Version 5.00\r\n\r\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Spell Check]\r\n";

// Converts word by word and keeps order and duplicates, so tests can compare with plain string
// literals.
std::vector<std::string> Utf8(const WordList& words) {
    std::vector<std::string> out;
    for (const Text& word : words)
        out.push_back(ToUtf8(word));
    return out;
}

// Both the result and the path are checked, because a refused value still leaves the default path
// to work with. For example hex(1):5c,00,61,00 holds the UTF-16 units 005C and 0061, a backslash
// and an a with no zero after them, and must give \a without reading on past the four bytes.
TEST(LocateCustomDictionaryTest, TakesUserDictOnlyWhenItIsAUsablePath) {
    struct Case {
        const char* name;
        std::string registry;  // empty: no registry file at all
        bool located;
        Text path;
    } cases[] = {
        {"no registry", "", false, kDefaultCustomDictionaryPath},
        {"no key", "REGEDIT4\r\n", false, kDefaultCustomDictionaryPath},
        {"no value", kRegistryHeader + "\"Other\"=\"\\\\x.dic\"\r\n", false,
         kDefaultCustomDictionaryPath},
        {"storage card", kRegistryHeader + "\"User_Dict\"=\"\\\\Storage Card\\\\my.dic\"\r\n", true,
         u"\\Storage Card\\my.dic"},
        {"empty", kRegistryHeader + "\"User_Dict\"=\"\"\r\n", false, kDefaultCustomDictionaryPath},
        {"no terminating zero: read within its size",
         kRegistryHeader + "\"User_Dict\"=hex(1):5c,00,61,00\r\n", true, u"\\a"},
        {"binary holding a path: its type is not looked at",
         kRegistryHeader + "\"User_Dict\"=hex:5c,00,62,00,00,00\r\n", true, u"\\b"},
        {"a number that reads as no text", kRegistryHeader + "\"User_Dict\"=dword:00000000\r\n",
         false, kDefaultCustomDictionaryPath},
        {"outside the code page", kRegistryHeader + "\"User_Dict\"=hex(1):5c,00,1f,01,00,00\r\n",
         false, kDefaultCustomDictionaryPath},
        {"no leading backslash: from the root", kRegistryHeader + "\"User_Dict\"=\"my.dic\"\r\n",
         true, u"\\my.dic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each case, so no registry value is left over from the case before.
        TestDevice device({}, c.registry);
        CustomDictionary dictionary;
        EXPECT_EQ(LocateCustomDictionary(device.platform().registry, device.platform().codePage,
                                         dictionary),
                  c.located);
        EXPECT_EQ(ToUtf8(dictionary.path), ToUtf8(c.path));
    }
}

// The dictionary is never located here: it keeps the path it is created with, and the tests rely
// on that being kDefaultPath. Google Test builds a new fixture, and so a new empty device, for
// each test.
class CustomDictionaryTest : public ::testing::Test {
protected:
    LoadResult Load() {
        RowStore rows;
        const LoadResult result = LoadCustomDictionary(files(), codePage(), dictionary, rows);
        // Assigned whatever the outcome, so a load that fails also clears the words of an earlier
        // one. The tests that put in a stale word first depend on this.
        words = WordsOfRows(rows);
        return result;
    }
    // Hands the words over in the order given. Sorting is not done at this level, and the bytes on
    // disk follow the list.
    SaveResult Save(const WordList& list) {
        return SaveCustomDictionary(files(), codePage(), dictionary, RowsOfWords(list));
    }
    // The words as the word list reads them; the rows the dialog reads must hold the same.
    std::vector<std::string> LoadBytes(const std::string& bytes) {
        // Replaces the whole file, so one test can call this repeatedly with different bytes.
        device.WriteBytes(kDefaultPath, bytes);
        EXPECT_EQ(Load().outcome, LoadOutcome::found);
        RowStore rows;
        // The same file is read a second time into another row store; both loads must give equal
        // words.
        EXPECT_EQ(LoadCustomDictionary(files(), codePage(), dictionary, rows).outcome,
                  LoadOutcome::found);
        EXPECT_EQ(Utf8(Words(rows)), Utf8(words));
        return Utf8(words);
    }
    static WordList Words(const RowStore& rows) { return WordsOfRows(rows); }
    static RowStore Rows(const WordList& list) { return RowsOfWords(list); }
    std::string OnDisk() { return device.ReadBytes(kDefaultPath).value_or("<no file>"); }
    FileSystem& files() { return device.platform().files; }
    const CodePage& codePage() { return device.platform().codePage; }

    TestDevice device;
    CustomDictionary dictionary;
    WordList words;
};

TEST_F(CustomDictionaryTest, EveryTokenIsAWordAndTheSaveWritesOnePerLine) {
    // The words come in file order with the second apple kept. The last one has no separator after
    // it and ends with the file.
    EXPECT_EQ(LoadBytes("apple\r\nbanana pear\r\napple\r\nok\r\ncaf\xE9"),
              (std::vector<std::string>{"apple", "banana", "pear", "apple", "ok", "caf\u00E9"}));
    ASSERT_EQ(Save(words).outcome, SaveOutcome::written);
    // The save ends the last word with CR LF too, although the file that was read did not.
    EXPECT_EQ(OnDisk(), "apple\r\nbanana\r\npear\r\napple\r\nok\r\ncaf\xE9\r\n");
}

// The separators are the bytes 9 to 13, the blank (32) and zero. Runs of them give no empty words:
// a b 0 c 0 0 LF 0 is read as ab and c.
TEST_F(CustomDictionaryTest, TokensEndOnlyAtTheSixWhiteSpaceBytesAndZero) {
    const std::string longWord(100'000, 'w');
    // The expected word with control bytes is written as several literals because b and c are hex
    // digits: in one literal they would become part of the escape before them. In the case after
    // it, 0x85 turns into U+2026, as Windows-1252 has it.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> words;
    } cases[] = {
        {"empty", "", {}},
        {"every white-space byte",
         Bytes({'a', 9, 'b', 10, 'c', 11, 'd', 12, 'e', 13, 'f', 32, 'g'}),
         {"a", "b", "c", "d", "e", "f", "g"}},
        {"other control bytes are word bytes, 0x1A too",
         Bytes({'a', 0x08, 'b', 0x0E, 0x1A, 'c'}),
         {"a\x08"
          "b\x0E\x1A"
          "c"}},
        {"bytes above 0x7F are word bytes", Bytes({0xA0, 'x', 0x85}), {"\u00A0x\u2026"}},
        {"zero parts a token", Bytes({'a', 'b', 0, 'c', 0, 0, '\n', 0}), {"ab", "c"}},
        {"a 100 kB token", longWord + "\nx", {longWord, "x"}},
        {"CR alone separates", "a\rb", {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadBytes(c.bytes), c.words);
    }
}

TEST_F(CustomDictionaryTest, UnitsTheCodePageLacksAreSavedAsQuestionMarks) {
    // The length 3 is given because a literal taken without it would end at the zero.
    const WordList list{u"a\u4E2Db", Text(u"n\0l", 3), u"\u2026"};
    ASSERT_EQ(Save(list).outcome, SaveOutcome::written);
    // U+4E2D has no byte in the code page and becomes a question mark. So does the zero, which as
    // a byte would part n and l into two words on the next read. U+2026 does have a byte, 0x85.
    EXPECT_EQ(OnDisk(), "a?b\r\nn?l\r\n\x85\r\n");
    ASSERT_EQ(SaveCustomDictionary(files(), codePage(), dictionary, Rows(list)).outcome,
              SaveOutcome::written);
    EXPECT_EQ(OnDisk(), "a?b\r\nn?l\r\n\x85\r\n");
}

TEST_F(CustomDictionaryTest, ALargeFileReadInPartsGivesEveryTokenInOrder) {
    // Tokens parted by every kind of separator, runs of them and zeros, high bytes among the
    // letters: enough for several parts side by side.
    const char separators[] = {' ', '\t', '\n', '\v', '\f', '\r', '\0'};
    std::string bytes;
    for (int i = 0; i < 200'000; ++i) {
        // The number, the high byte, the separator and the run length repeat at different
        // intervals (5000, 11, 7 and 3), so they meet in many combinations. For i = 11 this gives
        // w11 with E9, followed by three form feeds.
        bytes += "w" + std::to_string(i % 5000) + (i % 11 == 0 ? "\xE9" : "");
        bytes.append(1 + i % 3, separators[i % 7]);
    }
    const std::vector<std::string> read = LoadBytes(bytes);
    EXPECT_EQ(read.size(), 200'000u);
    // A word in a known place shows that the order held and that the high byte was converted: 11
    // is divisible by 11, so this token carries the E9.
    EXPECT_EQ(read[11], "w11\u00E9");
    ASSERT_EQ(SaveCustomDictionary(files(), codePage(), dictionary, Rows(words)).outcome,
              SaveOutcome::written);
    // Built with one conversion for each word, to be compared with what the save wrote for the
    // list as a whole.
    std::string expected;  // every token on a line of its own, in the code page
    for (const Text& word : words)
        expected += codePage().ToAnsi(word) + "\r\n";
    EXPECT_EQ(OnDisk(), expected);
}

// A large file's bytes go back to the system window by window as they are read (9 MB: several
// windows at any number of cores): the words are those of the file read whole, also with a
// word longer than a window and with megabytes of separators where no part can be cut.
TEST_F(CustomDictionaryTest, ALargeFileGivenBackAsItIsReadGivesTheWordsOfAWholeRead) {
    UseLargePagesForLargeBlocks();
    // A fixed seed: the generator's sequence is set by the C++ standard, so the random numbers are
    // the same on each run.
    std::mt19937 random(23);
    const char separators[] = {' ', '\t', '\n', '\v', '\f', '\r', '\0'};
    // Makes at least the asked number of bytes and stops after a complete separator run, so the
    // text ends in a separator. Inside this test the name hides the fixture's words.
    const auto words = [&](std::size_t size) {
        std::string bytes;
        while (bytes.size() < size) {
            // One to 15 word bytes from 0x21 to 0xFF: the remainder is at most 0xDE, and 0x21 +
            // 0xDE is 0xFF. The separators lie below 0x21, so none can turn up inside a word.
            for (unsigned n = 1 + random() % 15; n > 0; --n)
                bytes += static_cast<char>(0x21 + random() % (0x100 - 0x21));
            bytes.append(1 + random() % 3, separators[random() % 7]);
        }
        return bytes;
    };
    // The long word is a little more than 3,000,000 bytes, since the text after it starts with
    // word bytes that join on. In the last case the word end closes the file with no separator
    // behind it.
    const struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"short words, every separator", words(9'000'000)},
        {"a word longer than a window",
         words(3'000'000) + std::string(3'000'000, 'L') + words(3'000'000)},
        {"megabytes of separators",
         words(3'000'000) + std::string(3'000'000, '\0') + words(3'000'000) + "end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowStore whole;
        // The reference: the bytes are parsed straight from one block in memory, with no file
        // involved.
        ParsePlainWordFile(std::string_view(c.bytes), codePage(), whole);
        // EXPECT and not ASSERT, so that a difference still lets the loop finish and the two
        // resets below run.
        EXPECT_EQ(LoadBytes(c.bytes), Utf8(Words(whole)));
    }
    // These settings belong to no object of this test and would stay in force for later tests in
    // the same process, so both are cleared.
    SetLargeBlockAdvice(nullptr);
    SetSpentBlockRelease(nullptr);
}

TEST_F(CustomDictionaryTest, MissingAndUnreadableFilesAreToldApart) {
    words = {u"stale"};
    EXPECT_EQ(Load().outcome, LoadOutcome::notFound);
    EXPECT_TRUE(words.empty());

    // A folder at the file's path: something is there but cannot be read as a file, which must not
    // pass for a missing dictionary.
    std::filesystem::create_directory(device.HostPath(kDefaultPath));
    words = {u"stale"};
    const LoadResult result = Load();
    EXPECT_EQ(result.outcome, LoadOutcome::unreadable);
    EXPECT_FALSE(result.status.message().empty());
    EXPECT_TRUE(words.empty());
}

// An empty list is saved by removing the file, not by writing one of zero bytes. With no file
// there, the second save also reports deleted, as the wanted state is already reached.
TEST_F(CustomDictionaryTest, EmptyListDeletesTheFileAndAFileThatStaysIsAFailedSave) {
    device.WriteBytes(kDefaultPath, "apple\r\n");
    EXPECT_EQ(Save({}).outcome, SaveOutcome::deleted);
    EXPECT_FALSE(device.Exists(kDefaultPath));
    EXPECT_EQ(Load().outcome, LoadOutcome::notFound);
    EXPECT_EQ(Save({}).outcome, SaveOutcome::deleted);

    // A folder in the file's place is not removed by the save, so the result must be a failure
    // with a reason.
    std::filesystem::create_directory(device.HostPath(kDefaultPath));
    const SaveResult stays = Save({});
    EXPECT_EQ(stays.outcome, SaveOutcome::failed);
    EXPECT_FALSE(stays.status.message().empty());
}

TEST_F(CustomDictionaryTest, FailedWriteKeepsTheOldFileWhole) {
    device.WriteBytes(kDefaultPath, "old\r\n");
    // Mode 0444 takes the write permission away while the file can still be read for the check
    // below.
    ASSERT_EQ(::chmod(device.HostPath(kDefaultPath).c_str(), 0444), 0);
    const SaveResult result = Save({u"new", u"words"});
    EXPECT_EQ(result.outcome, SaveOutcome::failed);
    EXPECT_FALSE(result.status.message().empty());
    // The old bytes must all be there: a save that emptied the file before finding out it could
    // not write would fail here.
    EXPECT_EQ(OnDisk(), "old\r\n");
    ::chmod(device.HostPath(kDefaultPath).c_str(), 0644);
}

TEST(CustomDictionaryLocationTest, TheRegistryPathIsReadAndWrittenAndTheDefaultLeftAlone) {
    TestDevice device({}, kRegistryHeader + "\"User_Dict\"=\"\\\\Storage Card\\\\my.dic\"\r\n");
    Platform& platform = device.platform();
    device.WriteBytes("\\Storage Card\\my.dic", "card\r\n");
    device.WriteBytes(kDefaultPath, "default\r\n");

    CustomDictionary dictionary;
    ASSERT_TRUE(LocateCustomDictionary(platform.registry, platform.codePage, dictionary));
    RowStore rows;
    ASSERT_EQ(LoadCustomDictionary(platform.files, platform.codePage, dictionary, rows).outcome,
              LoadOutcome::found);
    EXPECT_EQ(Utf8(WordsOfRows(rows)), std::vector<std::string>{"card"});
    // Appended behind the loaded row, so the saved file shows the old word and the new one in row
    // order.
    rows.AppendRow(u"more");
    ASSERT_EQ(SaveCustomDictionary(platform.files, platform.codePage, dictionary, rows).outcome,
              SaveOutcome::written);
    EXPECT_EQ(device.ReadBytes("\\Storage Card\\my.dic"), "card\r\nmore\r\n");
    // The default file exists beside the named one to show that it is neither read nor
    // overwritten.
    EXPECT_EQ(device.ReadBytes(kDefaultPath), "default\r\n");
}

TEST(SpellCheckProfileTest, AboutTextHasTheEditorsThreeLines) {
    // Three lines parted by CR LF, with no line end after the last.
    EXPECT_EQ(SpellCheckAboutText(),
              Text(u"Version 0.4.2.2\r\n") + kCreditLine + u"\r\n" + kWebAddressLine);
}

}  // namespace
}  // namespace wordtools
