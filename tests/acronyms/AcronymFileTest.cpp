#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "acronyms/AcronymFile.h"
#include "acronyms/CharacterReferences.h"
#include "core/controls/LargeBlocks.h"
#include "host/LargePages.h"
#include "support/FaultyFileSystem.h"
#include "support/TestDevice.h"

namespace wordtools {
namespace {

using testing::TestDevice;
using Pairs = std::vector<std::pair<Text, Text>>;

Pairs PairsOf(const AcronymTable& table) {
    Pairs pairs;
    for (std::size_t i = 0; i < table.count(); ++i)
        pairs.emplace_back(table.acronym(i), table.meaning(i));
    return pairs;
}

Pairs Parse(TextView text) {
    AcronymTable table;
    ParseAcronymText(text, table);
    return PairsOf(table);
}

// The pairs as the sorted list orders them: by acronym with letter case folded, equal ones in
// the order given.
Pairs SortedAsTheList(Pairs pairs) {
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return CompareIgnoreCase(a.first, b.first) < 0;
    });
    return pairs;
}

std::string Printable(TextView text) {
    return ToUtf8(text);
}

TEST(ParseAcronymText, ReadsEntriesAsThePartsOfTheTextDescribe) {
    struct Case {
        const char* what;
        TextView text;
        Pairs expected;
    } cases[] = {
        {"one entry per line, nothing between the entries",
         u"<entry><acronym>BTW</acronym><definition>By the way</definition></entry>"
         u"<entry><acronym>AFAIK</acronym><definition>As far as I know</definition></entry>\r\n",
         {{u"BTW", u"By the way"}, {u"AFAIK", u"As far as I know"}}},
        {"a declaration, a root, comments and indentation around the tags",
         u"<?xml version=\"1.0\"?>\r\n<!-- list -->\r\n<acronyms>\r\n  <entry>\r\n"
         u"    <acronym>BTW</acronym>\r\n    <definition>By the way</definition>\r\n"
         u"  </entry>\r\n</acronyms>\r\n",
         {{u"BTW", u"By the way"}}},
        {"the definition before the acronym, and further pairs ignored",
         u"<entry><definition>By the way</definition><acronym>BTW</acronym>"
         u"<acronym>X</acronym><definition>Y</definition></entry>",
         {{u"BTW", u"By the way"}}},
        {"nothing trimmed: spaces, TABs and line breaks belong to the texts",
         u"<entry><acronym> BTW </acronym><definition>\tBy the way\r\n</definition></entry>",
         {{u" BTW ", u"\tBy the way\r\n"}}},
        {"the first of two acronyms that differ in letter case wins, with its meaning",
         u"<entry><acronym>Lol</acronym><definition>Lots of love</definition></entry>"
         u"<entry><acronym>LOL</acronym><definition>Laughing out loud</definition></entry>"
         u"<entry><acronym>lol</acronym><definition>again</definition></entry>",
         {{u"Lol", u"Lots of love"}}},
        {"repeats between other entries are taken out, the others keep their order",
         u"<entry><acronym>A</acronym><definition>1</definition></entry>"
         u"<entry><acronym>a</acronym><definition>2</definition></entry>"
         u"<entry><acronym>B</acronym><definition>3</definition></entry>"
         u"<entry><acronym>C</acronym><definition>4</definition></entry>"
         u"<entry><acronym>b</acronym><definition>5</definition></entry>"
         u"<entry><acronym>D</acronym><definition>6</definition></entry>",
         {{u"A", u"1"}, {u"B", u"3"}, {u"C", u"4"}, {u"D", u"6"}}},
        {"Latin-1 letters fold too",
         u"<entry><acronym>\u00c9T\u00c9</acronym><definition>summer</definition></entry>"
         u"<entry><acronym>\u00e9t\u00e9</acronym><definition>other</definition></entry>",
         {{u"\u00c9T\u00c9", u"summer"}}},
        {"an entry without its definition pair is skipped, the next one is read",
         u"<entry><acronym>A</acronym></entry>"
         u"<entry><acronym>B</acronym><definition>b</definition><definition></entry>"
         u"<entry><acronym>C</acronym><definition>c</definition></entry>",
         {{u"B", u"b"}, {u"C", u"c"}}},
        {"an entry whose close tag comes before its open tag is skipped",
         u"<entry></acronym>A<acronym><definition>a</definition></entry>"
         u"<entry><acronym>B</acronym></definition>b<definition></entry>"
         u"<entry><acronym>C</acronym><definition>c</definition></entry>",
         {{u"C", u"c"}}},
        {"a '<' that starts no tag belongs to the text, inside an entry as written commonly",
         u"<entry><acronym>a<b</acronym><definition>1 < 2</definition></entry>"
         u"<entry><acronym>B</acronym><definition><c></definition></entry>",
         {{u"a<b", u"1 < 2"}, {u"B", u"<c>"}}},
        {"further tags after the common form's definition, or other text between the tags",
         u"<entry><acronym>A</acronym><definition>a</definition><acronym>X</acronym></entry>"
         u"<entry><acronym>B</acronym>\r\n<definition>b</definition></entry>"
         u"<entry><acronym>C</acronym><definition>c</definition></entry",
         {{u"A", u"a"}, {u"B", u"b"}}},
        {"an empty acronym and an empty meaning are texts like any other",
         u"<entry><acronym></acronym><definition></definition></entry>",
         {{u"", u""}}},
        {"an entry without its close tag runs on to the next close tag",
         u"<entry><acronym>A</acronym>\r\n"
         u"<entry><definition>d</definition><acronym>B</acronym></entry>"
         u"<entry><acronym>C</acronym><definition>c</definition></entry>",
         {{u"A", u"d"}, {u"C", u"c"}}},
        {"a stray close tag ends the reading",
         u"<entry><acronym>A</acronym><definition>a</definition></entry></entry>"
         u"<entry><acronym>B</acronym><definition>b</definition></entry>",
         {{u"A", u"a"}}},
        {"a stray close tag before the first entry gives an empty table",
         u"</entry><entry><acronym>A</acronym><definition>a</definition></entry>",
         {}},
        {"tags in another letter case or with attributes are text",
         u"<ENTRY><acronym>A</acronym><definition>a</definition></ENTRY>"
         u"<entry><acronym id=\"1\">B</acronym><definition>b</definition></entry>"
         u"<entry><Acronym>C</Acronym><definition>c</definition></entry>",
         {}},
        {"the texts' own character references are decoded, tags stay tags",
         u"<entry><acronym>Q&amp;A</acronym>"
         u"<definition>&lt;acronym&gt; &#233;t&#xE9; &quot;&apos; AT&T</definition></entry>",
         {{u"Q&A", u"<acronym> \u00e9t\u00e9 \"' AT&T"}}},
        {"the duplicate test compares the decoded acronyms",
         u"<entry><acronym>Q&amp;A</acronym><definition>first</definition></entry>"
         u"<entry><acronym>q&#38;a</acronym><definition>second</definition></entry>",
         {{u"Q&A", u"first"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Parse(c.text), c.expected);
    }
}

// Fields of every length up to past two words of eight bytes, with a reference at every place
// in them, read from each encoding: every reference is decoded, whether it starts, ends or
// straddles a word, and however close to the tag after it.
TEST(ParseAcronymFile, DecodesAReferenceAnywhereInAFieldOfAnyLength) {
    const std::string letters = "abcdefghijklmnopqrs";
    for (std::size_t length = 0; length <= letters.size(); ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
            std::string acronym = letters.substr(0, length);
            std::string meaning = acronym;
            acronym.insert(at, "&lt;");
            meaning.insert(length - at, "&amp;");
            const std::string entry = "<entry><acronym>" + acronym + "</acronym><definition>" +
                                      meaning + "</definition></entry>";
            Text expectedAcronym = FromUtf8(letters.substr(0, length));
            Text expectedMeaning = expectedAcronym;
            expectedAcronym.insert(at, 1, u'<');
            expectedMeaning.insert(length - at, 1, u'&');
            for (const std::string& bytes :
                 {entry, "\xEF\xBB\xBF" + entry, "\xFF\xFE" + testing::Utf16Le(FromUtf8(entry))}) {
                SCOPED_TRACE(bytes);
                AcronymTable table;
                ParseAcronymFile(bytes, CodePage::Windows1252(), table);
                EXPECT_EQ(PairsOf(table), (Pairs{{expectedAcronym, expectedMeaning}}));
            }
        }
    }
}

TEST(ParseAcronymText, ATextWithoutAnEntryPairLeavesTheTableAsItWas) {
    for (TextView text : {TextView(u""), TextView(u"<entry><acronym>A</acronym>"),
                          TextView(u"</entry><entry>"), TextView(u"no tags at all")}) {
        SCOPED_TRACE(Printable(text));
        AcronymTable table;
        table.Append(u"KEPT", u"as it was");
        ParseAcronymText(text, table);
        EXPECT_EQ(PairsOf(table), (Pairs{{u"KEPT", u"as it was"}}));
    }
    // With an entry pair the table is emptied first, even when no entry is complete.
    AcronymTable table;
    table.Append(u"OLD", u"gone");
    ParseAcronymText(u"<entry></entry>", table);
    EXPECT_TRUE(table.empty());
}

TEST(ParseAcronymText, AMeaningOfAnyLengthIsReadWhole) {
    const Text meaning(100'000, u'm');
    const Text acronym(5'000, u'A');
    EXPECT_EQ(Parse(u"<entry><acronym>" + acronym + u"</acronym><definition>" + meaning +
                    u"</definition></entry>"),
              (Pairs{{acronym, meaning}}));
}

TEST(DecodeCharacterReferences, DecodesXmlsOwnReferencesAndKeepsAnyOtherAmpersand) {
    struct Case {
        TextView text;
        TextView expected;
    } cases[] = {
        {u"&lt;&gt;&amp;&quot;&apos;", u"<>&\"'"},
        {u"caf&#233; caf&#xE9; caf&#xe9; &#0000065;", u"caf\u00e9 caf\u00e9 caf\u00e9 A"},
        {u"&#x1F600;", u"\U0001F600"},
        {u"&#9;&#10;&#13;", u"\t\n\r"},
        // One pass: the ampersand a reference makes does not start another.
        {u"&amp;lt; &amp;#65;", u"&lt; &#65;"},
        // Not references: they stay as typed.
        {u"AT&T & more &", u"AT&T & more &"},
        {u"&AMP; &Lt; &nbsp; &copy;", u"&AMP; &Lt; &nbsp; &copy;"},
        {u"&lt &#65 &#x41 &#; &#x; &#X41; &# 65;", u"&lt &#65 &#x41 &#; &#x; &#X41; &# 65;"},
        {u"&#xG; &#12a; &#-1;", u"&#xG; &#12a; &#-1;"},
        // References to characters XML does not allow, or beyond Unicode.
        {u"&#0; &#x1; &#xD800; &#xFFFE; &#x110000; &#99999999999999999999999;",
         u"&#0; &#x1; &#xD800; &#xFFFE; &#x110000; &#99999999999999999999999;"},
        {u"&&lt;&", u"&<&"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printable(c.text));
        EXPECT_EQ(DecodeCharacterReferences(c.text), c.expected);
    }
}

TEST(AcronymFilePath, IsTheFileInTheProgramFolder) {
    EXPECT_EQ(AcronymFilePath(u"\\Program Files\\Glossly"),
              u"\\Program Files\\Glossly\\acronym.xml");
    // A program path without a backslash gives the folder "\": one separator, not two.
    EXPECT_EQ(AcronymFilePath(u"\\"), u"\\acronym.xml");
}

TEST(DecodeAcronymFile, HonoursTheFilesEncoding) {
    const CodePage& western = CodePage::Windows1252();
    struct Case {
        const char* what;
        std::string bytes;
        Text expected;
    } cases[] = {
        {"code page", "caf\xE9 \x80", u"caf\u00e9 \u20ac"},
        {"code page up to the first zero byte", std::string("ab\0cd", 5), u"ab"},
        {"UTF-8 after EF BB BF",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9 \xE2\x82\xAC",
         u"caf\u00e9 \u20ac"},
        {"UTF-8 up to the first zero byte", std::string("\xEF\xBB\xBFx\0y", 6), u"x"},
        {"UTF-8 malformed bytes", "\xEF\xBB\xBF\xC3<", u"\ufffd<"},
        // Overlong forms of "<" are malformed, not tags.
        {"UTF-8 overlong forms", "\xEF\xBB\xBF\xC0\xBC\xE0\x80\xBC\xF0\x80\x80\xBC",
         u"\ufffd\ufffd\ufffd"},
        {"UTF-16LE after FF FE", "\xFF\xFE" + testing::Utf16Le(u"caf\u00e9 \u20ac"),
         u"caf\u00e9 \u20ac"},
        {"UTF-16LE up to the first zero unit",
         "\xFF\xFE" + testing::Utf16Le(std::u16string(u"x\0y", 3)), u"x"},
        {"UTF-16LE odd last byte", "\xFF\xFE" + testing::Utf16Le(u"ab") + "c", u"ab"},
        {"only the marks", "\xFF\xFE", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeAcronymFile(c.bytes, western), c.expected);
    }
    // The device's code page decides what an 8-bit file's bytes are.
    EXPECT_EQ(DecodeAcronymFile("\xC4\xE0", *CodePage::ByNumber(1251)), u"\u0414\u0430");
}

// Code-page entries with references, letters of the upper half, repeats in another letter
// case, an entry without its definition, and a stray close tag with an entry after it.
const std::string kCodePageEntries =
    "<x><entry><acronym>caf\xE9</acronym><definition>&lt;\x80&#x41;&amp;lt;</definition>"
    "</entry>\r\n<entry><definition>AT&T \xFF</definition><acronym>CAF\xC9</acronym></entry>"
    "<entry><acronym>a&#0;</acronym><definition>b</definition></entry><entry><acronym>"
    "only</acronym></entry><entry><acronym>z</acronym><definition>end</definition></entry>"
    "</entry><entry><acronym>after</acronym><definition>x</definition></entry>";

// Files in each encoding, well formed and not.
const std::vector<std::string>& FileCases() {
    static const std::vector<std::string> cases = {
        kCodePageEntries,
        "<entry><acronym>a</acronym><definition>b</definition></entry>" + std::string(1, '\0') +
            kCodePageEntries,
        "\xEF\xBB\xBF" + kCodePageEntries,
        "\xEF\xBB\xBF<entry><acronym>\xE2\x82</acronym><definition>\xC3</definition></entry>",
        "\xFF\xFE" + testing::Utf16Le(u"<entry><acronym>\u0416</acronym><definition>&gt;"
                                      u"</definition></entry>"),
        // A pair of surrogates, one alone, text after a zero unit and an odd last byte.
        "\xFF\xFE" +
            testing::Utf16Le(
                std::u16string(u"<entry><acronym>\U0001F600\xD800</acronym><definition>x"
                               u"</definition></entry>") +
                u'\0' + u"<entry><acronym>b</acronym><definition>y</definition></entry>") +
            "z",
        "no entries at all",
        "<entry><acronym>open</acronym><definition>to the end</definition>",
    };
    return cases;
}

// The file read where it lies gives the table of the whole text decoded first, whatever the
// encoding, the code page, the references and the malformed parts.
TEST(ParseAcronymFile, GivesTheTableOfTheDecodedText) {
    for (const CodePage* codePage : {&CodePage::Windows1252(), CodePage::ByNumber(1251)}) {
        for (const std::string& bytes : FileCases()) {
            SCOPED_TRACE(bytes);
            AcronymTable expected;
            AcronymTable table;
            for (AcronymTable* t : {&expected, &table})
                t->Append(u"kept", u"when nothing is read");
            ParseAcronymText(DecodeAcronymFile(bytes, *codePage), expected);
            ParseAcronymFile(bytes, *codePage, table);
            EXPECT_EQ(table, expected);
        }
    }
}

// A text read in parts side by side gives the table of one reading, wherever the cuts fall:
// inside a tag, a field or a reference, between a repeat and its first, before and after a
// stray close tag or an entry left open. Filler before or after the text moves the cuts over
// every place in it.
TEST(ParseAcronymFileInParts, GivesTheTableOfOneReadingWhereverTheCutsFall) {
    std::vector<std::string> cases = FileCases();
    cases.push_back("</entry><entry><acronym>A</acronym><definition>a</definition></entry>");
    cases.push_back(
        "<entry><acronym>Lol</acronym><definition>1</definition></entry><entry>"
        "<acronym>A</acronym>\r\n<entry><definition>d</definition><acronym>B</acronym></entry>"
        "<entry><acronym>LOL</acronym><definition>2</definition></entry><entry></entry>"
        "<entry></acronym>C<acronym><definition>c</definition></entry><ENTRY>x</ENTRY>"
        "<entry><acronym>q&#38;a</acronym><definition>3</definition></entry>"
        "<entry><acronym>Q&amp;A</acronym><definition>4</definition></entry>");
    const CodePage& western = CodePage::Windows1252();
    for (const std::string& file : cases) {
        const bool marked = file.starts_with("\xEF\xBB\xBF") || file.starts_with("\xFF\xFE");
        const std::string mark = file.substr(0, file.starts_with("\xFF\xFE") ? 2 : marked ? 3 : 0);
        const std::string body = file.substr(mark.size());
        // UTF-16 filler comes in whole units.
        const std::string filler = file.starts_with("\xFF\xFE") ? std::string("x\0", 2) : "x";
        for (std::size_t pad = 0; pad <= body.size(); pad += filler.size()) {
            std::string padding;
            for (std::size_t i = 0; i < pad; i += filler.size())
                padding += filler;
            for (const std::string& bytes : {mark + padding + body, mark + body + padding}) {
                AcronymTable expected;
                expected.Append(u"kept", u"when nothing is read");
                ParseAcronymFileInParts(bytes, western, 1, expected);
                for (unsigned parts : {2u, 3u, 5u}) {
                    AcronymTable table;
                    table.Append(u"kept", u"when nothing is read");
                    ParseAcronymFileInParts(bytes, western, parts, table);
                    ASSERT_EQ(PairsOf(table), PairsOf(expected))
                        << parts << " parts of " << ::testing::PrintToString(bytes);
                }
                for (unsigned parts : {1u, 3u}) {
                    AcronymTable sorted;
                    sorted.Append(u"kept", u"when nothing is read");
                    ParseAcronymFileInParts(bytes, western, parts, sorted, AcronymOrder::sorted);
                    ASSERT_EQ(PairsOf(sorted), SortedAsTheList(PairsOf(expected)))
                        << parts << " parts of " << ::testing::PrintToString(bytes);
                }
            }
        }
    }
}

// A file large enough to be read in parts, and its repeats looked for side by side, gives the
// table one reading in order gives: every tenth entry left open takes the next one's meaning,
// and the second half repeats the first in another letter case.
TEST(ParseAcronymFileInParts, ALargeFileGivesTheTableOfOneReading) {
    constexpr int kEntries = 60'000;
    constexpr int kDistinct = 45'000;
    const auto acronymOf = [](int i) {
        return (i < kDistinct ? "AB" : "ab") + std::to_string(i % kDistinct);
    };
    std::string bytes = "<?xml version=\"1.0\"?>\r\n<acronyms>\r\n";
    Pairs expected;
    std::set<std::string> seen;
    for (int i = 0; i < kEntries; ++i) {
        const std::string meaning = "caf\xE9 &amp; " + std::to_string(i);
        if (i % 10 == 7) {
            bytes += "<entry><acronym>open" + std::to_string(i) + "</acronym>\r\n";
            expected.emplace_back(FromUtf8("open" + std::to_string(i)),
                                  u"caf\u00e9 & " + FromUtf8(std::to_string(i + 1)));
            continue;
        }
        bytes += "<entry><acronym>" + acronymOf(i) + "</acronym><definition>" + meaning +
                 "</definition></entry>\r\n";
        std::string folded = acronymOf(i);
        std::transform(folded.begin(), folded.end(), folded.begin(), ::tolower);
        if (i % 10 != 8 && seen.insert(folded).second)
            expected.emplace_back(FromUtf8(acronymOf(i)),
                                  u"caf\u00e9 & " + FromUtf8(std::to_string(i)));
    }
    const CodePage& western = CodePage::Windows1252();
    for (unsigned parts : {1u, 2u, 7u, 16u}) {
        AcronymTable table;
        ParseAcronymFileInParts(bytes, western, parts, table);
        EXPECT_EQ(PairsOf(table), expected) << parts << " parts";
        // In the list's order the repeats go the same way: each acronym keeps its first.
        AcronymTable sorted;
        ParseAcronymFileInParts(bytes, western, parts, sorted, AcronymOrder::sorted);
        EXPECT_EQ(PairsOf(sorted), SortedAsTheList(expected)) << parts << " parts";
    }
    AcronymTable text;
    ParseAcronymTextInParts(DecodeAcronymFile(bytes, western), 7, text);
    EXPECT_EQ(PairsOf(text), expected);
}

class LoadAcronymFileTest : public ::testing::Test {
protected:
    // Beside the test device's program, in the programs' own folder.
    static constexpr char kFile[] = "\\Program Files\\Pocket Word Tools\\acronym.xml";

    TestDevice device_;
    AcronymTable table_;
};

TEST_F(LoadAcronymFileTest, ReadsTheFileBesideTheProgramInEachEncoding) {
    const std::u16string text =
        u"<entry><acronym>R\u00c9SUM\u00c9</acronym><definition>Summary</definition></entry>";
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"code page",
         "<entry><acronym>R\xC9SUM\xC9</acronym><definition>Summary</definition>"
         "</entry>"},
        {"UTF-8", "\xEF\xBB\xBF" + ToUtf8(text)},
        {"UTF-16LE", "\xFF\xFE" + testing::Utf16Le(text)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device_.WriteBytes(kFile, c.bytes);
        AcronymTable table;
        EXPECT_EQ(LoadAcronymFile(device_.platform(), table).outcome, LoadOutcome::found);
        EXPECT_EQ(PairsOf(table), (Pairs{{u"R\u00c9SUM\u00c9", u"Summary"}}));
    }
}

// A large file's bytes go back to the system window by window as they are read (a UTF-8 file's
// as they are decoded, then its text's): the table is still the one a reading of the bytes kept
// whole gives. The UTF-8 meanings are dense with sequences of two and three bytes, and with
// malformed ones, so the slices' ends meet them.
TEST_F(LoadAcronymFileTest, ALargeFileGivenBackAsItIsReadGivesTheWholeTable) {
    UseLargePagesForLargeBlocks();
    struct Case {
        const char* what;
        std::string mark;
        std::string letters;
    } cases[] = {
        {"code page", "", "caf\xE9 \xC0\xFF caf\xE9 \x80 caf\xE9 "},
        {"UTF-8", "\xEF\xBB\xBF",
         "\xE2\x82\xAC\xC3\xA9\xE2\x82\xAC\xE2\x82\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC"
         "\xE2\x82\xAC\xC3\xA9\xE2\x82\xAC\xC3\xA9\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
         "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xC3\xA9\xE2\x82\xAC\xE2\x82\xAC\xC3\xA9"
         "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"},
        // Written out below as UTF-16, with pairs of surrogates.
        {"UTF-16", "\xFF\xFE", "\xE2\x82\xAC\xC3\xA9 \xF0\x9F\x98\x80 caf\xC3\xA9 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool utf16 = c.mark == "\xFF\xFE";
        std::string bytes = utf16 ? "" : c.mark;
        bytes += "<?xml version=\"1.0\"?>\r\n<acronyms>\r\n";
        for (int i = 0; i < 150'000; ++i) {
            bytes += "  <entry><acronym>" + std::string(i % 3 ? "AC" : "ac") +
                     std::to_string(i % 100'000) + "</acronym><definition>" + c.letters +
                     c.letters + "&amp; " + std::to_string(i) + "</definition></entry>\r\n";
        }
        bytes += "</acronyms>\r\n";
        if (utf16)
            bytes = c.mark + testing::Utf16Le(FromUtf8(bytes));
        ASSERT_GT(bytes.size(), std::size_t{16} << 20);
        device_.WriteBytes(kFile, bytes);
        AcronymTable expected;
        ParseAcronymFileInParts(bytes, CodePage::Windows1252(), 1, expected);
        ASSERT_EQ(expected.count(), 100'000u);
        AcronymTable table;
        EXPECT_EQ(LoadAcronymFile(device_.platform(), table).outcome, LoadOutcome::found);
        EXPECT_EQ(table, expected);
    }
    SetLargeBlockAdvice(nullptr);
    SetSpentBlockRelease(nullptr);
}

// The device's files handed out in pieces of the size a test picks, whatever size is asked
// for; once, after a reading's first piece, the file can be replaced by another.
class PieceFileSystem : public testing::FaultyFileSystem {
public:
    explicit PieceFileSystem(FileSystem& inner) : FaultyFileSystem(inner), inner_(inner) {}

    std::size_t piece = 1;
    std::function<void()> afterFirstPiece;
    int readings = 0;

    Status ReadFileInPieces(const Text& path, std::size_t,
                            const std::function<void(std::string_view)>& take) override {
        ++readings;
        std::string bytes;
        Status status = ReadFile(path, &bytes);
        for (std::size_t at = 0; status.ok() && at < bytes.size(); at += piece) {
            take(std::string_view(bytes).substr(at, piece));
            if (afterFirstPiece)
                std::exchange(afterFirstPiece, nullptr)();
        }
        return status;
    }
    std::optional<FileStamp> Stamp(const Text& path) override { return inner_.Stamp(path); }

private:
    FileSystem& inner_;
};

// A file read as it comes, in pieces of any size (cut inside a tag, a field, a mark, before a
// zero byte), gives the table of its bytes read whole, in either order; a file without an entry
// pair leaves the table as it was.
TEST_F(LoadAcronymFileTest, AFileReadInPiecesOfAnySizeGivesTheTableOfItsBytes) {
    std::vector<std::pair<std::string, std::vector<std::size_t>>> cases;
    for (const std::string& bytes : FileCases())
        cases.push_back({bytes, {1, 2, 3, 5, 8, 13, 64, 1000}});
    // Large enough for pieces read in parts side by side, cut between and inside entries.
    std::string large;
    for (int i = 0; i < 120'000; ++i) {
        large += "<entry><acronym>" + std::string(i % 3 ? "AC" : "ac") +
                 std::to_string(i % 90'000) + "</acronym><definition>caf\xE9 &amp; " +
                 std::to_string(i) + "</definition></entry>\r\n";
    }
    cases.push_back({large, {2'000'003, 777'777}});
    PieceFileSystem files(device_.platform().files);
    Platform platform = device_.PlatformWithFiles(files);
    for (const auto& [bytes, pieces] : cases) {
        device_.WriteBytes(kFile, bytes);
        for (const AcronymOrder order : {AcronymOrder::file, AcronymOrder::sorted}) {
            AcronymTable expected;
            expected.Append(u"kept", u"when nothing is read");
            ParseAcronymFileInParts(bytes, platform.codePage, 1, expected, order);
            for (const std::size_t piece : pieces) {
                files.piece = piece;
                AcronymTable table;
                table.Append(u"kept", u"when nothing is read");
                EXPECT_EQ(LoadAcronymFile(platform, table, order).outcome, LoadOutcome::found);
                ASSERT_EQ(table, expected) << "pieces of " << piece << " bytes of "
                                           << ::testing::PrintToString(bytes.substr(0, 200));
            }
        }
    }
}

// A file replaced while it is read is read again from its start: the table is the new file's,
// nothing of the old one's first piece left in it.
TEST_F(LoadAcronymFileTest, AFileReplacedWhileItIsReadIsReadAgain) {
    PieceFileSystem files(device_.platform().files);
    files.piece = 40;
    device_.WriteBytes(kFile,
                       "<entry><acronym>OLD</acronym><definition>gone</definition></entry>"
                       "<entry><acronym>B</acronym><definition>old</definition></entry>");
    files.afterFirstPiece = [&] {
        device_.WriteBytes(kFile,
                           "<entry><acronym>NEW</acronym><definition>kept</definition></entry>"
                           "<entry><acronym>A</acronym><definition>new</definition></entry>");
    };
    Platform platform = device_.PlatformWithFiles(files);
    EXPECT_EQ(LoadAcronymFile(platform, table_).outcome, LoadOutcome::found);
    EXPECT_EQ(files.readings, 2);
    EXPECT_EQ(PairsOf(table_), (Pairs{{u"NEW", u"kept"}, {u"A", u"new"}}));
}

TEST_F(LoadAcronymFileTest, AMissingOrUnreadableFileGivesAnEmptyTable) {
    EXPECT_EQ(LoadAcronymFile(device_.platform(), table_).outcome, LoadOutcome::notFound);
    EXPECT_TRUE(table_.empty());

    std::filesystem::create_directories(device_.HostPath(kFile));
    const LoadResult folder = LoadAcronymFile(device_.platform(), table_);
    EXPECT_EQ(folder.outcome, LoadOutcome::unreadable);
    EXPECT_FALSE(folder.status.message().empty());
    EXPECT_TRUE(table_.empty());
}

// The acronym file that ships beside the programs: every entry reaches the table, none is
// dropped as a duplicate or skipped as malformed.
TEST(ShippedAcronymFile, HoldsSeveralHundredUniqueEntries) {
    std::ifstream in(std::filesystem::path(WORDTOOLS_SOURCE_DIR) / "acronyms/acronym.xml",
                     std::ios::binary);
    ASSERT_TRUE(in);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::size_t entries = 0;
    for (std::size_t at = bytes.find("<entry>"); at != std::string::npos;
         at = bytes.find("<entry>", at + 1)) {
        ++entries;
    }
    AcronymTable table;
    ParseAcronymText(DecodeAcronymFile(bytes, CodePage::Windows1252()), table);
    EXPECT_GE(table.count(), 300u);
    EXPECT_EQ(table.count(), entries);
    for (std::size_t i = 0; i < table.count(); ++i) {
        SCOPED_TRACE(Printable(table.acronym(i)));
        EXPECT_FALSE(table.acronym(i).empty());
        EXPECT_FALSE(table.meaning(i).empty());
        EXPECT_EQ(table.meaning(i).find(u'&'), Text::npos) << "an undecoded reference";
    }
}

}  // namespace
}  // namespace wordtools
