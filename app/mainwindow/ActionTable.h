#pragma once

#include <vector>

// How an action runs: it sends its command (ahForward), does nothing but keeps its menu
// or button enabled (ahEmpty, and ahNone for submenu parents), or has a handler of the
// main window of its own (ahCustom; its command, when it has one, is the main step).
enum TActionHandlerKind : unsigned char { ahForward, ahEmpty, ahNone, ahCustom };
// The list an action belongs to: the main list (menus, bars, keys), the side-bar
// buttons, the PDF tool bar and the image tool bar.
enum TActionListKind : unsigned char { alMain, alSideBar, alPDFium, alImageView };

// Data of a forwarding action that is not a fixed number.
constexpr int ACTION_DATA_TAG = -1000; // the action's tag (numbered bookmark actions)
constexpr int ACTION_DATA_SENDER = -1001; // the action or menu item that was clicked

// One action of the main window as declared. Shortcuts are stored key texts ("Ctrl+S",
// "Shift+Alt+Down", "Ctrl+Num +"), several separated by ",": the first is the primary.
struct TActionDef {
    const char* Name;
    const char* Category;
    const char* Caption;
    const char* ShortCuts;
    int Tag; // 999 a submenu parent, 1..9 and 100 a bookmark number, 888 an external tool
    int Command; // a TEditorCommand, or -1
    int Data;
    TActionHandlerKind Handler;
    TActionListKind List;
};

// Every action in list order.
const std::vector<TActionDef>& ActionDefs();
