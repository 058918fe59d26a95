// What the desktop host adds around the device screen, as a desktop user meets it on the demo
// device: typing that stays where it goes, a close question that cannot be escaped, the host's
// shortcuts and zoom.

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <filesystem>
#include <fstream>
#include <map>

#include "acronyms/AcronymViewerDialog.h"
#include "autocorrect/AutoCorrectEditorDialog.h"
#include "completion/CompletionEditorDialog.h"
#include "phonepad/PhonePadEditorDialog.h"
#include "qt/DeviceFrame.h"
#include "qt/HostView.h"
#include "qt/HostWindow.h"
#include "qt/QtPrompter.h"
#include "spellcheck/SpellCheckEditorDialog.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestDevice.h"
#include "touchpal/TouchPalEditorDialog.h"

namespace wordtools {

namespace {

using testing::TestDevice;

void CopyDemoDevice(const TestDevice& device) {
    std::filesystem::copy(std::filesystem::path(WORDTOOLS_SOURCE_DIR) / "demo" / "device",
                          device.root(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

// The dialog of the editor named program.
std::unique_ptr<Dialog> MakeEditor(const QString& program, Platform& platform) {
    if (program == "Complora")
        return std::make_unique<CompletionEditorDialog>(platform);
    if (program == "Rectina")
        return std::make_unique<AutoCorrectEditorDialog>(platform);
    if (program == "Keyweave")
        return std::make_unique<TouchPalEditorDialog>(platform);
    if (program == "Padlore")
        return std::make_unique<PhonePadEditorDialog>(platform);
    if (program == "Glossly")
        return std::make_unique<AcronymViewerDialog>(platform);
    return std::make_unique<SpellCheckEditorDialog>(platform);
}

// The controls and commands of an editor a test drives.
struct EditorIds {
    int list;
    int add;
    int firstField;
    int secondField;  // 0: none
};

EditorIds IdsOf(const QString& program) {
    if (program == "Complora") {
        using D = CompletionEditorDialog;
        return {D::kList, D::kAdd, D::kWordField, 0};
    }
    if (program == "Rectina") {
        using D = AutoCorrectEditorDialog;
        return {D::kList, D::kAdd, D::kOriginalField, D::kCorrectField};
    }
    using D = WordListDialog;
    return {D::kList, D::kAdd, D::kWordField, 0};
}

int FirstFieldOf(const QString& program) {
    return IdsOf(program).firstField;
}

// A program's run on a copy of the demo device with Qt's real boxes, as RunTool makes it.
struct RealRun {
    explicit RealRun(const QString& program) {
        CopyDemoDevice(device);
        HostOptions options;
        options.deviceRoot = device.root();
        options.moduleFileName = TestDevice::kModuleFileName;
        if (!HostPlatform::Open(options, prompter, &host).ok())
            return;
        dialog = MakeEditor(program, host->platform());
        frame = std::make_unique<DeviceFrame>(*dialog, host->system());
        prompter.SetFrame(frame.get());
    }
    int Rows(int listId) const {
        auto* view = qobject_cast<QAbstractItemView*>(frame->WidgetFor(listId));
        return view != nullptr ? view->model()->rowCount() : -1;
    }
    // Adds an entry through the fields and the Add button.
    void AddEntry(const EditorIds& ids) {
        qobject_cast<QLineEdit*>(frame->WidgetFor(ids.firstField))->setText("pocketable");
        if (ids.secondField != 0)
            qobject_cast<QLineEdit*>(frame->WidgetFor(ids.secondField))->setText("pocket");
        QTest::mouseClick(qobject_cast<QPushButton*>(frame->WidgetFor(ids.add)), Qt::LeftButton);
    }

    TestDevice device;
    QtPrompter prompter;
    std::unique_ptr<HostPlatform> host;
    std::unique_ptr<Dialog> dialog;
    std::unique_ptr<DeviceFrame> frame;
};

// Answers every message box shown while it lives: the given answers in turn, then No; and
// records the boxes' texts.
class BoxAnswers {
public:
    explicit BoxAnswers(QList<QMessageBox::StandardButton> answers) : answers_(answers) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            texts.append(box->text());
            const QMessageBox::StandardButton answer =
                answers_.isEmpty() ? QMessageBox::No : answers_.takeFirst();
            box->button(answer)->click();
        });
        timer_.start();
    }

    QStringList texts;

private:
    QList<QMessageBox::StandardButton> answers_;
    QTimer timer_;
};

void PressAtFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // A window that a closing box hands back becomes active a moment later.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr &&
                QApplication::focusWidget() != nullptr);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> FilesOf(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().lexically_relative(root).string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

void AddEditorRows() {
    QTest::addColumn<QString>("program");
    for (const char* program : {"Complora", "Rectina", "Keyweave", "Padlore", "Orthex"})
        QTest::newRow(program) << QString::fromLatin1(program);
}

// Types text as a keyboard does: each key to the widget that has the keyboard focus then.
void TypeAtFocus(const QString& text) {
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus != nullptr, "no widget has the keyboard focus");
        QTest::keyClick(focus, c.toLatin1());
    }
}

}  // namespace

class DesktopHabitsTest : public QObject {
    Q_OBJECT

private slots:
    void aWordTypedRightAfterTheStartStaysWholeInTheField_data() { AddEditorRows(); }
    void aWordTypedRightAfterTheStartStaysWholeInTheField() {
        QFETCH(QString, program);
        // Words whose first letters begin rows of the demo lists, and whose later letters do
        // too: a key that reached the list would select a row.
        const QString word =
            program == "Rectina" ? QStringLiteral("teh") : QStringLiteral("beaches");
        const int field = FirstFieldOf(program);
        TestDevice device;
        CopyDemoDevice(device);
        std::unique_ptr<Dialog> dialog = MakeEditor(program, device.platform());
        DeviceFrame frame(*dialog, device.host().system());
        // As on a desktop: the window shows while another is active, and the click into the
        // field is what brings it forward (the field takes the focus before the window is
        // active, and gets it when the window becomes so).
        QWidget other;
        frame.Initialize();
        frame.show();
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        auto* edit = qobject_cast<QLineEdit*>(frame.WidgetFor(field));
        QVERIFY(edit != nullptr);
        QTest::mouseClick(edit, Qt::LeftButton);
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QCOMPARE(QApplication::focusWidget(), edit);
        TypeAtFocus(word);
        QCOMPARE(edit->text(), word);
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    // Esc and the box's own close button do not answer the Save question of the close flow:
    // the program stays open with its rows and its unsaved changes, and nothing is written.
    // Only Yes and No answer it.
    void escapingTheCloseQuestionNeitherSavesNorDiscards_data() { AddEditorRows(); }
    void escapingTheCloseQuestionNeitherSavesNorDiscards() {
        QFETCH(QString, program);
        RealRun run(program);
        QVERIFY(run.frame != nullptr);
        QVERIFY(testing::ShowActive(*run.frame));
        const EditorIds ids = IdsOf(program);
        const int rowsAtStart = run.Rows(ids.list);
        run.AddEntry(ids);
        QCOMPARE(run.Rows(ids.list), rowsAtStart + 1);
        const auto filesBefore = FilesOf(run.device.root());

        QStringList seen;
        int asked = 0;
        std::function<void(QMessageBox*)> answer = [&](QMessageBox* box) {
            ++asked;
            QTest::keyClick(box, Qt::Key_Escape);
            QTest::qWait(20);
            box->close();
            QTest::qWait(20);
            seen << (box->isVisible() ? "shown" : "gone")
                 << (run.frame->runFinished() ? "ended" : "open")
                 << QString::number(run.Rows(ids.list) - rowsAtStart)
                 << (FilesOf(run.device.root()) == filesBefore ? "unchanged" : "written");
            // The user then picks No on the box: that ends the run without saving.
            if (box->isVisible())
                box->button(QMessageBox::No)->click();
        };
        testing::WhenShown<QMessageBox>(answer);
        QSignalSpy finished(run.frame.get(), &DeviceFrame::finished);
        run.frame->RequestClose();
        QCOMPARE(asked, 1);
        QCOMPARE(seen, QStringList({"shown", "open", "1", "unchanged"}));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(FilesOf(run.device.root()), filesBefore);
    }

    // Ctrl+S runs the program's Save, its question included; Ctrl+Q (and Ctrl+W) its ok, which
    // closes at once with nothing unsaved and asks with changes; the Delete key in the list
    // runs Delete, with its question.
    void theCommonKeysRunTheProgramsOwnCommands_data() { AddEditorRows(); }
    void theCommonKeysRunTheProgramsOwnCommands() {
        QFETCH(QString, program);
        RealRun run(program);
        QVERIFY(run.frame != nullptr);
        QVERIFY(testing::ShowActive(*run.frame));
        const EditorIds ids = IdsOf(program);
        const int rowsAtStart = run.Rows(ids.list);
        run.AddEntry(ids);
        const auto filesBefore = FilesOf(run.device.root());

        // Ctrl+S: No to the Save question writes nothing; Yes saves (No to a soft reset).
        QString saveQuestion;
        {
            BoxAnswers answers({QMessageBox::No});
            PressAtFocus(Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(answers.texts.size(), 1);
            saveQuestion = answers.texts.first();
        }
        QCOMPARE(FilesOf(run.device.root()), filesBefore);
        {
            BoxAnswers answers({QMessageBox::Yes});
            PressAtFocus(Qt::Key_S, Qt::ControlModifier);
            QVERIFY(!answers.texts.isEmpty());
            QCOMPARE(answers.texts.first(), saveQuestion);
        }
        QVERIFY(FilesOf(run.device.root()) != filesBefore);
        QVERIFY(!run.frame->runFinished());

        // The Delete key in the list: the row's Delete, with its question.
        auto* list = qobject_cast<QAbstractItemView*>(run.frame->WidgetFor(ids.list));
        const QModelIndex first = list->model()->index(0, 0);
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
        list->scrollTo(first);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
        QCOMPARE(QApplication::focusWidget(), list);
        {
            BoxAnswers answers({QMessageBox::Yes});
            PressAtFocus(Qt::Key_Delete);
            QCOMPARE(answers.texts.size(), 1);
            QVERIFY2(answers.texts.first().startsWith("Are you sure you want to delete"),
                     qPrintable(answers.texts.first()));
        }
        QCOMPARE(run.Rows(ids.list), rowsAtStart);
        // In a field the key edits the text.
        auto* field = qobject_cast<QLineEdit*>(run.frame->WidgetFor(ids.firstField));
        field->setText("ab");
        QTest::mouseClick(field, Qt::LeftButton);
        field->setCursorPosition(0);
        PressAtFocus(Qt::Key_Delete);
        QCOMPARE(field->text(), QStringLiteral("b"));
        QCOMPARE(run.Rows(ids.list), rowsAtStart);

        // Ctrl+W with the deletion unsaved: the close question; No closes without saving.
        QSignalSpy finished(run.frame.get(), &DeviceFrame::finished);
        BoxAnswers answers({QMessageBox::No});
        PressAtFocus(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(answers.texts, QStringList{saveQuestion});
        QCOMPARE(finished.count(), 1);
    }

    // Ctrl+Q with nothing unsaved ends the run at once, as ok does; Glossly and Lexidock, which
    // have no Save, show no Save in the host's actions.
    void ctrlQClosesAndOnlyEditorsOfferSave() {
        RealRun run(QStringLiteral("Padlore"));
        QVERIFY(testing::ShowActive(*run.frame));
        QVERIFY(run.frame->saveAction()->isVisible());
        QVERIFY(run.frame->deleteAction()->isVisible());
        QCOMPARE(
            qobject_cast<QPushButton*>(run.frame->WidgetFor(WordListDialog::kDelete))->toolTip(),
            QStringLiteral("Delete (Del in the list)"));
        QSignalSpy finished(run.frame.get(), &DeviceFrame::finished);
        PressAtFocus(Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(finished.count(), 1);

        RealRun viewer(QStringLiteral("Glossly"));
        QVERIFY(testing::ShowActive(*viewer.frame));
        QVERIFY(!viewer.frame->saveAction()->isVisible());
        QVERIFY(!viewer.frame->deleteAction()->isVisible());
    }

    // Zooming the device zooms what the host shows beside it (a message box, the host menu);
    // the view is handed down to the programs started from here and remembered for the next
    // run, turn included.
    void zoomReachesTheBoxesAndIsHandedDownAndRemembered() {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        RealRun run(QStringLiteral("Complora"));
        DeviceFrame* frame = run.frame.release();  // the window owns it
        HostWindow window(frame, HostRunInfo{"Complora", "1.0.0", "/device",
                                             DeviceFolderSource::commandLine, false, true});
        frame->Initialize();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const qreal base = QApplication::font().pointSizeF();
        QVERIFY(base > 0);

        frame->zoomInAction()->trigger();
        QCOMPARE(frame->zoom(), 2.0);
        QTRY_COMPARE(window.menuBar()->font().pointSizeF(), 2 * base);
        qreal boxFont = 0;
        testing::WhenShown<QMessageBox>([&](QMessageBox* box) {
            boxFont = box->font().pointSizeF();
            box->button(QMessageBox::Ok)->click();
        });
        // Add with an empty Word field: the program's refusal, in a box.
        QTest::mouseClick(
            qobject_cast<QPushButton*>(frame->WidgetFor(CompletionEditorDialog::kAdd)),
            Qt::LeftButton);
        QCOMPARE(boxFont, 2 * base);
        QCOMPARE(qgetenv(kZoomVariable), QByteArray("2"));
        QCOMPARE(qgetenv(kTurnedVariable), QByteArray("0"));

        frame->turnAction()->trigger();
        QCOMPARE(qgetenv(kTurnedVariable), QByteArray("1"));
        const HostView remembered = RememberedView("Complora");
        QCOMPARE(remembered.zoom.value_or(0), 2.0);
        QCOMPARE(remembered.turned.value_or(false), true);
        QVERIFY(QFile::exists(config.path() + "/pocket-word-tools/Complora.conf"));
        QVERIFY(!RememberedView("Rectina").zoom.has_value());

        frame->zoomOutAction()->trigger();
        QTRY_COMPARE(window.menuBar()->font().pointSizeF(), base);
        QCOMPARE(RememberedView("Complora").zoom.value_or(0), 1.0);
        // The run ends (nothing unsaved) before the window goes.
        frame->RequestClose();
    }

    // A cell that its column cuts short shows its full text in a tooltip and gives it as its
    // accessible description, as plain text whatever it holds; a cell shown whole has neither.
    void aCutCellShowsItsFullTextInATooltip() {
        RealRun run(QStringLiteral("Rectina"));
        QVERIFY(testing::ShowActive(*run.frame));
        const EditorIds ids = IdsOf("Rectina");
        const QString correct = QStringLiteral(
            "<b>not bold</b>, a correction far too long for its column to show it whole");
        qobject_cast<QLineEdit*>(run.frame->WidgetFor(ids.firstField))->setText("zzlong");
        qobject_cast<QLineEdit*>(run.frame->WidgetFor(ids.secondField))->setText(correct);
        QTest::mouseClick(qobject_cast<QPushButton*>(run.frame->WidgetFor(ids.add)),
                          Qt::LeftButton);
        auto* list = qobject_cast<QAbstractItemView*>(run.frame->WidgetFor(ids.list));
        const QAbstractItemModel* model = list->model();
        int row = -1;
        for (int r = 0; r < model->rowCount() && row < 0; ++r) {
            if (model->index(r, 0).data().toString() == "zzlong")
                row = r;
        }
        QVERIFY(row >= 0);
        const QModelIndex original = model->index(row, 0);
        const QModelIndex cut = model->index(row, 1);
        QCOMPARE(cut.data().toString(), correct);
        QCOMPARE(cut.data(Qt::AccessibleDescriptionRole).toString(), correct);
        const QString tip = cut.data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains("&lt;b&gt;not bold&lt;/b&gt;") && !tip.contains("<b>"),
                 qPrintable(tip));
        QVERIFY(original.data(Qt::ToolTipRole).isNull());
        QVERIFY(original.data(Qt::AccessibleDescriptionRole).isNull());

        // Through the accessibility interface and a real tooltip.
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
        QVERIFY(table != nullptr && table->tableInterface() != nullptr);
        QAccessibleInterface* cell = table->tableInterface()->cellAt(row, 1);
        QVERIFY(cell != nullptr);
        QCOMPARE(cell->text(QAccessible::Description), correct);
        list->scrollTo(cut);
        const QPoint at = list->visualRect(cut).center();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY(QToolTip::text().contains("a correction far too long"));
        QToolTip::hideText();
    }

    // The host menu's About says which device folder the program is on, and where that came
    // from.
    void aboutInTheHostMenuNamesTheDeviceFolder() {
        TestDevice device;
        PhonePadEditorDialog dialog(device.platform());
        auto* frame = new DeviceFrame(dialog, device.host().system());
        const QString folder = QString::fromStdString(device.root().string());
        HostWindow window(frame,
                          HostRunInfo{"Padlore", "1.0.0", folder, DeviceFolderSource::userDevice});
        frame->Initialize();
        window.show();
        QString shown;
        testing::WhenShown<QMessageBox>([&](QMessageBox* box) {
            shown = box->text();
            box->accept();
        });
        window.aboutAction()->trigger();
        QCOMPARE(shown, "Padlore 1.0.0, the device's program on a desktop.\n\nDevice folder:\n" +
                            folder +
                            "\n(your own device folder; --device-root or WORDTOOLS_DEVICE_ROOT "
                            "names another)");
        QVERIFY(HostWindow::AboutText({"Padlore", "1.0.0", folder, DeviceFolderSource::commandLine})
                    .endsWith(folder + "\n(named by --device-root)"));
        QVERIFY(HostWindow::AboutText({"Padlore", "1.0.0", folder, DeviceFolderSource::environment})
                    .endsWith(folder + "\n(named by WORDTOOLS_DEVICE_ROOT)"));
    }
};

}  // namespace wordtools

WORDTOOLS_QT_TEST_MAIN(wordtools::DesktopHabitsTest)
#include "DesktopHabitsTest.moc"
