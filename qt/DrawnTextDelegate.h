#pragma once
// Drawing bounds for texts of any length. A row or a label may hold a word of megabytes (from a
// device file or one imported line); laying all of it out to elide it takes seconds at every
// repaint, while no screen shows more than a few thousand units of one line. So the widgets
// draw a text's first kMaxDrawnUnits units only. The data stays whole: the models, the core
// and the accessibility interface of the rows keep the full text.

#include <QStyledItemDelegate>

namespace wordtools {

// The part of text that is drawn: all of it up to kMaxDrawnUnits UTF-16 units, else its first
// kMaxDrawnUnits units, one fewer when the last of them would split a surrogate pair.
inline constexpr qsizetype kMaxDrawnUnits = 4096;
QString DrawnText(const QString& text);

// An item delegate that draws (and sizes) each cell's text as DrawnText gives it.
class DrawnTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

// The same for a list that selects whole rows: no cell draws a focus frame of its own, since
// the view draws one around the whole focused row (DeviceListView).
class RowFocusDelegate : public DrawnTextDelegate {
    Q_OBJECT

public:
    using DrawnTextDelegate::DrawnTextDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace wordtools
