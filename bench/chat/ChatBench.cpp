// The chat window offscreen: restoring a generated 5,000-message conversation from the
// conversations file until its last message is laid out, and receiving a 1 MB answer
// from a local HTTPS service that runs on a thread of its own. A 1 ms timer on the
// user-interface thread records the longest time the window could not react.
#include "app/dialogs/toolwindows/ChatClient.h"
#include "app/dialogs/toolwindows/ChatForm.h"
#include "app/dialogs/toolwindows/ChatFrame.h"
#include "app/dialogs/toolwindows/ConversationsFile.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/credentials/Crypt.h"
#include "app/foundation/options/OptionsContainer.h"
#include "bench/support/BenchReport.h"
#include "platform/runtime/HeapTuning.h"
#include "platform/secrets/SecretStore.h"
#include "tests/support/TestHttpsServer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

// The longest gap between ticks of a 1 ms timer while it runs.
class TStallMeter {
public:
    // Each tick measures the time since the tick before it, so work that blocks the thread for 40
    // ms shows up as one gap of about 40. An idle window still reads about 1, the timer's own
    // interval. The lambda holds this, so the meter has to stay where it was built.
    TStallMeter()
    {
        FTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            FWorst = std::max(FWorst, FClock.nsecsElapsed() / 1e6);
            FClock.restart();
        });
    }
    // Clears the previous maximum, which lets main use one meter for both the restore and the
    // answer.
    void Start()
    {
        FWorst = 0;
        FClock.start();
        FTimer.start(1);
    }
    double Stop()
    {
        FTimer.stop();
        return FWorst;
    }

private:
    QTimer FTimer;
    QElapsedTimer FClock;
    double FWorst = 0;
};

// The index alone decides the text, so each run lays out the same conversation. Index 4998 leaves
// 2 when divided by 4 and gives the list that begins "first step 4998".
QString GeneratedMessage(int AIndex)
{
    switch (AIndex % 4) {
    case 0:
        return QStringLiteral("How do I write loop number %1 in C++?").arg(AIndex);
    case 1:
        return QStringLiteral(
            "Like this:\n```cpp\nfor (int i = 0; i < %1; ++i)\n    total += i;\n```\nThe **sum** is in "
            "`total`.")
            .arg(AIndex);
    case 2:
        return QStringLiteral("### Steps\n- first step %1\n- second step\n- third step\n---\nDone.").arg(AIndex);
    default:
        return QStringLiteral("Thanks, and what about **%1** items?").arg(AIndex);
    }
}

// Polls on the calling thread and keeps its events running, since the window's work and the
// meter's ticks both happen there. The condition is asked once more after the deadline, so work
// finished in the last round still counts as done.
bool WaitFor(const std::function<bool()>& ADone, int AMilliseconds = 120000)
{
    QDeadlineTimer deadline(AMilliseconds);
    while (!ADone() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return ADone();
}

// The size is counted in UTF-16 units, which equal bytes here because the messages are plain
// ASCII. The last message may run past 1,048,576, and JSON escaping of the line breaks makes the
// body longer still.
QByteArray MegabyteAnswer()
{
    QString text;
    int i = 0;
    while (text.size() < 1024 * 1024)
        text += GeneratedMessage(i++) + QLatin1Char('\n');
    const QJsonObject reply { { "choices",
        QJsonArray { QJsonObject { { "message", QJsonObject { { "content", text } } } } } } };
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char** argv)
{
    KeepLargeBlocksInHeap(); // as the program does before anything else
    QApplication app(argc, argv);
    QTemporaryDir folder;
    AppParams.UseIni = true;
    AppParams.IniPath = folder.path();
    AppParams.ApplicationIniFilename = QStringLiteral("Scrivelle");
    // In place before the API key is set below, and taken away only after the form is gone.
    SetCredentialSecretStore(std::make_unique<TMemorySecretStore>());
    TOptionsContainer* options = OptionsContainer();
    options->NoIni();
    options->SetAIChatSaveConversations(true);
    options->SetAIChatAPI(QStringLiteral("OpenAI"));
    options->SetAIChatAPIKey(QStringLiteral("sk-bench"));

    TStoredConversations conversations(1);
    for (int i = 0; i < 5000; ++i)
        conversations[0].Messages.push_back({ GeneratedMessage(i), i % 2 == 0 ? mkUser : mkAssistant });
    QString filename, error;
    GetDataFilename(dfAIChat, QString(), filename);
    // The file has to exist before the form is shown, because the restore reads it.
    if (!WriteConversationsFile(filename, conversations, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    TStallMeter meter;
    auto form = std::make_unique<TAIChatForm>();
    form->resize(1000, 700);
    // Started before show(), so that building the first view counts towards the stall.
    meter.Start();
    form->show();
    WaitFor([&] { return !form->Restoring(); });
    TAIChatChatFrame* frame = form->GetSelectedChatFrame();
    // The order matters: the null test guards the calls after it, and the count is read only once
    // rendering has ended.
    if (!frame || !WaitFor([&] { return !frame->Rendering(); }) || frame->MessageCount() != 5000) {
        std::fprintf(stderr, "the conversation did not come back whole\n");
        return 1;
    }
    BenchReport("chat_render_5000_worst_stall", meter.Stop(), "ms");

    // The service answers from its own thread, so that serving costs the window nothing.
    const QByteArray answer = TestHttpResponse(200, "OK", MegabyteAnswer(), "Content-Type: application/json\r\n");
    // Also the signal between the threads: 0 means not ready, 1 that the server did not start,
    // anything else is the listening port. The service fills in trusting before it stores the
    // port, so main may read it once the value is no longer 0.
    std::atomic<quint16> port = 0;
    QSslConfiguration trusting;
    QThread* service = QThread::create([&] {
        TTestHttpsServer server;
        if (server.Start()) {
            server.Respond = [&](const TTestHttpRequest&) { return TTestHttpAnswer { answer }; };
            trusting = server.Trusting();
            port = server.Port();
        } else {
            port = 1;
        }
        QEventLoop loop;
        QObject::connect(QThread::currentThread(), &QThread::finished, &loop, &QEventLoop::quit);
        loop.exec();
    });
    service->start();
    while (port == 0)
        QThread::msleep(5);
    options->SetAIChatBaseUrlOverride(QStringLiteral("https://127.0.0.1:%1/v1").arg(port));
    form->UpdateOpenAI();
    form->OpenAI()->SslConfiguration = trusting;

    form->ActionNewChat->trigger();
    // The new chat has a frame of its own, so the pointer is fetched again; the count of 2
    // expected below is the question and its answer.
    frame = form->GetSelectedChatFrame();
    QElapsedTimer shown;
    // Both answer times start when the reply has arrived and leave out the request and transfer.
    // The stall meter starts before sending and covers those too.
    frame->OnReplyReceived = [&] { shown.start(); };
    meter.Start();
    frame->MemoQuery()->setPlainText(QStringLiteral("Tell me everything"));
    frame->Send();
    // Shown: the whole answer is in the view, which scrolls over all of it, and what is in
    // sight is drawn; laid out: every part of it has its final height.
    if (!WaitFor([&] { return !frame->IsTyping() && frame->MessageCount() == 2 && frame->Shown(); })) {
        std::fprintf(stderr, "no answer (%d messages, typing %d)\n", frame->MessageCount(), int(frame->IsTyping()));
        return 1;
    }
    // Stays at -1 if the reply callback never started the clock.
    const double shownMs = shown.isValid() ? shown.nsecsElapsed() / 1e6 : -1;
    if (!WaitFor([&] { return !frame->Rendering(); })
        || !frame->HtmlViewer()->toPlainText().contains(QStringLiteral("Tell me everything"))) {
        std::fprintf(stderr, "the answer was not laid out\n");
        return 1;
    }
    const double laidOutMs = shown.isValid() ? shown.nsecsElapsed() / 1e6 : -1;
    BenchReport("chat_answer_1mb_worst_stall", meter.Stop(), "ms");
    BenchReport("chat_answer_1mb_shown", shownMs, "ms");
    BenchReport("chat_answer_1mb_laid_out", laidOutMs, "ms");

    // Ends the event loop inside the service's lambda, which then destroys the server on its own
    // thread. The wait must come before the delete, as a QThread may not be destroyed while
    // running.
    service->quit();
    service->wait();
    delete service;
    form.reset();
    SetCredentialSecretStore(nullptr);
    return 0;
}
