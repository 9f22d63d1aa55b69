/*
 * Checks how a list of screens becomes a settings section name, whether such a name survives a
 * settings file, and where a window is placed by default.
 */
#include "app/mainwindow/MonitorLayout.h"

#include "app/foundation/IniFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(MonitorLayout, SectionNamesFromScreenLists)
{
    struct Case {
        const char* Name;
        QList<TMonitorInfo> Monitors;
        QString Section;
    };
    // Each part reads index=DPI(primary,left,top,width,height), with a colon between parts. A
    // screen to the left of the primary one keeps its negative left edge.
    const Case cases[] = {
        { "one monitor", { { 0, 96, true, QRect(0, 0, 1920, 1080) } }, QStringLiteral("0=96DPI(True,0,0,1920,1080)") },
        { "docked laptop, primary second",
            { { 0, 144, false, QRect(-1280, 0, 1280, 800) }, { 1, 96, true, QRect(0, 0, 2560, 1440) } },
            QStringLiteral("0=144DPI(False,-1280,0,1280,800):1=96DPI(True,0,0,2560,1440)") },
        { "no monitor", {}, QString() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonitorLayoutSection(c.Monitors), c.Section) << c.Name;
}

TEST(MonitorLayout, SectionWithEqualsAndColonsRoundTripsThroughTheSettingsFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.ini"));
    const QString section = QStringLiteral("0=96DPI(True,0,0,800,600):1=96DPI(False,800,0,800,600)");
    {
        TIniFile ini(file);
        ini.WriteInteger(section, QStringLiteral("Width"), 700);
        // This name is the beginning of the longer one, so mixing up the two sections would show
        // as a wrong width.
        ini.WriteInteger(QStringLiteral("0=96DPI(True,0,0,800,600)"), QStringLiteral("Width"), 500);
    }
    // The writing object is already destroyed here, so both values must have passed through the
    // file.
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("Width"), 0), 700);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("0=96DPI(True,0,0,800,600)"), QStringLiteral("Width"), 0), 500);
}

TEST(MonitorLayout, DefaultIsEightyPercentCentred)
{
    // 80% of 1000 is 800, which leaves 100 on each side; added to the area's own left edge of 100
    // that gives 200.
    EXPECT_EQ(DefaultWindowRect(QRect(100, 0, 1000, 500)), QRect(200, 50, 800, 400));
}
