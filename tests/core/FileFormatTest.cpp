/*
 * Checks how a file format is matched to a file and how its words and messages are treated. A file
 * is claimed in two stages: its path has to fit one of the format's name patterns, and its first
 * bytes must not contradict the format. A small format defined here, with a signature and
 * otherwise empty operations, exercises both stages together. The word range and the quoting of
 * text in messages are tested on their own.
 */
#include "core/format/FileFormat.h"

#include <gtest/gtest.h>

#include <array>

namespace wordtools {
namespace {

TEST(FileNamePatternTest, NamesMatchWithLetterCaseIgnoredAndStarsForAnyRun) {
    struct Case {
        FileNamePattern pattern;
        std::string_view path;
        bool matches;
    };
    // The glob has to cover the whole last part of the path, after either kind of slash, and a
    // star may stand for nothing, as in "autocorrect.txt". The second field, when given, must also
    // occur somewhere in the full path with its case kept: "list.CPX" fits "*.cpx" but lacks
    // ".cpx", while "old.cpx/list.dic" has it in a folder name. "xbxa" fails "*a*b*" because no b
    // follows its a.
    const Case cases[] = {
        {{"dyncompdict.dat"}, "dyncompdict.dat", true},
        {{"dyncompdict.dat"}, "\\Windows\\DynCompDict.DAT", true},
        {{"dyncompdict.dat"}, "/home/u/dev/Windows/dyncompdict.dat", true},
        {{"dyncompdict.dat"}, "old-dyncompdict.dat", false},
        {{"autocorrect*.txt"}, "\\Windows\\autocorrect.0409.txt", true},
        {{"autocorrect*.txt"}, "autocorrect.txt", true},
        {{"autocorrect*.txt"}, "autocorrect.txt.new", false},
        {{"*.rtn"}, "saved.RTN", true},
        {{"*.rtn"}, "rtn", false},
        // The folders of a path are not part of the name.
        {{"*.txt"}, "words.txt/list.csv", false},
        // The programs' weighted-list test: ".cpx" in the path, letter case significant.
        {{"*.cpx", ".cpx"}, "list.cpx", true},
        {{"*.cpx", ".cpx"}, "list.CPX", false},
        {{"*.dic", ".cpx"}, "old.cpx/list.dic", true},
        {{"*a*b*"}, "xaxxbx", true},
        {{"*a*b*"}, "xbxa", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pattern.Matches(c.path), c.matches) << c.pattern.glob << " " << c.path;
}

TEST(WordRangeTest, AcceptsWordsOfTheLengthWithEveryUnitInRange) {
    // The fields are the lowest unit, the highest unit and the least length. Both limits are
    // accepted; the space (0x0020) and U+0100 lie one step outside them.
    const WordRange range{0x0021, 0x00FF, 2};
    EXPECT_TRUE(range.Accepts(u"ab"));
    EXPECT_TRUE(range.Accepts(u"\u00FF!"));
    EXPECT_FALSE(range.Accepts(u"a"));
    EXPECT_FALSE(range.Accepts(u""));
    EXPECT_FALSE(range.Accepts(u"a b"));
    EXPECT_FALSE(range.Accepts(u"a\u0100"));
    // A default range still refuses the empty word.
    EXPECT_FALSE(WordRange{}.Accepts(u""));
}

// A kind that tells its files from a shared extension by their first bytes.
class SignedFormat : public FileFormat {
public:
    std::string_view Name() const override { return "signed"; }
    std::string_view Description() const override { return "a list that begins SIG"; }
    Shape RowShape() const override { return Shape::words; }
    std::span<const FileNamePattern> FileNames() const override { return names_; }
    // Returns a definite mismatch for other content, which is what lets a format turn down a file
    // whose name fits.
    FirstBytes TestFirstBytes(std::string_view head) const override {
        return head.starts_with("SIG") ? FirstBytes::match : FirstBytes::mismatch;
    }
    Status Read(std::string, const FormatContext&, ReadDetail, FileRows&) const override {
        return Status::Ok();
    }
    Status Write(const RowStore&, const FormatContext&, std::string*) const override {
        return Status::Ok();
    }
    std::optional<Refusal> Refuse(TextView, TextView, const CodePage&) const override {
        return std::nullopt;
    }

private:
    // Kept as a member because FileNames returns a span into it, which stays valid only as long as
    // the format does.
    std::array<FileNamePattern, 1> names_ = {{{"*.dic"}}};
};

TEST(ClaimsFileTest, ASignatureThatMismatchesPassesTheFileOn) {
    const SignedFormat format;
    // Name and signature both fit here. The next two lines break one each, and either failure
    // alone is enough to refuse the file.
    EXPECT_TRUE(ClaimsFile(format, "user.dic", "SIG\nword\n"));
    EXPECT_FALSE(ClaimsFile(format, "user.dic", "word\n"));
    EXPECT_FALSE(ClaimsFile(format, "user.txt", "SIG\n"));
}

TEST(QuoteForMessageTest, ControlUnitsAreWrittenAsHex) {
    // The tab and 0x7F become a backslash, x and two hex digits, while U+00E9 is printable and
    // goes out as its UTF-8 bytes C3 A9.
    EXPECT_EQ(QuoteForMessage(u"a\tb\x7F"
                              u"\u00E9"),
              "\"a\\x09b\\x7F\xC3\xA9\"");
    EXPECT_EQ(QuoteForMessage(u""), "\"\"");
}

}  // namespace
}  // namespace wordtools
