#pragma once

#include "app/search/FindDuplicates.h"

#include <QStringList>

class QWidget;

// One run of the duplicate finder off the user-interface thread, with a progress window
// whose Cancel stops it after the pair being compared.
class TFindDuplicatesRun {
public:
    TFindDuplicatesRun(const QStringList& AFilenames, const TFindDuplicatesOptions& AOptions);

    // The report (empty when no block was found); returns when the run ends.
    QString Execute(QWidget* AParent);
    bool Cancelled() const { return FCancelled; }
    const QStringList& Errors() const { return FErrors; }

private:
    QStringList FFilenames;
    TFindDuplicatesOptions FOptions;
    QStringList FErrors;
    bool FCancelled = false;
};
