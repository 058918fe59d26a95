// The UTF-16 word-line reader on files large enough to be read in parts side by side, against
// the line rules applied one line at a time, and the writer over a list's rows.

#include "core/wordlist/WordLines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/controls/LargeBlocks.h"
#include "core/controls/ListBox.h"
#include "core/exchange/ExchangeFile.h"

namespace wordtools {
namespace {

// A word rule that looks into the line: the word is the part before the first '#', and a
// word holding a digit is not taken.
std::size_t WordBeforeHash(TextView line) {
    const TextView word = line.substr(0, line.find(u'#'));
    return word.find_first_of(u"0123456789") == TextView::npos ? word.size() : 0;
}

// The same rules, one line at a time over the decoded text.
std::vector<Text> ReadOneLineAtATime(const std::string& bytes) {
    const DecodedUtf16 decoded = DecodeUtf16Le(bytes);
    std::vector<Text> words;
    std::set<Text> taken;
    ForEachExchangeLine(decoded.text, [&](TextView line, std::uint64_t) {
        const TextView word = line.substr(0, WordBeforeHash(line));
        if (!word.empty() && taken.insert(Text(word)).second)
            words.emplace_back(word);
    });
    return words;
}

// Bytes the reader gave back, which it must never read again: scribbled over, so that a row
// left pointing there shows it.
std::atomic<std::size_t> givenBack{0};
void Scribble(void* begin, std::size_t bytes) {
    std::memset(begin, 'X', bytes);
    givenBack += bytes;
}

std::vector<Text> Words(const RowStore& rows) {
    std::vector<Text> words;
    for (int row = 0; row < rows.Count(); ++row)
        words.emplace_back(rows.View(row, 0));
    return words;
}

// Lines of every kind the rules tell apart, many times over, so that repeats stand far apart
// in different parts: CR LF and LF ends, a CR inside a line, empty lines, lines cut at '#',
// refused lines, and the same word in other letter cases.
std::string LargeFile(bool mark, bool zeroUnitAt2Thirds) {
    Text text;
    constexpr int kLines = 120'000;
    for (int i = 0; i < kLines; ++i) {
        if (zeroUnitAt2Thirds && i == 2 * kLines / 3)
            text += u'\0';
        const Text word = u"w" + Text(1, static_cast<char16_t>(u'a' + i % 26)) +
                          Text(1, static_cast<char16_t>(u'a' + (i / 26) % 26)) +
                          Text(1, static_cast<char16_t>(u'a' + (i / 676) % 26));
        switch (i % 7) {
            case 0:
                text += word + u"\r\n";
                break;
            case 1:
                text += word + u"\n\n";
                break;
            case 2:
                text += u"W" + word.substr(1) + u"#5\r\n";
                break;
            case 3:
                text += word + u"\rx\n";
                break;
            case 4:
                text += u"refused" + DecimalText(i) + u"\n";
                break;
            case 5:
                text += u"\r\n#only weight\n";
                break;
            default:
                text += u"word" + Text(1, static_cast<char16_t>(u'a' + i % 3)) + u"\n";
                break;
        }
    }
    text += u"last\r";  // a last line without its LF
    return EncodeUtf16Le(text, mark ? ByteOrderMark::present : ByteOrderMark::absent);
}

// The bytes of the line ends, weights and refused lines are given back as the words are read.
TEST(WordLines, ALargeFileReadsInPartsAsOneLineAtATime) {
    SetSpentBlockRelease(Scribble);
    for (const bool mark : {false, true}) {
        for (const bool zero : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mark " << mark << ", zero unit " << zero);
            const std::string bytes = LargeFile(mark, zero);
            givenBack = 0;
            RowStore rows;
            rows.AppendRow(u"before");  // rows already there stay first
            EXPECT_EQ(ReadWordLines(bytes, WordBeforeHash, rows),
                      mark ? ByteOrderMark::present : ByteOrderMark::absent);
            std::vector<Text> expected = ReadOneLineAtATime(bytes);
            expected.insert(expected.begin(), u"before");
            EXPECT_EQ(Words(rows), expected);
            EXPECT_EQ(zero, Words(rows).back() != u"last");
            // More than a third of the file is neither a word nor a repeat.
            EXPECT_GT(givenBack, bytes.size() / 3);
        }
    }
    SetSpentBlockRelease(nullptr);
}

// A reported read in parts numbers each kept word by its line, and each repeat by its own line
// and the line of the word it repeats, as one line at a time numbers them.
TEST(WordLines, AReportedReadInPartsNumbersWordsAndRepeatsAsOneLineAtATime) {
    for (const bool zero : {false, true}) {
        SCOPED_TRACE(testing::Message() << "zero unit " << zero);
        const std::string bytes = LargeFile(false, zero);
        std::vector<Text> words;
        std::vector<std::uint32_t> lines;
        std::vector<std::pair<std::uint64_t, std::string>> repeats;
        std::map<Text, std::uint64_t> firstLine;
        ForEachExchangeLine(DecodeUtf16Le(bytes).text, [&](TextView line, std::uint64_t number) {
            const Text word(line.substr(0, WordBeforeHash(line)));
            if (word.empty())
                return;
            const auto [first, fresh] = firstLine.emplace(word, number);
            if (fresh) {
                words.push_back(word);
                lines.push_back(static_cast<std::uint32_t>(number));
            } else {
                repeats.emplace_back(number, "a repeat of line " + std::to_string(first->second));
            }
        });
        FileRows out;
        // The findings quote the lines as the file holds them: nothing is given back.
        SetSpentBlockRelease(Scribble);
        givenBack = 0;
        ReadWordLines(bytes, WordLineRule{WordBeforeHash, "refused"}, ReadDetail::findings, out);
        SetSpentBlockRelease(nullptr);
        EXPECT_EQ(givenBack, 0u);
        EXPECT_EQ(Words(out.rows), words);
        EXPECT_EQ(out.lines, lines);
        std::vector<std::pair<std::uint64_t, std::string>> reported;
        for (const Finding& finding : out.findings) {
            if (finding.rule.starts_with("a repeat of line "))
                reported.emplace_back(finding.number,
                                      finding.rule.substr(0, finding.rule.find(' ', 17)));
        }
        EXPECT_EQ(reported, repeats);
    }
}

TEST(WordLines, SmallAndOddInputsReadWithinTheirBytes) {
    struct Case {
        std::string bytes;
        std::vector<Text> words;
    };
    const Case cases[] = {
        {"", {}},
        {"\xFF", {}},
        {"\xFF\xFE", {}},
        {std::string("a\0b\0\n\0a\0b\0c", 11), {u"ab"}},  // the odd last byte is no unit
        {std::string("a\0\0\0b\0", 6), {}},               // U+0000 cuts "a" short: a fragment
        {std::string("a\0\0\0\0\0", 6), {u"a"}},          // only zeros after it: a last line
        // A line that a zero unit cuts short, with more than zeros after it, is dropped.
        {std::string("h\0i\0\r\0\n\0w\0o\0\0\0l\0d\0\r\0\n\0", 22), {u"hi"}},
        {std::string("h\0i\0\r\0\0\0x\0", 10), {}},       // its CR does not make it whole
        {std::string("h\0i\0\n\0\0\0x\0", 10), {u"hi"}},  // a zero after the LF cuts nothing
        {std::string("\n\0\r\0\n\0x\0\r\0", 10), {u"x"}},
    };
    for (const Case& c : cases) {
        RowStore rows;
        ReadWordLines(c.bytes, WordBeforeHash, rows);
        EXPECT_EQ(Words(rows), c.words) << testing::PrintToString(c.bytes);
    }
}

// The rows a list shows after the read in file order: sorted by the list itself.
std::vector<Text> SortedByTheList(const std::string& bytes) {
    RowStore rows;
    ReadWordLines(bytes, WordBeforeHash, rows);
    ListBox list(1);
    list.ReplaceAll(std::move(rows));
    return Words(list.rows());
}

std::string LinesOf(const std::vector<Text>& lines, ByteOrderMark mark = ByteOrderMark::absent) {
    Text text;
    for (const Text& line : lines)
        text += line + u"\n";
    return EncodeUtf16Le(text, mark);
}

// Many spellings of one word in letter case, in a scrambled order: runs of rows equal with case
// folded far longer than a short run, some across the parts of a side-by-side pass.
std::string LongRuns() {
    std::vector<Text> lines;
    for (std::uint32_t i = 0, x = 1; i < 150'000; ++i) {
        x = x * 1103515245u + 12345u;
        const std::uint32_t r = x >> 8;
        Text word = r % 3 == 0   ? Text(u"abcdefgh")
                    : r % 3 == 1 ? Text(u"xy")
                                 : Text(u"\u00e9t\u00e9");
        for (std::size_t k = 0; k < word.size(); ++k) {
            if ((r >> (4 + k)) & 1)
                word[k] = word[k] == u'\u00e9' ? u'\u00c9' : static_cast<char16_t>(word[k] - 32);
        }
        lines.push_back(i % 1000 == 0 ? u"w" + DecimalText(i % 7) : word);
    }
    return LinesOf(lines);
}

// The read in the list's order drops repeats among sorted neighbours: it must give exactly the
// rows of the read in file order sorted by the list, and the same mark.
TEST(WordLines, InListOrderGivesTheRowsTheListSortsFromAFileOrderRead) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"only empty lines", LinesOf({u"", u"", u"#5"})},
        {"one word", LinesOf({u"b"})},
        {"exact repeats", LinesOf({u"b", u"a", u"b", u"b", u"a"})},
        {"case differs", LinesOf({u"Ab", u"ab", u"AB", u"aB", u"ab", u"Ab", u"b", u"B"})},
        {"repeats among case kin",
         LinesOf({u"aB", u"x", u"AB", u"ab", u"aB#1", u"AB", u"ab", u"", u"Ab"})},
        {"non-ASCII", LinesOf({u"\u00e9t\u00e9", u"\u00c9T\u00c9", u"\u00e9t\u00e9", u"\u03a3",
                               u"\u03c3", u"\u03a3", u"zz", u"\u00c9t\u00e9"})},
        {"mark", LinesOf({u"b", u"B", u"b"}, ByteOrderMark::present)},
        {"file", LargeFile(false, false)},
        {"file with mark and zero unit", LargeFile(true, true)},
        {"long runs", LongRuns()},
    };
    SetSpentBlockRelease(Scribble);
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        RowStore rows;
        rows.AppendRow(u"before");  // replaced, not kept
        const ByteOrderMark mark = ReadWordLinesInListOrder(bytes, WordBeforeHash, rows);
        EXPECT_EQ(Words(rows), SortedByTheList(bytes));
        RowStore again;
        EXPECT_EQ(mark, ReadWordLines(bytes, WordBeforeHash, again));
    }
    SetSpentBlockRelease(nullptr);
}

TEST(WordLines, WritesTheRowsInTheirOrderWithOrWithoutTheMark) {
    ListBox list(1);
    RowStore rows;
    for (const char16_t* word : {u"pear", u"Apple", u"\u00E9t\u00E9"})
        rows.AppendRow(word);
    list.ReplaceAll(std::move(rows));
    EXPECT_EQ(FormatWordLines(list.rows(), u"\r\n", ByteOrderMark::absent),
              EncodeUtf16Le(u"Apple\r\npear\r\n\u00E9t\u00E9\r\n", ByteOrderMark::absent));
    EXPECT_EQ(FormatWordLines(list.rows(), u" 4\n", ByteOrderMark::present),
              EncodeUtf16Le(u"Apple 4\npear 4\n\u00E9t\u00E9 4\n", ByteOrderMark::present));
    EXPECT_EQ(FormatWordLines(RowStore(), u"\r\n", ByteOrderMark::present), "\xFF\xFE");
}

}  // namespace
}  // namespace wordtools
