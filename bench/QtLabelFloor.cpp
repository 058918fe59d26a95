// The floor of a program's start: a Qt Widgets program that shows one label and exits, with
// the programs' --screenshot FILE (the window grabbed after the first events, on the platform
// Qt chooses). A program's start on a small list is timed beside this as a whole process.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Pocket Word Tools"));
    label.show();
    QCoreApplication::processEvents();
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--screenshot"));
    if (at >= 0 && at + 1 < arguments.size())
        return label.grab().save(arguments[at + 1], "PNG") ? 0 : 1;
    return 0;
}
