#include "app/dialogs/options/OptionsListPage.h"

#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/clickrow/ClickrowLooks.h"
#include "app/foundation/forms/CommonUtils.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>

QTreeWidget* CreateListTree(QWidget* AParent, const QStringList& ACaptions, const QList<int>& AWidths)
{
    auto* tree = new QTreeWidget(AParent);
    tree->setObjectName(QStringLiteral("VirtualDrawTree"));
    tree->setColumnCount(int(ACaptions.size()));
    tree->setHeaderLabels(ACaptions);
    for (int i = 0; i < AWidths.size(); ++i)
        tree->setColumnWidth(i, AWidths[i]);
    tree->header()->setStretchLastSection(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setAllColumnsShowFocus(true);
    SetVirtualTreeColors(tree);
    return tree;
}

TClickrow* CreateCommandRow(QWidget* AParent, const QList<QAction*>& AActions)
{
    auto* row = new TClickrow(AParent);
    row->setObjectName(QStringLiteral("Clickrow"));
    // Caption buttons, as the menu bar shows them: these commands have no images.
    row->SetOptions(TClickrowOptions(row->Options() | opFormatCaptions | opShowCaptions));
    row->SetAutoSize(true);
    row->Items().BeginUpdate();
    for (QAction* action : AActions)
        row->Items().Add()->SetAction(action);
    row->Items().EndUpdate();
    SetMenuBarOptions({ row });
    return row;
}

QAction* CreatePageAction(QWidget* AParent, const char* AName, const QString& ACaption, const QString& AHint)
{
    auto* action = new QAction(ACaption, AParent);
    action->setObjectName(QLatin1String(AName));
    action->setToolTip(AHint.isEmpty() ? ACaption : AHint);
    action->setStatusTip(AHint);
    AParent->addAction(action);
    return action;
}

QString AllHighlightersText()
{
    return LanguageDataModule()->GetConstant(QStringLiteral("AllHighlighters"));
}
