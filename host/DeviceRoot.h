#pragma once
// A folder that stands for the device's file system. A device path such as
// "\Windows\dyncompdict.dat" maps to <root>/Windows/dyncompdict.dat, each component matched
// without regard to letter case, as the device's file system does; a component that does not
// exist yet keeps the spelling given. Any other path is taken as a host path as it stands.
//
// One device folder, kProgramFolder, stands for the host folder the programs' executables are
// in (the build's bin folder, or the installed one): "\Program Files\Pocket Word Tools\x"
// maps to <programs>/x, and the program file "Complora.exe" directly in it is the host's
// executable "Complora". Files installed beside the programs are found there.
//
// Map looks at names only; Locate and Resolve also follow symbolic links and refuse a device
// path that they lead out of the folder standing for it (the device folder, or the programs'
// folder), or round in a loop.

#include <filesystem>
#include <optional>
#include <vector>

#include "core/text/Text.h"

namespace wordtools {

class DeviceRoot {
public:
    // The device folder of the programs, as their own program paths name it.
    static constexpr const char16_t* kProgramFolder = u"\\Program Files\\Pocket Word Tools";
    // What the host's executables have in place of the device's ".exe".
    static constexpr const char* kExecutableSuffix = "";

    // folder: the device folder. programs: the host folder of the executables; empty, the
    // program folder is a folder of the device like any other.
    explicit DeviceRoot(std::filesystem::path folder, std::filesystem::path programs = {});
    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& programs() const { return programs_; }
    // True iff the path is a device path (it starts with a backslash).
    static bool IsDevicePath(TextView path);
    // "\Program Files\Pocket Word Tools\Complora.exe": the program file of the program name.
    static Text ProgramFile(TextView name);
    // "Complora" for "\Program Files\Pocket Word Tools\Complora.exe".
    static Text ProgramNameOf(TextView programFile);
    // The host path for a device path or a host path.
    std::filesystem::path Map(TextView path) const;
    // Why a device path has no host path to use.
    enum class Refusal {
        none,
        // Symbolic links lead it out of the device folder, or out of the programs' folder.
        outsideDeviceFolder,
        outsideProgramFolder,
        // Symbolic links on its way lead round in a loop.
        linkLoop,
    };
    struct Located {
        std::filesystem::path host;  // empty unless refusal is none
        Refusal refusal = Refusal::none;
    };
    // The host path for path, or why there is none. Host paths are taken as they stand.
    Located Locate(TextView path) const;
    // The host path for path, or nothing when Locate refuses it.
    std::optional<std::filesystem::path> Resolve(TextView path) const;
    // True iff hostPath, with the symbolic links of its existing part followed, lies inside the
    // root folder (or is the root). Where nothing exists yet the names are taken as they
    // stand.
    bool Contains(const std::filesystem::path& hostPath) const;
    // The device path of a host path inside the root ("\Windows\x"), or the host path itself.
    Text DevicePathOf(const std::filesystem::path& hostPath) const;

private:
    // The host folder a device path's components lead into, and the components left below it.
    std::filesystem::path BaseOf(std::vector<Text>* components) const;

    std::filesystem::path folder_;
    std::filesystem::path programs_;
};

}  // namespace wordtools
