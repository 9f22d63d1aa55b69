/*
 * Holds one replaceable handler for errors and one for information, and sends each message to its
 * handler or, when none is set, to the Qt log.
 */
#include "app/foundation/ErrorReport.h"

#include <QDebug>

namespace {
TReportErrorProc& ReportErrorProc()
{
    // A function-local static is constructed on first use, so a handler can be installed even
    // during static initialisation.
    static TReportErrorProc proc;
    return proc;
}
TReportErrorProc& ReportInformationProc()
{
    static TReportErrorProc proc;
    return proc;
}
} // namespace

void SetReportErrorProc(TReportErrorProc AProc)
{
    ReportErrorProc() = std::move(AProc);
}

void ReportErrorMessage(const QString& AMessage, QWidget* AParent)
{
    if (ReportErrorProc())
        ReportErrorProc()(AMessage, AParent);
    else
        qWarning().noquote() << AMessage;
}

void SetReportInformationProc(TReportErrorProc AProc)
{
    ReportInformationProc() = std::move(AProc);
}

void ReportInformationMessage(const QString& AMessage, QWidget* AParent)
{
    if (ReportInformationProc())
        ReportInformationProc()(AMessage, AParent);
    else
        qInfo().noquote() << AMessage;
}
