#pragma once
// The small operations every program of the suite shares, named as the programs call them.

#include <cstdint>
#include <string>

#include "core/shell/Platform.h"
#include "core/shell/SystemInfo.h"
#include "core/text/Text.h"

namespace wordtools {

// 2.0 when both sides reach 480 pixels, 1.333 on a 320 x 320 screen, otherwise 1.0.
double ScreenScaleFactor(ScreenSize screen);
// A list column's base width times the factor, truncated toward zero to a 16-bit width.
int ScaledColumnWidth(int baseWidth, double factor);

// True iff the version call succeeds and major > 4 and minor > 1, each compared on its own:
// 5.2 is newer, 5.1 and 6.0 are not.
bool IsNewerThanWindowsMobile5(SystemInfo& system);

void SoftReset(SystemInfo& system);

// The file's size in bytes; 0 when it cannot be opened.
std::uint64_t GetFileLength(FileSystem& files, const Text& path);
// Deletes the file; a missing or locked file is neither reported nor retried.
void DeleteFileQuietly(FileSystem& files, const Text& path);
// True iff anything, a folder included, exists under the path.
bool FileExists(FileSystem& files, const Text& path);

// 16-bit text in the device's ANSI code page: one byte per unit, '?' for a unit the code page
// cannot represent. The reverse conversion ends at the first zero byte.
std::string ToAnsi(const CodePage& codePage, TextView text);
Text FromAnsi(const CodePage& codePage, std::string_view bytes);

// The folder of the program's own file without a trailing backslash; "\" when the path holds
// no backslash.
Text ProgramFolderOf(TextView moduleFileName);
Text ProgramFolder(SystemInfo& system);

// The About texts: "Version " + version, then the credit line and the web-address line, each
// after a line break. The editors and the launcher break lines with CR LF, the acronym viewer
// with LF alone.
extern const char16_t kCreditLine[];
extern const char16_t kWebAddressLine[];
enum class AboutLineBreak { crLf, lf };
Text AboutText(TextView version, AboutLineBreak lineBreak);
Text EditorAboutText(TextView version);

// Shows the editors' About text in an information box captioned with the program's name.
void ShowAboutBox(Platform& platform, const Text& caption, TextView version);
// Shows a prepared About text the same way (tools whose text differs).
void ShowAboutText(Platform& platform, const Text& caption, const Text& text);

}  // namespace wordtools
