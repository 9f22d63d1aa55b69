// The status bar's fields for the active document, the progress display in its hint
// field, and the options that shape it.
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/MainFormDirectory.h"
#include "app/mainwindow/SelectionInfoCounter.h"
#include "app/mainwindow/StatusBarPanels.h"
#include "app/mainwindow/StatusTexts.h"

#include "app/documents/Editor.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/encodings/Encodings.h"
#include "app/foundation/images/DataModuleImages.h"
#include "app/foundation/images/OwnImages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/search/directory/Directory.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/taskbar/TaskbarProgress.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>

// Makes the panels and the selection counter that the other status bar methods use without
// checking, so it has to run before them. ActivePageChanged and FollowActiveDocument are the
// exceptions: they return while the panels are missing.
void TMainForm::CreateStatusBarPanels()
{
    FStatusBarPanels = new TStatusBarPanels(statusBar());
    FSelectionInfo = new TSelectionInfoCounter(this);
    // The option and the action are looked up at each click, so a changed option works without
    // connecting again. An unknown action makes the click do nothing.
    connect(FStatusBarPanels->SpeedButtonStatusBarCaretPosition, &QToolButton::clicked, this, [this] {
        if (OptionsContainer()->StatusBarOpenGoToLineOnClick())
            if (QAction* action = FActions->Action(QStringLiteral("ActionSearchGoToLine")))
                action->trigger();
    });
    connect(FStatusBarPanels->TrackBarEditorZoom, &QSlider::valueChanged, this,
        [this](int AValue) { ZoomBarChange(AValue); });
}

// Sets text, image and button style together. An empty AText, which ShowDocumentStatus passes when
// the position is switched off, also removes the image, so no lone caret icon stays behind.
void TMainForm::SetCaretPositionText(const QString& AText)
{
    QToolButton* button = FStatusBarPanels->SpeedButtonStatusBarCaretPosition;
    TStatusBarPanels::SetField(button, AText);
    // The caret image beside the position, only while there is a position to show.
    const bool image = OptionsContainer()->StatusBarShowCaretIcon() && !AText.isEmpty();
    // This runs on each caret move, so the icon is set or removed only when its presence has to
    // change.
    if (image && button->icon().isNull())
        button->setIcon(DataModuleImages()->ImageListStatusBar16.Icon(StatusBarCaretImage));
    else if (!image && !button->icon().isNull())
        button->setIcon(QIcon());
    button->setToolButtonStyle(image ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly);
}

// Fills the fields through ShowDocumentStatus and then cancels an open rename.
// FollowActiveDocument calls ShowDocumentStatus directly, so a refresh that no caret move caused
// leaves the rename open.
void TMainForm::EditorCaretChanged(TCustomInkory* AEditor)
{
    if (!ShowDocumentStatus(AEditor))
        return;
    // Moving the caret in a document ends a rename in the directory tree.
    if (FDirectory && FDirectoryPanel && FDirectoryPanel->PanelVisible())
        FDirectory->CancelEdit();
}

// Fills the fields from AEditor, giving an empty text to each one whose option is off. It returns
// false before touching anything when the bar is off, there is no editor or its painting is
// locked; FShownStatus then keeps its old value, and FollowActiveDocument sees the difference and
// tries again.
bool TMainForm::ShowDocumentStatus(TCustomInkory* AEditor)
{
    const TOptionsContainer* options = OptionsContainer();
    if (!options->StatusBarVisible() || !AEditor || AEditor->PaintLock() > 0)
        return false;
    TStatusBarPanels* p = FStatusBarPanels;
    const TInkoryViewPosition caret = AEditor->ViewPosition();
    SetCaretPositionText(options->StatusBarShowCaretPosition()
            ? FormatCaretPosition(options->StatusBarCaretFormat(), caret.Row, caret.Column)
            : QString());
    QString characters;
    if (options->StatusBarShowCharacterCount()) {
        // Only the count is guarded: an exception from it must not keep the remaining fields from
        // being filled.
        try {
            characters = LanguageConstant("CharacterCount", "Character count") + QLatin1String(": ")
                + QString::number(AEditor->CharacterCount());
        } catch (const std::exception&) {
            characters.clear(); // a failed count leaves the field empty
        }
    }
    TStatusBarPanels::SetField(p->LabelStatusBarCharacterCount, characters);
    TStatusBarPanels::SetField(p->LabelStatusBarLineCount,
        options->StatusBarShowLineCount() ? LanguageConstant("LineCount", "Line count") + QLatin1String(": ")
                + QString::number(AEditor->Lines()->Count())
                                          : QString());
    // The selection's figures are counted on a worker: the hint fills in when they come,
    // and a newer caret move drops an older count.
    p->SetHint(QString());
    // Runs even when nothing is selected now. Otherwise a count still under way for the earlier
    // selection could put its figures into the hint just cleared.
    FSelectionInfo->Cancel();
    // The figures arrive in the callback, after this method has gone on, so the hint stays empty
    // until then.
    if (options->ShowSelectionInfo() && AEditor->SelectionAvailable())
        FSelectionInfo->Request(AEditor, [this](const TSelectionInfo& AInfo) {
            FStatusBarPanels->SetHint(SelectionInfoText(AInfo,
                { LanguageConstant("Length", "Length"), LanguageConstant("LineCount", "Line count"),
                    LanguageConstant("WordCount", "Word count"),
                    LanguageConstant("CharacterCount", "Character count") }));
        });
    TStatusBarPanels::SetField(p->SpeedButtonStatusBarLineBreak,
        options->StatusBarShowFileLineBreak() ? LineBreakText(AEditor->Lines()->LineBreak()) : QString());
    QString keyState;
    // Read-only comes first: such a document shows "Read-only" whichever typing mode is set.
    // Overwrite is tested next, and insert is what remains.
    if (options->StatusBarShowKeyState())
        keyState = AEditor->ReadOnly()               ? LanguageConstant("ReadOnly", "Read-only")
            : AEditor->OvertypeMode() == omOverwrite ? LanguageConstant("Overwrite", "Overwrite")
                                                     : LanguageConstant("Insert", "Insert");
    TStatusBarPanels::SetField(p->SpeedButtonStatusBarKeyState, keyState);
    // The cast gives null when AEditor is not a TInkory, and GetModifiedInfo receives that null.
    // Without FEditor the field is left empty.
    TStatusBarPanels::SetField(p->LabelStatusBarModifiedInfo,
        options->StatusBarShowModified() && FEditor ? FEditor->GetModifiedInfo(dynamic_cast<TInkory*>(AEditor))
                                                    : QString());
    // Records what the fields now show. FollowActiveDocument compares against it, so it is set
    // only on the way that really filled them.
    FShownStatus = ReadStatusBarFacts(AEditor);
    return true;
}

// A tab switch (click, Ctrl+Tab, the open-files picker, a command) changes the document
// that the title bar, the pickers, the bookmark menus and the status bar speak of.
void TMainForm::ActivePageChanged()
{
    if (!FTitleBar || !FStatusBarPanels)
        return; // still being made, or going
    if (FEditor) {
        // A preview owed since the page was opened (documents of the last run, a batch)
        // shows now; each acts only where its panel exists.
        FEditor->SetMarkdownPreviewText(nullptr);
        FEditor->SetRTFPreviewText(nullptr);
        FEditor->SetSVGPreviewText(nullptr);
    }
    // Runs on every page change, whether or not the new page has an editor; only the status bar
    // below treats the two cases differently.
    SetTitleBarMenuCaptions();
    SetBookmarks();
    // EditorCaretChanged may decline while the editor's painting is locked. The fields then keep
    // the former page's values until FollowActiveDocument catches up.
    if (TInkory* editor = FEditor ? FEditor->GetActiveEditor() : nullptr)
        EditorCaretChanged(editor);
    else
        StatusBarAllTabsClosed(); // a PDF or image page: no caret, counts or text state
    if (FDirectoryPanel)
        FDirectoryPanel->SelectActiveFileInDirectory(false); // with DirAutoSelect
}

// Empties the document fields, both when no editor is left and when the active page has none. The
// panels must already exist.
void TMainForm::StatusBarAllTabsClosed()
{
    // Cancelled before the fields are cleared, so that a count finishing late can't write its
    // figures into an empty bar.
    FSelectionInfo->Cancel();
    FStatusBarPanels->ClearDocumentFields();
    // Back to the empty state, so the next editor's facts differ from it and its fields are filled
    // again.
    FShownStatus = {};
}

// Catches changes that no caret or page event reported, by comparing the present facts with those
// last shown. Title and status bar are checked separately, and when nothing differs no field is
// written, which keeps frequent calls cheap.
void TMainForm::FollowActiveDocument()
{
    if (!FTitleBar || !FStatusBarPanels)
        return; // still being made, or going
    if (ReadTitleBarFacts(FEditor) != FShownTitle)
        SetTitleBarMenuCaptions();
    TInkory* focused = FEditor ? FEditor->GetFocusedEditor() : nullptr;
    // Only the status part is skipped here; the title above has already been dealt with.
    if (ReadStatusBarFacts(focused) == FShownStatus)
        return;
    if (focused)
        ShowDocumentStatus(focused); // records nothing while the control's painting is locked: tried again
    else
        StatusBarAllTabsClosed();
}

// Brings the whole bar in line with the options: place, zoom bar, dividers, size grip and font,
// then the fields. Since ShowDocumentStatus reads the show options while it fills the fields,
// filling them again is what makes a changed option visible.
void TMainForm::ApplyStatusBarOptions(bool AUpdateActionStates)
{
    const TOptionsContainer* options = OptionsContainer();
    // Comes first because it may change which object statusBar() returns to the lines below.
    PlaceStatusBar();
    FStatusBarPanels->TrackBarEditorZoom->setVisible(options->StatusBarShowEditorZoom());
    ApplyStatusBarMacroAndDividers();
    // Clears any hint left over; a selection's figures come back through the refill further down.
    FStatusBarPanels->SetHint(QString());
    statusBar()->setSizeGripEnabled(options->StatusBarShowSizeGrip());
    // The window's font unless a name or size of the bar's own is chosen.
    QFont font = QApplication::font();
    // Family and size are decided separately, so a chosen size of 12 can go with the window's own
    // family. An empty name or a size of 0 or less leaves the window's value.
    if (!options->StatusBarUseSystemFont() && !options->StatusBarFontName().isEmpty())
        font.setFamily(options->StatusBarFontName());
    if (!options->StatusBarUseSystemFontSize() && options->StatusBarFontSize() > 0)
        font.setPointSize(options->StatusBarFontSize());
    if (statusBar()->font() != font)
        statusBar()->setFont(font);
    // The size grip can be chosen only while the bar stands in the window's own slot; under the
    // documents its action leaves the menus.
    if (QAction* grip = FActions->Action(QStringLiteral("ActionStatusBarShowSizeGrip")))
        grip->setVisible(!options->StatusBarShowUnderEditor());
    SetTitleBarMenuCaptions();
    if (TInkory* editor = FEditor ? FEditor->GetFocusedEditor() : nullptr)
        EditorCaretChanged(editor);
    else
        StatusBarAllTabsClosed();
    // Left to the caller: the show actions pass true, because switching a field changes an
    // action's state as well.
    if (AUpdateActionStates)
        UpdateActionStates();
}

// Starts the display in the bar and on the taskbar. The taskbar object is made at the first
// progress and then kept, so a run without any progress never creates it.
void TMainForm::ProgressBarShow(int AMaximum)
{
    FStatusBarPanels->ShowProgress(AMaximum);
    if (!FTaskbar)
        FTaskbar = std::make_unique<TTaskbarProgress>();
    FTaskbar->Show();
}

// Both displays get the same AValue. The maximum is read back from the bar, so only
// ProgressBarShow has to be given one. Before the first ProgressBarShow there is no taskbar
// object, and that part is skipped.
void TMainForm::ProgressBarStepChange(int AValue)
{
    FStatusBarPanels->StepProgress(AValue);
    if (FTaskbar)
        FTaskbar->SetProgress(AValue, FStatusBarPanels->ProgressBar->maximum());
}

// Hides both displays but keeps the taskbar object for the next ProgressBarShow.
void TMainForm::ProgressBarHide()
{
    FStatusBarPanels->HideProgress();
    if (FTaskbar)
        FTaskbar->Hide();
}

// The caller passes all three names whatever the options say; a field whose option is off gets an
// empty text instead. The names are not stored here, so a field switched on later needs another
// call to be filled.
void TMainForm::SetStatusBarDocumentButtons(
    const QString& AEncoding, const QString& AHighlighter, const QString& ATheme)
{
    const TOptionsContainer* options = OptionsContainer();
    TStatusBarPanels::SetField(
        FStatusBarPanels->SpeedButtonStatusBarEncoding, options->StatusBarShowEncoding() ? AEncoding : QString());
    TStatusBarPanels::SetField(FStatusBarPanels->SpeedButtonStatusBarHighlighter,
        options->StatusBarShowHighlighter() ? AHighlighter : QString());
    TStatusBarPanels::SetField(
        FStatusBarPanels->SpeedButtonStatusBarEditorTheme, options->StatusBarShowEditorTheme() ? ATheme : QString());
}

namespace {

// Ties an action to the option it switches. With the getter and setter held as member pointers,
// one handler in CreateStatusBarMenus can serve all rows.
struct TShowAction {
    const char* Name;
    bool (TOptionsContainer::*Get)() const;
    // The parameter has to be const bool&, exactly as the setters declare it, since a member
    // pointer converts no argument types.
    void (TOptionsContainer::*Set)(const bool&);
};

// The rows give the order of the status bar's menu. A new row is enough to get a menu entry, its
// check mark and its handler, provided the action exists under that name; an unknown name is
// passed over.
const TShowAction ShowActions[] = {
    { "ActionStatusBarShowCaretPosition", &TOptionsContainer::StatusBarShowCaretPosition,
        &TOptionsContainer::SetStatusBarShowCaretPosition },
    { "ActionStatusBarShowCharacterCount", &TOptionsContainer::StatusBarShowCharacterCount,
        &TOptionsContainer::SetStatusBarShowCharacterCount },
    { "ActionStatusBarShowEditorTheme", &TOptionsContainer::StatusBarShowEditorTheme,
        &TOptionsContainer::SetStatusBarShowEditorTheme },
    { "ActionStatusBarShowEditorZoom", &TOptionsContainer::StatusBarShowEditorZoom,
        &TOptionsContainer::SetStatusBarShowEditorZoom },
    { "ActionStatusBarShowEncoding", &TOptionsContainer::StatusBarShowEncoding,
        &TOptionsContainer::SetStatusBarShowEncoding },
    { "ActionStatusBarShowFileLineBreak", &TOptionsContainer::StatusBarShowFileLineBreak,
        &TOptionsContainer::SetStatusBarShowFileLineBreak },
    { "ActionStatusBarShowFileOpeningTime", &TOptionsContainer::StatusBarShowFileOpeningTime,
        &TOptionsContainer::SetStatusBarShowFileOpeningTime },
    { "ActionStatusBarShowHighlighter", &TOptionsContainer::StatusBarShowHighlighter,
        &TOptionsContainer::SetStatusBarShowHighlighter },
    { "ActionStatusBarShowHints", &TOptionsContainer::StatusBarShowHints, &TOptionsContainer::SetStatusBarShowHints },
    { "ActionStatusBarShowKeyState", &TOptionsContainer::StatusBarShowKeyState,
        &TOptionsContainer::SetStatusBarShowKeyState },
    { "ActionStatusBarShowLineCount", &TOptionsContainer::StatusBarShowLineCount,
        &TOptionsContainer::SetStatusBarShowLineCount },
    { "ActionStatusBarShowMacro", &TOptionsContainer::StatusBarShowMacro, &TOptionsContainer::SetStatusBarShowMacro },
    { "ActionStatusBarShowModified", &TOptionsContainer::StatusBarShowModified,
        &TOptionsContainer::SetStatusBarShowModified },
    { "ActionStatusBarShowSelectionInfo", &TOptionsContainer::ShowSelectionInfo,
        &TOptionsContainer::SetShowSelectionInfo },
    { "ActionStatusBarShowSizeGrip", &TOptionsContainer::StatusBarShowSizeGrip,
        &TOptionsContainer::SetStatusBarShowSizeGrip },
    { "ActionStatusBarShowUnderEditor", &TOptionsContainer::StatusBarShowUnderEditor,
        &TOptionsContainer::SetStatusBarShowUnderEditor },
};

// Builds a menu from existing actions in the order of ANames and leaves out names that are not
// found. AParent owns the menu, but the actions stay with their owner, since adding one to a menu
// does not hand it over.
QMenu* ActionMenu(QWidget* AParent, TMainActions* AActions, std::initializer_list<const char*> ANames)
{
    auto* menu = new QMenu(AParent);
    for (const char* name : ANames)
        if (QAction* action = AActions->Action(QLatin1String(name))) {
            // The callers tick the current choice when the menu opens, and setChecked has no
            // effect on an action that is not checkable.
            action->setCheckable(true);
            menu->addAction(action);
        }
    return menu;
}

} // namespace

// Wires the bar's menu and the menus of the line break and key state buttons. It needs the actions
// and the panels, so CreateStatusBarPanels has to come first.
void TMainForm::CreateStatusBarMenus()
{
    // Each show action turns its field on or off and lays the status bar out again.
    auto* statusMenu = new QMenu(this);
    statusMenu->setObjectName(QStringLiteral("PopupMenuStatusBar"));
    for (const TShowAction& show : ShowActions) {
        QAction* action = FActions->Action(QLatin1String(show.Name));
        if (!action)
            continue;
        action->setCheckable(true);
        statusMenu->addAction(action);
        // The row is captured by value, so the handler doesn't refer to the loop variable after
        // the loop. The new value comes from the option and not from the action's check mark, so a
        // stale mark can't set the wrong state.
        FActions->SetHandler(QLatin1String(show.Name), [this, show](QAction*) {
            TOptionsContainer* options = OptionsContainer();
            (options->*show.Set)(!(options->*show.Get)());
            SetTitleBarMenuCaptions();
            ApplyStatusBarOptions(true);
        });
    }
    // The marks are read from the options each time the menu opens, because an option can also
    // change in other ways than through this menu.
    connect(statusMenu, &QMenu::aboutToShow, this, [this] {
        const TOptionsContainer* options = OptionsContainer();
        for (const TShowAction& show : ShowActions)
            if (QAction* action = FActions->Action(QLatin1String(show.Name)))
                action->setChecked((options->*show.Get)());
    });
    statusBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(statusBar(), &QWidget::customContextMenuRequested, this,
        [this, statusMenu](const QPoint& APos) { statusMenu->popup(statusBar()->mapToGlobal(APos)); });

    QMenu* lineBreaks = ActionMenu(
        this, FActions, { "ActionStatusBarLineBreakCRLF", "ActionStatusBarLineBreakLF", "ActionStatusBarLineBreakCR" });
    connect(lineBreaks, &QMenu::aboutToShow, this, [this] {
        TInkory* editor = FEditor ? FEditor->GetFocusedEditor() : nullptr;
        // Without an editor the value is only a filler: each test below also asks for the editor,
        // so no line break is ticked then.
        const TInkoryLineBreak current = editor ? editor->Lines()->LineBreak() : lbCRLF;
        FActions->Action(QStringLiteral("ActionStatusBarLineBreakCRLF"))->setChecked(editor && current == lbCRLF);
        FActions->Action(QStringLiteral("ActionStatusBarLineBreakLF"))->setChecked(editor && current == lbLF);
        FActions->Action(QStringLiteral("ActionStatusBarLineBreakCR"))->setChecked(editor && current == lbCR);
    });
    FStatusBarPanels->SpeedButtonStatusBarLineBreak->setMenu(lineBreaks);
    QMenu* keyStates = ActionMenu(this, FActions,
        { "ActionStatusBarKeyStateInsert", "ActionStatusBarKeyStateOverwrite", "ActionStatusBarKeyStateReadOnly" });
    connect(keyStates, &QMenu::aboutToShow, this, [this] {
        TInkory* editor = FEditor ? FEditor->GetFocusedEditor() : nullptr;
        // A read-only document ticks neither insert nor overwrite, only read-only. Without a
        // focused editor all three stay unticked.
        const bool writable = editor && !editor->ReadOnly();
        FActions->Action(QStringLiteral("ActionStatusBarKeyStateInsert"))
            ->setChecked(writable && editor->OvertypeMode() == omInsert);
        FActions->Action(QStringLiteral("ActionStatusBarKeyStateOverwrite"))
            ->setChecked(writable && editor->OvertypeMode() == omOverwrite);
        FActions->Action(QStringLiteral("ActionStatusBarKeyStateReadOnly"))->setChecked(editor && editor->ReadOnly());
    });
    FStatusBarPanels->SpeedButtonStatusBarKeyState->setMenu(keyStates);
    FActions->MarkUnavailable(); // the show actions have their handlers now
}
