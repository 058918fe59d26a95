/*
 * Turns profile text into a DeviceProfile and checks the fields, or the Status when the text is
 * refused. Parse takes the text, a file name for its messages and the profile to fill; Format must
 * give text that Parse reads back, and Load does the same work from a file on disk. The
 * HostMessages tests share one rule, that a message quotes at most 200 bytes of input and spells
 * out control characters, tried on Excerpt itself and through the messages of DeviceProfile and
 * RegistryFile.
 */
#include "host/DeviceProfile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "host/Excerpt.h"
#include "host/RegistryFile.h"
#include "tests/support/TestDevice.h"

namespace wordtools {
namespace {

using testing::TestDevice;

TEST(DeviceProfile, ReadsEverySetting) {
    DeviceProfile profile;
    // The text mixes the forms Parse has to take: a comment, an empty line, CRLF line ends, spaces
    // before a name and around the equals sign, and a last line with no line end.
    const Status status = DeviceProfile::Parse(
        "# a square device\r\n\r\nosVersion = 5.2\r\n  screenWidth=320\r\nscreenHeight=320\r\n"
        "codePage=1251",
        "device.profile", &profile);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(profile.osVersion.major, 5u);
    EXPECT_EQ(profile.osVersion.minor, 2u);
    // The extra parentheses keep the preprocessor from splitting the braces at their comma into
    // two macro arguments.
    EXPECT_EQ(profile.screen, (ScreenSize{320, 320}));
    EXPECT_EQ(profile.codePage, 1251);
}

TEST(DeviceProfile, UnsetSettingsKeepTheirDefaults) {
    DeviceProfile profile;
    // Parse starts from the defaults and not from what the caller's profile held, so this 1250 has
    // to come back as 1252.
    profile.codePage = 1250;
    ASSERT_TRUE(DeviceProfile::Parse("screenWidth=480\n", "device.profile", &profile).ok());
    EXPECT_EQ(profile.screen, (ScreenSize{480, 320}));
    EXPECT_EQ(profile.osVersion.major, 5u);
    EXPECT_EQ(profile.osVersion.minor, 1u);
    EXPECT_EQ(profile.codePage, 1252);
}

// Every table round-trips its own bytes, so only a byte each table maps its own way shows that
// the profile picked the right one.
TEST(DeviceProfile, ItsCodePageIsTheDevicesTable) {
    struct Case {
        int codePage;
        // The one UTF-16 unit that byte F0 stands for in that code page: U+0440 in 1251, but
        // U+00F0 in 1252.
        char16_t unitOfF0;
    } cases[] = {
        {1250, u'\u0111'}, {1251, u'\u0440'}, {1252, u'\u00F0'},
        {1253, u'\u03C0'}, {1254, u'\u011F'}, {1257, u'\u0161'},
    };
    for (const Case& c : cases) {
        DeviceProfile profile;
        ASSERT_TRUE(DeviceProfile::Parse("codePage=" + std::to_string(c.codePage) + "\n",
                                         "device.profile", &profile)
                        .ok());
        TestDevice device(profile);
        // Both directions are checked, since a right decoding says nothing about the encoding.
        EXPECT_EQ(device.platform().codePage.ToWide("\xF0"), Text(1, c.unitOfF0)) << c.codePage;
        EXPECT_EQ(device.platform().codePage.ToAnsi(Text(1, c.unitOfF0)), "\xF0") << c.codePage;
    }
}

TEST(DeviceProfile, FormatReadsBackTheSame) {
    DeviceProfile profile;
    // These differ from the default version 5.1, height 320 and code page 1252, so a setting lost
    // on the way would come back changed. Minor 12 also needs both its digits kept.
    profile.osVersion = {6, 12};
    profile.screen = {480, 640};
    profile.codePage = 1253;
    DeviceProfile read;
    ASSERT_TRUE(DeviceProfile::Parse(profile.Format(), "device.profile", &read).ok());
    // Equal texts alone would not show a setting that Format leaves out on both sides, so the
    // fields are compared as well.
    EXPECT_EQ(read.Format(), profile.Format());
    EXPECT_EQ(read.screen, profile.screen);
    EXPECT_EQ(read.codePage, 1253);
    EXPECT_EQ(read.osVersion.minor, 12u);
}

TEST(DeviceProfile, BadLinesNameTheFileTheLineAndTheSetting) {
    struct Case {
        std::string text;
        int line;
        const char* mentions;
    } cases[] = {
        {"screenwidth=240", 1, "screenwidth"},
        {"# comment\nscreenWidth 240", 2, "name=value"},
        {"screenWidth=99", 1, "screenWidth"},
        {"screenHeight=4001", 1, "screenHeight"},
        {"screenWidth=", 1, "screenWidth"},
        {"screenWidth=-240", 1, "screenWidth"},
        {"screenWidth=240px", 1, "240px"},
        {"screenWidth=99999999999999999999", 1, "screenWidth"},
        {"osVersion=5", 1, "osVersion"},
        {"osVersion=5.x", 1, "5.x"},
        {"osVersion=5.1.2", 1, "osVersion"},
        {"osVersion=.1", 1, "osVersion"},
        {"codePage=437", 1, "1252"},
        {"codePage=utf8", 1, "codePage"},
        {"osVersion=5.1\n\nosVersion=5.2", 3, "line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DeviceProfile profile;
        // No row asks for this size, so finding it again at the end shows that a failed Parse
        // leaves the caller's profile alone.
        profile.screen = {111, 222};
        const Status status = DeviceProfile::Parse(c.text, "device.profile", &profile);
        EXPECT_EQ(status.kind(), Status::Kind::corrupt);
        const std::string prefix = "device.profile, line " + std::to_string(c.line) + ": ";
        EXPECT_EQ(status.message().substr(0, prefix.size()), prefix) << status.message();
        EXPECT_NE(status.message().find(c.mentions), std::string::npos) << status.message();
        EXPECT_EQ(profile.screen, (ScreenSize{111, 222}));
    }
}

// A message quotes the start of a huge bad line, not all of it.
TEST(HostMessages, QuoteOnlyTheStartOfAHugeLine) {
    const std::string huge(10 << 20, '7');
    // What is left of the ten mebibytes: 200 digits and the three UTF-8 bytes of an ellipsis, 203
    // bytes in all.
    const std::string cut = std::string(200, '7') + "\xE2\x80\xA6";
    DeviceProfile profile;
    Status status = DeviceProfile::Parse("osVersion=" + huge, "device.profile", &profile);
    EXPECT_EQ(
        status.message(),
        "device.profile, line 1: osVersion must be major.minor, such as 5.1, not \"" + cut + "\".");
    status = DeviceProfile::Parse(huge + "=1", "device.profile", &profile);
    EXPECT_EQ(
        status.message().size(),
        std::string("device.profile, line 1: unknown setting \"").size() + cut.size() +
            std::string("\"; the settings are osVersion, screenWidth, screenHeight and codePage.")
                .size())
        << status.message().substr(0, 300);
    RegistryFile registry;
    // Here the huge text is a value's name and the fault lies in its data, as xyz is no
    // hexadecimal number. The bound of 400 leaves room for the 203 bytes of the excerpt and the
    // wording around it.
    status = RegistryFile::Parse("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"" + huge + "\"=dword:xyz\n",
                                 "registry.reg", &registry);
    EXPECT_FALSE(status.ok());
    EXPECT_LT(status.message().size(), 400u) << status.message().substr(0, 300);
    EXPECT_NE(status.message().find(cut + "\""), std::string::npos)
        << status.message().substr(0, 300);
}

TEST(HostMessages, AnExcerptIsWholeUpTo200BytesAndNeverSplitsACharacter) {
    const std::string ellipsis = "\xE2\x80\xA6";
    std::string accents;
    for (int i = 0; i < 200; ++i)
        accents += "\xC3\xA9";  // é
    // In the last row the letter a takes one byte and each accented letter two, so 99 of them end
    // at byte 199 and one more would end at 201. The cut therefore falls at 199, which is 1 + 198.
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"", ""},
        {std::string(200, 'a'), std::string(200, 'a')},
        {std::string(201, 'a'), std::string(200, 'a') + ellipsis},
        {"a" + accents, "a" + accents.substr(0, 198) + ellipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(Excerpt(c.text), c.expected);
    }
}

// The device folder's registry and profile are read only as files inside it: a link there to
// any other file of the host (a secret) is refused, so none of its lines is ever quoted. A
// link that stays inside the folder is followed; a profile named on purpose is read anywhere.
TEST(HostMessages, TheRegistryAndProfileAreNotReadThroughALinkOutOfTheDeviceFolder) {
    TestDevice device;
    const std::filesystem::path secret = device.outside() / "secret.txt";
    std::ofstream(secret) << "password=hunter2\n";
    for (const char* name : {"registry.reg", "device.profile"}) {
        std::filesystem::remove(device.root() / name);
        std::filesystem::create_symlink(secret, device.root() / name);
    }
    RegistryFile registry;
    Status status = RegistryFile::Load(device.root() / "registry.reg", &registry);
    EXPECT_EQ(status.message(), "Cannot read " + (device.root() / "registry.reg").string() +
                                    ": it lies outside the device folder.");
    DeviceProfile profile;
    status = DeviceProfile::Load(device.root() / "device.profile", &profile,
                                 Containment::insideItsFolder);
    EXPECT_EQ(status.message(), "Cannot read " + (device.root() / "device.profile").string() +
                                    ": it lies outside the device folder.");
    EXPECT_EQ(status.message().find("hunter2"), std::string::npos);

    std::filesystem::remove(device.root() / "device.profile");
    std::ofstream(device.root() / "Windows" / "mine.profile") << "screenWidth=480\n";
    // A relative target is resolved from the link's own folder, so this one names a file inside
    // the device folder.
    std::filesystem::create_symlink("Windows/mine.profile", device.root() / "device.profile");
    ASSERT_TRUE(DeviceProfile::Load(device.root() / "device.profile", &profile,
                                    Containment::insideItsFolder)
                    .ok());
    EXPECT_EQ(profile.screen.width, 480);
    // Opening the stream empties the file first, so it now holds a valid profile. Its width of 320
    // differs from the 480 just loaded, which shows that this file was read.
    std::ofstream(secret) << "screenWidth=320\n";
    ASSERT_TRUE(DeviceProfile::Load(secret, &profile).ok());
    EXPECT_EQ(profile.screen.width, 320);
}

// A quoted value never sends a control character to the terminal or the box that shows it.
TEST(HostMessages, QuotedValuesWriteOutTheirControlCharacters) {
    DeviceProfile profile;
    const Status status = DeviceProfile::Parse(
        "codePage=\x1B]0;owned\x07\x7F\xC2\x9B"
        "2J",
        "device.profile", &profile);
    EXPECT_NE(status.message().find("\"\\x1B]0;owned\\x07\\x7F\\u009B2J\""), std::string::npos)
        << status.message();
    EXPECT_EQ(Excerpt("tab\there"), "tab\\x09here");
    EXPECT_EQ(Excerpt("caf\xC3\xA9"), "caf\xC3\xA9");
}

TEST(DeviceProfile, LoadGivesTheDefaultsForAMissingFile) {
    TestDevice device;
    DeviceProfile profile;
    profile.screen = {640, 480};
    // A missing file counts as success, and the size set above must give way to the defaults.
    ASSERT_TRUE(DeviceProfile::Load(device.outside() / "none.profile", &profile).ok());
    EXPECT_EQ(profile.Format(), DeviceProfile{}.Format());

    std::ofstream(device.outside() / "my.profile") << "screenWidth=240\nscreenHeight=0\n";
    const Status status = DeviceProfile::Load(device.outside() / "my.profile", &profile);
    // Searching backwards from position 0 can match only at the start, so the message has to begin
    // with the bare file name, without its folder.
    EXPECT_EQ(status.message().rfind("my.profile, line 2: ", 0), 0u) << status.message();
}

}  // namespace
}  // namespace wordtools
