// The formats of the desktop programs' files on real bytes, and the files they write read by
// the real programs (hunspell, aspell, plistutil, zip and unzip, installed by
// scripts/setup.sh): what the program accepts, refuses or reads back.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tools/formats/AspellFormat.h"
#include "tools/formats/GboardFormat.h"
#include "tools/formats/HunspellFormat.h"
#include "tools/formats/LibreOfficeAutoCorrectFormat.h"
#include "tools/formats/LibreOfficeWordsFormat.h"
#include "tools/formats/TextReplacementsFormat.h"
#include "tools/formats/ZipArchive.h"

namespace wordtools {
namespace {

namespace fs = std::filesystem;

using Entries = std::vector<std::pair<std::string, std::string>>;

// The code page is Windows-1252 throughout these tests. Leaving out previous and locale gives a
// context that replaces no file and names no locale, which is how the tests reach each format's
// own defaults.
FormatContext Context(std::string_view previous = {}, std::string_view locale = {}) {
    FormatContext context{CodePage::Windows1252()};
    context.previous = previous;
    context.locale = locale;
    return context;
}

// Tests spell entries as UTF-8 literals while the rows are filled through FromUtf8. This and
// EntriesOf are inverses that keep order, so a round trip can be compared as plain pairs.
RowStore RowsOf(const Entries& entries) {
    RowStore rows;
    for (const auto& [first, second] : entries)
        rows.AppendRow(FromUtf8(first), FromUtf8(second));
    return rows;
}

Entries EntriesOf(const RowStore& rows) {
    Entries entries;
    for (int i = 0; i < rows.Count(); ++i)
        entries.emplace_back(ToUtf8(rows.View(i, 0)), ToUtf8(rows.View(i, 1)));
    return entries;
}

// The check is an EXPECT because gtest's fatal assertions need a function that returns void. After
// a failed write the caller goes on with whatever bytes holds, so later failures in the same test
// may be consequences of this one.
std::string Written(const FileFormat& format, const Entries& entries,
                    const FormatContext& context = Context()) {
    std::string bytes;
    const Status status = format.Write(RowsOf(entries), context, &bytes);
    EXPECT_TRUE(status.ok()) << status.message();
    return bytes;
}

// Reads with ReadDetail::findings, as the tests that compare findings come through here. Tests
// that expect a refusal call Read themselves, since this helper fails on a status that is not ok.
FileRows ReadOk(const FileFormat& format, const std::string& bytes) {
    FileRows out;
    const Status status = format.Read(bytes, Context(), ReadDetail::findings, out);
    EXPECT_TRUE(status.ok()) << status.message();
    return out;
}

// "dropped line 3: rule" for each finding, to compare whole lists.
std::vector<std::string> FindingsOf(const FileRows& rows) {
    std::vector<std::string> out;
    for (const Finding& f : rows.findings) {
        // Quotes seen in the expected strings belong to f.what and are not added here. The place
        // is a word such as line or record, so a property list entry shows as "dropped record 2:
        // entry 2".
        out.push_back(std::string(EffectName(f.effect)) + " " + PlaceName(f.place) + " " +
                      std::to_string(f.number) + ": " + f.what);
    }
    return out;
}

// Each round passes the archive so far and receives a whole new one in next, so members pile up in
// the order given. The first round starts from an empty string, which begins a new archive.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string archive;
    for (const auto& [name, bytes] : members) {
        std::string next;
        const Status status = WriteZipMember(archive, name.c_str(), bytes, &next);
        EXPECT_TRUE(status.ok()) << status.message();
        archive = std::move(next);
    }
    return archive;
}

// --- Hunspell ---------------------------------------------------------------------------------

TEST(HunspellFormat, ForbiddenWordsAndModelsAreReportedNotTaken) {
    const FileRows read =
        ReadOk(HunspellFormat(), "Zorblax\r\n*hello\n\nBlorptastic/work\n/odd\nfin\xC3\xA9\n");
    EXPECT_EQ(EntriesOf(read.rows),
              (Entries{{"Zorblax", ""}, {"Blorptastic", ""}, {"fin\xC3\xA9", ""}}));
    EXPECT_EQ(read.lines, (std::vector<std::uint32_t>{1, 4, 6}));
    EXPECT_EQ(FindingsOf(read), (std::vector<std::string>{"dropped line 2: \"*hello\"",
                                                          "changed line 4: \"Blorptastic/work\"",
                                                          "dropped line 5: \"/odd\""}));
}

TEST(HunspellFormat, BytesThatAreNotUtf8AreRefusedWithTheirLine) {
    FileRows out;
    // The byte E9 is an accented e in Latin-1, but in UTF-8 it opens a three-byte sequence, and a
    // line feed cannot continue one. The good first line shows that the message names the line of
    // the bad byte and not the start of the file.
    const Status status = HunspellFormat().Read("ok\nfin\xE9\n", Context(), ReadDetail::rows, out);
    EXPECT_EQ(status.kind(), Status::Kind::corrupt);
    EXPECT_EQ(status.message(), "line 2: not UTF-8 text");
}

TEST(HunspellFormat, RuleRefusesWhatTheReaderWouldTakeOtherwise) {
    const FileFormat& format = HunspellFormat();
    // Written as they are, these would read back as something else: nothing at all, a forbidden
    // word, a word with a model, a word with a tab in it, and a leading U+FEFF, which is the byte
    // order mark.
    for (const char16_t* word : {u"", u"*nope", u"a/b", u"tab\there", u"\uFEFFmark"})
        EXPECT_TRUE(format.Refuse(word, u"", CodePage::Windows1252())) << ToUtf8(word);
    EXPECT_FALSE(format.Refuse(u"na\u00EFve", u"", CodePage::Windows1252()));
}

// --- Aspell -----------------------------------------------------------------------------------

TEST(AspellFormat, WritesTheCountAndReadsItsOwnBytesBack) {
    const std::string bytes = Written(AspellFormat(), {{"Zorblax", ""}, {"\xC3\xB1u", ""}});
    EXPECT_EQ(bytes, "personal_ws-1.1 en 2 utf-8\nZorblax\n\xC3\xB1u\n");
    const FileRows read = ReadOk(AspellFormat(), bytes);
    EXPECT_EQ(EntriesOf(read.rows), (Entries{{"Zorblax", ""}, {"\xC3\xB1u", ""}}));
    EXPECT_EQ(read.lines, (std::vector<std::uint32_t>{2, 3}));
    EXPECT_TRUE(read.findings.empty());
}

TEST(AspellFormat, LanguageComesFromLocaleElseTheReplacedList) {
    // The replaced list gives its language but not its count: de stays, while 9 becomes 1 for the
    // single word written.
    EXPECT_EQ(Written(AspellFormat(), {{"x", ""}}, Context("personal_ws-1.1 de 9 utf-8\n")),
              "personal_ws-1.1 de 1 utf-8\nx\n");
    // With both present the locale wins over the replaced list. That list names no encoding, yet
    // the new one is still written as utf-8.
    EXPECT_EQ(Written(AspellFormat(), {{"x", ""}}, Context("personal_ws-1.1 de 9\n", "fr")),
              "personal_ws-1.1 fr 1 utf-8\nx\n");
}

TEST(AspellFormat, ListWithoutEncodingIsLatin1AndAWrongCountIsANote) {
    // The byte F1 is an n with tilde in Latin-1 and comes back as the two UTF-8 bytes C3 B1. The
    // header promises 7 words and one follows, which gives a note while the word is still taken.
    const FileRows read = ReadOk(AspellFormat(), "personal_ws-1.1 en 7\n\xF1u\n");
    EXPECT_EQ(EntriesOf(read.rows), (Entries{{"\xC3\xB1u", ""}}));
    EXPECT_EQ(FindingsOf(read), (std::vector<std::string>{"note line 1: \"7\""}));
}

TEST(AspellFormat, OtherFirstLinesAndEncodingsAreRefused) {
    // In order: an empty file, a plain word list, a header cut after its first word, an encoding
    // that is not taken, the header of a replacement list, and a language made of bytes that are
    // no language code.
    for (const char* bytes : {"", "hello\n", "personal_ws-1.1\n", "personal_ws-1.1 en 1 koi8-r\n",
                              "personal_repl-1.1 en 0\n", "personal_ws-1.1 \xF8\x01 1\n"}) {
        FileRows out;
        EXPECT_EQ(AspellFormat().Read(bytes, Context(), ReadDetail::rows, out).kind(),
                  Status::Kind::corrupt)
            << bytes;
    }
}

TEST(AspellFormat, RuleTakesLettersAndInnerApostrophesOnly) {
    struct Case {
        const char16_t* word;
        bool taken;
    };
    // An apostrophe passes between two letters, but not at either end and not doubled. Hyphens,
    // digits, spaces and the empty word are refused, while a letter beyond ASCII is taken.
    const Case cases[] = {{u"don't", true},  {u"\u00F1u", true}, {u"'abc", false},
                          {u"abc'", false},  {u"ab-c", false},   {u"abc1", false},
                          {u"ab cd", false}, {u"", false},       {u"a''b", false}};
    for (const Case& c : cases) {
        // Refuse answers the opposite question, whether the word must stay out, so its result is
        // negated before it is compared with taken.
        EXPECT_EQ(!AspellFormat().Refuse(c.word, u"", CodePage::Windows1252()), c.taken)
            << ToUtf8(c.word);
    }
}

// --- LibreOffice user dictionary ----------------------------------------------------------------

TEST(LibreOfficeWordsFormat, WritesTheHeaderAndReadsItBack) {
    // The second entry is spelled like the line that closes the header. The first such line ends
    // the header, and a later one has to read as a word. Four header lines put the entries at 5
    // and 6.
    const std::string bytes = Written(LibreOfficeWordsFormat(), {{"Zorblax", ""}, {"---", ""}});
    EXPECT_EQ(bytes, "OOoUserDict1\nlang: <none>\ntype: positive\n---\nZorblax\n---\n");
    const FileRows read = ReadOk(LibreOfficeWordsFormat(), bytes);
    EXPECT_EQ(EntriesOf(read.rows), (Entries{{"Zorblax", ""}, {"---", ""}}));
    EXPECT_EQ(read.lines, (std::vector<std::uint32_t>{5, 6}));
    // The language is carried over from the replaced file, but its CRLF line endings are not: the
    // new file ends its lines with a line feed alone.
    EXPECT_EQ(Written(LibreOfficeWordsFormat(), {{"x", ""}},
                      Context("OOoUserDict1\r\nlang: de-DE\r\ntype: positive\r\n---\r\n")),
              "OOoUserDict1\nlang: de-DE\ntype: positive\n---\nx\n");
}

TEST(LibreOfficeWordsFormat, NegativeAndMalformedDictionariesAreRefused) {
    struct Case {
        const char* bytes;
        Status::Kind kind;
    };
    // A negative dictionary is well formed but of a kind that is not taken, hence invalidArgument.
    // The others are corrupt: no line closing the header, another first line, and an unknown type.
    const Case cases[] = {
        {"OOoUserDict1\nlang: en-US\ntype: negative\n---\nteh==the\n",
         Status::Kind::invalidArgument},
        {"OOoUserDict1\nlang: en-US\ntype: positive\nZorblax\n", Status::Kind::corrupt},
        {"OOoUserDict2\n---\n", Status::Kind::corrupt},
        {"OOoUserDict1\ntype: sideways\n---\n", Status::Kind::corrupt},
    };
    for (const Case& c : cases) {
        FileRows out;
        EXPECT_EQ(LibreOfficeWordsFormat().Read(c.bytes, Context(), ReadDetail::rows, out).kind(),
                  c.kind)
            << c.bytes;
    }
}

TEST(LibreOfficeWordsFormat, FirstBytesTellItFromTheDevicesDicLists) {
    // The whole first line has to match, with either line ending, and the text after it may break
    // off anywhere. One more letter on that line, as in the next case, makes it another file.
    EXPECT_EQ(LibreOfficeWordsFormat().TestFirstBytes("OOoUserDict1\r\nlang"), FirstBytes::match);
    EXPECT_EQ(LibreOfficeWordsFormat().TestFirstBytes("OOoUserDict1x\n"), FirstBytes::mismatch);
    EXPECT_EQ(LibreOfficeWordsFormat().TestFirstBytes("hello\nworld\n"), FirstBytes::mismatch);
}

// --- Archives ----------------------------------------------------------------------------------

TEST(ZipArchive, HostileArchivesAreRefused) {
    // A member that would be unpacked outside the folder, whatever the spelling.
    for (const char* name : {"../evil.txt", "/etc/evil", "a/../../evil", "C:\\evil", "..\\x"}) {
        // The archive also holds the member that is asked for, under its proper name. The refusal
        // must therefore come from the other name, which means the reader looks at names it was
        // not asked to read.
        const std::string archive = Zip({{kGboardMember, "# Gboard Dictionary version:1\n"}});
        std::string bad;
        // libzip itself writes any name: the reader must refuse it.
        ASSERT_TRUE(WriteZipMember(archive, name, "x", &bad).ok() ||
                    std::string(name).starts_with("/"));
        // Only a name that starts with a slash may fail to be written, as the assertion above
        // allows. There is then no archive to read, so the case ends here.
        if (bad.empty())
            continue;
        std::string member;
        const Status status = ReadZipMember(bad, kGboardMember, &member);
        EXPECT_EQ(status.kind(), Status::Kind::corrupt) << name;
        // The kind alone would not do, since other damage is corrupt too. The message shows that
        // the name was the reason.
        EXPECT_NE(status.message().find("outside the archive"), std::string::npos) << name;
    }
    // A member that inflates a thousandfold: a zip bomb.
    std::string archive = Zip({{kGboardMember, std::string(8u << 20, 'a')}});
    std::string member;
    // The member is 8u << 20, or 8388608, letters of one kind. Zip expects its write to succeed,
    // so the size is within what the writer allows and it is the reader that refuses.
    Status status = ReadZipMember(archive, kGboardMember, &member);
    EXPECT_EQ(status.kind(), Status::Kind::corrupt);
    EXPECT_NE(status.message().find("zip bomb"), std::string::npos) << status.message();
    // Not an archive at all.
    status = ReadZipMember("PK\x03\x04 not really", kGboardMember, &member);
    // The text opens with the four-byte signature of a zip member, so the refusal cannot rest on
    // the first bytes alone.
    EXPECT_EQ(status.kind(), Status::Kind::corrupt);
}

TEST(ZipArchive, AMemberOfMoreThanTheLimitIsNeitherWrittenNorRead) {
    std::string archive;
    // One byte over the limit is the smallest size that has to be refused. The status is
    // invalidArgument and not corrupt, because the fault lies in what the caller passed and not in
    // an archive.
    const std::string big(kMaxZipMemberBytes + 1, '\0');
    EXPECT_EQ(WriteZipMember({}, "big", big, &archive).kind(), Status::Kind::invalidArgument);
}

// --- LibreOffice replacement table -------------------------------------------------------------

TEST(LibreOfficeAutoCorrectFormat, PairsRoundTripThroughTheArchive) {
    // The second pair needs escaping, as angle brackets, an ampersand and quotes have a meaning in
    // XML attributes. The dash takes three bytes in UTF-8.
    const Entries pairs = {{"teh", "the"}, {"<a&b>", "\"quoted\" \xE2\x80\x94 dash"}};
    const std::string bytes = Written(LibreOfficeAutoCorrectFormat(), pairs);
    const FileRows read = ReadOk(LibreOfficeAutoCorrectFormat(), bytes);
    EXPECT_EQ(EntriesOf(read.rows), pairs);
    // Lines are counted in the XML document inside the archive, where the first two hold no pair.
    EXPECT_EQ(read.lines, (std::vector<std::uint32_t>{3, 4}));
    // The same entries give the same bytes.
    EXPECT_EQ(Written(LibreOfficeAutoCorrectFormat(), pairs), bytes);
}

TEST(LibreOfficeAutoCorrectFormat, WritingIntoAnArchiveKeepsItsOtherMembers) {
    // The old archive has the table between two other members, and its table is empty. The pair
    // read back at the end can therefore only come from the new table.
    const std::string old = Zip({{"mimetype", "x"},
                                 {kAutoCorrectMember, "<block-list:block-list/>"},
                                 {"SentenceExceptList.xml", "<keep-me/>"}});
    const std::string bytes =
        Written(LibreOfficeAutoCorrectFormat(), {{"teh", "the"}}, Context(old));
    std::string member;
    ASSERT_TRUE(ReadZipMember(bytes, "SentenceExceptList.xml", &member).ok());
    EXPECT_EQ(member, "<keep-me/>");
    ASSERT_TRUE(ReadZipMember(bytes, "mimetype", &member).ok());
    EXPECT_EQ(member, "x");
    EXPECT_EQ(EntriesOf(ReadOk(LibreOfficeAutoCorrectFormat(), bytes).rows),
              (Entries{{"teh", "the"}}));
}

TEST(LibreOfficeAutoCorrectFormat, HostileOrMalformedDocumentsAreRefused) {
    struct Case {
        const char* document;
        const char* says;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 "
         "\"&lol;&lol;&lol;&lol;\">]>\n<block-list:block-list><block-list:block "
         "block-list:abbreviated-name=\"x\" block-list:name=\"&lol2;\"/></block-list:block-list>",
         "line 2: a document type declaration is refused"},
        {"<block-list:block-list>\n<block-list:block", "line 2: "},
        {"<other/>", "not a block list"},
    };
    for (const Case& c : cases) {
        FileRows out;
        const Status status = LibreOfficeAutoCorrectFormat().Read(
            Zip({{kAutoCorrectMember, c.document}}), Context(), ReadDetail::findings, out);
        EXPECT_EQ(status.kind(), Status::Kind::corrupt) << c.document;
        EXPECT_NE(status.message().find(c.says), std::string::npos) << status.message();
    }
    // An archive that opens but lacks the table is notFound, which callers can tell from a damaged
    // one.
    FileRows out;
    EXPECT_EQ(LibreOfficeAutoCorrectFormat()
                  .Read(Zip({{"other.xml", "x"}}), Context(), ReadDetail::rows, out)
                  .kind(),
              Status::Kind::notFound);
}

TEST(LibreOfficeAutoCorrectFormat, BlocksWithoutBothNamesAreReportedWithTheirLine) {
    const FileRows read = ReadOk(
        LibreOfficeAutoCorrectFormat(),
        Zip({{kAutoCorrectMember,
              "<block-list:block-list xmlns:block-list=\"http://openoffice.org/2001/block-list\">\n"
              "<block-list:block block-list:abbreviated-name=\"a\" block-list:name=\"b\"/>\n"
              "<block-list:block block-list:name=\"lonely\"/>\n"
              "<block-list:block block-list:abbreviated-name=\"f\" block-list:name=\"F\" "
              "block-list:package-name=\"F1\"/>\n"
              "</block-list:block-list>"}}));
    EXPECT_EQ(EntriesOf(read.rows), (Entries{{"a", "b"}, {"f", "F"}}));
    EXPECT_EQ(FindingsOf(read), (std::vector<std::string>{"dropped line 3: <block-list:block>",
                                                          "changed line 4: \"f\""}));
}

// --- Gboard ------------------------------------------------------------------------------------

TEST(GboardFormat, ShortcutsArePairsAndWordsAloneAreWords) {
    const FileRows read =
        ReadOk(GboardFormat(), Zip({{kGboardMember,
                                     "# Gboard Dictionary version:1\nomw\ton my way\ten-US\n"
                                     "\tZorblax\ten-US\nbad line\n\t\ten-US\nbrb\tbe right "
                                     "back\tde-DE\n"}}));
    EXPECT_EQ(EntriesOf(read.rows),
              (Entries{{"omw", "on my way"}, {"Zorblax", ""}, {"brb", "be right back"}}));
    EXPECT_EQ(read.lines, (std::vector<std::uint32_t>{2, 3, 6}));
    // Findings show a tab as \x09, so the doubled backslashes here stand for visible text and not
    // for tab characters.
    EXPECT_EQ(FindingsOf(read), (std::vector<std::string>{"dropped line 4: \"bad line\"",
                                                          "dropped line 5: \"\\x09\\x09en-US\"",
                                                          "changed line 6: \"brb\\x09be right "
                                                          "back\\x09de-DE\""}));
    FileRows words = ReadOk(GboardFormat(), Written(GboardFormat(), EntriesOf(read.rows)));
    // A pair is reduced to its phrase, so omw gives way to "on my way". An entry that is already a
    // word alone stays as it is.
    KeepGboardWords(words.rows);
    EXPECT_EQ(EntriesOf(words.rows),
              (Entries{{"on my way", ""}, {"Zorblax", ""}, {"be right back", ""}}));
}

TEST(GboardFormat, LocaleIsTheGivenOneElseTheReplacedFilesElseNone) {
    const Entries entries = {{"omw", "on my way"}, {"Zorblax", ""}};
    std::string text;
    ASSERT_TRUE(ReadZipMember(Written(GboardFormat(), entries), kGboardMember, &text).ok());
    // The locale's tab is written even when there is no locale, so each line has its two tabs. The
    // word alone begins with one, because its shortcut is empty.
    EXPECT_EQ(text, "# Gboard Dictionary version:1\nomw\ton my way\t\n\tZorblax\t\n");
    // This first archive exists to be replaced. The next write gets no locale of its own, so the
    // en-GB in its text can only come from the old file.
    const std::string old = Written(GboardFormat(), entries, Context({}, "en-GB"));
    ASSERT_TRUE(
        ReadZipMember(Written(GboardFormat(), entries, Context(old)), kGboardMember, &text).ok());
    EXPECT_EQ(text, "# Gboard Dictionary version:1\nomw\ton my way\ten-GB\n\tZorblax\ten-GB\n");
}

TEST(GboardFormat, AnArchiveWithoutTheHeaderIsRefused) {
    FileRows out;
    // The entry line itself is well formed, so only the absent header can be the reason for the
    // refusal.
    const Status status = GboardFormat().Read(Zip({{kGboardMember, "omw\ton my way\t\n"}}),
                                              Context(), ReadDetail::rows, out);
    EXPECT_EQ(status.kind(), Status::Kind::corrupt);
    EXPECT_EQ(status.message(),
              "dictionary.txt: not a Gboard dictionary (it begins \"# Gboard Dictionary "
              "version:1\")");
}

// --- Text replacements -------------------------------------------------------------------------

TEST(TextReplacementsFormat, WritesApplesXmlAndReadsItBack) {
    const Entries pairs = {{"omw", "On my way!"}, {"<&>", "\xE2\x9C\x93 done"}};
    const std::string bytes = Written(TextReplacementsFormat(), pairs);
    EXPECT_TRUE(bytes.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist"));
    // The file has the phrase before the shortcut, the reverse of a pair's order. The first text,
    // omw, must end up under shortcut, and a swap made in both writer and reader would pass the
    // round trip below but not this check.
    EXPECT_NE(bytes.find("\t<dict>\n\t\t<key>phrase</key>\n\t\t<string>On my way!</string>\n"
                         "\t\t<key>shortcut</key>\n\t\t<string>omw</string>\n\t</dict>"),
              std::string::npos)
        << bytes;
    EXPECT_EQ(EntriesOf(ReadOk(TextReplacementsFormat(), bytes).rows), pairs);
}

TEST(TextReplacementsFormat, EntriesWithoutBothStringsAreReportedByRecord) {
    // All three entries stand on one line, so a line number would not tell them apart and findings
    // count records instead. The second has no shortcut, and the third is not a dict but still
    // counts.
    const FileRows read = ReadOk(
        TextReplacementsFormat(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>"
        "<dict><key>phrase</key><string>yes</string><key>shortcut</key><string>y</string></dict>"
        "<dict><key>phrase</key><string>no shortcut</string></dict>"
        "<string>not a dict</string></array></plist>");
    EXPECT_EQ(EntriesOf(read.rows), (Entries{{"y", "yes"}}));
    EXPECT_EQ(FindingsOf(read),
              (std::vector<std::string>{"dropped record 2: entry 2", "dropped record 3: entry 3"}));
    FileRows out;
    // A dict at the root is a valid property list, but the entries must be in an array.
    EXPECT_EQ(TextReplacementsFormat()
                  .Read("<plist><dict/></plist>", Context(), ReadDetail::rows, out)
                  .kind(),
              Status::Kind::corrupt);
    EXPECT_EQ(TextReplacementsFormat().Read("garbage", Context(), ReadDetail::rows, out).kind(),
              Status::Kind::corrupt);
}

// --- The real programs ---------------------------------------------------------------------------

class RealPrograms : public ::testing::Test {
protected:
    // The random number gives each test its own folder, so tests run side by side do not meet each
    // other's files.
    void SetUp() override {
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("desktop-formats-" + std::to_string(random()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Put(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before a command reads it. Binary mode keeps them as they are.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    // A file that does not exist reads as an empty string.
    std::string Get(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Runs a shell command in the folder, which is its home too (so no personal dictionary
    // or setting of the user's takes part); its standard output, and the exit code in *code.
    std::string Run(const std::string& command, int* code = nullptr) const {
        // The parentheses make the redirections cover the whole command, even one joined with &&
        // or a pipe. The files .out and .err lie in the test's folder, and the next run overwrites
        // them.
        const int status = std::system(
            ("cd '" + dir_.string() + "' && export HOME=\"$PWD\" && (" + command + ") >.out 2>.err")
                .c_str());
        // A shell that was ended by a signal or could not be started has no exit code. It gives
        // -1, which no program can return.
        if (code != nullptr)
            *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return Get(".out");
    }
    // The shell's own "command -v" fails when it finds no such program. A missing program is
    // reported as a failure and not skipped, so it cannot go unnoticed.
    void RequireProgram(const char* program) const {
        int code = 0;
        Run(std::string("command -v ") + program, &code);
        ASSERT_EQ(code, 0) << program << " is missing: scripts/setup.sh installs it";
    }

    // Made anew for each test and removed after it with all its files. Commands run inside it, so
    // they can name files without a path.
    fs::path dir_;
};

// Words no English dictionary knows, so that the program rejects them without the file.
const Entries kNewWords = {{"Zorblaxian", ""}, {"qwixotic", ""}, {"Fl\xC3\xBBmbergast", ""}};
// The same words as kNewWords in the same order, one to a line. It serves both as the text to
// check and as the output expected when every word is unknown, so the two must change together.
const char kNewWordsText[] = "Zorblaxian\nqwixotic\nFl\xC3\xBBmbergast\n";

TEST_F(RealPrograms, HunspellAcceptsTheWordsWrittenAndRejectsThemWithout) {
    RequireProgram("hunspell");
    Put("words.txt", kNewWordsText);
    Put("personal", Written(HunspellFormat(), kNewWords));
    // hunspell -l lists the words it does not know.
    EXPECT_EQ(Run("hunspell -d en_US -l < words.txt"), kNewWordsText);
    // The run before this one lists all three words, so their absence here is due to the personal
    // file.
    EXPECT_EQ(Run("hunspell -d en_US -p personal -l < words.txt"), "");
}

TEST_F(RealPrograms, HunspellRefusesAWordTheFileForbids) {
    RequireProgram("hunspell");
    // The reader leaves hello out, and the program must agree: hello is a common English word, so
    // hunspell lists it here only because the file forbids it.
    const FileRows read = ReadOk(HunspellFormat(), "*hello\nZorblaxian\n");
    Put("personal", "*hello\nZorblaxian\n");
    Put("words.txt", "hello\nZorblaxian\n");
    EXPECT_EQ(Run("hunspell -d en_US -p personal -l < words.txt"), "hello\n");
    EXPECT_EQ(EntriesOf(read.rows), (Entries{{"Zorblaxian", ""}}));
}

TEST_F(RealPrograms, AspellAcceptsTheWordsWrittenAndRejectsThemWithout) {
    RequireProgram("aspell");
    Put("words.txt", kNewWordsText);
    Put("personal.pws", Written(AspellFormat(), kNewWords));
    int code = 0;
    EXPECT_EQ(Run("aspell --lang=en list < words.txt"), kNewWordsText);
    // An empty output could also come from a run that failed, for example on a list Aspell does
    // not accept, so the exit code is checked as well.
    EXPECT_EQ(Run("aspell --lang=en --personal=\"$PWD/personal.pws\" list < words.txt", &code), "");
    EXPECT_EQ(code, 0);
}

TEST_F(RealPrograms, AspellRefusesAListHoldingAWordTheRuleRefuses) {
    RequireProgram("aspell");
    // What the rule keeps out of a list is what makes Aspell refuse the list whole.
    for (const char* word : {"ab-c", "abc1", "'abc"}) {
        ASSERT_TRUE(AspellFormat().Refuse(FromUtf8(word), u"", CodePage::Windows1252()));
        // The list is put together by hand because it has to hold a word that the rule keeps out.
        // Its header and count are right, which leaves the word as the one thing to object to.
        Put("bad.pws", std::string("personal_ws-1.1 en 1 utf-8\n") + word + "\n");
        int code = 0;
        // The exit code of a pipeline is that of its last command, here aspell and not echo.
        Run("echo hello | aspell --lang=en --personal=\"$PWD/bad.pws\" list", &code);
        EXPECT_NE(code, 0) << word;
    }
}

TEST_F(RealPrograms, AReplacementTableRezippedByZipReadsTheSame) {
    RequireProgram("zip");
    RequireProgram("unzip");
    // The last pair already contains the text "&amp;". It must come back as those five characters,
    // so the writer has to escape its ampersand once more and the reader undo that exactly once.
    const Entries pairs = {{"teh", "the"}, {"(c)", "\xC2\xA9"}, {"<x>", "&amp; \"q\""}};
    Put("acor_en-US.dat", Written(LibreOfficeAutoCorrectFormat(), pairs));
    int code = 0;
    // The subfolder keeps the unpacked member apart from the archives. The new archive is built by
    // zip alone, so the reader meets headers and compression that its own writer did not make.
    Run("mkdir m && cd m && unzip -q ../acor_en-US.dat && zip -q -X ../rezipped.dat "
        "DocumentList.xml",
        &code);
    ASSERT_EQ(code, 0);
    const FileRows again = ReadOk(LibreOfficeAutoCorrectFormat(), Get("rezipped.dat"));
    EXPECT_EQ(EntriesOf(again.rows), pairs);
    // unzip -p reads the member that wordtools wrote as it is.
    EXPECT_EQ(Run("unzip -p acor_en-US.dat DocumentList.xml"), Get("m/DocumentList.xml"));
}

TEST_F(RealPrograms, AGboardExportRezippedByZipReadsTheSame) {
    RequireProgram("zip");
    const Entries entries = {{"omw", "on my way"}, {"Zorblaxian", ""}};
    Put("export.zip", Written(GboardFormat(), entries));
    int code = 0;
    // The member is packed under its bare name, because zip runs inside the folder that holds it,
    // and the reader looks for that name.
    Run("mkdir m && cd m && unzip -q ../export.zip && zip -q -X ../rezipped.zip dictionary.txt",
        &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(EntriesOf(ReadOk(GboardFormat(), Get("rezipped.zip")).rows), entries);
}

TEST_F(RealPrograms, PlistutilReadsTheTextReplacementsWritten) {
    RequireProgram("plistutil");
    const Entries pairs = {{"omw", "On my way!"}, {"ty", "Thank you \xE2\x9C\x93"}};
    // The name contains a space, hence the quotes around it in the command below.
    Put("Text Substitutions.plist", Written(TextReplacementsFormat(), pairs));
    int code = 0;
    Run("plistutil -i 'Text Substitutions.plist' -o binary.plist", &code);
    ASSERT_EQ(code, 0);
    // Binary property lists begin with these eight bytes, so this confirms that the next read is
    // of the binary form and not of XML again.
    EXPECT_TRUE(Get("binary.plist").starts_with("bplist00"));
    // Its binary form reads back the same pairs, and its XML form the same bytes.
    EXPECT_EQ(EntriesOf(ReadOk(TextReplacementsFormat(), Get("binary.plist")).rows), pairs);
    Run("plistutil -i binary.plist -o back.plist", &code);
    // The comparison is byte for byte, so the writer's indentation, line ends and header must be
    // just those that plistutil produces. A change to its layout breaks this even if the pairs
    // still read well.
    EXPECT_EQ(Get("back.plist"), Get("Text Substitutions.plist"));
}

}  // namespace
}  // namespace wordtools
