#include "app/documents/MarkdownDocumentBuilder.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>

#include <cmark.h>

namespace {

// One of each construct, in the order the constructor reads them back.
const char* const SampleHtml = "<h1>x</h1><h2>x</h2><h3>x</h3><h4>x</h4><h5>x</h5><h6>x</h6>\n"
                               "<p>a<em>b</em><strong>c</strong><code>d</code><a href=\"u\">e</a></p>\n"
                               "<blockquote>\n<p>a</p>\n</blockquote>\n"
                               "<blockquote>\n<p>a</p>\n<p>b</p>\n<p>c</p>\n</blockquote>\n"
                               "<pre><code>a\nb\n</code></pre>\n"
                               "<hr />\n"
                               "<ul>\n<li>a</li>\n</ul>\n"
                               "<ul>\n<li>a</li>\n<li>b</li>\n<li>c</li>\n</ul>\n"
                               "<ul>\n<li>a\n<ul>\n<li>b</li>\n</ul>\n</li>\n</ul>\n"
                               "<p>z</p>\n";
constexpr int SampleBlocks = 22;

TMarkdownFormats::TBlock BlockAt(const QList<QTextBlock>& ABlocks, int AIndex)
{
    QTextBlockFormat block = ABlocks[AIndex].blockFormat();
    block.clearProperty(QTextFormat::ObjectIndex); // the list is made anew
    return { block, ABlocks[AIndex].charFormat() };
}

// The properties AFormat has that differ from ABase: what an inline element adds.
QTextCharFormat Delta(const QTextCharFormat& ABase, const QTextCharFormat& AFormat)
{
    QTextCharFormat delta;
    const QMap<int, QVariant> properties = AFormat.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        if (ABase.property(it.key()) != it.value())
            delta.setProperty(it.key(), it.value());
    return delta;
}

QTextCharFormat Merged(QTextCharFormat ABase, const QTextCharFormat& AAdded)
{
    ABase.merge(AAdded);
    return ABase;
}

bool IsCollapsible(QChar AChar)
{
    return AChar == u' ' || AChar == u'\t' || AChar == u'\n';
}

// Spaces other than these collapse or break in ways not worth copying here.
bool HasOtherSpace(const char* AUtf8)
{
    if (!AUtf8)
        return false;
    for (const QChar c : QString::fromUtf8(AUtf8))
        if (c.isSpace() && !IsCollapsible(c) && c != QChar::Nbsp)
            return true;
    return false;
}

// Addresses the HTML renderer writes unchanged (apart from entities the importer decodes).
bool IsPlainAddress(const char* AUrl)
{
    for (const char* p = AUrl; p && *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || std::strchr("-_.~:/?#@!$&'()*+,;=%", c);
        if (!plain)
            return false;
    }
    return true;
}

// Deeper trees are left to the importer, so building never recurses deeply.
constexpr int MaxDepth = 32;

// Items of one text list in the built document (see TBuilder::List).
constexpr int MaxBulletsPerList = 16;

bool InlinesSupported(cmark_node* AParent, int ADepth = 0)
{
    if (ADepth > MaxDepth)
        return false;
    for (cmark_node* n = cmark_node_first_child(AParent); n; n = cmark_node_next(n)) {
        switch (cmark_node_get_type(n)) {
        case CMARK_NODE_TEXT:
        case CMARK_NODE_CODE:
            if (HasOtherSpace(cmark_node_get_literal(n)))
                return false;
            break;
        case CMARK_NODE_SOFTBREAK:
        case CMARK_NODE_LINEBREAK:
            break;
        case CMARK_NODE_EMPH:
        case CMARK_NODE_STRONG:
            if (!InlinesSupported(n, ADepth + 1))
                return false;
            break;
        case CMARK_NODE_LINK: {
            const char* title = cmark_node_get_title(n);
            if ((title && *title) || !IsPlainAddress(cmark_node_get_url(n)) || !InlinesSupported(n, ADepth + 1))
                return false;
            break;
        }
        default: // raw HTML and images
            return false;
        }
    }
    return true;
}

// Whether AParent's inlines show a character: the importer drops blocks that show none.
bool ShowsText(cmark_node* AParent)
{
    for (cmark_node* n = cmark_node_first_child(AParent); n; n = cmark_node_next(n)) {
        const char* literal = cmark_node_get_literal(n);
        if (literal && QString::fromUtf8(literal).trimmed().size() > 0)
            return true;
        if (ShowsText(n))
            return true;
    }
    return false;
}

// The items of AList from AFirstItem (null: its first) up to AEndItem (null: to its last).
bool ListSupported(cmark_node* AList, int ADepth = 0, cmark_node* AFirstItem = nullptr, cmark_node* AEndItem = nullptr)
{
    if (ADepth > MaxDepth || !cmark_node_get_list_tight(AList))
        return false;
    for (cmark_node* item = AFirstItem ? AFirstItem : cmark_node_first_child(AList); item && item != AEndItem;
         item = cmark_node_next(item)) {
        cmark_node* child = cmark_node_first_child(item);
        if (!child || cmark_node_get_type(child) != CMARK_NODE_PARAGRAPH || !InlinesSupported(child)
            || !ShowsText(child))
            return false;
        child = cmark_node_next(child);
        if (child
            && (cmark_node_get_type(child) != CMARK_NODE_LIST || !ListSupported(child, ADepth + 1)
                || cmark_node_next(child)))
            return false;
    }
    return true;
}

bool CodeSupported(cmark_node* ACode)
{
    const char* literal = cmark_node_get_literal(ACode);
    return literal && *literal && !std::strchr(literal, '\r') && !HasOtherSpace(literal);
}

// The text lists of one long numbered list. A number N is written P d 0...0, d being its
// last digit that is not 0; the items sharing P and the count of zeros are one text list
// of at most nine, numbered d = 1..9 in order, with P as its prefix and the zeros before
// its suffix. Every item shows its own number, and no text list grows past nine items
// (each block joining a text list marks every block of that list changed).
class TNumberedLists {
public:
    explicit TNumberedLists(const QTextListFormat& AFormat)
        : FFormat(AFormat)
    {
    }

    // The list the item numbered ANumber (from 1) belongs to; null until it is made.
    QTextList* ListOf(int ANumber) const { return FLists.value(KeyOf(Split(ANumber))); }
    void Add(int ANumber, QTextList* AList) { FLists.insert(KeyOf(Split(ANumber)), AList); }
    QTextListFormat FormatOf(int ANumber) const
    {
        const TSplit split = Split(ANumber);
        QTextListFormat format = FFormat;
        if (split.Prefix > 0)
            format.setNumberPrefix(QString::number(split.Prefix));
        if (split.Zeros > 0)
            format.setNumberSuffix(QString(split.Zeros, u'0') + Suffix());
        return format;
    }

private:
    struct TSplit {
        int Prefix; // P, 0 for none
        int Zeros;
    };
    static TSplit Split(int ANumber)
    {
        int zeros = 0;
        for (; ANumber % 10 == 0; ANumber /= 10)
            ++zeros;
        return { ANumber / 10, zeros };
    }
    // A list without a suffix of its own shows a full stop after the number.
    QString Suffix() const
    {
        return FFormat.hasProperty(QTextFormat::ListNumberSuffix) ? FFormat.numberSuffix() : QStringLiteral(".");
    }
    static qint64 KeyOf(TSplit ASplit) { return (qint64(ASplit.Prefix) << 8) | ASplit.Zeros; }

    QTextListFormat FFormat;
    QHash<qint64, QTextList*> FLists;
};

class TBuilder {
public:
    TBuilder(const TMarkdownFormats& AFormats, QTextDocument* ADocument, bool AStartsDocument)
        : F(AFormats)
        , FCursor(ADocument)
        , FStartsDocument(AStartsDocument)
    {
    }

    // The top-level blocks from AFirst up to AEnd (null: to the last).
    void Blocks(cmark_node* AFirst, cmark_node* AEnd, bool AEndsDocument)
    {
        for (cmark_node* n = AFirst; n && n != AEnd; n = cmark_node_next(n))
            Block(n);
        Finish(AEndsDocument);
    }

    // The items of the top-level list AList from AFirstItem up to AEndItem (null: to its
    // last), as they show in the whole list.
    void Items(cmark_node* AList, cmark_node* AFirstItem, cmark_node* AEndItem, bool AEndsDocument)
    {
        List(AList, 1, AFirstItem, AEndItem);
        Finish(AEndsDocument);
    }

private:
    void Finish(bool AEndsDocument)
    {
        if (AEndsDocument)
            Text(QStringLiteral(" ")); // the importer keeps the line break that ends the HTML
        Flush();
    }

    void Block(cmark_node* ANode)
    {
        switch (cmark_node_get_type(ANode)) {
        case CMARK_NODE_PARAGRAPH:
            Start(F.Paragraph);
            Inlines(ANode, F.Paragraph.Char);
            break;
        case CMARK_NODE_HEADING: {
            const TMarkdownFormats::TBlock& heading = F.Heading[qBound(1, cmark_node_get_heading_level(ANode), 6) - 1];
            Start(heading);
            Inlines(ANode, heading.Char);
            break;
        }
        case CMARK_NODE_CODE_BLOCK:
            Code(QString::fromUtf8(cmark_node_get_literal(ANode)));
            break;
        case CMARK_NODE_THEMATIC_BREAK:
            Start(F.Rule);
            break;
        case CMARK_NODE_BLOCK_QUOTE:
            Quote(ANode);
            break;
        case CMARK_NODE_LIST:
            List(ANode, 1);
            break;
        default:
            break;
        }
    }

    void Start(const TMarkdownFormats::TBlock& ABlock) { Start(ABlock.Block, ABlock.Char); }

    void Start(const QTextBlockFormat& ABlock, const QTextCharFormat& AChar)
    {
        Flush();
        if (FFirst) {
            FCursor.setBlockFormat(ABlock);
            FCursor.setBlockCharFormat(AChar);
            FFirst = false;
        } else
            FCursor.insertBlock(ABlock, AChar);
        FAtSpace = true;
    }

    // Inserts AText as HTML would show it: runs of white space become one space, none
    // at the start of a block.
    void Text(const QString& AText, const QTextCharFormat& AFormat = {})
    {
        QString shown;
        shown.reserve(AText.size());
        for (const QChar c : AText) {
            if (!IsCollapsible(c)) {
                shown += c;
                FAtSpace = false;
            } else if (!FAtSpace) {
                shown += u' ';
                FAtSpace = true;
            }
        }
        Append(shown, AFormat);
    }

    // Runs of one format are inserted together: every insertion has a fixed cost.
    void Append(const QString& AText, const QTextCharFormat& AFormat)
    {
        if (AText.isEmpty())
            return;
        if (!FPending.isEmpty() && AFormat != FPendingFormat)
            Flush();
        if (FPending.isEmpty())
            FPendingFormat = AFormat;
        FPending += AText;
    }

    void Flush()
    {
        if (FPending.isEmpty())
            return;
        FCursor.insertText(FPending, FPendingFormat);
        FPending.clear();
    }

    void Inlines(cmark_node* AParent, const QTextCharFormat& AFormat)
    {
        for (cmark_node* n = cmark_node_first_child(AParent); n; n = cmark_node_next(n)) {
            switch (cmark_node_get_type(n)) {
            case CMARK_NODE_TEXT:
                Text(QString::fromUtf8(cmark_node_get_literal(n)), AFormat);
                break;
            case CMARK_NODE_SOFTBREAK:
                Text(QStringLiteral("\n"), AFormat);
                break;
            case CMARK_NODE_LINEBREAK:
                Append(QString(QChar::LineSeparator), AFormat);
                FAtSpace = true;
                break;
            case CMARK_NODE_CODE:
                Text(QString::fromUtf8(cmark_node_get_literal(n)), Merged(AFormat, F.Inline[TMarkdownFormats::inCode]));
                break;
            case CMARK_NODE_EMPH:
                Inlines(n, Merged(AFormat, F.Inline[TMarkdownFormats::inEmph]));
                break;
            case CMARK_NODE_STRONG:
                Inlines(n, Merged(AFormat, F.Inline[TMarkdownFormats::inStrong]));
                break;
            case CMARK_NODE_LINK: {
                QTextCharFormat link = Merged(AFormat, F.Inline[TMarkdownFormats::inLink]);
                link.setAnchorHref(QString::fromUtf8(cmark_node_get_url(n)));
                Inlines(n, link);
                break;
            }
            default:
                break;
            }
        }
    }

    void Code(const QString& ALiteral)
    {
        const QStringList lines = ALiteral.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            Start(i == 0 ? F.CodeFirst : i == lines.size() - 1 ? F.CodeEnd : F.CodeNext);
            if (!lines[i].isEmpty())
                Append(lines[i], F.CodeText);
        }
        FAtSpace = false; // preformatted text ends without collapsing what follows
    }

    void Quote(cmark_node* AQuote)
    {
        QList<cmark_node*> paragraphs;
        for (cmark_node* n = cmark_node_first_child(AQuote); n; n = cmark_node_next(n))
            paragraphs.append(n);
        for (int i = 0; i < paragraphs.size(); ++i) {
            const TMarkdownFormats::TBlock& block = paragraphs.size() == 1 ? F.QuoteOnly
                : i == 0                                                   ? F.QuoteFirst
                : i == paragraphs.size() - 1                               ? F.QuoteLast
                                                                           : F.QuoteMiddle;
            Start(block);
            Inlines(paragraphs[i], block.Char);
        }
    }

    // The items from AFirstItem (null: the first) up to AEndItem (null: to the last).
    void List(cmark_node* AList, int ADepth, cmark_node* AFirstItem = nullptr, cmark_node* AEndItem = nullptr)
    {
        QTextListFormat format;
        format.setStyle(cmark_node_get_list_type(AList) == CMARK_ORDERED_LIST ? QTextListFormat::ListDecimal
                                                                              : QTextListFormat::ListDisc);
        format.setIndent(ADepth);
        // Each block joining a text list marks every block of that list changed, so one
        // list of n items costs n squared. Bullets carry no number: a long bulleted list
        // is held as lists of a bounded length in a row, which look the same; a numbered
        // one as TNumberedLists splits it.
        const bool numbered = format.style() == QTextListFormat::ListDecimal;
        int itemsInList = 0;
        QTextList* list = nullptr;
        TNumberedLists numberedLists(format);
        int number = 0;
        for (cmark_node* item = AFirstItem ? AFirstItem : cmark_node_first_child(AList); item && item != AEndItem;
             item = cmark_node_next(item)) {
            if (numbered) {
                list = numberedLists.ListOf(++number);
                format = numberedLists.FormatOf(number);
            } else if (itemsInList == MaxBulletsPerList) {
                list = nullptr;
                itemsInList = 0;
            }
            ++itemsInList;
            const bool first = !cmark_node_previous(item);
            const bool last = !cmark_node_next(item);
            const TMarkdownFormats::TBlock& block = ADepth > 1 ? F.ListNested
                : first && last                                ? F.ListOnly
                : first                                        ? F.ListFirst
                : last                                         ? F.ListLast
                                                               : F.ListMiddle;
            QTextBlockFormat blockFormat = block.Block;
            if (list)
                blockFormat.setObjectIndex(list->objectIndex());
            else if (FFirst && FStartsDocument)
                blockFormat.setIndent(0); // the importer marks a list that opens the document so
            Start(blockFormat, block.Char);
            if (!list) {
                list = FCursor.createList(format);
                if (numbered)
                    numberedLists.Add(number, list);
            }
            cmark_node* child = cmark_node_first_child(item);
            Inlines(child, block.Char);
            if (cmark_node* nested = cmark_node_next(child)) {
                Text(QStringLiteral("\n")); // the line break before the nested list's tag
                List(nested, ADepth + 1);
            }
        }
    }

    const TMarkdownFormats& F;
    QTextCursor FCursor;
    bool FFirst = true; // the document's first block exists already
    const bool FStartsDocument; // the first block is the first of the whole text
    bool FAtSpace = true;
    QString FPending; // text not yet inserted, all in FPendingFormat
    QTextCharFormat FPendingFormat;
};

} // namespace

TMarkdownFormats::TMarkdownFormats(const QString& AStyle, const QTextDocument& ALike)
{
    QTextDocument sample;
    sample.setDefaultFont(ALike.defaultFont());
    sample.setDefaultStyleSheet(ALike.defaultStyleSheet());
    sample.setHtml(AStyle + QString::fromLatin1(SampleHtml));
    QList<QTextBlock> blocks;
    for (QTextBlock b = sample.begin(); b.isValid(); b = b.next())
        blocks.append(b);
    if (blocks.size() != SampleBlocks || blocks[6].text() != u"abcde" || blocks[13].text() != u""
        || blocks[21].text() != u"z ")
        return;
    for (int i = 0; i < 6; ++i)
        Heading[i] = BlockAt(blocks, i);
    Paragraph = BlockAt(blocks, 6);
    QTextBlock::iterator fragments = blocks[6].begin();
    const QTextCharFormat base = fragments.fragment().charFormat();
    for (int i = 0; i < inCount; ++i) {
        ++fragments;
        if (fragments.atEnd())
            return;
        Inline[i] = Delta(base, fragments.fragment().charFormat());
    }
    Inline[inLink].clearProperty(QTextFormat::AnchorHref);
    QuoteOnly = BlockAt(blocks, 7);
    QuoteFirst = BlockAt(blocks, 8);
    QuoteMiddle = BlockAt(blocks, 9);
    QuoteLast = BlockAt(blocks, 10);
    CodeFirst = BlockAt(blocks, 11);
    CodeNext = BlockAt(blocks, 12);
    CodeEnd = BlockAt(blocks, 13);
    CodeText = blocks[11].begin().fragment().charFormat();
    Rule = BlockAt(blocks, 14);
    ListOnly = BlockAt(blocks, 15);
    ListFirst = BlockAt(blocks, 16);
    ListMiddle = BlockAt(blocks, 17);
    ListLast = BlockAt(blocks, 18);
    ListNested = BlockAt(blocks, 20);
    Valid = true;
}

namespace {

template <typename TFormat> TFormat Detached(const TFormat& AFormat)
{
    TFormat copy;
    const QMap<int, QVariant> properties = AFormat.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        copy.setProperty(it.key(), it.value());
    return copy;
}

TMarkdownFormats::TBlock Detached(const TMarkdownFormats::TBlock& ABlock)
{
    return { Detached(ABlock.Block), Detached(ABlock.Char) };
}

} // namespace

TMarkdownFormats TMarkdownFormats::Unshared() const
{
    TMarkdownFormats copy(*this);
    for (TBlock* block : { &copy.Paragraph, &copy.QuoteOnly, &copy.QuoteFirst, &copy.QuoteMiddle, &copy.QuoteLast,
             &copy.CodeFirst, &copy.CodeNext, &copy.CodeEnd, &copy.Rule, &copy.ListOnly, &copy.ListFirst,
             &copy.ListMiddle, &copy.ListLast, &copy.ListNested })
        *block = Detached(*block);
    for (TBlock& heading : copy.Heading)
        heading = Detached(heading);
    copy.CodeText = Detached(CodeText);
    for (QTextCharFormat& format : copy.Inline)
        format = Detached(format);
    return copy;
}

bool CanBuildMarkdownDocument(cmark_node* ARoot)
{
    return CanBuildMarkdownBlocks(cmark_node_first_child(ARoot), nullptr);
}

bool CanBuildMarkdownBlocks(cmark_node* AFirst, cmark_node* AEnd)
{
    for (cmark_node* n = AFirst; n && n != AEnd; n = cmark_node_next(n)) {
        switch (cmark_node_get_type(n)) {
        case CMARK_NODE_PARAGRAPH:
        case CMARK_NODE_HEADING:
            if (!InlinesSupported(n) || !ShowsText(n))
                return false;
            break;
        case CMARK_NODE_CODE_BLOCK:
            if (!CodeSupported(n))
                return false;
            break;
        case CMARK_NODE_THEMATIC_BREAK:
            break;
        case CMARK_NODE_BLOCK_QUOTE:
            if (!cmark_node_first_child(n))
                return false;
            for (cmark_node* p = cmark_node_first_child(n); p; p = cmark_node_next(p))
                if (cmark_node_get_type(p) != CMARK_NODE_PARAGRAPH || !InlinesSupported(p) || !ShowsText(p))
                    return false;
            break;
        case CMARK_NODE_LIST:
            if (!ListSupported(n))
                return false;
            break;
        default: // raw HTML blocks
            return false;
        }
    }
    return true;
}

void BuildMarkdownDocument(cmark_node* ARoot, const TMarkdownFormats& AFormats, QTextDocument* ADocument)
{
    BuildMarkdownPiece(cmark_node_first_child(ARoot), nullptr, true, AFormats, ADocument);
}

namespace {

// Replaces ADocument's content by what ABuild builds, as one edit without undo.
template <typename F> void Rebuild(QTextDocument* ADocument, F ABuild)
{
    const bool undo = ADocument->isUndoRedoEnabled();
    ADocument->setUndoRedoEnabled(false);
    // Clearing inside the edit makes it one change of the whole text, which the layout
    // does lazily (the visible part first) like a newly loaded document.
    QTextCursor edit(ADocument);
    edit.beginEditBlock();
    const QTextFrameFormat frame = ADocument->rootFrame()->frameFormat();
    ADocument->clear(); // also forgets the resources loaded for the old text
    ADocument->rootFrame()->setFrameFormat(frame); // the margins the caller chose
    ABuild();
    edit.endEditBlock();
    ADocument->setUndoRedoEnabled(undo);
}

} // namespace

void BuildMarkdownPiece(cmark_node* AFirst, cmark_node* AEnd, bool AStartsDocument, const TMarkdownFormats& AFormats,
    QTextDocument* ADocument)
{
    Rebuild(ADocument, [&] { TBuilder(AFormats, ADocument, AStartsDocument || !AFirst).Blocks(AFirst, AEnd, !AEnd); });
}

bool CanBuildMarkdownItems(cmark_node* AList, cmark_node* AFirstItem, cmark_node* AEndItem)
{
    return ListSupported(AList, 0, AFirstItem, AEndItem);
}

void BuildMarkdownItems(cmark_node* AList, cmark_node* AFirstItem, cmark_node* AEndItem, bool AStartsDocument,
    bool AEndsDocument, const TMarkdownFormats& AFormats, QTextDocument* ADocument)
{
    Rebuild(ADocument,
        [&] { TBuilder(AFormats, ADocument, AStartsDocument).Items(AList, AFirstItem, AEndItem, AEndsDocument); });
}
