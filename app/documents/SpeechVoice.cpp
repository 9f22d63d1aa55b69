/*
 * Reads text aloud through QTextToSpeech behind the TSpeechVoice interface. State changes of the
 * engine are turned into OnEndStream, with FWasSpeaking and FStopping telling a text read to its
 * end from one cut short by Stop.
 */
#include "app/documents/SpeechVoice.h"

#include <QTextToSpeech>

namespace {

class TSystemVoice : public TSpeechVoice {
public:
    // Prefers flite where it is available; an empty engine name lets Qt choose its default.
    TSystemVoice()
        : FSpeech(
            QTextToSpeech::availableEngines().contains(QStringLiteral("flite")) ? QStringLiteral("flite") : QString())
    {
        QObject::connect(&FSpeech, &QTextToSpeech::stateChanged, [this](QTextToSpeech::State AState) {
            // Ready after Speaking is the end of the text; a Stop from us sets FStopping
            // so that a cancelled text is not reported as read to its end.
            if (AState == QTextToSpeech::Ready && FWasSpeaking && !FStopping && OnEndStream)
                OnEndStream();
            // Updated after the test above, which needs the state before this change.
            FWasSpeaking = AState == QTextToSpeech::Speaking || AState == QTextToSpeech::Paused;
        });
    }
    void Speak(const QString& AText) override
    {
        FStopping = false;
        FSpeech.say(AText);
    }
    void Pause() override { FSpeech.pause(); }
    void Resume() override { FSpeech.resume(); }
    void Stop() override
    {
        // Set before stop(), since the state change may be signalled during that call; Speak
        // clears it again.
        FStopping = true;
        FSpeech.stop();
    }
    QString ErrorText() const override
    {
        if (FSpeech.engine().isEmpty())
            return QStringLiteral("No speech engine is installed.");
        if (FSpeech.state() == QTextToSpeech::Error)
            return QStringLiteral("The speech engine cannot speak: %1")
                .arg(FSpeech.errorString().isEmpty() ? QStringLiteral("no audio device?") : FSpeech.errorString());
        return QString();
    }

private:
    QTextToSpeech FSpeech;
    bool FWasSpeaking = false;
    bool FStopping = false;
};

} // namespace

std::unique_ptr<TSpeechVoice> CreateSystemVoice()
{
    return std::make_unique<TSystemVoice>();
}
