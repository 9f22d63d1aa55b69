// The window's own menus and title-bar buttons: the tool-bar popup (language, bars and
// panels, columns) behind the title bar's menu button and a right click on the bars, the
// title bar's options button and skin selector, the tray icon's menu, the XML tree's
// popup and the full file names the document tabs show as tool tips.
#include "app/mainwindow/MainForm.h"

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/MultiStringHolder.h"
#include "app/foundation/controls/MyColorComboBox.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/ActionStateInputs.h"
#include "app/mainwindow/ContextMenuWatcher.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MenuBuilder.h"
#include "app/mainwindow/StatusBarPanels.h"
#include "app/mainwindow/TitleBar.h"
#include "app/mainwindow/TitleBarLook.h"
#include "inkory/addons/completion/InkoryCompletionProposal.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/util/InkoryKeys.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// The View submenu of the tool-bar popup: every bar and panel, and the title-bar items.
const char* const ToolbarViewMenu
    = "ActionViewMainMenu ActionViewMenuBar ActionViewRollOutMenu ActionViewToolbar ActionViewSidebarMenu - "
      "ActionViewStatusBar ActionViewOutput ActionViewDirectoryVisibility - ActionViewEncodingSelection "
      "ActionViewHighlighterSelection ActionViewEditorThemeSelection ActionViewSkinSelector - ActionViewTitleBar [ "
      "ActionViewTitleBarApplicationName ActionViewTitleBarFilename ActionViewTitleBarFileList "
      "ActionViewTitleBarFavourite ActionViewTitleBarFavouriteList ActionViewTitleBarMagnifier "
      "ActionViewTitleBarOptions ]";

const char* const LayoutActions[]
    = { "ActionToolbarMenuLayoutSingle", "ActionToolbarMenuLayoutTwoColumns", "ActionToolbarMenuLayoutThreeColumns" };

} // namespace

void TMainForm::CreateWindowMenus()
{
    FPopupMenuToolbar = new QMenu(this);
    FPopupMenuToolbar->setObjectName(QStringLiteral("PopupMenuToolbar"));
    if (QAction* language = FActions->Action(QStringLiteral("ActionToolbarMenuLanguage")))
        FPopupMenuToolbar->addAction(language); // its submenu is the language menu
    FillMenu(FPopupMenuToolbar,
        { { QStringLiteral("ActionToolbarMenuView"), true, ParseMenuText(QLatin1String(ToolbarViewMenu)) },
            { QStringLiteral("ActionToolbarMenuLayout"), true,
                ParseMenuText(QStringLiteral("ActionToolbarMenuLayoutSingle ActionToolbarMenuLayoutTwoColumns "
                                             "ActionToolbarMenuLayoutThreeColumns")) } },
        *FActions);
    auto* columns = new QActionGroup(FPopupMenuToolbar);
    for (const char* name : LayoutActions)
        if (QAction* action = FActions->Action(QLatin1String(name))) {
            action->setCheckable(true);
            columns->addAction(action);
        }
    connect(FPopupMenuToolbar, &QMenu::aboutToShow, this, [this] { PreparePopupMenuToolbar(); });
    FTitleBar->FTitleBarItemMenu->setMenu(FPopupMenuToolbar);
    // A right click anywhere on the bars opens the same menu: on their buttons and on the
    // empty strip beside them too, which the buttons and pages would otherwise keep.
    qApp->installEventFilter(new TContextMenuWatcher(this, [this](QWidget* AWidget, const QPoint& APos) {
        const QList<QWidget*> bars
            = { menuBar(), FTitleBar, FBars->PanelToolbar(), FBars->PageControlMenuBar(), FBars->PanelRollOutMenu() };
        for (QWidget* widget = AWidget; widget && widget != this; widget = widget->parentWidget())
            if (bars.contains(widget)) {
                FPopupMenuToolbar->popup(APos);
                return true;
            }
        return false;
    }));

    // The width the user gives the roll-out menu is kept (at 96 pixels per inch), also
    // while the menu is hidden.
    connect(FSplitterRollOutMenu, &QSplitter::splitterMoved, this, [this] {
        if (QWidget* panel = FBars->PanelRollOutMenu(); panel->isVisible())
            FRollOutPanelWidth = panel->width() * 96 / qMax(1, logicalDpiX());
    });

    connect(FTitleBar->FTitleBarItemOptions, &QToolButton::clicked, this, [this] {
        if (QAction* options = FActions->Action(QStringLiteral("ActionToolsOptions")))
            options->trigger();
    });
    FillSkinSelector();
    connect(FTitleBar->SkinSelector, &QComboBox::activated, this, [this](int AIndex) {
        TSkinManager* skin = SkinManager();
        skin->SetSkinName(FTitleBar->SkinSelector->itemText(AIndex));
        skin->Apply();
    });

    auto* tray = new QMenu(this);
    tray->setObjectName(QStringLiteral("PopupMenuTrayIcon"));
    if (QAction* exit = FActions->Action(QStringLiteral("ActionFileExit")))
        tray->addAction(exit);
    FTrayIcon->setContextMenu(tray);

    ConnectAIChatTab(FPageControlEditor1);

    FPopupMenuXMLTree = new QMenu(this);
    FPopupMenuXMLTree->setObjectName(QStringLiteral("PopupMenuXMLTree"));
    if (QAction* refresh = FActions->Action(QStringLiteral("ActionXMLTreeRefresh")))
        FPopupMenuXMLTree->addAction(refresh);
    for (TEditor* editor : Editors())
        editor->FPopupMenuXMLTree = FPopupMenuXMLTree;

    // The status bar's macro buttons follow their actions; a click on a divider stops a
    // recording, as the stop button does.
    const auto link = [this](QToolButton* AButton, const char* AAction) {
        if (QAction* action = FActions->Action(QLatin1String(AAction)))
            AButton->setDefaultAction(action);
    };
    link(FStatusBarPanels->SpeedButtonMacroRecordPause, "ActionToolsMacroRecord");
    link(FStatusBarPanels->SpeedButtonMacroStop, "ActionToolsMacroStop");
    link(FStatusBarPanels->SpeedButtonMacroPlayback, "ActionToolsMacroPlayback");
    for (QToolButton* divider : std::as_const(FStatusBarPanels->Dividers))
        connect(divider, &QToolButton::clicked, this, [this] {
            if (QAction* stop = FActions->Action(QStringLiteral("ActionToolsMacroStop")); stop && stop->isEnabled())
                stop->trigger();
        });

    // Without the spelling library spell checking cannot be switched on: say so.
    if (!SpellCheckLibraryAvailable())
        for (const char* name :
            { "ActionSearchSpellCheck", "ActionSearchSpellCheckPreviousError", "ActionSearchSpellCheckNextError" })
            if (QAction* action = FActions->Action(QLatin1String(name))) {
                action->setToolTip(tr("%1 (the spelling library %2 is not installed)")
                                       .arg(action->text().remove(u'&'), QStringLiteral("libhunspell-1.7.so.0")));
                action->setStatusTip(action->toolTip());
            }
}

void TMainForm::PreparePopupMenuToolbar()
{
    const int layout = ColumnCount() - 1;
    for (int i = 0; i < 3; ++i)
        if (QAction* action = FActions->Action(QLatin1String(LayoutActions[i])))
            action->setChecked(i == layout);
    if (QAction* skinSelector = FActions->Action(QStringLiteral("ActionViewSkinSelector"))) {
        skinSelector->setCheckable(true);
        skinSelector->setChecked(OptionsContainer()->SkinSelectorVisible());
    }
    UpdateActionStates();
}

void TMainForm::FillSkinSelector()
{
    QComboBox* box = FTitleBar->SkinSelector;
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(SkinManager()->SkinNames());
    box->setCurrentIndex(box->findText(SkinManager()->SkinName()));
}

void TMainForm::SetTitleBarWindowItems()
{
    const TOptionsContainer* options = OptionsContainer();
    // The menu button stands in for the menu bar when that is hidden.
    FTitleBar->FTitleBarItemMenu->setVisible(!options->MenuBarVisible() || options->TitleBarShowMenu());
    FTitleBar->FTitleBarItemIcon->setVisible(TitleBarIconVisible(*options));
    const QFont font = TitleBarFont(*options, TitleBarSystemFont(*SkinManager()));
    if (FTitleBar->font() != font || FTitleBar->FTitleBarItemFilename->font() != font)
        FTitleBar->SetItemsFont(font);
    FTitleBar->FTitleBarItemOptions->setVisible(options->TitlebarOptionsVisible());
    FTitleBar->SkinSelector->setVisible(options->SkinSelectorVisible());
    if (options->SkinSelectorVisible())
        FillSkinSelector();
}

void TMainForm::ApplyStatusBarMacroAndDividers()
{
    const TOptionsContainer* options = OptionsContainer();
    FStatusBarPanels->PanelStatusBarMacro->setVisible(options->StatusBarShowMacro());
    for (QToolButton* divider : std::as_const(FStatusBarPanels->Dividers))
        divider->setVisible(options->StatusBarShowDividers());
}

void TMainForm::UpdateStatusBarMacroButton(bool ARecording)
{
    // While a macro is recorded the record button pauses it.
    QAction* wanted = FActions->Action(
        ARecording ? QStringLiteral("ActionToolsMacroPause") : QStringLiteral("ActionToolsMacroRecord"));
    QToolButton* button = FStatusBarPanels->SpeedButtonMacroRecordPause;
    if (wanted && button->defaultAction() != wanted)
        button->setDefaultAction(wanted);
}

void TMainForm::AddEditorPopupEntries()
{
    // Snippets, case, translation and the view switches after the editing entries.
    QMenu* popup = FPopupMenuEditor;
    popup->addSeparator();
    FPopupMenuEditorSnippets = popup->addMenu(QString());
    FPopupMenuEditorSnippets->setObjectName(QStringLiteral("MenuItemSnippets"));
    if (QAction* snippets = FActions->Action(QStringLiteral("ActionEditInsertSnippets")))
        FPopupMenuEditorSnippets->setTitle(snippets->text());
    FillMenu(popup,
        ParseMenuText(QStringLiteral(
            "@ToggleCase [ ActionEditToggleCase - ActionEditToggleCaseUpper ActionEditToggleCaseLower "
            "ActionEditToggleCaseAlternating ActionEditToggleCaseSentence ActionEditToggleCaseTitle ] "
            "ActionEditTranslate [ ActionEditTranslateFromTo ActionEditTranslateToFrom ] - "
            "ActionView [ ActionViewWordWrap ActionViewLineNumbers ActionViewSpecialChars ActionViewSelectionMode "
            "ActionViewMinimap ActionViewRuler ActionViewSplit ActionViewBookmarkList ActionViewHexEditor "
            "ActionViewXMLTree ]")),
        *FActions);
}

void TMainForm::PrepareEditorPopupSnippets(TCustomInkory* AEditor)
{
    // One entry per snippet of the control: keyword, and " - " and the description.
    QMenu* menu = FPopupMenuEditorSnippets;
    menu->clear();
    const TInkoryCompletionProposalSnippets* snippets
        = AEditor && AEditor->CompletionProposal() ? AEditor->CompletionProposal()->Snippets() : nullptr;
    const int count = snippets ? snippets->Items().Count() : 0;
    for (int i = 0; i < count; ++i) {
        const TInkoryCompletionProposalSnippetItem* item = snippets->Items().Items(i);
        QString caption = item->Keyword();
        if (!item->Description().isEmpty())
            caption += QLatin1String(" - ") + item->Description();
        // The key is shown, not bound: the control runs it itself.
        if (item->ShortCut())
            caption += u'\t' + ShortCutToText(item->ShortCut());
        QAction* entry = menu->addAction(EscapeAmpersands(caption));
        connect(entry, &QAction::triggered, this, [AEditor, i] {
            const TInkoryCompletionProposalSnippets* list = AEditor->CompletionProposal()->Snippets();
            if (i < list->Items().Count())
                AEditor->InsertSnippet(list->Items().Items(i), AEditor->TextPosition());
        });
    }
    menu->menuAction()->setVisible(count > 0);
}

void TMainForm::ApplyColorNames()
{
    // The colour lists show the colour names of the language file.
    QHash<QString, QString> names;
    if (const TMyMultiStringHolder* holder = LanguageDataModule()->MultiStringHolderColorConstant())
        for (int i = 0; i < holder->MultipleStrings()->Count(); ++i) {
            const TMyMultiStringHolderCollectionItem* item = holder->MultipleStrings()->GetItem(i);
            names.insert(item->Name(), item->Text().trimmed());
        }
    TMyColorComboBox::SetColorNames(names);
}
