// Maps arbitrary device paths (the input's bytes taken as 16-bit units after a leading
// backslash) on a small device folder with links in it. A mapped path never leaves the folder
// that stands for it, by its names (Map) or with the links followed (Resolve).
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/DeviceRoot.h"

namespace {

namespace fs = std::filesystem;

// Made once per run and removed at its end: a device folder, a programs' folder and a folder
// outside both, with links that lead out, in and round.
struct Fixture {
    Fixture() {
        std::string made =
            (fs::temp_directory_path() / "wordtools-device-path-fuzz-XXXXXX").string();
        if (::mkdtemp(made.data()) == nullptr)
            std::abort();
        base = made;
        root = base / "device";
        programs = base / "bin";
        outside = base / "outside";
        fs::create_directories(root / "Windows");
        fs::create_directories(root / "Temp");
        fs::create_directories(programs);
        fs::create_directories(outside);
        std::ofstream(root / "Windows" / "a.txt") << "a";
        std::ofstream(programs / "Complora") << "#!/bin/sh\n";
        fs::create_directory_symlink(outside, root / "Out");
        fs::create_directory_symlink(root / "Windows", root / "In");
        fs::create_directory_symlink(root, root / "Windows" / "Round");
        fs::create_directory_symlink(outside, programs / "Out");
        fs::create_directory_symlink(programs, root / "Programs");
    }
    ~Fixture() {
        std::error_code error;
        fs::remove_all(base, error);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    fs::path base;
    fs::path root;
    fs::path programs;
    fs::path outside;
};

bool LexicallyInside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_normal().lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

bool ReallyInside(const fs::path& path, const fs::path& folder) {
    std::error_code error;
    const fs::path real = fs::weakly_canonical(path, error);
    return !error && LexicallyInside(real, fs::canonical(folder));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Fixture fixture;
    const wordtools::DeviceRoot device(fixture.root, fixture.programs);
    wordtools::Text path = u"\\";
    for (std::size_t i = 0; i + 1 < size; i += 2)
        path += static_cast<char16_t>(data[i] | (data[i + 1] << 8));

    const fs::path mapped = device.Map(path);
    if (!LexicallyInside(mapped, fixture.root) && !LexicallyInside(mapped, fixture.programs))
        std::abort();
    const std::optional<fs::path> resolved = device.Resolve(path);
    if (resolved && !ReallyInside(*resolved, fixture.root) &&
        !ReallyInside(*resolved, fixture.programs)) {
        std::abort();
    }
    return 0;
}
