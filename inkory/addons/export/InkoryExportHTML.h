#pragma once

#include "inkory/addons/export/HTMLWriters.h"

#include <QString>
#include <QStringList>

#include <vector>

class QIODevice;
class TEncoding;
class TFont;
class TInkoryHighlighterAttribute;
class TInkoryPaintSource;

// Writes a control's text, coloured by its highlighter, as HTML: each line one paragraph
// with inline styles, each run of tokens of one highlighter element one span. With a
// selection only the lines it touches are written, whole. Lives for one export; it
// changes the highlighter's range state. User-interface thread only.
class TInkoryExportHTML {
public:
    // ASource: the control, read through its paint interface (not owned); AFont: the
    // font named in every token style (not owned). ACharSet: the charset the caller
    // wants; empty: the text's own encoding (see SaveToStream).
    TInkoryExportHTML(TInkoryPaintSource* ASource, TFont* AFont, const QString& ACharSet, bool AShowLineNumbers);

    // The whole document in an encoding, preceded by its preamble; every line ends with
    // CR LF. The encoding is AEncoding, else the one the charset names, else the
    // buffer's, else UTF-8; the meta element always names the encoding written.
    // Characters that encoding cannot hold are written as character references. A failed
    // write raises Exception.
    void SaveToStream(QIODevice* AStream, TEncoding* AEncoding);
    // With AClipboardFormat only the paragraph lines, else the whole document (meta
    // charset utf-8); each line followed by CR LF.
    QString AsText(bool AClipboardFormat);

    const QStringList& Lines() const { return FStringList; }

private:
    // The builders write through a writer of HTMLWriters.h: UTF-8 bytes or UTF-16 text.
    template <typename TWriter> void CreateHTMLDocument(TWriter& AOut);
    template <typename TWriter> void CreateHeader(TWriter& AOut);
    template <typename TWriter> void CreateLines(TWriter& AOut);
    template <typename TWriter> void CreateFooter(TWriter& AOut);
    // A span opening for each attribute met, and a number per element: attributes of one
    // element share a span.
    struct TSpanStyle {
        TInkoryHighlighterAttribute* Attribute;
        THTMLPiece Opening;
        int Element;
    };
    const TSpanStyle& GetStyle(TInkoryHighlighterAttribute* AAttribute);
    QString LineNumberSpanStart(int ALastIndex) const; // the number and "&nbsp;</span>" follow

    QString FCharSet;
    TFont* FFont;
    QString FFontStyle; // the font part of every token style
    TInkoryPaintSource* FInkory;
    bool FShowLineNumbers;
    QStringList FStringList;
    std::vector<TSpanStyle> FStyles; // a definition has a few dozen attributes: searched in order
};
