#pragma once

#include <QString>
#include <QStringList>

// At start: turns the raw files a crash of an earlier run left in AReportFolder into
// readable reports and tells the user that they were written and where. Returns the
// reports written (none: nothing is shown).
QStringList AnnounceCrashReports(const QString& AReportFolder);
