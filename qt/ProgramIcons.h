#pragma once
// The programs' icons, drawn for the suite and built into the front end as PNG images at the
// sizes a desktop uses (16 to 256 pixels; the scalable drawings are installed beside them).

#include <QIcon>
#include <QString>

namespace wordtools {

// The icon of the program ("Complora"), with every size there is; a null icon for a name
// that has none. Each size's image is decoded when the icon is first drawn near that size.
QIcon ProgramIcon(const QString& programName);

}  // namespace wordtools
