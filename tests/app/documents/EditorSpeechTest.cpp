/*
 * Checks that the editor's speaking and paused states follow the voice it drives, and when that
 * voice is created and released. The editor gets its voice from the CreateVoice factory, which the
 * fixture replaces with a fake that makes no sound and writes each request to a log. Tests call
 * the editor, then compare its state with the log, and play the voice's part by firing OnEndStream
 * themselves. The last test uses the system voice instead and needs a running event loop.
 */
#include "tests/app/documents/DocumentsFixture.h"

#include "app/documents/SpeechVoice.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Records what the manager asks of the voice.
struct TFakeVoiceLog {
    // Kept outside the voice so that the calls and the count can still be read after the editor
    // has destroyed it.
    QStringList Calls;
    int Alive = 0;
    QString Error;
    TSpeechVoice* Current = nullptr;
};

class TFakeVoice : public TSpeechVoice {
public:
    explicit TFakeVoice(TFakeVoiceLog& ALog)
        : FLog(ALog)
    {
        ++FLog.Alive;
        FLog.Current = this;
    }
    ~TFakeVoice() override
    {
        --FLog.Alive;
        FLog.Current = nullptr;
    }
    void Speak(const QString& AText) override { FLog.Calls.append(QStringLiteral("speak ") + AText); }
    void Pause() override { FLog.Calls.append(QStringLiteral("pause")); }
    void Resume() override { FLog.Calls.append(QStringLiteral("resume")); }
    void Stop() override { FLog.Calls.append(QStringLiteral("stop")); }
    QString ErrorText() const override { return FLog.Error; }

private:
    TFakeVoiceLog& FLog;
};

class TEditorSpeechTest : public TDocumentsTest {
protected:
    void SetUp() override
    {
        TDocumentsTest::SetUp();
        Editor->CreateVoice = [this] { return std::make_unique<TFakeVoice>(Log); };
    }
    // Numbers the files s1.txt, s2.txt and so on, so each call opens a separate document.
    void OpenText(const QString& AText) { Editor->Open(File(QStringLiteral("s%1.txt").arg(++Files), AText.toUtf8())); }
    void Expect(bool ASpeaking, bool APaused)
    {
        EXPECT_EQ(Editor->Speaking(), ASpeaking);
        EXPECT_EQ(Editor->SpeakingPaused(), APaused);
    }
    TFakeVoiceLog Log;
    int Files = 0;
};

TEST_F(TEditorSpeechTest, StartPauseResumeEndAndStop)
{
    OpenText(QStringLiteral("hello"));
    Editor->PauseSpeaking();
    Expect(false, false);
    EXPECT_TRUE(Log.Calls.isEmpty()) << "pause on an idle voice does nothing";

    Editor->StartSpeaking();
    Expect(true, false);
    Editor->PauseSpeaking();
    Expect(true, true);
    // Starting while paused continues the current text: the log gains "resume" and no second
    // "speak".
    Editor->StartSpeaking();
    Expect(true, false);
    EXPECT_EQ(Log.Calls, QStringList({ "speak hello", "pause", "resume" }));

    // Stands in for the voice reaching the end of its text. Current is valid here because the
    // editor still holds the voice.
    Log.Current->OnEndStream();
    Expect(false, false);
    EXPECT_EQ(Log.Alive, 1) << "the voice stays for the next start";
    Editor->PauseSpeaking();
    Expect(false, false);

    Editor->StartSpeaking();
    Editor->StopSpeaking();
    Expect(false, false);
    EXPECT_EQ(Log.Alive, 0);
    EXPECT_EQ(Log.Calls.last(), QStringLiteral("stop"));
}

TEST_F(TEditorSpeechTest, EmptyDocumentNoDocumentAndClosedTabs)
{
    Editor->StartSpeaking();
    EXPECT_EQ(Log.Alive, 0) << "no document";
    OpenText(QString());
    Editor->StartSpeaking();
    EXPECT_EQ(Log.Alive, 0) << "empty document";

    OpenText(QStringLiteral("read me"));
    Editor->StartSpeaking();
    // Stopping has to work with no active document left.
    Editor->CloseAll();
    Editor->StopSpeaking();
    Expect(false, false);
    EXPECT_EQ(Log.Alive, 0) << "stop after the last tab closed releases the voice";
}

TEST_F(TEditorSpeechTest, AVoiceThatCannotSpeakIsReportedPlainly)
{
    // Set before the start, so the new voice already reports an error when the editor asks. The
    // text must reach Errors and the voice must be released.
    Log.Error = QStringLiteral("no audio device");
    OpenText(QStringLiteral("x"));
    Editor->StartSpeaking();
    Expect(false, false);
    EXPECT_EQ(Errors, QStringList({ "no audio device" }));
    EXPECT_EQ(Log.Alive, 0);
}

TEST(TSystemVoiceTest, FliteSpeaksOrReportsItsErrorState)
{
    std::unique_ptr<TSpeechVoice> voice = CreateSystemVoice();
    if (!voice->ErrorText().isEmpty())
        GTEST_SKIP() << voice->ErrorText().toStdString();
    bool ended = false;
    voice->OnEndStream = [&] { ended = true; };
    voice->Speak(QStringLiteral("a"));
    QElapsedTimer timer;
    timer.start();
    // Events are processed while waiting so that the end can be delivered. After five seconds with
    // neither an end nor an error the loop gives up and the check below fails.
    while (!ended && voice->ErrorText().isEmpty() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(ended || !voice->ErrorText().isEmpty());
}

} // namespace
