#include "qt/RunTool.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCommandLineParser>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

#include "host/Excerpt.h"
#include "host/HostPlatform.h"
#include "host/LargePages.h"
#include "host/UserDevice.h"
#include "qt/DeviceFrame.h"
#include "qt/ProgramIcons.h"
#include "qt/QtPrompter.h"

namespace wordtools {

namespace {

// Icon group 128 of every program: its own icon.
constexpr int kProgramIconId = 128;

constexpr const char* kSoftResetNotice =
    "The device restarts now to apply the changes. (Soft reset recorded in softreset.log.)";

// The host's window around the device screen, with the host's own menu. Its close box is
// the device's cancel command; the window closes once the dialog has ended.
class HostWindow : public QMainWindow {
public:
    explicit HostWindow(DeviceFrame* frame) : frame_(frame) {
        setCentralWidget(frame);
        setWindowTitle(frame->windowTitle());
        QMenu* device = menuBar()->addMenu(tr("&Device"));
        device->addAction(frame->turnAction());
        device->addSeparator();
        device->addAction(frame->zoomInAction());
        device->addAction(frame->zoomOutAction());
        // The window follows the device screen's size (turns and zoom).
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (frame_->runFinished()) {
            event->accept();
            return;
        }
        event->ignore();
        frame_->RequestClose();
    }

private:
    DeviceFrame* frame_;
};

void SetEnvironment(const char* name, const std::filesystem::path& value) {
    if (!value.empty())
        ::setenv(name, value.string().c_str(), 1);
}

std::filesystem::path AbsolutePath(const QString& path) {
    std::error_code error;
    std::filesystem::path result = std::filesystem::absolute(path.toStdString(), error);
    return error ? std::filesystem::path(path.toStdString()) : result;
}

// "240x320" as a screen size, each side within what a device profile may give; false when
// the text is not one.
bool ParseScreen(const QString& text, ScreenSize* screen) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,9})\\s*[xX]\\s*(\\d{1,9})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const auto inRange = [](int side) {
        return side >= DeviceProfile::kMinScreen && side <= DeviceProfile::kMaxScreen;
    };
    screen->width = match.captured(1).toInt();
    screen->height = match.captured(2).toInt();
    return inRange(screen->width) && inRange(screen->height);
}

// An option's value as a message quotes it.
QString Quoted(const QString& value) {
    return QStringLiteral("\"") + QString::fromStdString(Excerpt(value.toStdString())) +
           QStringLiteral("\"");
}

enum class Icon { none, critical };

// Tells the user why the program ends (on the standard error when unattended) and gives the
// exit code 1.
int Fail(bool unattended, const QString& caption, const QString& message,
         Icon icon = Icon::critical) {
    if (unattended) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(message));
    } else {
        QMessageBox box(icon == Icon::critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                        caption, message, QMessageBox::Ok);
        box.exec();
    }
    return 1;
}

}  // namespace

int RunTool(int argc, char** argv, const std::string& programName, DialogFactory makeDialog,
            const std::vector<IconResourceOf>& iconResources) {
    // A million-row list is built in a few large blocks; large pages spare most of their faults.
    UseLargePagesForLargeBlocks();
    QApplication app(argc, argv);
    const QString caption = QString::fromStdString(programName);
    QApplication::setApplicationName(caption);
    const QIcon programIcon = ProgramIcon(caption);
    QApplication::setWindowIcon(programIcon);
    // Desktops match the window to its installed entry by this name.
    QGuiApplication::setDesktopFileName(caption.toLower());

    QCommandLineParser parser;
    parser.setApplicationDescription(caption + QStringLiteral(" on a desktop device screen"));
    parser.addHelpOption();
    const QCommandLineOption rootOption(
        QStringLiteral("device-root"), QStringLiteral("The device folder."), QStringLiteral("DIR"));
    const QCommandLineOption profileOption(QStringLiteral("profile"),
                                           QStringLiteral("The device profile file."),
                                           QStringLiteral("FILE"));
    const QCommandLineOption zoomOption(QStringLiteral("zoom"),
                                        QStringLiteral("Enlarge the device screen N times."),
                                        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption screenOption(QStringLiteral("screen"),
                                          QStringLiteral("Screen size instead of the profile's."),
                                          QStringLiteral("WxH"));
    const QCommandLineOption screenshotOption(
        QStringLiteral("screenshot"),
        QStringLiteral("Draw the dialog after its start into a PNG file and exit."),
        QStringLiteral("FILE.png"));
    const QCommandLineOption userDeviceOption(
        QStringLiteral("user-device"),
        QStringLiteral("Where no device folder is named, the user's own (made at its first use)."));
    parser.addOptions(
        {rootOption, profileOption, zoomOption, screenOption, screenshotOption, userDeviceOption});
    parser.process(app);

    const QString screenshotFile = parser.value(screenshotOption);
    const bool unattended = !screenshotFile.isEmpty();

    bool zoomOk = false;
    const double zoom = parser.value(zoomOption).toDouble(&zoomOk);
    // Written so that "nan", which compares false with everything, fails it too.
    if (!zoomOk || !(zoom >= DeviceFrame::kMinimumZoom && zoom <= DeviceFrame::kMaximumZoom)) {
        return Fail(unattended, caption,
                    QStringLiteral("The zoom must be a number from 1 to 6, not %1.")
                        .arg(Quoted(parser.value(zoomOption))));
    }
    ScreenSize screen;
    const bool screenGiven = parser.isSet(screenOption);
    if (screenGiven && !ParseScreen(parser.value(screenOption), &screen)) {
        return Fail(unattended, caption,
                    QStringLiteral("The screen must be given as WIDTHxHEIGHT, each side from %1 "
                                   "to %2 pixels, not %3.")
                        .arg(DeviceProfile::kMinScreen)
                        .arg(DeviceProfile::kMaxScreen)
                        .arg(Quoted(parser.value(screenOption))));
    }

    HostOptions options = HostPlatform::OptionsFromEnvironment(programName);
    if (parser.isSet(rootOption)) {
        options.deviceRoot = AbsolutePath(parser.value(rootOption));
    } else if (parser.isSet(userDeviceOption) &&
               qEnvironmentVariableIsEmpty(HostPlatform::kRootVariable)) {
        // Started from the desktop's menu: the user's own device, not the folder it starts in.
        const std::filesystem::path folder = UserDeviceFolder();
        if (folder.empty()) {
            return Fail(unattended, caption,
                        QStringLiteral("There is no home folder for a device folder; name one "
                                       "with --device-root."));
        }
        const Status prepared =
            PrepareUserDevice(folder, InstalledDemoDevice(HostPlatform::ExecutableFolder()));
        if (!prepared.ok())
            return Fail(unattended, caption, QString::fromStdString(prepared.message()));
        options.deviceRoot = folder;
    }
    if (parser.isSet(profileOption))
        options.profileFile = AbsolutePath(parser.value(profileOption));
    SetEnvironment(HostPlatform::kRootVariable, options.deviceRoot);
    SetEnvironment(HostPlatform::kProfileVariable, options.profileFile);

    QtPrompter prompter;
    prompter.SetUnattended(unattended);
    std::unique_ptr<HostPlatform> host;
    const Status status = HostPlatform::Open(options, prompter, &host);
    if (!status.ok()) {
        return Fail(unattended, caption, QString::fromStdString(status.message()));
    }
    // Before the dialog: a second run on the device must not read or write its lists.
    std::string lockError;
    switch (host->BeginRun(&lockError)) {
        case InstanceLock::Outcome::locked:
            break;
        case InstanceLock::Outcome::alreadyOpen:
            return Fail(unattended, caption,
                        caption + QStringLiteral(" is already open on this device."), Icon::none);
        case InstanceLock::Outcome::failed:
            return Fail(unattended, caption, QString::fromStdString(lockError));
    }
    if (screenGiven)
        host->system().SetScreenSize(screen);

    std::unique_ptr<Dialog> dialog = makeDialog(host->platform());
    // Declared after the dialog, so the frame (and its bindings) go first.
    auto* frame = new DeviceFrame(*dialog, host->system(), zoom);
    frame->SetIconResource(kProgramIconId, programIcon);
    for (const IconResourceOf& resource : iconResources)
        frame->SetIconResource(resource.iconId,
                               ProgramIcon(QString::fromStdString(resource.programName)));
    HostWindow window(frame);
    prompter.SetFrame(frame);

    host->system().SetSoftResetHandler([&] {
        if (!unattended) {
            QMessageBox::information(&window, caption, QString::fromUtf8(kSoftResetNotice));
        }
        frame->Abandon();
    });
    QObject::connect(frame, &DeviceFrame::finished, &app, [&window] {
        window.close();
        QCoreApplication::exit(0);
    });

    frame->Initialize();
    if (frame->runFinished()) {
        return unattended ? Fail(true, caption,
                                 QStringLiteral("The dialog ended at its start; "
                                                "there is nothing to draw."))
                          : 0;
    }

    window.show();
    if (unattended) {
        QCoreApplication::processEvents();
        if (!frame->grab().save(screenshotFile, "PNG")) {
            return Fail(true, caption,
                        QStringLiteral("The screenshot %1 cannot be written.").arg(screenshotFile));
        }
        return 0;
    }
    return app.exec();
}

}  // namespace wordtools
