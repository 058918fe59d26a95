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

// The host entries the components lead to from base, matched as Map says.
std::filesystem::path Walk(std::filesystem::path host, const std::vector<Text>& components) {
    bool parentExists = true;
    for (const Text& component : components) {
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

enum class Containment { inside, outside, linkLoop };

// Whether hostPath, links followed, is folder or lies inside it; a loop of symbolic links on
// the way is neither.
Containment Contain(const std::filesystem::path& folder, const std::filesystem::path& hostPath) {
    std::error_code failure;
    // Links followed; a trailing separator, which a path that does not exist keeps, dropped.
    const auto real = [&failure](const std::filesystem::path& path) {
        std::error_code error;
        std::filesystem::path resolved = std::filesystem::absolute(path, error);
        if (!error)
            resolved = std::filesystem::weakly_canonical(resolved, error);
        if (error && !failure)
            failure = error;
        if (!resolved.has_filename())
            resolved = resolved.parent_path();
        return resolved;
    };
    const std::filesystem::path root = real(folder);
    const std::filesystem::path relative = real(hostPath).lexically_relative(root);
    if (failure == std::errc::too_many_symbolic_link_levels)
        return Containment::linkLoop;
    return !failure && !relative.empty() && *relative.begin() != ".." ? Containment::inside
                                                                      : Containment::outside;
}

bool Inside(const std::filesystem::path& folder, const std::filesystem::path& hostPath) {
    return Contain(folder, hostPath) == Containment::inside;
}

bool EndsWithIgnoringCase(const Text& text, TextView end) {
    return text.size() >= end.size() &&
           EqualsIgnoreCase(TextView(text).substr(text.size() - end.size()), end);
}

}  // namespace

DeviceRoot::DeviceRoot(std::filesystem::path folder, std::filesystem::path programs)
    : folder_(std::move(folder)), programs_(std::move(programs)) {}

bool DeviceRoot::IsDevicePath(TextView path) {
    return !path.empty() && path.front() == u'\\';
}

Text DeviceRoot::ProgramFile(TextView name) {
    return Text(kProgramFolder) + u"\\" + Text(name) + u".exe";
}

Text DeviceRoot::ProgramNameOf(TextView programFile) {
    const std::size_t slash = programFile.find_last_of(u"\\/");
    Text name(slash == TextView::npos ? programFile : programFile.substr(slash + 1));
    const std::size_t dot = name.rfind(u'.');
    if (dot != Text::npos && dot > 0)
        name.resize(dot);
    return name;
}

std::filesystem::path DeviceRoot::BaseOf(std::vector<Text>* components) const {
    static const std::vector<Text> programFolder = DeviceComponents(kProgramFolder);
    if (programs_.empty() || components->size() < programFolder.size())
        return folder_;
    for (std::size_t i = 0; i < programFolder.size(); ++i) {
        if (!EqualsIgnoreCase((*components)[i], programFolder[i]))
            return folder_;
    }
    components->erase(components->begin(),
                      components->begin() + static_cast<std::ptrdiff_t>(programFolder.size()));
    // A program file: the host names its executables without the device's extension.
    constexpr TextView kExe = u".exe";
    if (components->size() == 1 && EndsWithIgnoringCase(components->front(), kExe) &&
        components->front().size() > kExe.size()) {
        Text& name = components->front();
        name.resize(name.size() - kExe.size());
        name += FromUtf8(kExecutableSuffix);
    }
    return programs_;
}

std::filesystem::path DeviceRoot::Map(TextView path) const {
    if (!IsDevicePath(path))
        return std::filesystem::path(ToUtf8(path));
    std::vector<Text> components = DeviceComponents(path);
    const std::filesystem::path base = BaseOf(&components);
    return Walk(base, components);
}

DeviceRoot::Located DeviceRoot::Locate(TextView path) const {
    if (!IsDevicePath(path))
        return {std::filesystem::path(ToUtf8(path)), Refusal::none};
    std::vector<Text> components = DeviceComponents(path);
    const std::filesystem::path base = BaseOf(&components);
    std::filesystem::path host = Walk(base, components);
    switch (Contain(base, host)) {
        case Containment::inside:
            return {std::move(host), Refusal::none};
        case Containment::linkLoop:
            return {{}, Refusal::linkLoop};
        case Containment::outside:
            break;
    }
    return {{}, base == folder_ ? Refusal::outsideDeviceFolder : Refusal::outsideProgramFolder};
}

std::optional<std::filesystem::path> DeviceRoot::Resolve(TextView path) const {
    Located located = Locate(path);
    if (located.refusal != Refusal::none)
        return std::nullopt;
    return std::move(located.host);
}

bool DeviceRoot::Contains(const std::filesystem::path& hostPath) const {
    return Inside(folder_, hostPath);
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
