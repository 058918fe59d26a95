#include "host/HostFileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/TestDevice.h"

namespace wordtools {
namespace {

using testing::TestDevice;
namespace fs = std::filesystem;

class HostFileSystemTest : public ::testing::Test {
protected:
    FileSystem& files() { return device.platform().files; }

    // The names in a host folder, to see that nothing (a temporary file) was left behind.
    static std::set<std::string> Listing(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    void MakeReadOnly(const std::string& devicePath) {
        fs::permissions(device.HostPath(devicePath), fs::perms::owner_read | fs::perms::group_read);
    }

    bool IsReadOnly(const std::string& devicePath) {
        struct stat info;
        return ::stat(device.HostPath(devicePath).c_str(), &info) == 0 &&
               (info.st_mode & S_IWUSR) == 0;
    }

    TestDevice device;
};

TEST_F(HostFileSystemTest, ReadFileGivesTheWholeFile) {
    std::string big(300000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    device.WriteBytes("\\Windows\\big.dat", big);
    std::string bytes;
    ASSERT_TRUE(files().ReadFile(u"\\WINDOWS\\Big.dat", &bytes).ok());
    EXPECT_EQ(bytes, big);
}

TEST_F(HostFileSystemTest, ReadFileOfAMissingFileIsNotFoundAndNamesIt) {
    std::string bytes = "kept";
    const Status status = files().ReadFile(u"\\Windows\\missing.dat", &bytes);
    EXPECT_EQ(status.kind(), Status::Kind::notFound);
    EXPECT_NE(status.message().find("\\Windows\\missing.dat"), std::string::npos)
        << status.message();
    EXPECT_EQ(bytes, "kept");
    device.WriteBytes("\\Windows\\x", "");
    EXPECT_EQ(files().ReadFile(u"\\Windows", &bytes).kind(), Status::Kind::ioError);
}

TEST_F(HostFileSystemTest, WriteFileReplacesTheWholeFileAndLeavesNothingElse) {
    device.WriteBytes("\\Windows\\dyncompdict.dat", std::string(1000, 'o'));
    ASSERT_TRUE(files().WriteFile(u"\\windows\\DYNCOMPDICT.dat", "new").ok());
    EXPECT_EQ(device.ReadBytes("\\Windows\\dyncompdict.dat"), "new");
    EXPECT_EQ(Listing(device.root() / "Windows"), std::set<std::string>{"dyncompdict.dat"});
}

TEST_F(HostFileSystemTest, WriteFileKeepsThePermissionsOfTheFileItReplaces) {
    device.WriteBytes("\\Windows\\a.dat", "old");
    fs::permissions(device.HostPath("\\Windows\\a.dat"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    ASSERT_TRUE(files().WriteFile(u"\\Windows\\a.dat", "new").ok());
    EXPECT_EQ(fs::status(device.HostPath("\\Windows\\a.dat")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

TEST_F(HostFileSystemTest, FailedWritesLeaveTheOldFileAndNoTemporaryFile) {
    device.WriteBytes("\\Windows\\readonly.dat", "old");
    MakeReadOnly("\\Windows\\readonly.dat");
    fs::create_directories(device.root() / "Windows" / "folder.dat");
    struct Case {
        const char16_t* path;
        const char* why;
    } cases[] = {
        {u"\\Windows\\readonly.dat", "read-only"},
        {u"\\Windows\\Missing Folder\\new.dat", "folder does not exist"},
        {u"\\Windows\\folder.dat", "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.path));
        const Status status = files().WriteFile(c.path, "new bytes");
        EXPECT_EQ(status.kind(), Status::Kind::ioError);
        EXPECT_NE(status.message().find(ToUtf8(c.path)), std::string::npos) << status.message();
        EXPECT_NE(status.message().find(c.why), std::string::npos) << status.message();
    }
    EXPECT_EQ(device.ReadBytes("\\Windows\\readonly.dat"), "old");
    EXPECT_EQ(Listing(device.root() / "Windows"),
              (std::set<std::string>{"readonly.dat", "folder.dat"}));
    EXPECT_FALSE(fs::exists(device.root() / "Windows" / "Missing Folder"));
}

TEST_F(HostFileSystemTest, HostPathsAreWrittenWhereTheyPoint) {
    const Text path = FromUtf8((device.outside() / "list.cpx").string());
    ASSERT_TRUE(files().WriteFile(path, "exported").ok());
    std::string bytes;
    ASSERT_TRUE(files().ReadFile(path, &bytes).ok());
    EXPECT_EQ(bytes, "exported");
    EXPECT_EQ(Listing(device.outside()), std::set<std::string>{"list.cpx"});
}

TEST_F(HostFileSystemTest, CopyFileHonoursFailIfExists) {
    device.WriteBytes("\\Windows\\from.txt", "source");
    device.WriteBytes("\\Windows\\to.txt", "target");

    EXPECT_EQ(files().CopyFile(u"\\Windows\\from.txt", u"\\Windows\\to.txt", true).kind(),
              Status::Kind::ioError);
    EXPECT_EQ(device.ReadBytes("\\Windows\\to.txt"), "target");

    ASSERT_TRUE(files().CopyFile(u"\\Windows\\from.txt", u"\\Windows\\to.txt", false).ok());
    EXPECT_EQ(device.ReadBytes("\\Windows\\to.txt"), "source");

    ASSERT_TRUE(files().CopyFile(u"\\Windows\\from.txt", u"\\Windows\\new.txt", true).ok());
    EXPECT_EQ(device.ReadBytes("\\Windows\\new.txt"), "source");
    EXPECT_EQ(device.ReadBytes("\\Windows\\from.txt"), "source");
    EXPECT_EQ(Listing(device.root() / "Windows"),
              (std::set<std::string>{"from.txt", "to.txt", "new.txt"}));
}

TEST_F(HostFileSystemTest, CopyFileOfAMissingSourceTouchesNothing) {
    device.WriteBytes("\\Windows\\to.txt", "target");
    EXPECT_EQ(files().CopyFile(u"\\Windows\\missing.txt", u"\\Windows\\to.txt", false).kind(),
              Status::Kind::notFound);
    EXPECT_EQ(device.ReadBytes("\\Windows\\to.txt"), "target");
}

TEST_F(HostFileSystemTest, ACopyCarriesTheReadOnlyBitAndCannotReplaceAReadOnlyFile) {
    device.WriteBytes("\\Windows\\locked.txt", "locked");
    MakeReadOnly("\\Windows\\locked.txt");
    ASSERT_TRUE(files().CopyFile(u"\\Windows\\locked.txt", u"\\Windows\\copy.txt", false).ok());
    EXPECT_EQ(device.ReadBytes("\\Windows\\copy.txt"), "locked");
    EXPECT_TRUE(IsReadOnly("\\Windows\\copy.txt"));

    device.WriteBytes("\\Windows\\other.txt", "other");
    EXPECT_EQ(files().CopyFile(u"\\Windows\\other.txt", u"\\Windows\\copy.txt", false).kind(),
              Status::Kind::ioError);
    EXPECT_EQ(device.ReadBytes("\\Windows\\copy.txt"), "locked");

    ASSERT_TRUE(files().ResetAttributes(u"\\Windows\\copy.txt").ok());
    EXPECT_FALSE(IsReadOnly("\\Windows\\copy.txt"));
    EXPECT_TRUE(files().CopyFile(u"\\Windows\\other.txt", u"\\Windows\\copy.txt", false).ok());
    EXPECT_EQ(device.ReadBytes("\\Windows\\copy.txt"), "other");
}

TEST_F(HostFileSystemTest, RenameFileNeverReplacesAnExistingFile) {
    device.WriteBytes("\\Windows\\a.txt", "a");
    device.WriteBytes("\\Windows\\b.txt", "b");
    const Status status = files().RenameFile(u"\\Windows\\a.txt", u"\\Windows\\B.TXT");
    EXPECT_EQ(status.kind(), Status::Kind::ioError);
    EXPECT_NE(status.message().find("\\Windows\\a.txt"), std::string::npos) << status.message();
    EXPECT_EQ(device.ReadBytes("\\Windows\\a.txt"), "a");
    EXPECT_EQ(device.ReadBytes("\\Windows\\b.txt"), "b");

    EXPECT_EQ(files().RenameFile(u"\\Windows\\missing.txt", u"\\Windows\\c.txt").kind(),
              Status::Kind::notFound);
}

TEST_F(HostFileSystemTest, RenameFileMovesEvenAReadOnlyFile) {
    device.WriteBytes("\\Windows\\dict.txt", "dictionary");
    MakeReadOnly("\\Windows\\dict.txt");
    ASSERT_TRUE(files().RenameFile(u"\\Windows\\dict.txt", u"\\Windows\\dict.bak").ok());
    EXPECT_FALSE(device.Exists("\\Windows\\dict.txt"));
    EXPECT_EQ(device.ReadBytes("\\Windows\\dict.bak"), "dictionary");
}

TEST_F(HostFileSystemTest, DeleteFileRefusesReadOnlyFilesAndFolders) {
    device.WriteBytes("\\Windows\\a.txt", "a");
    ASSERT_TRUE(files().DeleteFile(u"\\Windows\\A.txt").ok());
    EXPECT_FALSE(device.Exists("\\Windows\\a.txt"));
    EXPECT_EQ(files().DeleteFile(u"\\Windows\\a.txt").kind(), Status::Kind::notFound);

    device.WriteBytes("\\Windows\\locked.txt", "locked");
    MakeReadOnly("\\Windows\\locked.txt");
    EXPECT_EQ(files().DeleteFile(u"\\Windows\\locked.txt").kind(), Status::Kind::ioError);
    EXPECT_TRUE(device.Exists("\\Windows\\locked.txt"));
    ASSERT_TRUE(files().ResetAttributes(u"\\Windows\\locked.txt").ok());
    EXPECT_TRUE(files().DeleteFile(u"\\Windows\\locked.txt").ok());
    EXPECT_FALSE(device.Exists("\\Windows\\locked.txt"));

    EXPECT_EQ(files().DeleteFile(u"\\Windows").kind(), Status::Kind::ioError);
    EXPECT_TRUE(device.Exists("\\Windows"));
}

TEST_F(HostFileSystemTest, ExistsAndLengthTellFilesFromFoldersAndMissingPaths) {
    device.WriteBytes("\\Windows\\five.txt", "12345");
    EXPECT_TRUE(files().Exists(u"\\windows\\FIVE.txt"));
    EXPECT_TRUE(files().Exists(u"\\Windows"));
    EXPECT_FALSE(files().Exists(u"\\Windows\\missing.txt"));
    EXPECT_EQ(files().Length(u"\\Windows\\five.txt"), 5u);
    EXPECT_EQ(files().Length(u"\\Windows"), std::nullopt);
    EXPECT_EQ(files().Length(u"\\Windows\\missing.txt"), std::nullopt);
    EXPECT_EQ(files().ResetAttributes(u"\\Windows\\missing.txt").kind(), Status::Kind::notFound);
}

}  // namespace
}  // namespace wordtools
