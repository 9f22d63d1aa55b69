#include "inkory/core/util/InkoryTypes.h"

#include <new>
#include <utility>

static_assert(sizeof(TInkoryStringRecord) == 40, "a record of a big text costs its size per line");

void InkoryWidenLatin1(const char* ASource, qsizetype ALength, char16_t* ATarget)
{
    // A plain loop: the compiler turns it into vector code.
    const auto* source = reinterpret_cast<const unsigned char*>(ASource);
    for (qsizetype i = 0; i < ALength; ++i)
        ATarget[i] = char16_t(source[i]);
}

namespace {

// Everything of a record but its text, which each assignment takes its own way.
void CopyFields(TInkoryStringRecord& ATo, const TInkoryStringRecord& AFrom)
{
    ATo.Range = AFrom.Range;
    ATo.Stamp = AFrom.Stamp;
    ATo.OriginalLineNumber = AFrom.OriginalLineNumber;
    ATo.Flags = AFrom.Flags;
    ATo.NulKind = AFrom.NulKind;
    ATo.NulSideId = AFrom.NulSideId;
}

} // namespace

TInkoryStringRecord::TInkoryStringRecord(const TInkoryStringRecord& AOther)
{
    CopyTextFrom(AOther);
    CopyFields(*this, AOther);
}

TInkoryStringRecord::TInkoryStringRecord(TInkoryStringRecord&& AOther) noexcept
{
    MoveTextFrom(AOther);
    CopyFields(*this, AOther);
}

TInkoryStringRecord& TInkoryStringRecord::operator=(const TInkoryStringRecord& AOther)
{
    if (this == &AOther)
        return *this;
    ReleaseText();
    CopyTextFrom(AOther);
    CopyFields(*this, AOther);
    return *this;
}

TInkoryStringRecord& TInkoryStringRecord::operator=(TInkoryStringRecord&& AOther) noexcept
{
    if (this == &AOther)
        return *this;
    ReleaseText();
    MoveTextFrom(AOther);
    CopyFields(*this, AOther);
    return *this;
}

TInkoryStringRecord::~TInkoryStringRecord()
{
    ReleaseText();
}

// The text members only; the caller has released this record's text.
void TInkoryStringRecord::CopyTextFrom(const TInkoryStringRecord& AOther)
{
    if (AOther.FCompact) {
        FCompact = true;
        FCompactText = AOther.FCompactText;
        return;
    }
    FCompact = false;
    FWide = nullptr;
    if (AOther.FWide && !AOther.FWide->isEmpty())
        FWide = new QString(*AOther.FWide);
}

void TInkoryStringRecord::MoveTextFrom(TInkoryStringRecord& AOther) noexcept
{
    FCompact = AOther.FCompact;
    if (FCompact)
        FCompactText = AOther.FCompactText;
    else
        FWide = std::exchange(AOther.FWide, nullptr);
}

// Leaves the union without text; the caller sets one.
void TInkoryStringRecord::ReleaseText() noexcept
{
    if (!FCompact)
        delete FWide;
    FCompact = false;
    FWide = nullptr;
}

namespace {
const QString EmptyText;
} // namespace

QString TInkoryStringRecord::Text() const
{
    if (!FCompact)
        return FWide ? *FWide : QString();
    QString result(FCompactText.Length, Qt::Uninitialized);
    InkoryWidenLatin1(FCompactText.Data, FCompactText.Length, reinterpret_cast<char16_t*>(result.data()));
    return result;
}

QStringView TInkoryStringRecord::TextView(QString& AScratch) const
{
    return TextRef(AScratch);
}

const QString& TInkoryStringRecord::TextRef(QString& AScratch) const
{
    if (!FCompact)
        return FWide ? *FWide : EmptyText;
    // resize keeps the room of a detached string, so a reused scratch does not allocate.
    AScratch.resize(FCompactText.Length);
    InkoryWidenLatin1(FCompactText.Data, FCompactText.Length, reinterpret_cast<char16_t*>(AScratch.data()));
    return AScratch;
}

void TInkoryStringRecord::SetText(const QString& AText)
{
    SetText(QString(AText));
}

void TInkoryStringRecord::SetText(QString&& AText)
{
    if (!FCompact && FWide) {
        *FWide = std::move(AText);
        return;
    }
    // An empty line needs no string of its own.
    QString* text = AText.isEmpty() ? nullptr : new QString(std::move(AText));
    FCompact = false;
    FWide = text;
}

QString TInkoryStringRecord::ExchangeText(QString&& AText)
{
    QString old = FCompact ? Text() : FWide ? std::move(*FWide) : QString();
    SetText(std::move(AText));
    return old;
}

QString& TInkoryStringRecord::WideText()
{
    if (FCompact)
        SetText(Text());
    if (!FWide)
        FWide = new QString();
    return *FWide;
}

void TInkoryStringRecord::SetCompactText(const char* AData, qsizetype ALength)
{
    ReleaseText();
    FCompact = true;
    FCompactText = { AData, ALength };
}

TInkoryLineText TInkoryStringRecord::LineText() const
{
    if (FCompact)
        return TInkoryLineText(CompactText());
    return FWide ? TInkoryLineText(*FWide) : TInkoryLineText();
}

TInkoryLineText TInkoryStringRecord::ExchangeLineText(TInkoryLineText&& AText)
{
    // Only a wide line's string is moved out, and SetText then reuses its room without
    // allocating: nothing can fail once the old text left the line.
    TInkoryLineText old = FCompact ? TInkoryLineText(CompactText())
        : FWide                    ? TInkoryLineText(std::move(*FWide))
                                   : TInkoryLineText();
    if (AText.IsCompact()) {
        const QLatin1StringView compact = AText.CompactText();
        SetCompactText(compact.data(), compact.size());
    } else
        SetText(AText.TakeString());
    return old;
}

void TInkoryStringRecord::SwapText(TInkoryStringRecord& AOther) noexcept
{
    if (this == &AOther)
        return;
    // Both kinds are plain values now: a pointer and a length or an owned pointer.
    std::swap(FCompact, AOther.FCompact);
    std::swap(FCompactText, AOther.FCompactText);
}
