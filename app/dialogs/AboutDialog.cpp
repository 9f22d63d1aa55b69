/*
 * Shows a modal about box with version and licence labels, a page of credits and a row of buttons.
 * The constructor builds the page once by filling a template with colours, translated titles and
 * system facts, so these stay as they were when the dialog was created. FormShow sets the version
 * text and the licence label's colour. Links in the page, the program name and the donations
 * button pass through OpenWebLink, which limits the schemes; feedback opens its mail address
 * directly.
 */
#include "app/dialogs/AboutDialog.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/dialogs/DialogTexts.h"
#include "app/foundation/dialogs/LicenseForm.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Addresses of the product (build settings).
const char* const HomePage = "https://scrivelle.example.org";
const char* const FeedbackAddress = "mailto:feedback@scrivelle.example.org";
const char* const DonationPage = "https://scrivelle.example.org/donate";

// The placeholders are written as CSS comments. BuildCreditsPage() finds them by exact text, so a
// renamed one must be changed in both places. One left over in the style block is ignored as a
// comment, but in the body it would appear as text.
const char* const CreditsTemplate = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><style>
body { margin: 0; padding: 0; background-color: /*background*/; color: /*foreground*/; }
a { color: /*link*/; text-decoration: none; }
.content { padding: 4px 16px; }
.info-section { margin-bottom: 12px; }
.section-title { margin: 8px 0 4px 0; color: /*darker*/; }
.section-content { line-height: 1.5; margin: 0 0 8px 0; color: /*foreground*/; }
.section-content-link { line-height: 1.5; margin: 0 0 8px 0; color: /*darker*/; }
.divider { border-top: 1px solid /*divider*/; margin: 8px 0 8px 0; }
</style></head><body><div class="content">
<div class="info-section">
<div class="section-title">/*windowsversion*/</div><div class="section-content">/*operatingsystem*/</div>
<div class="section-title">/*availablememory*/</div><div class="section-content">/*memory*/</div>
</div>
<hr class="divider" color="/*divider*/">
<div class="section-title">/*contributors*/</div>
<div class="section-content">The Scrivelle translators</div>
<hr class="divider" color="/*divider*/">
<div class="section-title">/*opensource*/</div>
<div class="section-content-link">
<a href="https://scrivelle.example.org/source/clickrow">TClickrow</a> (MIT)<br>
<a href="https://scrivelle.example.org/source/leafview">TLeafview</a> (MIT)<br>
<a href="https://scrivelle.example.org/source/inkory">TInkory</a> (MIT)<br>
<a href="https://scrivelle.example.org/source/neatwise">TNeatwise</a> (MIT)
</div>
<hr class="divider" color="/*divider*/">
<div class="section-title">/*3rdparty*/</div>
<div class="section-content-link">
<a href="https://www.qt.io">Qt</a> (LGPL-3.0)<br>
<a href="https://icu.unicode.org">ICU</a> (Unicode License)<br>
<a href="https://www.pcre.org">PCRE2</a> (BSD)<br>
<a href="https://poppler.freedesktop.org">Poppler</a> (GPL-2.0)<br>
<a href="https://gitlab.gnome.org/GNOME/libxml2">libxml2</a> (MIT)<br>
<a href="https://www.libssh.org">libssh</a> (LGPL-2.1)<br>
<a href="https://hunspell.github.io">Hunspell</a> (MPL-1.1)<br>
<a href="https://www.html-tidy.org">HTML Tidy</a> (W3C)<br>
<a href="https://github.com/commonmark/cmark">cmark</a> (BSD-2-Clause)<br>
<a href="https://libzip.org">libzip</a> (BSD-3-Clause)<br>
<a href="https://www.openssl.org">OpenSSL</a> (Apache-2.0)<br>
<a href="https://cmake.org">CMake</a> (BSD-3-Clause)
</div>
<hr class="divider" color="/*divider*/">
<div class="section-title">/*icons*/</div>
<div class="section-content-link">
<a href="https://scrivelle.example.org/icons">Scrivelle icons</a> (MIT)<br>
<a href="https://specifications.freedesktop.org/icon-theme-spec/">freedesktop icon theme</a><br>
<a href="https://www.qt.io">Qt standard icons</a> (LGPL-3.0)
</div>
</div></body></html>
)";

// Gives "#RRGGBB" without alpha, which suits both the style rules and the color attribute of the
// dividers: (0, 0, 128) becomes "#000080".
QString HtmlColor(const QColor& AColor)
{
    return AColor.name(QColor::HexRgb).toUpper();
}

// Each channel times 160/255, to the nearest integer.
QColor Dimmed(const QColor& AColor)
{
    // A channel of 255 becomes 160 and 200 becomes 125 (125.49 rounded), while 0 stays 0. The
    // result never leaves 0 to 255.
    auto dim = [](int AChannel) { return int(std::lround(AChannel * 160.0 / 255.0)); };
    return QColor(dim(AColor.red()), dim(AColor.green()), dim(AColor.blue()));
}

} // namespace

// The values fill the structure by position: background, foreground, link, divider, darker. With
// no skin manager or an inactive one, fixed colours for a white page are used. With an active skin
// the page follows the editor's colours, and the darker shade is derived from its font colour.
TCreditsColors CreditsColors(const TSkinManager* ASkinManager)
{
    if (!ASkinManager || !ASkinManager->Active())
        return { Qt::white, Qt::black, QColor(0, 0, 128), QColor(192, 192, 192), QColor(128, 128, 128) };
    const QPalette palette = ASkinManager->Palette();
    return { ASkinManager->EditColor(), ASkinManager->EditFontColor(), palette.color(QPalette::Active, QPalette::Link),
        palette.color(QPalette::Active, QPalette::Mid), Dimmed(ASkinManager->EditFontColor()) };
}

QString MemoryText(qint64 AMemoryKiB, const QLocale& ALocale)
{
    // The number is not converted, only grouped by the locale: 16384000 reads "16,384,000 KB" in
    // US English.
    return ALocale.toString(AMemoryKiB) + QStringLiteral(" KB");
}

// Returns -1 for a file that cannot be opened, for a missing entry and for a value that is not a
// number. BuildCreditsPage() shows that as "-", so zero remains a real reading.
qint64 AvailableMemoryKiB(const QString& AMeminfo)
{
    QFile file(AMeminfo);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    while (!file.atEnd()) {
        // simplified() reduces the run of blanks after the label to one and drops the line end.
        // Thus "MemAvailable:   8123456 kB" splits into three parts, with the number at index 1.
        const QByteArray line = file.readLine().simplified();
        if (line.startsWith("MemAvailable:")) {
            bool ok = false;
            // value(1) yields an empty array when the part is missing, and the conversion then
            // fails through ok instead of reading out of range.
            const qint64 value = line.split(' ').value(1).toLongLong(&ok);
            return ok ? value : -1;
        }
    }
    return -1;
}

QString BuildCreditsPage(
    const TCreditsColors& AColors, const QString& AOperatingSystem, qint64 AMemoryKiB, const QLocale& ALocale)
{
    QString page = QString::fromUtf8(CreditsTemplate);
    // Replaces one occurrence, for placeholders that appear once in the template. A placeholder
    // that is not found leaves the page as it is.
    auto first = [&page](const char* APlaceholder, const QString& AText) {
        const int at = page.indexOf(QLatin1String(APlaceholder));
        if (at >= 0)
            page.replace(at, int(qstrlen(APlaceholder)), AText);
    };
    // Replaces all occurrences, for the colours that several rules and dividers share. Using the
    // other helper for these would leave later ones unfilled.
    auto all
        = [&page](const char* APlaceholder, const QString& AText) { page.replace(QLatin1String(APlaceholder), AText); };
    const QString unknown = QStringLiteral("-");
    first("/*background*/", HtmlColor(AColors.Background));
    all("/*foreground*/", HtmlColor(AColors.Foreground));
    first("/*link*/", HtmlColor(AColors.Link));
    all("/*divider*/", HtmlColor(AColors.Divider));
    all("/*darker*/", HtmlColor(AColors.Darker));
    // Texts go in escaped, so a name with "<" or "&" cannot change the page.
    first("/*windowsversion*/", DialogText("OperatingSystem", "Operating system").toHtmlEscaped());
    first("/*availablememory*/", DialogText("AvailableMemory", "Available memory").toHtmlEscaped());
    first("/*contributors*/", DialogText("Contributors", "Language file contributors").toHtmlEscaped());
    first("/*opensource*/", DialogText("OpenSource", "Open source").toHtmlEscaped());
    first("/*3rdparty*/", DialogText("3rdParty", "3rd party").toHtmlEscaped());
    first("/*icons*/", DialogText("Icons", "Icons").toHtmlEscaped());
    first("/*operatingsystem*/", AOperatingSystem.toHtmlEscaped());
    first("/*memory*/", AMemoryKiB < 0 ? unknown : MemoryText(AMemoryKiB, ALocale).toHtmlEscaped());
    return page;
}

// False when the link is refused or could not be handed over. True from the browser branch says
// only that the process started, not that the page loaded.
bool OpenWebLink(const QUrl& AUrl)
{
    // Parsing the text again in strict mode makes a malformed address invalid instead of letting
    // Qt repair it.
    const QUrl url = QUrl(AUrl.toString(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Just these three schemes pass, so a "file:" link or a relative one, whose scheme is empty,
    // is refused before any program is started.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https" && scheme != u"mailto"))
        return false;
    const QString browser = OptionsContainer()->DefaultBrowser();
    // A mail link skips the configured browser and goes to the desktop's handler. The address is
    // passed as one argument without a shell, and full encoding turns a blank into %20.
    if (!browser.isEmpty() && scheme != u"mailto")
        return QProcess::startDetached(browser, { url.toString(QUrl::FullyEncoded) });
    return QDesktopServices::openUrl(url);
}

TAboutDialog::TAboutDialog(QWidget* AOwner)
    : TBaseDialog(AOwner)
    , FLabelVersion(new QLabel(this))
    , FLabelLicense(new QLabel(this))
    , FHtmlViewer(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(DialogText("AboutScrivelle", "About Scrivelle"));
    // Set before the dialog is shown, because changing window flags on a visible widget hides it.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(520, 560);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("ImageLogo"));
    logo->setPixmap(windowIcon().pixmap(48, 48));
    auto* application = new QLabel(this);
    application->setObjectName(QStringLiteral("HTMLLabelApplication"));
    application->setText(QStringLiteral("<a href=\"%1\"><b>Scrivelle</b></a>").arg(QLatin1String(HomePage)));
    application->setTextFormat(Qt::RichText);
    // QLabel does not open links itself unless told to, so the signal is the only route, and it
    // leads to the same check as the page's links.
    connect(application, &QLabel::linkActivated, this, [](const QString& ALink) { OpenWebLink(QUrl(ALink)); });
    FLabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    FLabelLicense->setObjectName(QStringLiteral("LabelLicense"));
    auto* texts = new QVBoxLayout;
    texts->addWidget(application);
    texts->addWidget(FLabelVersion);
    texts->addWidget(FLabelLicense);
    auto* top = new QHBoxLayout;
    top->addWidget(logo);
    top->addLayout(texts, 1);

    FHtmlViewer->setObjectName(QStringLiteral("HtmlViewer"));
    FHtmlViewer->setFrameShape(QFrame::NoFrame);
    FHtmlViewer->setOpenLinks(false); // links go through OpenWebLink, never inside the viewer
    FHtmlViewer->setFocusPolicy(Qt::NoFocus);
    connect(FHtmlViewer, &QTextBrowser::anchorClicked, this, [](const QUrl& AUrl) { OpenWebLink(AUrl); });
    // Needs the link handling above only when the user clicks, but the colours and the memory
    // figure are read right now and are not refreshed later.
    FHtmlViewer->setHtml(
        BuildCreditsPage(CreditsColors(SkinManager()), QSysInfo::prettyProductName(), AvailableMemoryKiB(), QLocale()));

    auto* copyright = new QLabel(QStringLiteral("Copyright \u00A9 the Scrivelle authors"), this);
    copyright->setObjectName(QStringLiteral("PanelCopyright"));

    auto* buttons = new QHBoxLayout;
    // Creates an action and a button that triggers it, so behaviour is connected once, to the
    // returned action. Buttons appear in the order of the calls.
    auto addButton = [this, buttons](const char* AName, const QString& ACaption) {
        auto* action = new QAction(ACaption, this);
        action->setObjectName(QLatin1String(AName));
        addAction(action);
        auto* button = new QPushButton(ACaption, this);
        // Skips the six letters of "Action": "ActionLicense" gives "ButtonLicense". Names passed
        // in must therefore begin with that word.
        button->setObjectName(QStringLiteral("Button") + QLatin1String(AName + 6));
        // Push buttons in a dialog are auto-default, so a focused one would take Enter away from
        // OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        buttons->addWidget(button);
        return action;
    };
    QAction* license = addButton("ActionLicense", DialogText("License...", "License..."));
    QAction* feedback = addButton("ActionFeedback", DialogText("Feedback", "Feedback"));
    QAction* donations = addButton("ActionDonations", DialogText("Donations", "Donations"));
    // The stretch comes after the three action buttons and before OK, which pushes OK to the right
    // edge.
    buttons->addStretch();
    auto* ok = new QPushButton(DialogText("OK", "&OK"), this);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(mrOk); });
    buttons->addWidget(ok);

    connect(license, &QAction::triggered, this, [this] {
        // Painting of this dialog is off while the licence form is open. The two calls belong
        // together: without the second, the dialog would stay unpainted after the form closes.
        setUpdatesEnabled(false);
        TLicenseForm::ClassShowModal(this);
        setUpdatesEnabled(true);
    });
    connect(feedback, &QAction::triggered, this, [this] {
        // The result is checked here because a system without a mail program is an expected case;
        // the other links ignore the result of OpenWebLink.
        if (!QDesktopServices::openUrl(QUrl(QLatin1String(FeedbackAddress))))
            ShowErrorMessage(DialogText("DefaultEmailProgramNotFound", "Cannot find program to send e-mail"));
    });
    // Captures nothing, as OpenWebLink is a free function; the dialog is only the context that
    // ends the connection when it is destroyed.
    connect(donations, &QAction::triggered, this, [] { OpenWebLink(QUrl(QLatin1String(DonationPage))); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The stretch factor 1 gives the credits page the extra height when the dialog grows; the
    // other rows keep their own.
    layout->addWidget(FHtmlViewer, 1);
    layout->addWidget(copyright);
    layout->addLayout(buttons);
    ApplyAlphaBlend(this);
}

// Does the part that is left out of the constructor: version text, licence colour and position.
// The credits page is not rebuilt here.
void TAboutDialog::FormShow()
{
    QString version;
    GetFileVersion(QString(), version);
    // The real width of this build, not a fixed number.
    FLabelVersion->setText(DialogText("VersionFormat", "Version %1 (%2-bit)").arg(version).arg(QSysInfo::WordSize));
    const TSkinManager* skin = SkinManager();
    // The same rule as for the darker colour in CreditsColors(), so the licence label matches the
    // section titles of the page in both cases.
    const QColor grey = skin->Active() ? Dimmed(skin->EditFontColor()) : QColor(128, 128, 128);
    QPalette palette = FLabelLicense->palette();
    // WindowText is the role QLabel draws its text with. The palette is a copy, so it has to be
    // set back on the label to take effect.
    palette.setColor(QPalette::WindowText, grey);
    FLabelLicense->setPalette(palette);
    CenterOnMainForm(this);
}

// Blocks until the dialog closes and ignores how it was closed. Living on the stack, the dialog is
// destroyed with its child widgets on return, so each call builds a new page with current colours
// and memory.
void TAboutDialog::ClassShowModal(QWidget* AOwner)
{
    TAboutDialog dialog(AOwner);
    dialog.exec();
}
