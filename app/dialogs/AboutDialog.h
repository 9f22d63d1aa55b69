#pragma once

#include "app/dialogs/DialogCommon.h"
#include "app/foundation/forms/BaseDialog.h"

#include <QColor>
#include <QLocale>

class QLabel;
class QTextBrowser;
class QUrl;
class TSkinManager;

// The colours of the credits page: fixed without a skin, the skin's edit colours with one.
struct TCreditsColors {
    QColor Background;
    QColor Foreground;
    QColor Link;
    QColor Divider;
    QColor Darker;
};
TCreditsColors CreditsColors(const TSkinManager* ASkinManager);
// The credits page with its placeholders filled; AMemoryKiB -1 when unknown.
QString BuildCreditsPage(
    const TCreditsColors& AColors, const QString& AOperatingSystem, qint64 AMemoryKiB, const QLocale& ALocale);
QString MemoryText(qint64 AMemoryKiB, const QLocale& ALocale); // "8,388,608 KB"
// MemAvailable of /proc/meminfo (or the given file) in KiB; -1 when it cannot be read.
qint64 AvailableMemoryKiB(const QString& AMeminfo = QStringLiteral("/proc/meminfo"));
// Opens a web or mail address: http and https with the browser of the option
// DefaultBrowser when one is set, else the desktop's handler. Any other scheme does
// nothing and answers false.
bool OpenWebLink(const QUrl& AUrl);

// The product's name, version and bit width, licence, feedback and donation buttons, and
// a page of system facts and credits.
class TAboutDialog : public TBaseDialog {
    Q_OBJECT
public:
    explicit TAboutDialog(QWidget* AOwner = nullptr);

    static void ClassShowModal(QWidget* AOwner);

    QLabel* LabelVersion() const { return FLabelVersion; }
    QTextBrowser* HtmlViewer() const { return FHtmlViewer; }

protected:
    void FormShow() override;

private:
    QLabel* FLabelVersion;
    QLabel* FLabelLicense;
    QTextBrowser* FHtmlViewer;
};
