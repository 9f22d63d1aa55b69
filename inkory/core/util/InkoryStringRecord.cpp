/*
 * Implements the text storage of a line record, a tagged union of a separately allocated QString,
 * a borrowed run of Latin-1 bytes, or a counted reference to a QString's data block. ReleaseText
 * and TakeText bring the record back to the boxed kind, from which PutText or SetCompactText
 * installs the next text. Setters that may need a separate QString get it from BoxFor first, so
 * that PutText itself cannot fail. The text methods leave Stamp alone; whoever changes a text has
 * to renew it.
 */
#include "inkory/core/util/InkoryTypes.h"

#include <memory>
#include <new>
#include <utility>

// On a 64-bit build the fields before the union take 8 + 4 + 4 + 2 + 1 + 1 + 4 = 24 bytes and the
// union 16. FKind sits in the byte before NulSideId; moving it elsewhere can add padding.
static_assert(sizeof(TInkoryStringRecord) == 40, "a record of a big text costs its size per line");

void InkoryWidenLatin1(const char* ASource, qsizetype ALength, char16_t* ATarget)
{
    // A plain loop: the compiler turns it into vector code.
    const auto* source = reinterpret_cast<const unsigned char*>(ASource);
    // Reading through unsigned char matters where char is signed: byte 0xE9 must become U+00E9,
    // not 0xFFE9.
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
    // No ReleaseText here: the union holds nothing yet, and CopyTextFrom sets it without reading
    // it.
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
    // Without this test ReleaseText would drop the very text about to be copied.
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

namespace {

using TStringData = QTypedArrayData<char16_t>;

// Characters begin at a fixed, aligned offset after the block's header, so the record can store
// the block alone and work out the character pointer.
char16_t* BlockStart(void* ABlock)
{
    return TStringData::dataStart(static_cast<QArrayData*>(ABlock), alignof(TStringData::AlignmentDummy));
}

// A string whose characters start its own data block: the record can hold the block.
bool HeldInRecord(const QString& AText)
{
    const QStringPrivate& data = AText.data_ptr();
    return data.d && data.ptr == BlockStart(data.d);
}

// The record's reference to a block, as a string that owns it.
QString Adopted(void* ABlock, qsizetype ALength)
{
    // Takes over a reference without counting a new one; when the string goes, that reference goes
    // with it.
    return QString(QStringPrivate(static_cast<TStringData*>(ABlock), BlockStart(ABlock), ALength));
}

QString Shared(void* ABlock, qsizetype ALength)
{
    // Counted first, so the record keeps its own reference when the returned string is destroyed.
    static_cast<QArrayData*>(ABlock)->ref();
    return Adopted(ABlock, ALength);
}

// TextRef returns a reference, so an empty line needs a string that outlives the call.
const QString EmptyText;

} // namespace

// The text members only; the caller has released this record's text.
void TInkoryStringRecord::CopyTextFrom(const TInkoryStringRecord& AOther)
{
    FKind = AOther.FKind;
    switch (AOther.FKind) {
    case tkCompact:
        // Only the pointer and length are copied: both records then read the same bytes, which
        // neither frees.
        FCompactText = AOther.FCompactText;
        return;
    case tkWide:
        static_cast<QArrayData*>(AOther.FWideText.Block)->ref();
        FWideText = AOther.FWideText;
        return;
    case tkBoxed:
        // Nulled before the allocation, so that if new throws during an assignment the line is
        // left empty, not with a stray pointer.
        FBoxed = nullptr;
        if (AOther.FBoxed && !AOther.FBoxed->isEmpty())
            FBoxed = new QString(*AOther.FBoxed);
        return;
    }
}

void TInkoryStringRecord::MoveTextFrom(TInkoryStringRecord& AOther) noexcept
{
    // The source ends as an empty boxed line, so its destructor has nothing to free.
    FKind = std::exchange(AOther.FKind, tkBoxed);
    // Each kind is plain values: a pointer and a length, or an owned pointer.
    FWideText = std::exchange(AOther.FWideText, TWideText { nullptr, 0 });
}

// Leaves the union without text; the caller sets one.
void TInkoryStringRecord::ReleaseText() noexcept
{
    // A compact text needs no release, as its bytes belong to the buffer.
    if (FKind == tkBoxed)
        delete FBoxed;
    else if (FKind == tkWide)
        (void)Adopted(FWideText.Block, FWideText.Length); // the string lets its reference go
    FKind = tkBoxed;
    FBoxed = nullptr;
}

QString TInkoryStringRecord::Text() const
{
    switch (FKind) {
    case tkWide:
        return Shared(FWideText.Block, FWideText.Length);
    case tkCompact: {
        QString result(FCompactText.Length, Qt::Uninitialized);
        InkoryWidenLatin1(FCompactText.Data, FCompactText.Length, reinterpret_cast<char16_t*>(result.data()));
        return result;
    }
    default:
        return FBoxed ? *FBoxed : QString();
    }
}

QStringView TInkoryStringRecord::TextView(QString& AScratch) const
{
    switch (FKind) {
    case tkWide:
        // Points straight into the block and takes no reference, leaving AScratch untouched.
        return QStringView(BlockStart(FWideText.Block), FWideText.Length);
    case tkCompact:
        return TextRef(AScratch);
    default:
        return FBoxed ? QStringView(*FBoxed) : QStringView();
    }
}

const QString& TInkoryStringRecord::TextRef(QString& AScratch) const
{
    switch (FKind) {
    case tkWide:
        // AScratch now holds a second reference to the characters; editing the line through
        // WideText while it does makes Qt copy them first.
        AScratch = Shared(FWideText.Block, FWideText.Length);
        return AScratch;
    case tkCompact:
        // resize keeps the room of a detached string, so a reused scratch does not allocate.
        AScratch.resize(FCompactText.Length);
        InkoryWidenLatin1(FCompactText.Data, FCompactText.Length, reinterpret_cast<char16_t*>(AScratch.data()));
        return AScratch;
    default:
        return FBoxed ? *FBoxed : EmptyText;
    }
}

// A null result means PutText can do without a new QString. An existing box counts even in
// ExchangeText, because TakeText empties it but leaves it in place.
QString* TInkoryStringRecord::BoxFor(const QString& AText) const
{
    if (AText.isEmpty() || HeldInRecord(AText) || (FKind == tkBoxed && FBoxed))
        return nullptr;
    return new QString();
}

QString TInkoryStringRecord::TakeText()
{
    switch (FKind) {
    case tkWide: {
        // The record's reference passes to the string, so the kind is reset by hand; ReleaseText
        // would drop the reference a second time.
        QString old = Adopted(FWideText.Block, FWideText.Length);
        FKind = tkBoxed;
        FBoxed = nullptr;
        return old;
    }
    case tkCompact: {
        QString old = Text();
        FKind = tkBoxed;
        FBoxed = nullptr;
        return old;
    }
    default:
        // The string apart stays, empty, for the next text.
        return FBoxed ? std::move(*FBoxed) : QString();
    }
}

// ABox is used up on every path, either deleted or made the line's own.
void TInkoryStringRecord::PutText(QString&& AText, QString* ABox) noexcept
{
    if (AText.isEmpty()) {
        delete ABox;
        ReleaseText();
        return;
    }
    if (HeldInRecord(AText)) {
        ReleaseText();
        QStringPrivate& data = AText.data_ptr();
        FKind = tkWide;
        FWideText = { data.d, data.size };
        // The reference moves to the record: the string is left null without letting go.
        data.d = nullptr;
        data.ptr = nullptr;
        data.size = 0;
        delete ABox;
        return;
    }
    if (FKind == tkBoxed && FBoxed) {
        delete ABox;
        *FBoxed = std::move(AText);
        return;
    }
    Q_ASSERT(ABox);
    ReleaseText();
    FBoxed = ABox;
    *FBoxed = std::move(AText);
}

void TInkoryStringRecord::SetText(const QString& AText)
{
    // The copy shares the characters and keeps them alive even if AText is this line's own string.
    SetText(QString(AText));
}

void TInkoryStringRecord::SetText(QString&& AText)
{
    std::unique_ptr<QString> box(BoxFor(AText));
    PutText(std::move(AText), box.release());
}

QString TInkoryStringRecord::ExchangeText(QString&& AText)
{
    // Everything that may fail comes before the old text leaves the line.
    std::unique_ptr<QString> box(BoxFor(AText));
    QString old = TakeText();
    PutText(std::move(AText), box.release());
    return old;
}

QString& TInkoryStringRecord::WideText()
{
    if (FKind == tkBoxed) {
        if (!FBoxed)
            FBoxed = new QString();
        return *FBoxed;
    }
    // Allocated before TakeText, so a failure leaves the line as it was. TakeText ends with a null
    // FBoxed, which the new box then fills.
    auto box = std::make_unique<QString>();
    *box = TakeText();
    FBoxed = box.release();
    return *FBoxed;
}

void TInkoryStringRecord::SetCompactText(const char* AData, qsizetype ALength)
{
    ReleaseText();
    FKind = tkCompact;
    FCompactText = { AData, ALength };
}

TInkoryLineText TInkoryStringRecord::LineText() const
{
    if (FKind == tkCompact)
        return TInkoryLineText(CompactText());
    return TInkoryLineText(Text());
}

TInkoryLineText TInkoryStringRecord::TakeLineText()
{
    if (FKind != tkCompact)
        return TInkoryLineText(TakeText());
    TInkoryLineText old(CompactText()); // no conversion: the bytes stay where they are
    FKind = tkBoxed;
    FBoxed = nullptr;
    return old;
}

TInkoryLineText TInkoryStringRecord::ExchangeLineText(TInkoryLineText&& AText)
{
    if (AText.IsCompact()) {
        // The old text leaves first; SetCompactText then deletes the emptied box that a boxed line
        // still has.
        TInkoryLineText old = TakeLineText();
        const QLatin1StringView compact = AText.CompactText();
        SetCompactText(compact.data(), compact.size());
        return old;
    }
    // The string and its box are ready before the old text is taken, so a failed allocation does
    // not cost the line its text.
    QString text = AText.TakeString();
    std::unique_ptr<QString> box(BoxFor(text));
    TInkoryLineText old = TakeLineText();
    PutText(std::move(text), box.release());
    return old;
}

void TInkoryStringRecord::SwapText(TInkoryStringRecord& AOther) noexcept
{
    if (this == &AOther)
        return;
    // Kind and contents must change places together. Range, Stamp, Flags and the NUL fields stay
    // with their records.
    std::swap(FKind, AOther.FKind);
    std::swap(FWideText, AOther.FWideText);
}
