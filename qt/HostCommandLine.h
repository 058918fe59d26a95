#pragma once
// The host options of every program, declared once: their parsing, the --help text and the
// --version line. Parsing needs no display and no application object, so --help and
// --version answer on a machine without one. It does not open the device or read any file
// but to tell whether the device folder named is a folder.
//
// The programs themselves take no command line: every argument is a host option, and any
// other (a stray word, an unknown option, an option without its value) is a usage error.

#include <QString>
#include <QStringList>
#include <optional>

namespace wordtools {

struct HostCommandLine {
    enum class Request { run, help, version };
    Request request = Request::run;
    std::optional<QString> deviceRoot;  // as given (checked to be a folder)
    std::optional<QString> profile;
    std::optional<double> zoom;  // within the frame's zoom range
    std::optional<int> screenWidth;
    std::optional<int> screenHeight;
    std::optional<QString> screenshot;
    bool userDevice = false;  // the default; kept for desktop entries that name it
};

// Exit code of a program for a usage error.
inline constexpr int kUsageErrorExitCode = 2;

// Parses the arguments after the program's name. Returns true and fills *out, or false with
// a sentence for the user in *error. --help and --version win over everything else on the
// line, errors included, wherever they stand.
[[nodiscard]] bool ParseHostCommandLine(const QStringList& arguments, HostCommandLine* out,
                                        QString* error);

// True iff argument is one of the host options ("--zoom", "--zoom=2", "-h"). Qt takes its own
// options (-platform and the like) out of the arguments when the application starts; before
// that, an argument that begins with "-" and is not a host option may be one of them.
bool IsHostOption(const QString& argument);

// The text --help prints for programName, every line within 80 columns.
QString HostHelpText(const QString& programName);
// "Complora 1.0.0": the program and the suite's version.
QString HostVersionText(const QString& programName);

}  // namespace wordtools
