/*
 * Reads and writes the profile as name=value lines. Parsing walks the text line by line and hands
 * each line that is neither blank nor a comment to a parser object, which splits it at the equals
 * sign, refuses a repeated name and checks the value before storing it. The first failure ends the
 * parse with a status naming the source and line. Values gather in a local profile that starts at
 * the defaults, so an omitted setting keeps its default and the caller's object changes only on
 * success. Loading from disk adds the rule for a missing file, and formatting writes text that
 * parses back to the same values.
 */
#include "host/DeviceProfile.h"

#include <optional>
#include <string_view>
#include <vector>

#include "core/text/CodePage.h"
#include "host/Excerpt.h"
#include "host/WholeFile.h"

namespace wordtools {

namespace {

constexpr int kMinScreen = DeviceProfile::kMinScreen;
constexpr int kMaxScreen = DeviceProfile::kMaxScreen;
constexpr unsigned kMaxVersionPart = 65535;

// Stripping '\r' as well as blanks lets files with CRLF line ends parse like those with plain
// newlines.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A plain decimal number of at most nine digits (no sign), or nothing.
std::optional<unsigned> ReadNumber(std::string_view text) {
    // Nine digits reach at most 999999999, which fits a 32-bit unsigned, so the loop below cannot
    // overflow. Leading zeros count towards the nine.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

// "1250, 1251 or 1252": the Windows code pages the converter has, for messages.
std::string KnownCodePages() {
    std::vector<int> numbers;
    for (int number = 1250; number <= 1258; ++number) {
        if (CodePage::ByNumber(number) != nullptr)
            numbers.push_back(number);
    }
    std::string list;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The last separator is " or ": with three numbers, i = 1 adds ", " and i = 2 adds " or ".
        // A single number gets none.
        if (i > 0)
            list += i + 1 == numbers.size() ? " or " : ", ";
        list += std::to_string(numbers[i]);
    }
    return list;
}

// Holds the state of one parse: the profile being filled and, for each setting, the line that gave
// it. It keeps references to the source name and the profile, so both must outlive it.
class ProfileParser {
public:
    ProfileParser(const std::string& sourceName, DeviceProfile* profile)
        : sourceName_(sourceName), profile_(*profile) {}

    Status Line(int number, std::string_view line) {
        // Only the first '=' splits the line, so "codePage=1252=x" has the value "1252=x" and
        // fails the number check. Names are compared exactly, letter case included.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return Fail(number, "expected name=value, such as screenWidth=240");
        }
        const std::string_view name = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        if (name == "osVersion")
            return Once(number, name, &seenVersion_, [&] { return SetVersion(number, value); });
        if (name == "screenWidth")
            return Once(number, name, &seenWidth_,
                        [&] { return SetScreen(number, name, value, &profile_.screen.width); });
        if (name == "screenHeight")
            return Once(number, name, &seenHeight_,
                        [&] { return SetScreen(number, name, value, &profile_.screen.height); });
        if (name == "codePage")
            return Once(number, name, &seenCodePage_, [&] { return SetCodePage(number, value); });
        // The name may be as long as the line, so it is quoted through Excerpt; the fuzz target
        // aborts on a refusal message over 1000 bytes.
        return Fail(number, "unknown setting \"" + Excerpt(name) +
                                "\"; the settings are osVersion, screenWidth, screenHeight "
                                "and codePage");
    }

private:
    Status Fail(int number, const std::string& what) const {
        return Status::Corrupt(sourceName_ + ", line " + std::to_string(number) + ": " + what +
                               ".");
    }

    // Runs set only for the first line that gives a setting. Zero in seenOnLine means not yet
    // given, which works because Parse numbers lines from 1.
    template <class Set>
    Status Once(int number, std::string_view name, int* seenOnLine, Set set) {
        if (*seenOnLine != 0) {
            return Fail(number, std::string(name) + " is already set on line " +
                                    std::to_string(*seenOnLine));
        }
        *seenOnLine = number;
        return set();
    }

    Status SetVersion(int number, std::string_view value) {
        // The split is at the first dot, so "5.1.2" leaves "1.2" as the minor part, which
        // ReadNumber refuses. Without a dot both parts stay empty and the check below fails.
        const std::size_t dot = value.find('.');
        std::optional<unsigned> major;
        std::optional<unsigned> minor;
        if (dot != std::string_view::npos) {
            major = ReadNumber(value.substr(0, dot));
            minor = ReadNumber(value.substr(dot + 1));
        }
        if (!major || !minor || *major > kMaxVersionPart || *minor > kMaxVersionPart) {
            return Fail(number, "osVersion must be major.minor, such as 5.1, not \"" +
                                    Excerpt(value) + "\"");
        }
        profile_.osVersion = OsVersion{*major, *minor};
        return Status::Ok();
    }

    Status SetScreen(int number, std::string_view name, std::string_view value, int* field) {
        const std::optional<unsigned> pixels = ReadNumber(value);
        // Both limits are inclusive: 100 and 4000 pass, 99 and 4001 do not. The upper one also
        // keeps the later cast to int in range.
        if (!pixels || *pixels < static_cast<unsigned>(kMinScreen) ||
            *pixels > static_cast<unsigned>(kMaxScreen)) {
            return Fail(number, std::string(name) + " must be a number of pixels from " +
                                    std::to_string(kMinScreen) + " to " +
                                    std::to_string(kMaxScreen) + ", not \"" + Excerpt(value) +
                                    "\"");
        }
        *field = static_cast<int>(*pixels);
        return Status::Ok();
    }

    Status SetCodePage(int number, std::string_view value) {
        const std::optional<unsigned> page = ReadNumber(value);
        // ReadNumber's nine-digit limit keeps the cast to int from overflowing before the lookup.
        if (!page || CodePage::ByNumber(static_cast<int>(*page)) == nullptr) {
            return Fail(number, "codePage \"" + Excerpt(value) +
                                    "\" is not one of the code pages " + KnownCodePages());
        }
        profile_.codePage = static_cast<int>(*page);
        return Status::Ok();
    }

    const std::string& sourceName_;
    DeviceProfile& profile_;
    int seenVersion_ = 0;
    int seenWidth_ = 0;
    int seenHeight_ = 0;
    int seenCodePage_ = 0;
};

}  // namespace

Status DeviceProfile::Parse(std::string_view text, const std::string& sourceName,
                            DeviceProfile* out) {
    // A UTF-8 byte-order mark would otherwise become part of the first line, making its name
    // unknown or hiding a leading '#'.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    DeviceProfile profile;
    ProfileParser parser(sourceName, &profile);
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = Trim(text.substr(start, end - start));
        // Counted before blank and comment lines are skipped, so messages give the line's real
        // position in the file.
        ++number;
        // For a last line without a newline, end is the text's size, so start passes it and the
        // loop stops after that line is handled.
        start = end + 1;
        // '#' starts a comment only at the front of the trimmed line; after a value it belongs to
        // the value, so "screenWidth=240 # wide" is refused.
        if (line.empty() || line.front() == '#')
            continue;
        Status status = parser.Line(number, line);
        if (!status.ok())
            return status;
    }
    *out = profile;
    return Status::Ok();
}

Status DeviceProfile::Load(const std::filesystem::path& file, DeviceProfile* out,
                           Containment containment) {
    std::string bytes;
    Status status = ReadWholeHostFile(file, &bytes, containment);
    // Only a missing file falls back to the defaults; other read failures are returned and leave
    // out untouched.
    if (status.kind() == Status::Kind::notFound) {
        *out = DeviceProfile{};
        return Status::Ok();
    }
    if (!status.ok())
        return status;
    return Parse(bytes, file.filename().string(), out);
}

// Writes all four settings, defaults included, so the text does not depend on the defaults when it
// is read back.
std::string DeviceProfile::Format() const {
    return "osVersion=" + std::to_string(osVersion.major) + "." + std::to_string(osVersion.minor) +
           "\n" + "screenWidth=" + std::to_string(screen.width) + "\n" +
           "screenHeight=" + std::to_string(screen.height) + "\n" +
           "codePage=" + std::to_string(codePage) + "\n";
}

}  // namespace wordtools
