// A Qt generic plugin that drives an installed Lexidock from outside, as a user would, for the
// installed-tree test; loaded with QT_QPA_GENERIC_PLUGINS=launchdriver. In Lexidock it chooses
// every item of the Launch menu, then every tab followed by Launch, one at a time, answering
// each message box; every program started with the plugin in its environment writes where it
// runs from and on which device. Everything goes, line by line, to WORDTOOLS_DRIVER_LOG:
//
//   started Complora from /prefix/lib/pocket-word-tools on /device with 0 arguments and 8 icon
//   sizes (the window icon's)
//   message Padlore cannot be found!
//   done

#include <QtGui/qgenericplugin.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <vector>

namespace {

void Log(const QString& line) {
    QFile log(qEnvironmentVariable("WORDTOOLS_DRIVER_LOG"));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write((line + QLatin1Char('\n')).toUtf8());
}

int LogLineCount() {
    QFile log(qEnvironmentVariable("WORDTOOLS_DRIVER_LOG"));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return log.readAll().count('\n');
}

template <class T>
T* FindWidget(const std::function<bool(T*)>& match) {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* found = qobject_cast<T*>(widget); found != nullptr && match(found))
            return found;
    }
    return nullptr;
}

class LaunchDriver : public QObject {
public:
    LaunchDriver() {
        QMetaObject::invokeMethod(
            this, [this] { Start(); }, Qt::QueuedConnection);
    }

private:
    void Start() {
        if (QCoreApplication::applicationName() != QStringLiteral("Lexidock")) {
            Log(QStringLiteral("started %1 from %2 on %3 with %4 arguments and %5 icon sizes")
                    .arg(QCoreApplication::applicationName(),
                         QCoreApplication::applicationDirPath(),
                         qEnvironmentVariable("WORDTOOLS_DEVICE_ROOT"))
                    .arg(QCoreApplication::arguments().size() - 1)
                    .arg(QApplication::windowIcon().availableSizes().size()));
            QCoreApplication::exit(0);
            return;
        }
        QMenu* launchMenu = FindWidget<QMenu>(
            [](QMenu* menu) { return menu->accessibleName() == QStringLiteral("Launch"); });
        QTabWidget* tabs = FindWidget<QTabWidget>([](QTabWidget*) { return true; });
        // The dialog's Launch button, not the soft key of the same name.
        QPushButton* launch = FindWidget<QPushButton>([](QPushButton* button) {
            return button->text() == QStringLiteral("Launch") &&
                   button->parentWidget()->objectName() != QStringLiteral("softKeyBar");
        });
        if (launchMenu == nullptr || tabs == nullptr || launch == nullptr) {
            Log(QStringLiteral("no Launch menu, tabs or Launch button"));
            QCoreApplication::exit(3);
            return;
        }
        for (QAction* item : launchMenu->actions()) {
            if (!item->isSeparator())
                steps_.push_back([item] { item->trigger(); });
        }
        for (int i = 0; i < tabs->count(); ++i) {
            steps_.push_back([tabs, launch, i] {
                tabs->setCurrentIndex(i);
                launch->click();
            });
        }
        auto* boxes = new QTimer(this);
        connect(boxes, &QTimer::timeout, this, &LaunchDriver::AnswerBox);
        boxes->start(20);
        auto* pace = new QTimer(this);
        connect(pace, &QTimer::timeout, this, &LaunchDriver::NextStep);
        pace->start(20);
    }

    // One step at a time: the next once the last one has written its line (the started
    // program, or its message), or after ten seconds.
    void NextStep() {
        if (waiting_ && LogLineCount() <= linesBefore_ && ++ticks_ < 500)
            return;
        waiting_ = false;
        if (next_ == steps_.size()) {
            Log(QStringLiteral("done"));
            QCoreApplication::exit(0);
            return;
        }
        linesBefore_ = LogLineCount();
        waiting_ = true;
        ticks_ = 0;
        // Queued, so a box the step opens runs its loop outside this timer's call.
        QMetaObject::invokeMethod(this, steps_[next_++], Qt::QueuedConnection);
    }

    void AnswerBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        Log(QStringLiteral("message ") + box->text());
        box->button(QMessageBox::Ok)->click();
    }

    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
    bool waiting_ = false;
    int linesBefore_ = 0;
    int ticks_ = 0;
};

}  // namespace

class LaunchDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "LaunchDriver.json")

public:
    QObject* create(const QString&, const QString&) override { return new LaunchDriver(); }
};

#include "LaunchDriver.moc"
