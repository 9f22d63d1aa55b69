#pragma once

#include <QString>

#include <functional>

class QWidget;

// The one path by which the foundation reports an error to the user. The message-box
// module installs its error box here when the program starts; until then (and in
// tests without a handler) the text goes to the log. Kept apart from the message
// boxes so that the settings store does not depend on them.
using TReportErrorProc = std::function<void(const QString& AMessage, QWidget* AParent)>;

void SetReportErrorProc(TReportErrorProc AProc);
void ReportErrorMessage(const QString& AMessage, QWidget* AParent = nullptr);

// Information for the user ("Document is valid."), by the same route: the message-box
// module installs its information box; until then the text goes to the log.
void SetReportInformationProc(TReportErrorProc AProc);
void ReportInformationMessage(const QString& AMessage, QWidget* AParent = nullptr);
