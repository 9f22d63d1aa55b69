/*
 * Supplies the highlighter tests with an in-memory host, a loader for definitions held as text,
 * and a tokenizer that turns a line into comparable text and element pairs. A test loads a
 * definition into a highlighter built on the host, tokenizes lines with it, then checks the tokens
 * or the values that the load left in the host's public fields. The stream and print operators
 * make failed comparisons readable.
 */
#pragma once

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterAttribute.h"
#include "inkory/addons/highlighter/InkoryHighlighterHost.h"

#include <QBuffer>
#include <QFile>
#include <QMap>

#include <memory>

// A host that serves included definitions from memory and records what a definition sets.
class TTestHost : public TInkoryHighlighterHost {
public:
    std::unique_ptr<QIODevice> CreateHighlighterStream(const QString& AName) override
    {
        // Counted before the lookup, so a request for an unknown name counts too.
        ++StreamRequests;
        if (!Definitions.contains(AName))
            return nullptr;
        auto buffer = std::make_unique<QBuffer>();
        // The data goes in before open, because QBuffer ignores setData while it is open.
        buffer->setData(Definitions.value(AName));
        buffer->open(QIODevice::ReadOnly);
        return buffer;
    }
    bool FoldMultilineComments() const override { return FoldComments; }
    void SetCodeFoldingVisible(bool AValue) override { CodeFoldingVisible = AValue; }
    void SetCodeFoldingHideGuideLineAtFirstColumn(bool AValue) override { HideGuideLine = AValue; }
    void SetURIOpener(bool AValue) override { URIOpener = AValue; }
    void AddHighlightLineItem(const TInkoryImportedHighlightLine& AItem) override { HighlightLines << AItem; }
    void ClearHighlightLine() override { HighlightLines.clear(); }
    bool HasLines() const override { return !Lines.isEmpty(); }
    int LineCount() const override { return int(Lines.size()); }
    QString LineText(int AIndex) const override { return Lines.at(AIndex); }

    QMap<QString, QByteArray> Definitions;
    bool FoldComments = false;
    bool CodeFoldingVisible = false;
    bool HideGuideLine = false;
    bool URIOpener = false;
    QList<TInkoryImportedHighlightLine> HighlightLines;
    QStringList Lines;
    int StreamRequests = 0;
};

inline void LoadDefinition(TInkoryHighlighter& AHighlighter, const QByteArray& AJSON, const QString& AName = "Test")
{
    QBuffer buffer;
    buffer.setData(AJSON);
    buffer.open(QIODevice::ReadOnly);
    AHighlighter.LoadFromStream(&buffer, AName);
}

inline QByteArray ReadFile(const QString& APath)
{
    QFile file(APath);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

struct TTestToken {
    QString Text;
    QString Element;
    bool operator==(const TTestToken&) const = default;
};

// Tokenizes one line from ARange; the range in force at the end is returned in AEndRange.
inline QList<TTestToken> Tokenize(TInkoryHighlighter& AHighlighter, const QString& ALine,
    TInkoryRange* ARange = nullptr, TInkoryRange** AEndRange = nullptr)
{
    // A null ARange starts from the reset state. To tokenize several lines, pass the end range of
    // one as ARange of the next.
    if (ARange)
        AHighlighter.SetRange(ARange);
    else
        AHighlighter.ResetRange();
    QList<TTestToken> tokens;
    AHighlighter.SetLine(ALine);
    while (!AHighlighter.EndOfLine()) {
        QString text;
        AHighlighter.GetToken(text);
        const TInkoryHighlighterAttribute* attribute = AHighlighter.TokenAttribute();
        tokens.append({ text, attribute ? attribute->Element : QStringLiteral("<none>") });
        AHighlighter.Next();
    }
    // Read only after the loop, when the whole line has had its effect on the range.
    if (AEndRange)
        *AEndRange = AHighlighter.Range();
    return tokens;
}

inline QStringList Texts(const QList<TTestToken>& ATokens)
{
    QStringList result;
    for (const TTestToken& token : ATokens)
        result << token.Text;
    return result;
}

// GoogleTest uses this in failure messages; a token prints as [end|ReservedWord].
inline std::ostream& operator<<(std::ostream& AStream, const TTestToken& AToken)
{
    return AStream << "[" << AToken.Text.toStdString() << "|" << AToken.Element.toStdString() << "]";
}

// GoogleTest finds this overload through the argument's namespace and prints the quoted text
// instead of a list of characters.
inline void PrintTo(const QString& AText, std::ostream* AStream)
{
    *AStream << '"' << AText.toStdString() << '"';
}
