// Copy, cut and paste through the system clipboard (QClipboard).
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/InkoryClipboardFormat.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkorySelection.h"
#include "inkory/core/util/InkoryTexts.h"
#include "inkory/core/util/InkoryUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScopeGuard>

namespace {

// Moves text between the control and the system clipboard. A copy takes its text from the
// selecting carets or else from the plain selection and ends in SetClipboardText. The public cut
// and paste calls send a command through CommandProcessor, so that the hooks see them, and the
// dispatch then calls the Do variants, which change the text. Undo block, update bracket and wait
// cursor are closed by guards and destructors, so an exception from OpenClipboard leaves none of
// them open.
QClipboard* OpenClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw EInkoryOpenClipboardException(InkoryText(itCannotOpenClipboard) + QStringLiteral("\r\n\r\n")
            + QStringLiteral("There is no clipboard in this session."));
    return clipboard;
}

// The hourglass while a copy or paste runs.
class TWaitCursor {
public:
    // Qt stacks override cursors, so instances may nest: CopyToClipboard holds one while
    // DoCopyToClipboard sets another.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    Q_DISABLE_COPY(TWaitCursor)
};

// AText cut into lines at CR LF, CR or LF.
QStringList SplitLines(const QString& AText)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (c != u'\r' && c != u'\n')
            continue;
        // "a\r\nb" gives "a" and "b", as the LF after a CR is skipped below; "a\n\nb" keeps the
        // empty line in the middle.
        lines.append(AText.mid(start, i - start));
        if (c == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // What follows the last break is a line too, even when empty: "a\n" gives "a" and "".
    lines.append(AText.mid(start));
    return lines;
}

} // namespace

void TCustomInkory::SetClipboardText(const QString& AText, const QString& AHTML)
{
    // An empty text leaves the clipboard's content alone instead of replacing it with nothing.
    if (AText.isEmpty())
        return;
    QClipboard* clipboard = OpenClipboard();
    auto* data = new QMimeData;
    // NUL characters stay: the text formats carry them, and dropping them would lose text.
    data->setText(AText);
    if (!AHTML.isEmpty()) {
        data->setHtml(AHTML);
        data->setData(QString::fromLatin1(InkoryHTMLFormatMimeType), BuildHTMLClipboardText(AHTML) + '\0');
    }
    // The clipboard takes ownership of data, so it is not deleted here.
    clipboard->setMimeData(data);
}

QString TCustomInkory::GetClipboardText()
{
    return OpenClipboard()->text();
}

bool TCustomInkory::CanPaste() const
{
    if (ReadOnly())
        return false;
    // A missing clipboard only means "no" here, while OpenClipboard would throw.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}

QString TCustomInkory::GetMultiCaretSelectedText()
{
    QString result;
    int previousLine = -1;
    for (const TInkoryMultiCaret& caret : FMultiEdit.Carets) {
        // The caret is a view position, its anchor a text position: compare characters.
        const int caretChar = ViewToTextPosition(caret).Char;
        // The anchor may lie on either side of the caret. With the caret at character 3 and the
        // anchor at 7, from is 3 and count 4: mid starts at index 2 and takes characters 3 to 6.
        const int from = std::min(caretChar, caret.AnchorChar);
        const int count = std::abs(caretChar - caret.AnchorChar);
        if (previousLine >= 0 && previousLine != caret.AnchorLine)
            result += FLines->DefaultLineBreak();
        result += FLines->RestoredStrings(caret.AnchorLine).mid(from - 1, count);
        previousLine = caret.AnchorLine;
    }
    return result;
}

void TCustomInkory::CopyToClipboard(bool AWithLineNumbers)
{
    // Selecting carets win over the plain selection, and their text gets no line numbers, whatever
    // AWithLineNumbers says.
    if (!FMultiEdit.Carets.empty() && FMultiEdit.SelectionAvailable) {
        DoCopyToClipboard(GetMultiCaretSelectedText());
        return;
    }
    if (!SelectionAvailable())
        return;
    TWaitCursor wait;
    const bool suspendTrim = FSelection->ActiveMode() == smColumn && FOptions.Contains(eoTrimTrailingSpaces);
    if (suspendTrim)
        FOptions.Exclude(eoTrimTrailingSpaces);
    auto restore = qScopeGuard([this, suspendTrim] {
        if (suspendTrim)
            FOptions.Include(eoTrimTrailingSpaces);
    });
    const TInkoryTextPosition start = SelectionStartPosition();
    const TInkoryTextPosition end = SelectionEndPosition();
    const int lastLine = FLines->Count() - 1;
    // Characters count from 1 and lines from 0, so the whole document runs from { 1, 0 } to one
    // past the last character of the last line.
    const bool all = start == TInkoryTextPosition { 1, 0 } && lastLine >= 0 && end.Line == lastLine
        && end.Char == FLines->StringLength(lastLine) + 1;
    QString text = all ? FLines->Text() : SelectedTextOf(true);
    if (AWithLineNumbers) {
        QStringList lines = SplitLines(text);
        // A selection ending at character 1 holds the break before that line but nothing of the
        // line, so the empty last piece gets no number and the break is put back after the join.
        const bool endsWithBreak = end.Char == 1 && lines.size() > 1;
        if (endsWithBreak)
            lines.removeLast();
        const int first = start.Line + FLeftMargin->LineNumbers()->StartFrom();
        // Every number is as wide as the largest one printed, so that the texts line up.
        const int width = int(QString::number(first + lines.size() - 1).size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            lines[i] = QString::number(first + i).rightJustified(width, u' ') + QStringLiteral(": ") + lines[i];
        text = lines.join(FLines->DefaultLineBreak());
        if (endsWithBreak)
            text += FLines->DefaultLineBreak();
    }
    restore.dismiss();
    if (suspendTrim)
        FOptions.Include(eoTrimTrailingSpaces);
    DoCopyToClipboard(text);
}

void TCustomInkory::DoCopyToClipboard(const QString& AText)
{
    if (AText.isEmpty())
        return;
    TWaitCursor wait;
    QString html;
    // HTML goes along only for a plain selection that spans more than one line.
    if (FOptions.Contains(eoAddHTMLCodeToClipboard) && !(FMultiEdit.SelectionAvailable && !FMultiEdit.Carets.empty())
        && SelectionAvailable() && SelectionStartPosition().Line != SelectionEndPosition().Line)
        html = TextToHTML(true);
    SetClipboardText(AText, html);
}

void TCustomInkory::CutToClipboard()
{
    CommandProcessor(TKeyCommands::Cut, QChar(), nullptr);
}

void TCustomInkory::PasteFromClipboard()
{
    CommandProcessor(TKeyCommands::Paste, QChar(), nullptr);
}

void TCustomInkory::DoCutToClipboard()
{
    const bool caretSelections = !FMultiEdit.Carets.empty() && FMultiEdit.SelectionAvailable;
    if (ReadOnly() || (!caretSelections && !SelectionAvailable()))
        return;
    TWaitCursor wait;
    BeginUpdate();
    BeginUndoBlock();
    // Closes in the reverse order of opening: the undo block ends while the update bracket is
    // still open.
    auto closing = qScopeGuard([this] {
        EndUndoBlock();
        EndUpdate();
    });
    // The text reaches the clipboard before anything is deleted: a clipboard error cuts nothing.
    DoCopyToClipboard(caretSelections ? GetMultiCaretSelectedText() : SelectedTextOf(true));
    SetSelectedTextEmpty(QString());
}

void TCustomInkory::DoPasteFromClipboard()
{
    if (ReadOnly())
        return;
    TWaitCursor wait;
    InsertText(GetClipboardText()); // InsertText fits the text under MaxLength
}
