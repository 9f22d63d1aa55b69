/*
 * Turns a link target into a URL only when it parses strictly and names a web host or a mail path,
 * and otherwise into an empty QUrl.
 */
#include "app/viewers/pdf/LeafviewLinks.h"

QUrl OpenableLinkUrl(const QString& ATarget)
{
    const QUrl url(ATarget.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return url.path().isEmpty() ? QUrl() : url;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.host().isEmpty() ? QUrl() : url;
    return {};
}

bool IsOpenableLinkTarget(const QString& ATarget) { return !OpenableLinkUrl(ATarget).isEmpty(); }
