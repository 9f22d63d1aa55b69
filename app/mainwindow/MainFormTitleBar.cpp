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
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {

// A menu of names with the current one checked; AChoose gets the index in ANames.
void FillPicker(
    QMenu* AMenu, const QStringList& ANames, const QString& ACurrent, const std::function<void(int)>& AChoose)
{
    AMenu->clear();
    auto* group = new QActionGroup(AMenu);
    for (int i = 0; i < ANames.size(); ++i) {
        QAction* item = AMenu->addAction(EscapeAmpersands(ANames[i]));
        item->setCheckable(true);
        item->setChecked(ANames[i] == ACurrent);
        item->setData(i);
        group->addAction(item);
        QObject::connect(item, &QAction::triggered, AMenu, [AChoose, i] { AChoose(i); });
    }
}

} // namespace

void TMainForm::CreateTitleBar()
{
    FTitleBar = new TTitleBar(menuBar());
    menuBar()->setCornerWidget(FTitleBar, Qt::TopRightCorner);
    QMenu* encodings = FTitleBar->FTitleBarItemEncoding->menu();
    QMenu* highlighters = FTitleBar->FTitleBarItemHighlighter->menu();
    QMenu* themes = FTitleBar->FTitleBarItemEditorTheme->menu();
    QMenu* files = FTitleBar->FTitleBarItemFilename->menu();
    connect(encodings, &QMenu::aboutToShow, this, [this, encodings] {
        TInkory* editor = FEditor ? FEditor->GetActiveEditor() : nullptr;
        const QString current = editor ? GetEncodingName(editor->Lines()->Encoding()) : QString();
        FillPicker(encodings, Encodings()->Names(), current, [this](int AIndex) { SelectedEncodingClick(AIndex); });
    });
    connect(highlighters, &QMenu::aboutToShow, this, [this, highlighters] {
        const QStringList names = OptionsContainer()->HighlighterStrings;
        FillPicker(highlighters, names, TTitleBar::ItemText(FTitleBar->FTitleBarItemHighlighter),
            [this, names](int AIndex) { SelectedHighlighterClick(names.value(AIndex)); });
    });
    connect(themes, &QMenu::aboutToShow, this, [this, themes] {
        const QStringList names = OptionsContainer()->HighlighterColorStrings;
        FillPicker(themes, names, TTitleBar::ItemText(FTitleBar->FTitleBarItemEditorTheme),
            [this, names](int AIndex) { SelectedHighlighterColorClick(names.value(AIndex)); });
    });
    connect(files, &QMenu::aboutToShow, this, [this, files] {
        QStringList names;
        QList<int> pages;
        if (FEditor)
            for (int i = 0; i < FEditor->DocumentCount(); ++i)
                if (TsTabSheet* page = FEditor->Document(i)) {
                    const QString file = page->FEditor ? page->FEditor->FullFilename() : QString();
                    names.append(file.isEmpty() ? page->BaseCaption() : file);
                    pages.append(FEditor->PageControl()->indexOf(page));
                }
        FillPicker(files, names, FTitleBar->Filename(), [this, pages](int AIndex) {
            if (FEditor && AIndex < pages.size()) {
                FEditor->PageControl()->setCurrentIndex(pages[AIndex]);
                UpdateActionStates();
            }
        });
    });
    // The status-bar buttons open the same pickers.
    FStatusBarPanels->SpeedButtonStatusBarEncoding->setMenu(encodings);
    FStatusBarPanels->SpeedButtonStatusBarHighlighter->setMenu(highlighters);
    FStatusBarPanels->SpeedButtonStatusBarEditorTheme->setMenu(themes);
    FTitleBar->FTitleBarItemFavouriteList->setMenu(FBars->PopupMenus.value(QStringLiteral("FileFavourites")));
    connect(FTitleBar, &TTitleBar::FavouriteClicked, this, [this] { TitleBarFavouriteClick(); });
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
    const QString file = editor ? editor->FullFilename() : QString();
    SetTitleBarFilename(options->TitlebarFilenameVisible() ? file : QString());
    SetFavouriteState(file);
    FTitleBar->FTitleBarItemFavourite->setVisible(options->TitlebarFavouriteVisible());
    FTitleBar->FTitleBarItemFavouriteList->setVisible(
        options->TitlebarFavouriteVisible() && options->TitlebarFavouriteListVisible());
}

void TMainForm::SetTitleBarFilename(const QString& AFilename)
{
    // Never wider than the room left of the pickers: a third of the window at most.
    const int pickers = FTitleBar->FTitleBarItemEncoding->sizeHint().width()
        + FTitleBar->FTitleBarItemHighlighter->sizeHint().width()
        + FTitleBar->FTitleBarItemEditorTheme->sizeHint().width();
    const int room = qMax(120, qMin(width() / 3, width() - pickers - 300));
    FTitleBar->SetFilename(AFilename, room);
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
