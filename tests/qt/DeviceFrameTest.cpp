// The device frame over a small dialog model of the test's own: placement of the widgets at
// the model's rectangles in both orientations and on a high-resolution screen, the caption's
// ok, the soft keys and their pop-ups, list taps and keys, typing, and the item-model adapters.

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <memory>

#include "core/controls/ListBox.h"
#include "core/controls/ListView.h"
#include "core/controls/SimpleControls.h"
#include "core/shell/Dialog.h"
#include "qt/DeviceFrame.h"
#include "qt/DrawnTextDelegate.h"
#include "qt/ListBoxModel.h"
#include "qt/ListViewModel.h"
#include "qt/ProgramIcons.h"
#include "tests/qt/QtTestSupport.h"
#include "tests/support/TestDevice.h"

namespace wordtools {

namespace {

// Buttons and menu items share one id space, because OnCommand receives either kind as a bare
// number. Button ids and menu command ids must therefore stay distinct for the recorded commands
// to tell them apart.
constexpr int kWordField = 1006;
constexpr int kSlider = 1010;
constexpr int kAdd = 1002;
constexpr int kDelete = 1005;
constexpr int kList = 1012;
constexpr int kWeightLabel = 1011;
constexpr int kClear = 1009;
constexpr int kSave = 1000;
constexpr int kImport = 1004;
constexpr int kAbout = 1008;

// Each rectangle is left, top, width, height in template units. The field (30 + 104), Delete (100
// + 34) and the list (4 + 130) all end at 134, the common right edge that Relayout keeps on wider
// screens. The "Word:" label has id 0, so tests reach its widget through the control object and
// not through an id.
DialogTemplate TestTemplate() {
    DialogTemplate t;
    t.caption = u"Tester";
    t.controls = {
        TemplateControl(kWordField, ControlKind::editField, u"", {30, 1, 104, 10}),
        TemplateControl(kSlider, ControlKind::slider, u"Slider1", {30, 11, 90, 12}),
        TemplateControl(kAdd, ControlKind::pushButton, u"Add", {30, 24, 34, 10}),
        TemplateControl(kDelete, ControlKind::pushButton, u"Delete", {100, 24, 34, 10}),
        TemplateControl(kList, ControlKind::listView, u"", {4, 35, 130, 65}),
        TemplateControl(0, ControlKind::label, u"Word:", {5, 2, 21, 8}),
        TemplateControl(kWeightLabel, ControlKind::label, u"3", {120, 13, 14, 8},
                        TextAlignment::right),
    };
    return t;
}

// Tests address items by index, and separators count: in the first pop-up Clear is 0, Save is 2
// and Import is 4. The entry with the empty label carries kIdOk on purpose, to check that the
// frame draws it as a divider instead of offering a command that ends the dialog. The number
// beside each label is the command that a soft key sends when its pop-up has no items.
MenuBar TestMenuBar() {
    MenuBar bar;
    bar.popups = {
        {u"Tools",
         32797,
         {MenuCommand(u"Clear", kClear), MenuSeparator(), MenuCommand(u"Save", kSave),
          MenuCommand(u"", kIdOk), MenuCommand(u"Import", kImport)}},
        {u"Menu",
         32801,
         {MenuCommand(u"About", kAbout), MenuSeparator(), MenuCommand(u"Exit", kIdCancel)}},
    };
    return bar;
}

// One OnNotify call as the dialog received it. The point is in device screen coordinates, and the
// tests check it for the context menu notice.
struct Notified {
    int controlId;
    Notice notice;
    ScreenPoint point;
};

// Records what reaches it; its relayout stretches the list, the field and moves Delete to
// the right edge, as the editors do.
class TestDialog : public Dialog {
public:
    explicit TestDialog(Platform& platform, MenuBar bar = TestMenuBar())
        : Dialog(platform, TestTemplate(), std::move(bar)) {}

    // Every command is recorded before it is acted on, so kIdOk appears here even though it ends
    // the run.
    std::vector<int> commands;
    std::vector<Notified> notices;

    ListView& list() const { return ControlAs<ListView>(kList); }
    Slider& slider() const { return ControlAs<Slider>(kSlider); }

protected:
    // The three rectangles must be saved before Relayout runs, since Relayout moves and resizes
    // those same controls and computes from the saved values.
    void OnInitDialog() override {
        list().InsertColumn(0, u"Word", 150);
        list().InsertColumn(1, u"Weight", 60);
        slider().SetRange(0, 124);
        for (int id : {kList, kDelete, kWordField})
            design_[id] = ScreenRectOf(id);
        Relayout();
    }

    // Returns false for kIdOk and kIdCancel and true for everything else. The tests see the run
    // end after kIdOk, while the dialog stays open after Save, Clear and About.
    bool OnCommand(int commandId) override {
        commands.push_back(commandId);
        // Moves the focus from inside the model, so a test can check that the widget focus
        // follows.
        if (commandId == kAdd)
            SetFocus(kWordField);
        // Index 2 is Save, with the separator counted. The change is made only in the model's menu
        // bar, so it shows on screen only if the frame reads the menu again after the command.
        if (commandId == kClear)
            mutableMenuBar()->popups[0].items[2].enabled = false;
        return commandId != kIdOk && commandId != kIdCancel;
    }

    void OnNotify(int controlId, Notice notice, ScreenPoint point) override {
        notices.push_back({controlId, notice, point});
    }

    // Works from the rectangles in design_ and never from the current ones, so repeated turns do
    // not accumulate changes and turning back restores the first layout. The list keeps its left
    // margin on both sides: with a left of 8, a 240 wide screen gives 224 and a 320 wide one gives
    // 304. Delete and the field end at that same right margin, and the gap under the list equals
    // the field's distance from the top of the client area.
    void Relayout() override {
        RecordScreenSize();
        const int width = CurrentScreen().width;
        const Rect list = design_[kList];
        const Rect field = design_[kWordField];
        ResizeControl(kList, width - 2 * list.left,
                      ClientRect().bottom - ClientY(list.top) - ClientY(field.top));
        MoveControl(kDelete, width - list.left - design_[kDelete].width(),
                    ClientY(design_[kDelete].top));
        ResizeControl(kWordField, width - field.left - list.left, field.height());
    }

private:
    // Screen rectangles of the list, Delete and the field as they stood before the first Relayout,
    // keyed by control id. A control that Relayout starts to use must also be added to the loop in
    // OnInitDialog, because operator[] would otherwise silently supply a default rectangle.
    std::map<int, Rect> design_;
};

constexpr int kTabs = 1030;
constexpr int kIcon = 1031;
constexpr int kListBox = 1032;

// The controls the launcher and the single-column editors use: tabs, an icon, a list box.
class OtherControlsDialog : public Dialog {
public:
    // Passing no menu bar is what makes the frame hide its soft key bar and the dialog reach the
    // bottom of the screen.
    explicit OtherControlsDialog(Platform& platform)
        : Dialog(platform, MakeTemplate(), std::nullopt) {}

    std::vector<Notified> notices;
    TabControl& tabs() const { return ControlAs<TabControl>(kTabs); }
    ListBox& listBox() const { return ControlAs<ListBox>(kListBox); }

protected:
    // Each tab is inserted at the current count, that is at the end, so the tabs keep the order
    // written here. The list box strings are deliberately unsorted: the box orders them as apple,
    // fig, pear, and the tests rely on those row numbers.
    void OnInitDialog() override {
        for (const char16_t* tab : {u"Words", u"Tools", u"About"}) {
            tabs().InsertTab(tabs().Count(), tab);
        }
        listBox().ReplaceAll({u"pear", u"apple", u"fig"});
    }
    void OnNotify(int controlId, Notice notice, ScreenPoint point) override {
        notices.push_back({controlId, notice, point});
    }

private:
    static DialogTemplate MakeTemplate() {
        DialogTemplate t;
        t.caption = u"Others";
        t.controls = {TemplateControl(kTabs, ControlKind::tabControl, u"", {2, 2, 133, 100}),
                      TemplateControl(kIcon, ControlKind::icon, u"", {10, 20, 20, 20}),
                      TemplateControl(kListBox, ControlKind::listBox, u"", {40, 20, 90, 60})};
        // Refers to the icon by its position in the list above, so reordering the controls would
        // put the icon id on another control.
        t.controls[1].iconId = 128;
        return t;
    }
};

DeviceProfile ProfileWith(ScreenSize screen) {
    DeviceProfile profile;
    profile.screen = screen;
    return profile;
}

// A device, the dialog on it and the shown frame, started.
struct Rig {
    // Members are initialised in declaration order, and each needs the one before it: the dialog
    // uses the device's platform, and the frame holds on to the dialog and the device's system.
    // They are destroyed in reverse, so the frame goes first. Keep the declarations in this order.
    explicit Rig(ScreenSize screen, MenuBar bar = TestMenuBar())
        : device(ProfileWith(screen)),
          dialog(device.platform(), std::move(bar)),
          frame(dialog, device.host().system()) {
        frame.Initialize();
        frame.show();
        // Focus moves only within the active window.
        frame.activateWindow();
        // The result is stored rather than verified here, because a failed QVERIFY would only
        // leave this constructor and the test would carry on. Tests that depend on keyboard focus
        // check active themselves; the placement tests do not need it.
        active = QTest::qWaitForWindowActive(&frame);
    }
    QWidget* widget(int id) const { return frame.WidgetFor(id); }
    QTableView* listView() const { return qobject_cast<QTableView*>(widget(kList)); }

    testing::TestDevice device;
    TestDialog dialog;
    DeviceFrame frame;
    bool active = false;
};

// QRect takes a width and a height here. Its right() and bottom() return the last pixel inside,
// one less than left + width, which is why edge comparisons elsewhere add 1.
QRect QRectOf(const Rect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

// Every control's widget stands at the control's rectangle, the bars and the dialog at the
// screen's.
void VerifyPlacement(const Rig& rig, ScreenSize screen) {
    // Meant for zoom 1, where widget pixels equal model pixels. A failed check returns from this
    // helper only, so the calling test continues with its next statement even though it is already
    // marked as failed.
    const int bar = rig.dialog.metrics().barHeight;
    QCOMPARE(rig.frame.size(), QSize(screen.width, screen.height));
    QCOMPARE(rig.frame.captionBar()->geometry(), QRect(0, 0, screen.width, bar));
    QCOMPARE(rig.frame.softKeyBar()->geometry(), QRect(0, screen.height - bar, screen.width, bar));
    QCOMPARE(rig.frame.dialogArea()->geometry(), QRectOf(rig.dialog.WindowRect()));
    for (const auto& control : rig.dialog.controls()) {
        QWidget* widget = rig.frame.WidgetFor(*control);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->geometry(), QRectOf(control->rect()));
        QVERIFY(widget->isVisible());
        // The field, the slider and the list show no caption of their own, so their accessible
        // names have to be supplied by the frame. Testing the pointer first turns a missing
        // interface into a failure instead of a crash.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(),
                 qPrintable(widget->metaObject()->className()));
    }
}

// Adapts the observer interface to a function, so a lambda can pass control changes straight to an
// item model without a frame in between. The control argument is dropped because each instance
// observes a single control.
class Forwarder : public ControlObserver {
public:
    explicit Forwarder(std::function<void(const ControlChange&)> forward)
        : forward_(std::move(forward)) {}
    void OnControlChanged(Control&, const ControlChange& change) override { forward_(change); }

private:
    std::function<void(const ControlChange&)> forward_;
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot it is named after. Every test builds its own device and dialog, so no state passes
// from one to the next.
class DeviceFrameTest : public QObject {
    Q_OBJECT

private slots:
    // The font follows the resolution and not the width: landscape is wider but keeps 11 pixels,
    // while the screen with both sides doubled gets 22.
    void placesWidgetsAtTheModelsRects_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("fontPixels");
        QTest::newRow("240x320 portrait") << 240 << 320 << 11;
        QTest::newRow("320x240 landscape") << 320 << 240 << 11;
        QTest::newRow("480x640 high resolution") << 480 << 640 << 22;
    }

    void placesWidgetsAtTheModelsRects() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, fontPixels);
        Rig rig({width, height});
        VerifyPlacement(rig, {width, height});
        QCOMPARE(rig.widget(kWordField)->font().pixelSize(), fontPixels);
        // The list spans the screen less its margins: the relayout ran at start.
        QCOMPARE(rig.dialog.list().rect().width(), width - 2 * rig.dialog.list().rect().left);
        // Column widths come from the model, so the header must match the model's stored width at
        // each resolution.
        QCOMPARE(rig.listView()->horizontalHeader()->sectionSize(0),
                 rig.dialog.list().columns()[0].width);
    }

    void turningTheScreenRelaysOutAndWidgetsFollow() {
        Rig rig({240, 320});
        const int portraitWidth = rig.widget(kList)->width();
        rig.frame.turnAction()->trigger();
        QCOMPARE(rig.device.host().system().GetScreenSize(), (ScreenSize{320, 240}));
        VerifyPlacement(rig, {320, 240});
        // Both side margins stay fixed, so the list gains the full difference in screen width, 320
        // - 240 = 80.
        QCOMPARE(rig.widget(kList)->width(), portraitWidth + 80);
        QCOMPARE(rig.widget(kDelete)->geometry().right() + 1,
                 rig.widget(kList)->geometry().right() + 1);
        // The second turn shows that the layout returns to its start instead of drifting.
        rig.frame.turnAction()->trigger();
        VerifyPlacement(rig, {240, 320});
    }

    void zoomScalesTheScreenButNotTheDevice() {
        Rig rig({240, 320});
        // The frame doubles from 240x320 to 480x640 while the model's rectangles and the device's
        // reported screen size stay as they were. Only the widgets' geometry is multiplied, so the
        // dialog never has to lay itself out for a zoom.
        rig.frame.SetZoom(2);
        QCOMPARE(rig.frame.size(), QSize(480, 640));
        const Rect list = rig.dialog.list().rect();
        QCOMPARE(rig.widget(kList)->geometry(),
                 QRect(2 * list.left, 2 * list.top, 2 * list.width(), 2 * list.height()));
        QCOMPARE(rig.device.host().system().GetScreenSize(), (ScreenSize{240, 320}));
    }

    void softKeysShowThePopupsAndItemsDeliverCommands() {
        Rig rig({240, 320});
        QCOMPARE(rig.frame.softKeyButton(0)->text(), QStringLiteral("Tools"));
        QCOMPARE(rig.frame.softKeyButton(1)->text(), QStringLiteral("Menu"));

        QMenu* tools = rig.frame.popupMenu(0);
        const QList<QAction*> items = tools->actions();
        QCOMPARE(items.size(), 5);
        QCOMPARE(items[0]->text(), QStringLiteral("Clear"));
        QVERIFY(items[1]->isSeparator());
        QCOMPARE(items[2]->text(), QStringLiteral("Save"));
        // The divider between Save and Import is a line, never the OK command.
        QVERIFY(items[3]->isSeparator());
        QCOMPARE(items[4]->text(), QStringLiteral("Import"));

        // The pop-up may appear only after the event loop has run, hence the retrying check. Its
        // bottom must lie above the soft key bar, and both positions are compared in global
        // coordinates because the menu is a window of its own.
        QTest::mouseClick(rig.frame.softKeyButton(0), Qt::LeftButton);
        QTRY_VERIFY(tools->isVisible());
        QVERIFY(tools->geometry().bottom() < rig.frame.softKeyBar()->mapToGlobal(QPoint(0, 0)).y());
        tools->hide();

        // Triggering the action directly delivers the command without the menu being open.
        items[2]->trigger();
        QCOMPARE(rig.dialog.commands, std::vector<int>({kSave}));
        // Clear disables Save in the model; the menu is read back after the command.
        items[0]->trigger();
        // The menu is fetched again instead of using the earlier items list, so the check does not
        // depend on the old actions surviving the refresh.
        QVERIFY(!rig.frame.popupMenu(0)->actions()[2]->isEnabled());
        rig.frame.popupMenu(1)->actions()[0]->trigger();
        QCOMPARE(rig.dialog.commands, std::vector<int>({kSave, kClear, kAbout}));
        QVERIFY(!rig.dialog.ended());
    }

    void softKeysAndOkAnswerTheirKeysWhereverTheFocusIs() {
        // The left key opens its pop-up; the right one is a plain command.
        MenuBar bar = TestMenuBar();
        // Without items the second pop-up becomes a plain command: it has no menu, its tooltip
        // drops the word "menu", and pressing it sends the pop-up's own id, 32801.
        bar.popups[1].label = u"Done";
        bar.popups[1].items.clear();
        Rig rig({240, 320}, bar);
        QVERIFY(rig.active);
        QCOMPARE(rig.frame.softKeyButton(0)->toolTip(), QStringLiteral("Tools menu (F1)"));
        QCOMPARE(rig.frame.softKeyButton(1)->toolTip(), QStringLiteral("Done (F2)"));
        QCOMPARE(rig.frame.captionOkButton()->toolTip(),
                 QStringLiteral("ok (Ctrl+Return, Ctrl+Q, Ctrl+W)"));
        QCOMPARE(rig.frame.popupMenu(1), nullptr);
        QWidget* field = rig.widget(kWordField);
        field->setFocus();

        // The key goes to the text field, not the button, to show that F1 works while another
        // widget has the focus. The first entry must be active at once so that the keyboard can
        // carry on in the menu, and opening it must send no command.
        QTest::keyClick(field, Qt::Key_F1);
        QMenu* tools = rig.frame.popupMenu(0);
        QTRY_VERIFY(tools->isVisible());
        QCOMPARE(tools->activeAction(), tools->actions().value(0));
        tools->hide();
        QVERIFY(rig.dialog.commands.empty());

        QTest::mouseClick(rig.frame.softKeyButton(1), Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_F2);
        // Two entries, one from the mouse click and one from F2, so both routes deliver the same
        // command exactly once.
        QCOMPARE(rig.dialog.commands, std::vector<int>({32801, 32801}));

        QSignalSpy finished(&rig.frame, &DeviceFrame::finished);
        QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(rig.dialog.commands.back(), kIdOk);
        QCOMPARE(finished.count(), 1);
    }

    void captionOkDeliversCommandOneAndEndsTheRun() {
        Rig rig({240, 320});
        QSignalSpy finished(&rig.frame, &DeviceFrame::finished);
        QTest::mouseClick(rig.frame.captionOkButton(), Qt::LeftButton);
        QCOMPARE(rig.dialog.commands, std::vector<int>({kIdOk}));
        QVERIFY(rig.dialog.destroyed());
        QCOMPARE(finished.count(), 1);
        // The signal's first argument is the command that ended the run.
        QCOMPARE(finished.first().first().toInt(), kIdOk);
        // Nothing reaches the dialog once the run is over.
        rig.frame.DeliverCommand(kAdd);
        // Still one entry, so the late kAdd was dropped before it reached OnCommand. QCOMPARE
        // needs both sides to have the same type, hence size_t{1} here and in the other size
        // checks.
        QCOMPARE(rig.dialog.commands.size(), size_t{1});
    }

    void buttonsTypingAndSliderReachTheModel() {
        Rig rig({240, 320});
        QVERIFY(rig.active);
        auto* field = qobject_cast<QLineEdit*>(rig.widget(kWordField));
        QTest::mouseClick(qobject_cast<QPushButton*>(rig.widget(kAdd)), Qt::LeftButton);
        QCOMPARE(rig.dialog.commands, std::vector<int>({kAdd}));
        // The dialog moved the focus to the field.
        QVERIFY(field->hasFocus());

        // Text is checked in both directions: typed keys must reach the control, and text set on
        // the control must replace what the field shows.
        QTest::keyClicks(field, QStringLiteral("hello"));
        QCOMPARE(rig.dialog.FindControl(kWordField)->text(), std::u16string(u"hello"));
        rig.dialog.FindControl(kWordField)->SetText(u"abc");
        QCOMPARE(field->text(), QStringLiteral("abc"));

        auto* slider = qobject_cast<QSlider*>(rig.widget(kSlider));
        QCOMPARE(slider->maximum(), 124);
        QTest::keyClick(slider, Qt::Key_End);
        QCOMPARE(rig.dialog.slider().position(), 124);
        // This single notice comes from the slider, which also shows that typing in the field and
        // SetText sent none.
        QCOMPARE(rig.dialog.notices.size(), size_t{1});
        QCOMPARE(rig.dialog.notices[0].notice, Notice::scroll);
        // A position the model sets moves the thumb without a notice.
        rig.dialog.slider().SetPosition(50);
        QCOMPARE(slider->value(), 50);
        QCOMPARE(rig.dialog.notices.size(), size_t{1});
    }

    void listTapsSelectInTheModelAndKeysMoveWithoutANotice() {
        Rig rig({240, 320});
        QVERIFY(rig.active);
        ListView& list = rig.dialog.list();
        list.ReplaceAllItems(
            {{u"cherry", u"5"}, {u"apple", u"3"}, {u"banana", u"4"}, {u"date", u"6"}});
        QTableView* view = rig.listView();
        QCOMPARE(view->model()->rowCount(), 4);

        // visualRect gives viewport coordinates, so the clicks are sent to the viewport and not to
        // the view itself.
        const QPoint rowTwo = view->visualRect(view->model()->index(2, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowTwo);
        QCOMPARE(list.SelectedItem(), 2);
        QCOMPARE(list.SelectionMark(), 2);
        QCOMPARE(rig.dialog.notices.size(), size_t{1});
        QCOMPARE(rig.dialog.notices[0].controlId, kList);
        QCOMPARE(rig.dialog.notices[0].notice, Notice::click);
        QCOMPARE(view->selectionModel()->selectedRows().value(0).row(), 2);
        QCOMPARE(rig.dialog.focusedControlId(), kList);

        // Down moves the model's selection and mark from row 2 to row 3, yet the count stays at
        // one: a tap is reported as a click, a key move is not. Return then adds its own kind of
        // notice.
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(list.SelectedItem(), 3);
        QCOMPARE(list.SelectionMark(), 3);
        QCOMPARE(rig.dialog.notices.size(), size_t{1});
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(rig.dialog.notices.size(), size_t{2});
        QCOMPARE(rig.dialog.notices[1].notice, Notice::returnKey);

        // A right click is the tap-and-hold: the row is selected, the point is the screen's.
        const QPoint rowZero = view->visualRect(view->model()->index(0, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, rowZero);
        QCOMPARE(list.SelectedItem(), 0);
        QCOMPARE(rig.dialog.notices.size(), size_t{3});
        QCOMPARE(rig.dialog.notices[2].notice, Notice::contextMenu);
        // At zoom 1 the frame covers exactly the device screen, so a point mapped to the frame is
        // already in screen coordinates.
        const QPoint expected = view->viewport()->mapTo(&rig.frame, rowZero);
        QCOMPARE(rig.dialog.notices[2].point.x, expected.x());
        QCOMPARE(rig.dialog.notices[2].point.y, expected.y());

        // Held for half a second, the pen selects and opens the menu; lifting it is no tap.
        const QPoint rowOne = view->visualRect(view->model()->index(1, 0)).center();
        // The row is selected on the press itself, before the hold time has passed. The notice
        // comes later from a timer, so the test waits for it. The release must then leave the
        // count at four, or one hold would count as both a menu and a click.
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, rowOne);
        QCOMPARE(list.SelectedItem(), 1);
        QTRY_COMPARE(rig.dialog.notices.size(), size_t{4});
        QCOMPARE(rig.dialog.notices[3].notice, Notice::contextMenu);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, rowOne);
        QCOMPARE(rig.dialog.notices.size(), size_t{4});
    }

    void modelRowChangesShowInTheView() {
        Rig rig({240, 320});
        ListView& list = rig.dialog.list();
        QAbstractItemModel* model = rig.listView()->model();
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Word"));
        list.InsertItem(u"pear");
        // InsertItem returns the row where the text landed, not the number of rows before it. The
        // list is sorted, so apple goes in ahead of pear at row 0, and the weight must be set
        // through the returned index.
        const int apple = list.InsertItem(u"apple");
        list.SetItemText(apple, 1, u"9");
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("apple"));
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("9"));
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("pear"));
        // Row 1, pear, is selected and then moves up to row 0 when apple is deleted. The check
        // asks that view and model agree on the selection; if both had none, the invalid index
        // would give -1.
        list.SelectAndFocus(1);
        list.DeleteItem(0);
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("pear"));
        QCOMPARE(rig.listView()->selectionModel()->selectedRows().value(0).row(),
                 list.SelectedItem());
        list.DeleteAllItems();
        QCOMPARE(model->rowCount(), 0);
    }

    void longTextsAreDrawnInPartAndKeptWhole() {
        Rig rig({240, 320});
        // Ten million units, with a surrogate pair across the drawing bound.
        const QString head(kMaxDrawnUnits - 1, u'a');
        const QString word = head + QString::fromUtf16(u"\U0001F600") + QString(10'000'000, u'b');
        rig.dialog.list().InsertItem(word.toStdU16String());
        rig.dialog.list().InsertItem(u"short");
        QTableView* view = rig.listView();
        const QModelIndex cell = view->model()->index(0, 0);
        QCOMPARE(cell.data().toString().size(), word.size());
        auto* delegate = qobject_cast<QStyledItemDelegate*>(view->itemDelegateForIndex(cell));
        QVERIFY(delegate != nullptr);
        QCOMPARE(delegate->displayText(cell.data(), QLocale()), head);
        QCOMPARE(delegate->displayText(view->model()->index(1, 0).data(), QLocale()),
                 QStringLiteral("short"));
        // Rendering the view for real exercises the shortened drawing path with the huge text in
        // place.
        QVERIFY(!view->grab().isNull());

        // Labels follow the same bound as list cells: the widget gets the shortened text while the
        // control keeps it all.
        rig.dialog.FindControl(kWeightLabel)->SetText(word.toStdU16String());
        QCOMPARE(qobject_cast<QLabel*>(rig.widget(kWeightLabel))->text(), head);
        QCOMPARE(rig.dialog.FindControl(kWeightLabel)->text().size(), std::size_t(word.size()));
    }

    // A program's icon offers every size it has and draws each from its own image (or the
    // nearest larger one, scaled down), however late it is drawn.
    void programIconsOfferEverySizeAndDrawTheNearestImage() {
        const QIcon icon = ProgramIcon(QStringLiteral("Complora"));
        QCOMPARE(icon.availableSizes().size(), 8);
        for (const int side : {16, 32, 256}) {
            const QImage file(QStringLiteral(":/icons/hicolor/%1x%1/apps/complora.png").arg(side));
            // The ratio of 1.0 keeps the display's scaling out of the result. Both images are
            // converted to one format because QImage comparison also takes the format into
            // account.
            QCOMPARE(icon.pixmap(QSize(side, side), 1.0)
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     file.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        QCOMPARE(icon.pixmap(QSize(20, 20), 1.0).size(), QSize(20, 20));
        QCOMPARE(icon.actualSize(QSize(20, 20)), QSize(20, 20));
        // A request above the largest image is answered with 256, so the icon is never enlarged.
        // An unknown program name gives a null icon instead of a substitute.
        QCOMPARE(icon.actualSize(QSize(512, 512)), QSize(256, 256));
        QVERIFY(ProgramIcon(QStringLiteral("Nothing")).isNull());
    }

    void tabsListBoxAndIconFollowTheirModels() {
        testing::TestDevice device;
        OtherControlsDialog dialog(device.platform());
        DeviceFrame frame(dialog, device.host().system());
        frame.Initialize();
        frame.show();
        // Without a menu bar the dialog reaches the bottom of the screen.
        QVERIFY(!frame.softKeyBar()->isVisible());
        QCOMPARE(frame.dialogArea()->geometry(), QRectOf(dialog.WindowRect()));
        for (const auto& control : dialog.controls()) {
            QCOMPARE(frame.WidgetFor(*control)->geometry(), QRectOf(control->rect()));
        }
        QVERIFY(!qobject_cast<QLabel*>(frame.WidgetFor(kIcon))->pixmap().isNull());

        auto* tabs = qobject_cast<QTabWidget*>(frame.WidgetFor(kTabs));
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(2), QStringLiteral("About"));
        // A tap on the tab must reach the model and send one notice, whereas the selection set by
        // the model below moves the widget silently.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        QCOMPARE(dialog.tabs().CurrentSelection(), 1);
        QCOMPARE(dialog.notices.size(), size_t{1});
        QCOMPARE(dialog.notices[0].notice, Notice::selectionChange);
        dialog.tabs().SetCurrentSelection(2);
        QCOMPARE(tabs->currentIndex(), 2);
        QCOMPARE(dialog.notices.size(), size_t{1});

        auto* box = qobject_cast<QAbstractItemView*>(frame.WidgetFor(kListBox));
        QCOMPARE(box->model()->index(0, 0).data().toString(), QStringLiteral("apple"));
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {},
                          box->visualRect(box->model()->index(2, 0)).center());
        // Row 2 is pear in sorted order, although pear was given first.
        QCOMPARE(dialog.listBox().CurrentSelection(), 2);
        QCOMPARE(dialog.notices.size(), size_t{2});
        QCOMPARE(dialog.notices[1].controlId, kListBox);
        QCOMPARE(dialog.notices[1].notice, Notice::selectionChange);
        // A selection the model makes shows without a notice.
        dialog.listBox().SelectString(u"fi");
        QCOMPARE(box->selectionModel()->selectedRows().value(0).row(), 1);
        QCOMPARE(dialog.notices.size(), size_t{2});
    }

    // Runs both adapters without a frame. The model tester checks on every change that the signals
    // and row counts are consistent, and in QtTest mode a violation fails the test. The observer
    // is connected before the first change, since an adapter that missed one would no longer match
    // its control.
    void adaptersPassTheModelTester() {
        ListView list(kList);
        ListViewModel listModel(list);
        Forwarder toListModel([&](const ControlChange& c) { listModel.ApplyChange(c); });
        list.SetObserver(&toListModel);
        QAbstractItemModelTester listTester(&listModel,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        list.InsertColumn(0, u"Word", 150);
        list.InsertColumn(1, u"Weight", 60);
        // The words arrive unsorted, so rows are inserted ahead of existing ones as well as after
        // them. The deletions then remove an inner row and the last one, leaving two of the four
        // before the whole content is replaced.
        for (const char16_t* word : {u"kiwi", u"apple", u"mango", u"Banana"})
            list.InsertItem(word);
        list.SetItemText(1, 1, u"7");
        list.DeleteItem(1);
        list.DeleteItem(list.ItemCount() - 1);
        list.ReplaceAllItems({{u"x", u"1"}, {u"y", u"2"}});
        list.DeleteAllItems();
        QCOMPARE(listModel.rowCount(), 0);

        ListBox box(1020);
        ListBoxModel boxModel(box);
        Forwarder toBoxModel([&](const ControlChange& c) { boxModel.ApplyChange(c); });
        box.SetObserver(&toBoxModel);
        QAbstractItemModelTester boxTester(&boxModel,
                                           QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (const char16_t* word : {u"kiwi", u"apple", u"mango"})
            box.AddString(word);
        // Deletes the first row, then replaces everything with unsorted strings; "a" at row 0
        // shows that the replacement is sorted too.
        box.DeleteString(0);
        box.ReplaceAll({u"b", u"a"});
        QCOMPARE(boxModel.rowCount(), 2);
        QCOMPARE(boxModel.index(0, 0).data().toString(), QStringLiteral("a"));
        box.ResetContent();
        QCOMPARE(boxModel.rowCount(), 0);
    }
};

}  // namespace wordtools

// The class with Q_OBJECT is defined in a source file and not in a header, so the generated moc
// file has to be included after it.
WORDTOOLS_QT_TEST_MAIN(wordtools::DeviceFrameTest)
#include "DeviceFrameTest.moc"
