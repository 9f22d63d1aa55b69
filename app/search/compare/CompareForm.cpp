/*
 * Keeps two editable files side by side with their lines aligned. CompareFiles strips the old
 * marks, turns each line into a class number and gives both lists to FRunner; ApplyRows later puts
 * placeholder rows and change flags into the two buffers, so row n on the left stands beside row n
 * on the right. Edits restart a timer that compares again, while FApplying marks the form's own
 * buffer changes so that they do not count as edits. Carets and scrolling are mirrored between the
 * sides. Undo records name file lines, so undo runs with the placeholders removed.
 */
#include "app/search/compare/CompareForm.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/clickrow/ClickrowLooks.h"
#include "app/foundation/forms/CommonUtils.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "app/search/DiffRunner.h"
#include "app/search/LineClassTable.h"
#include "app/search/compare/CompareMessages.h"
#include "app/search/compare/CompareScrollBar.h"
#include "app/search/compare/CompareSearch.h"
#include "app/search/compare/CompareUndo.h"
#include "app/search/compare/SearchGlyph.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/input/InkoryKeyCommands.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkorySpecialChars.h"
#include "platform/runtime/Color.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr TColor ChangedForeground = 0x0000FF; // red, $00BBGGRR
// Read in the same byte order: blue E6, green E6, red FC, which is a very pale red behind the red
// text.
constexpr TColor ChangedBackground = 0xE6E6FC;
// The timer is restarted by each edit, so edits at 0, 100 and 200 ms lead to one comparison at 500
// ms.
constexpr int CompareDelay = 300; // ms after the last edit

QPointer<TCompareForm>& Instance()
{
    static QPointer<TCompareForm> instance;
    return instance;
}

bool HasFlag(const TInkoryLines* ALines, int AIndex, TInkoryStringFlag AFlag)
{
    // A row outside the buffer simply has no flag. Callers rely on this when they ask one side
    // about a row of the other, since the two sides differ in length while no placeholders are in.
    return AIndex >= 0 && AIndex < ALines->Count() && ALines->Flags(AIndex).Contains(AFlag);
}

// The placeholders went in or out inside a bracket of the buffer alone, which the views
// follow line by line but which rescans no colouring: a placeholder has no range of its
// own, so the lines after it are coloured again from the top.
void RecolourAfterPlaceholders(TInkory* AEditor)
{
    AEditor->RescanHighlighterRanges();
    AEditor->Invalidate();
}

QString MainSettingsFile()
{
    // An empty result means there is no settings file to use; ReadIniFile and WriteIniFile then
    // leave the window's place alone.
    if (!AppParams.UseIni)
        return {};
    QString path;
    try {
        GetDataFilename(dfIni, QString(), path);
    } catch (const std::exception&) {
        return {};
    }
    return path;
}

struct TActionInfo {
    const char* Name;
    const char* Caption;
    const char* HintLeft;
    const char* HintRight;
    const char* ShortcutLeft;
    const char* ShortcutRight;
};

// The order counts: CreateActions fills each side's Actions in this order, Action() uses the same
// index to find one by name, and CreateSide places its dividers by position. The names are also
// the keys passed to Action(), so a renamed row needs its callers changed too.
const TActionInfo ActionInfos[] = {
    { "Open", "Open", "Open an existing file", "Open an existing file", "", "" },
    { "Save", "Save", "Save the file", "Save the file", "Ctrl+Shift+S", "Ctrl+S" },
    { "Copy", "Copy", "Copy the current line to the right file", "Copy the current line to the left file", "", "" },
    { "Swap", "Swap", "Swap the current line with the right file", "Swap the current line with the left file", "", "" },
    { "Previous", "Previous", "Move to previous difference", "Move to previous difference", "Shift+F3", "Shift+F4" },
    { "Next", "Next", "Move to next difference", "Move to next difference", "F3", "F4" },
    { "Reload", "Reload", "Reload current file", "Reload current file", "", "" },
};

} // namespace

TCompareForm::TCompareForm(QWidget* AParent)
    : TMyForm(AParent, Qt::Window)
{
    setObjectName(QStringLiteral("CompareForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    FBaseCaption = LanguageConstant(QStringLiteral("TextCompare"), QStringLiteral("Text compare"));
    setWindowTitle(FBaseCaption);
    resize(900, 600);

    FRunner = new TDiffRunner(this);
    // Both callbacks use members that are created further down. That holds because they can fire
    // only after CompareFiles has started the runner.
    FRunner->OnFinished = [this](const TCompareRows& ARows) { ApplyRows(ARows); };
    FRunner->OnProgress = [this](int APercent) { FProgressBar->setValue(APercent); };
    FTimerCompare = new QTimer(this);
    FTimerCompare->setSingleShot(true);
    FTimerCompare->setInterval(CompareDelay);
    connect(FTimerCompare, &QTimer::timeout, this, &TCompareForm::CompareFiles);
    FTimerSearchOnTyping = new QTimer(this);
    FTimerSearchOnTyping->setSingleShot(true);
    connect(FTimerSearchOnTyping, &QTimer::timeout, this, [this] {
        // One timer serves both find panels, so the focused field decides which side is searched.
        // If the focus has left both fields by the time it fires, nothing happens.
        for (TSide side : { csLeft, csRight })
            if (FSides[side].EditSearchText->hasFocus())
                SearchText(side);
    });

    FPanelLeft = CreateSide(csLeft);
    QWidget* panelRight = CreateSide(csRight);
    FPanelDrawBar = new QWidget(this);
    FPanelDrawBar->setObjectName(QStringLiteral("PanelDrawBar"));
    FPanelDrawBar->setFixedWidth(50);
    auto* barLayout = new QVBoxLayout(FPanelDrawBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    FScrollBar = new TInkoryCompareScrollBar(FPanelDrawBar);
    FScrollBar->SetEditorLeft(FSides[csLeft].Editor);
    FScrollBar->SetEditorRight(FSides[csRight].Editor);
    barLayout->addWidget(FScrollBar);

    auto* halves = new QHBoxLayout;
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(0);
    halves->addWidget(FPanelLeft, 1);
    halves->addWidget(FPanelDrawBar);
    halves->addWidget(panelRight, 1);

    auto* panelBottom = new QWidget(this);
    panelBottom->setObjectName(QStringLiteral("PanelBottom"));
    auto* bottomLayout = new QVBoxLayout(panelBottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(1);
    bottomLayout->addWidget(FSides[csLeft].LineView);
    bottomLayout->addWidget(FSides[csRight].LineView);

    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar"));
    statusBar->setSizeGripEnabled(false);
    FSides[csLeft].CaretLabel = new QLabel(statusBar);
    FInsertStateLabel = new QLabel(statusBar);
    FSides[csRight].CaretLabel = new QLabel(statusBar);
    FProgressBar = new QProgressBar(statusBar);
    FProgressBar->setRange(0, 100);
    FProgressBar->setMaximumWidth(200);
    FProgressBar->setVisible(false);
    statusBar->addWidget(FSides[csLeft].CaretLabel);
    statusBar->addWidget(FInsertStateLabel, 1);
    statusBar->addWidget(FSides[csRight].CaretLabel, 1);
    statusBar->addPermanentWidget(FProgressBar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(halves, 1);
    layout->addWidget(panelBottom);
    layout->addWidget(statusBar);

    auto* find = new QAction(tr("Find"), this);
    find->setObjectName(QStringLiteral("ActionFind"));
    find->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, [this] {
        // The right side is taken when its editor or its find field has the focus; in every other
        // case, such as the focus being in a file name box, the left panel opens.
        ShowFindPanel(
            FSides[csRight].Editor->hasFocus() || FSides[csRight].EditSearchText->hasFocus() ? csRight : csLeft);
    });
    addAction(find);
    for (TSide side : { csLeft, csRight }) {
        TInkory* editor = FSides[side].Editor;
        editor->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(editor, &QWidget::customContextMenuRequested, this, [this, side, find](const QPoint& APos) {
            QMenu menu;
            menu.addAction(Action(side, "Copy"));
            menu.addAction(Action(side, "Swap"));
            menu.addSeparator();
            menu.addAction(find);
            menu.exec(FSides[side].Editor->mapToGlobal(APos));
        });
    }

    // The look is applied before the editors are hooked, so setting colours and options cannot
    // reach EditorChanged and start a comparison.
    ApplyCompareLook();
    // Hooking comes after both sides exist, because each editor's handlers hold a pointer to the
    // editor on the other side.
    for (TSide side : { csLeft, csRight })
        HookEditor(side);
    // As an application-wide filter, eventFilter sees the events of every widget in this thread.
    // It therefore has to compare AWatched with its own controls before acting.
    qApp->installEventFilter(this);
    ReadIniFile();
    UpdateStatusBar();
    UpdateActions();
}

TCompareForm::~TCompareForm()
{
    qApp->removeEventFilter(this);
    FRunner->Cancel(); // waits for the worker
    // Child widgets are destroyed only after this body has run, so here the line views and the
    // editors they are chained to all still exist and can be parted.
    for (TSide side : { csLeft, csRight })
        FSides[side].LineView->RemoveChainedEditor();
    if (Instance() == this)
        Instance() = nullptr;
}

QWidget* TCompareForm::CreateSide(TSide ASide)
{
    TSideControls& s = FSides[ASide];
    const QString prefix = ASide == csLeft ? QStringLiteral("Left") : QStringLiteral("Right");
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel") + prefix);
    s.ComboBox = new QComboBox(panel);
    s.ComboBox->setObjectName(QStringLiteral("ComboBox%1Filename").arg(prefix));
    s.ComboBox->setEditable(true);
    // Pressing Enter must not put a name on the list by itself; AddFilename does that once a file
    // was loaded or saved.
    s.ComboBox->setInsertPolicy(QComboBox::NoInsert);
    s.ComboBox->installEventFilter(this);
    s.ComboBox->lineEdit()->installEventFilter(this);
    connect(s.ComboBox, QOverload<int>::of(&QComboBox::activated), this, [this, ASide](int AIndex) {
        // A pick from the list is a finished name, whatever was typed before it, so the flag that
        // holds OpenFile back is taken off first.
        FSides[ASide].FilenameKeyPressed = false;
        OpenFile(ASide, FSides[ASide].ComboBox->itemText(AIndex));
    });
    connect(s.ComboBox, &QComboBox::editTextChanged, this, [this] { UpdateActions(); });

    auto* panelEditor = new QWidget(panel);
    panelEditor->setObjectName(QStringLiteral("PanelEditor") + prefix);
    s.Editor = new TInkory(panelEditor);
    s.Editor->setObjectName(QStringLiteral("Editor") + prefix);
    s.LineView = new TInkory(this);
    s.LineView->setObjectName(QStringLiteral("Editor%1Line").arg(prefix));
    SetUpEditor(s.Editor, false);
    SetUpEditor(s.LineView, true);
    auto* editorLayout = new QVBoxLayout(panelEditor);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->setSpacing(0);
    editorLayout->addWidget(s.Editor, 1);
    editorLayout->addWidget(CreateFindPanel(ASide));

    CreateActions(ASide);
    s.Clickrow = new QToolBar(panel);
    s.Clickrow->setObjectName(QStringLiteral("Clickrow") + prefix);
    s.Clickrow->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const int dividers[] = { 2, 4, 6 }; // after Save, after Swap, after Next
    for (size_t i = 0; i < s.Actions.size(); ++i) {
        s.Clickrow->addAction(s.Actions[i]);
        // The numbers count actions from one, hence the + 1: at i = 1 (Save) the value is 2 and a
        // divider follows.
        if (std::find(std::begin(dividers), std::end(dividers), int(i) + 1) != std::end(dividers))
            s.Clickrow->addSeparator();
    }
    s.Clickrow->addSeparator();
    if (ASide == csLeft) {
        auto* options = s.Clickrow->addAction(tr("Options"), this, &TCompareForm::ShowOptions);
        options->setObjectName(QStringLiteral("ActionOptions"));
        options->setToolTip(tr("Text compare options"));
    } else {
        auto* exit = s.Clickrow->addAction(tr("Exit"), this, &QWidget::close);
        exit->setObjectName(QStringLiteral("ActionExit"));
        exit->setToolTip(tr("Exit the text compare"));
    }

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(s.ComboBox);
    layout->addWidget(panelEditor, 1);
    layout->addWidget(s.Clickrow);
    return panel;
}

void TCompareForm::CreateActions(TSide ASide)
{
    TSideControls& s = FSides[ASide];
    const QString prefix = ASide == csLeft ? QStringLiteral("Left") : QStringLiteral("Right");
    for (const TActionInfo& info : ActionInfos) {
        auto* action = new QAction(tr(info.Caption), this);
        action->setObjectName(QStringLiteral("Action%1%2").arg(prefix, QLatin1String(info.Name)));
        action->setToolTip(tr(ASide == csLeft ? info.HintLeft : info.HintRight));
        const char* shortcut = ASide == csLeft ? info.ShortcutLeft : info.ShortcutRight;
        if (*shortcut) {
            action->setShortcut(QKeySequence(QLatin1String(shortcut)));
            action->setShortcutContext(Qt::WindowShortcut);
            // A shortcut works only for an action that belongs to a widget in the window, and the
            // toolbar alone would tie it to the toolbar's visibility. Left and right have
            // different keys, as two enabled actions with the same key would be ambiguous to Qt.
            addAction(action);
        }
        // Open is the one action that can be used with no file loaded. UpdateActions sets the
        // other six later and leaves Open as it is here.
        action->setEnabled(qstrcmp(info.Name, "Open") == 0);
        s.Actions.push_back(action);
    }
    connect(Action(ASide, "Open"), &QAction::triggered, this, [this, ASide] {
        const QString name = OnOpenDialog
            ? OnOpenDialog(ASide)
            : QFileDialog::getOpenFileName(this, LanguageConstant(QStringLiteral("Open"), QStringLiteral("Open")),
                QString(), OptionsContainer()->Filters());
        if (name.isEmpty())
            return;
        // A newly opened file is shown from its first line; the flag is cleared because a name
        // from the dialog counts as finished.
        FScrollBar->SetTopLine(1);
        FSides[ASide].FilenameKeyPressed = false;
        OpenFile(ASide, name);
    });
    connect(Action(ASide, "Save"), &QAction::triggered, this, [this, ASide] { SaveFile(ASide); });
    connect(Action(ASide, "Copy"), &QAction::triggered, this, [this, ASide] { CopyLines(ASide); });
    connect(Action(ASide, "Swap"), &QAction::triggered, this, [this, ASide] { SwapLines(ASide); });
    connect(Action(ASide, "Previous"), &QAction::triggered, this, [this, ASide] { GoToPreviousDifference(ASide); });
    connect(Action(ASide, "Next"), &QAction::triggered, this, [this, ASide] { GoToNextDifference(ASide); });
    connect(Action(ASide, "Reload"), &QAction::triggered, this, [this, ASide] { ReloadFile(ASide); });
}

QAction* TCompareForm::Action(TSide ASide, const char* AName) const
{
    // Returns null for a name that is not in ActionInfos. Callers use the result unchecked, so
    // they must pass a name exactly as it stands in the table.
    for (size_t i = 0; i < std::size(ActionInfos); ++i)
        if (qstrcmp(ActionInfos[i].Name, AName) == 0)
            return FSides[ASide].Actions[i];
    return nullptr;
}

QWidget* TCompareForm::CreateFindPanel(TSide ASide)
{
    TSideControls& s = FSides[ASide];
    const QString prefix = ASide == csLeft ? QStringLiteral("Left") : QStringLiteral("Right");
    s.FindPanel = new QWidget(this);
    s.FindPanel->setObjectName(QStringLiteral("Panel%1Find").arg(prefix));
    s.EditSearchText = new QLineEdit(s.FindPanel);
    s.EditSearchText->setObjectName(QStringLiteral("Edit%1SearchText").arg(prefix));
    s.EditSearchText->installEventFilter(this);
    s.LabelSearchResult = new QLabel(s.FindPanel);
    s.LabelSearchResult->setObjectName(QStringLiteral("Label%1SearchResult").arg(prefix));
    auto button = [&](const QString& AText, const QString& AHint, auto AHandler) {
        auto* b = new QToolButton(s.FindPanel);
        b->setText(AText);
        b->setToolTip(AHint);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, AHandler);
        return b;
    };
    // The editor does the stepping; SearchText afterwards finds its text unchanged, so it does not
    // go back to the top but only brings the match label up to date.
    auto* previous = button(QStringLiteral("\u25b2"), tr("Find previous"), [this, ASide] {
        FSides[ASide].Editor->FindPrevious();
        SearchText(ASide);
    });
    auto* next = button(QStringLiteral("\u25bc"), tr("Find next"), [this, ASide] {
        FSides[ASide].Editor->FindNext();
        SearchText(ASide);
    });
    auto toggle = [&](const QString& AText, TCompareSearchOption AOption) {
        auto* action = new QAction(AText, s.FindPanel);
        action->setCheckable(true);
        action->setToolTip(AText);
        connect(action, &QAction::toggled, this, [this, ASide, AOption](bool AOn) {
            SetCompareSearchOption(FSides[ASide].Editor, AOption, AOn);
            // The text is set again here so that SearchText sees no difference and keeps the caret
            // where it is. Without this, switching an option after typing a new text would start
            // over from the first line.
            SetCompareSearchText(FSides[ASide].Editor, FSides[ASide].EditSearchText->text());
            SearchText(ASide);
        });
        auto* b = new QToolButton(s.FindPanel);
        b->setDefaultAction(action);
        b->setMinimumWidth(80);
        return std::pair { action, b };
    };
    auto [matchCase, matchCaseButton] = toggle(tr("Match case"), csoCaseSensitive);
    auto [wholeWords, wholeWordsButton] = toggle(tr("Whole words"), csoWholeWords);
    s.MatchCase = matchCase;
    s.WholeWords = wholeWords;
    auto* close = new QToolButton(s.FindPanel);
    close->setToolTip(tr("Close"));
    close->setAutoRaise(true);
    close->setIcon(SearchGlyphIcon());
    connect(close, &QToolButton::clicked, this, [this, ASide] {
        TSideControls& side = FSides[ASide];
        // With the option off, the text and its matches stay, and reopening the panel shows them
        // as they were left.
        if (OptionsContainer()->SearchClearWhenClosed()) {
            side.EditSearchText->clear();
            SetCompareSearchText(side.Editor, QString());
            side.Editor->ClearSelection();
            side.LabelSearchResult->clear();
        }
        side.FindPanel->hide();
        side.Editor->setFocus();
    });
    auto* layout = new QHBoxLayout(s.FindPanel);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->addWidget(s.EditSearchText, 1);
    for (QWidget* w : std::initializer_list<QWidget*> {
             previous, next, matchCaseButton, wholeWordsButton, s.LabelSearchResult, close })
        layout->addWidget(w);
    connect(s.EditSearchText, &QLineEdit::textEdited, this, [this] {
        if (OptionsContainer()->SearchSearchOnTyping()) {
            // The interval is read at each key press, so a change in the options takes effect with
            // the next letter. Starting a running timer begins its wait anew, and the search runs
            // once typing pauses.
            FTimerSearchOnTyping->setInterval(OptionsContainer()->SearchSearchOnTypingDelayInterval());
            FTimerSearchOnTyping->start();
        }
    });
    s.FindPanel->hide();
    return s.FindPanel;
}

void TCompareForm::SetUpEditor(TInkory* AEditor, bool ALineView)
{
    TInkoryLeftMarginLineNumbers* numbers = AEditor->LeftMargin()->LineNumbers();
    numbers->SetOption(lnoCompareMode, true);
    numbers->SetOption(lnoIntens, !ALineView);
    AEditor->CodeFolding()->SetVisible(false);
    if (ALineView) {
        AEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        AEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Exactly one row fits: with a line height of 18 and a frame of 1 this gives 18 + 2 + 2 =
        // 22 pixels. The scroll bars are off because they would cover that row.
        AEditor->setFixedHeight(AEditor->LineHeight() + 2 * AEditor->frameWidth() + 2);
    }
}

void TCompareForm::ApplyCompareLook()
{
    // Runs at construction and again after the options dialog, so everything set here has to be
    // repeatable. Folding is hidden anew after the highlighter is set, since folded lines would
    // break the row-by-row alignment.
    const auto* o = OptionsContainer();
    for (TSide side : { csLeft, csRight })
        for (TInkory* editor : { FSides[side].Editor, FSides[side].LineView }) {
            SetHighlighterColors(editor, o->CompareColor());
            SetHighlighter(editor, QStringLiteral("Text"));
            editor->CodeFolding()->SetVisible(false);
            editor->SetOption(eoTrimTrailingSpaces, o->TrimTrailingSpaces());
            editor->SetOption(eoTrailingLineBreak, o->TrailingLineBreak());
        }
    for (TSide side : { csLeft, csRight })
        FSides[side].Editor->SpecialChars()->SetVisible(o->CompareShowSpecialChars());
    SetMenuBarOptions({ FSides[csLeft].Clickrow, FSides[csRight].Clickrow });
}

void TCompareForm::HookEditor(TSide ASide)
{
    TSideControls& s = FSides[ASide];
    TInkory* editor = s.Editor;
    TInkory* other = FSides[Other(ASide)].Editor;
    TInkoryEvents& e = editor->Events();
    e.OnCaretChanged
        = [this, ASide](QObject*, int X, int Y, int AOffset) { CaretChanged(ASide, false, X, Y, AOffset); };
    e.OnChange = [this](QObject*) { EditorChanged(); };
    e.OnScroll = [this, editor, other](QObject*, TScrollBarKind AKind) {
        // Horizontal movement is passed straight to the other editor; vertical movement goes
        // through SyncTopLine, which also keeps the compare bar in step.
        if (AKind == sbHorizontal)
            other->SetHorizontalScrollPosition(editor->HorizontalScrollPosition());
        else
            SyncTopLine(editor);
    };
    e.OnCustomLineColors
        = [editor, other](QObject*, int ALine, bool& ACustom, TColor& AForeground, TColor& ABackground) {
              // A row is coloured when it differs in content or exists on this side only, which
              // shows as a placeholder in the same row opposite. The placeholder row itself is not
              // coloured here but hatched after painting.
              if (HasFlag(editor->Lines(), ALine, sfModify) || HasFlag(other->Lines(), ALine, sfEmptyLine)) {
                  ACustom = true;
                  AForeground = ChangedForeground;
                  ABackground = ChangedBackground;
              }
          };
    e.OnAfterLinePaint = [editor](QObject*, QPainter* ACanvas, const QRect& ARect, int ALine, bool AMinimap) {
        if (AMinimap || !HasFlag(editor->Lines(), ALine, sfEmptyLine))
            return;
        // The plain fill first covers what the editor has painted for the row, such as the
        // current-line colour, so the hatching looks the same on every placeholder.
        ACanvas->fillRect(ARect, TColorToQColor(editor->Colors()->EditorBackground()));
        ACanvas->fillRect(
            ARect, QBrush(TColorToQColor(editor->Colors()->CodeFoldingCollapsedLine()), Qt::BDiagPattern));
    };
    TInkoryEvents& l = s.LineView->Events();
    l.OnCaretChanged = [this, ASide](QObject*, int X, int Y, int AOffset) { CaretChanged(ASide, true, X, Y, AOffset); };
    l.OnChange = [this](QObject*) { EditorChanged(); };
    // The line view works on the editor's text, so an edit made in the single row below is an edit
    // of the file. LoadFile and the destructor part the two again.
    s.LineView->ChainEditor(editor);
    editor->installEventFilter(this);

    // Undo records name lines of the file, never rows (see RecordInFileLines): each new
    // record is turned into lines as it comes, and undo and redo run without the
    // placeholders, which the comparison afterwards puts back where they now belong.
    TInkoryUndoList* undo = editor->UndoList();
    undo->OnAddedUndo = [this, ASide, undo, added = std::move(undo->OnAddedUndo)](QObject* ASender) {
        // The handler that was installed before is kept in the capture and runs first; replacing
        // it outright would cut off whatever the editor itself does on a new record.
        if (added)
            added(ASender);
        // Done at once, while the placeholders the record was made among are still in place. After
        // the next comparison the same row number could mean another line.
        if (TInkoryUndoItem* item = undo->PeekItem())
            RecordInFileLines(*item, *FSides[ASide].Editor->Lines());
    };
    for (TInkory* control : { editor, s.LineView }) {
        control->Events().OnProcessCommand = [this](QObject*, TInkoryCommand& ACommand, QChar, void*) {
            // Runs before the command. The records name file lines, and only without placeholders
            // does row n of the buffer equal line n of the file.
            if (ACommand == TKeyCommands::Undo || ACommand == TKeyCommands::Redo)
                ClearCompareMarks();
        };
        control->Events().OnCommandProcessed = [this](QObject*, TInkoryCommand& ACommand, QChar, void*) {
            // Queued: the command's own change notice comes after this and would void a
            // comparison started now.
            if (ACommand == TKeyCommands::Undo || ACommand == TKeyCommands::Redo)
                QMetaObject::invokeMethod(
                    this, [this] { CompareFiles(); }, Qt::QueuedConnection);
        };
    }
}

TCompareForm* TCompareForm::Execute(const QStringList& AOpenFilesList, const QString& AFilename)
{
    if (!Instance())
        Instance() = new TCompareForm(nullptr);
    TCompareForm* form = Instance();
    for (TSide side : { csLeft, csRight }) {
        QComboBox* box = form->FSides[side].ComboBox;
        const QString shown = box->currentText(); // adding items must not pick one
        for (const QString& name : AOpenFilesList)
            if (box->findText(name) < 0)
                box->addItem(name);
        // Adding the first item to an empty box makes Qt select it. A text that is not on the list
        // gives -1 here, which drops that selection and the text with it, so the text is written
        // back afterwards. Neither call emits activated, so no file is opened.
        box->setCurrentIndex(box->findText(shown));
        box->setEditText(shown);
    }
    form->show();
    form->raise();
    form->activateWindow();
    if (!AFilename.isEmpty()) {
        // The first file goes to the left and the second to the right. When both boxes are filled,
        // or both are empty, the left side takes the file.
        const bool right = !form->FSides[csLeft].ComboBox->currentText().isEmpty()
            && form->FSides[csRight].ComboBox->currentText().isEmpty();
        form->OpenFile(right ? csRight : csLeft, AFilename);
    }
    return form;
}

void FreeCompareForm()
{
    // Deleting sends no close event, so nothing is asked about unsaved edits and the window's
    // place is not written. With no window open the pointer is null and the delete does nothing.
    delete Instance().data();
}

// Opening and saving

void TCompareForm::ReportError(const QString& AMessage)
{
    if (OnError)
        OnError(AMessage);
    else
        CompareShowError(AMessage);
}

bool TCompareForm::AskToSave(TSide ASide)
{
    TInkory* editor = FSides[ASide].Editor;
    // True means the caller may replace or close the text. Cancel gives false, No gives true and
    // drops the edits, and Yes passes on the result of SaveFile, so leaving the save dialog
    // without a name stops the caller as well.
    if (!editor->Modified())
        return true;
    const QString name = FSides[ASide].ComboBox->currentText();
    const int answer = OnAskSaveChanges ? OnAskSaveChanges(name) : CompareAskSaveChanges();
    if (answer == mrCancel)
        return false;
    return answer != mrYes || SaveFile(ASide);
}

bool TCompareForm::LoadFile(TSide ASide, const QString& AFilename)
{
    // Read once into a spare buffer first: a file that cannot be read leaves the side as
    // it was instead of half loaded.
    {
        QFile file(AFilename);
        if (!file.open(QIODevice::ReadOnly)) {
            ReportError(file.errorString() + QStringLiteral(": ") + AFilename);
            return false;
        }
        TInkoryLines probe(nullptr);
        try {
            probe.LoadFromStream(&file);
        } catch (const Exception& e) {
            ReportError(e.Message());
            return false;
        }
        // A load can end without an exception and still not have the whole text; showing such a
        // text would risk its being saved over the complete file.
        if (probe.LoadIncomplete()) {
            ReportError(AFilename);
            return false;
        }
    }
    TSideControls& s = FSides[ASide];
    // The line view is taken off the buffer while its text is exchanged. The guard chains it again
    // on every way out, including the return after a failed load.
    s.LineView->RemoveChainedEditor();
    auto rechain = qScopeGuard([&s] { s.LineView->ChainEditor(s.Editor); });
    // Clearing and loading raise change and caret notices. They are ignored while this is set, so
    // a load neither counts as an edit nor moves the other side.
    FApplying = true;
    auto applied = qScopeGuard([this] { FApplying = false; });
    try {
        s.Editor->Clear();
        SetHighlighterByFileName(s.Editor, AFilename);
        s.Editor->CodeFolding()->SetVisible(false);
        s.Editor->LoadFromFile(AFilename);
        s.Editor->SetFullFilename(AFilename);
        s.Editor->SetModified(false);
    } catch (const Exception& e) {
        ReportError(e.Message());
        return false;
    }
    return true;
}

void TCompareForm::AddFilename(TSide ASide, const QString& AFilename)
{
    QComboBox* box = FSides[ASide].ComboBox;
    if (box->findText(AFilename) < 0)
        box->addItem(AFilename);
    // The text is searched again rather than assuming the last index, since the name may have been
    // on the list before.
    box->setCurrentIndex(box->findText(AFilename));
    box->setEditText(AFilename);
}

void TCompareForm::OpenFile(TSide ASide, const QString& AFilename)
{
    TSideControls& s = FSides[ASide];
    // FilenameKeyPressed is true while a name is being typed, and a half-typed name must not be
    // opened. Enter, a pick from the list and the Open dialog clear it first. An empty name or one
    // that is not an existing file is passed over without a message.
    if (s.FilenameKeyPressed || AFilename.isEmpty() || !QFileInfo(AFilename).isFile())
        return;
    // The order matters: the question about edits comes before the load that would discard them,
    // and nothing else on the side is touched until both have succeeded.
    if (!AskToSave(ASide) || !LoadFile(ASide, AFilename))
        return;
    // Keeps Copy and Swap switched off on both sides while the files change. AddFilename below
    // triggers UpdateActions through the box's text signal before the work is done.
    s.Loaded = false;
    const TSide other = Other(ASide);
    // The other file is read again too, with its own question about edits. If that is cancelled
    // the other side keeps its text and the comparison below still runs with it.
    if (!FSides[other].ComboBox->currentText().isEmpty())
        ReloadFile(other);
    AddFilename(ASide, AFilename);
    CompareFiles();
    s.Loaded = true;
    UpdateActions();
    s.Editor->setFocus();
}

void TCompareForm::ReloadFile(TSide ASide)
{
    // The name comes from the box, not from the editor, so a name typed there is what gets loaded.
    // A file that cannot be read is reported by LoadFile and leaves marks and scrolling alone.
    const QString name = FSides[ASide].ComboBox->currentText();
    if (name.isEmpty() || !AskToSave(ASide))
        return;
    if (!LoadFile(ASide, name))
        return;
    FSides[ASide].Loaded = true;
    FScrollBar->SetTopLine(1);
    CompareFiles();
}

bool TCompareForm::SaveFile(TSide ASide)
{
    TSideControls& s = FSides[ASide];
    TInkory* editor = s.Editor;
    QString name = editor->FullFilename();
    const QString typed = s.ComboBox->currentText();
    // Changing the name in the box works as "save as": the dialog appears when the editor has no
    // name yet or the box shows another one. Only an unchanged name is written without asking.
    if (name.isEmpty() || typed != name) {
        QString proposed = typed;
        // "notes.txt~" is proposed as "notes.txt". One mark at most is removed, and the user can
        // still alter the name in the dialog.
        if (proposed.endsWith(u'~'))
            proposed.chop(1);
        const QString chosen = OnSaveAsDialog
            ? OnSaveAsDialog(ASide, proposed)
            : QFileDialog::getSaveFileName(this, LanguageConstant(QStringLiteral("SaveAs"), QStringLiteral("Save as")),
                proposed.isEmpty() ? editor->FilePath() : proposed, OptionsContainer()->Filters());
        if (chosen.isEmpty()) {
            editor->setFocus();
            return false;
        }
        name = chosen;
        editor->SetFullFilename(name);
    }
    try {
        // Placeholder rows are not written.
        if (!editor->SaveToFile(name))
            return false;
    } catch (const Exception& e) {
        ReportError(e.Message());
        return false;
    }
    editor->SetModified(false);
    // Unless the option keeps it, the undo history ends with the save, so undo cannot go back
    // behind the state on disk.
    if (!OptionsContainer()->UndoAfterSave())
        editor->ClearUndo();
    AddFilename(ASide, name);
    UpdateActions();
    return true;
}

// Comparing

bool TCompareForm::Comparing() const
{
    return FRunner->Running();
}

void TCompareForm::ClearCompareMarks()
{
    // Removing placeholders changes the buffers, but not the files' text. Without this flag each
    // comparison would count as an edit and start the next one.
    FApplying = true;
    auto applied = qScopeGuard([this] { FApplying = false; });
    for (TSide side : { csLeft, csRight }) {
        TInkoryLines* lines = FSides[side].Editor->Lines();
        const int before = lines->Count();
        lines->ClearCompareFlags();
        // A changed count means placeholders went out. If only change flags were cleared, the
        // lines kept their places and need no new colouring.
        if (lines->Count() != before) {
            RecolourAfterPlaceholders(FSides[side].Editor);
            // The caret may have stood on a row that is gone: with 10 rows, 2 of them
            // placeholders, a caret on row 9 moves to row 7, the last one left. The qMax covers an
            // empty buffer.
            const TInkoryTextPosition caret = FSides[side].Editor->TextPosition();
            if (caret.Line >= lines->Count())
                FSides[side].Editor->SetTextPosition({ 1, qMax(0, lines->Count() - 1) });
        }
    }
}

void TCompareForm::CompareFiles()
{
    // Whatever the timer was waiting to compare is part of the texts read below, so a second run
    // would be wasted.
    FTimerCompare->stop();
    // Comes before the lines are classified: placeholders left in the buffers would be compared as
    // if they were empty lines of the files.
    ClearCompareMarks();
    const auto* o = OptionsContainer();
    // One table for both sides, so that a class number means the same line content left and right.
    // The runner gets only these numbers and never touches the editors' buffers.
    TLineClassTable table;
    std::array<std::vector<int>, 2> classes;
    for (TSide side : { csLeft, csRight }) {
        const TInkoryLines* lines = FSides[side].Editor->Lines();
        classes[side] = ClassifyLines(
            lines->Count(), [lines](int AIndex) { return lines->TextLines(AIndex); }, table, o->CompareIgnoreCase(),
            o->CompareIgnoreBlanks());
    }
    // Taken when the texts are read. ApplyRows compares it with FEditCount to learn whether the
    // result still fits the buffers.
    FEditCountAtStart = FEditCount;
    FProgressBar->setValue(0);
    FProgressBar->setVisible(true);
    FRunner->Start(std::move(classes[csLeft]), std::move(classes[csRight]));
    FScrollBar->update();
}

void TCompareForm::ApplyRows(const TCompareRows& ARows)
{
    FProgressBar->setVisible(false);
    if (FEditCount != FEditCountAtStart)
        return; // the texts changed meanwhile; the pending timer compares them again
    TInkoryLines* left = FSides[csLeft].Editor->Lines();
    TInkoryLines* right = FSides[csRight].Editor->Lines();
    {
        FApplying = true;
        auto applied = qScopeGuard([this] { FApplying = false; });
        left->BeginUpdate();
        right->BeginUpdate();
        // Guards run in reverse order, so this one ends the updates while FApplying is still set;
        // the notices sent by EndUpdate are thereby ignored too. Both buffers are coloured again
        // only once all rows are in.
        auto ended = qScopeGuard([this, left, right] {
            left->EndUpdate();
            right->EndUpdate();
            RecolourAfterPlaceholders(FSides[csLeft].Editor);
            RecolourAfterPlaceholders(FSides[csRight].Editor);
        });
        // Going from the top keeps both sides aligned above the current row, so the same index
        // fits both. With left A, B and right A, X, B, the second row is an add: the left gets a
        // placeholder at index 1, and B then stands at index 2 on both sides.
        for (int row = 0; row < int(ARows.size()); ++row) {
            switch (ARows[size_t(row)].Kind) {
            case ckAdd:
                left->InsertLine(row, sfEmptyLine);
                break;
            case ckDelete:
                right->InsertLine(row, sfEmptyLine);
                break;
            case ckModify:
                // The flag goes on both sides, so asking either one is enough to know that the row
                // was changed.
                left->IncludeFlag(row, sfModify);
                right->IncludeFlag(row, sfModify);
                break;
            case ckNone:
                break;
            }
        }
    }
    FScrollBar->Invalidate();
    for (TSide side : { csLeft, csRight }) {
        FSides[side].Editor->viewport()->update();
        FSides[side].LineView->viewport()->update();
    }
    UpdateStatusBar();
    UpdateActions();
}

void TCompareForm::EditorChanged()
{
    if (FApplying)
        return;
    // Makes a comparison already under way outdated: ApplyRows will drop its result, and the timer
    // started here brings a new one. The editor and its line view both report here.
    ++FEditCount;
    FTimerCompare->start();
    UpdateActions();
}

// Carets, scrolling and differences

void TCompareForm::CaretChanged(TSide ASide, bool ALineView, int X, int Y, int AOffset)
{
    // Moving the other carets makes their editors report in turn. FSyncing stops those reports
    // from coming back in a circle, and FApplying keeps carets still while rows go in and out.
    if (FSyncing || FApplying)
        return;
    FSyncing = true;
    auto synced = qScopeGuard([this] { FSyncing = false; });
    TInkory* sender = ALineView ? FSides[ASide].LineView : FSides[ASide].Editor;
    // Y counts from 1 and TextPosition().Line from 0, hence Y - 1. A control already on the row is
    // left alone, which keeps its column.
    for (TSide side : { csLeft, csRight })
        for (TInkory* editor : { FSides[side].Editor, FSides[side].LineView })
            if (editor != sender && editor->TextPosition().Line != Y - 1)
                editor->GoToLine(Y);
    // Takes off the placeholder offset, so the status bar shows the line of the file: row 12 with
    // an offset of 2 reads 10.
    FSides[ASide].CaretY = Y - AOffset;
    FSides[ASide].CaretX = X;
    const TSide other = Other(ASide);
    // The same row can be another line on the other side, since its placeholders are different
    // ones; its own offset is asked for.
    FSides[other].CaretY = Y - FSides[other].Editor->GetCompareLineNumberOffsetCache(Y);
    FSides[other].CaretX = FSides[other].Editor->TextPosition().Char;
    // MoveToRow switches this off, because it chooses the top line itself. The line views show one
    // row and say nothing about where the editors should be scrolled.
    if (FUpdateScrollBar && !ALineView)
        SyncTopLine(sender);
    if (ALineView) {
        TInkory* otherView = FSides[other].LineView;
        otherView->SetHorizontalScrollPosition(sender->HorizontalScrollPosition());
    }
    UpdateStatusBar();
    UpdateActions();
}

void TCompareForm::SyncTopLine(TCustomInkory* ASender)
{
    const int top = ASender->TopLine();
    FScrollBar->SetTopLine(top);
    // Setting the top line makes that editor report a scroll and call this again. By then its line
    // equals the others, so the comparison ends the exchange after one round.
    for (TSide side : { csLeft, csRight })
        if (FSides[side].Editor != ASender && FSides[side].Editor->TopLine() != top)
            FSides[side].Editor->SetTopLine(top);
    FScrollBar->update();
}

bool TCompareForm::IsDifferenceRow(TSide ASide, int ARow) const
{
    const TInkoryLines* own = FSides[ASide].Editor->Lines();
    const TInkoryLines* other = FSides[Other(ASide)].Editor->Lines();
    // A row counts when it was changed or when either side lacks it. Checking the placeholders of
    // both sides makes the answer the same for left and right.
    return HasFlag(own, ARow, sfModify) || HasFlag(own, ARow, sfEmptyLine) || HasFlag(other, ARow, sfEmptyLine);
}

void TCompareForm::MoveToRow(TSide ASide, int ARow)
{
    TInkory* editor = FSides[ASide].Editor;
    // Keeps the caret move below from scrolling to wherever the editor happens to stand; the guard
    // turns the following back on at the end.
    FUpdateScrollBar = false;
    auto restored = qScopeGuard([this] { FUpdateScrollBar = true; });
    FSides[ASide].LineView->GoToLine(ARow + 1);
    // Called directly as well, because a line view that is already on the row has no move to
    // report, and the two editors would then stay where they are.
    CaretChanged(ASide, true, 1, ARow + 1, editor->GetCompareLineNumberOffsetCache(ARow + 1));
    // Puts the row near the middle: row 100 with 40 visible lines gives a top line of 80. For row
    // 10 the result would be -10, so it is held at 1.
    FScrollBar->SetTopLine(qMax(1, ARow - editor->VisibleLineCount() / 2));
    SyncTopLine(editor);
    editor->setFocus();
    for (TSide side : { csLeft, csRight })
        FSides[side].Editor->viewport()->update();
}

void TCompareForm::GoToNextDifference(TSide ASide)
{
    const int count = FSides[ASide].Editor->Lines()->Count();
    // Looks row by row, not by block: three changed rows in succession are three stops.
    // Placeholder rows count too, so the caret can land on a row that has no line of its own.
    for (int row = FSides[ASide].Editor->TextPosition().Line + 1; row < count; ++row)
        if (IsDifferenceRow(ASide, row)) {
            MoveToRow(ASide, row);
            return;
        }
    // Nothing was found below the caret. The button stays off until UpdateActions, which runs on
    // each caret move, finds a difference again.
    Action(ASide, "Next")->setEnabled(false);
}

void TCompareForm::GoToPreviousDifference(TSide ASide)
{
    // The same search upwards, starting above the caret so that the present row is not found
    // again; row 0 is included.
    for (int row = FSides[ASide].Editor->TextPosition().Line - 1; row >= 0; --row)
        if (IsDifferenceRow(ASide, row)) {
            MoveToRow(ASide, row);
            return;
        }
    Action(ASide, "Previous")->setEnabled(false);
}

// Copy and swap

std::vector<int> TCompareForm::SelectedRows(TSide ASource)
{
    TInkory* source = FSides[ASource].Editor;
    std::vector<int> rows;
    // The rows are consecutive and at least one is returned, so callers may use front(). A
    // selection from row 3 to row 5 gives 3, 4 and 5, however little of the first and last row is
    // selected.
    if (source->SelectionAvailable()) {
        const TInkoryTextPosition start = source->SelectionStartPosition();
        const TInkoryTextPosition end = source->SelectionEndPosition();
        const int first = qMin(start.Line, end.Line), last = qMax(start.Line, end.Line);
        for (int row = first; row <= last; ++row)
            rows.push_back(row);
        // Drops the selection and puts the caret on the first row, from where the other side's
        // caret follows.
        source->SetTextPosition({ 1, first });
    } else
        rows.push_back(source->TextPosition().Line);
    return rows;
}

void TCompareForm::CopyLines(TSide ASource)
{
    TInkory* source = FSides[ASource].Editor;
    TInkory* destination = FSides[Other(ASource)].Editor;
    const std::vector<int> rows = SelectedRows(ASource);
    // After a comparison the rows of both sides are aligned: the caret row of one is
    // the row of the other.
    const int target = rows.front();
    // Makes several replaced rows a single undo step on the side that changes.
    destination->BeginUndoBlock();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        // Copying a placeholder means that the source has no such line. The destination row
        // becomes a placeholder too, and the comparison at the end clears it away, so the line is
        // in effect deleted there.
        const TInkoryStringFlags placeholder = source->Lines()->Flags(row).Contains(sfEmptyLine)
            ? TInkoryStringFlags { sfEmptyLine }
            : TInkoryStringFlags {};
        // Has to be worked out before ReplaceLine overwrites the flags. A placeholder that gets a
        // real line adds a line to the file, although in the buffer it looks like a replacement.
        const bool filled
            = HasFlag(destination->Lines(), target + int(i), sfEmptyLine) && !placeholder.Contains(sfEmptyLine);
        // Rows count from 0 here, while ReplaceLine takes them from 1. The record it has just
        // added is then the top one, which is the one marked below.
        destination->ReplaceLine(target + int(i) + 1, source->Lines()->Strings(row), placeholder);
        if (filled && destination->UndoList()->PeekItem())
            RecordFilledPlaceholder(*destination->UndoList()->PeekItem(), *destination->Lines());
    }
    destination->EndUndoBlock();
    CompareFiles();
}

void TCompareForm::SwapLines(TSide ASource)
{
    TInkory* source = FSides[ASource].Editor;
    TInkory* destination = FSides[Other(ASource)].Editor;
    const std::vector<int> rows = SelectedRows(ASource);
    const int target = rows.front();
    auto placeholder = [](const TInkoryLines* ALines, int ARow) {
        return ALines->Flags(ARow).Contains(sfEmptyLine) ? TInkoryStringFlags { sfEmptyLine } : TInkoryStringFlags {};
    };
    source->BeginUndoBlock();
    destination->BeginUndoBlock();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int from = rows[i], to = target + int(i);
        // Rows past the end of the other side have no partner to swap with, so the loop ends
        // there.
        if (to >= destination->Lines()->Count())
            break;
        // Text and flags of the destination are saved first, because the next replacement
        // overwrites them and the source still needs them.
        const QString destinationText = destination->Lines()->Strings(to);
        const TInkoryStringFlags destinationFlags = placeholder(destination->Lines(), to);
        const TInkoryStringFlags sourceFlags = placeholder(source->Lines(), from);
        destination->ReplaceLine(to + 1, source->Lines()->Strings(from), sourceFlags);
        if (destinationFlags.Contains(sfEmptyLine) && !sourceFlags.Contains(sfEmptyLine)
            && destination->UndoList()->PeekItem())
            RecordFilledPlaceholder(*destination->UndoList()->PeekItem(), *destination->Lines());
        // The second half of the swap. A placeholder coming from the destination makes this row
        // one, which moves the line to the other file rather than exchanging two lines.
        source->ReplaceLine(from + 1, destinationText, destinationFlags);
        if (sourceFlags.Contains(sfEmptyLine) && !destinationFlags.Contains(sfEmptyLine)
            && source->UndoList()->PeekItem())
            RecordFilledPlaceholder(*source->UndoList()->PeekItem(), *source->Lines());
    }
    // Each editor has its own undo list, so a swap is one step on each side and has to be undone
    // on both to be taken back fully.
    destination->EndUndoBlock();
    source->EndUndoBlock();
    CompareFiles();
}

// Options, find panels, states

void TCompareForm::ShowOptions()
{
    if (!CompareShowOptionsDialog(this))
        return;
    ApplyCompareLook();
    // Ignoring case or blanks alters which lines count as equal, so a new look alone would leave
    // the old result standing.
    CompareFiles();
}

void TCompareForm::ShowFindPanel(TSide ASide)
{
    FSides[ASide].FindPanel->show();
    FSides[ASide].EditSearchText->setFocus();
    FSides[ASide].EditSearchText->selectAll();
}

void TCompareForm::SearchText(TSide ASide)
{
    TSideControls& s = FSides[ASide];
    TInkory* editor = s.Editor;
    const QString text = s.EditSearchText->text();
    // An empty field also clears the text stored for the editor, so no marks of the last search
    // remain.
    if (text.isEmpty()) {
        editor->ClearSelection();
        SetCompareSearchText(editor, QString());
        s.LabelSearchResult->clear();
        return;
    }
    // Only a new text starts from the top of the file. With the same text the caret stays, which
    // lets the find buttons call this after each step.
    if (text != CompareSearchText(editor)) {
        editor->SetTextPosition({ 1, 0 });
        SetCompareSearchText(editor, text);
        editor->FindNext(false);
    }
    int index = 0;
    const int count = CompareSearchCount(editor, index);
    if (count == 1)
        s.LabelSearchResult->setText(LanguageConstant(QStringLiteral("MatchFound"), QStringLiteral("1 match found")));
    else if (count > 1)
        s.LabelSearchResult->setText(
            LanguageConstant(QStringLiteral("MatchesFound"), QStringLiteral("%d / %d matches found"))
                .replace(QStringLiteral("%d"), QStringLiteral("%1"))
                .arg(index + 1)
                .arg(count));
    else
        s.LabelSearchResult->clear();
}

void TCompareForm::UpdateActions()
{
    for (TSide side : { csLeft, csRight }) {
        TSideControls& s = FSides[side];
        const int caret = s.Editor->TextPosition().Line;
        const int count = s.Editor->Lines()->Count();
        bool next = false, previous = false;
        // Both scans stop at the first difference, so they are short unless the caret is beyond
        // the last one. The caret's own row is left out, as in the two move methods.
        for (int row = caret + 1; row < count && !next; ++row)
            next = IsDifferenceRow(side, row);
        for (int row = caret - 1; row >= 0 && !previous; --row)
            previous = IsDifferenceRow(side, row);
        Action(side, "Next")->setEnabled(next);
        Action(side, "Previous")->setEnabled(previous);
        // Copy and Swap pair rows across the sides, so both files must have been loaded, not just
        // the one the button belongs to.
        const bool copy = FSides[csLeft].Loaded && FSides[csRight].Loaded && !s.Editor->IsEmpty();
        Action(side, "Copy")->setEnabled(copy);
        Action(side, "Swap")->setEnabled(copy);
        Action(side, "Save")->setEnabled(s.Editor->Modified());
        Action(side, "Reload")->setEnabled(!s.ComboBox->currentText().isEmpty());
    }
}

QString TCompareForm::CaretText(TSide ASide) const
{
    return QStringLiteral("%1: %2").arg(FSides[ASide].CaretY).arg(FSides[ASide].CaretX);
}

// No keyboard-wide insert toggle here: the panel shows the focused editor's mode.
QString TCompareForm::InsertStateText() const
{
    // The left editor also stands in when neither editor has the focus, for instance while a find
    // field is used.
    TInkory* focused = FSides[csRight].Editor->hasFocus() ? FSides[csRight].Editor : FSides[csLeft].Editor;
    return focused->OvertypeMode() == omOverwrite
        ? LanguageConstant(QStringLiteral("Overwrite"), QStringLiteral("Overwrite"))
        : LanguageConstant(QStringLiteral("Insert"), QStringLiteral("Insert"));
}

void TCompareForm::UpdateStatusBar()
{
    for (TSide side : { csLeft, csRight })
        FSides[side].CaretLabel->setText(CaretText(side));
    FInsertStateLabel->setText(InsertStateText());
}

bool TCompareForm::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    for (TSide side : { csLeft, csRight }) {
        TSideControls& s = FSides[side];
        // The panel shows the insert mode of the focused editor, which can change with a key or
        // with the focus; neither has to raise a caret or change notice.
        if (AWatched == s.Editor && (AEvent->type() == QEvent::KeyRelease || AEvent->type() == QEvent::FocusIn))
            UpdateStatusBar();
        // Events arrive while the sides are still being built (a style sheet re-polishes
        // each widget as it is placed): a side without its box yet is skipped.
        if (s.ComboBox && (AWatched == s.ComboBox || AWatched == s.ComboBox->lineEdit())
            && AEvent->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(AEvent);
            // Enter ends the typing. The flag must fall before OpenFile, which would otherwise
            // return at once, and the event is kept from the box so that it does not react as
            // well.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                s.FilenameKeyPressed = false;
                s.ComboBox->hidePopup();
                OpenFile(side, s.ComboBox->currentText());
                return true;
            }
            // Left to itself, the box would step to the next item and report it as activated,
            // which opens that file. Showing the list lets the user choose first.
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                s.ComboBox->showPopup();
                return true;
            }
            // Any other key counts as typing, and OpenFile stays blocked until Enter or a pick
            // from the list.
            s.FilenameKeyPressed = true;
        }
        if (AWatched == s.EditSearchText && AEvent->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(AEvent);
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Searches without waiting for the typing timer. If the text is the one already
                // searched, only the match label is renewed.
                SearchText(side);
                return true;
            case Qt::Key_Escape:
                s.FindPanel->hide();
                s.Editor->setFocus();
                return true;
            case Qt::Key_Up:
            case Qt::Key_Down:
                s.Editor->ExecuteCommand(key->key() == Qt::Key_Up ? 3 : 4, QChar(), nullptr);
                return true;
            default:
                break;
            }
        }
    }
    return TMyForm::eventFilter(AWatched, AEvent);
}

// Window

void TCompareForm::resizeEvent(QResizeEvent* AEvent)
{
    TMyForm::resizeEvent(AEvent);
    // The constructor's resize calls act on a hidden window, for which Qt holds the resize event
    // back until it is shown, so the bar exists by the time this runs.
    FScrollBar->Invalidate();
}

void TCompareForm::closeEvent(QCloseEvent* AEvent)
{
    // Edits not saved yet are asked about, as a document tab would.
    for (TSide side : { csLeft, csRight })
        if (!AskToSave(side)) {
            AEvent->ignore();
            return;
        }
    // Reached only when neither side was cancelled. The runner and the timer are stopped because
    // the window is deleted a little later, from the event loop, and no comparison should begin or
    // report in between.
    FRunner->Cancel();
    FTimerCompare->stop();
    WriteIniFile();
    AEvent->accept();
}

void TCompareForm::ReadIniFile()
{
    const QString file = MainSettingsFile();
    if (file.isEmpty())
        return;
    TIniFile ini(file);
    // The present size is the default, so without stored values the window keeps the 900 x 600 set
    // in the constructor.
    const int w = ini.ReadInteger(QStringLiteral("CompareSize"), QStringLiteral("Width"), width());
    const int h = ini.ReadInteger(QStringLiteral("CompareSize"), QStringLiteral("Height"), height());
    resize(w, h);
    SetFormPosition(this, ini.ReadInteger(QStringLiteral("ComparePosition"), QStringLiteral("Left"), 0),
        ini.ReadInteger(QStringLiteral("ComparePosition"), QStringLiteral("Top"), 0), true);
}

void TCompareForm::WriteIniFile()
{
    const QString file = MainSettingsFile();
    // A minimized or maximized window has no size worth keeping; the values from its last normal
    // state stay in the file.
    if (file.isEmpty() || isMinimized() || isMaximized())
        return;
    TIniFile ini(file);
    ini.WriteInteger(QStringLiteral("CompareSize"), QStringLiteral("Width"), width());
    ini.WriteInteger(QStringLiteral("CompareSize"), QStringLiteral("Height"), height());
    ini.WriteInteger(QStringLiteral("ComparePosition"), QStringLiteral("Left"), x());
    ini.WriteInteger(QStringLiteral("ComparePosition"), QStringLiteral("Top"), y());
    ini.UpdateFile();
}
