/*
 * Downloads one file over HTTPS to a place the user picks, with progress and a button to cancel.
 * DownloadURLDialog hands out the one form, and Open does the work: it asks for the file name,
 * shows the form, and runs Transfer, which waits in a local event loop so that the window keeps
 * responding. FCancelled and FReply carry a cancel from the button or the window's close into the
 * running transfer. FTransferring tells the button and closeEvent whether to cancel or to close.
 */
#include "app/dialogs/DownloadURLDialog.h"

#include "app/dialogs/DialogCommon.h"
#include "app/dialogs/UpdateCheck.h"
#include "app/foundation/ErrorReport.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/dialogs/DialogTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The form deletes itself on closing, and the QPointer then turns null by itself, so the next call
// of DownloadURLDialog creates a new form instead of using a dead one.
QPointer<TDownloadURLDialog>& Instance()
{
    static QPointer<TDownloadURLDialog> instance;
    return instance;
}

// "7-Zip files (*.7z)|*.7z" of the language file as a Qt filter line.
QString FilterLine(const char* AKey, const char* AEnglish)
{
    // Keeps the part before the first "|", here "7-Zip files (*.7z)", since Qt reads the pattern
    // from the brackets.
    return DialogText(AKey, AEnglish).section(u'|', 0, 0);
}

QString AskSaveFileName(const QString& ADefaultFilename, const QString& AFilter, int AFilterIndex)
{
    QFileDialog dialog(QApplication::activeWindow(), DialogText("SaveAs", "Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(AFilter.split(QStringLiteral(";;")));
    // AFilterIndex counts from 1 and the list from 0: index 4 picks nameFilters()[3]. An index out
    // of range gives an empty string instead of a failed access.
    dialog.selectNameFilter(dialog.nameFilters().value(AFilterIndex - 1));
    // The suffix is added when the user types a name without one, so "setup" becomes "setup.msi"
    // if the default name ends in ".msi".
    dialog.setDefaultSuffix(QFileInfo(ADefaultFilename).suffix().toLower());
    dialog.selectFile(ADefaultFilename);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

// Returns a reference, so a caller can assign a function that answers in place of the file dialog;
// while it is empty, Open asks the user.
TDownloadURLDialog::TSaveFileNameProvider& TDownloadURLDialog::SaveFileNameProvider()
{
    static TSaveFileNameProvider provider;
    return provider;
}

TDownloadURLDialog* DownloadURLDialog()
{
    if (!Instance())
        Instance() = new TDownloadURLDialog(QApplication::activeWindow());
    return Instance();
}

TDownloadURLDialog::TDownloadURLDialog(QWidget* AOwner)
    : TBaseDialog(AOwner)
    , FLabelInformation(new QLabel(this))
    , FProgressBar(new QProgressBar(this))
    , FButtonStatus(new QPushButton(this))
{
    setObjectName(QStringLiteral("DownloadURLDialog"));
    setWindowTitle(DialogText("Download", "Download"));
    setWindowFlag(Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    FLabelInformation->setObjectName(QStringLiteral("LabelInformation"));
    FLabelInformation->setAlignment(Qt::AlignCenter);
    FLabelInformation->setWordWrap(true);
    FProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    FProgressBar->setRange(0, 100);
    FProgressBar->setFormat(QStringLiteral("%p%"));
    FButtonStatus->setObjectName(QStringLiteral("ButtonStatus"));
    FButtonStatus->setDefault(true);
    FButtonStatus->hide();
    connect(FButtonStatus, &QPushButton::clicked, this, &TDownloadURLDialog::ActionOKExecute);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FLabelInformation);
    layout->addWidget(FProgressBar);
    layout->addWidget(FButtonStatus, 0, Qt::AlignCenter);
    resize(420, sizeHint().height());
    ApplyAlphaBlend(this);
    Translate();
    CenterOnMainForm(this);
}

// One button serves both stages: it reads Cancel during the transfer and OK after it.
void TDownloadURLDialog::ActionOKExecute()
{
    if (FTransferring)
        Cancel();
    else
        close();
}

void TDownloadURLDialog::Cancel()
{
    // The flag is set even when there is no reply yet, because Transfer tests it before it starts
    // waiting. With a reply, abort makes it finish, which ends the local event loop.
    FCancelled = true;
    if (FReply)
        FReply->abort();
}

// Like the foundation's downloader (https only, certificate checked, TLS 1.2 or later, no
// step down to http, 60 s without progress ends it, the file replaced only when the whole
// answer arrived), but Cancel stops the transfer at once, even while the server is silent.
bool TDownloadURLDialog::Transfer(const QString& AURL, const QString& AFilename, QString& AError)
{
    const QUrl url(AURL, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || url.host().isEmpty()) {
        AError = DialogText("DownloadOnlyHttps", "Only HTTPS addresses are downloaded: %1").arg(AURL);
        return false;
    }
    if (!QDir().mkpath(QFileInfo(AFilename).absolutePath())) {
        AError = QStringLiteral("Can't create path ") + QFileInfo(AFilename).absolutePath();
        return false;
    }
    // QSaveFile collects the data in a temporary file and replaces the target only in commit. Each
    // return before that leaves an existing file of this name as it was.
    QSaveFile file(AFilename);
    if (!file.open(QIODevice::WriteOnly)) {
        AError = QStringLiteral("%1: %2").arg(AFilename, file.errorString());
        return false;
    }
    QSslConfiguration ssl
        = UpdateSslConfiguration() ? *UpdateSslConfiguration() : QSslConfiguration::defaultConfiguration();
    // Set after the configuration is chosen, so the protocol and the certificate check apply to a
    // configuration from UpdateSslConfiguration as well as to the default one.
    ssl.setProtocol(QSsl::TlsV1_2OrLater);
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QNetworkRequest request(url);
    request.setSslConfiguration(ssl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(60000);

    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(request);
    FReply = reply;
    QString writeError;
    connect(reply, &QNetworkReply::readyRead, this, [&] {
        const QByteArray data = reply->readAll();
        // The first write error is kept and ends the transfer. Data arriving after it is still
        // read but dropped, so the file never gets a piece after a gap.
        if (writeError.isEmpty() && file.write(data) != data.size()) {
            writeError = file.errorString();
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 AReceived, qint64 ATotal) {
        // The total is not positive while the server has not told the size; the bar then stays
        // where it is, and the division by zero is avoided. 512 of 2048 bytes show as 25.
        if (ATotal > 0)
            FProgressBar->setValue(int(100 * AReceived / ATotal));
    });
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply has already finished, its signal will not come again and the loop would wait
    // for ever, so both states are tested first.
    if (!reply->isFinished() && !FCancelled)
        loop.exec();
    if (FCancelled && !reply->isFinished())
        reply->abort();
    // Cleared before the reply is given up, so a later Cancel does not reach a deleted object.
    FReply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QNetworkReply::NetworkError error = reply->error();
    // Picks up the bytes that no readyRead has delivered yet.
    if (error == QNetworkReply::NoError && writeError.isEmpty())
        file.write(reply->readAll());
    AError = reply->errorString();
    // The readyRead handler refers to local variables of this call, so it is disconnected before
    // they go out of scope.
    reply->disconnect(this);
    reply->deleteLater();
    // The order of these tests decides the message. Cancel and a write error both abort the reply
    // and would otherwise show up as a network error. The HTTP status comes before the network
    // error, so a missing page is reported as "Unexpected response 404" with the server's reason.
    // Status 0 means that no HTTP answer arrived, and the reply's own error text in AError then
    // stands.
    if (FCancelled) {
        file.cancelWriting();
        return false;
    }
    if (!writeError.isEmpty()) {
        AError = QStringLiteral("%1: %2").arg(AFilename, writeError);
        return false;
    }
    if (status != 0 && status != 200) {
        AError = DialogText("UnexpectedResponse", "Unexpected response %1 - %2").arg(status).arg(reason);
        return false;
    }
    if (error != QNetworkReply::NoError)
        return false;
    // Only here does the new file take its final name; commit also fails when an earlier write to
    // the file went wrong.
    if (!file.commit()) {
        AError = QStringLiteral("%1: %2").arg(AFilename, file.errorString());
        return false;
    }
    return true;
}

// The form must outlive the transfer that reports to it: closing meanwhile only asks
// the transfer to stop.
void TDownloadURLDialog::closeEvent(QCloseEvent* AEvent)
{
    // Ignoring the event keeps the form alive while Transfer still uses it. Open closes the form
    // itself once the transfer has ended.
    if (FTransferring) {
        Cancel();
        AEvent->ignore();
        return;
    }
    TBaseDialog::closeEvent(AEvent);
}

// Returns the chosen file name after a complete download and an empty string after a cancel or an
// error. On success the form stays open with "Done." until the user presses OK.
QString TDownloadURLDialog::Open(const QString& ADefaultFilename, const QString& ADownloadURL)
{
    FButtonStatus->hide();
    FCancelled = false;
    const QString filter = QStringList { FilterLine("7Zip", "7-Zip files (*.7z)|*.7z"),
        FilterLine("Zip", "Zip files (*.zip)|*.zip"), FilterLine("Exe", "Executable files (*.exe)|*.exe"),
        FilterLine("MSI", "Microsoft installer files (*.msi)|*.msi") }
                               .join(QStringLiteral(";;"));
    const QString extension = QFileInfo(ADefaultFilename).suffix().toLower();
    // The numbers follow the order of the filter list above, counted from 1: "Setup.MSI" has the
    // lower-case suffix "msi" and gives 4. Other suffixes give the 7-Zip line.
    const int filterIndex = extension == QLatin1String("msi") ? 4
        : extension == QLatin1String("exe")                   ? 3
        : extension == QLatin1String("zip")                   ? 2
                                                              : 1;
    const QString filename = SaveFileNameProvider() ? SaveFileNameProvider()(ADefaultFilename, filter, filterIndex)
                                                    : AskSaveFileName(ADefaultFilename, filter, filterIndex);
    if (filename.isEmpty()) {
        close();
        return {};
    }
    show();
    FButtonStatus->setText(DialogText("Cancel", "Cancel"));
    FButtonStatus->show();
    FLabelInformation->setText(ADownloadURL);
    FProgressBar->setValue(0);
    repaint();

    FTransferring = true;
    QString error;
    const bool done = Transfer(ADownloadURL, filename, error);
    // Must be reset before close below, because closeEvent refuses to close the form while it is
    // set.
    FTransferring = false;

    if (!done || FCancelled) {
        // The user's own cancel needs no message; only a real failure is reported.
        if (!done && !FCancelled)
            ReportErrorMessage(error, this);
        close();
        return {};
    }
    FLabelInformation->setText(DialogText("DownloadDone", "Done."));
    FButtonStatus->setText(DialogText("OK", "OK"));
    return filename;
}
