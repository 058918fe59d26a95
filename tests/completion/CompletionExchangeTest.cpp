/*
 * Checks how a word list goes out to an exchange file and comes back. The fixture queues a host
 * path as the answer to the next file dialog, then calls ExportWordList or ImportWordList, which
 * take their path from that dialog and not from a parameter. The tests compare the outcome, the
 * exact bytes on disk or the rows left in the buffer. The path matters both ways: a weighted list
 * has "word (weight)" lines, a plain one bare words.
 */
#include "completion/CompletionExchange.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/exchange/ExchangeFile.h"
#include "tests/support/TestDevice.h"

namespace wordtools {
namespace {

using testing::TestDevice;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The rows as UTF-8 pairs, so that a failure prints readable words.
Pairs PairsOf(const RowStore& rows) {
    Pairs pairs;
    for (int row = 0; row < rows.Count(); ++row)
        pairs.emplace_back(ToUtf8(rows.View(row, 0)), ToUtf8(rows.View(row, 1)));
    return pairs;
}

// Column 0 takes the word and column 1 the weight as text, in the order given, so duplicates and
// weights that are no numbers can be set up too.
RowStore RowsOf(const Pairs& pairs) {
    RowStore rows;
    for (const auto& [word, weight] : pairs)
        rows.AppendRow(FromUtf8(word), FromUtf8(weight));
    return rows;
}

// Exchange files live where the user picks them: host paths outside the device root.
class ExchangeFileTest : public ::testing::Test {
protected:
    std::filesystem::path Host(const std::string& name) const { return device.outside() / name; }
    Text PathText(const std::string& name) const { return FromUtf8(Host(name).string()); }

    // Binary mode keeps CR LF and zeros as given. The stream is a temporary, so it is flushed and
    // closed when the statement ends, before an import opens the file.
    void WriteHostFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(Host(name), std::ios::binary) << bytes;
    }
    std::string ReadHostFile(const std::string& name) const {
        std::ifstream in(Host(name), std::ios::binary);
        // The marker keeps a missing file apart from an empty one, which gives "".
        if (!in)
            return "<no file>";
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ExportResult Export(const std::string& name, const RowStore& buffer) {
        // Must come before the call, because the dialog is answered inside ExportWordList.
        device.prompter().QueueFileChoice(PathText(name));
        return ExportWordList(device.platform(), buffer);
    }
    ImportResult Import(const std::string& name, RowStore& buffer) {
        device.prompter().QueueFileChoice(PathText(name));
        return ImportWordList(device.platform(), buffer);
    }
    // The buffer starts empty, so the rows returned come from these bytes alone. A wrong outcome
    // is recorded but doesn't stop the test.
    Pairs ImportBytes(const std::string& name, const std::string& bytes) {
        WriteHostFile(name, bytes);
        RowStore buffer;
        EXPECT_EQ(Import(name, buffer).outcome, ImportOutcome::imported);
        return PairsOf(buffer);
    }

    TestDevice device;
    // Neither weight is 3, the value an import gives to words without one, so a lost weight shows
    // up.
    const RowStore fruit = RowsOf({{"apple", "5"}, {"banana", "120"}});
};

TEST_F(ExchangeFileTest, ExportWritesWeightedLinesOnlyToCpxPaths) {
    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"list.cpx", "apple (5)\r\nbanana (120)\r\n"},
        {"list.dic", "apple\r\nbanana\r\n"},
        {"list.pdl", "apple\r\nbanana\r\n"},
        {"LIST.CPX", "apple\r\nbanana\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExportResult result = Export(c.name, fruit);
        EXPECT_EQ(result.outcome, ExportOutcome::written);
        EXPECT_EQ(result.path, PathText(c.name));
        EXPECT_EQ(ReadHostFile(c.name), c.expected);
    }
}

TEST_F(ExchangeFileTest, DialogsAskWithComploraFilterAndDefaults) {
    Export("list.cpx", fruit);
    RowStore buffer;
    Import("list.cpx", buffer);

    const auto& dialogs = device.prompter().fileDialogs();
    // An ASSERT, since the indexing below would run past the end if a dialog were missing. The
    // save is first because the export ran first.
    ASSERT_EQ(dialogs.size(), 2u);
    const FileDialogRequest& save = dialogs[0];
    EXPECT_EQ(save.kind, FileDialogKind::save);
    EXPECT_EQ(save.filter,
              u"Complora File (*.cpx) |*.cpx|Padlore File (*.pdl) |*.pdl|Dictionary File (*.dic) "
              u"|*.dic||");
    EXPECT_EQ(save.defaultExtension, u"*.cpx");
    EXPECT_EQ(save.defaultFileName, u"dyncompdict");
    EXPECT_TRUE(save.overwritePrompt);
    EXPECT_FALSE(save.hideReadOnly);

    const FileDialogRequest& open = dialogs[1];
    EXPECT_EQ(open.kind, FileDialogKind::open);
    EXPECT_EQ(open.filter, save.filter);
    EXPECT_EQ(open.defaultExtension, u"*.cpx");
    EXPECT_EQ(open.defaultFileName, u"");
    EXPECT_FALSE(open.overwritePrompt);
    EXPECT_TRUE(open.hideReadOnly);
}

TEST_F(ExchangeFileTest, ExportedListsImportBackWithTheirWeights) {
    Export("list.cpx", fruit);
    Export("list.dic", fruit);

    // The old row would still be there if the import appended instead of replacing.
    RowStore buffer = RowsOf({{"old", "9"}});
    EXPECT_EQ(Import("list.cpx", buffer).outcome, ImportOutcome::imported);
    EXPECT_EQ(PairsOf(buffer), (Pairs{{"apple", "5"}, {"banana", "120"}}));

    // The plain file holds no weights, so 5 and 120 are lost and both words come back with 3.
    EXPECT_EQ(Import("list.dic", buffer).outcome, ImportOutcome::imported);
    EXPECT_EQ(PairsOf(buffer), (Pairs{{"apple", "3"}, {"banana", "3"}}));
}

TEST_F(ExchangeFileTest, WeightedLinesReadFromAPlainPathGiveNothing) {
    // Each whole line, "apple (5)", holds a space; Import still replaces the list.
    WriteHostFile("list.dic", "apple (5)\r\nbanana (120)\r\n");
    RowStore buffer = RowsOf({{"old", "9"}});
    EXPECT_EQ(Import("list.dic", buffer).outcome, ImportOutcome::imported);
    EXPECT_TRUE(buffer.empty());
}

// The word stands before " (" and the weight between the parentheses: "plum (9)" gives plum and 9.
// In "a)b (7)" the first ")" precedes the "(", so no weight is found and 3 is used, as for "fig
// (12". A space or a byte outside 0x21..0x7F in the word drops the line.
TEST_F(ExchangeFileTest, ImportReadsEachLineByTheLineRules) {
    struct Case {
        const char* what;
        // Cases with a zero byte pass an explicit length, since a string made from the bare
        // literal would stop at the zero: 8 bytes instead of 13 for "kiwi\r\npl\0um\r\n".
        std::string bytes;
        Pairs expected;
    };
    // UTF-16 without a mark fails by the zero-byte rule: "k" is followed by a zero, so the text
    // ends after one letter and that cut line is dropped.
    const Case cases[] = {
        {"no parenthesis, then a weighted line",
         "kiwi\r\nplum (9)\r\n",
         {{"kiwi", "3"}, {"plum", "9"}}},
        {"first ) before ( ", "a)b (7)\r\n", {{"a)b", "3"}}},
        {"no closing parenthesis", "fig (12\r\n", {{"fig", "3"}}},
        {"text after the weight", "date (15) extra\r\n", {{"date", "15"}}},
        {"weight text kept unchanged", "odd (abc)\r\nnone ()\r\n", {{"odd", "abc"}, {"none", ""}}},
        {"repeated word: the first counts", "pear (4)\r\npear (8)\r\n", {{"pear", "4"}}},
        {"letter case is significant", "Pear (4)\r\npear (8)\r\n", {{"Pear", "4"}, {"pear", "8"}}},
        {"short words are taken, spaces are not", "cat (6)\r\nhi there (6)\r\n", {{"cat", "6"}}},
        {"characters outside 0x21..0x7F", "caf\xE9 (4)\r\ntab\there\r\n\x7F\r\n", {{"\x7F", "3"}}},
        {"LF-only line ends", "kiwi (4)\nplum (9)\n", {{"kiwi", "4"}, {"plum", "9"}}},
        {"file beginning with CR LF", "\r\nkiwi (4)\r\n", {{"kiwi", "4"}}},
        {"last line without line end", "kiwi (4)\r\nplum (9)", {{"kiwi", "4"}, {"plum", "9"}}},
        {"last line ending in CR alone", "kiwi (4)\r\nplum\r", {{"kiwi", "4"}, {"plum", "3"}}},
        {"empty lines are skipped",
         "\r\n\r\nkiwi\n\n\r\nplum\r\n\r\n",
         {{"kiwi", "3"}, {"plum", "3"}}},
        {"text ends at the first zero byte, the line it cuts with it",
         std::string("kiwi\r\npl\0um\r\n", 13),
         {{"kiwi", "3"}}},
        {"zeros after the last line only end the text",
         std::string("kiwi\r\nplum\0\0", 12),
         {{"kiwi", "3"}, {"plum", "3"}}},
        {"UTF-16 file without a mark gives no entry",
         testing::Utf16Le(u"kiwi (4)\r\nplum (9)\r\n"),
         {}},
        {"UTF-16 file with byte-order mark", testing::Utf16Le(u"\uFEFFkiwi\r\n"), {{"kiwi", "3"}}},
        {"UTF-8 file with byte-order mark", "\xEF\xBB\xBFkiwi (4)\r\n", {{"kiwi", "4"}}},
        {"empty file", "", {}},
    };
    // One file name serves all the cases, as each write truncates it; its ".cpx" makes the
    // weighted rules apply.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ImportBytes("words.cpx", c.bytes), c.expected);
    }
}

// U+00E9 has a byte, 0xE9. U+4E2D and U+0000 have none, and each turns into one "?" while its row
// is still written.
TEST_F(ExchangeFileTest, ExportConvertsThroughTheCodePage) {
    RowStore buffer;
    buffer.AppendRow(u"caf\u00E9", u"4");
    buffer.AppendRow(u"a\u4E2Db", u"5");
    buffer.AppendRow(Text(u"n\0l", 3), u"6");
    Export("odd.cpx", buffer);
    EXPECT_EQ(ReadHostFile("odd.cpx"), "caf\xE9 (4)\r\na?b (5)\r\nn?l (6)\r\n");
}

TEST_F(ExchangeFileTest, CancelledDialogsChangeNothing) {
    RowStore buffer = RowsOf({{"kept", "9"}});
    // No choice and an empty path both count as cancelling. The choice is queued anew for the
    // export and for the import.
    for (std::optional<Text> choice : {std::optional<Text>(), std::optional<Text>(u"")}) {
        device.prompter().QueueFileChoice(choice);
        EXPECT_EQ(ExportWordList(device.platform(), buffer).outcome, ExportOutcome::cancelled);
        device.prompter().QueueFileChoice(choice);
        EXPECT_EQ(ImportWordList(device.platform(), buffer).outcome, ImportOutcome::cancelled);
    }
    EXPECT_EQ(PairsOf(buffer), (Pairs{{"kept", "9"}}));
    EXPECT_TRUE(std::filesystem::is_empty(device.outside()));
    EXPECT_TRUE(device.prompter().messages().empty());
}

TEST_F(ExchangeFileTest, UnreadableImportReportsAndLeavesTheBufferAlone) {
    // A directory exists but can't be read as a file, so checking for existence alone would not
    // pass.
    std::filesystem::create_directory(Host("folder.cpx"));
    for (const char* name : {"missing.cpx", "folder.cpx"}) {
        SCOPED_TRACE(name);
        RowStore buffer = RowsOf({{"kept", "9"}});
        const ImportResult result = Import(name, buffer);
        EXPECT_EQ(result.outcome, ImportOutcome::unreadable);
        EXPECT_FALSE(result.status.ok());
        EXPECT_EQ(PairsOf(buffer), (Pairs{{"kept", "9"}}));
    }
}

TEST_F(ExchangeFileTest, UnwritableExportTargetFailsAndKeepsTheOldFile) {
    const ExportResult missingFolder = Export("no such folder/list.cpx", fruit);
    EXPECT_EQ(missingFolder.outcome, ExportOutcome::failed);
    EXPECT_FALSE(missingFolder.status.ok());
    EXPECT_FALSE(std::filesystem::exists(Host("no such folder")));

    WriteHostFile("locked.cpx", "old (4)\r\n");
    ASSERT_EQ(::chmod(Host("locked.cpx").c_str(), 0444), 0);
    const ExportResult readOnly = Export("locked.cpx", fruit);
    EXPECT_EQ(readOnly.outcome, ExportOutcome::failed);
    EXPECT_FALSE(readOnly.status.ok());
    // The old content shows that the failed export didn't truncate its target first.
    EXPECT_EQ(ReadHostFile("locked.cpx"), "old (4)\r\n");
    ::chmod(Host("locked.cpx").c_str(), 0644);
}

// The dot and the lower case both count, but the position doesn't: "list.cpx.bak" is weighted,
// "cpx" and "list.Cpx" are not.
TEST(ExchangeFilePaths, WeightedListIsAnyPathHoldingLowerCaseCpx) {
    struct Case {
        const char16_t* path;
        bool weighted;
    };
    const Case cases[] = {
        {u"\\My Documents\\list.cpx", true},
        {u"list.cpx.bak", true},
        {u"a.cpxz", true},
        {u"LIST.CPX", false},
        {u"list.Cpx", false},
        {u"list.dic", false},
        {u"cpx", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsWeightedListPath(c.path), c.weighted) << ToUtf8(c.path);
    }
}

}  // namespace
}  // namespace wordtools
