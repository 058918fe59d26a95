/*
 * Feeds registry export text to RegistryFile::Parse and Load, then checks what QueryValue returns
 * or which line a refusal names. Most tests are tables of cases: ParseOrFail turns a case's bytes
 * into a registry, a query by key path and value name follows, and the result is compared with raw
 * bytes built by Stored, Bytes or Utf16Le. Queries name a key without its root, because lookups
 * cover HKEY_LOCAL_MACHINE alone. The last test needs no file and checks how RegistryValue::AsText
 * reads raw data.
 */
#include "host/RegistryFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TestDevice.h"

namespace wordtools {
namespace {

using testing::Bytes;
using testing::TestDevice;
using testing::Utf16Le;
using Type = RegistryValue::Type;

const char kHeader5[] = "Windows Registry Editor Version 5.00\r\n\r\n";
const char kHeader4[] = "REGEDIT4\r\n\r\n";

// Parses text that the caller holds to be valid. A failure is recorded with EXPECT, since ASSERT
// cannot be used in a function that returns a value, so the caller goes on with an empty registry
// and its own checks then fail as well.
RegistryFile ParseOrFail(const std::string& bytes) {
    RegistryFile registry;
    const Status status = RegistryFile::Parse(bytes, "registry.reg", &registry);
    EXPECT_TRUE(status.ok()) << status.message();
    return registry;
}

// UTF-16LE bytes of a text with its terminating zero unit, as the registry holds strings.
std::string Stored(std::u16string_view text) {
    // The terminator is one UTF-16 unit, hence two zero bytes: Stored(u"x") is 78 00 00 00, and
    // Stored(u"") is two zero bytes rather than nothing.
    return Utf16Le(text) + std::string(2, '\0');
}

// Each case checks both the type and the exact bytes of one value, so a string that reads
// correctly but lacks its terminator still fails.
TEST(RegistryFile, ReadsEveryKindOfValue) {
    struct Case {
        const char* name;
        std::string file;
        // Path below HKEY_LOCAL_MACHINE, without the root. It may differ from the file in letter
        // case, as the spell check case does.
        const char16_t* key;
        // Empty for a key's default value, which the file writes as @ in place of a quoted name.
        const char16_t* value;
        // Follows from how the data is written: quoted text is a string, hex is binary, hex(2) an
        // expand string and hex(7) a multi-string. The hex(2) bytes of a version 5 file are
        // already UTF-16LE and stay as they are, while those of a REGEDIT4 file are 8-bit text and
        // get widened: 25,57,25,e9,00 becomes five UTF-16 units, the zero included.
        Type type;
        // Bytes as the registry holds them. A dword is little-endian, so DEADBEEF is expected as
        // ef be ad de. A hex list split by a trailing backslash is joined into one value, and an
        // empty hex list gives a value that exists with no bytes.
        std::string data;
    } cases[] = {
        {"string, version 5",
         std::string(kHeader5) + "[HKEY_LOCAL_MACHINE\\Software\\Apps\\CooTek TouchPal]\r\n"
                                 "\"InstallDir\"=\"\\\\Program Files\\\\TouchPal\"\r\n",
         u"Software\\Apps\\CooTek TouchPal", u"InstallDir", Type::string,
         Stored(u"\\Program Files\\TouchPal")},
        {"string, REGEDIT4, LF lines", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\A]\n\"v\"=\"x\"\n",
         u"Software\\A", u"v", Type::string, Stored(u"x")},
        {"quotes and backslashes",
         std::string(kHeader5) + "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
                                 "\"say \\\"hi\\\"\"=\"a \\\"b\\\" c\\\\\"\r\n",
         u"Software\\A", u"say \"hi\"", Type::string, Stored(u"a \"b\" c\\")},
        {"empty string",
         std::string(kHeader5) + "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n\"e\"=\"\"\r\n",
         u"Software\\A", u"e", Type::string, Stored(u"")},
        {"default value",
         std::string(kHeader5) + "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n@=\"dflt\"\r\n",
         u"Software\\A", u"", Type::string, Stored(u"dflt")},
        {"blanks around =",
         std::string(kHeader5) + "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n  \"v\" = \"x\"  \r\n",
         u"Software\\A", u"v", Type::string, Stored(u"x")},
        {"dword",
         std::string(kHeader5) + "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n\"n\"=dword:0000001f\r\n",
         u"Software\\A", u"n", Type::dword, Bytes({0x1f, 0, 0, 0})},
        {"dword, upper case",
         std::string(kHeader5) + "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n\"n\"=DWORD:DEADBEEF\r\n",
         u"Software\\A", u"n", Type::dword, Bytes({0xef, 0xbe, 0xad, 0xde})},
        {"hex, continued",
         std::string(kHeader5) + "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n\"b\"=hex:01,02,\\\r\n"
                                 "  03,ff\r\n",
         u"Software\\A", u"b", Type::binary, Bytes({1, 2, 3, 0xff})},
        {"hex, empty",
         std::string(kHeader5) + "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n\"b\"=hex:\r\n",
         u"Software\\A", u"b", Type::binary, ""},
        {"hex(2) expand string, continued",
         std::string(kHeader5) + "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
                                 "\"p\"=hex(2):25,00,57,00,\\\r\n  49,00,4e,00,25,00,00,00\r\n",
         u"Software\\A", u"p", Type::expandString, Stored(u"%WIN%")},
        {"hex(7) multi-string",
         std::string(kHeader5) + "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
                                 "\"m\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n",
         u"Software\\A", u"m", Type::multiString, Bytes({'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0})},
        {"REGEDIT4 hex(2) holds 8-bit text",
         "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software\\A]\r\n\"p\"=hex(2):25,57,25,e9,00\r\n",
         u"Software\\A", u"p", Type::expandString, Stored(u"%W%\u00E9")},
        {"HKLM abbreviation", std::string(kHeader5) + "[HKLM\\Software\\A]\r\n\"v\"=\"x\"\r\n",
         u"Software\\A", u"v", Type::string, Stored(u"x")},
        {"names ignore letter case",
         std::string(kHeader5) + "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Spell Check]\r\n"
                                 "\"User_Dict\"=\"\\\\My Documents\\\\mine.dic\"\r\n",
         u"SOFTWARE\\microsoft\\SPELL CHECK", u"user_dict", Type::string,
         Stored(u"\\My Documents\\mine.dic")},
        {"comments, blank lines and a repeated section",
         std::string(kHeader5) +
             "; a comment\r\n[HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
             "\"v\"=\"first\"\r\n\r\n  ; indented comment\r\n"
             "[HKEY_LOCAL_MACHINE\\Software\\B]\r\n\"w\"=\"x\"\r\n"
             "[HKEY_LOCAL_MACHINE\\Software\\A] ; again\r\n\"v\"=\"second\"\r\n",
         u"Software\\A", u"v", Type::string, Stored(u"second")},
        {"a comment after the key that holds brackets",
         std::string(kHeader5) + "[HKEY_LOCAL_MACHINE\\Software\\X]\t; see [notes]\r\n"
                                 "\"v\"=\"x\"\r\n",
         u"Software\\X", u"v", Type::string, Stored(u"x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegistryFile registry = ParseOrFail(c.file);
        // When a section is repeated, its lines add to the same key and the last value of a name
        // wins, so the repeated-section case expects "second".
        const std::optional<RegistryValue> value = registry.QueryValue(c.key, c.value);
        // The checks below read through the optional, so an absent value has to end the test here.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->type, c.type);
        EXPECT_EQ(value->data, c.data);
    }
}

// Entries take effect in file order. A minus before the key path deletes the key with everything
// below it, and a minus as data deletes one value; both find their target whatever its letter
// case.
TEST(RegistryFile, DeletionsRemoveKeysTheirSubkeysAndValues) {
    // Sub is deleted under another spelling, and the value line that follows its deletion must not
    // bring it back. Gone is deleted once before it exists and once while it is empty, and neither
    // is an error.
    RegistryFile registry = ParseOrFail(std::string(kHeader5) +
                                        "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
                                        "\"keep\"=\"1\"\r\n"
                                        "\"drop\"=\"2\"\r\n"
                                        "[HKEY_LOCAL_MACHINE\\Software\\A\\Sub]\r\n"
                                        "\"v\"=\"3\"\r\n"
                                        "[HKEY_LOCAL_MACHINE\\Software\\A Sibling]\r\n"
                                        "\"v\"=\"4\"\r\n"
                                        "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
                                        "\"DROP\"=-\r\n"
                                        "[-HKEY_LOCAL_MACHINE\\Software\\a\\SUB]\r\n"
                                        "\"ignored\"=\"in a deleted key\"\r\n"
                                        "[-HKEY_LOCAL_MACHINE\\Software\\Gone]\r\n"
                                        "[HKEY_LOCAL_MACHINE\\Software\\Gone]\r\n"
                                        "[-HKEY_LOCAL_MACHINE\\Software\\Gone]\r\n");
    EXPECT_EQ(registry.QueryValue(u"Software\\A", u"keep")->AsText(), u"1");
    EXPECT_FALSE(registry.QueryValue(u"Software\\A", u"drop"));
    EXPECT_FALSE(registry.QueryValue(u"Software\\A\\Sub", u"v"));
    // A value listed under a deleted key is read past, not stored.
    EXPECT_FALSE(registry.QueryValue(u"Software\\A\\Sub", u"ignored"));
    EXPECT_EQ(registry.QueryValue(u"Software\\A Sibling", u"v")->AsText(), u"4");

    // Deleting the parent takes Sub with it, so the Sub made afterwards starts empty: the old "v"
    // must not return beside the new "w".
    registry = ParseOrFail(std::string(kHeader5) +
                           "[HKEY_LOCAL_MACHINE\\Software\\A\\Sub]\r\n\"v\"=\"old\"\r\n"
                           "[-HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
                           "[HKEY_LOCAL_MACHINE\\Software\\A\\Sub]\r\n\"w\"=\"new\"\r\n");
    EXPECT_FALSE(registry.QueryValue(u"Software\\A\\Sub", u"v"));
    EXPECT_EQ(registry.QueryValue(u"Software\\A\\Sub", u"w")->AsText(), u"new");
}

// The same export in four encodings must give the same value, down to the stored bytes. The byte
// order mark tells UTF-16LE and marked UTF-8 apart from the rest.
TEST(RegistryFile, ReadsTheTextEncodingsOfExportFiles) {
    // Characters outside ASCII stand in the key, the value name and the data, so a wrong decoding
    // shows up in the lookup as well as in the text.
    const std::u16string text =
        u"Windows Registry Editor Version 5.00\r\n\r\n"
        u"[HKEY_LOCAL_MACHINE\\Software\\\u00DCbersetzer]\r\n"
        u"\"Stra\u00DFe\"=\"\u00C4rger \u20AC\"\r\n";
    struct Case {
        const char* name;
        // The 8-bit case breaks its literals after \xDC and \xDF because a hex escape takes in
        // every hex digit that follows, and the next letters, b and e, are such digits. Its \x80
        // must come out as the euro sign, as in Windows-1252; Latin-1 has no euro sign.
        std::string bytes;
    } cases[] = {
        {"UTF-16LE with its mark", Bytes({0xFF, 0xFE}) + Utf16Le(text)},
        {"UTF-8 with its mark", Bytes({0xEF, 0xBB, 0xBF}) + ToUtf8(text)},
        {"UTF-8", ToUtf8(text)},
        {"8-bit text",
         "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\Software\\\xDC"
         "bersetzer]\r\n"
         "\"Stra\xDF"
         "e\"=\"\xC4rger \x80\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegistryFile registry = ParseOrFail(c.bytes);
        // The file spells the key with a capital U umlaut and the query with a small one, so
        // ignoring letter case has to work beyond ASCII.
        const auto value = registry.QueryValue(u"software\\\u00FCbersetzer", u"STRA\u00DFE");
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->AsText(), u"\u00C4rger \u20AC");
        // Stored data is UTF-16LE with a terminator whatever the encoding of the file, so a reader
        // of the value need not know where it came from.
        EXPECT_EQ(value->data, Stored(u"\u00C4rger \u20AC"));
    }
}

// Sections under other roots, abbreviated ones included, are valid input and must not fail the
// parse, but their values cannot be reached through a query.
TEST(RegistryFile, OnlyLocalMachineIsQueried) {
    RegistryFile registry = ParseOrFail(std::string(kHeader5) +
                                        "[HKEY_CURRENT_USER\\Software\\A]\r\n\"v\"=\"user\"\r\n"
                                        "[HKCR\\Software\\B]\r\n\"v\"=\"classes\"\r\n"
                                        "[HKEY_LOCAL_MACHINE\\Software\\C]\r\n");
    EXPECT_FALSE(registry.QueryValue(u"Software\\A", u"v"));
    EXPECT_FALSE(registry.QueryValue(u"Software\\B", u"v"));
    // This key exists but holds no values, which gives the same answer as a key that is missing.
    EXPECT_FALSE(registry.QueryValue(u"Software\\C", u"v"));
    EXPECT_FALSE(registry.QueryValue(u"Software\\Missing", u"v"));
    // A registry that was never parsed into can be queried and finds nothing.
    EXPECT_FALSE(RegistryFile().QueryValue(u"Software\\C", u""));
}

// Each case breaks one rule of the format, and the message has to lead the user to the line at
// fault.
TEST(RegistryFile, MalformedFilesNameTheFileAndTheLine) {
    const std::string key = "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        int line;
    } cases[] = {
        {"empty file", "", 1},
        {"no header", "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n", 1},
        {"misspelt header", "\r\nWindows Registry Editor Version 4.00\r\n", 2},
        {"value before any key", std::string(kHeader5) + "\"v\"=\"x\"\r\n", 3},
        {"unterminated name", std::string(kHeader5) + key + "\"v=\"x\"\r\n", 4},
        {"unterminated string", std::string(kHeader5) + key + "\"v\"=\"x\r\n", 4},
        {"unknown escape", std::string(kHeader5) + key + "\"v\"=\"C:\\Windows\"\r\n", 4},
        {"text after a string", std::string(kHeader5) + key + "\"v\"=\"x\" y\r\n", 4},
        {"no =", std::string(kHeader5) + key + "\"v\" \"x\"\r\n", 4},
        {"unknown data type", std::string(kHeader5) + key + "\"v\"=qword:1\r\n", 4},
        {"dword with nine digits", std::string(kHeader5) + key + "\"v\"=dword:000000001\r\n", 4},
        {"dword not hex", std::string(kHeader5) + key + "\"v\"=dword:12g4\r\n", 4},
        {"bad hex byte", std::string(kHeader5) + key + "\"v\"=hex:01,2x\r\n", 4},
        {"bad hex type", std::string(kHeader5) + key + "\"v\"=hex(z):01\r\n", 4},
        {"hex without colon", std::string(kHeader5) + key + "\"v\"=hex(2)01\r\n", 4},
        {"continued past the end", std::string(kHeader5) + key + "\"v\"=hex:01,\\", 4},
        {"error after a continued value",
         std::string(kHeader5) + key + "\"v\"=hex:01,\\\r\n  02\r\n\"w\"=dword:x\r\n", 6},
        {"key without ]", std::string(kHeader5) + "[HKEY_LOCAL_MACHINE\\Software\\A\r\n", 3},
        {"unknown root key", std::string(kHeader5) + "[HKEY_LOCAL_MOCHINE\\Software]\r\n", 3},
        {"empty key", std::string(kHeader5) + "[]\r\n", 3},
        {"text after the key", std::string(kHeader5) + "[HKLM\\A] x\r\n", 3},
        {"text after a bracket in the comment",
         std::string(kHeader5) + "[HKLM\\A] ; see [notes] x\r\n\"v\"=\r\n", 4},
        {"stray text", std::string(kHeader5) + key + "InstallDir=x\r\n", 4},
        {"UTF-16 file", Bytes({0xFF, 0xFE}) + Utf16Le(u"REGEDIT4\r\n\r\n[HKLM\\A]\r\n\"v\"=\r\n"),
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegistryFile registry;
        const Status status = RegistryFile::Parse(c.bytes, "registry.reg", &registry);
        EXPECT_EQ(status.kind(), Status::Kind::corrupt);
        const std::string prefix = "registry.reg, line " + std::to_string(c.line) + ": ";
        // Compares the start of the message and leaves the wording of the reason free. A message
        // shorter than the prefix is compared whole and fails normally.
        EXPECT_EQ(status.message().substr(0, prefix.size()), prefix) << status.message();
    }
}

// The output registry is replaced on success alone, so a caller may go on using what it had loaded
// before.
TEST(RegistryFile, AFailedParseLeavesTheRegistryAsItWas) {
    RegistryFile registry = ParseOrFail(std::string(kHeader5) + "[HKLM\\A]\r\n\"v\"=\"x\"\r\n");
    EXPECT_FALSE(RegistryFile::Parse("garbage", "registry.reg", &registry).ok());
    EXPECT_EQ(registry.QueryValue(u"A", u"v")->AsText(), u"x");
}

// A missing file and a malformed one must give different kinds of status, so that callers can tell
// them apart.
TEST(RegistryFile, LoadNamesTheFileAndReportsAMissingOne) {
    TestDevice device;
    RegistryFile registry;
    EXPECT_EQ(RegistryFile::Load(device.root() / "registry.reg", &registry).kind(),
              Status::Kind::notFound);
    std::ofstream(device.root() / "registry.reg") << "REGEDIT4\n[HKLM\\A]\n\"v\"=dword:1\n@=bad\n";
    const Status status = RegistryFile::Load(device.root() / "registry.reg", &registry);
    EXPECT_EQ(status.kind(), Status::Kind::corrupt);
    // Searching backwards from position 0 tests for a prefix. The message starts with the bare
    // file name, without the folder it was loaded from.
    EXPECT_EQ(status.message().rfind("registry.reg, line 4: ", 0), 0u) << status.message();
}

// AsText takes the data two bytes at a time as UTF-16LE units and stops at the first zero unit or
// at the end, whichever comes first.
TEST(RegistryValue, AsTextEndsAtTheFirstZeroUnitAndIgnoresAnOddByte) {
    struct Case {
        const char* name;
        std::string data;
        // For the odd case the data is five bytes, 61 00 62 00 63: two full units give "ab" and
        // the fifth byte is dropped. The multi-string ends at the zero unit after its first entry.
        std::u16string text;
    } cases[] = {
        {"terminated", Stored(u"abc"), u"abc"},
        {"unterminated", Utf16Le(u"abc"), u"abc"},
        {"odd last byte", Utf16Le(u"ab") + "c", u"ab"},
        {"multi-string", Bytes({'a', 0, 0, 0, 'b', 0, 0, 0}), u"a"},
        {"dword", Bytes({0x41, 0, 0x42, 0}), u"AB"},
        {"empty", "", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The type is binary in every case, so the text depends on the bytes alone: 41 00 42 00
        // reads as "AB".
        RegistryValue value{Type::binary, c.data};
        EXPECT_EQ(value.AsText(), c.text);
    }
}

}  // namespace
}  // namespace wordtools
