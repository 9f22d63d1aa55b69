// The drop-down pickers of the title bar and the status bar (encoding, highlighter, colour
// theme, open documents), and the popup menus of the document tabs and the bookmark list,
// each prepared for the active document just before it opens.
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/MainFormDirectory.h"
#include "app/mainwindow/StatusBarPanels.h"
#include "app/mainwindow/TitleBar.h"

#include "app/dialogs/PopupPickers.h"
#include "app/documents/Editor.h"
#include "app/documents/ImageView.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/encodings/Encodings.h"
#include "app/foundation/forms/Skin.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/TimerActive.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace {

// A click on the button that opened a picker closes the picker; without this the same
// click would reach the button again and reopen it at once.
class TPickerAnchorFilter : public QObject {
public:
    // The picker is the parent and so owns the filter. That is why CreatePopups makes it with a
    // bare new and keeps no pointer, and why FPicker cannot dangle while the filter is installed.
    TPickerAnchorFilter(TPopupListDialog* APicker)
        : QObject(APicker)
        , FPicker(APicker)
    {
        // ShowPicker finds the filter again by this name among the picker's direct children and
        // casts what it finds, so no other direct child may carry the same name.
        setObjectName(QStringLiteral("PickerAnchorFilter"));
        APicker->installEventFilter(this);
    }
    // The button the picker was last opened from, set anew by ShowPicker at each opening. It is
    // null for a picker opened from the tab menu, and a QPointer turns null by itself if the
    // button is deleted; in both cases no press counts as being on the button.
    QPointer<QWidget> Anchor;

protected:
    // Qt sends the press that closes a popup on to the widget underneath unless WA_NoMouseReplay
    // is set. An event filter sees the press before the picker itself does, so the attribute is
    // decided in time for that same press.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AWatched == FPicker && AEvent->type() == QEvent::MouseButtonPress) {
            // The press and the button are compared in screen coordinates, since they belong to
            // different windows. A button of 80 by 24 pixels at (100, 20) takes in presses up to
            // (179, 43); one at (180, 43) is beside it.
            const QPoint global = static_cast<QMouseEvent*>(AEvent)->globalPosition().toPoint();
            const bool onAnchor = Anchor && Anchor->isVisible()
                && QRect(Anchor->mapToGlobal(QPoint(0, 0)), Anchor->size()).contains(global);
            // Written on both outcomes: a press elsewhere must clear what an earlier press on the
            // button had set, or the widget under that press would miss its click.
            FPicker->setAttribute(Qt::WA_NoMouseReplay, onAnchor);
        }
        // The press is watched and never swallowed, because the picker still needs it in order to
        // close.
        return false;
    }

private:
    TPopupListDialog* FPicker;
};

// Puts the shared action itself into the menu, so a text, check mark or visibility set on it
// elsewhere shows here as well. An unknown name adds nothing and returns null, which callers must
// check before using the result.
QAction* AddAction(QMenu* AMenu, TMainActions* AActions, const char* AName)
{
    QAction* action = AActions->Action(QLatin1String(AName));
    if (action)
        AMenu->addAction(action);
    return action;
}

} // namespace

// Runs after the title bar, the status bar panels, the actions and the button bars are made, as it
// reads them all without a test. The pickers get callbacks instead of values, so what they mark as
// selected is looked up when they ask and follows the active document.
void TMainForm::CreatePopups()
{
    // The lists the highlighter and theme pickers offer: every built-in name.
    TOptionsContainer* options = OptionsContainer();
    options->HighlighterStrings = LanguageDataModule()->GetHighlighters();
    options->HighlighterColorStrings = LanguageDataModule()->GetHighlighterColors();
    FPopupEncodingDialog = new TPopupEncodingDialog(this);
    FPopupFilesDialog = new TPopupFilesDialog(this);
    FPopupHighlighterDialog = new TPopupHighlighterDialog(this);
    FPopupHighlighterColorDialog = new TPopupHighlighterColorDialog(this);
    for (TPopupListDialog* picker : std::initializer_list<TPopupListDialog*> {
             FPopupEncodingDialog, FPopupFilesDialog, FPopupHighlighterDialog, FPopupHighlighterColorDialog }) {
        picker->SetPopupParent(this);
        new TPickerAnchorFilter(picker);
        picker->OnPopupClose = [this](bool) { FTitleBar->update(); };
    }

    FPopupEncodingDialog->OnGetSelectedEncoding = [this](TEncoding*& AEncoding) {
        // With no text editor active the picker still needs an entry to mark, and the ANSI
        // encoding is taken.
        TInkory* editor = FEditor ? FEditor->GetActiveEditor() : nullptr;
        AEncoding = editor ? editor->Lines()->Encoding() : Encodings()->Encoding(TEncodings::ANSIIndex);
    };
    FPopupEncodingDialog->OnSelectEncoding = [this](int AIndex) { SelectedEncodingClick(AIndex); };
    // The current highlighter is read back from the title bar item's text, not from the editor.
    // The text must therefore match a name in the picker's list; the theme picker below works the
    // same way.
    FPopupHighlighterDialog->OnGetSelectedHighlighter
        = [this](QString& AName) { AName = TTitleBar::ItemText(FTitleBar->FTitleBarItemHighlighter); };
    FPopupHighlighterDialog->OnSelectHighlighter = [this](const QString& AName) { SelectedHighlighterClick(AName); };
    FPopupHighlighterColorDialog->OnGetSelectedThemeColor
        = [this](QString& AName) { AName = TTitleBar::ItemText(FTitleBar->FTitleBarItemEditorTheme); };
    FPopupHighlighterColorDialog->OnSelectHighlighterColor
        = [this](const QString& AName) { SelectedHighlighterColorClick(AName); };
    FPopupFilesDialog->OnGetSelectedFile = [this](QString& AFile) { AFile = FTitleBar->Filename(); };
    FPopupFilesDialog->OnSelectFile = [this](int APageIndex) { PopupFilesSelectedFileClick(APageIndex); };
    FPopupFilesDialog->OnGetFiles = [this](TListEntries& AFiles) {
        // The pages of the active column in page order; the "new file" tab is not a page.
        QTabWidget* pages = FEditor ? FEditor->PageControl() : nullptr;
        // Stops one short of the last tab: with four tabs it visits 0, 1 and 2. The test of pages
        // in the condition leaves the list empty when there is no active column.
        for (int i = 0; pages && i < pages->count() - 1; ++i) {
            auto* page = qobject_cast<TsTabSheet*>(pages->widget(i));
            if (!page)
                continue;
            QString name = page->DocumentFilename();
            if (name.isEmpty())
                name = page->BaseCaption();
            // The entry carries the tab's own index, not its place in the list, so a page skipped
            // above does not shift the numbers of those after it.
            AFiles.append({ name, i });
        }
    };

    // Title-bar items and status-bar buttons open the pickers under themselves.
    const auto bind = [this](QToolButton* AButton, TPopupListDialog* APicker) {
        connect(AButton, &QToolButton::clicked, this, [this, AButton, APicker] { ShowPicker(APicker, AButton); });
    };
    bind(FTitleBar->FTitleBarItemFilename, FPopupFilesDialog);
    bind(FTitleBar->FTitleBarItemEncoding, FPopupEncodingDialog);
    bind(FTitleBar->FTitleBarItemHighlighter, FPopupHighlighterDialog);
    bind(FTitleBar->FTitleBarItemEditorTheme, FPopupHighlighterColorDialog);
    bind(FStatusBarPanels->SpeedButtonStatusBarEncoding, FPopupEncodingDialog);
    bind(FStatusBarPanels->SpeedButtonStatusBarHighlighter, FPopupHighlighterDialog);
    bind(FStatusBarPanels->SpeedButtonStatusBarEditorTheme, FPopupHighlighterColorDialog);
    // The keys open them from the title bar.
    const struct {
        const char* Action;
        QToolButton* Item;
        TPopupListDialog* Picker;
    } keys[] = {
        { "ActionOpenFileList", FTitleBar->FTitleBarItemFilename, FPopupFilesDialog },
        { "ActionOpenEncoding", FTitleBar->FTitleBarItemEncoding, FPopupEncodingDialog },
        { "ActionOpenHighlighter", FTitleBar->FTitleBarItemHighlighter, FPopupHighlighterDialog },
        { "ActionOpenEditorTheme", FTitleBar->FTitleBarItemEditorTheme, FPopupHighlighterColorDialog },
    };
    // The handlers run long after this function has returned, so each one copies its row; a
    // reference into the local array would dangle.
    for (const auto& key : keys)
        FActions->SetHandler(QLatin1String(key.Action), [this, key](QAction*) {
            // Pressing the key again while the picker is showing leaves it alone instead of
            // opening it a second time.
            if (!key.Picker->isVisible())
                ShowPicker(key.Picker, key.Item);
        });

    // The document tabs' popup menu.
    FPopupMenuFile = new QMenu(this);
    FPopupMenuFile->setObjectName(QStringLiteral("PopupMenuFile"));
    QMenu* m = FPopupMenuFile;
    AddAction(m, FActions, "ActionFileRunCommandFile");
    // The separator has a name because PopupMenuFilePopup looks it up to show and hide it together
    // with the entry above.
    m->addSeparator()->setObjectName(QStringLiteral("MenuItemFileRunCommandFileDivider"));
    AddAction(m, FActions, "ActionFileCloseActive");
    AddAction(m, FActions, "ActionFileCloseAllOther");
    AddAction(m, FActions, "ActionFileCloseAll");
    m->addSeparator();
    AddAction(m, FActions, "ActionFileSave");
    AddAction(m, FActions, "ActionFileSaveAs");
    AddAction(m, FActions, "ActionFileReload");
    AddAction(m, FActions, "ActionFileRenameTab");
    m->addSeparator();
    // Both names serve as stems: "FileReopen" finds the button bar's menu, the action
    // "ActionFileReopen" for the caption, and gives the item the name "MenuItemFileReopen". The
    // menu is shared with the bar, not copied, so its entries are the same in both places.
    for (const char* list : { "FileReopen", "FileFavourites" })
        if (QMenu* source = FBars->PopupMenus.value(QLatin1String(list))) {
            QAction* action = FActions->Action(QLatin1String("Action") + QLatin1String(list));
            // addMenu returns the submenu's own menu action, so the text and the name set here
            // belong to the shared menu wherever it is shown.
            QAction* item = m->addMenu(source);
            item->setText(action ? action->text() : QLatin1String(list));
            item->setObjectName(QLatin1String("MenuItem") + QLatin1String(list));
        }
    AddAction(m, FActions, "ActionFileAddToFavourites");
    m->addSeparator();
    // Pickers from the tab; with a skin the title bar offers them instead.
    const struct {
        const char* Name;
        const char* Caption;
        TPopupListDialog* Picker;
    } pickers[] = { { "MenuItemEncoding", "Encoding", FPopupEncodingDialog },
        { "MenuItemHighlighter", "Highlighter", FPopupHighlighterDialog },
        { "MenuItemTheme", "Theme", FPopupHighlighterColorDialog } };
    for (const auto& p : pickers) {
        QAction* item = m->addAction(tr(p.Caption) + QStringLiteral("..."));
        item->setObjectName(QLatin1String(p.Name));
        TPopupListDialog* picker = p.Picker;
        // There is no button to open under, so ShowPicker gets a null anchor and places the picker
        // by the mouse pointer.
        connect(item, &QAction::triggered, this, [this, picker] { ShowPicker(picker, nullptr); });
    }
    m->addSeparator()->setObjectName(QStringLiteral("MenuItemPickersDivider"));
    // These are only made checkable here. Their check marks depend on the active page and are set
    // in PopupMenuFilePopup before each opening.
    for (const char* name : { "ActionFileCanClose", "ActionFileReadOnly", "ActionFileReloadAutomatically",
             "ActionFileMoveCaretAtTheEndAfterReload", "ActionFileTrimTrailingSpaces", "ActionFileSimpleEditorMode" })
        if (QAction* action = AddAction(m, FActions, name))
            action->setCheckable(true);
    m->addSeparator();
    if (QAction* sortBy = FActions->Action(QStringLiteral("ActionFileSortFilesBy"))) {
        // Only the text of the sort action is used, as the submenu's caption; the action itself is
        // not put into the menu.
        QMenu* sort = m->addMenu(sortBy->text());
        sort->setObjectName(QStringLiteral("MenuItemFileSortFilesBy"));
        for (const char* name : { "ActionFileSortFilesByNone", "ActionFileSortFilesByDateTime",
                 "ActionFileSortFilesByName", "ActionFileSortFilesByPath" })
            AddAction(sort, FActions, name);
    }
    m->addSeparator();
    AddAction(m, FActions, "ActionFileSelectFromDirectory");
    AddAction(m, FActions, "ActionFileOpenFileExplorer");
    AddAction(m, FActions, "ActionFileContextMenu");
    AddAction(m, FActions, "ActionFileInfo");
    // The file poll waits while the menu is open, so no reload question cuts into it.
    connect(m, &QMenu::aboutToShow, this, [this] { PopupMenuFilePopup(); });
    // Counterpart of the stop in PopupMenuFilePopup. The option is read when the menu closes, so
    // polling stays off if it is switched off by then.
    connect(m, &QMenu::aboutToHide, this, [this] {
        if (OptionsContainer()->PollFileChanges())
            SetTimerActive(FTimer, true);
    });

    // The bookmark list's popup menu, handed to every document manager.
    FPopupMenuBookmarkList = new QMenu(this);
    FPopupMenuBookmarkList->setObjectName(QStringLiteral("PopupMenuBookmarkList"));
    if (QAction* filters = AddAction(FPopupMenuBookmarkList, FActions, "ActionBookmarkListShowFilters")) {
        filters->setCheckable(true);
        FActions->SetHandler(QStringLiteral("ActionBookmarkListShowFilters"), [this](QAction*) {
            if (FEditor)
                FEditor->ToggleBookmarkListShowFilters();
        });
    }
    // Columns that exist by now get the menu here; those connected afterwards get it in
    // ConnectPageControlPopup.
    for (TEditor* editor : Editors())
        editor->FPopupMenuBookmarkList = FPopupMenuBookmarkList;
    // The setting is asked of the active column, which may have changed since the last opening, so
    // the check mark is read afresh.
    connect(FPopupMenuBookmarkList, &QMenu::aboutToShow, this, [this] {
        if (QAction* filters = FActions->Action(QStringLiteral("ActionBookmarkListShowFilters")))
            filters->setChecked(FEditor && FEditor->BookmarkListShowFilters());
    });
}

// The one way by which buttons, keys and the tab menu open a picker. AAnchor may be null or
// hidden; then the picker opens near the top of the window instead of under a button.
void TMainForm::ShowPicker(TPopupListDialog* APicker, QWidget* AAnchor)
{
    // Without the file list the file-name item only shows the name.
    if (!APicker || (APicker == FPopupFilesDialog && !OptionsContainer()->TitlebarFileListVisible()))
        return;
    // Stored on every opening, null included, so that a button used earlier does not go on
    // counting as the opener. The filter class has no meta-object of its own, hence the lookup by
    // name and the static cast.
    if (QObject* filter
        = APicker->findChild<QObject*>(QStringLiteral("PickerAnchorFilter"), Qt::FindDirectChildrenOnly))
        static_cast<TPickerAnchorFilter*>(filter)->Anchor = AAnchor;
    QPoint at;
    // A visible button puts the picker at its lower left corner. Otherwise it takes the pointer's
    // x and a y 10 pixels below the form's top: with the form at y 200 and the pointer at x 640 it
    // opens at (640, 210).
    if (AAnchor && AAnchor->isVisible())
        at = AAnchor->mapToGlobal(QPoint(0, AAnchor->height()));
    else
        at = QPoint(QCursor::pos().x(), mapToGlobal(QPoint(0, 0)).y() + 10);
    // A window pushed partly off the left or top edge gives negative coordinates, which are raised
    // to 0: (-15, 40) becomes (0, 40).
    APicker->Execute(QPoint(qMax(0, at.x()), qMax(0, at.y())));
}

void TMainForm::PopupFilesSelectedFileClick(int APageIndex)
{
    QTabWidget* pages = FEditor ? FEditor->PageControl() : nullptr;
    // The last tab is no document, so the highest valid index is count() - 2: 2 with four tabs.
    // With that tab alone the limit is -1 and every index is refused. Past this test FEditor
    // cannot be null, since pages came from it.
    if (!pages || APageIndex < 0 || APageIndex > pages->count() - 2)
        return;
    // The page is switched before the refreshes below, because they work from the active document.
    pages->setCurrentIndex(APageIndex);
    SetTitleBarMenuCaptions();
    if (TInkory* editor = FEditor->GetActiveEditor())
        EditorCaretChanged(editor);
    UpdateActionStates();
    UpdateFavouriteHint();
    FDirectoryPanel->SelectActiveFileInDirectory(false);
}

// Called for a column's page control to give its tabs the popup menu. The connected click handler
// keeps plain pointers to both arguments, so the column must live as long as its tab bar does.
void TMainForm::ConnectPageControlPopup(TEditor* AEditor, TMyPageControl* APageControl)
{
    AEditor->FPopupMenuBookmarkList = FPopupMenuBookmarkList;
    // A bookmark list's new width, kept as the option, reaches every list of every column.
    AEditor->BookmarkListUpdateForAllBookmarkLists = [this] {
        // Editors() is asked when a width changes, not now, so columns added later are reached
        // too.
        for (TEditor* editor : Editors())
            for (int i = 0; i < editor->DocumentCount(); ++i)
                editor->AlignBookmarkList(editor->Document(i));
    };
    QTabBar* bar = APageControl->tabBar();
    // Without this policy the tab bar would not emit customContextMenuRequested and the handler
    // below would never run.
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, AEditor, APageControl, bar](const QPoint& APos) {
        // A right click on a document tab makes it the active one; the "new file" tab has
        // no popup.
        const int index = RowsTabAt(bar, APos);
        if (index < 0 || index > APageControl->count() - 2)
            return;
        // The column first, then the page, and the menu last: opening it runs PopupMenuFilePopup,
        // which reads the active page of the active column and so must already find the clicked
        // tab there.
        SetActiveEditor(AEditor);
        APageControl->setCurrentIndex(index);
        FPopupMenuFile->popup(bar->mapToGlobal(APos));
    });
}

// Fits the shared actions to the active page each time the menu is about to show. A page can be
// missing or have no text editor; the checks then come out false and the entries that need an
// editor are hidden.
void TMainForm::PopupMenuFilePopup()
{
    FTimer->stop();
    // The general refresh comes first, so that the visibility and check marks set below have the
    // last word.
    UpdateActionStates();
    TsTabSheet* page = FEditor ? FEditor->GetActivePage() : nullptr;
    TInkory* editor = page ? page->FEditor : nullptr;
    const bool commandFile
        = editor && editor->Highlighter() && editor->Highlighter()->Name() == QLatin1String("Command File");
    // This action and ActionFileContextMenu are used untested and must exist in FActions; the
    // flags further down tolerate a missing one.
    FActions->Action(QStringLiteral("ActionFileRunCommandFile"))->setVisible(commandFile);
    for (QAction* action : FPopupMenuFile->actions())
        if (action->objectName() == QLatin1String("MenuItemFileRunCommandFileDivider"))
            action->setVisible(commandFile);
    // The name is empty without an editor, and a document may name a file that is not on disk. The
    // context menu entry needs a real file, so it is hidden in both cases.
    const QString file = editor ? editor->FullFilename() : QString();
    FActions->Action(QStringLiteral("ActionFileContextMenu"))->setVisible(!file.isEmpty() && QFileInfo(file).isFile());
    const struct {
        const char* Name;
        bool Checked;
    } flags[] = {
        { "ActionFileCanClose", page && page->FCanClose },
        { "ActionFileReadOnly", editor && editor->ReadOnly() },
        { "ActionFileReloadAutomatically", page && page->FReloadAutomatically },
        { "ActionFileTrimTrailingSpaces", page && page->FTrimTrailingSpaces },
        { "ActionFileMoveCaretAtTheEndAfterReload", page && page->FMoveCaretAtTheEndAfterReload },
        { "ActionFileSimpleEditorMode", editor && editor->SimpleMode() },
    };
    for (const auto& f : flags)
        if (QAction* action = FActions->Action(QLatin1String(f.Name)))
            action->setChecked(f.Checked);
    // The picker entries show only when no skin is active and the page has a text editor to apply
    // them to; their separator follows the same rule.
    const bool pickers = !SkinManager()->Active();
    for (const char* name : { "MenuItemEncoding", "MenuItemHighlighter", "MenuItemTheme" })
        for (QAction* action : FPopupMenuFile->actions())
            if (action->objectName() == QLatin1String(name))
                action->setVisible(pickers && editor);
    for (QAction* action : FPopupMenuFile->actions())
        if (action->objectName() == QLatin1String("MenuItemPickersDivider"))
            action->setVisible(pickers && editor);
}
