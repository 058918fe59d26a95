/*
 * Drives the completion editor through one long session on a scratch copy of the demo device and
 * prints what it sees with qDebug. Only opening the platform and activating the window are
 * verified; the rest is for a reader to judge. The steps share one dialog and run in a fixed
 * order, each starting from the rows, field text and focus that the last one left. Each answer to
 * a box or menu is set up before the click that opens it, because that click does not return until
 * the box closes.
 */
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>
#include <filesystem>

#include "completion/CompletionEditorDialog.h"
#include "core/controls/ListView.h"
#include "host/HostPlatform.h"
#include "qt/DeviceFrame.h"
#include "qt/QtPrompter.h"
#include "tests/qt/QtTestSupport.h"

namespace wordtools {
class ScratchComplora : public QObject {
    Q_OBJECT
private slots:
    void run() {
        namespace fs = std::filesystem;
        fs::path root = fs::temp_directory_path() / "scratch-complora";
        // Clears what an earlier run left. The copy below has no overwrite option and would throw
        // on a file that already exists.
        fs::remove_all(root);
        fs::copy("/work/main/demo/device", root, fs::copy_options::recursive);
        QtPrompter prompter;
        std::unique_ptr<HostPlatform> host;
        HostOptions options;
        options.deviceRoot = root;
        QVERIFY(HostPlatform::Open(options, prompter, &host).ok());
        CompletionEditorDialog dialog(host->platform());
        DeviceFrame frame(dialog, host->system());
        // The host needs the prompter when it opens and the frame needs the host, so the prompter
        // exists first and learns of its frame only here.
        prompter.SetFrame(&frame);
        int resets = 0;
        // A soft reset is counted and abandons the frame, so the session can carry on to its last
        // printout.
        host->system().SetSoftResetHandler([&] { ++resets; frame.Abandon(); });
        frame.Initialize();
        frame.show();
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        auto* view = qobject_cast<QTreeView*>(frame.WidgetFor(1012));
        const int rows = view->model()->rowCount();
        qDebug() << "rows" << rows << "focus" << dialog.focusedControlId() << view->hasFocus();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(1, 0)).center());
        auto* field = qobject_cast<QLineEdit*>(frame.WidgetFor(1006));
        auto* weight = qobject_cast<QLabel*>(frame.WidgetFor(1011));
        // Prints the weight label beside column 1 of the tapped row, so the two can be compared.
        qDebug() << "field" << field->text() << "weight" << weight->text()
                 << view->model()->index(1, 1).data();
        field->clear();
        QTest::keyClicks(field, "zzzz");
        QTest::mouseClick(qobject_cast<QPushButton*>(frame.WidgetFor(1002)), Qt::LeftButton);
        qDebug() << "after add rows" << view->model()->rowCount() << "field" << field->text()
                 << "sel" << dialog.ControlAs<ListView>(1012).SelectedItem() << "focus" << dialog.focusedControlId();
        // refused entry
        QTest::keyClicks(field, "ab");
        QString shown;
        testing::WhenShown<QMessageBox>([&](QMessageBox* b) { shown = b->text(); b->accept(); });
        QTest::mouseClick(qobject_cast<QPushButton*>(frame.WidgetFor(1002)), Qt::LeftButton);
        qDebug() << "refusal" << shown << "focus" << dialog.focusedControlId() << field->hasFocus();
        // context menu
        QString menuText;
        testing::WhenShown<QMenu>([&](QMenu* m) { menuText = m->actions()[0]->text(); QTest::keyClick(m, Qt::Key_Escape); });
        QTest::mouseClick(view->viewport(), Qt::RightButton, {},
                          view->visualRect(view->model()->index(3, 0)).center());
        qDebug() << "menu" << menuText;
        // Clear
        testing::WhenShown<QMessageBox>([&](QMessageBox* b) { shown = b->text(); b->button(QMessageBox::Yes)->click(); });
        frame.popupMenu(0)->actions()[0]->trigger();
        qDebug() << "clear" << shown << view->model()->rowCount();
        // 1M rows
        std::vector<ListView::Cells> many;
        many.reserve(1000000);
        // The numbers fall as i rises: the first row is w999999 and the last is w0.
        for (int i = 0; i < 1000000; ++i) many.push_back({u"w" + DecimalText(999999 - i), u"3"});
        QElapsedTimer t; t.start();
        dialog.ControlAs<ListView>(1012).ReplaceAllItems(std::move(many));
        qDebug() << "fill ms" << t.elapsed();
        t.restart();
        view->scrollToBottom();
        QCoreApplication::processEvents();
        // Paints at once rather than queuing a paint event, so the time printed next includes the
        // drawing.
        view->viewport()->repaint();
        qDebug() << "scroll+paint ms" << t.elapsed() << view->model()->rowCount();
        // Close: save question, yes; soft reset question, yes
        QStringList asked;
        // Each WhenShown answers one box, so the function sets itself up again for the second
        // question. After the first answer asked holds 1 entry and it does so; after the second it
        // holds 2 and stops. It is a named std::function because it has to refer to itself.
        std::function<void(QMessageBox*)> yes = [&](QMessageBox* b) {
            asked << b->text(); b->button(QMessageBox::Yes)->click();
            if (asked.size() < 2) testing::WhenShown<QMessageBox>(yes);
        };
        testing::WhenShown<QMessageBox>(yes);
        // Connected before the click, since a signal sent during the click would otherwise be
        // missed.
        QSignalSpy finished(&frame, &DeviceFrame::finished);
        QTest::mouseClick(frame.captionOkButton(), Qt::LeftButton);
        qDebug() << "asked" << asked << "finished" << finished.count() << "resets" << resets
                 << fs::file_size(root / "Windows" / "dyncompdict.dat");
    }
};
}  // namespace wordtools
WORDTOOLS_QT_TEST_MAIN(wordtools::ScratchComplora)
#include "ScratchComplora.moc"
