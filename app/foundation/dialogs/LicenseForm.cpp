/*
 * Shows the licence, which is kept as Base64 and decoded whenever the form is shown. The
 * constructor only builds the window; showEvent calls FillEditor, which loads the highlighter,
 * fills in the current year and puts the text into the editor. A damaged text arrives there as an
 * Exception and is reported to the user.
 */
#include "app/foundation/dialogs/LicenseForm.h"

#include "app/foundation/ErrorReport.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/dialogs/DialogTexts.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "platform/runtime/Exception.h"

#include <QDate>
#include <QHBoxLayout>
#include <QIODevice>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Base64 with a CR LF after every 76 characters; decoded, a format string whose
// one "%d" takes the current year.
const char* const LicenseText = "U2NyaXZlbGxlLCBhIHRleHQgZWRpdG9yIGZvciBwcm9ncmFtbWVycw0KQ29weXJpZ2h0IChjKSAl\r\n"
                                "ZCB0aGUgU2NyaXZlbGxlIGF1dGhvcnMNCg0KWW91IG1heSB1c2UgdGhpcyBwcm9ncmFtIGZvciBh\r\n"
                                "bnkgcHVycG9zZSwgY29weSBpdCwgY2hhbmdlIGl0IGFuZCBwYXNzIGl0IG9uLCB3aXRoIG9yIHdp\r\n"
                                "dGhvdXQgY2hhbmdlcywgYXMgbG9uZyBhcyB0aGlzIG5vdGljZSBnb2VzIHdpdGggZXZlcnkgY29w\r\n"
                                "eS4NCg0KVGhlIHByb2dyYW0gaXMgZ2l2ZW4gYXMgaXQgaXMsIHdpdGhvdXQgYW55IHdhcnJhbnR5\r\n"
                                "LiBJdHMgYXV0aG9ycyBhbnN3ZXIgZm9yIG5vIGRhbWFnZSBvciBsb3NzIHRoYXQgY29tZXMgZnJv\r\n"
                                "bSB1c2luZyBpdCwgb3IgZnJvbSBiZWluZyB1bmFibGUgdG8gdXNlIGl0Lg0KDQpXZWI6IGh0dHBz\r\n"
                                "Oi8vc2NyaXZlbGxlLmV4YW1wbGUub3JnDQpNYWlsOiBtYWlsdG86YXV0aG9yc0BzY3JpdmVsbGUu\r\n"
                                "ZXhhbXBsZS5vcmcNCg==\r\n";

} // namespace

// Points to static storage: it stays valid for the whole run and must not be freed.
const char* LicenseStoredText()
{
    return LicenseText;
}

QString LicenseTextForYear(const QByteArray& AStoredText, int AYear)
{
    // The line breaks are taken out first because strict decoding stops at any character outside
    // the Base64 alphabet. The caller's array stays as it was, since the replacement works on a
    // copy.
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        QByteArray(AStoredText).replace("\r\n", ""), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw Exception(QStringLiteral("The licence text is damaged."));
    const QString format = QString::fromUtf8(*decoded);
    // The format's only directives: "%d" (the year) and "%%".
    QString result;
    for (int i = 0; i < format.size(); ++i) {
        // With the year 2030, "%d" becomes "2030" and "%%" becomes "%". A single "%" before
        // another character, or at the very end, is copied as it is; the length test keeps the
        // look-ahead inside the string.
        if (format[i] == u'%' && i + 1 < format.size() && (format[i + 1] == u'd' || format[i + 1] == u'%')) {
            result += format[i + 1] == u'd' ? QString::number(AYear) : QStringLiteral("%");
            // Skips the second character of the directive, so that "%%d" gives "%d" and its "d" is
            // not read as part of a year directive.
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

TLicenseForm::TLicenseForm(QWidget* AOwner)
    : TBaseDialog(AOwner)
    , FInkory(new TInkory(this))
    , FButtonOK(new QPushButton(DialogText("OK", "OK"), this))
{
    setObjectName(QStringLiteral("LicenseForm"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(DialogText("License", "License"));
    resize(560, 461);
    FInkory->setObjectName(QStringLiteral("Inkory"));
    FInkory->SetReadOnly(true);
    FInkory->WordWrap()->SetActive(true);
    FButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    FButtonOK->setDefault(true); // Enter; Esc rejects the dialog as well
    connect(FButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->addStretch();
    buttons->addWidget(FButtonOK);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the editor all the extra height when the form grows; the button row
    // keeps its own.
    layout->addWidget(FInkory, 1);
    layout->addLayout(buttons);
    Translate();
}

// The text is set at every show, so the editor has no licence in it before the form is first
// shown.
void TLicenseForm::showEvent(QShowEvent* AEvent)
{
    TBaseDialog::showEvent(AEvent);
    FillEditor();
}

void TLicenseForm::FillEditor()
{
    // The work runs inside a Qt event handler, which exceptions must not leave, so an Exception is
    // caught here. If the language module has no definition, or an empty one, the licence is still
    // shown, only without loading a highlighter.
    try {
        // The plain-text definition marks web and mail links; Ctrl+click opens them.
        if (std::unique_ptr<QIODevice> stream = LanguageDataModule()->CreateHighlighterStream(QStringLiteral("Text"));
            stream && stream->size() > 0)
            FInkory->Highlighter()->LoadFromStream(stream.get(), QStringLiteral("Text"));
        FInkory->SetURIOpener(true);
        // Read-only is lifted just for SetText. LicenseTextForYear can throw in between, which is
        // why the handler below sets it again.
        FInkory->SetReadOnly(false);
        FInkory->SetText(LicenseTextForYear(QByteArray(LicenseText), QDate::currentDate().year()));
        FInkory->SetReadOnly(true);
        FInkory->SetModified(false);
    } catch (const Exception& AError) {
        FInkory->SetReadOnly(true);
        ReportErrorMessage(AError.Message(), this);
    }
}

void TLicenseForm::ClassShowModal(QWidget* AOwner)
{
    TLicenseForm form(AOwner);
    form.exec();
}
