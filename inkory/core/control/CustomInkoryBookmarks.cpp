// Bookmarks and marks: placing, finding, navigating and removing line markers.
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/marks/InkoryMarkList.h"
#include "inkory/core/options/InkoryLeftMargin.h"

namespace {

// Numbered bookmarks show their number's image; every other one the plain image 9.
int DefaultBookmarkImage(int AIndex)
{
    // Index 3 shows image 3, while 9, 10 and -1 fall outside 0 to 8 and get 9.
    return AIndex >= 0 && AIndex <= 8 ? AIndex : 9;
}

} // namespace

// Has to run before the other methods here, which use both lists without a null test. The hooks
// read FEvents when they run, so a handler assigned later is still called.
void TCustomInkory::CreateMarkLists()
{
    FBookmarkList = std::make_unique<TInkoryMarkList>(this);
    FBookmarkList->OnChange = [this](TInkoryMarkList*) { Invalidate(); };
    FMarkList = std::make_unique<TInkoryMarkList>(this);
    FMarkList->OnChange = [this](TInkoryMarkList*) { Invalidate(); };
    // Marks announce their placing through these two list hooks; bookmarks have none, and
    // SetBookmark raises their event itself.
    FMarkList->BeforePlace = [this](TInkoryMark*& AMark) {
        if (FEvents.OnBeforeMarkPlaced)
            FEvents.OnBeforeMarkPlaced(this, AMark);
    };
    FMarkList->AfterPlace = [this] {
        if (FEvents.OnAfterMarkPlaced)
            FEvents.OnAfterMarkPlaced(this);
    };
}

void TCustomInkory::SetBookmark(int AIndex, const TInkoryTextPosition& ATextPosition, int AImageIndex)
{
    // Lines count from 0. In an empty buffer the upper limit is -1, so every line is refused.
    if (ATextPosition.Line < 0 || ATextPosition.Line > FLines->Count() - 1)
        return;
    // Keeps an index unique by moving the bookmark instead of adding a second one. It follows the
    // range check, so a refused position leaves the old bookmark in place. A failed Find gives
    // null, which DeleteBookmark accepts.
    DeleteBookmark(FBookmarkList->Find(AIndex));
    auto bookmark = std::make_unique<TInkoryMark>(this);
    bookmark->Line = ATextPosition.Line;
    bookmark->Char = ATextPosition.Char;
    bookmark->Index = AIndex;
    bookmark->ImageIndex = AImageIndex == -1 ? DefaultBookmarkImage(AIndex) : AImageIndex;
    bookmark->Visible = true;
    FBookmarkList->Add(std::move(bookmark));
    // The event carries the image index as passed in, so a handler may see -1 here although the
    // bookmark already holds the default image.
    if (FEvents.OnAfterBookmarkPlaced)
        FEvents.OnAfterBookmarkPlaced(this, AIndex, AImageIndex, ATextPosition);
}

bool TCustomInkory::GetBookmark(int AIndex, TInkoryTextPosition& ATextPosition) const
{
    // When no bookmark has this index, ATextPosition is left untouched, so callers must test the
    // result before using it.
    const TInkoryMark* bookmark = FBookmarkList->Find(AIndex);
    if (!bookmark)
        return false;
    ATextPosition = { bookmark->Char, bookmark->Line };
    return true;
}

// ABookmark must not be null: callers test Find or Count first.
void TCustomInkory::GoToBookmarkMark(const TInkoryMark* ABookmark)
{
    GoToLineAndSetPosition(ABookmark->Line, ABookmark->Char, rpMiddle);
    // The caret is read back after the move, so the selection collapses onto the place it actually
    // reached.
    const TInkoryTextPosition caret = TextPosition();
    FPosition.SelectionStart = caret;
    FPosition.SelectionEnd = caret;
    Invalidate();
}

void TCustomInkory::GoToBookmark(int AIndex)
{
    if (const TInkoryMark* bookmark = FBookmarkList->Find(AIndex))
        GoToBookmarkMark(bookmark);
}

void TCustomInkory::GoToNextBookmark()
{
    if (FBookmarkList->Count() == 0)
        return;
    const TInkoryTextPosition caret = TextPosition();
    // Takes the first entry in list order that lies after the caret, which is the nearest one as
    // long as the list is ordered by position. A bookmark exactly at the caret is passed over,
    // otherwise repeating the command would stay put. With none further on, it wraps to the first
    // entry.
    for (int i = 0; i < FBookmarkList->Count(); ++i) {
        const TInkoryMark* bookmark = FBookmarkList->Items(i);
        if (bookmark->Line > caret.Line || (bookmark->Line == caret.Line && bookmark->Char > caret.Char)) {
            GoToBookmarkMark(bookmark);
            return;
        }
    }
    GoToBookmarkMark(FBookmarkList->First());
}

void TCustomInkory::GoToPreviousBookmark()
{
    if (FBookmarkList->Count() == 0)
        return;
    const TInkoryTextPosition caret = TextPosition();
    // Mirror of GoToNextBookmark: searches from the back and wraps to the last entry.
    for (int i = FBookmarkList->Count() - 1; i >= 0; --i) {
        const TInkoryMark* bookmark = FBookmarkList->Items(i);
        if (bookmark->Line < caret.Line || (bookmark->Line == caret.Line && bookmark->Char < caret.Char)) {
            GoToBookmarkMark(bookmark);
            return;
        }
    }
    GoToBookmarkMark(FBookmarkList->Last());
}

void TCustomInkory::ToggleBookmark(int AIndex)
{
    if (AIndex == -1) {
        ToggleLineBookmark(-1);
        return;
    }
    const TInkoryTextPosition caret = TextPosition();
    // The delete clears the whole line and reports whether AIndex was there. Toggling 3 on a line
    // that holds 5 therefore removes 5 and sets 3.
    if (!DeleteBookmark(caret.Line, AIndex))
        SetBookmark(AIndex, caret, -1);
}

void TCustomInkory::ToggleLineBookmark(int AImageIndex)
{
    const TInkoryTextPosition caret = TextPosition();
    TInkoryMarks marks;
    FBookmarkList->GetMarksForLine(caret.Line, marks);
    // With the default image this is a plain toggle and ends after the removal. With an explicit
    // image it carries on, so the old bookmark is replaced by one showing that image.
    if (!marks.empty()) {
        DeleteBookmark(marks.front());
        if (AImageIndex == -1)
            return;
    }
    // Unnumbered bookmarks take indexes from 10 up, clear of the numbered ones: a highest index of
    // 3 gives 10, and 12 gives 13.
    const int highest = FBookmarkList->HighestIndex();
    SetBookmark(highest < 9 ? 10 : highest + 1, caret, AImageIndex == -1 ? 9 : AImageIndex);
}

void TCustomInkory::SetBookmarkByCommand(TInkoryCommand ACommand, const TInkoryTextPosition* ATextPosition)
{
    const TInkoryTextPosition position = ATextPosition ? *ATextPosition : TextPosition();
    // SetBookmark1 gives index 0, the same offset ExecuteBookmarkCommand uses for GoToBookmark1,
    // so the two command ranges must stay parallel.
    const int index = int(ACommand) - int(TKeyCommands::SetBookmark1);
    if (!DeleteBookmark(position.Line, index))
        SetBookmark(index, position, -1);
}

void TCustomInkory::DeleteBookmark(TInkoryMark* ABookmark)
{
    if (!ABookmark)
        return;
    // The host sees a valid bookmark in its event; it is freed only afterwards.
    std::unique_ptr<TInkoryMark> owned = FBookmarkList->Extract(ABookmark);
    // Nothing was taken out of the list, so no event is raised.
    if (!owned)
        return;
    if (FEvents.OnAfterDeleteBookmark)
        FEvents.OnAfterDeleteBookmark(this, owned.get());
}

bool TCustomInkory::DeleteBookmark(int ALine, int AIndex)
{
    // Works on a separate collection of the line's bookmarks, because each delete changes the list
    // itself.
    TInkoryMarks marks;
    FBookmarkList->GetMarksForLine(ALine, marks);
    bool found = false;
    for (TInkoryMark* bookmark : marks) {
        // The index has to be read before the delete, which frees the bookmark.
        found = found || bookmark->Index == AIndex;
        DeleteBookmark(bookmark);
    }
    return found;
}

void TCustomInkory::ClearBookmarks()
{
    // Goes through DeleteBookmark one at a time so that the host gets an event for each bookmark.
    while (FBookmarkList->Count() > 0)
        DeleteBookmark(FBookmarkList->First());
}

void TCustomInkory::SetMark(int AIndex, const TInkoryTextPosition& ATextPosition, TColor AColor, int AImageIndex)
{
    if (ATextPosition.Line < 0 || ATextPosition.Line > FLines->Count() - 1)
        return;
    DeleteMark(FMarkList->Find(AIndex));
    auto mark = std::make_unique<TInkoryMark>(this);
    mark->Line = ATextPosition.Line;
    mark->Char = ATextPosition.Char;
    mark->Background = AColor;
    mark->ImageIndex = AImageIndex;
    mark->Index = AIndex;
    mark->Visible = true;
    // No event is raised here: the placing events hang on the hooks set in CreateMarkLists.
    FMarkList->Place(std::move(mark));
}

void TCustomInkory::DeleteMark(TInkoryMark* AMark)
{
    if (!AMark)
        return;
    // The handler is given this local pointer, and a null left in it keeps the mark in the list.
    TInkoryMark* mark = AMark;
    if (FEvents.OnBeforeDeleteMark)
        FEvents.OnBeforeDeleteMark(this, mark);
    if (mark)
        FMarkList->Extract(mark); // freed here
    if (FEvents.OnAfterDeleteMark)
        FEvents.OnAfterDeleteMark(this);
}

void TCustomInkory::ClearMarks()
{
    while (FMarkList->Count() > 0) {
        const int before = FMarkList->Count();
        DeleteMark(FMarkList->First());
        if (FMarkList->Count() == before) // a handler kept it: stop rather than loop forever
            break;
    }
}

void TCustomInkory::ToggleLineMark()
{
    const TInkoryTextPosition caret = TextPosition();
    TInkoryMarks marks;
    FMarkList->GetMarksForLine(caret.Line, marks);
    if (!marks.empty()) {
        DeleteMark(marks.front());
        return;
    }
    // New marks number from 1: a highest index of 0 or less gives 1, and 4 gives 5.
    SetMark(qMax(0, FMarkList->HighestIndex()) + 1, caret, clNone, FLeftMargin->Marks()->DefaultImageIndex());
}

// The result tells whether the command belongs to bookmarks, not whether anything happened. With
// shortcuts switched off, the numbered commands do nothing and still return true.
bool TCustomInkory::ExecuteBookmarkCommand(TInkoryCommand ACommand)
{
    const bool shortCuts = FLeftMargin->Bookmarks()->ShortCuts();
    if (ACommand == TKeyCommands::ToggleBookmark)
        ToggleLineBookmark(-1);
    else if (ACommand >= TKeyCommands::GoToBookmark1 && ACommand <= TKeyCommands::GoToBookmark9) {
        if (shortCuts)
            GoToBookmark(int(ACommand) - int(TKeyCommands::GoToBookmark1));
    } else if (ACommand >= TKeyCommands::SetBookmark1 && ACommand <= TKeyCommands::SetBookmark9) {
        if (shortCuts)
            SetBookmarkByCommand(ACommand, nullptr);
    } else if (ACommand == TKeyCommands::GoToNextBookmark)
        GoToNextBookmark();
    else if (ACommand == TKeyCommands::GoToPreviousBookmark)
        GoToPreviousBookmark();
    else
        return false;
    return true;
}

void TCustomInkory::MoveMarksForInsertedLines(int AIndex, int ACount)
{
    // Both lists get the same change and the same last line index, so bookmarks and marks stay in
    // step with the text.
    FBookmarkList->LinesInserted(AIndex, ACount, FLines->Count() - 1);
    FMarkList->LinesInserted(AIndex, ACount, FLines->Count() - 1);
}

void TCustomInkory::MoveMarksForDeletedLines(int AIndex, int ACount)
{
    FBookmarkList->LinesDeleted(AIndex, ACount, FLines->Count() - 1);
    FMarkList->LinesDeleted(AIndex, ACount, FLines->Count() - 1);
}
