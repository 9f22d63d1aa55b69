#pragma once

#include "inkory/core/util/InkoryLineText.h"
#include "platform/runtime/Set.h"

#include <QChar>
#include <QString>

#include <bitset>
#include <cstdint>
#include <functional>

class QObject;
class TInkoryLines;

// A position in the text: Char counts from 1, Line from 0.
struct TInkoryTextPosition {
    int Char = 1;
    int Line = 0;

    bool operator==(const TInkoryTextPosition&) const = default;
};

// A position in the wrapped and folded view: Column and Row both count from 1.
struct TInkoryViewPosition {
    int Column = 1;
    int Row = 1;

    bool operator==(const TInkoryViewPosition&) const = default;
};

// One extra caret: its view position, and the text position where its selection began
// (valid while the control's extra carets hold selections).
struct TInkoryMultiCaret : TInkoryViewPosition {
    int AnchorChar = 1;
    int AnchorLine = 0;
};

enum TInkoryOvertypeMode : std::uint8_t { omInsert, omOverwrite };

// A set of single-byte characters; a character above 255 is never a member.
class TInkoryCharSet {
public:
    TInkoryCharSet() = default;
    TInkoryCharSet(std::initializer_list<char16_t> AChars)
    {
        for (char16_t c : AChars)
            Include(c);
    }

    bool Contains(QChar AChar) const { return AChar.unicode() < 256 && FBits.test(AChar.unicode()); }
    TInkoryCharSet& Include(char16_t AChar)
    {
        if (AChar < 256)
            FBits.set(AChar);
        return *this;
    }
    TInkoryCharSet& Exclude(char16_t AChar)
    {
        if (AChar < 256)
            FBits.reset(AChar);
        return *this;
    }
    // Every character of the text, in order; characters above 255 are skipped.
    TInkoryCharSet& Include(const QString& AChars)
    {
        for (QChar c : AChars)
            Include(c.unicode());
        return *this;
    }
    bool Empty() const { return FBits.none(); }

    TInkoryCharSet operator+(const TInkoryCharSet& AOther) const { return TInkoryCharSet(FBits | AOther.FBits); }
    TInkoryCharSet operator-(const TInkoryCharSet& AOther) const { return TInkoryCharSet(FBits & ~AOther.FBits); }
    TInkoryCharSet operator*(const TInkoryCharSet& AOther) const { return TInkoryCharSet(FBits & AOther.FBits); }
    bool operator==(const TInkoryCharSet&) const = default;

private:
    explicit TInkoryCharSet(const std::bitset<256>& ABits)
        : FBits(ABits)
    {
    }
    std::bitset<256> FBits;
};

// The search engines, stored by the names of SearchEngineToString.
enum TInkorySearchEngine : std::uint8_t { seNormal, seExtended, seRegularExpression, seWildcard };

// Text buffer types.
enum TInkoryLineBreak : std::uint8_t { lbCRLF, lbLF, lbCR };
enum TInkoryLineState : std::uint8_t { lsNone, lsNormal, lsModified };
enum TInkorySortOption : std::uint8_t { soAsc, soDesc, soIgnoreCase, soNatural, soRandom };
using TInkorySortOptions = TSet<TInkorySortOption, 8>;
enum TInkoryTrimStyle : std::uint8_t { tsBoth, tsLeft, tsRight };
enum TInkoryProgressType : std::uint8_t { ptNone, ptProcessing, ptLoading };

enum TInkoryStringFlag : std::uint8_t {
    sfEmptyLine, // placeholder line of the compare view; never saved
    sfModify, // line marked as different by the compare view
    sfLineBreakCR,
    sfLineBreakLF,
    sfLineStateNormal, // line-state strip: saved
    sfLineStateModified, // line-state strip: changed since the last save
};
using TInkoryStringFlags = TSet<TInkoryStringFlag, 16>;

// One line of the buffer. Range is the highlighter state at the end of the line; the
// buffer never owns or interprets it.
//
// The text is held in one of two ways. A wide line holds a QString's characters of its
// own (nothing for an empty line): the string's data block itself, with its length, in the
// record, so that a line costs no allocation beside its characters; a string whose
// characters do not start its block (text removed from its front, a literal) is kept in a
// QString allocated apart. A compact line, as a load makes of a line whose characters are
// all below U+0100, holds one Latin-1 byte per character in a block that its buffer owns
// (no allocation or string header of its own), and lives as long as the buffer's blocks
// do: until the buffer is cleared or destroyed. Any text set by editing makes the line
// wide. Readers ask for Text() (a copy of the string, or the conversion of a compact line)
// or TextView() with a scratch string of their own, which converts without an allocation
// per line.
struct TInkoryStringRecord {
    TInkoryStringRecord() noexcept
        : FBoxed(nullptr)
    {
    }
    TInkoryStringRecord(const TInkoryStringRecord& AOther);
    TInkoryStringRecord(TInkoryStringRecord&& AOther) noexcept;
    TInkoryStringRecord& operator=(const TInkoryStringRecord& AOther);
    TInkoryStringRecord& operator=(TInkoryStringRecord&& AOther) noexcept;
    ~TInkoryStringRecord();

    QString Text() const;
    // The text as UTF-16: a wide line's own, a compact one's converted into AScratch (its
    // room kept from call to call). Valid while the line and AScratch stay unchanged.
    QStringView TextView(QString& AScratch) const;
    // The same for readers that take a QString: AScratch holding the converted text of a
    // compact line or sharing a wide line's characters.
    const QString& TextRef(QString& AScratch) const;
    qsizetype TextLength() const
    {
        switch (FKind) {
        case tkCompact:
            return FCompactText.Length;
        case tkWide:
            return FWideText.Length;
        default:
            return FBoxed ? FBoxed->size() : 0;
        }
    }
    bool IsEmpty() const { return TextLength() == 0; }
    bool IsCompact() const { return FKind == tkCompact; }
    // The Latin-1 bytes of a compact line; empty for a wide one.
    QLatin1StringView CompactText() const
    {
        return FKind == tkCompact ? QLatin1StringView(FCompactText.Data, FCompactText.Length) : QLatin1StringView();
    }
    // The line becomes wide with this text.
    void SetText(const QString& AText);
    void SetText(QString&& AText);
    // As SetText, answering the old text (moved out of a wide line).
    QString ExchangeText(QString&& AText);
    // The line's own string to edit in place: the line's text moves into a QString of its
    // own first. The reference holds until the text is next set.
    QString& WideText();
    // The line becomes compact: ALength Latin-1 bytes at AData, owned by the buffer.
    void SetCompactText(const char* AData, qsizetype ALength);
    // The text as it leaves the record whole: a compact line's bytes (no conversion), a wide
    // line's string shared.
    TInkoryLineText LineText() const;
    // Puts AText in (a compact text keeps the line compact, its bytes where the buffer keeps
    // them) and answers the text the line held, moved out.
    TInkoryLineText ExchangeLineText(TInkoryLineText&& AText);
    void SwapText(TInkoryStringRecord& AOther) noexcept;

    void* Range = nullptr;
    // Changes whenever the text does, and no two records of a buffer hold the same one,
    // so a view's cache of a line (its expanded length, say) can tell it still holds.
    std::uint32_t Stamp = 0;
    std::int32_t OriginalLineNumber = 0;
    std::uint16_t Flags = 0; // TInkoryStringFlags bits
    // The buffer's own bookkeeping of which #26 characters of the text stand for a NUL
    // of the file (see TInkoryLines); callers leave these alone.
    std::uint8_t NulKind = 0;

private:
    // How the text is held (in the record's padding): tkBoxed with a null FBoxed is empty.
    enum TTextKind : std::uint8_t { tkBoxed, tkCompact, tkWide };
    TTextKind FKind = tkBoxed;

public:
    std::uint32_t NulSideId = 0;

    TInkoryStringFlags StringFlags() const { return TInkoryStringFlags::FromBits(Flags); }
    void SetStringFlags(TInkoryStringFlags AFlags) { Flags = std::uint16_t(AFlags.ToBits()); }

private:
    struct TCompactText {
        const char* Data;
        qsizetype Length;
    };
    // A QString's data block, which the record holds one reference to, and the length of
    // the text at its start.
    struct TWideText {
        void* Block;
        qsizetype Length;
    };
    void CopyTextFrom(const TInkoryStringRecord& AOther);
    void MoveTextFrom(TInkoryStringRecord& AOther) noexcept;
    void ReleaseText() noexcept;
    // The text moved out, leaving the line empty; a compact one is converted.
    QString TakeText();
    // The same as a line text: a compact one leaves as its bytes.
    TInkoryLineText TakeLineText();
    // Puts AText in place of the line's text; ABox is a QString allocated beforehand when
    // AText must be kept apart and the line has none (see BoxFor), and is taken.
    void PutText(QString&& AText, QString* ABox) noexcept;
    // A QString allocated for AText when it cannot be held in the record and the line has
    // none to reuse; may raise std::bad_alloc, before anything changed.
    QString* BoxFor(const QString& AText) const;

    union {
        QString* FBoxed; // owned; null for an empty line
        TCompactText FCompactText;
        TWideText FWideText;
    };
};

// Converts Latin-1 bytes to UTF-16 (the byte is the code point).
void InkoryWidenLatin1(const char* ASource, qsizetype ALength, char16_t* ATarget);

// Index and count of the lines concerned.
using TStringListChangeEvent = std::function<void(QObject* ASender, int AIndex, int ACount)>;
using TNotifyEvent = std::function<void(QObject* ASender)>;
using TInkoryStringListSortCompare = std::function<int(TInkoryLines* AList, int ALeft, int ARight)>;
