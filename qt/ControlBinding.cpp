/*
 * Ties each control model to a Qt widget, in both directions. Create picks the binding class from
 * the control's kind, names and places the widget, then registers the binding as the control's
 * observer. From then on a change in the model arrives at OnControlChanged, which handles geometry
 * itself and passes other kinds to the subclass's Show. Input travels the other way, from widget
 * signals through the frame into the model and the dialog. Both paths share showing_: a binding
 * raises it around its own widget writes, so that the handlers those writes set off return early.
 */
#include "qt/ControlBinding.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <limits>
#include <utility>

#include "core/controls/ListBox.h"
#include "core/controls/ListView.h"
#include "core/controls/SimpleControls.h"
#include "qt/DeviceFrame.h"
#include "qt/DeviceListBox.h"
#include "qt/DeviceListView.h"
#include "qt/DeviceSlider.h"
#include "qt/DrawnTextDelegate.h"
#include "qt/ListBoxModel.h"
#include "qt/ListViewModel.h"

namespace wordtools {

namespace {

QString ToQString(const Text& text) {
    return QString::fromStdU16String(text);
}

// The accessible name of a control: its own, or its text, or what it is.
QString AccessibleNameOf(const Control& control) {
    if (!control.accessibleName().empty())
        return ToQString(control.accessibleName());
    // There is no default label, so a compiler's switch warning can point out a kind added later
    // without a name here.
    switch (control.kind()) {
        case ControlKind::editField:
            return QStringLiteral("Edit");
        case ControlKind::slider:
            return QStringLiteral("Slider");
        case ControlKind::pushButton:
            return QStringLiteral("Button");
        case ControlKind::listView:
            return QStringLiteral("List");
        case ControlKind::listBox:
            return QStringLiteral("List box");
        case ControlKind::label:
            return QStringLiteral("Label");
        case ControlKind::icon:
            return QStringLiteral("Icon");
        case ControlKind::tabControl:
            return QStringLiteral("Tabs");
    }
    return QString();
}

Qt::Alignment HorizontalAlignment(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::center:
            return Qt::AlignHCenter;
        case TextAlignment::right:
            return Qt::AlignRight;
        case TextAlignment::left:
            break;
    }
    return Qt::AlignLeft;
}

// Whether a cell of the view shows less than its text: the text, as drawn in the view's font,
// is wider than the cell less the margins the item delegate leaves on either side.
bool CellIsCut(const QAbstractItemView* view, const QModelIndex& index, const QString& text) {
    // Example: with a style margin of 2, margin is 3 and a 100-pixel cell has room for 94 pixels
    // of text. A text 94 wide gives 100 and counts as whole; 95 gives 101 and counts as cut.
    // DrawnText is measured because that is the form the cell shows.
    const int width = view->visualRect(index).width();
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return QFontMetrics(view->font()).horizontalAdvance(DrawnText(text)) + 2 * margin > width;
}

// A list's selection stays visible, in the same colours, when the list loses the focus.
void KeepSelectionColoursWithoutFocus(QWidget* view) {
    QPalette palette = view->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    view->setPalette(palette);
}

class EditBinding : public ControlBinding {
public:
    EditBinding(DeviceFrame& frame, Control& control, QWidget* parent)
        : ControlBinding(frame, control, new QLineEdit(parent)) {
        auto* edit = static_cast<QLineEdit*>(widget_);
        // Words of any length: the widget's own limit would cut a long row's text on show, and
        // the next edit would store the cut text.
        edit->setMaxLength(std::numeric_limits<int>::max());
        // Set before the signal is connected, so the initial text is not delivered back to the
        // control as input.
        edit->setText(ToQString(control.text()));
        // Every change of the text is input, typed or set through the accessibility interface,
        // except the binding's own writes of the model's text.
        QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (showing_)
                return;
            // The lambda holds a reference to the signal's argument, so it has to run before this
            // handler returns.
            frame_.Deliver([&] { control_.SetText(text.toStdU16String()); });
        });
        WatchFocus(edit);
    }

protected:
    void Show(const ControlChange& change) override {
        if (change.kind != ControlChange::Kind::text)
            return;
        auto* edit = static_cast<QLineEdit*>(widget_);
        const QString text = ToQString(control_.text());
        // Typing already shows the text; setting it again would move the cursor.
        if (edit->text() != text) {
            // setText raises textChanged before it returns, so the flag has to cover just this
            // call. The write happens when the model's text differs from what the widget shows,
            // for example after the dialog has replaced it.
            showing_ = true;
            edit->setText(text);
            showing_ = false;
        }
    }
};

class SliderBinding : public ControlBinding {
public:
    SliderBinding(DeviceFrame& frame, Slider& slider, QWidget* parent)
        : ControlBinding(frame, slider, new DeviceSlider(parent)), slider_(slider) {
        auto* widget = static_cast<DeviceSlider*>(widget_);
        widget->setTickPosition(QSlider::NoTicks);
        // Runs before valueChanged is connected, and again for each value change the control
        // reports.
        ShowValue();
        QObject::connect(widget, &QSlider::valueChanged, this, [this](int value) {
            if (showing_)
                return;
            frame_.Deliver([&] {
                // The position is stored before the dialog is told, so a handler that reads the
                // slider during the notice finds the new value.
                slider_.SetPosition(value);
                frame_.dialog().Notify(slider_.id(), Notice::scroll);
            });
        });
        WatchFocus(widget);
    }

protected:
    void Show(const ControlChange& change) override {
        if (change.kind == ControlChange::Kind::value)
            ShowValue();
    }

private:
    void ShowValue() {
        auto* widget = static_cast<DeviceSlider*>(widget_);
        // The flag has to cover setRange as well as setValue. If the widget stands at 50 and the
        // new maximum is 10, setRange itself moves it to 10 and raises valueChanged; taken as
        // input, that 10 would overwrite the model's position before it is read below.
        showing_ = true;
        widget->SetReadoutOffset(slider_.readoutOffset());
        // The range goes first because setValue clips to the range in force: a position of 80 set
        // under an old maximum of 50 would show as 50.
        widget->setRange(slider_.minimum(), slider_.maximum());
        widget->setValue(slider_.position());
        showing_ = false;
    }

    Slider& slider_;
};

class ButtonBinding : public ControlBinding {
public:
    ButtonBinding(DeviceFrame& frame, Control& control, QWidget* parent)
        : ControlBinding(frame, control, new QPushButton(parent)) {
        auto* button = static_cast<QPushButton*>(widget_);
        // A push button inside a QDialog is auto-default unless told otherwise, and Enter could
        // then press it without the dialog model having a say.
        button->setAutoDefault(false);
        button->setText(ToQString(control.text()));
        // A click goes out as a command with the control's id, not as a notice. No showing_ test
        // is needed, since setting the caption does not raise clicked.
        QObject::connect(button, &QPushButton::clicked, this,
                         [this] { frame_.DeliverCommand(control_.id()); });
        WatchFocus(button);
    }

protected:
    void Show(const ControlChange& change) override {
        if (change.kind == ControlChange::Kind::text) {
            static_cast<QPushButton*>(widget_)->setText(ToQString(control_.text()));
        }
    }
};

class LabelBinding : public ControlBinding {
public:
    LabelBinding(DeviceFrame& frame, Control& control, QWidget* parent)
        : ControlBinding(frame, control, new QLabel(parent)) {
        auto* label = static_cast<QLabel*>(widget_);
        // QLabel otherwise guesses the format, and a text that looks like markup would be rendered
        // as rich text instead of shown as it stands.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(HorizontalAlignment(control.alignment()) |
                            (control.verticallyCentered() ? Qt::AlignVCenter : Qt::AlignTop));
        // A static text breaks its lines between words, as the device's does; one centred
        // between its top and bottom keeps to one line.
        label->setWordWrap(!control.verticallyCentered());
        ShowText();
    }

protected:
    void Show(const ControlChange& change) override {
        if (change.kind == ControlChange::Kind::text)
            ShowText();
    }

    // A label reads as its text (QLabel's name while it has no name of its own); a name the
    // template gives it describes it.
    void ShowAccessibleName() override {
        widget_->setAccessibleName(control_.text().empty() ? AccessibleNameOf(control_)
                                                           : QString());
        if (control_.accessibleName() != control_.text())
            widget_->setAccessibleDescription(AccessibleNameOf(control_));
    }

private:
    void ShowText() {
        static_cast<QLabel*>(widget_)->setText(DrawnText(ToQString(control_.text())));
    }
};

// The icon resource the control names, from the frame's resources; an icon without an image
// there shows its number on a coloured tile.
class IconBinding : public ControlBinding {
public:
    IconBinding(DeviceFrame& frame, IconControl& icon, QWidget* parent)
        : ControlBinding(frame, icon, new QLabel(parent)), icon_(icon) {
        static_cast<QLabel*>(widget_)->setAlignment(Qt::AlignCenter);
    }

    // The picture is made for the widget's exact size, so it has to be drawn again after each
    // placement, and only once the base class has set the new geometry.
    void Place() override {
        ControlBinding::Place();
        Draw();
    }

protected:
    void Show(const ControlChange& change) override {
        if (change.kind == ControlChange::Kind::value)
            Draw();
    }

private:
    void Draw() {
        const QSize size = widget_->size();
        // An empty rectangle has nothing to draw on: a painter cannot open a pixmap of zero width
        // or height. The next Place with a real size draws the icon.
        if (size.isEmpty())
            return;
        const QIcon image = frame_.IconResource(icon_.iconId());
        if (!image.isNull()) {
            // Square, as the device draws a 32 x 32 icon, at the largest size that fits.
            const int side = std::min(size.width(), size.height());
            // Passing the device pixel ratio keeps the icon sharp on dense screens: a side of 32
            // at a ratio of 2 asks for 64 real pixels.
            static_cast<QLabel*>(widget_)->setPixmap(
                image.pixmap(QSize(side, side), widget_->devicePixelRatioF()));
            return;
        }
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Drawn one pixel inside the edge so that the outline, which lies half outside its path,
        // is not clipped.
        const QRectF box = QRectF(pixmap.rect()).adjusted(1, 1, -1, -1);
        // The hue steps by 47 degrees per id and wraps at 360, so neighbouring ids get clearly
        // different colours: id 7 gives 329, id 8 gives 376 and so 16. As 47 and 360 share no
        // factor, 360 consecutive ids have distinct hues.
        painter.setBrush(QColor::fromHsv((icon_.iconId() * 47) % 360, 140, 200));
        painter.setPen(QColor(60, 60, 60));
        painter.drawRoundedRect(box, box.width() / 6, box.height() / 6);
        painter.setPen(Qt::white);
        QFont font = widget_->font();
        // A third of the tile's height, but at least 6: a box 46 high gives 15, one 12 high gives
        // 4 and is raised to 6. The floor also keeps the size above zero, which setPixelSize
        // requires.
        font.setPixelSize(std::max(6, static_cast<int>(box.height() / 3)));
        painter.setFont(font);
        painter.drawText(box, Qt::AlignCenter, QString::number(icon_.iconId()));
        // The painter lets go of the pixmap before the label takes a shared copy of it.
        painter.end();
        static_cast<QLabel*>(widget_)->setPixmap(pixmap);
    }

    IconControl& icon_;
};

class TabBinding : public ControlBinding {
public:
    TabBinding(DeviceFrame& frame, TabControl& tabs, QWidget* parent)
        : ControlBinding(frame, tabs, new QTabWidget(parent)), tabs_(tabs) {
        auto* widget = static_cast<QTabWidget*>(widget_);
        ShowTabs();
        QObject::connect(widget, &QTabWidget::currentChanged, this, [this](int index) {
            // QTabWidget reports index -1 when its last page goes; that is not a tab the user
            // chose.
            if (showing_ || index < 0)
                return;
            frame_.Deliver([&] {
                // The model's selection is set first, so the dialog reads the new tab when it
                // handles the notice.
                tabs_.SetCurrentSelection(index);
                frame_.dialog().Notify(tabs_.id(), Notice::selectionChange);
            });
        });
        // The tab bar, not the QTabWidget around it, receives the keyboard focus, so the filter
        // has to sit there.
        WatchFocus(widget->tabBar());
    }

protected:
    void Show(const ControlChange& change) override {
        if (change.kind == ControlChange::Kind::value)
            ShowTabs();
    }

private:
    void ShowTabs() {
        auto* widget = static_cast<QTabWidget*>(widget_);
        // Adding the first page, removing the current one and setCurrentIndex each raise
        // currentChanged, so the flag stays up for the whole rebuild.
        showing_ = true;
        // Surplus pages go from the end, which leaves the indexes of the others unchanged: going
        // from 5 tabs to 3 removes 4, then 3. removeTab only takes the page out of the widget, so
        // the page is deleted by hand.
        while (widget->count() > tabs_.Count()) {
            QWidget* page = widget->widget(widget->count() - 1);
            widget->removeTab(widget->count() - 1);
            delete page;
        }
        // The pages stay empty: the dialog's other controls lie over the tab control.
        while (widget->count() < tabs_.Count())
            widget->addTab(new QWidget(widget), QString());
        for (int i = 0; i < tabs_.Count(); ++i)
            widget->setTabText(i, ToQString(tabs_.TabText(i)));
        // Without a selection in the model the widget keeps the tab it has, since a QTabWidget
        // with pages shows one of them as current.
        if (tabs_.CurrentSelection() >= 0)
            widget->setCurrentIndex(tabs_.CurrentSelection());
        showing_ = false;
    }

    TabControl& tabs_;
};

class ListViewBinding : public ControlBinding {
public:
    ListViewBinding(DeviceFrame& frame, ListView& list, QWidget* parent)
        : ControlBinding(frame, list, new DeviceListView(parent)), list_(list) {
        auto* view = static_cast<DeviceListView*>(widget_);
        // The model and the delegate have the view as parent, and so go when the binding deletes
        // its widget. setModel and setItemDelegate do not take ownership themselves.
        model_ = new ListViewModel(list, view);
        model_->SetCutCellTest([view](const QModelIndex& index, const QString& text) {
            return CellIsCut(view, index, text);
        });
        // setModel gives the view a new selection model, so the connection to selectionModel()
        // further down has to come after this line; made earlier, it would listen to the one
        // replaced here.
        view->setModel(model_);
        view->setItemDelegate(new RowFocusDelegate(view));
        view->setSortingEnabled(false);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The user cannot click or drag the headers, and the last column is not stretched, so the
        // widths that ShowColumns takes from the control are the ones shown.
        view->horizontalHeader()->setSectionsClickable(false);
        view->horizontalHeader()->setSectionsMovable(false);
        view->horizontalHeader()->setStretchLastSection(false);
        KeepSelectionColoursWithoutFocus(view);

        QObject::connect(view, &DeviceListView::rowPressed, this, [this](int row) {
            frame_.Deliver([&] {
                // A negative row means that the press hit no row, which clears the control's
                // selection.
                if (row >= 0) {
                    list_.TapRow(row);
                } else {
                    list_.ClearSelection();
                }
            });
        });
        QObject::connect(view, &DeviceListView::rowClicked, this,
                         [this](int) { Notify(Notice::click); });
        QObject::connect(view, &DeviceListView::rowDoubleClicked, this,
                         [this](int) { Notify(Notice::doubleClick); });
        QObject::connect(view, &DeviceListView::returnPressed, this,
                         [this] { Notify(Notice::returnKey); });
        QObject::connect(view, &DeviceListView::rowHeld, this, [this](int, QPoint global) {
            // The press arrives in global screen coordinates; the dialog gets the point in the
            // device's own.
            Notify(Notice::contextMenu, frame_.DevicePointOf(global));
        });
        // Cursor keys move the selection as the control does, without a tap notice.
        QObject::connect(view, &DeviceListView::cursorMoved, this, [this](int row) {
            frame_.Deliver([&] {
                list_.SelectAndFocus(row);
                list_.SetSelectionMark(row);
            });
        });
        // A selection the view makes on its own (an assistive tool selecting a row) is the
        // user's, as a cursor key's is: the control's selection, focus and mark follow it.
        QObject::connect(
            view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
                if (showing_)
                    return;
                // Whole rows are selected, so there is one index for each cell of the row, and the
                // first is enough to tell the row. An empty list becomes -1.
                const QModelIndexList cells =
                    static_cast<QAbstractItemView*>(widget_)->selectionModel()->selectedIndexes();
                const int row = cells.isEmpty() ? -1 : cells.first().row();
                // A selection that the model already holds is not news, so only a real difference
                // is delivered.
                if (row == list_.SelectedItem())
                    return;
                frame_.Deliver([&] {
                    if (row >= 0) {
                        list_.SelectAndFocus(row);
                        list_.SetSelectionMark(row);
                    } else {
                        list_.ClearSelection();
                    }
                });
            });
        view->SetRowFinder([this](TextView prefix) { return list_.FindPrefix(prefix); });
        // Qt gives a focused view a current row of its own; the core's focused row wins.
        QObject::connect(view, &DeviceListView::focusEntered, this, [this] { ShowSelection(); });
        WatchFocus(view);
        ShowSelection();
    }

    // The column widths depend on the frame's zoom as the widget's rectangle does, so both are
    // applied again together.
    void Place() override {
        ControlBinding::Place();
        ShowColumns();
    }

protected:
    void Show(const ControlChange& change) override {
        auto* view = static_cast<DeviceListView*>(widget_);
        // The view's selection follows the control's here, not the other way round.
        const bool wasShowing = std::exchange(showing_, true);
        ShowChange(view, change);
        showing_ = wasShowing;
    }

private:
    void ShowChange(DeviceListView* view, const ControlChange& change) {
        switch (change.kind) {
            case ControlChange::Kind::columns:
                // The model takes the change first, since the header can only size sections that
                // the model already reports.
                model_->ApplyChange(change);
                ShowColumns();
                return;
            case ControlChange::Kind::rowsReset:
                model_->ApplyChange(change);
                // A reset forgets the header's section sizes.
                ShowColumns();
                ShowSelection();
                return;
            // Qt adjusts its own selection and current row when rows come or go. The control's
            // rows are the ones that count, so both are read from the list again after the model
            // has changed.
            case ControlChange::Kind::rowsInserted:
            case ControlChange::Kind::rowsRemoved:
            case ControlChange::Kind::rowChanged:
                model_->ApplyChange(change);
                ShowSelection();
                return;
            case ControlChange::Kind::selection:
                ShowSelection();
                return;
            case ControlChange::Kind::ensureVisible:
                // Rows outside the model are ignored; row 5 of a list of 5 is already past the
                // end.
                if (change.first >= 0 && change.first < model_->rowCount()) {
                    view->scrollTo(model_->index(change.first, 0),
                                   QAbstractItemView::EnsureVisible);
                }
                return;
            default:
                return;
        }
    }

    void Notify(Notice notice, ScreenPoint point = {}) {
        frame_.Deliver([&] { frame_.dialog().Notify(list_.id(), notice, point); });
    }

    void ShowColumns() {
        auto* view = static_cast<DeviceListView*>(widget_);
        const auto& columns = list_.columns();
        // Stops at the smaller of the control's column count and kColumns. Widths are in device
        // units: at a zoom of 1.5 a column of 33 comes to 49.5 and is rounded to 50.
        for (int i = 0; i < static_cast<int>(columns.size()) && i < ListView::kColumns; ++i) {
            view->horizontalHeader()->resizeSection(i, qRound(columns[i].width * frame_.zoom()));
        }
    }

    void ShowSelection() {
        auto* view = static_cast<DeviceListView*>(widget_);
        // Puts the flag back to its earlier value, not to false: this also runs inside Show, which
        // needs the flag up until its whole change is done.
        const bool wasShowing = std::exchange(showing_, true);
        QItemSelectionModel* selection = view->selectionModel();
        const int rows = model_->rowCount();
        const int focused = list_.FocusedItem();
        const int selected = list_.SelectedItem();
        // Focus and selection are separate in the control and may lie on different rows. NoUpdate
        // moves the current row without selecting it, so focus on 4 and selection on 2 leaves row
        // 2 highlighted and row 4 current. An index outside the rows counts as none.
        if (focused >= 0 && focused < rows) {
            selection->setCurrentIndex(model_->index(focused, 0), QItemSelectionModel::NoUpdate);
        } else {
            selection->clearCurrentIndex();
        }
        if (selected >= 0 && selected < rows) {
            selection->select(model_->index(selected, 0),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        } else {
            // clearSelection leaves the current index alone, so the focused row set above
            // survives.
            selection->clearSelection();
        }
        showing_ = wasShowing;
    }

    ListView& list_;
    ListViewModel* model_ = nullptr;
};

class ListBoxBinding : public ControlBinding {
public:
    ListBoxBinding(DeviceFrame& frame, ListBox& list, QWidget* parent)
        : ControlBinding(frame, list, new DeviceListBox(parent)), list_(list) {
        auto* view = static_cast<DeviceListBox*>(widget_);
        view->SetRowFinder([this](TextView prefix) { return list_.FindPrefix(prefix); });
        model_ = new ListBoxModel(list, view);
        model_->SetCutCellTest([view](const QModelIndex& index, const QString& text) {
            return CellIsCut(view, index, text);
        });
        // Has to precede the connection to selectionModel() below, because setModel replaces that
        // object.
        view->setModel(model_);
        view->setItemDelegate(new DrawnTextDelegate(view));
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        KeepSelectionColoursWithoutFocus(view);
        QObject::connect(
            view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
                if (showing_)
                    return;
                const QModelIndexList rows =
                    static_cast<DeviceListBox*>(widget_)->selectionModel()->selectedRows();
                const int row = rows.isEmpty() ? -1 : rows.first().row();
                // An emptied selection is delivered as -1. The list is updated before the notice,
                // so the dialog's handler sees the new row.
                frame_.Deliver([&] {
                    list_.SetCurrentSelection(row);
                    frame_.dialog().Notify(list_.id(), Notice::selectionChange);
                });
            });
        // Qt raises no selectionChanged when the selected row stays the same, so a tap on it takes
        // this route to give the dialog the same notice.
        QObject::connect(view, &DeviceListBox::selectedRowTapped, this, [this](int row) {
            frame_.Deliver([&] {
                list_.SetCurrentSelection(row);
                frame_.dialog().Notify(list_.id(), Notice::selectionChange);
            });
        });
        QObject::connect(view, &QAbstractItemView::doubleClicked, this, [this] {
            frame_.Deliver([&] { frame_.dialog().Notify(list_.id(), Notice::doubleClick); });
        });
        WatchFocus(view);
        ShowSelection();
    }

protected:
    void Show(const ControlChange& change) override {
        switch (change.kind) {
            case ControlChange::Kind::rowsReset:
            case ControlChange::Kind::rowsInserted:
            case ControlChange::Kind::rowsRemoved:
            case ControlChange::Kind::rowChanged:
                // When rows go, Qt drops or moves the selection by itself, which would look like a
                // choice by the user. The flag is lowered before ShowSelection, which raises and
                // lowers it again: these plain assignments do not nest, unlike the saved value in
                // ListViewBinding.
                showing_ = true;
                model_->ApplyChange(change);
                showing_ = false;
                ShowSelection();
                return;
            case ControlChange::Kind::selection:
                ShowSelection();
                return;
            default:
                return;
        }
    }

private:
    void ShowSelection() {
        auto* view = static_cast<DeviceListBox*>(widget_);
        showing_ = true;
        const int selected = list_.CurrentSelection();
        if (selected >= 0 && selected < model_->rowCount()) {
            const QModelIndex index = model_->index(selected, 0);
            // Here the current row and the selected row are one, so a single call sets both, and
            // the row is then scrolled into view. A selection outside the model's rows clears the
            // highlight and leaves the scroll position alone.
            view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            view->scrollTo(index);
        } else {
            view->selectionModel()->clearSelection();
        }
        showing_ = false;
    }

    ListBox& list_;
    ListBoxModel* model_ = nullptr;
};

}  // namespace

std::unique_ptr<ControlBinding> ControlBinding::Create(DeviceFrame& frame, Control& control,
                                                       QWidget* parent) {
    std::unique_ptr<ControlBinding> binding;
    // The casts rely on kind() matching the object's real class: a control that reports listView
    // has to be a ListView. A new kind needs its own case, since the calls after the switch use
    // the binding without a check.
    switch (control.kind()) {
        case ControlKind::editField:
            binding = std::make_unique<EditBinding>(frame, control, parent);
            break;
        case ControlKind::slider:
            binding = std::make_unique<SliderBinding>(frame, static_cast<Slider&>(control), parent);
            break;
        case ControlKind::pushButton:
            binding = std::make_unique<ButtonBinding>(frame, control, parent);
            break;
        case ControlKind::listView:
            binding =
                std::make_unique<ListViewBinding>(frame, static_cast<ListView&>(control), parent);
            break;
        case ControlKind::listBox:
            binding =
                std::make_unique<ListBoxBinding>(frame, static_cast<ListBox&>(control), parent);
            break;
        case ControlKind::label:
            binding = std::make_unique<LabelBinding>(frame, control, parent);
            break;
        case ControlKind::icon:
            binding =
                std::make_unique<IconBinding>(frame, static_cast<IconControl&>(control), parent);
            break;
        case ControlKind::tabControl:
            binding =
                std::make_unique<TabBinding>(frame, static_cast<TabControl&>(control), parent);
            break;
    }
    // These two calls are virtual and wait until the object is complete, because a call from the
    // base constructor would not reach the overrides in IconBinding, ListViewBinding or
    // LabelBinding. The observer is set last, so the control reports only to a binding that is
    // named and placed.
    binding->ShowAccessibleName();
    binding->Place();
    control.SetObserver(binding.get());
    return binding;
}

// The subclass makes the widget in its initializer list, so widget_ is ready when the subclass's
// constructor body sets it up and connects its signals.
ControlBinding::ControlBinding(DeviceFrame& frame, Control& control, QWidget* widget)
    : frame_(frame), control_(control), widget_(widget) {}

void ControlBinding::ShowAccessibleName() {
    widget_->setAccessibleName(AccessibleNameOf(control_));
}

ControlBinding::~ControlBinding() {
    // Comes first, so that the control cannot call a binding whose subclass part is already gone.
    // The control therefore has to outlive its binding.
    control_.SetObserver(nullptr);
    // What the widget says while it goes is not input.
    widget_->blockSignals(true);
    // This also deletes the children of the widget, such as the list models and delegates. The
    // binding has to go before the parent widget, whose destructor would otherwise delete the same
    // widget first.
    delete widget_;
}

void ControlBinding::Place() {
    // Position, enabled state and visibility are read from the control together here and nowhere
    // else, so a change to one of them reaches the widget through a geometry change or a direct
    // call of Place.
    widget_->setGeometry(frame_.WidgetRectOf(control_.rect()));
    widget_->setEnabled(control_.enabled());
    widget_->setVisible(control_.visible());
}

void ControlBinding::OnControlChanged(Control&, const ControlChange& change) {
    // Geometry ends here and does not reach Show. For a text change the accessible name is
    // refreshed before the widget's text, since the name may depend on it.
    if (change.kind == ControlChange::Kind::geometry) {
        Place();
        return;
    }
    if (change.kind == ControlChange::Kind::text)
        ShowAccessibleName();
    Show(change);
}

void ControlBinding::WatchFocus(QWidget* focusWidget) {
    // The widget watched may be a part of the bound one, as the tab bar is. The event filter
    // reports focus under the control's id in either case.
    focusWidget->installEventFilter(this);
}

bool ControlBinding::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Focus given in the widgets (mouse, Tab, a shortcut, or setFocus through the
        // accessibility interface) is the user's. Focus Qt hands back when a window, a pop-up
        // or a menu bar lets it go is not: the dialog's own focus is restored after the input.
        // The frame's own moves report the model's focus back to it, which changes nothing.
        switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::ActiveWindowFocusReason:
            case Qt::PopupFocusReason:
            case Qt::MenuBarFocusReason:
                break;
            default:
                frame_.dialog().FocusFromUser(control_.id());
                break;
        }
    }
    // The base class returns false, so the event goes on to the widget: the binding only listens
    // and does not hold focus back.
    return QObject::eventFilter(watched, event);
}

}  // namespace wordtools
