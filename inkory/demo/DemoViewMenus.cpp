/*
 * Builds the View and Search menus for one editor control. Each View entry takes its check mark
 * from the control when the menu is built and from then on passes changes one way, from the menu
 * to the control; a setting changed elsewhere does not move the mark. The Search entries share the
 * search text kept in the control, so Find Next and Find Previous go on with what Find last set.
 * The lambdas hold plain pointers to the editor, which must live as long as the menus can be used.
 */
#include "inkory/demo/DemoViewMenus.h"

#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryMatchingPairs.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/options/InkoryScroll.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace {

// The mark is set before the signal is connected, so building the menu does not call AApply.
// toggled fires on any later change of the mark, by click or by code. With AMenu as the context
// the connection ends with the menu.
QAction* AddToggle(QMenu* AMenu, const QString& AText, bool AChecked, const std::function<void(bool)>& AApply)
{
    QAction* action = AMenu->addAction(AText);
    action->setCheckable(true);
    action->setChecked(AChecked);
    QObject::connect(action, &QAction::toggled, AMenu, AApply);
    return action;
}

} // namespace

void AddDemoViewMenus(QMenuBar* AMenuBar, TCustomInkory* AEditor, QWidget* AParent)
{
    QMenu* view = AMenuBar->addMenu(QStringLiteral("&View"));
    AddToggle(view, QStringLiteral("&Minimap"), AEditor->Minimap()->Visible(),
        [AEditor](bool AOn) { AEditor->Minimap()->SetVisible(AOn); });
    AddToggle(view, QStringLiteral("Minimap &Shadow"), AEditor->Minimap()->Shadow()->Visible(),
        [AEditor](bool AOn) { AEditor->Minimap()->Shadow()->SetVisible(AOn); });
    AddToggle(view, QStringLiteral("Minimap &Indicator Blending"),
        AEditor->Minimap()->Indicator()->Options().Contains(ioUseBlending), [AEditor](bool AOn) {
            AEditor->Minimap()->Indicator()->SetOption(ioUseBlending, AOn);
            // After the option changes, the buffered minimap is dropped and a repaint requested,
            // so the minimap is drawn with the new blending.
            AEditor->ClearMinimapBuffer();
            AEditor->Invalidate();
        });
    AddToggle(view, QStringLiteral("&Ruler"), AEditor->Ruler()->Visible(),
        [AEditor](bool AOn) { AEditor->Ruler()->SetVisible(AOn); });
    AddToggle(view, QStringLiteral("Search M&ap"), AEditor->Search()->Map()->Visible(),
        [AEditor](bool AOn) { AEditor->Search()->Map()->SetVisible(AOn); });
    AddToggle(view, QStringLiteral("Scroll S&hadow"), AEditor->Scroll()->Shadow()->Visible(),
        [AEditor](bool AOn) { AEditor->Scroll()->Shadow()->SetVisible(AOn); });
    AddToggle(view, QStringLiteral("Matching &Pairs"), AEditor->MatchingPairs()->Active(), [AEditor](bool AOn) {
        AEditor->MatchingPairs()->SetActive(AOn);
        // Scanned again after the switch and before the repaint, so the pair on record fits the
        // new state.
        AEditor->ScanMatchingPair();
        AEditor->Invalidate();
    });

    QMenu* search = AMenuBar->addMenu(QStringLiteral("&Search"));
    QAction* find = search->addAction(QStringLiteral("&Find..."));
    find->setShortcut(QKeySequence::Find);
    QObject::connect(find, &QAction::triggered, AParent, [AEditor, AParent] {
        bool ok = false;
        const QString text = QInputDialog::getText(AParent, QStringLiteral("Find"), QStringLiteral("Text to find:"),
            QLineEdit::Normal, AEditor->Search()->SearchText(), &ok);
        // ok tells Cancel from an empty entry: Cancel keeps the previous search text, while
        // confirming an empty field sets an empty one.
        if (ok)
            AEditor->Search()->SetSearchText(text); // selects the first hit
    });
    QAction* next = search->addAction(QStringLiteral("Find &Next"));
    next->setShortcut(QKeySequence::FindNext);
    QObject::connect(next, &QAction::triggered, AParent, [AEditor] { AEditor->FindNext(); });
    QAction* previous = search->addAction(QStringLiteral("Find &Previous"));
    previous->setShortcut(QKeySequence::FindPrevious);
    QObject::connect(previous, &QAction::triggered, AParent, [AEditor] { AEditor->FindPrevious(); });
}
