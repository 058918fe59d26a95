// Complora and Rectina through their real widgets on a temporary device: what a user types,
// taps and picks from the soft-key menus, and what then stands in the list and on disk. Boxes
// are answered by the test device's scripted prompter.

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <filesystem>

#include "autocorrect/AutoCorrectEditorDialog.h"
#include "completion/CompletionEditorDialog.h"
#include "qt/DeviceFrame.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestDevice.h"

namespace wordtools {

namespace {

using testing::ShowActive;
using testing::TestDevice;
using testing::Utf16Le;

// Builds the bytes of one dictionary entry: a weight byte, the word, then a zero byte. Record(40,
// "apple") is 7 bytes long: 1 + 5 + 1. The weight has to fit in one byte, since the cast keeps no
// more.
std::string Record(int weight, const std::string& word) {
    // The zero is added as a counted string because appending the literal "\0" would stop at its
    // first character and add nothing.
    return std::string(1, static_cast<char>(weight)) + word + std::string(1, '\0');
}

}  // namespace

// Qt Test runs each private slot as a separate test. Each one builds its own device, dialog and
// frame, so no file, queued answer or message carries over. Within a test, answers are queued
// before the click or menu action that raises the boxes, in the order the boxes will appear.
class EditorsEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void comploraAddEditDeleteSaveAsANewUserWould() {
        TestDevice device;
        device.WriteBytes("\\Windows\\dyncompdict.dat",
                          Record(40, "apple") + Record(90, "cherry") + Record(5, "kiwi"));
        // The dictionary is already on the device at this point, so the three rows checked below
        // come from it. Device, dialog and frame are declared in this order so that they are
        // destroyed in reverse, the frame first.
        CompletionEditorDialog dialog(device.platform());
        DeviceFrame frame(dialog, device.host().system());
        QVERIFY(ShowActive(frame));
        auto* list = qobject_cast<QTableView*>(frame.WidgetFor(CompletionEditorDialog::kList));
        auto* word = qobject_cast<QLineEdit*>(frame.WidgetFor(CompletionEditorDialog::kWordField));
        auto* slider = qobject_cast<QSlider*>(frame.WidgetFor(CompletionEditorDialog::kSlider));
        auto* weight = qobject_cast<QLabel*>(frame.WidgetFor(CompletionEditorDialog::kWeightLabel));
        // A cast to the wrong widget type gives null, and QVERIFY then leaves the test before any
        // of these pointers is used.
        QVERIFY(list && word && slider && weight);
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Weight"));
        // The label shows the slider position plus 3: position 0 reads 3, 50 reads 53, and a
        // weight of 90 puts the slider at 87.
        QCOMPARE(weight->text(), QStringLiteral("3"));

        // Add: type a word, move the slider; the label follows it.
        QTest::keyClicks(word, "  banana ");
        slider->setValue(50);
        QCOMPARE(weight->text(), QStringLiteral("53"));
        QTest::mouseClick(qobject_cast<QPushButton*>(frame.WidgetFor(CompletionEditorDialog::kAdd)),
                          Qt::LeftButton);
        QCOMPARE(list->model()->rowCount(), 4);
        // The spaces typed around the word are gone, and the new row stands in word order between
        // apple and cherry.
        QCOMPARE(list->model()->index(1, 0).data().toString(), QStringLiteral("banana"));
        QCOMPARE(list->model()->index(1, 1).data().toString(), QStringLiteral("53"));
        // Add selects the new row yet leaves the fields empty for the next word, whereas a tap on
        // a row fills them.
        QVERIFY(list->selectionModel()->isRowSelected(1, {}));
        QCOMPARE(word->text(), QString());
        QCOMPARE(slider->value(), 0);

        // A refused word: the message, and the focus back in the Word field.
        QTest::keyClicks(word, "abc");
        QTest::mouseClick(qobject_cast<QPushButton*>(frame.WidgetFor(CompletionEditorDialog::kAdd)),
                          Qt::LeftButton);
        // "abc" has exactly 3 characters, so it tests the limit itself: 4 is the shortest length
        // the message allows.
        QCOMPARE(device.prompter().MessageTexts().back(),
                 Text(u"Please use words that are more than 3 characters in length."));
        // Polls instead of comparing once, because the focus may arrive only after pending events
        // are handled.
        QTRY_COMPARE(QApplication::focusWidget(), word);

        // Tap a row: the fields show it; Edit changes it in place.
        const QPoint cherry = list->visualRect(list->model()->index(2, 0)).center();
        // The click goes to the viewport because an item view takes its mouse events there and
        // visualRect() is in viewport coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cherry);
        QCOMPARE(word->text(), QStringLiteral("cherry"));
        QCOMPARE(weight->text(), QStringLiteral("90"));
        QCOMPARE(slider->value(), 87);
        // Without the selection, the typed text would be added to "cherry" instead of replacing
        // it.
        word->selectAll();
        QTest::keyClicks(word, "cherries");
        // The spy starts after the tap, so changes signalled by the earlier Add cannot satisfy the
        // check below.
        QSignalSpy changed(list->model(), &QAbstractItemModel::dataChanged);
        QTest::mouseClick(
            qobject_cast<QPushButton*>(frame.WidgetFor(CompletionEditorDialog::kEdit)),
            Qt::LeftButton);
        QCOMPARE(list->model()->index(2, 0).data().toString(), QStringLiteral("cherries"));
        // The view is told, so the edited row is drawn again with both cells.
        bool repainted = false;
        // The arguments are the top left and bottom right index of the changed block. A block
        // covering rows 0 to 3 also passes, but one signal for each cell does not, since a single
        // signal must span columns 0 to 1.
        for (const QList<QVariant>& signal : changed) {
            const auto topLeft = signal[0].value<QModelIndex>();
            const auto bottomRight = signal[1].value<QModelIndex>();
            repainted = repainted || (topLeft.row() <= 2 && bottomRight.row() >= 2 &&
                                      topLeft.column() == 0 && bottomRight.column() == 1);
        }
        QVERIFY(repainted);

        // Tap and hold kiwi, then "Delete" from the row menu, and Yes.
        device.prompter().QueueMenuChoice(TwoColumnListEditor::kRowMenuDelete);
        device.prompter().QueueAnswer(Answer::yes);
        const QPoint kiwi = list->visualRect(list->model()->index(3, 0)).center();
        // The right button stands for tap and hold. The menu choice and the Yes are already
        // queued, as both are used up during this click.
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, kiwi);
        QCOMPARE(device.prompter().MessageTexts().back(),
                 Text(u"Are you sure you want to delete the word 'kiwi'?"));
        QCOMPARE(list->model()->rowCount(), 3);

        // Tools > Save, Yes, then no soft reset: the device file holds the rows.
        device.prompter().QueueAnswer(Answer::yes);
        device.prompter().QueueAnswer(Answer::no);
        bool picked = false;
        for (QAction* action : frame.popupMenu(0)->actions()) {
            if (action->text() == QStringLiteral("Save")) {
                action->trigger();
                picked = true;
            }
        }
        // Without this check, a missing or renamed menu item would show up only as a puzzling
        // difference in the file.
        QVERIFY(picked);
        // A missing file reads as empty and so fails the comparison. The edited row keeps its
        // weight of 90, and kiwi is gone.
        QCOMPARE(device.ReadBytes("\\Windows\\dyncompdict.dat").value_or(""),
                 Record(40, "apple") + Record(53, "banana") + Record(90, "cherries"));

        // Menu > Exit with nothing unsaved: no question, the run ends.
        QSignalSpy finished(&frame, &DeviceFrame::finished);
        // The count taken before Exit shows that no box was raised by it. An answer left in the
        // queue would mean that an expected question never came.
        const std::size_t shown = device.prompter().messages().size();
        for (QAction* action : frame.popupMenu(1)->actions()) {
            if (action->text() == QStringLiteral("Exit"))
                action->trigger();
        }
        QCOMPARE(finished.count(), 1);
        QCOMPARE(device.prompter().messages().size(), shown);
        QVERIFY(device.prompter().AllAnswersUsed());
    }

    void rectinaAddRefuseSaveAndCloseAsANewUserWould() {
        TestDevice device;
        // The file is UTF-16 little endian with a byte order mark, a tab between the two words and
        // CR LF after each line.
        device.WriteBytes("\\Windows\\autocorrect.txt", Utf16Le(u"\ufeffteh\tthe\r\n"));
        AutoCorrectEditorDialog dialog(device.platform());
        DeviceFrame frame(dialog, device.host().system());
        QVERIFY(ShowActive(frame));
        auto* list = qobject_cast<QTableView*>(frame.WidgetFor(AutoCorrectEditorDialog::kList));
        auto* original =
            qobject_cast<QLineEdit*>(frame.WidgetFor(AutoCorrectEditorDialog::kOriginalField));
        auto* correct =
            qobject_cast<QLineEdit*>(frame.WidgetFor(AutoCorrectEditorDialog::kCorrectField));
        auto* add = qobject_cast<QPushButton*>(frame.WidgetFor(AutoCorrectEditorDialog::kAdd));
        QVERIFY(list && original && correct && add);
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Original Word"));

        // A correct word with spaces is fine; an original word with one is refused.
        QTest::keyClicks(original, "omw");
        QTest::keyClicks(correct, "on my way");
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(list->model()->rowCount(), 2);
        // "omw" sorts before "teh", so the added pair becomes row 0.
        QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("on my way"));
        QTest::keyClicks(original, "new yrok");
        QTest::keyClicks(correct, "New York");
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(device.prompter().MessageTexts().back(),
                 Text(u"Spaces are not allowed in the original word"));
        QCOMPARE(list->model()->rowCount(), 2);

        // Close with the caption's ok: the save question, Yes, then no soft reset.
        device.prompter().QueueAnswer(Answer::yes);
        device.prompter().QueueAnswer(Answer::no);
        QSignalSpy finished(&frame, &DeviceFrame::finished);
        QTest::mouseClick(frame.captionOkButton(), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        // The saved file has one byte order mark at the start, then the pairs in list order. The
        // refused pair is not in it.
        QCOMPARE(device.ReadBytes("\\Windows\\autocorrect.txt").value_or(""),
                 Utf16Le(u"\ufeffomw\ton my way\r\nteh\tthe\r\n"));
        QVERIFY(device.prompter().AllAnswersUsed());
    }

    void aSaveThatFailsWhileClosingKeepsTheProgramOpen() {
        TestDevice device;
        device.WriteBytes("\\Windows\\dyncompdict.dat", Record(40, "apple"));
        // This replaces all permissions with owner read, so the dialog can still load the list
        // while a later save fails. It must follow WriteBytes, which needs to write the file.
        std::filesystem::permissions(device.HostPath("\\Windows\\dyncompdict.dat"),
                                     std::filesystem::perms::owner_read);
        CompletionEditorDialog dialog(device.platform());
        DeviceFrame frame(dialog, device.host().system());
        QVERIFY(ShowActive(frame));
        auto* word = qobject_cast<QLineEdit*>(frame.WidgetFor(CompletionEditorDialog::kWordField));
        QTest::keyClicks(word, "banana");
        QTest::mouseClick(qobject_cast<QPushButton*>(frame.WidgetFor(CompletionEditorDialog::kAdd)),
                          Qt::LeftButton);

        // The caption's ok: Save is asked, Yes, and the write fails.
        device.prompter().QueueAnswer(Answer::yes);
        QSignalSpy finished(&frame, &DeviceFrame::finished);
        QTest::mouseClick(frame.captionOkButton(), Qt::LeftButton);
        // One spy covers both attempts to close: the count stays 0 after the failed save and
        // reaches 1 only after the second click.
        QCOMPARE(finished.count(), 0);
        QVERIFY(!frame.runFinished());
        QVERIFY(frame.isVisible());
        // Only the start of the message is compared, which leaves room for further text after it.
        QVERIFY(device.prompter().MessageTexts().back().starts_with(
            u"The word completion list could not be saved."));
        auto* list = qobject_cast<QTableView*>(frame.WidgetFor(CompletionEditorDialog::kList));
        // The added word is still in the list after the failure, so the user loses nothing.
        QCOMPARE(list->model()->rowCount(), 2);

        // Again, and No: the run ends without writing.
        device.prompter().QueueAnswer(Answer::no);
        // The queued No is for the save question, which comes up again because the failed save
        // left the list unsaved.
        QTest::mouseClick(frame.captionOkButton(), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(device.ReadBytes("\\Windows\\dyncompdict.dat").value_or(""), Record(40, "apple"));
    }
};

}  // namespace wordtools

// The macro stands outside the namespace, hence the qualified name. The .moc include after it
// supplies the meta-object code that Q_OBJECT needs for a class defined in a .cpp file.
WORDTOOLS_QT_TEST_MAIN(wordtools::EditorsEndToEndTest)
#include "EditorsEndToEndTest.moc"
