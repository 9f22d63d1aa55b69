/*
 * Covers editor macros from recording to playback, with their binary file form in between. Events
 * reach a recorder through AddEvent, through typing in an attached editor or through Load, and
 * leave it through Saved or by being played into an editor. The file tests spell out the bytes as
 * hex; the playback tests compare the editor's lines, written with "|" between them, and its
 * caret. Loading replaces the macro held so far, and a recorder has to be stopped before it
 * records or plays.
 */
#include "tests/support/InkoryLinesEditor.h"
#include "tests/support/InkoryUserInput.h"

#include "inkory/addons/macros/InkoryMacroRecorder.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <limits>

#include <gtest/gtest.h>

namespace {

using TPos = TInkoryTextPosition;

QByteArray Saved(const TCustomEditorMacroRecorder& ARecorder)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ARecorder.SaveToStream(&buffer);
    return buffer.data();
}

void Load(TCustomEditorMacroRecorder& ARecorder, const QByteArray& ABytes)
{
    QBuffer buffer;
    buffer.setData(ABytes);
    buffer.open(QIODevice::ReadOnly);
    ARecorder.LoadFromStream(&buffer);
}

// Turns the hex spelling of a macro file into its bytes. Numbers are little endian, so f501 is
// command 501 (0x01F5).
QByteArray Hex(const char* AHex)
{
    return QByteArray::fromHex(AHex);
}

} // namespace

// A file starts with a four-byte event count, and a record starts with a two-byte command. A plain
// command adds one byte for the repeat count; characters and texts put their value before that
// byte, positions put theirs after it.
TEST(InkoryMacroRecorder, FilesAreWrittenAndReadByteForByte)
{
    const QString text = QStringLiteral("ab");
    const TPos position { 5, 10 };
    struct Case {
        const char* Name;
        std::function<void(TCustomEditorMacroRecorder&)> Fill;
        const char* Bytes;
    };
    // The type behind AddEvent's data pointer depends on the command: a QString for 515, a
    // position for 17. A text's length counts a closing zero unit, so "ab" is stored as 3 units
    // and the empty text as 1. Positions are written with the character before the line, 5 and
    // then 10.
    const Case cases[] = {
        { "empty", [](TCustomEditorMacroRecorder&) {}, "00000000" },
        { "one Backspace", [](TCustomEditorMacroRecorder& r) { r.AddEvent(501, QChar(), nullptr); }, "01000000f50101" },
        { "a character", [](TCustomEditorMacroRecorder& r) { r.AddEvent(514, QChar(u'\u00e9'), nullptr); },
            "010000000202e90001" },
        { "a text", [&](TCustomEditorMacroRecorder& r) { r.AddEvent(515, QChar(), const_cast<QString*>(&text)); },
            "0100000003020300000061006200000001" },
        { "an empty text", [](TCustomEditorMacroRecorder& r) { r.AddEvent(515, QChar(), nullptr); },
            "01000000030201000000000001" },
        { "a go-to with its position",
            [&](TCustomEditorMacroRecorder& r) { r.AddEvent(17, QChar(), const_cast<TPos*>(&position)); },
            "01000000110001050000000a000000" },
        // Recorded without data: (0, 0), so that playback acts at the caret.
        { "a set-bookmark without data", [](TCustomEditorMacroRecorder& r) { r.AddEvent(322, QChar(), nullptr); },
            "01000000420101"
            "00000000"
            "00000000" },
    };
    for (const Case& c : cases) {
        TInkoryMacroRecorder recorder;
        c.Fill(recorder);
        const QByteArray bytes = Saved(recorder);
        EXPECT_EQ(bytes.toHex(), QByteArray(c.Bytes)) << c.Name;
        // Saving the loaded macro again must give the same bytes, which compares the events'
        // contents where EventCount compares just their number.
        TInkoryMacroRecorder loaded;
        Load(loaded, bytes);
        EXPECT_EQ(loaded.EventCount(), recorder.EventCount()) << c.Name;
        EXPECT_EQ(Saved(loaded).toHex(), QByteArray(c.Bytes)) << c.Name;
    }
}

TEST(InkoryMacroRecorder, DamagedFilesAreRejectedAndTheHeldMacroStays)
{
    struct Case {
        const char* Name;
        const char* Bytes;
    };
    // The lengths are little-endian signed numbers: ffffffff is -1 and ffffff7f is 2147483647. A
    // length has to be held against the bytes that are left before it is used, down to a file one
    // unit short: length 2 followed by the single unit 6100.
    const Case cases[] = {
        { "negative text length",
            "01000000"
            "0302"
            "ffffffff"
            "01" },
        { "text longer than the file",
            "01000000"
            "0302"
            "ffffff7f"
            "610001" },
        { "text one unit longer than the file",
            "01000000"
            "0302"
            "02000000"
            "6100" },
        { "unknown command",
            "01000000"
            "e803"
            "01" }, // 1000 is not a command
        { "negative count", "ffffffff" },
        // A record the file ends in: nothing of it is made up.
        { "count cut short", "0100" },
        { "command code cut short",
            "01000000"
            "f5" },
        { "repeat count missing",
            "01000000"
            "f501" },
        { "character cut short",
            "01000000"
            "0202"
            "ff" },
        { "character without its repeat count",
            "01000000"
            "0202"
            "6100" },
        { "position cut short",
            "01000000"
            "1100"
            "01"
            "05000000"
            "0a00" },
        { "text without its repeat count",
            "01000000"
            "0302"
            "01000000"
            "0000" },
        // U+FFFF is no character: it was never typed.
        { "character U+FFFF",
            "01000000"
            "0202"
            "ffff"
            "ff7f" },
    };
    for (const Case& c : cases) {
        TInkoryMacroRecorder recorder;
        // The recorder already holds one Backspace. After the failed load it must still save as
        // exactly that event, so loading may not touch the held events before the whole file has
        // been accepted.
        recorder.AddEvent(501, QChar(), nullptr);
        EXPECT_THROW(Load(recorder, Hex(c.Bytes)), EInkoryMacroRecorderException) << c.Name;
        EXPECT_EQ(Saved(recorder).toHex(), QByteArray("01000000f50101")) << c.Name;
    }
}

TEST(InkoryMacroRecorder, FilesEndingBetweenRecordsKeepWhatWasRead)
{
    // A file that ends exactly between two records is accepted with the events read so far,
    // although its count promises more; ending inside a record is an error. The same recorder is
    // loaded three times, and the counts 2, 1 and 0 show that a load replaces the macro and does
    // not add to it.
    TInkoryMacroRecorder recorder;
    // Three events announced, two present.
    Load(recorder,
        Hex("03000000"
            "f50102"
            "0202610003"));
    ASSERT_EQ(recorder.EventCount(), 2);
    EXPECT_EQ(recorder.Events(0)->RepeatCount(), 2);
    EXPECT_EQ(recorder.Events(1)->RepeatCount(), 3);
    // Bytes after the counted records are not read.
    Load(recorder,
        Hex("01000000"
            "f50101"
            "f50101"));
    EXPECT_EQ(recorder.EventCount(), 1);
    // An empty file is an empty macro.
    Load(recorder, QByteArray());
    EXPECT_EQ(recorder.EventCount(), 0);
}

// Positions beyond any text are clamped when they are read, so that nothing computes with
// them unchecked; playing them puts the caret at the end of the text.
TEST(InkoryMacroRecorder, PositionsFromAFileAreClamped)
{
    TInkoryMacroRecorder recorder;
    // In these bytes 00000080 is the smallest int and ffffff7f the largest. The two events put
    // both extremes into the character as well as the line.
    Load(recorder,
        Hex("02000000"
            "1100"
            "01"
            "00000080"
            "ffffff7f" // go to (-2147483648, 2147483647)
            "1100"
            "01"
            "ffffff7f"
            "00000080")); // go to (2147483647, -2147483648)
    ASSERT_EQ(recorder.EventCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // The cast relies on command 17 being stored as a position event.
        const TPos position = static_cast<TInkoryPositionEvent*>(recorder.Events(i))->Position();
        EXPECT_GE(position.Char, 0);
        EXPECT_GE(position.Line, 0);
        // The largest value let through is 1073741823. Two such numbers add up to 2147483646,
        // which still fits an int.
        EXPECT_LT(position.Char, std::numeric_limits<int>::max() / 2 + 1);
        EXPECT_LT(position.Line, std::numeric_limits<int>::max() / 2 + 1);
    }
    // The second go-to decides the final line: its smallest-int line is clamped to 0, so the caret
    // ends on the first line. The text stays as it was.
    TInkoryLinesEditor editor("abc|def", { 1, 0 });
    recorder.PlaybackMacro(editor.Control);
    EXPECT_EQ(editor->TextPosition().Line, 0);
    EXPECT_EQ(editor.Lines(), "abc|def");
}

TEST(InkoryMacroRecorder, RecordedTypingPlaysBackThroughAFile)
{
    // Positions hold a character counted from 1 and a line counted from 0, so { 2, 0 } is just
    // behind the "x".
    TInkoryLinesEditor source("x|y", { 2, 0 });
    TInkoryMacroRecorder recorder;
    source->SetMacroRecorder(&recorder);
    recorder.RecordMacro(source.Control);
    // The text goes from "xab" through a line break that the first Backspace takes back. The
    // second Backspace removes the "b" and "c" follows, giving "xac".
    TypeText(source.Control, u"ab");
    PressKey(source.Control, Qt::Key_Return);
    PressKey(source.Control, Qt::Key_Backspace);
    PressKey(source.Control, Qt::Key_Backspace);
    TypeText(source.Control, u"c");
    recorder.Stop();
    EXPECT_EQ(source.Lines(), "xac|y");

    QTemporaryDir folder;
    const QString filename = folder.filePath(QStringLiteral("typing.macro"));
    recorder.SaveToFile(filename);
    TInkoryMacroRecorder loaded;
    loaded.LoadFromFile(filename);
    // The macro's name comes from the file name without folder and extension.
    EXPECT_EQ(loaded.MacroName(), "typing");

    // Typing was recorded as commands without positions, so the target starts with the same text
    // and caret as the source in order to end with the same result.
    TInkoryLinesEditor target("x|y", { 2, 0 });
    loaded.PlaybackMacro(target.Control);
    EXPECT_EQ(target.Lines(), "xac|y");
    EXPECT_EQ(loaded.State(), msStopped);
    // Playing does not record into the recorder that plays.
    source->SetMacroRecorder(&loaded);
    loaded.PlaybackMacro(source.Control);
    EXPECT_EQ(loaded.EventCount(), recorder.EventCount());
}

TEST(InkoryMacroRecorder, PlaybackUntilEndOfFileRepeatsWhileTheCaretGoesDown)
{
    TInkoryLinesEditor editor("a|b|c", { 1, 0 });
    TInkoryMacroRecorder recorder;
    // One round types "-", moves down and returns to the line's start. Rounds repeat while the
    // caret gets to a lower line: after the third round Down has no line to go to, so playback
    // ends with three dashes.
    recorder.AddEvent(514, QChar(u'-'), nullptr);
    recorder.AddEvent(TKeyCommands::Down, QChar(), nullptr);
    recorder.AddEvent(TKeyCommands::LineBegin, QChar(), nullptr);
    recorder.PlaybackMacro(editor.Control, true);
    EXPECT_EQ(editor.Lines(), "-a|-b|-c");

    // A macro that keeps the caret on its line runs once.
    TInkoryMacroRecorder stay;
    stay.AddEvent(514, QChar(u'+'), nullptr);
    // The caret still stands at the start of the last line, hence "+-c".
    stay.PlaybackMacro(editor.Control, true);
    EXPECT_EQ(editor.Lines(), "-a|-b|+-c");
}

TEST(InkoryMacroRecorder, PositionEventsPlayAtTheirPositionOrAtTheCaret)
{
    TInkoryLinesEditor editor("abc|def", { 3, 1 });
    // An entry without a value means that the command arrived with no position, which leaves the
    // caret's own position to be used.
    std::vector<std::optional<TPos>> seen;
    editor->Events().OnProcessCommand = [&](QObject*, TInkoryCommand& ACommand, QChar, void* AData) {
        if (ACommand == TKeyCommands::SetBookmark1 || ACommand == TKeyCommands::GoToXY)
            seen.push_back(AData ? std::optional<TPos>(*static_cast<TPos*>(AData)) : std::nullopt);
    };
    TInkoryMacroRecorder recorder;
    // A bookmark recorded without data is held as (0, 0) and must be played with a null data
    // pointer, not as a jump to that position.
    recorder.AddEvent(TKeyCommands::SetBookmark1, QChar(), nullptr);
    TPos target { 2, 0 };
    recorder.AddEvent(TKeyCommands::GoToXY, QChar(), &target);
    recorder.Events(1)->SetRepeatCount(3); // a position event plays once
    recorder.PlaybackMacro(editor.Control);
    // Two commands in all: the go-to runs once despite its repeat count of 3, which would
    // otherwise make four.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].has_value());
    EXPECT_EQ(seen[1], target);
    EXPECT_EQ(editor->TextPosition(), target);
}

TEST(InkoryMacroRecorder, HostCommandsFromAFileAreConfirmedFirst)
{
    TInkoryLinesEditor editor("", { 1, 0 });
    int hostCommands = 0;
    editor->Events().OnProcessUserCommand = [&](QObject*, TInkoryCommand&, QChar, void*) { ++hostCommands; };
    TInkoryMacroRecorder recorder;
    int asked = 0;
    bool answer = false;
    // The handler's answer goes back through AAllow. It is read from "answer" at the time of the
    // call, so the test can refuse first and agree later with the same handler.
    recorder.OnConfirmHostCommands = [&](TCustomEditorMacroRecorder*, TCustomInkory*, bool& AAllow) {
        ++asked;
        AAllow = answer;
    };
    Load(recorder,
        Hex("02000000"
            "e90301"
            "0202610001")); // command 1001, then "a"
    // Refusing stops the whole macro: the harmless "a" behind the host command is not typed
    // either.
    recorder.PlaybackMacro(editor.Control);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(hostCommands, 0);
    EXPECT_EQ(editor.Lines(), "");
    // The refusal was not remembered, so the next playback asks again and brings the count to 2.
    // Consent is remembered, so the third playback runs unasked; two runs give two host commands
    // and "aa".
    answer = true;
    recorder.PlaybackMacro(editor.Control);
    recorder.PlaybackMacro(editor.Control);
    EXPECT_EQ(asked, 2); // once agreed, not asked again for this macro
    EXPECT_EQ(hostCommands, 2);
    EXPECT_EQ(editor.Lines(), "aa");

    // A macro the user recorded is not asked about.
    TInkoryMacroRecorder recorded;
    // The same handler and the same command 1001 as before. The difference is that the event comes
    // from AddEvent and not from a file, so the counter stays at 2.
    recorded.OnConfirmHostCommands = recorder.OnConfirmHostCommands;
    recorded.AddEvent(1001, QChar(), nullptr);
    recorded.PlaybackMacro(editor.Control);
    EXPECT_EQ(asked, 2);
}

TEST(InkoryMacroRecorder, StatesChangeOnlyWhereAllowed)
{
    TInkoryLinesEditor editor("", { 1, 0 });
    TInkoryMacroRecorder recorder;
    int changes = 0;
    recorder.OnStateChange = [&](QObject*) { ++changes; };
    // A stopped recorder can neither pause nor resume. Stop, in contrast, is accepted in that
    // state and sends no notification.
    EXPECT_THROW(recorder.Pause(), EInkoryMacroRecorderException);
    EXPECT_THROW(recorder.Resume(), EInkoryMacroRecorderException);
    recorder.Stop();
    EXPECT_EQ(changes, 0);
    recorder.RecordMacro(editor.Control);
    // While recording, neither a second recording nor a playback may start; both throw and leave
    // the recording going.
    EXPECT_THROW(recorder.RecordMacro(editor.Control), EInkoryMacroRecorderException);
    EXPECT_THROW(recorder.PlaybackMacro(editor.Control), EInkoryMacroRecorderException);
    recorder.Pause();
    recorder.Resume();
    recorder.Stop();
    // One notification each for record, pause, resume and stop; the refused calls add none.
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(recorder.IsEmpty());
}

TEST(InkoryMacroRecorder, AttachedEditorsRecordAndPlayByShortcut)
{
    TInkoryLinesEditor editor("", { 1, 0 });
    const int bindings = editor->KeyCommands()->Count();
    {
        // The inner block ends the recorder's life while the editor lives on, so the checks after
        // it see what its destructor has undone.
        TInkoryMacroRecorder recorder;
        recorder.SetEditor(editor.Control);
        // Attaching adds one binding for recording and one for playback.
        EXPECT_EQ(editor->KeyCommands()->Count(), bindings + 2);
        // Ctrl+Shift+R starts and stops a recording. Ctrl+Shift+P plays when stopped, but pauses
        // or resumes while a recording is open.
        PressKey(editor.Control, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(recorder.State(), msRecording);
        TypeText(editor.Control, u"xy");
        PressKey(editor.Control, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier); // pause
        // Typed while paused: the dash reaches the editor but not the macro.
        TypeText(editor.Control, u"-");
        PressKey(editor.Control, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier); // nothing while paused
        EXPECT_EQ(recorder.State(), msPaused);
        PressKey(editor.Control, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier); // resume
        PressKey(editor.Control, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier); // stop
        EXPECT_EQ(recorder.State(), msStopped);
        // The starting and resuming shortcuts leave a command 0, which plays as nothing.
        ASSERT_EQ(recorder.EventCount(), 4);
        EXPECT_EQ(static_cast<TInkoryBasicEvent*>(recorder.Events(0))->Command(), 0);
        EXPECT_EQ(static_cast<TInkoryBasicEvent*>(recorder.Events(3))->Command(), 0);
        // The editor holds "xy-" at this point and the macro types "xy" behind it. A recorded dash
        // would show up as a second one.
        PressKey(editor.Control, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(editor.Lines(), "xy-xy");
    }
    // The recorder took its bindings and its handler away.
    EXPECT_EQ(editor->KeyCommands()->Count(), bindings);
    EXPECT_EQ(editor->HookedCommandHandlerCount(), 0);
}

// A recorder takes two neighbouring numbers, the one for recording first. They are given back here
// in reverse order of creation, and a new recorder gets the pair just released.
TEST(InkoryMacroRecorder, PrivateCommandNumbersReturnOnlyFromTheNewestRecorder)
{
    auto first = std::make_unique<TInkoryMacroRecorder>();
    auto second = std::make_unique<TInkoryMacroRecorder>();
    EXPECT_EQ(second->RecordCommandID(), first->PlaybackCommandID() + 1);
    EXPECT_EQ(second->PlaybackCommandID(), second->RecordCommandID() + 1);
    // Kept in variables because the recorders are gone when the numbers are compared.
    const TInkoryCommand secondRecord = second->RecordCommandID();
    const TInkoryCommand firstRecord = first->RecordCommandID();
    second.reset();
    // The temporary recorder dies at the end of the statement and releases the pair again. The
    // check after first.reset() depends on that, since otherwise the temporary would be the newest
    // holder.
    EXPECT_EQ(TInkoryMacroRecorder().RecordCommandID(), secondRecord);
    first.reset();
    EXPECT_EQ(TInkoryMacroRecorder().RecordCommandID(), firstRecord);
}

TEST(InkoryMacroRecorder, EventsReadTheirTextForm)
{
    TInkoryPositionEvent position;
    // Leading blanks are skipped, and the number behind the value is the repeat count.
    position.InitializeFromText(QStringLiteral(" (5, 10) 2"));
    EXPECT_EQ(position.Position(), (TPos { 5, 10 }));
    EXPECT_EQ(position.RepeatCount(), 2);
    TInkoryTextEvent text;
    // A doubled quote inside the quoted text stands for one quote.
    text.InitializeFromText(QStringLiteral("'it''s' 3"));
    EXPECT_EQ(text.Value(), "it's");
    EXPECT_EQ(text.RepeatCount(), 3);
    TInkoryCharEvent character;
    // Without text the event falls back to a blank played once; likewise, a repeat count that is
    // no number becomes 1 below.
    character.InitializeFromText(QString());
    EXPECT_EQ(character.Key(), QChar(u' '));
    EXPECT_EQ(character.RepeatCount(), 1);
    TInkoryBasicEvent basic;
    basic.InitializeFromText(QStringLiteral("x"));
    EXPECT_EQ(basic.RepeatCount(), 1);
}
