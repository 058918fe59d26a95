// Keyweave's device file on a real device folder with a real registry file: the install search,
// both layouts' read rules on well-formed and malformed files, and the bytes a save leaves on
// disk.

#include "touchpal/TouchPalDictionary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/controls/ListBox.h"
#include "core/shell/ShellOperations.h"
#include "core/wordlist/WordList.h"
#include "tests/support/Rows.h"
#include "tests/support/TestDevice.h"
#include "touchpal/TouchPalProfile.h"

namespace wordtools {
namespace {

using testing::RowsOfWords;
using testing::WordsOfRows;

using testing::Bytes;
using testing::TestDevice;
using testing::Utf16Le;

// Drives the install search, the load and the save of both dictionary layouts on temporary
// devices, and compares the rows read and the bytes left behind. The fixture builds a device whose
// registry names one layout and lets IsTouchPalInstalled fill the shared dictionary object; its
// Load and Save then pass that same object on, so the mark flag set by a load decides how the next
// save begins. Load leaves its rows in words, which a test compares or hands back to Save. The
// search test makes a new device for each case, while the reading tables overwrite one file again
// and again.
const std::string kBom = Bytes({0xFF, 0xFE});
// Ends in a blank line, so key sections can be appended to it directly.
const std::string kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";
const std::string kUnicodeKey =
    "[HKEY_LOCAL_MACHINE\\Software\\Apps\\CooTek Cooperation TouchPal]\r\n";
const std::string kPlainKey = "[HKEY_LOCAL_MACHINE\\Software\\Apps\\CooTek TouchPal]\r\n";
const std::string kUnicodeFile = "\\Program Files\\TouchPal\\Surfaces\\english\\user_dic.txt";
const std::string kPlainFile = "\\Program Files\\TouchPal\\engdict_usr.txt";

// The value goes in as raw registry-file syntax, so callers bring their own quotes, doubled
// backslashes or hex and dword prefix. The argument "\\TP" with its quotes stands for the path
// \TP.
std::string InstallDir(const std::string& value) {
    return "\"InstallDir\"=" + value + "\r\n";
}
const std::string kProgramFolder = InstallDir("\"\\\\Program Files\\\\TouchPal\"");

std::vector<std::string> Utf8(const WordList& words) {
    std::vector<std::string> out;
    for (const Text& word : words)
        out.push_back(ToUtf8(word));
    return out;
}

TEST(TouchPalInstallSearchTest, TriesTheTwoEntriesInOrderAndTakesTheFirstUsable) {
    using Kind = TouchPalFileKind;
    // The hex values are UTF-16LE units. 5c,00,54,00 is \T with no zero after it, and the expected
    // path goes straight on with \Surfaces, so nothing past the value's size may be read. 1f,01 is
    // the single unit U+011F, which the code page lacks, so the search moves on to the second
    // entry. A location of nullopt means that neither entry serves.
    struct Case {
        const char* name;
        std::string registry;
        std::optional<TouchPalLocation> location;
    } cases[] = {
        {"both entries: the first",
         kUnicodeKey + kProgramFolder + kPlainKey + InstallDir("\"\\\\Other\""),
         TouchPalLocation{FromUtf8(kUnicodeFile), Kind::unicodeWeighted}},
        {"only the second", kPlainKey + kProgramFolder,
         TouchPalLocation{FromUtf8(kPlainFile), Kind::plainWords}},
        {"first empty", kUnicodeKey + InstallDir("\"\"") + kPlainKey + kProgramFolder,
         TouchPalLocation{FromUtf8(kPlainFile), Kind::plainWords}},
        {"first without InstallDir",
         kUnicodeKey + "\"Other\"=\"\\\\x\"\r\n" + kPlainKey + kProgramFolder,
         TouchPalLocation{FromUtf8(kPlainFile), Kind::plainWords}},
        {"first without terminating zero: read within its size",
         kUnicodeKey + InstallDir("hex(1):5c,00,54,00") + kPlainKey + kProgramFolder,
         TouchPalLocation{u"\\T\\Surfaces\\english\\user_dic.txt", Kind::unicodeWeighted}},
        {"first binary holding a path: its type is not looked at",
         kUnicodeKey + InstallDir("hex:5c,00,54,00,50,00,00,00") + kPlainKey + kProgramFolder,
         TouchPalLocation{u"\\TP\\Surfaces\\english\\user_dic.txt", Kind::unicodeWeighted}},
        {"first a number that reads as no text",
         kUnicodeKey + InstallDir("dword:00000000") + kPlainKey + kProgramFolder,
         TouchPalLocation{FromUtf8(kPlainFile), Kind::plainWords}},
        {"first outside the code page",
         kUnicodeKey + InstallDir("hex(1):5c,00,1f,01,00,00") + kPlainKey + kProgramFolder,
         TouchPalLocation{FromUtf8(kPlainFile), Kind::plainWords}},
        {"trailing backslash doubles", kPlainKey + InstallDir("\"\\\\TP\\\\\""),
         TouchPalLocation{u"\\TP\\\\engdict_usr.txt", Kind::plainWords}},
        {"no leading backslash: from the root", kPlainKey + InstallDir("\"TP\""),
         TouchPalLocation{u"\\TP\\engdict_usr.txt", Kind::plainWords}},
        {"neither usable",
         kUnicodeKey + InstallDir("\"\"") + kPlainKey + InstallDir("dword:00000000"), std::nullopt},
        {"no entry", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each case, because the registry text is fixed when the device is made.
        TestDevice device({}, kHeader + c.registry);
        // Files play no part: the second entry's file existing does not make it win.
        device.WriteBytes(kPlainFile, "apple\r\n");
        Platform& platform = device.platform();
        EXPECT_EQ(FindTouchPalLocation(platform.registry, platform.codePage), c.location);
        TouchPalDictionary dictionary;
        // Both functions must agree on every case. The location is compared only when one is
        // expected, so nothing is promised here about what the dictionary holds after a failed
        // search.
        EXPECT_EQ(IsTouchPalInstalled(platform.registry, platform.codePage, dictionary),
                  c.location.has_value());
        if (c.location) {
            EXPECT_EQ(dictionary.location, *c.location);
        }
    }
}

class TouchPalDictionaryTest : public ::testing::Test {
protected:
    // The kind picks the registry key and the file path together. They have to match: file is not
    // taken from dictionary.location, so a mismatch would have the tests write one file while the
    // code reads another.
    explicit TouchPalDictionaryTest(TouchPalFileKind kind = TouchPalFileKind::unicodeWeighted)
        : device({}, kHeader +
                         (kind == TouchPalFileKind::unicodeWeighted ? kUnicodeKey : kPlainKey) +
                         kProgramFolder),
          file(kind == TouchPalFileKind::unicodeWeighted ? kUnicodeFile : kPlainFile) {
        // A fatal assertion cannot be used in a constructor, as it returns from the function; this
        // records the failure and the test body still runs.
        if (!IsTouchPalInstalled(device.platform().registry, codePage(), dictionary))
            ADD_FAILURE() << "not installed";
    }
    // The rows start empty on each call and replace words whatever the outcome, so words left over
    // from before cannot pass for loaded ones.
    LoadResult Load(RowOrder order = RowOrder::file) {
        RowStore rows;
        const LoadResult result =
            LoadTouchPalDictionary(files(), codePage(), dictionary, rows, order);
        words = WordsOfRows(rows);
        return result;
    }
    // The list carries only words. The path and the choice of byte order mark come from
    // dictionary, so a test that cares about the mark must load or set the flag first.
    SaveResult Save(const WordList& list) {
        return SaveTouchPalDictionary(files(), codePage(), dictionary, RowsOfWords(list));
    }
    // Loads bytes from the dictionary file; they must be found.
    std::vector<std::string> LoadBytes(const std::string& bytes) {
        device.WriteBytes(file, bytes);
        // Not a fatal assertion, which would need a void function. A file of no bytes counts as
        // found too, as the "empty" cases below rely on.
        EXPECT_EQ(Load().outcome, LoadOutcome::found);
        return Utf8(words);
    }
    std::string OnDisk() { return device.ReadBytes(file).value_or("<no file>"); }
    FileSystem& files() { return device.platform().files; }
    const CodePage& codePage() { return device.platform().codePage; }

    // The references that files() and codePage() return point into this device and are good only
    // while it lives.
    TestDevice device;
    std::string file;
    TouchPalDictionary dictionary;
    WordList words;
};

class TouchPalPlainWordsTest : public TouchPalDictionaryTest {
protected:
    TouchPalPlainWordsTest() : TouchPalDictionaryTest(TouchPalFileKind::plainWords) {}
};

TEST_F(TouchPalDictionaryTest, WeightsAreDroppedAndEveryLineIsSavedWithWeightFour) {
    EXPECT_EQ(LoadBytes(kBom + Utf16Le(u"hello 12\nworld 3\n")),
              (std::vector<std::string>{"hello", "world"}));
    EXPECT_TRUE(dictionary.hadByteOrderMark);
    ASSERT_EQ(Save(words).outcome, SaveOutcome::written);
    // The 12 and the 3 are gone after loading, so both lines get the fixed 4. The mark is back
    // because the flag was set by the load, not because words holds it.
    EXPECT_EQ(OnDisk(), kBom + Utf16Le(u"hello 4\nworld 4\n"));
}

TEST_F(TouchPalDictionaryTest, FileWithoutTheMarkIsSavedWithoutIt) {
    LoadBytes(Utf16Le(u"hello 12\n"));
    EXPECT_FALSE(dictionary.hadByteOrderMark);
    ASSERT_EQ(Save(words).outcome, SaveOutcome::written);
    // Spelled out byte by byte, which pins the low byte first without leaning on Utf16Le for the
    // expected value as well.
    EXPECT_EQ(OnDisk(), Bytes({'h', 0, 'e', 0, 'l', 0, 'l', 0, 'o', 0, ' ', 0, '4', 0, '\n', 0}));
}

TEST_F(TouchPalDictionaryTest, LinesReadByTheirRulesWithinTheFileBytes) {
    // A line is cut at its last space and the part before it is the word. "new york 7" leaves "new
    // york" and "ab 1 2" leaves "ab 1"; both still hold a space and are dropped. " 5" leaves
    // nothing. U+007F is the highest unit kept, and "ab 2" falls away as a repeat of "ab" while
    // "AB" stays.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> words;
    } cases[] = {
        {"empty", "", {}},
        {"one byte", Bytes({0xFF}), {}},
        {"mark only", kBom, {}},
        {"CR LF after a weight", Utf16Le(u"hello 12\r\nworld 3\r\n"), {"hello", "world"}},
        {"CR LF after a weightless word", Utf16Le(u"hello\r\nworld\r\n"), {"hello", "world"}},
        {"last line without LF", Utf16Le(u"ab 1\ncd 2"), {"ab", "cd"}},
        {"odd length: last byte ignored", Utf16Le(u"ab 1\ncd") + "\x01", {"ab", "cd"}},
        {"begins with LF", Utf16Le(u"\n\nab 1\n"), {"ab"}},
        {"one character is enough", Utf16Le(u"x 5\n"), {"x"}},
        {"cut at the last space", Utf16Le(u"new york 7\nab 1 2\n"), {}},
        {"space at position 0", Utf16Le(u" 5\n"), {}},
        {"above U+007F", Utf16Le(u"na\u00EFve 2\nok\u007F 1\n"), {"ok\u007F"}},
        {"repeats, case significant", Utf16Le(u"ab 1\nab 2\nAB 3\n"), {"ab", "AB"}},
        {"zero unit ends the text",
         Utf16Le(u"ab 1\n") + Bytes({0, 0}) + Utf16Le(u"cd 1\n"),
         {"ab"}},
        {"a line a zero unit cuts short is a fragment",
         Utf16Le(u"ab 1\ncd") + Bytes({0, 0}) + Utf16Le(u" 1\n"),
         {"ab"}},
    };
    // The end of the file and a zero unit differ: "cd 2" without a line feed is a whole last line
    // and gives "cd", but "cd" cut off by a zero unit is dropped, along with everything after the
    // zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadBytes(c.bytes), c.words);
    }
}

TEST_F(TouchPalDictionaryTest, MissingFileStartsEmptyAndTheFirstSaveHasNoMark) {
    // Both are set to wrong values first, so the checks below show that the load resets the flag
    // and adds no rows.
    dictionary.hadByteOrderMark = true;
    words = {u"stale"};
    EXPECT_EQ(Load().outcome, LoadOutcome::notFound);
    EXPECT_TRUE(words.empty());
    EXPECT_FALSE(dictionary.hadByteOrderMark);
    // The search does not ask for the folder; a save into a folder that is not there fails
    // and says why.
    const SaveResult noFolder = Save({u"ab"});
    EXPECT_EQ(noFolder.outcome, SaveOutcome::failed);
    EXPECT_FALSE(noFolder.status.message().empty());

    // Makes only the folder that holds the file, not the file itself; that alone turns the same
    // save from failed to written.
    std::filesystem::create_directories(device.HostPath(file).parent_path());
    ASSERT_EQ(Save({u"ab"}).outcome, SaveOutcome::written);
    EXPECT_EQ(OnDisk(), Utf16Le(u"ab 4\n"));
}

TEST_F(TouchPalDictionaryTest, UnreadableFileIsReportedAndReadsNothing) {
    // A folder stands where the file should be, so the path exists but cannot be read as a file.
    // That must give unreadable, not notFound, which would look like a fresh start with no words.
    std::filesystem::create_directories(device.HostPath(file));
    words = {u"stale"};
    const LoadResult result = Load();
    EXPECT_EQ(result.outcome, LoadOutcome::unreadable);
    EXPECT_FALSE(result.status.message().empty());
    EXPECT_TRUE(words.empty());
}

TEST_F(TouchPalDictionaryTest, EmptyListDeletesTheFileAndAFileThatStaysIsAFailedSave) {
    device.WriteBytes(file, Utf16Le(u"ab 4\n"));
    EXPECT_EQ(Save({}).outcome, SaveOutcome::deleted);
    EXPECT_FALSE(device.Exists(file));
    // Deleting a file that is already gone still counts as deleted, since the wanted state is
    // reached.
    EXPECT_EQ(Save({}).outcome, SaveOutcome::deleted);

    // A folder at the file's path cannot be removed as a file, so the result must be failed even
    // though there were no words to write.
    std::filesystem::create_directories(device.HostPath(file));
    const SaveResult stays = Save({});
    EXPECT_EQ(stays.outcome, SaveOutcome::failed);
    EXPECT_FALSE(stays.status.message().empty());
}

TEST_F(TouchPalDictionaryTest, FailedWriteKeepsTheOldFileWhole) {
    const std::string old = kBom + Utf16Le(u"old 9\n");
    device.WriteBytes(file, old);
    // Mode 0444 still lets OnDisk read the file afterwards. The comparison with old then shows
    // that the refused save has not emptied or shortened it.
    ASSERT_EQ(::chmod(device.HostPath(file).c_str(), 0444), 0);
    const SaveResult result = Save({u"new", u"words"});
    EXPECT_EQ(result.outcome, SaveOutcome::failed);
    EXPECT_FALSE(result.status.message().empty());
    EXPECT_EQ(OnDisk(), old);
    ::chmod(device.HostPath(file).c_str(), 0644);
}

TEST_F(TouchPalPlainWordsTest, EveryRunIsAWordRepeatsIncludedAndSavedOnePerLine) {
    EXPECT_EQ(LoadBytes("apple banana\r\napple\r\n"),
              (std::vector<std::string>{"apple", "banana", "apple"}));
    // The plain layout has no byte order mark, so a load leaves the flag false.
    EXPECT_FALSE(dictionary.hadByteOrderMark);
    ASSERT_EQ(Save(words).outcome, SaveOutcome::written);
    EXPECT_EQ(OnDisk(), "apple\r\nbanana\r\napple\r\n");
}

// The list's load gives the rows the list shows after a load in file order, in either layout:
// the UTF-16 one without its repeats, the plain one with them.
TEST(TouchPalListOrderTest, TheListsLoadGivesTheRowsTheListSortsInBothLayouts) {
    // The kind is chosen at run time here, which TEST_F does not allow as it default-constructs
    // its fixture. TestBody is pure virtual in the base, so an empty override is needed to make
    // objects by hand; the work is done in Check.
    class Layout : public TouchPalDictionaryTest {
    public:
        explicit Layout(TouchPalFileKind kind) : TouchPalDictionaryTest(kind) {}
        void TestBody() override {}
        void Check(const std::string& bytes, const std::vector<std::string>& expected) {
            device.WriteBytes(file, bytes);
            RowStore rows;
            ASSERT_EQ(LoadTouchPalDictionary(files(), codePage(), dictionary, rows).outcome,
                      LoadOutcome::found);
            // Kept aside because the second load sets the flag anew, and it must come to the same
            // value.
            const bool mark = dictionary.hadByteOrderMark;
            ListBox list(1);
            list.ReplaceAll(std::move(rows));
            const std::vector<std::string> shown = Utf8(WordsOfRows(list.rows()));
            // Reads the unchanged file again, this time asking for list order. The result must
            // equal what the list box made of the file-order rows, or rows loaded in list order
            // would differ from those the list shows.
            ASSERT_EQ(Load(RowOrder::list).outcome, LoadOutcome::found);
            EXPECT_EQ(Utf8(words), shown);
            EXPECT_EQ(Utf8(words), expected);
            EXPECT_EQ(dictionary.hadByteOrderMark, mark);
        }
    };
    // Letter case does not count in the order, and equal words keep their file order: ab, AB, Ab,
    // then Zed, zed. The second "ab" and the last "AB" are repeats and drop out.
    Layout(TouchPalFileKind::unicodeWeighted)
        .Check(kBom + Utf16Le(u"Zed 3\nab 1\nAB 2\nab 5\nzed\n\nAb 1\nAB\n"),
               {"ab", "AB", "Ab", "Zed", "zed"});
    // The same order, but the second "ab" stays, between AB and Ab as in the file.
    Layout(TouchPalFileKind::plainWords)
        .Check("Zed ab AB ab zed Ab\r\n", {"ab", "AB", "ab", "Ab", "Zed", "zed"});
}

TEST_F(TouchPalPlainWordsTest, RunsEndOnlyAtTheSixWhiteSpaceBytesAndZero) {
    const std::string longWord(100'000, 'w');
    // The expected "a\x08" is a literal of its own because a following b would be taken as one
    // more hex digit of the escape. Zeros and spaces in a row give no empty words, and 0xA0, a
    // no-break space, is a word byte here.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> words;
    } cases[] = {
        {"every white-space byte",
         Bytes({'a', 9, 'b', 10, 'c', 11, 'd', 12, 'e', 13, 'f', 32, 'g'}),
         {"a", "b", "c", "d", "e", "f", "g"}},
        {"other control bytes are word bytes, 0x1A too",
         Bytes({'a', 0x08, 'b', 0x0E, 0x1A, 0x1F}),
         {"a\x08"
          "b\x0E\x1A\x1F"}},
        {"high bytes through the code page",
         Bytes({'c', 'a', 'f', 0xE9, ' ', 0xA0, 0xFF, 0xFE}),
         {"caf\u00E9", "\u00A0\u00FF\u00FE"}},
        {"zero parts a run", Bytes({'a', 'b', 0, 'c', 0, 0, ' ', 0}), {"ab", "c"}},
        {"a 100 kB word", "\r\n" + longWord + "\r\nx", {longWord, "x"}},
        {"one short word", "x", {"x"}},
        {"white space only", " \t\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadBytes(c.bytes), c.words);
    }
}

TEST_F(TouchPalPlainWordsTest, HighBytesAreSavedAsTheyWereRead) {
    LoadBytes(Bytes({'c', 'a', 'f', 0xE9, '\r', '\n', 0x80, 0x9F}));
    ASSERT_EQ(Save(words).outcome, SaveOutcome::written);
    // Differs from the bytes read only by the CR LF after the last word, which the input lacked.
    EXPECT_EQ(OnDisk(), Bytes({'c', 'a', 'f', 0xE9, '\r', '\n', 0x80, 0x9F, '\r', '\n'}));
    // Units the code page lacks, and U+0000, are written as '?'.
    ASSERT_EQ(Save({u"a\u4E2Db", Text(u"n\0l", 3)}).outcome, SaveOutcome::written);
    // With '?' in place of U+0000, "n?l" stays one word on the next load; a zero byte would part
    // it into "n" and "l".
    EXPECT_EQ(OnDisk(), "a?b\r\nn?l\r\n");
}

TEST_F(TouchPalPlainWordsTest, EmptyListDeletesTheFile) {
    device.WriteBytes(file, "apple\r\n");
    EXPECT_EQ(Save({}).outcome, SaveOutcome::deleted);
    EXPECT_FALSE(device.Exists(file));
}

TEST(TouchPalProfileTest, AboutTextEndsWithTheTouchPalParagraph) {
    // The credit and address lines come from the profile's constants, so what is pinned here is
    // their order, the version line and the blank line before the TouchPal heading.
    EXPECT_EQ(TouchPalAboutText(), Text(u"Version 0.3.0.1\r\n") + kCreditLine + u"\r\n" +
                                       kWebAddressLine + u"\r\n\r\nCooTek TouchPal:\r\n" +
                                       kTouchPalWebAddressLine);
}

}  // namespace
}  // namespace wordtools
