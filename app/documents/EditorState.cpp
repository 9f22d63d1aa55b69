// The open documents of one manager across runs: written to the main settings file at
// exit, reopened at the next start.
#include "app/documents/BookmarksFile.h"
#include "app/documents/Editor.h"
#include "app/documents/EditorBusy.h"
#include "app/documents/EditorPrefetch.h"
#include "app/documents/HotCopyOrigins.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/dialogs/ProgressDialog.h"
#include "app/foundation/encodings/Encodings.h"
#include "app/foundation/options/FileTypeTexts.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/viewers/pdf/Leafview.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/addons/highlighter/InkoryHighlighterColors.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryMinimap.h"
#include "platform/runtime/Exception.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProgressBar>

#include <memory>
#include <optional>
#include <vector>

namespace {

// These are section names, and the manager's INIPostFix is added to each. A document has the same
// key in all of its sections, so its name, caret and flags are found again by that key.
// WriteIniFile and ReadIniOpenFiles share the names: changing one makes the values already stored
// under it unreachable.
const QString OpenFiles = QStringLiteral("OpenFiles");
const QString HotFiles = QStringLiteral("HotFiles");
const QString HotEncodings = QStringLiteral("HotEncodings");
const QString Minimaps = QStringLiteral("Minimaps");
const QString BookmarkLists = QStringLiteral("BookmarkLists");
const QString CanClose = QStringLiteral("CanClose");
const QString ReadOnlySection = QStringLiteral("ReadOnly");
const QString CaretX = QStringLiteral("CaretX");
const QString CaretY = QStringLiteral("CaretY");
const QString SelectionStartY = QStringLiteral("SelectionStartY");
const QString SelectionStartX = QStringLiteral("SelectionStartX");
const QString SelectionEndY = QStringLiteral("SelectionEndY");
const QString SelectionEndX = QStringLiteral("SelectionEndX");

QString MainIniFilename()
{
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    return filename;
}

// The spelling matters, because TSectionValues::Bool compares with "True" exactly.
QString BoolText(bool AValue)
{
    return AValue ? QStringLiteral("True") : QStringLiteral("False");
}

// One section as key -> value, in file order of the keys.
struct TSectionValues {
    QStringList Keys;
    QHash<QString, QString> Values;

    // Cuts each line at its first "=", so a value may hold more of them: "3=a=b.txt;;;" gives key
    // 3 and value "a=b.txt;;;". Lines without "=" or with nothing before it are skipped. The key
    // is trimmed, the value is kept as it stands. Read adds to what the object holds, so each
    // object here reads one section.
    void Read(TIniFile& AIni, const QString& ASection)
    {
        QStringList lines;
        AIni.ReadSectionValues(ASection, lines);
        for (const QString& line : lines) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals <= 0)
                continue;
            const QString key = line.left(equals).trimmed();
            Keys.append(key);
            Values.insert(key, line.mid(equals + 1));
        }
    }
    QString Value(const QString& AKey) const { return Values.value(AKey); }
    // A missing value and one that is not a whole number both give 0, "12abc" included. Where 0
    // has a meaning of its own, the caller must test the text first, as is done for the hot
    // encoding.
    int Int(const QString& AKey) const
    {
        bool ok = false;
        const int value = Value(AKey).trimmed().toInt(&ok);
        return ok ? value : 0;
    }
    // "0"/"1", else true only for exactly "True"; empty or missing gives the default.
    bool Bool(const QString& AKey, bool ADefault) const
    {
        const QString value = Value(AKey);
        if (value.isEmpty())
            return ADefault;
        if (value == u'0')
            return false;
        if (value == u'1')
            return true;
        return value == QLatin1String("True");
    }
};

// "name;highlighter;theme;" read from the right, so that a ";" in the name survives.
void SplitOpenFilesEntry(const QString& AValue, QString& AFilename, QString& AHighlighter, QString& AColor)
{
    // "a;b.txt;Cpp;Dark;" loses its last ";", then the last two separators left cut off "Dark" and
    // "Cpp", and the name is "a;b.txt". A viewer's "x.pdf;;;" gives the name "x.pdf" with an empty
    // highlighter and theme.
    QString rest = AValue;
    if (rest.endsWith(u';'))
        rest.chop(1);
    const qsizetype color = rest.lastIndexOf(u';');
    // The test for color > 0 is needed because a start of -1 tells lastIndexOf to begin at the end
    // of the text; a separator at position 0 would then be found a second time.
    const qsizetype highlighter = color > 0 ? rest.lastIndexOf(u';', color - 1) : -1;
    if (highlighter < 0) { // not the stored form: all of it is the name
        AFilename = AValue;
        AHighlighter.clear();
        AColor.clear();
        return;
    }
    AFilename = rest.left(highlighter);
    AHighlighter = rest.mid(highlighter + 1, color - highlighter - 1);
    AColor = rest.mid(color + 1);
}

// "description (masks)" of file type AIndex, from the language's text and the options' entry.
QString FileTypeValue(const QString& AText, const QString& AEntry)
{
    // The description comes from the language, the masks from the options: "Texte (*.txt)" with
    // "Text (*.txt;*.log)" gives "Texte (*.txt;*.log)". An entry without "(" gives empty masks,
    // and one without ")" gives all that follows the "(".
    const qsizetype paren = AText.indexOf(u'(');
    const QString description = (paren < 0 ? AText : AText.left(paren)).trimmed();
    const qsizetype open = AEntry.indexOf(u'(');
    const qsizetype close = open < 0 ? -1 : AEntry.indexOf(u')', open + 1);
    const QString masks = open < 0 ? QString() : AEntry.mid(open + 1, close < 0 ? -1 : close - open - 1);
    return QStringLiteral("%1 (%2)").arg(description, masks);
}

// A hot copy that the stored state names and that another instance, running on the same
// settings, wrote after this one started: the state written now keeps naming it.
struct TCarriedHotCopy {
    QString OpenFilesValue;
    QString Copy;
    QString Encoding;
};

// The stored entries whose copy exists and is not one of AHeld (which this manager
// restored or wrote, and so answers for itself).
QList<TCarriedHotCopy> OtherInstancesHotCopies(TIniFile& AIni, const QString& P, const QStringList& AHeld)
{
    // The three sections belong together by key. A copy is carried on only when the stored state
    // also has an open-files entry under its key, since that entry is what the next start goes by.
    TSectionValues openFiles, hotFiles, hotEncodings;
    openFiles.Read(AIni, OpenFiles + P);
    hotFiles.Read(AIni, HotFiles + P);
    hotEncodings.Read(AIni, HotEncodings + P);
    QList<TCarriedHotCopy> carried;
    for (const QString& K : std::as_const(hotFiles.Keys)) {
        const QString copy = hotFiles.Value(K);
        if (copy.isEmpty() || AHeld.contains(copy) || !QFileInfo(copy).isFile() || openFiles.Value(K).isEmpty())
            continue;
        carried.append({ openFiles.Value(K), copy, hotEncodings.Value(K) });
    }
    return carried;
}

} // namespace

// Decides whether a page is stored as a text document. WriteIniFile stores a page that fails here
// only if it shows a PDF or an image.
bool TEditor::CanReopen(const TsTabSheet* ATabSheet) const
{
    return ATabSheet && ATabSheet->TabVisible() && !ATabSheet->FSFTPStream;
}

// Replaces the stored state as a whole: collect what other instances left, erase, write the own
// documents, add the collected ones, flush, and release old copies last. With DocSaveTabs off no
// own document is written, but the carried copies and the file types still are.
void TEditor::WriteIniFile()
{
    if (!AppParams.UseIni)
        return;
    const QString P = INIPostFix;
    const TOptionsContainer* o = OptionsContainer();
    TIniFile ini(MainIniFilename());
    QStringList named; // the hot copies this state names
    // Must run before the sections are erased below, because it reads the old state from them.
    const QList<TCarriedHotCopy> carried = OtherInstancesHotCopies(ini, P, FHotCopiesHeld);
    // Erasing first removes the keys of documents closed since. With three documents open now, an
    // old key 7 would otherwise stay and bring its file back.
    for (const QString& name : { OpenFiles, HotFiles, HotEncodings, QStringLiteral("Bookmarks"), Minimaps,
             BookmarkLists, CanClose, ReadOnlySection, QStringLiteral("MoveCaretAtTheEndAfterReload"),
             QStringLiteral("ReloadAutomatically"), QStringLiteral("TrimTrailingSpaces"), CaretX, CaretY,
             SelectionStartY, SelectionStartX, SelectionEndY, SelectionEndX })
        ini.EraseSection(name + P);
    if (o->DocSaveTabs()) {
        for (int i = 0; i < DocumentCount(); ++i) {
            const TsTabSheet* page = Document(i);
            if (!page)
                continue;
            // The key is the page's index. Pages that are skipped leave gaps, which do no harm
            // because the reader goes through the stored keys and does not count up from 0.
            const QString K = QString::number(i);
            TInkory* editor = page->FEditor;
            if (!editor || !CanReopen(page)) {
                // A PDF that failed to load is not brought back at the next start.
                if (page->FLeafview && page->FLeafview->PDFDocument().Active())
                    ini.WriteString(OpenFiles + P, K, page->FLeafview->Filename() + QStringLiteral(";;;"));
                else if (page->FImage32)
                    ini.WriteString(OpenFiles + P, K, page->FBitmap32Filename + QStringLiteral(";;;"));
                continue;
            }
            // A document without a name has nothing to load from except its hot copy, so it is
            // stored only when hot exit is on and it has unsaved changes.
            if (editor->FullFilename().trimmed().isEmpty() && !(o->HotExit() && editor->Modified()))
                continue;
            const QString highlighter = editor->Highlighter() ? editor->Highlighter()->Name() : QString();
            const QString color = editor->Highlighter() && editor->Highlighter()->Colors()
                ? editor->Highlighter()->Colors()->Name()
                : QString();
            // All three texts go into one arg call. In chained calls, a "%2" inside a file name
            // would be taken for a placeholder.
            ini.WriteString(
                OpenFiles + P, K, QStringLiteral("%1;%2;%3;").arg(editor->FullFilename(), highlighter, color));
            // A copy name whose file is gone would later load nothing in its place.
            if (const QString hot = HotCopyToName(page); !hot.isEmpty()) {
                ini.WriteString(HotFiles + P, K, hot);
                named.append(hot);
                // 0 is a valid index, only a negative one means not found. Then no key is written,
                // and the reader leaves the encoding at its default.
                if (const int encoding = Encodings()->IndexOf(page->FHotEncoding); encoding >= 0)
                    ini.WriteInteger(HotEncodings + P, K, encoding);
            }
            ini.WriteString(Minimaps + P, K, BoolText(editor->Minimap() && editor->Minimap()->Visible()));
            ini.WriteString(BookmarkLists + P, K, BoolText(page->property("BookmarkListVisible").toBool()));
            ini.WriteString(CanClose + P, K, BoolText(page->FCanClose));
            ini.WriteString(ReadOnlySection + P, K, BoolText(editor->ReadOnly()));
            const TInkoryTextPosition caret = editor->TextPosition();
            ini.WriteInteger(CaretY + P, K, caret.Line);
            ini.WriteInteger(CaretX + P, K, caret.Char);
            const TInkoryTextPosition start = editor->SelectionStartPosition();
            const TInkoryTextPosition end = editor->SelectionEndPosition();
            ini.WriteInteger(SelectionStartY + P, K, start.Line);
            ini.WriteInteger(SelectionStartX + P, K, start.Char);
            ini.WriteInteger(SelectionEndY + P, K, end.Line);
            ini.WriteInteger(SelectionEndX + P, K, end.Char);
        }
    }
    // After this manager's own documents, past their keys.
    for (qsizetype n = 0; n < carried.size(); ++n) {
        // Own keys end at DocumentCount() - 1, so with five pages two carried copies get the keys
        // 5 and 6 and cannot overwrite an own entry.
        const QString K = QString::number(DocumentCount() + n);
        ini.WriteString(OpenFiles + P, K, carried[n].OpenFilesValue);
        ini.WriteString(HotFiles + P, K, carried[n].Copy);
        // Copied as the text that was read; a missing encoding stays missing instead of turning
        // into index 0.
        if (!carried[n].Encoding.isEmpty())
            ini.WriteString(HotEncodings + P, K, carried[n].Encoding);
        named.append(carried[n].Copy);
    }
    ini.WriteInteger(QStringLiteral("Options") + P, QStringLiteral("ActivePageIndex"),
        FPageControl ? FPageControl->currentIndex() : 0);
    // These sections have no INIPostFix, so managers that use the same settings file share them.
    for (const QString& name : { QStringLiteral("FileTypes"), QStringLiteral("FileTypes1"),
             QStringLiteral("FileTypes2"), QStringLiteral("FileTypes3") })
        ini.EraseSection(name);
    const QStringList& fileTypes = o->FileTypes();
    const QList<TFileTypeText> texts = FileTypeTexts();
    // Options and language texts are matched by position, and the shorter list sets the end.
    for (int j = 0; j < fileTypes.size() && j < texts.size(); ++j)
        ini.WriteString(QStringLiteral("FileTypes"), texts[j].Name, FileTypeValue(texts[j].Text, fileTypes[j]));
    // Copies go only once a state that no longer names them is on disk.
    if (ini.FlushBuffers(false, false))
        ReleaseHotCopies(named);
}

// The search for an open origin is repeated for each orphan, so it also sees tabs opened earlier
// in this loop. If two copies have the same origin, the first takes the file's name, and the
// second opens under its own path once that tab exists.
void TEditor::ReopenHotCopyOrphans(const QList<THotCopyOrphan>& AOrphans)
{
    for (const THotCopyOrphan& orphan : AOrphans) {
        TEditorOpenParams params = TEditorOpenParams::New();
        params.StartUp = true;
        params.HotFilename = orphan.Copy;
        // A copy whose file is open already comes back beside it, unnamed.
        bool open = orphan.Origin.isEmpty();
        for (int i = 0; i < DocumentCount() && !open; ++i)
            if (const TsTabSheet* page = Document(i); page && page->FEditor)
                open = page->FEditor->FullFilename() == orphan.Origin;
        params.Filename = open ? orphan.Copy : orphan.Origin;
        // Caught per orphan, so one copy that fails is reported and the others still open.
        try {
            OpenCore(params);
        } catch (const Exception& AError) {
            ShowError(AError.Message());
        }
    }
}

// Works in two passes: the first turns the stored entries into open parameters, the second opens
// them in stored order with their texts being read ahead. The result is true only if at least one
// entry added a page.
bool TEditor::ReadIniOpenFiles()
{
    if (!AppParams.UseIni || !FPageControl)
        return false;
    const QString P = INIPostFix;
    const TOptionsContainer* o = OptionsContainer();
    TEditorBusy busy(this, -1, true);
    std::unique_ptr<TProgressDialog> progress;
    // The documents of the last session go in as one batch: the tabs are laid out once.
    std::optional<TPageBatchScope> batch(std::in_place, FPageControl);

    TSectionValues openFiles, hotFiles, hotEncodings, caretX, caretY, startY, startX, endY, endX, minimaps,
        bookmarkLists, canClose, readOnly;
    int activePage = 0;
    {
        // The inner block closes the settings file before any document is opened; from then on
        // only the values read here are used.
        TIniFile ini(MainIniFilename());
        openFiles.Read(ini, OpenFiles + P);
        hotFiles.Read(ini, HotFiles + P);
        hotEncodings.Read(ini, HotEncodings + P);
        caretX.Read(ini, CaretX + P);
        caretY.Read(ini, CaretY + P);
        startY.Read(ini, SelectionStartY + P);
        startX.Read(ini, SelectionStartX + P);
        endY.Read(ini, SelectionEndY + P);
        endX.Read(ini, SelectionEndX + P);
        minimaps.Read(ini, Minimaps + P);
        bookmarkLists.Read(ini, BookmarkLists + P);
        canClose.Read(ini, CanClose + P);
        readOnly.Read(ini, ReadOnlySection + P);
        activePage = ini.ReadInteger(QStringLiteral("Options") + P, QStringLiteral("ActivePageIndex"), 0);
    }

    // The keys of the open-files section decide what is reopened. The other sections are only
    // looked up by these keys, so extra entries in them have no effect.
    const int count = int(openFiles.Keys.size());
    // Ten documents open without a progress window, eleven show one. A null progress stands for
    // none further down.
    if (count > 10) {
        progress = std::make_unique<TProgressDialog>(FPageControl->window(), 0, 100,
            LanguageDataModule()->GetConstant(QStringLiteral("LoadingFiles")), false, false);
        progress->ProgressBar()->hide();
        progress->show();
    }
    // Read first, so that the texts of the files to open are read ahead while the tabs are made.
    std::vector<std::optional<TEditorOpenParams>> documents(static_cast<std::size_t>(count));
    QList<TEditorOpenParams> toRead;
    QStringList seen;
    for (int n = 0; n < count; ++n) {
        const QString& K = openFiles.Keys[n];
        TEditorOpenParams params = TEditorOpenParams::New();
        SplitOpenFilesEntry(openFiles.Value(K), params.Filename, params.Highlighter, params.Color);
        params.HotFilename = hotFiles.Value(K);
        // The text is tested rather than the number, because Int gives 0 for a missing value and 0
        // is a real index.
        if (!hotEncodings.Value(K).isEmpty())
            params.HotEncoding = hotEncodings.Int(K);
        const bool hot = !params.HotFilename.isEmpty() && QFileInfo(params.HotFilename).isFile();
        // A file deleted since the last run comes back from its copy with its unsaved text.
        if (params.Filename.isEmpty() || (!QFileInfo(params.Filename).isFile() && !hot))
            continue;
        // The same file's copy from another instance comes back beside it, unnamed, rather
        // than into the tab already holding that file.
        if (hot && seen.contains(params.Filename))
            params.Filename = params.HotFilename;
        seen.append(params.Filename);
        params.Char = caretX.Int(K);
        params.Line = caretY.Int(K);
        params.SelectionStartLine = startY.Int(K);
        params.SelectionStartChar = startX.Int(K);
        params.SelectionEndLine = endY.Int(K);
        params.SelectionEndChar = endX.Int(K);
        // A missing or empty value falls back to the present option for the minimap and the
        // bookmark list; a tab can be closed and its text edited unless stored otherwise.
        params.ShowMinimap = minimaps.Bool(K, o->MinimapVisible());
        params.ShowBookmarkList = bookmarkLists.Bool(K, o->BookmarkListVisible());
        params.CanClose = canClose.Bool(K, true);
        params.ReadOnly = readOnly.Bool(K, false);
        params.StartUp = true;
        // The slot keeps the entry's place n, and a skipped entry leaves its slot empty. The
        // second pass can so count over all entries, while toRead holds just those that will be
        // opened.
        documents[std::size_t(n)] = params;
        toRead.append(params);
    }
    // A named object, so that it lives until the method returns; a temporary would be destroyed
    // before the first OpenCore.
    const TEditorPrefetch prefetch(this, toRead);
    bool opened = false;
    for (int n = 0; n < count; ++n) {
        if (progress) {
            // The third of twelve entries shows "3/12" and 25 percent. This runs before the test
            // for an empty slot, so the count reaches its end even when the last entries are
            // skipped.
            progress->SetGaugeTextToPrint(QStringLiteral("%1/%2").arg(n + 1).arg(count));
            progress->SetValue(qRound((n + 1) * 100.0 / count));
            // Lets the progress window repaint while holding back clicks and keys, which would
            // otherwise reach tabs that are still being built.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        if (!documents[std::size_t(n)])
            continue;
        try {
            const int before = DocumentCount();
            OpenCore(*documents[std::size_t(n)]);
            // Only a grown page count proves that something opened; a call that returns without
            // adding a page does not count.
            opened = opened || DocumentCount() > before;
        } catch (const Exception& AError) {
            ShowError(AError.Message());
        }
    }

    QString hotSaves;
    GetHotSavesPath(hotSaves);
    // Empty subfolders go first, because even one of them would keep the main folder from counting
    // as empty below.
    RemoveEmptyHotCopyFolders(hotSaves);
    const QDir hotDir(hotSaves);
    // Hidden and system entries count as content, so a folder holding nothing else is kept. rmdir
    // removes only an empty folder and never its files.
    if (hotDir.exists() && hotDir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
        && !QDir().rmdir(hotSaves))
        ShowError(QStringLiteral("Cannot remove the folder \"%1\".").arg(hotSaves));

    // The last page is the "new file" button, never a document to show.
    if (activePage >= 0 && activePage < DocumentCount())
        FPageControl->setCurrentIndex(activePage);
    // Ends the batch here and not at the method's end, so the tabs are laid out before the close
    // buttons are updated. The page is chosen while the batch is still open.
    batch.reset();
    ShowCloseButtons();
    if (SetTitleBarMenuCaptions)
        SetTitleBarMenuCaptions();
    return opened;
}
