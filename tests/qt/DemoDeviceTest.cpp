// The demo device as a new user meets it: Complora and Rectina started on a copy of the demo
// files, driven through their widgets and menus, with the device files checked afterwards.

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "autocorrect/AutoCorrectEditorDialog.h"
#include "autocorrect/DictionaryFiles.h"
#include "completion/CompletionEditorDialog.h"
#include "completion/CompletionList.h"
#include "qt/DeviceFrame.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/Rows.h"
#include "tests/support/TestDevice.h"

namespace wordtools {

namespace {

using testing::ShowActive;
using testing::TestDevice;

// Copies every file of the demo device into the test device.
void CopyDemoDevice(const TestDevice& device) {
    // The demo is read from the source tree and written only into the test device, so a test can
    // edit, clear and save its lists without changing the files the next run copies.
    const std::filesystem::path demo = std::filesystem::path(WORDTOOLS_SOURCE_DIR) / "demo/device";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(demo)) {
        // The recursive walk yields folders as well as the files in them; only files have bytes to
        // copy.
        if (!entry.is_regular_file())
            continue;
        // The path below the demo folder becomes an absolute device path: Windows/a.dat turns into
        // \Windows\a.dat once the slashes are replaced.
        std::string devicePath = "\\" + entry.path().lexically_relative(demo).string();
        std::replace(devicePath.begin(), devicePath.end(), '/', '\\');
        // Binary mode keeps the bytes as they are; text mode would translate line ends on Windows.
        std::ifstream in(entry.path(), std::ios::binary);
        device.WriteBytes(devicePath, std::string(std::istreambuf_iterator<char>(in), {}));
    }
}

// Triggers the first item with exactly this text, without opening the menu. The command runs
// inside trigger(), so whatever it will ask must be queued on the prompter before the call. QFAIL
// records the failure but returns only from this helper, not from the calling test.
void Pick(DeviceFrame& frame, int popup, const QString& item) {
    for (QAction* action : frame.popupMenu(popup)->actions()) {
        if (action->text() == item) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable("no menu item " + item));
}

// Finds the first row whose first column equals key, letter case included, or returns -1. Callers
// hand the result straight to Tap, so the word must be in the list at that moment; look it up
// again after each change, since rows may have moved.
int RowOf(QTableView* list, const QString& key) {
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        if (list->model()->index(row, 0).data().toString() == key)
            return row;
    }
    return -1;
}

void Tap(QTableView* list, int row) {
    // visualRect is in viewport coordinates, so a row scrolled out of view would put the click
    // outside the viewport.
    list->scrollTo(list->model()->index(row, 0));
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Replaces the text by keys, as a user would: one Backspace removes the whole selection. Unlike
// setText, this makes the field emit textEdited.
void Retype(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

}  // namespace

// Each test builds its own device, dialog and frame, so neither sees the other's edits. Saved
// results are read back from the device through the loaders, not taken from the widgets.
class DemoDeviceTest : public QObject {
    Q_OBJECT

private slots:
    void comploraEditsExportsClearsImportsAndSavesTheDemoList() {
        TestDevice device;
        CopyDemoDevice(device);
        // The untouched list is loaded separately, to give the row count that the widgets are
        // checked against.
        RowStore demo;
        QVERIFY(
            LoadCompletionList(device.platform().files, device.platform().codePage, demo).outcome ==
            LoadOutcome::found);
        // A floor rather than an exact count, so the demo list can grow or change a little without
        // breaking the test.
        QVERIFY(demo.size() > 300);

        CompletionEditorDialog dialog(device.platform());
        DeviceFrame frame(dialog, device.host().system());
        QVERIFY(ShowActive(frame));
        using D = CompletionEditorDialog;
        auto* list = qobject_cast<QTableView*>(frame.WidgetFor(D::kList));
        auto* word = qobject_cast<QLineEdit*>(frame.WidgetFor(D::kWordField));
        auto* slider = qobject_cast<QSlider*>(frame.WidgetFor(D::kSlider));
        auto* add = qobject_cast<QPushButton*>(frame.WidgetFor(D::kAdd));
        QCOMPARE(list->model()->rowCount(), static_cast<int>(demo.size()));

        // Add a word, change another, delete a third.
        QTest::keyClicks(word, "pocketable");
        // The slider's own value is three below the weight it stands for, so 97 is stored as 100,
        // the weight checked below.
        slider->setValue(97);
        QTest::mouseClick(add, Qt::LeftButton);
        // The tap must come before the typing: selecting a row loads it into the fields and would
        // overwrite the new word. Edit then changes the selected row.
        Tap(list, RowOf(list, "window"));
        Retype(word, "windows");
        QTest::mouseClick(qobject_cast<QPushButton*>(frame.WidgetFor(D::kEdit)), Qt::LeftButton);
        Tap(list, RowOf(list, "yard"));
        // The question is asked while the click is being handled, so the answer has to be waiting
        // already.
        device.prompter().QueueAnswer(Answer::yes);
        QTest::mouseClick(qobject_cast<QPushButton*>(frame.WidgetFor(D::kDelete)), Qt::LeftButton);
        const int rows = list->model()->rowCount();
        // One row added, one changed in place and one deleted leave the count where it began.
        QCOMPARE(rows, static_cast<int>(demo.size()));
        QVERIFY(RowOf(list, "yard") < 0);
        QCOMPARE(list->model()->index(RowOf(list, "pocketable"), 1).data().toString(),
                 QStringLiteral("100"));

        // Export to .cpx, clear, import it back.
        const Text exported = FromUtf8((device.outside() / "mine.cpx").string());
        device.prompter().QueueFileChoice(exported);
        Pick(frame, 0, "Export");
        device.prompter().QueueAnswer(Answer::yes);
        Pick(frame, 0, "Clear");
        // The empty list shows that the rows counted after the import came from the exported file.
        QCOMPARE(list->model()->rowCount(), 0);
        device.prompter().QueueFileChoice(exported);
        Pick(frame, 0, "Import");
        QCOMPARE(list->model()->rowCount(), rows);

        // Save, no soft reset; the device file holds the edited list in row order.
        device.prompter().QueueAnswer(Answer::yes);
        // Answers are used in the order queued: the first yes allows the overwrite, this no
        // declines the reset.
        device.prompter().QueueAnswer(Answer::no);
        Pick(frame, 0, "Save");
        RowStore saved;
        QVERIFY(LoadCompletionList(device.platform().files, device.platform().codePage, saved)
                    .outcome == LoadOutcome::found);
        QCOMPARE(static_cast<int>(saved.size()), rows);
        const std::vector<Text> words = testing::ColumnOfRows(saved, 0);
        QVERIFY(std::find(words.begin(), words.end(), u"windows") != words.end());
        QVERIFY(std::find(words.begin(), words.end(), u"window") == words.end());
        QVERIFY(std::find(words.begin(), words.end(), u"yard") == words.end());
        // The offset of the word in the column is also its row number, which View needs to fetch
        // the weight beside it.
        const auto at = std::find(words.begin(), words.end(), u"pocketable");
        QVERIFY(at != words.end());
        QCOMPARE(Text(saved.View(static_cast<int>(at - words.begin()), 1)), Text(u"100"));
        // An answer left over would mean that an expected question was never asked.
        QVERIFY(device.prompter().AllAnswersUsed());
    }

    void rectinaEditsExportsImportsSavesAndOffersTheReset() {
        TestDevice device;
        CopyDemoDevice(device);
        AutoCorrectEditorDialog dialog(device.platform());
        DeviceFrame frame(dialog, device.host().system());
        QVERIFY(ShowActive(frame));
        using D = AutoCorrectEditorDialog;
        auto* list = qobject_cast<QTableView*>(frame.WidgetFor(D::kList));
        auto* original = qobject_cast<QLineEdit*>(frame.WidgetFor(D::kOriginalField));
        auto* correct = qobject_cast<QLineEdit*>(frame.WidgetFor(D::kCorrectField));
        auto* add = qobject_cast<QPushButton*>(frame.WidgetFor(D::kAdd));
        const int start = list->model()->rowCount();
        QVERIFY(start > 50);

        QTest::keyClicks(original, "ttyl");
        QTest::keyClicks(correct, "talk to you later");
        QTest::mouseClick(add, Qt::LeftButton);
        // The space makes Add refuse this entry, so it adds no row to the count below.
        QTest::keyClicks(original, "new yrok");
        QTest::keyClicks(correct, "New York");
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(device.prompter().MessageTexts().back(),
                 Text(u"Spaces are not allowed in the original word"));
        // The tap loads the row, then both fields are retyped before Edit; only the original word
        // really changes, from teh to tehh.
        Tap(list, RowOf(list, "teh"));
        Retype(correct, "the");
        Retype(original, "tehh");
        QTest::mouseClick(qobject_cast<QPushButton*>(frame.WidgetFor(D::kEdit)), Qt::LeftButton);
        Tap(list, RowOf(list, "wich"));
        device.prompter().QueueAnswer(Answer::yes);
        QTest::mouseClick(qobject_cast<QPushButton*>(frame.WidgetFor(D::kDelete)), Qt::LeftButton);
        // Adding ttyl and deleting wich cancel out, while the refused entry and the edit leave the
        // count alone.
        QCOMPARE(list->model()->rowCount(), start);

        const Text exported = FromUtf8((device.outside() / "mine.rtn").string());
        device.prompter().QueueFileChoice(exported);
        Pick(frame, 0, "Export");
        device.prompter().QueueFileChoice(exported);
        Pick(frame, 0, "Import");
        // Nothing was cleared before this import, so one that simply appended every row would show
        // twice the starting count.
        QCOMPARE(list->model()->rowCount(), start);

        // Save, then Yes to the soft reset: the dialog ends and the reset is recorded.
        device.prompter().QueueAnswer(Answer::yes);
        device.prompter().QueueAnswer(Answer::yes);
        Pick(frame, 0, "Save");
        QCOMPARE(device.prompter().MessageTexts().back(),
                 Text(u"Do you want to soft reset now to apply the changes?"));
        QVERIFY(dialog.ended());
        QCOMPARE(device.host().system().softResetCount(), 1);

        RowStore saved;
        QVERIFY(LoadDictionary(device.platform().files, DictionaryPaths(), saved).outcome ==
                LoadOutcome::found);
        QCOMPARE(static_cast<int>(saved.size()), start);
        const std::vector<Text> originals = testing::ColumnOfRows(saved, 0);
        const auto ttyl = std::find(originals.begin(), originals.end(), u"ttyl");
        QVERIFY(ttyl != originals.end());
        QCOMPARE(Text(saved.View(static_cast<int>(ttyl - originals.begin()), 1)),
                 Text(u"talk to you later"));
        QVERIFY(std::find(originals.begin(), originals.end(), u"tehh") != originals.end());
        QVERIFY(std::find(originals.begin(), originals.end(), u"wich") == originals.end());
        // The save must leave no such file behind in the device's Temp folder.
        QVERIFY(!device.Exists("\\Temp\\autocorrect.txt"));
    }
};

}  // namespace wordtools

WORDTOOLS_QT_TEST_MAIN(wordtools::DemoDeviceTest)
#include "DemoDeviceTest.moc"
