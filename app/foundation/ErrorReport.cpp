#include "app/foundation/ErrorReport.h"

#include <QDebug>

namespace {
TReportErrorProc& ReportErrorProc()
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
