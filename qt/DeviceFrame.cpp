/*
 * Draws a dialog model as a zoomable device screen and turns Qt input into calls on that model.
 * The constructor makes the actions, caption bar and soft keys; Initialize then runs the dialog's
 * own start and makes one binding per control. Input from keys, buttons and menus goes through
 * Deliver, which counts nesting, and when the outermost input returns, AfterInput either finishes
 * the run or copies stacking order, focus and menu bar from the model to the widgets. Geometry
 * stays in device pixels until Scale multiplies it by the zoom, so a zoom or a turn just lays
 * everything out again. Once runFinished_ is set, no further input reaches the dialog through
 * Deliver.
 */
#include "qt/DeviceFrame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "qt/ControlBinding.h"

namespace wordtools {

namespace {

// The 8-point system font at 96 dpi is about 11 pixels high.
constexpr int kFontPixels = 11;
const QColor kCaptionColor(0x0a, 0x24, 0x6a);
const QColor kSoftKeyBarColor(0x2b, 0x3a, 0x55);

QString ToQString(const Text& text) {
    return QString::fromStdU16String(text);
}

// Rounds to the nearest pixel, halves away from zero: 11 at zoom 1.5 is 16.5 and becomes 17.
int Scale(int value, double zoom) {
    return static_cast<int>(std::lround(value * zoom));
}

// The fields a label names: the controls that take input.
bool IsField(const Control& control) {
    switch (control.kind()) {
        case ControlKind::editField:
        case ControlKind::slider:
        case ControlKind::listView:
        case ControlKind::listBox:
            return true;
        default:
            return false;
    }
}

// The field that label names: the nearest field to the label's right whose line holds the
// label's middle, as "Word:" stands before the Word field. Labels may overlap their field by a
// little (the dialog units round), but must start before it and have their middle left of it.
const Control* FieldNamedBy(const Control& label,
                            const std::vector<std::unique_ptr<Control>>& controls) {
    if (label.kind() != ControlKind::label || label.text().empty())
        return nullptr;
    const Rect l = label.rect();
    const int middleY = (l.top + l.bottom) / 2;
    const int middleX = (l.left + l.right) / 2;
    const Control* nearest = nullptr;
    for (const auto& control : controls) {
        if (!IsField(*control))
            continue;
        const Rect f = control->rect();
        // The bottom edge is exclusive, so of two fields stacked edge to edge just one can hold
        // the label's middle. A label from 10 to 20 has its middle at 15 and matches a field from
        // 8 to 22, but not one that ends at 15.
        if (middleY < f.top || middleY >= f.bottom || middleX >= f.left || l.left >= f.left)
            continue;
        // The strict comparison keeps the earlier control when two fields start at the same left
        // edge.
        if (nearest == nullptr || f.left < nearest->rect().left)
            nearest = control.get();
    }
    return nearest;
}

QString KeyText(const QKeySequence& keys) {
    return keys.toString(QKeySequence::NativeText);
}

void FillBackground(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // A plain child widget does not paint its Window colour by itself; without this the parent's
    // background would show through.
    widget->setAutoFillBackground(true);
}

}  // namespace

// Reads the dialog's caption, template, metrics and menu bar, so these must be ready before the
// frame is made. The controls get no widgets here; that waits for Initialize.
DeviceFrame::DeviceFrame(Dialog& dialog, HostSystem& system, double zoom, QWidget* parent)
    : QWidget(parent),
      dialog_(dialog),
      system_(system),
      zoom_(std::clamp(zoom, kMinimumZoom, kMaximumZoom)) {
    setWindowTitle(ToQString(dialog.caption()));

    turnAction_ = new QAction(tr("&Turn screen"), this);
    turnAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(turnAction_, &QAction::triggered, this, &DeviceFrame::TurnScreen);
    zoomInAction_ = new QAction(tr("Zoom &in"), this);
    zoomInAction_->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    // Steps to the next whole factor: 1.5 goes to 2 and 2 goes to 3. SetZoom clamps the result, so
    // a step past the maximum changes nothing.
    connect(zoomInAction_, &QAction::triggered, this, [this] { SetZoom(std::floor(zoom_) + 1.0); });
    zoomOutAction_ = new QAction(tr("Zoom &out"), this);
    zoomOutAction_->setShortcut(QKeySequence::ZoomOut);
    // Steps down to the next whole factor: 2.5 goes to 2, and 2 goes to 1. At 1 it asks for 0,
    // which SetZoom clamps back to 1.
    connect(zoomOutAction_, &QAction::triggered, this, [this] { SetZoom(std::ceil(zoom_) - 1.0); });
    addActions({turnAction_, zoomInAction_, zoomOutAction_});

    // The common keys of a desktop reach the program's own commands: Save (with its
    // question), ok (the close flow) and, in a list, Delete (with its question).
    saveAction_ = new QAction(tr("&Save"), this);
    saveAction_->setShortcut(SaveSequence());
    connect(saveAction_, &QAction::triggered, this, [this] {
        // The command is looked up when the action fires, not when it is made; 0 means the program
        // has no such command.
        if (const int save = dialog_.commonCommands().save; save != 0)
            DeliverCommand(save);
    });
    closeAction_ = new QAction(tr("&Close (ok)"), this);
    closeAction_->setShortcuts(CloseSequences());
    connect(closeAction_, &QAction::triggered, this, &DeviceFrame::PressOk);
    deleteAction_ = new QAction(tr("&Delete the selected entry"), this);
    // Shown in the host menu; the key itself works in the lists only (ListKeys).
    deleteAction_->setShortcut(QKeySequence(Qt::Key_Delete));
    deleteAction_->setShortcutContext(Qt::WidgetShortcut);
    connect(deleteAction_, &QAction::triggered, this, &DeviceFrame::DeleteEntry);
    // deleteAction_ is left out on purpose: the lists get Delete actions of their own in
    // AddCommonKeys, so the key keeps its usual meaning elsewhere.
    addActions({saveAction_, closeAction_});

    // The soft keys' and the caption ok's keys work wherever the focus is in the window.
    for (int i = 0; i < 2; ++i) {
        // Both keys are registered whatever the menu bar holds; PressSoftKey ignores an index that
        // has no pop-up.
        auto* key = new QAction(this);
        key->setShortcut(SoftKeySequence(i));
        connect(key, &QAction::triggered, this, [this, i] { PressSoftKey(i, Press::key); });
        addAction(key);
    }
    auto* ok = new QAction(this);
    // Qt gives the keypad's Enter a key code of its own, so it needs a second sequence beside
    // Return.
    ok->setShortcuts({OkSequence(), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    connect(ok, &QAction::triggered, this, &DeviceFrame::PressOk);
    addAction(ok);

    BuildScreen();
}

DeviceFrame::~DeviceFrame() {
    // No input reaches the dialog any more, and the controls, which outlive the frame, stop
    // calling into it.
    runFinished_ = true;
    bindings_.clear();
}

// Makes the fixed parts of the screen once, from the constructor. The refresh, font and geometry
// calls come last because they use the label, buttons and soft keys made above them.
void DeviceFrame::BuildScreen() {
    FillBackground(this, Qt::black);

    captionBar_ = new QWidget(this);
    captionBar_->setObjectName(QStringLiteral("captionBar"));
    FillBackground(captionBar_, kCaptionColor);
    captionLabel_ = new QLabel(ToQString(dialog_.caption()), captionBar_);
    captionLabel_->setTextFormat(Qt::PlainText);
    // One palette serves both kinds of widget: labels draw with WindowText, the flat soft-key
    // buttons with ButtonText.
    QPalette white = captionLabel_->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    white.setColor(QPalette::ButtonText, Qt::white);
    captionLabel_->setPalette(white);
    okButton_ = new QPushButton(QStringLiteral("ok"), captionBar_);
    okButton_->setObjectName(QStringLiteral("captionOkButton"));
    okButton_->setAccessibleName(QStringLiteral("ok"));
    okButton_->setToolTip(QStringLiteral("ok (%1)").arg(
        KeyText(OkSequence()) + QStringLiteral(", ") + KeyText(CloseSequences().first()) +
        QStringLiteral(", ") + KeyText(CloseSequences().last())));
    okButton_->setAutoDefault(false);
    // A click must not take the keyboard focus from the control being used, or the focus read back
    // after the input would no longer be found on that control. The soft keys follow the same
    // rule.
    okButton_->setFocusPolicy(Qt::NoFocus);
    okButton_->setVisible(dialog_.dialogTemplate().captionOkButton);
    connect(okButton_, &QPushButton::clicked, this, &DeviceFrame::PressOk);

    dialogArea_ = new QWidget(this);
    dialogArea_->setObjectName(QStringLiteral("dialogArea"));
    FillBackground(dialogArea_, Qt::white);

    softKeyBar_ = new QWidget(this);
    softKeyBar_->setObjectName(QStringLiteral("softKeyBar"));
    FillBackground(softKeyBar_, kSoftKeyBarColor);
    auto* layout = new QHBoxLayout(softKeyBar_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const std::optional<MenuBar>& bar = dialog_.menuBar();
    // The number of soft keys is fixed here. If the menu bar later has fewer pop-ups,
    // RefreshMenuBar blanks and disables the spare buttons.
    const int popups = bar ? static_cast<int>(bar->popups.size()) : 0;
    for (int i = 0; i < popups; ++i) {
        SoftKey key;
        key.button = new QPushButton(softKeyBar_);
        key.button->setFlat(true);
        key.button->setAutoDefault(false);
        key.button->setFocusPolicy(Qt::NoFocus);
        key.button->setPalette(white);
        key.button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(key.button);
        // The lambda holds the index and not a reference to the SoftKey, which moves into the
        // vector below and may move again as the vector grows.
        connect(key.button, &QPushButton::clicked, this,
                [this, i] { PressSoftKey(i, Press::pen); });
        softKeys_.push_back(std::move(key));
    }
    softKeyBar_->setVisible(bar.has_value());
    RefreshMenuBar();
    ApplyFonts();
    ApplyGeometry();
}

// The widgets are made inside the same input as the dialog's start. Anything delivered while the
// dialog starts is therefore nested, and the read-back waits until the bindings exist, so the
// first SyncFocus can find the focused control's widget.
void DeviceFrame::Initialize() {
    Deliver([this] {
        dialog_.Initialize();
        BuildControls();
    });
}

void DeviceFrame::BuildControls() {
    bindings_.clear();
    for (const auto& control : dialog_.controls()) {
        bindings_.push_back(ControlBinding::Create(*this, *control, dialogArea_));
    }
    // This step and the next find widgets through bindings_, so they must follow the loop that
    // fills it.
    TieLabelsToFields();
    AddCommonKeys();
    // Forgetting the last order makes ApplyDrawingOrder stack the new widgets even when the
    // dialog's order has not changed.
    stackedOrder_.clear();
    ApplyDrawingOrder();
    ApplyGeometry();
}

// Raises the widgets one after another, so the last control in the order ends on top: A, B, C
// leaves C above B above A. An order equal to the last one applied is skipped, which spares a
// restack after every input.
void DeviceFrame::ApplyDrawingOrder() {
    const std::vector<Control*>& order = dialog_.drawingOrder();
    if (order == stackedOrder_)
        return;
    for (Control* control : order) {
        if (QWidget* widget = WidgetFor(*control))
            widget->raise();
    }
    stackedOrder_ = order;
}

QIcon DeviceFrame::IconResource(int iconId) const {
    const auto found = iconResources_.find(iconId);
    return found == iconResources_.end() ? QIcon() : found->second;
}

void DeviceFrame::TieLabelsToFields() {
    for (const auto& control : dialog_.controls()) {
        const Control* field = FieldNamedBy(*control, dialog_.controls());
        // The cast gives nullptr both for a control without a widget and for a widget that is not
        // a QLabel, so the check below covers both.
        auto* label = qobject_cast<QLabel*>(WidgetFor(*control));
        if (field != nullptr && label != nullptr)
            label->setBuddy(WidgetFor(*field));
    }
}

// Counts nested inputs. If a command opens a box and the box delivers another input, the depth
// goes 1, 2, 1, and the read-back waits until the outer command brings it to 0. Reading back
// earlier could finish the run while the outer call is still inside the dialog.
void DeviceFrame::Deliver(const std::function<void()>& input) {
    if (runFinished_)
        return;
    ++inputDepth_;
    input();
    --inputDepth_;
    if (inputDepth_ == 0)
        AfterInput();
}

void DeviceFrame::DeliverCommand(int commandId) {
    Deliver([this, commandId] { dialog_.Command(commandId); });
}

// The end is tested first, so an ended dialog is not asked for its focus or menu bar again. The
// runFinished_ test is needed here as well as in Deliver, because Abandon calls this directly.
void DeviceFrame::AfterInput() {
    if (runFinished_)
        return;
    if (abandoned_ || dialog_.ended()) {
        FinishRun();
        return;
    }
    ApplyDrawingOrder();
    SyncFocus();
    RefreshMenuBar();
}

// The flag is set before Destroy runs: input delivered while the close steps ask their questions
// is dropped, and a second pass through AfterInput returns at once, so finished() is emitted once
// per run.
void DeviceFrame::FinishRun() {
    runFinished_ = true;
    // The close steps may still ask questions (a Save); they run while the frame shows.
    if (!abandoned_ && !dialog_.destroyed())
        dialog_.Destroy();
    emit finished(dialog_.endResult());
}

// While an input is running this only sets the flag, and the outermost Deliver finishes the run as
// it returns. With no input running, the run finishes here.
void DeviceFrame::Abandon() {
    abandoned_ = true;
    if (inputDepth_ == 0)
        AfterInput();
}

QKeySequence DeviceFrame::SoftKeySequence(int index) {
    return QKeySequence(index == 0 ? Qt::Key_F1 : Qt::Key_F2);
}

QKeySequence DeviceFrame::OkSequence() {
    return QKeySequence(Qt::CTRL | Qt::Key_Return);
}

QKeySequence DeviceFrame::SaveSequence() {
    return QKeySequence::Save;
}

QList<QKeySequence> DeviceFrame::CloseSequences() {
    return {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)};
}

// A command number of 0 means the program lacks that command, and its action is then both hidden
// and disabled. Needs the controls' widgets, for the button's tooltip and for the lists' own
// Delete keys.
void DeviceFrame::AddCommonKeys() {
    const CommonCommands commands = dialog_.commonCommands();
    saveAction_->setVisible(commands.save != 0);
    saveAction_->setEnabled(commands.save != 0);
    deleteAction_->setVisible(commands.deleteEntry != 0);
    deleteAction_->setEnabled(commands.deleteEntry != 0);
    if (commands.deleteEntry == 0)
        return;
    if (auto* button = qobject_cast<QPushButton*>(WidgetFor(commands.deleteEntry))) {
        // The text is a copy, so stripping the mnemonic mark leaves the button's own text alone:
        // "&Remove" gives a tooltip such as "Remove (Del in the list)".
        button->setToolTip(QStringLiteral("%1 (%2 in the list)")
                               .arg(button->text().remove(QLatin1Char('&')),
                                    KeyText(QKeySequence(Qt::Key_Delete))));
    }
    for (const auto& control : dialog_.controls()) {
        if (control->kind() != ControlKind::listView && control->kind() != ControlKind::listBox)
            continue;
        QWidget* list = WidgetFor(*control);
        if (list == nullptr)
            continue;
        auto* key = new QAction(list);
        key->setShortcut(QKeySequence(Qt::Key_Delete));
        // The key works while the focus is in the list or a child of it. In an edit field Delete
        // still deletes text. The action belongs to the list and goes when the list does.
        key->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QAction::triggered, this, &DeviceFrame::DeleteEntry);
        list->addAction(key);
    }
}

void DeviceFrame::DeleteEntry() {
    if (const int del = dialog_.commonCommands().deleteEntry; del != 0)
        DeliverCommand(del);
}

void DeviceFrame::PressOk() {
    // isVisible is false when the dialog has no caption ok, so the ok and close keys do nothing
    // there. It is false too while the frame itself is not shown.
    if (okButton_->isVisible())
        DeliverCommand(kIdOk);
}

// The new size is set before dialog_.Size() runs, so the relayout can work from it: 240 by 320
// becomes 320 by 240. The widgets are placed afterwards, from the rectangles the dialog then
// reports.
void DeviceFrame::TurnScreen() {
    Deliver([this] {
        const ScreenSize screen = system_.GetScreenSize();
        system_.SetScreenSize(ScreenSize{screen.height, screen.width});
        dialog_.Size();
    });
    ApplyGeometry();
    emit screenTurned();
}

void DeviceFrame::SetZoom(double zoom) {
    zoom = std::clamp(zoom, kMinimumZoom, kMaximumZoom);
    // Compared after clamping, so zooming in at the maximum neither lays out again nor emits
    // zoomChanged.
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    ApplyFonts();
    ApplyGeometry();
    emit zoomChanged(zoom_);
}

QFont DeviceFrame::DeviceFont() const {
    QFont font;
    font.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    const int highResolution = dialog_.metrics().highResolution ? 2 : 1;
    // A high-resolution device doubles the size before the zoom applies: 11 * 2 at zoom 1.5 gives
    // 33 pixels. The lower bound is there because Qt requires a pixel size above zero.
    font.setPixelSize(std::max(1, Scale(kFontPixels * highResolution, zoom_)));
    return font;
}

// Child widgets without a font of their own inherit the frame's. Menus are windows and do not
// inherit it, so each one is given the font here, and in RebuildPopup when it is made.
void DeviceFrame::ApplyFonts() {
    const QFont font = DeviceFont();
    setFont(font);
    QFont bold = font;
    bold.setBold(true);
    captionLabel_->setFont(bold);
    okButton_->setFont(font);
    for (SoftKey& key : softKeys_) {
        key.button->setFont(bold);
        if (key.menu)
            key.menu->setFont(font);
    }
}

void DeviceFrame::ApplyGeometry() {
    const ScreenSize screen = system_.GetScreenSize();
    const int bar = dialog_.metrics().barHeight;
    setFixedSize(Scale(screen.width, zoom_), Scale(screen.height, zoom_));

    captionBar_->setGeometry(WidgetRectOf(Rect{0, 0, screen.width, bar}));
    // With a bar of 26 at zoom 2 the margin is 26 / 6 = 4, scaled to 8. The ok button is then 52 -
    // 16 = 36 high and 54 wide, with a corner radius of 18 that rounds its ends fully.
    const int margin = Scale(bar / 6, zoom_);
    const int okHeight = Scale(bar, zoom_) - 2 * margin;
    const int okWidth = okHeight * 3 / 2;
    okButton_->setGeometry(captionBar_->width() - margin - okWidth, margin, okWidth, okHeight);
    const QString okStyle = QStringLiteral(
                                "QPushButton { color: white; background: %1;"
                                " border: 1px solid white; border-radius: %2px; }")
                                .arg(kCaptionColor.lighter(150).name())
                                .arg(okHeight / 2);
    // Qt parses and polishes a style sheet again on every call, even an unchanged one.
    if (okButton_->styleSheet() != okStyle)
        okButton_->setStyleSheet(okStyle);
    // The label starts two margins in and ends one margin before the ok button. With the button at
    // x = 418 and a margin of 8 it covers 16 to 410.
    captionLabel_->setGeometry(2 * margin, 0, okButton_->x() - 3 * margin, captionBar_->height());

    dialogArea_->setGeometry(WidgetRectOf(dialog_.WindowRect()));
    softKeyBar_->setGeometry(
        WidgetRectOf(Rect{0, screen.height - bar, screen.width, screen.height}));
    for (const auto& binding : bindings_)
        binding->Place();
}

// Scales the edges and takes the size from their difference, so rectangles that touch on the
// device still touch on the screen. At zoom 1.5 the spans 0 to 5 and 5 to 10 become 0 to 8 and 8
// to 15; scaling the width 5 to 8 instead would push the second one a pixel too far.
QRect DeviceFrame::WidgetRectOf(const Rect& r) const {
    const QPoint topLeft(Scale(r.left, zoom_), Scale(r.top, zoom_));
    const QPoint bottomRight(Scale(r.right, zoom_), Scale(r.bottom, zoom_));
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

QPoint DeviceFrame::GlobalPointOf(ScreenPoint point) const {
    return mapToGlobal(QPoint(Scale(point.x, zoom_), Scale(point.y, zoom_)));
}

// Rounds down, so each screen pixel belongs to the device pixel drawn over it: at zoom 2, x = 7
// gives 3. Points left of or above the frame stay negative (-1 gives -1), where a plain cast would
// give 0, a point inside the screen.
ScreenPoint DeviceFrame::DevicePointOf(QPoint globalPoint) const {
    const QPoint local = mapFromGlobal(globalPoint);
    return ScreenPoint{static_cast<int>(std::floor(local.x() / zoom_)),
                       static_cast<int>(std::floor(local.y() / zoom_))};
}

void DeviceFrame::SyncFocus() {
    if (dialog_.focusMoves() == appliedFocusMoves_) {
        // The dialog has not moved the focus since it was last given: the keyboard focus is
        // where the user put it (a click, Tab, an assistive tool, the window brought forward
        // by a click into a field), and the model takes it up. A row the dialog selects or
        // marks as focused does not move it.
        AdoptKeyboardFocus();
        return;
    }
    // Recorded before the target is checked: a move to a missing or disabled widget counts as
    // handled, and the next call takes up the user's focus instead of trying the move again.
    appliedFocusMoves_ = dialog_.focusMoves();
    QWidget* target = WidgetFor(dialog_.focusedControlId());
    if (target == nullptr || !target->isEnabled())
        return;
    // A widget made of several parts may pass its focus to an inner one, so hasFocus must be asked
    // of that inner widget.
    if (QWidget* focus = target->focusProxy())
        target = focus;
    if (!target->hasFocus())
        target->setFocus(Qt::OtherFocusReason);
}

// A focus outside the frame, or none at all, leaves the model's focus as it was.
void DeviceFrame::AdoptKeyboardFocus() {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || !isAncestorOf(focus))
        return;
    for (const auto& control : dialog_.controls()) {
        QWidget* widget = WidgetFor(*control);
        // The focus may sit on an inner part of a control's widget, so a widget that contains the
        // focus counts as a match too.
        if (widget != nullptr && (widget == focus || widget->isAncestorOf(focus))) {
            dialog_.FocusFromUser(control->id());
            return;
        }
    }
}

// Brings the soft keys into line with the dialog's present menu bar. A menu whose items keep their
// shape is updated in place and not replaced, which avoids making a new menu after every input.
void DeviceFrame::RefreshMenuBar() {
    const std::optional<MenuBar>& bar = dialog_.menuBar();
    if (!bar)
        return;
    for (int i = 0; i < static_cast<int>(softKeys_.size()); ++i) {
        SoftKey& key = softKeys_[i];
        if (i >= static_cast<int>(bar->popups.size())) {
            key.button->setText(QString());
            key.button->setEnabled(false);
            continue;
        }
        const MenuPopup& popup = bar->popups[i];
        const QString label = ToQString(popup.label);
        key.button->setText(label);
        key.button->setAccessibleName(label);
        key.button->setEnabled(true);
        // Just the first two soft keys have a function key to name in their tooltips.
        const QString keyText = i < 2 ? KeyText(SoftKeySequence(i)) : QString();
        if (popup.IsPlainCommand()) {
            key.button->setToolTip(
                keyText.isEmpty() ? label : QStringLiteral("%1 (%2)").arg(label, keyText));
            // The old menu may be the one whose item is being handled right now.
            if (key.menu)
                key.menu->deleteLater();
            // deleteLater leaves the old menu alive for a while, so the pointer is cleared by
            // hand; ShowPopup and popupMenu then see no menu at once. The actions go with the
            // menu, so their pointers are dropped too.
            key.menu = nullptr;
            key.actions.clear();
            continue;
        }
        // For a pop-up labelled "Tools" on the second key the tip reads "Tools menu (F2)",
        // followed by "; Save: Ctrl+S" when it holds the program's Save command.
        QString tip = keyText.isEmpty() ? QStringLiteral("%1 menu").arg(label)
                                        : QStringLiteral("%1 menu (%2)").arg(label, keyText);
        const int save = dialog_.commonCommands().save;
        for (const MenuItem& item : popup.items) {
            if (save != 0 && item.commandId == save && item.kind == MenuItem::Kind::command)
                tip +=
                    QStringLiteral("; %1: %2").arg(ToQString(item.text), KeyText(SaveSequence()));
        }
        key.button->setToolTip(tip);
        // The shape is the same when a menu exists, the counts agree and the separators stand in
        // the same places. The count is tested first, which keeps actions[j] in range in the loop
        // below.
        bool sameShape = key.menu && key.actions.size() == popup.items.size();
        for (size_t j = 0; sameShape && j < popup.items.size(); ++j) {
            const MenuItem& item = popup.items[j];
            const bool line = item.kind == MenuItem::Kind::separator || item.IsDivider();
            sameShape = key.actions[j]->isSeparator() == line;
        }
        if (!sameShape) {
            RebuildPopup(key, popup);
            continue;
        }
        for (size_t j = 0; j < popup.items.size(); ++j) {
            const MenuItem& item = popup.items[j];
            if (key.actions[j]->isSeparator())
                continue;
            key.actions[j]->setText(ToQString(item.text));
            key.actions[j]->setEnabled(item.enabled);
        }
    }
}

void DeviceFrame::RebuildPopup(SoftKey& key, const MenuPopup& popup) {
    // The old menu may be the one whose item is being handled right now.
    if (key.menu)
        key.menu->deleteLater();
    key.menu = new QMenu(this);
    key.menu->setFont(DeviceFont());
    key.menu->setAccessibleName(ToQString(popup.label));
    key.actions.clear();
    for (const MenuItem& item : popup.items) {
        QAction* action = nullptr;
        if (item.kind == MenuItem::Kind::separator || item.IsDivider()) {
            // A divider (an item without text) is drawn as a line and cannot be chosen.
            action = key.menu->addSeparator();
        } else {
            action = key.menu->addAction(ToQString(item.text));
            action->setEnabled(item.enabled);
            // A copy for the lambda, which runs long after the reference to the item may have
            // gone.
            const int command = item.commandId;
            connect(action, &QAction::triggered, this,
                    [this, command] { DeliverCommand(command); });
        }
        // Separators are stored too, so actions[j] stays the action of items[j], as RefreshMenuBar
        // relies on.
        key.actions.push_back(action);
    }
}

void DeviceFrame::PressSoftKey(int index, Press press) {
    const std::optional<MenuBar>& bar = dialog_.menuBar();
    // The pop-ups and the soft keys are checked separately because their numbers can differ once
    // the dialog changes its menu bar.
    if (runFinished_ || !bar || index < 0 || index >= static_cast<int>(bar->popups.size()) ||
        index >= static_cast<int>(softKeys_.size())) {
        return;
    }
    const MenuPopup& popup = bar->popups[index];
    if (popup.IsPlainCommand()) {
        DeliverCommand(popup.buttonCommandId);
        return;
    }
    ShowPopup(index, press);
}

void DeviceFrame::ShowPopup(int index, Press press) {
    if (index < 0 || index >= static_cast<int>(softKeys_.size()))
        return;
    SoftKey& key = softKeys_[index];
    if (!key.menu)
        return;
    // The pop-up opens above its soft key; the right one lines up with the screen's right edge.
    const QSize size = key.menu->sizeHint();
    const QPoint buttonTopLeft = key.button->mapToGlobal(QPoint(0, 0));
    int x = buttonTopLeft.x();
    // With the button at x = 240, 240 wide, and a menu 150 wide, the menu starts at 330 and ends
    // at 480, the button's right edge.
    if (index > 0)
        x = buttonTopLeft.x() + key.button->width() - size.width();
    // popup() returns at once. The chosen item arrives later through its action's triggered
    // signal, as an input of its own.
    key.menu->popup(QPoint(x, buttonTopLeft.y() - size.height()));
    if (press == Press::key) {
        // Separators and disabled items are passed over. If no item can be chosen, none is
        // highlighted.
        for (QAction* action : key.menu->actions()) {
            if (!action->isSeparator() && action->isEnabled()) {
                key.menu->setActiveAction(action);
                break;
            }
        }
    }
}

QPushButton* DeviceFrame::softKeyButton(int index) const {
    if (index < 0 || index >= static_cast<int>(softKeys_.size()))
        return nullptr;
    return softKeys_[index].button;
}

// Also nullptr for a soft key that is a plain command, since RefreshMenuBar drops its menu.
QMenu* DeviceFrame::popupMenu(int index) const {
    if (index < 0 || index >= static_cast<int>(softKeys_.size()))
        return nullptr;
    return softKeys_[index].menu;
}

QWidget* DeviceFrame::WidgetFor(int controlId) const {
    // 0 stands for no control, so a control whose own id is 0 cannot be found this way.
    if (controlId == 0)
        return nullptr;
    for (const auto& binding : bindings_) {
        if (binding->control().id() == controlId)
            return binding->widget();
    }
    return nullptr;
}

// Compares addresses and not ids, so controls that share an id each find their own widget.
QWidget* DeviceFrame::WidgetFor(const Control& control) const {
    for (const auto& binding : bindings_) {
        if (&binding->control() == &control)
            return binding->widget();
    }
    return nullptr;
}

}  // namespace wordtools
