// Reading the active document aloud. The voice belongs to the manager, not to the tab
// it reads, so closing that tab (or every tab) leaves stop and pause working.

#include "app/documents/Editor.h"
#include "app/documents/SpeechVoice.h"
#include "inkory/core/control/CustomInkory.h"

void TEditor::StartSpeaking()
{
    if (FSpeakingPaused) {
        if (FVoice)
            FVoice->Resume();
        FSpeakingPaused = false;
        return;
    }
    TInkory* editor = GetActiveEditor();
    if (!editor)
        return;
    const QString text = editor->Text();
    if (text.isEmpty())
        return;
    if (!FVoice) {
        FVoice = CreateVoice ? CreateVoice() : CreateSystemVoice();
        if (!FVoice)
            return;
        FVoice->OnEndStream = [this] {
            FSpeakingPaused = false;
            FSpeaking = false;
            PostUpdateActions();
        };
    }
    if (const QString error = FVoice->ErrorText(); !error.isEmpty()) {
        ShowError(error);
        FVoice.reset();
        return;
    }
    FSpeaking = true;
    FVoice->Speak(text);
}

void TEditor::PauseSpeaking()
{
    // A voice that is not reading has nothing to pause; marking it paused would make the
    // next start resume nothing instead of reading.
    if (!FVoice || !FSpeaking || FSpeakingPaused)
        return;
    FVoice->Pause();
    FSpeakingPaused = true;
}

void TEditor::StopSpeaking()
{
    FSpeaking = false;
    FSpeakingPaused = false;
    if (!FVoice)
        return;
    FVoice->Stop();
    FVoice.reset();
}
