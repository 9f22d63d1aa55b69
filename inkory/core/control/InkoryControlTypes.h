#pragma once

// Types of the editor control object: its options and state sets, the records that
// group its view state, and the event types of its events record.

#include "inkory/addons/folding/InkoryCodeFoldingHintForm.h"
#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/search/InkorySearchOptions.h"
#include "inkory/core/input/InkoryKeyCommands.h"
#include "inkory/core/util/InkoryTypes.h"
#include "inkory/core/view/InkoryViewTypes.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Font.h"
#include "platform/runtime/Set.h"
#include "platform/runtime/ShiftState.h"

#include <QDateTime>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QPainter;
class TEncoding;
class TInkoryTimer;
class TInkoryMark;
struct TCompletionProposalParams;
// Defined with the painting of text rows and with the replace prompt.
enum TInkoryUnderline : std::uint8_t;

enum TInkoryOption : std::uint8_t {
    eoAddHTMLCodeToClipboard,
    eoAutoIndent,
    eoDragDropEditing,
    eoDropFiles,
    eoLoadColors,
    eoLoadFontNames,
    eoLoadFontSizes,
    eoLoadFontStyles,
    eoShowControlCharacters,
    eoShowLineNumbersInHTMLExport,
    eoShowNonBreakingSpaceAsSpace,
    eoShowNullCharacters,
    eoSpellCheck,
    eoShowZeroWidthSpaces,
    eoTrimTrailingSpaces,
    eoTrailingLineBreak
};
using TInkoryOptions = TSet<TInkoryOption, 16>;
// [eoAutoIndent, eoDragDropEditing, eoLoadColors, eoLoadFontNames, eoLoadFontSizes,
// eoLoadFontStyles, eoShowControlCharacters, eoShowNullCharacters]: the value 2550.
constexpr TInkoryOptions InkoryDefaultOptions = TInkoryOptions::FromBits(2550);

enum TInkoryStateFlag : std::uint8_t {
    sfCaretChanged,
    sfLinesChanging,
    sfIgnoreNextChar,
    sfCaretVisible,
    sfDblClicked,
    sfWaitForDragging,
    sfCodeFoldingCollapseMarkClicked,
    sfInSelection,
    sfDragging
};
using TInkoryStateFlags = TSet<TInkoryStateFlag, 16>;

enum TBorderStyle : std::uint8_t { bsNone, bsSingle };
enum TScrollBarKind : std::uint8_t { sbHorizontal, sbVertical };
// Where a line that is navigated to lands in the visible page.

struct TInkoryState {
    bool AltDown = false;
    bool CanChangeSize = true; // metrics are recomputed only while true
    bool ExecutingSelectionCommand = false;
    TInkoryStateFlags Flags;
    bool Modified = false;
    bool ReadOnly = false;
    bool ReplaceCanceled = false;
    const void* UnknownChars = nullptr;
    bool URIOpener = false;
    bool WantReturns = true;
};

struct TInkoryPosition {
    TInkoryViewPosition CompletionProposal;
    // The selection anchor and its moving end (not sorted). Both start at (1, 0): a
    // line that exists in every buffer.
    TInkoryTextPosition SelectionStart;
    TInkoryTextPosition SelectionEnd;
    TInkoryTextPosition Text; // the caret position last computed
};

struct TInkoryFile {
    QDateTime DateTime;
    QString FullName;
    QString HotName;
    bool Loaded = false; // a load into a parented control finished
    int MaxReadBufferSize = 524288;
    qint64 MinShowProgressSize = 4194304;
    QString Name;
    QString Path;
    bool Saved = false;
};

struct TInkoryScrollHelper {
    QPoint Delta;
    int HorizontalPosition = 0; // pixels
    int HorizontalScrollMax = 0;
    bool HorizontalVisible = false;
    bool IsScrolling = false;
    int LastHorizontalMax = 0;
    int LastHorizontalPosition = -1;
    int LastVerticalMax = 0;
    int LastVerticalPosition = -1;
    int PageWidth = 0; // text area width in pixels
    TInkoryTimer* Timer = nullptr; // owned by the control (Qt parent)
    bool VerticalVisible = false;
};

struct TInkoryMouse {
    QPoint Down;
    bool DownInText = false;
    bool IsScrolling = false;
    bool OverURI = false;
    std::array<Qt::CursorShape, 8> ScrollCursors {};
    QPoint ScrollingPoint;
    TInkoryTimer* ScrollTimer = nullptr; // owned by the control (Qt parent)
    int WheelAccumulator = 0;
};

struct TInkoryMultiEdit {
    std::vector<TInkoryMultiCaret> Carets; // sorted by row, then column
    bool Draw = false;
    TInkoryViewPosition Position { 1, -1 }; // Row -1: none
    bool SelectionAvailable = false;
    TInkoryTimer* Timer = nullptr; // owned by the control (Qt parent)
};

// Where the control stood in its own document while it shows another one; positions
// taken in the other document mean nothing in its own.
struct TInkoryOriginal {
    TInkoryTextPosition Caret { 1, 0 };
    TInkoryTextPosition SelectionStart { 1, 0 };
    TInkoryTextPosition SelectionEnd { 1, 0 };
    int TopLine = 1;
    bool Modified = false;
};

// The control's fold state. The line tables are indexed by line number (from 1) and point
// into AllRanges; they are rebuilt whenever a range is freed.
struct TInkoryCodeFoldings {
    std::unique_ptr<TInkoryAllCodeFoldingRanges> AllRanges;
    bool AnyCollapsed = false;
    std::vector<int> CollapsedBackup;
    TInkoryTimer* DelayTimer = nullptr; // owned by the control (Qt parent)
    bool Exists = false;
    QPointer<TInkoryCodeFoldingHintForm> HintForm; // shown while the mouse rests on an indicator
    std::vector<TInkoryCodeFoldingRange*> RangeFromLine;
    std::vector<TInkoryCodeFoldingRange*> RangeToLine;
    std::vector<bool> TreeLine;
    // The tables above were made from the ranges; with no range at all they stay empty.
    bool TablesMade = false;
    bool Rescan = false;
    // An editing command is running whose update bracket keeps the ranges (they follow
    // the inserted and deleted lines) instead of rescanning the whole text at its end.
    bool EditingCommand = false;
    bool KeptThroughUpdate = false;
};

struct TInkoryCaretHelper {
    bool ShowAlways = false;
    QPoint Offset;
};

struct TInkoryCharacterCount {
    bool Calculate = false;
    int Value = 0;
};

struct TInkoryZoom {
    int Divider = 0;
    int Percentage = 100;
    bool Return = false;
};

struct TInkorySystemMetrics {
    int HorizontalDrag = 0;
    int VerticalDrag = 0;
    int VerticalScroll = 0;
};

struct TInkoryLast {
    std::uint32_t DblClick = 0;
    int DeletedLine = 0;
    std::uint16_t Key = 0;
    int LineNumberCount = 0;
    QPoint MouseMovePoint;
    int Row = 0;
    TShiftState ShiftState;
    int TopLine = 0;
    TInkoryViewPosition ViewPosition;
};

struct TInkoryToggleCase {
    int Cycle = 0;
    QString Text;
};

// Event types; the first parameter is always the sender (the control).
using TInkoryAdditionalKeywordsEvent = std::function<void(QObject*, const QString&, QStringList&)>;
using TInkoryBookmarkPlacedEvent = std::function<void(QObject*, int, int, const TInkoryTextPosition&)>;
using TInkoryLoadFromStreamEvent = std::function<void(QObject*, QIODevice*, TEncoding*)>;
using TInkoryBookmarkDeletedEvent = std::function<void(QObject*, TInkoryMark*)>;
using TInkoryLinePaintEvent = std::function<void(QObject*, QPainter*, const QRect&, int, bool)>;
using TInkoryMarkPanelPaintEvent = std::function<void(QObject*, QPainter*, const QRect&, int, int)>;
using TInkoryMarkEvent = std::function<void(QObject*, TInkoryMark*&)>;
using TInkorySaveToFileEvent = std::function<void(QObject*, const QString&, TEncoding*&, bool&)>;
using TInkoryCaretChangedEvent = std::function<void(QObject*, int, int, int)>; // X, Y, offset
using TInkoryChangeScaleEvent = std::function<void(QObject*, int, int, bool)>;
using TOnCompletionProposalExecute = std::function<void(QObject*, TCompletionProposalParams&)>;
using TInkoryCreateHighlighterStreamEvent = std::function<void(QObject*, const QString&, QIODevice*&)>;
using TInkoryCustomLineColorsEvent = std::function<void(QObject*, int, bool&, TColor&, TColor&)>;
using TInkoryCustomTokenAttributeEvent = std::function<void(
    QObject*, const QString&, int, int, TColor&, TColor&, TFontStyles&, TInkoryUnderline&, TColor&)>;
using TInkoryDropFilesEvent = std::function<void(QObject*, QPoint, const QStringList&)>;
using TLeftMarginClickEvent = std::function<void(QObject*, TMouseButton, int, int, int, TInkoryMark*)>;
using TInkoryLinkClickEvent = std::function<void(QObject*, const QString&)>;
using TInkoryLoadingProgressEvent = std::function<void(QObject*, bool&)>;
using TInkoryMarkPanelLinePaintEvent = std::function<void(QObject*, QPainter*, const QRect&, int)>;
using TInkoryPaintEvent = std::function<void(QObject*, QPainter*)>;
using TInkoryReplaceSearchCountEvent = std::function<void(QObject*, int, int)>;
using TInkoryReplaceTextEvent = std::function<void(QObject*, const TInkoryReplaceTextParams&, TInkoryReplaceAction&)>;
using TInkoryScrollEvent = std::function<void(QObject*, TScrollBarKind)>;

// The control's events.
struct TInkoryEvents {
    TInkoryAdditionalKeywordsEvent OnAdditionalKeywords;
    TInkoryBookmarkPlacedEvent OnAfterBookmarkPlaced;
    TInkoryLoadFromStreamEvent OnAfterLoadFromStream;
    TInkoryBookmarkDeletedEvent OnAfterDeleteBookmark;
    TNotifyEvent OnAfterDeleteLine;
    TNotifyEvent OnAfterDeleteMark;
    TNotifyEvent OnAfterDeleteSelection;
    TNotifyEvent OnAfterLineBreak;
    TInkoryLinePaintEvent OnAfterLinePaint;
    TInkoryMarkPanelPaintEvent OnAfterMarkPanelPaint;
    TNotifyEvent OnAfterMarkPlaced;
    TInkoryMarkEvent OnBeforeDeleteMark;
    TInkoryMarkPanelPaintEvent OnBeforeMarkPanelPaint;
    TInkoryMarkEvent OnBeforeMarkPlaced;
    TInkorySaveToFileEvent OnBeforeSaveToFile;
    TInkoryCaretChangedEvent OnCaretChanged;
    TNotifyEvent OnChange;
    TInkoryChangeScaleEvent OnChangeScale;
    TInkoryProcessCommandEvent OnCommandProcessed;
    TNotifyEvent OnCompletionProposalCanceled;
    TOnCompletionProposalExecute OnCompletionProposalExecute;
    TInkoryCreateHighlighterStreamEvent OnCreateHighlighterStream;
    TInkoryCustomLineColorsEvent OnCustomLineColors;
    TInkoryCustomTokenAttributeEvent OnCustomTokenAttribute;
    TInkoryDropFilesEvent OnDropFiles;
    std::function<void(QObject*, QChar&)> OnKeyPressW; // (var AKey); property OnKeyPress
    TLeftMarginClickEvent OnLeftMarginClick;
    TStringListChangeEvent OnLinesDeleted;
    TStringListChangeEvent OnLinesInserted;
    TStringListChangeEvent OnLinesPutted;
    TInkoryLinkClickEvent OnLinkClick;
    TInkoryLoadingProgressEvent OnLoadingProgress;
    TInkoryMarkPanelLinePaintEvent OnMarkPanelLinePaint;
    TNotifyEvent OnModified;
    TNotifyEvent OnMultiCaretChanged;
    TInkoryPaintEvent OnPaint;
    TInkoryProcessCommandEvent OnProcessCommand;
    TInkoryProcessCommandEvent OnProcessUserCommand;
    TInkoryReplaceSearchCountEvent OnReplaceSearchCount;
    TInkoryReplaceTextEvent OnReplaceText;
    TNotifyEvent OnRightMarginMouseUp;
    TInkoryScrollEvent OnScroll;
    TNotifyEvent OnSearchEngineChanged;
    TNotifyEvent OnSelectionChanged;
};
