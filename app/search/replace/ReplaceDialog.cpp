/*
 * Lets the user set up a replace and hands the choices to editor controls. Buttons and shortcuts
 * trigger the same actions, which call the bound events; those handlers can call GetSearchOptions
 * and GetReplaceOptions to copy the ticked boxes into a control. Changes to the search text and to
 * four of the option boxes fire ReplaceSearchEvent. The first GetSearchOptions for a control saves
 * its own search settings in FEditorDictionary, and closing puts them back. Options and window
 * position are read from the settings file on show and written on close.
 */
#include "app/search/replace/ReplaceDialog.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/dialogs/PopupSearchEngineDialog.h"
#include "app/foundation/forms/CommonUtils.h"
#include "app/foundation/forms/Messages.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/control/CustomInkory.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// ReadIniFile and WriteIniFile must use the same section and key names, or a choice is lost
// between two openings.
const QString SectionOptions = QStringLiteral("ReplaceOptions");
const QString SectionPosition = QStringLiteral("ReplacePosition");

// Holds the shared dialog. The QPointer turns null when the dialog is deleted, so a stale address
// is never handed out.
QPointer<TReplaceDialog>& Instance()
{
    static QPointer<TReplaceDialog> instance;
    return instance;
}

// Adding a widget to the layout makes the box its parent. Radio buttons exclude each other only
// under one parent, so each box of radio buttons becomes a separate choice.
QGroupBox* Group(const QString& ACaption, std::initializer_list<QWidget*> AWidgets)
{
    auto* box = new QGroupBox(ACaption);
    auto* layout = new QVBoxLayout(box);
    for (QWidget* widget : AWidgets)
        layout->addWidget(widget);
    layout->addStretch();
    return box;
}

// Returns an empty name when the ini file is turned off or its path can't be found. Callers take
// that as "no settings file" and neither read nor write.
QString MainSettingsFile()
{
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

} // namespace

TReplaceDialog::TReplaceDialog(QWidget* AParent)
    : TBaseDialog(AParent)
{
    setObjectName(QStringLiteral("ReplaceDialog"));
    setWindowTitle(tr("Replace"));
    setModal(false);
    // The controls must exist before the steps below: the popup's callbacks, Translate and
    // UpdateActions work on them.
    CreateControls();
    FPopupSearchEngineDialog = new TMyPopupSearchEngineDialog(this);
    // Goes through SetSearchEngine rather than setting the field, so that the window title follows
    // the choice.
    FPopupSearchEngineDialog->OnSelectSearchEngine = [this](TInkorySearchEngine AEngine) { SetSearchEngine(AEngine); };
    FPopupSearchEngineDialog->OnGetSelectSearchEngine
        = [this](TInkorySearchEngine& AEngine) { AEngine = FSearchEngine; };
    // Focus goes back to the search text once the popup closes, so typing can go on at once.
    FPopupSearchEngineDialog->OnPopupClose = [this](bool) {
        if (ComboBoxSearchFor->isEnabled())
            ComboBoxSearchFor->setFocus();
    };
    Translate();
    // The search text is still empty here, so this starts the dialog with its find and replace
    // actions disabled.
    UpdateActions();
}

TReplaceDialog::~TReplaceDialog()
{
    // The QPointer would clear itself only later, in QObject's destructor. The test keeps a
    // separately made dialog from clearing the shared one.
    if (Instance() == this)
        Instance() = nullptr;
}

// Works in three steps: makes the controls with their default ticks, wires actions and signals,
// then lays everything out. Controls made without a parent get one when their layout is attached
// to a box or to the dialog.
void TReplaceDialog::CreateControls()
{
    ComboBoxSearchFor = new QComboBox(this);
    ComboBoxSearchFor->setObjectName(QStringLiteral("ComboBoxSearchFor"));
    ComboBoxSearchFor->setEditable(true);
    ComboBoxReplaceWith = new QComboBox(this);
    ComboBoxReplaceWith->setObjectName(QStringLiteral("ComboBoxReplaceWith"));
    ComboBoxReplaceWith->setEditable(true);
    SpeedButtonSearchEngine = new QToolButton(this);
    SpeedButtonSearchEngine->setObjectName(QStringLiteral("SpeedButtonSearchEngine"));
    SpeedButtonSearchEngine->setText(QStringLiteral("..."));
    RadioButtonReplaceWith = new QRadioButton(tr("Replace with"));
    RadioButtonReplaceWith->setChecked(true);
    RadioButtonAddLineBreak = new QRadioButton(tr("Add line break"));
    RadioButtonDeleteLine = new QRadioButton(tr("Delete line"));
    // The three replace actions are one choice, though they sit apart in the form.
    for (QRadioButton* button : { RadioButtonReplaceWith, RadioButtonAddLineBreak, RadioButtonDeleteLine }) {
        button->setAutoExclusive(false);
        // With auto-exclusion off, clicking a ticked button would untick it. SetReplaceAction
        // ticks it again, so one of the three stays chosen.
        connect(button, &QRadioButton::clicked, this, [this, button] { SetReplaceAction(button); });
    }
    CheckBoxIgnoreComments = new QCheckBox(tr("Ignore comments"));
    CheckBoxMatchCase = new QCheckBox(tr("Match case"));
    CheckBoxPromptOnReplace = new QCheckBox(tr("Prompt on replace"));
    CheckBoxPromptOnReplace->setChecked(true);
    CheckBoxSelectedOnly = new QCheckBox(tr("Selected only"));
    CheckBoxWholeWords = new QCheckBox(tr("Whole words"));
    RadioButtonActiveFile = new QRadioButton(tr("Active file"));
    RadioButtonActiveFile->setChecked(true);
    RadioButtonAllOpenFiles = new QRadioButton(tr("All open files"));
    RadioButtonDirectionForward = new QRadioButton(tr("Forward"));
    RadioButtonDirectionForward->setChecked(true);
    RadioButtonDirectionBackward = new QRadioButton(tr("Backward"));
    RadioButtonOriginFromCursor = new QRadioButton(tr("From cursor"));
    RadioButtonEntireScope = new QRadioButton(tr("Entire scope"));
    RadioButtonEntireScope->setChecked(true);
    ButtonFindNext = new QPushButton(tr("Find next"));
    ButtonReplace = new QPushButton(tr("Replace"));
    ButtonReplace->setToolTip(tr("Replace next"));
    ButtonReplaceAll = new QPushButton(tr("Replace all"));
    ButtonClose = new QPushButton(tr("Close"));
    FStatusBar = new QStatusBar(this);
    FStatusBar->setSizeGripEnabled(false);

    FActionFindNext = new QAction(tr("Find next"), this);
    FActionReplace = new QAction(tr("Replace"), this);
    FActionReplace->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    FActionReplaceAll = new QAction(tr("Replace all"), this);
    FActionReplaceAll->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Return));
    FActionSearchEngine = new QAction(tr("Select search engine"), this);
    // The shortcuts work only because the actions are added to the dialog; being its children is
    // not enough.
    addActions({ FActionFindNext, FActionReplace, FActionReplaceAll, FActionSearchEngine });
    connect(FActionFindNext, &QAction::triggered, this, [this] {
        if (FindNextEvent)
            FindNextEvent(FActionFindNext);
    });
    connect(FActionReplace, &QAction::triggered, this, [this] {
        if (ReplaceEvent)
            ReplaceEvent(FActionReplace);
    });
    connect(FActionReplaceAll, &QAction::triggered, this, [this] {
        // GetReplaceOptions reads this flag, so a ReplaceAllEvent handler has to call it before
        // returning for roReplaceAll to be set.
        FReplaceAllPressed = true;
        // The destructor clears the flag even when the handler throws; otherwise the next single
        // replace would run as replace all.
        struct TReset {
            bool& Flag;
            ~TReset() { Flag = false; }
        } reset { FReplaceAllPressed };
        if (ReplaceAllEvent)
            ReplaceAllEvent(FActionReplaceAll);
    });
    connect(FActionSearchEngine, &QAction::triggered, this, [this] {
        // Opens the popup at the lower left corner of the engine button, in screen coordinates.
        FPopupSearchEngineDialog->Execute(
            SpeedButtonSearchEngine->mapToGlobal(QPoint(0, SpeedButtonSearchEngine->height())));
    });
    SpeedButtonSearchEngine->setDefaultAction(FActionSearchEngine);
    // setDefaultAction has just replaced the button's text with that of the action, so the dots
    // are set a second time.
    SpeedButtonSearchEngine->setText(QStringLiteral("..."));
    // The buttons trigger the actions instead of calling the events, so a click and a shortcut
    // take the same path.
    connect(ButtonFindNext, &QPushButton::clicked, FActionFindNext, &QAction::trigger);
    connect(ButtonReplace, &QPushButton::clicked, FActionReplace, &QAction::trigger);
    connect(ButtonReplaceAll, &QPushButton::clicked, FActionReplaceAll, &QAction::trigger);
    connect(ButtonClose, &QPushButton::clicked, this, &TReplaceDialog::reject);

    // Runs for text set by the program too, so SetSearchFor also updates the buttons and fires the
    // search event.
    connect(ComboBoxSearchFor, &QComboBox::editTextChanged, this, [this] {
        UpdateActions();
        FireReplaceSearch();
    });
    // Uses clicked, which setChecked does not emit: ReadIniFile can set the boxes without starting
    // a search for each. The prompt box is left out, as it matters only to replacing.
    for (QCheckBox* box : { CheckBoxIgnoreComments, CheckBoxMatchCase, CheckBoxSelectedOnly, CheckBoxWholeWords })
        connect(box, &QCheckBox::clicked, this, [this] { FireReplaceSearch(); });

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(tr("Search for")), 0, 0);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(ComboBoxSearchFor, 1);
    searchRow->addWidget(SpeedButtonSearchEngine);
    top->addLayout(searchRow, 0, 1);
    top->addWidget(RadioButtonReplaceWith, 1, 0);
    top->addWidget(ComboBoxReplaceWith, 1, 1);
    auto* actionRow = new QHBoxLayout;
    actionRow->addStretch();
    actionRow->addWidget(RadioButtonAddLineBreak);
    actionRow->addWidget(RadioButtonDeleteLine);
    top->addLayout(actionRow, 2, 1);

    auto* groups = new QGridLayout;
    // The options box spans both rows of the first column; the smaller boxes fill the columns
    // beside it.
    groups->addWidget(Group(tr(" Options"),
                          { CheckBoxIgnoreComments, CheckBoxMatchCase, CheckBoxPromptOnReplace, CheckBoxSelectedOnly,
                              CheckBoxWholeWords }),
        0, 0, 2, 1);
    groups->addWidget(Group(tr(" Replace in"), { RadioButtonActiveFile, RadioButtonAllOpenFiles }), 0, 1);
    groups->addWidget(Group(tr(" Direction "), { RadioButtonDirectionForward, RadioButtonDirectionBackward }), 1, 1);
    groups->addWidget(Group(tr(" Origin "), { RadioButtonOriginFromCursor, RadioButtonEntireScope }), 0, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : { ButtonFindNext, ButtonReplace, ButtonReplaceAll, ButtonClose })
        buttons->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    layout->addWidget(FStatusBar);
}

void TReplaceDialog::UpdateActions()
{
    // Blanks count as text: a search for spaces is a real search.
    const bool enabled = !ComboBoxSearchFor->currentText().isEmpty();
    // A disabled action ignores its shortcut as well, so an empty search can't be started from the
    // keyboard.
    for (QAction* action : { FActionFindNext, FActionReplace, FActionReplaceAll })
        action->setEnabled(enabled);
    for (QPushButton* button : { ButtonFindNext, ButtonReplace, ButtonReplaceAll })
        button->setEnabled(enabled);
}

// Keeps the three replace actions exclusive in place of Qt. Code that changes the choice should
// come through here, so that the replacement box follows it.
void TReplaceDialog::SetReplaceAction(QRadioButton* AButton)
{
    for (QRadioButton* button : { RadioButtonReplaceWith, RadioButtonAddLineBreak, RadioButtonDeleteLine })
        button->setChecked(button == AButton);
    const bool replaceWith = AButton == RadioButtonReplaceWith;
    // The other two actions take no replacement text. It is dropped, not kept: going back to
    // "Replace with" enables an empty box.
    if (!replaceWith)
        ComboBoxReplaceWith->setEditText(QString());
    ComboBoxReplaceWith->setEnabled(replaceWith);
}

// The sender is the dialog itself here, while the other three events pass their action.
void TReplaceDialog::FireReplaceSearch()
{
    if (ReplaceSearchEvent)
        ReplaceSearchEvent(this);
}

QString TReplaceDialog::SearchFor() const
{
    return ComboBoxSearchFor->currentText();
}

// A text that differs from the current one also runs the editTextChanged handler, and so fires
// ReplaceSearchEvent.
void TReplaceDialog::SetSearchFor(const QString& AValue)
{
    ComboBoxSearchFor->setEditText(AValue);
}

QString TReplaceDialog::ReplaceWith() const
{
    return ComboBoxReplaceWith->currentText();
}

void TReplaceDialog::SetReplaceWith(const QString& AValue)
{
    ComboBoxReplaceWith->setEditText(AValue);
}

// False means all open files, as the two buttons share one box and exclude each other.
bool TReplaceDialog::ReplaceInActiveFile() const
{
    return RadioButtonActiveFile->isChecked();
}

// Changes only the dialog. A control gets the new engine at its next GetSearchOptions or
// GetReplaceOptions call.
void TReplaceDialog::SetSearchEngine(TInkorySearchEngine AValue)
{
    FSearchEngine = AValue;
    UpdateCaption();
}

// Builds the title from the dialog's caption, the engine's text and the translated word for
// search. With caption "Replace", engine text "Normal" and no translation it gives "Replace -
// Normal search".
void TReplaceDialog::UpdateCaption()
{
    QString search = LanguageDataModule()->GetConstant(QStringLiteral("Search"));
    if (search.isEmpty())
        search = QStringLiteral("search");
    const QString caption = OrigCaption().isEmpty() ? tr("Replace") : OrigCaption();
    setWindowTitle(QStringLiteral("%1 - %2 %3").arg(caption, GetSearchEngineText(FSearchEngine), search));
}

bool TReplaceDialog::InDictionary(const TCustomInkory* AEditor) const
{
    // Compares addresses. Without the test for an empty pointer, a null AEditor would match the
    // entry of a destroyed control.
    for (const auto& entry : FEditorDictionary)
        if (entry.first && entry.first.data() == AEditor)
            return true;
    return false;
}

// Saves the control's own search settings on the first call, then overwrites them with the
// dialog's. Does nothing for null.
void TReplaceDialog::GetSearchOptions(TCustomInkory* AEditor)
{
    if (!AEditor)
        return;
    // Controls destroyed meanwhile leave empty pointers behind.
    std::erase_if(FEditorDictionary, [](const auto& AEntry) { return AEntry.first.isNull(); });
    TInkorySearch* search = AEditor->Search();
    // Only the first call may save: by the second, the control already holds the dialog's
    // settings, and saving those would lose its own.
    if (!InDictionary(AEditor)) {
        const TInkorySearchOptions options = search->Options();
        TOriginalSearchOptions original;
        original.Engine = search->Engine();
        original.MatchCase = options.Contains(soCaseSensitive);
        original.InSelectionActive = search->InSelection()->Active();
        original.WholeWordsOnly = options.Contains(soWholeWordsOnly);
        original.SearchText = search->SearchText();
        original.ShowSearchMatchNotFound = options.Contains(soShowSearchMatchNotFound);
        original.BeepIfStringNotFound = options.Contains(soBeepIfStringNotFound);
        original.ShowStringNotFound = options.Contains(soShowSearchStringNotFound);
        original.WrapAround = options.Contains(soWrapAround);
        original.IgnoreComments = options.Contains(soIgnoreComments);
        // The QPointer does not own the control. It turns null if the control is destroyed while
        // the dialog is still open.
        FEditorDictionary.emplace_back(QPointer<TCustomInkory>(AEditor), original);
    }
    search->SetEngine(FSearchEngine);
    search->SetOption(soCaseSensitive, CheckBoxMatchCase->isChecked());
    search->SetOption(soWholeWordsOnly, CheckBoxWholeWords->isChecked());
    // These four do not depend on any box: while the dialog uses the control, the not-found
    // notices and the beep are off and the search wraps around.
    search->SetOption(soShowSearchMatchNotFound, false);
    search->SetOption(soBeepIfStringNotFound, false);
    search->SetOption(soShowSearchStringNotFound, false);
    search->SetOption(soWrapAround, true);
    search->SetOption(soIgnoreComments, CheckBoxIgnoreComments->isChecked());
    search->InSelection()->SetActive(CheckBoxSelectedOnly->isChecked());
}

// Copies the dialog's choices into the control's replace settings. Unlike the search settings
// these are not saved first, so closing the dialog does not put them back.
void TReplaceDialog::GetReplaceOptions(TCustomInkory* AEditor)
{
    if (!AEditor)
        return;
    TInkoryReplace* replace = AEditor->Replace();
    replace->SetEngine(FSearchEngine);
    replace->SetOption(roCaseSensitive, CheckBoxMatchCase->isChecked());
    replace->SetOption(roPrompt, CheckBoxPromptOnReplace->isChecked());
    replace->SetOption(roSelectedOnly, CheckBoxSelectedOnly->isChecked());
    replace->SetOption(roWholeWordsOnly, CheckBoxWholeWords->isChecked());
    // True only while ReplaceAllEvent runs; a call at another time turns the option off, even if
    // an earlier one had set it.
    replace->SetOption(roReplaceAll, FReplaceAllPressed);
    replace->SetOption(roBackwards, RadioButtonDirectionBackward->isChecked());
    replace->SetOption(roEntireScope, RadioButtonEntireScope->isChecked());
    if (RadioButtonReplaceWith->isChecked())
        replace->SetAction(rtaReplace);
    else if (RadioButtonAddLineBreak->isChecked())
        replace->SetAction(rtaAddLineBreak);
    else
        replace->SetAction(rtaDeleteLine);
}

// Call this before the control goes away for good, so that RestoreEditors no longer touches it.
// Entries of controls already destroyed are dropped along the way.
void TReplaceDialog::RemoveEditorFromDictionary(TCustomInkory* AEditor)
{
    std::erase_if(FEditorDictionary,
        [AEditor](const auto& AEntry) { return AEntry.first.isNull() || AEntry.first.data() == AEditor; });
    FEditorDictionary.shrink_to_fit();
}

void TReplaceDialog::RestoreEditors()
{
    for (const auto& [editor, original] : FEditorDictionary) {
        if (!editor)
            continue;
        // Each control has its own try block, so a failure in one is reported and the rest still
        // get their settings back.
        try {
            TInkorySearch* search = editor->Search();
            search->SetEngine(original.Engine);
            search->SetOption(soCaseSensitive, original.MatchCase);
            search->InSelection()->SetActive(original.InSelectionActive);
            search->SetOption(soWholeWordsOnly, original.WholeWordsOnly);
            search->SetOption(soShowSearchMatchNotFound, original.ShowSearchMatchNotFound);
            search->SetOption(soBeepIfStringNotFound, original.BeepIfStringNotFound);
            search->SetOption(soShowSearchStringNotFound, original.ShowStringNotFound);
            search->SetOption(soWrapAround, original.WrapAround);
            search->SetOption(soIgnoreComments, original.IgnoreComments);
            editor->ClearSelection();
            // The text goes in last, when the engine and options that belong to it are already
            // back.
            search->SetSearchText(original.SearchText);
        } catch (const std::exception& AError) {
            ReportError(QString::fromUtf8(AError.what()));
        }
    }
}

// A bound OnError replaces the error box; the message is not shown twice.
void TReplaceDialog::ReportError(const QString& AMessage)
{
    if (OnError)
        OnError(AMessage);
    else
        ShowErrorMessage(AMessage);
}

void TReplaceDialog::ReadIniFile()
{
    const QString fileName = MainSettingsFile();
    // Without a settings file the options keep their present state, and only the position is set,
    // from zero coordinates.
    if (fileName.isEmpty()) {
        SetFormPosition(this, 0, 0, true);
        return;
    }
    TIniFile ini(fileName);
    SetFormPosition(this, ini.ReadInteger(SectionPosition, QStringLiteral("Left"), 0),
        ini.ReadInteger(SectionPosition, QStringLiteral("Top"), 0), true);
    // Clamps the stored number before the cast, so a damaged file can't yield an engine out of
    // range: 7 becomes 3 and -2 becomes 0. The title is not updated here; FormShow does that
    // afterwards.
    FSearchEngine = TInkorySearchEngine(qBound(0, ini.ReadInteger(SectionOptions, QStringLiteral("Engine"), 0), 3));
    auto read
        = [&](const char* AKey, bool ADefault) { return ini.ReadBool(SectionOptions, QLatin1String(AKey), ADefault); };
    CheckBoxIgnoreComments->setChecked(read("IgnoreComments", false));
    CheckBoxMatchCase->setChecked(read("CaseSensitive", false));
    CheckBoxPromptOnReplace->setChecked(read("PromptOnReplace", true));
    CheckBoxSelectedOnly->setChecked(read("SelectedOnly", false));
    CheckBoxWholeWords->setChecked(read("WholeWordsOnly", false));
    // A false value unticks nothing; the button goes off when its partner is ticked. With
    // WholeFile false and AllOpenFiles true, the second test makes the change. If both are false,
    // the present choice stays.
    if (read("WholeFile", true))
        RadioButtonActiveFile->setChecked(true);
    // Ticking a replace action unticks the others: the last one read wins.
    if (read("AddLineBreak", false))
        SetReplaceAction(RadioButtonAddLineBreak);
    if (read("AllOpenFiles", false))
        RadioButtonAllOpenFiles->setChecked(true);
    if (read("DeleteLine", false))
        SetReplaceAction(RadioButtonDeleteLine);
    if (read("DirectionBackward", false))
        RadioButtonDirectionBackward->setChecked(true);
    // Read after DirectionBackward and true by default, so a file that has only
    // DirectionBackward=true still ends up forward.
    if (read("DirectionForward", true))
        RadioButtonDirectionForward->setChecked(true);
    if (read("OriginEntireScope", true))
        RadioButtonEntireScope->setChecked(true);
    if (read("OriginFromCursor", false))
        RadioButtonOriginFromCursor->setChecked(true);
    // Also true by default: a file with DeleteLine set but no ReplaceWith key ends on "Replace
    // with". WriteIniFile stores false here when another action is ticked, which keeps that
    // action.
    if (read("ReplaceWith", true))
        SetReplaceAction(RadioButtonReplaceWith);
}

void TReplaceDialog::WriteIniFile()
{
    const QString fileName = MainSettingsFile();
    if (fileName.isEmpty())
        return;
    TIniFile ini(fileName);
    ini.WriteInteger(SectionPosition, QStringLiteral("Left"), x());
    ini.WriteInteger(SectionPosition, QStringLiteral("Top"), y());
    auto write = [&](const char* AKey, bool AValue) { ini.WriteBool(SectionOptions, QLatin1String(AKey), AValue); };
    // Unticked buttons are written as well. Several keys default to true when missing, so leaving
    // out a false one would turn it on at the next reading.
    write("AddLineBreak", RadioButtonAddLineBreak->isChecked());
    write("AllOpenFiles", RadioButtonAllOpenFiles->isChecked());
    write("CaseSensitive", CheckBoxMatchCase->isChecked());
    write("DeleteLine", RadioButtonDeleteLine->isChecked());
    write("DirectionBackward", RadioButtonDirectionBackward->isChecked());
    write("DirectionForward", RadioButtonDirectionForward->isChecked());
    write("IgnoreComments", CheckBoxIgnoreComments->isChecked());
    write("OriginEntireScope", RadioButtonEntireScope->isChecked());
    write("OriginFromCursor", RadioButtonOriginFromCursor->isChecked());
    write("PromptOnReplace", CheckBoxPromptOnReplace->isChecked());
    write("ReplaceWith", RadioButtonReplaceWith->isChecked());
    write("SelectedOnly", CheckBoxSelectedOnly->isChecked());
    write("WholeFile", RadioButtonActiveFile->isChecked());
    write("WholeWordsOnly", CheckBoxWholeWords->isChecked());
    ini.WriteInteger(SectionOptions, QStringLiteral("Engine"), int(FSearchEngine));
    ini.UpdateFile();
}

void TReplaceDialog::FormShow()
{
    // Reading comes first because the title shows the engine it loads, and the search event at the
    // end should find the boxes in their final state.
    ReadIniFile();
    if (ComboBoxSearchFor->isEnabled())
        ComboBoxSearchFor->setFocus();
    UpdateCaption();
    UpdateActions();
    FireReplaceSearch();
}

// Close, Esc and the window's close box all end here; the dialog then only hides.
void TReplaceDialog::reject()
{
    RestoreEditors();
    // A settings file that can't be written is reported, but must not keep the dialog from
    // closing.
    try {
        WriteIniFile();
    } catch (const std::exception& AError) {
        ReportError(QString::fromUtf8(AError.what()));
    }
    // Runs last, after the controls have their settings back and x() and y() have been stored.
    TBaseDialog::reject();
}

// The dialog has no parent, so no other window deletes it. Should it be deleted, the pointer is
// null and the next call makes a new one.
TReplaceDialog* ReplaceDialog()
{
    if (!Instance())
        Instance() = new TReplaceDialog();
    return Instance();
}

// Asks the pointer directly, because ReplaceDialog() would create the dialog just to answer no.
bool IsReplaceDialogVisible()
{
    return Instance() && Instance()->isVisible();
}
