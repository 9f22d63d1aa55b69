#pragma once

#include <QString>

#include <functional>
#include <memory>

// A voice that reads text aloud without blocking. The document manager talks to this
// interface only, so that its speech commands can be tested against a fake voice.
class TSpeechVoice {
public:
    virtual ~TSpeechVoice() = default;
    virtual void Speak(const QString& AText) = 0; // returns at once
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0; // drops what is queued
    // Why the voice cannot speak (no engine, no audio device); empty while it can.
    virtual QString ErrorText() const = 0;

    std::function<void()> OnEndStream; // the text was read to its end
};

// The system's speech engine (flite through QTextToSpeech).
std::unique_ptr<TSpeechVoice> CreateSystemVoice();
