/*
 * Wraps the platform interfaces in small stateless helpers and adds a few pure calculations. The
 * file, system and code-page helpers forward to the object they are given. For the About box,
 * ShowAboutBox gets its text from AboutText by way of EditorAboutText and passes it to
 * ShowAboutText, which blocks until the user answers.
 */
#include "core/shell/ShellOperations.h"

#include <cstdint>

namespace wordtools {

const char16_t kCreditLine[] = u"Written by the Pocket Word Tools developers";
const char16_t kWebAddressLine[] = u"http://pocketwordtools.example.org";

double ScreenScaleFactor(ScreenSize screen) {
    // Both sides must reach 480, so 480 x 640 gives 2.0 in either orientation, while 320 x 480
    // falls through to 1.0.
    if (screen.width >= 480 && screen.height >= 480)
        return 2.0;
    if (screen.width == 320 && screen.height == 320)
        return 1.333;
    return 1.0;
}

// The fraction is dropped, not rounded: a base width of 60 at 1.333 is 79.98 and gives 79.
int ScaledColumnWidth(int baseWidth, double factor) {
    // The column width travels as a 16-bit value.
    return static_cast<std::int16_t>(static_cast<int>(baseWidth * factor));
}

bool IsNewerThanWindowsMobile5(SystemInfo& system) {
    const std::optional<OsVersion> version = system.GetVersion();
    if (!version)
        return false;
    // Major and minor are compared each on its own: 6.0 and 6.1 do not count as newer.
    return version->major > 4 && version->minor > 1;
}

void SoftReset(SystemInfo& system) {
    system.SoftReset();
}

std::uint64_t GetFileLength(FileSystem& files, const Text& path) {
    // A result of 0 stands both for an empty file and for no reachable regular file; callers that
    // must tell them apart need Length itself.
    return files.Length(path).value_or(0);
}

void DeleteFileQuietly(FileSystem& files, const Text& path) {
    (void)files.DeleteFile(path);
}

bool FileExists(FileSystem& files, const Text& path) {
    return files.Exists(path);
}

std::string ToAnsi(const CodePage& codePage, TextView text) {
    return codePage.ToAnsi(text);
}

Text FromAnsi(const CodePage& codePage, std::string_view bytes) {
    return codePage.ToWide(bytes);
}

Text ProgramFolderOf(TextView moduleFileName) {
    // "\Windows\a.exe" gives "\Windows". For "\a.exe" the last backslash is at 0, so the result is
    // empty.
    const std::size_t slash = moduleFileName.rfind(u'\\');
    if (slash == TextView::npos)
        return u"\\";
    return Text(moduleFileName.substr(0, slash));
}

Text ProgramFolder(SystemInfo& system) {
    return ProgramFolderOf(system.ModuleFileName());
}

Text AboutText(TextView version, AboutLineBreak lineBreak) {
    const TextView lineEnd = lineBreak == AboutLineBreak::crLf ? u"\r\n" : u"\n";
    Text text = u"Version " + Text(version);
    text += lineEnd;
    text += kCreditLine;
    text += lineEnd;
    text += kWebAddressLine;
    return text;
}

Text EditorAboutText(TextView version) {
    return AboutText(version, AboutLineBreak::crLf);
}

void ShowAboutBox(Platform& platform, const Text& caption, TextView version) {
    ShowAboutText(platform, caption, EditorAboutText(version));
}

void ShowAboutText(Platform& platform, const Text& caption, const Text& text) {
    platform.prompter.ShowMessage({caption, text, MessageStyle::okInformation});
}

}  // namespace wordtools
