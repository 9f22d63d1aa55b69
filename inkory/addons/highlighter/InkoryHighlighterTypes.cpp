/*
 * Folds case one UTF-16 unit at a time, the string function through the character one, so stored
 * symbols and text fold alike and lengths stay equal. The delimiter sets and names are built on
 * first call, then shared by reference.
 */
#include "inkory/addons/highlighter/InkoryHighlighterTypes.h"

#include "inkory/core/util/InkoryUtils.h"

#include <QStringList>

QChar HighlighterCaseUpper(QChar AChar)
{
    const ushort c = AChar.unicode();
    if (c < 128)
        return c >= 'a' && c <= 'z' ? QChar(ushort(c - 32)) : AChar;
    const QChar mapped = CaseUpper(AChar);
    if (mapped != AChar)
        return mapped;
    // Half of a surrogate pair has no case of its own, so it passes unchanged.
    if (AChar.isSurrogate())
        return AChar;
    return AChar.toUpper();
}

QString HighlighterStringCaseUpper(const QString& AText)
{
    QString result(AText);
    for (QChar& c : result)
        c = HighlighterCaseUpper(c);
    return result;
}

const TInkoryCharSet& DefaultRangeDelimiters()
{
    static const TInkoryCharSet set = [] {
        TInkoryCharSet s;
        // 94 characters less 10 digits, 52 letters and the underscore leave 31.
        for (char16_t c = '!'; c <= '~'; ++c)
            if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'))
                s.Include(c);
        return s;
    }();
    return set;
}

const TInkoryCharSet& BaseDelimiters()
{
    static const TInkoryCharSet set { 0, 9, 10, 13, 26, ' ' };
    return set;
}

const QString& RangeTypeName(TInkoryRangeType AType)
{
    // Indexed by the enum value, so the order must follow TInkoryRangeType: ttAddress is 1, giving
    // "Address".
    static const QStringList names { "Unspecified", "Address", "AssemblerComment", "AssemblerReservedWord", "Attribute",
        "BlockComment", "Character", "Directive", "HexNumber", "HighlightedBlock", "HighlightedBlockSymbol",
        "LineComment", "MailtoLink", "Method", "MethodName", "Number", "ReservedWord", "String", "Symbol", "WebLink" };
    return names[AType];
}
