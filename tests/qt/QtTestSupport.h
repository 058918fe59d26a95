#pragma once
// Shared pieces of the front-end tests: a main() that runs one Qt Test class on the offscreen
// platform, and a way to answer the modal box or pop-up menu a call is about to block on.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>

#include "qt/DeviceFrame.h"

namespace wordtools::testing {

// Calls answer with the active modal widget (or pop-up) of type T as soon as one is shown,
// from inside its event loop. A box of another type, or none within a few seconds, is closed
// so the test fails on its result instead of hanging.
template <class T>
void WhenShown(std::function<void(T*)> answer) {
    auto* timer = new QTimer();
    auto tries = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, answer] {
        QWidget* active = QApplication::activePopupWidget();
        if (active == nullptr)
            active = QApplication::activeModalWidget();
        if (auto* shown = qobject_cast<T*>(active)) {
            timer->stop();
            timer->deleteLater();
            answer(shown);
            return;
        }
        if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            if (active != nullptr)
                active->close();
        }
    });
    timer->start();
}

// Starts the frame's dialog, shows the frame and makes its window the active one, so focus
// moves reach its widgets (the offscreen platform activates no window by itself).
inline bool ShowActive(DeviceFrame& frame) {
    frame.Initialize();
    frame.show();
    frame.activateWindow();
    return QTest::qWaitForWindowActive(&frame);
}

}  // namespace wordtools::testing

// The main() of a front-end test program; QT_QPA_PLATFORM may name another platform.
#define WORDTOOLS_QT_TEST_MAIN(TestClass)                     \
    int main(int argc, char** argv) {                         \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) { \
            qputenv("QT_QPA_PLATFORM", "offscreen");          \
        }                                                     \
        QApplication app(argc, argv);                         \
        TestClass test;                                       \
        return QTest::qExec(&test, argc, argv);               \
    }
