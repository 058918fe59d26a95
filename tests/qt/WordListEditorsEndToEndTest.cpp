// Padlore, Keyweave and Orthex through their real widgets on a temporary
// device: what a user types, taps and picks from the soft-key menus, and what
// then stands in the list and on disk. Boxes and file dialogs are answered by
// the test device's scripted prompter.

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <fstream>

#include "phonepad/PhonePadEditorDialog.h"
#include "qt/DeviceFrame.h"
#include "spellcheck/SpellCheckEditorDialog.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestDevice.h"
#include "touchpal/TouchPalEditorDialog.h"

namespace wordtools {

namespace {

using testing::ShowActive;
using testing::TestDevice;
using testing::Utf16Le;
using D = WordListDialog;

// Looks through the popup's own entries, not through submenus, and triggers the first whose text
// is exactly the given one. trigger() runs the command before it returns, so scripted answers and
// file choices must be queued first. With no match, QFAIL records the failure but leaves just this
// helper; the calling test goes on.
void Pick(DeviceFrame& frame, int popup, const QString& item) {
    for (QAction* action : frame.popupMenu(popup)->actions()) {
        if (action->text() == item) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable("no menu item " + item));
}

// Reads the rows from the model, not from what is painted, so rows scrolled out of sight are
// included.
QStringList Rows(QAbstractItemView* list) {
    QStringList rows;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        rows << list->model()->index(row, 0).data().toString();
    return rows;
}

// visualRect gives viewport coordinates, and a row out of sight has none that a click could reach.
// The scroll therefore comes first, and the rectangle is asked for after it.
void Tap(QAbstractItemView* list, int row) {
    list->scrollTo(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 0)).center());
}

// The id must belong to a push button: for another kind of widget the cast yields null, and there
// is nothing to click.
void Press(DeviceFrame& frame, int id) {
    QTest::mouseClick(qobject_cast<QPushButton*>(frame.WidgetFor(id)), Qt::LeftButton);
}

// Backspace with everything selected empties the field, so the new text replaces the old one
// instead of being joined to it. It goes through key events, as a user's typing would, and not
// through setText.
void Retype(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Keys that carry any text, beyond the ASCII that keyClicks takes.
void TypeText(QWidget* widget, const QString& text) {
    // One press and release for each UTF-16 unit. A character beyond U+FFFF would arrive as two
    // separate halves, so the callers keep to characters of one unit such as U+00E9.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Binary mode keeps CR LF as it stands, so line ends can be compared byte for byte. A file that
// cannot be opened reads as an empty string.
std::string HostFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Each slot builds its own device, dialog and
// frame, so no list or file is carried from one to the next. The device is declared first and so
// outlives the dialog and frame that use it.
class WordListEditorsEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void padloreAddEditDeleteImportExportSave() {
        TestDevice device;
        device.WriteBytes("\\Windows\\IntelliPad.dll", "");
        // FF FE is the UTF-16 little-endian byte order mark. The words are out of order on purpose
        // of the check below: cherry, apple, kiwi in the file become apple, cherry, kiwi in the
        // list.
        device.WriteBytes("\\Windows\\IntelliPad.udb",
                          "\xFF\xFE" + Utf16Le(u"cherry\r\napple\r\nkiwi\r\n"));
        PhonePadEditorDialog dialog(device.platform());
        DeviceFrame frame(dialog, device.host().system());
        QVERIFY(ShowActive(frame));
        auto* list = qobject_cast<QAbstractItemView*>(frame.WidgetFor(D::kList));
        auto* word = qobject_cast<QLineEdit*>(frame.WidgetFor(D::kWordField));
        QVERIFY(list && word);
        QCOMPARE(Rows(list), (QStringList{"apple", "cherry", "kiwi"}));

        // Add: the row appears at its place, selected; the field empties.
        QTest::keyClicks(word, "  Caf");
        TypeText(word, QStringLiteral("\u00E9 "));
        Press(frame, D::kAdd);
        // The blanks typed before and after the word are gone. The order ignores case: by plain
        // code values the capital C (0x43) would stand before the a of apple (0x61), yet the word
        // lands between apple and cherry.
        QCOMPARE(Rows(list), (QStringList{"apple", QStringLiteral("Caf\u00E9"), "cherry", "kiwi"}));
        QVERIFY(list->selectionModel()->isRowSelected(1, {}));
        QCOMPARE(word->text(), QString());

        // A refused word: the message, the focus back in the field.
        QTest::keyClicks(word, "a");
        // One character is not more than 1, so nothing is added and the four rows keep their
        // places for the tap that follows.
        Press(frame, D::kAdd);
        QCOMPARE(device.prompter().MessageTexts().back(),
                 Text(u"Please use words that are more than 1 character in length."));
        // QTRY_COMPARE keeps handling events and tries again until its time limit, so the focus
        // may also arrive after the click has returned.
        QTRY_COMPARE(QApplication::focusWidget(), word);

        // Tap cherry: the field shows it; Edit replaces it.
        Tap(list, 2);
        QCOMPARE(word->text(), QStringLiteral("cherry"));
        Retype(word, "plum");
        Press(frame, D::kEdit);
        // The replaced word moves to its sorted place: cherry stood in row 2, plum goes behind
        // kiwi into row 3, and the selection goes with it.
        QCOMPARE(Rows(list), (QStringList{"apple", QStringLiteral("Caf\u00E9"), "kiwi", "plum"}));
        QVERIFY(list->selectionModel()->isRowSelected(3, {}));

        // Delete kiwi, Yes.
        Tap(list, 2);
        // The question comes up and is answered while the click is being handled, so the answer
        // has to be waiting before Press. Row 2 is kiwi by now, because the edit took cherry away
        // from there.
        device.prompter().QueueAnswer(Answer::yes);
        Press(frame, D::kDelete);
        QCOMPARE(device.prompter().MessageTexts().back(),
                 Text(u"Are you sure you want to delete the word 'kiwi'?"));
        QCOMPARE(Rows(list), (QStringList{"apple", QStringLiteral("Caf\u00E9"), "plum"}));

        // Export, then import a UTF-8 list: it replaces the rows.
        const auto exported = device.outside() / "mine.pdl";
        device.prompter().QueueFileChoice(FromUtf8(exported.string()));
        Pick(frame, 0, "Export");
        // The export has one byte for each character and no mark: U+00E9 is the single byte E9,
        // although the device's dictionary is UTF-16.
        QCOMPARE(HostFile(exported), std::string("apple\r\nCaf\xE9\r\nplum\r\n"));
        const auto utf8 = device.outside() / "utf8.pdl";
        // The unnamed stream is destroyed at the end of this statement, which closes the file and
        // puts its bytes on disk before the import reads them. EF BB BF is the UTF-8 mark, C3 AF
        // is U+00EF, and the lines end in a bare LF.
        std::ofstream(utf8, std::ios::binary) << "\xEF\xBB\xBFna\xC3\xAFve\nplum\n";
        device.prompter().QueueFileChoice(FromUtf8(utf8.string()));
        Pick(frame, 0, "Import");
        // The word plum is in both lists and appears once, and apple is gone: the import replaces
        // the rows and does not merge them.
        QCOMPARE(Rows(list), (QStringList{QStringLiteral("na\u00EFve"), "plum"}));

        // Save: the mark as read, the rows in their order.
        device.prompter().QueueAnswer(Answer::yes);
        Pick(frame, 0, "Save");
        // The file has the FF FE mark of the dictionary read at the start, not the UTF-8 mark of
        // the imported list. value_or turns a missing file into a failed comparison.
        QCOMPARE(device.ReadBytes("\\Windows\\IntelliPad.udb").value_or(""),
                 "\xFF\xFE" + Utf16Le(u"na\u00EFve\r\nplum\r\n"));

        // Exit with nothing unsaved: no question, the run ends.
        QSignalSpy finished(&frame, &DeviceFrame::finished);
        // The count is taken before Exit. If it is the same afterwards, no box came up in between,
        // whatever was shown earlier in the test.
        const std::size_t shown = device.prompter().messages().size();
        // Exit is in popup 1, while Export, Import and Save are in popup 0.
        Pick(frame, 1, "Exit");
        QCOMPARE(finished.count(), 1);
        QCOMPARE(device.prompter().messages().size(), shown);
        QVERIFY(device.prompter().AllAnswersUsed());
    }

    // A second tap on a selected row does not change the selection, so code that waits for a
    // selection change would miss it. The tap itself has to bring the word back.
    void aTapOnTheSelectedRowPutsItsWordBackIntoTheField() {
        TestDevice device;
        device.WriteBytes("\\Windows\\IntelliPad.dll", "");
        // No byte order mark this time: the same words must be read from UTF-16 with and without
        // one.
        device.WriteBytes("\\Windows\\IntelliPad.udb", Utf16Le(u"apple\r\ncherry\r\n"));
        PhonePadEditorDialog dialog(device.platform());
        DeviceFrame frame(dialog, device.host().system());
        QVERIFY(ShowActive(frame));
        auto* list = qobject_cast<QAbstractItemView*>(frame.WidgetFor(D::kList));
        auto* word = qobject_cast<QLineEdit*>(frame.WidgetFor(D::kWordField));
        QVERIFY(list && word);

        // Selected by a tap, then the field changed: the next tap on that row brings it back.
        Tap(list, 1);
        QCOMPARE(word->text(), QStringLiteral("cherry"));
        // This changes the field alone; row 1 stays selected and still holds cherry.
        Retype(word, "plum");
        Tap(list, 1);
        QCOMPARE(word->text(), QStringLiteral("cherry"));

        // Selected by Add (which tells nothing): a tap on it shows it as well.
        Retype(word, "kiwi");
        Press(frame, D::kAdd);
        QVERIFY(list->selectionModel()->isRowSelected(2, {}));
        QCOMPARE(word->text(), QString());
        Tap(list, 2);
        QCOMPARE(word->text(), QStringLiteral("kiwi"));
        // The word plum was typed but never added, so neither the typing nor the taps changed a
        // row.
        QCOMPARE(Rows(list), (QStringList{"apple", "cherry", "kiwi"}));
    }

    void keyweaveEditsThePlainLayoutAndClosesWithSave() {
        // The registry text is in .reg form, where a backslash inside a quoted value is doubled,
        // and the C++ literal doubles it again. The value therefore reads \Program Files\TouchPal,
        // the folder that holds the word file written below.
        TestDevice device({},
                          "REGEDIT4\r\n\r\n[HKEY_LOCAL_"
                          "MACHINE\\Software\\Apps\\CooTek TouchPal]\r\n"
                          "\"InstallDir\"=\"\\\\Program Files\\\\TouchPal\"\r\n");
        device.WriteBytes("\\Program Files\\TouchPal\\engdict_usr.txt", "hello world\r\nhello\r\n");
        TouchPalEditorDialog dialog(device.platform());
        DeviceFrame frame(dialog, device.host().system());
        QVERIFY(ShowActive(frame));
        auto* list = qobject_cast<QAbstractItemView*>(frame.WidgetFor(D::kList));
        auto* word = qobject_cast<QLineEdit*>(frame.WidgetFor(D::kWordField));
        // The blank parts words just as the line end does, so two lines give three words. They are
        // sorted, and the second hello is kept.
        QCOMPARE(Rows(list), (QStringList{"hello", "hello", "world"}));

        QTest::keyClicks(word, "typo");
        Press(frame, D::kAdd);
        QTest::keyClicks(word, "caf");
        TypeText(word, QStringLiteral("\u00E9"));
        Press(frame, D::kAdd);
        // The word with U+00E9 is refused here, although Padlore's field took that letter in the
        // first test. The saved bytes below do not contain it.
        QCOMPARE(device.prompter().MessageTexts().back(), Text(D::kInvalidWord));

        // The caption's ok with changes: the save question, Yes; no soft reset
        // offered.
        device.prompter().QueueAnswer(Answer::yes);
        QSignalSpy finished(&frame, &DeviceFrame::finished);
        QTest::mouseClick(frame.captionOkButton(), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        // Looking at the last message is enough to rule out a reset offer, since that would have
        // come after the save question.
        QCOMPARE(device.prompter().MessageTexts().back(),
                 Text(u"Are you sure you want to overwrite the custom dictionary?"));
        // Each word now has a line of its own in list order, also the two that shared a line
        // before.
        QCOMPARE(device.ReadBytes("\\Program Files\\TouchPal\\engdict_usr.txt").value_or(""),
                 std::string("hello\r\nhello\r\ntypo\r\nworld\r\n"));
        QVERIFY(device.prompter().AllAnswersUsed());
    }

    void orthexSavesAndResetsOnYes() {
        TestDevice device({},
                          "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Spell "
                          "Check]\r\n\"User_Dict\"=\"\\\\Storage Card\\\\mine.dic\"\r\n");
        device.WriteBytes("\\Storage Card\\mine.dic", "zebra\r\nok\r\n");
        SpellCheckEditorDialog dialog(device.platform());
        DeviceFrame frame(dialog, device.host().system());
        QVERIFY(ShowActive(frame));
        auto* list = qobject_cast<QAbstractItemView*>(frame.WidgetFor(D::kList));
        auto* word = qobject_cast<QLineEdit*>(frame.WidgetFor(D::kWordField));
        // The two-letter word ok is loaded, though typing it would be refused: the length rule is
        // not applied to what the file holds.
        QCOMPARE(Rows(list), (QStringList{"ok", "zebra"}));

        QTest::keyClicks(word, "abc");
        Press(frame, D::kAdd);
        QCOMPARE(device.prompter().MessageTexts().back(),
                 Text(u"Please use words that are more than 3 characters in length."));
        // Retype clears the field first, so the refused abc cannot run into the new word. Four
        // characters are more than 3, and abcd is added.
        Retype(word, "abcd");
        Press(frame, D::kAdd);

        // Save, Yes, then Yes to the soft reset: the dialog ends and the reset is
        // recorded.
        device.prompter().QueueAnswer(Answer::yes);
        // Answers are used in the order they were queued: the first goes to the save question,
        // this one to the soft reset.
        device.prompter().QueueAnswer(Answer::yes);
        QSignalSpy finished(&frame, &DeviceFrame::finished);
        Pick(frame, 0, "Save");
        QCOMPARE(device.prompter().MessageTexts().back(),
                 Text(u"Do you want to soft reset now to apply the changes?"));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(device.host().system().softResetCount(), 1);
        // The file is already complete when the reset is recorded, and the added word stands at
        // its sorted place.
        QCOMPARE(device.ReadBytes("\\Storage Card\\mine.dic").value_or(""),
                 std::string("abcd\r\nok\r\nzebra\r\n"));
    }

    // A million rows: the view knows them all at once and scrolls to the last.
    void aMillionRowsShowAndScroll() {
        TestDevice device;
        device.WriteBytes("\\Windows\\IntelliPad.dll", "");
        std::u16string text;
        // The numbers run from 1000000 to 1999999, seven digits each, so sorting by text equals
        // sorting by number. Row n therefore holds w followed by 1000000 + n, which the checks
        // below count on.
        for (int i = 0; i < 1'000'000; ++i)
            text += u"w" + FromUtf8(std::to_string(1'000'000 + i)) + u"\r\n";
        device.WriteBytes("\\Windows\\IntelliPad.udb", Utf16Le(text));
        PhonePadEditorDialog dialog(device.platform());
        DeviceFrame frame(dialog, device.host().system());
        QVERIFY(ShowActive(frame));
        auto* list = qobject_cast<QAbstractItemView*>(frame.WidgetFor(D::kList));
        QCOMPARE(list->model()->rowCount(), 1'000'000);
        QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("w1000000"));
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        // Lets the view handle what the scroll set off before it is asked what lies at a point.
        QCoreApplication::processEvents();
        // A point 2 pixels in from the left edge and 2 up from the bottom falls inside the lowest
        // row shown. Were no row there, the index would be invalid, its text empty, and the
        // comparison would fail.
        const QModelIndex last =
            list->indexAt(list->viewport()->rect().bottomLeft() + QPoint(2, -2));
        QCOMPARE(last.data().toString(), QStringLiteral("w1999999"));
        // The last row but one: 1000000 + 999998 gives w1999998. It shows that a row far down can
        // be tapped and reports its own word.
        Tap(list, 999'998);
        auto* word = qobject_cast<QLineEdit*>(frame.WidgetFor(D::kWordField));
        QCOMPARE(word->text(), QStringLiteral("w1999998"));
    }
};

}  // namespace wordtools

WORDTOOLS_QT_TEST_MAIN(wordtools::WordListEditorsEndToEndTest)
#include "WordListEditorsEndToEndTest.moc"
