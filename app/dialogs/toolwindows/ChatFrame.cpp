#include "app/dialogs/toolwindows/ChatFrame.h"

#include "app/dialogs/toolwindows/ChatClient.h"
#include "app/dialogs/toolwindows/ChatIcons.h"
#include "app/dialogs/toolwindows/ChatSlices.h"
#include "app/foundation/LanguageText.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QColor PageBackground(52, 53, 65);
constexpr int ScrollIntervalMs = 250;
constexpr int LongMessage = 16 * 1024; // characters turned into HTML on a worker thread

// The view answers the page's picture names from our own icons.
class TChatHtmlViewer : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int AType, const QUrl& AName) override
    {
        if (AType == QTextDocument::ImageResource) {
            const QImage image = ChatIconImage(AName.toString(), PageBackground, 1.0);
            if (!image.isNull())
                return image;
        }
        return QTextBrowser::loadResource(AType, AName);
    }
};

// The anchor's one name as a plain string (anchorNames() reads it back as a list). The
// format table hashes a list of names by its type alone, so with setAnchorNames every
// message's anchor would be compared with all earlier ones: quadratic in the messages.
void SetAnchorName(QTextCharFormat& AFormat, const QString& AName)
{
    AFormat.setProperty(QTextFormat::AnchorName, AName);
}

// Messages are read beside the window by a few threads only: all of them reading a long
// answer at once would leave the user-interface thread waiting for a processor.
QThreadPool* ReadingPool()
{
    static QThreadPool* pool = [] {
        auto* result = new QThreadPool(QCoreApplication::instance());
        result->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 2));
        return result;
    }();
    return pool;
}

} // namespace

TAIChatChatFrame::TAIChatChatFrame(QWidget* AParent)
    : QWidget(AParent)
{
    setObjectName(QString());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, PageBackground);
    setPalette(palette);

    FHTMLViewer = new TChatHtmlViewer(this);
    FHTMLViewer->setObjectName(QStringLiteral("HTMLViewer"));
    FHTMLViewer->setFrameShape(QFrame::NoFrame);
    FHTMLViewer->setOpenLinks(false);
    FHTMLViewer->setStyleSheet(QStringLiteral("QTextBrowser { background-color: #343541; color: #ffffff; }"));
    FHTMLViewer->document()->setDefaultStyleSheet(ChatStyleSheet());
    FHTMLViewer->document()->setUndoRedoEnabled(false);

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
    FMemoQuery->installEventFilter(this);
    FSendButton = new QToolButton(PanelSend);
    FSendButton->setObjectName(QStringLiteral("SVGIconImageSend"));
    ActionSend = new QAction(QStringLiteral("Send"), this);
    ActionSend->setObjectName(QStringLiteral("ActionSend"));
    connect(ActionSend, &QAction::triggered, this, &TAIChatChatFrame::Send);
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
    FBuffer = std::make_unique<TChatHistory>(options->AIChatMaxTokensForQuery(), options->AIChatMaxTokensOfModel());
    SetTyping(false);
    ClearContent();
}

TAIChatChatFrame::~TAIChatChatFrame() = default;

void TAIChatChatFrame::InsertHead(QTextCursor& ACursor, TMessageKind AKind, int APosition)
{
    // Built with the cursor rather than from HTML: an imported picture costs the document
    // a frame of its own, and many frames make every later insertion slower.
    QTextBlockFormat head;
    head.setTopMargin(10);
    head.setBottomMargin(2);
    if (ACursor.position() > 0)
        ACursor.insertBlock(head, QTextCharFormat());
    else
        ACursor.setBlockFormat(head);
    const QString icon = ChatMessageIcon(AKind);
    if (icon.isEmpty()) {
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        SetAnchorName(anchor, ChatPositionAnchor(APosition));
        ACursor.insertText(QStringLiteral(" "), anchor);
    } else {
        QTextImageFormat image;
        image.setName(icon);
        image.setAnchor(true);
        SetAnchorName(image, ChatPositionAnchor(APosition));
        ACursor.insertImage(image);
    }
    ACursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
}

QTextBlockFormat TAIChatChatFrame::MessageBlockFormat(TMessageKind AKind)
{
    QTextBlockFormat format;
    format.setLeftMargin(40);
    format.setRightMargin(8);
    if (AKind == mkUser)
        format.setBackground(QColor(0x44, 0x46, 0x54));
    return format;
}

void TAIChatChatFrame::NewMessage(const QString& AText, TMessageKind AKind, bool AUpdateHtmlViewer)
{
    // Errors are shown but never sent back to the service as part of the conversation.
    if (!AText.isEmpty() && AKind != mkError)
        FBuffer->Add(AKind == mkUser ? QStringLiteral("user") : QStringLiteral("assistant"), AText);
    QueueMessage(AText, AKind, FMessageCount);
    if (AUpdateHtmlViewer)
        FScrollToEnd = true;
    if (FAddMessage)
        FAddMessage(this, AText.trimmed(), AKind, FMessageCount);
    ++FMessageCount;
}

void TAIChatChatFrame::QueueMessage(const QString& AText, TMessageKind AKind, int APosition)
{
    TPendingMessage message { AKind, APosition, {}, {} };
    if (AText.size() > LongMessage)
        message.Html
            = QtConcurrent::run(ReadingPool(), [AText] { return ChatHtmlPieces(ChatMessageHtmlLines(AText)); });
    else
        ReadPieces(message, ChatHtmlPieces(ChatMessageHtmlLines(AText)));
    FPending.push_back(std::move(message));
    if (FPending.size() == 1)
        QueueChatSlices(this, [this](const QDeadlineTimer& ADeadline) { return ShowPieces(ADeadline); });
}

void TAIChatChatFrame::ReadPieces(TPendingMessage& AMessage, QList<TChatHtmlPiece> AHtmlPieces) const
{
    AMessage.PieceCount = int(AHtmlPieces.size());
    AMessage.Pieces = QtConcurrent::mapped(ReadingPool(), std::move(AHtmlPieces),
        [font = FHTMLViewer->document()->defaultFont(), format = MessageBlockFormat(AMessage.Kind)](
            const TChatHtmlPiece& APiece) { return ChatPieceBlocks(APiece, font, format); });
}

TChatSliceResult TAIChatChatFrame::ShowPieces(const QDeadlineTimer& ADeadline)
{
    QTextDocument* document = FHTMLViewer->document();
    if (FShowingWelcome && !FPending.empty()) {
        document->clear();
        FShowingWelcome = false;
    }
    QTextCursor cursor(document);
    bool waiting = false;
    bool completed = false;
    while (!FPending.empty() && !ADeadline.hasExpired()) {
        TPendingMessage& message = FPending.front();
        if (message.Html.isValid()) {
            if (!message.Html.isFinished()) {
                waiting = true;
                break;
            }
            ReadPieces(message, message.Html.result());
            message.Html = QFuture<QList<TChatHtmlPiece>>();
        }
        cursor.movePosition(QTextCursor::End);
        if (!message.HeadShown) {
            InsertHead(cursor, message.Kind, message.Position);
            message.HeadShown = true;
        } else if (message.Shown < message.PieceCount) {
            if (!message.Pieces.isResultReadyAt(message.Shown)) {
                waiting = true;
                break; // look again on a later turn
            }
            InsertChatPiece(cursor, message.Pieces.resultAt(message.Shown++));
        }
        if (message.HeadShown && message.Shown == message.PieceCount) {
            // A long answer's pieces are many small objects: freeing them is left to a
            // worker thread rather than holding the window (their counts are atomic).
            if (message.PieceCount > 1)
                ReadingPool()->start([pieces = std::move(message.Pieces)] {});
            FPending.pop_front();
            completed = true;
        }
    }
    // Following a long message to its end repaints the whole view each turn: it is
    // followed now and then, and once it is whole.
    if (FScrollToEnd && (completed || !FLastScroll.isValid() || FLastScroll.hasExpired(ScrollIntervalMs))) {
        QScrollBar* bar = FHTMLViewer->verticalScrollBar();
        bar->setValue(bar->maximum());
        FLastScroll.start();
    }
    if (!FPending.empty())
        return waiting ? srWaiting : srMore;
    FScrollToEnd = false;
    return srDone;
}

void TAIChatChatFrame::UpdateHtmlViewer(bool AWelcome)
{
    if (AWelcome || FMessageCount == 0) {
        FPending.clear();
        QString welcome = LanguageText(QStringLiteral("AIChatWelcome"));
        if (welcome.isEmpty())
            welcome = QStringLiteral("How can I help you today?");
        FHTMLViewer->setHtml(ChatWelcomeHtml(welcome));
        FShowingWelcome = true;
        return;
    }
    QScrollBar* bar = FHTMLViewer->verticalScrollBar();
    bar->setValue(bar->maximum());
}

bool TAIChatChatFrame::Find(const QString& AText)
{
    return FHTMLViewer->find(AText, QTextDocument::FindCaseSensitively);
}

void TAIChatChatFrame::ScrollToMessage(int AMessagePos)
{
    FHTMLViewer->scrollToAnchor(ChatPositionAnchor(AMessagePos));
}

void TAIChatChatFrame::SelectAll()
{
    if (FMemoQuery->hasFocus())
        FMemoQuery->selectAll();
}

void TAIChatChatFrame::CopyToClipboard(QObject* /*ASender*/)
{
    const QTextCursor cursor = FHTMLViewer->textCursor();
    if (!cursor.hasSelection())
        return;
    QApplication::clipboard()->setText(ChatCopyText(cursor.selection().toPlainText(), FMessageCount));
}

void TAIChatChatFrame::ClearContent()
{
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
    if (FIsTyping || !ActionSend->isEnabled())
        return;
    const QString text = FMemoQuery->toPlainText();
    if (text.trimmed().isEmpty() || text.trimmed() == FTextHint.trimmed())
        return;
    FMemoQuery->clear();
    NewMessage(text, mkUser, true);
    SetTyping(true);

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

    QPointer<TAIChatChatFrame> self(this);
    auto done = [self] {
        if (!self)
            return;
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
        if (enter && !(key->modifiers() & Qt::ControlModifier)) {
            Send();
            return true;
        }
        if (enter) {
            FMemoQuery->insertPlainText(QStringLiteral("\n"));
            AdjustSendPanelHeight();
            return true;
        }
        QTimer::singleShot(0, this, &TAIChatChatFrame::AdjustSendPanelHeight);
    }
    return QWidget::eventFilter(AObject, AEvent);
}

void TAIChatChatFrame::AdjustSendPanelHeight()
{
    const int lines = std::max(1, int(FMemoQuery->document()->blockCount()));
    const int height = 44 + 18 * lines;
    PanelSend->setFixedHeight(std::max(44 + 18, std::min(height, std::max(62, this->height() / 2))));
}
