#pragma once

#include "app/foundation/forms/BaseDialog.h"

#include <QPointer>

#include <functional>

class QLabel;
class QNetworkReply;
class QProgressBar;
class QPushButton;

// Downloads one address into a file the user picks, with a progress bar and Cancel. A
// tool window of its own (at most one exists); it stays open after a transfer that
// succeeded, showing "Done." until the user closes it, and frees itself when closed.
class TDownloadURLDialog : public TBaseDialog {
    Q_OBJECT
public:
    explicit TDownloadURLDialog(QWidget* AOwner = nullptr);

    // The downloaded file's name; empty when the save dialog or the transfer was
    // cancelled, or the transfer failed (the failure was reported already).
    QString Open(const QString& ADefaultFilename, const QString& ADownloadURL);

    QLabel* LabelInformation() const { return FLabelInformation; }
    QProgressBar* ProgressBar() const { return FProgressBar; }
    QPushButton* ButtonStatus() const { return FButtonStatus; }
    bool Transferring() const { return FTransferring; }

    // The save dialog's answer (tests replace it): default name, filter, filter index
    // (1-based) -> the chosen file name, empty when cancelled.
    using TSaveFileNameProvider
        = std::function<QString(const QString& ADefaultFilename, const QString& AFilter, int AFilterIndex)>;
    static TSaveFileNameProvider& SaveFileNameProvider();

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void ActionOKExecute();
    void Cancel();
    bool Transfer(const QString& AURL, const QString& AFilename, QString& AError);

    QLabel* FLabelInformation;
    QProgressBar* FProgressBar;
    QPushButton* FButtonStatus;
    bool FTransferring = false;
    bool FCancelled = false;
    QPointer<QNetworkReply> FReply;
};

// The one download window, created on first use.
TDownloadURLDialog* DownloadURLDialog();
