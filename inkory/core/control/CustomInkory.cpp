// Construction, destruction, copying and the properties of the editor control.
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/paint/InkoryPainter.h"

#include "inkory/addons/completion/InkoryCompletionProposal.h"
#include "inkory/addons/completion/InkoryKeyboardHandler.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/addons/search/InkorySearchBase.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryLineStateJob.h"
#include "inkory/addons/images/InkoryInternalImage.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/InkoryCompletionProposalPopupWindow.h"
#include "inkory/core/marks/InkoryMarkList.h"
#include "inkory/core/control/InkoryControlHighlighterHost.h"
#include "inkory/core/document/InkoryDocument.h"
#include "inkory/core/options/InkoryActiveLine.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryGlyph.h"
#include "inkory/core/options/InkoryHighlightLine.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryMatchingPairs.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkoryRuler.h"
#include "inkory/core/options/InkoryScroll.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/options/InkorySpecialChars.h"
#include "inkory/core/options/InkorySyncEdit.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkoryUndo.h"
#include "inkory/core/options/InkoryUnknownChars.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "inkory/core/options/InkoryFonts.h"
#include "inkory/core/paint/InkoryPaintHelper.h"
#include "inkory/core/util/InkoryTimer.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/HeapTuning.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

namespace {

// Installs a change handler on an option object, whichever way the class exposes it.
template <typename T, typename H> void HookChange(T* AObject, H AHandler)
{
    // The test is settled at compile time for each class and the other branch is discarded, so an
    // option class needs only one of the two forms.
    if constexpr (requires { AObject->SetOnChange(AHandler); })
        AObject->SetOnChange(AHandler);
    else
        AObject->OnChange = AHandler;
}

// Whether freeing the lines gives back enough memory to be worth handing it to the system
// (a walk over the heap); stops counting as soon as it knows.
bool HoldsMuchMemory(const TInkoryLines& ALines)
{
    constexpr qint64 enough = qint64(64) << 20; // bytes
    constexpr qint64 perLine = 64; // the record and the text's allocation
    qint64 bytes = 0;
    // Each line counts as 64 bytes plus two per character, so lines of 32 characters count 128
    // bytes each and the limit is reached after 524288 of them. The loop then ends without
    // visiting the rest of the text.
    for (int i = 0; i < ALines.Count() && bytes < enough; ++i)
        bytes += perLine + 2 * qint64(ALines.StringLength(i));
    return bytes >= enough;
}

// A null on either side leaves the destination as it was, so the property setters that pass their
// argument straight here accept null and change nothing.
template <typename T> void AssignInto(T* ADest, T* ASource)
{
    if (ADest && ASource)
        ADest->Assign(ASource);
}

// The control keeps no form-streaming state: it is never "loading" in that sense.
constexpr bool CLoading = false;

} // namespace

// The sub-objects are built in two groups and hooked only afterwards, because the handlers reach
// across them: RightMarginChanged, for one, reads FWordWrap, which CreateViewSubObjects makes long
// after the right margin. The first measuring of fonts and sizes comes last, when everything it
// may ask for exists.
TCustomInkory::TCustomInkory(QWidget* AParent)
    : QAbstractScrollArea(AParent)
{
    resize(200, 150);
    viewport()->setCursor(Qt::IBeamCursor);
    // Qt no longer clears the viewport before a paint event, so painting has to cover every pixel
    // of the area it is asked for; what it leaves out keeps its old contents.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    setAcceptDrops(true);
    // Drags over the text arrive at the viewport, a child widget of its own, so accepting drops on
    // the scroll area alone is not enough.
    viewport()->setAcceptDrops(true);

    FState.CanChangeSize = true;
    FFile.Loaded = false;
    FFile.Saved = false;
    FFile.MaxReadBufferSize = 524288;
    FFile.MinShowProgressSize = 4194304;
    // Qt has one start distance for both directions, hence the same value twice.
    FSystemMetrics.HorizontalDrag = QApplication::startDragDistance();
    FSystemMetrics.VerticalDrag = QApplication::startDragDistance();
    FSystemMetrics.VerticalScroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    FBorderStyle = bsSingle;
    FDoubleClickTime = QApplication::doubleClickInterval();
    // Made before CreateSubObjects, and needed below as soon as the first top line is set.
    FViewModel = std::make_unique<TInkoryViewModel>(static_cast<TInkoryViewHost*>(this));
    FMaxLength = 0;
    FToggleCase.Text.clear();
    FState.URIOpener = false;
    FState.ReadOnly = false;
    FMultiEdit.Position.Row = -1;
    FSimpleMode = false;
    FZoom.Divider = 0;
    FZoom.Percentage = 100;
    FCharacterCount = {};

    CreateSubObjects();

    FState.WantReturns = true;
    FViewModel->LineNumbers().TopLine = 1;
    FViewPosition = { 1, 1 };
    // Line 0, not 1: an empty buffer has only line 0, and the selection may be read
    // before the caret first moves.
    FPosition.SelectionStart = { 1, 0 };
    FPosition.SelectionEnd = { 1, 0 };
    FOptions = InkoryDefaultOptions;
    FScrollHelper.HorizontalPosition = 0;
    FScrollHelper.LastHorizontalPosition = -1;
    FScrollHelper.LastVerticalPosition = -1;

    CreateViewSubObjects();
    FMouse.ScrollCursors.fill(Qt::SizeAllCursor);
    HookSubObjects();
    CreateSearchObjects();
    HookScrollBars();
    HookPreedit();

    // The handlers are in place by now, so this and TabsChanged bring the view in line with the
    // default settings.
    SizeOrFontChanged(true);
    TabsChanged(nullptr);
}

// Sub-objects in the order their settings depend on each other (fonts before the
// paint helper, the buffer before the objects that watch it). The fold-range list,
// the undo and redo lists, the mark lists, the completion proposal and the search
// objects take their places in this order when they are built.
void TCustomInkory::CreateSubObjects()
{
    FCodeFolding = std::make_unique<TInkoryCodeFolding>(this);
    FCodeFoldings.AllRanges = std::make_unique<TInkoryAllCodeFoldingRanges>();
    FCodeFoldings.DelayTimer = new TInkoryTimer(this);
    // One tick per start: a delay that is started again while running ends in a single call of
    // FoldingDelayTimerTick.
    FCodeFoldings.DelayTimer->setSingleShot(true);
    connect(FCodeFoldings.DelayTimer, &QTimer::timeout, this, [this] { FoldingDelayTimerTick(); });
    FColors = std::make_unique<TInkoryColors>(this);
    FMatchingPairs = std::make_unique<TInkoryMatchingPairs>(this);
    FSpecialChars = std::make_unique<TInkorySpecialChars>(this);
    FCaret = std::make_unique<TInkoryCaret>(this);
    // The document's buffer and lists are owned by this control in name (their Owner()),
    // and heard from once HookSubObjects attaches the control as a watcher.
    FOwnDocument = std::make_unique<TInkoryDocument>(this);
    // FDocument, FLines, FUndoList and FRedoList are borrowed pointers; only FOwnDocument owns.
    // They start on the control's own document, but FDocument can point to another one later, so
    // code that means the own document must go through FOwnDocument.
    FDocument = FOwnDocument.get();
    FLines = FDocument->Lines();
    FUndoList = FDocument->UndoList();
    FRedoList = FDocument->RedoList();
    CreateMarkLists();
    FUnknownChars = std::make_unique<TInkoryUnknownChars>(this);
    FFonts = std::make_unique<TInkoryFonts>(this);
    FFontStyles = std::make_unique<TInkoryFontStyles>(this);
    // The helper gets a pointer to the text font inside FFonts, so the fonts must be made before
    // it and freed after it.
    FPaintHelper = std::make_unique<TInkoryPaintHelper>(TFontStyles(), &FFonts->Text()->Font());
    FUndo = std::make_unique<TInkoryUndo>(this);
    FSelection = std::make_unique<TInkorySelection>(this);
    FRightMargin = std::make_unique<TInkoryRightMargin>(this);
    FRuler = std::make_unique<TInkoryRuler>(this);
    FTabs = std::make_unique<TInkoryTabs>(this);
    FKeyboardHandler = std::make_unique<TInkoryKeyboardHandler>();
    FKeyCommands = std::make_unique<TInkoryKeyCommands>(this);
    EnableTouchPanning();
    FKeyCommands->ResetDefaults();
}

void TCustomInkory::CreateViewSubObjects()
{
    FScrollHelper.Timer = new TInkoryTimer(this);
    FScrollHelper.Timer->setInterval(100);
    FMouse.ScrollTimer = new TInkoryTimer(this);
    FMouse.ScrollTimer->setInterval(100);
    FCompletionProposalTimer = new TInkoryTimer(this);
    connect(FCompletionProposalTimer, &QTimer::timeout, this, [this] { CompletionTimerTick(); });
    FCompletionProposal = std::make_unique<TInkoryCompletionProposal>();
    FScroll = std::make_unique<TInkoryScroll>(this);
    FMinimap = std::make_unique<TInkoryMinimap>(this);
    FActiveLine = std::make_unique<TInkoryActiveLine>(this);
    FWordWrap = std::make_unique<TInkoryWordWrap>(this);
    FSyncEdit = std::make_unique<TInkorySyncEdit>(this);
    FLeftMargin = std::make_unique<TInkoryLeftMargin>(this);
    FHighlightLine = std::make_unique<TInkoryHighlightLine>(this);
    // The highlighter is given a bare pointer to the host, so the host is made first and the
    // destructor frees them the other way round.
    FHighlighterHost = std::make_unique<TInkoryControlHighlighterHost>(this);
    FHighlighter = std::make_unique<TInkoryHighlighter>(FHighlighterHost.get(), this);
}

void TCustomInkory::HookSubObjects()
{
    FCodeFolding->OnChange = [this](TInkoryCodeFoldingChanges AEvent) { CodeFoldingChanged(AEvent); };
    FCodeFoldings.DelayTimer->setInterval(int(FCodeFolding->DelayInterval()));
    HookChange(FColors.get(), [this](QObject* ASender) { ColorsChanged(ASender); });
    HookChange(FSpecialChars.get(), [this](QObject* ASender) { SpecialCharsChanged(ASender); });
    HookChange(FCaret.get(), [this](QObject* ASender) { CaretSettingsChanged(ASender); });
    ShowDocument(FOwnDocument.get());
    // Set on the own document's lines rather than through FLines, which may come to point at the
    // lines of a document owned by another control.
    FOwnDocument->Lines()->OnRangesWanted = [this](int AIndex) { ScanRangesUpTo(AIndex); };
    HookChange(FUnknownChars.get(), [this](QObject* ASender) { UnknownCharsChanged(ASender); });
    // The loop covers every kind from fkCodeFoldingHint to fkText, so it relies on these two being
    // the ends of the enumeration. The destructor clears the handlers over the same range.
    for (int kind = TInkoryFonts::fkCodeFoldingHint; kind <= TInkoryFonts::fkText; ++kind)
        FFonts->Font(TInkoryFonts::TKind(kind))->OnChange = [this](QObject* ASender) { FontChanged(ASender); };
    HookChange(FSelection.get(), [this](QObject* ASender) { SelectionOptionsChanged(ASender); });
    HookChange(FRightMargin.get(), [this](QObject* ASender) { RightMarginChanged(ASender); });
    HookChange(FRuler.get(), [this](QObject* ASender) { RulerChanged(ASender); });
    HookChange(FTabs.get(), [this](QObject* ASender) { TabsChanged(ASender); });
    HookChange(FScroll.get(), [this](QObject* ASender) { ScrollChanged(ASender); });
    HookChange(FMinimap.get(), [this](QObject* ASender) { MinimapChanged(ASender); });
    HookChange(FActiveLine.get(), [this](QObject* ASender) { ActiveLineChanged(ASender); });
    HookChange(FWordWrap.get(), [this](QObject* ASender) { WordWrapChanged(ASender); });
    HookChange(FSyncEdit.get(), [this](QObject* ASender) { SyncEditChanged(ASender); });
    HookChange(FLeftMargin.get(), [this](QObject* ASender) { LeftMarginChanged(ASender); });
}

TCustomInkory::~TCustomInkory()
{
    FDestroying = true;
    FScanJob.reset(); // its threads end before anything they could tell goes
    // The widget's own destructor still sends events (hide, focus out) after this class
    // and the paint source are gone: the painter must not hear them.
    if (FPainter)
        removeEventFilter(FPainter);
    FreeCompletionProposalPopup();
    // Views chained to this control let go of it, and this control lets go of a
    // document it only shows.
    RemoveChainedEditor();
    UnhookEditorLines();
    ReleaseChainedViews();
    ClearCodeFolding();
    // Views still on this document (chained through another view) go back to their own.
    FOwnDocument->RemoveWatcher(this);
    // The heaps would keep the pages of a big text for good after its tab is closed.
    if (FOwnDocument->OwnsLines() && HoldsMuchMemory(*FOwnDocument->Lines()))
        FreeGivingMemoryBack([this] { FOwnDocument.reset(); });
    else
        FOwnDocument.reset();
    // FFonts itself is freed only after this body, with the other members. Its handlers capture
    // this control, so they are removed first; a late change of a font would otherwise call
    // FontChanged while the sub-objects are going.
    for (int kind = TInkoryFonts::fkCodeFoldingHint; kind <= TInkoryFonts::fkText; ++kind)
        FFonts->Font(TInkoryFonts::TKind(kind))->OnChange = nullptr;
    FHighlighter.reset(); // before the host it calls
    FHookedCommandHandlers.clear();
    FImagesBookmark.reset();
    // Freed here, ahead of the members, because it was given a pointer to a font that FFonts owns.
    FPaintHelper.reset();
}

// Copies settings from another editor control, mostly by handing each option object to its
// counterpart. The text, the document, the caret position and the undo lists are not copied.
// Anything that is not a TCustomInkory raises EConvertError before a setting is touched, and a
// null source is named "nil" in the message.
void TCustomInkory::Assign(QObject* ASource)
{
    auto* source = qobject_cast<TCustomInkory*>(ASource);
    if (!source) {
        const QString name = ASource ? QString::fromLatin1(ASource->metaObject()->className()) : QStringLiteral("nil");
        throw EConvertError(
            QStringLiteral("Cannot assign a %1 to a %2").arg(name, QLatin1String(metaObject()->className())));
    }
    AssignInto(FActiveLine.get(), source->FActiveLine.get());
    // Goes through the setter so that the frame of the widget follows the new style.
    SetBorderStyle(source->FBorderStyle);
    AssignInto(FCaret.get(), source->FCaret.get());
    AssignInto(FCodeFolding.get(), source->FCodeFolding.get());
    AssignInto(FColors.get(), source->FColors.get());
    viewport()->setCursor(source->viewport()->cursor());
    setEnabled(source->isEnabled());
    AssignInto(FFonts.get(), source->FFonts.get());
    AssignInto(FFontStyles.get(), source->FFontStyles.get());
    AssignInto(FHighlightLine.get(), source->FHighlightLine.get());
    AssignInto(FLeftMargin.get(), source->FLeftMargin.get());
    FLineSpacing = source->FLineSpacing;
    AssignInto(FMatchingPairs.get(), source->FMatchingPairs.get());
    AssignInto(FMinimap.get(), source->FMinimap.get());
    FOptions = source->FOptions;
    FOvertypeMode = source->FOvertypeMode;
    setContextMenuPolicy(source->contextMenuPolicy());
    SetReadOnly(source->GetReadOnly());
    AssignInto(FRightMargin.get(), source->FRightMargin.get());
    AssignInto(FRuler.get(), source->FRuler.get());
    AssignInto(FScroll.get(), source->FScroll.get());
    AssignInto(FSelection.get(), source->FSelection.get());
    AssignInto(FSpecialChars.get(), source->FSpecialChars.get());
    FCompletionProposal->Assign(source->FCompletionProposal.get());
    FSpellCheck = source->FSpellCheck;
    AssignInto(FSyncEdit.get(), source->FSyncEdit.get());
    AssignInto(FTabs.get(), source->FTabs.get());
    setFocusPolicy(source->focusPolicy());
    AssignInto(FUndo.get(), source->FUndo.get());
    AssignInto(FUnknownChars.get(), source->FUnknownChars.get());
    // Visibility is copied only between embedded controls: a parentless control that
    // became visible would open a window of its own.
    if (parentWidget() && source->parentWidget())
        setVisible(source->isVisibleTo(source->parentWidget()));
    FState.WantReturns = source->FState.WantReturns;
    AssignInto(FWordWrap.get(), source->FWordWrap.get());
}

void TCustomInkory::Loaded()
{
    FHighlighter->LoadFromJSON();
    SizeOrFontChanged(false);
}

void TCustomInkory::Notification(QObject* AComponent)
{
    // Without this test a null would equal an empty FChainedEditor and be taken for the chained
    // control.
    if (!AComponent)
        return;
    // Lets go of an object this control leans on: either the chained editor itself or the owner of
    // the lines shown. The own document is left out of the second test, since its owner is this
    // control.
    if (AComponent == FChainedEditor)
        RemoveChainedEditor();
    else if (FDocument != FOwnDocument.get() && FLines && FLines->Owner() == AComponent)
        UnhookEditorLines();
}

// Virtual operations whose behaviour comes with searching, folding and undo.


bool TCustomInkory::GetReadOnly() const
{
    return FState.ReadOnly;
}

void TCustomInkory::SetReadOnly(bool AValue)
{
    FState.ReadOnly = AValue;
}

QIODevice* TCustomInkory::CreateHighlighterStream(const QString& AName)
{
    // The handler hands its stream back through this variable. It stays null when no handler is
    // set or the handler supplies nothing, so callers must be ready for null.
    QIODevice* stream = nullptr;
    if (FEvents.OnCreateHighlighterStream)
        FEvents.OnCreateHighlighterStream(this, AName, stream);
    return stream;
}

// Change notifications

void TCustomInkory::ColorsChanged(QObject*)
{
    // The colours are passed on first and the minimap buffer is cleared next, so that the repaint
    // asked for last finds neither the old palette nor an old minimap picture.
    UpdateColors();
    ClearMinimapBuffer();
    Invalidate();
}

void TCustomInkory::FontChanged(QObject* ASender)
{
    // Only the text font changes the measures of the view, and the minimap font matters only while
    // the minimap is shown; a change of another font, such as the line numbers', ends in a plain
    // repaint. FPaintHelper is tested because the measures need it and the destructor frees it.
    if (ASender == FFonts->Text() && FPaintHelper)
        SizeOrFontChanged(true);
    else if (ASender == FFonts->Minimap() && FMinimap->Visible() && FPaintHelper)
        MinimapChanged(ASender);
    ClearMinimapBuffer();
    Invalidate();
}

void TCustomInkory::RepaintChanged(QObject*)
{
    Invalidate();
}

void TCustomInkory::ActiveLineChanged(QObject* ASender)
{
    // A glyph counts as a sender too, since the active line's indicator can report a change of its
    // own; calls with other senders are ignored.
    if (!CLoading && (ASender == FActiveLine.get() || qobject_cast<TInkoryGlyph*>(ASender)))
        Invalidate();
}

void TCustomInkory::SpecialCharsChanged(QObject*)
{
    Invalidate();
}

void TCustomInkory::SelectionOptionsChanged(QObject*)
{
    Invalidate();
}

void TCustomInkory::SyncEditChanged(QObject*)
{
    SyncEditStateChanged();
}

void TCustomInkory::RightMarginChanged(QObject*)
{
    // Rows depend on the margin only when lines are wrapped at it. With another wrap width, or no
    // wrapping, the margin is just a line to repaint.
    if (FWordWrap->Active() && FWordWrap->Width() == wwwRightMargin)
        FViewModel->ResetRows();
    if (!CLoading)
        Invalidate();
}

void TCustomInkory::RulerChanged(QObject*)
{
    // The text area is measured again only once a file is loaded; before that a repaint is enough.
    if (!CLoading && FFile.Loaded)
        SizeOrFontChanged(false);
    if (!CLoading)
        Invalidate();
}

// Wrapped rows break at different characters when tabs change width, so they are computed anew;
// unwrapped text only needs a repaint. The sender is not read, which is why the constructor can
// pass null.
void TCustomInkory::TabsChanged(QObject*)
{
    // The view model takes the new widths on its next query.
    if (FWordWrap->Active())
        FViewModel->ResetRows();
    Invalidate();
}

void TCustomInkory::UnknownCharsChanged(QObject*)
{
    Invalidate(); // the painters read the visibility through the view model
}

void TCustomInkory::CodeFoldingChanged(int AEvent)
{
    FoldingOptionsChanged(AEvent);
}

void TCustomInkory::UpdateColors()
{
    // This is a copy: the colours set on it take effect only with setPalette below.
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, TColorToQColor(FColors->EditorBackground()));
    palette.setColor(QPalette::Window, TColorToQColor(FColors->EditorBackground()));
    viewport()->setPalette(palette);
    // These five fonts hold colours of their own, refreshed here from FColors. A colour set
    // directly on one of them therefore lasts only until the next change of the colours.
    FFonts->CodeFoldingHint()->SetColor(FColors->CodeFoldingHintText());
    FFonts->CompletionProposal()->SetColor(FColors->CompletionProposalForeground());
    FFonts->LineNumbers()->SetColor(FColors->LeftMarginLineNumbers());
    FFonts->Ruler()->SetColor(FColors->RulerNumbers());
    FFonts->Text()->SetColor(FColors->EditorForeground());
}

// Properties

void TCustomInkory::SetActiveLine(TInkoryActiveLine* AValue)
{
    // The settings are copied into the control's own object, and AValue stays with the caller.
    // Pointers to the option object thus remain valid, and so does the handler hooked to it. The
    // setters below that only call AssignInto keep the same rule.
    AssignInto(FActiveLine.get(), AValue);
}

void TCustomInkory::SetCodeFolding(TInkoryCodeFolding* AValue)
{
    AssignInto(FCodeFolding.get(), AValue);
    // Tested after the copy, so it is the new visibility that decides whether folding is set up
    // again.
    if (FCodeFolding->Visible())
        InitCodeFolding();
}

void TCustomInkory::SetHighlightLine(TInkoryHighlightLine* AValue)
{
    AssignInto(FHighlightLine.get(), AValue);
}

void TCustomInkory::SetSelection(TInkorySelection* AValue)
{
    AssignInto(FSelection.get(), AValue);
}

void TCustomInkory::SetSpecialChars(TInkorySpecialChars* AValue)
{
    AssignInto(FSpecialChars.get(), AValue);
}

void TCustomInkory::SetSyncEdit(TInkorySyncEdit* AValue)
{
    AssignInto(FSyncEdit.get(), AValue);
}

void TCustomInkory::SetTabs(TInkoryTabs* AValue)
{
    AssignInto(FTabs.get(), AValue);
}

void TCustomInkory::SetUndo(TInkoryUndo* AValue)
{
    AssignInto(FUndo.get(), AValue);
}

void TCustomInkory::SetUnknownChars(TInkoryUnknownChars* AValue)
{
    AssignInto(FUnknownChars.get(), AValue);
}

void TCustomInkory::SetWordWrap(TInkoryWordWrap* AValue)
{
    AssignInto(FWordWrap.get(), AValue);
}

void TCustomInkory::SetLeftMargin(TInkoryLeftMargin* AValue)
{
    AssignInto(FLeftMargin.get(), AValue);
}

void TCustomInkory::SetRightMargin(TInkoryRightMargin* AValue)
{
    AssignInto(FRightMargin.get(), AValue);
}

void TCustomInkory::SetScroll(TInkoryScroll* AValue)
{
    AssignInto(FScroll.get(), AValue);
}

void TCustomInkory::SetKeyCommands(TInkoryKeyCommands* AValue)
{
    // Unlike the setters built on AssignInto, null has a meaning here: it removes all key
    // commands.
    if (!AValue)
        FKeyCommands->Clear();
    else
        FKeyCommands->Assign(AValue);
}

// Replaces the text with a copy of the lines in AValue; the buffer object stays the same, so its
// watchers stay attached, and AValue remains the caller's. Null and the control's own lines return
// at once, before anything is cleared.
void TCustomInkory::SetLines(TInkoryLines* AValue)
{
    if (!AValue || AValue == FLines)
        return;
    // Folding ranges and bookmarks refer to lines of the old text, so they go before it is
    // replaced.
    ClearCodeFolding();
    ClearBookmarks();
    QStringList lines;
    lines.reserve(AValue->Count());
    for (int i = 0; i < AValue->Count(); ++i)
        lines.append(AValue->TextLines(i));
    // Each BeginUpdate needs its EndUpdate: the catch block calls it before passing the exception
    // on, or a failed load would leave the buffer in the middle of an update.
    FLines->BeginUpdate();
    try {
        FLines->LoadFromStrings(lines);
    } catch (...) {
        FLines->EndUpdate();
        throw;
    }
    FLines->EndUpdate();
    // Done after the update has ended: the view is measured for the new text, then folding,
    // cleared above, is set up for it.
    SizeOrFontChanged(true);
    InitCodeFolding();
}

void TCustomInkory::SetBorderStyle(TBorderStyle AValue)
{
    if (AValue == FBorderStyle)
        return;
    FBorderStyle = AValue;
    // Any style but bsSingle takes the frame away.
    setFrameShape(AValue == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TCustomInkory::SetFileMaxReadBufferSize(int AValue)
{
    // Values up to 1024, zero and negative ones included, become 1024: 0 gives 1024 and 4096 stays
    // 4096. SetFileMinShowProgressSize has the same lower bound.
    FFile.MaxReadBufferSize = AValue <= 1024 ? 1024 : AValue;
}

void TCustomInkory::SetFileMinShowProgressSize(qint64 AValue)
{
    FFile.MinShowProgressSize = AValue <= 1024 ? 1024 : AValue;
}

void TCustomInkory::SetModified(bool AValue)
{
    // Setting the value it already has does nothing, so OnModified is called on the change from
    // unmodified to modified and not for each further edit.
    if (AValue == FState.Modified)
        return;
    FState.Modified = AValue;
    // Becoming modified only raises the event; the steps after this block belong to the return to
    // unmodified, as after a save.
    if (AValue) {
        if (FEvents.OnModified)
            FEvents.OnModified(this);
        return;
    }
    // Edits before and after the save point are undone apart.
    if (FUndo->Options().Contains(uoGroupUndo) && FUndoList->CanUndo())
        FUndoList->AddGroupBreak();
    // An empty buffer is left out because the range would run from 0 to -1.
    if (FLines->Count() > 0)
        FLines->SetLineStates(0, FLines->Count() - 1, lsNormal);
    Invalidate();
}

void TCustomInkory::SetOptions(TInkoryOptions AValue)
{
    if (AValue == FOptions)
        return;
    const bool dropFiles = AValue.Contains(eoDropFiles);
    // Compared with the old options, so this has to come before FOptions is overwritten.
    // Acceptance of dropped files is updated only when eoDropFiles itself changes.
    if (dropFiles != FOptions.Contains(eoDropFiles))
        UpdateDropFilesAcceptance(dropFiles);
    FOptions = AValue;
    Invalidate();
}

void TCustomInkory::UpdateDropFilesAcceptance(bool AAccept)
{
    FDropFilesAccepted = AAccept;
}

void TCustomInkory::SetOvertypeMode(TInkoryOvertypeMode AValue)
{
    if (AValue == FOvertypeMode)
        return;
    FOvertypeMode = AValue;
    Invalidate();
}

void TCustomInkory::SetSimpleMode(bool AValue)
{
    if (AValue == FSimpleMode)
        return;
    FSimpleMode = AValue;
    // Without a loaded file there are no folds to remove or build, and only the flag and the
    // layout change.
    if (FFile.Loaded) {
        if (AValue)
            ClearCodeFolding();
        else if (FHighlighter->Loaded()) {
            // Scanned before InitCodeFolding, so that folding is set up when the highlighter's
            // ranges fit the present text again. If no highlighter is loaded, leaving simple mode
            // brings back no folds.
            RescanHighlighterRanges();
            InitCodeFolding();
        }
    }
    // The folding column and the ruler come and go with simple mode: the text area moves.
    if (FPaintHelper) {
        // The width of the margin is settled first, since the text area measured next begins where
        // it ends.
        UpdateLeftMarginWidth();
        SizeOrFontChanged(false);
    }
    Invalidate();
}

void TCustomInkory::SetFullFilename(const QString& AValue)
{
    FFile.FullName = AValue;
    // "/tmp/notes.txt" is split at index 4 into the name "notes.txt" and the path "/tmp/", which
    // keeps its slash. Without a slash the index is -1, so mid(0) takes the whole string as the
    // name and the path is empty.
    const qsizetype slash = AValue.lastIndexOf(QLatin1Char('/'));
    FFile.Name = AValue.mid(slash + 1);
    FFile.Path = slash >= 0 ? AValue.left(slash + 1) : QString();
}

Qt::CursorShape TCustomInkory::MouseScrollCursors(int AIndex) const
{
    // Valid indexes are 0 to 7. Any other gives the plain arrow here, while the setter below
    // ignores it.
    return AIndex >= 0 && AIndex < 8 ? FMouse.ScrollCursors[std::size_t(AIndex)] : Qt::ArrowCursor;
}

void TCustomInkory::SetMouseScrollCursors(int AIndex, Qt::CursorShape AValue)
{
    if (AIndex >= 0 && AIndex < 8)
        FMouse.ScrollCursors[std::size_t(AIndex)] = AValue;
}
