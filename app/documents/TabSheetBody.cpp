/*
 * Keeps a tab's editor area and its side panels in one horizontal splitter. The splitter is
 * recognised by its object name among the direct children of the panel content, so no pointer to
 * it is stored here. PlaceSidePanel and IsRightOfEditor both go through BodySplitter, which makes
 * the splitter when there is none, and ask EditorArea which widget counts as the editor side.
 */
#include "app/documents/TabSheetBody.h"

#include "app/documents/TabSheet.h"
#include "inkory/core/control/CustomInkory.h"

#include <QBoxLayout>
#include <QSplitter>

static const char* BodyName = "BodySplitter";

QSplitter* FindBodySplitter(TsTabSheet* ATabSheet)
{
    return ATabSheet->PanelContent()->findChild<QSplitter*>(QLatin1String(BodyName), Qt::FindDirectChildrenOnly);
}

QSplitter* BodySplitter(TsTabSheet* ATabSheet)
{
    QWidget* content = ATabSheet->PanelContent();
    if (auto* body = FindBodySplitter(ATabSheet))
        return body;
    auto* body = new QSplitter(Qt::Horizontal, content);
    body->setObjectName(QLatin1String(BodyName));
    body->setChildrenCollapsible(false);
    auto* layout = qobject_cast<QBoxLayout*>(content->layout());
    QWidget* area = EditorArea(ATabSheet); // a split view moves in whole
    // The index is read before addWidget below reparents the area, which takes it out of this
    // layout. The splitter thus gets the area's old place, or the end when the area is not in the
    // layout.
    const int at = area && layout ? layout->indexOf(area) : -1;
    if (layout)
        layout->insertWidget(at >= 0 ? at : layout->count(), body, 1);
    if (area)
        body->addWidget(area);
    return body;
}

QWidget* EditorArea(TsTabSheet* ATabSheet)
{
    QWidget* editor = ATabSheet->FEditor;
    if (!editor)
        return nullptr;
    QWidget* parent = editor->parentWidget();
    if (ATabSheet->FSplitterSplitEditor && parent == ATabSheet->FSplitterSplitEditor)
        return parent;
    return editor;
}

void PlaceSidePanel(TsTabSheet* ATabSheet, QWidget* APanel, bool ARight, int AWidth, int ASplitterSize)
{
    QSplitter* body = BodySplitter(ATabSheet);
    body->setHandleWidth(ASplitterSize > 0 ? ASplitterSize : 1);
    body->insertWidget(ARight ? body->count() : 0, APanel);
    APanel->setMinimumSize(30, 30);
    QList<int> sizes = body->sizes();
    int total = 0;
    for (int size : sizes)
        total += size;
    // Sizes that sum to nothing leave no width to share out, so the tab's own width stands in.
    if (total <= 0)
        total = ATabSheet->width();
    const int panel = body->indexOf(APanel);
    const int area = body->indexOf(EditorArea(ATabSheet));
    int others = 0;
    for (int i = 0; i < sizes.size(); ++i)
        if (i != panel && i != area)
            others += sizes[i];
    // With a total of 1000, a panel of 300 and other panels of 200, the area gets 500; it is not
    // set below 30.
    sizes[panel] = AWidth;
    if (area >= 0)
        sizes[area] = qMax(30, total - AWidth - others);
    body->setSizes(sizes);
    // Space the body gains or loses later goes to the editor: the panel keeps its width.
    for (int i = 0; i < body->count(); ++i)
        body->setStretchFactor(i, i == area ? 1 : 0);
}

bool IsRightOfEditor(TsTabSheet* ATabSheet, QWidget* APanel)
{
    QSplitter* body = BodySplitter(ATabSheet);
    return body->indexOf(APanel) > body->indexOf(EditorArea(ATabSheet));
}
