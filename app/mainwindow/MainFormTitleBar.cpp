// The title-bar items in the bar right of the menu bar: the active file's name with the
// open-files list, the favourite marker, and the encoding, highlighter and theme pickers
// (shared with the status-bar buttons).
#include "app/foundation/controls/MyPageControl.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainBars.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/StatusBarPanels.h"
#include "app/mainwindow/TitleBar.h"

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/encodings/Encodings.h"
#include "app/foundation/options/OptionsContainer.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

void TMainForm::CreateTitleBar()
{
    FTitleBar = new TTitleBar(menuBar());
    menuBar()->setCornerWidget(FTitleBar, Qt::TopRightCorner);
    CreatePopups(); // the pickers of the title bar and the status bar
    FTitleBar->FTitleBarItemFavouriteList->setMenu(FBars->PopupMenus.value(QStringLiteral("FileFavourites")));
    connect(FTitleBar, &TTitleBar::FavouriteClicked, this, [this] { TitleBarFavouriteClick(); });
    connect(FTitleBar->FTitleBarItemMagnifier, &QToolButton::clicked, this, [this] {
        if (QAction* magnifier = FActions->Action(QStringLiteral("ActionToolsMagnifier")))
            magnifier->trigger();
    });
}

void TMainForm::SetTitleBarMenuCaptions()
{
    if (!FTitleBar)
        return;
    const TOptionsContainer* options = OptionsContainer();
    TInkory* editor = FEditor ? FEditor->GetActiveEditor() : nullptr;
    QString encoding, highlighter, theme;
    if (editor) {
        encoding = GetEncodingName(editor->Lines()->Encoding());
        if (TInkoryHighlighter* h = editor->Highlighter()) {
            highlighter = h->Name();
            theme = h->Colors() ? h->Colors()->Name() : QString();
        }
    }
    TTitleBar::SetItemText(FTitleBar->FTitleBarItemEncoding, options->ShowEncodingSelection() ? encoding : QString());
    TTitleBar::SetItemText(
        FTitleBar->FTitleBarItemHighlighter, options->ShowHighlighterSelection() ? highlighter : QString());
    TTitleBar::SetItemText(
        FTitleBar->FTitleBarItemEditorTheme, options->ShowHighlighterColorSelection() ? theme : QString());
    SetStatusBarDocumentButtons(encoding, highlighter, theme);
    const TsTabSheet* page = FEditor ? FEditor->GetActivePage() : nullptr;
    const QString file = page ? page->DocumentFilename() : QString();
    SetTitleBarFilename(options->TitlebarFilenameVisible() ? file : QString());
    SetFavouriteState(file);
    FTitleBar->FTitleBarItemFavourite->setVisible(options->TitlebarFavouriteVisible());
    FTitleBar->FTitleBarItemFavouriteList->setVisible(
        options->TitlebarFavouriteVisible() && options->TitlebarFavouriteListVisible());
    FTitleBar->FTitleBarItemMagnifier->setVisible(options->TitlebarMagnifierVisible());
    SetTitleBarWindowItems();
    FShownTitle = ReadTitleBarFacts(FEditor);
}

void TMainForm::SetTitleBarFilename(const QString& AFilename)
{
    // The title bar shares its row with the menu bar's tabs (or the main menu), which
    // come first: the name gets what they and the other title-bar items leave, a third
    // of the window at most. A fixed reserve was too little once the tabs grew with the
    // font, and hid Tools and Help behind scroll arrows.
    QTabWidget* pages = FBars->PageControlMenuBar();
    int menus = 0;
    if (pages->cornerWidget(Qt::TopRightCorner) == FTitleBar)
        menus = pages->tabBar()->sizeHint().width();
    else
        for (QAction* menu : menuBar()->actions())
            if (menu->isVisible())
                menus += menuBar()->actionGeometry(menu).width();
    QToolButton* name = FTitleBar->FTitleBarItemFilename;
    const int items = FTitleBar->sizeHint().width() - (name->isHidden() ? 0 : name->sizeHint().width());
    const int frame = name->sizeHint().width() - name->fontMetrics().horizontalAdvance(name->text());
    const int spare = 2 * style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    FTitleBar->SetFilename(AFilename, qMin(width() / 3, width() - menus - items - frame - spare));
}

void TMainForm::SetFavouriteState(const QString& AFilename)
{
    FTitleBar->SetFavourite(
        !AFilename.isEmpty() && OptionsContainer()->FavouriteFileStrings.contains(AFilename), !AFilename.isEmpty());
    UpdateFavouriteHint();
}

void TMainForm::UpdateFavouriteHint()
{
    const QString name = FTitleBar->IsFavourite() ? QStringLiteral("ActionFileRemoveFromFavourites")
                                                  : QStringLiteral("ActionFileAddToFavourites");
    QAction* action = FActions->Action(name);
    if (!action)
        return;
    QString hint = action->text().remove(u'&');
    if (!FTitleBar->IsFavourite() && !action->shortcut().isEmpty())
        hint += QLatin1String(" (") + action->shortcut().toString(QKeySequence::NativeText) + u')';
    FTitleBar->FTitleBarItemFavourite->setToolTip(hint);
}

void TMainForm::TitleBarFavouriteClick()
{
    const bool add = !FTitleBar->IsFavourite();
    if (QAction* action = FActions->Action(
            add ? QStringLiteral("ActionFileAddToFavourites") : QStringLiteral("ActionFileRemoveFromFavourites")))
        action->trigger();
    SetTitleBarMenuCaptions();
}
