/*
 * Finds web and mail addresses in the plain text of a page and returns them as link areas. The
 * characters are joined into one string, a pattern picks candidates, trailing punctuation is cut,
 * and an address already under an annotation is dropped. String offsets double as indexes into the
 * character list, so the two must keep the same length and order.
 */
#include "app/viewers/pdf/LeafviewWebLinks.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& AddressPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:https?://|mailto:|www\.)[^\s<>"]+|[\w.+-]+@[\w-]+(?:\.[\w-]+)+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// Sentence punctuation after an address, and a closing bracket that was not opened in it.
int TrimmedLength(const QString& AText)
{
    int length = AText.size();
    while (length > 0) {
        const QChar last = AText[length - 1];
        if (QStringLiteral(".,;:!?'").contains(last)) {
            --length;
            continue;
        }
        const int close = QStringLiteral(")]}").indexOf(last);
        if (close >= 0) {
            const QChar open = QStringLiteral("([{")[close];
            const QStringView part = QStringView(AText).left(length);
            if (part.count(open) < part.count(last)) {
                --length;
                continue;
            }
        }
        break;
    }
    return length;
}

QString TargetOf(const QString& AAddress)
{
    if (AAddress.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QStringLiteral("http://") + AAddress;
    if (!AAddress.contains(QLatin1String("://")) && !AAddress.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return QStringLiteral("mailto:") + AAddress;
    return AAddress;
}

bool Covered(const QRectF& ABox, const std::vector<TPdfLink>& AAnnotations)
{
    for (const TPdfLink& link : AAnnotations) {
        if (link.Area.contains(ABox.center()))
            return true;
    }
    return false;
}

} // namespace

std::vector<TPdfLink> FindWebLinks(const std::vector<TPdfChar>& AChars, const std::vector<TPdfLink>& AAnnotations)
{
    QString text;
    text.reserve(int(AChars.size()));
    for (const TPdfChar& c : AChars)
        text.append(c.Char);
    std::vector<TPdfLink> result;
    auto matches = AddressPattern().globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        const int start = int(match.capturedStart());
        const int length = TrimmedLength(match.captured());
        if (length == 0)
            continue;
        const QString target = TargetOf(text.mid(start, length));
        // One area per line: the boxes of the address's characters joined while they
        // stay on the line of the first.
        std::vector<QRectF> areas;
        bool covered = false;
        for (int i = start; i < start + length; ++i) {
            const QRectF& box = AChars[size_t(i)].Box;
            // One character whose centre lies in an annotation is enough to drop the whole
            // address, so a partly covered address does not get a second link.
            covered = covered || Covered(box, AAnnotations);
            // The heights must truly overlap: with an area from 100 to 112, a box from 104 to 114
            // joins and enlarges it, while a box starting at 112 opens a new area.
            if (!areas.empty() && box.top() < areas.back().bottom() && box.bottom() > areas.back().top())
                areas.back() = areas.back().united(box);
            else
                areas.push_back(box);
        }
        if (covered)
            continue;
        for (const QRectF& area : areas)
            result.push_back({ lkUri, area, -1, target });
    }
    return result;
}
