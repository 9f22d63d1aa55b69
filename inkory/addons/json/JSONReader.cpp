/*
 * Turns JSON text into a tree of TJSONObject and TJSONArray by recursive descent with one token of
 * lookahead. TJSONTextReader cuts bytes or UTF-16 units into tokens and leaves the current one in
 * FLook; the parse methods of TJSONReader test that token, store its value in a slot and call
 * ReadToken to move on. The static Parse functions pick the root container from the first
 * non-blank character and return nullptr for blank text, whereas FromJSON, FromUtf8JSON and
 * LoadFromStream fill an existing container and raise on blank text. Streams are checked for a
 * byte-order mark first.
 */
#include "inkory/addons/json/JSONReader.h"

#include "inkory/addons/json/JSONDataObjects.h"

#include <QBuffer>
#include <QIODevice>

namespace {

QString TokenKindName(TJSONTokenKind AKind)
{
    switch (AKind) {
    case jtkEof:
        return QStringLiteral("end of file");
    case jtkInvalidSymbol:
        return QStringLiteral("invalid symbol");
    case jtkLBrace:
        return QStringLiteral("\"{\"");
    case jtkRBrace:
        return QStringLiteral("\"}\"");
    case jtkLBracket:
        return QStringLiteral("\"[\"");
    case jtkRBracket:
        return QStringLiteral("\"]\"");
    case jtkComma:
        return QStringLiteral("\",\"");
    case jtkColon:
        return QStringLiteral("\":\"");
    case jtkIdent:
        return QStringLiteral("identifier");
    default:
        return QStringLiteral("value");
    }
}

// Goes through unsigned char for bytes, because a signed char would sign-extend: byte 0xC3 must
// become 195, not a huge value that breaks the range tests.
template <typename CharT> inline unsigned Code(CharT AChar)
{
    if constexpr (sizeof(CharT) == 1)
        return static_cast<unsigned char>(AChar);
    else
        return static_cast<unsigned>(AChar);
}

inline bool IsIdentStart(unsigned c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$';
}

// Differs from IsIdentStart in both directions: digits are allowed here, but '$' is accepted only
// as the first character.
inline bool IsIdentChar(unsigned c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

int HexValue(ushort c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

// --- TJSONReader ------------------------------------------------------------------

void TJSONReader::RaiseAt(const QString& AMessage, qsizetype APosition, int ALineNum, qsizetype ALineStart) const
{
    // With the line starting at offset 10, an error at offset 12 gets column 12 - 10 + 1 = 3.
    throw EJSONParserException(AMessage, ALineNum, int(APosition - ALineStart + 1), int(APosition));
}

void TJSONReader::ErrorUnexpectedToken(TJSONTokenKind AExpected) const
{
    const QString message = FLook.Kind == jtkEof
        ? QStringLiteral("Unexpected end of file where %1 was expected").arg(TokenKindName(AExpected))
        : QStringLiteral("Expected %1 but found %2").arg(TokenKindName(AExpected), TokenKindName(FLook.Kind));
    RaiseAt(message, PositionOffset(), FLineNum, FLineStart);
}

// Checks the current token, then loads the one after it. Anything needed from FLook.Value must be
// taken before this call, since ReadToken clears it.
void TJSONReader::Accept(TJSONTokenKind AKind)
{
    if (FLook.Kind != AKind)
        ErrorUnexpectedToken(AKind);
    ReadToken();
}

// Bounds the recursion between ParseValue and the two body methods, so deeply nested input raises
// instead of exhausting the stack. Callers lower FDepth again after the closing bracket; when an
// exception skips that, the reset in Parse makes up for it.
void TJSONReader::EnterLevel()
{
    if (++FDepth > JSONMaxDepth)
        RaiseAt(
            QStringLiteral("Nesting deeper than %1 levels").arg(JSONMaxDepth), PositionOffset(), FLineNum, FLineStart);
}

// The container's own type decides which opening bracket is required, so an array given text that
// starts with "{" raises. Clearing comes first, which means the old content is gone even when the
// text turns out to be invalid.
void TJSONReader::Parse(TJSONBaseObject* AData)
{
    AData->Clear();
    FDepth = 0;
    ReadToken();
    if (auto* object = dynamic_cast<TJSONObject*>(AData)) {
        Accept(jtkLBrace);
        EnterLevel();
        ParseObjectBody(object);
        Accept(jtkRBrace);
    } else if (auto* array = dynamic_cast<TJSONArray*>(AData)) {
        Accept(jtkLBracket);
        EnterLevel();
        ParseArrayBody(array);
        Accept(jtkRBracket);
    }
    --FDepth;
}

// Entered with the token after "{" in FLook and left with "}" still unread, for the caller to
// accept. At end of input the loop just ends, and the caller's Accept then reports the absent
// brace.
void TJSONReader::ParseObjectBody(TJSONObject* AData)
{
    if (FLook.Kind == jtkRBrace)
        return;
    while (FLook.Kind != jtkEof) {
        switch (FLook.Kind) {
        case jtkString:
        case jtkIdent:
            break;
        // The literal words are also valid member names: {true: "x"} yields a member called
        // "true".
        case jtkTrue:
            FLook.Value = QStringLiteral("true");
            break;
        case jtkFalse:
            FLook.Value = QStringLiteral("false");
            break;
        case jtkNull:
            FLook.Value = QStringLiteral("null");
            break;
        default:
            ErrorUnexpectedToken(jtkString);
        }
        // The copy is needed because the next ReadToken clears FLook.Value.
        const QString name = FLook.Value;
        ReadToken();
        Accept(jtkColon);
        // AddItem appends without looking for the name, so a repeated name yields two members in
        // document order.
        ParseValue(AData->AddItem(name));
        if (FLook.Kind == jtkRBrace)
            break;
        // After a comma another name must follow: in {a: "b",} the loop meets "}" and the switch
        // raises.
        Accept(jtkComma);
    }
}

void TJSONReader::ParseArrayBody(TJSONArray* AData)
{
    if (FLook.Kind == jtkRBracket)
        return;
    while (FLook.Kind != jtkEof) {
        // The slot must exist before ParseValue can fill it, so a null goes in first. If the value
        // is invalid, as after the comma in [true,], that null stays as the last element.
        AData->AddNull();
        ParseValue(AData->Items(AData->Count() - 1));
        if (FLook.Kind == jtkRBracket)
            break;
        Accept(jtkComma);
    }
}

// Fills ASlot from the current token and leaves FLook on the token after the value. Digits start
// no valid token, so an unquoted 12 arrives as an invalid symbol and raises.
void TJSONReader::ParseValue(TJSONDataValue* ASlot)
{
    switch (FLook.Kind) {
    case jtkLBrace: {
        ReadToken();
        EnterLevel();
        auto* object = new TJSONObject;
        // The slot takes ownership before the body is parsed, so an exception deeper down cannot
        // leak the new object. The array case follows the same order.
        ASlot->SetValueObject(object);
        ParseObjectBody(object);
        Accept(jtkRBrace);
        --FDepth;
        break;
    }
    case jtkLBracket: {
        ReadToken();
        EnterLevel();
        auto* array = new TJSONArray;
        ASlot->SetValueArray(array);
        ParseArrayBody(array);
        Accept(jtkRBracket);
        --FDepth;
        break;
    }
    case jtkString:
    // An unquoted word is stored as a string: {a: red} gives the same value as {a: "red"}.
    case jtkIdent:
        ASlot->SetValueString(FLook.Value);
        ReadToken();
        break;
    case jtkTrue:
    case jtkFalse:
        ASlot->SetValueBoolean(FLook.Kind == jtkTrue);
        ReadToken();
        break;
    case jtkNull:
        ASlot->SetNull();
        ReadToken();
        break;
    default:
        ErrorUnexpectedToken(jtkValue);
    }
}

// --- TJSONTextReader --------------------------------------------------------------

template <typename CharT>
TJSONTextReader<CharT>::TJSONTextReader(const CharT* AText, qsizetype ALength)
    : FStart(AText)
    , FText(AText)
    , FTextEnd(AText + ALength)
{
}

// Moves forward to AOffset while keeping the line data right for later error messages. For two CR
// LF pairs followed by "{", seeking to 4 adds two lines and sets FLineStart to 4, so the brace is
// in column 1.
template <typename CharT> void TJSONTextReader<CharT>::Seek(qsizetype AOffset)
{
    const CharT* target = FStart + AOffset;
    while (FText < target) {
        const unsigned c = Code(*FText++);
        if constexpr (sizeof(CharT) == 1) {
            if (c == '\r' && FText < target && *FText == '\n')
                ++FText;
            if (c == '\r' || c == '\n') {
                ++FLineNum;
                FLineStart = FText - FStart;
            }
        }
    }
}

template <typename CharT> bool TJSONTextReader<CharT>::ReadToken()
{
    // Remembers where the previous token ended, before blanks are skipped; DecodeEscapes reports
    // its errors at this place.
    FPreviousEnd = FText - FStart;
    FPreviousLineNum = FLineNum;
    FPreviousLineStart = FLineStart;
    FLook.Value.clear();
    for (;;) {
        if (FText >= FTextEnd) {
            FLook.Kind = jtkEof;
            return false;
        }
        const unsigned c = Code(*FText);
        if constexpr (sizeof(CharT) == 1) {
            if (c == ' ' || c == '\t') {
                ++FText;
                continue;
            }
            if (c == '\r' || c == '\n') {
                ++FText;
                // CR LF counts as one line end; a lone CR or a lone LF counts as one too.
                if (c == '\r' && FText < FTextEnd && *FText == '\n')
                    ++FText;
                ++FLineNum;
                FLineStart = FText - FStart;
                continue;
            }
        } else if (c <= 0x20) {
            ++FText;
            continue;
        }
        break;
    }
    const unsigned c = Code(*FText);
    switch (c) {
    case '{':
        FLook.Kind = jtkLBrace;
        break;
    case '}':
        FLook.Kind = jtkRBrace;
        break;
    case '[':
        FLook.Kind = jtkLBracket;
        break;
    case ']':
        FLook.Kind = jtkRBracket;
        break;
    case ',':
        FLook.Kind = jtkComma;
        break;
    case ':':
        FLook.Kind = jtkColon;
        break;
    case '"':
        // ReadString moves FText itself, as the identifier branch does, so both return early and
        // bypass the single-character step at the end.
        ReadString();
        return true;
    default:
        if (IsIdentStart(c)) {
            const CharT* start = FText++;
            while (FText < FTextEnd && IsIdentChar(Code(*FText)))
                ++FText;
            // The comparison is case-sensitive, so True is an ordinary identifier and ends up as a
            // string value.
            FLook.Value = Decode(start, FText);
            if (FLook.Value == QLatin1String("null"))
                FLook.Kind = jtkNull;
            else if (FLook.Value == QLatin1String("true"))
                FLook.Kind = jtkTrue;
            else if (FLook.Value == QLatin1String("false"))
                FLook.Kind = jtkFalse;
            else
                FLook.Kind = jtkIdent;
            return true;
        }
        // Nothing is raised here; the parse method that meets this token knows what was expected
        // and puts it in the message.
        FLook.Kind = jtkInvalidSymbol;
        break;
    }
    ++FText;
    return true;
}

template <typename CharT> QString TJSONTextReader<CharT>::Decode(const CharT* AFrom, const CharT* ATo) const
{
    if constexpr (sizeof(CharT) == 1)
        return QString::fromUtf8(AFrom, ATo - AFrom);
    else
        return QString(reinterpret_cast<const QChar*>(AFrom), ATo - AFrom);
}

// Expects FText on the opening quote. Scanning raw bytes for quotes and backslashes works for
// UTF-8 because neither value occurs inside a multi-byte character.
template <typename CharT> void TJSONTextReader<CharT>::ReadString()
{
    const CharT* quote = FText;
    const CharT* p = quote + 1;
    bool escaped = false;
    while (p < FTextEnd) {
        const unsigned c = Code(*p);
        if (c == '"' || c == '\n' || c == '\r')
            break;
        if (c == '\\') {
            escaped = true;
            // Steps over the escaped character, so that \" does not end the string.
            ++p;
        }
        ++p;
    }
    if (p >= FTextEnd)
        RaiseAt(QStringLiteral("String not closed"), quote - FStart, FLineNum, FLineStart);
    const QString content = Decode(quote + 1, p);
    FLook.Value = escaped ? DecodeEscapes(content) : content;
    if (Code(*p) != '"')
        RaiseAt(QStringLiteral("Invalid character in string"), p - FStart, FLineNum, FLineStart);
    FLook.Kind = jtkString;
    FText = p + 1;
}

template <typename CharT> QString TJSONTextReader<CharT>::DecodeEscapes(const QString& AContent) const
{
    QString result;
    // An escape never yields more characters than it occupies, so this capacity is enough.
    result.reserve(AContent.size());
    const qsizetype n = AContent.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = AContent[i];
        if (c != QLatin1Char('\\')) {
            result += c;
            continue;
        }
        if (++i >= n)
            break;
        const ushort e = AContent[i].unicode();
        switch (e) {
        case 'b':
            result += QChar(0x08);
            break;
        case 'f':
            result += QChar(0x0C);
            break;
        case 'n':
            result += QChar(0x0A);
            break;
        case 'r':
            result += QChar(0x0D);
            break;
        case 't':
            result += QChar(0x09);
            break;
        case 'u': {
            if (n - (i + 1) < 4)
                break; // too short: the backslash and u are dropped, the rest stays text
            ushort unit = 0;
            for (int k = 1; k <= 4; ++k) {
                const int digit = HexValue(AContent[i + k].unicode());
                if (digit < 0)
                    RaiseAt(QStringLiteral("Invalid hex number \"%1\"").arg(AContent[i + k]), FPreviousEnd,
                        FPreviousLineNum, FPreviousLineStart);
                unit = ushort(unit * 16 + digit);
            }
            result += QChar(unit);
            // Stops on the last digit; the loop's own increment moves past it.
            i += 4;
            break;
        }
        default:
            result += AContent[i]; // '"', '/', '\\' and any other character stand for themselves
            break;
        }
    }
    return result;
}

// The template members are defined in this source file, so each character type used elsewhere has
// to be instantiated here.
template class TJSONTextReader<char>;
template class TJSONTextReader<char16_t>;

// --- Parse functions of TJSONBaseObject -------------------------------------------

namespace {

// Shared body of the static Parse functions. The result is held by a unique_ptr while parsing, so
// a syntax error frees the partly built tree.
template <typename Reader, typename CharT>
std::unique_ptr<TJSONBaseObject> ParseText(const CharT* AText, qsizetype ALength)
{
    if (!AText || ALength == 0)
        return nullptr;
    if (ALength < 0) {
        ALength = 0;
        while (AText[ALength])
            ++ALength;
    }
    qsizetype start = 0;
    while (start < ALength && Code(AText[start]) <= 0x20)
        ++start;
    if (start == ALength)
        return nullptr;
    std::unique_ptr<TJSONBaseObject> result;
    // Any other first character also selects an object, whose Parse then raises because "{" was
    // expected.
    if (Code(AText[start]) == '[')
        result = std::make_unique<TJSONArray>();
    else
        result = std::make_unique<TJSONObject>();
    Reader reader(AText, ALength);
    // The reader gets the whole text and seeks past the blanks, so that lines and positions in
    // errors still count from the beginning.
    reader.Seek(start);
    reader.Parse(result.get());
    return result;
}

enum class TStreamEncoding { Utf8, Utf16LE, Utf16BE };

// Reads the rest of the stream and strips a byte-order mark; refuses UTF-32.
QByteArray ReadStreamText(QIODevice* AStream, TStreamEncoding& AEncoding, qsizetype& AOffset)
{
    const QByteArray bytes = AStream->readAll();
    AEncoding = TStreamEncoding::Utf8;
    AOffset = 0;
    // Gives -1 past the end, which equals no byte, so short input simply matches no mark.
    const auto at = [&bytes](int i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : -1; };
    // The UTF-32 test must come before the UTF-16 one, because FF FE 00 00 begins with the
    // little-endian UTF-16 mark FF FE. Without a mark the text is taken as UTF-8.
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        AOffset = 3;
    else if ((at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0)
        || (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF))
        throw EJSONException(QStringLiteral("File encoding is not supported"));
    else if (at(0) == 0xFF && at(1) == 0xFE) {
        AEncoding = TStreamEncoding::Utf16LE;
        AOffset = 2;
    } else if (at(0) == 0xFE && at(1) == 0xFF) {
        AEncoding = TStreamEncoding::Utf16BE;
        AOffset = 2;
    }
    return bytes;
}

// Builds the units byte by byte, so the result does not depend on the machine's byte order. The
// bytes 7B 00 give 0x7B in little-endian order, 00 7B the same in big-endian. An odd last byte is
// dropped by the division.
QString DecodeUtf16(const QByteArray& ABytes, qsizetype AOffset, bool ABigEndian)
{
    QString text;
    text.resize((ABytes.size() - AOffset) / 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto a = static_cast<unsigned char>(ABytes[AOffset + 2 * i]);
        const auto b = static_cast<unsigned char>(ABytes[AOffset + 2 * i + 1]);
        text[i] = QChar(ABigEndian ? ushort(a << 8 | b) : ushort(b << 8 | a));
    }
    return text;
}

} // namespace

std::unique_ptr<TJSONBaseObject> TJSONBaseObject::Parse(const QString& AJSON)
{
    return Parse(AJSON.constData(), AJSON.size());
}

std::unique_ptr<TJSONBaseObject> TJSONBaseObject::Parse(const QChar* AJSON, qsizetype ALength)
{
    return ParseText<TJSONStringReader>(reinterpret_cast<const char16_t*>(AJSON), ALength);
}

std::unique_ptr<TJSONBaseObject> TJSONBaseObject::ParseUtf8Bytes(const char* AJSON, qsizetype ALength)
{
    return ParseText<TJSONUTF8Reader>(AJSON, ALength);
}

std::unique_ptr<TJSONBaseObject> TJSONBaseObject::Parse(
    const QByteArray& ABytes, qsizetype AByteIndex, qsizetype AByteCount)
{
    // With 10 bytes and index 4 the count becomes 6; an index of 12 gives -2, which the range
    // check below turns into nullptr.
    if (AByteCount == -1)
        AByteCount = ABytes.size() - AByteIndex;
    if (AByteCount <= 0 || AByteIndex < 0 || AByteIndex + AByteCount > ABytes.size())
        return nullptr;
    return ParseUtf8Bytes(ABytes.constData() + AByteIndex, AByteCount);
}

std::unique_ptr<TJSONBaseObject> TJSONBaseObject::ParseFromStream(QIODevice* AJSON)
{
    TStreamEncoding encoding;
    qsizetype offset;
    const QByteArray bytes = ReadStreamText(AJSON, encoding, offset);
    if (encoding != TStreamEncoding::Utf8)
        return Parse(DecodeUtf16(bytes, offset, encoding == TStreamEncoding::Utf16BE));
    // The pointer starts after the mark, so error positions do not include it. A stream holding
    // only a mark has length 0 and gives nullptr.
    return ParseUtf8Bytes(bytes.constData() + offset, bytes.size() - offset);
}

void TJSONBaseObject::FromJSON(const QString& AJSON)
{
    FromJSON(AJSON.constData(), AJSON.size());
}

// A null pointer is read as empty text, which raises because the opening bracket is absent; the
// static Parse returns nullptr there.
void TJSONBaseObject::FromJSON(const QChar* AJSON, qsizetype ALength)
{
    if (ALength < 0) {
        ALength = 0;
        while (AJSON && !AJSON[ALength].isNull())
            ++ALength;
    }
    TJSONStringReader reader(reinterpret_cast<const char16_t*>(AJSON), AJSON ? ALength : 0);
    reader.Parse(this);
}

void TJSONBaseObject::FromUtf8JSON(const char* AJSON, qsizetype ALength)
{
    if (ALength < 0)
        ALength = AJSON ? qsizetype(qstrlen(AJSON)) : 0;
    TJSONUTF8Reader reader(AJSON, AJSON ? ALength : 0);
    reader.Parse(this);
}

void TJSONBaseObject::LoadFromStream(QIODevice* AJSON)
{
    TStreamEncoding encoding;
    qsizetype offset;
    const QByteArray bytes = ReadStreamText(AJSON, encoding, offset);
    if (encoding != TStreamEncoding::Utf8)
        FromJSON(DecodeUtf16(bytes, offset, encoding == TStreamEncoding::Utf16BE));
    else
        FromUtf8JSON(bytes.constData() + offset, bytes.size() - offset);
}
