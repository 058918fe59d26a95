#include "host/DeviceRoot.h"

#include <string>
#include <system_error>
#include <vector>

namespace wordtools {

namespace {

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

// The components of a device path with "." dropped and ".." clamped at the root: the device
// file system has no parent of its root, and a path must never reach outside the folder.
std::vector<Text> DeviceComponents(TextView path) {
    std::vector<Text> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        TextView part = path.substr(start, end - start);
        if (part == u"..") {
            if (!components.empty())
                components.pop_back();
        } else if (!part.empty() && part != u".") {
            components.emplace_back(part);
        }
        start = end + 1;
    }
    return components;
}

// The entry of folder whose name equals name with letter case ignored: the exact spelling
// when it exists, otherwise the first such name in byte order, so the choice does not depend
// on the order in which the host lists the folder. Empty when there is none.
std::filesystem::path FindIgnoringCase(const std::filesystem::path& folder, const Text& name) {
    std::error_code error;
    const std::string exact = ToUtf8(name);
    if (std::filesystem::exists(std::filesystem::symlink_status(folder / exact, error))) {
        return exact;
    }
    std::string best;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return {};
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            break;
        const std::string candidate = it->path().filename().string();
        if (candidate.size() < name.size())
            continue;  // folding keeps length; UTF-8 never shrinks
        if (!EqualsIgnoreCase(FromUtf8(candidate), name))
            continue;
        if (best.empty() || candidate < best)
            best = candidate;
    }
    return best;
}

}  // namespace

DeviceRoot::DeviceRoot(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool DeviceRoot::IsDevicePath(TextView path) {
    return !path.empty() && path.front() == u'\\';
}

std::filesystem::path DeviceRoot::Map(TextView path) const {
    if (!IsDevicePath(path))
        return std::filesystem::path(ToUtf8(path));
    std::filesystem::path host = folder_;
    bool parentExists = true;
    for (const Text& component : DeviceComponents(path)) {
        if (parentExists) {
            std::filesystem::path found = FindIgnoringCase(host, component);
            if (!found.empty()) {
                host /= found;
                continue;
            }
            parentExists = false;
        }
        host /= ToUtf8(component);
    }
    return host;
}

bool DeviceRoot::Contains(const std::filesystem::path& hostPath) const {
    bool failed = false;
    // Links followed; a trailing separator, which a path that does not exist keeps, dropped.
    const auto real = [&failed](const std::filesystem::path& path) {
        std::error_code error;
        std::filesystem::path resolved = std::filesystem::absolute(path, error);
        if (!error)
            resolved = std::filesystem::weakly_canonical(resolved, error);
        failed = failed || error;
        if (!resolved.has_filename())
            resolved = resolved.parent_path();
        return resolved;
    };
    const std::filesystem::path root = real(folder_);
    const std::filesystem::path relative = real(hostPath).lexically_relative(root);
    return !failed && !relative.empty() && *relative.begin() != "..";
}

Text DeviceRoot::DevicePathOf(const std::filesystem::path& hostPath) const {
    std::error_code error;
    std::filesystem::path root = std::filesystem::absolute(folder_, error).lexically_normal();
    if (!root.has_filename() && root != root.root_path())
        root = root.parent_path();
    const std::filesystem::path path =
        std::filesystem::absolute(hostPath, error).lexically_normal();
    auto pathIt = path.begin();
    for (const std::filesystem::path& element : root) {
        if (pathIt == path.end() || element != *pathIt)
            return FromUtf8(hostPath.string());
        ++pathIt;
    }
    Text device;
    for (; pathIt != path.end(); ++pathIt) {
        if (pathIt->empty())
            continue;
        device += u'\\';
        device += FromUtf8(pathIt->string());
    }
    return device.empty() ? Text(u"\\") : device;
}

}  // namespace wordtools
