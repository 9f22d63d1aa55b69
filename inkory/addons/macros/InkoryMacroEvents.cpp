#include "inkory/addons/macros/InkoryMacroEvents.h"

#include "inkory/addons/macros/InkoryMacroStream.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/util/InkoryUtils.h"

namespace {

int ToIntDefault(const QString& AText, int ADefault)
{
    bool ok = false;
    const int value = TextTrim(AText).toInt(&ok);
    return ok ? value : ADefault;
}

void ReadRepeatCount(QIODevice* AStream, TInkoryMacroEvent& AEvent)
{
    std::uint8_t count = AEvent.RepeatCount();
    if (ReadMacroValue(AStream, count))
        AEvent.SetRepeatCount(count);
}

} // namespace

bool IsPositionCommand(TInkoryCommand ACommand)
{
    return ACommand == TKeyCommands::GoToXY || ACommand == TKeyCommands::SelectionGoToXY
        || (ACommand >= TKeyCommands::SetBookmark1 && ACommand <= TKeyCommands::SetBookmark9);
}

bool IsMacroCommand(TInkoryCommand ACommand)
{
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
    for (int i = 0; i < RepeatCount(); ++i)
        AEditor->CommandProcessor(FCommand, QChar(), nullptr);
}

void TInkoryBasicEvent::SaveToStream(QIODevice* AStream) const
{
    WriteMacroValue<std::uint16_t>(AStream, FCommand);
    WriteMacroValue<std::uint8_t>(AStream, RepeatCount());
}

// Char event

void TInkoryCharEvent::InitializeFromText(const QString& AText)
{
    FKey = AText.isEmpty() ? QChar(u' ') : AText.at(0);
    SetRepeatCount(std::uint8_t(ToIntDefault(AText.mid(1), 1)));
}

void TInkoryCharEvent::Initialize(TInkoryCommand, QChar AChar, void*)
{
    FKey = AChar;
}

void TInkoryCharEvent::LoadFromStream(QIODevice* AStream)
{
    std::uint16_t key = FKey.unicode();
    if (ReadMacroValue(AStream, key))
        FKey = QChar(key);
    ReadRepeatCount(AStream, *this);
}

void TInkoryCharEvent::Playback(TCustomInkory* AEditor)
{
    for (int i = 0; i < RepeatCount(); ++i)
        AEditor->CommandProcessor(TKeyCommands::Char, FKey, nullptr);
}

void TInkoryCharEvent::SaveToStream(QIODevice* AStream) const
{
    WriteMacroValue<std::uint16_t>(AStream, TKeyCommands::Char);
    WriteMacroValue<std::uint16_t>(AStream, FKey.unicode());
    WriteMacroValue<std::uint8_t>(AStream, RepeatCount());
}

// Text event

void TInkoryTextEvent::InitializeFromText(const QString& AText)
{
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
    FValue = AData ? *static_cast<const QString*>(AData) : QString();
}

void TInkoryTextEvent::LoadFromStream(QIODevice* AStream)
{
    qint32 length = 0;
    if (!ReadMacroValue(AStream, length))
        return;
    // The length comes from the file: it must be sane and fit in what is left of it
    // before anything is reserved for it.
    if (length < 0 || qint64(length) * 2 > AStream->bytesAvailable())
        throw EInkoryMacroRecorderException(
            QStringLiteral("The macro file is damaged: a text of %1 characters does not fit in it.").arg(length));
    QByteArray bytes = AStream->read(qint64(length) * 2);
    QString value(length, QChar());
    for (qint32 i = 0; i < length && 2 * i + 1 < bytes.size(); ++i)
        value[i] = QChar(qFromLittleEndian<std::uint16_t>(bytes.constData() + 2 * i));
    const qsizetype end = value.indexOf(QChar());
    FValue = end >= 0 ? value.left(end) : value;
    ReadRepeatCount(AStream, *this);
}

void TInkoryTextEvent::Playback(TCustomInkory* AEditor)
{
    for (int i = 0; i < RepeatCount(); ++i)
        for (const QChar c : FValue)
            AEditor->CommandProcessor(TKeyCommands::Char, c, nullptr);
}

void TInkoryTextEvent::SaveToStream(QIODevice* AStream) const
{
    WriteMacroValue<std::uint16_t>(AStream, TKeyCommands::Text);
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
    TInkoryBasicEvent::LoadFromStream(AStream);
    qint32 value = 0;
    if (ReadMacroValue(AStream, value))
        FPosition.Char = value;
    if (ReadMacroValue(AStream, value))
        FPosition.Line = value;
}

void TInkoryPositionEvent::Playback(TCustomInkory* AEditor)
{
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
