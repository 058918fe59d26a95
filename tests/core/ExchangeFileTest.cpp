// The exchange format on its own: the text of an imported file, and the line reader under a
// word rule that the reader brings.

#include "core/exchange/ExchangeFile.h"

#include <gtest/gtest.h>

#include "core/exchange/ExchangeFormat.h"

#include "tests/support/TestDevice.h"

namespace wordtools {
namespace {

using testing::Bytes;
using testing::Utf16Le;

TEST(ExchangeText, ByteOrderMarksChooseTheDecoding) {
    struct Case {
        const char* what;
        std::string bytes;
        Text text;
    } cases[] = {
        {"UTF-16LE after FF FE", Bytes({0xFF, 0xFE}) + Utf16Le(u"caf\u00E9\u011F\r\n"),
         u"caf\u00E9\u011F\r\n"},
        {"UTF-8 after EF BB BF",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\r\n",
         u"caf\u00E9\r\n"},
        {"UTF-8 ends at a zero byte, the line it cuts with it",
         std::string("\xEF\xBB\xBFok\r\nn\0o", 10), u"ok\r\n"},
        {"zeros after the text only end it", std::string("ok\0\0", 4), u"ok"},
        {"UTF-16LE without a mark: its first letter is no line", Utf16Le(u"kiwi\r\nplum\r\n"), u""},
        {"UTF-16LE whose zero unit cuts a line",
         Bytes({0xFF, 0xFE}) + Utf16Le(u"ab\nc") + Bytes({0, 0}) + Utf16Le(u"d"), u"ab\n"},
        {"code page otherwise", "caf\xE9\r\n", u"caf\u00E9\r\n"},
        {"UTF-16BE after FE FF, to its first zero unit",
         Bytes({0xFE, 0xFF, 0x00, 'c', 0x00, 0xE9, 0x01, 0x1F, 0x00, '\n', 0x00, 0x00, 0x00, 'x'}),
         u"c\u00E9\u011F\n"},
        {"FE FF with an odd last byte", Bytes({0xFE, 0xFF, 0x00, 'a', 0x00}), u"a"},
        {"a lone FF", Bytes({0xFF}), u"\u00FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeExchangeText(c.bytes, CodePage::Windows1252()), c.text) << c.what;
    }
}

// The rows an exchange list under a reader's rules gives for bytes, as (word, weight) pairs.
std::vector<std::pair<Text, Text>> ReadUnder(const ExchangeListRules& rules,
                                             const std::string& bytes) {
    FileRows read;
    EXPECT_TRUE(ExchangeListFormat(rules)
                    .Read(bytes, FormatContext{CodePage::Windows1252()}, ReadDetail::rows, read)
                    .ok());
    std::vector<std::pair<Text, Text>> rows;
    for (int row = 0; row < read.rows.Count(); ++row)
        rows.emplace_back(Text(read.rows.View(row, 0)), Text(read.rows.View(row, 1)));
    return rows;
}

TEST(ExchangeReader, TakesWhatTheReadersRuleAcceptsOnceEach) {
    // A rule of another list: two characters at least, Latin-1 letters allowed.
    ExchangeListRules rules{
        .lines = LineKind::weighted, .word = WordRange{0x0021, 0x00FF, 2}, .defaultWeight = u"-"};
    const std::string bytes =
        "caf\xE9 (7)\r\na\r\ncaf\xE9 (8)\r\nfig (x\r\nhi there\r\nplum\r\nplum\n";
    EXPECT_EQ(ReadUnder(rules, bytes), (std::vector<std::pair<Text, Text>>{
                                           {u"caf\u00E9", u"7"}, {u"fig", u"-"}, {u"plum", u"-"}}));

    // On a plain list the whole line is the word, " (" and all.
    rules.lines = LineKind::plain;
    rules.defaultWeight = {};
    EXPECT_EQ(ReadUnder(rules, bytes), (std::vector<std::pair<Text, Text>>{{u"plum", u""}}));
    EXPECT_EQ(LineKindOfPath(u"x.cpx"), LineKind::weighted);
    EXPECT_EQ(LineKindOfPath(u"x.CPX"), LineKind::plain);
}

TEST(ExchangeWriters, PlainAndWeightedLinesEndInCrLf) {
    const std::vector<Text> words = {u"apple", u"caf\u00E9", Text(u"n\0l", 3)};
    const std::vector<Text> weights = {u"5", u"120", u"3"};
    const auto wordOf = [&](std::size_t i) -> TextView { return words[i]; };
    EXPECT_EQ(FormatPlainLines(words.size(), wordOf, CodePage::Windows1252()),
              "apple\r\ncaf\xE9\r\nn?l\r\n");
    EXPECT_EQ(FormatWeightedLines(
                  words.size(), wordOf, [&](std::size_t i) -> TextView { return weights[i]; },
                  CodePage::Windows1252()),
              "apple (5)\r\ncaf\xE9 (120)\r\nn?l (3)\r\n");
    EXPECT_EQ(FormatPlainLines(0, wordOf, CodePage::Windows1252()), "");
}

// A list long enough to be written in parts side by side gives the bytes of one pass, and the
// count of words that lost a letter to '?' counts each such word once, wherever it lies.
TEST(ExchangeWriters, ALongListWrittenInPartsIsTheListWrittenInOnePass) {
    std::vector<Text> words;
    std::string expected;
    std::size_t lacking = 0;
    for (int i = 0; i < 200'000; ++i) {
        Text word = u"w" + DecimalText(i);
        if (i % 7919 == 0) {
            word += u"\u0416\u0416";  // no byte in Windows-1252: two '?', one word
            ++lacking;
        }
        expected += "w" + std::to_string(i) + (i % 7919 == 0 ? "??" : "") + "\r\n";
        words.push_back(std::move(word));
    }
    std::size_t changed = 0;
    EXPECT_EQ(FormatPlainLines(
                  words.size(), [&](std::size_t i) -> TextView { return words[i]; },
                  CodePage::Windows1252(), &changed),
              expected);
    EXPECT_EQ(changed, lacking);
}

}  // namespace
}  // namespace wordtools
