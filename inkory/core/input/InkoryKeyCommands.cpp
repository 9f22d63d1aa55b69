/*
 * Binds key strokes to numeric editor commands and translates those numbers to and from names. A
 * collection holds its bindings in one of two forms: a read-only table in FShared, which several
 * collections can point to, or its own item objects in FItems. Lookups go through Binding and work
 * on either form, while Items, NewItem and a Delete within range first turn the table into items
 * by MakeOwnItems. ResetDefaults and Assign can bring the shared form back, which destroys the
 * item objects handed out before. While FShared is set, FItems is empty, and the methods here rely
 * on that.
 */
#include "inkory/core/input/InkoryKeyCommands.h"

#include <QObject>

namespace {

// The numbers written out here must agree with the TKeyCommands constants: bindings store the
// constants, and CommandToName finds a name by comparing numbers. A command missing from this
// table still works as a binding but shows as a bare number.
std::vector<TInkoryCommandString> BuildCommandStrings()
{
    std::vector<TInkoryCommandString> result = {
        { 0, "TKeyCommands.None" },
        { 1, "TKeyCommands.Left" },
        { 2, "TKeyCommands.Right" },
        { 3, "TKeyCommands.Up" },
        { 4, "TKeyCommands.Down" },
        { 5, "TKeyCommands.WordLeft" },
        { 6, "TKeyCommands.WordRight" },
        { 7, "TKeyCommands.LineBegin" },
        { 8, "TKeyCommands.LineEnd" },
        { 9, "TKeyCommands.PageUp" },
        { 10, "TKeyCommands.PageDown" },
        { 11, "TKeyCommands.PageLeft" },
        { 12, "TKeyCommands.PageRight" },
        { 13, "TKeyCommands.PageTop" },
        { 14, "TKeyCommands.PageBottom" },
        { 15, "TKeyCommands.EditorTop" },
        { 16, "TKeyCommands.EditorBottom" },
        { 17, "TKeyCommands.GoToXY" },
        { 101, "TKeyCommands.SelectionLeft" },
        { 102, "TKeyCommands.SelectionRight" },
        { 103, "TKeyCommands.SelectionUp" },
        { 104, "TKeyCommands.SelectionDown" },
        { 105, "TKeyCommands.SelectionWordLeft" },
        { 106, "TKeyCommands.SelectionWordRight" },
        { 107, "TKeyCommands.SelectionLineBegin" },
        { 108, "TKeyCommands.SelectionLineEnd" },
        { 109, "TKeyCommands.SelectionPageUp" },
        { 110, "TKeyCommands.SelectionPageDown" },
        { 111, "TKeyCommands.SelectionPageLeft" },
        { 112, "TKeyCommands.SelectionPageRight" },
        { 113, "TKeyCommands.SelectionPageTop" },
        { 114, "TKeyCommands.SelectionPageBottom" },
        { 115, "TKeyCommands.SelectionEditorTop" },
        { 116, "TKeyCommands.SelectionEditorBottom" },
        { 117, "TKeyCommands.SelectionGoToXY" },
        { 121, "TKeyCommands.SelectionWord" },
        { 122, "TKeyCommands.SelectAll" },
        { 211, "TKeyCommands.ScrollUp" },
        { 212, "TKeyCommands.ScrollDown" },
        { 213, "TKeyCommands.ScrollLeft" },
        { 214, "TKeyCommands.ScrollRight" },
        { 221, "TKeyCommands.InsertMode" },
        { 222, "TKeyCommands.OverwriteMode" },
        { 223, "TKeyCommands.ToggleMode" },
        { 300, "TKeyCommands.ToggleBookmark" },
    };
    static const char* const CGoTo[]
        = { "TKeyCommands.GoToBookmark1", "TKeyCommands.GoToBookmark2", "TKeyCommands.GoToBookmark3",
              "TKeyCommands.GoToBookmark4", "TKeyCommands.GoToBookmark5", "TKeyCommands.GoToBookmark6",
              "TKeyCommands.GoToBookmark7", "TKeyCommands.GoToBookmark8", "TKeyCommands.GoToBookmark9" };
    static const char* const CSet[]
        = { "TKeyCommands.SetBookmark1", "TKeyCommands.SetBookmark2", "TKeyCommands.SetBookmark3",
              "TKeyCommands.SetBookmark4", "TKeyCommands.SetBookmark5", "TKeyCommands.SetBookmark6",
              "TKeyCommands.SetBookmark7", "TKeyCommands.SetBookmark8", "TKeyCommands.SetBookmark9" };
    // The nine codes of each bookmark group are consecutive, so the index serves both code and
    // name: i = 8 pairs GoToBookmark1 + 8 with the name ending in 9.
    for (int i = 0; i < 9; ++i)
        result.push_back({ TKeyCommands::GoToBookmark1 + i, CGoTo[i] });
    for (int i = 0; i < 9; ++i)
        result.push_back({ TKeyCommands::SetBookmark1 + i, CSet[i] });
    result.insert(result.end(),
        {
            { 330, "TKeyCommands.GoToNextBookmark" },
            { 331, "TKeyCommands.GoToPreviousBookmark" },
            { 501, "TKeyCommands.Backspace" },
            { 502, "TKeyCommands.Clear" },
            { 503, "TKeyCommands.DeleteBeginningOfLine" },
            { 504, "TKeyCommands.DeleteChar" },
            { 505, "TKeyCommands.DeleteEndOfLine" },
            { 506, "TKeyCommands.DeleteLine" },
            { 507, "TKeyCommands.DeleteWhitespaceBackward" },
            { 508, "TKeyCommands.DeleteWhitespaceForward" },
            { 509, "TKeyCommands.DeleteWord" },
            { 510, "TKeyCommands.DeleteWordBackward" },
            { 511, "TKeyCommands.DeleteWordForward" },
            { 512, "TKeyCommands.LineBreak" },
            { 513, "TKeyCommands.InsertLine" },
            { 514, "TKeyCommands.Char" },
            { 515, "TKeyCommands.Text" },
            { 550, "TKeyCommands.ImeStr" },
            { 601, "TKeyCommands.Undo" },
            { 602, "TKeyCommands.Redo" },
            { 603, "TKeyCommands.Copy" },
            { 604, "TKeyCommands.Cut" },
            { 605, "TKeyCommands.Paste" },
            { 610, "TKeyCommands.BlockIndent" },
            { 611, "TKeyCommands.BlockUnindent" },
            { 612, "TKeyCommands.Tab" },
            { 613, "TKeyCommands.ShiftTab" },
            { 620, "TKeyCommands.UpperCase" },
            { 621, "TKeyCommands.LowerCase" },
            { 622, "TKeyCommands.AlternatingCase" },
            { 623, "TKeyCommands.SentenceCase" },
            { 624, "TKeyCommands.TitleCase" },
            { 625, "TKeyCommands.UpperCaseBlock" },
            { 626, "TKeyCommands.LowerCaseBlock" },
            { 627, "TKeyCommands.AlternatingCaseBlock" },
            { 701, "TKeyCommands.MoveLineUp" },
            { 702, "TKeyCommands.MoveLineDown" },
            { 800, "TKeyCommands.SearchNext" },
            { 801, "TKeyCommands.SearchPrevious" },
            { 900, "TKeyCommands.LineComment" },
            { 901, "TKeyCommands.BlockComment" },
            { 910, "TKeyCommands.FoldingCollapseLine" },
            { 911, "TKeyCommands.FoldingExpandLine" },
            { 912, "TKeyCommands.FoldingGoToNext" },
            { 913, "TKeyCommands.FoldingGoToPrevious" },
            { 1001, "TKeyCommands.UserFirst" },
        });
    return result;
}

// Shift states are compared as whole sets in the key lookups, so a binding with CCtrl isn't found
// for Ctrl+Shift; each combination needs a binding of its own.
const TShiftState CNone {};
const TShiftState CShift { ssShift };
const TShiftState CCtrl { ssCtrl };
const TShiftState CAlt { ssAlt };
const TShiftState CShiftCtrl { ssShift, ssCtrl };
const TShiftState CCtrlAlt { ssCtrl, ssAlt };
const TShiftState CShiftCtrlAlt { ssShift, ssCtrl, ssAlt };

} // namespace

const std::vector<TInkoryCommandString>& InkoryCommandStrings()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<TInkoryCommandString> CStrings = BuildCommandStrings();
    return CStrings;
}

// Ignores case but needs the whole name, prefix included: "tkeycommands.undo" gives 601, "Undo"
// fails. ACode keeps its old value when false is returned.
bool CommandFromName(const QString& AName, int& ACode)
{
    for (const auto& entry : InkoryCommandStrings())
        if (AName.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0) {
            ACode = entry.Value;
            return true;
        }
    return false;
}

// Answers the first entry with this code and leaves AName untouched when there is none.
bool CommandToName(int ACode, QString& AName)
{
    for (const auto& entry : InkoryCommandStrings())
        if (entry.Value == ACode) {
            AName = QString::fromLatin1(entry.Name);
            return true;
        }
    return false;
}

// Falls back to decimal digits for a code without a name: 601 gives "TKeyCommands.Undo", 1005
// gives "1005". CommandFromName doesn't read such digits back.
QString CommandToText(std::uint16_t ACode)
{
    QString name;
    return CommandToName(ACode, name) ? name : QString::number(ACode);
}

// TInkoryKeyCommand

TInkoryKeyCommand::TInkoryKeyCommand(TInkoryKeyCommands* ACollection, const TInkoryKeyBinding& ABinding)
    : FBinding(ABinding)
    , FCollection(ACollection)
{
}

// Copies the binding alone; the item stays in its own collection. No search for duplicates is made
// here, unlike in SetShortCut.
void TInkoryKeyCommand::Assign(TPersistent* ASource)
{
    if (auto* source = qobject_cast<TInkoryKeyCommand*>(ASource)) {
        FBinding = source->FBinding;
        return;
    }
    TPersistent::Assign(ASource);
}

QString TInkoryKeyCommand::GetDisplayName() const
{
    QString result = CommandToText(FBinding.Command) + QStringLiteral(" - ") + ShortCutToText(ShortCut());
    if (SecondaryShortCut() != 0)
        result += QLatin1Char(' ') + ShortCutToText(SecondaryShortCut());
    return result;
}

// Searched anew on each call rather than stored, so it stays right after Delete has shifted the
// items. An item without a collection answers -1.
int TInkoryKeyCommand::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

TShortCut TInkoryKeyCommand::ShortCut() const
{
    // The leading :: is needed: inside the class the plain name finds this member, which takes no
    // arguments, and hides the free function.
    return ::ShortCut(FBinding.Key, FBinding.ShiftState);
}

TShortCut TInkoryKeyCommand::SecondaryShortCut() const
{
    return ::ShortCut(FBinding.SecondaryKey, FBinding.SecondaryShiftState);
}

namespace {
// Refuses a pair (first, second) that another item of the collection already has,
// then stores AValue's key and shift state into the given fields.
void StoreShortCut(const TInkoryKeyCommand* AItem, TInkoryKeyCommands* ACollection, TShortCut AValue,
    TShortCut AShortCut, TShortCut ASecondaryShortCut, std::uint16_t& AKey, TShiftState& AShift)
{
    // The pair is what must be unique, not the first stroke: two items may share a first shortcut
    // if their second ones differ. A value of 0, which clears a shortcut, skips the search, and
    // finding the item itself is no conflict, so setting the same value again passes.
    if (AValue != 0 && ACollection) {
        const int found = ACollection->FindShortcuts(AShortCut, ASecondaryShortCut);
        if (found >= 0 && found != AItem->Index())
            throw EInkoryKeyCommandException(QStringLiteral("Shortcut already exists"));
    }
    // Reached only after the check, so a refused shortcut leaves the binding as it was.
    ShortCutToKey(AValue, AKey, AShift);
}
} // namespace

void TInkoryKeyCommand::SetShortCut(TShortCut AValue)
{
    // The check gets the pair as it would stand after the change: the new first shortcut with the
    // present second one. SetSecondaryShortCut does the reverse.
    StoreShortCut(this, FCollection, AValue, AValue, SecondaryShortCut(), FBinding.Key, FBinding.ShiftState);
}

void TInkoryKeyCommand::SetSecondaryShortCut(TShortCut AValue)
{
    StoreShortCut(this, FCollection, AValue, ShortCut(), AValue, FBinding.SecondaryKey, FBinding.SecondaryShiftState);
}

// TInkoryKeyCommands

TInkoryKeyCommands::TInkoryKeyCommands(QObject* AOwner)
    : FOwner(AOwner)
{
}

TInkoryKeyCommands::~TInkoryKeyCommands() = default;

void TInkoryKeyCommands::Assign(TPersistent* ASource)
{
    if (auto* source = qobject_cast<TInkoryKeyCommands*>(ASource)) {
        // Without this test Clear would empty the very collection that is about to be copied.
        if (source == this)
            return;
        Clear();
        // A source still on the shared table passes on just the pointer, so no item objects are
        // made on either side. Otherwise each item is copied into a new one that belongs to this
        // collection.
        if (source->FShared)
            FShared = source->FShared;
        else
            for (const auto& item : source->FItems)
                NewItem()->Assign(item.get());
        return;
    }
    TPersistent::Assign(ASource);
}

// Reads a binding without creating items, which makes it the choice for lookups. An index out of
// range throws std::out_of_range; a negative one becomes a huge unsigned value and throws as well.
const TInkoryKeyBinding& TInkoryKeyCommands::Binding(int AIndex) const
{
    return FShared ? FShared->at(std::size_t(AIndex)) : FItems.at(std::size_t(AIndex))->Binding();
}

// Switches from the shared table to own items, in the same order, so indexes found before the call
// remain valid. Does nothing when the items are already there. It is const because reading through
// Items can trigger it; the bindings seen from outside don't change.
void TInkoryKeyCommands::MakeOwnItems() const
{
    if (!FShared)
        return;
    // Moving the pointer out leaves FShared null, so Binding reads FItems from here on, and the
    // local copy keeps the table alive during the loop. With FShared still set, later edits to the
    // items would go unnoticed by the lookups.
    const std::shared_ptr<const std::vector<TInkoryKeyBinding>> shared = std::move(FShared);
    FItems.reserve(shared->size());
    // Items keep a non-const pointer to their collection for Index and for the duplicate check.
    auto* self = const_cast<TInkoryKeyCommands*>(this);
    for (const TInkoryKeyBinding& binding : *shared)
        FItems.push_back(std::make_unique<TInkoryKeyCommand>(self, binding));
}

// The caller may change the item it gets, so the shared table has to be given up first; otherwise
// the edit would reach other collections. The collection keeps ownership, and the pointer dies
// with Clear, ResetDefaults or the item's deletion.
TInkoryKeyCommand* TInkoryKeyCommands::Items(int AIndex) const
{
    MakeOwnItems();
    return FItems.at(std::size_t(AIndex)).get();
}

// Compares addresses, not bindings, and looks in FItems alone: while the table is shared there are
// no item objects that could be found.
int TInkoryKeyCommands::IndexOf(const TInkoryKeyCommand* AItem) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == AItem)
            return int(i);
    return -1;
}

TInkoryKeyCommand* TInkoryKeyCommands::NewItem()
{
    // Has to come before the push, or the new item would stand in FItems while Binding still read
    // the shared table.
    MakeOwnItems();
    FItems.push_back(std::make_unique<TInkoryKeyCommand>(this));
    return FItems.back().get();
}

void TInkoryKeyCommands::Add(TInkoryCommand ACommand, TShiftState AShift, std::uint16_t AKey)
{
    TInkoryKeyCommand* item = NewItem();
    item->SetKey(AKey);
    item->SetShiftState(AShift);
    item->SetCommand(ACommand);
}

void TInkoryKeyCommands::Clear()
{
    FShared.reset();
    FItems.clear();
}

void TInkoryKeyCommands::Delete(int AIndex)
{
    // Tested before MakeOwnItems, so a wrong index is ignored and leaves the table shared. After a
    // deletion the later items move down by one.
    if (AIndex < 0 || AIndex >= Count())
        return;
    MakeOwnItems();
    FItems.erase(FItems.begin() + AIndex);
}

// The common loop of the Find methods: the lowest matching index wins, -1 means no match. It goes
// through Binding, so searching never breaks up the shared table.
template <typename P> int TInkoryKeyCommands::FindFirst(P APredicate) const
{
    for (int i = 0; i < Count(); ++i)
        if (APredicate(Binding(i)))
            return i;
    return -1;
}

// With several bindings for one command the order of adding decides: in the defaults SelectionDown
// is found with Alt+Down, which is added ahead of Shift+Down.
int TInkoryKeyCommands::FindCommand(TInkoryCommand ACommand) const
{
    return FindFirst([&](const TInkoryKeyBinding& AItem) { return AItem.Command == ACommand; });
}

// Matches single-stroke bindings only. One that also has a second key is passed over, since its
// first stroke alone must not run the command; FindKeyCodes finds it once both strokes are known.
int TInkoryKeyCommands::FindKeyCode(std::uint16_t AKeyCode, TShiftState AShift) const
{
    return FindFirst([&](const TInkoryKeyBinding& AItem) {
        return AItem.Key == AKeyCode && AItem.ShiftState == AShift && AItem.SecondaryKey == 0;
    });
}

int TInkoryKeyCommands::FindKeyCodes(
    std::uint16_t AKeyCode, TShiftState AShift, std::uint16_t ASecondaryKeyCode, TShiftState ASecondaryShift) const
{
    return FindFirst([&](const TInkoryKeyBinding& AItem) {
        return AItem.Key == AKeyCode && AItem.ShiftState == AShift && AItem.SecondaryKey == ASecondaryKeyCode
            && AItem.SecondaryShiftState == ASecondaryShift;
    });
}

// Compares the first shortcut and ignores the second, so unlike FindKeyCode it also finds bindings
// that need two strokes.
int TInkoryKeyCommands::FindShortcut(TShortCut AShortCut) const
{
    return FindFirst(
        [&](const TInkoryKeyBinding& AItem) { return ::ShortCut(AItem.Key, AItem.ShiftState) == AShortCut; });
}

// For a binding without a second stroke, ASecondaryShortCut has to equal what ::ShortCut gives for
// the empty second key.
int TInkoryKeyCommands::FindShortcuts(TShortCut AShortCut, TShortCut ASecondaryShortCut) const
{
    return FindFirst([&](const TInkoryKeyBinding& AItem) {
        return ::ShortCut(AItem.Key, AItem.ShiftState) == AShortCut
            && ::ShortCut(AItem.SecondaryKey, AItem.SecondaryShiftState) == ASecondaryShortCut;
    });
}

namespace {

std::shared_ptr<const std::vector<TInkoryKeyBinding>> BuildDefaultBindings()
{
    auto result = std::make_shared<std::vector<TInkoryKeyBinding>>();
    auto Add = [&result](TInkoryCommand ACommand, TShiftState AShift, std::uint16_t AKey) {
        // Default bindings are single strokes: the second key is 0 and its shift state empty,
        // which is what FindKeyCode asks for.
        result->push_back({ ACommand, AKey, 0, AShift, {} });
    };
    using K = TKeyCommands;
    Add(K::Down, CNone, VK_DOWN);
    Add(K::EditorBottom, CCtrl, VK_END);
    Add(K::EditorTop, CCtrl, VK_HOME);
    Add(K::Left, CNone, VK_LEFT);
    Add(K::LineBegin, CNone, VK_HOME);
    Add(K::LineEnd, CNone, VK_END);
    Add(K::PageBottom, CCtrl, VK_NEXT);
    Add(K::PageDown, CNone, VK_NEXT);
    Add(K::PageTop, CCtrl, VK_PRIOR);
    Add(K::PageUp, CNone, VK_PRIOR);
    Add(K::Right, CNone, VK_RIGHT);
    Add(K::ScrollDown, CCtrl, VK_DOWN);
    Add(K::ScrollUp, CCtrl, VK_UP);
    // A command may be added more than once with different keys. The key and shift state together
    // should stay unique, because a lookup stops at the first match and a later duplicate would
    // never run.
    Add(K::SelectionDown, CAlt, VK_DOWN);
    Add(K::SelectionDown, CShift, VK_DOWN);
    Add(K::SelectionEditorBottom, CShiftCtrl, VK_END);
    Add(K::SelectionEditorTop, CShiftCtrl, VK_HOME);
    Add(K::SelectionLeft, CAlt, VK_LEFT);
    Add(K::SelectionLeft, CShift, VK_LEFT);
    Add(K::SelectionLineBegin, CShift, VK_HOME);
    Add(K::SelectionLineEnd, CShift, VK_END);
    Add(K::SelectionPageBottom, CShiftCtrl, VK_NEXT);
    Add(K::SelectionPageDown, CShift, VK_NEXT);
    Add(K::SelectionPageTop, CShiftCtrl, VK_PRIOR);
    Add(K::SelectionPageUp, CShift, VK_PRIOR);
    Add(K::SelectionRight, CAlt, VK_RIGHT);
    Add(K::SelectionRight, CShift, VK_RIGHT);
    Add(K::SelectionUp, CAlt, VK_UP);
    Add(K::SelectionUp, CShift, VK_UP);
    Add(K::SelectionWordLeft, CShiftCtrl, VK_LEFT);
    Add(K::SelectionWordRight, CShiftCtrl, VK_RIGHT);
    Add(K::Up, CNone, VK_UP);
    Add(K::WordLeft, CCtrl, VK_LEFT);
    Add(K::WordRight, CCtrl, VK_RIGHT);
    Add(K::ToggleMode, CNone, VK_INSERT);
    Add(K::DeleteChar, CNone, VK_DELETE);
    Add(K::Backspace, CNone, VK_BACK);
    Add(K::Backspace, CShift, VK_BACK);
    // Function key codes are consecutive, so VK_F1 + 2 is F3; the bookmark commands below use
    // VK_F1 + 1, which is F2.
    Add(K::SearchNext, CNone, VK_F1 + 2);
    Add(K::SearchPrevious, CShift, VK_F1 + 2);
    Add(K::LineBreak, CNone, VK_RETURN);
    Add(K::Tab, CNone, VK_TAB);
    Add(K::ShiftTab, CShift, VK_TAB);
    Add(K::Undo, CCtrl, 'Z');
    Add(K::Redo, CShiftCtrl, 'Z');
    Add(K::Cut, CCtrl, 'X');
    Add(K::Cut, CShift, VK_DELETE);
    Add(K::Copy, CCtrl, 'C');
    Add(K::Copy, CCtrl, VK_INSERT);
    Add(K::Paste, CCtrl, 'V');
    Add(K::Paste, CShift, VK_INSERT);
    Add(K::SelectAll, CCtrl, 'A');
    Add(K::BlockIndent, CShiftCtrl, 'I');
    Add(K::BlockUnindent, CShiftCtrl, 'U');
    Add(K::DeleteWord, CCtrl, 'W');
    Add(K::DeleteWhitespaceBackward, CShiftCtrl, VK_BACK);
    Add(K::DeleteWhitespaceForward, CShiftCtrl, VK_DELETE);
    Add(K::DeleteWordBackward, CCtrl, VK_BACK);
    Add(K::DeleteWordForward, CCtrl, VK_DELETE);
    Add(K::InsertLine, CCtrl, 'M');
    Add(K::MoveLineUp, CShiftCtrlAlt, VK_UP);
    Add(K::MoveLineDown, CShiftCtrlAlt, VK_DOWN);
    Add(K::DeleteLine, CCtrl, 'Y');
    Add(K::DeleteEndOfLine, CShiftCtrl, 'Y');
    Add(K::ToggleBookmark, CCtrl, VK_F1 + 1);
    // The virtual key codes of the digits equal their characters, so i = 0 binds Ctrl+1 to the
    // first bookmark and i = 8 binds Ctrl+9 to the ninth.
    for (int i = 0; i < 9; ++i)
        Add(TInkoryCommand(K::GoToBookmark1 + i), CCtrl, std::uint16_t('1' + i));
    for (int i = 0; i < 9; ++i)
        Add(TInkoryCommand(K::SetBookmark1 + i), CShiftCtrl, std::uint16_t('1' + i));
    Add(K::GoToNextBookmark, CNone, VK_F1 + 1);
    Add(K::GoToPreviousBookmark, CShift, VK_F1 + 1);
    Add(K::LineComment, CCtrl, VK_OEM_2);
    Add(K::BlockComment, CShiftCtrl, VK_OEM_2);
    Add(K::FoldingCollapseLine, CCtrlAlt, VK_LEFT);
    Add(K::FoldingExpandLine, CCtrlAlt, VK_RIGHT);
    Add(K::FoldingGoToNext, CCtrlAlt, VK_DOWN);
    Add(K::FoldingGoToPrevious, CCtrlAlt, VK_UP);
    return result;
}

} // namespace

void TInkoryKeyCommands::ResetDefaults()
{
    // Built on the user-interface thread's first control and never changed after.
    static const std::shared_ptr<const std::vector<TInkoryKeyBinding>> defaults = BuildDefaultBindings();
    // Own items go first, so that the shared table is the only source of bindings. Pointers
    // obtained from Items are invalid afterwards.
    FItems.clear();
    FShared = defaults;
}
