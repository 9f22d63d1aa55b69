/*
 * Checks what the control puts on the clipboard and takes from it: plain text, HTML with its byte
 * offset header, line numbers, control characters and text from several carets. The tests go
 * through the application's real clipboard, which they share, so each one copies or cuts before it
 * reads or pastes. Cutting and pasting are also checked against undo, the length limit and the
 * read-only state.
 */
#include "inkory/core/control/CustomInkory.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/InkoryClipboardFormat.h"
#include "inkory/core/input/InkoryKeyCommands.h"
#include "inkory/core/options/InkoryLeftMargin.h"
#include "inkory/core/options/InkoryTabs.h"
#include "tests/support/ShownInkory.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

using TPos = TInkoryTextPosition;

struct TEditor : TShownInkory {
    using TShownInkory::TShownInkory;
    // Puts the caret on the end of the selection, as if it had been made forwards. The end is
    // exclusive: { 1, 1 } to { 3, 1 } on "two" selects "tw".
    void Select(TPos AFrom, TPos ATo) { Control->SetTextPositionAndSelection(ATo, AFrom, ATo); }
};

QString ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

} // namespace

TEST(InkoryClipboardFormat, HeaderOffsetsPointAtTheFragment)
{
    const QString fragment = QStringLiteral("<p>\u00E9</p>"); // 9 bytes in UTF-8
    const QByteArray data = BuildHTMLClipboardText(fragment);
    // Offsets count bytes from the start of the data. The header takes 97, the opening tags 42, so
    // the fragment starts at 139; its 9 bytes end at 148, and the 32 closing bytes lead to 180.
    // Padding the numbers to eight digits keeps the header at 97 whatever their values.
    EXPECT_EQ(data,
        QByteArray("Version:1.0\r\n"
                   "StartHTML:00000097\r\n"
                   "EndHTML:00000180\r\n"
                   "StartFragment:00000139\r\n"
                   "EndFragment:00000148\r\n"
                   "<!DOCTYPE><html><body><!--StartFragment-->"
                   "<p>\xC3\xA9</p>"
                   "<!--EndFragment--></body></html>"));
    EXPECT_EQ(data.mid(97, 10), QByteArray("<!DOCTYPE>"));
    EXPECT_EQ(data.mid(139, 9), fragment.toUtf8());
    EXPECT_TRUE(data.mid(148).startsWith("<!--EndFragment-->"));
    EXPECT_EQ(data.size(), 180); // EndHTML is where the NUL that ends the clipboard data goes
}

TEST(CustomInkoryClipboard, HtmlGoesWithCopiesOfSeveralLinesOnly)
{
    TEditor editor(QStringLiteral("one\ntwo\nthree"));
    editor->SetOption(eoAddHTMLCodeToClipboard, true);
    editor.Select({ 1, 0 }, { 6, 2 });
    editor->CommandProcessor(TKeyCommands::Copy, QChar(), nullptr);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(data->text(), QStringLiteral("one\ntwo\nthree"));
    EXPECT_TRUE(data->html().startsWith(QStringLiteral("<p style=")));
    const QByteArray format = data->data(QString::fromLatin1(InkoryHTMLFormatMimeType));
    EXPECT_TRUE(format.startsWith("Version:1.0\r\nStartHTML:00000097\r\n"));
    // The data stored under this format carries a closing NUL, which BuildHTMLClipboardText itself
    // does not append.
    EXPECT_TRUE(format.endsWith(QByteArray("</body></html>") + '\0'));

    // The option is still on, but a selection within one line goes out as plain text only.
    editor.Select({ 1, 1 }, { 3, 1 });
    editor->CopyToClipboard();
    EXPECT_EQ(ClipboardText(), QStringLiteral("tw"));
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasHtml());
}

TEST(CustomInkoryClipboard, CopyWithLineNumbersAlignsThemToTheLargest)
{
    QStringList lines;
    for (int i = 0; i < 12; ++i)
        lines << QStringLiteral("line%1").arg(i);
    struct Case {
        TPos From;
        TPos To;
        int StartFrom;
        const char* Expected;
    };
    const Case cases[] = {
        { { 1, 9 }, { 1, 11 }, 1, "10: line9\n11: line10\n" },
        { { 1, 0 }, { 6, 9 }, 1,
            " 1: line0\n 2: line1\n 3: line2\n 4: line3\n 5: line4\n 6: line5\n 7: line6\n 8: line7\n"
            " 9: line8\n10: line9" },
        { { 3, 2 }, { 3, 3 }, 0, "2: ne2\n3: li" },
    };
    for (const Case& c : cases) {
        TEditor editor(lines.join(u'\n'));
        editor->LeftMargin()->LineNumbers()->SetStartFrom(c.StartFrom);
        editor.Select(c.From, c.To);
        editor->CopyToClipboard(true);
        EXPECT_EQ(ClipboardText(), QString::fromLatin1(c.Expected));
    }
}

// A NUL of the file and a genuine SUB both reach the clipboard and come back unchanged.
TEST(CustomInkoryClipboard, NulAndSubSurviveCopyAndPaste)
{
    TEditor source;
    QBuffer file;
    // The explicit length is needed because the data contains a NUL; 9 bytes stop just before the
    // final line break. The literal is split behind \x1A since the "c" would otherwise be read as
    // another hex digit.
    file.setData(QByteArray("a\0b\x1A"
                            "c\nend\n",
        9));
    file.open(QIODevice::ReadOnly);
    source->LoadFromStream(&file);
    source.Select({ 1, 0 }, { 6, 0 });
    source->CopyToClipboard();
    const QString expected = QStringLiteral("a") + QChar(0) + QStringLiteral("b") + QChar(26) + QStringLiteral("c");
    EXPECT_EQ(ClipboardText(), expected);

    TEditor target(QStringLiteral("x"));
    target->SetTextPosition({ 2, 0 });
    target->PasteFromClipboard();
    QBuffer saved;
    // Saved to bytes, because the file content is what must match: the "x" and the five pasted
    // characters, 6 bytes in all.
    saved.open(QIODevice::WriteOnly);
    target->SaveToStream(&saved);
    EXPECT_EQ(saved.data(),
        QByteArray("xa\0b\x1A"
                   "c",
            6));
}

TEST(CustomInkoryClipboard, CutPasteUndoAndLimits)
{
    TEditor editor(QStringLiteral("hello world"));
    editor.Select({ 7, 0 }, { 12, 0 });
    editor->CutToClipboard();
    EXPECT_EQ(editor->Text(), QStringLiteral("hello "));
    EXPECT_EQ(ClipboardText(), QStringLiteral("world"));
    // Undo restores the text but not the clipboard, so "world" is still there for the paste below.
    editor->DoUndo();
    EXPECT_EQ(editor->Text(), QStringLiteral("hello world"));

    // Pasted text is cut to what MaxLength leaves.
    editor->SetMaxLength(14);
    editor.Select({ 1, 0 }, { 1, 0 });
    // The limit of 14 less the 11 characters present leaves 3, so "world" comes in as "wor".
    editor->PasteFromClipboard();
    EXPECT_EQ(editor->Text(), QStringLiteral("wor") + QStringLiteral("hello world"));

    editor->SetReadOnly(true);
    EXPECT_FALSE(editor->CanPaste());
    // Gives the cut something it could remove; without a selection an unchanged text would prove
    // little.
    editor.Select({ 1, 0 }, { 4, 0 });
    editor->CutToClipboard();
    editor->PasteFromClipboard();
    EXPECT_EQ(editor->Text(), QStringLiteral("worhello world"));
    editor->SetReadOnly(false);
    EXPECT_TRUE(editor->CanPaste());
}

// Extra carets stand on view columns; after a tab the column and the character differ.
TEST(CustomInkoryClipboard, MultiCaretCopyTakesCharactersNotColumns)
{
    TEditor editor(QStringLiteral("\tabc\n\tdef"));
    editor->Tabs()->SetWidth(4);
    // The tab fills view columns 1 to 4, so character 2 stands on column 5. Used as a character
    // index, that column would lie behind the last letter of the line.
    const TInkoryViewPosition first = editor->TextToViewPosition({ 2, 0 });
    const TInkoryViewPosition second = editor->TextToViewPosition({ 2, 1 });
    ASSERT_EQ(first.Column, 5);
    editor->AddCaret(first);
    editor->AddCaret(second);
    // Each step extends the selection of both carets by one character; the copy then joins the
    // parts with a line break.
    editor->CommandProcessor(TKeyCommands::SelectionRight, QChar(), nullptr);
    editor->CommandProcessor(TKeyCommands::SelectionRight, QChar(), nullptr);
    editor->CommandProcessor(TKeyCommands::Copy, QChar(), nullptr);
    EXPECT_EQ(ClipboardText(), QStringLiteral("ab\nde"));
}
