/*
 * Checks the stored completion list, a run of records that each hold a weight byte, the word in
 * the device's code page and a zero. The fixture puts bytes at the list's path and loads them into
 * a RowStore, or saves rows and reads the bytes back, so each direction is checked against literal
 * bytes. In a RowStore the weight is text, which reading and writing both bring into 3..127,
 * though by different rules. The last tests skip the file and call the parser and the formatter
 * directly with large inputs, comparing them with simple loops written here.
 */
#include "completion/CompletionList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/controls/LargeBlocks.h"
#include "host/LargePages.h"
#include "tests/support/TestDevice.h"

namespace wordtools {
namespace {

using testing::Bytes;
using testing::TestDevice;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// LoadCompletionList and SaveCompletionList take no path, so this must match the one they use
// themselves.
const std::string kListPath = "\\Windows\\dyncompdict.dat";

// The rows as UTF-8 pairs, so that a failure prints readable words.
Pairs PairsOf(const RowStore& rows) {
    Pairs pairs;
    for (int row = 0; row < rows.Count(); ++row)
        pairs.emplace_back(ToUtf8(rows.View(row, 0)), ToUtf8(rows.View(row, 1)));
    return pairs;
}

RowStore RowsOf(const Pairs& pairs) {
    RowStore rows;
    for (const auto& [word, weight] : pairs)
        rows.AppendRow(FromUtf8(word), FromUtf8(weight));
    return rows;
}

class CompletionListTest : public ::testing::Test {
protected:
    // Expects the outcome found for any bytes, even none: an empty or malformed file is still a
    // list, perhaps without rows.
    Pairs LoadBytes(const std::string& bytes) {
        device.WriteBytes(kListPath, bytes);
        RowStore rows;
        EXPECT_EQ(LoadCompletionList(files(), codePage(), rows).outcome, LoadOutcome::found);
        return PairsOf(rows);
    }
    // The file error of a failed save; Ok when the list was written or deleted.
    Status Save(const RowStore& rows) {
        return SaveCompletionList(files(), codePage(), rows).status;
    }
    std::string SavedBytes() { return device.ReadBytes(kListPath).value_or("<no file>"); }

    FileSystem& files() { return device.platform().files; }
    const CodePage& codePage() { return device.platform().codePage; }

    TestDevice device;
};

// 0x32 is 50, the weight of "hello", and 0x03 is 3, the weight of "world".
const std::string kExampleBytes =
    Bytes({0x32, 'h', 'e', 'l', 'l', 'o', 0x00, 0x03, 'w', 'o', 'r', 'l', 'd', 0x00});

TEST_F(CompletionListTest, ExampleFileLoadsAsTwoPairsAndSavesTheSameBytes) {
    const Pairs loaded = LoadBytes(kExampleBytes);
    EXPECT_EQ(loaded, (Pairs{{"hello", "50"}, {"world", "3"}}));

    ASSERT_TRUE(Save(RowsOf(loaded)).ok());
    EXPECT_EQ(SavedBytes(), kExampleBytes);
}

// Zeros before a weight and right after it are skipped, which decides how odd files read. In 05 00
// 32 61 62 63 00 the 05 is the weight, the 00 is passed over, and 0x32 is then no weight but the
// character "2", so the word is "2abc" with weight 5. A record that lacks its word or its final
// zero gives no row.
TEST_F(CompletionListTest, MalformedFilesLoadByTheRecordRules) {
    struct Case {
        const char* name;
        std::string bytes;
        Pairs expected;
    };
    const Case cases[] = {
        {"empty file", "", {}},
        {"zeros only", Bytes({0, 0, 0, 0}), {}},
        {"weight carries over an empty record",
         Bytes({0x05, 0x00, 0x32, 0x61, 0x62, 0x63, 0x00}),
         {{"2abc", "5"}}},
        {"zeros before and between records",
         Bytes({0, 0, 0x10, 'a', 'b', 0, 0, 0, 0x11, 'c', 'd', 0}),
         {{"ab", "16"}, {"cd", "17"}}},
        {"last record without terminator is dropped",
         Bytes({0x32, 'h', 'i', 0x00, 0x07, 'w', 'o'}),
         {{"hi", "50"}}},
        {"weight without word at the end",
         Bytes({0x32, 'h', 'i', 0x00, 0x07, 0x00}),
         {{"hi", "50"}}},
        {"weight bytes outside 3..127 read as 3",
         Bytes({0x01, 'a', 0, 0x02, 'b', 0, 0x80, 'c', 0, 0xFF, 'd', 0}),
         {{"a", "3"}, {"b", "3"}, {"c", "3"}, {"d", "3"}}},
        {"range ends", Bytes({0x03, 'a', 0, 0x7F, 'b', 0}), {{"a", "3"}, {"b", "127"}}},
        {"duplicates are kept", Bytes({0x09, 'x', 0, 0x20, 'x', 0}), {{"x", "9"}, {"x", "32"}}},
        {"words are not checked", Bytes({0x09, ' ', 0x01, 0x0A, 0}), {{" \x01\n", "9"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadBytes(c.bytes), c.expected);
    }
}

TEST_F(CompletionListTest, WeightByteReadsAsItsValueOnlyFromThreeTo127) {
    for (int b = 0; b <= 0xFF; ++b) {
        // Values above the range fall back to 3 here and are not clamped: byte 128 reads as 3,
        // while the text "128" is written as 127.
        const std::string expected = b >= 3 && b <= 127 ? std::to_string(b) : "3";
        EXPECT_EQ(ToUtf8(WeightFromByte(static_cast<unsigned char>(b))), expected) << "byte " << b;
    }
}

TEST_F(CompletionListTest, MissingFileReportsFalseAndLeavesTheBufferAlone) {
    RowStore buffer = RowsOf({{"kept", "9"}});
    // A missing file is told apart from an empty one, which loads as found and gives no rows.
    EXPECT_EQ(LoadCompletionList(files(), codePage(), buffer).outcome, LoadOutcome::notFound);
    EXPECT_EQ(PairsOf(buffer), (Pairs{{"kept", "9"}}));
}

// Nothing is sorted or merged: "zeta" stays ahead of "alpha" and is written twice.
TEST_F(CompletionListTest, SaveWritesBufferOrderAndOneRecordPerPair) {
    const RowStore buffer = RowsOf({{"zeta", "10"}, {"alpha", "20"}, {"zeta", "10"}});
    ASSERT_TRUE(Save(buffer).ok());

    const std::string bytes = SavedBytes();
    EXPECT_EQ(bytes, Bytes({10, 'z', 'e', 't', 'a', 0, 20, 'a', 'l', 'p', 'h', 'a', 0,  //
                            10, 'z', 'e', 't', 'a', 0}));
    // n weight bytes + the words' bytes + n terminators.
    EXPECT_EQ(bytes.size(), 3u + (4 + 5 + 4) + 3u);
}

TEST_F(CompletionListTest, WeightTextIsReadLikeAtoiAndClampedToThreeThrough127) {
    struct Case {
        const char16_t* weight;
        int byte;
    };
    // " 42x" gives 42, as the leading space is skipped and reading stops at the x. "256" must be
    // clamped before it is narrowed to a byte, or it would become 0 and be written as 3. The last
    // text is too large for a 64-bit integer and must still end at 127.
    const Case cases[] = {
        {u"", 3},
        {u"abc", 3},
        {u"0", 3},
        {u"2", 3},
        {u"300", 127},
        {u"-5", 3},
        {u" 42x", 42},
        {u"127", 127},
        {u"128", 127},
        {u"3", 3},
        {u"+50", 50},
        {u"256", 127},
        {u"99999999999999999999", 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.weight));
        RowStore buffer;
        buffer.AppendRow(u"w", c.weight);
        ASSERT_TRUE(Save(buffer).ok());
        EXPECT_EQ(SavedBytes(), Bytes({c.byte, 'w', 0}));
    }
}

TEST_F(CompletionListTest, EmptyListDeletesTheFileQuietly) {
    device.WriteBytes(kListPath, kExampleBytes);
    EXPECT_TRUE(Save(RowStore()).ok());
    EXPECT_FALSE(device.Exists(kListPath));

    // Again, now that there is no file: still nothing to report.
    EXPECT_TRUE(Save(RowStore()).ok());
    EXPECT_FALSE(device.Exists(kListPath));
    EXPECT_TRUE(device.prompter().messages().empty());

    RowStore buffer;
    EXPECT_EQ(LoadCompletionList(files(), codePage(), buffer).outcome, LoadOutcome::notFound);
    EXPECT_TRUE(buffer.empty());
}

// Needs each byte to turn into a character of its own and back, including bytes to which a code
// page assigns no character. The list has 128 records with one high byte each, then one whose word
// is all the bytes 0x01..0xFF, so 129 rows.
TEST(CompletionListCodePages, BytesAboveAsciiRoundTripByteForByte) {
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes += Bytes({0x40, 'x', b, 0});
    bytes += Bytes({0x05});
    for (int b = 0x01; b <= 0xFF; ++b)
        bytes += static_cast<char>(b);
    bytes += '\0';

    for (int number : {1250, 1251, 1252, 1253, 1254, 1257}) {
        SCOPED_TRACE(number);
        // The code page goes into the profile first, because the device is built from it.
        DeviceProfile profile;
        profile.codePage = number;
        TestDevice device(profile);
        device.WriteBytes(kListPath, bytes);
        RowStore buffer;
        ASSERT_EQ(
            LoadCompletionList(device.platform().files, device.platform().codePage, buffer).outcome,
            LoadOutcome::found);
        ASSERT_EQ(buffer.size(), 129u);
        ASSERT_TRUE(SaveCompletionList(device.platform().files, device.platform().codePage, buffer)
                        .outcome != SaveOutcome::failed);
        EXPECT_EQ(device.ReadBytes(kListPath), bytes);
    }
}

TEST_F(CompletionListTest, HighBytesReadThroughTheCodePage) {
    EXPECT_EQ(LoadBytes(Bytes({0x10, 'c', 'a', 'f', 0xE9, 0})), (Pairs{{"caf\u00e9", "16"}}));
}

TEST_F(CompletionListTest, UnitsWithoutAByteAreWrittenAsQuestionMarks) {
    RowStore buffer;
    buffer.AppendRow(u"a\u4E2Db", u"5");       // no byte in Windows-1252
    buffer.AppendRow(Text(u"n\0l", 3), u"6");  // U+0000 would end the record early
    // Writing 07 00 for it would spoil the next record: on loading, the zero after the weight is
    // skipped, and the 08 that follows would become the first character of a word with weight 7.
    buffer.AppendRow(u"", u"7");               // an empty word has no record
    buffer.AppendRow(u"caf\u00E9", u"8");
    ASSERT_TRUE(Save(buffer).ok());
    EXPECT_EQ(SavedBytes(),
              Bytes({5, 'a', '?', 'b', 0, 6, 'n', '?', 'l', 0, 8, 'c', 'a', 'f', 0xE9, 0}));
}

TEST_F(CompletionListTest, ListOfOnlyEmptyWordsIsSavedAsNoFile) {
    device.WriteBytes(kListPath, kExampleBytes);
    RowStore buffer;
    // The store has a row, but no record comes of it, so the save must look at the resulting bytes
    // and not at the row count.
    buffer.AppendRow(u"", u"7");
    EXPECT_TRUE(Save(buffer).ok());
    EXPECT_FALSE(device.Exists(kListPath));
}

TEST_F(CompletionListTest, FailedSaveReturnsTheErrorAndKeepsTheOldFile) {
    device.WriteBytes(kListPath, kExampleBytes);
    ASSERT_EQ(::chmod(device.HostPath(kListPath).c_str(), 0444), 0);

    const Status status = Save(RowsOf({{"other", "9"}}));
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.message(),
              "Cannot write \"\\Windows\\dyncompdict.dat\": the file is read-only.");
    EXPECT_EQ(SavedBytes(), kExampleBytes);
    ::chmod(device.HostPath(kListPath).c_str(), 0644);
}

}  // namespace
}  // namespace wordtools

namespace wordtools {
namespace {

// The records of a list as one plain pass reads them, weights as WeightFromByte gives them:
// the yardstick for the reader that works in parts. Zeros where a weight is expected and
// right after a weight are skipped; an unterminated last record is dropped.
Pairs OnePassRecords(std::string_view bytes) {
    Pairs pairs;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] == '\0') {
            ++i;
            continue;
        }
        // Through unsigned char, since a plain char may be signed and would make 0x80 and above
        // negative.
        const auto weight = static_cast<unsigned char>(bytes[i++]);
        while (i < bytes.size() && bytes[i] == '\0')
            ++i;
        const std::size_t end = bytes.find('\0', i);
        // Either the weight was the last thing but zeros, or the word has no zero after it; both
        // drop the record and end the list.
        if (i == bytes.size() || end == std::string_view::npos)
            break;
        pairs.emplace_back(ToUtf8(CodePage::Windows1252().ToWide(bytes.substr(i, end - i))),
                           ToUtf8(WeightFromByte(weight)));
        i = end + 1;
    }
    return pairs;
}

// Large files are read in parts side by side; the rows must be those one pass reads, also
// in files full of stray zeros, where a single byte between zeros may be a weight or a word,
// or with records longer than a window, and also when the reader gives the bytes back to the
// system window by window as it reads them (9 MB: several windows at any number of cores).
TEST(CompletionListRows, LargeFilesReadInPartsGiveTheRowsOfOnePass) {
    UseLargePagesForLargeBlocks();
    // The rates run from half the bytes being zero to about three zeros in the whole 9,000,000,
    // which makes records millions of bytes long.
    for (const int zeroInEvery : {12, 3, 2, 3'000'000}) {
        // A fixed seed for each rate gives the same bytes on every run, so a failing row can be
        // reproduced.
        std::mt19937 random(static_cast<unsigned>(zeroInEvery));
        std::string bytes(9'000'000, 'a');
        for (char& byte : bytes) {
            const unsigned draw = random();
            // The second branch yields 1..255 and never 0, so zeros come at the chosen rate alone.
            byte = draw % zeroInEvery == 0 ? '\0' : static_cast<char>(1 + (draw >> 8) % 255);
        }
        const Pairs expected = OnePassRecords(bytes);
        for (const bool givenBack : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "one zero in " << zeroInEvery
                                              << (givenBack ? ", bytes given back" : ""));
            RowStore rows;
            if (givenBack) {
                // A copy is given away, so that the original bytes stay whole.
                std::string given = bytes;
                ParseCompletionRecords(std::move(given), CodePage::Windows1252(), rows);
                // Reading the moved-from string is intended: it shows that the parser took the
                // bytes over.
                EXPECT_TRUE(given.empty());
            } else {
                ParseCompletionRecords(bytes, CodePage::Windows1252(), rows);
            }
            // The sizes must agree first, since the loop indexes expected by the row numbers of
            // rows.
            ASSERT_EQ(rows.size(), expected.size());
            for (std::size_t row = 0; row < rows.size(); ++row) {
                ASSERT_EQ(ToUtf8(rows.View(static_cast<int>(row), 0)), expected[row].first)
                    << "row " << row;
                ASSERT_EQ(ToUtf8(rows.View(static_cast<int>(row), 1)), expected[row].second)
                    << "row " << row;
            }
        }
    }
    // Both settings live outside this test's objects, so they are cleared for the tests that run
    // after it.
    SetLargeBlockAdvice(nullptr);
    SetSpentBlockRelease(nullptr);
}

TEST(CompletionListRows, ManyRowsWrittenInPartsGiveARecordPerRowInRowOrder) {
    RowStore rows;
    std::string expected;
    // Each fifth row has an empty word and must leave no record, so 80,000 records come from
    // 100,000 rows. The weights run over 0..199 and cross both limits: row 131 is written with
    // 127, row 201 has weight 1 and is written with 3.
    for (int i = 0; i < 100'000; ++i) {
        const Text word = i % 5 == 0 ? Text() : u"w\u00e9" + DecimalText(i);
        rows.AppendRow(word, DecimalText(i % 200));
        if (!word.empty())
            expected += static_cast<char>(std::clamp(i % 200, 3, 127)) + std::string("w\xE9") +
                        std::to_string(i) + '\0';
    }
    EXPECT_EQ(FormatCompletionList(rows, CodePage::Windows1252()), expected);
}

// The formatter and WeightByteFromText must agree on each text. The word "a" is not empty, so
// there is a record, and its first byte is the weight.
TEST(CompletionListRows, EveryWeightTextIsWrittenAsTheWriteRuleReadsIt) {
    for (const Text weight : {u"", u"0", u"2", u"3", u"007", u"42", u"127", u"128", u"300", u" 42x",
                              u"-5", u"12a", u"99999999999"}) {
        RowStore rows;
        rows.AppendRow(u"a", weight);
        EXPECT_EQ(
            static_cast<unsigned char>(FormatCompletionList(rows, CodePage::Windows1252())[0]),
            WeightByteFromText(weight))
            << ToUtf8(weight);
    }
}

}  // namespace
}  // namespace wordtools
