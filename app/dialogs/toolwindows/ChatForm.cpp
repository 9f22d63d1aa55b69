/*
 * Runs the AI chat window: a tree of conversations and their messages on the left, and a stack
 * with one chat frame per conversation on the right. A GUID stored in both the tree nodes and the
 * frame ties them together. Frames report messages to ChatAddMessage, which fills the tree. Saved
 * conversations are read on a worker thread and come back in short turns of the event loop, first
 * the messages, then their tree nodes. Code that deletes or saves conversations has to finish
 * those waiting nodes first. Settings are read at the first show and written in the destructor.
 */
#include "app/dialogs/toolwindows/ChatForm.h"

#include "app/dialogs/toolwindows/ChatClient.h"
#include "app/dialogs/toolwindows/ChatFrame.h"
#include "app/dialogs/toolwindows/ChatPopups.h"
#include "app/dialogs/toolwindows/ChatView.h"
#include "app/dialogs/toolwindows/ConversationsFile.h"
#include "app/foundation/ErrorReport.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/FormTranslation.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/LanguageText.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "platform/runtime/Exception.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUuid>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Turns null by itself when the form is deleted, so the next request builds a new one.
QPointer<TAIChatForm>& Singleton()
{
    static QPointer<TAIChatForm> form;
    return form;
}

QString NewGUID()
{
    return QUuid::createUuid().toString();
}

// Nodes handed to the tree between looks at the deadline.
constexpr qsizetype RestoredNodesPerStep = 100;

// Messages of up to 50 characters stay whole; one of 51 is shown as its first 50 and three dots.
QString DisplayText(const QString& AMessage)
{
    return AMessage.size() > 50 ? AMessage.left(50) + QStringLiteral("...") : AMessage;
}

} // namespace

// A null prefix leaves the caption as it is, whereas an empty but non-null one replaces it.
TAIChatForm* AIChatForm(const QString& ACaptionPrefix)
{
    if (!Singleton()) {
        Singleton() = new TAIChatForm();
        Singleton()->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (!ACaptionPrefix.isNull())
        Singleton()->SetCaptionPrefix(ACaptionPrefix);
    return Singleton();
}

// The order matters: the popups attach to title-bar buttons made by CreateControls, UpdateOpenAI
// fills the client made just before, and the translations come last, when the actions and controls
// they address exist.
TAIChatForm::TAIChatForm(QWidget* AParent)
    : TMyForm(AParent)
{
    setObjectName(QStringLiteral("AIChatForm"));
    setWindowTitle(QStringLiteral("AI Chat"));
    resize(900, 640);
    const TOptionsContainer* options = OptionsContainer();
    // 255 means opaque, so the opacity is left alone; 204 would give 204 / 255 = 0.8.
    if (options->AlphaBlendValue() != 255)
        setWindowOpacity(options->AlphaBlendValue() / 255.0);
    FOpenAI = new TChatClient(this);
    CreateControls();
    CreatePopups();
    UpdateOpenAI();
    SetCaptionPrefix(QStringLiteral("AI Chat"));
    UpdateTitleBarCaptions();
    UpdateLanguage(this, QString(), QStringLiteral(".lng"));
    UpdateLanguage(this, QString(), QStringLiteral(".override"));
}

TAIChatForm::~TAIChatForm()
{
    // The settings and conversations are taken from the child widgets, which still exist here and
    // are deleted later by the base class.
    WriteIniFile();
    // Waiting nodes belong to no tree yet and would leak. WriteConversations may not have run, as
    // saving can be switched off.
    AddRestoredNodes();
    // The pointer would clear itself only in the base destructor; until then AIChatForm could hand
    // out a half-destroyed form.
    if (Singleton() == this)
        Singleton() = nullptr;
}

void TAIChatForm::CreateControls()
{
    auto newAction = [this](const char* AName, const QString& ACaption, QKeySequence AShortcut = {}) {
        auto* action = new QAction(ACaption, this);
        action->setObjectName(QLatin1String(AName));
        if (!AShortcut.isEmpty()) {
            action->setShortcut(AShortcut);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        // A shortcut works only once its action belongs to a widget, so the action is added to the
        // form as well as owned by it.
        addAction(action);
        return action;
    };
    ActionNewChat = newAction("ActionNewChat", QStringLiteral("New chat"));
    ActionDeleteSelectedConversation
        = newAction("ActionDeleteSelectedConversation", QStringLiteral("Delete selected conversion"));
    ActionClearAllConversations = newAction("ActionClearAllConversations", QStringLiteral("Clear all conversations"));
    ActionClose = newAction("ActionClose", QStringLiteral("Close"));
    ActionCopy = newAction("ActionCopy", QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    ActionSelectAll = newAction("ActionSelectAll", QStringLiteral("Select all"), QKeySequence(Qt::CTRL | Qt::Key_A));
    // NewChat selects its node with the tree's signals blocked, so the new frame has to be shown
    // by hand.
    connect(ActionNewChat, &QAction::triggered, this, [this] {
        NewChat(true);
        ShowSelectedChat();
    });
    connect(ActionDeleteSelectedConversation, &QAction::triggered, this, &TAIChatForm::DeleteSelectedConversation);
    connect(ActionClearAllConversations, &QAction::triggered, this, [this] {
        if (!AskYesOrNo(LanguageDataModule()->GetYesOrNoMessage(QStringLiteral("ClearAllConversations"))))
            return;
        ClearConversations();
        // Clearing leaves the tree empty; a fresh chat gives the user a place to type again.
        ActionNewChat->trigger();
    });
    connect(ActionClose, &QAction::triggered, this, &QWidget::close);
    connect(ActionCopy, &QAction::triggered, this, [this] {
        if (TAIChatChatFrame* frame = GetSelectedChatFrame())
            frame->CopyToClipboard(this);
    });
    connect(ActionSelectAll, &QAction::triggered, this, [this] {
        if (TAIChatChatFrame* frame = GetSelectedChatFrame())
            frame->SelectAll();
    });

    // The tool row stands in for the window's title-bar items.
    auto* titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("TitleBar"));
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(4, 2, 4, 2);
    TitleBarItemMenu = new QToolButton(titleBar);
    TitleBarItemMenu->setObjectName(QStringLiteral("TitleBarItemMenu"));
    TitleBarItemMenu->setText(QStringLiteral("\u2630"));
    TitleBarItemMenu->setAutoRaise(true);
    connect(TitleBarItemMenu, &QToolButton::clicked, this, [this] { TPopupAIChatOptionsDialog::Execute(this); });
    TitleBarItemCaption = new QLabel(titleBar);
    TitleBarItemCaption->setObjectName(QStringLiteral("TitleBarItemCaption"));
    FTitleBarItemAPI = new QToolButton(titleBar);
    FTitleBarItemAPI->setObjectName(QStringLiteral("TitleBarItemAPI"));
    FTitleBarItemModel = new QToolButton(titleBar);
    FTitleBarItemModel->setObjectName(QStringLiteral("TitleBarItemModel"));
    for (QToolButton* item : { FTitleBarItemAPI, FTitleBarItemModel }) {
        item->setAutoRaise(true);
        item->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    titleLayout->addWidget(TitleBarItemMenu);
    titleLayout->addSpacing(8);
    titleLayout->addWidget(TitleBarItemCaption);
    titleLayout->addWidget(FTitleBarItemAPI);
    titleLayout->addWidget(FTitleBarItemModel);
    titleLayout->addStretch(1);

    auto* leftMenu = new QWidget(this);
    leftMenu->setObjectName(QStringLiteral("PanelLeftMenu"));
    auto* leftLayout = new QVBoxLayout(leftMenu);
    leftLayout->setContentsMargins(4, 4, 4, 4);
    auto* newChat = new QPushButton(ActionNewChat->text(), leftMenu);
    newChat->setObjectName(QStringLiteral("BitBtnNewChat"));
    connect(newChat, &QPushButton::clicked, ActionNewChat, &QAction::trigger);
    VirtualDrawTreeChats = new QTreeWidget(leftMenu);
    VirtualDrawTreeChats->setObjectName(QStringLiteral("VirtualDrawTreeChats"));
    VirtualDrawTreeChats->setHeaderHidden(true);
    VirtualDrawTreeChats->setSelectionBehavior(QAbstractItemView::SelectRows);
    VirtualDrawTreeChats->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every row is one line: the tree never measures thousands of messages one by one.
    VirtualDrawTreeChats->setUniformRowHeights(true);
    VirtualDrawTreeChats->verticalScrollBar()->setStyleSheet(
        FlatScrollBarStyleSheet(QStringLiteral("palette(base)"), QStringLiteral("palette(mid)")));
    // With this policy the tree shows its own list of actions, filled below, as its context menu.
    VirtualDrawTreeChats->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto separator = [this] {
        auto* action = new QAction(this);
        action->setSeparator(true);
        return action;
    };
    VirtualDrawTreeChats->addActions({ ActionNewChat, separator(), ActionDeleteSelectedConversation,
        ActionClearAllConversations, separator(), ActionClose });
    // Reacts to the current item rather than to clicks, so moving through the tree with the
    // keyboard switches chats too.
    connect(VirtualDrawTreeChats, &QTreeWidget::currentItemChanged, this, [this] { ShowSelectedChat(); });
    auto* close = new QPushButton(ActionClose->text(), leftMenu);
    close->setObjectName(QStringLiteral("BitBtnClose"));
    connect(close, &QPushButton::clicked, ActionClose, &QAction::trigger);
    leftLayout->addWidget(newChat);
    leftLayout->addWidget(VirtualDrawTreeChats, 1);
    leftLayout->addWidget(close);

    PanelContent = new QStackedWidget(this);
    PanelContent->setObjectName(QStringLiteral("PanelContent"));
    PanelContent->setStyleSheet(QStringLiteral("#PanelContent { background-color: #343541; }"));

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setHandleWidth(OptionsContainer()->SplitterSize());
    Splitter->addWidget(leftMenu);
    Splitter->addWidget(PanelContent);
    // When the window grows, the chat side takes the extra width and the tree keeps its own.
    Splitter->setStretchFactor(1, 1);
    // Starting widths, replaced by ReadIniFile when a tree width was saved.
    Splitter->setSizes({ 220, 680 });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    layout->addWidget(Splitter, 1);
}

// Both popups work alike: the button's text tells which entry is selected, and a choice is stored
// in the options before the captions and the client are refreshed, as both refreshes read the
// options.
void TAIChatForm::CreatePopups()
{
    FPopupAPI = new TPopupAIChatAPIDialog(this);
    FPopupAPI->OnGetSelected = [this](QString& AValue) { AValue = FTitleBarItemAPI->text(); };
    FPopupAPI->OnSelect = [this](const QString& AValue) {
        OptionsContainer()->SetAIChatAPI(AValue);
        UpdateTitleBarCaptions();
        UpdateOpenAI();
    };
    connect(FTitleBarItemAPI, &QToolButton::clicked, this, [this] { FPopupAPI->Popup(FTitleBarItemAPI); });
    FPopupModel = new TPopupAIChatModelDialog(this);
    FPopupModel->OnGetSelected = [this](QString& AValue) { AValue = FTitleBarItemModel->text(); };
    FPopupModel->OnSelect = [this](const QString& AValue) {
        OptionsContainer()->SetAIChatModel(AValue);
        UpdateTitleBarCaptions();
        UpdateOpenAI();
    };
    connect(FTitleBarItemModel, &QToolButton::clicked, this, [this] { FPopupModel->Popup(FTitleBarItemModel); });
}

void TAIChatForm::SetCaptionPrefix(const QString& APrefix)
{
    FCaptionPrefix = APrefix;
    TitleBarItemCaption->setText(APrefix + QStringLiteral(" -"));
}

void TAIChatForm::UpdateTitleBarCaptions()
{
    TOptionsContainer* options = OptionsContainer();
    FTitleBarItemAPI->setText(options->AIChatAPI());
    FTitleBarItemModel->setText(options->AIChatModel());
}

// NewChat gives every frame this one client, so new values apply to the next request of any
// conversation. A request already posted keeps the address and key it was sent with.
void TAIChatForm::UpdateOpenAI()
{
    TOptionsContainer* options = OptionsContainer();
    FOpenAI->Token = options->AIChatAPIKey();
    FOpenAI->BaseUrl = options->AIChatBaseUrl();
    FOpenAI->ConnectionTimeout = options->AIChatConnectionTimeout();
    FOpenAI->ResponseTimeout = options->AIChatResponseTimeout();
    FOpenAI->SendTimeout = options->AIChatSendTimeout();
}

// Looks at top-level nodes only. Message nodes below them carry the same GUID and would be
// mistaken for the conversation.
QTreeWidgetItem* TAIChatForm::ConversationNode(const QString& AGUID) const
{
    for (int i = 0; i < VirtualDrawTreeChats->topLevelItemCount(); ++i)
        if (VirtualDrawTreeChats->topLevelItem(i)->data(0, tdChatGUID).toString() == AGUID)
            return VirtualDrawTreeChats->topLevelItem(i);
    return nullptr;
}

TAIChatChatFrame* TAIChatForm::GetChatFrame(const QString& AGUID) const
{
    // The cast relies on every page of the stack being a TAIChatChatFrame, the type NewChat adds.
    for (int i = 0; i < PanelContent->count(); ++i)
        if (auto* frame = static_cast<TAIChatChatFrame*>(PanelContent->widget(i)); frame->ChatGUID() == AGUID)
            return frame;
    return nullptr;
}

// Works for a conversation and for a message inside it, since both kinds of node hold the
// conversation's GUID.
TAIChatChatFrame* TAIChatForm::GetSelectedChatFrame() const
{
    const QTreeWidgetItem* node = VirtualDrawTreeChats->currentItem();
    return node ? GetChatFrame(node->data(0, tdChatGUID).toString()) : nullptr;
}

// Creates the frame and the tree node of one conversation under a common GUID and selects the
// node, but leaves showing the frame to the caller. New chats go to the top; restored ones are
// appended, which keeps the order of the file.
QString TAIChatForm::NewChat(bool AInsertFirst)
{
    const QString guid = NewGUID();
    auto* frame = new TAIChatChatFrame(PanelContent);
    frame->SetOpenAI(FOpenAI);
    frame->SetChatGUID(guid);
    frame->SetAddMessage([this](QObject* ASender, const QString& AMessage, TMessageKind AKind, int AMessagePos) {
        ChatAddMessage(ASender, AMessage, AKind, AMessagePos);
    });
    PanelContent->addWidget(frame);

    auto* node = new QTreeWidgetItem();
    node->setData(0, tdChatGUID, guid);
    node->setData(0, tdImageIndex, 1);
    node->setData(0, tdMessagePos, 0);
    node->setText(0, ActionNewChat->text());
    if (AInsertFirst)
        VirtualDrawTreeChats->insertTopLevelItem(0, node);
    else
        VirtualDrawTreeChats->addTopLevelItem(node);
    // Keeps setCurrentItem from running ShowSelectedChat, which would otherwise switch frames for
    // every conversation restored.
    const QSignalBlocker blocker(VirtualDrawTreeChats);
    VirtualDrawTreeChats->setCurrentItem(node);
    node->setExpanded(true);
    return guid;
}

// The message at position 0 is stored in the conversation's own node and so names the
// conversation; later ones become child nodes. A first question thus labels the top-level row, and
// its answer at position 1 is the first child.
void TAIChatForm::ChatAddMessage(QObject* ASender, const QString& AMessage, TMessageKind AKind, int AMessagePos)
{
    // The reply belongs to the conversation that asked, whichever one is selected now.
    const auto* frame = qobject_cast<const QWidget*>(ASender) ? static_cast<TAIChatChatFrame*>(ASender) : nullptr;
    // A conversation deleted while its answer was under way has no node any more, and the message
    // is dropped.
    QTreeWidgetItem* conversation = frame ? ConversationNode(frame->ChatGUID()) : nullptr;
    if (!conversation)
        return;
    // A new message node gets its data before it joins the tree, which then hears of it
    // once instead of once per field.
    QTreeWidgetItem* node = AMessagePos == 0 ? conversation : new QTreeWidgetItem();
    if (AMessagePos == 0) {
        node->setData(0, tdImageIndex, 5);
    } else {
        node->setData(0, tdChatGUID, frame->ChatGUID());
        node->setData(0, tdImageIndex, AKind == mkUser ? 5 : 4);
    }
    const QString display = DisplayText(AMessage);
    node->setData(0, tdMessage, AMessage);
    node->setData(0, tdDisplayMessage, display);
    // Line breaks and runs of spaces become single spaces, which keeps the row to one line; the
    // tooltip retains them.
    node->setText(0, display.simplified());
    node->setToolTip(0, display);
    node->setData(0, tdMessagePos, AMessagePos);
    node->setData(0, tdIsUser, AKind == mkUser);
    if (node == conversation)
        return;
    // A live message goes into the tree at once, whereas RestoreMessages sets the flag to have its
    // nodes collected for AddRestoredNodes.
    if (!FAddingRestored) {
        AddRestoredNodes(); // they come before
        conversation->addChild(node);
        return;
    }
    // Successive nodes of one conversation share an entry, so the tree can take them in groups.
    // The entry holds a bare pointer to the conversation's node, which therefore must not be
    // deleted while the entry waits.
    if (FRestoredNodes.empty() || FRestoredNodes.back().first != conversation)
        FRestoredNodes.push_back({ conversation, {} });
    FRestoredNodes.back().second.append(node);
}

// Hands waiting nodes to the tree in groups until the queue is empty or the time is up, and
// answers whether it is empty. With 250 nodes for one conversation, the groups are 100, 100 and
// 50.
bool TAIChatForm::AddRestoredNodes(const QDeadlineTimer& ADeadline)
{
    while (!FRestoredNodes.empty() && !ADeadline.hasExpired()) {
        auto& [conversation, nodes] = FRestoredNodes.front();
        const qsizetype count = std::min(nodes.size(), RestoredNodesPerStep);
        conversation->addChildren(nodes.first(count));
        nodes.remove(0, count);
        // The entry is erased last, as both names above refer into it.
        if (nodes.isEmpty())
            FRestoredNodes.erase(FRestoredNodes.begin());
    }
    return FRestoredNodes.empty();
}

// Brings up the frame of the current node and scrolls to that node's message. A message node leads
// to its conversation's frame through the shared GUID.
void TAIChatForm::ShowSelectedChat()
{
    const QTreeWidgetItem* node = VirtualDrawTreeChats->currentItem();
    if (!node)
        return;
    TAIChatChatFrame* frame = GetChatFrame(node->data(0, tdChatGUID).toString());
    if (!frame)
        return;
    PanelContent->setCurrentWidget(frame);
    // A new chat has no message to scroll to.
    if (frame->MessageCount() > 0)
        frame->ScrollToMessage(node->data(0, tdMessagePos).toInt());
    frame->MemoQuery()->setFocus();
}

void TAIChatForm::DeleteSelectedConversation()
{
    QTreeWidgetItem* node = VirtualDrawTreeChats->currentItem();
    if (!node)
        return;
    // A selected message stands for its whole conversation, so the search climbs to the top-level
    // node.
    while (node->parent())
        node = node->parent();
    // Waiting entries point to conversation nodes; they are handed over before one of those nodes
    // is deleted.
    AddRestoredNodes();
    if (TAIChatChatFrame* frame = GetChatFrame(node->data(0, tdChatGUID).toString())) {
        // Out of the stack at once, so GetChatFrame no longer finds it. Messages of this
        // conversation still waiting in FRestoring are then skipped.
        PanelContent->removeWidget(frame);
        frame->deleteLater();
    }
    // Taking the item passes its ownership to the caller; deleting it removes its message nodes
    // too.
    delete VirtualDrawTreeChats->takeTopLevelItem(VirtualDrawTreeChats->indexOfTopLevelItem(node));
    if (VirtualDrawTreeChats->topLevelItemCount() > 0)
        ShowSelectedChat();
    else
        ActionNewChat->trigger();
}

void TAIChatForm::ClearConversations()
{
    // As in DeleteSelectedConversation, no waiting entry may outlive the node it points to.
    AddRestoredNodes();
    VirtualDrawTreeChats->clear();
    while (PanelContent->count() > 0) {
        QWidget* frame = PanelContent->widget(0);
        PanelContent->removeWidget(frame);
        frame->deleteLater();
    }
}

// A failure to find the data file becomes a null string, which both reading and writing treat as
// nothing to do.
QString TAIChatForm::ConversationsFilename() const
{
    QString filename;
    try {
        GetDataFilename(dfAIChat, QString(), filename);
    } catch (const Exception&) {
        return QString();
    }
    return filename;
}

// True means that reading has begun, not that it succeeded; ConversationsRead learns the outcome
// later. False tells ReadIniFile that there is no file to wait for.
bool TAIChatForm::ReadConversations()
{
    const QString filename = ConversationsFilename();
    if (filename.isEmpty() || !QFileInfo::exists(filename))
        return false;
    // Unpacking and parsing a long history happens beside the window, which stays usable.
    // On a thread of the window's own: Qt's shared pool also runs Qt's own image work
    // (parallel conversions, scaling and fills), which would wait behind the reading.
    if (!FReadingPool) {
        FReadingPool = new QThreadPool(this);
        FReadingPool->setMaxThreadCount(1);
    }
    // The worker receives a copy of the file name and returns plain values; it touches neither the
    // form nor its widgets.
    FReading = QtConcurrent::run(FReadingPool, [filename] {
        TConversationsRead read;
        read.Ok = ReadConversationsFile(filename, read.Conversations, read.Error);
        return read;
    });
    // A watcher rather than QFuture::then(context): in this Qt the latter can deadlock
    // when the reading has finished by the time the continuation is attached.
    auto* watcher = new QFutureWatcher<TConversationsRead>(this);
    // Taken up in a turn of its own: the watcher's call could otherwise run straight after
    // the window's first drawing, before the loop looks at its timers and input again.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        QueueChatSlices(this, [this](const QDeadlineTimer&) {
            ConversationsRead();
            return srDone;
        });
    });
    // Set after the signal is connected, so that a reading that ends quickly is not missed.
    watcher->setFuture(FReading);
    return true;
}

void TAIChatForm::ConversationsRead()
{
    // Two paths lead here, the queued turn and WriteConversations. The first to arrive resets
    // FReading, and the other then finds nothing to take up, so no conversation is added twice.
    if (!FReading.isValid())
        return;
    TConversationsRead read = FReading.result();
    FReading = QFuture<TConversationsRead>();
    if (!read.Ok) {
        // Kept as it is for the user to rescue; this run starts afresh beside it.
        FConversationsUnreadable = true;
        ReportErrorMessage(read.Error, this);
    }
    // The messages come back a few at a time, so that a long history never freezes the
    // window; anything still waiting is finished before the conversations are written.
    for (TStoredConversation& conversation : read.Conversations) {
        // The GUID is new in each run; it only links the waiting messages to the frame just made.
        const QString guid = NewChat(false);
        for (TStoredMessage& message : conversation.Messages)
            FRestoring.push_back({ guid, std::move(message) });
    }
    if (VirtualDrawTreeChats->topLevelItemCount() > 0) {
        // NewChat left the last conversation selected. With a single one, the item is already
        // current and no signal comes, hence the direct call to ShowSelectedChat.
        VirtualDrawTreeChats->setCurrentItem(VirtualDrawTreeChats->topLevelItem(0));
        ShowSelectedChat();
    } else {
        ActionNewChat->trigger();
    }
    if (!FRestoring.empty())
        QueueChatSlices(this, [this](const QDeadlineTimer& ADeadline) { return RestoreMessages(ADeadline); });
}

// One turn of restoring: messages go to their frames until the time is up, and once none are left,
// later turns add the collected nodes to the tree. The result says whether another turn is needed.
TChatSliceResult TAIChatForm::RestoreMessages(const QDeadlineTimer& ADeadline)
{
    FAddingRestored = true;
    // Noted before the loop, so the turn that empties the queue still asks for another one instead
    // of starting on the nodes.
    const bool restoring = !FRestoring.empty();
    while (!FRestoring.empty() && !ADeadline.hasExpired()) {
        // Moved out before pop_front, which destroys the element.
        const auto [guid, message] = std::move(FRestoring.front());
        FRestoring.pop_front();
        // The conversation may have been deleted since the file was read; its messages are then
        // dropped.
        if (TAIChatChatFrame* frame = GetChatFrame(guid))
            frame->NewMessage(message.Text, message.Kind, false);
    }
    FAddingRestored = false;
    // The nodes follow in turns of their own.
    if (restoring || ADeadline.hasExpired())
        return srMore;
    return AddRestoredNodes(ADeadline) ? srDone : srMore;
}

// Saves what the tree holds, so everything still on its way into the tree is finished first: the
// reading, then the messages, then the nodes. Stopping short of that would replace the file with a
// partial history.
void TAIChatForm::WriteConversations()
{
    if (FReading.isValid()) {
        FReading.waitForFinished();
        ConversationsRead();
    }
    // Leaves a file that could not be read untouched, at the price of not saving this run's chats.
    if (FConversationsUnreadable)
        return;
    // Without a deadline all messages are restored in this call, but it returns before the nodes,
    // which the next line adds.
    RestoreMessages(QDeadlineTimer(QDeadlineTimer::Forever));
    AddRestoredNodes();
    const QString filename = ConversationsFilename();
    if (filename.isEmpty())
        return;
    TStoredConversations conversations;
    for (int i = 0; i < VirtualDrawTreeChats->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = VirtualDrawTreeChats->topLevelItem(i);
        TStoredConversation conversation;
        auto add = [&conversation](const QTreeWidgetItem* ANode) {
            const QString text = ANode->data(0, tdMessage).toString();
            conversation.Messages.push_back({ text, ANode->data(0, tdIsUser).toBool() ? mkUser : mkAssistant });
        };
        // The first message is in the conversation's own node, which is empty for a chat not yet
        // used. Such a chat is written as a conversation without messages.
        if (!node->data(0, tdMessage).toString().isEmpty())
            add(node);
        for (int j = 0; j < node->childCount(); ++j)
            add(node->child(j));
        conversations.push_back(std::move(conversation));
    }
    QString error;
    WriteConversationsFile(filename, conversations, error);
}

// Restores the window's place, size and tree width, then starts on the saved conversations if the
// option asks for them.
void TAIChatForm::ReadIniFile()
{
    resize(ReadDialogSize(QStringLiteral("AIChat"), size()));
    SetFormPosition(this, ReadDialogPosition(QStringLiteral("AIChat")));
    if (std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile()) {
        const int treeWidth = ini->ReadInteger(QStringLiteral("AIChatSize"), QStringLiteral("TreeWidth"), 0);
        // A saved tree width of 250 in a window 900 wide leaves 650 for the chat; in one 300 wide
        // the chat is still given 100, not 50.
        if (treeWidth > 0)
            Splitter->setSizes({ treeWidth, std::max(100, width() - treeWidth) });
    }
    const bool reading = OptionsContainer()->AIChatSaveConversations() && ReadConversations();
    // While a reading is under way no empty chat is made; ConversationsRead adds one if the file
    // turns out to hold none.
    if (!reading && VirtualDrawTreeChats->topLevelItemCount() == 0)
        ActionNewChat->trigger();
}

void TAIChatForm::WriteIniFile()
{
    // A maximized or minimized window keeps the geometry saved earlier, but its conversations are
    // still written below.
    if (!isMaximized() && !isMinimized()) {
        WriteDialogPosition(QStringLiteral("AIChat"), pos());
        WriteDialogSize(QStringLiteral("AIChat"), size());
        if (std::unique_ptr<TIniFile> ini = OpenDialogSettingsFile()) {
            // A tree folded away gives 0, which ReadIniFile ignores, so the next window opens with
            // the default width.
            ini->WriteInteger(QStringLiteral("AIChatSize"), QStringLiteral("TreeWidth"), Splitter->sizes().value(0));
            ini->UpdateFile();
        }
    }
    if (OptionsContainer()->AIChatSaveConversations())
        WriteConversations();
}

void TAIChatForm::showEvent(QShowEvent* AEvent)
{
    TMyForm::showEvent(AEvent);
    // Once per form: a second reading would append the saved conversations again and move the
    // window from where the user put it.
    if (FSettingsRead)
        return;
    FSettingsRead = true;
    ReadIniFile();
}
