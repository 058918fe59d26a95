#include "qt/QtPrompter.h"

#include "qt/DrawnTextDelegate.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <cstdio>
#include <memory>

#include "qt/FileDialogFilter.h"

namespace wordtools {

namespace {

QString ToQString(const Text& text) {
    return QString::fromStdU16String(text);
}

// Message texts use the device's CR LF line breaks.
// The text a box shows: the message with LF line ends, cut, like a list cell, after its first
// kMaxDrawnUnits units with a note of what follows. A box lays its whole text out to measure
// itself, which for a meaning of megabytes takes minutes; no box shows more on a screen.
QString MessageText(const Text& text) {
    QString result = ToQString(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString drawn = DrawnText(result);
    if (drawn.size() == result.size())
        return result;
    return drawn + QStringLiteral("\u2026\n\n(%1 more characters are not shown.)")
                       .arg(QLocale().toString(result.size() - drawn.size()));
}

// A text taller than half the screen would run off it: the box then shows the whole text in a
// scrolling area of that height in place of its own label (which keeps the text, hidden).
void ScrollTallText(QMessageBox& box, const QString& text) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    QScreen* screen = box.screen();
    if (label == nullptr || grid == nullptr || screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const int width = std::min(available.width() / 2, 500);
    const int limit = available.height() / 2;
    auto* scrolled = new QLabel(text);
    scrolled->setObjectName(QStringLiteral("messageText"));
    scrolled->setTextFormat(Qt::PlainText);
    scrolled->setWordWrap(true);
    scrolled->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    scrolled->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (scrolled->heightForWidth(width) <= limit) {
        delete scrolled;
        return;
    }
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
    label->hide();
    auto* area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("messageTextArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(scrolled);
    area->setMinimumSize(width + area->verticalScrollBar()->sizeHint().width(), limit);
    grid->addWidget(area, row, column, rowSpan, columnSpan);
}

// Hides the files the dialog's name filter greys out, so the list shows only the filter's type
// while the dialog's own file model still holds every file.
class MatchingFilesOnly : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        return sourceModel()->flags(index).testFlag(Qt::ItemIsEnabled);
    }
};

// As the device's open dialog does, a name typed into the file-name field opens that file
// whatever type the filter shows. QFileDialog refuses names its file model hides, so the model
// greys non-matching files instead of dropping them, and a proxy hides them from the list.
void OpenTypedNamesOfAnyType(QFileDialog& dialog) {
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (files == nullptr)
        return;
    files->setNameFilterDisables(true);
    dialog.setProxyModel(new MatchingFilesOnly(&dialog));
}

// A Yes/No question as the device asks it: only Yes and No answer it. Esc and the window's
// close button do nothing (Qt would take them for No, and a No to the Save question of the
// close flow ends the program without saving).
class QuestionBox : public QMessageBox {
public:
    explicit QuestionBox(QWidget* parent) : QMessageBox(parent) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (clickedButton() == nullptr) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

}  // namespace

QWidget* QtPrompter::Owner() const {
    return frame_ ? frame_->window() : nullptr;
}

void QtPrompter::ReturnToOwner() const {
    // Window managers do this themselves; platforms without one (offscreen) leave no window
    // active, and the dialog's focus would not reach its widget.
    QWidget* owner = Owner();
    if (owner != nullptr && owner->isVisible())
        owner->activateWindow();
}

Answer QtPrompter::ShowMessage(const MessageRequest& request) {
    const bool question = request.style == MessageStyle::yesNoQuestion;
    if (unattended_) {
        std::fprintf(stderr, "%s: %s\n", ToUtf8(request.caption).c_str(),
                     ToUtf8(request.text).c_str());
        return question ? Answer::no : Answer::ok;
    }
    std::unique_ptr<QMessageBox> shown =
        question ? std::make_unique<QuestionBox>(Owner()) : std::make_unique<QMessageBox>(Owner());
    QMessageBox& box = *shown;
    box.setWindowTitle(ToQString(request.caption));
    const QString text = MessageText(request.text);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    ScrollTallText(box, text);
    switch (request.style) {
        case MessageStyle::ok:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MessageStyle::okInformation:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageStyle::yesNoQuestion:
            box.setIcon(QMessageBox::Question);
            break;
    }
    if (question) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // MB_YESNO: Yes is the default button; Y and N press the buttons.
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    if (frame_ != nullptr)
        frame_->SyncFocus();
    const int result = box.exec();
    ReturnToOwner();
    if (!question)
        return Answer::ok;
    return result == QMessageBox::Yes ? Answer::yes : Answer::no;
}

std::optional<Text> QtPrompter::ShowFileDialog(const FileDialogRequest& request) {
    if (unattended_)
        return std::nullopt;
    const bool save = request.kind == FileDialogKind::save;
    QFileDialog dialog(Owner());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt asks before replacing a file only when told to, as OFN_OVERWRITEPROMPT does. The
    // read-only check box that OFN_HIDEREADONLY hides does not exist in Qt's dialog.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    if (!save)
        OpenTypedNamesOfAnyType(dialog);
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // Applied to a typed name without a suffix before the overwrite question is asked.
    dialog.setDefaultSuffix(DefaultSuffix(request.defaultExtension));
    dialog.setDirectory(folder_.isEmpty() ? QDir::homePath() : folder_);
    if (!request.defaultFileName.empty())
        dialog.selectFile(ToQString(request.defaultFileName));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    const QString path = QDir::toNativeSeparators(files.first());
    folder_ = QFileInfo(files.first()).absolutePath();
    return path.toStdU16String();
}

int QtPrompter::TrackPopupMenu(const std::vector<PopupMenuItem>& items, ScreenPoint at) {
    if (unattended_ || items.empty())
        return 0;
    QMenu menu(Owner());
    if (frame_)
        menu.setFont(frame_->DeviceFont());
    for (const PopupMenuItem& item : items) {
        QAction* action = menu.addAction(ToQString(item.text));
        action->setData(item.commandId);
    }
    const QPoint global = frame_ ? frame_->GlobalPointOf(at) : QPoint(at.x, at.y);
    QAction* chosen = menu.exec(global);
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

void QtPrompter::BeginWaitCursor() {
    ++waitDepth_;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtPrompter::EndWaitCursor() {
    if (waitDepth_ == 0)
        return;
    --waitDepth_;
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace wordtools
