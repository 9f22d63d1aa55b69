#pragma once

#include <QList>
#include <QRect>
#include <QString>

// One monitor as the placement section names it.
struct TMonitorInfo {
    int Number = 0; // position in the platform's screen list (QGuiApplication::screens()), from 0
    int PixelsPerInch = 96;
    bool Primary = false;
    QRect Geometry; // device-independent pixels
};

// The settings section of the window placement for this arrangement of monitors, so a
// docked and an undocked laptop keep a placement each: per monitor
// "<number>=<dpi>DPI(<True|False>,<left>,<top>,<width>,<height>)", joined by ":".
QString MonitorLayoutSection(const QList<TMonitorInfo>& AMonitors);

// The monitors of this session in the platform's screen order.
QList<TMonitorInfo> CurrentMonitors();

// The restored window rectangle when nothing is stored: 80 % of the screen, centred.
QRect DefaultWindowRect(const QRect& AScreen);
