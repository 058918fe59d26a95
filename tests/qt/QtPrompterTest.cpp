// The Qt prompter: the translation of the programs' file-dialog filters and default
// extensions, message boxes with their caption, icon and buttons, the save dialog's proposed
// name and default extension, and the row pop-up menu.

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "qt/FileDialogFilter.h"
#include "qt/QtPrompter.h"
#include "tests/qt/QtTestSupport.h"

namespace wordtools {

// A slot whose name ends in _data fills a table, and Qt Test runs the slot of the same name once
// for each row. The dialog tests call WhenShown before the prompter, because the prompter's call
// blocks in its own event loop until the box is answered.
class QtPrompterTest : public QObject {
    Q_OBJECT

private slots:
    void translatesFilters_data() {
        QTest::addColumn<QString>("deviceFilter");
        QTest::addColumn<QStringList>("expected");
        // The filter is a run of name and pattern pairs split by bars. Qt wants one string per
        // pair with the patterns in brackets, and the space after the name's bracket is dropped.
        QTest::newRow("two entries with the names' trailing space")
            << "Complora File (*.cpx) |*.cpx|Padlore File (*.pdl) |*.pdl||"
            << QStringList{"Complora File (*.cpx)", "Padlore File (*.pdl)"};
        // A name that shows no patterns gets them added in brackets, since Qt reads the patterns
        // from there.
        QTest::newRow("name without patterns")
            << "Word list|*.txt||" << QStringList{"Word list (*.txt)"};
        // Semicolons become spaces, which is how Qt separates the patterns of one entry.
        QTest::newRow("semicolon patterns")
            << "Lists (*.cpx;*.pdl)|*.cpx;*.pdl||" << QStringList{"Lists (*.cpx *.pdl)"};
        // The pattern half of the pair decides what is listed. The name's own bracket is replaced,
        // so *.txt is not lost.
        QTest::newRow("name's patterns differ from the entry's")
            << "Dictionary (*.dic)|*.dic;*.txt||" << QStringList{"Dictionary (*.dic *.txt)"};
        // In Qt's wildcards *.* needs a dot in the name, so a file without an extension would be
        // hidden; a single star matches it too.
        QTest::newRow("all files") << "All Files (*.*)|*.*||" << QStringList{"All Files (*)"};
        QTest::newRow("no terminator") << "A (*.a)|*.a" << QStringList{"A (*.a)"};
        // Split at the bars this reads A, *.a, Odd, nothing, B, *.b. The empty pattern after Odd
        // ends the list, so neither Odd nor the complete pair B after it is returned.
        QTest::newRow("an empty pattern ends the list")
            << "A (*.a)|*.a|Odd||B (*.b)|*.b||" << QStringList{"A (*.a)"};
        QTest::newRow("empty") << "" << QStringList{};
    }

    void translatesFilters() {
        QFETCH(QString, deviceFilter);
        QFETCH(QStringList, expected);
        QCOMPARE(QtNameFilters(deviceFilter.toStdU16String()), expected);
    }

    // The expected result is the bare extension without star or dot, whichever of the three forms
    // the program gave.
    void translatesDefaultExtensions_data() {
        QTest::addColumn<QString>("defaultExtension");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("pattern") << "*.cpx"
                                 << "cpx";
        QTest::newRow("dot") << ".pdl"
                             << "pdl";
        QTest::newRow("bare") << "dic"
                              << "dic";
        QTest::newRow("empty") << ""
                               << "";
        // Patterns that stand for any type give no suffix. Taking the text after the dot would
        // yield a star and put it in the names of saved files.
        QTest::newRow("any") << "*.*"
                             << "";
        QTest::newRow("star") << "*"
                              << "";
    }

    void translatesDefaultExtensions() {
        QFETCH(QString, defaultExtension);
        QFETCH(QString, suffix);
        QCOMPARE(DefaultSuffix(defaultExtension.toStdU16String()), suffix);
    }

    // The enum values travel through the table as int, so they need no meta-type declarations, and
    // the test casts the style back before use.
    void messageBoxesShowTheirStyleAndReturnTheAnswer_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("click");
        QTest::addColumn<int>("answer");
        QTest::newRow("ok") << int(MessageStyle::ok) << int(QMessageBox::NoIcon)
                            << int(QMessageBox::Ok) << int(QMessageBox::Ok) << int(Answer::ok);
        QTest::newRow("information")
            << int(MessageStyle::okInformation) << int(QMessageBox::Information)
            << int(QMessageBox::Ok) << int(QMessageBox::Ok) << int(Answer::ok);
        // The same box appears in two rows, answered once with each button, so a prompter that
        // returned a fixed answer would fail one of them.
        QTest::newRow("question yes")
            << int(MessageStyle::yesNoQuestion) << int(QMessageBox::Question)
            << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::Yes) << int(Answer::yes);
        QTest::newRow("question no")
            << int(MessageStyle::yesNoQuestion) << int(QMessageBox::Question)
            << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No) << int(Answer::no);
    }

    void messageBoxesShowTheirStyleAndReturnTheAnswer() {
        QFETCH(int, style);
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QFETCH(int, click);
        QFETCH(int, answer);
        QString caption;
        QString text;
        // Starts at a value that is no icon. NoIcon is 0 and the first row expects it, so a start
        // of 0 would hide a box that never appeared.
        int shownIcon = -1;
        int shownButtons = -1;
        // Runs inside ShowMessage while the box is still open. What the checks need is copied out
        // here, because the box cannot be relied on once the call has returned, and the click is
        // what lets it return.
        testing::WhenShown<QMessageBox>([&](QMessageBox* box) {
            caption = box->windowTitle();
            text = box->text();
            shownIcon = box->icon();
            shownButtons = int(box->standardButtons());
            box->button(QMessageBox::StandardButton(click))->click();
        });
        QtPrompter prompter;
        const Answer result = prompter.ShowMessage(
            {u"Complora", u"Version 0.8.2.2\r\nline two", static_cast<MessageStyle>(style)});
        QCOMPARE(int(result), answer);
        QCOMPARE(caption, QStringLiteral("Complora"));
        // The CR LF in the program's text must reach the box as a single line feed.
        QCOMPARE(text, QStringLiteral("Version 0.8.2.2\nline two"));
        QCOMPARE(shownIcon, icon);
        QCOMPARE(shownButtons, buttons);
    }

    void saveDialogProposesTheNameAndAddsTheDefaultExtension() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QStringList filters;
        QString proposed;
        testing::WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            filters = dialog->nameFilters();
            // This is the object name of the name field inside Qt's own file dialog. If it is not
            // found, proposed stays empty and the comparison with "mylist" fails.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name != nullptr)
                proposed = name->text();
            // Accepts as the dialog's Save button does (QFileDialog::accept is protected).
            static_cast<QDialog*>(dialog)->accept();
        });
        QtPrompter prompter;
        prompter.SetStartFolder(folder.path());
        FileDialogRequest request;
        request.kind = FileDialogKind::save;
        request.filter = u"Complora File (*.cpx) |*.cpx|Padlore File (*.pdl) |*.pdl||";
        request.defaultExtension = u"*.cpx";
        request.defaultFileName = u"mylist";
        request.overwritePrompt = true;
        request.hideReadOnly = true;
        const std::optional<Text> path = prompter.ShowFileDialog(request);
        QCOMPARE(filters, QStringList({"Complora File (*.cpx)", "Padlore File (*.pdl)"}));
        QCOMPARE(proposed, QStringLiteral("mylist"));
        QVERIFY(path.has_value());
        // The proposed name had no extension. Accepting it adds cpx, taken from "*.cpx", and the
        // result is the full path in the start folder.
        QCOMPARE(QString::fromStdU16String(*path), QDir(folder.path()).filePath("mylist.cpx"));
    }

    void openDialogOpensATypedPathOfAnyType_data() {
        QTest::addColumn<bool>("inShownFolder");
        QTest::newRow("a file the list hides") << true;
        QTest::newRow("a file in another folder") << false;
    }

    void openDialogOpensATypedPathOfAnyType() {
        QFETCH(bool, inShownFolder);
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        QVERIFY(folder.isValid() && elsewhere.isValid());
        // Neither filter entry matches .dic, so the list leaves this file out although it lies in
        // the folder shown.
        const QString hidden = QDir(folder.path()).filePath("notes.dic");
        const QString typed = inShownFolder ? hidden : QDir(elsewhere.path()).filePath("words.dic");
        // Creates the files so that the typed path names a real one. In the first row typed equals
        // hidden, and that file is just opened twice.
        for (const QString& file : {QDir(folder.path()).filePath("list.cpx"), hidden, typed}) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
        }
        QStringList listed;
        bool stayedOpen = false;
        testing::WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            auto* files = dialog->findChild<QListView*>(QStringLiteral("listView"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(files && name);
            // The list shows the filter's type only.
            QTRY_COMPARE(files->model()->rowCount(files->rootIndex()), 1);
            // Qt's file model loads a folder in the background, which is why the row count above
            // is retried. Only after that is there a first row to read and click.
            listed.append(files->model()->index(0, 0, files->rootIndex()).data().toString());
            // Keyboard focus takes effect in the active window only, so the dialog has to be
            // active before the name field is given focus and typed into.
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            // The user taps the listed file, types a path over its name and taps Open.
            QTest::mouseClick(
                files->viewport(), Qt::LeftButton, {},
                files->visualRect(files->model()->index(0, 0, files->rootIndex())).center());
            name->setFocus();
            // Without this the typed path would be joined to the name that the click on the list
            // put in the field.
            name->selectAll();
            QTest::keyClicks(name, typed);
            // Typing can open the completion list, a pop-up that would take the next click for
            // itself and keep it from the Open button.
            if (QWidget* completions = QApplication::activePopupWidget())
                completions->hide();
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QVERIFY(buttons != nullptr);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
            // An accepted path closes the dialog before mouseClick returns, so a dialog that is
            // still visible has refused it. It is then rejected to end the blocking call, and the
            // test fails on stayedOpen instead of hanging.
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                dialog->reject();
        });
        QtPrompter prompter;
        prompter.SetStartFolder(folder.path());
        FileDialogRequest request;
        request.kind = FileDialogKind::open;
        request.filter = u"Complora File (*.cpx) |*.cpx|Padlore File (*.pdl) |*.pdl||";
        request.defaultExtension = u"*.cpx";
        request.hideReadOnly = true;
        const std::optional<Text> path = prompter.ShowFileDialog(request);
        QVERIFY(!stayedOpen);
        QCOMPARE(listed, QStringList{"list.cpx"});
        // A cancelled dialog turns into an empty text here, which fails the comparison without
        // reading an empty optional.
        QCOMPARE(QString::fromStdU16String(path.value_or(Text())), typed);
    }

    void cancelledOpenDialogChoosesNothing() {
        testing::WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
        QtPrompter prompter;
        QVERIFY(!prompter.ShowFileDialog({}).has_value());
    }

    void popupMenuReturnsTheChosenCommandOrZero() {
        QtPrompter prompter;
        QPoint shownAt;
        testing::WhenShown<QMenu>([&](QMenu* menu) {
            shownAt = menu->pos();
            // Return triggers the menu's active item, and none is active until it is set.
            menu->setActiveAction(menu->actions().value(0));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QCOMPARE(prompter.TrackPopupMenu({{u"Delete", 10000}}, {30, 40}), 10000);
        QCOMPARE(shownAt, QPoint(30, 40));

        // WhenShown answers one pop-up and then stops, so the second menu needs its own call.
        // Escape closes it without a choice, reported as 0, so 0 cannot serve as a command's
        // number.
        testing::WhenShown<QMenu>([](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
        QCOMPARE(prompter.TrackPopupMenu({{u"Delete", 10000}}, {30, 40}), 0);
    }
};

}  // namespace wordtools

WORDTOOLS_QT_TEST_MAIN(wordtools::QtPrompterTest)
#include "QtPrompterTest.moc"
