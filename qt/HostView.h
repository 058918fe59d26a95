#pragma once
// The host's view of a program: its zoom and whether its screen is turned from the profile's.
// The user's last view of each program is remembered in the user's settings
// ($XDG_CONFIG_HOME/pocket-word-tools/<Program>.conf, through QSettings), and a program hands
// its current view to the programs it starts (the launcher's tools) through the environment
// (WORDTOOLS_ZOOM, WORDTOOLS_TURNED). Everything the host shows beside the device screen (message
// boxes, file dialogs, the host menu) follows the zoom through the application's font; the
// device screen draws its own.

#include <QString>
#include <optional>

namespace wordtools {

struct HostView {
    std::optional<double> zoom;  // within the frame's zoom range
    std::optional<bool> turned;
};

inline constexpr const char* kZoomVariable = "WORDTOOLS_ZOOM";
inline constexpr const char* kTurnedVariable = "WORDTOOLS_TURNED";

// The view remembered for programName; nothing where none is, or it is out of range.
HostView RememberedView(const QString& programName);
void RememberView(const QString& programName, double zoom, bool turned);

// The view a program that started this one handed down; nothing where none did.
HostView InheritedView();
void HandDownView(double zoom, bool turned);

// Scales the application's font (the one the program started with) by zoom.
void ScaleApplicationFont(double zoom);

}  // namespace wordtools
