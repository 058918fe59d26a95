// The shared pieces of every tool's device file: the UTF-16LE codec, the white-space word
// reader, the registry path lookup and the load and save contract, on real files.

#include <gtest/gtest.h>

#include <fstream>

#include "core/shell/DeviceFile.h"
#include "core/shell/RegistryPath.h"
#include "core/text/Utf16Le.h"
#include "core/text/WhiteSpaceWords.h"
#include "host/RegistryFile.h"
#include "support/TestDevice.h"

namespace wordtools {
namespace {

using testing::Bytes;

// Decoding takes whole two-byte units, low byte first, and ends at the first zero unit or at the
// end of the bytes. A leading FF FE is removed from the text and reported separately, while FE FF
// is no mark here and stays as the unit U+FFFE. A lone FF is half a unit, so it gives neither text
// nor mark.
TEST(Utf16LeTest, DecodesBoundedInput) {
    struct Case {
        std::string bytes;
        Text text;
        ByteOrderMark mark;
    } cases[] = {
        {"", u"", ByteOrderMark::absent},
        {Bytes({0xFF}), u"", ByteOrderMark::absent},
        {Bytes({0xFF, 0xFE}), u"", ByteOrderMark::present},
        {Bytes({'a', 0, 'b'}), u"a", ByteOrderMark::absent},                   // odd last byte
        {Bytes({0xFF, 0xFE, 'h', 0, 'i', 0}), u"hi", ByteOrderMark::present},  // no zero unit
        {Bytes({'h', 0, 0, 0, 'i', 0}), u"h", ByteOrderMark::absent},          // stops at zero
        {Bytes({0xFE, 0xFF, 'a', 0}), u"\uFFFEa", ByteOrderMark::absent},      // big-endian mark
        {Bytes({0xE9, 0x00, 0x1F, 0x01}), u"\u00E9\u011F", ByteOrderMark::absent},
    };
    for (const Case& c : cases) {
        const DecodedUtf16 decoded = DecodeUtf16Le(c.bytes);
        // The inputs contain zeros and unprintable bytes, so a failure prints them in escaped
        // form.
        EXPECT_EQ(decoded.text, c.text) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(decoded.byteOrderMark, c.mark) << ::testing::PrintToString(c.bytes);
    }
}

TEST(Utf16LeTest, EncodesWithTheMarkOnlyWhenAsked) {
    // U+011F is written low byte first as 1F 01, and no zero unit is added at the end.
    EXPECT_EQ(EncodeUtf16Le(u"h\u011F", ByteOrderMark::present),
              Bytes({0xFF, 0xFE, 'h', 0, 0x1F, 0x01}));
    EXPECT_EQ(EncodeUtf16Le(u"h", ByteOrderMark::absent), Bytes({'h', 0}));
    // Without a mark, an empty text gives no bytes at all.
    EXPECT_EQ(EncodeUtf16Le(u"", ByteOrderMark::absent), "");
}

TEST(WhiteSpaceWordsTest, SplitsOnExactlyTheSixWhiteSpaceBytes) {
    // The separators are 0x09 to 0x0D and 0x20. Their neighbours 0x08 and 0x0E, and the high bytes
    // 0xA0 and 0xE9, stay inside the last word, so 0xA0 is not taken for a no-break space. The two
    // spaces at the end add no empty word.
    const std::string bytes = Bytes({'a', 0x09, 'b', 0x0A, 'c', 0x0B, 'd',  0x0C, 'e',  0x0D,
                                     'f', 0x20, 'g', 0x08, 'h', 0x0E, 0xA0, 0xE9, 0x20, 0x20});
    const std::vector<std::string_view> words = SplitWhiteSpaceWords(bytes);
    const std::string last = Bytes({'g', 0x08, 'h', 0x0E, 0xA0, 0xE9});  // outlives the views
    const std::vector<std::string_view> expected = {"a", "b", "c", "d", "e", "f", last};
    EXPECT_EQ(words, expected);
    EXPECT_TRUE(SplitWhiteSpaceWords(" \r\n\t").empty());
    // A word of 100000 bytes comes back whole, so no fixed buffer length may cut it.
    const std::string longWord(100000, 'x');
    EXPECT_EQ(SplitWhiteSpaceWords("\n" + longWord + "\n"),
              std::vector<std::string_view>{longWord});
}

// Supplies the same file name for each parse and passes the status on, so that callers can assert
// on it before they use the registry.
Status ParseRegistry(const std::string& text, RegistryFile* registry) {
    return RegistryFile::Parse(text, "registry.reg", registry);
}

TEST(RegistryPathTest, ReadsAnyTypeWithinItsSizeAndKeepsWhatSurvivesTheCodePage) {
    struct Case {
        const char* value;  // the line's right-hand side
        // No value stands for any path that cannot be used, whether it is empty or has a letter
        // outside the code page. The value's type does not matter, only its bytes as UTF-16LE:
        // dword 0000005c is stored as 5C 00 00 00, which reads as one backslash and a zero unit.
        // U+011F rejects the whole path instead of turning into '?'.
        std::optional<Text> path;
    } cases[] = {
        {"\"\\\\Storage Card\\\\my.dic\"", u"\\Storage Card\\my.dic"},
        {"\"\"", std::nullopt},                            // empty
        {"dword:0000005c", u"\\"},                         // a number's bytes read as text
        {"dword:00000000", std::nullopt},                  // ... and empty here
        {"hex:5c,00,61,00,00,00", u"\\a"},                 // binary
        {"hex(2):5c,00,61,00,00,00", u"\\a"},              // expandable string
        {"hex(1):5c,00,61,00", u"\\a"},                    // no zero unit: up to its end
        {"hex(1):5c,00,61,00,00,00,62,00,00,00", u"\\a"},  // first zero ends it
        {"hex(1):5c,00,1f,01,00,00", std::nullopt},        // U+011F not in 1252
        {"hex(1):5c,00,e9,00,00,00", u"\\\u00E9"},         // U+00E9 is
    };
    for (const Case& c : cases) {
        RegistryFile registry;
        // Builds a registry file with one key and one value, so each case differs only in the
        // right-hand side.
        const std::string text =
            std::string(
                "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\K]\n") +
            "\"Path\"=" + c.value + "\n";
        ASSERT_TRUE(ParseRegistry(text, &registry).ok()) << c.value;
        // The key is given without its root, and is found under HKEY_LOCAL_MACHINE.
        EXPECT_EQ(QueryRegistryPath(registry, CodePage::Windows1252(), u"Software\\K", u"Path"),
                  c.path)
            << c.value;
    }
    RegistryFile empty;
    // A file with only its header parses well, and a missing key gives the same answer as an empty
    // value.
    ASSERT_TRUE(ParseRegistry("REGEDIT4\n", &empty).ok());
    EXPECT_EQ(QueryRegistryPath(empty, CodePage::Windows1252(), u"Software\\K", u"Path"),
              std::nullopt);
}

TEST(DeviceFileTest, LoadTellsMissingFromUnreadable) {
    testing::TestDevice device;
    FileSystem& files = device.platform().files;
    // Starts with old content to show that a failed read empties the buffer, so a caller cannot
    // mistake earlier bytes for the file's.
    std::string bytes = "stale";
    EXPECT_EQ(ReadDeviceFile(files, u"\\Windows\\none.dat", &bytes).outcome, LoadOutcome::notFound);
    EXPECT_EQ(bytes, "");

    device.WriteBytes("\\Windows\\words.dat", "abc");
    EXPECT_EQ(ReadDeviceFile(files, u"\\Windows\\words.dat", &bytes).outcome, LoadOutcome::found);
    EXPECT_EQ(bytes, "abc");

    // Something does exist under this name, so the outcome has to be unreadable and not notFound.
    // The buffer still holds "abc" from the read before and must be emptied here too.
    std::filesystem::create_directory(device.HostPath("\\Windows\\folder.dat"));
    const LoadResult folder = ReadDeviceFile(files, u"\\Windows\\folder.dat", &bytes);
    EXPECT_EQ(folder.outcome, LoadOutcome::unreadable);
    EXPECT_EQ(folder.status.message(), "Cannot read \"\\Windows\\folder.dat\": it is a folder.");
    EXPECT_EQ(bytes, "");
}

TEST(DeviceFileTest, AnEmptyListDeletesAndAFileThatStaysIsAFailedSave) {
    testing::TestDevice device;
    FileSystem& files = device.platform().files;
    // The last argument decides between writing and deleting, and the file must exist first for
    // the delete below to have something to remove.
    EXPECT_EQ(
        WriteOrDeleteDeviceFile(files, u"\\Windows\\w.dat", "new", ListContent::entries).outcome,
        SaveOutcome::written);
    EXPECT_EQ(device.ReadBytes("\\Windows\\w.dat"), "new");
    EXPECT_EQ(WriteOrDeleteDeviceFile(files, u"\\Windows\\w.dat", "", ListContent::empty).outcome,
              SaveOutcome::deleted);
    EXPECT_FALSE(device.Exists("\\Windows\\w.dat"));
    // The file is already gone by now. Deleting again still counts as deleted, because what
    // matters is that no file remains.
    EXPECT_EQ(WriteOrDeleteDeviceFile(files, u"\\Windows\\w.dat", "", ListContent::empty).outcome,
              SaveOutcome::deleted);

    // A folder under the name cannot be deleted as a file: the save failed and says why.
    std::filesystem::create_directory(device.HostPath("\\Windows\\w.dat"));
    const SaveResult stays =
        WriteOrDeleteDeviceFile(files, u"\\Windows\\w.dat", "", ListContent::empty);
    EXPECT_EQ(stays.outcome, SaveOutcome::failed);
    EXPECT_EQ(stays.status.message(), "Cannot delete \"\\Windows\\w.dat\": it is a folder.");
    EXPECT_TRUE(device.Exists("\\Windows\\w.dat"));

    // So is a link out of the device folder, which no operation may follow.
    const auto outside = device.outside() / "target.dat";
    // The link is made before its target exists, which symbolic links allow. The next line creates
    // the target and closes it at the end of the statement, so the link leads to a real file by
    // the time the delete is tried.
    std::filesystem::create_symlink(outside, device.HostPath("\\Windows\\link.dat"));
    std::ofstream(outside, std::ios::binary) << "kept";
    const SaveResult link =
        WriteOrDeleteDeviceFile(files, u"\\Windows\\link.dat", "", ListContent::empty);
    EXPECT_EQ(link.outcome, SaveOutcome::failed);
    EXPECT_EQ(link.status.message(),
              "Cannot delete \"\\Windows\\link.dat\": it lies outside the device folder.");
    // is_symlink looks at the link itself and not at its target, so this shows that the refused
    // delete left the link in place.
    EXPECT_TRUE(std::filesystem::is_symlink(device.HostPath("\\Windows\\link.dat")));
}

}  // namespace
}  // namespace wordtools
