#pragma once

#include "inkory/core/input/InkoryKeyCommands.h"
#include "inkory/core/util/InkoryTypes.h"
#include "platform/runtime/Exception.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <memory>

class QIODevice;
class TCustomInkory;

class EInkoryMacroRecorderException : public Exception {
public:
    using Exception::Exception;
};

// One recorded command. Macro files store each event as its command code (2 bytes)
// followed by what the event class writes; all integers little-endian.
class TInkoryMacroEvent {
public:
    TInkoryMacroEvent() = default;
    virtual ~TInkoryMacroEvent() = default;
    Q_DISABLE_COPY(TInkoryMacroEvent)

    // The event from its text form (for example "(5, 10) 2" for a position event).
    virtual void InitializeFromText(const QString& AText) = 0;
    virtual void Initialize(TInkoryCommand ACommand, QChar AChar, void* AData) = 0;
    // Reads the record after its command code. A record that the stream cuts short, or
    // that cannot be right, raises EInkoryMacroRecorderException before anything is
    // allocated from it.
    virtual void LoadFromStream(QIODevice* AStream) = 0;
    virtual void Playback(TCustomInkory* AEditor) = 0;
    // Writes the whole record, the command code included.
    virtual void SaveToStream(QIODevice* AStream) const = 0;

    std::uint8_t RepeatCount() const { return FRepeatCount; }
    void SetRepeatCount(std::uint8_t AValue) { FRepeatCount = AValue; }

private:
    std::uint8_t FRepeatCount = 1;
};

// Any command without data: played back RepeatCount times.
class TInkoryBasicEvent : public TInkoryMacroEvent {
public:
    void InitializeFromText(const QString& AText) override;
    void Initialize(TInkoryCommand ACommand, QChar AChar, void* AData) override;
    void LoadFromStream(QIODevice* AStream) override;
    void Playback(TCustomInkory* AEditor) override;
    void SaveToStream(QIODevice* AStream) const override;

    TInkoryCommand Command() const { return FCommand; }
    void SetCommand(TInkoryCommand AValue) { FCommand = AValue; }

private:
    TInkoryCommand FCommand = 0;
};

// One typed character (command 514).
class TInkoryCharEvent : public TInkoryMacroEvent {
public:
    void InitializeFromText(const QString& AText) override;
    void Initialize(TInkoryCommand ACommand, QChar AChar, void* AData) override;
    void LoadFromStream(QIODevice* AStream) override;
    void Playback(TCustomInkory* AEditor) override;
    void SaveToStream(QIODevice* AStream) const override;

    QChar Key() const { return FKey; }
    void SetKey(QChar AValue) { FKey = AValue; }

private:
    QChar FKey;
};

// A text (command 515, AData a QString*); played back typed character by character.
class TInkoryTextEvent : public TInkoryMacroEvent {
public:
    void InitializeFromText(const QString& AText) override;
    void Initialize(TInkoryCommand ACommand, QChar AChar, void* AData) override;
    void LoadFromStream(QIODevice* AStream) override;
    void Playback(TCustomInkory* AEditor) override;
    void SaveToStream(QIODevice* AStream) const override;

    const QString& Value() const { return FValue; }
    void SetValue(const QString& AValue) { FValue = AValue; }

private:
    QString FValue;
};

// A command with a text position (17, 117, 320..328; AData a TInkoryTextPosition*).
// Played back once whatever the repeat count; a position of (0, 0) plays back
// without data, so the command acts at the caret.
class TInkoryPositionEvent : public TInkoryBasicEvent {
public:
    void InitializeFromText(const QString& AText) override;
    void Initialize(TInkoryCommand ACommand, QChar AChar, void* AData) override;
    void LoadFromStream(QIODevice* AStream) override;
    void Playback(TCustomInkory* AEditor) override;
    void SaveToStream(QIODevice* AStream) const override;

    const TInkoryTextPosition& Position() const { return FPosition; }
    void SetPosition(const TInkoryTextPosition& AValue) { FPosition = AValue; }

private:
    TInkoryTextPosition FPosition { 0, 0 };
};

// Whether a command code may stand in a macro: 0 (plays as nothing), a named command
// of the control, 628..630, or a host command from 1001 on.
bool IsMacroCommand(TInkoryCommand ACommand);
bool IsPositionCommand(TInkoryCommand ACommand);
