/*
 * Wraps an HTML fragment in the "HTML Format" clipboard layout.
 */
#include "inkory/core/control/InkoryClipboardFormat.h"

namespace {

QByteArray Offset(const char* AName, qsizetype AValue)
{
    return QByteArray(AName) + QByteArray::number(qlonglong(AValue)).rightJustified(8, '0') + "\r\n";
}

} // namespace

QByteArray BuildHTMLClipboardText(const QString& AHTML)
{
    const QByteArray fragment = AHTML.toUtf8();
    const qsizetype n = fragment.size();
    QByteArray result("Version:1.0\r\n");
    // The header takes 13 + 20 + 18 + 24 + 22 = 97 bytes and the opening markup 42 more, so the
    // fragment starts at 139.
    result += Offset("StartHTML:", 97);
    result += Offset("EndHTML:", 171 + n);
    result += Offset("StartFragment:", 139);
    result += Offset("EndFragment:", 139 + n);
    result += "<!DOCTYPE><html><body><!--StartFragment-->";
    result += fragment;
    result += "<!--EndFragment--></body></html>";
    return result;
}
