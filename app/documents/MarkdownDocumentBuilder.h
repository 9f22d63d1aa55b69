#pragma once

#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

struct cmark_node;
class QTextDocument;

// The formats Qt's HTML importer gives each kind of Markdown block and inline. They are
// read from a small sample imported with the same style block and document defaults
// (font, default style sheet), so a document built from the syntax tree with them looks
// exactly like one imported from the tree's HTML, without parsing HTML and CSS.
class TMarkdownFormats {
public:
    TMarkdownFormats(const QString& AStyle, const QTextDocument& ALike);
    // A copy sharing no data with this one, for another thread: formats cache what they
    // compute (fonts, hashes) in data their copies share.
    TMarkdownFormats Unshared() const;

    struct TBlock {
        QTextBlockFormat Block;
        QTextCharFormat Char; // the block's own character format
    };
    // An inline element as the properties it adds to its surroundings.
    enum TInline : int { inEmph, inStrong, inCode, inLink, inCount };

    TBlock Heading[6];
    TBlock Paragraph;
    TBlock QuoteOnly, QuoteFirst, QuoteMiddle, QuoteLast; // paragraphs of a quote
    TBlock CodeFirst, CodeNext, CodeEnd; // lines of a code block; CodeEnd is the empty last
    TBlock Rule;
    TBlock ListOnly, ListFirst, ListMiddle, ListLast; // items of a top-level list
    TBlock ListNested;
    QTextCharFormat CodeText; // the characters of a code block
    QTextCharFormat Inline[inCount];
    bool Valid = false; // false when the sample did not import as expected
};

// Whether ARoot holds only what BuildMarkdownDocument renders exactly as the HTML
// importer would: no raw HTML, images, loose lists or nesting beyond lists in lists.
bool CanBuildMarkdownDocument(cmark_node* ARoot);
// The same for the top-level blocks from AFirst up to AEnd (null: to the last).
bool CanBuildMarkdownBlocks(cmark_node* AFirst, cmark_node* AEnd);

// Replaces ADocument's content by the CommonMark tree ARoot (which CanBuildMarkdownDocument
// accepted), as one edit without undo.
void BuildMarkdownDocument(cmark_node* ARoot, const TMarkdownFormats& AFormats, QTextDocument* ADocument);
// The same for the top-level blocks from AFirst up to AEnd (null: to the last) alone, as
// they show in the whole document; AStartsDocument tells whether AFirst is its first block.
// Reads the tree only, so pieces of one tree can be built on several threads at once.
void BuildMarkdownPiece(cmark_node* AFirst, cmark_node* AEnd, bool AStartsDocument, const TMarkdownFormats& AFormats,
    QTextDocument* ADocument);
// The same for the items of the top-level bulleted list AList from AFirstItem up to
// AEndItem (null: to its last) alone, as they show in the whole list: a long list is
// built in several pieces. AEndsDocument tells whether nothing follows them.
bool CanBuildMarkdownItems(cmark_node* AList, cmark_node* AFirstItem, cmark_node* AEndItem);
void BuildMarkdownItems(cmark_node* AList, cmark_node* AFirstItem, cmark_node* AEndItem, bool AStartsDocument,
    bool AEndsDocument, const TMarkdownFormats& AFormats, QTextDocument* ADocument);
