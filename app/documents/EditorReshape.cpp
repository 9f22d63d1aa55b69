// The commands that rebuild the text of the focused document themselves: spaces and
// tabs, duplicate lines, split, join and hard wrap. Each is one undo step whose first
// record puts the caret back.

#include "app/documents/Editor.h"
#include "app/documents/TextReshape.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/dialogs/InputQueryDialog.h"
#include "app/foundation/options/OptionsContainer.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/editing/InkoryUndoItem.h"
#include "inkory/core/editing/InkoryUndoList.h"
#include "inkory/core/options/InkoryOptionTypes.h"

#include <QApplication>
#include <QScopeGuard>

#include <optional>

namespace {

const QString LineWrapSection = QStringLiteral("LineWrap");
const QString LineWrapWidthKey = QStringLiteral("Width");

// One undo block for the whole command, opened with a caret record so that undo puts the
// caret back, and closed on every path; no painting until it ends.
class TReshapeStep {
public:
    explicit TReshapeStep(TInkory* AEditor)
        : FEditor(AEditor)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FEditor->BeginUpdate();
        FEditor->BeginUndoBlock();
        const TInkoryTextPosition caret = FEditor->TextPosition();
        FEditor->UndoList()->AddChange(crCaret, caret, caret, caret, QString(), smNormal, 0);
    }
    ~TReshapeStep()
    {
        FEditor->EndUndoBlock();
        FEditor->EndUpdate();
        FEditor->Invalidate();
        QApplication::restoreOverrideCursor();
    }
    Q_DISABLE_COPY(TReshapeStep)

private:
    TInkory* FEditor;
};

// The selection, or the whole text, without a line break at its very end: that break
// belongs to the line after it, which the command must leave alone.
void SelectLinesToChange(TInkory* AEditor)
{
    if (!AEditor->SelectionAvailable())
        AEditor->SelectAll();
    const TInkoryTextPosition start = AEditor->SelectionStartPosition();
    const TInkoryTextPosition end = AEditor->SelectionEndPosition();
    if (end.Char == 1 && end.Line > start.Line) {
        AEditor->SetSelectionStartPosition(start);
        AEditor->SetSelectionEndPosition({ AEditor->Lines()->StringLength(end.Line - 1) + 1, end.Line - 1 });
    }
}

// Lines AFirst..ALast (0-based, inclusive) replaced by ALines in one step; no lines at
// all removes the range together with one line break.
void ReplaceLineRange(TInkory* AEditor, int AFirst, int ALast, TInkoryLineTexts&& ALines)
{
    AEditor->ReplaceLineRange(AFirst, ALast - AFirst + 1, std::move(ALines));
}

// The selection hard-wrapped at AWidth, line by line: the text before the selection on
// its first line and after it on its last line stay where they are.
void WrapSelectedLines(TInkory* AEditor, int AWidth)
{
    TInkoryLines* lines = AEditor->Lines();
    const TInkoryTextPosition start = AEditor->SelectionStartPosition();
    const TInkoryTextPosition end = AEditor->SelectionEndPosition();
    if (start.Line < 0 || end.Line >= lines->Count() || end.Line < start.Line)
        return;
    TInkoryLineTexts selected;
    selected.reserve(end.Line - start.Line + 1);
    selected.KeepBlocks(lines->TextBlocks());
    for (int i = start.Line; i <= end.Line; ++i)
        selected.append(lines->LineText(i));
    // Lines selected whole go in as they are; a line cut by the selection goes in as the
    // part selected (the last cut first, so that a single line is cut at both ends).
    const qsizetype last = selected.size() - 1;
    const QString prefix = selected.at(0).ToString().left(start.Char - 1);
    const QString suffix = selected.at(last).ToString().mid(end.Char - 1);
    if (!suffix.isEmpty())
        selected[last] = selected.at(last).ToString().left(end.Char - 1);
    if (!prefix.isEmpty())
        selected[0] = selected.at(0).ToString().mid(start.Char - 1);
    TInkoryLineTexts wrapped = WrapLines(selected, AWidth);
    selected = TInkoryLineTexts();
    if (wrapped.isEmpty())
        wrapped.append(QString());
    if (!prefix.isEmpty())
        wrapped[0] = prefix + wrapped.at(0).ToString();
    if (!suffix.isEmpty()) {
        const qsizetype wrappedLast = wrapped.size() - 1;
        wrapped[wrappedLast] = wrapped.at(wrappedLast).ToString() + suffix;
    }
    AEditor->ReplaceLineRange(start.Line, end.Line - start.Line + 1, std::move(wrapped));
}

void PlaceCaretNear(TInkory* AEditor, TInkoryTextPosition APosition)
{
    TInkoryLines* lines = AEditor->Lines();
    APosition.Line = qBound(0, APosition.Line, qMax(0, lines->Count() - 1));
    APosition.Char = qBound(1, APosition.Char, lines->Count() > 0 ? lines->StringLength(APosition.Line) + 1 : 1);
    AEditor->SetTextPosition(APosition);
}

// Every line passed through AChange, which answers nothing for a line it leaves as it is;
// the stretch from the first to the last line that changed is replaced at once. Lines
// left as they are go back as they were (a compact line stays compact).
template <typename TChange> void ChangeEveryLine(TInkory* AEditor, TChange AChange)
{
    TInkoryLines* lines = AEditor->Lines();
    int first = -1;
    int last = -1;
    TInkoryLineTexts changed;
    changed.reserve(lines->Count());
    changed.KeepBlocks(lines->TextBlocks());
    QString scratch;
    for (int i = 0; i < lines->Count(); ++i) {
        const QStringView line = lines->TextView(i, scratch);
        std::optional<QString> result = AChange(line);
        if (!result || *result == line) {
            if (first >= 0)
                changed.append(lines->LineText(i));
            continue;
        }
        if (first < 0)
            first = i;
        last = i;
        changed.append(std::move(*result));
    }
    if (first < 0)
        return;
    changed.resize(last - first + 1);
    const TInkoryTextPosition caret = AEditor->TextPosition();
    TReshapeStep step(AEditor);
    ReplaceLineRange(AEditor, first, last, std::move(changed));
    PlaceCaretNear(AEditor, caret);
}

// AText with every occurrence of ABefore, left to right without overlap, replaced by AAfter.
QString ReplacedAll(QStringView AText, QStringView ABefore, QStringView AAfter)
{
    QString result;
    result.reserve(AText.size() + qMax<qsizetype>(AAfter.size() - ABefore.size(), 0) * AText.count(ABefore));
    qsizetype from = 0;
    for (qsizetype at = AText.indexOf(ABefore); at >= 0; at = AText.indexOf(ABefore, from)) {
        result.append(AText.mid(from, at - from));
        result.append(AAfter);
        from = at + ABefore.size();
    }
    result.append(AText.mid(from));
    return result;
}

} // namespace

// Done on the text itself rather than through the control's replace, which would leave
// its settings changed and take one undo record per occurrence; the result is the same:
// every occurrence left to right without overlap, whatever column it starts in.
void TEditor::SpacesToTabs()
{
    TInkory* editor = GetFocusedEditor();
    if (!editor)
        return;
    const QString blanks(qMax(1, OptionsContainer()->TabWidth()), u' ');
    ChangeEveryLine(editor, [&blanks](QStringView ALine) -> std::optional<QString> {
        if (!ALine.contains(blanks))
            return std::nullopt;
        return ReplacedAll(ALine, blanks, u"\t");
    });
}

void TEditor::TabsToSpaces()
{
    TInkory* editor = GetFocusedEditor();
    if (!editor)
        return;
    const QString blanks(qMax(0, OptionsContainer()->TabWidth()), u' ');
    ChangeEveryLine(editor, [&blanks](QStringView ALine) -> std::optional<QString> {
        if (!ALine.contains(u'\t'))
            return std::nullopt;
        return ReplacedAll(ALine, u"\t", blanks);
    });
}

void TEditor::DeleteDuplicateLines()
{
    TInkory* editor = GetFocusedEditor();
    if (!editor)
        return;
    TInkoryLines* lines = editor->Lines();
    // An empty last line is where a final line break leaves the caret, not a line of
    // text: it stays, so that the file keeps its final break.
    int count = lines->Count();
    if (count > 1 && lines->StringLength(count - 1) == 0)
        --count;
    TInkoryLineTexts texts;
    texts.reserve(count);
    texts.KeepBlocks(lines->TextBlocks());
    for (int i = 0; i < count; ++i)
        texts.append(lines->LineText(i));
    const QList<int> kept = FirstOccurrences(texts);
    if (kept.size() == texts.size())
        return;
    // Everything from the first line that goes is rebuilt from the lines kept.
    int first = 0;
    while (first < kept.size() && kept[first] == first)
        ++first;
    TInkoryLineTexts rest;
    rest.reserve(kept.size() - first);
    rest.KeepBlocks(texts.Blocks());
    for (qsizetype i = first; i < kept.size(); ++i)
        rest.append(texts.at(kept[i]));
    texts = TInkoryLineTexts();
    const TInkoryTextPosition caret = editor->TextPosition();
    TReshapeStep step(editor);
    ReplaceLineRange(editor, first, count - 1, std::move(rest));
    PlaceCaretNear(editor, caret);
}

bool TEditor::AskSeparator(QString& ASeparator)
{
    const QString caption = LanguageDataModule()->GetConstant(QStringLiteral("Separator"));
    for (;;) {
        QString value;
        if (TInputQueryDialog::ClassShowModal(MainWindow, caption, value, 186, false) != TInputQueryDialog::mrOk) {
            ASeparator.clear();
            return false;
        }
        if (!value.isEmpty()) {
            ASeparator = value;
            return true;
        }
    }
}

void TEditor::SplitText(const QString& ASeparator)
{
    QString separator = ASeparator;
    if (separator.isEmpty() && !AskSeparator(separator))
        return;
    TInkory* editor = GetFocusedEditor();
    if (!editor)
        return;
    {
        TReshapeStep step(editor);
        SelectLinesToChange(editor);
        editor->SetSelectedTextEmpty(
            SplitTextAtSeparator(editor->SelectedText(), separator, editor->Lines()->DefaultLineBreak()));
    }
    SetActivePageCaptionModified(editor->Modified());
}

void TEditor::JoinText(const QString& ASeparator)
{
    QString separator = ASeparator;
    if (separator.isEmpty() && !AskSeparator(separator))
        return;
    TInkory* editor = GetFocusedEditor();
    if (!editor)
        return;
    TInkoryLines* lines = editor->Lines();
    int first = 0;
    int last = lines->Count() - 1;
    if (editor->SelectionAvailable()) {
        first = editor->SelectionStartPosition().Line;
        last = editor->SelectionEndPosition().Line;
    }
    if (last <= first)
        return; // one line joined is that line as it was
    QStringList joined;
    joined.reserve(last - first + 1);
    for (int i = first; i <= last; ++i)
        joined.append(lines->TextLines(i));
    {
        TReshapeStep step(editor);
        editor->SetSelectionStartPosition({ 1, first });
        editor->SetSelectionEndPosition({ lines->StringLength(last) + 1, last });
        editor->SetSelectedTextEmpty(joined.join(separator));
    }
    SetActivePageCaptionModified(editor->Modified());
}

void TEditor::LineWrap(int AWidth)
{
    int width = AWidth;
    if (width == 0) {
        // Without a settings file (or folder) the option's value is the default.
        width = OptionsContainer()->RightMarginPosition();
        if (const std::unique_ptr<TIniFile> settings = OpenDialogSettingsFile())
            width = settings->ReadInteger(LineWrapSection, LineWrapWidthKey, width);
        if (TInputQueryDialog::ClassShowModal(
                MainWindow, LanguageDataModule()->GetConstant(QStringLiteral("Width")), width, 1, 0)
            != TInputQueryDialog::mrOk)
            return;
        if (width < 1)
            return;
        if (const std::unique_ptr<TIniFile> settings = OpenDialogSettingsFile())
            settings->WriteInteger(LineWrapSection, LineWrapWidthKey, width);
    }
    // A width below 1 would leave no room for a single character on a line.
    if (width < 1)
        return;
    TInkory* editor = GetFocusedEditor();
    if (!editor)
        return;
    {
        TReshapeStep step(editor);
        SelectLinesToChange(editor);
        WrapSelectedLines(editor, width);
        editor->RescanHighlighterRanges();
        editor->MoveCaretToBeginning();
    }
    SetActivePageCaptionModified(editor->Modified());
}
