#pragma once
// A folder that stands for the device's file system. A device path such as
// "\Windows\dyncompdict.dat" maps to <root>/Windows/dyncompdict.dat, each component matched
// without regard to letter case, as the device's file system does; a component that does not
// exist yet keeps the spelling given. Any other path is taken as a host path as it stands.
// Mapping looks at names only: whether a mapped path, once links are followed, stays inside
// the root is for the caller to ask (Contains).

#include <filesystem>

#include "core/text/Text.h"

namespace wordtools {

class DeviceRoot {
public:
    explicit DeviceRoot(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return folder_; }
    // True iff the path is a device path (it starts with a backslash).
    static bool IsDevicePath(TextView path);
    // The host path for a device path or a host path.
    std::filesystem::path Map(TextView path) const;
    // True iff hostPath, with the symbolic links of its existing part followed, lies inside the
    // root folder (or is the root). Where nothing exists yet the names are taken as they
    // stand.
    bool Contains(const std::filesystem::path& hostPath) const;
    // The device path of a host path inside the root ("\Windows\x"), or the host path itself.
    Text DevicePathOf(const std::filesystem::path& hostPath) const;

private:
    std::filesystem::path folder_;
};

}  // namespace wordtools
