#pragma once

#include "app/dialogs/toolwindows/ChatFormat.h"
#include "app/dialogs/toolwindows/ChatSlices.h"
#include "app/dialogs/toolwindows/ConversationsFile.h"
#include "app/foundation/forms/MyForm.h"

#include <QFuture>
#include <QString>

#include <deque>
#include <utility>

class QAction;
class QLabel;
class QSplitter;
class QStackedWidget;
class QThreadPool;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAIChatChatFrame;
class TChatClient;
class TPopupAIChatAPIDialog;
class TPopupAIChatModelDialog;

// The chat tool window: conversations on the left (each a top-level node, its later
// messages children), the selected conversation on the right, and a tool row that picks
// the provider, the model and the sampling options. Conversations are kept in the
// conversations file across runs when the option says so.
class TAIChatForm : public TMyForm {
public:
    explicit TAIChatForm(QWidget* AParent = nullptr);
    ~TAIChatForm() override;

    // Node data roles of the conversation tree.
    enum TTreeDataRole : int {
        tdMessage = Qt::UserRole + 1,
        tdChatGUID,
        tdDisplayMessage,
        tdImageIndex,
        tdIsUser,
        tdMessagePos
    };

    void SetCaptionPrefix(const QString& APrefix);
    QTreeWidget* Tree() const { return VirtualDrawTreeChats; }
    TChatClient* OpenAI() const { return FOpenAI; }
    TAIChatChatFrame* GetSelectedChatFrame() const;
    TAIChatChatFrame* GetChatFrame(const QString& AGUID) const;
    QString NewChat(bool AInsertFirst);
    void ShowSelectedChat();
    void DeleteSelectedConversation();
    void ClearConversations();
    void UpdateOpenAI();
    // Reads the settings and, when kept, the conversations; opens a new conversation
    // when none came back. Runs when the window is first shown.
    void ReadIniFile();
    void WriteIniFile();
    QString ConversationsFilename() const;
    // Restored messages, or their tree nodes, still wait to be added.
    bool Restoring() const { return FReading.isValid() || !FRestoring.empty() || !FRestoredNodes.empty(); }

    QAction* ActionNewChat;
    QAction* ActionDeleteSelectedConversation;
    QAction* ActionClearAllConversations;
    QAction* ActionClose;
    QAction* ActionCopy;
    QAction* ActionSelectAll;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void CreateControls();
    void CreatePopups();
    void UpdateTitleBarCaptions();
    void ChatAddMessage(QObject* ASender, const QString& AMessage, TMessageKind AKind, int AMessagePos);
    bool ReadConversations(); // false when there is no file to read
    void ConversationsRead();
    void WriteConversations();
    // Adds restored messages until ADeadline.
    TChatSliceResult RestoreMessages(const QDeadlineTimer& ADeadline);
    QTreeWidgetItem* ConversationNode(const QString& AGUID) const;
    // Hands the nodes of restored messages to the tree until ADeadline (the rest wait);
    // false while some wait. The tree lays out all its rows once per turn that adds any, so
    // the nodes go in after the messages, in as few turns as keep the window responsive.
    bool AddRestoredNodes(const QDeadlineTimer& ADeadline = QDeadlineTimer(QDeadlineTimer::Forever));

    TChatClient* FOpenAI;
    QToolButton* TitleBarItemMenu;
    QLabel* TitleBarItemCaption;
    QToolButton* FTitleBarItemAPI;
    QToolButton* FTitleBarItemModel;
    TPopupAIChatAPIDialog* FPopupAPI = nullptr;
    TPopupAIChatModelDialog* FPopupModel = nullptr;
    QSplitter* Splitter;
    QTreeWidget* VirtualDrawTreeChats;
    QStackedWidget* PanelContent;
    QString FCaptionPrefix;
    // The file could not be read this run: it is left alone, not overwritten.
    bool FConversationsUnreadable = false;
    bool FSettingsRead = false;
    struct TConversationsRead {
        bool Ok = false;
        TStoredConversations Conversations;
        QString Error;
    };
    QFuture<TConversationsRead> FReading;
    QThreadPool* FReadingPool = nullptr; // owned through the form; its end waits for a reading
    std::deque<std::pair<QString, TStoredMessage>> FRestoring; // conversation, message
    // Nodes of restored messages not yet in the tree: a tree that hears of every few
    // messages lays out all the nodes it has each time, which grows with the history.
    std::vector<std::pair<QTreeWidgetItem*, QList<QTreeWidgetItem*>>> FRestoredNodes;
    bool FAddingRestored = false;
};

// The window, created on first use; ACaptionPrefix goes before " -" in the tool row.
TAIChatForm* AIChatForm(const QString& ACaptionPrefix = QString());
