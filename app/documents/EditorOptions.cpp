// How the options reach the page control and the controls of every document tab, and
// what the document controls' events do.
#include "app/documents/Editor.h"
#include "app/documents/EditorBusy.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/encodings/Encodings.h"
#include "app/foundation/forms/MessageFormat.h"
#include "app/foundation/images/DataModuleImages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/text/ControlUtils.h"
#include "app/foundation/utils/AppFileUtils.h"
#include "app/foundation/utils/Utils.h"
#include "app/viewers/pdf/Leafview.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/marks/InkoryMarkList.h"
#include "platform/encoding/Encoding.h"
#include "platform/runtime/Exception.h"

#include <QApplication>
#include <QIODevice>
#include <QPointer>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSet>
#include <QTabBar>

namespace {

// Stands between the highlighter name and the keyword in an ini value. "SQL@#/%&MYWORD" gives the
// keyword MYWORD to the highlighter SQL. The text must match what is already stored in the ini
// file, or those values are taken as keywords without a highlighter.
const QString KeywordSeparator = QStringLiteral("@#/%&");

// The text comes from the language data and doubles as a key: keywords filed under it are handed
// to every highlighter. It is therefore compared with what stands before the separator in the ini
// file, not only shown.
QString AllHighlightersText()
{
    return LanguageDataModule()->GetConstant(QStringLiteral("AllHighlighters"));
}

// An empty result covers both a null editor and one without a highlighter, so callers need a
// single check before they look the name up.
QString HighlighterName(const TInkory* AEditor)
{
    return AEditor && AEditor->Highlighter() ? AEditor->Highlighter()->Name() : QString();
}

// The first character at or after nothing that AEncoding cannot write: line from 0,
// character from 1. False when the encoding holds the whole text.
bool FindUnencodable(TInkory* AEditor, const TEncoding* AEncoding, TInkoryTextPosition& APosition)
{
    // Walks the lines from the top and stops at the first hit, so APosition is the earliest such
    // character. It is left untouched when nothing is found.
    const TInkoryLines* lines = AEditor->Lines();
    for (int i = 0; i < lines->Count(); ++i) {
        const QString line = lines->Strings(i);
        const qsizetype at = AEncoding->FirstUnencodable(line);
        if (at >= 0) {
            APosition = { int(at) + 1, i };
            return true;
        }
    }
    return false;
}

} // namespace

// Runs the options dialog through its callback and, once confirmed, stores the options and applies
// them to every tab. Returns false when there is no callback or the dialog was cancelled; in both
// cases nothing is applied to the tabs.
bool TEditor::Options()
{
    if (!FPrompts.RunOptionsDialog)
        return false;
    TEditorBusy busy(this, -1, false);
    TOptionsContainer* o = OptionsContainer();
    if (AppParams.UseIni)
        o->WriteIniFile();
    // Must be read before the dialog runs: the comparison below needs the value from before the
    // user's changes.
    const bool trimBefore = o->TrimTrailingSpaces();
    const bool confirmed = FPrompts.RunOptionsDialog();
    if (!confirmed)
        return false;
    // The guard puts the cursor back on every way out, also when applying the options throws;
    // override cursors stack, so each set needs one restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    if (AppParams.UseIni) {
        o->WriteIniFile();
        o->WriteHighlightLine();
        o->WriteSnippets();
    }
    // Trailing blanks go only because the option was switched on now, not every time
    // the options are applied (the user may have kept them in a document since).
    FTrimOnApply = !trimBefore && o->TrimTrailingSpaces();
    // The flag holds only while SetOptions runs below, where SetTabSheetOptions reads it for each
    // tab. Off before and on now trims; on before and on now does not. Clearing it in a guard
    // keeps a later call of SetTabSheetOptions from trimming a document the user did not expect to
    // change.
    const auto reset = qScopeGuard([this] { FTrimOnApply = false; });
    SetOptions();
    UpdateHighlighterColors();
    WriteIniFile();
    return true;
}

// Applies the current options to the page control first and then to each document tab. Options
// calls it after a confirmed dialog, with FTrimOnApply set when trailing blanks are to go.
void TEditor::SetOptions()
{
    if (!FPageControl)
        return;
    SetPageControlOptions();
    for (int i = 0; i < DocumentCount(); ++i) {
        TsTabSheet* page = Document(i);
        if (!page)
            continue;
        // The full pass: the main editor takes over the options too, and is trimmed if
        // FTrimOnApply asks for it.
        SetTabSheetOptions(page, true);
        QString name;
        if (page->FEditor)
            name = page->FEditor->FullFilename();
        else if (page->FImage32)
            name = page->FBitmap32Filename;
        // The caption is rebuilt only where a file name is known. Tabs without one, such as a
        // document not saved yet or a PDF page, which sets neither FEditor nor FImage32, keep the
        // caption they have.
        if (!name.isEmpty())
            page->SetCaption(
                GetDocumentCaption(GetTabCaption(name), false), page->FEditor && page->FEditor->Modified());
    }
    HighlightActiveTabSheet();
    // With false this returns early unless the ini file says the keywords changed, so an ordinary
    // confirmation of the dialog does not reload the highlighters.
    AddAdditionalKeywords(false);
}

// The tab bar's look: run at start and after every options dialog through the main
// window's ApplyOptions, so a window whose options did not change keeps its look.
void TEditor::SetPageControlOptions()
{
    if (!FPageControl)
        return;
    const TOptionsContainer* o = OptionsContainer();
    QTabBar* tabs = FPageControl->tabBar();
    // Tabs that do not fit wrap into rows with multi-line, else they scroll in one row.
    FPageControl->TabBar()->SetMultiLine(o->DocMultiLine());
    tabs->setSelectionBehaviorOnRemove(QTabBar::SelectPreviousTab);
    // Negative sizes are raised to 0, as they would make no sense in the sheet. A height of 24, a
    // margin of 8 and a spacing of 2 give "min-height: 24px; padding-left: 8px; padding-right:
    // 8px; margin-right: 2px".
    QString sheet = QStringLiteral("QTabBar::tab { min-height: %1px; padding-left: %2px; padding-right: %2px; "
                                   "margin-right: %3px; }")
                        .arg(std::max(o->DocTabHeight(), 0))
                        .arg(std::max(o->DocTabMargin(), 0))
                        .arg(std::max(o->DocTabSpacing(), 0));
    // Rules are appended to the same string, so the whole look is one sheet that can be compared
    // with the current one below. Where two rules match a tab, the more specific :selected rule
    // wins over the plain tab rule: with a margin of 8 the enlarged active tab gets a padding of
    // 11.
    if (o->DocBoldActiveTab())
        sheet += QStringLiteral(" QTabBar::tab:selected { font-weight: bold; }");
    // The other tabs stand lower and narrower, so the active one looks larger.
    if (o->DocEnlargeActiveTab())
        sheet += QStringLiteral(" QTabBar::tab:!selected { margin-top: 3px; }"
                                " QTabBar::tab:selected { padding-left: %1px; padding-right: %1px; }")
                     .arg(std::max(o->DocTabMargin(), 0) + 3);
    // Setting a sheet polishes the bar again and lays out every tab: only on a change.
    if (tabs->styleSheet() != sheet)
        tabs->setStyleSheet(sheet);
    FPageControl->SetRightClickSelect(o->DocRightClickSelect());
    // The tab that makes new files is a page like the others and its index shifts as documents
    // come and go, so it is looked up each time; -1 means it is not in the control now.
    if (FTabSheetNew) {
        const int index = FPageControl->indexOf(FTabSheetNew);
        if (index >= 0) {
            FPageControl->setTabVisible(index, o->DocShowNewFileButton());
            SetNewFileButtonImage(index, o->DocNewFileButtonImage());
        }
    }
    // Starts from the application font, so an option switched back to the system's font or size
    // returns to it instead of keeping the last custom value. Family and size are decided
    // separately: a custom family with the system size is possible.
    QFont font = QApplication::font();
    if (!o->DocUseSystemFont() && !o->DocFontName().isEmpty())
        font.setFamily(o->DocFontName());
    if (!o->DocUseSystemFontSize() && o->DocFontSize() > 0)
        font.setPointSize(o->DocFontSize());
    if (tabs->font() != font)
        tabs->setFont(font);
    // Compared first because the change below rebuilds the buttons, after which each tab's own
    // rule must be applied again.
    if (FPageControl->tabsClosable() != bool(o->DocShowCloseButton())) {
        // The bar makes new close buttons: each document's own rule hides its button again.
        FPageControl->setTabsClosable(o->DocShowCloseButton());
        ShowCloseButtons();
    }
}

// 0 is the plain "+" caption; 1 to 3 show images 0 to 2 of the shared 16-pixel list.
void TEditor::SetNewFileButtonImage(int AIndex, int AImage)
{
    // Any value outside 1 to 3, and an image that comes back null, falls through to the "+"
    // caption, so the tab never ends up with neither text nor picture. AImage 2 takes image 1 of
    // the list.
    const QImage image = AImage >= 1 && AImage <= 3 ? DataModuleImages()->ImageList16.Image(AImage - 1) : QImage();
    const QString caption = image.isNull() ? QStringLiteral("+") : QString();
    if (FPageControl->tabText(AIndex) != caption)
        FPageControl->setTabText(AIndex, caption);
    // An empty icon is set for the "+" case as well, which removes the picture left by an earlier
    // choice.
    FPageControl->setTabIcon(AIndex, image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

// The hint for a tab is the full name of the file it shows, whichever kind of page it is. It is
// empty when the option is off or when the index has no document, as for the tab that makes new
// files.
QString TEditor::TabHint(int AIndex) const
{
    const TsTabSheet* page = OptionsContainer()->DocShowFileNameAsHint() ? Document(AIndex) : nullptr;
    if (!page)
        return QString();
    if (page->FEditor)
        return page->FEditor->FullFilename();
    if (page->FImage32)
        return page->FBitmap32Filename;
    if (page->FLeafview)
        return page->FLeafview->Filename();
    return QString();
}

// Applies the options to one tab: icon, dimming, close button, reload and trim switches, editors
// and panels. With AFull false the main editor keeps its own settings and its text is not trimmed,
// but a split editor takes over the options either way.
void TEditor::SetTabSheetOptions(TsTabSheet* ATabSheet, bool AFull)
{
    if (!ATabSheet)
        return;
    const TOptionsContainer* o = OptionsContainer();
    TInkory* editor = ATabSheet->FEditor;
    const int index = ATabSheet->PageIndex();
    if (editor && index >= 0) {
        // -1 means no icon, used when the option is off or the document has no file name yet.
        const int image = o->DocShowImage()
            ? (editor->FullFilename().isEmpty() ? -1 : GetFileIconIndex(editor->FullFilename()))
            : -1;
        ATabSheet->SetImageIndex(image);
        // Skips the call when the tab has no icon and should get none; an icon that must go is
        // still cleared.
        if (image >= 0 || !FPageControl->tabIcon(index).isNull())
            FPageControl->setTabIcon(index, image >= 0 ? FileIcon(image) : QIcon());
    }
    ATabSheet->SetDimPage(o->DocDimReadOnlyWhenNotActive() && editor && editor->ReadOnly());
    // A tab that may be closed keeps its button. One that may not loses it only when the option to
    // hide it is on.
    ATabSheet->SetUseCloseBtn(ATabSheet->FCanClose || !o->DocHideCloseButtonWhenCanCloseIsNotChecked());
    ShowCloseButton(ATabSheet, index);

    // The per-tab switches start again from the options.
    ATabSheet->FMoveCaretAtTheEndAfterReload = o->MoveCaretAtTheEndAfterReload();
    ATabSheet->FReloadAutomatically = o->ReloadAutomaticallyModifiedFiles();
    ATabSheet->FReloadAutomaticallyOnLastLine = o->ReloadAutomaticallyModifiedFilesOnlyOnLastLine();
    ATabSheet->FTrimTrailingSpaces = o->TrimTrailingSpaces();

    if (AFull && editor) {
        // The options go in before the trim, and a read-only document is left as it is. Both the
        // flag from Options and the tab's own switch, set just above, must be on.
        OptionsContainer()->AssignTo(editor);
        if (FTrimOnApply && ATabSheet->FTrimTrailingSpaces && !editor->ReadOnly())
            editor->TrimTrailingSpaces();
    }
    if (editor)
        editor->FreeBookmarkImages();
    if (TInkory* split = ATabSheet->FSplitEditor) {
        OptionsContainer()->AssignTo(split);
        split->FreeBookmarkImages();
    }
    SetTabSheetPanelOptions(ATabSheet, AFull);
}

// Applies the options only to the editors of the active tab, main and split, then brings its
// preview in line with the highlighter it now has.
void TEditor::SetActivePageOptions()
{
    if (TInkory* editor = GetActiveEditor())
        OptionsContainer()->AssignTo(editor);
    if (TInkory* split = GetActiveSplitEditor())
        OptionsContainer()->AssignTo(split);
    // A tab given the Markdown, RTF or XML highlighter over SVG shows its preview now;
    // one whose kind no longer has a preview loses it.
    if (TsTabSheet* page = GetActivePage(); page && page->FEditor) {
        // Runs before ShowPreviews so that the preview is chosen for the settled kind.
        SettleSVGKind(page->FEditor);
        ShowPreviews(page, true);
    }
}

// Rebuilds the table of extra keywords per highlighter from the ini file. At startup it reads them
// unconditionally and stops there; later it works only when the ini file carries the changed flag,
// and then reloads the highlighters concerned in all open tabs. Without an ini file it does
// nothing.
void TEditor::AddAdditionalKeywords(bool AStartup)
{
    if (!AppParams.UseIni)
        return;
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    QHash<QString, QStringList> keywords;
    {
        TIniFile ini(filename);
        if (!AStartup) {
            const QString changedSection = QStringLiteral("AdditionalKeywordsChanged");
            // A missing section reads as not changed, which leaves the table in memory as it is.
            const bool changed = ini.ReadBoolean(changedSection, QStringLiteral("Changed"), false);
            if (!changed)
                return;
            // The flag is used up here, before the reload, so the next call does not do the same
            // work again.
            ini.EraseSection(changedSection);
        }
        QStringList values;
        ini.ReadSectionValues(QStringLiteral("AdditionalKeywords"), values);
        for (const QString& line : values) {
            // Cuts at the first "=", so a keyword may contain one itself. For a line without "=",
            // indexOf gives -1 and mid(0) keeps the whole line.
            const QString value = line.mid(line.indexOf(u'=') + 1);
            // A value without the separator is all keyword, for no highlighter.
            const qsizetype separator = value.indexOf(KeywordSeparator);
            if (separator < 0)
                keywords[QString()].append(value);
            else
                keywords[value.left(separator)].append(value.mid(separator + KeywordSeparator.size()));
        }
    }
    // Highlighters that lost all their keywords must reload as well as those that got some.
    QSet<QString> affected(FAdditionalKeywords.keyBegin(), FAdditionalKeywords.keyEnd());
    // Both the old and the new names are collected before the table is replaced. If SQL had
    // keywords and now only Pascal has some, both reload: SQL to drop its words, Pascal to gain
    // them.
    for (auto it = keywords.keyBegin(); it != keywords.keyEnd(); ++it)
        affected.insert(*it);
    FAdditionalKeywords = std::move(keywords);
    if (AStartup)
        return;
    // The general entry touches every highlighter, whether it was just added, kept or removed, so
    // then each editor that has one is reloaded.
    const bool all = affected.contains(AllHighlightersText());
    for (int i = 0; i < DocumentCount(); ++i) {
        TsTabSheet* page = Document(i);
        // The two views of a split tab are reloaded separately. A missing page or view enters the
        // list as null and is skipped below, as its highlighter name is empty.
        for (TInkory* editor : { page ? page->FEditor : nullptr, page ? page->FSplitEditor : nullptr }) {
            const QString name = HighlighterName(editor);
            if (!editor || name.isEmpty() || !(all || affected.contains(name)))
                continue;
            try {
                // Setting the name the editor already has loads the highlighter again. An error is
                // shown and the loop goes on, so one bad highlighter does not keep the other tabs
                // from their new keywords.
                SetHighlighter(editor, name, true);
            } catch (const Exception& AError) {
                ShowError(AError.Message());
            }
        }
    }
}

// Adds to AKeywords and keeps what is in it: first the words of the named highlighter, then those
// meant for all. A name without an entry adds nothing.
void TEditor::EditorAdditionalKeywords(QObject*, const QString& AHighlighterName, QStringList& AKeywords)
{
    if (FAdditionalKeywords.isEmpty())
        return;
    AKeywords += FAdditionalKeywords.value(AHighlighterName);
    AKeywords += FAdditionalKeywords.value(AllHighlightersText());
}

// Connects an editor's events to this object. The handlers capture this as a plain pointer, so the
// events must not fire after this object is gone.
void TEditor::AssignEvents(TInkory* AEditor)
{
    if (!AEditor)
        return;
    WatchEditorExit(AEditor);
    TInkoryEvents& e = AEditor->Events();
    e.OnAdditionalKeywords = [this](QObject* ASender, const QString& AName, QStringList& AKeywords) {
        EditorAdditionalKeywords(ASender, AName, AKeywords);
    };
    e.OnAfterBookmarkPlaced
        = [this](QObject* ASender, int AIndex, int AImageIndex, const TInkoryTextPosition& APosition) {
              EditorAfterBookmarkPlaced(ASender, AIndex, AImageIndex, APosition);
          };
    e.OnAfterDeleteBookmark
        = [this](QObject* ASender, TInkoryMark* ABookmark) { EditorAfterDeleteBookmark(ASender, ABookmark); };
    e.OnAfterDeleteLine = [this](QObject* ASender) { EditorAfterDeleteLine(ASender); };
    // The three events share one handler because each can shift the lines below it, and with them
    // the line numbers in the bookmark list.
    e.OnAfterDeleteSelection = e.OnAfterDeleteLine;
    e.OnAfterLineBreak = e.OnAfterDeleteLine;
    e.OnBeforeSaveToFile = [this](QObject* ASender, const QString& AFilename, TEncoding*& AEncoding, bool& ACancel) {
        EditorBeforeSaveToFile(ASender, AFilename, AEncoding, ACancel);
    };
    e.OnCaretChanged = [this](QObject* ASender, int, int, int) { EditorCaretChanged(ASender); };
    e.OnMultiCaretChanged = [this](QObject* ASender) { EditorCaretChanged(ASender); };
    e.OnChange = [this](QObject* ASender) { EditorChange(ASender); };
    e.OnLoadingProgress = [this](QObject* ASender, bool& ACancelled) { EditorLoadingProgress(ASender, ACancelled); };
    // A prompting replace over every tab shows the tab it is about to ask about.
    e.OnReplaceSearchCount = [this](QObject* ASender, int ACount, int APageIndex) {
        const auto* editor = qobject_cast<TInkory*>(ASender);
        // The index is checked against the documents, since a negative count or index names no
        // tab. The sender's own replace options decide whether it prompts; without a prompt the
        // active tab stays.
        if (editor && FPageControl && ACount >= 0 && APageIndex >= 0 && APageIndex < DocumentCount()
            && editor->Replace()->Options().Contains(roPrompt))
            FPageControl->setCurrentIndex(APageIndex);
    };
}

// A bookmark placed or removed in one view of a split tab is mirrored in the other;
// the tab's busy flag stops the mirror from echoing back.
void TEditor::EditorAfterBookmarkPlaced(
    QObject* ASender, int AIndex, int AImageIndex, const TInkoryTextPosition& APosition)
{
    // Example: a bookmark set in FEditor raises the flag and is set in FSplitEditor; the event
    // from there comes back here, finds the flag up and returns. The guard then lowers it, before
    // the callback and the list update, which therefore run once per user action.
    TsTabSheet* page = GetActivePage();
    if (!page || page->FProcessing)
        return;
    if (page->FSplitEditor && page->FEditor && (ASender == page->FEditor || ASender == page->FSplitEditor)) {
        TInkory* other = ASender == page->FEditor ? page->FSplitEditor : page->FEditor;
        page->FProcessing = true;
        const auto restore = qScopeGuard([page] { page->FProcessing = false; });
        other->SetBookmark(AIndex, APosition, AImageIndex);
    }
    if (SetBookmarks)
        SetBookmarks();
    UpdateBookmarkList(page);
}

void TEditor::EditorAfterDeleteBookmark(QObject* ASender, TInkoryMark* ABookmark)
{
    TsTabSheet* page = GetActivePage();
    if (!page || page->FProcessing)
        return;
    // Without a bookmark there is no line or index to remove in the other view, so only the
    // callback and the list follow.
    if (ABookmark && page->FSplitEditor && page->FEditor
        && (ASender == page->FEditor || ASender == page->FSplitEditor)) {
        TInkory* other = ASender == page->FEditor ? page->FSplitEditor : page->FEditor;
        page->FProcessing = true;
        const auto restore = qScopeGuard([page] { page->FProcessing = false; });
        // Removed by line and index because each view has its own mark objects; the pointer
        // belongs to the sender's list.
        other->DeleteBookmark(ABookmark->Line, ABookmark->Index);
    }
    if (SetBookmarks)
        SetBookmarks();
    UpdateBookmarkList(page);
}

void TEditor::EditorAfterDeleteLine(QObject* ASender)
{
    // Lines that moved take their bookmarks along: the list shows the new numbers.
    UpdateBookmarkList(GetActivePage());
    if (OnCaretChanged)
        OnCaretChanged(ASender);
}

// Decides after a load whether the document is shown in simple mode. One exceeded limit is enough,
// provided its own switch is on, and if none is exceeded the mode is turned off. With the whole
// feature disabled the mode is not touched.
void TEditor::EditorAfterLoadFromStream(QObject* ASender, QIODevice* AStream)
{
    auto* editor = qobject_cast<TInkory*>(ASender);
    const TOptionsContainer* o = OptionsContainer();
    if (!editor || !o->FileSimpleModeEnabled())
        return;
    // A null stream counts as size 0, leaving the decision to the longest line. Limits are
    // exclusive: with a limit of 1000 a file of 1000 bytes stays in normal mode and one of 1001
    // does not.
    const qint64 size = AStream ? AStream->size() : 0;
    editor->SetSimpleMode((o->FileSimpleModeSize() && size > qint64(o->FileMinUseSimpleModeSize()))
        || (o->FileSimpleModeLength() && editor->ViewModel().LengthOfLongestLine() > o->FileMinUseSimpleModeLength()));
}

// Runs before the file is written and answers through its reference parameters: ACancel stops the
// save, AEncoding replaces the encoding used for it. Neither is changed when the encoding can hold
// the whole text.
void TEditor::EditorBeforeSaveToFile(QObject* ASender, const QString& AFilename, TEncoding*& AEncoding, bool& ACancel)
{
    auto* editor = qobject_cast<TInkory*>(ASender);
    if (!editor)
        return;
    const TOptionsContainer* o = OptionsContainer();
    // The encoding passed for this save counts first, then the one the document was loaded with or
    // given since.
    const TEncoding* encoding = AEncoding ? AEncoding : editor->Lines()->Encoding();
    if (!encoding)
        return;
    TInkoryTextPosition position;
    // Asked of every encoding: a character it cannot write would be lost in the file.
    if (!FindUnencodable(editor, encoding, position))
        return;
    if (o->CheckInternationalCharacters()) {
        const QString format = LanguageDataModule()->GetYesOrNoMessage(QStringLiteral("CheckInternationalCharacters"));
        const QString message
            = FormatMessageOrFallback(format, { AFilename, QStringLiteral("\n\n"), QStringLiteral("\n\n") },
                QStringLiteral("File \"%s\" contains international characters.%sChange the encoding to keep the "
                               "characters.%sSave anyway?"));
        // With no callback to ask, the save is cancelled: characters are not dropped without a
        // yes. The caret moves to the first such character whatever the answer.
        ACancel = !(FPrompts.AskYesOrNo && FPrompts.AskYesOrNo(message));
        editor->SetTextPosition(position);
    }
    // This does not depend on the question above: it also applies when the check is switched off.
    // The index must be inside the encodings list, and AEncoding stays as passed if no encoding is
    // found there.
    const int index = o->AutoChangeEncodingIndex();
    if (o->AutoChangeEncoding() && index >= 0 && index < TEncodings::Count)
        if (TEncoding* target = Encodings()->Encoding(index))
            AEncoding = target;
}

// Called again and again while a file loads. The first call creates the dialog and disables the
// window, later ones only move the bar, and FreeProgressDialog must follow the load to undo both.
void TEditor::EditorLoadingProgress(QObject* ASender, bool& ACancelled)
{
    auto* editor = qobject_cast<TInkory*>(ASender);
    if (!editor || !OptionsContainer()->FileProgressVisible())
        return;
    if (!FProgressDialog) {
        // While the dialog lets events through, the rest of the window takes no input,
        // so nothing can close the tab whose file is loading; only Cancel answers.
        FProgressDialog = std::make_unique<QProgressDialog>();
        // The range is a percentage. Closing and resetting at 100 are switched off below, because
        // a second phase may start the bar again in the same dialog.
        FProgressDialog->setRange(0, 100);
        FProgressDialog->setMinimumDuration(0);
        FProgressDialog->setAutoClose(false);
        FProgressDialog->setAutoReset(false);
        // No phase shown yet, so the first pass below sets the label.
        FProgressType = -1;
        // Holds the window that is disabled, not an editor; FreeProgressDialog enables it again
        // through this field.
        FLoadingEditor = FPageControl ? FPageControl->window() : nullptr;
        if (FLoadingEditor)
            static_cast<QWidget*>(FLoadingEditor)->setEnabled(false);
        FProgressDialog->show();
    }
    const TInkoryLines* lines = editor->Lines();
    // The label is set only when the phase changes, not at every step.
    if (int(lines->ProgressType()) != FProgressType) {
        FProgressType = int(lines->ProgressType());
        FProgressDialog->setLabelText(lines->ProgressType() == ptProcessing ? QObject::tr("Processing file")
                : lines->ProgressType() == ptLoading                        ? QObject::tr("Loading file")
                                                                            : QString());
    }
    FProgressDialog->setValue(lines->ProgressPosition());
    // Lets the dialog repaint and take a click on Cancel while the load keeps this thread busy. It
    // must come before wasCanceled, which would otherwise miss a click still waiting in the queue.
    QApplication::processEvents();
    ACancelled = FProgressDialog->wasCanceled();
}

// Ends what EditorLoadingProgress started. It can be called when no dialog was shown: the cast
// then gives null and the reset has nothing to delete.
void TEditor::FreeProgressDialog()
{
    if (auto* window = qobject_cast<QWidget*>(FLoadingEditor))
        window->setEnabled(true);
    FLoadingEditor = nullptr;
    FProgressDialog.reset();
}
