/*
 * Shortens long texts before the delegates lay them out, and clears the focus state of single
 * cells.
 */
#include "qt/DrawnTextDelegate.h"

namespace wordtools {

QString DrawnText(const QString& text) {
    if (text.size() <= kMaxDrawnUnits)
        return text;
    qsizetype length = kMaxDrawnUnits;
    // If unit 4095, counted from 0, is a high surrogate, its partner lies beyond the cut, so 4095
    // units are kept.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

QString DrawnTextDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    if (value.userType() == QMetaType::QString)
        return DrawnText(value.toString());
    return QStyledItemDelegate::displayText(value, locale);
}

void RowFocusDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    DrawnTextDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
}

}  // namespace wordtools
