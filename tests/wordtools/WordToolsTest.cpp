// wordtools through its real executable on real files in a temporary folder: what a user sees
// (standard output, standard error, the exit code) and finds on disk (the exact bytes).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WordToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("wordtools-test-" + std::to_string(random()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Path(const std::string& name) const { return dir_ / name; }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::optional<std::string> Bytes(const std::string& name) const {
        if (!fs::exists(Path(name)))
            return std::nullopt;
        return Read(Path(name));
    }
    // Runs wordtools with args (shell words) in the folder; stdin from the file input if given,
    // stdout into the file output.
    Outcome Run(const std::string& args, const std::string& input = "",
                const std::string& environment = "", const std::string& output = ".out") const {
        const std::string command =
            "cd '" + dir_.string() + "' && " + environment + " '" + WORDTOOLS_EXECUTABLE "' " +
            args + (input.empty() ? " </dev/null" : " <" + input) + " >" + output + " 2>.err";
        const int status = std::system(command.c_str());
        Outcome outcome;
        outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = Read(Path(".out"));
        outcome.err = Read(Path(".err"));
        fs::remove(Path(".out"));
        fs::remove(Path(".err"));
        return outcome;
    }
    // The names in the folder, so a test can tell that nothing else was written.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

std::string U16(std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// Each device format as its program saves it (sorted), and the TSV that show prints for it.
struct Format {
    const char* file;
    std::string bytes;
    const char* tsv;
    const char* convertOptions;  // what convert needs to write the same bytes back
};

const std::vector<Format>& Formats() {
    static const std::vector<Format> formats = {
        {"dyncompdict.dat",
         std::string("\x32"
                     "apple\0\x03"
                     "Banana\0\x7F"
                     "zoo\0",
                     20),
         "apple\t50\nBanana\t3\nzoo\t127\n", ""},
        {"autocorrect.txt", "\xFF\xFE" + U16(u"adn\t\r\nteh\tthe\r\n"), "adn\t\nteh\tthe\n", ""},
        {"list.rtn", "\xFF\xFE" + U16(u"Teh\tThe\r\n"), "Teh\tThe\n", ""},
        {"list.cpx", "apple (5)\r\nbanana (120)\r\n", "apple\t5\nbanana\t120\n", ""},
        {"list.pdl", "caf\xE9\r\nhello\r\n", "caf\xC3\xA9\nhello\n", ""},
        {"user_dic.txt", "\xFF\xFE" + U16(u"hello 4\nworld 4\n"), "hello\nworld\n",
         "--byte-order-mark yes"},
        {"engdict_usr.txt", "apple\r\nBanana\r\n", "apple\nBanana\n", ""},
        {"IntelliPad.udb", U16(u"caf\u00e9\r\nhello\r\n"), "caf\xC3\xA9\nhello\n", ""},
        {"custom.dic", "apple\r\nbanana\r\n\xE9t\xE9\r\n", "apple\nbanana\n\xC3\xA9t\xC3\xA9\n",
         ""},
    };
    return formats;
}

TEST_F(WordToolsTest, EveryDeviceFileRoundTripsThroughTsvAndCsvByteForByte) {
    for (const Format& format : Formats()) {
        SCOPED_TRACE(format.file);
        const std::string device = std::string("device/") + format.file;
        fs::create_directories(Path("device"));
        fs::create_directories(Path("back"));
        Write(device, format.bytes);

        const Outcome shown = Run(std::string("show ") + device);
        EXPECT_EQ(shown.code, 0) << shown.err;
        EXPECT_EQ(shown.out, format.tsv);

        for (const char* text : {"list.tsv", "list.csv"}) {
            SCOPED_TRACE(text);
            EXPECT_EQ(Run(std::string("convert ") + device + " " + text).code, 0);
            const Outcome back = Run(std::string("convert ") + format.convertOptions + " " + text +
                                     " back/" + format.file);
            EXPECT_EQ(back.code, 0) << back.err;
            EXPECT_EQ(Bytes(std::string("back/") + format.file), format.bytes);
        }
        EXPECT_EQ(Run(std::string("check ") + device).code, 0);
        fs::remove_all(Path("device"));
        fs::remove_all(Path("back"));
    }
}

// A list long enough for its repeats to be looked for side by side keeps the first of each
// word, and names every repeat with another weight, with its line and the earlier line.
TEST_F(WordToolsTest, RepeatsOfALargeListAreFoundAsInOnePass) {
    std::string tsv;
    std::vector<std::string> kept;
    std::string errors;
    constexpr int kWords = 60'000;
    for (int i = 0; i < kWords; ++i)
        tsv += "w" + std::to_string(i) + "\t" + std::to_string(3 + i % 100) + "\n";
    for (int i = 0; i < kWords; i += 997) {
        // The same weight again is no loss; another weight is reported.
        tsv += "w" + std::to_string(i) + "\t" + std::to_string(3 + i % 100) + "\n";
        const int line = kWords + 2 * (i / 997) + 2;
        tsv += "w" + std::to_string(i) + "\t200\n";
        errors += "wordtools: w.tsv:" + std::to_string(line) + ": dropped: \"w" +
                  std::to_string(i) + "\" \"200\": a repeat of line " + std::to_string(i + 1) +
                  " (the reader takes a word once).\n";
    }
    Write("w.tsv", tsv);
    const Outcome refused = Run("convert w.tsv out.cpx");
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err.substr(0, errors.size()), errors);
    EXPECT_FALSE(Bytes("out.cpx"));
    ASSERT_EQ(Run("convert --force --as-stored w.tsv out.cpx").code, 0);
    std::string expected;
    for (int i = 0; i < kWords; ++i)
        expected += "w" + std::to_string(i) + " (" + std::to_string(3 + i % 100) + ")\r\n";
    EXPECT_EQ(Bytes("out.cpx"), expected);
}

// Into a kind that takes a word once, the repeats are dropped from the sorted list: the
// entries the kind then refuses are named once, in the order of their lines.
TEST_F(WordToolsTest, RefusalsAfterDroppedRepeatsComeInLineOrder) {
    Write("words.txt", "zz\nz\nab\nzz\na\nz\n");
    const Outcome forced = Run("convert --force words.txt IntelliPad.udb");
    EXPECT_EQ(forced.code, 0);
    EXPECT_EQ(forced.err,
              "wordtools: words.txt:2: dropped: \"z\": a Phone Pad word has 2 letters or more, "
              "each U+0021..U+00FF.\n"
              "wordtools: words.txt:5: dropped: \"a\": a Phone Pad word has 2 letters or more, "
              "each U+0021..U+00FF.\n");
    EXPECT_EQ(Bytes("IntelliPad.udb"), U16(u"ab\r\nzz\r\n"));
}

// A list long enough to be written in parts side by side is shown as one pass would show it,
// sorted, in TSV and in CSV.
TEST_F(WordToolsTest, ALargeListIsShownWholeAndInOrder) {
    std::vector<std::string> words;
    for (int i = 0; i < 50'000; ++i)
        words.push_back("w" + std::to_string(i) + (i % 1000 == 0 ? "\xC3\xA9, x" : ""));
    std::string input;
    for (auto word = words.rbegin(); word != words.rend(); ++word)
        input += *word + "\t7\n";
    Write("w.tsv", input);
    std::sort(words.begin(), words.end());
    std::string tsv;
    std::string csv;
    for (const std::string& word : words) {
        tsv += word + "\t7\n";
        csv += (word.find(',') != std::string::npos ? "\"" + word + "\"" : word) + ",7\n";
    }
    EXPECT_EQ(Run("show w.tsv").out, tsv);
    EXPECT_EQ(Run("show --csv w.tsv").out, csv);
    // Into a file too, after a header, and as a convert writes it.
    ASSERT_EQ(Run("show --header -o shown.tsv w.tsv").code, 0);
    EXPECT_TRUE(Bytes("shown.tsv") == "first\tsecond\n" + tsv);
    ASSERT_EQ(Run("convert w.tsv out.csv").code, 0);
    EXPECT_TRUE(Bytes("out.csv") == csv);
}

// A row is written as UTF-8 whichever of its columns holds the units past ASCII (a row of
// one column gets its empty second one).
TEST_F(WordToolsTest, ShowWritesEveryColumnAsUtf8WhereverTheWideUnitsAre) {
    const std::string rows[][2] = {
        {"plain\tascii\n", "plain\tascii\n"},
        {"\x7F\tthe last ASCII unit\n", "\x7F\tthe last ASCII unit\n"},
        {"caf\xC3\xA9\tfirst column\n", "caf\xC3\xA9\tfirst column\n"},
        {"second column\t\xC3\xBC"
         "ber\n",
         "second column\t\xC3\xBC"
         "ber\n"},
        {"\xE2\x82\xAC\t\xF0\x9F\x98\x80\n", "\xE2\x82\xAC\t\xF0\x9F\x98\x80\n"},
        {"\xC2\x80\n", "\xC2\x80\t\n"},
        {"alone\n", "alone\t\n"},
    };
    std::string tsv;
    std::string expected;
    for (const auto& [in, out] : rows) {
        tsv += in;
        expected += out;
    }
    Write("rows.tsv", tsv);
    const Outcome shown = Run("show --as-stored rows.tsv");
    EXPECT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(shown.out, expected);
}

TEST_F(WordToolsTest, ShowSortsWithCaseFoldedAndStablyUnlessAsStored) {
    Write("w.txt",
          "pear\nApple\n\xC3\x89"
          "clair\napple\nbanana\n");
    EXPECT_EQ(Run("show w.txt").out,
              "Apple\napple\nbanana\npear\n\xC3\x89"
              "clair\n");
    EXPECT_EQ(Run("show --as-stored w.txt").out,
              "pear\nApple\n\xC3\x89"
              "clair\napple\nbanana\n");
}

TEST_F(WordToolsTest, AcronymFilesAreShownAndConvertedButNeverWritten) {
    Write("acronym.xml",
          "<list><entry><acronym>TBD</acronym><definition>To be decided</definition></entry>"
          "<entry><definition>Questions &amp; answers</definition><acronym>Q&amp;A</acronym>"
          "</entry><entry><acronym>tbd</acronym><definition>again</definition></entry></list>");
    EXPECT_EQ(Run("show acronym.xml").out, "Q&A\tQuestions & answers\nTBD\tTo be decided\n");
    EXPECT_EQ(Run("show --json --as-stored acronym.xml").out,
              "[\n  {\"acronym\": \"TBD\", \"meaning\": \"To be decided\"},\n"
              "  {\"acronym\": \"Q&A\", \"meaning\": \"Questions & answers\"}\n]\n");
    ASSERT_EQ(Run("convert acronym.xml list.csv").code, 0);
    EXPECT_EQ(Bytes("list.csv"), "Q&A,Questions & answers\nTBD,To be decided\n");
    const Outcome written = Run("convert list.csv acronym.xml");
    EXPECT_EQ(written.code, 2);
    EXPECT_EQ(written.err, "wordtools: acronym files are read only.\n");
}

TEST_F(WordToolsTest, ShowPrintsCsvWithQuotesAndJsonWithNumbers) {
    Write("autocorrect.txt", "\xFF\xFE" + U16(u"a\tb, \"c\"\r\nteh\tthe\r\n"));
    EXPECT_EQ(Run("show --csv autocorrect.txt").out, "a,\"b, \"\"c\"\"\"\nteh,the\n");
    EXPECT_EQ(Run("show --json autocorrect.txt").out,
              "[\n  {\"original\": \"a\", \"correct\": \"b, \\\"c\\\"\"},\n"
              "  {\"original\": \"teh\", \"correct\": \"the\"}\n]\n");
    Write("dyncompdict.dat", std::string("\x32hello\0", 7));
    EXPECT_EQ(Run("show --json dyncompdict.dat").out,
              "[\n  {\"word\": \"hello\", \"weight\": 50}\n]\n");
}

TEST_F(WordToolsTest, OnlyAQuoteThatBeginsACsvFieldOpensQuoting) {
    struct Case {
        const char* csv;
        const char* tsv;  // show --as-stored
    };
    const Case cases[] = {
        {"12\"in,12-inch\nteh,the\n3\"in,3-inch\n", "12\"in\t12-inch\nteh\tthe\n3\"in\t3-inch\n"},
        {"a,b\"c\n\"d\",e\n", "a\tb\"c\nd\te\n"},
        {"\"x, y\",z\n", "x, y\tz\n"},
        {"\"a\"\"b\"c,d\"\n", "a\"bc\td\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        Write("q.csv", c.csv);
        const Outcome shown = Run("show --as-stored q.csv");
        EXPECT_EQ(shown.code, 0) << shown.err;
        EXPECT_EQ(shown.out, c.tsv);
    }
    // Written back, such a field is quoted, so that any reader takes it whole.
    Write("q.csv", "12\"in,12-inch\n");
    ASSERT_EQ(Run("convert q.csv out.csv").code, 0);
    EXPECT_EQ(Bytes("out.csv"), "\"12\"\"in\",12-inch\n");
}

TEST_F(WordToolsTest, TextFormatsKeepEveryCharacterThroughARoundTrip) {
    // A quoted CSV field with a character beyond U+FFFF, a CR and a line feed; a first word that
    // begins with U+FEFF, which a reader would take for a byte-order mark.
    const std::string csv = "\"\xF0\xA0\xA0\x98 a\r\nb\",x\n";
    Write("in.csv", csv);
    ASSERT_EQ(Run("convert in.csv out.csv").code, 0);
    EXPECT_EQ(Bytes("out.csv"), csv);
    Write("in.txt", "\xEF\xBB\xBF\xEF\xBB\xBFword\n");
    ASSERT_EQ(Run("convert in.txt out.txt").code, 0);
    EXPECT_EQ(Run("show --json out.txt").out, "[\n  {\"word\": \"\xEF\xBB\xBFword\"}\n]\n");
}

TEST_F(WordToolsTest, ConvertDefaultsOrDropsWeightsAsTheTargetSays) {
    Write("words.txt", "world\nhello\n");
    ASSERT_EQ(Run("convert words.txt dyncompdict.dat").code, 0);
    EXPECT_EQ(Bytes("dyncompdict.dat"), std::string("\x03hello\0\x03world\0", 14));

    Write("weights.tsv", "hello\t50\nbye\n");
    ASSERT_EQ(Run("convert weights.tsv out.cpx").code, 0);
    EXPECT_EQ(Bytes("out.cpx"), "bye (3)\r\nhello (50)\r\n");

    ASSERT_EQ(Run("convert out.cpx out.pdl").code, 0);
    EXPECT_EQ(Bytes("out.pdl"), "bye\r\nhello\r\n");
    ASSERT_EQ(Run("convert out.cpx user_dic.txt").code, 0);
    EXPECT_EQ(Bytes("user_dic.txt"), U16(u"bye 4\nhello 4\n"));
    // The program's own test: ".cpx" in capitals is a plain list.
    ASSERT_EQ(Run("convert out.cpx LIST.CPX").code, 0);
    EXPECT_EQ(Bytes("LIST.CPX"), "bye\r\nhello\r\n");
    ASSERT_EQ(Run("convert --to cpx out.pdl -").out, "bye (3)\r\nhello (3)\r\n");
    // A ')' in a word costs nothing when the weight is the one it reads back as anyway.
    Write("smileys.tsv", ":-)\t3\n(x)\n");
    ASSERT_EQ(Run("convert --as-stored smileys.tsv smileys.cpx").code, 0);
    EXPECT_EQ(Bytes("smileys.cpx"), ":-) (3)\r\n(x) (3)\r\n");
}

TEST_F(WordToolsTest, ConvertRefusesWhatTheTargetCannotHoldAndWritesNothing) {
    struct Case {
        const char* input;
        std::string bytes;
        const char* output;
        int code;
        const char* error;  // a line of standard error
    };
    const Case cases[] = {
        {"w.tsv", "good\t5\n\t7\n", "dyncompdict.dat", 1,
         "wordtools: w.tsv:2: dropped: \"\" \"7\": a completion word is not empty (a record "
         "without one merges with the next)."},
        {"w.tsv", "apple\t300\n", "dyncompdict.dat", 1,
         "wordtools: w.tsv:1: changed: \"apple\" \"300\": the weight \"300\" is stored as 127 "
         "(3..127)."},
        {"w.txt", "ok\nx\n", "IntelliPad.udb", 1,
         "wordtools: w.txt:2: dropped: \"x\": a Phone Pad word has 2 letters or more, each "
         "U+0021..U+00FF."},
        {"w.txt", "\xD0\x96uk\n", "custom.dic", 1,
         "wordtools: w.txt:1: changed: \"\xD0\x96uk\": \"\xD0\x96\" has no byte in code page "
         "1252; it would be written as ?."},
        {"autocorrect.txt", "\xFF\xFE" + U16(u"teh\tthe\r\n"), "out.pdl", 1,
         "wordtools: autocorrect.txt: the kind pdl holds words only: the second words would be "
         "lost (convert to tsv or csv to keep both)."},
        {"w.txt", "teh\n", "autocorrect.txt", 1,
         "wordtools: w.txt: the kind autocorrect holds pairs of words: give a second column (tsv "
         "or csv) with the correct words."},
        {"w.txt", "\n\n", "dyncompdict.dat", 1,
         "wordtools: w.txt: no entries: a device file is never written empty (the programs "
         "delete it instead); nothing was written."},
        {"w.txt", "caf\xE9\n", "out.pdl", 1,
         "wordtools: w.txt:1: not UTF-8 text (save it as UTF-8, or read it as a device "
         "list with --kind pdl and --code-page)."},
        {"w.csv", "a,b\n\"open,c\n", "out.pdl", 1, "wordtools: w.csv:2: a quote is not closed."},
        {"w.tsv", "a\tb\tc\n", "out.cpx", 1,
         "wordtools: w.tsv:1: more than two columns (wordtools reads one or two)."},
        {"w.tsv", "teh\tthe\n", "out.txt", 1,
         "wordtools: w.tsv: the kind text holds words only: the second column would be lost; "
         "nothing was written (--force drops it)."},
        {"w.tsv", ":-)\t50\na)b\t7\n", "list.cpx", 1,
         "wordtools: w.tsv:2: changed: \"a)b\" \"7\": a word holding ')' is read back with the "
         "weight 3."},
        {"w.tsv", "kiwi\t5\nkiwi\t5\nkiwi\t9\n", "out.cpx", 1,
         "wordtools: w.tsv:3: dropped: \"kiwi\" \"9\": a repeat of line 1 (the reader takes a "
         "word once)."},
        // The word files name the line in the file, not the place among the words kept.
        {"IntelliPad.udb", U16(u"x\r\n\r\nab\r\nab\r\ncaf\u00e9\r\n"), "user_dic.txt", 1,
         "wordtools: IntelliPad.udb:5: dropped: \"caf\xC3\xA9\""},
        {"user_dic.txt", U16(u"hello 4\n\nhello 4\nna\u00efve 4\nx 4\n"), "IntelliPad.udb", 1,
         "wordtools: user_dic.txt:5: dropped: \"x\""},
        {"custom.dic", std::string("apple banana\r\n\r\npear\0x\r\n", 24), "IntelliPad.udb", 1,
         "wordtools: custom.dic:3: dropped: \"x\""},
        {"engdict_usr.txt", "ok\r\n\r\n\r\nx\r\n", "IntelliPad.udb", 1,
         "wordtools: engdict_usr.txt:4: dropped: \"x\""},
        {"missing.txt", "", "out.pdl", 1, "wordtools: Cannot read \"missing.txt\":"},
        {"w.txt", "a\n", "out.xyz", 2,
         "wordtools: out.xyz: its name does not tell its kind; give --to."},
        {"w.txt", "a\n", "acronym.xml", 2, "wordtools: acronym files are read only."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " -> " + c.output);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (std::string(c.input) != "missing.txt")
            Write(c.input, c.bytes);
        Write(c.output, "old");  // an existing target stays as it was
        const Outcome outcome = Run(std::string("convert ") + c.input + " " + c.output);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_NE(outcome.err.find(c.error), std::string::npos) << outcome.err;
        EXPECT_EQ(Bytes(c.output), "old");
        EXPECT_EQ(Names().size(), std::string(c.input) == "missing.txt" ? 1u : 2u);
    }
}

TEST_F(WordToolsTest, ForceWritesWhatTheTargetHoldsAndDryRunWritesNothing) {
    Write("w.txt", "good\nx\n");
    EXPECT_EQ(Run("convert --dry-run w.txt IntelliPad.udb --force").err,
              "wordtools: w.txt:2: dropped: \"x\": a Phone Pad word has 2 letters or more, each "
              "U+0021..U+00FF.\nwordtools: would write 1 entry (12 bytes) to IntelliPad.udb as "
              "phonepad; nothing was written.\n");
    EXPECT_FALSE(Bytes("IntelliPad.udb"));
    EXPECT_EQ(Run("convert --force w.txt IntelliPad.udb").code, 0);
    EXPECT_EQ(Bytes("IntelliPad.udb"), U16(u"good\r\n"));
}

// Large files are read, checked and written in parts side by side: the entries, their order,
// their line numbers and the first fault in the file come out as from one pass.
TEST_F(WordToolsTest, LargeFilesKeepEveryEntryItsLineAndTheFirstFault) {
    constexpr int kEntries = 60000;
    std::string tsv;
    std::vector<std::pair<std::string, int>> entries;
    int line = 0;
    for (int i = 0; i < kEntries; ++i) {
        if (i % 1000 == 999) {
            tsv += "\n";  // an empty line, counted but skipped
            ++line;
        }
        std::string word = (i % 2 ? "W" : "w") + std::to_string(i * 7919 % kEntries);
        const int weight = 3 + i % 125;
        tsv += word + "\t" + std::to_string(weight) + (i % 3 ? "\n" : "\r\n");
        ++line;
        entries.emplace_back(std::move(word), weight);
    }
    Write("w.tsv", tsv);
    ASSERT_EQ(Run("convert w.tsv dyncompdict.dat").code, 0);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        std::string x = a.first;
        std::string y = b.first;
        for (char& c : x)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : y)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return x < y;
    });
    std::string expected;
    for (const auto& [word, weight] : entries)
        expected += static_cast<char>(weight) + word + '\0';
    EXPECT_EQ(Bytes("dyncompdict.dat"), expected);

    // A refused entry late in the file is named by its own line.
    Write("late.tsv", tsv + "\t5\n");
    EXPECT_NE(
        Run("convert late.tsv out.dat --kind tsv --to completion")
            .err.find("wordtools: late.tsv:" + std::to_string(line + 1) + ": dropped: \"\" \"5\""),
        std::string::npos);
    // Of two faults in different parts, the earlier one in the file is reported.
    const std::size_t middle = tsv.find('\n', tsv.size() / 2) + 1;
    const int middleLine = static_cast<int>(std::count(tsv.begin(), tsv.begin() + middle, '\n'));
    Write("bad.tsv", tsv.substr(0, middle) + "a\tb\tc\n" + tsv.substr(middle) + "caf\xE9\n");
    const Outcome bad = Run("convert bad.tsv out.dat --to completion");
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.err, "wordtools: bad.tsv:" + std::to_string(middleLine + 1) +
                           ": more than two columns (wordtools reads one or two).\n");
    Write("bad.tsv", tsv + "caf\xE9\n");
    EXPECT_NE(Run("convert bad.tsv out.dat --to completion")
                  .err.find("bad.tsv:" + std::to_string(line + 1) + ": not UTF-8 text"),
              std::string::npos);
    EXPECT_FALSE(Bytes("out.dat"));
}

TEST_F(WordToolsTest, ByteOrderMarkFollowsTheFileReplacedOrTheOption) {
    Write("w.txt", "hello\n");
    ASSERT_EQ(Run("convert w.txt IntelliPad.udb").code, 0);
    EXPECT_EQ(Bytes("IntelliPad.udb"), U16(u"hello\r\n"));  // a new file: no mark
    Write("IntelliPad.udb", "\xFF\xFE" + U16(u"old\r\n"));
    ASSERT_EQ(Run("convert w.txt IntelliPad.udb").code, 0);
    EXPECT_EQ(Bytes("IntelliPad.udb"), "\xFF\xFE" + U16(u"hello\r\n"));
    ASSERT_EQ(Run("convert --byte-order-mark no w.txt IntelliPad.udb").code, 0);
    EXPECT_EQ(Bytes("IntelliPad.udb"), U16(u"hello\r\n"));
    Write("IntelliPad.udb", "\xFF");  // half a mark
    ASSERT_EQ(Run("convert w.txt IntelliPad.udb").code, 0);
    EXPECT_EQ(Bytes("IntelliPad.udb"), U16(u"hello\r\n"));
}

// A pipe where a file's kind is told from its first bytes is not opened to wait for a writer:
// as input it is refused, as output it is not replaced, and the run ends at once.
TEST_F(WordToolsTest, APipeInPlaceOfAFileIsRefusedWithoutWaiting) {
    Write("w.txt", "hello\n");
    ASSERT_EQ(::mkfifo(Path("IntelliPad.udb").c_str(), 0644), 0);
    const Outcome out = Run("convert w.txt IntelliPad.udb", "", "timeout 20");
    EXPECT_EQ(out.code, 1);
    EXPECT_EQ(out.err, "wordtools: Cannot write \"IntelliPad.udb\": it is not a file.\n");
    EXPECT_TRUE(fs::is_fifo(Path("IntelliPad.udb")));
    const Outcome in = Run("convert IntelliPad.udb out.txt", "", "timeout 20");
    EXPECT_EQ(in.code, 1);
    EXPECT_NE(in.err.find("IntelliPad.udb"), std::string::npos) << in.err;
    EXPECT_FALSE(Bytes("out.txt"));
}

TEST_F(WordToolsTest, CodePageComesFromTheOptionOrTheProfile) {
    Write("list.pdl", "\xE9\xF0\r\n");
    EXPECT_EQ(Run("show list.pdl").out, "\xC3\xA9\xC3\xB0\n");                   // é ð
    EXPECT_EQ(Run("show --code-page 1251 list.pdl").out, "\xD0\xB9\xD1\x80\n");  // й р
    Write("p1253", "codePage=1253\n");
    EXPECT_EQ(Run("show list.pdl", "", "WORDTOOLS_DEVICE_PROFILE=p1253").out,
              "\xCE\xB9\xCF\x80\n");  // ι π
    const Outcome missing = Run("show list.pdl", "", "WORDTOOLS_DEVICE_PROFILE=none");
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.err, "wordtools: The device profile none does not exist.\n");
    // The working folder is the device folder here, and its profile is the device's.
    Write("device.profile", "codePage=1251\n");
    EXPECT_EQ(Run("show list.pdl").out, "\xD0\xB9\xD1\x80\n");
    EXPECT_EQ(Run("show --device-profile p1253 list.pdl").out, "\xCE\xB9\xCF\x80\n");
    for (const char* number : {"437", "0"}) {
        SCOPED_TRACE(number);
        const Outcome bad = Run(std::string("show --code-page ") + number + " list.pdl");
        EXPECT_EQ(bad.code, 2);
        EXPECT_EQ(bad.err, std::string("wordtools: --code-page ") + number +
                               ": not a code page of the devices (1250, 1251, 1252, 1253, 1254, "
                               "1257).\n");
    }
}

TEST_F(WordToolsTest, StandardInputAndOutputNeedAKind) {
    Write("in.txt", "b\na\n");
    EXPECT_EQ(Run("show --kind text -", "in.txt").out, "a\nb\n");
    EXPECT_EQ(Run("show -", "in.txt").code, 2);
    EXPECT_EQ(Run("convert --kind text - --to completion -", "in.txt").out, std::string("\x03"
                                                                                        "a\0\x03"
                                                                                        "b\0",
                                                                                        6));
}

TEST_F(WordToolsTest, DevicePathsLeadIntoTheDeviceFolder) {
    fs::create_directories(Path("device/Windows"));
    Write("device/Windows/dyncompdict.dat", std::string("\x32hello\0", 7));
    const std::string root = "WORDTOOLS_DEVICE_ROOT='" + Path("device").string() + "'";
    EXPECT_EQ(Run("show '\\WINDOWS\\DynCompDict.dat'", "", root).out, "hello\t50\n");
    Write("w.txt", "zebra\n");
    ASSERT_EQ(Run("merge '\\Windows\\dyncompdict.dat' w.txt", "", root).code, 0);
    EXPECT_EQ(Bytes("device/Windows/dyncompdict.dat"), std::string("\x32hello\0\x03zebra\0", 14));
    // The programs' folder is the folder wordtools is in, where the acronym file lies.
    if (fs::exists(fs::path(WORDTOOLS_EXECUTABLE).parent_path() / "acronym.xml")) {
        const Outcome acronyms =
            Run("show '\\Program Files\\Pocket Word Tools\\acronym.xml'", "", root);
        EXPECT_EQ(acronyms.code, 0) << acronyms.err;
        EXPECT_EQ(acronyms.out.rfind("2DAY\tToday\n", 0), 0u) << acronyms.out.substr(0, 40);
    }
}

TEST_F(WordToolsTest, MergeKeepsTheHigherWeightAndTheNewerCorrection) {
    Write("dyncompdict.dat", std::string("\x32hello\0\x03world\0", 14));
    Write("more.tsv", "HELLO\t90\nWorld\t3\nnew\t10\n");
    const Outcome merged = Run("merge dyncompdict.dat more.tsv");
    EXPECT_EQ(merged.code, 0) << merged.err;
    EXPECT_EQ(merged.err,
              "wordtools: dyncompdict.dat: 3 entries: 1 added, 1 updated, 1 already there.\n");
    // The target's spelling stays; the higher weight wins; the new word takes its sorted place.
    EXPECT_EQ(Bytes("dyncompdict.dat"), std::string("\x5Ahello\0\x0Anew\0\x03world\0", 19));

    Write("autocorrect.txt", "\xFF\xFE" + U16(u"teh\tthe\r\n"));
    Write("fixes.csv", "TEH,The\nadn,and\n");
    ASSERT_EQ(Run("merge autocorrect.txt fixes.csv").code, 0);
    EXPECT_EQ(Bytes("autocorrect.txt"), "\xFF\xFE" + U16(u"adn\tand\r\nteh\tThe\r\n"));
    ASSERT_EQ(Run("merge --prefer old autocorrect.txt fixes.csv").code, 0);
    Write("again.csv", "teh,the\n");
    ASSERT_EQ(Run("merge --prefer old autocorrect.txt again.csv").code, 0);
    EXPECT_EQ(Bytes("autocorrect.txt"), "\xFF\xFE" + U16(u"adn\tand\r\nteh\tThe\r\n"));
    ASSERT_EQ(Run("merge --prefer new autocorrect.txt again.csv").code, 0);
    EXPECT_EQ(Bytes("autocorrect.txt"), "\xFF\xFE" + U16(u"adn\tand\r\nteh\tthe\r\n"));
    Write("sheet.csv", "Original,Correct\nrecieve,receive\n");  // a spreadsheet's header row
    ASSERT_EQ(Run("merge --header --dry-run autocorrect.txt sheet.csv").err,
              "wordtools: autocorrect.txt: 3 entries: 1 added, 0 updated, 0 already there; "
              "nothing was written.\n");
    Write("none.csv", "adn\n");  // no correction given: the old one stays
    ASSERT_EQ(Run("merge autocorrect.txt none.csv").code, 0);
    EXPECT_EQ(Bytes("autocorrect.txt"), "\xFF\xFE" + U16(u"adn\tand\r\nteh\tthe\r\n"));
}

// As stored, the target's entries keep their places and the new ones follow in input order.
TEST_F(WordToolsTest, MergeAsStoredAppendsTheNewEntriesInInputOrder) {
    Write("dyncompdict.dat", std::string("\x32world\0\x03hello\0", 14));
    Write("more.tsv", "zebra\t5\nHELLO\t9\napple\t4\nZebra\t7\n");
    const Outcome merged = Run("merge --as-stored dyncompdict.dat more.tsv");
    EXPECT_EQ(merged.code, 0) << merged.err;
    const std::string bytes(
        "\x32world\0\x09hello\0\x07zebra\0\x04"
        "apple\0",
        28);
    EXPECT_EQ(Bytes("dyncompdict.dat"), bytes);
}

TEST_F(WordToolsTest, MergeBacksUpOnRequestAndWritesElsewhereOrNowhere) {
    const std::string old = U16(u"hello\r\n");
    Write("IntelliPad.udb", old);
    Write("more.txt", "Hello\nzebra\n");
    ASSERT_EQ(Run("merge --dry-run IntelliPad.udb more.txt").code, 0);
    EXPECT_EQ(Bytes("IntelliPad.udb"), old);
    EXPECT_EQ(Run("merge -o - IntelliPad.udb more.txt").out, U16(u"hello\r\nzebra\r\n"));
    EXPECT_EQ(Bytes("IntelliPad.udb"), old);
    ASSERT_EQ(Run("merge --backup IntelliPad.udb more.txt").code, 0);
    EXPECT_EQ(Bytes("IntelliPad.udb"), U16(u"hello\r\nzebra\r\n"));
    EXPECT_EQ(Bytes("IntelliPad.udb.bak"), old);
    EXPECT_EQ(Names(), (std::vector<std::string>{"IntelliPad.udb", "IntelliPad.udb.bak",
                                                 "more.txt"}));  // no temporary file left
}

// The backup's name is wordtools' own: a link there is replaced by the backup, and the file it
// named (another device list) keeps its bytes.
TEST_F(WordToolsTest, MergeBackupReplacesALinkUnderItsNameInsteadOfWritingThroughIt) {
    const std::string old = U16(u"hello\r\n");
    Write("IntelliPad.udb", old);
    Write("custom.dic", "colour\r\n");
    Write("more.txt", "zebra\n");
    fs::create_symlink("custom.dic", Path("IntelliPad.udb.bak"));
    const Outcome outcome = Run("merge --backup IntelliPad.udb more.txt");
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(Bytes("custom.dic"), "colour\r\n");
    EXPECT_FALSE(fs::is_symlink(Path("IntelliPad.udb.bak")));
    EXPECT_EQ(Bytes("IntelliPad.udb.bak"), old);
    EXPECT_EQ(Bytes("IntelliPad.udb"), U16(u"hello\r\nzebra\r\n"));
}

// Under a file-size limit (the shell's ulimit, which sets RLIMIT_FSIZE for wordtools alone) the
// write fails with its reason: exit 1, the old target, and no temporary file beside it.
TEST_F(WordToolsTest, AFileSizeLimitFailsTheMergeWithItsReason) {
    const std::string old = U16(u"hello\r\n");
    Write("IntelliPad.udb", old);
    std::string words;
    for (int i = 0; i < 20000; ++i)
        words += "word" + std::to_string(i) + "\n";
    Write("more.txt", words);
    const Outcome outcome = Run("merge IntelliPad.udb more.txt", "", "ulimit -f 64 &&");
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.err.find("wordtools: Cannot write \"IntelliPad.udb\": File too large."),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(Bytes("IntelliPad.udb"), old);
    EXPECT_EQ(Names(), (std::vector<std::string>{"IntelliPad.udb", "more.txt"}));
}

// Rectina killed between its two renames leaves only the backup (autocorrect2.txt). wordtools
// reads it in the dictionary's place as Rectina does, so a merge writes the backup's entries
// with the new ones, and the next Rectina start, which deletes the backup beside a dictionary,
// deletes no only copy; a convert, which would write the new entries alone, is refused.
TEST_F(WordToolsTest, AMissingAutoCorrectionDictionaryIsReadFromItsBackupAsRectinaReadsIt) {
    fs::create_directories(Path("Windows"));
    std::u16string old;
    for (int i = 0; i < 57; ++i)
        old += u"w" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
               static_cast<char16_t>(u'a' + i / 26) + u"\tright\r\n";
    const std::string backup = "\xFF\xFE" + U16(old);
    Write("Windows/autocorrect2.txt", backup);
    Write("more.tsv", "teh\tthe\n");

    Outcome outcome = Run("show '\\Windows\\autocorrect.txt'");
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 57);
    EXPECT_EQ(outcome.err,
              "wordtools: \\Windows\\autocorrect.txt is missing, so its backup "
              "\\Windows\\autocorrect2.txt is read, as Rectina reads it.\n");

    outcome = Run("convert more.tsv '\\Windows\\autocorrect.txt'");
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.err,
              "wordtools: \\Windows\\autocorrect.txt is missing and its backup "
              "\\Windows\\autocorrect2.txt holds the dictionary; nothing was written (merge "
              "into \\Windows\\autocorrect.txt instead).\n");
    EXPECT_FALSE(Bytes("Windows/autocorrect.txt"));

    outcome = Run("merge '\\Windows\\autocorrect.txt' more.tsv");
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(Bytes("Windows/autocorrect2.txt"), backup);
    outcome = Run("show '\\Windows\\autocorrect.txt'");
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 58);
    EXPECT_NE(outcome.out.find("teh\tthe\n"), std::string::npos);
    EXPECT_NE(outcome.out.find("waa\tright\n"), std::string::npos);
}

// A wordtools run that was killed or limited left its temporary file beside the target; the
// next run that writes there removes it (and only its own kind, only there).
TEST_F(WordToolsTest, AWriteRemovesTheTemporariesDeadRunsLeftBesideTheTarget) {
    Write("IntelliPad.udb", U16(u"hello\r\n"));
    Write("more.txt", "zebra\n");
    Write(".wordtools.Ab12Cd.tmp", std::string(100000, 'x'));
    Write(".Complora.Ab12Cd.tmp", "another program's");
    fs::create_directories(Path("Inner"));
    Write("Inner/.wordtools.Ab12Cd.tmp", "elsewhere");
    ASSERT_EQ(Run("merge IntelliPad.udb more.txt").code, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{".Complora.Ab12Cd.tmp", "Inner", "IntelliPad.udb",
                                                 "more.txt"}));
    EXPECT_EQ(Bytes("Inner/.wordtools.Ab12Cd.tmp"), "elsewhere");
}

TEST_F(WordToolsTest, AFailedMergeLeavesTheOldBackupAsItWas) {
    const std::string old = U16(u"hello\r\n");
    Write("more.txt", "zebra\n");
    for (const bool hadBackup : {true, false}) {
        SCOPED_TRACE(hadBackup ? "with an old backup" : "without a backup");
        Write("IntelliPad.udb", old);
        if (hadBackup)
            Write("IntelliPad.udb.bak", "the old backup");
        fs::permissions(Path("IntelliPad.udb"),
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const Outcome outcome = Run("merge --backup IntelliPad.udb more.txt");
        EXPECT_EQ(outcome.code, 1);
        EXPECT_NE(outcome.err.find("the file is read-only"), std::string::npos) << outcome.err;
        EXPECT_EQ(Bytes("IntelliPad.udb"), old);
        EXPECT_EQ(Bytes("IntelliPad.udb.bak"),
                  hadBackup ? std::optional<std::string>("the old backup") : std::nullopt);
        fs::permissions(Path("IntelliPad.udb"), fs::perms::owner_write, fs::perm_options::add);
        fs::remove(Path("IntelliPad.udb.bak"));
    }
}

// The summary says what the target now holds: it follows a write that worked, never a failed
// one. A target that is a loop of links names no file, so it is an error, not replaced.
// A merge of lists longer than the slices their hashes are made in meets every word of the
// target, those beyond a slice's end too, and a word the input gave twice.
TEST_F(WordToolsTest, AMergeOfLargeListsMatchesAcrossTheirSlices) {
    constexpr int kWords = (1 << 20) + 100;
    std::string list;
    std::vector<std::pair<std::string, char>> expected;
    for (int i = 0; i < kWords; ++i) {
        const std::string word = "w" + std::to_string(i);
        list += '\x03' + word + '\0';
        expected.emplace_back(word, '\x03');
    }
    Write("dyncompdict.dat", list);
    std::string more;
    for (const int i : {0, (1 << 20) - 1, 1 << 20, kWords - 1}) {
        more += "W" + std::to_string(i) + "\t50\n";
        expected[static_cast<std::size_t>(i)].second = '\x32';
    }
    more += "new\t9\nNEW\t20\n";
    expected.emplace_back("new", '\x14');
    Write("more.tsv", more);
    const Outcome merged = Run("merge dyncompdict.dat more.tsv");
    EXPECT_EQ(merged.code, 0);
    EXPECT_EQ(merged.err, "wordtools: dyncompdict.dat: " + std::to_string(kWords + 1) +
                              " entries: 1 added, 5 updated, 0 already there.\n");
    std::sort(expected.begin(), expected.end());
    std::string bytes;
    for (const auto& [word, weight] : expected)
        bytes += weight + word + '\0';
    EXPECT_TRUE(Bytes("dyncompdict.dat") == bytes);
}

TEST_F(WordToolsTest, MergeSaysWhatItAddedOnlyAfterAWriteThatWorked) {
    Write("more.txt", "zebra\n");
    Write("IntelliPad.udb", U16(u"hello\r\n"));
    fs::permissions(Path("IntelliPad.udb"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Outcome outcome = Run("merge IntelliPad.udb more.txt");
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.err, "wordtools: Cannot write \"IntelliPad.udb\": the file is read-only.\n");
    EXPECT_EQ(Bytes("IntelliPad.udb"), U16(u"hello\r\n"));
    fs::permissions(Path("IntelliPad.udb"), fs::perms::owner_write, fs::perm_options::add);

    fs::create_symlink("loop.udb", Path("loop.udb"));
    outcome = Run("merge --create --kind phonepad loop.udb more.txt");
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.err,
              "wordtools: Cannot write \"loop.udb\": its symbolic links lead round in a loop.\n");
    EXPECT_TRUE(fs::is_symlink(Path("loop.udb")));
    EXPECT_EQ(fs::read_symlink(Path("loop.udb")), "loop.udb");
    EXPECT_EQ(Names(), (std::vector<std::string>{"IntelliPad.udb", "loop.udb", "more.txt"}));

    outcome = Run("merge IntelliPad.udb more.txt");
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.err,
              "wordtools: IntelliPad.udb: 2 entries: 1 added, 0 updated, 0 already there.\n");
    EXPECT_EQ(Bytes("IntelliPad.udb"), U16(u"hello\r\nzebra\r\n"));
}

TEST_F(WordToolsTest, MergeRefusesToLoseWhatTheTargetOrTheInputsHold) {
    // The target holds a line its reader drops: rewriting it would lose that line.
    const std::string target = U16(u"ok\r\nx\r\n");
    Write("IntelliPad.udb", target);
    Write("more.txt", "fine\n");
    Outcome outcome = Run("merge IntelliPad.udb more.txt");
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.err,
              "wordtools: IntelliPad.udb:2: dropped: \"x\": a Phone Pad word has 2 letters "
              "or more, each U+0021..U+00FF.\nwordtools: IntelliPad.udb: rewriting it would "
              "lose what is listed above; nothing was written (--force merges anyway).\n");
    EXPECT_EQ(Bytes("IntelliPad.udb"), target);

    Write("IntelliPad.udb", U16(u"ok\r\n"));
    Write("bad.txt", "fine\ny\n");
    outcome = Run("merge IntelliPad.udb bad.txt");
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(Bytes("IntelliPad.udb"), U16(u"ok\r\n"));
    EXPECT_EQ(Run("merge IntelliPad.udb nothere.txt").code, 1);
    EXPECT_EQ(Bytes("IntelliPad.udb"), U16(u"ok\r\n"));
}

TEST_F(WordToolsTest, AnOutputThatIsAnInputIsRefusedAndLeftWhole) {
    const std::string completion("\x32hello\0", 7);
    fs::create_directories(Path("device/Windows"));
    const std::string root = "WORDTOOLS_DEVICE_ROOT='" + Path("device").string() + "'";
    struct Case {
        const char* args;
        const char* input;  // the file that must stay as it is
        const char* error;
    };
    const Case cases[] = {
        {"show dyncompdict.dat -o dyncompdict.dat", "dyncompdict.dat",
         "the output dyncompdict.dat is the same file as the input dyncompdict.dat"},
        {"convert --to text dyncompdict.dat ./dyncompdict.dat", "dyncompdict.dat",
         "the output ./dyncompdict.dat is the same file as the input dyncompdict.dat"},
        {"convert --to text dyncompdict.dat link.dat", "dyncompdict.dat",
         "the output link.dat is the same file as the input dyncompdict.dat"},
        {"merge -o n.tsv dyncompdict.dat n.tsv", "n.tsv",
         "the output n.tsv is the same file as the input n.tsv"},
        {"merge -o hard.dat dyncompdict.dat n.tsv", "dyncompdict.dat",
         "the output hard.dat is the same file as the input dyncompdict.dat"},
        {"convert '\\WINDOWS\\DYNCOMPDICT.DAT' device/Windows/dyncompdict.dat",
         "device/Windows/dyncompdict.dat", "is the same file as the input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Write("dyncompdict.dat", completion);
        Write("device/Windows/dyncompdict.dat", completion);
        Write("n.tsv", "zebra\t9\n");
        const std::string kept = *Bytes(c.input);
        fs::create_symlink("dyncompdict.dat", Path("link.dat"));
        fs::create_hard_link(Path("dyncompdict.dat"), Path("hard.dat"));
        const Outcome outcome = Run(c.args, "", root);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_NE(outcome.err.find(c.error), std::string::npos) << outcome.err;
        EXPECT_EQ(Bytes(c.input), kept);
        fs::remove(Path("link.dat"));
        fs::remove(Path("hard.dat"));
    }
    // Writing into TARGET is what merge does.
    Write("n.tsv", "zebra\t9\n");
    EXPECT_EQ(Run("merge dyncompdict.dat n.tsv").code, 0);
    EXPECT_EQ(Bytes("dyncompdict.dat"), std::string("\x32hello\0\x09zebra\0", 14));
}

// A TARGET that is not there is a mistyped name unless --create says to make it: nothing is
// written, also with -o.
TEST_F(WordToolsTest, MergeCreatesAMissingTargetOnlyWithCreate) {
    Write("w.txt", "b\na\n");
    for (const char* args : {"merge custom.dic w.txt", "merge -o out.dic custom.dic w.txt",
                             "merge --dry-run custom.dic w.txt"}) {
        SCOPED_TRACE(args);
        const Outcome refused = Run(args);
        EXPECT_EQ(refused.code, 1);
        EXPECT_EQ(
            refused.err,
            "wordtools: custom.dic: no such file; nothing was written (--create makes it).\n");
        EXPECT_EQ(Names(), (std::vector<std::string>{"w.txt"}));
    }
    ASSERT_EQ(Run("merge --create custom.dic w.txt").code, 0);
    EXPECT_EQ(Bytes("custom.dic"), "a\r\nb\r\n");
}

TEST_F(WordToolsTest, CheckReportsWhatTheNextSaveDropsOrChanges) {
    struct Case {
        const char* file;
        std::string bytes;
        int code;
        const char* out;
    };
    const Case cases[] = {
        {"dyncompdict.dat",
         std::string("\x05\0\x32"
                     "abc\0\x80"
                     "x\0\x07"
                     "tail",
                     15),
         1,
         "dyncompdict.dat:byte 1: changed: weight 0x05: a weight without a word waits for the "
         "next bytes: the next record's weight becomes its word's first letter\n"
         "dyncompdict.dat:record 2: changed: weight 0x80: a weight byte outside 0x03..0x7F "
         "reads as 3\n"
         "dyncompdict.dat:record 3: dropped: \"tail\": the last record has no 0x00 at its end\n"
         "dyncompdict.dat: completion, 2 entries kept, 1 dropped, 2 changed on the next save\n"},
        {"autocorrect.txt", U16(u"teh\tthe\r\nnotab\r\nx\ty\tz\r\n"), 1,
         "autocorrect.txt:1: note: no byte-order mark: the file is written with FF FE at "
         "its start\n"
         "autocorrect.txt:2: dropped: \"notab\": a line without a TAB\n"
         "autocorrect.txt:3: changed: \"x\\x09y\\x09z\": TABs and CRs of a correct word "
         "are removed\n"
         "autocorrect.txt: autocorrect, 2 entries kept, 1 dropped, 1 changed on the next save\n"},
        {"list.cpx",
         "kiwi\r\nhi there (6)\r\nfig (300)\r\nkiwi (4)\r\n:-) (50)\r\na)b (3)\r\n(x) (9)\r\n", 1,
         "list.cpx:2: dropped: \"hi there (6)\": a completion word is not empty and every "
         "letter is U+0021..U+007F\n"
         "list.cpx:3: changed: \"fig (300)\": the weight \"300\" is saved as 127\n"
         "list.cpx:4: dropped: \"kiwi (4)\": a repeat of line 1 (the reader takes a word "
         "once)\n"
         "list.cpx:5: changed: \":-) (50)\": the weight \"50\" is saved as 3: a ')' in the "
         "word ends the weight\n"
         "list.cpx:7: changed: \"(x) (9)\": the weight \"9\" is saved as 3: a ')' in the "
         "word ends the weight\n"
         "list.cpx: cpx, 5 entries kept, 2 dropped, 3 changed on the next save\n"},
        // Changes alone are a loss of what the file holds: exit 1 as for a drop.
        {"user_dic.txt", U16(u"hello 12\nok 4\n"), 1,
         "user_dic.txt:1: changed: \"hello 12\": every word is saved with the weight 4\n"
         "user_dic.txt: touchpal, 2 entries kept, 0 dropped, 1 changed on the next save\n"},
        {"user_dic.txt", U16(u"hello 12\nna\u00efve 2\nok 4\n"), 1,
         "user_dic.txt:1: changed: \"hello 12\": every word is saved with the weight 4\n"
         "user_dic.txt:2: dropped: \"na\xC3\xAFve 2\": a TouchPal word is not empty and "
         "every letter is U+0021..U+007F\n"
         "user_dic.txt: touchpal, 2 entries kept, 1 dropped, 1 changed on the next save\n"},
        {"IntelliPad.udb",
         "\xFF\xFE" + U16(u"hello\r\n") + std::string("\0\0", 2) + U16(u"lost\r\n"), 1,
         "IntelliPad.udb:2: dropped: everything after U+0000: the text ends at its first "
         "zero unit\n"
         "IntelliPad.udb: phonepad, 1 entry kept, 1 dropped, 0 changed on the next save\n"},
        {"IntelliPad.udb", U16(u"hello\r\nwor") + std::string("\0\0", 2) + U16(u"ld\r\n"), 1,
         "IntelliPad.udb:2: dropped: \"wor\": a line that a zero unit cuts short is a "
         "fragment, not a word\n"
         "IntelliPad.udb:2: dropped: everything after U+0000: the text ends at its first "
         "zero unit\n"
         "IntelliPad.udb: phonepad, 1 entry kept, 2 dropped, 0 changed on the next save\n"},
        // An odd last byte is no letter: nothing is lost.
        {"IntelliPad.udb", U16(u"ok\r\n") + "x", 0,
         "IntelliPad.udb:byte 9: note: the odd last byte: a UTF-16 file is read two bytes at a "
         "time; the byte is no letter\n"
         "IntelliPad.udb: phonepad, 1 entry kept, 0 dropped, 0 changed on the next save\n"},
        {"custom.dic", std::string("apple banana\r\npear\0plum\r\n", 24), 0,
         "custom.dic:1: note: 2 words: each word is saved on a line of its own\n"
         "custom.dic:2: note: a 0x00 byte: it parts two words\n"
         "custom.dic:2: note: 2 words: each word is saved on a line of its own\n"
         "custom.dic: custom, 4 entries kept, 0 dropped, 0 changed on the next save\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Write(c.file, c.bytes);
        const Outcome outcome = Run(std::string("check ") + c.file);
        EXPECT_EQ(outcome.code, c.code) << outcome.err;
        EXPECT_EQ(outcome.out, c.out);
    }
    const Outcome missing = Run("check nothere.dic");
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("nothere.dic"), std::string::npos);
}

// A large word list is read in parts side by side: its notes and the lines of its words are
// counted from the start of the file all the same, a line's words are counted whole, and only
// its first 0x00 byte is noted.
TEST_F(WordToolsTest, ALargeWordListIsCheckedWithTheLinesOfTheWholeFile) {
    constexpr int kLines = 400000;
    std::string list;
    for (int line = 1; line <= kLines; ++line) {
        if (line == 350000) {
            list += "x";  // too short for a Phone Pad dictionary
        } else {
            list += "w" + std::to_string(line);
        }
        if (line == 1 || line == 150001 || line == kLines)
            list += " two";
        if (line == 200000 || line == 300000)
            list += std::string(1, '\0') + "zero";
        if (line == 250000) {
            // A line longer than the parts the file is read in.
            for (int word = 0; word < 300000; ++word)
                list += " vv";
        }
        if (line != kLines)
            list += "\r\n";
    }
    Write("custom.dic", list);
    const Outcome checked = Run("check custom.dic");
    EXPECT_EQ(checked.code, 0) << checked.err;
    const auto note = [](int line, int words) {
        return "custom.dic:" + std::to_string(line) + ": note: " + std::to_string(words) +
               " words: each word is saved on a line of its own\n";
    };
    EXPECT_EQ(checked.out, note(1, 2) + note(150001, 2) +
                               "custom.dic:200000: note: a 0x00 byte: it parts two words\n" +
                               note(200000, 2) + note(250000, 300001) + note(300000, 2) +
                               note(400000, 2) +
                               "custom.dic: custom, 700005 entries kept, 0 dropped, 0 changed "
                               "on the next save\n");
    const Outcome converted = Run("convert custom.dic IntelliPad.udb");
    EXPECT_EQ(converted.code, 1);
    EXPECT_EQ(converted.err.rfind("wordtools: custom.dic:350000: dropped: \"x\": ", 0), 0u)
        << converted.err;
}

TEST_F(WordToolsTest, OutputThatCannotBeWrittenIsAFailure) {
    Write("custom.dic", "apple\r\n");
    for (const char* args :
         {"show custom.dic", "check custom.dic", "convert --to text custom.dic -",
          "merge -o - custom.dic custom.dic"}) {
        SCOPED_TRACE(args);
        const Outcome outcome = Run(args, "", "", "/dev/full");
        EXPECT_EQ(outcome.code, 1);
        EXPECT_TRUE(outcome.err.ends_with("wordtools: Cannot write standard output.\n"))
            << outcome.err;
    }
}

// The conventions of Unix tools: every error begins with "wordtools: " (the argument parser's
// too), a mistyped subcommand is named with the nearest one, and every help fits 80 columns.
TEST_F(WordToolsTest, UsageErrorsNameTheWordAndEveryHelpFitsEightyColumns) {
    struct Case {
        const char* args;
        const char* err;
    };
    const Case cases[] = {
        {"mrege a b",
         "wordtools: 'mrege' is not a subcommand; did you mean 'merge'? (the subcommands: show, "
         "convert, merge, check).\nRun 'wordtools --help' for more.\n"},
        {"frobnicate",
         "wordtools: 'frobnicate' is not a subcommand (the subcommands: show, convert, merge, "
         "check).\nRun 'wordtools --help' for more.\n"},
        {"", "wordtools: A subcommand is required\nRun 'wordtools --help' for more.\n"},
        {"merge --prefer newest a.dic b.txt",
         "wordtools: --prefer: newest not in {old,new,rule}\nRun 'wordtools merge --help' for "
         "more.\n"},
        {"show", "wordtools: FILE is required\nRun 'wordtools show --help' for more.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(outcome.err, c.err);
    }
    for (const char* args :
         {"--help", "show --help", "convert --help", "merge --help", "check --help"}) {
        SCOPED_TRACE(args);
        const Outcome help = Run(args);
        EXPECT_EQ(help.code, 0);
        std::istringstream lines(help.out);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 80u) << line;
    }
}

// Every message about a line of a file has one head, FILE:LINE: , whichever reader or rule
// found it.
TEST_F(WordToolsTest, EveryLocatedMessageBeginsWithFileColonLine) {
    Write("weights.tsv", "hello\t50\nbye\t900\n");
    Write("three.csv", "a,b,c\n");
    Write("list.cpx", "kiwi (4)\r\nhi there (6)\r\n");
    EXPECT_EQ(Run("convert weights.tsv dyncompdict.dat").err.substr(0, 30),
              "wordtools: weights.tsv:2: chan");
    EXPECT_EQ(Run("convert three.csv custom.dic").err,
              "wordtools: three.csv:1: more than two columns (wordtools reads one or two).\n");
    EXPECT_EQ(Run("check list.cpx").out.substr(0, 20), "list.cpx:2: dropped:");
    EXPECT_EQ(Run("convert list.cpx words.pdl").err.substr(0, 31),
              "wordtools: list.cpx:2: dropped:");
}

// -q leaves out summaries and notices, never errors; check -q answers with its status alone.
TEST_F(WordToolsTest, QuietPrintsErrorsOnly) {
    Write("w.txt", "apple\nbanana\n");
    Write("custom.dic", "pear\r\n");
    const Outcome merged = Run("merge -q custom.dic w.txt");
    EXPECT_EQ(merged.code, 0);
    EXPECT_EQ(merged.err, "");
    EXPECT_NE(Run("merge --dry-run custom.dic w.txt").err, "");
    EXPECT_EQ(Run("merge --dry-run --quiet custom.dic w.txt").err, "");
    Write("list.cpx", "kiwi (4)\r\nhi there (6)\r\n");
    const Outcome checked = Run("check -q list.cpx");
    EXPECT_EQ(checked.code, 1);
    EXPECT_EQ(checked.out + checked.err, "");
    const Outcome error = Run("convert -q nothere.txt custom.dic");
    EXPECT_EQ(error.code, 1);
    EXPECT_NE(error.err.find("wordtools: "), std::string::npos);
}

// show --header names the columns in a first row of TSV and CSV, as merge --header and
// convert --header skip it again.
TEST_F(WordToolsTest, ShowHeaderWritesARowNamingTheColumns) {
    Write("weights.tsv", "zap\t5\nhello\t50\n");
    ASSERT_EQ(Run("convert weights.tsv dyncompdict.dat").code, 0);
    Write("list.rtn", U16(u"\uFEFFteh\tthe\r\n"));
    EXPECT_EQ(Run("show --header dyncompdict.dat").out, "word\tweight\nhello\t50\nzap\t5\n");
    EXPECT_EQ(Run("show --header --csv list.rtn").out, "original,correct\nteh,the\n");
    EXPECT_EQ(Run("show --header --csv custom.dic").code, 1);
    EXPECT_EQ(Run("show --header --json dyncompdict.dat").code, 2);
    ASSERT_EQ(Run("show --header --csv -o copy.csv list.rtn").code, 0);
    ASSERT_EQ(Run("convert --header copy.csv copy.rtn").code, 0);
    EXPECT_EQ(Bytes("copy.rtn"), Bytes("list.rtn"));
}

// A field with a TAB or a line break cannot stand in TSV: show refuses it with its line and
// prints nothing; CSV and JSON hold it.
TEST_F(WordToolsTest, TsvOutputRefusesAFieldWithATabOrALineBreak) {
    // A line feed, a TAB and a carriage return, in either column.
    const std::string csv = "teh,the\n\"two\nlines\",x\n\"a\tb\",x\ny,\"c\rd\"\n";
    Write("pairs.csv", csv);
    const Outcome refused = Run("show --as-stored pairs.csv");
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.out, "");
    const std::string rule = ": a TSV column cannot hold a TAB or a line end (use --csv).\n";
    EXPECT_EQ(refused.err,
              "wordtools: pairs.csv:2: dropped: \"two\\x0Alines\" \"x\"" + rule +
                  "wordtools: pairs.csv:4: dropped: \"a\\x09b\" \"x\"" + rule +
                  "wordtools: pairs.csv:5: dropped: \"y\" \"c\\x0Dd\"" + rule +
                  "wordtools: 3 entries cannot be held as they are by the kind tsv; nothing was "
                  "written (--csv or --json hold it).\n");
    EXPECT_EQ(Run("show --csv --as-stored pairs.csv").out,
              "teh,the\n\"two\nlines\",x\na\tb,x\ny,\"c\rd\"\n");
    // A text list's line holds no line end of either kind.
    Write("ends.csv", "\"a\rb\"\n\"c\nd\"\n");
    EXPECT_EQ(Run("convert ends.csv ends.txt").err,
              "wordtools: ends.csv:1: dropped: \"a\\x0Db\": a line cannot hold a line end.\n"
              "wordtools: ends.csv:2: dropped: \"c\\x0Ad\": a line cannot hold a line end.\n"
              "wordtools: 2 entries cannot be held as they are by the kind text; nothing was "
              "written (--force writes what it can hold).\n");
    std::string help = Run("show --help").out;
    std::replace(help.begin(), help.end(), '\n', ' ');
    EXPECT_NE(help.find("TSV output refuses an entry with a TAB or a line break in a field"),
              std::string::npos);
}

// --dry-run finds what the write would: a missing folder, a folder in the file's place.
TEST_F(WordToolsTest, DryRunChecksThatTheOutputCouldBeWritten) {
    Write("w.txt", "apple\n");
    Write("custom.dic", "pear\r\n");
    fs::create_directory(Path("folder.dic"));
    struct Case {
        const char* args;
        const char* err;
    };
    const Case cases[] = {
        {"convert --dry-run w.txt nothere/custom.dic",
         "wordtools: Cannot write \"nothere/custom.dic\": the folder nothere does not exist. "
         "Nothing would be written.\n"},
        {"convert --dry-run w.txt folder.dic",
         "wordtools: Cannot write \"folder.dic\": a folder is in its place. Nothing would be "
         "written.\n"},
        {"merge --dry-run -o nothere/out.dic custom.dic w.txt",
         "wordtools: Cannot write \"nothere/out.dic\": the folder nothere does not exist. "
         "Nothing would be written.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_EQ(outcome.err, c.err);
    }
    EXPECT_EQ(Run("convert --dry-run w.txt words.pdl").code, 0);
    EXPECT_FALSE(Bytes("words.pdl"));
}

// The progress bar, on a terminal: it reaches 100 %, every message begins on a line of its
// own after the bar is cleared, and the bar is gone at the end; with TERM=dumb there is none.
TEST_F(WordToolsTest, ProgressBarReachesTheEndAndNeverHoldsAMessage) {
    std::string words;
    for (int i = 0; words.size() < (3u << 19); ++i)
        words += "word" + std::to_string(i) + "\n";
    Write("big.txt", words);
    Write("custom.dic", "pear\r\n");
    // script(1) gives the run a terminal; what it shows is in .tty.
    const auto onTerminal = [&](const std::string& term, const std::string& args) {
        const std::string command = "cd '" + dir_.string() + "' && TERM=" + term +
                                    " script -qec \"'" WORDTOOLS_EXECUTABLE "' " + args +
                                    "\" /dev/null > .tty 2>&1 </dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << args;
        const std::string shown = Read(Path(".tty"));
        fs::remove(Path(".tty"));
        return shown;
    };
    const std::string shown = onTerminal("xterm", "merge custom.dic big.txt");
    EXPECT_NE(shown.find("] 100 % written custom.dic"), std::string::npos) << shown;
    const std::size_t summary = shown.find("wordtools: custom.dic: ");
    ASSERT_NE(summary, std::string::npos) << shown;
    EXPECT_EQ(shown.substr(summary - 4, 4), "\r\x1B[K");
    EXPECT_TRUE(shown.ends_with("already there.\r\n")) << shown;
    const std::string dumb = onTerminal("dumb", "convert big.txt words.pdl");
    EXPECT_EQ(dumb.find('['), std::string::npos) << dumb;
    EXPECT_EQ(dumb, "");
}

TEST_F(WordToolsTest, UsageErrorsExitWithTwoAndHelpWithZero) {
    EXPECT_EQ(Run("").code, 2);
    EXPECT_EQ(Run("frobnicate").code, 2);
    EXPECT_EQ(Run("merge --prefer newest a.dic b.txt").code, 2);
    const Outcome help = Run("merge --help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--prefer"), std::string::npos);
    const Outcome version = Run("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.starts_with("wordtools 1.") && version.out.ends_with("\n"))
        << version.out;
}

// The man page is made from the help texts: a section for each subcommand with its own
// options, and the sections a reader looks for, in the usual order.
TEST_F(WordToolsTest, ManPageHoldsEverySubcommandsHelp) {
    const std::string man = Read(WORDTOOLS_MAN_PAGE);
    std::size_t previous = 0;
    for (const char* section :
         {".SH SYNOPSIS", ".SH OPTIONS", ".SH \"EXIT STATUS\"", ".SH \"WORDTOOLS SHOW\"",
          ".SH \"WORDTOOLS CONVERT\"", ".SH \"WORDTOOLS MERGE\"", ".SH \"WORDTOOLS CHECK\"",
          ".SH ENVIRONMENT", ".SH FILES", ".SH EXAMPLES", ".SH \"SEE ALSO\""}) {
        const std::size_t at = man.find(std::string("\n") + section + "\n");
        ASSERT_NE(at, std::string::npos) << section;
        EXPECT_GT(at, previous) << section;
        previous = at;
    }
    const std::size_t merge = man.find(".SH \"WORDTOOLS MERGE\"");
    const std::size_t prefer = man.find("\\-\\-prefer");
    EXPECT_GT(prefer, merge);
    EXPECT_LT(prefer, man.find(".SH \"WORDTOOLS CHECK\""));
    // No form feed or other control character from an echo that read "\f" as an escape.
    EXPECT_EQ(man.find('\f'), std::string::npos);
}

}  // namespace

namespace {

// What the programs keep, wordtools keeps; what their readers drop, every subcommand reports.
TEST_F(WordToolsTest, ConvertAndCheckAgreeWithTheProgramsReaders) {
    // Complora keeps words of any bytes 0x01..0xFF and saves them back unchanged.
    const std::string completion(
        "\x05"
        "abcd\0\x04"
        "x y\0",
        11);
    fs::create_directories(Path("out"));
    Write("dyncompdict.dat", completion);
    const Outcome kept = Run("convert dyncompdict.dat out/dyncompdict.dat");
    EXPECT_EQ(kept.code, 0) << kept.err;
    EXPECT_EQ(Bytes("out/dyncompdict.dat"), completion);
    EXPECT_EQ(Run("check dyncompdict.dat").code, 0);

    // Nothing is lost: zero units that only end the text, an odd last byte, a big-endian list.
    struct Clean {
        const char* file;
        std::string bytes;
    };
    const Clean clean[] = {
        {"autocorrect.txt", std::string("\xFF\xFE"
                                        "a\0\t\0b\0\r\0\n\0\0\0",
                                        14)},
        {"autocorrect.txt", "\xFF\xFE\x41"},
        {"IntelliPad.udb", "\xFF\xFE\x41"},
        {"IntelliPad.udb", "\xFF\xFE" + U16(u"ab\r\n") + std::string(4, '\0')},
        {"list.pdl", std::string("\xFE\xFF\0a\0b\0c\0d", 10)},
    };
    for (const Clean& c : clean) {
        SCOPED_TRACE(c.file);
        Write(c.file, c.bytes);
        const Outcome outcome = Run(std::string("check ") + c.file);
        EXPECT_EQ(outcome.code, 0) << outcome.out;
        EXPECT_EQ(outcome.out.find("dropped: "), std::string::npos) << outcome.out;
    }
    // A zero byte that starts line 2 loses line 2 and what follows, and says so.
    Write("list.pdl", std::string("abcd\n\0efgh\n", 11));
    const Outcome cut = Run("check list.pdl");
    EXPECT_EQ(cut.code, 1);
    EXPECT_NE(cut.out.find("list.pdl:2: dropped: "), std::string::npos) << cut.out;

    // convert and merge report what the input's own reader drops, and write nothing.
    Write("IntelliPad.udb", U16(u"x\r\nab\r\nab\r\n"));
    const Outcome convert = Run("convert IntelliPad.udb out.txt");
    EXPECT_EQ(convert.code, 1);
    EXPECT_EQ(convert.err,
              "wordtools: IntelliPad.udb:1: dropped: \"x\": a Phone Pad word has 2 letters or "
              "more, each U+0021..U+00FF.\n"
              "wordtools: IntelliPad.udb:3: dropped: \"ab\": a repeat of line 2 (the reader "
              "takes a word once).\n"
              "wordtools: IntelliPad.udb: its reader drops 2 entries (listed above); nothing was "
              "written (--force writes what it reads).\n");
    EXPECT_FALSE(Bytes("out.txt"));
    EXPECT_EQ(Run("convert --force IntelliPad.udb out.txt").code, 0);
    EXPECT_EQ(Bytes("out.txt"), "ab\n");

    Write("custom.dic", "old\r\n");
    const Outcome merge = Run("merge custom.dic IntelliPad.udb");
    EXPECT_EQ(merge.code, 1);
    EXPECT_NE(merge.err.find("IntelliPad.udb:1: dropped: \"x\""), std::string::npos);
    EXPECT_EQ(Bytes("custom.dic"), "old\r\n");
    EXPECT_EQ(Run("merge --force custom.dic IntelliPad.udb").code, 0);
    EXPECT_EQ(Bytes("custom.dic"), "ab\r\nold\r\n");
}

}  // namespace

// --- The desktop programs' kinds -----------------------------------------------------------------

// A little-endian 32-bit value at offset of bytes.
void Put32(std::string& bytes, std::size_t offset, std::uint32_t value) {
    for (int k = 0; k < 4; ++k)
        bytes[offset + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

// Every desktop kind, made from a TSV, then shown as TSV and made again from that, gives the
// same bytes: what a user moving words out and back finds. (gboard keeps its locale with
// --locale; every kind is written in the suite's sorted order.)
TEST_F(WordToolsTest, EveryDesktopKindRoundTripsThroughTsvByteForByte) {
    Write("words.tsv", "apple\nBanana\nna\xC3\xAFve\n");
    Write("pairs.tsv", "omw\ton my way\nteh\tthe\n<&>\t\"q\"\n");
    Write("mixed.tsv", "omw\ton my way\nZorblaxian\n");
    struct Case {
        const char* file;
        const char* from;
        const char* options;
    };
    const Case cases[] = {
        {".hunspell_en_US", "words.tsv", ""},
        {"en.pws", "words.tsv", ""},
        {"standard.dic", "words.tsv", "--to libreoffice-words --locale en-US"},
        {"acor_en-US.dat", "pairs.tsv", ""},
        {"export.zip", "mixed.tsv", "--to gboard --locale en-US"},
        {"Text Substitutions.plist", "pairs.tsv", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Outcome outcome = Run(std::string("convert ") + c.from + " '" + c.file + "' " + c.options);
        ASSERT_EQ(outcome.code, 0) << outcome.err;
        const std::optional<std::string> first = Bytes(c.file);
        outcome = Run(std::string("show '") + c.file + "'");
        ASSERT_EQ(outcome.code, 0) << outcome.err;
        EXPECT_EQ(outcome.out, Run(std::string("show ") + c.from).out);
        Write("shown.tsv", outcome.out);
        fs::remove(Path(c.file));
        outcome = Run(std::string("convert shown.tsv '") + c.file + "' " + c.options);
        ASSERT_EQ(outcome.code, 0) << outcome.err;
        EXPECT_EQ(Bytes(c.file), first);
        // And the kind is told again by its name (and first bytes), for check too.
        outcome = Run(std::string("check '") + c.file + "'");
        EXPECT_EQ(outcome.code, 0) << outcome.out << outcome.err;
    }
}

// The recipe of the README: the device's custom dictionary to Hunspell, Aspell and LibreOffice,
// each read by the real program (installed by scripts/setup.sh).
TEST_F(WordToolsTest, TheCustomDictionaryBecomesWordsHunspellAndAspellAccept) {
    ASSERT_EQ(std::system("command -v hunspell >/dev/null && command -v aspell >/dev/null"), 0)
        << "hunspell and aspell are missing: scripts/setup.sh installs them";
    Write("custom.dic", "Zorblaxian\r\nqwixotic\r\nFl\xFBmbergast\r\n");
    const std::string words = "Zorblaxian\nqwixotic\nFl\xC3\xBBmbergast\n";
    Write("words.txt", words);
    ASSERT_EQ(Run("convert custom.dic personal.hunspell").code, 0);
    ASSERT_EQ(Run("convert custom.dic personal.pws").code, 0);
    const auto misspelled = [&](const std::string& command) {
        // The folder is the home: no personal dictionary of the user's takes part.
        const std::string line =
            "cd '" + dir_.string() + "' && HOME=\"$PWD\" " + command + " <words.txt >.spell";
        EXPECT_EQ(std::system(line.c_str()), 0) << command;
        const std::string out = Read(Path(".spell"));
        fs::remove(Path(".spell"));
        return out;
    };
    EXPECT_EQ(misspelled("hunspell -d en_US -l"), words);
    EXPECT_EQ(misspelled("hunspell -d en_US -p personal.hunspell -l"), "");
    EXPECT_EQ(misspelled("aspell --lang=en list"), words);
    EXPECT_EQ(misspelled("aspell --lang=en --personal=\"$PWD/personal.pws\" list"), "");
    // A word Aspell would refuse the whole list for is reported, and nothing is written.
    Write("more.txt", "well-known\n");
    const Outcome outcome = Run("merge personal.pws more.txt");
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.err.find("more.txt:1: dropped: \"well-known\": an Aspell word"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(misspelled("aspell --lang=en --personal=\"$PWD/personal.pws\" list"), "");
}

// A replacement table written by wordtools and the same member zipped by zip read the same;
// writing into LibreOffice's own table keeps the members wordtools does not read.
TEST_F(WordToolsTest, AReplacementTableRezippedByZipReadsTheSameAndKeepsItsMembers) {
    Write("pairs.tsv", "teh\tthe\n(c)\t\xC2\xA9\n");
    ASSERT_EQ(Run("convert pairs.tsv acor_en-US.dat").code, 0);
    const std::string script = "cd '" + dir_.string() +
                               "' && mkdir m && cd m && unzip -q ../acor_en-US.dat && echo keep "
                               ">WordExceptList.xml && zip -q -X ../acor_de-DE.dat *";
    ASSERT_EQ(std::system(script.c_str()), 0);
    EXPECT_EQ(Run("show acor_de-DE.dat").out, Run("show acor_en-US.dat").out);
    Write("more.tsv", "adn\tand\n");
    const Outcome outcome = Run("merge acor_de-DE.dat more.tsv");
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(Run("show acor_de-DE.dat").out, "(c)\t\xC2\xA9\nadn\tand\nteh\tthe\n");
    const std::string kept =
        "cd '" + dir_.string() + "' && unzip -p acor_de-DE.dat WordExceptList.xml >.kept";
    ASSERT_EQ(std::system(kept.c_str()), 0);
    EXPECT_EQ(Read(Path(".kept")), "keep\n");
}

TEST_F(WordToolsTest, PlistutilReadsTheTextReplacementsWordtoolsWrites) {
    Write("pairs.tsv", "omw\tOn my way!\n");
    ASSERT_EQ(Run("convert pairs.tsv out.plist").code, 0);
    const std::string script = "cd '" + dir_.string() +
                               "' && plistutil -i out.plist -o bin.plist && plistutil -i "
                               "bin.plist -o back.plist";
    ASSERT_EQ(std::system(script.c_str()), 0);
    EXPECT_EQ(Bytes("back.plist"), Bytes("out.plist"));
    EXPECT_EQ(Run("show bin.plist --kind text-replacements").out, "omw\tOn my way!\n");
}

// A hostile archive or document is refused with a clear message and nothing is written: not
// the output, not over a target.
TEST_F(WordToolsTest, HostileArchivesAndDocumentsAreRefusedAndNothingIsWritten) {
    const std::string make =
        "cd '" + dir_.string() +
        "' && mkdir -p m/aa && cd m && printf '# Gboard Dictionary version:1\\n\\tx\\t\\n' "
        ">dictionary.txt && cp dictionary.txt aa/evil.txt && zip -q -X ../escape.zip "
        "dictionary.txt aa/evil.txt && head -c 20000000 /dev/zero >dictionary.txt && zip -q -X "
        "../bomb.zip dictionary.txt && printf '<?xml version=\"1.0\"?>\\n<!DOCTYPE l [<!ENTITY a "
        "\"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>\\n<block-list:block-list/>' >DocumentList.xml && "
        "zip -q -X ../acor_en-US.dat DocumentList.xml && printf 'x' >dictionary.txt && zip -q -X "
        "-0 ../big.zip dictionary.txt && cd .. && rm -r m";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // A member name that leads out of the folder: "aa/" becomes "../" in both of its headers.
    std::string escape = *Bytes("escape.zip");
    for (std::size_t at = escape.find("aa/evil"); at != std::string::npos;
         at = escape.find("aa/evil", at + 1))
        escape.replace(at, 3, "../");
    Write("escape.zip", escape);
    // A member that says it unpacks to 1 GiB: its sizes in both of its headers.
    std::string big = *Bytes("big.zip");
    Put32(big, big.find("PK\x03\x04") + 22, 1u << 30);
    Put32(big, big.find("PK\x01\x02") + 24, 1u << 30);
    Write("big.zip", big);
    Write("target.tsv", "keep\n");
    struct Case {
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"escape.zip", "the member \"../evil.txt\" would be unpacked outside the archive's folder"},
        {"bomb.zip", "a zip bomb"},
        {"big.zip", "would unpack to 1024 MiB, more than the 256 MiB a member may have"},
        {"acor_en-US.dat", "line 2: a document type declaration is refused"},
    };
    const std::vector<std::string> before = Names();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string kind = std::string(c.file).ends_with(".zip") ? " --kind gboard" : "";
        Outcome outcome = Run(std::string("convert ") + c.file + " out.tsv" + kind);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        outcome = Run(std::string("merge ") + c.file + " target.tsv" + kind);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        EXPECT_EQ(Names(), before);
    }
    EXPECT_EQ(Bytes("target.tsv"), "keep\n");
}

// Gboard's entries: a list of words takes every entry's word, a dictionary of pairs the
// shortcuts only (a word alone is reported), and merge brings an export into Rectina's
// dictionary.
TEST_F(WordToolsTest, AGboardExportGivesWordsToListsAndShortcutsToRectina) {
    Write("export.tsv", "omw\ton my way\nZorblaxian\n");
    ASSERT_EQ(Run("convert export.tsv export.zip --to gboard").code, 0);
    ASSERT_EQ(Run("convert export.zip words.txt").code, 0);
    EXPECT_EQ(Bytes("words.txt"), "on my way\nZorblaxian\n");
    Write("autocorrect.txt", "\xFF\xFE" + U16(u"teh\tthe\r\n"));
    Outcome outcome = Run("merge autocorrect.txt export.zip");
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.err.find("export.zip:3: dropped: \"Zorblaxian\": a word without a "
                               "shortcut is no pair."),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(Bytes("autocorrect.txt"), "\xFF\xFE" + U16(u"teh\tthe\r\n"));
    outcome = Run("merge --force autocorrect.txt export.zip");
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_EQ(Bytes("autocorrect.txt"), "\xFF\xFE" + U16(u"omw\ton my way\r\nteh\tthe\r\n"));
}

namespace {

// A large completion list is read in parts side by side: its records are numbered in the file.
TEST_F(WordToolsTest, CheckNumbersTheRecordsOfALargeListInTheFile) {
    std::string list;
    for (int i = 1; i <= 60000; ++i) {
        list += static_cast<char>(i == 50000 ? 0x80 : 5);
        list += "w" + std::to_string(i) + std::string(1, '\0');
    }
    list += "\x05tail";
    Write("dyncompdict.dat", list);
    const Outcome outcome = Run("check dyncompdict.dat");
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.out,
              "dyncompdict.dat:record 50000: changed: weight 0x80: a weight byte outside "
              "0x03..0x7F reads as 3\n"
              "dyncompdict.dat:record 60001: dropped: \"tail\": the last record has no 0x00 at "
              "its end\n"
              "dyncompdict.dat: completion, 60000 entries kept, 1 dropped, 1 changed on the next "
              "save\n");
}

}  // namespace
