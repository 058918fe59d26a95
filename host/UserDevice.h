#pragma once
// The user's own device folder, for programs started from the desktop's menu, where no device
// folder is named: <XDG_DATA_HOME, else ~/.local/share>/pocket-word-tools/device. Its first
// use makes it from the demo device installed with the programs, so the first run has
// something to edit; without one, from the empty folders a device needs.

#include <filesystem>

#include "core/shell/Status.h"

namespace wordtools {

// The folder; empty when neither XDG_DATA_HOME nor HOME names a home for it.
std::filesystem::path UserDeviceFolder();

// Where the installation puts the demo device, seen from the programs' folder.
std::filesystem::path InstalledDemoDevice(const std::filesystem::path& programFolder);

// Makes folder, when it does not exist yet, as a copy of demoDevice (if that is a folder) or
// with the folders Windows, Temp and My Documents. The copy is made beside it and renamed into
// place, so a failed first run leaves no half device. An existing folder is left as it is.
Status PrepareUserDevice(const std::filesystem::path& folder,
                         const std::filesystem::path& demoDevice);

}  // namespace wordtools
