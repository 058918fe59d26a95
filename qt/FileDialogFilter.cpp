/*
 * Rewrites the device's filter pair by pair as Qt name filters and reduces a default extension to
 * a bare suffix, with plain string work and no state.
 */
#include "qt/FileDialogFilter.h"

namespace wordtools {

namespace {

QString QtPatterns(const QString& devicePatterns) {
    QStringList patterns;
    for (const QString& part : devicePatterns.split(u';', Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        // On the device "*.*" also matches names without a dot; Qt's "*" does.
        patterns.append(pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern);
    }
    return patterns.join(u' ');
}

QString DisplayNameWithoutPatterns(const QString& displayName) {
    QString name = displayName.trimmed();
    if (name.endsWith(u')')) {
        // The last parenthesis counts, so "Text (old) (*.txt)" keeps "Text (old)".
        const qsizetype open = name.lastIndexOf(u'(');
        if (open >= 0)
            name = name.left(open).trimmed();
    }
    return name;
}

}  // namespace

QStringList QtNameFilters(TextView deviceFilter) {
    const QStringList parts = QString::fromStdU16String(Text(deviceFilter)).split(u'|');
    QStringList filters;
    // A name without a pattern after it is left out: "A|*.a|B" gives one filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // As in the platform's zero-separated form, the first empty string ends the list.
        if (parts[i].isEmpty() || parts[i + 1].isEmpty())
            break;
        const QString displayName = parts[i];
        const QString patterns = QtPatterns(parts[i + 1]);
        // A pattern entry of only semicolons or spaces skips its own pair, while an empty entry
        // ends the list.
        if (patterns.isEmpty())
            continue;
        const QString name = DisplayNameWithoutPatterns(displayName);
        filters.append(name.isEmpty() ? patterns : name + QStringLiteral(" (") + patterns + u')');
    }
    return filters;
}

QString DefaultSuffix(TextView defaultExtension) {
    QString suffix = QString::fromStdU16String(Text(defaultExtension)).trimmed();
    if (suffix.startsWith(u'*'))
        suffix.remove(0, 1);
    if (suffix.startsWith(u'.'))
        suffix.remove(0, 1);
    // "*.tar.gz" becomes "tar.gz" above, and the dot still in it makes the result empty.
    if (suffix.contains(u'*') || suffix.contains(u'?') || suffix.contains(u'.'))
        return QString();
    return suffix;
}

}  // namespace wordtools
