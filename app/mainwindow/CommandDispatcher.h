#pragma once

#include "app/foundation/types/EditorCommand.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <variant>

// What a command carries besides its code: nothing, a number (a coding, a direction, a
// layout, a bookmark number, a flag), a text (a file name, a text to insert) or an object
// (a clicked menu item, a menu-bar page).
using TCommandData = std::variant<std::monostate, qint64, QString, QObject*>;

qint64 CommandDataInt(const TCommandData& AData); // 0 unless a number
QString CommandDataText(const TCommandData& AData); // empty unless a text
QObject* CommandDataObject(const TCommandData& AData); // nullptr unless an object

// After a command of the refreshing group the main window brings its action states up to
// date; the plain group leaves them; three commands are accepted and do nothing.
enum class TCommandGroup : std::uint8_t { cgRefresh, cgPlain, cgNoCase };
TCommandGroup CommandGroup(TEditorCommand ACommand);
// The seven title-bar toggles, whose change shows only after a repaint of the title bar.
bool IsTitleBarToggle(TEditorCommand ACommand);

// The one road of every command of the main window: menus, keys, bars and run commands
// all end in Process. It holds handlers, not state. User-interface thread only.
class TCommandDispatcher {
public:
    using THandler = std::function<void(const TCommandData&)>;

    void SetHandler(TEditorCommand ACommand, THandler AHandler);
    bool HasHandler(TEditorCommand ACommand) const;
    // Nothing runs while this answers false (no active document manager yet).
    std::function<bool()> HasEditor;
    std::function<void()> RepaintTitleBar;
    std::function<void()> Refresh; // after a command of the refreshing group

    // A command without a handler (its target is not built) is accepted and does nothing.
    void Process(TEditorCommand ACommand, const TCommandData& AData = {});

private:
    std::array<THandler, EditorCommandCount> FHandlers;
};
