// Lexidock through its real widgets on a temporary device, with stand-ins of the six tools in
// its program folder: the tabs, the tool shown on each, and the processes that Launch and the
// Launch menu start.

#include <stdlib.h>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "core/shell/ShellOperations.h"
#include "launcher/LauncherDialog.h"
#include "qt/DeviceFrame.h"
#include "qt/ProgramIcons.h"
#include "tests/launcher/StandInTools.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestDevice.h"

namespace wordtools {

namespace {

using Dlg = LauncherDialog;
using testing::LogLines;
using testing::PlaceStandIn;
using testing::ShowActive;
using testing::TestDevice;
using testing::WaitForLines;

// Brings both sides of a comparison to one pixel format. QImage counts images of different formats
// as unequal even when they look alike, so without this an icon taken from a label could fail
// against the same icon rendered afresh.
QImage ImageOf(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The launcher on a device with the six stand-ins, its frame shown with the tools' icons.
struct Rig {
    Rig() : dialog(device.platform()), frame(dialog, device.host().system()) {
        programFolder = device.programs();
        log = device.outside() / "started.log";
        for (const ToolEntry& tool : BuildToolCatalogue()) {
            PlaceStandIn(programFolder, ToUtf8(tool.name), log);
            frame.SetIconResource(tool.iconId, ProgramIcon(QString::fromStdU16String(tool.name)));
        }
        // As the program's start does, for the programs it starts.
        ::setenv("WORDTOOLS_DEVICE_ROOT", device.root().c_str(), 1);
        // The result is kept rather than verified here, because a failed QVERIFY would only leave
        // the constructor and the test would carry on. The tests that build a Rig check this flag
        // first.
        active = ShowActive(frame);
    }
    // The variable belongs to the whole process, so it would otherwise outlive the device folder
    // it names and be inherited by programs that later tests start.
    ~Rig() { ::unsetenv("WORDTOOLS_DEVICE_ROOT"); }

    QTabWidget* tabs() const { return qobject_cast<QTabWidget*>(frame.WidgetFor(Dlg::kTabs)); }
    QLabel* label(int id) const { return qobject_cast<QLabel*>(frame.WidgetFor(id)); }
    QPushButton* button(int id) const { return qobject_cast<QPushButton*>(frame.WidgetFor(id)); }
    // Matches the whole item text in the frame's first pop-up menu and returns the first hit, or
    // null when no item has that text.
    QAction* launchItem(const QString& text) const {
        for (QAction* action : frame.popupMenu(0)->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }
    std::string Started(const std::string& name) const {
        return name + " 0 " + device.root().string();
    }

    // Declared before dialog and frame because the dialog is built from its platform and the frame
    // from the dialog. Members are destroyed in reverse order, so the frame goes first and the
    // device last; moving these lines would break both.
    TestDevice device;
    Dlg dialog;
    DeviceFrame frame;
    std::filesystem::path programFolder;
    std::filesystem::path log;
    bool active = false;
};

}  // namespace

class LauncherEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    // The expected list grows by one line for each start, and the log is compared with it as it
    // grows. It ends with seven lines: Rectina from the button, then the six tools in menu order.
    void eachTabShowsItsToolAndLaunchStartsItWhileTheMenuStartsAnyTool() {
        Rig rig;
        QVERIFY(rig.active);
        QTabWidget* tabs = rig.tabs();
        QLabel* description = rig.label(Dlg::kDescription);
        QLabel* icon = rig.label(Dlg::kIcon);
        QVERIFY(tabs && description && icon);
        QStringList names;
        for (int i = 0; i < tabs->count(); ++i)
            names << tabs->tabText(i);
        QCOMPARE(names,
                 QStringList({"Complora", "Padlore", "Rectina", "Orthex", "Keyweave", "Glossly"}));
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(description->text().startsWith(
            QStringLiteral("Complora is a program that allows you to modify the built-in word")));
        // The label need not be square, so the reference icon is rendered at its shorter side. The
        // same side serves again after the tab change.
        const int side = std::min(icon->width(), icon->height());
        QCOMPARE(ImageOf(icon->pixmap()), ImageOf(ProgramIcon("Complora").pixmap(side)));
        // The sentence and the icon lie over the tab control's page.
        const QObjectList stack = rig.frame.dialogArea()->children();
        // Qt keeps sibling widgets in their parent's child list from bottom to top. A lower index
        // therefore means that the tab control is painted first and its page cannot cover the
        // sentence or the icon.
        QVERIFY(stack.indexOf(tabs) < stack.indexOf(description));
        QVERIFY(stack.indexOf(tabs) < stack.indexOf(icon));

        // Tap the third tab: Rectina's sentence and icon; Launch starts Rectina.
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        QCOMPARE(description->text(),
                 QStringLiteral("Rectina is a program that allows you to modify the "
                                "auto-correction dictionary that is used in most text-based "
                                "programs."));
        QCOMPARE(ImageOf(icon->pixmap()), ImageOf(ProgramIcon("Rectina").pixmap(side)));
        QTest::mouseClick(rig.button(Dlg::kLaunch), Qt::LeftButton);
        std::vector<std::string> expected = {rig.Started("Rectina")};
        // The tool runs as a separate process and writes its line in its own time, so the log is
        // waited for instead of being read straight after the click.
        QCOMPARE(WaitForLines(rig.log, 1), expected);

        // Every Launch menu item starts the tool it names, whatever tab is selected.
        for (const char* name :
             {"Complora", "Padlore", "Rectina", "Orthex", "Keyweave", "Glossly"}) {
            QAction* item = rig.launchItem(QString::fromLatin1(name));
            QVERIFY2(item != nullptr, name);
            item->trigger();
            expected.push_back(rig.Started(name));
            // Waiting for each line before the next start keeps the log in start order. Two tools
            // running at once could write in either order, and the exact comparison after the loop
            // would then fail now and then.
            QCOMPARE(WaitForLines(rig.log, expected.size()).size(), expected.size());
        }
        QCOMPARE(LogLines(rig.log), expected);
        // Starting tools from the menu must not move the selection: the third tab is still current
        // although the last tool started was the sixth.
        QCOMPARE(tabs->currentIndex(), 2);
        QVERIFY(rig.device.prompter().messages().empty());
        QVERIFY(!rig.frame.runFinished());
    }

    void aMissingToolAndOneThatCannotStartAreReported() {
        Rig rig;
        QVERIFY(rig.active);
        std::filesystem::remove(rig.programFolder / "Padlore");
        // Called without options, permissions replaces the whole mode, so the file still exists
        // but has no execute bit. That sets it apart from Padlore, which is gone, and leads to the
        // other message.
        std::filesystem::permissions(rig.programFolder / "Keyweave",
                                     std::filesystem::perms::owner_read);
        rig.launchItem(QStringLiteral("Padlore"))->trigger();
        QTabBar* bar = rig.tabs()->tabBar();
        // Index 4 is Keyweave's tab. One failure comes through the menu and the other through the
        // Launch button, so both ways of starting a tool are seen to report.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(4).center());
        QTest::mouseClick(rig.button(Dlg::kLaunch), Qt::LeftButton);
        QCOMPARE(rig.device.prompter().MessageTexts(),
                 (std::vector<Text>{u"Padlore cannot be found!", u"Keyweave cannot be started!"}));
        QVERIFY(LogLines(rig.log).empty());
        QVERIFY(!rig.frame.runFinished());
    }

    void theButtonsFollowTheScreenWhenItTurns() {
        Rig rig;
        QVERIFY(rig.active);
        QCOMPARE(rig.button(Dlg::kExit)->geometry(), QRect(159, 148, 75, 23));
        rig.frame.turnAction()->trigger();
        // Once turned, the three buttons share the wider screen with gaps of 2: 5 + 102 + 2 = 109
        // and 109 + 102 + 2 = 213. The last ends at 315, so the row spans 310, the width expected
        // of the tab control.
        QCOMPARE(rig.button(Dlg::kLaunch)->geometry(), QRect(5, 148, 102, 23));
        QCOMPARE(rig.button(Dlg::kAbout)->geometry(), QRect(109, 148, 102, 23));
        QCOMPARE(rig.button(Dlg::kExit)->geometry(), QRect(213, 148, 102, 23));
        QCOMPARE(rig.tabs()->width(), 310);
    }

    void everyProgramHasItsIconAtTheDesktopSizes() {
        for (const char* name :
             {"Complora", "Rectina", "Keyweave", "Padlore", "Orthex", "Glossly", "Lexidock"}) {
            const QList<QSize> sizes = ProgramIcon(QString::fromLatin1(name)).availableSizes();
            for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
                QVERIFY2(sizes.contains(QSize(side, side)), name);
        }
        // An unknown name must give a null icon. A fallback picture would let the size checks
        // above pass even for a program whose own icon is missing.
        QVERIFY(ProgramIcon(QStringLiteral("Nonesuch")).isNull());
    }
};

}  // namespace wordtools

WORDTOOLS_QT_TEST_MAIN(wordtools::LauncherEndToEndTest)
#include "LauncherEndToEndTest.moc"
