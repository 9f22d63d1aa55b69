#include "app/dialogs/toolwindows/ChatUnit.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QThread>
#include <QThreadPool>

namespace {

constexpr qreal HeadTopMargin = 10;
constexpr qreal HeadBottomMargin = 2;
constexpr qreal TextIndent = 48; // left and right margins of a message's text

// The anchor's one name as a plain string (anchorNames() reads it back as a list). The
// format table hashes a list of names by its type alone, so with setAnchorNames every
// anchor would be compared with all earlier ones.
void SetAnchorName(QTextCharFormat& AFormat, const QString& AName)
{
    AFormat.setProperty(QTextFormat::AnchorName, AName);
}

// Built with the cursor rather than from HTML: an imported picture costs the document a
// frame of its own.
void InsertHead(QTextCursor& ACursor, TMessageKind AKind, int APosition)
{
    QTextBlockFormat head;
    head.setTopMargin(HeadTopMargin);
    head.setBottomMargin(HeadBottomMargin);
    ACursor.setBlockFormat(head);
    const QString icon = ChatMessageIcon(AKind);
    if (icon.isEmpty()) {
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        SetAnchorName(anchor, ChatPositionAnchor(APosition));
        ACursor.insertText(QStringLiteral(" "), anchor);
    } else {
        QTextImageFormat image;
        image.setName(icon);
        image.setAnchor(true);
        SetAnchorName(image, ChatPositionAnchor(APosition));
        ACursor.insertImage(image);
    }
    ACursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
}

} // namespace

QTextBlockFormat ChatMessageBlockFormat(TMessageKind AKind)
{
    QTextBlockFormat format;
    format.setLeftMargin(40);
    format.setRightMargin(8);
    if (AKind == mkUser)
        format.setBackground(QColor(0x44, 0x46, 0x54));
    return format;
}

QList<TChatUnitSource> ChatUnitSources(TMessageKind AKind, int APosition, const QString& AText)
{
    const QList<TChatTextPart> parts = ChatTextParts(AText, ChatUnitCharacters);
    QList<TChatUnitSource> units;
    units.reserve(parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i)
        units.append({ AKind, i == 0 ? APosition : -1, parts[i].Text.toString(), parts[i].Start, parts[i].NextIsFence,
            i + 1 < parts.size() });
    return units;
}

// Inserts the unit's text as HTML at ACursor, with the indent and colour of its kind.
// Where a message is cut between units inside a code block, each side's part of the
// block is closed and meets the other without a margin; between lines of text, the
// break that ends the first part gives way to the next unit.
static void InsertUnitText(QTextCursor& ACursor, const TChatUnitSource& ASource)
{
    TChatTextState state = ASource.Start;
    const bool opensInCode = ASource.Position < 0 && state.InCode;
    QStringList lines = ChatTextHtmlLines(ASource.Text, state, ASource.NextIsFence);
    const bool closesInCode = ASource.Continued && state.InCode;
    if (opensInCode)
        lines.prepend(QStringLiteral("<pre>"));
    if (closesInCode)
        lines.append(QStringLiteral("</pre>"));
    else if (ASource.Continued && lines.last().endsWith(QLatin1String("<br>")))
        lines.last().chop(4);
    const int start = ACursor.position();
    ACursor.insertHtml(lines.join(QLatin1Char('\n')));
    ACursor.setPosition(start, QTextCursor::KeepAnchor);
    ACursor.mergeBlockFormat(ChatMessageBlockFormat(ASource.Kind));
    ACursor.clearSelection();
    QTextDocument* document = ACursor.document();
    auto setMargin = [](QTextBlock ABlock, void (QTextBlockFormat::*ASet)(qreal)) {
        QTextBlockFormat format = ABlock.blockFormat();
        (format.*ASet)(0);
        QTextCursor(ABlock).setBlockFormat(format);
    };
    if (opensInCode)
        setMargin(document->findBlock(start), &QTextBlockFormat::setTopMargin);
    if (closesInCode)
        setMargin(document->lastBlock(), &QTextBlockFormat::setBottomMargin);
}

std::shared_ptr<QTextDocument> BuildChatUnit(const TChatUnitSource& ASource, const TChatUnitStyle& AStyle)
{
    auto document = std::make_shared<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    document->setDefaultStyleSheet(ChatStyleSheet());
    document->setDefaultFont(AStyle.Font);
    QTextCursor cursor(document.get());
    if (ASource.Position >= 0) {
        const QString icon = ChatMessageIcon(ASource.Kind);
        if (!icon.isEmpty())
            document->addResource(QTextDocument::ImageResource, QUrl(icon), AStyle.Icons.value(icon));
        InsertHead(cursor, ASource.Kind, ASource.Position);
    }
    InsertUnitText(cursor, ASource);
    document->setTextWidth(AStyle.Width);
    document->size(); // lays it out whole, here rather than where it is drawn
    if (AStyle.Owner && document->thread() != AStyle.Owner)
        document->moveToThread(AStyle.Owner);
    return document;
}

TChatUnitMetrics ChatUnitMetrics(const QFont& AFont)
{
    const QFontMetricsF metrics(AFont);
    return { metrics.averageCharWidth(), metrics.lineSpacing() };
}

qreal EstimatedChatUnitHeight(const TChatUnitSource& ASource, const TChatUnitMetrics& AMetrics, qreal AWidth)
{
    const qreal perLine = std::max<qreal>(20, (AWidth - TextIndent) / std::max<qreal>(1, AMetrics.AverageCharWidth));
    auto linesOf = [perLine](QStringView AText) {
        qreal lines = 0;
        for (QStringView line : AText.split(QLatin1Char('\n')))
            lines += std::max<qreal>(1, std::ceil(line.size() / perLine));
        return lines;
    };
    const qreal lines = linesOf(ASource.Text);
    qreal height = lines * AMetrics.LineSpacing;
    if (ASource.Position >= 0)
        height += HeadTopMargin + HeadBottomMargin + std::max<qreal>(32, AMetrics.LineSpacing);
    return height;
}

QThreadPool* ChatWorkerPool()
{
    static QThreadPool* pool = [] {
        auto* result = new QThreadPool(QCoreApplication::instance());
        result->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
        // A unit keeps the font engines it was laid out with, and those come from its
        // worker's font cache, which goes with the thread: the workers stay while the
        // program runs, so a unit drawn long after an idle spell never uses a freed face.
        result->setExpiryTimeout(-1);
        return result;
    }();
    return pool;
}
