/*
 * Parses the options that the desktop programs share and writes their help and version texts. The
 * table kOptions drives both sides: the parser looks names up in it and learns there whether a
 * value follows, and the help prints it row by row. Parsing runs twice over the arguments, first
 * for a help or version request, then option by option, with TakeValue checking and storing each
 * value. The first mistake stops it and leaves one sentence for the user in the error string.
 */
#include "qt/HostCommandLine.h"

#include <QRegularExpression>
#include <array>
#include <filesystem>
#include <system_error>

#include "host/DeviceProfile.h"
#include "host/Excerpt.h"
#include "qt/DeviceFrame.h"

#ifndef WORDTOOLS_VERSION
#error "WORDTOOLS_VERSION names the suite's version"
#endif

namespace wordtools {

namespace {

enum class Option { deviceRoot, profile, zoom, screen, screenshot, userDevice, help, version };

// A null valueName makes the option a switch. A new option with a value also needs a case in
// TakeValue, or its value is accepted and dropped; a new switch needs its own line in
// ParseHostCommandLine.
struct OptionSpec {
    Option option;
    const char* name;         // "--device-root"
    const char* shortName;    // "-h", or nullptr
    const char* valueName;    // "DIR", or nullptr for a switch
    const char* description;  // one line of the help
};

// Every option, in the order the help lists them.
constexpr std::array kOptions = {
    OptionSpec{Option::deviceRoot, "--device-root", nullptr, "DIR",
               "the device folder (default: see ENVIRONMENT)"},
    OptionSpec{Option::profile, "--profile", nullptr, "FILE",
               "the device profile (default: device.profile in DIR)"},
    OptionSpec{Option::zoom, "--zoom", nullptr, "N",
               "enlarge everything N times, 1 to 6 (default: as last)"},
    OptionSpec{Option::screen, "--screen", nullptr, "WxH",
               "a screen other than the profile's, 100 to 4000 a side"},
    OptionSpec{Option::screenshot, "--screenshot", nullptr, "FILE",
               "draw the dialog into the PNG file FILE and exit"},
    OptionSpec{Option::userDevice, "--user-device", nullptr, nullptr,
               "the user's own device folder (the default)"},
    OptionSpec{Option::help, "--help", "-h", nullptr, "print this help and exit"},
    OptionSpec{Option::version, "--version", "-v", nullptr, "print the version and exit"},
};

// What each program is for: the first line of its help.
struct ProgramSummary {
    const char* program;
    const char* summary;
};
// Matched against the program name exactly, case included; a name not listed here gets the general
// sentence in HostHelpText.
constexpr std::array kSummaries = {
    ProgramSummary{"Complora", "Edit the word completion list of a Pocket PC device."},
    ProgramSummary{"Rectina", "Edit the auto-correction dictionary of a Pocket PC device."},
    ProgramSummary{"Keyweave", "Edit the TouchPal user dictionary of a Pocket PC device."},
    ProgramSummary{"Padlore", "Edit the Phone Pad user dictionary of a Pocket PC device."},
    ProgramSummary{"Orthex", "Edit the spell checker's custom dictionary of a Pocket PC device."},
    ProgramSummary{"Glossly", "Look up common acronyms and their meanings."},
    ProgramSummary{"Lexidock", "Start the Pocket Word Tools programs."},
};

// Names must match in full, so "--zo" does not stand for "--zoom". The result points into the
// constant table and stays valid, and null means unknown.
const OptionSpec* FindOption(const QString& name) {
    for (const OptionSpec& spec : kOptions) {
        if (name == QLatin1String(spec.name) ||
            (spec.shortName != nullptr && name == QLatin1String(spec.shortName))) {
            return &spec;
        }
    }
    return nullptr;
}

// An argument as a message quotes it (cut when huge).
QString Quoted(const QString& value) {
    return QStringLiteral("\"") + QString::fromStdString(Excerpt(value.toStdString())) +
           QStringLiteral("\"");
}

bool ParseZoom(const QString& text, double* zoom) {
    bool ok = false;
    *zoom = text.toDouble(&ok);
    // Written so that "nan", which compares false with everything, fails it too.
    return ok && *zoom >= DeviceFrame::kMinimumZoom && *zoom <= DeviceFrame::kMaximumZoom;
}

// "240x320" as a screen size, each side within what a device profile may give.
bool ParseScreen(const QString& text, int* width, int* height) {
    // Nine digits at most always fit an int, so toInt cannot overflow and a huge side is turned
    // down by the range check. Blanks around either number and a capital X are accepted.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,9})\\s*[xX]\\s*(\\d{1,9})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const auto inRange = [](int side) {
        return side >= DeviceProfile::kMinScreen && side <= DeviceProfile::kMaxScreen;
    };
    *width = match.captured(1).toInt();
    *height = match.captured(2).toInt();
    return inRange(*width) && inRange(*height);
}

// The check of a device folder named on the command line; empty when it is one.
QString DeviceFolderError(const QString& folder) {
    if (folder.isEmpty())
        return QStringLiteral("The option --device-root needs a folder, not an empty name.");
    std::error_code error;
    // The overload with an error code reports failure without throwing. It follows symbolic links,
    // so a link to a folder passes as a folder.
    const std::filesystem::file_status status =
        std::filesystem::status(folder.toStdString(), error);
    // Any other failure to read the status, such as a parent folder that may not be entered, gets
    // this sentence too.
    if (status.type() == std::filesystem::file_type::not_found || error)
        return QStringLiteral("The device folder %1 does not exist.").arg(Quoted(folder));
    if (status.type() != std::filesystem::file_type::directory)
        return QStringLiteral("The device folder %1 is not a folder.").arg(Quoted(folder));
    return {};
}

// Takes one option's value into *out; false with the sentence in *error.
bool TakeValue(const OptionSpec& spec, const QString& value, HostCommandLine* out, QString* error) {
    // The result is read from the error string, so it must be empty on entry; ParseHostCommandLine
    // clears it before its first call. Values are stored even when their check fails, so out is
    // meaningful only after a true result.
    switch (spec.option) {
        case Option::deviceRoot:
            *error = DeviceFolderError(value);
            out->deviceRoot = value;
            break;
        case Option::profile:
            if (value.isEmpty())
                *error = QStringLiteral("The option --profile needs a file, not an empty name.");
            out->profile = value;
            break;
        case Option::zoom: {
            double zoom = 0;
            if (!ParseZoom(value, &zoom)) {
                *error = QStringLiteral("The zoom must be a number from 1 to 6, not %1.")
                             .arg(Quoted(value));
            }
            out->zoom = zoom;
            break;
        }
        case Option::screen: {
            int width = 0;
            int height = 0;
            if (!ParseScreen(value, &width, &height)) {
                *error = QStringLiteral(
                             "The screen must be given as WIDTHxHEIGHT, each side from %1 "
                             "to %2 pixels, not %3.")
                             .arg(DeviceProfile::kMinScreen)
                             .arg(DeviceProfile::kMaxScreen)
                             .arg(Quoted(value));
            }
            out->screenWidth = width;
            out->screenHeight = height;
            break;
        }
        case Option::screenshot:
            if (value.isEmpty()) {
                *error = QStringLiteral("The option --screenshot needs a file, not an empty name.");
            }
            out->screenshot = value;
            break;
        // Switches never get here, because the parser deals with them before it looks for a value.
        default:
            break;
    }
    return error->isEmpty();
}

}  // namespace

bool IsHostOption(const QString& argument) {
    // Only the name before the first "=" is looked up. "--zoom=abc" is therefore a host option
    // here although parsing refuses its value, and a value standing alone as the next argument is
    // not one.
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    return FindOption(equals < 0 ? argument : argument.left(equals)) != nullptr;
}

bool ParseHostCommandLine(const QStringList& arguments, HostCommandLine* out, QString* error) {
    *out = HostCommandLine();
    // On false, error holds the sentence to show and out may already hold the options before the
    // faulty one.
    error->clear();
    // --help and --version answer whatever else the line holds. An option's value never
    // begins with "--" (see below), so neither can be a value here.
    for (const QString& argument : arguments) {
        // The whole argument is looked up, so "--help=x" is not a request; the loop below refuses
        // it as a switch with a value.
        const OptionSpec* spec = FindOption(argument);
        if (spec != nullptr && (spec->option == Option::help || spec->option == Option::version)) {
            // The first request on the line wins, and the other fields of out keep their defaults.
            out->request = spec->option == Option::help ? HostCommandLine::Request::help
                                                        : HostCommandLine::Request::version;
            return true;
        }
    }
    // Options are taken from left to right and a later one replaces an earlier: "--zoom 2 --zoom
    // 3" gives 3.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" counts as a plain argument, not as an option with an empty name.
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            *error = QStringLiteral(
                         "The argument %1 is not an option; the program takes only "
                         "the options --help lists.")
                         .arg(Quoted(argument));
            return false;
        }
        // The split is at the first "=", so "--profile=a=b" names the file "a=b".
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? argument : argument.left(equals);
        const OptionSpec* spec = FindOption(name);
        if (spec == nullptr) {
            *error = QStringLiteral("Unknown option %1.").arg(Quoted(name));
            return false;
        }
        if (spec->valueName == nullptr) {
            // Even "--user-device=" with nothing after the sign is refused.
            if (equals >= 0) {
                *error = QStringLiteral("The option %1 takes no value.").arg(name);
                return false;
            }
            // Help and version have returned in the first pass, which leaves this the one switch
            // to store.
            if (spec->option == Option::userDevice)
                out->userDevice = true;
            continue;
        }
        QString value;
        if (equals >= 0) {
            // "--profile=" gives an empty value, which TakeValue reports as an empty name rather
            // than a missing value. This form can also carry a value that begins with "--".
            value = argument.mid(equals + 1);
        } else {
            // The next argument is the value, unless it is the next option: a value left out
            // must not swallow the option after it.
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--"))) {
                *error = QStringLiteral("The option %1 needs a value (%2).")
                             .arg(name, QLatin1String(spec->valueName));
                return false;
            }
            // Moving i on keeps the loop from reading the value as an argument of its own. A value
            // with a single dash gets this far, so "--zoom -1" is answered by the message about
            // the zoom's range.
            value = arguments[++i];
        }
        if (!TakeValue(*spec, value, out, error))
            return false;
    }
    return true;
}

QString HostHelpText(const QString& programName) {
    QString summary = QStringLiteral("Show a Pocket PC program's dialog on a desktop.");
    for (const ProgramSummary& entry : kSummaries) {
        if (programName == QLatin1String(entry.program))
            summary = QLatin1String(entry.summary);
    }
    QString text = QStringLiteral("Usage: %1 [OPTION]...\n").arg(programName);
    text += summary + QStringLiteral("\n");
    text += QStringLiteral(
        "The window is the device's screen; the program works on the files of a device\n"
        "folder, which stands for the device's file system.\n\nOptions:\n");
    // Descriptions start in this column: "  --device-root DIR" has 19 characters, is padded to 23
    // and gets one space. A longer left part would not be cut but would push its description to
    // the right.
    constexpr int kDescriptionColumn = 24;
    for (const OptionSpec& spec : kOptions) {
        QString left = QStringLiteral("  ");
        if (spec.shortName != nullptr)
            left += QLatin1String(spec.shortName) + QStringLiteral(", ");
        left += QLatin1String(spec.name);
        if (spec.valueName != nullptr)
            left += QStringLiteral(" ") + QLatin1String(spec.valueName);
        text += left.leftJustified(kDescriptionColumn - 1) + QStringLiteral(" ") +
                QLatin1String(spec.description) + QStringLiteral("\n");
    }
    text += QStringLiteral(
        "\nEnvironment:\n"
        "  WORDTOOLS_DEVICE_ROOT     the device folder where --device-root is not given\n"
        "  WORDTOOLS_DEVICE_PROFILE  the device profile where --profile is not given\n"
        "\nWithout --device-root and WORDTOOLS_DEVICE_ROOT the program works on the user's\n"
        "own device folder, $XDG_DATA_HOME/pocket-word-tools/device (else\n"
        "~/.local/share/pocket-word-tools/device), which its first start makes as a copy\n"
        "of the demo device installed with the programs. A second start on the same\n"
        "device folder brings the open window forward.\n"
        "\nThe zoom and the turn of the screen are remembered per program in\n"
        "$XDG_CONFIG_HOME/pocket-word-tools (else ~/.config/pocket-word-tools),\n"
        "and handed to the programs it starts (WORDTOOLS_ZOOM, WORDTOOLS_TURNED).\n"
        "\nExit status:\n"
        "  0  the program ended normally\n"
        "  1  it could not start on the device\n"
        "  2  a usage error\n");
    return text;
}

QString HostVersionText(const QString& programName) {
    // WORDTOOLS_VERSION has to be defined as a quoted string, because QStringLiteral accepts only
    // a literal.
    return programName + QStringLiteral(" ") + QStringLiteral(WORDTOOLS_VERSION) +
           QStringLiteral("\n");
}

}  // namespace wordtools
