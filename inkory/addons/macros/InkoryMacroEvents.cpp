/*
 * Implements the kinds of macro event: how each is filled from text or from an executed command,
 * saved, loaded and replayed through the editor's CommandProcessor. SaveToStream writes the
 * command code first, but LoadFromStream starts after it, because the loader must read the code to
 * choose the class. The order of fields in each pair of save and load methods therefore has to
 * match exactly. ReadField turns a stream that is too short into an exception, so a partly read
 * event is not mistaken for a whole one.
 */
#include "inkory/addons/macros/InkoryMacroEvents.h"

#include "inkory/addons/macros/InkoryMacroStream.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/util/InkoryUtils.h"

#include <limits>

namespace {

// Surrounding blanks are ignored; text that is empty, not a number or too large for an int gives
// ADefault.
int ToIntDefault(const QString& AText, int ADefault)
{
    bool ok = false;
    const int value = TextTrim(AText).toInt(&ok);
    return ok ? value : ADefault;
}

// A field that the stream ends in the middle of, or before, is a damaged file: what is
// missing must not be played as if it had been recorded.
template <typename T> T ReadField(QIODevice* AStream)
{
    T value {};
    if (!ReadMacroValue(AStream, value))
        throw EInkoryMacroRecorderException(
            QStringLiteral("The macro file is damaged: it ends in the middle of a record."));
    return value;
}

void ReadRepeatCount(QIODevice* AStream, TInkoryMacroEvent& AEvent)
{
    AEvent.SetRepeatCount(ReadField<std::uint8_t>(AStream));
}

// Positions in a file are brought into the range a text can have before anything
// computes with them (a line of 2147483647 would overflow the first "+ 1"). (0, 0)
// keeps its meaning: at the caret.
int ClampedPositionField(qint32 AValue)
{
    // For example, -3 becomes 0 and 2147483647 becomes 1073741823.
    return qBound(0, int(AValue), std::numeric_limits<int>::max() / 2);
}

} // namespace

// The answer also fixes the record layout, since the recorder creates a TInkoryPositionEvent for
// these codes. Changing the set changes how existing macro files are read.
bool IsPositionCommand(TInkoryCommand ACommand)
{
    return ACommand == TKeyCommands::GoToXY || ACommand == TKeyCommands::SelectionGoToXY
        || (ACommand >= TKeyCommands::SetBookmark1 && ACommand <= TKeyCommands::SetBookmark9);
}

bool IsMacroCommand(TInkoryCommand ACommand)
{
    // CommandToName is called only for its result; the name itself is not used.
    QString name;
    return ACommand == 0 || ACommand >= TKeyCommands::UserFirst || (ACommand >= 628 && ACommand <= 630)
        || CommandToName(ACommand, name);
}

// Basic event

void TInkoryBasicEvent::InitializeFromText(const QString& AText)
{
    SetRepeatCount(std::uint8_t(ToIntDefault(AText, 1)));
}

void TInkoryBasicEvent::Initialize(TInkoryCommand ACommand, QChar, void*)
{
    FCommand = ACommand;
}

void TInkoryBasicEvent::LoadFromStream(QIODevice* AStream)
{
    ReadRepeatCount(AStream, *this);
}

void TInkoryBasicEvent::Playback(TCustomInkory* AEditor)
{
    // A repeat count of 0 is possible and plays nothing.
    for (int i = 0; i < RepeatCount(); ++i)
        AEditor->CommandProcessor(FCommand, QChar(), nullptr);
}

void TInkoryBasicEvent::SaveToStream(QIODevice* AStream) const
{
    // The record takes 3 bytes: the code in two, then the count in one.
    WriteMacroValue<std::uint16_t>(AStream, FCommand);
    WriteMacroValue<std::uint8_t>(AStream, RepeatCount());
}

// Char event

void TInkoryCharEvent::InitializeFromText(const QString& AText)
{
    // "x 3" gives the key x and a count of 3; empty text gives a space played once.
    FKey = AText.isEmpty() ? QChar(u' ') : AText.at(0);
    SetRepeatCount(std::uint8_t(ToIntDefault(AText.mid(1), 1)));
}

void TInkoryCharEvent::Initialize(TInkoryCommand, QChar AChar, void*)
{
    FKey = AChar;
}

void TInkoryCharEvent::LoadFromStream(QIODevice* AStream)
{
    const QChar key(ReadField<std::uint16_t>(AStream));
    // A noncharacter is never typed, so it was never recorded.
    if (key.isNonCharacter())
        throw EInkoryMacroRecorderException(QStringLiteral("The macro file is damaged: U+%1 is not a character.")
                                                .arg(key.unicode(), 4, 16, QLatin1Char('0'))
                                                .toUpper());
    FKey = key;
    ReadRepeatCount(AStream, *this);
}

void TInkoryCharEvent::Playback(TCustomInkory* AEditor)
{
    for (int i = 0; i < RepeatCount(); ++i)
        AEditor->CommandProcessor(TKeyCommands::Char, FKey, nullptr);
}

void TInkoryCharEvent::SaveToStream(QIODevice* AStream) const
{
    // The code is written as a constant because this class keeps no command of its own.
    WriteMacroValue<std::uint16_t>(AStream, TKeyCommands::Char);
    WriteMacroValue<std::uint16_t>(AStream, FKey.unicode());
    WriteMacroValue<std::uint8_t>(AStream, RepeatCount());
}

// Text event

void TInkoryTextEvent::InitializeFromText(const QString& AText)
{
    // The outermost quotes delimit the text and doubled quotes inside stand for one: 'it''s' 2
    // gives it's with a count of 2. Without a closing quote the text is empty.
    const qsizetype first = AText.indexOf(u'\'');
    const qsizetype last = AText.lastIndexOf(u'\'');
    if (first >= 0 && last > first)
        FValue = AText.mid(first + 1, last - first - 1).replace(QStringLiteral("''"), QStringLiteral("'"));
    else
        FValue.clear();
    SetRepeatCount(std::uint8_t(ToIntDefault(last >= 0 ? AText.mid(last + 1) : QString(), 1)));
}

void TInkoryTextEvent::Initialize(TInkoryCommand, QChar, void* AData)
{
    // The string is copied, so the event does not depend on the caller's data after this call.
    FValue = AData ? *static_cast<const QString*>(AData) : QString();
}

void TInkoryTextEvent::LoadFromStream(QIODevice* AStream)
{
    // The length counts UTF-16 units, including the terminating zero that SaveToStream adds.
    // Doubling it in 64 bits keeps a large length from overflowing and slipping past the check.
    const qint32 length = ReadField<qint32>(AStream);
    // The length comes from the file: it must be sane and fit in what is left of it
    // before anything is reserved for it.
    if (length < 0 || qint64(length) * 2 > AStream->bytesAvailable())
        throw EInkoryMacroRecorderException(
            QStringLiteral("The macro file is damaged: a text of %1 characters does not fit in it.").arg(length));
    QByteArray bytes = AStream->read(qint64(length) * 2);
    QString value(length, QChar());
    for (qint32 i = 0; i < length && 2 * i + 1 < bytes.size(); ++i)
        value[i] = QChar(qFromLittleEndian<std::uint16_t>(bytes.constData() + 2 * i));
    // Drops the terminating zero, and whatever follows the first zero.
    const qsizetype end = value.indexOf(QChar());
    FValue = end >= 0 ? value.left(end) : value;
    ReadRepeatCount(AStream, *this);
}

void TInkoryTextEvent::Playback(TCustomInkory* AEditor)
{
    // Each UTF-16 unit is sent as a separate Char command, so a character outside the basic plane
    // arrives as two calls.
    for (int i = 0; i < RepeatCount(); ++i)
        for (const QChar c : FValue)
            AEditor->CommandProcessor(TKeyCommands::Char, c, nullptr);
}

void TInkoryTextEvent::SaveToStream(QIODevice* AStream) const
{
    WriteMacroValue<std::uint16_t>(AStream, TKeyCommands::Text);
    // One more than the text, for the zero written after it: "ab" is stored with length 3,
    // followed by a, b and 0.
    WriteMacroValue<qint32>(AStream, qint32(FValue.size() + 1));
    for (const QChar c : FValue)
        WriteMacroValue<std::uint16_t>(AStream, c.unicode());
    WriteMacroValue<std::uint16_t>(AStream, 0);
    WriteMacroValue<std::uint8_t>(AStream, RepeatCount());
}

// Position event

void TInkoryPositionEvent::InitializeFromText(const QString& AText)
{
    TInkoryBasicEvent::InitializeFromText(AText);
    const QString text = TextTrim(AText);
    const qsizetype open = text.indexOf(u'(');
    const qsizetype comma = text.indexOf(u',');
    const qsizetype close = text.indexOf(u')');
    if (open >= 0 && open < comma && comma < close) {
        FPosition.Char = ToIntDefault(text.mid(open + 1, comma - open - 1), 1);
        FPosition.Line = ToIntDefault(text.mid(comma + 1, close - comma - 1), 1);
        SetRepeatCount(std::uint8_t(ToIntDefault(text.mid(close + 1), 1)));
    }
}

void TInkoryPositionEvent::Initialize(TInkoryCommand ACommand, QChar AChar, void* AData)
{
    TInkoryBasicEvent::Initialize(ACommand, AChar, AData);
    // Without data the command acted at the caret; (0, 0) keeps it that way on playback
    // (a made-up (1, 0) would put a replayed bookmark on the first line).
    FPosition = AData ? *static_cast<const TInkoryTextPosition*>(AData) : TInkoryTextPosition { 0, 0 };
}

void TInkoryPositionEvent::LoadFromStream(QIODevice* AStream)
{
    // The count comes before the coordinates in the record, as SaveToStream writes it through the
    // same base class; Char precedes Line.
    TInkoryBasicEvent::LoadFromStream(AStream);
    FPosition.Char = ClampedPositionField(ReadField<qint32>(AStream));
    FPosition.Line = ClampedPositionField(ReadField<qint32>(AStream));
}

void TInkoryPositionEvent::Playback(TCustomInkory* AEditor)
{
    // The command receives a pointer it could write through, so it gets a copy and the recorded
    // position stays as it was.
    TInkoryTextPosition position = FPosition;
    const bool none = position.Char == 0 && position.Line == 0;
    AEditor->CommandProcessor(Command(), QChar(), none ? nullptr : &position);
}

void TInkoryPositionEvent::SaveToStream(QIODevice* AStream) const
{
    TInkoryBasicEvent::SaveToStream(AStream);
    WriteMacroValue<qint32>(AStream, FPosition.Char);
    WriteMacroValue<qint32>(AStream, FPosition.Line);
}
