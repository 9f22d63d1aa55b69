/*
 * Crash reports composed at start are listed to the user in one message. Composing comes first,
 * and its result decides whether a message appears, which wording it has and what the caller gets.
 */
#include "app/mainwindow/CrashReportNotice.h"

#include "app/foundation/forms/Messages.h"
#include "platform/crash/CrashReport.h"

#include <QDir>

QStringList AnnounceCrashReports(const QString& AReportFolder)
{
    const QStringList reports = ComposePendingCrashReports(AReportFolder);
    if (reports.isEmpty())
        return reports;
    QStringList shown;
    // Native separators are for display; the returned names stay as composed.
    for (const QString& report : reports)
        shown << QDir::toNativeSeparators(report);
    ShowInformationMessage(reports.size() == 1
            ? QStringLiteral("Scrivelle ended unexpectedly when it last ran. A crash report was written to:\n%1")
                  .arg(shown.first())
            : QStringLiteral("Scrivelle ended unexpectedly %1 times since it last started cleanly. Crash reports "
                             "were written to:\n%2")
                  .arg(reports.size())
                  .arg(shown.join(u'\n')));
    return reports;
}
