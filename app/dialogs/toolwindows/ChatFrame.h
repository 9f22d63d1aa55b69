#pragma once

#include "app/dialogs/toolwindows/ChatFormat.h"
#include "app/dialogs/toolwindows/ChatHistory.h"
#include "app/dialogs/toolwindows/ChatSlices.h"
#include "app/dialogs/toolwindows/ChatView.h"

#include <QFuture>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

class QAction;
class QPlainTextEdit;
class QToolButton;
class TChatClient;

// A message was added: its sender frame, trimmed text, kind and position.
using TAIChatAddMessage
    = std::function<void(QObject* ASender, const QString& AMessage, TMessageKind AKind, int AMessagePos)>;

// One conversation of the chat window: the messages above a message box with a send
// button. Sending posts the whole history to the chat service; the answer, or an error,
// becomes the next message. Each message becomes units of the view that worker threads
// build, so that long answers and restored conversations never freeze the window.
class TAIChatChatFrame : public QWidget {
public:
    explicit TAIChatChatFrame(QWidget* AParent);
    ~TAIChatChatFrame() override;

    void NewMessage(const QString& AText, TMessageKind AKind, bool AUpdateHtmlViewer);
    // Shows the welcome page (AWelcome or no messages) or scrolls to the newest message.
    void UpdateHtmlViewer(bool AWelcome);
    bool Find(const QString& AText);
    void ScrollToMessage(int AMessagePos);
    void SelectAll();
    void CopyToClipboard(QObject* ASender = nullptr);
    void ClearContent();
    void Send(); // the send action
    // True while messages wait to be shown or laid out.
    bool Rendering() const { return !FPending.empty() || FHTMLViewer->Building(); }
    // True once every message is in the view, so that it scrolls over all of them, and
    // what is in sight is drawn; units out of sight may still be laid out.
    bool Shown() const { return FPending.empty() && FHTMLViewer->SightBuilt(); }

    TChatClient* OpenAI() const { return FOpenAI; }
    void SetOpenAI(TChatClient* AValue) { FOpenAI = AValue; }
    QString ChatGUID() const { return FChatGUID; }
    void SetChatGUID(const QString& AValue) { FChatGUID = AValue; }
    void SetAddMessage(TAIChatAddMessage AValue) { FAddMessage = std::move(AValue); }
    bool IsTyping() const { return FIsTyping; }
    int MessageCount() const { return FMessageCount; }
    TChatView* HtmlViewer() const { return FHTMLViewer; }
    QPlainTextEdit* MemoQuery() const { return FMemoQuery; }
    const TChatHistory& History() const { return *FBuffer; }
    // Run when a request's reply (answer or error) arrived, and after its messages were
    // added (they may still be on their way into the view).
    std::function<void()> OnReplyReceived;
    std::function<void()> OnRequestDone;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    // A message on its way into the view: a long one waits for a worker thread to cut it
    // into units; messages join the view in order.
    struct TPendingMessage {
        TMessageKind Kind;
        int Position;
        QString Text; // a short message's, one unit
        QFuture<QList<TChatUnitSource>> Units;
    };

    void SetTyping(bool AValue);
    void QueueMessage(const QString& AText, TMessageKind AKind, int APosition);
    TChatSliceResult ShowMessages(const QDeadlineTimer& ADeadline);
    void AdjustSendPanelHeight();

    TAIChatAddMessage FAddMessage;
    std::unique_ptr<TChatHistory> FBuffer;
    QString FChatGUID;
    TChatView* FHTMLViewer;
    bool FIsTyping = false;
    int FMessageCount = 0;
    TChatClient* FOpenAI = nullptr;
    QString FTextHint;
    QWidget* PanelSend;
    QPlainTextEdit* FMemoQuery;
    QToolButton* FSendButton;
    QAction* ActionSend;
    std::deque<TPendingMessage> FPending;
    bool FScrollToEnd = false;
};
