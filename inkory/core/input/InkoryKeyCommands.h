#pragma once

#include "inkory/core/util/InkoryKeys.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/Method.h"
#include "platform/runtime/Persistent.h"
#include "platform/runtime/ShiftState.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A command code: 0 none, 1..1000 the control's own, from 1001 the application's.
using TInkoryCommand = std::uint16_t;

// The command codes by name ("TKeyCommands.Left" is TKeyCommands::Left).
struct TKeyCommands {
    static constexpr TInkoryCommand None = 0;
    static constexpr TInkoryCommand Left = 1;
    static constexpr TInkoryCommand Right = 2;
    static constexpr TInkoryCommand Up = 3;
    static constexpr TInkoryCommand Down = 4;
    static constexpr TInkoryCommand WordLeft = 5;
    static constexpr TInkoryCommand WordRight = 6;
    static constexpr TInkoryCommand LineBegin = 7;
    static constexpr TInkoryCommand LineEnd = 8;
    static constexpr TInkoryCommand PageUp = 9;
    static constexpr TInkoryCommand PageDown = 10;
    static constexpr TInkoryCommand PageLeft = 11;
    static constexpr TInkoryCommand PageRight = 12;
    static constexpr TInkoryCommand PageTop = 13;
    static constexpr TInkoryCommand PageBottom = 14;
    static constexpr TInkoryCommand EditorTop = 15;
    static constexpr TInkoryCommand EditorBottom = 16;
    static constexpr TInkoryCommand GoToXY = 17;
    static constexpr TInkoryCommand SelectionLeft = 101;
    static constexpr TInkoryCommand SelectionRight = 102;
    static constexpr TInkoryCommand SelectionUp = 103;
    static constexpr TInkoryCommand SelectionDown = 104;
    static constexpr TInkoryCommand SelectionWordLeft = 105;
    static constexpr TInkoryCommand SelectionWordRight = 106;
    static constexpr TInkoryCommand SelectionLineBegin = 107;
    static constexpr TInkoryCommand SelectionLineEnd = 108;
    static constexpr TInkoryCommand SelectionPageUp = 109;
    static constexpr TInkoryCommand SelectionPageDown = 110;
    static constexpr TInkoryCommand SelectionPageLeft = 111;
    static constexpr TInkoryCommand SelectionPageRight = 112;
    static constexpr TInkoryCommand SelectionPageTop = 113;
    static constexpr TInkoryCommand SelectionPageBottom = 114;
    static constexpr TInkoryCommand SelectionEditorTop = 115;
    static constexpr TInkoryCommand SelectionEditorBottom = 116;
    static constexpr TInkoryCommand SelectionGoToXY = 117;
    static constexpr TInkoryCommand SelectionWord = 121;
    static constexpr TInkoryCommand SelectAll = 122;
    static constexpr TInkoryCommand ScrollUp = 211;
    static constexpr TInkoryCommand ScrollDown = 212;
    static constexpr TInkoryCommand ScrollLeft = 213;
    static constexpr TInkoryCommand ScrollRight = 214;
    static constexpr TInkoryCommand InsertMode = 221;
    static constexpr TInkoryCommand OverwriteMode = 222;
    static constexpr TInkoryCommand ToggleMode = 223;
    static constexpr TInkoryCommand ToggleBookmark = 300;
    static constexpr TInkoryCommand GoToBookmark1 = 310; // .. GoToBookmark9 = 318
    static constexpr TInkoryCommand GoToBookmark9 = 318;
    static constexpr TInkoryCommand SetBookmark1 = 320; // .. SetBookmark9 = 328
    static constexpr TInkoryCommand SetBookmark9 = 328;
    static constexpr TInkoryCommand GoToNextBookmark = 330;
    static constexpr TInkoryCommand GoToPreviousBookmark = 331;
    static constexpr TInkoryCommand Backspace = 501;
    static constexpr TInkoryCommand Clear = 502;
    static constexpr TInkoryCommand DeleteBeginningOfLine = 503;
    static constexpr TInkoryCommand DeleteChar = 504;
    static constexpr TInkoryCommand DeleteEndOfLine = 505;
    static constexpr TInkoryCommand DeleteLine = 506;
    static constexpr TInkoryCommand DeleteWhitespaceBackward = 507;
    static constexpr TInkoryCommand DeleteWhitespaceForward = 508;
    static constexpr TInkoryCommand DeleteWord = 509;
    static constexpr TInkoryCommand DeleteWordBackward = 510;
    static constexpr TInkoryCommand DeleteWordForward = 511;
    static constexpr TInkoryCommand LineBreak = 512;
    static constexpr TInkoryCommand InsertLine = 513;
    static constexpr TInkoryCommand Char = 514;
    static constexpr TInkoryCommand Text = 515;
    static constexpr TInkoryCommand ImeStr = 550;
    static constexpr TInkoryCommand Undo = 601;
    static constexpr TInkoryCommand Redo = 602;
    static constexpr TInkoryCommand Copy = 603;
    static constexpr TInkoryCommand Cut = 604;
    static constexpr TInkoryCommand Paste = 605;
    static constexpr TInkoryCommand BlockIndent = 610;
    static constexpr TInkoryCommand BlockUnindent = 611;
    static constexpr TInkoryCommand Tab = 612;
    static constexpr TInkoryCommand ShiftTab = 613;
    static constexpr TInkoryCommand UpperCase = 620;
    static constexpr TInkoryCommand LowerCase = 621;
    static constexpr TInkoryCommand AlternatingCase = 622;
    static constexpr TInkoryCommand SentenceCase = 623;
    static constexpr TInkoryCommand TitleCase = 624;
    static constexpr TInkoryCommand UpperCaseBlock = 625;
    static constexpr TInkoryCommand LowerCaseBlock = 626;
    static constexpr TInkoryCommand AlternatingCaseBlock = 627;
    static constexpr TInkoryCommand MoveLineUp = 701;
    static constexpr TInkoryCommand MoveLineDown = 702;
    static constexpr TInkoryCommand SearchNext = 800;
    static constexpr TInkoryCommand SearchPrevious = 801;
    static constexpr TInkoryCommand LineComment = 900;
    static constexpr TInkoryCommand BlockComment = 901;
    static constexpr TInkoryCommand FoldingCollapseLine = 910;
    static constexpr TInkoryCommand FoldingExpandLine = 911;
    static constexpr TInkoryCommand FoldingGoToNext = 912;
    static constexpr TInkoryCommand FoldingGoToPrevious = 913;
    static constexpr TInkoryCommand UserFirst = 1001;
};

// One entry of the command vocabulary.
struct TInkoryCommandString {
    int Value;
    const char* Name;
};
// The 109 named commands, each name with the prefix "TKeyCommands.".
const std::vector<TInkoryCommandString>& InkoryCommandStrings();

// Name lookups that stored forms use to write a command as its name and read a name
// or a number. The name comparison ignores ASCII letter case.
bool CommandFromName(const QString& AName, int& ACode);
bool CommandToName(int ACode, QString& AName);
QString CommandToText(std::uint16_t ACode); // the name, else the code in decimal

class EInkoryKeyCommandException : public Exception {
public:
    using Exception::Exception;
};

// Hooked command handler: (sender, after processing, var handled, var command, var char, data).
using TInkoryHookedCommandEvent = TMethod<QObject*, bool, bool&, TInkoryCommand&, QChar&, void*>;
// (sender, var command, char, data): OnProcessCommand, OnProcessUserCommand, OnCommandProcessed.
using TInkoryProcessCommandEvent = std::function<void(QObject*, TInkoryCommand&, QChar, void*)>;

class TInkoryKeyCommands;

// A binding as plain data: a key with shift state, optionally followed by a second key.
struct TInkoryKeyBinding {
    TInkoryCommand Command = 0;
    std::uint16_t Key = 0;
    std::uint16_t SecondaryKey = 0;
    TShiftState ShiftState;
    TShiftState SecondaryShiftState;
};

// One binding of a collection, as an object that can be changed in place.
class TInkoryKeyCommand : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryKeyCommand(TInkoryKeyCommands* ACollection, const TInkoryKeyBinding& ABinding = {});

    void Assign(TPersistent* ASource) override;
    QString GetDisplayName() const;
    int Index() const;
    const TInkoryKeyBinding& Binding() const { return FBinding; }

    TInkoryCommand Command() const { return FBinding.Command; }
    void SetCommand(TInkoryCommand AValue) { FBinding.Command = AValue; }
    std::uint16_t Key() const { return FBinding.Key; }
    void SetKey(std::uint16_t AValue) { FBinding.Key = AValue; }
    std::uint16_t SecondaryKey() const { return FBinding.SecondaryKey; }
    void SetSecondaryKey(std::uint16_t AValue) { FBinding.SecondaryKey = AValue; }
    TShiftState ShiftState() const { return FBinding.ShiftState; }
    void SetShiftState(TShiftState AValue) { FBinding.ShiftState = AValue; }
    TShiftState SecondaryShiftState() const { return FBinding.SecondaryShiftState; }
    void SetSecondaryShiftState(TShiftState AValue) { FBinding.SecondaryShiftState = AValue; }

    TShortCut ShortCut() const;
    // Raise EInkoryKeyCommandException "Shortcut already exists" when another item
    // of the collection has the resulting pair; the item then keeps its keys.
    void SetShortCut(TShortCut AValue);
    TShortCut SecondaryShortCut() const;
    void SetSecondaryShortCut(TShortCut AValue);

private:
    TInkoryKeyBinding FBinding;
    TInkoryKeyCommands* FCollection;
};

// The key bindings of a control, searched in item order (the first match wins). Every
// control starts with the defaults, one table shared by all of them: a collection makes
// item objects of its own only when they are asked for, to be changed or added to.
class TInkoryKeyCommands : public TPersistent {
    Q_OBJECT
public:
    explicit TInkoryKeyCommands(QObject* AOwner);
    ~TInkoryKeyCommands() override;

    void Assign(TPersistent* ASource) override;
    QObject* GetOwner() const { return FOwner; }

    int Count() const { return FShared ? int(FShared->size()) : int(FItems.size()); }
    // Reading a binding leaves a shared table shared; the reference holds until the next change.
    const TInkoryKeyBinding& Binding(int AIndex) const;
    TInkoryKeyCommand* Items(int AIndex) const;
    void SetItems(int AIndex, TInkoryKeyCommand* AValue) { Items(AIndex)->Assign(AValue); }
    int IndexOf(const TInkoryKeyCommand* AItem) const;

    TInkoryKeyCommand* NewItem();
    // Appends without a duplicate check.
    void Add(TInkoryCommand ACommand, TShiftState AShift, std::uint16_t AKey);
    void Clear();
    void Delete(int AIndex);

    int FindCommand(TInkoryCommand ACommand) const;
    int FindKeyCode(std::uint16_t AKeyCode, TShiftState AShift) const; // single-key bindings only
    int FindKeyCodes(
        std::uint16_t AKeyCode, TShiftState AShift, std::uint16_t ASecondaryKeyCode, TShiftState ASecondaryShift) const;
    int FindShortcut(TShortCut AShortCut) const;
    int FindShortcuts(TShortCut AShortCut, TShortCut ASecondaryShortCut) const;

    // The 91 default bindings.
    void ResetDefaults();

private:
    template <typename P> int FindFirst(P APredicate) const;
    void MakeOwnItems() const; // item objects in place of the shared table

    mutable std::vector<std::unique_ptr<TInkoryKeyCommand>> FItems;
    // The shared table in use while the collection has no items of its own.
    mutable std::shared_ptr<const std::vector<TInkoryKeyBinding>> FShared;
    QObject* FOwner;
};

// A handler hooked into the command pipeline with the data given at registration.
class TInkoryHookedCommandHandler {
public:
    TInkoryHookedCommandHandler(void* AData, TInkoryHookedCommandEvent AEvent)
        : FData(AData)
        , FEvent(std::move(AEvent))
    {
    }
    // Compares the event (object and method) only; FData takes no part.
    bool Equals(const TInkoryHookedCommandEvent& AEvent) const { return FEvent == AEvent; }

    void* Data() const { return FData; }
    const TInkoryHookedCommandEvent& Event() const { return FEvent; }

private:
    void* FData;
    TInkoryHookedCommandEvent FEvent;
};
