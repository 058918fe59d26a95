// The demo device as a new user meets Padlore, Keyweave and Orthex: each started on a copy of
// the demo files and driven through its widgets and menus, with the device files checked
// afterwards; and the registry file changed between two runs, as demo/registry-plain.reg does.

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "core/text/Utf16Le.h"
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

const std::filesystem::path kDemo = std::filesystem::path(WORDTOOLS_SOURCE_DIR) / "demo";

// Lays the demo files over whatever TestDevice has already put in its folder; without
// overwrite_existing a file present in both would make the copy throw. The tests work on this
// copy, so the demo folder itself stays unchanged.
void CopyDemoDevice(const TestDevice& device) {
    std::filesystem::copy(kDemo / "device", device.root(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

// A later run of a program on the same device folder: the registry file is read anew.
std::unique_ptr<HostPlatform> NextRun(TestDevice& device) {
    HostOptions options;
    options.deviceRoot = device.root();
    std::unique_ptr<HostPlatform> host;
    // The new host shares the device's prompter, so queued answers and recorded messages carry
    // over from one run to the next. A failed open gives null, which the callers check before
    // using the run.
    if (!HostPlatform::Open(options, device.prompter(), &host).ok())
        return nullptr;
    return host;
}

// Changes the file on disk only. The callers open a new platform with NextRun afterwards, so that
// the change is read.
void UseRegistry(const TestDevice& device, const std::filesystem::path& file) {
    std::filesystem::copy_file(file, device.root() / "registry.reg",
                               std::filesystem::copy_options::overwrite_existing);
}

// Triggers the first item with exactly this text and returns at once, since the command may end
// the dialog or alter the menu being walked.
void Pick(DeviceFrame& frame, int popup, const QString& item) {
    for (QAction* action : frame.popupMenu(popup)->actions()) {
        if (action->text() == item) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable("no menu item " + item));
}

// Compares the first column with the whole word, case included, and gives the first matching row
// or -1. Tests look a word up again before each tap, because adding or editing a word can move the
// rows.
int RowOf(QAbstractItemView* list, const QString& word) {
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        if (list->model()->index(row, 0).data().toString() == word)
            return row;
    }
    return -1;
}

// Scrolls first, because a row outside the viewport has no place in it that a click could hit.
void Tap(QAbstractItemView* list, int row) {
    list->scrollTo(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 0)).center());
}

void Press(DeviceFrame& frame, int id) {
    QTest::mouseClick(qobject_cast<QPushButton*>(frame.WidgetFor(id)), Qt::LeftButton);
}

// Empties and fills the field with key presses instead of setText, so it sends the same edit
// signals as when a user types.
void Retype(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// The UTF-16LE words of a Phone Pad dictionary after its mark, one to a CR LF line.
QStringList PhonePadWords(const std::string& bytes) {
    const DecodedUtf16 decoded = DecodeUtf16Le(bytes);
    // The last line ends in CR LF too, so a plain split would add an empty word: "a\r\nb\r\n" must
    // give two words, not three.
    return QString::fromStdU16String(decoded.text)
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Turns a path of the test machine into the UTF-16 text that the prompter hands back as the chosen
// file.
Text HostText(const std::filesystem::path& file) {
    return FromUtf8(file.string());
}

}  // namespace

// Each test works on its own copy of the demo device. Answers and file choices are queued before
// the press or menu command that asks for them, in the order of the questions.
class WordListDemoDeviceTest : public QObject {
    Q_OBJECT

private slots:
    void padloreEditsImportsExportsAndSavesTheDemoDictionary() {
        TestDevice device;
        CopyDemoDevice(device);
        const std::string demo = device.ReadBytes("\\Windows\\IntelliPad.udb").value_or("");
        const int demoWords = static_cast<int>(PhonePadWords(demo).size());
        // A missing file would read as empty and give 0 words, and later counts could then agree
        // by accident. This makes sure that there is a real dictionary to edit.
        QVERIFY(demoWords > 200);

        PhonePadEditorDialog dialog(device.platform());
        DeviceFrame frame(dialog, device.host().system());
        QVERIFY(ShowActive(frame));
        auto* list = qobject_cast<QAbstractItemView*>(frame.WidgetFor(D::kList));
        auto* word = qobject_cast<QLineEdit*>(frame.WidgetFor(D::kWordField));
        QCOMPARE(list->model()->rowCount(), demoWords);
        QVERIFY(RowOf(list, QStringLiteral("caf\u00E9")) >= 0);

        // Add, edit, delete.
        QTest::keyClicks(word, "pocketable");
        Press(frame, D::kAdd);
        Tap(list, RowOf(list, QStringLiteral("na\u00EFve")));
        QCOMPARE(word->text(), QStringLiteral("na\u00EFve"));
        Retype(word, "naive");
        Press(frame, D::kEdit);
        Tap(list, RowOf(list, QStringLiteral("caf\u00E9")));
        device.prompter().QueueAnswer(Answer::yes);
        Press(frame, D::kDelete);
        // Adding one word gives demoWords + 1, the edit keeps the count, and the deletion brings
        // it back to demoWords.
        QCOMPARE(list->model()->rowCount(), demoWords);

        // Export, clear, import a UTF-16 list, a UTF-8 list, and the exported list back.
        const auto exported = device.outside() / "mine.pdl";
        device.prompter().QueueFileChoice(HostText(exported));
        Pick(frame, 0, "Export");
        device.prompter().QueueAnswer(Answer::yes);
        Pick(frame, 0, "Clear");
        QCOMPARE(list->model()->rowCount(), 0);
        const auto utf16 = device.outside() / "utf16.dic";
        // The temporary stream closes at the end of the statement, so the whole file is on disk
        // before Import reads it. The mark FF FE is followed by the words in UTF-16LE.
        std::ofstream(utf16, std::ios::binary) << "\xFF\xFE" + Utf16Le(u"b\u00E9ta\r\nalpha\r\n");
        device.prompter().QueueFileChoice(HostText(utf16));
        Pick(frame, 0, "Import");
        QCOMPARE(list->model()->rowCount(), 2);
        // The file has this word first, yet it is expected in the second row: the list is sorted,
        // and alpha comes before it.
        QCOMPARE(list->model()->index(1, 0).data().toString(), QStringLiteral("b\u00E9ta"));
        const auto utf8 = device.outside() / "utf8.cpx";
        // The first line carries a number in brackets that must not become part of the word. The
        // hexadecimal codes are a UTF-8 mark and two accented letters.
        std::ofstream(utf8, std::ios::binary) << "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9 (9)\r\nhiver\r\n";
        device.prompter().QueueFileChoice(HostText(utf8));
        Pick(frame, 0, "Import");
        // Two rows and not four: an import replaces the list instead of adding to it.
        QCOMPARE(list->model()->rowCount(), 2);
        // The accented word sorts after hiver although it is first in the file, and the (9) is
        // gone.
        QCOMPARE(list->model()->index(1, 0).data().toString(), QStringLiteral("\u00E9t\u00E9"));
        device.prompter().QueueFileChoice(HostText(exported));
        Pick(frame, 0, "Import");
        // Importing the exported file brings back the edited list, so its count is again
        // demoWords.
        QCOMPARE(list->model()->rowCount(), demoWords);

        // Save: the device file keeps its mark and holds the rows in their order.
        device.prompter().QueueAnswer(Answer::yes);
        Pick(frame, 0, "Save");
        const std::string saved = device.ReadBytes("\\Windows\\IntelliPad.udb").value_or("");
        QCOMPARE(saved.substr(0, 2), std::string("\xFF\xFE"));
        const QStringList words = PhonePadWords(saved);
        // The count alone could hide a swapped word, so the added and renamed words must be there
        // and the old spelling and the deleted word must not.
        QCOMPARE(words.size(), demoWords);
        QVERIFY(words.contains("pocketable"));
        QVERIFY(words.contains("naive"));
        QVERIFY(!words.contains(QStringLiteral("na\u00EFve")));
        QVERIFY(!words.contains(QStringLiteral("caf\u00E9")));
        // A confirmation that was never asked would leave its answer in the queue, so this also
        // proves that Delete, Clear and Save each put their question.
        QVERIFY(device.prompter().AllAnswersUsed());
    }

    void padloreWithoutItsMarkerRefusesToStart() {
        TestDevice device;
        CopyDemoDevice(device);
        // The dictionary stays on the device and only this file goes, so the refusal depends on
        // the marker and not on missing words.
        std::filesystem::remove(device.HostPath("\\Windows\\IntelliPad.dll"));
        PhonePadEditorDialog dialog(device.platform());
        DeviceFrame frame(dialog, device.host().system());
        // Initialize is called directly instead of through ShowActive, because the run is expected
        // to end during the start and there is no window to wait for.
        frame.Initialize();
        QVERIFY(frame.runFinished());
        QCOMPARE(device.prompter().MessageTexts(),
                 (std::vector<Text>{u"HTC Phone Pad is not installed in your device."}));
    }

    // Three runs use one device folder and differ in the registry file. Each block destroys its
    // frame and dialog before the next run opens.
    void keyweaveFollowsTheRegistryFromOneRunToTheNext() {
        TestDevice device;
        CopyDemoDevice(device);
        const std::string unicodeFile =
            "\\Program Files\\TouchPal\\Surfaces\\english\\user_dic.txt";
        const std::string plainFile = "\\Program Files\\TouchPal\\engdict_usr.txt";
        const std::string plainBefore = device.ReadBytes(plainFile).value_or("");
        {
            // registry.reg: the first layout.
            TouchPalEditorDialog dialog(device.platform());
            DeviceFrame frame(dialog, device.host().system());
            QVERIFY(ShowActive(frame));
            auto* list = qobject_cast<QAbstractItemView*>(frame.WidgetFor(D::kList));
            QCOMPARE(list->model()->rowCount(), 120);
            QTest::keyClicks(qobject_cast<QLineEdit*>(frame.WidgetFor(D::kWordField)), "zzz");
            Press(frame, D::kAdd);
            device.prompter().QueueAnswer(Answer::yes);
            QTest::mouseClick(frame.captionOkButton(), Qt::LeftButton);
            QVERIFY(frame.runFinished());
            const std::string saved = device.ReadBytes(unicodeFile).value_or("");
            QCOMPARE(saved.substr(0, 2), std::string("\xFF\xFE"));
            // The leading line feed makes zzz a whole line and not the tail of a longer word. The
            // text has 7 characters, so 14 bytes are compared at the end of the file.
            const std::string last = Utf16Le(u"\nzzz 4\n");
            QVERIFY(saved.size() > last.size() && saved.substr(saved.size() - last.size()) == last);
            // Saving in the first layout must leave the second layout's file exactly as it was.
            QCOMPARE(device.ReadBytes(plainFile).value_or(""), plainBefore);
        }
        {
            // registry-plain.reg: the second layout.
            UseRegistry(device, kDemo / "registry-plain.reg");
            std::unique_ptr<HostPlatform> run = NextRun(device);
            QVERIFY(run);
            TouchPalEditorDialog dialog(run->platform());
            DeviceFrame frame(dialog, run->system());
            QVERIFY(ShowActive(frame));
            auto* list = qobject_cast<QAbstractItemView*>(frame.WidgetFor(D::kList));
            QCOMPARE(list->model()->rowCount(), 60);
            QTest::keyClicks(qobject_cast<QLineEdit*>(frame.WidgetFor(D::kWordField)), "zzz");
            Press(frame, D::kAdd);
            device.prompter().QueueAnswer(Answer::yes);
            Pick(frame, 0, "Save");
            // In this layout the new word is added with CR LF and without a number. Comparing the
            // whole file also shows that none of the earlier lines changed.
            QCOMPARE(device.ReadBytes(plainFile).value_or(""), plainBefore + "zzz\r\n");
        }
        {
            // No TouchPal entry at all.
            std::ofstream(device.root() / "registry.reg", std::ios::binary) << "REGEDIT4\r\n";
            std::unique_ptr<HostPlatform> run = NextRun(device);
            QVERIFY(run);
            // The shared prompter still remembers the save questions of the two runs before, which
            // would otherwise stand ahead of the one message expected here.
            device.prompter().ClearRecord();
            TouchPalEditorDialog dialog(run->platform());
            DeviceFrame frame(dialog, run->system());
            frame.Initialize();
            QVERIFY(frame.runFinished());
            QCOMPARE(device.prompter().MessageTexts(),
                     (std::vector<Text>{u"CooTek TouchPal is not installed in your device."}));
        }
    }

    void orthexFindsItsDictionaryWhereTheRegistrySaysAndResetsOnYes() {
        TestDevice device;
        CopyDemoDevice(device);
        {
            SpellCheckEditorDialog dialog(device.platform());
            DeviceFrame frame(dialog, device.host().system());
            QVERIFY(ShowActive(frame));
            auto* list = qobject_cast<QAbstractItemView*>(frame.WidgetFor(D::kList));
            QCOMPARE(list->model()->rowCount(), 18);
            QVERIFY(RowOf(list, "Orthex") >= 0);
            QTest::keyClicks(qobject_cast<QLineEdit*>(frame.WidgetFor(D::kWordField)), "zzzz");
            Press(frame, D::kAdd);
            // Two questions follow a save: yes to overwriting the dictionary, then no to the soft
            // reset. The second answer keeps the program running, which is checked next.
            device.prompter().QueueAnswer(Answer::yes);
            device.prompter().QueueAnswer(Answer::no);
            Pick(frame, 0, "Save");
            QVERIFY(!frame.runFinished());
            const std::string saved = device.ReadBytes("\\Windows\\custom.dic").value_or("");
            // The new word sorts last, so the file must end with its 6 bytes: four letters, CR and
            // LF. The size is checked first because the subtraction would wrap round on a shorter
            // file.
            QVERIFY(saved.size() > 6 && saved.substr(saved.size() - 6) == "zzzz\r\n");
            Pick(frame, 1, "Exit");
            QVERIFY(frame.runFinished());
        }
        {
            UseRegistry(device, kDemo / "registry-plain.reg");
            std::unique_ptr<HostPlatform> run = NextRun(device);
            QVERIFY(run);
            SpellCheckEditorDialog dialog(run->platform());
            DeviceFrame frame(dialog, run->system());
            QVERIFY(ShowActive(frame));
            auto* list = qobject_cast<QAbstractItemView*>(frame.WidgetFor(D::kList));
            QCOMPARE(list->model()->rowCount(), 5);
            QTest::keyClicks(qobject_cast<QLineEdit*>(frame.WidgetFor(D::kWordField)), "cafe");
            Press(frame, D::kAdd);
            // Drops the questions recorded in the first run, so that the comparison below sees
            // this save's two alone.
            device.prompter().ClearRecord();
            device.prompter().QueueAnswer(Answer::yes);
            // Yes to the second question this time, so the same command that left the first run
            // open now ends this one and resets the device.
            device.prompter().QueueAnswer(Answer::yes);
            Pick(frame, 0, "Save");
            QCOMPARE(
                device.prompter().MessageTexts(),
                (std::vector<Text>{u"Are you sure you want to overwrite the custom dictionary?",
                                   u"Do you want to soft reset now to apply the changes?"}));
            QVERIFY(frame.runFinished());
            // The count is read from this run's own system, where Save was chosen once; the log
            // file shows that the reset also left its trace in the device folder.
            QCOMPARE(run->system().softResetCount(), 1);
            QVERIFY(std::filesystem::exists(device.root() / "softreset.log"));
            // The five words of this dictionary plus cafe make six lines. The new word was added
            // last but is written first, because the rows are saved in sorted order.
            QCOMPARE(device.ReadBytes("\\Storage Card\\custom.dic").value_or(""),
                     std::string("cafe\r\nhostel\r\nitinerary\r\nsouvenir\r\nstoragecard\r\n"
                                 "travelogue\r\n"));
        }
    }
};

}  // namespace wordtools

WORDTOOLS_QT_TEST_MAIN(wordtools::WordListDemoDeviceTest)
#include "WordListDemoDeviceTest.moc"
