/*
 * Expands a message template in one left-to-right pass, treating each argument as finished text:
 * width and precision are parsed but change nothing. The fallback function tries the given
 * template, then the English one, and finally joins the raw pieces.
 */
#include "app/foundation/forms/MessageFormat.h"

#include <QVector>

std::optional<QString> FormatMessageTemplate(const QString& AFormat, const QStringList& AArgs)
{
    QString result;
    QVector<bool> used(AArgs.size(), false);
    // An explicit index moves this cursor for later conversions too: after "%1:s", a plain "%s"
    // takes argument 2.
    qsizetype next = 0;
    const qsizetype n = AFormat.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = AFormat.at(i);
        if (c != u'%') {
            result += c;
            continue;
        }
        if (i + 1 < n && AFormat.at(i + 1) == u'%') {
            result += u'%';
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        // Optional "index:" then "-", width and ".precision".
        qsizetype digitsStart = j;
        while (j < n && AFormat.at(j).isDigit())
            ++j;
        if (j < n && AFormat.at(j) == u':' && j > digitsStart) {
            next = AFormat.mid(digitsStart, j - digitsStart).toLongLong();
            ++j;
        } else {
            // No colon followed, so the digits are a width and are read again below: "%10s" has no
            // index, "%1:s" has.
            j = digitsStart;
        }
        if (j < n && AFormat.at(j) == u'-')
            ++j;
        while (j < n && AFormat.at(j).isDigit())
            ++j;
        if (j < n && AFormat.at(j) == u'.') {
            ++j;
            while (j < n && AFormat.at(j).isDigit())
                ++j;
        }
        // A template ending inside a conversion, such as "50%", fails here.
        if (j >= n)
            return std::nullopt;
        const QChar conversion = AFormat.at(j).toLower();
        if (!QStringLiteral("sdufegnmxp").contains(conversion))
            return std::nullopt;
        if (next < 0 || next >= AArgs.size())
            return std::nullopt;
        result += AArgs.at(next);
        used[next] = true;
        ++next;
        // Resume on the conversion letter; the loop's increment then steps past it.
        i = j;
    }
    for (bool u : used)
        if (!u)
            return std::nullopt;
    return result;
}

QString FormatMessageOrFallback(const QString& AFormat, const QStringList& AArgs, const QString& AEnglishFormat)
{
    if (auto text = FormatMessageTemplate(AFormat, AArgs))
        return *text;
    if (!AEnglishFormat.isEmpty())
        if (auto text = FormatMessageTemplate(AEnglishFormat, AArgs))
            return *text;
    QString text = AFormat;
    for (const QString& arg : AArgs)
        text += u'\n' + arg;
    return text;
}
