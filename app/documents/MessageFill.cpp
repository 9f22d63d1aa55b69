/*
 * Rewrites the template as a numbered pattern in one left-to-right scan, then fills it with a
 * single call. "%s of %d" with "2" and "5" becomes "%1 of %2", then "2 of 5".
 */
#include "app/documents/MessageFill.h"

QString FillMessage(const QString& ATemplate, const QStringList& AArgs)
{
    // Place-holders renumbered %1, %2 ...; a literal "%" that is no place-holder is
    // doubled-up text the template means as it stands.
    QString pattern;
    pattern.reserve(ATemplate.size() + 8);
    int next = 0;
    for (qsizetype i = 0; i < ATemplate.size(); ++i) {
        const QChar c = ATemplate[i];
        if (c == u'%' && i + 1 < ATemplate.size()) {
            const QChar kind = ATemplate[i + 1];
            if (kind == u'%') {
                pattern += u'%';
                ++i;
                continue;
            }
            // Once the arguments run out, a further %s or %d stays in the text as written.
            if ((kind == u's' || kind == u'd') && next < AArgs.size() && next < 9) {
                pattern += u'%' + QString::number(++next);
                ++i;
                continue;
            }
        }
        pattern += c;
    }
    // Chosen by the place-holders numbered, not by AArgs.size(): surplus arguments are ignored and
    // the indexes below stay in range.
    switch (next) {
    case 0:
        return pattern;
    case 1:
        return pattern.arg(AArgs[0]);
    case 2:
        return pattern.arg(AArgs[0], AArgs[1]);
    case 3:
        return pattern.arg(AArgs[0], AArgs[1], AArgs[2]);
    default:
        return pattern.arg(AArgs[0], AArgs[1], AArgs[2], AArgs[3]);
    }
}
