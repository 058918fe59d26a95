#pragma once
// Stand-ins for the launcher's tools: small executables under a tool's host file name (the
// device's "Complora.exe" is the host's "Complora") that append one line to a log when started
// ("<file name> <argument count> <WORDTOOLS_DEVICE_ROOT>"), so a test sees which process the
// launcher started, with what arguments and on which device.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/DeviceRoot.h"

namespace wordtools::testing {

inline void PlaceStandIn(const std::filesystem::path& folder, const std::string& toolName,
                         const std::filesystem::path& log) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = folder / (toolName + DeviceRoot::kExecutableSuffix);
    {
        std::ofstream out(program, std::ios::trunc);
        out << "#!/bin/sh\nprintf '%s %s %s\\n' \"${0##*/}\" \"$#\" \"$WORDTOOLS_DEVICE_ROOT\" >> '"
            << log.string() << "'\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all |
                                              std::filesystem::perms::group_read |
                                              std::filesystem::perms::group_exec);
}

inline std::vector<std::string> LogLines(const std::filesystem::path& log) {
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The log's lines once it holds count of them, or what it holds after ten seconds.
inline std::vector<std::string> WaitForLines(const std::filesystem::path& log, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<std::string> lines = LogLines(log);
    while (lines.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        lines = LogLines(log);
    }
    return lines;
}

}  // namespace wordtools::testing
