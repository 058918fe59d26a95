#pragma once
// A device for benchmarks: a fresh temporary device folder holding \Windows and \Temp, the
// whole host platform over it and a scripted prompter; removed again at the end.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "host/HostPlatform.h"
#include "host/LargePages.h"
#include "host/ScriptedPrompter.h"

namespace wordtools {

class BenchDevice {
public:
    BenchDevice()
        : folder_(std::filesystem::temp_directory_path() /
                  ("wordtools-bench-" + std::to_string(std::random_device()()))) {
        std::filesystem::create_directories(folder_ / "Windows");
        std::filesystem::create_directories(folder_ / "Temp");
        // The programs build their large lists this way (RunTool).
        UseLargePagesForLargeBlocks();
        HostOptions options;
        options.deviceRoot = folder_;
        if (!HostPlatform::Open(options, prompter_, &host_).ok())
            std::abort();
    }
    ~BenchDevice() { std::filesystem::remove_all(folder_); }
    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;

    Platform& platform() { return host_->platform(); }
    HostPlatform& host() { return *host_; }
    FileSystem& files() { return host_->platform().files; }
    ScriptedPrompter& prompter() { return prompter_; }
    // The host folder that stands for the device's root.
    const std::filesystem::path& folder() const { return folder_; }
    // A host path outside the device folders, as a file dialog returns it.
    Text HostFile(const char* name) const { return FromUtf8((folder_ / name).string()); }

private:
    std::filesystem::path folder_;
    ScriptedPrompter prompter_;
    std::unique_ptr<HostPlatform> host_;
};

}  // namespace wordtools
