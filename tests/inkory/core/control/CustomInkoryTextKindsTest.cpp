// A loaded text holds lines of one byte per character and lines of UTF-16 side by side;
// typing, undo, redo, search and replace all must treat both as the text they are.
#include "tests/support/InkoryLinesEditor.h"
#include "tests/support/TestFiles.h"

#include "inkory/addons/search/InkorySearch.h"
#include "inkory/core/buffer/UTF8WithoutBOM.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Saved(TInkory* AControl)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    AControl->SaveToStream(&buffer);
    return buffer.data();
}

QStringList Texts(TInkory* AControl)
{
    QStringList result;
    for (int i = 0; i < AControl->Lines()->Count(); ++i)
        result << AControl->Lines()->Strings(i);
    return result;
}

// Hits of ANeedle in the lines as "char,line-char,line".
QString ExpectedHits(const QStringList& ALines, const QString& ANeedle)
{
    QStringList result;
    for (int line = 0; line < ALines.size(); ++line)
        for (qsizetype at = ALines[line].indexOf(ANeedle); at >= 0;
             at = ALines[line].indexOf(ANeedle, at + ANeedle.size()))
            result << QStringLiteral("%1,%2-%3,%2").arg(at + 1).arg(line).arg(at + 1 + ANeedle.size());
    return result.join(u' ');
}

QString Hits(TInkory* AControl, const QString& ANeedle)
{
    AControl->Search()->SetOptions({ soCaseSensitive });
    AControl->Search()->SetSearchText(ANeedle);
    QStringList result;
    for (const TInkorySearchItem& item : AControl->Search()->Items)
        result << QStringLiteral("%1,%2-%3,%4")
                      .arg(item.BeginTextPosition.Char)
                      .arg(item.BeginTextPosition.Line)
                      .arg(item.EndTextPosition.Char)
                      .arg(item.EndTextPosition.Line);
    return result.join(u' ');
}

} // namespace

TEST(CustomInkoryTextKinds, EditsUndoSearchAndReplaceAllGiveTheSameText)
{
    struct TCase {
        const char* Name;
        QString Text;
    };
    const TCase cases[] = {
        { "ASCII", QStringLiteral("int aa = 1;\nreturn aa;\n\naa\n") },
        { "Latin-1", QStringLiteral("caf\u00e9 aa \u00ff\r\n\u00e0aa\u00fc\r\n\u00ff") },
        { "CJK", QStringLiteral("\u6f22aa\u5b57\naa plain\n\u3042") },
        { "emoji", QStringLiteral("\U0001F600 aa\naa\U0001F680aa\nend") },
        { "mixed breaks and SUB", QStringLiteral("a\u001aaa\r\nb aa\rc\naa") },
    };
    // Inserted at the start, middle and end of each line in turn: ASCII into any line,
    // then a character that needs UTF-16.
    const QString inserted[] = { QStringLiteral("x"), QStringLiteral("\u6f22"), QStringLiteral("\U0001F600") };
    const QString needle = QStringLiteral("aa");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray bytes = c.Text.toUtf8();
        const QString path = WriteTestFile(dir, QStringLiteral("kinds.txt"), bytes);
        TInkoryLinesEditor editor { QString() };
        editor->LoadFromFile(path, UTF8WithoutBOM());
        QStringList model = Texts(editor.Control);
        ASSERT_EQ(model.join(u'\n'), QString(c.Text).replace(QStringLiteral("\r\n"), "\n").replace(u'\r', u'\n'));
        EXPECT_EQ(Hits(editor.Control, needle), ExpectedHits(model, needle));

        for (int line = 0; line < model.size(); ++line)
            for (const QString& piece : inserted)
                for (int at : { 0, int(model[line].size() / 2), int(model[line].size()) }) {
                    if (at > 0 && model[line][at - 1].isHighSurrogate())
                        ++at; // never inside a pair
                    editor.Select({ at + 1, line }, { at + 1, line }); // not the search's hit
                    editor->InsertText(piece);
                    model[line].insert(at, piece);
                }
        // One character deleted in place after each line's first: its loaded part ends up
        // shifted in its own string.
        for (int line = 0; line < model.size(); ++line) {
            const int at = model[line].at(0).isHighSurrogate() ? 2 : 1;
            const int count = model[line].at(at).isHighSurrogate() ? 2 : 1;
            editor->SetTextBetween({ at + 1, line }, { at + 1 + count, line }, QString());
            model[line].remove(at, count);
        }
        const QStringList edited = Texts(editor.Control);
        EXPECT_EQ(edited, model);
        EXPECT_EQ(Hits(editor.Control, needle), ExpectedHits(model, needle));
        const QByteArray editedBytes = Saved(editor.Control);

        editor.UndoAll();
        EXPECT_EQ(Saved(editor.Control), bytes);
        while (editor->CanRedo())
            editor->DoRedo();
        EXPECT_EQ(Texts(editor.Control), edited);
        EXPECT_EQ(Saved(editor.Control), editedBytes);

        // Replace all over the loaded text, undone and redone.
        editor.UndoAll();
        const QStringList loaded = Texts(editor.Control);
        editor->Replace()->SetOptions({ roEntireScope, roReplaceAll, roCaseSensitive });
        const int expectedCount = int(loaded.join(u'\n').count(needle));
        EXPECT_EQ(editor->ReplaceText(needle, QStringLiteral("\u00e9\u6f22"), 0, true), expectedCount);
        QStringList replaced = loaded;
        for (QString& line : replaced)
            line.replace(needle, QStringLiteral("\u00e9\u6f22"));
        EXPECT_EQ(Texts(editor.Control), replaced);
        editor->DoUndo();
        EXPECT_EQ(Saved(editor.Control), bytes);
        editor->DoRedo();
        EXPECT_EQ(Texts(editor.Control), replaced);
    }
}
