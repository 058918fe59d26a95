#include "qt/ProgramIcons.h"

#include <QFile>

namespace wordtools {

QIcon ProgramIcon(const QString& programName) {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/icons/hicolor/%1x%1/apps/%2.png")
                                 .arg(size)
                                 .arg(programName.toLower());
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

}  // namespace wordtools
