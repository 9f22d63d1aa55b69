#pragma once

#include "app/foundation/types/Dictionary.h"
#include "app/foundation/types/EditorCommand.h"
#include "inkory/core/util/InkoryKeys.h"
#include "inkory/core/util/InkoryTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class TCustomInkory;

// The kinds of formatting the document manager's format command applies.
enum TFormatType : std::uint8_t { ftJSON, ftJSON2, ftJSON3, ftJSON4, ftSQL, ftXML, ftXMLMinify, ftNone };

// One node of an output result tree.
struct TOutputRec {
    std::uint8_t Level = 0; // 0 a file's group node, 1 a result line, 2 a line of plain text
    QString Filename; // the text itself for level 2
    int Line = 0;
    int Character = 0; // position of the result in its line
    std::uint32_t TextCharacter = 0; // the result's position within Text, which may be shortened
    QString Text;
    QString SearchString;
    int Length = 0; // of the match
};

// One user-defined external tool.
struct TExecuteItem {
    QString Filename; // the program to run
    QString WorkingDirectory;
    QString Parameters;
    QString Shortcut; // as text
    bool SaveActiveFile = false; // save the active document before running
    bool ShowOutput = false;
};

// One snippet as the snippets file stores it.
struct TSnippetRecord {
    QString Description;
    int ExecuteWith = -1; // the control's snippet-execution kind; -1 when not stored
    QString GroupName;
    QString HighlighterName; // empty: offered for every highlighter
    QString Keyword;
    bool PositionActive = false;
    TInkoryViewPosition Position; // caret after insertion, relative to the snippet
    bool SelectionActive = false;
    TInkoryViewPosition SelectionFrom;
    TInkoryViewPosition SelectionTo;
    TShortCut ShortCut = 0;
    QStringList Snippet; // one item per line, no trailing line break
};

// One highlight-line rule: lines matching Pattern get the colours (stored colour text).
struct THighlightLineRecord {
    QString Background;
    QString Foreground;
    QString HighlighterName;
    bool IgnoreCase = true;
    QString Pattern;
};

// A copy of one main-window action for the bar item pickers, with whether it is placed
// already. The object owns its action (created without an owner) and never touches the
// main window's action it was copied from.
class TActionUsed {
public:
    TActionUsed();
    ~TActionUsed();
    Q_DISABLE_COPY_MOVE(TActionUsed)

    QAction* Action() const { return FAction.get(); }
    bool Used = false;

private:
    std::unique_ptr<QAction> FAction;
};

// The placeable copies of a window's actions for one run of the options window: name,
// caption without "&", hint without its "(shortcut)", icon, image index and tag (the
// property "Tag", else the action's data), none of them used. The bars show captions
// where an action has no picture, so every action is placeable.
std::vector<std::unique_ptr<TActionUsed>> CreateActionUsedList(const QList<QAction*>& AActions);

using TArrayOfString = QStringList;
using TOpenAllEvent = std::function<void(QStringList& AFileNames)>;
// Asks the output panel for a text tab with ACaption; AEditor receives its control.
using TAddOutputEvent = std::function<void(const QString& ACaption, TCustomInkory*& AEditor)>;

// Drop-down menus of the main window's buttons by name ("EditConvert" ...); the main
// window owns the menus and outlives every reader.
TDictionary<QString, QMenu*>& PopupMenus();
// Translated captions of the menu bar's tab sheets and roll-out panels by control name
// ("TabSheetFile", "RollOutPanelEdit" ...), refilled at each language change.
TDictionary<QString, QString>& MenuBarCaptions();
