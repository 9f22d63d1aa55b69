/*
 * Appends JSON punctuation, names and values to one growing string, in the order the caller makes
 * the calls. Opening a container raises the shared nesting level and closing it lowers the level
 * again, so the two must pair up. ElementStart begins an array element and MemberName an object
 * member, and Value then writes what belongs there. A container value is handed this same writer
 * through EmitJSON, so nested output goes into the same text. EndDocument adds the final line end.
 */
#include "inkory/addons/json/JSONWriter.h"

#include "inkory/addons/json/JSONDataObjects.h"

TJSONWriter::TJSONWriter()
{
    FText.reserve(256);
    for (int i = 0; i <= 4; ++i)
        FIndents << QString(i, QLatin1Char('\t'));
}

// Entry n of the list holds n tabs; with five entries present, asking for level 6 first appends
// strings of 5 and 6 tabs.
const QString& TJSONWriter::Indent(int ALevel)
{
    while (FIndents.size() <= ALevel)
        FIndents << QString(FIndents.size(), QLatin1Char('\t'));
    return FIndents[ALevel];
}

void TJSONWriter::OpenObject()
{
    FText += QLatin1Char('{');
    ++FLevel;
}

void TJSONWriter::CloseObject(bool AEmpty)
{
    // The level drops before indenting, so the bracket lines up with the line that opened the
    // container; an empty one stays on one line as {}.
    --FLevel;
    if (!AEmpty) {
        NewLine();
        FText += Indent(FLevel);
    }
    FText += QLatin1Char('}');
}

void TJSONWriter::OpenArray()
{
    FText += QLatin1Char('[');
    ++FLevel;
}

void TJSONWriter::CloseArray(bool AEmpty)
{
    CloseObject(AEmpty);
    // Relies on CloseObject appending its brace last: that final character is the one replaced.
    FText[FText.size() - 1] = QLatin1Char(']');
}

void TJSONWriter::MemberName(const QString& AName, bool AFirst)
{
    ElementStart(AFirst);
    FText += QLatin1Char('"');
    AppendEscaped(FText, AName);
    FText += QLatin1String("\": ");
}

void TJSONWriter::ElementStart(bool AFirst)
{
    if (!AFirst)
        FText += QLatin1Char(',');
    NewLine();
    FText += Indent(FLevel);
}

void TJSONWriter::Value(const TJSONDataValue& AValue)
{
    switch (AValue.DataType()) {
    case jdtNone:
        FText += QLatin1String("null");
        break;
    case jdtString:
        FText += QLatin1Char('"');
        AppendEscaped(FText, AValue.ValueString());
        FText += QLatin1Char('"');
        break;
    case jdtBool:
        FText += AValue.ValueBoolean() ? QLatin1String("true") : QLatin1String("false");
        break;
    case jdtArray:
        if (const TJSONArray* array = AValue.ValueArray())
            array->EmitJSON(*this);
        else
            FText += QLatin1String("[]");
        break;
    case jdtObject:
        if (const TJSONObject* object = AValue.ValueObject())
            object->EmitJSON(*this);
        else
            FText += QLatin1String("null");
        break;
    }
}

void TJSONWriter::EndDocument()
{
    NewLine();
}

void TJSONWriter::AppendEscaped(QString& ADest, const QString& AValue)
{
    static const char HexDigits[] = "0123456789abcdef";
    for (QChar c : AValue) {
        const ushort u = c.unicode();
        char escape = 0;
        switch (u) {
        case 0x08:
            escape = 'b';
            break;
        case 0x09:
            escape = 't';
            break;
        case 0x0A:
            escape = 'n';
            break;
        case 0x0C:
            escape = 'f';
            break;
        case 0x0D:
            escape = 'r';
            break;
        case '"':
            escape = '"';
            break;
        case '\\':
            escape = '\\';
            break;
        default:
            break;
        }
        if (escape) {
            ADest += QLatin1Char('\\');
            ADest += QLatin1Char(escape);
        } else if (u < 0x20) {
            ADest += QLatin1String("\\u00");
            ADest += QLatin1Char(HexDigits[u >> 4]);
            ADest += QLatin1Char(HexDigits[u & 0xF]);
        } else
            ADest += c;
    }
}
