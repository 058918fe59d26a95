#pragma once
// The whole desktop platform of one program run: the device root, its file system, the
// registry file, the system services and the prompter the front end (or a test) supplies.
// Environment: WORDTOOLS_DEVICE_ROOT names the device folder; WORDTOOLS_DEVICE_PROFILE may
// name a profile elsewhere than "<root>/device.profile". The registry is "<root>/registry.reg".
// The programs' own device folder (DeviceRoot::kProgramFolder) is the folder of the running
// executable, where its sibling programs and the files installed with them are.

#include <filesystem>
#include <memory>
#include <string>

#include "core/shell/Platform.h"
#include "host/DeviceProfile.h"
#include "host/DeviceRoot.h"
#include "host/HostFileSystem.h"
#include "host/HostSystem.h"
#include "host/InstanceLock.h"
#include "host/LazyRegistryFile.h"

namespace wordtools {

struct HostOptions {
    std::filesystem::path deviceRoot;
    std::filesystem::path profileFile;  // empty: <root>/device.profile
    // The host folder the program folder stands for; empty: the running executable's folder.
    std::filesystem::path programFolder;
    Text moduleFileName;  // the program's own path in device form
};

class HostPlatform {
public:
    static constexpr const char* kRootVariable = "WORDTOOLS_DEVICE_ROOT";
    static constexpr const char* kProfileVariable = "WORDTOOLS_DEVICE_PROFILE";
    static constexpr const char* kRegistryFileName = "registry.reg";

    // Reads the profile of the device root. A missing profile gives the defaults, unless the
    // options name it; a malformed one is an error naming file and line. The registry file is
    // read when first queried (LazyRegistryFile).
    static Status Open(const HostOptions& options, Prompter& prompter,
                       std::unique_ptr<HostPlatform>* out);
    // What Open finds for options, without opening anything: the device folder made absolute
    // (NotFound when it is not a folder), the program folder (the executable's when not
    // given) and the profile read from the file options name or from the device folder
    // (defaults when that is missing; NotFound when a named one is missing; the file's error
    // when it is malformed or names a code page the host lacks). Front ends that do not run a
    // program (wordtools) find the device through this, as the programs do.
    [[nodiscard]] static Status Resolve(const HostOptions& options, HostOptions* resolved,
                                        DeviceProfile* profile);
    // The options from the environment variables, for programName ("Complora").
    static HostOptions OptionsFromEnvironment(const std::string& programName);
    // The host folder of the running executable; empty when the host does not tell.
    static std::filesystem::path ExecutableFolder();

    // Begins the program's run on the device: takes its instance lock (alreadyOpen when another
    // run of the program holds the device, and nothing is touched). The lock is held while this
    // object lives. (The temporary files an earlier run left when it died go at the first
    // write into their folder: HostFileSystem.)
    // access readOnly (a viewer): unheld, and the run goes on, where the folder cannot hold the
    // lock file.
    InstanceLock::Outcome BeginRun(std::string* error,
                                   DeviceAccess access = DeviceAccess::readWrite);

    Platform& platform() { return platform_; }
    HostFileSystem& files() { return files_; }
    HostSystem& system() { return system_; }
    const DeviceRoot& root() const { return root_; }
    const DeviceProfile& profile() const { return profile_; }

private:
    HostPlatform(const HostOptions& options, const DeviceProfile& profile, Prompter& prompter);

    DeviceRoot root_;
    DeviceProfile profile_;
    HostFileSystem files_;
    LazyRegistryFile registry_;
    HostSystem system_;
    Platform platform_;
    std::string programName_;
    InstanceLock lock_;
};

}  // namespace wordtools
