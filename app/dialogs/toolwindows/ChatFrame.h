#pragma once

#include "app/dialogs/toolwindows/ChatBlocks.h"
#include "app/dialogs/toolwindows/ChatFormat.h"
#include "app/dialogs/toolwindows/ChatHistory.h"
#include "app/dialogs/toolwindows/ChatSlices.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

class QAction;
class QPlainTextEdit;
class QTextBrowser;
class QTextCursor;
class QToolButton;
class TChatClient;

// A message was added: its sender frame, trimmed text, kind and position.
using TAIChatAddMessage
    = std::function<void(QObject* ASender, const QString& AMessage, TMessageKind AKind, int AMessagePos)>;

// One conversation of the chat window: the messages above a message box with a send
// button. Sending posts the whole history to the chat service; the answer, or an error,
// becomes the next message. Messages are added to the view piece by piece across turns
// of the event loop, so that long answers and restored conversations never freeze the
// window.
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
    // True while messages wait to be shown.
    bool Rendering() const { return !FPending.empty(); }

    TChatClient* OpenAI() const { return FOpenAI; }
    void SetOpenAI(TChatClient* AValue) { FOpenAI = AValue; }
    QString ChatGUID() const { return FChatGUID; }
    void SetChatGUID(const QString& AValue) { FChatGUID = AValue; }
    void SetAddMessage(TAIChatAddMessage AValue) { FAddMessage = std::move(AValue); }
    bool IsTyping() const { return FIsTyping; }
    int MessageCount() const { return FMessageCount; }
    QTextBrowser* HtmlViewer() const { return FHTMLViewer; }
    QPlainTextEdit* MemoQuery() const { return FMemoQuery; }
    const TChatHistory& History() const { return *FBuffer; }
    // Run when a request's reply (answer or error) arrived, and after its messages were
    // added (they may still be on their way into the view).
    std::function<void()> OnReplyReceived;
    std::function<void()> OnRequestDone;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    // A message on its way into the view: its pieces are read on worker threads, in
    // parallel, and inserted in order as each becomes ready, so that a long answer starts
    // to show while its end is still being read.
    struct TPendingMessage {
        TMessageKind Kind;
        int Position;
        QFuture<QList<TChatHtmlPiece>> Html; // a long text's HTML pieces, made on a worker thread
        QFuture<TChatPiece> Pieces;
        int PieceCount = 0;
        int Shown = 0; // pieces inserted
        bool HeadShown = false;
    };

    void SetTyping(bool AValue);
    void QueueMessage(const QString& AText, TMessageKind AKind, int APosition);
    void ReadPieces(TPendingMessage& AMessage, QList<TChatHtmlPiece> AHtmlPieces) const;
    TChatSliceResult ShowPieces(const QDeadlineTimer& ADeadline);
    void AdjustSendPanelHeight();
    static QTextBlockFormat MessageBlockFormat(TMessageKind AKind);
    static void InsertHead(QTextCursor& ACursor, TMessageKind AKind, int APosition);

    TAIChatAddMessage FAddMessage;
    std::unique_ptr<TChatHistory> FBuffer;
    QString FChatGUID;
    QTextBrowser* FHTMLViewer;
    bool FIsTyping = false;
    int FMessageCount = 0;
    TChatClient* FOpenAI = nullptr;
    QString FTextHint;
    QWidget* PanelSend;
    QPlainTextEdit* FMemoQuery;
    QToolButton* FSendButton;
    QAction* ActionSend;
    std::deque<TPendingMessage> FPending;
    bool FShowingWelcome = false;
    bool FScrollToEnd = false;
    QElapsedTimer FLastScroll;
};
