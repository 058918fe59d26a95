#pragma once
// The device files of the suite that have fixed names, and the program each belongs to: the
// completion list, Rectina's dictionary and its working copy, backup and staged names (both
// sets), Padlore's dictionary and install marker, and the registry and profile files of the
// device root. The programs name their files through these constants. A program whose file's
// path comes from the registry (Keyweave, Orthex) refuses a path that reaches one of them
// (RefuseFixedFileOfAnother), so that a registry value never has it rewrite another program's
// list in its own format.

#include <optional>

#include "core/shell/DeviceFile.h"
#include "core/shell/FileSystem.h"
#include "core/text/Text.h"

namespace wordtools {

inline constexpr char16_t kCompletionListFile[] = u"\\Windows\\dyncompdict.dat";
inline constexpr char16_t kAutoCorrectFile[] = u"\\Windows\\autocorrect.txt";
inline constexpr char16_t kAutoCorrectWorkingCopy[] = u"\\Temp\\autocorrect.txt";
inline constexpr char16_t kAutoCorrectBackup[] = u"\\Windows\\autocorrect2.txt";
inline constexpr char16_t kAutoCorrectStaged[] = u"\\Windows\\autocorrect.txt.new";
inline constexpr char16_t kAutoCorrectVariantFile[] = u"\\Windows\\autocorrect.0409.txt";
inline constexpr char16_t kAutoCorrectVariantWorkingCopy[] = u"\\Temp\\autocorrect.0409.txt";
inline constexpr char16_t kAutoCorrectVariantBackup[] = u"\\Windows\\autocorrect2.0409.txt";
inline constexpr char16_t kAutoCorrectVariantStaged[] = u"\\Windows\\autocorrect.0409.txt.new";
inline constexpr char16_t kPhonePadDictionaryFile[] = u"\\Windows\\IntelliPad.udb";
inline constexpr char16_t kPhonePadMarkerFile[] = u"\\Windows\\IntelliPad.dll";
// The host keeps these in the device root (HostPlatform::kRegistryFileName,
// DeviceProfile::kFileName).
inline constexpr char16_t kRegistryFile[] = u"\\registry.reg";
inline constexpr char16_t kProfileFile[] = u"\\device.profile";

struct FixedFileOwner {
    Text program;  // "Complora"; "the device" for the registry and profile
    Text what;     // "word completion list"
};

// The owner of the fixed file that path reaches: the same file (links followed), or the same
// device path with letter case and doubled backslashes ignored. Nothing for any other path.
std::optional<FixedFileOwner> OwnerOfFixedFile(FileSystem& files, const Text& path);

// For a program that found its file's path in the registry: an unreadable load (no path, so
// nothing is held; every save refused) whose reason names the file and its owner when path
// reaches a fixed file of the suite; nothing otherwise. ownFile: what the program's file is
// ("a custom dictionary").
std::optional<LoadResult> RefuseFixedFileOfAnother(FileSystem& files, const Text& path,
                                                   TextView ownFile);

}  // namespace wordtools
