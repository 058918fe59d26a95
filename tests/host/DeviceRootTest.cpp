/*
 * Maps backslash paths of the device to host paths under a root folder, and back again. Map goes
 * by the text and by what is on disk: components that exist are matched ignoring case, new ones
 * keep their spelling, and .. stops at the root. Resolve gives the same path, or nothing when
 * links lead out of the folder the path belongs to; Contains answers a like question for a host
 * path, and DevicePathOf reverses the mapping. Since the answers depend on the disk, the tests
 * create their files and links before they ask.
 */
#include "host/DeviceRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TestDevice.h"

namespace wordtools {
namespace {

using testing::TestDevice;
namespace fs = std::filesystem;

// Creates the parent folders first, because an output stream does not make them. The content does
// not matter, as these tests look at names only.
void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

TEST(DeviceRoot, DevicePathsStartWithABackslash) {
    EXPECT_TRUE(DeviceRoot::IsDevicePath(u"\\Windows\\dyncompdict.dat"));
    // A lone backslash is the device's root and counts as a device path, while a path that starts
    // with a forward slash belongs to the host.
    EXPECT_TRUE(DeviceRoot::IsDevicePath(u"\\"));
    EXPECT_FALSE(DeviceRoot::IsDevicePath(u"/tmp/x/list.cpx"));
    EXPECT_FALSE(DeviceRoot::IsDevicePath(u"list.cpx"));
    EXPECT_FALSE(DeviceRoot::IsDevicePath(u""));
}

TEST(DeviceRoot, NewComponentsKeepTheSpellingGiven) {
    TestDevice device;
    const DeviceRoot root(device.root());
    // Nothing here creates dyncompdict.dat, so its spelling can come only from the argument.
    EXPECT_EQ(root.Map(u"\\Windows\\dyncompdict.dat"),
              device.root() / "Windows" / "dyncompdict.dat");
    EXPECT_EQ(root.Map(u"\\"), device.root());
}

TEST(DeviceRoot, ExistingComponentsAreMatchedIgnoringCase) {
    TestDevice device;
    Touch(device.root() / "Windows" / "DynCompDict.dat");
    // The name is split because b and e are hex digits and would be read as part of the escape
    // \x9C.
    Touch(device.root() / "Program Files" /
          "\xC3\x9C"
          "bersetzer" /
          "a.txt");  // "Übersetzer"
    const DeviceRoot root(device.root());
    // In the second row Windows is on disk and takes the spelling found there, while new and
    // File.txt are not and stay as given. The third row needs case folding beyond ASCII, as U+00FC
    // has to match U+00DC.
    struct Case {
        const char16_t* devicePath;
        fs::path expected;
    } cases[] = {
        {u"\\windows\\DYNCOMPDICT.DAT", device.root() / "Windows" / "DynCompDict.dat"},
        {u"\\WINDOWS\\new\\File.txt", device.root() / "Windows" / "new" / "File.txt"},
        {u"\\program files\\\u00FCBERSETZER\\A.TXT", device.root() / "Program Files" /
                                                         "\xC3\x9C"
                                                         "bersetzer" /
                                                         "a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.devicePath));
        EXPECT_EQ(root.Map(c.devicePath), c.expected);
    }
}

TEST(DeviceRoot, ExactSpellingWinsAmongNamesThatDifferInCase) {
    TestDevice device;
    Touch(device.root() / "list.txt");
    // This needs a host file system that tells case apart; on another, the second call would only
    // write the first file again.
    Touch(device.root() / "LIST.txt");
    const DeviceRoot root(device.root());
    EXPECT_EQ(root.Map(u"\\list.txt"), device.root() / "list.txt");
    EXPECT_EQ(root.Map(u"\\LIST.txt"), device.root() / "LIST.txt");
    // Neither spelt so: the choice is the same on every host, whatever order it lists.
    EXPECT_EQ(root.Map(u"\\List.TXT"), device.root() / "LIST.txt");
}

TEST(DeviceRoot, DotDotNeverLeavesTheRoot) {
    TestDevice device;
    Touch(device.root() / "Windows" / "a.txt");
    const DeviceRoot root(device.root());
    // In the second row the first .. undoes Windows and the other two have nothing left to undo,
    // so only x remains. The rows also show that a single dot adds nothing, that repeated
    // separators count as one, and that forward slashes separate too once the path has started
    // with a backslash.
    struct Case {
        const char16_t* devicePath;
        fs::path expected;
    } cases[] = {
        {u"\\..\\..\\etc\\passwd", device.root() / "etc" / "passwd"},
        {u"\\Windows\\..\\..\\..\\x", device.root() / "x"},
        {u"\\Windows\\..\\Windows\\a.txt", device.root() / "Windows" / "a.txt"},
        {u"\\.\\Windows\\.\\a.txt", device.root() / "Windows" / "a.txt"},
        {u"\\..", device.root()},
        {u"\\../..//../x", device.root() / "x"},
        {u"\\\\Windows\\\\a.txt", device.root() / "Windows" / "a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.devicePath));
        EXPECT_EQ(root.Map(c.devicePath), c.expected);
    }
}

TEST(DeviceRoot, TheProgramFolderStandsForTheExecutablesFolder) {
    TestDevice device;
    // The host's program has no extension, whereas the file in Data really is called a.exe.
    Touch(device.programs() / "Complora");
    Touch(device.programs() / "Data" / "a.exe");
    const DeviceRoot root(device.root(), device.programs());
    // A program path such as complora.EXE loses its extension and is then matched ignoring case,
    // giving Complora. Glossly is not on disk and loses it all the same, while a bare .exe keeps
    // it, since no name would be left. Going up with .. leads to Program Files under the root, not
    // to the host's parent of the program folder, and Toolsx shows that the folder must match as a
    // whole component.
    struct Case {
        const char16_t* devicePath;
        fs::path expected;
    } cases[] = {
        {u"\\Program Files\\Pocket Word Tools", device.programs()},
        {u"\\Program Files\\Pocket Word Tools\\acronym.xml", device.programs() / "acronym.xml"},
        {u"\\program files\\POCKET WORD TOOLS\\complora.EXE", device.programs() / "Complora"},
        {u"\\Program Files\\Pocket Word Tools\\Glossly.exe", device.programs() / "Glossly"},
        // Only a program file directly in the folder loses its extension.
        {u"\\Program Files\\Pocket Word Tools\\Data\\A.EXE", device.programs() / "Data" / "a.exe"},
        {u"\\Program Files\\Pocket Word Tools\\.exe", device.programs() / ".exe"},
        {u"\\Program Files\\Pocket Word Tools\\..\\x", device.root() / "Program Files" / "x"},
        {u"\\Program Files\\Pocket Word Toolsx\\a",
         device.root() / "Program Files" / "Pocket Word Toolsx" / "a"},
        {u"\\Pocket Word Tools\\a", device.root() / "Pocket Word Tools" / "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.devicePath));
        EXPECT_EQ(root.Map(c.devicePath), c.expected);
        // No links are involved here, so Resolve has to agree with Map on each row.
        EXPECT_EQ(root.Resolve(c.devicePath), c.expected);
    }
    EXPECT_EQ(DeviceRoot::ProgramFile(u"Rectina"),
              u"\\Program Files\\Pocket Word Tools\\Rectina.exe");
}

TEST(DeviceRoot, ResolveKeepsEachFolderToItself) {
    TestDevice device;
    // Three of these links leave the folder they stand in: Out goes outside both, Programs goes
    // from the root to the program folder, and Windows goes from the program folder to the root.
    // In stays within the root.
    fs::create_directory_symlink(device.outside(), device.programs() / "Out");
    fs::create_directory_symlink(device.programs(), device.root() / "Programs");
    fs::create_directory_symlink(device.root() / "Windows", device.programs() / "Windows");
    fs::create_directory_symlink(device.root() / "Windows", device.root() / "In");
    const DeviceRoot root(device.root(), device.programs());
    // Ending up in the other of the two folders is refused just like ending up outside both.
    for (const char16_t* path :
         {u"\\Program Files\\Pocket Word Tools\\Out\\x", u"\\Programs\\Complora",
          u"\\Program Files\\Pocket Word Tools\\Windows\\x"}) {
        SCOPED_TRACE(ToUtf8(path));
        EXPECT_EQ(root.Resolve(path), std::nullopt);
    }
    // The result keeps the link's name and is not replaced by the link's target; x does not have
    // to exist.
    EXPECT_EQ(root.Resolve(u"\\In\\x"), device.root() / "In" / "x");
    EXPECT_EQ(root.Resolve(u"relative/x"), fs::path("relative/x"));
}

TEST(DeviceRoot, HostPathsAreTakenAsTheyStand) {
    TestDevice device;
    const DeviceRoot root(device.root());
    EXPECT_EQ(root.Map(u"/tmp/x/List.cpx"), fs::path("/tmp/x/List.cpx"));
    // The .. is kept as well: a host path is not tidied up, which could change its meaning where
    // links are involved.
    EXPECT_EQ(root.Map(u"relative/../list.cpx"), fs::path("relative/../list.cpx"));
}

TEST(DeviceRoot, DevicePathOfUndoesTheMapping) {
    TestDevice device;
    const DeviceRoot root(device.root());
    EXPECT_EQ(root.DevicePathOf(device.root() / "Windows" / "x.dat"), u"\\Windows\\x.dat");
    EXPECT_EQ(root.DevicePathOf(device.root()), u"\\");
    // A path outside the root has no device form, so it comes back as the same host path in
    // UTF-16.
    EXPECT_EQ(root.DevicePathOf(device.outside() / "list.cpx"),
              FromUtf8((device.outside() / "list.cpx").string()));
    // A sibling folder whose name starts with the root's is not inside it.
    const fs::path sibling = device.root().string() + "-other/x";
    EXPECT_EQ(root.DevicePathOf(sibling), FromUtf8(sibling.string()));
}

TEST(DeviceRoot, ContainsFollowsLinksAndComparesWholeComponents) {
    TestDevice device;
    const DeviceRoot root(device.root());
    // The links are made after root was constructed, so Contains has to look at the disk when it
    // is asked.
    fs::create_directory_symlink(device.outside(), device.root() / "Out");
    fs::create_directory_symlink(device.root() / "Windows", device.root() / "In");
    // Out is outside even when named alone, since a link in the last component is followed too.
    // Components that do not exist yet, such as new, do not keep a path from being inside.
    struct Case {
        fs::path hostPath;
        bool inside;
    } cases[] = {
        {device.root(), true},
        {device.root() / "Windows" / "new" / "x.dat", true},
        {device.root() / "In" / "x.dat", true},
        {device.root() / "Out", false},
        {device.root() / "Out" / "x.dat", false},
        {device.root().string() + "-other/x", false},
        {device.outside(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostPath.string());
        EXPECT_EQ(root.Contains(c.hostPath), c.inside);
    }
}

}  // namespace
}  // namespace wordtools
