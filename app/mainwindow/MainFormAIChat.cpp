// Where the chat shows: its own window, or a page of the first document column (the
// option AIChatShowInTab), placed before the new-document tab.
#include "app/mainwindow/MainForm.h"

#include "app/dialogs/toolwindows/ChatForm.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/MainActions.h"

#include <QAction>
#include <QApplication>
#include <QVBoxLayout>

namespace {

QString ChatCaption(const TMainActions& AActions)
{
    QAction* action = AActions.Action(QStringLiteral("ActionToolsAIChat"));
    return action ? action->text().remove(u'&') : QStringLiteral("AI chat");
}

// The chat window when it exists (made on first use, gone once closed), else nullptr.
TAIChatForm* ExistingChatForm()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* form = dynamic_cast<TAIChatForm*>(widget))
            return form;
    return nullptr;
}

} // namespace

void TMainForm::ShowAIChat()
{
    if (OptionsContainer()->AIChatShowInTab()) {
        ShowAIChatInTab();
        return;
    }
    TAIChatForm* form = AIChatForm(ChatCaption(*FActions));
    form->show();
    form->raise();
    form->activateWindow();
}

void TMainForm::ShowAIChatInTab()
{
    TMyPageControl* pages = FPageControlEditor1;
    if (!FTabSheetAIChat) {
        TAIChatForm* form = AIChatForm(ChatCaption(*FActions));
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheetAIChat"));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        form->hide();
        form->setParent(page, Qt::Widget); // borderless, inside the page
        form->ActionClose->setVisible(false); // the tab's close button closes it
        layout->addWidget(form);
        form->show();
        FTabSheetAIChat = page;
        pages->insertTab(pages->count() - 1, page, ChatCaption(*FActions));
    }
    pages->setCurrentWidget(FTabSheetAIChat);
}

void TMainForm::CloseAIChatTab(bool AKeepChat)
{
    if (!FTabSheetAIChat)
        return;
    QWidget* page = FTabSheetAIChat;
    FTabSheetAIChat = nullptr;
    TAIChatForm* form = ExistingChatForm();
    if (form && !page->isAncestorOf(form))
        form = nullptr;
    if (form && AKeepChat) {
        // Out of the page before the page goes: the chat lives on as its own window.
        form->hide();
        form->setParent(nullptr, Qt::Window);
        form->ActionClose->setVisible(true);
    }
    const int index = FPageControlEditor1->indexOf(page);
    if (index > 0 && FPageControlEditor1->currentIndex() == index)
        FPageControlEditor1->setCurrentIndex(index - 1);
    delete page; // with the chat, unless it was kept
}

void TMainForm::SetAIChatPlacement()
{
    const bool inTab = OptionsContainer()->AIChatShowInTab();
    if (inTab && !FTabSheetAIChat) {
        // A chat window open now moves into a page; none open, none is made.
        if (TAIChatForm* form = ExistingChatForm(); form && form->isVisible())
            ShowAIChatInTab();
    } else if (!inTab && FTabSheetAIChat) {
        CloseAIChatTab(true);
        ShowAIChat();
    }
}

void TMainForm::ConnectAIChatTab(TMyPageControl* APageControl)
{
    connect(APageControl, &QTabWidget::tabCloseRequested, this, [this, APageControl](int AIndex) {
        if (FTabSheetAIChat && APageControl->widget(AIndex) == FTabSheetAIChat)
            CloseAIChatTab(false);
    });
}
