/*
 * Keeps a program's zoom and turn in two stores, its settings and the process environment, and
 * reads both back through the same text parsers, so a missing or bad value comes out as nullopt.
 * The two are judged apart: a bad zoom leaves a valid turn standing. InheritedView has to run
 * before HandDownView, which overwrites the variables it reads.
 */
#include "qt/HostView.h"

#include <QApplication>
#include <QFont>
#include <QSettings>
#include <cstdlib>

#include "qt/DeviceFrame.h"

namespace wordtools {

namespace {

const QString kOrganization = QStringLiteral("pocket-word-tools");

std::optional<double> ZoomOf(const QString& text) {
    bool ok = false;
    const double zoom = text.toDouble(&ok);
    // The negated range test also refuses NaN, which fails both comparisons.
    if (!ok || !(zoom >= DeviceFrame::kMinimumZoom && zoom <= DeviceFrame::kMaximumZoom))
        return std::nullopt;
    return zoom;
}

// Takes both spellings: the environment carries 1 or 0, while QSettings writes a bool as true or
// false.
std::optional<bool> TurnedOf(const QString& text) {
    if (text == QLatin1String("1") || text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("0") || text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

}  // namespace

HostView RememberedView(const QString& programName) {
    QSettings settings(kOrganization, programName);
    HostView view;
    view.zoom = ZoomOf(settings.value(QStringLiteral("view/zoom")).toString());
    view.turned = TurnedOf(settings.value(QStringLiteral("view/turned")).toString());
    return view;
}

void RememberView(const QString& programName, double zoom, bool turned) {
    QSettings settings(kOrganization, programName);
    settings.setValue(QStringLiteral("view/zoom"), zoom);
    settings.setValue(QStringLiteral("view/turned"), turned);
    settings.sync();
}

HostView InheritedView() {
    HostView view;
    view.zoom = ZoomOf(qEnvironmentVariable(kZoomVariable));
    view.turned = TurnedOf(qEnvironmentVariable(kTurnedVariable));
    return view;
}

void HandDownView(double zoom, bool turned) {
    ::setenv(kZoomVariable, QByteArray::number(zoom).constData(), 1);
    ::setenv(kTurnedVariable, turned ? "1" : "0", 1);
}

void ScaleApplicationFont(double zoom) {
    // The first call fixes the base, so later zooms don't compound: from 10 points, zoom 2 and
    // then 1.5 gives 15, not 30.
    static const QFont base = QApplication::font();
    QFont font = base;
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * zoom);
    else
        font.setPixelSize(static_cast<int>(base.pixelSize() * zoom));
    QApplication::setFont(font);
}

}  // namespace wordtools
