#pragma once

#include <QString>

#include <cstdint>

class TJSONArray;
class TJSONBaseObject;
class TJSONDataValue;
class TJSONObject;

enum TJSONTokenKind : std::uint8_t {
    jtkEof,
    jtkInvalidSymbol,
    jtkLBrace,
    jtkRBrace,
    jtkLBracket,
    jtkRBracket,
    jtkComma,
    jtkColon,
    jtkIdent,
    jtkValue,
    jtkString,
    jtkTrue,
    jtkFalse,
    jtkNull
};

struct TJSONToken {
    TJSONTokenKind Kind = jtkEof;
    QString Value;
};

// Recursive-descent parser of the restricted JSON language (objects, arrays, strings,
// true, false, null; bare identifiers as keys and values; no numbers). Containers may
// nest at most JSONMaxDepth levels; deeper input is a syntax error, not a stack overflow.
class TJSONReader {
public:
    static constexpr int JSONMaxDepth = 256;

    virtual ~TJSONReader() = default;
    // Clears AData (a TJSONObject or TJSONArray) and fills it; raises EJSONParserException.
    void Parse(TJSONBaseObject* AData);

protected:
    TJSONReader() = default;

    // Offset of the reading position from the start of the text: bytes (UTF-8) or characters.
    virtual qsizetype PositionOffset() const = 0;
    // Reads the next token into FLook; false at the end of the text.
    virtual bool ReadToken() = 0;

    [[noreturn]] void RaiseAt(const QString& AMessage, qsizetype APosition, int ALineNum, qsizetype ALineStart) const;

    int FLineNum = 1;
    qsizetype FLineStart = 0; // offset where the current line starts
    TJSONToken FLook;

private:
    void Accept(TJSONTokenKind AKind);
    [[noreturn]] void ErrorUnexpectedToken(TJSONTokenKind AExpected) const;
    void ParseObjectBody(TJSONObject* AData);
    void ParseArrayBody(TJSONArray* AData);
    void ParseValue(TJSONDataValue* ASlot);
    void EnterLevel();

    int FDepth = 0;
};

// CharT = char (UTF-8 bytes: lines counted, columns in bytes) or char16_t (UTF-16 text:
// every character up to U+0020 is blank and lines are not counted).
template <typename CharT> class TJSONTextReader : public TJSONReader {
public:
    TJSONTextReader(const CharT* AText, qsizetype ALength);
    // Moves the reading position forward, counting the line ends passed.
    void Seek(qsizetype AOffset);

protected:
    qsizetype PositionOffset() const override { return FText - FStart; }
    bool ReadToken() override;

private:
    void ReadString();
    QString Decode(const CharT* AFrom, const CharT* ATo) const;
    QString DecodeEscapes(const QString& AContent) const;

    const CharT* FStart;
    const CharT* FText;
    const CharT* FTextEnd;
    // Where the previous token ended: escape errors are reported there.
    qsizetype FPreviousEnd = 0;
    int FPreviousLineNum = 1;
    qsizetype FPreviousLineStart = 0;
};

class TJSONUTF8Reader : public TJSONTextReader<char> {
public:
    using TJSONTextReader<char>::TJSONTextReader;
};

class TJSONStringReader : public TJSONTextReader<char16_t> {
public:
    using TJSONTextReader<char16_t>::TJSONTextReader;
};
