// Glossly through its real widgets on a temporary device: the sorted rows, a double tap and
// Enter on a row, the two soft keys, turning the screen with a row selected, and a long
// meaning in Qt's own message box.

#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

#include "acronyms/AcronymViewerDialog.h"
#include "core/shell/ShellOperations.h"
#include "host/HostPlatform.h"
#include "qt/DeviceFrame.h"
#include "qt/DrawnTextDelegate.h"
#include "qt/QtPrompter.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestDevice.h"

namespace wordtools {

namespace {

using testing::ShowActive;
using testing::TestDevice;
using testing::WhenShown;
using Dlg = AcronymViewerDialog;

constexpr char kFile[] = "\\Program Files\\Pocket Word Tools\\acronym.xml";

std::string Entry(const std::string& acronym, const std::string& meaning) {
    return "<entry><acronym>" + acronym + "</acronym><definition>" + meaning +
           "</definition></entry>\r\n";
}

// The three acronyms of the example, and rows enough to scroll.
std::string ExampleFile() {
    std::string file = Entry("WYSIWYG", "What you see is what you get") +
                       Entry("AFAIK", "As far as I know") + Entry("BTW", "By the way");
    for (int i = 0; i < 60; ++i)
        file += Entry("X" + std::to_string(100 + i), "Example " + std::to_string(i));
    return file;
}

QPoint RowCenter(QTableView* list, int row) {
    return list->visualRect(list->model()->index(row, 0)).center();
}

// A double tap as the pen makes it: press and release, then the double click and release.
void DoubleTap(QTableView* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCenter(list, row));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowCenter(list, row));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, RowCenter(list, row));
}

// True iff the row lies wholly inside the list's viewport.
bool RowWhollyVisible(QTableView* list, int row) {
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    return !rect.isEmpty() && list->viewport()->rect().contains(rect);
}

}  // namespace

class AcronymViewerEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void glosslyAsANewUserWould() {
        TestDevice device;
        device.WriteBytes(kFile, ExampleFile());
        Dlg dialog(device.platform());
        DeviceFrame frame(dialog, device.host().system());
        QVERIFY(ShowActive(frame));
        auto* list = qobject_cast<QTableView*>(frame.WidgetFor(Dlg::kList));
        QVERIFY(list);
        QCOMPARE(list->model()->rowCount(), 63);
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Acronym"));
        QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Meaning"));
        QCOMPARE(list->horizontalHeader()->sectionSize(0), 95);
        QCOMPARE(list->horizontalHeader()->sectionSize(1), 130);
        const QStringList top = {list->model()->index(0, 0).data().toString(),
                                 list->model()->index(1, 0).data().toString(),
                                 list->model()->index(2, 0).data().toString()};
        QCOMPARE(top, (QStringList{"AFAIK", "BTW", "WYSIWYG"}));
        QCOMPARE(list->geometry(), frame.WidgetRectOf(Rect{0, 0, 240, 268}));

        // Enter before any row is selected does nothing.
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(device.prompter().messages().empty());

        // A double tap on AFAIK, then Enter on a tapped BTW: each meaning, captioned with its
        // acronym.
        DoubleTap(list, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCenter(list, 1));
        QTest::keyClick(list, Qt::Key_Return);
        const std::vector<MessageRequest>& shown = device.prompter().messages();
        QCOMPARE(shown.size(), std::size_t{2});
        QCOMPARE(shown[0].caption, Text(u"AFAIK"));
        QCOMPARE(shown[0].text, Text(u"As far as I know"));
        QCOMPARE(shown[0].style, MessageStyle::okInformation);
        QCOMPARE(shown[1].caption, Text(u"BTW"));
        QCOMPARE(shown[1].text, Text(u"By the way"));

        // Turning the screen keeps the selected row in view, the last and the top one alike;
        // the columns keep their widths.
        struct Turn {
            int row;
            ScreenSize screen;
        };
        for (const Turn& turn : {Turn{62, {320, 240}}, Turn{0, {240, 320}}}) {
            list->scrollTo(list->model()->index(turn.row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCenter(list, turn.row));
            QVERIFY(list->selectionModel()->isRowSelected(turn.row, {}));
            if (turn.row == 0) {
                list->scrollToBottom();
            } else {
                list->scrollToTop();
            }
            QVERIFY(!RowWhollyVisible(list, turn.row));
            frame.TurnScreen();
            QCOMPARE(list->geometry(),
                     frame.WidgetRectOf(Rect{0, 0, turn.screen.width, turn.screen.height - 52}));
            QVERIFY(RowWhollyVisible(list, turn.row));
            QCOMPARE(list->horizontalHeader()->sectionSize(0), 95);
        }

        // The soft keys are plain commands: About shows its box at once, Exit ends the run.
        QCOMPARE(frame.softKeyButton(0)->text(), QStringLiteral("About"));
        QCOMPARE(frame.softKeyButton(1)->text(), QStringLiteral("Exit"));
        QVERIFY(frame.popupMenu(0) == nullptr);
        QTest::mouseClick(frame.softKeyButton(0), Qt::LeftButton);
        QCOMPARE(shown.back().caption, Text(u"Glossly"));
        QCOMPARE(shown.back().text, AboutText(u"0.3.4.2", AboutLineBreak::lf));
        // F1 is the left soft key.
        QTest::keyClick(list, Qt::Key_F1);
        QCOMPARE(shown.size(), std::size_t{4});
        QCOMPARE(shown.back().caption, Text(u"Glossly"));
        QSignalSpy finished(&frame, &DeviceFrame::finished);
        QTest::mouseClick(frame.softKeyButton(1), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), kIdCancel);
        QCOMPARE(shown.size(), std::size_t{4});
    }

    // Typing in the list moves the selection to the first acronym that begins with the letters,
    // letter case ignored, and scrolls to it; Enter then shows its meaning.
    void typingFindsAnAcronym() {
        TestDevice device;
        device.WriteBytes(kFile, ExampleFile());
        Dlg dialog(device.platform());
        DeviceFrame frame(dialog, device.host().system());
        QVERIFY(ShowActive(frame));
        auto* list = qobject_cast<QTableView*>(frame.WidgetFor(Dlg::kList));
        QVERIFY(list);
        list->setFocus();
        QTest::keyClicks(list, "x15");
        const int x150 = 3 + 50;
        QCOMPARE(list->model()->index(x150, 0).data().toString(), QStringLiteral("X150"));
        QVERIFY(list->selectionModel()->isRowSelected(x150, {}));
        QVERIFY(RowWhollyVisible(list, x150));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(device.prompter().messages().size(), std::size_t{1});
        QCOMPARE(device.prompter().messages()[0].caption, Text(u"X150"));
        QCOMPARE(device.prompter().messages()[0].text, Text(u"Example 50"));
    }

    void withoutTheFileTheListStartsEmpty() {
        TestDevice device;
        Dlg dialog(device.platform());
        DeviceFrame frame(dialog, device.host().system());
        QVERIFY(ShowActive(frame));
        auto* list = qobject_cast<QTableView*>(frame.WidgetFor(Dlg::kList));
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->model()->rowCount(), 0);
        QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Meaning"));
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(device.prompter().messages().empty());
        QVERIFY(!frame.runFinished());
    }

    // Qt's own box: a meaning far taller than the screen is shown, as far as a list cell shows
    // it, in a scrolling area that fits on it, with a note of what is not shown. A meaning of
    // megabytes opens at once (laid out whole, it took minutes).
    void aLongMeaningIsShownWholeInItsBox_data() {
        QTest::addColumn<int>("words");
        QTest::newRow("a few hundred words") << 400;
        QTest::newRow("ten megabytes") << 1100000;
    }
    void aLongMeaningIsShownWholeInItsBox() {
        QFETCH(int, words);
        TestDevice device;
        QString meaning;
        for (int i = 0; i < words; ++i)
            meaning += QStringLiteral("word%1 ").arg(i);
        const QString expected =
            meaning.size() <= kMaxDrawnUnits
                ? meaning
                : DrawnText(meaning) +
                      QStringLiteral("\u2026\n\n(%1 more characters are not shown.)")
                          .arg(QLocale().toString(meaning.size() - kMaxDrawnUnits));
        device.WriteBytes(kFile, Entry("LONG", meaning.toStdString()));
        QtPrompter prompter;
        HostOptions options;
        options.deviceRoot = device.root();
        options.moduleFileName = TestDevice::kModuleFileName;
        options.programFolder = device.programs();
        std::unique_ptr<HostPlatform> host;
        QVERIFY(HostPlatform::Open(options, prompter, &host).ok());
        Dlg dialog(host->platform());
        DeviceFrame frame(dialog, host->system());
        prompter.SetFrame(&frame);
        QVERIFY(ShowActive(frame));
        auto* list = qobject_cast<QTableView*>(frame.WidgetFor(Dlg::kList));
        QVERIFY(list);

        // Read while the box shows, then close it, so a failed check cannot leave it open.
        struct Seen {
            bool shown = false;
            QString title, text;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            bool scrolls = false, fits = false;
        } seen;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            seen.shown = true;
            seen.title = box->windowTitle();
            seen.icon = box->icon();
            auto* area = box->findChild<QScrollArea*>(QStringLiteral("messageTextArea"));
            auto* text = box->findChild<QLabel*>(QStringLiteral("messageText"));
            if (area && text && area->isVisible()) {
                seen.text = text->text();
                seen.scrolls = area->verticalScrollBar()->maximum() > 0;
            }
            seen.fits = box->height() <= box->screen()->availableGeometry().height();
            box->accept();
        });
        DoubleTap(list, 0);
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("LONG"));
        QCOMPARE(seen.icon, QMessageBox::Information);
        QCOMPARE(seen.text, expected);
        QVERIFY(seen.scrolls);
        QVERIFY(seen.fits);
    }
};

}  // namespace wordtools

WORDTOOLS_QT_TEST_MAIN(wordtools::AcronymViewerEndToEndTest)
#include "AcronymViewerEndToEndTest.moc"
