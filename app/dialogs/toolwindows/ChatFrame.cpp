/*
 * Runs one conversation: text from the message box goes into the history, into a queue for the
 * view and out to the chat service, and the reply comes back through NewMessage too. ShowMessages
 * empties the queue in slices shared with the other chat jobs, so a message is counted at once but
 * appears later. SetTyping brackets each request and blocks a second send until the reply's
 * messages are added. A message's position also names the anchor it is scrolled to by.
 */
#include "app/dialogs/toolwindows/ChatFrame.h"

#include "app/dialogs/toolwindows/ChatClient.h"
#include "app/dialogs/toolwindows/ChatSlices.h"
#include "app/foundation/LanguageText.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QColor PageBackground(52, 53, 65);
// Small enough that starting a batch's layouts on the workers fits in what is left of a
// turn's budget when its deadline passes.
constexpr size_t MessagesPerBatch = 25;

} // namespace

TAIChatChatFrame::TAIChatChatFrame(QWidget* AParent)
    : QWidget(AParent)
{
    setObjectName(QString());
    // Without this the widget would not paint the Window colour of the palette set below.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, PageBackground);
    setPalette(palette);

    FHTMLViewer = new TChatView(this);
    FHTMLViewer->setObjectName(QStringLiteral("HTMLViewer"));
    FHTMLViewer->setFrameShape(QFrame::NoFrame);

    PanelSend = new QWidget(this);
    PanelSend->setObjectName(QStringLiteral("PanelSend"));
    auto* sendLayout = new QHBoxLayout(PanelSend);
    sendLayout->setContentsMargins(8, 4, 8, 4);
    FMemoQuery = new QPlainTextEdit(PanelSend);
    FMemoQuery->setObjectName(QStringLiteral("MemoQuery"));
    FTextHint = LanguageText(QStringLiteral("AIChatMessage"));
    if (FTextHint.isEmpty())
        FTextHint = QStringLiteral("Send a message...");
    FMemoQuery->setPlaceholderText(FTextHint);
    // Enter has to be caught before the box turns it into a line break, see eventFilter.
    FMemoQuery->installEventFilter(this);
    FSendButton = new QToolButton(PanelSend);
    FSendButton->setObjectName(QStringLiteral("SVGIconImageSend"));
    ActionSend = new QAction(QStringLiteral("Send"), this);
    ActionSend->setObjectName(QStringLiteral("ActionSend"));
    connect(ActionSend, &QAction::triggered, this, &TAIChatChatFrame::Send);
    // The button follows the action's state, so disabling ActionSend in SetTyping disables the
    // button as well.
    FSendButton->setDefaultAction(ActionSend);
    sendLayout->addWidget(FMemoQuery, 1);
    sendLayout->addWidget(FSendButton, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FHTMLViewer, 1);
    layout->addWidget(PanelSend);
    AdjustSendPanelHeight();

    const TOptionsContainer* options = OptionsContainer();
    // Both limits are read only here; changing these options later does not affect a conversation
    // that already exists.
    FBuffer = std::make_unique<TChatHistory>(options->AIChatMaxTokensForQuery(), options->AIChatMaxTokensOfModel());
    SetTyping(false);
    ClearContent();
}

TAIChatChatFrame::~TAIChatChatFrame() = default;

// Empty text stays out of the history, yet it is still queued, reported and counted like any other
// message.
void TAIChatChatFrame::NewMessage(const QString& AText, TMessageKind AKind, bool AUpdateHtmlViewer)
{
    // Errors are shown but never sent back to the service as part of the conversation.
    if (!AText.isEmpty() && AKind != mkError)
        FBuffer->Add(AKind == mkUser ? QStringLiteral("user") : QStringLiteral("assistant"), AText);
    // The count is raised only at the end, so the view and the listener get the same position: 0
    // for the first message. During the callback MessageCount() does not include the new message
    // yet.
    QueueMessage(AText, AKind, FMessageCount);
    // The flag is only ever set here; passing false does not cancel a scroll that an earlier
    // message asked for.
    if (AUpdateHtmlViewer)
        FScrollToEnd = true;
    if (FAddMessage)
        FAddMessage(this, AText.trimmed(), AKind, FMessageCount);
    ++FMessageCount;
}

void TAIChatChatFrame::QueueMessage(const QString& AText, TMessageKind AKind, int APosition)
{
    TPendingMessage message { AKind, APosition, QString(), {} };
    // The worker gets its own copies and never touches the frame, so the frame may go away while
    // the cutting runs.
    if (AText.size() > ChatUnitCharacters) // cut into units on a worker thread
        message.Units = QtConcurrent::run(
            ChatWorkerPool(), [AText, AKind, APosition] { return ChatUnitSources(AKind, APosition, AText); });
    else
        message.Text = AText;
    FPending.push_back(std::move(message));
    // One job serves the whole queue: it stays alive until the queue is empty and picks up
    // messages added meanwhile, so only the first message into an empty queue starts one.
    if (FPending.size() == 1)
        QueueChatSlices(this, [this](const QDeadlineTimer& ADeadline) { return ShowMessages(ADeadline); });
}

// Moves messages from the front of the queue to the view until the deadline passes, the queue is
// empty or the front one is still being cut. With time enough, 60 short messages go over as 25, 25
// and 10.
TChatSliceResult TAIChatChatFrame::ShowMessages(const QDeadlineTimer& ADeadline)
{
    bool waiting = false;
    // The view takes the messages a batch at a time: one at a time its scroll bar would
    // hear of each, and all at once the slice would overrun its deadline.
    std::vector<TChatView::TMessageUnits> ready;
    while (!FPending.empty() && !ADeadline.hasExpired()) {
        TPendingMessage& message = FPending.front();
        const QString anchor = ChatPositionAnchor(message.Position);
        // A future that was never assigned marks a short message, which is passed on whole as a
        // single unit.
        if (!message.Units.isValid()) {
            ready.push_back({ { { message.Kind, message.Position, message.Text, {}, false, false } }, anchor, false });
        } else if (message.Units.isFinished()) {
            // Asking for the result of an unfinished future would block the window, so it is read
            // only once the worker is done.
            ready.push_back({ message.Units.result(), anchor, FScrollToEnd });
        } else {
            // Later messages may be ready already, but passing them on now would break the order
            // of the conversation.
            waiting = true;
            break;
        }
        FPending.pop_front();
        if (ready.size() == MessagesPerBatch) {
            FHTMLViewer->AddMessages(ready);
            ready.clear();
        }
    }
    FHTMLViewer->AddMessages(ready);
    if (FScrollToEnd)
        FHTMLViewer->ScrollToEnd();
    // Running out of time asks for another turn soon; waiting for a worker asks for a retry after
    // a short pause.
    if (!FPending.empty())
        return waiting ? srWaiting : srMore;
    // Cleared only once the queue is empty, so that each slice of a long run keeps the newest
    // message in sight.
    FScrollToEnd = false;
    return srDone;
}

void TAIChatChatFrame::UpdateHtmlViewer(bool AWelcome)
{
    if (AWelcome || FMessageCount == 0) {
        // Messages still queued would otherwise turn up after the welcome page has replaced the
        // conversation.
        FPending.clear();
        QString welcome = LanguageText(QStringLiteral("AIChatWelcome"));
        if (welcome.isEmpty())
            welcome = QStringLiteral("How can I help you today?");
        FHTMLViewer->SetWelcome(ChatWelcomeHtml(welcome));
        return;
    }
    FHTMLViewer->ScrollToEnd();
}

bool TAIChatChatFrame::Find(const QString& AText)
{
    return FHTMLViewer->Find(AText);
}

void TAIChatChatFrame::ScrollToMessage(int AMessagePos)
{
    FHTMLViewer->ScrollToAnchor(ChatPositionAnchor(AMessagePos));
}

void TAIChatChatFrame::SelectAll()
{
    if (FMemoQuery->hasFocus())
        FMemoQuery->selectAll();
}

void TAIChatChatFrame::CopyToClipboard(QObject* /*ASender*/)
{
    const QString selected = FHTMLViewer->SelectedText();
    // Without a selection the clipboard keeps what it holds.
    if (selected.isEmpty())
        return;
    QApplication::clipboard()->setText(ChatCopyText(selected, FMessageCount));
}

void TAIChatChatFrame::ClearContent()
{
    // Positions, and with them the anchors, start again at 0 with the next message.
    FMessageCount = 0;
    UpdateHtmlViewer(true);
}

void TAIChatChatFrame::SetTyping(bool AValue)
{
    FIsTyping = AValue;
    ActionSend->setEnabled(!AValue);
    FMemoQuery->setReadOnly(AValue);
    if (AValue)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void TAIChatChatFrame::Send()
{
    // The event filter calls Send directly, where a disabled action would not stop it.
    if (FIsTyping || !ActionSend->isEnabled())
        return;
    const QString text = FMemoQuery->toPlainText();
    // Text equal to the hint counts as no message, just like blanks alone.
    if (text.trimmed().isEmpty() || text.trimmed() == FTextHint.trimmed())
        return;
    FMemoQuery->clear();
    // The question must be in the history before the request copies Messages() below; adding it
    // may also trim older messages.
    NewMessage(text, mkUser, true);
    SetTyping(true);

    // Nothing is posted in this case, so OnReplyReceived does not run, but the request still ends
    // with OnRequestDone.
    if (FBuffer->QueryBudgetExhausted() || !FOpenAI) {
        NewMessage(FOpenAI ? QStringLiteral("Error: the room kept for the answer (AIChatMaxTokensForQuery) leaves "
                                            "the model (AIChatMaxTokensOfModel) none for the question.")
                           : QStringLiteral("Error: no chat service."),
            mkError, true);
        SetTyping(false);
        if (OnRequestDone)
            OnRequestDone();
        return;
    }

    const TOptionsContainer* options = OptionsContainer();
    TChatRequest request;
    request.Model = options->AIChatModel();
    // The options hold tenths: a stored 7 is sent as 0.7.
    request.PresencePenalty = options->AIChatPresencePenalty() / 10.0;
    request.FrequencyPenalty = options->AIChatFrequencyPenalty() / 10.0;
    request.Messages = FBuffer->Messages();
    request.MaxTokens = FBuffer->MaxTokensForQuery();
    // These models accept only the default temperature.
    request.Temperature = request.Model.startsWith(QLatin1Char('o')) || request.Model.startsWith(QLatin1String("gpt-5"))
        ? 1.0
        : options->AIChatTemperature() / 10.0;
    request.TopP = options->AIChatTopP() / 10.0;
    request.User = FChatGUID;

    // The reply may arrive after the frame was destroyed; the guarded pointer is then null and the
    // callbacks do nothing.
    QPointer<TAIChatChatFrame> self(this);
    auto done = [self] {
        if (!self)
            return;
        // Typing ends first, so that an OnRequestDone handler can already send the next message.
        self->SetTyping(false);
        if (self->OnRequestDone)
            self->OnRequestDone();
    };
    FOpenAI->ChatCreate(
        request,
        [self, done](const QStringList& AContents) {
            if (!self)
                return;
            if (self->OnReplyReceived)
                self->OnReplyReceived();
            // Each answer becomes a message with its own position; an empty list adds none and the
            // request still ends.
            for (const QString& content : AContents)
                self->NewMessage(content, mkAssistant, true);
            done();
        },
        [self, done](const QString& AError) {
            if (!self)
                return;
            if (self->OnReplyReceived)
                self->OnReplyReceived();
            self->NewMessage(AError, mkError, true);
            done();
        });
}

bool TAIChatChatFrame::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == FMemoQuery && AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter with any modifier but Ctrl sends; returning true keeps the key from the box.
        if (enter && !(key->modifiers() & Qt::ControlModifier)) {
            Send();
            return true;
        }
        if (enter) {
            FMemoQuery->insertPlainText(QStringLiteral("\n"));
            AdjustSendPanelHeight();
            return true;
        }
        // The filter sees the key before the box does, so the lines are counted on a later turn,
        // when the text has changed.
        QTimer::singleShot(0, this, &TAIChatChatFrame::AdjustSendPanelHeight);
    }
    return QWidget::eventFilter(AObject, AEvent);
}

// Grows the panel by 18 pixels a line, from 62 up to half the frame's height. In a frame 600 high,
// 5 lines give 134, while 20 lines would give 404 and are held at 300. Blocks are counted, so a
// wrapped line adds nothing.
void TAIChatChatFrame::AdjustSendPanelHeight()
{
    const int lines = std::max(1, int(FMemoQuery->document()->blockCount()));
    const int height = 44 + 18 * lines;
    PanelSend->setFixedHeight(std::max(44 + 18, std::min(height, std::max(62, this->height() / 2))));
}
