#include "app/dialogs/toolwindows/ChatFormat.h"

namespace {

const QString CodeFence = QStringLiteral("```");
const QString PreOpen = QStringLiteral("<pre>");
const QString PreClose = QStringLiteral("</pre>");

// Replaces ATag's occurrences alternately with AOpen and AClose, in one pass.
QString PairUp(const QString& AText, const QString& ATag, const QString& AOpen, const QString& AClose)
{
    QString result;
    result.reserve(AText.size() + AText.size() / 8);
    bool open = true;
    qsizetype from = 0;
    for (qsizetype at = AText.indexOf(ATag); at >= 0; at = AText.indexOf(ATag, from)) {
        result += QStringView(AText).mid(from, at - from);
        result += open ? AOpen : AClose;
        open = !open;
        from = at + ATag.size();
    }
    result += QStringView(AText).mid(from);
    return result;
}

QStringList FencesToBlocks(const QStringList& ALines)
{
    QStringList result;
    result.reserve(ALines.size());
    bool inside = false;
    for (const QString& line : ALines) {
        if (line.contains(CodeFence)) {
            result.append(inside ? PreClose : PreOpen);
            inside = !inside;
        } else {
            result.append(line);
        }
    }
    return result;
}

QString TitleOrRule(const QString& ALine)
{
    if (ALine.startsWith(QLatin1String("---")))
        return QStringLiteral("<hr>");
    if (ALine.startsWith(QLatin1String("###")))
        return QStringLiteral("<b>") + ALine.mid(3) + QStringLiteral("</b>");
    if (ALine.startsWith(QLatin1String("##")))
        return QStringLiteral("<b>") + ALine.mid(2) + QStringLiteral("</b>");
    return ALine;
}

void AddLineBreaks(QStringList& ALines)
{
    for (qsizetype i = 0; i < ALines.size(); ++i) {
        if (ALines[i].contains(PreOpen)) {
            while (i < ALines.size() && !ALines[i].contains(PreClose))
                ++i;
            continue;
        }
        const bool nextOpensBlock = i + 1 < ALines.size() && ALines[i + 1].contains(PreOpen);
        const bool previousClosedBlock = i > 0 && ALines[i - 1].contains(PreClose);
        if (!nextOpensBlock && !previousClosedBlock)
            ALines[i] += QStringLiteral("<br>");
    }
}

} // namespace

QStringList ChatMessageHtmlLines(const QString& AText)
{
    QString text = AText.toHtmlEscaped();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text = FencesToBlocks(text.split(QLatin1Char('\n'))).join(QLatin1Char('\n'));
    text = PairUp(text, QStringLiteral("`"), QStringLiteral("<span>"), QStringLiteral("</span>"));
    text.remove(QStringLiteral("<span></span>"));
    text = PairUp(text, QStringLiteral("**"), QStringLiteral("<b>"), QStringLiteral("</b>"));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = TitleOrRule(line);
    AddLineBreaks(lines);
    return lines;
}

QString ChatMessageIcon(TMessageKind AKind)
{
    switch (AKind) {
    case mkAssistant:
        return QStringLiteral("SVG2");
    case mkSystem:
        return QStringLiteral("SVG4");
    case mkError:
        return QStringLiteral("SVG3");
    case mkUser:
        break;
    }
    return QString();
}

QString ChatPositionAnchor(int APosition)
{
    return QStringLiteral("AIChatDocPos=%1").arg(APosition);
}

QString ChatStyleSheet()
{
    return QStringLiteral(
        "body { font-family: 'Segoe UI', Helvetica, sans-serif; }"
        "pre { font-family: Consolas, Courier, 'Courier New', 'Lucida Console', monospace; color: #ffffff;"
        " background-color: #000000; margin-top: 5px; margin-bottom: 5px; }"
        "span { font-family: Consolas, Courier, 'Courier New', 'Lucida Console', monospace; }");
}

QString ChatCopyText(const QString& ASelected, int AMessageCount)
{
    QString text = ASelected;
    for (int position = 0; position <= AMessageCount; ++position) {
        const QString marker = ChatPositionAnchor(position) + QStringLiteral("#!;");
        const qsizetype at = text.indexOf(marker);
        if (at >= 0)
            text.remove(at, marker.size());
    }
    return text.trimmed();
}

QString ChatWelcomeHtml(const QString& AWelcome)
{
    return QStringLiteral("<table class=\"div-table-welcome\" width=\"100%\" height=\"100%\"><tr><td align=\"center\">"
                          "<img src=\"SVG0\"><br><br>%1</td></tr></table>")
        .arg(AWelcome.toHtmlEscaped());
}
