// Find by typing through the real widgets: letters typed into a focused list move the selection
// to the first row that begins with them, as a cursor key moves it; a pause or Backspace starts
// over; it works on a million rows.

#include <QAbstractItemView>
#include <QTableView>
#include <vector>

#include "core/controls/ListBox.h"
#include "core/controls/ListView.h"
#include "core/controls/TypeAhead.h"
#include "core/shell/Dialog.h"
#include "qt/DeviceFrame.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestDevice.h"

namespace wordtools {

namespace {

constexpr int kList = 1012;
constexpr int kBox = 1001;

struct Notified {
    int controlId;
    Notice notice;
};

// A list view and a list box, and the notices that reach the dialog.
class ListsDialog : public Dialog {
public:
    explicit ListsDialog(Platform& platform) : Dialog(platform, MakeTemplate(), std::nullopt) {}

    std::vector<Notified> notices;
    ListView& list() const { return ControlAs<ListView>(kList); }
    ListBox& box() const { return ControlAs<ListBox>(kBox); }

protected:
    void OnInitDialog() override {
        list().InsertColumn(0, u"Word", 100);
        list().InsertColumn(1, u"Weight", 40);
    }
    void OnNotify(int controlId, Notice notice, ScreenPoint) override {
        notices.push_back({controlId, notice});
    }

private:
    static DialogTemplate MakeTemplate() {
        DialogTemplate t;
        t.caption = u"Lists";
        t.controls = {TemplateControl(kList, ControlKind::listView, u"", {4, 4, 130, 60}),
                      TemplateControl(kBox, ControlKind::listBox, u"", {4, 66, 130, 36})};
        return t;
    }
};

struct Rig {
    Rig() : dialog(device.platform()), frame(dialog, device.host().system()) {
        frame.Initialize();
        frame.show();
        frame.activateWindow();
        active = QTest::qWaitForWindowActive(&frame);
    }
    QTableView* listView() const { return qobject_cast<QTableView*>(frame.WidgetFor(kList)); }
    QAbstractItemView* listBox() const {
        return qobject_cast<QAbstractItemView*>(frame.WidgetFor(kBox));
    }

    testing::TestDevice device;
    ListsDialog dialog;
    DeviceFrame frame;
    bool active = false;
};

}  // namespace

class FindByTypingTest : public QObject {
    Q_OBJECT

private slots:
    void typingInTheListViewSelectsTheFirstRowFromWhatWasTyped() {
        Rig rig;
        QVERIFY(rig.active);
        ListView& list = rig.dialog.list();
        list.ReplaceAllItems({{u"banana", u"4"},
                              {u"Abbot", u"3"},
                              {u"aardvark", u"5"},
                              {u"abbey", u"6"},
                              {u"Cherry", u"7"}});
        // aardvark, abbey, Abbot, banana, Cherry
        QTableView* view = rig.listView();
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());

        struct Step {
            const char* keys;
            int row;  // the selected row afterwards
        };
        // Letters within a second of each other make one prefix; case is ignored; a prefix
        // that no row begins with leaves the selection where it is.
        for (const Step& step : {Step{"a", 0}, Step{"b", 1}, Step{"BO", 2}, Step{"x", 2}}) {
            QTest::keyClicks(view, QString::fromLatin1(step.keys));
            QCOMPARE(list.SelectedItem(), step.row);
        }
        QCOMPARE(list.FocusedItem(), 2);
        QCOMPARE(list.SelectionMark(), 2);
        QCOMPARE(view->currentIndex().row(), 2);
        QCOMPARE(view->selectionModel()->selectedRows().value(0).row(), 2);

        // Backspace starts over.
        QTest::keyClick(view, Qt::Key_Backspace);
        QTest::keyClicks(view, QStringLiteral("c"));
        QCOMPARE(list.SelectedItem(), 4);

        // So does a pause: "b" alone, not "cb".
        QTest::qWait(TypeAhead::kPauseMilliseconds + 200);
        QTest::keyClicks(view, QStringLiteral("b"));
        QCOMPARE(list.SelectedItem(), 3);

        // A cursor move: the dialog hears of no tap or Enter.
        QVERIFY(rig.dialog.notices.empty());
    }

    void typingInTheListBoxMovesItsSelectionAsACursorKeyDoes() {
        Rig rig;
        QVERIFY(rig.active);
        ListBox& box = rig.dialog.box();
        box.ReplaceAll({u"pear", u"Apple", u"fig", u"abacus", u"figure"});
        // abacus, Apple, fig, figure, pear
        QAbstractItemView* view = rig.listBox();
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());

        QTest::keyClicks(view, QStringLiteral("FIGU"));
        QCOMPARE(box.CurrentSelection(), 3);
        QCOMPARE(view->selectionModel()->selectedRows().value(0).row(), 3);
        // The list box tells of a selection change, as it does for a cursor key.
        QVERIFY(!rig.dialog.notices.empty());
        QCOMPARE(rig.dialog.notices.back().controlId, kBox);
        QCOMPARE(rig.dialog.notices.back().notice, Notice::selectionChange);
        const std::size_t byTyping = rig.dialog.notices.size();
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(box.CurrentSelection(), 4);
        QCOMPARE(rig.dialog.notices.size(), byTyping + 1);
        QCOMPARE(rig.dialog.notices.back().notice, Notice::selectionChange);

        QTest::keyClick(view, Qt::Key_Backspace);
        QTest::keyClicks(view, QStringLiteral("ap"));
        QCOMPARE(box.CurrentSelection(), 1);
    }

    void worksOnAMillionRowsAtOnce() {
        Rig rig;
        QVERIFY(rig.active);
        constexpr int kRows = 1'000'000;
        // "w0000000" to "w0999999", given in a shuffled order.
        std::vector<ListView::Cells> rows(kRows);
        for (int i = 0; i < kRows; ++i) {
            const int n = static_cast<int>((static_cast<long long>(i) * 7919) % kRows);
            const std::string digits = std::to_string(n + 10'000'000).substr(1);
            rows[static_cast<std::size_t>(i)] = {u"w" + Text(digits.begin(), digits.end()), u"3"};
        }
        ListView& list = rig.dialog.list();
        list.ReplaceAllItems(std::move(rows));
        QTableView* view = rig.listView();
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());

        QTest::keyClicks(view, QStringLiteral("w0654321"));
        QCOMPARE(list.SelectedItem(), 654'321);
        QCOMPARE(list.ItemText(654'321, 0), Text(u"w0654321"));
        QCOMPARE(view->currentIndex().row(), 654'321);
        QVERIFY(view->visualRect(view->currentIndex()).intersects(view->viewport()->rect()));
    }
};

}  // namespace wordtools

WORDTOOLS_QT_TEST_MAIN(wordtools::FindByTypingTest)
#include "FindByTypingTest.moc"
