/*
 * Checks how a list of correction pairs is parsed from UTF-16 bytes, written back, loaded at a
 * start and saved over the previous dictionary. The parsing and formatting tests work on byte
 * strings in memory; the later ones run against real files below a TestDevice's root, with
 * FaultyFileSystem wrapped around them where a read, write or rename has to fail. The file tests
 * share one picture of a save: a direct write first, and if an existing dictionary refuses it, a
 * staged file and two renames that leave the old dictionary as a backup. Loading is the other half
 * of that, since it clears the scratch files and falls back on the backup when the dictionary is
 * missing. The last test ties both together by killing a saving process at random moments and then
 * loading what is left.
 */
#include "autocorrect/DictionaryFiles.h"

#include "autocorrect/AutoCorrectFormat.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/autocorrect/GeneratedPairs.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/Rows.h"
#include "tests/support/TestDevice.h"

namespace wordtools {
namespace {

using testing::Bytes;
using testing::ChildProcess;
using testing::DescribePairs;
using testing::Executables;
using testing::FaultyFileSystem;
using testing::GeneratedPairs;
using testing::PairsOfRows;
using testing::RowsOfPairs;
using testing::TestDevice;
using testing::TextPairs;
using testing::Utf16Le;

// Lets a test write pairs as a nested braced list inside EXPECT_EQ. The preprocessor splits macro
// arguments at commas that only braces enclose, so the list has to sit within the parentheses of a
// call.
TextPairs Pairs(std::initializer_list<std::pair<Text, Text>> pairs) {
    return TextPairs(pairs);
}

std::string Describe(const TextPairs& pairs) {
    return DescribePairs(pairs);
}

TextPairs PairsOf(const RowStore& rows) {
    return PairsOfRows(rows);
}

// The bytes of a file holding text after the byte-order mark.
std::string CorrectionFile(std::u16string_view text) {
    // The mark is put in front as a character and encoded with the rest, which gives FF FE as the
    // first two bytes. CorrectionFile(u"a\tb") is thus 2 + 3 * 2 = 8 bytes long, a count the byte
    // positions in the findings tests rest on.
    return Utf16Le(Text(u"\uFEFF") + Text(text));
}

// ---------------------------------------------------------------------------------------------
// Parsing

struct ParseCase {
    // Printed when a case fails, since all cases run in one loop inside one test.
    const char* name;
    // The whole text, with its byte-order mark if it has one: the loop encodes it as it stands and
    // adds none, so a case can go without a mark or carry two.
    std::u16string_view text;
    TextPairs expected;
};

TEST(ParseCorrectionBytes, ReadsEveryLineThatHoldsATab) {
    const ParseCase cases[] = {
        {"byte-order mark dropped", u"\uFEFFteh\tthe\r\nadn\tand\r\n",
         Pairs({{u"teh", u"the"}, {u"adn", u"and"}})},
        {"text without byte-order mark keeps its first character", u"teh\tthe\r\n",
         Pairs({{u"teh", u"the"}})},
        {"only one byte-order mark is dropped", u"\uFEFF\uFEFFteh\tthe\r\n",
         Pairs({{u"\uFEFFteh", u"the"}})},
        {"line ending in LF alone keeps its last character", u"\uFEFFteh\tthe\nadn\tand\n",
         Pairs({{u"teh", u"the"}, {u"adn", u"and"}})},
        {"TAB inside the correct word removed", u"\uFEFFx\ty\tz\r\n", Pairs({{u"x", u"yz"}})},
        {"CR inside the correct word removed", u"\uFEFFx\ty\rz\r\n", Pairs({{u"x", u"yz"}})},
        {"original word taken as it stands", u"\uFEFF a\rb \tc d\r\n",
         Pairs({{u" a\rb ", u"c d"}})},
        {"empty line in the middle skipped", u"\uFEFFa\tb\r\n\r\n\nc\td\r\n",
         Pairs({{u"a", u"b"}, {u"c", u"d"}})},
        {"line without TAB skipped", u"\uFEFFheading\r\na\tb\r\nnote\r\nc\td\r\n",
         Pairs({{u"a", u"b"}, {u"c", u"d"}})},
        {"last line without line end read", u"\uFEFFa\tb\r\nc\td",
         Pairs({{u"a", u"b"}, {u"c", u"d"}})},
        {"line beginning with TAB has an empty original word", u"\uFEFF\tthe\r\nteh\tthe\r\n",
         Pairs({{u"", u"the"}, {u"teh", u"the"}})},
        {"empty correct words", u"\uFEFFa\t\r\nb\t\r\n", Pairs({{u"a", u""}, {u"b", u""}})},
        {"same original twice gives two entries", u"\uFEFFteh\tthe\r\nteh\tten\r\n",
         Pairs({{u"teh", u"the"}, {u"teh", u"ten"}})},
    };
    for (const ParseCase& c : cases) {
        RowStore rows;
        // The rows start out filled, so a parser that appended its entries to them instead of
        // replacing them would fail every case.
        rows.AppendRow(u"old", u"pair");
        EXPECT_TRUE(ParseCorrectionBytes(Utf16Le(Text(c.text)), rows)) << c.name;
        EXPECT_EQ(PairsOf(rows), c.expected) << c.name << "\nrows:\n" << Describe(PairsOf(rows));
    }
}

// The false result and the untouched rows belong together: a caller may pass the list it is using
// and keep it when the bytes hold no entry. A byte-order mark alone counts as no entry too,
// although that is what formatting an empty list gives.
TEST(ParseCorrectionBytes, TextWithoutEntryLeavesRowsUnchanged) {
    const std::pair<const char*, std::u16string_view> cases[] = {
        {"empty text", u""},
        {"byte-order mark alone", u"\uFEFF"},
        {"no TAB anywhere", u"\uFEFFteh the\r\nadn and\r\n"},
        {"empty lines only", u"\uFEFF\r\n\r\n\n"},
    };
    for (const auto& [name, text] : cases) {
        RowStore rows;
        rows.AppendRow(u"teh", u"the");
        EXPECT_FALSE(ParseCorrectionBytes(Utf16Le(Text(text)), rows)) << name;
        EXPECT_EQ(PairsOf(rows), Pairs({{u"teh", u"the"}})) << name;
    }
}

// The entries of text (no byte-order mark, no U+0000) as one plain pass over its lines reads
// them: the yardstick for the reader that works in parts.
TextPairs OnePassEntries(TextView text) {
    TextPairs pairs;
    std::size_t start = 0;
    while (start < text.size()) {
        // On a last line without LF, find gives npos, and the minimum turns that into the end of
        // the text. The line is then read like the others, and start becomes size + 1, which ends
        // the loop.
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        const TextView line = text.substr(start, end - start);
        start = end + 1;
        // Only the first TAB separates the words. For the line "x\ty\tz\r" the original is "x" and
        // the rest "y\tz\r" loses its TAB and CR to become "yz", while a CR before the first TAB
        // stays in the original word.
        const std::size_t tab = line.find(u'\t');
        if (tab == TextView::npos)
            continue;
        Text correct;
        for (const char16_t unit : line.substr(tab + 1))
            if (unit != u'\r' && unit != u'\t')
                correct.push_back(unit);
        pairs.emplace_back(Text(line.substr(0, tab)), std::move(correct));
    }
    return pairs;
}

// The 1-based line of each entry of text, as one plain pass over its lines finds them.
std::vector<std::uint32_t> OnePassLines(TextView text) {
    std::vector<std::uint32_t> lines;
    std::uint32_t line = 1;
    // The line number goes up in the loop header, so lines without a TAB are counted although they
    // add nothing: "note\na\tb" gives {2}. The splitting has to stay the same as in
    // OnePassEntries, because the result is compared with one number per entry.
    for (std::size_t start = 0; start < text.size(); ++line) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        if (text.substr(start, end - start).find(u'\t') != TextView::npos)
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Large files are read in parts side by side; the entries must be those one pass reads, up to
// a U+0000 that may lie in any part, and a reported read must number their lines as one pass
// does. The units include the other controls below CR, units whose either byte is a TAB or LF,
// and units above U+7FFF, which a reader of lines passes over.
TEST(ParseCorrectionBytes, LargeFilesReadInPartsGiveTheEntriesOfOnePass) {
    // TAB, LF and some others are look-alikes at byte level: U+010A has 0A as its low byte and
    // U+0A00 as its high byte, and U+0909 holds two bytes of 09. A search that looked at single
    // bytes would find line ends and TABs that are not there.
    static constexpr char16_t kUnits[] =
        u"abcdefgh\t\t\r\n\n x\x01\x08\x0B\x0C\x0E\u010A\u0A00\u0909\u8009\uFFFF";
    // Where a U+0000 ends the text (none at 2.0), and whether only zeros follow it.
    const std::pair<double, bool> zeros[] = {{2.0, false}, {0.7, false}, {0.2, false}, {0.4, true}};
    for (const auto& [zeroAt, onlyZerosAfter] : zeros) {
        // Each round has its own fixed seed, 20 for 2.0 and 2 for 0.2, so a failing text comes out
        // the same on the next run.
        std::mt19937 random(static_cast<unsigned>(zeroAt * 10));
        Text text(1'200'000, u'a');
        // The array's last element is the literal's terminating U+0000. Taking the remainder by
        // one less than the size leaves it out, so the text holds no zero unit except those placed
        // below.
        for (char16_t& unit : text)
            unit = kUnits[random() % (std::size(kUnits) - 1)];
        // The value 2.0 means no zero at all and must not get here, as the position would lie past
        // the end of the text. At 0.2 the zero goes to index 240000, and either that unit alone or
        // everything from there on is filled.
        if (zeroAt < 1.0) {
            const auto at = static_cast<std::size_t>(zeroAt * static_cast<double>(text.size()));
            std::fill(
                text.begin() + static_cast<std::ptrdiff_t>(at),
                onlyZerosAfter ? text.end() : text.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                u'\0');
        }
        const std::string bytes = Utf16Le(Text(u"\uFEFF") + text);
        // Without a zero unit find gives npos, and substr(0, npos) is the whole text, so this one
        // line serves all four rounds.
        const TextView read = TextView(text).substr(0, text.find(u'\0'));
        const TextPairs pairs = OnePassEntries(read);
        RowStore rows;
        ASSERT_TRUE(ParseCorrectionBytes(bytes, rows));
        // Must come before the loop and must stop the test, as the loop indexes pairs by the row
        // numbers of rows.
        ASSERT_EQ(rows.size(), pairs.size()) << "zero at " << zeroAt;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            // Comparing row by row stops at the first difference and names its row, where
            // comparing the lists as a whole would print very many pairs.
            ASSERT_EQ(rows.View(static_cast<int>(row), 0), pairs[row].first) << "row " << row;
            ASSERT_EQ(rows.View(static_cast<int>(row), 1), pairs[row].second) << "row " << row;
        }

        // The second read goes through the format with findings asked for. It has to give the same
        // pairs as the plain parse, plus the line number of each entry.
        FileRows reported;
        ASSERT_TRUE(
            AutoCorrectFormat()
                .Read(bytes, FormatContext{CodePage::Windows1252()}, ReadDetail::findings, reported)
                .ok());
        ASSERT_EQ(PairsOf(reported.rows), pairs) << "zero at " << zeroAt;
        EXPECT_EQ(reported.lines, OnePassLines(read)) << "zero at " << zeroAt;
        // Guards the call of back() on the next line, which needs at least one finding.
        ASSERT_FALSE(reported.findings.empty());
        const Finding& last = reported.findings.back();
        // The finding about the zero unit comes last, after those for the lines before it. It is
        // expected only if something other than zeros follows, so a text padded with zeros to its
        // end is not reported as cut off.
        if (zeroAt < 1.0 && !onlyZerosAfter) {
            EXPECT_EQ(last.what, "everything after U+0000");
            EXPECT_EQ(last.number, 1 + std::count(read.begin(), read.end(), u'\n'));
        } else {
            EXPECT_NE(last.what, "everything after U+0000") << "zero at " << zeroAt;
        }
    }
}

TEST(ParseCorrectionBytes, EndsAtTheFirstZeroUnitAndIgnoresAnOddLastByte) {
    RowStore rows;
    // The zero unit cuts the text directly after "ab\tc", before any line end. The entry in front
    // of it still counts, and "d\te" behind it is not read.
    ASSERT_TRUE(ParseCorrectionBytes(
        CorrectionFile(u"ab\tc") + Bytes({0, 0}) + Utf16Le(u"\r\nd\te\r\n"), rows));
    EXPECT_EQ(PairsOf(rows), Pairs({{u"ab", u"c"}}));
    // The single byte "e" makes the length odd and is no half of a letter: the last correct word
    // has to come out as "d", with nothing added.
    ASSERT_TRUE(ParseCorrectionBytes(CorrectionFile(u"a\tb\r\nc\td") + "e", rows));
    EXPECT_EQ(PairsOf(rows), Pairs({{u"a", u"b"}, {u"c", u"d"}}));
    // A file of a few bytes, held inside its string object rather than on the heap.
    ASSERT_TRUE(ParseCorrectionBytes(CorrectionFile(u"a\tb"), rows));
    EXPECT_EQ(PairsOf(rows), Pairs({{u"a", u"b"}}));
    // Without a byte-order mark the units are little-endian from the first byte.
    ASSERT_TRUE(ParseCorrectionBytes(Bytes({0x41, 0x00, 0x09, 0x00, 0x3A, 0x26}), rows));
    EXPECT_EQ(PairsOf(rows), Pairs({{u"A", u"\u263A"}}));
}

// What a reported read of bytes says, a finding a line: "line 2: dropped: \"notab\": rule".
std::string FindingsOf(const std::string& bytes, std::vector<std::uint32_t>* lines = nullptr) {
    // Serves two checks at once: the findings come back as text, and the line numbers of the
    // entries go to the caller's vector if one is given. A read that reports findings has still
    // succeeded, so ok() is expected for damaged input as well.
    FileRows read;
    EXPECT_TRUE(AutoCorrectFormat()
                    .Read(bytes, FormatContext{CodePage::Windows1252()}, ReadDetail::findings, read)
                    .ok());
    std::string said;
    for (const Finding& finding : read.findings) {
        // Each finding ends in a newline, the last one too, so a read without findings gives the
        // empty string and the expected texts must end in "\n".
        said += std::string(PlaceName(finding.place)) + " " + std::to_string(finding.number) +
                ": " + EffectName(finding.effect) + ": " + finding.what + ": " + finding.rule +
                "\n";
    }
    // Assigned and not appended, so what the caller's vector held before is gone.
    if (lines != nullptr)
        *lines = read.lines;
    return said;
}

// Holds bytes where ParseCase holds text, because some cases need an odd byte or a file without a
// mark. The lines are those of the entries that were read, not those of the findings.
struct FindingsCase {
    const char* name;
    std::string bytes;
    std::string findings;
    std::vector<std::uint32_t> lines;
};

TEST(AutoCorrectFormat, AReportedReadSaysWhatItLeavesOutAndWhere) {
    const std::string zero = Bytes({0, 0});
    const FindingsCase cases[] = {
        {"lines without a TAB, TABs in a correct word",
         CorrectionFile(u"a\tb\r\nnotab\r\n\r\nx\ty\tz\r\n"),
         "line 2: dropped: \"notab\": a line without a TAB\n"
         "line 4: changed: \"x\\x09y\\x09z\": TABs and CRs of a correct word are removed\n",
         {1, 4}},
        {"no byte-order mark",
         Utf16Le(u"a\tb\r\n"),
         "line 1: note: no byte-order mark: the file is written with FF FE at its start\n",
         {1}},
        {"empty file", "", "", {}},
        {"text after a zero unit",
         CorrectionFile(u"a\tb\r\nc\td") + zero + Utf16Le(u"e\tf\r\n"),
         "line 2: dropped: everything after U+0000: the text ends at its first zero unit\n",
         {1, 2}},
        {"only zeros after a zero unit", CorrectionFile(u"a\tb\r\n") + zero + zero, "", {1}},
        {"an odd last byte",
         CorrectionFile(u"a\tb\r\n") + "x",
         "byte 13: note: the odd last byte: a UTF-16 file is read two bytes at a time; the byte "
         "is no letter\n",
         {1}},
        {"a zero unit first, no byte-order mark",
         zero + Utf16Le(u"a\tb\r\n"),
         "line 1: dropped: everything after U+0000: the text ends at its first zero unit\n",
         {}},
        {"an odd byte after a zero unit",
         CorrectionFile(u"a\tb") + zero + "x",
         "byte 11: note: the odd last byte: a UTF-16 file is read two bytes at a time; the byte "
         "is no letter\n",
         {1}},
    };
    for (const FindingsCase& c : cases) {
        std::vector<std::uint32_t> lines;
        EXPECT_EQ(FindingsOf(c.bytes, &lines), c.findings) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Formatting

TEST(FormatCorrectionFile, WritesMarkThenOriginalTabCorrectCrLfPerPair) {
    // The pair with an empty correct word still gets its TAB. Without it the line would be one the
    // parser skips, and the entry would be lost on reading back. U+00E9 is written as E9 00, low
    // byte first.
    EXPECT_EQ(FormatCorrectionFile(RowsOfPairs(Pairs({{u"te", u"t\u00E9"}, {u"a", u""}}))),
              Bytes({0xFF, 0xFE, 't',  0, 'e',  0, '\t', 0, 't', 0, 0xE9, 0, '\r', 0, '\n', 0,  //
                     'a',  0,    '\t', 0, '\r', 0, '\n', 0}));
}

// Saving never reaches this form for the dictionary: SaveDictionary deletes the file when the list
// is empty, and the parser answers false for a mark alone.
TEST(FormatCorrectionFile, EmptyListIsTheByteOrderMarkAlone) {
    EXPECT_EQ(FormatCorrectionFile(RowStore()), Bytes({0xFF, 0xFE}));
}

TEST(FormatCorrectionFile, ReadsBackIntoTheSamePairsInTheSameOrder) {
    // Chosen to show any sorting, merging or dropping: the first pair sorts last, "teh" occurs
    // twice, one original and one correct word are empty, and U+1F600 takes two units. The round
    // trip is exact because no word here holds a TAB, CR, LF or U+0000, which the format has no
    // way to keep.
    const TextPairs written = Pairs({
        {u"zz", u"last sorted, first written"},
        {u"teh", u""},
        {u"", u"empty original"},
        {u"\U0001F600x", u"\u00E9\u4E2D\U0001F600"},
        {u"teh", u"duplicate kept"},
    });
    RowStore read;
    ASSERT_TRUE(ParseCorrectionBytes(FormatCorrectionFile(RowsOfPairs(written)), read));
    EXPECT_EQ(PairsOf(read), written) << Describe(PairsOf(read));

    // Enough rows to be written in parts: the same bytes as a pair at a time.
    TextPairs many = written;
    // Every third row has an empty correct word, as for i = 3, while i = 4 gives "w" before the
    // number. Rows of different length keep the parts from having equal sizes, so a wrong offset
    // between two of them would show.
    for (int i = 0; i < 100'000; ++i)
        many.emplace_back(DecimalText(i), i % 3 == 0 ? Text() : u"w" + DecimalText(i));
    std::string expected = Utf16Le(u"\uFEFF");
    for (const auto& [original, correct] : many)
        expected += Utf16Le(original + u"\t" + correct + u"\r\n");
    EXPECT_EQ(FormatCorrectionFile(RowsOfPairs(many)), expected);
}

// ---------------------------------------------------------------------------------------------
// Files on the device

class DictionaryFilesTest : public ::testing::Test {
protected:
    // The names in DictionaryPaths lie in these two folders, so a test that starts without any
    // dictionary still finds both in place.
    DictionaryFilesTest() {
        std::filesystem::create_directories(device.HostPath("\\Windows"));
        std::filesystem::create_directories(device.HostPath("\\Temp"));
    }

    // The real file system of the device. Tests that need a failure wrap it in a FaultyFileSystem
    // and go on checking the result through device, which the refusals do not touch.
    FileSystem& files() { return device.platform().files; }
    // Replaces the permissions with read for everyone, which takes the write bit away. The file
    // has to exist already, as setting permissions on a missing one throws.
    void MakeReadOnly(const std::string& devicePath) {
        std::filesystem::permissions(device.HostPath(devicePath),
                                     std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
    }

    TestDevice device;
    // Default-constructed paths are the plain names without .0409, the ones the tests spell out
    // when they place files.
    DictionaryPaths paths;
    const std::string oldBytes = CorrectionFile(u"teh\tthe\r\nadn\tand\r\n");
    // The pairs and newBytes are two forms of the same list and must be changed together: tests
    // save the first and compare the file with the second.
    const TextPairs newPairs = Pairs({{u"recieve", u"receive"}, {u"wierd", u"weird"}});
    const std::string newBytes = CorrectionFile(u"recieve\treceive\r\nwierd\tweird\r\n");
};

struct PathCase {
    OsVersion version;
    bool variantFileExists;
    bool expectVariants;
};

TEST(ChooseDictionaryPaths, VariantsOnlyOnVersion5Point2WithTheVariantFile) {
    // Each condition is missing on its own: 5.1, 6.0 and 4.21 have the file but not the version,
    // and one 5.2 device lacks the file. The case of 6.0 shows that the version must be equal to
    // 5.2 and not just at least 5.2.
    const PathCase cases[] = {
        {{5, 2}, true, true},  {{5, 1}, true, false},  {{5, 2}, false, false},
        {{6, 0}, true, false}, {{4, 21}, true, false},
    };
    for (const PathCase& c : cases) {
        // The profile is filled in before the device is built from it, so each case needs a device
        // of its own.
        DeviceProfile profile;
        profile.osVersion = c.version;
        TestDevice device(profile);
        // An empty file will do, because the choice depends on the file being there and not on
        // what it holds.
        if (c.variantFileExists)
            device.WriteBytes("\\Windows\\autocorrect.0409.txt", "");
        const DictionaryPaths chosen =
            ChooseDictionaryPaths(device.platform().system, device.platform().files);
        const DictionaryPaths expected =
            c.expectVariants ? VariantDictionaryPaths() : DictionaryPaths();
        EXPECT_EQ(chosen, expected) << "version " << c.version.major << "." << c.version.minor
                                    << (c.variantFileExists ? " with" : " without")
                                    << " the .0409 file; got " << ToUtf8(chosen.dictionaryPath);
    }
}

// A save writes and renames among these names and a start cleans them up, so one name left in its
// plain form would mix the files of two dictionaries. The .new goes behind the whole name, after
// .txt.
TEST(ChooseDictionaryPaths, VariantNamesSwitchTogether) {
    const DictionaryPaths variants = VariantDictionaryPaths();
    EXPECT_EQ(variants.dictionaryPath, u"\\Windows\\autocorrect.0409.txt");
    EXPECT_EQ(variants.workingCopyPath, u"\\Temp\\autocorrect.0409.txt");
    EXPECT_EQ(variants.backupPath, u"\\Windows\\autocorrect2.0409.txt");
    EXPECT_EQ(variants.stagingPath, u"\\Windows\\autocorrect.0409.txt.new");
}

TEST_F(DictionaryFilesTest, LoadReadsTheDictionaryAndRemovesWorkingCopyAndBackup) {
    device.WriteBytes("\\Windows\\autocorrect.txt", oldBytes);
    // A stale, read-only copy from an earlier run must neither be read in place of the dictionary
    // nor stop the start from making and removing its own copy.
    device.WriteBytes("\\Temp\\autocorrect.txt", CorrectionFile(u"stale\tcopy\r\n"));
    MakeReadOnly("\\Temp\\autocorrect.txt");
    device.WriteBytes("\\Windows\\autocorrect2.txt", CorrectionFile(u"old\tbackup\r\n"));

    RowStore pairs;
    EXPECT_EQ(LoadDictionary(files(), paths, pairs).outcome, LoadOutcome::found);

    EXPECT_EQ(PairsOf(pairs), Pairs({{u"teh", u"the"}, {u"adn", u"and"}}))
        << Describe(PairsOf(pairs));
    EXPECT_FALSE(device.Exists("\\Temp\\autocorrect.txt"));
    EXPECT_FALSE(device.Exists("\\Windows\\autocorrect2.txt"));
    EXPECT_EQ(device.ReadBytes("\\Windows\\autocorrect.txt"), oldBytes);
}

// Rectina's own names (its working copy, its staged file and its backup) are only names: a link
// under one is removed or replaced by the start and the save, and the file it names, whichever
// list of the device it is, keeps its bytes and its read-only bit.
TEST_F(DictionaryFilesTest, LinksUnderTheScratchNamesAreNeverFollowed) {
    device.WriteBytes("\\Windows\\autocorrect.txt", oldBytes);
    device.WriteBytes("\\Windows\\dyncompdict.dat", "completion list");
    device.WriteBytes("\\Windows\\custom.dic", "custom");
    MakeReadOnly("\\Windows\\custom.dic");
    const std::filesystem::path windows = device.root() / "Windows";
    // A relative target is resolved from the folder the link lies in, here Temp, so it has to go
    // up one level first. The two links made inside Windows name their targets directly.
    std::filesystem::create_symlink("../Windows/dyncompdict.dat",
                                    device.root() / "Temp" / "autocorrect.txt");
    std::filesystem::create_symlink("custom.dic", windows / "autocorrect2.txt");

    RowStore pairs;
    EXPECT_EQ(LoadDictionary(files(), paths, pairs).outcome, LoadOutcome::found);
    EXPECT_EQ(PairsOf(pairs), Pairs({{u"teh", u"the"}, {u"adn", u"and"}}))
        << Describe(PairsOf(pairs));
    // symlink_status looks at the link itself. A plain exists() would follow the link and answer
    // for the file behind it, which is meant to stay.
    EXPECT_FALSE(std::filesystem::exists(
        std::filesystem::symlink_status(device.root() / "Temp" / "autocorrect.txt")));
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::symlink_status(windows / "autocorrect2.txt")));

    // The save's move-aside stages the new dictionary under a name a link holds.
    MakeReadOnly("\\Windows\\autocorrect.txt");
    std::filesystem::create_symlink("dyncompdict.dat", windows / "autocorrect.txt.new");
    EXPECT_EQ(SaveDictionary(files(), paths, RowsOfPairs(newPairs)).outcome, SaveOutcome::written);
    EXPECT_EQ(device.ReadBytes("\\Windows\\autocorrect.txt"), newBytes);
    EXPECT_EQ(device.ReadBytes("\\Windows\\autocorrect2.txt"), oldBytes);

    EXPECT_EQ(device.ReadBytes("\\Windows\\dyncompdict.dat"), "completion list");
    EXPECT_EQ(device.ReadBytes("\\Windows\\custom.dic"), "custom");
    struct stat info;
    // Deleting a read-only file may involve making it writable first. Done through the link, that
    // would have changed custom.dic, so the owner's write bit is checked besides the content.
    ASSERT_EQ(::stat(device.HostPath("\\Windows\\custom.dic").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IWUSR, 0u);
}

// \Temp a link to \Windows: the working copy's name reaches the dictionary itself, which the
// start then must not delete as a working copy.
TEST_F(DictionaryFilesTest, AWorkingCopyNameThatReachesTheDictionaryLeavesItInPlace) {
    device.WriteBytes("\\Windows\\autocorrect.txt", oldBytes);
    // The fixture has already made Temp as a real folder, and the link needs the name free.
    // Afterwards \Temp\autocorrect.txt and \Windows\autocorrect.txt are one and the same file.
    std::filesystem::remove_all(device.root() / "Temp");
    std::filesystem::create_directory_symlink("Windows", device.root() / "Temp");
    RowStore pairs;
    EXPECT_EQ(LoadDictionary(files(), paths, pairs).outcome, LoadOutcome::found);
    EXPECT_EQ(PairsOf(pairs), Pairs({{u"teh", u"the"}, {u"adn", u"and"}}))
        << Describe(PairsOf(pairs));
    EXPECT_EQ(device.ReadBytes("\\Windows\\autocorrect.txt"), oldBytes);
}

TEST_F(DictionaryFilesTest, LoadWithoutDictionaryGivesNoPairs) {
    RowStore pairs;
    // notFound is the plain first start and differs from unreadable, where something does lie
    // under the name but gives no list.
    EXPECT_EQ(LoadDictionary(files(), paths, pairs).outcome, LoadOutcome::notFound);
    EXPECT_TRUE(pairs.empty());
    EXPECT_FALSE(device.Exists("\\Temp\\autocorrect.txt"));
}

TEST_F(DictionaryFilesTest, LoadReadsTheDictionaryItselfWhenTheWorkingCopyFails) {
    device.WriteBytes("\\Windows\\autocorrect.txt", oldBytes);
    // The working copy cannot be made (a folder takes its name), or is made but cannot be read.
    std::filesystem::create_directories(device.HostPath("\\Temp\\autocorrect.txt"));
    RowStore pairs;
    EXPECT_EQ(LoadDictionary(files(), paths, pairs).outcome, LoadOutcome::found);
    EXPECT_EQ(PairsOf(pairs), Pairs({{u"teh", u"the"}, {u"adn", u"and"}}))
        << Describe(PairsOf(pairs));

    // Frees the name for the second half, in which the copy can be made.
    std::filesystem::remove(device.HostPath("\\Temp\\autocorrect.txt"));
    FaultyFileSystem refusing(files());
    // Refuses the working copy alone. The dictionary stays readable through the same file system,
    // so the load has something to fall back on.
    refusing.RefuseReadsOf(paths.workingCopyPath);
    // Without this the pairs of the first load would still be there, and a second load that read
    // nothing would pass the comparison.
    pairs.Clear();
    EXPECT_EQ(LoadDictionary(refusing, paths, pairs).outcome, LoadOutcome::found);
    EXPECT_EQ(PairsOf(pairs), Pairs({{u"teh", u"the"}, {u"adn", u"and"}}))
        << Describe(PairsOf(pairs));
    // The copy that was made goes even though it could not be read.
    EXPECT_FALSE(device.Exists("\\Temp\\autocorrect.txt"));
}

TEST_F(DictionaryFilesTest, LoadReadsTheBackupWhenNoDictionaryIsThereAndKeepsIt) {
    // What a save killed between its two renames leaves: the old dictionary as the backup and
    // the new one staged.
    device.WriteBytes("\\Windows\\autocorrect2.txt", oldBytes);
    MakeReadOnly("\\Windows\\autocorrect2.txt");
    device.WriteBytes("\\Windows\\autocorrect.txt.new", newBytes);
    RowStore pairs;
    // The source tells the caller which file the pairs came from, as the outcome is found for the
    // dictionary and the backup alike.
    const DictionaryLoad load = LoadDictionary(files(), paths, pairs);
    EXPECT_EQ(load.outcome, LoadOutcome::found);
    EXPECT_EQ(load.source, DictionarySource::backup);
    EXPECT_EQ(PairsOf(pairs), Pairs({{u"teh", u"the"}, {u"adn", u"and"}}))
        << Describe(PairsOf(pairs));
    // The backup is the only whole dictionary under a name the start reads, so it stays until a
    // save has written a dictionary. The staged file is cleared without being read, so the pairs
    // are the old ones.
    EXPECT_EQ(device.ReadBytes("\\Windows\\autocorrect2.txt"), oldBytes);
    EXPECT_FALSE(device.Exists("\\Windows\\autocorrect.txt.new"));

    // Once a save has put a dictionary beside it, the next start reads that and drops the backup.
    ASSERT_EQ(SaveDictionary(files(), paths, pairs).outcome, SaveOutcome::written);
    const DictionaryLoad next = LoadDictionary(files(), paths, pairs);
    EXPECT_EQ(next.source, DictionarySource::dictionary);
    EXPECT_EQ(PairsOf(pairs), Pairs({{u"teh", u"the"}, {u"adn", u"and"}}))
        << Describe(PairsOf(pairs));
    EXPECT_FALSE(device.Exists("\\Windows\\autocorrect2.txt"));
}

TEST_F(DictionaryFilesTest, AnEmptiedListTakesTheBackupWithItAndStaysEmpty) {
    // The list read from a backup, then emptied by the user and saved.
    device.WriteBytes("\\Windows\\autocorrect2.txt", oldBytes);
    MakeReadOnly("\\Windows\\autocorrect2.txt");
    RowStore pairs;
    ASSERT_EQ(LoadDictionary(files(), paths, pairs).source, DictionarySource::backup);
    // The backup has to go with the dictionary. If it stayed, the next start would find no
    // dictionary, read the backup and bring back the words the user removed.
    const SaveResult emptied = SaveDictionary(files(), paths, RowStore());
    EXPECT_EQ(emptied.outcome, SaveOutcome::deleted);
    EXPECT_FALSE(device.Exists("\\Windows\\autocorrect2.txt"));
    EXPECT_FALSE(device.Exists("\\Windows\\autocorrect.txt"));
    RowStore next;
    const DictionaryLoad restart = LoadDictionary(files(), paths, next);
    EXPECT_EQ(restart.outcome, LoadOutcome::notFound);
    EXPECT_TRUE(next.empty()) << Describe(PairsOf(next));

    // A backup that cannot go fails the save before the dictionary is touched.
    device.WriteBytes("\\Windows\\autocorrect.txt", newBytes);
    // A folder cannot be deleted as a file, so the backup stays. The order matters here: were the
    // dictionary deleted first, a failure at this point would leave only the backup name to read
    // from.
    std::filesystem::create_directories(device.HostPath("\\Windows\\autocorrect2.txt"));
    const SaveResult refused = SaveDictionary(files(), paths, RowStore());
    EXPECT_EQ(refused.outcome, SaveOutcome::failed);
    EXPECT_EQ(device.ReadBytes("\\Windows\\autocorrect.txt"), newBytes);
}

TEST_F(DictionaryFilesTest, LoadKeepsABackupBesideADictionaryThatCannotBeRead) {
    device.WriteBytes("\\Windows\\autocorrect2.txt", oldBytes);
    // A folder under the dictionary's name means that something is there, so the load reports
    // unreadable and gives its reason instead of turning to the backup. The backup is kept too, as
    // it may be the last good list.
    std::filesystem::create_directories(device.HostPath("\\Windows\\autocorrect.txt"));
    RowStore pairs;
    const LoadResult unreadable = LoadDictionary(files(), paths, pairs);
    EXPECT_EQ(unreadable.outcome, LoadOutcome::unreadable);
    EXPECT_EQ(unreadable.status.message(),
              "Cannot read \"\\Windows\\autocorrect.txt\": it is a folder.");
    EXPECT_TRUE(pairs.empty());
    EXPECT_EQ(device.ReadBytes("\\Windows\\autocorrect2.txt"), oldBytes);
}

TEST_F(DictionaryFilesTest, ImportedFileIsReadThroughTheWorkingCopyWhateverItsName) {
    const std::filesystem::path chosen = device.outside() / "list.cpx";
    {
        std::ofstream out(chosen, std::ios::binary);
        out << CorrectionFile(u"a\tb\r\nc\td\r\n") + Bytes({0, 0}) + Utf16Le(u"e\tf\r\n") + "x";
    }
    // ReadCorrectionFile takes no name of its own and reads the working copy, so the caller copies
    // the chosen file there first. That is why the extension of the chosen file plays no part.
    ASSERT_TRUE(files().CopyFile(FromUtf8(chosen.string()), paths.workingCopyPath, false).ok());

    RowStore pairs = RowsOfPairs(Pairs({{u"before", u"import"}}));
    EXPECT_TRUE(ReadCorrectionFile(files(), paths, pairs));
    EXPECT_EQ(PairsOf(pairs), Pairs({{u"a", u"b"}, {u"c", u"d"}})) << Describe(PairsOf(pairs));
}

TEST_F(DictionaryFilesTest, ReadingAFileWithoutEntryKeepsThePreviousPairs) {
    device.WriteBytes("\\Temp\\autocorrect.txt", CorrectionFile(u"just some text\r\n"));
    // The same rows go through three failures in turn, a file without a TAB, an empty file and a
    // missing one. Each answers false and must leave the pair as it was.
    RowStore pairs = RowsOfPairs(Pairs({{u"teh", u"the"}}));
    EXPECT_FALSE(ReadCorrectionFile(files(), paths, pairs));
    EXPECT_EQ(PairsOf(pairs), Pairs({{u"teh", u"the"}}));

    device.WriteBytes("\\Temp\\autocorrect.txt", "");
    EXPECT_FALSE(ReadCorrectionFile(files(), paths, pairs));
    std::filesystem::remove(device.HostPath("\\Temp\\autocorrect.txt"));
    EXPECT_FALSE(ReadCorrectionFile(files(), paths, pairs));
    EXPECT_EQ(PairsOf(pairs), Pairs({{u"teh", u"the"}}));
}

TEST_F(DictionaryFilesTest, DeleteWorkingCopyRemovesAReadOnlyCopyAndIgnoresAMissingOne) {
    device.WriteBytes("\\Temp\\autocorrect.txt", oldBytes);
    MakeReadOnly("\\Temp\\autocorrect.txt");
    DeleteWorkingCopy(files(), paths);
    EXPECT_FALSE(device.Exists("\\Temp\\autocorrect.txt"));
    // With the copy gone there is nothing left to compare; the call only has to return without
    // throwing.
    DeleteWorkingCopy(files(), paths);
}

// ---------------------------------------------------------------------------------------------
// Saving

TEST_F(DictionaryFilesTest, SaveWritesThePairsByteForByte) {
    device.WriteBytes("\\Windows\\autocorrect.txt", oldBytes);
    EXPECT_EQ(SaveDictionary(files(), paths, RowsOfPairs(newPairs)).outcome, SaveOutcome::written);
    EXPECT_EQ(device.ReadBytes("\\Windows\\autocorrect.txt"), newBytes);
    // No backup means that the direct write succeeded. A dictionary that can be written is not
    // moved aside.
    EXPECT_FALSE(device.Exists("\\Windows\\autocorrect2.txt"));
}

TEST_F(DictionaryFilesTest, SaveMovesAReadOnlyDictionaryAsideAndWritesANewOne) {
    device.WriteBytes("\\Windows\\autocorrect.txt", oldBytes);
    MakeReadOnly("\\Windows\\autocorrect.txt");

    // The direct write is refused, so the new bytes go to the staging name, the old dictionary is
    // renamed to the backup and the staged file takes its place. Renaming needs no write access to
    // the file itself, which is why a read-only dictionary can still be replaced.
    EXPECT_EQ(SaveDictionary(files(), paths, RowsOfPairs(newPairs)).outcome, SaveOutcome::written);
    EXPECT_EQ(device.ReadBytes("\\Windows\\autocorrect.txt"), newBytes);
    EXPECT_EQ(device.ReadBytes("\\Windows\\autocorrect2.txt"), oldBytes);

    RowStore pairs;
    EXPECT_EQ(LoadDictionary(files(), paths, pairs).outcome, LoadOutcome::found);
    EXPECT_EQ(PairsOf(pairs), newPairs) << Describe(PairsOf(pairs));
    // The read-only backup goes at the next start, so a later move-aside finds the name free.
    EXPECT_FALSE(device.Exists("\\Windows\\autocorrect2.txt"));
}

TEST_F(DictionaryFilesTest, SaveThatCannotMoveTheDictionaryAsideReportsWhyAndChangesNothing) {
    // The first two cases fail at the first rename, when the new dictionary is already staged. The
    // third fails at the staging itself, so its message gives both reasons, that of the direct
    // write and that of the staged one.
    const struct {
        const char* name;
        void (*block)(TestDevice&);
        std::string message;
    } cases[] = {
        {"backup name taken by a folder",
         [](TestDevice& d) {
             std::filesystem::create_directories(d.HostPath("\\Windows\\autocorrect2.txt"));
         },
         "Cannot rename \"\\Windows\\autocorrect.txt\" to \"\\Windows\\autocorrect2.txt\": "
         "the file already exists."},
        {"backup name taken by a read-only file",
         [](TestDevice& d) {
             d.WriteBytes("\\Windows\\autocorrect2.txt", "kept");
             std::filesystem::permissions(d.HostPath("\\Windows\\autocorrect2.txt"),
                                          std::filesystem::perms::owner_read);
         },
         "Cannot rename \"\\Windows\\autocorrect.txt\" to \"\\Windows\\autocorrect2.txt\": "
         "the file already exists."},
        {"staging name taken by a folder",
         [](TestDevice& d) {
             std::filesystem::create_directories(d.HostPath("\\Windows\\autocorrect.txt.new"));
         },
         "Cannot write \"\\Windows\\autocorrect.txt\": the file is read-only. Cannot write "
         "\"\\Windows\\autocorrect.txt.new\": it is a folder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A device for each case, as the folder or file that blocks one save would also block the
        // next.
        TestDevice fresh;
        fresh.WriteBytes("\\Windows\\autocorrect.txt", oldBytes);
        std::filesystem::permissions(fresh.HostPath("\\Windows\\autocorrect.txt"),
                                     std::filesystem::perms::owner_read);
        c.block(fresh);
        // Noted before the save, because the two outcomes differ: a folder that held the staging
        // name must still be there afterwards, while a file the save staged itself must be gone.
        const bool stagingTaken = fresh.Exists("\\Windows\\autocorrect.txt.new");

        const SaveResult saved =
            SaveDictionary(fresh.platform().files, paths, RowsOfPairs(newPairs));
        EXPECT_EQ(saved.outcome, SaveOutcome::failed);
        EXPECT_EQ(saved.status.message(), c.message);
        EXPECT_EQ(fresh.ReadBytes("\\Windows\\autocorrect.txt"), oldBytes);
        EXPECT_EQ(fresh.Exists("\\Windows\\autocorrect.txt.new"), stagingTaken);
    }
}

TEST_F(DictionaryFilesTest, SaveNeverMovesAsideWhatIsNotAFile) {
    const std::string devicePath = "\\Windows\\autocorrect.txt";
    // Opening a pipe for writing waits until somebody reads from it, so a save that opened first
    // and asked later would hang in the second case. The message has one reason only, since
    // staging is not tried for something that is no file.
    const struct {
        const char* name;
        void (*make)(const std::filesystem::path&);
        std::string message;
    } cases[] = {
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p); },
         "Cannot write \"\\Windows\\autocorrect.txt\": it is a folder."},
        {"pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "Cannot write \"\\Windows\\autocorrect.txt\": it is not a file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDevice fresh;
        const std::filesystem::path host = fresh.HostPath(devicePath);
        // This device did not go through the fixture's constructor, and mkfifo does not make
        // missing folders.
        std::filesystem::create_directories(host.parent_path());
        c.make(host);
        // The type is taken without following links and compared after the save, which shows that
        // nothing was replaced by a regular file under the same name.
        const auto type = std::filesystem::symlink_status(host).type();

        const SaveResult saved =
            SaveDictionary(fresh.platform().files, paths, RowsOfPairs(newPairs));
        EXPECT_EQ(saved.outcome, SaveOutcome::failed);
        EXPECT_EQ(saved.status.message(), c.message);
        EXPECT_EQ(std::filesystem::symlink_status(host).type(), type);
        EXPECT_FALSE(fresh.Exists("\\Windows\\autocorrect2.txt"));
        EXPECT_FALSE(fresh.Exists("\\Windows\\autocorrect.txt.new"));
    }
}

TEST_F(DictionaryFilesTest, SaveWhoseStagedWriteFailsLeavesTheOldDictionaryInPlace) {
    device.WriteBytes("\\Windows\\autocorrect.txt", oldBytes);
    FaultyFileSystem refusing(files());
    refusing.RefuseWrites();

    const SaveResult saved = SaveDictionary(refusing, paths, RowsOfPairs(newPairs));
    EXPECT_EQ(saved.outcome, SaveOutcome::failed);
    // The first write is the direct one and the second the staged one. Since staging comes before
    // any rename, a full disk is noticed while the old dictionary still has its name, and no
    // backup appears.
    EXPECT_EQ(refusing.writes(), 2);
    EXPECT_EQ(device.ReadBytes("\\Windows\\autocorrect.txt"), oldBytes);
    EXPECT_FALSE(device.Exists("\\Windows\\autocorrect2.txt"));
    EXPECT_EQ(saved.status.message(),
              "Cannot write \\Windows\\autocorrect.txt: the disk is full. Cannot write "
              "\\Windows\\autocorrect.txt.new: the disk is full.");
}

TEST_F(DictionaryFilesTest, SaveWhoseStagedDictionaryCannotTakeTheNamePutsTheOldOneBack) {
    device.WriteBytes("\\Windows\\autocorrect.txt", oldBytes);
    MakeReadOnly("\\Windows\\autocorrect.txt");
    FaultyFileSystem refusing(files());
    // The refusal hits the second rename. By then the old dictionary has already been moved to the
    // backup name, so a save that just gave up would leave none; it has to put the old one back
    // and clear the staged file.
    refusing.RefuseRenamesOnto(paths.dictionaryPath);

    const SaveResult saved = SaveDictionary(refusing, paths, RowsOfPairs(newPairs));
    EXPECT_EQ(saved.outcome, SaveOutcome::failed);
    EXPECT_EQ(saved.status.message(),
              "Cannot rename \\Windows\\autocorrect.txt.new to \\Windows\\autocorrect.txt: "
              "Device or resource busy.");
    EXPECT_EQ(device.ReadBytes("\\Windows\\autocorrect.txt"), oldBytes);
    EXPECT_FALSE(device.Exists("\\Windows\\autocorrect2.txt"));
    EXPECT_FALSE(device.Exists("\\Windows\\autocorrect.txt.new"));
}

TEST_F(DictionaryFilesTest, SaveWithNoDictionaryToMoveAsideReportsTheWriteError) {
    FaultyFileSystem refusing(files());
    refusing.RefuseWrites();
    const SaveResult saved = SaveDictionary(refusing, paths, RowsOfPairs(newPairs));
    EXPECT_EQ(saved.outcome, SaveOutcome::failed);
    // With no dictionary there is nothing to move aside, so the failed write is not followed by a
    // staged one, and the message carries a single reason.
    EXPECT_EQ(refusing.writes(), 1);
    EXPECT_FALSE(device.Exists("\\Windows\\autocorrect.txt"));
    EXPECT_EQ(saved.status.message(), "Cannot write \\Windows\\autocorrect.txt: the disk is full.");
}

TEST_F(DictionaryFilesTest, SavingAnEmptyListDeletesTheDictionaryAndReportsDeleted) {
    device.WriteBytes("\\Windows\\autocorrect.txt", oldBytes);
    // An empty list leaves no file at all, not one with just the mark, and an existing dictionary
    // is deleted outright without becoming a backup.
    EXPECT_EQ(SaveDictionary(files(), paths, RowStore()).outcome, SaveOutcome::deleted);
    EXPECT_FALSE(device.Exists("\\Windows\\autocorrect.txt"));
    EXPECT_FALSE(device.Exists("\\Windows\\autocorrect2.txt"));

    // Nothing to delete is a deletion all the same.
    EXPECT_EQ(SaveDictionary(files(), paths, RowStore()).outcome, SaveOutcome::deleted);
}

TEST_F(DictionaryFilesTest, SaveUsesTheVariantNamesWhenTheyAreInForce) {
    const DictionaryPaths variants = VariantDictionaryPaths();
    device.WriteBytes("\\Windows\\autocorrect.0409.txt", oldBytes);
    EXPECT_EQ(SaveDictionary(files(), variants, RowsOfPairs(newPairs)).outcome,
              SaveOutcome::written);
    EXPECT_EQ(device.ReadBytes("\\Windows\\autocorrect.0409.txt"), newBytes);
    // The paths passed in decide everything: a save under the variant names must not create the
    // plain dictionary beside them.
    EXPECT_FALSE(device.Exists("\\Windows\\autocorrect.txt"));
}

// ---------------------------------------------------------------------------------------------
// A save killed at any moment

// The dictionary is read-only, so every save moves it aside; the saving process is killed at a
// few dozen random moments, most of them in the save itself. Each time the dictionary is the old
// or the new one, whole; or, between the two renames, it is missing, the backup holds the old
// one and the staged file the new one, and the next start reads the backup.
TEST(DictionarySaveKilled, LeavesTheOldOrTheNewDictionaryOrABackupTheNextStartReads) {
    using Clock = std::chrono::steady_clock;
    TestDevice device;
    // Large enough for the writing to take a noticeable time, so that kills have a chance to fall
    // inside it.
    constexpr std::size_t kEntries = 200000;
    const DictionaryPaths paths;
    const RowStore oldPairs = GeneratedPairs(kEntries, u"old");
    const std::string oldBytes = FormatCorrectionFile(oldPairs);
    // The saving process is told only the number of entries and builds its list itself. What it
    // writes has to match these bytes exactly, which the first, undisturbed save confirms.
    const std::string newBytes = FormatCorrectionFile(GeneratedPairs(kEntries, u"new"));
    const std::string dictionary = "\\Windows\\autocorrect.txt";
    const std::string backup = "\\Windows\\autocorrect2.txt";
    const std::filesystem::path output = device.outside() / "output.txt";
    // Brings every round back to the same start. The old files are removed first because a
    // read-only dictionary left by the round before could not be written over; removing a missing
    // file is no error.
    const auto prepare = [&] {
        for (const std::string& name :
             {dictionary, backup, std::string("\\Windows\\autocorrect.txt.new")})
            std::filesystem::remove(device.HostPath(name));
        device.WriteBytes(dictionary, oldBytes);
        std::filesystem::permissions(device.HostPath(dictionary),
                                     std::filesystem::perms::owner_read);
    };
    // A time of zero means no kill: the process runs to its end and must exit with 0. An ASSERT in
    // here leaves only this lambda and not the test.
    const auto save = [&](std::chrono::microseconds killAfter) {
        ChildProcess saving(Executables() / "dictionary_save_helper", {std::to_string(kEntries)},
                            device.root(), output);
        ASSERT_TRUE(saving.started());
        if (killAfter.count() > 0) {
            std::this_thread::sleep_for(killAfter);
            saving.Kill();
        } else {
            EXPECT_EQ(saving.Wait(), 0);
        }
    };

    prepare();
    // The clock covers the start of the process and the building of its list as well as the save.
    // The kills are counted from the same point, so the measured time can serve as their upper
    // bound.
    const Clock::time_point start = Clock::now();
    save(std::chrono::microseconds(0));
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    // Compared inside ASSERT_TRUE so that a mismatch does not print two whole dictionaries.
    ASSERT_TRUE(device.ReadBytes(dictionary) == newBytes);
    ASSERT_TRUE(device.ReadBytes(backup) == oldBytes);
    // The helper said when its save began; the kills fall from shortly before it to its end.
    std::ifstream said(output);
    // If the helper wrote no number, the value stays 0 and the check below stops the test before a
    // range is built from it.
    long saveBegan = 0;
    said >> saveBegan;
    ASSERT_GT(saveBegan, 0);

    std::mt19937 random(20261222);
    // With a save that begins at 40000 and ends at 100000 microseconds, the kills fall between
    // 20000 and 100000, three quarters of them in the save. The fixed seed repeats the draws, but
    // not how far the process has come at each moment.
    std::uniform_int_distribution<long> moment(saveBegan / 2, saveTime.count());
    int rounds[3] = {0, 0, 0};  // old, new, missing
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        prepare();
        save(std::chrono::microseconds(moment(random)));
        // An empty optional stands for a missing file, which is a permitted result here and is
        // looked into further below.
        const std::optional<std::string> bytes = device.ReadBytes(dictionary);
        if (bytes) {
            // Half a dictionary fails here. A kill before the renames leaves the old one, and a
            // kill after them, or after a process that was quicker than measured, finds the new
            // one.
            ASSERT_TRUE(*bytes == oldBytes || *bytes == newBytes) << bytes->size() << " bytes";
            ++rounds[*bytes == oldBytes ? 0 : 1];
            continue;
        }
        ++rounds[2];
        // The dictionary may be missing only between the two renames. By then the staged file must
        // be complete and the old dictionary must lie under the backup name, so both are compared
        // in full.
        ASSERT_TRUE(device.ReadBytes(backup) == oldBytes);
        ASSERT_TRUE(device.ReadBytes("\\Windows\\autocorrect.txt.new") == newBytes)
            << "the new dictionary is not staged whole";
        RowStore read;
        // Stands for the next start after the kill. It has to give the old pairs from the backup,
        // although a whole new dictionary lies staged beside it.
        const DictionaryLoad next = LoadDictionary(device.platform().files, paths, read);
        ASSERT_EQ(next.outcome, LoadOutcome::found);
        EXPECT_EQ(next.source, DictionarySource::backup);
        EXPECT_TRUE(PairsOf(read) == PairsOf(oldPairs));
    }
    // Records how the rounds fell out, such as "12 17 1", in the test report. The counts are not
    // checked, because no run is certain to hit the short moment between the renames.
    RecordProperty("oldNewMissing", std::to_string(rounds[0]) + " " + std::to_string(rounds[1]) +
                                        " " + std::to_string(rounds[2]));
}

}  // namespace
}  // namespace wordtools
