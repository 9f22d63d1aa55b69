#include "app/dialogs/toolwindows/ChatFormat.h"

namespace {

const QString PreOpen = QStringLiteral("<pre>");
const QString PreClose = QStringLiteral("</pre>");

// Replaces ATag's occurrences alternately with AOpen and AClose; AInside tells whether a
// pair is open, before and after.
QString PairUp(QStringView AText, QLatin1String ATag, const QString& AOpen, const QString& AClose, bool& AInside)
{
    QString result;
    result.reserve(AText.size() + AText.size() / 4);
    qsizetype from = 0;
    for (qsizetype at = AText.indexOf(ATag); at >= 0; at = AText.indexOf(ATag, from)) {
        result += AText.mid(from, at - from);
        result += AInside ? AClose : AOpen;
        AInside = !AInside;
        from = at + ATag.size();
    }
    result += AText.mid(from);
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

bool IsFence(QStringView ALine)
{
    return ALine.contains(QLatin1String("```"));
}

// One line of text (unescaped, no line break) as HTML, advancing AState past it. Without
// AHtml only the state moves; a line without backticks then needs only counting.
void LineToHtml(QStringView ALine, bool ANextIsFence, TChatTextState& AState, QString* AHtml)
{
    const bool fence = IsFence(ALine);
    if (fence) {
        if (AHtml)
            *AHtml = AState.InCode ? PreClose : PreOpen;
        AState.InCode = !AState.InCode;
    } else if (!AHtml && !ALine.contains(QLatin1Char('`'))) {
        // Counted as the pairing meets them: "***" holds one.
        for (qsizetype at = ALine.indexOf(QLatin1String("**")); at >= 0;
             at = ALine.indexOf(QLatin1String("**"), at + 2))
            AState.BoldOpen = !AState.BoldOpen;
    } else {
        QString line = ALine.toString().toHtmlEscaped();
        if (line.contains(QLatin1Char('`'))) {
            line = PairUp(
                line, QLatin1String("`"), QStringLiteral("<span>"), QStringLiteral("</span>"), AState.SpanOpen);
            // An empty pair shows nothing; removing it may bring two asterisks together.
            line.remove(QStringLiteral("<span></span>"));
        }
        line = PairUp(line, QLatin1String("**"), QStringLiteral("<b>"), QStringLiteral("</b>"), AState.BoldOpen);
        if (AHtml) {
            line = TitleOrRule(line);
            // Outside a block every line ends with a break, except beside a block.
            if (!AState.InCode && !ANextIsFence && !AState.AfterFence)
                line += QStringLiteral("<br>");
            *AHtml = std::move(line);
        }
    }
    AState.AfterFence = fence;
}

// The lines of AText, split at any line break (CR LF, LF or CR).
QList<QStringView> TextLines(QStringView AText)
{
    QList<QStringView> lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        if (AText[i] != QLatin1Char('\n') && AText[i] != QLatin1Char('\r'))
            continue;
        lines.append(AText.mid(from, i - from));
        if (AText[i] == QLatin1Char('\r') && i + 1 < AText.size() && AText[i + 1] == QLatin1Char('\n'))
            ++i;
        from = i + 1;
    }
    lines.append(AText.mid(from));
    return lines;
}

// The text from the start of ALines[AFrom] to the end of ALines[ATo].
QStringView Span(const QList<QStringView>& ALines, qsizetype AFrom, qsizetype ATo)
{
    return QStringView(ALines[AFrom].data(), ALines[ATo].data() + ALines[ATo].size());
}

} // namespace

QStringList ChatTextHtmlLines(QStringView AText, TChatTextState& AState, bool ANextIsFence)
{
    const QList<QStringView> lines = TextLines(AText);
    QStringList result;
    result.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString html;
        LineToHtml(lines[i], i + 1 < lines.size() ? IsFence(lines[i + 1]) : ANextIsFence, AState, &html);
        result.append(std::move(html));
    }
    return result;
}

QStringList ChatMessageHtmlLines(const QString& AText)
{
    TChatTextState state;
    return ChatTextHtmlLines(AText, state, false);
}

QList<TChatTextPart> ChatTextParts(QStringView AText, qsizetype APartSize)
{
    const QList<QStringView> lines = TextLines(AText);
    QList<TChatTextPart> parts;
    TChatTextState state;
    qsizetype start = 0; // the part's first line
    qsizetype size = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        size += lines[i].size() + 1;
        const bool nextIsFence = IsFence(lines[i + 1]);
        // Cut between two lines that are no fences, unless none comes for long.
        if (size < APartSize || ((IsFence(lines[i]) || nextIsFence) && size < 4 * APartSize))
            continue;
        TChatTextPart part { Span(lines, start, i), state, nextIsFence };
        for (qsizetype j = start; j <= i; ++j)
            LineToHtml(lines[j], IsFence(lines[j + 1]), state, nullptr);
        parts.append(part);
        start = i + 1;
        size = 0;
    }
    parts.append({ Span(lines, start, lines.size() - 1), state, false });
    return parts;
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
