/*
 * Checks the device-facing helpers and the text primitives against fixed expected values, mostly
 * small tables walked case by case. Tests that need a platform build a TestDevice of their own,
 * pass its platform to the function under test, then read back the recorded messages or the
 * device's files. No state is shared between tests, so they can run in any order. The remaining
 * tests call the functions directly on literals.
 */
#include <gtest/gtest.h>

#include "core/shell/ShellOperations.h"
#include "core/text/CodePage.h"
#include "core/text/Text.h"
#include "support/TestDevice.h"

namespace wordtools {
namespace {

using testing::TestDevice;

// Factors are compared for exact equality, so the middle step must be the literal 1.333, not 4/3.
// A single 480 side is not enough for 2.0: 480x480 gets it, but 480x320 stays at 1.0.
TEST(ScreenScaleFactor, FollowsBothScreenSides) {
    struct Case {
        ScreenSize screen;
        double factor;
    } cases[] = {
        {{480, 640}, 2.0}, {{640, 480}, 2.0}, {{480, 480}, 2.0}, {{320, 320}, 1.333},
        {{240, 320}, 1.0}, {{320, 240}, 1.0}, {{240, 240}, 1.0}, {{480, 320}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        EXPECT_EQ(ScreenScaleFactor(c.screen), c.factor);
    }
}

TEST(ScreenScaleFactor, ColumnWidthsAreTruncated) {
    EXPECT_EQ(ScaledColumnWidth(150, 1.333), 199);
    EXPECT_EQ(ScaledColumnWidth(60, 1.333), 79);
    EXPECT_EQ(ScaledColumnWidth(110, 1.333), 146);
    EXPECT_EQ(ScaledColumnWidth(130, 1.333), 173);
    EXPECT_EQ(ScaledColumnWidth(150, 2.0), 300);
    EXPECT_EQ(ScaledColumnWidth(95, 1.0), 95);
}

// Both numbers must reach their own bound, major 5 and minor 2. So 6.0 and 6.1 count as not newer
// although 5.2 does, and 4.20 fails on its major number despite the large minor one.
TEST(IsNewerThanWindowsMobile5, ComparesMajorAndMinorEachOnItsOwn) {
    struct Case {
        OsVersion version;
        bool newer;
    } cases[] = {
        {{5, 2}, true},  {{6, 2}, true},  {{5, 1}, false},  {{5, 0}, false},
        {{6, 0}, false}, {{6, 1}, false}, {{4, 20}, false}, {{4, 21}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version.major) + "." + std::to_string(c.version.minor));
        DeviceProfile profile;
        profile.osVersion = c.version;
        TestDevice device(profile);
        EXPECT_EQ(IsNewerThanWindowsMobile5(device.platform().system), c.newer);
    }
}

// A file in the root yields an empty folder, while a name with no backslash at all yields a single
// backslash; callers can't treat the two alike.
TEST(ProgramFolder, CutsAtTheLastBackslash) {
    EXPECT_EQ(ProgramFolderOf(u"\\Storage Card\\Tools\\Lexidock.exe"), u"\\Storage Card\\Tools");
    EXPECT_EQ(ProgramFolderOf(u"\\Lexidock.exe"), u"");
    EXPECT_EQ(ProgramFolderOf(u"Lexidock.exe"), u"\\");
}

TEST(AboutBox, ShowsVersionCreditAndAddressInAnInformationBox) {
    TestDevice device;
    ShowAboutBox(device.platform(), u"Complora", u"0.8.2.2");
    ASSERT_EQ(device.prompter().messages().size(), 1u);
    const MessageRequest& shown = device.prompter().messages()[0];
    EXPECT_EQ(shown.caption, u"Complora");
    EXPECT_EQ(shown.style, MessageStyle::okInformation);
    EXPECT_EQ(shown.text,
              u"Version 0.8.2.2\r\nWritten by the Pocket Word Tools developers\r\n"
              u"http://pocketwordtools.example.org");
}

// The two styles differ only in the break between the three lines, and no break follows the
// address.
TEST(AboutBox, TextFormatsOfTheTools) {
    const Text credit = kCreditLine;
    const Text address = kWebAddressLine;
    EXPECT_EQ(AboutText(u"0.3.4.2", AboutLineBreak::lf),
              u"Version 0.3.4.2\n" + credit + u"\n" + address);
    EXPECT_EQ(AboutText(u"0.8.6.1", AboutLineBreak::crLf),
              u"Version 0.8.6.1\r\n" + credit + u"\r\n" + address);
}

TEST(FileOperations, DeletingAMissingFileShowsAndChangesNothing) {
    TestDevice device;
    device.WriteBytes("\\Windows\\keep.txt", "x");
    DeleteFileQuietly(device.platform().files, u"\\Windows\\missing.txt");
    EXPECT_TRUE(device.prompter().messages().empty());
    EXPECT_TRUE(device.Exists("\\Windows\\keep.txt"));
    EXPECT_EQ(GetFileLength(device.platform().files, u"\\Windows\\keep.txt"), 1u);
    // A missing file reports length 0, so a length alone can't tell it from an empty one.
    EXPECT_EQ(GetFileLength(device.platform().files, u"\\Windows\\missing.txt"), 0u);
    EXPECT_TRUE(FileExists(device.platform().files, u"\\Windows"));
}

TEST(CodePage, EveryByteRoundTrips) {
    for (int number : {1250, 1251, 1252, 1253, 1254, 1257}) {
        SCOPED_TRACE(number);
        const CodePage* page = CodePage::ByNumber(number);
        ASSERT_NE(page, nullptr);
        std::string bytes;
        // Zero is left out because ToWide stops at it; the other 255 values must each give one
        // unit and map back, even those a page leaves unassigned.
        for (int b = 1; b < 256; ++b)
            bytes.push_back(static_cast<char>(b));
        const Text wide = page->ToWide(bytes);
        ASSERT_EQ(wide.size(), 255u);
        EXPECT_EQ(page->ToAnsi(wide), bytes);
    }
}

TEST(CodePage, Windows1252MapsItsUpperHalf) {
    const CodePage& page = CodePage::Windows1252();
    EXPECT_EQ(page.ToWide("\x80\xe9"), u"\u20ac\u00e9");
    EXPECT_EQ(page.ToAnsi(u"caf\u00e9 \u20ac"), "caf\xe9 \x80");
}

TEST(CodePage, UnrepresentableUnitsBecomeQuestionMarksWithoutTruncating) {
    const CodePage& page = CodePage::Windows1252();
    // Each unit without a mapping becomes one question mark, so the text after it is kept.
    EXPECT_EQ(page.ToAnsi(u"a\u0416b\u4e2d"), "a?b?");
    EXPECT_FALSE(page.CanRepresent(u"\u0416"));
    EXPECT_EQ(CodePage::ByNumber(1251)->ToAnsi(u"\u0416"), "\xc6");
    // The explicit length 5 carries the zero byte into the string; without it the constructor
    // itself would stop at "ab" and the check would prove nothing about ToWide.
    EXPECT_EQ(page.ToWide(std::string("ab\0cd", 5)), u"ab");
}

TEST(Text, FoldsAsciiAndLatin1Letters) {
    EXPECT_TRUE(EqualsIgnoreCase(u"HeLLo", u"hello"));
    EXPECT_TRUE(EqualsIgnoreCase(u"\u00c9T\u00c9", u"\u00e9t\u00e9"));
    // These signs lie 0x20 apart, just as the letter pairs do, so folding by offset alone would
    // make them equal.
    EXPECT_FALSE(EqualsIgnoreCase(u"\u00d7", u"\u00f7"));  // multiplication and division signs
    EXPECT_FALSE(EqualsIgnoreCase(u"hello", u"hell"));
    EXPECT_LT(CompareIgnoreCase(u"Apple", u"banana"), 0);
    EXPECT_GT(CompareIgnoreCase(u"cherry", u"Banana"), 0);
    // When one text is a prefix of the other after folding, the shorter sorts first.
    EXPECT_LT(CompareIgnoreCase(u"app", u"Apple"), 0);
    EXPECT_TRUE(StartsWithIgnoreCase(u"Hello", u"hE"));
}

// The folded range is exactly U+00C0..U+00DE without U+00D7: sharp s, the multiplication sign
// and thorn's lower-case form stand for themselves.
TEST(Text, FoldingStopsAtTheLatin1Boundaries) {
    // U+20C0 shares its low byte with U+00C0, so it catches a fold that looks at the low byte
    // only.
    struct Case {
        char16_t unit;
        char16_t folded;
    } cases[] = {
        {u'\u00C0', u'\u00E0'}, {u'\u00DE', u'\u00FE'}, {u'\u00DF', u'\u00DF'},
        {u'\u00D7', u'\u00D7'}, {u'\u00FE', u'\u00FE'}, {u'\u00BF', u'\u00BF'},
        {u'@', u'@'},           {u'[', u'['},           {u'A', u'a'},
        {u'Z', u'z'},           {u'\u0100', u'\u0100'}, {u'\0', u'\0'},
        {u'a', u'a'},           {u'\uFFFF', u'\uFFFF'}, {u'\u20C0', u'\u20C0'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FoldCase(c.unit), c.folded) << static_cast<int>(c.unit);
        EXPECT_EQ(EqualsIgnoreCase(Text(1, c.unit), Text(1, c.folded)), true);
    }
    // 0xDF + 0x20 = 0xFF, so these would match if the fold ran one unit too far.
    EXPECT_FALSE(EqualsIgnoreCase(u"\u00DF", u"\u00FF"));
}

// Reading stops at the first unit that is no digit, no digits give 0, and a value too large is
// held at the 64-bit maximum.
TEST(Text, ReadsLeadingIntegersTheWayAtoiDoes) {
    struct Case {
        const char16_t* text;
        long long value;
    } cases[] = {{u"53", 53}, {u"  42x", 42},
                 {u"-5", -5}, {u"+7", 7},
                 {u"abc", 0}, {u"", 0},
                 {u"1 2", 1}, {u"99999999999999999999999", 9223372036854775807}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        EXPECT_EQ(ReadLeadingInteger(c.text), c.value);
    }
}

TEST(Text, TrimsWhiteSpaceAtBothEnds) {
    EXPECT_EQ(TrimWhiteSpace(u"  hello  "), u"hello");
    EXPECT_EQ(TrimWhiteSpace(u"\t\r\n hi there \v\f"), u"hi there");
    EXPECT_EQ(TrimWhiteSpace(u"   "), u"");
}

TEST(Text, Utf8RoundTrips) {
    // The last character takes two UTF-16 units, so the surrogate pair has to be joined and split
    // again.
    const Text text = u"caf\u00e9 \u20ac \U0001F600";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(FromUtf8("\xff"), u"\ufffd");
}

}  // namespace
}  // namespace wordtools
