/*
 * Checks a document that passes line and undo changes on to attached watchers. A test watcher
 * writes what it hears into a string list, and the tests compare that log with the expected events
 * in their order. The first tests cover the order of notification, detaching and the document's
 * end, both with its own buffer and with a borrowed one. The later ones edit through the document
 * and compare the lines, the returned texts and the undo records. Log and watchers must outlive
 * the document, because it still tells attached watchers when it goes.
 */
#include "inkory/core/document/InkoryDocument.h"

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/document/InkoryDocumentWatcher.h"
#include "inkory/core/editing/InkoryUndoList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Writes what it hears as "name:event" into a shared log.
struct TLogWatcher : TInkoryDocumentWatcher {
    TLogWatcher(QString AName, QStringList& ALog)
        : Name(std::move(AName))
        , Log(ALog)
    {
    }
    // Log is a reference shared by the watchers of a test, so their entries interleave in the
    // order in which they were told.
    void Write(const QString& AEvent) { Log.append(Name + u':' + AEvent); }
    void DocumentLinesInserted(int AIndex, int ACount) override
    {
        Write(QStringLiteral("ins %1+%2").arg(AIndex).arg(ACount));
        // The callback runs after the entry is written, so whatever it does to the document comes
        // later in the log than this watcher's own event.
        if (OnInserted)
            OnInserted();
    }
    void DocumentLinesDeleted(int AIndex, int ACount) override
    {
        Write(QStringLiteral("del %1+%2").arg(AIndex).arg(ACount));
    }
    void DocumentLinesPutted(int AIndex, int) override { Write(QStringLiteral("put %1").arg(AIndex)); }
    void DocumentUndoAdded(TInkoryUndoList* AList) override
    {
        // Any list other than Undo is logged as redo. Undo must therefore be set before the first
        // record, or records of the undo list would show up as "redo".
        Write(AList == Undo ? QStringLiteral("undo") : QStringLiteral("redo"));
    }
    void DocumentGone(TInkoryDocument*) override { Write(QStringLiteral("gone")); }

    QString Name;
    QStringList& Log;
    TInkoryUndoList* Undo = nullptr;
    std::function<void()> OnInserted;
};

// Puts '|' between lines so that empty ones stay visible: "ab", "" and "z" give "ab||z". No line
// at all and a single empty line both give an empty string.
QString Joined(const TInkoryLines* ALines)
{
    QStringList result;
    for (int i = 0; i < ALines->Count(); ++i)
        result.append(ALines->Strings(i));
    return result.join(u'|');
}

} // namespace

TEST(InkoryDocument, EveryWatcherHearsEachChangeInAttachOrder)
{
    QStringList log;
    TLogWatcher view("view", log);
    TLogWatcher second("second", log);
    TLogWatcher own("own", log);
    QObject owner;
    // Declared after the log and the watchers, so it is destroyed before them. The watchers still
    // attached at the end are told, and write to the log while it exists.
    TInkoryDocument document(&owner);
    EXPECT_EQ(document.Lines()->Owner(), &owner);
    for (TLogWatcher* watcher : { &view, &second, &own })
        watcher->Undo = document.UndoList();
    document.AddWatcher(&view);
    document.AddWatcher(&second);
    document.AddWatcher(&view); // once only
    // The second argument puts this watcher ahead of those attached before it: it comes last here,
    // yet "own" leads each round in the expected log.
    document.AddWatcher(&own, true);

    document.InsertLine(0, QStringLiteral("a"));
    // The records go straight into the two lists without a text edit, which shows that the
    // document listens to each list by itself.
    document.UndoList()->AddChange(crInsert, { 1, 0 }, { 1, 0 }, { 2, 0 }, QStringLiteral("a"), smNormal);
    document.RedoList()->AddChange(crDelete, { 1, 0 }, { 1, 0 }, { 2, 0 }, QStringLiteral("a"), smNormal);
    EXPECT_EQ(log.join(u' '),
        QStringLiteral("own:ins 0+1 view:ins 0+1 second:ins 0+1 own:undo view:undo second:undo "
                       "own:redo view:redo second:redo"));

    // A watcher that detaches another one while it is told: the detached one hears no more.
    log.clear();
    view.OnInserted = [&] { document.RemoveWatcher(&second); };
    document.InsertLine(1, QStringLiteral("b"));
    EXPECT_EQ(log.join(u' '), QStringLiteral("own:ins 1+1 view:ins 1+1"));
}

TEST(InkoryDocument, WatchersLeftHearTheDocumentGo)
{
    QStringList log;
    TLogWatcher view("view", log);
    {
        // The inner scope ends the document while the watcher and the log live on, so the entry
        // written during destruction can be read afterwards.
        TInkoryDocument document(nullptr);
        document.AddWatcher(&view);
    }
    EXPECT_EQ(log, QStringList { QStringLiteral("view:gone") });
}

// A buffer the document does not own keeps its own handlers, which run first and come
// back when the document goes; lists it lacks are made so that editing can record undo.
TEST(InkoryDocument, BorrowedBufferKeepsAndGetsBackItsHandlers)
{
    TInkoryLines lines(nullptr);
    TInkoryUndoList undo;
    QStringList log;
    lines.OnInserted = [&](QObject*, int, int) { log.append(QStringLiteral("buffer:ins")); };
    undo.OnAddedUndo = [&](QObject*) { log.append(QStringLiteral("buffer:undo")); };
    TLogWatcher view("view", log);
    view.Undo = &undo;
    {
        TInkoryDocument document(&lines, &undo, nullptr);
        // An assertion that stops the test, because the redo list made in place of the null
        // argument is dereferenced below.
        ASSERT_NE(document.RedoList(), nullptr);
        EXPECT_EQ(document.UndoList(), &undo);
        document.AddWatcher(&view);
        lines.Insert(0, QStringLiteral("a"));
        undo.AddChange(crInsert, { 1, 0 }, { 1, 0 }, { 2, 0 }, QStringLiteral("a"), smNormal);
        // The redo list was made by the document and has no handler of the test's, so this adds
        // "view:redo" alone, without a "buffer:" entry before it.
        document.RedoList()->AddChange(crCaret, { 1, 0 }, { 1, 0 }, { 1, 0 }, QString(), smNormal);
        EXPECT_EQ(log.join(u' '), QStringLiteral("buffer:ins view:ins 0+1 buffer:undo view:undo view:redo"));
        log.clear();
    }
    EXPECT_EQ(log, QStringList { QStringLiteral("view:gone") });
    log.clear();
    // Both borrowed objects are still usable after the document. The missing "view:" entries below
    // show that nothing is forwarded any more.
    lines.Insert(0, QStringLiteral("b"));
    undo.AddChange(crInsert, { 1, 0 }, { 1, 0 }, { 2, 0 }, QStringLiteral("b"), smNormal);
    EXPECT_EQ(log.join(u' '), QStringLiteral("buffer:ins buffer:undo"));
}

TEST(InkoryDocument, BorrowedBufferDestroyedFirst)
{
    QStringList log;
    TLogWatcher view("view", log);
    auto lines = std::make_unique<TInkoryLines>(nullptr);
    TInkoryDocument document(lines.get(), nullptr, nullptr);
    document.AddWatcher(&view);
    // Destroys the buffer while the document still exists. The watchers hear this as the document
    // going, and are dropped along with the buffer pointer, so the document's own end later has
    // nobody left to tell.
    lines.reset();
    EXPECT_EQ(log, QStringList { QStringLiteral("view:gone") });
    EXPECT_EQ(document.Lines(), nullptr);
    EXPECT_EQ(document.WatcherCount(), 0);
}

TEST(InkoryDocument, EditBracketMakesOneUndoBlock)
{
    TInkoryDocument document(nullptr);
    TInkoryUndoList* undo = document.UndoList();
    document.BeginEdit();
    document.BeginEdit(); // nested: the same block
    undo->AddChange(crInsert, { 1, 0 }, { 1, 0 }, { 2, 0 }, QStringLiteral("a"), smNormal);
    // Closes the inner bracket, taking the depth from 2 to 1. The block stays open, so the next
    // record still gets the same number as the first.
    document.EndEdit();
    undo->AddChange(crDelete, { 1, 0 }, { 1, 0 }, { 2, 0 }, QStringLiteral("a"), smNormal);
    EXPECT_TRUE(document.Editing());
    document.EndEdit();
    EXPECT_FALSE(document.Editing());
    document.EndEdit(); // unbalanced: ignored
    undo->AddChange(crInsert, { 1, 0 }, { 1, 0 }, { 2, 0 }, QStringLiteral("b"), smNormal);
    ASSERT_EQ(undo->ItemCount(), 3);
    EXPECT_NE(undo->Items(0)->ChangeBlockNumber(), 0);
    EXPECT_EQ(undo->Items(0)->ChangeBlockNumber(), undo->Items(1)->ChangeBlockNumber());
    EXPECT_EQ(undo->Items(2)->ChangeBlockNumber(), 0);
}

// Inserting answers where the text ends; deleting from there back to the start gives the
// same text (breaks as the buffer's own) and the lines as they were.
TEST(InkoryDocument, InsertAndDeleteTextAreInverse)
{
    struct TCase {
        const char* Name;
        QString Lines;
        // Char counts from 1 and the line from 0: { 3, 1 } in "abc|def" lies just before the "f".
        TInkoryTextPosition At;
        QString Text;
        QString After;
        TInkoryTextPosition End;
        QString Before; // the lines after deleting again (padding stays)
    };
    const TCase cases[] = {
        { "within a line", "abc", { 2, 0 }, "XY", "aXYbc", { 4, 0 }, "abc" },
        { "split by a break", "abc|def", { 3, 1 }, "1\n2", "abc|de1|2f", { 2, 2 }, "abc|def" },
        { "CR LF is one break", "ab", { 2, 0 }, "x\r\ny\r\n", "ax|y|b", { 1, 2 }, "ab" },
        { "past the line end", "ab", { 5, 0 }, "z", "ab  z", { 6, 0 }, "ab  " },
        { "past the last line", "ab", { 1, 2 }, "z", "ab||z", { 2, 2 }, "ab||" },
        { "empty text", "ab", { 2, 0 }, "", "ab", { 2, 0 }, "ab" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TInkoryDocument document(nullptr);
        // Fixes the break of the buffer, since the deleted text comes back with that break and the
        // expected text below has CR LF turned into LF.
        document.Lines()->SetLineBreak(lbLF);
        document.Lines()->SetText(QString(c.Lines).replace(u'|', u'\n'));
        const TInkoryTextPosition end = document.InsertText(c.At, c.Text);
        EXPECT_EQ(Joined(document.Lines()), c.After);
        EXPECT_EQ(end, c.End);
        // The later position is passed first, so this also covers a range given backwards.
        const QString removed = document.DeleteText(end, c.At);
        EXPECT_EQ(removed, QString(c.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(Joined(document.Lines()), c.Before);
    }
}

TEST(InkoryDocument, LinePrimitivesStayInRange)
{
    TInkoryDocument document(nullptr); // a new buffer holds one empty line
    document.InsertLine(5, QStringLiteral("last")); // clamped to the end
    document.SetLine(2, QStringLiteral("two")); // lines added up to it
    document.DeleteLine(7); // nothing
    document.DeleteLine(-1);
    EXPECT_EQ(Joined(document.Lines()), QStringLiteral("|last|two"));
    EXPECT_EQ(document.DeleteText({ 1, 9 }, { 3, 9 }), QString());
    // Char 2 lies past the end of the empty first line and adds no padding to the answer. What
    // follows is a break, "last", another break and the "t" before Char 2 of "two".
    EXPECT_EQ(document.TextBetween({ 2, 0 }, { 2, 2 }), QStringLiteral("\nlast\nt"));
}

// Texts moved in come back as the texts taken out, in the same lists; a line past the last
// is left out of both, and a copied-in set gives the same answer.
TEST(InkoryDocument, PutLinesAnswersTheTextsTakenOut)
{
    for (const bool moved : { true, false }) {
        SCOPED_TRACE(moved ? "moved in" : "copied in");
        QStringList log;
        TLogWatcher watcher(QStringLiteral("w"), log); // outlives the document, which says it goes
        TInkoryDocument document(nullptr);
        document.Lines()->SetText(QStringLiteral("a\nb\nc\nd"));
        document.AddWatcher(&watcher);
        TInkoryLinePuts puts;
        // Index 9 is past the four lines. Its text "X" has to be dropped together with it, or the
        // texts after it would pair with the wrong lines.
        puts.Indexes = { 0, 9, 2, 3 };
        puts.Texts = { QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("C"), QStringLiteral("D") };
        // In the moved round puts must not be read after this call, so the checks below use the
        // answer alone.
        const TInkoryLinePuts taken = moved ? document.PutLines(std::move(puts)) : document.PutLines(puts);
        EXPECT_EQ(Joined(document.Lines()), QStringLiteral("A|b|C|D"));
        EXPECT_EQ(taken.Indexes, (std::vector<int> { 0, 2, 3 }));
        EXPECT_EQ(taken.Texts, (QStringList { QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d") }));
        EXPECT_EQ(
            log, (QStringList { QStringLiteral("w:put 0"), QStringLiteral("w:put 2"), QStringLiteral("w:put 3") }));
        document.PutLines(taken);
        EXPECT_EQ(Joined(document.Lines()), QStringLiteral("a|b|c|d"));
    }
}
