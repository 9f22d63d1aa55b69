#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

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
    using TLineSink = std::function<void(const QString&)>;
    void CreateHTMLDocument(const TLineSink& AAdd);
    void CreateHeader(const TLineSink& AAdd);
    void CreateLines(const TLineSink& AAdd);
    void CreateFooter(const TLineSink& AAdd);
    const QString& GetStyle(TInkoryHighlighterAttribute* AAttribute);
    QString LineNumberTemplate(int ALastIndex) const;
    void AppendText(QString& ABody, QStringView AText) const; // escaped, spaces kept

    QString FCharSet;
    TEncoding* FEncoding = nullptr; // what the document is written in (decides references)
    TFont* FFont;
    QString FFontStyle; // the font part of every token style
    TInkoryPaintSource* FInkory;
    bool FShowLineNumbers;
    QStringList FStringList;
    QHash<TInkoryHighlighterAttribute*, QString> FStyles; // per attribute, made once
};
