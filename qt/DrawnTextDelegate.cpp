#include "qt/DrawnTextDelegate.h"

namespace wordtools {

QString DrawnText(const QString& text) {
    if (text.size() <= kMaxDrawnUnits)
        return text;
    qsizetype length = kMaxDrawnUnits;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

QString DrawnTextDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    if (value.userType() == QMetaType::QString)
        return DrawnText(value.toString());
    return QStyledItemDelegate::displayText(value, locale);
}

}  // namespace wordtools
