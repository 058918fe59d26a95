// Padlore's device file on a real device folder: the install marker, the dictionary's read
// rules on well-formed and malformed files, and the bytes a save leaves on disk.

#include "phonepad/PhonePadDictionary.h"

#include "core/wordlist/WordList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/shell/ShellOperations.h"
#include "phonepad/PhonePadProfile.h"
#include "tests/support/Rows.h"
#include "tests/support/TestDevice.h"

namespace wordtools {
namespace {

using testing::RowsOfWords;
using testing::WordsOfRows;

using testing::Bytes;
using testing::TestDevice;
using testing::Utf16Le;

const std::string kDictionaryPath = "\\Windows\\IntelliPad.udb";
// The UTF-16 little-endian byte order mark. Tests put it in front of the text themselves, so a
// file with the mark and one without differ by these two bytes alone.
const std::string kBom = Bytes({0xFF, 0xFE});

// The words as UTF-8, so that a failure prints readable words.
std::vector<std::string> Utf8(const WordList& words) {
    std::vector<std::string> out;
    for (const Text& word : words)
        out.push_back(ToUtf8(word));
    return out;
}

// Load and Save share the dictionary member: a load records in it whether the file had the mark,
// and a later save writes the mark or leaves it out accordingly. Tests therefore load before they
// save when the mark matters, and look at words and OnDisk() for the result.
class PhonePadDictionaryTest : public ::testing::Test {
protected:
    // Reads into a fresh row store and then replaces words whatever the outcome, so after a failed
    // load words holds what that load produced and nothing from before it.
    LoadResult Load(RowOrder order = RowOrder::file) {
        RowStore rows;
        const LoadResult result = LoadPhonePadDictionary(files(), dictionary, rows, order);
        words = WordsOfRows(rows);
        return result;
    }
    // Saves the list it is given, not the words member, so a test can save an order or a content
    // that differs from what was loaded.
    SaveResult Save(const WordList& list) {
        return SavePhonePadDictionary(files(), dictionary, RowsOfWords(list));
    }
    // The placeholder for a missing file can't equal UTF-16 text, so a comparison fails with a
    // readable reason, and a missing file isn't mistaken for an empty one.
    std::string OnDisk() { return device.ReadBytes(kDictionaryPath).value_or("<no file>"); }
    FileSystem& files() { return device.platform().files; }

    TestDevice device;
    PhonePadDictionary dictionary;
    WordList words;
};

TEST_F(PhonePadDictionaryTest, InstalledIffTheMarkerExists) {
    EXPECT_FALSE(IsPhonePadInstalled(files()));
    std::filesystem::create_directory(device.HostPath("\\Windows\\IntelliPad.dll"));
    EXPECT_TRUE(IsPhonePadInstalled(files()));  // a folder counts, as on the device
    // The folder has to go first, or it would still satisfy the check below and the file in other
    // letter case would prove nothing.
    std::filesystem::remove(device.HostPath("\\Windows\\IntelliPad.dll"));
    device.WriteBytes("\\WINDOWS\\intellipad.DLL", "");
    EXPECT_TRUE(IsPhonePadInstalled(files()));
}

TEST_F(PhonePadDictionaryTest, KeepsWordsOfTheRuleOnceAndSavesThemWithTheMark) {
    device.WriteBytes(
        kDictionaryPath,
        kBom + Utf16Le(u"hello\r\na\r\ncaf\u00E9\r\ntwo words\r\nhello\r\nHello\r\n"));
    ASSERT_EQ(Load().outcome, LoadOutcome::found);
    // a is too short, "two words" holds a space, the second hello is a repeat; Hello is not.
    EXPECT_EQ(Utf8(words), (std::vector<std::string>{"hello", "caf\u00E9", "Hello"}));
    EXPECT_TRUE(dictionary.hadByteOrderMark);
    // The list's load: the same words in the list's order, the first hello before Hello.
    ASSERT_EQ(Load(RowOrder::list).outcome, LoadOutcome::found);
    EXPECT_EQ(Utf8(words), (std::vector<std::string>{"caf\u00E9", "hello", "Hello"}));
    EXPECT_TRUE(dictionary.hadByteOrderMark);

    // Neither the file's order nor the list's: the bytes below follow the order handed to the
    // save, so saving doesn't sort. The mark comes from the flag the last load set.
    ASSERT_EQ(Save({u"caf\u00E9", u"Hello", u"hello"}).outcome, SaveOutcome::written);
    EXPECT_EQ(OnDisk(), kBom + Utf16Le(u"caf\u00E9\r\nHello\r\nhello\r\n"));
}

TEST_F(PhonePadDictionaryTest, FileWithoutTheMarkIsSavedWithoutIt) {
    device.WriteBytes(kDictionaryPath, Utf16Le(u"hello\r\n"));
    ASSERT_EQ(Load().outcome, LoadOutcome::found);
    EXPECT_FALSE(dictionary.hadByteOrderMark);
    ASSERT_EQ(Save(words).outcome, SaveOutcome::written);
    // Spelled out byte by byte, low byte first, so this check of the encoding doesn't lean on the
    // Utf16Le helper.
    EXPECT_EQ(OnDisk(), Bytes({'h', 0, 'e', 0, 'l', 0, 'l', 0, 'o', 0, '\r', 0, '\n', 0}));
}

TEST_F(PhonePadDictionaryTest, MalformedFilesReadWithinTheirBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> words;
        bool mark;
    } cases[] = {
        {"empty", "", {}, false},
        {"one byte", Bytes({0xFF}), {}, false},
        {"mark only", kBom, {}, true},
        {"odd length: last byte ignored", Utf16Le(u"ab\r\ncd") + "x", {"ab", "cd"}, false},
        {"last entry without CR LF", kBom + Utf16Le(u"ab\r\ncd"), {"ab", "cd"}, true},
        {"begins with CR LF", Utf16Le(u"\r\n\r\nab\r\n"), {"ab"}, false},
        {"LF alone ends an entry", Utf16Le(u"ab\ncd\n"), {"ab", "cd"}, false},
        {"zero unit ends the text",
         Utf16Le(u"ab\r\n") + Bytes({0, 0}) + Utf16Le(u"cd\r\n"),
         {"ab"},
         false},
        {"a line a zero unit cuts short is a fragment",
         Utf16Le(u"hello\r\nwor") + Bytes({0, 0}) + Utf16Le(u"ld\r\n"),
         {"hello"},
         false},
        {"a last line followed by zeros only",
         Utf16Le(u"hello\r\nwor") + Bytes({0, 0, 0, 0}),
         {"hello", "wor"},
         false},
        {"trailing space", Utf16Le(u"ab \r\n"), {}, false},
        {"CR inside an entry", Utf16Le(u"a\rb\r\n"), {}, false},
        {"range ends", Utf16Le(u"!\u00FF\r\n\u0020a\r\na\u0100\r\n"), {"!\u00FF"}, false},
        {"big-endian mark is no mark", Bytes({0xFE, 0xFF}) + Utf16Le(u"ab"), {}, false},
    };
    // The cases run on one fixture, so they also show that the flag is set afresh by a load: "mark
    // only" leaves it true and the next case expects false.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.WriteBytes(kDictionaryPath, c.bytes);
        ASSERT_EQ(Load().outcome, LoadOutcome::found);
        EXPECT_EQ(Utf8(words), c.words);
        EXPECT_EQ(dictionary.hadByteOrderMark, c.mark);
    }
}

TEST_F(PhonePadDictionaryTest, MissingFileStartsEmptyAndTheFirstSaveHasNoMark) {
    // Set against the expected result, so the false below can come only from the load. The save
    // that follows then writes no mark because of it.
    dictionary.hadByteOrderMark = true;
    words = {u"stale"};
    const LoadResult result = Load();
    EXPECT_EQ(result.outcome, LoadOutcome::notFound);
    EXPECT_TRUE(words.empty());
    EXPECT_FALSE(dictionary.hadByteOrderMark);

    ASSERT_EQ(Save({u"ab"}).outcome, SaveOutcome::written);
    EXPECT_EQ(OnDisk(), Utf16Le(u"ab\r\n"));
}

TEST_F(PhonePadDictionaryTest, UnreadableFileIsReportedAndReadsNothing) {
    // A folder under the dictionary's name: something is there but can't be read as a file, which
    // has to be told apart from a missing file.
    std::filesystem::create_directory(device.HostPath(kDictionaryPath));
    words = {u"stale"};
    const LoadResult result = Load();
    EXPECT_EQ(result.outcome, LoadOutcome::unreadable);
    EXPECT_FALSE(result.status.message().empty());
    EXPECT_TRUE(words.empty());
}

// An empty list is saved as no file rather than as an empty one, and success means that nothing is
// left at the path, whether or not a file was there before.
TEST_F(PhonePadDictionaryTest, EmptyListDeletesTheFileAndAFileThatStaysIsAFailedSave) {
    device.WriteBytes(kDictionaryPath, Utf16Le(u"ab\r\n"));
    EXPECT_EQ(Save({}).outcome, SaveOutcome::deleted);
    EXPECT_FALSE(device.Exists(kDictionaryPath));
    EXPECT_EQ(Save({}).outcome, SaveOutcome::deleted);  // nothing there: still deleted

    // A folder in the file's place stands for a file that can't be deleted. It can be created
    // because the saves above left the path free.
    std::filesystem::create_directory(device.HostPath(kDictionaryPath));
    const SaveResult stays = Save({});
    EXPECT_EQ(stays.outcome, SaveOutcome::failed);
    EXPECT_FALSE(stays.status.message().empty());
}

TEST_F(PhonePadDictionaryTest, FailedWriteKeepsTheOldFileWhole) {
    const std::string old = kBom + Utf16Le(u"old\r\n");
    device.WriteBytes(kDictionaryPath, old);
    // Read-only mode makes the save fail but leaves the file readable for the comparison below.
    // Asserted, since without it the save would have no reason to fail.
    ASSERT_EQ(::chmod(device.HostPath(kDictionaryPath).c_str(), 0444), 0);
    const SaveResult result = Save({u"new", u"words"});
    EXPECT_EQ(result.outcome, SaveOutcome::failed);
    EXPECT_FALSE(result.status.message().empty());
    // The old bytes must be there in full, mark included: a save that emptied the file before
    // failing would lose the user's words.
    EXPECT_EQ(OnDisk(), old);
    ::chmod(device.HostPath(kDictionaryPath).c_str(), 0644);
}

TEST(PhonePadProfileTest, AboutTextHasTheEditorsThreeLines) {
    // The pieces are joined by CR LF with no line end after the last one.
    EXPECT_EQ(PhonePadAboutText(),
              Text(u"Version 0.5.3.2\r\n") + kCreditLine + u"\r\n" + kWebAddressLine);
}

}  // namespace
}  // namespace wordtools
