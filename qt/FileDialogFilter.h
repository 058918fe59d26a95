#pragma once
// The file-dialog filter and default extension as the programs give them, translated into
// what QFileDialog takes. Pure functions: they show nothing and touch no file.
//
// The programs' filter is a bar-separated list of display names and patterns, ended by an
// empty entry: "Complora File (*.cpx) |*.cpx|Padlore File (*.pdl) |*.pdl||". Patterns within
// one entry are separated by semicolons.

#include <QString>
#include <QStringList>

#include "core/text/Text.h"

namespace wordtools {

// One Qt name filter per (display name, pattern) pair, in order: "Complora File (*.cpx)". The
// patterns in the result are always the entry's own patterns: a parenthesised group at the
// end of the display name is replaced by them, and one is added when the name has none.
// "*.*" matches every file, as on the device. The first empty name or pattern ends the list,
// as the platform reads it; an empty filter gives an empty list (the dialog then shows all
// files).
QStringList QtNameFilters(TextView deviceFilter);

// The suffix QFileDialog appends to a typed name without one: "*.cpx", ".cpx" and "cpx" all
// give "cpx"; a pattern that names no single extension ("", "*", "*.*") gives "".
QString DefaultSuffix(TextView defaultExtension);

}  // namespace wordtools
