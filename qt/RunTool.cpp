#include "qt/RunTool.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/HostPlatform.h"
#include "host/LargePages.h"
#include "host/UserDevice.h"
#include "qt/DeviceFrame.h"
#include "qt/HostCommandLine.h"
#include "qt/HostView.h"
#include "qt/HostWindow.h"
#include "qt/ProgramIcons.h"
#include "qt/QtPrompter.h"
#include "qt/RunningProgram.h"

namespace wordtools {

namespace {

// Icon group 128 of every program: its own icon.
constexpr int kProgramIconId = 128;

constexpr const char* kSoftResetNotice =
    "The device restarts now to apply the changes. (Soft reset recorded in softreset.log.)";

void SetEnvironment(const char* name, const std::filesystem::path& value) {
    if (!value.empty())
        ::setenv(name, value.string().c_str(), 1);
}

std::filesystem::path AbsolutePath(const QString& path) {
    std::error_code error;
    std::filesystem::path result = std::filesystem::absolute(path.toStdString(), error);
    return error ? std::filesystem::path(path.toStdString()) : result;
}

// Tells the user on the standard error that the command line is wrong, and gives the exit
// code of a usage error. Needs no display.
int UsageError(const QString& caption, const QString& message) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(message));
    return kUsageErrorExitCode;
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
            const std::vector<IconResourceOf>& iconResources, DeviceAccess access) {
    const QString caption = QString::fromStdString(programName);
    {
        // --help and --version answer before Qt looks for a display.
        QStringList arguments;
        for (int i = 1; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        HostCommandLine line;
        QString error;
        if (!ParseHostCommandLine(arguments, &line, &error)) {
            // A wrong line with nothing on it for Qt is told now, display or not.
            const bool mayHoldQtOptions =
                std::any_of(arguments.begin(), arguments.end(), [](const QString& argument) {
                    return argument.startsWith(QLatin1Char('-')) && argument.size() > 1 &&
                           !IsHostOption(argument);
                });
            if (!mayHoldQtOptions)
                return UsageError(caption, error);
        } else if (line.request != HostCommandLine::Request::run) {
            const QString text = line.request == HostCommandLine::Request::help
                                     ? HostHelpText(caption)
                                     : HostVersionText(caption);
            std::fputs(text.toLocal8Bit().constData(), stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
    }
    // A million-row list is built in a few large blocks; large pages spare most of their faults.
    UseLargePagesForLargeBlocks();
    QApplication app(argc, argv);
    QApplication::setApplicationName(caption);
    const QIcon programIcon = ProgramIcon(caption);
    QApplication::setWindowIcon(programIcon);
    // Desktops match the window to its installed entry by this name.
    QGuiApplication::setDesktopFileName(caption.toLower());

    HostCommandLine line;
    QString error;
    // Qt took its own options (-platform and the like) out of the arguments.
    if (!ParseHostCommandLine(QCoreApplication::arguments().mid(1), &line, &error))
        return UsageError(caption, error);
    const QString screenshotFile = line.screenshot.value_or(QString());
    const bool unattended = line.screenshot.has_value();
    // The view: --zoom wins, then what the program that started this one handed down, then
    // the user's last view of this program (not for a screenshot, which is the same picture
    // wherever it is taken). A screen named with --screen is taken as it is.
    const HostView inherited = InheritedView();
    const HostView remembered = unattended ? HostView{} : RememberedView(caption);
    const double zoom = line.zoom        ? *line.zoom
                        : inherited.zoom ? *inherited.zoom
                                         : remembered.zoom.value_or(1.0);
    const bool screenGiven = line.screenWidth.has_value();
    bool turned =
        !screenGiven && (inherited.turned ? *inherited.turned : remembered.turned.value_or(false));

    HostOptions options = HostPlatform::OptionsFromEnvironment(programName);
    DeviceFolderSource folderSource = DeviceFolderSource::environment;
    if (line.deviceRoot) {
        options.deviceRoot = AbsolutePath(*line.deviceRoot);
        folderSource = DeviceFolderSource::commandLine;
    } else if (qEnvironmentVariableIsEmpty(HostPlatform::kRootVariable)) {
        folderSource = DeviceFolderSource::userDevice;
        // No device named: the user's own, never the folder the program happens to start in.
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
    if (line.profile)
        options.profileFile = AbsolutePath(*line.profile);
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
    const QString socketName = RunningProgramSocketName(programName, host->root().folder());
    HostWindow* shownWindow = nullptr;
    RunningProgram running([&shownWindow] {
        if (shownWindow != nullptr)
            shownWindow->BringForward();
    });
    switch (host->BeginRun(&lockError, access)) {
        case InstanceLock::Outcome::locked:
            // A later start on this device asks this run to come forward.
            if (!unattended)
                running.Listen(socketName);
            break;
        case InstanceLock::Outcome::alreadyOpen:
            // The run that has the device comes forward; the box is for when it cannot.
            if (AskRunningProgramToComeForward(socketName))
                return 0;
            return Fail(unattended, caption,
                        caption + QStringLiteral(" is already open on this device."), Icon::none);
        case InstanceLock::Outcome::failed:
            return Fail(unattended, caption, QString::fromStdString(lockError));
        case InstanceLock::Outcome::unheld:
            // A viewer on a read-only device: nothing to guard, since it writes nothing.
            break;
    }
    if (line.screenWidth && line.screenHeight)
        host->system().SetScreenSize({*line.screenWidth, *line.screenHeight});
    if (turned) {
        const ScreenSize screen = host->system().GetScreenSize();
        host->system().SetScreenSize({screen.height, screen.width});
    }

    std::unique_ptr<Dialog> dialog = makeDialog(host->platform());
    // Declared after the dialog, so the frame (and its bindings) go first.
    auto* frame = new DeviceFrame(*dialog, host->system(), zoom);
    frame->SetIconResource(kProgramIconId, programIcon);
    for (const IconResourceOf& resource : iconResources)
        frame->SetIconResource(resource.iconId,
                               ProgramIcon(QString::fromStdString(resource.programName)));
    HostWindow window(frame, HostRunInfo{caption, QStringLiteral(WORDTOOLS_VERSION),
                                         QString::fromStdString(host->root().folder().string()),
                                         folderSource, turned, !unattended});
    shownWindow = &window;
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
