#pragma once

#include <QList>
#include <QString>

class QAction;
class QTreeWidget;
class QWidget;
class TClickrow;

// The parts the list pages share: a tree of columns over a button bar of the page's
// commands.
QTreeWidget* CreateListTree(QWidget* AParent, const QStringList& ACaptions, const QList<int>& AWidths);
TClickrow* CreateCommandRow(QWidget* AParent, const QList<QAction*>& AActions);
QAction* CreatePageAction(QWidget* AParent, const char* AName, const QString& ACaption, const QString& AHint);

// "All highlighters" in the user's language: a rule or keyword for every highlighter.
QString AllHighlightersText();
