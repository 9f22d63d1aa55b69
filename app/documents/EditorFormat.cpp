// Formatting JSON, SQL and XML in place and converting between XML and JSON. Each command
// works on the selection, or on the whole text when nothing is selected, as one undo step
// whose first record puts the caret back.

#include "app/documents/Editor.h"
#include "app/documents/XMLConverter.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/text/StringUtils.h"
#include "app/foundation/types/ScrivelleTypes.h"
#include "app/foundation/utils/Utils.h"
#include "app/viewers/sqlformatter/FormatSQL.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/editing/InkoryUndoItem.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/marks/InkoryMarkList.h"
#include "inkory/core/options/InkoryOptionTypes.h"

#include <QApplication>

#include <vector>

namespace {

QString HighlighterName(TInkory* AEditor)
{
    return AEditor->Highlighter() ? AEditor->Highlighter()->Name() : QString();
}

// Trailing blanks of every line of AText, except after the last line when more text
// follows it on the same document line. One pass into a buffer of the input's size: the
// formatters' output can run to hundreds of megabytes.
QString TrimLineEnds(const QString& AText, bool ATrimLastLine)
{
    const auto* text = reinterpret_cast<const char16_t*>(AText.utf16());
    const qsizetype length = AText.size();
    QString result(length, Qt::Uninitialized);
    auto* const begin = reinterpret_cast<char16_t*>(result.data());
    char16_t* out = begin;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= length; ++i) {
        const bool end = i == length;
        if (!end && text[i] != u'\n' && text[i] != u'\r')
            continue;
        qsizetype kept = i;
        if (!end || ATrimLastLine)
            while (kept > start && (text[kept - 1] == u' ' || text[kept - 1] == u'\t'))
                --kept;
        out = std::copy(text + start, text + kept, out);
        if (!end)
            *out++ = text[i]; // CR LF: the LF ends an empty line of its own
        start = i + 1;
    }
    result.truncate(out - begin);
    return result;
}

QString WithLineBreak(const QString& AText, const QString& ALineBreak)
{
    if (ALineBreak == QLatin1String("\r\n"))
        return AText;
    QString text = AText;
    return text.replace(QLatin1String("\r\n"), ALineBreak);
}

// A forced reload frees the old definition's ranges that the lines still point at: every
// line is scanned anew at once, before anything paints or undoes.
void SwitchHighlighter(TInkory* AEditor, const QString& AName)
{
    SetHighlighter(AEditor, AName, true);
    AEditor->RescanHighlighterRanges();
}

// The shared frame of the converting commands: hourglass, one undo block opened with a
// caret record, bookmark and mark lines noted and given back, and the text of the
// selection (or of everything) replaced only when the conversion changed it.
class TInPlaceConversion {
public:
    explicit TInPlaceConversion(TInkory* AEditor)
        : FEditor(AEditor)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FEditor->BeginUndoBlock();
        NoteLines(FEditor->Bookmarks(), FBookmarkLines);
        NoteLines(FEditor->Marks(), FMarkLines);
        FCaret = FEditor->TextPosition();
        FWholeText = !FEditor->SelectionAvailable();
        if (FWholeText)
            FEditor->SelectAll();
        FStart = FEditor->SelectionStartPosition();
        const TInkoryTextPosition end = FEditor->SelectionEndPosition();
        FEndsAtLineEnd = end.Line >= FEditor->Lines()->Count() || end.Char > FEditor->Lines()->StringLength(end.Line);
    }
    ~TInPlaceConversion()
    {
        GiveBackLines(FEditor->Bookmarks(), FBookmarkLines);
        GiveBackLines(FEditor->Marks(), FMarkLines);
        FEditor->RescanHighlighterRanges();
        if (!FReplaced)
            FEditor->SetTextPosition(FCaret);
        else if (FWholeText)
            FEditor->MoveCaretToBeginning();
        else
            FEditor->SetTextPosition(FStart);
        FEditor->EndUndoBlock();
        FEditor->Invalidate();
        QApplication::restoreOverrideCursor();
    }
    Q_DISABLE_COPY(TInPlaceConversion)

    const QString& Text()
    {
        if (!FTextTaken) {
            FText = FEditor->SelectedText();
            FTextTaken = true;
        }
        return FText;
    }
    void Replace(const QString& AResult)
    {
        const QString result = TrimLineEnds(AResult, FEndsAtLineEnd);
        if (result == Text())
            return;
        // The caret record opens the block only when something changes, so a command
        // that failed or changed nothing leaves no empty step to undo.
        FEditor->UndoList()->AddChange(crCaret, FCaret, FCaret, FCaret, QString(), smNormal, 0);
        FEditor->SetSelectedText(result);
        FReplaced = true;
    }

private:
    static void NoteLines(TInkoryMarkList* AList, std::vector<int>& ALines)
    {
        if (AList)
            for (int i = 0; i < AList->Count(); ++i)
                ALines.push_back(AList->Items(i)->Line);
    }
    void GiveBackLines(TInkoryMarkList* AList, const std::vector<int>& ALines) const
    {
        if (!AList)
            return;
        const int lastLine = qMax(0, FEditor->Lines()->Count() - 1);
        for (int i = 0; i < AList->Count() && i < int(ALines.size()); ++i)
            AList->Items(i)->Line = qMin(ALines[std::size_t(i)], lastLine);
    }

    TInkory* FEditor;
    std::vector<int> FBookmarkLines;
    std::vector<int> FMarkLines;
    TInkoryTextPosition FCaret;
    TInkoryTextPosition FStart;
    bool FWholeText = false;
    bool FEndsAtLineEnd = true;
    bool FReplaced = false;
    QString FText; // the selection's text, taken once
    bool FTextTaken = false;
};

} // namespace

QString TEditor::GetDatabase(TInkory* AEditor, TDatabase& ADatabase)
{
    const QString current = AEditor ? HighlighterName(AEditor) : QString();
    const QString name
        = current.startsWith(QLatin1String("SQL")) ? current : OptionsContainer()->DefaultSQLHighlighter();
    // Without an SQL highlighter the dialect follows the highlighter the user chose as
    // default for SQL, not the name of whatever highlights the document now.
    ADatabase = DatabaseFromHighlighterName(name);
    return name;
}

void TEditor::FormatFile(TFormatType AFileType)
{
    TInkory* editor = GetActiveEditor();
    if (!editor || AFileType >= ftNone)
        return;
    switch (AFileType) {
    case ftSQL:
        if (SQLFormatterOptionsContainer()->SelectSQLHighlighter()) {
            TDatabase database;
            SetHighlighter(editor, GetDatabase(editor, database));
        }
        break;
    case ftXML:
    case ftXMLMinify:
        if (OptionsContainer()->XMLFormatterSelectXMLHighlighter())
            SetHighlighter(editor, QStringLiteral("XML"));
        break;
    default:
        if (OptionsContainer()->JSONFormatterSelectJSONHighlighter())
            SetHighlighter(editor, QStringLiteral("JSON"));
    }
    {
        TInPlaceConversion frame(editor);
        const QString text = frame.Text();
        const QString lineBreak = editor->Lines()->DefaultLineBreak();
        switch (AFileType) {
        case ftJSON:
        case ftJSON2:
        case ftJSON3:
        case ftJSON4:
            frame.Replace(FormatJSON(text, AFileType == ftJSON ? -1 : int(AFileType) + 1, lineBreak));
            break;
        case ftSQL: {
            TDatabase database;
            GetDatabase(editor, database);
            QString result;
            FormatSQL(text, database, TDBObjectList {}, result);
            frame.Replace(result);
            break;
        }
        case ftXML: {
            // A parse error is reported (with line and column) by the formatter, which
            // then gives the text back unchanged, so nothing is replaced.
            QString result = FormatXML(text, editor);
            if (result != text && lineBreak != QLatin1String("\n"))
                result.replace(u'\n', lineBreak);
            frame.Replace(result);
            break;
        }
        default:
            frame.Replace(MinifyXML(text));
        }
    }
    SetActivePageCaptionModified(editor->Modified());
}

void TEditor::JSONToXML()
{
    TInkory* editor = GetActiveEditor();
    if (!editor)
        return;
    bool converted = false;
    {
        TInPlaceConversion frame(editor);
        TJSONToXMLOptions options = TJSONToXMLOptions::Default();
        options.EmptyElementStyle = esLongTag;
        options.PrettyPrint = true;
        TJSONToXMLConverter converter(options);
        try {
            frame.Replace(WithLineBreak(
                converter.Convert(frame.Text(), QStringLiteral("root")), editor->Lines()->DefaultLineBreak()));
            converted = true;
        } catch (const EJSONToXMLError& AError) {
            ShowError(AError.Message()); // the text stays as it was
        }
    }
    if (converted)
        SwitchHighlighter(editor, QStringLiteral("XML"));
    SetActivePageCaptionModified(editor->Modified());
}

void TEditor::XMLToJSON()
{
    TInkory* editor = GetActiveEditor();
    if (!editor)
        return;
    bool converted = false;
    {
        TInPlaceConversion frame(editor);
        try {
            const QString json = TXMLToJSONConverter().Convert(frame.Text());
            // Only the converted stretch is formatted: text outside a selection stays as
            // the user wrote it.
            frame.Replace(FormatJSON(json, 2, editor->Lines()->DefaultLineBreak()));
            converted = true;
        } catch (const EXMLConvertError& AError) {
            ShowError(AError.Message());
        }
    }
    if (converted)
        SwitchHighlighter(editor, QStringLiteral("JSON"));
    SetActivePageCaptionModified(editor->Modified());
}
