/*
 * Checks the chains of key and mouse handlers that add-ons hook into an editor. Handlers run from
 * the last added to the first, and each gets the key or cursor by reference, so a change reaches
 * the next one. A key chain ends as soon as the key becomes zero, while a mouse chain runs to its
 * end. TRecorder notes the calls in a log shared by the recorders of a test, which makes the order
 * visible.
 */
#include "inkory/addons/completion/InkoryKeyboardHandler.h"

#include <QObject>

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// A hooked add-on that records who was called.
struct TRecorder {
    QString Name;
    QStringList* Log;
    std::uint16_t NewKey;
    QChar NewChar;
    // Needed only by KeyPress, which calls back into it; the tests for other events leave it null.
    TInkoryKeyboardHandler* Handler = nullptr;

    void KeyDown(QObject*, std::uint16_t& AKey, TShiftState)
    {
        Log->append(Name);
        // Zero as NewKey swallows the key, and another value is handed to the next handler. The
        // tests also hook this method to the key-up chain.
        AKey = NewKey;
    }
    void KeyPress(QObject*, QChar& AKey)
    {
        Log->append(Name);
        Handler->ExecuteKeyPress(nullptr, AKey); // re-entry must not call anyone
        AKey = NewChar;
    }
    void MouseDown(QObject*, TMouseButton, TShiftState, int X, int) { Log->append(Name + QString::number(X)); }
    void Cursor(QObject*, const TInkoryTextPosition&, Qt::CursorShape& ACursor)
    {
        Log->append(Name);
        // The result depends on how many handlers ran: an I-beam becomes an arrow at the first
        // call and a pointing hand at the second.
        ACursor = ACursor == Qt::IBeamCursor ? Qt::ArrowCursor : Qt::PointingHandCursor;
    }
};

} // namespace

TEST(InkoryKeyboardHandlerTest, KeyDownRunsLastAddedFirstAndStopsAtZero)
{
    QStringList log;
    TRecorder a { "A", &log, 65, {} };
    TRecorder b { "B", &log, 0, {} };
    TInkoryKeyboardHandler handler;
    handler.AddKeyDownHandler({ &a, &TRecorder::KeyDown });
    handler.AddKeyDownHandler({ &b, &TRecorder::KeyDown });

    std::uint16_t key = 40;
    handler.ExecuteKeyDown(nullptr, key, {});
    // B was added last and runs first; it sets the key to 0, so A is not called.
    EXPECT_EQ(log, QStringList { "B" });
    EXPECT_EQ(key, 0);

    b.NewKey = 50; // B passes a changed key on to A
    log.clear();
    key = 40;
    handler.ExecuteKeyDown(nullptr, key, {});
    EXPECT_EQ(log, (QStringList { "B", "A" }));
    EXPECT_EQ(key, 65);
}

TEST(InkoryKeyboardHandlerTest, DuplicatesAndRemoveLastCopy)
{
    QStringList log;
    TRecorder a { "A", &log, 1, {} };
    TRecorder b { "B", &log, 1, {} };
    TInkoryKeyboardHandler handler;
    // The same handler may be added twice and is then called twice. Removal takes one copy at a
    // time, searching from the last added: A, B, A becomes A, B and then A.
    handler.AddKeyUpHandler({ &a, &TRecorder::KeyDown });
    handler.AddKeyUpHandler({ &b, &TRecorder::KeyDown });
    handler.AddKeyUpHandler({ &a, &TRecorder::KeyDown });
    std::uint16_t key = 1;
    handler.ExecuteKeyUp(nullptr, key, {});
    EXPECT_EQ(log, (QStringList { "A", "B", "A" }));

    handler.RemoveKeyUpHandler({ &a, &TRecorder::KeyDown });
    handler.RemoveKeyUpHandler({ &b, &TRecorder::KeyDown });
    log.clear();
    handler.ExecuteKeyUp(nullptr, key, {});
    EXPECT_EQ(log, QStringList { "A" }) << "the last added copy of A and then B were removed";

    // Has the same name and method as the first recorder but is another object, so it must not
    // match when handlers are removed.
    TRecorder other { "A", &log, 1, {} };
    handler.RemoveKeyUpHandler({ &other, &TRecorder::KeyDown }); // another object: not found
    log.clear();
    handler.ExecuteKeyUp(nullptr, key, {});
    EXPECT_EQ(log, QStringList { "A" });
}

TEST(InkoryKeyboardHandlerTest, KeyPressIsNotReentered)
{
    QStringList log;
    TInkoryKeyboardHandler handler;
    TRecorder a { "A", &log, 0, QChar('x'), &handler };
    TRecorder b { "B", &log, 0, QChar(), &handler };
    handler.AddKeyPressHandler({ &a, &TRecorder::KeyPress });
    QChar key('a');
    handler.ExecuteKeyPress(nullptr, key);
    // KeyPress calls ExecuteKeyPress while the chain is still running. A single entry shows that
    // this inner call did nothing; otherwise A would be logged again.
    EXPECT_EQ(log, QStringList { "A" });
    EXPECT_EQ(key, QChar('x'));

    handler.AddKeyPressHandler({ &b, &TRecorder::KeyPress });
    log.clear();
    handler.ExecuteKeyPress(nullptr, key);
    EXPECT_EQ(log, QStringList { "B" }) << "#0 stops the run";
    EXPECT_TRUE(key.isNull());
}

TEST(InkoryKeyboardHandlerTest, MouseChainsCallEveryHandler)
{
    QStringList log;
    TRecorder a { "A", &log, 0, {} };
    TRecorder b { "B", &log, 0, {} };
    TInkoryKeyboardHandler handler;
    handler.AddMouseDownHandler({ &a, &TRecorder::MouseDown });
    handler.AddMouseDownHandler({ &b, &TRecorder::MouseDown });
    handler.ExecuteMouseDown(nullptr, mbLeft, {}, 7, 9);
    // No handler can stop this chain, and the number after each name is the X position, which both
    // receive unchanged.
    EXPECT_EQ(log, (QStringList { "B7", "A7" }));

    handler.AddMouseCursorHandler({ &a, &TRecorder::Cursor });
    handler.AddMouseCursorHandler({ &b, &TRecorder::Cursor });
    log.clear();
    Qt::CursorShape cursor = Qt::IBeamCursor;
    handler.ExecuteMouseCursor(nullptr, TInkoryTextPosition {}, cursor);
    EXPECT_EQ(log, (QStringList { "B", "A" }));
    EXPECT_EQ(cursor, Qt::PointingHandCursor) << "each handler sees what the one before left";
}

TEST(InkoryKeyboardHandlerTest, FlagIsClearedWhenAHandlerThrows)
{
    TInkoryKeyboardHandler handler;
    int calls = 0;
    // A lambda has no method pointer, so the address of this tag is passed in its place; being
    // static, it stays the same and valid.
    static const int CTag = 0;
    handler.AddKeyDownHandler(TInkoryKeyEvent(&handler, &CTag, [&](QObject*, std::uint16_t&, TShiftState) {
        ++calls;
        throw std::runtime_error("handler failed");
    }));
    std::uint16_t key = 1;
    EXPECT_THROW(handler.ExecuteKeyDown(nullptr, key, {}), std::runtime_error);
    // The second call is the real check: if the running flag were still set after the first
    // exception, the handler would be skipped, nothing would be thrown and the count would stay at
    // 1.
    EXPECT_THROW(handler.ExecuteKeyDown(nullptr, key, {}), std::runtime_error);
    EXPECT_EQ(calls, 2);
}
