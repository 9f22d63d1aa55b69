/*
 * Turns the platform's screens into TMonitorInfo records and those into one text key, so that the
 * same arrangement gives the same key. A change of order, DPI, primary screen or geometry gives
 * another key.
 */
#include "app/mainwindow/MonitorLayout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

QString MonitorLayoutSection(const QList<TMonitorInfo>& AMonitors)
{
    // One primary 1920x1080 monitor at 96 DPI gives "0=96DPI(True,0,0,1920,1080)"; an empty list
    // gives an empty string.
    QStringList parts;
    for (const TMonitorInfo& m : AMonitors)
        parts.append(QStringLiteral("%1=%2DPI(%3,%4,%5,%6,%7)")
                         .arg(m.Number)
                         .arg(m.PixelsPerInch)
                         .arg(m.Primary ? QStringLiteral("True") : QStringLiteral("False"))
                         .arg(m.Geometry.left())
                         .arg(m.Geometry.top())
                         .arg(m.Geometry.width())
                         .arg(m.Geometry.height()));
    return parts.join(u':');
}

QList<TMonitorInfo> CurrentMonitors()
{
    QList<TMonitorInfo> monitors;
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i)
        monitors.append({ i, qRound(screens[i]->logicalDotsPerInch()), screens[i] == primary, screens[i]->geometry() });
    return monitors;
}

QRect DefaultWindowRect(const QRect& AScreen)
{
    // A 1920x1080 screen at (0,0) gives 1536x864 at (192,108); adding the screen's own left and
    // top keeps the window on a secondary monitor.
    const int width = qRound(AScreen.width() * 0.8);
    const int height = qRound(AScreen.height() * 0.8);
    return QRect(
        AScreen.left() + (AScreen.width() - width) / 2, AScreen.top() + (AScreen.height() - height) / 2, width, height);
}
