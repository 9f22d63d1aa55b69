/*
 * Lets an editing test state its text before and after as one short string. The constructor fills
 * the control, commands and selections then act on it, and Lines() reads the result back in the
 * same notation for comparison.
 */
#pragma once

// A control in a parent widget for the editing tests, with lines written as "a|b|c":
// past-end-of-line placement on, tab width 4 with columns and tabs to spaces.

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkoryTabs.h"

#include <QStringList>
#include <QWidget>

#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so it must sit in QString's own
// namespace, which these macros open when Qt is built with one.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& AText, std::ostream* AStream)
{
    *AStream << AText.toStdString();
}
QT_END_NAMESPACE

struct TInkoryLinesEditor {
    // Owns Control as its child widget and deletes it, so the struct needs no destructor.
    QWidget Parent;
    TInkory* Control;

    explicit TInkoryLinesEditor(const QString& ALines, TInkoryTextPosition ACaret = { 1, 0 })
    {
        Parent.resize(640, 400);
        Control = new TInkory(&Parent);
        Control->resize(640, 400);
        Control->Scroll()->SetOption(soPastEndOfLine, true);
        Control->Tabs()->SetWidth(4);
        Control->Tabs()->SetOptions({ toColumns, toTabsToSpaces });
        Control->SetText(QString(ALines).replace(u'|', QStringLiteral("\r\n")));
        Control->SetTextPosition(ACaret);
    }
    TInkory* operator->() const { return Control; }
    void Run(TInkoryCommand ACommand) { Control->CommandProcessor(ACommand, QChar(), nullptr); }
    void Select(TInkoryTextPosition AStart, TInkoryTextPosition AEnd)
    {
        Control->SetTextPositionAndSelection(AEnd, AStart, AEnd);
    }
    QString Lines() const
    {
        // Empty lines survive the join: lines "a", "" and "b" give "a||b".
        QStringList lines;
        for (int i = 0; i < Control->Lines()->Count(); ++i)
            lines.append(Control->Lines()->Strings(i));
        return lines.join(u'|');
    }
    void UndoAll()
    {
        while (Control->CanUndo())
            Control->DoUndo();
    }
};
