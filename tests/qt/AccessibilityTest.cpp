// Complora and Rectina as an assistive tool and a keyboard-only user meet them: through Qt's
// own accessibility interfaces (QAccessible, in process), which the platform's screen-reader
// bridge reads, and through keys alone, sent where the keyboard sends them.

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>

#include "autocorrect/AutoCorrectEditorDialog.h"
#include "completion/CompletionEditorDialog.h"
#include "core/controls/SimpleControls.h"
#include "qt/DeviceFrame.h"
#include "qt/QtPrompter.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestDevice.h"

namespace wordtools {

namespace {

using testing::ShowActive;
using testing::TestDevice;
using D = CompletionEditorDialog;

std::string Record(int weight, const std::string& word) {
    return std::string(1, static_cast<char>(weight)) + word + std::string(1, '\0');
}

QAccessibleInterface* Accessible(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

QString NameOf(QWidget* widget) {
    return Accessible(widget)->text(QAccessible::Name);
}

// The names of the widgets related to widget by relation.
QStringList RelatedNames(QWidget* widget, QAccessible::Relation relation) {
    QStringList names;
    for (const auto& [other, kind] : Accessible(widget)->relations(relation))
        names.append(other->text(QAccessible::Name));
    return names;
}

// Where a key goes: the open pop-up, else the focus of the active box, else the focus widget.
QWidget* KeyboardTarget() {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* box = QApplication::activeModalWidget())
        return box->focusWidget() != nullptr ? box->focusWidget() : box;
    return QApplication::focusWidget();
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // A window that a closing box hands back becomes active a moment later.
    QTRY_VERIFY(KeyboardTarget() != nullptr);
    QTest::keyClick(KeyboardTarget(), key, modifiers);
}

void Type(const QString& text) {
    for (QChar c : text) {
        QWidget* target = KeyboardTarget();
        QVERIFY(target != nullptr);
        QTest::keyClick(target, c.toLatin1());
    }
}

QString ActiveItem(QMenu* menu) {
    return menu->activeAction() != nullptr ? menu->activeAction()->text() : QString();
}

// Complora on a device holding apple (40) and cherry (90), started and shown.
struct ComploraRig {
    ComploraRig() : dialog(device.platform()), frame(dialog, device.host().system()) {
        device.WriteBytes("\\Windows\\dyncompdict.dat", Record(40, "apple") + Record(90, "cherry"));
        active = ShowActive(frame);
    }
    template <class T>
    T* widget(int id) const {
        return qobject_cast<T*>(frame.WidgetFor(id));
    }
    Text fieldText(int id) const { return dialog.FindControl(id)->text(); }

    TestDevice device;
    CompletionEditorDialog dialog;
    DeviceFrame frame;
    bool active = false;
};

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void theWeightIsHeardFromTheLabelAndTheSlider() {
        ComploraRig rig;
        QVERIFY(rig.active);
        auto* label = rig.widget<QLabel>(D::kWeightLabel);
        auto* slider = rig.widget<QSlider>(D::kSlider);
        QAccessibleValueInterface* value = Accessible(slider)->valueInterface();
        QVERIFY(value != nullptr);
        QCOMPARE(NameOf(label), QStringLiteral("3"));
        QCOMPARE(value->currentValue().toInt(), 3);
        QCOMPARE(value->minimumValue().toInt(), 3);
        QCOMPARE(value->maximumValue().toInt(), 127);
        QCOMPARE(NameOf(slider), QStringLiteral("Weight"));

        // The slider moved by its keys, a row tapped, a value set by the assistive tool.
        QTest::keyClick(slider, Qt::Key_End);
        QCOMPARE(NameOf(label), QStringLiteral("127"));
        QCOMPARE(Accessible(slider)->text(QAccessible::Value), QStringLiteral("127"));
        auto* list = rig.widget<QTableView>(D::kList);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(1, 0)).center());
        QCOMPARE(NameOf(label), QStringLiteral("90"));
        QCOMPARE(value->currentValue().toInt(), 90);
        value->setCurrentValue(53);
        QCOMPARE(rig.dialog.ControlAs<Slider>(D::kSlider).position(), 50);
        QCOMPARE(label->text(), QStringLiteral("53"));
        QCOMPARE(value->currentValue().toInt(), 53);
    }

    void textSetThroughTheInterfaceReachesTheModel() {
        ComploraRig rig;
        QVERIFY(rig.active);
        auto* word = rig.widget<QLineEdit>(D::kWordField);
        QAccessibleEditableTextInterface* editable = Accessible(word)->editableTextInterface();
        QVERIFY(editable != nullptr);
        editable->insertText(0, QStringLiteral("pockets"));
        QCOMPARE(rig.fieldText(D::kWordField), Text(u"pockets"));
        editable->deleteText(6, 7);
        QCOMPARE(rig.fieldText(D::kWordField), Text(u"pocket"));
        Accessible(rig.widget<QPushButton>(D::kAdd))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        auto* list = rig.widget<QTableView>(D::kList);
        // A button pressed through the interface clicks a moment later, as a key would.
        QTRY_COMPARE(list->model()->rowCount(), 3);
        QCOMPARE(list->model()->index(2, 0).data().toString(), QStringLiteral("pocket"));
        // The model's own write (the reset after Add) shows, and is not taken for input.
        QCOMPARE(word->text(), QString());

        // Rectina's fields take a whole value set by the tool.
        TestDevice device;
        AutoCorrectEditorDialog rectina(device.platform());
        DeviceFrame frame(rectina, device.host().system());
        QVERIFY(ShowActive(frame));
        Accessible(frame.WidgetFor(AutoCorrectEditorDialog::kCorrectField))
            ->setText(QAccessible::Value, QStringLiteral("the"));
        QCOMPARE(rectina.FindControl(AutoCorrectEditorDialog::kCorrectField)->text(), Text(u"the"));
    }

    void focusGivenThroughTheInterfaceIsKept() {
        ComploraRig rig;
        QVERIFY(rig.active);
        auto* word = rig.widget<QLineEdit>(D::kWordField);
        QCOMPARE(QApplication::focusWidget(), rig.frame.WidgetFor(D::kList));
        Accessible(word)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        QCOMPARE(QApplication::focusWidget(), word);
        Type(QStringLiteral("pocket"));
        QCOMPARE(QApplication::focusWidget(), word);
        QCOMPARE(rig.dialog.focusedControlId(), int(D::kWordField));
        QCOMPARE(rig.fieldText(D::kWordField), Text(u"pocket"));
        // Any control the tool focuses becomes the model's focus.
        Accessible(rig.widget<QSlider>(D::kSlider))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::setFocusAction());
        QCOMPARE(rig.dialog.focusedControlId(), int(D::kSlider));
    }

    void aRowSelectedThroughTheInterfaceIsTheModelsSelection() {
        ComploraRig rig;
        QVERIFY(rig.active);
        auto* list = rig.widget<QTableView>(D::kList);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(0, 0)).center());
        QCOMPARE(rig.dialog.list().SelectedItem(), 0);
        // Edit and Delete act on the model's selection: it must be the row the tool chose.
        QAccessibleTableInterface* table = Accessible(list)->tableInterface();
        QVERIFY(table != nullptr);
        QVERIFY(table->selectRow(1));
        QCOMPARE(rig.dialog.list().SelectedItem(), 1);
        QCOMPARE(rig.dialog.list().SelectionMark(), 1);
        QCOMPARE(rig.dialog.list().FocusedItem(), 1);
        // A tap after it is a tap as ever.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(0, 0)).center());
        QCOMPARE(rig.dialog.list().SelectedItem(), 0);
        QCOMPARE(rig.fieldText(D::kWordField), Text(u"apple"));
    }

    void aLongWordIsShownWholeInItsField() {
        ComploraRig rig;
        QVERIFY(rig.active);
        auto* word = rig.widget<QLineEdit>(D::kWordField);
        const Text longWord(40'000, u'a');
        rig.dialog.FindControl(D::kWordField)->SetText(longWord);
        QCOMPARE(word->text().size(), 40'000);
        // An edit in the widget changes only what was typed.
        word->setFocus();
        word->end(false);
        QTest::keyClick(word, Qt::Key_Backspace);
        QCOMPARE(rig.fieldText(D::kWordField).size(), std::size_t{39'999});
    }

    void eachLabelIsTheLabelOfItsField_data() {
        QTest::addColumn<bool>("rectina");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("label");
        QTest::newRow("Complora's word") << false << int(D::kWordField) << "Word:";
        QTest::newRow("Complora's weight") << false << int(D::kSlider) << "Weight:";
        QTest::newRow("Complora's list") << false << int(D::kList) << "";
        QTest::newRow("Rectina's original")
            << true << int(AutoCorrectEditorDialog::kOriginalField) << "Original:";
        QTest::newRow("Rectina's correct")
            << true << int(AutoCorrectEditorDialog::kCorrectField) << "Correct:";
    }

    void eachLabelIsTheLabelOfItsField() {
        QFETCH(bool, rectina);
        QFETCH(int, field);
        QFETCH(QString, label);
        TestDevice device;
        std::unique_ptr<Dialog> dialog;
        if (rectina) {
            dialog = std::make_unique<AutoCorrectEditorDialog>(device.platform());
        } else {
            dialog = std::make_unique<CompletionEditorDialog>(device.platform());
        }
        DeviceFrame frame(*dialog, device.host().system());
        QVERIFY(ShowActive(frame));
        QWidget* widget = frame.WidgetFor(field);
        const QStringList expected = label.isEmpty() ? QStringList() : QStringList{label};
        QCOMPARE(RelatedNames(widget, QAccessible::Label), expected);
        // And the other way round: the label names the field, and only that one.
        for (auto* shown : frame.dialogArea()->findChildren<QLabel*>()) {
            const bool named = !label.isEmpty() && shown->text() == label;
            QCOMPARE(shown->buddy() == widget, named);
            if (named)
                QCOMPARE(RelatedNames(shown, QAccessible::Labelled), QStringList{NameOf(widget)});
        }
    }

    void comploraFromTheKeyboardAlone() {
        TestDevice device;
        device.WriteBytes("\\Windows\\dyncompdict.dat", Record(40, "apple") + Record(90, "cherry"));
        // Real boxes, answered with keys.
        QtPrompter prompter;
        HostOptions options;
        options.deviceRoot = device.root();
        options.moduleFileName = TestDevice::kModuleFileName;
        std::unique_ptr<HostPlatform> host;
        QVERIFY(HostPlatform::Open(options, prompter, &host).ok());
        CompletionEditorDialog dialog(host->platform());
        DeviceFrame frame(dialog, host->system());
        prompter.SetFrame(&frame);
        QVERIFY(ShowActive(frame));
        auto* list = qobject_cast<QTableView*>(frame.WidgetFor(D::kList));
        QCOMPARE(QApplication::focusWidget(), list);

        // Tab round to the Word field, type, Tab to the slider, End, Tab to Add, Space.
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), frame.WidgetFor(D::kWordField));
        Type(QStringLiteral("pocket"));
        Press(Qt::Key_Tab);
        Press(Qt::Key_End);
        QCOMPARE(qobject_cast<QLabel*>(frame.WidgetFor(D::kWeightLabel))->text(),
                 QStringLiteral("127"));
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), frame.WidgetFor(D::kAdd));
        Press(Qt::Key_Space);
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(list->model()->index(2, 0).data().toString(), QStringLiteral("pocket"));

        // F1 opens Tools on its first item; Down to Save, Enter; Enter is Yes, N is No.
        Press(Qt::Key_F1);
        QMenu* tools = frame.popupMenu(0);
        QTRY_VERIFY(tools->isVisible());
        QCOMPARE(ActiveItem(tools), QStringLiteral("Clear"));
        Press(Qt::Key_Down);
        QCOMPARE(ActiveItem(tools), QStringLiteral("Save"));
        QStringList questions;
        testing::WhenShown<QMessageBox>([&](QMessageBox* overwrite) {
            questions.append(overwrite->text());
            testing::WhenShown<QMessageBox>([&](QMessageBox* softReset) {
                questions.append(softReset->text());
                Press(Qt::Key_N);
            });
            Press(Qt::Key_Return);
        });
        Press(Qt::Key_Return);
        QCOMPARE(questions,
                 QStringList({"Are you sure you want to overwrite the word completion list?",
                              "Do you want to soft reset now to apply the changes?"}));
        QCOMPARE(device.ReadBytes("\\Windows\\dyncompdict.dat").value_or(""),
                 Record(40, "apple") + Record(90, "cherry") + Record(127, "pocket"));

        // F2 opens Menu on About; Down to Exit, Enter: nothing unsaved, the run ends.
        QSignalSpy finished(&frame, &DeviceFrame::finished);
        Press(Qt::Key_F2);
        QMenu* menu = frame.popupMenu(1);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(ActiveItem(menu), QStringLiteral("About"));
        Press(Qt::Key_Down);
        QCOMPARE(ActiveItem(menu), QStringLiteral("Exit"));
        Press(Qt::Key_Return);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), kIdCancel);
    }
};

}  // namespace wordtools

WORDTOOLS_QT_TEST_MAIN(wordtools::AccessibilityTest)
#include "AccessibilityTest.moc"
