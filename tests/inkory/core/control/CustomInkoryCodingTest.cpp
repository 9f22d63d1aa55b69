/*
 * Checks encoding and decoding in place, on the selection or, when there is none, on the whole
 * text. The result replaces the source as one undo step. Errors and the read-only state have to
 * leave the text as it was.
 */
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/codecs/InkoryCodecs.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "platform/codecs/BaseNCoder.h"
#include "platform/encoding/Encoding.h"
#include "tests/support/ShownInkory.h"

#include <gtest/gtest.h>

namespace {

using TEditor = TShownInkory;

} // namespace

TEST(CustomInkoryCoding, WholeTextEncodesAndDecodesBackInOneUndoStep)
{
    TEditor editor(QStringLiteral("Hi\nthere"));
    editor->Encode(eBase64);
    // The line break goes in as a single line feed: "SGkK" is "Hi" plus that byte. The result is
    // 12 characters long, which puts the caret at 13.
    EXPECT_EQ(editor->Text(), QStringLiteral("SGkKdGhlcmU="));
    EXPECT_FALSE(editor->SelectionAvailable());
    EXPECT_EQ(editor->TextPosition(), (TInkoryTextPosition { 13, 0 }));
    editor->Decode(eBase64);
    EXPECT_EQ(editor->Text(), QStringLiteral("Hi\nthere"));
    editor->DoUndo();
    EXPECT_EQ(editor->Text(), QStringLiteral("SGkKdGhlcmU="));
    editor->DoUndo();
    EXPECT_EQ(editor->Text(), QStringLiteral("Hi\nthere"));
}

TEST(CustomInkoryCoding, SelectionOnlyAndTheBufferEncodingPicksTheHexCodec)
{
    TEditor editor(QStringLiteral("say A!"));
    editor->SetTextPositionAndSelection({ 6, 0 }, { 5, 0 }, { 6, 0 });
    // In UTF-16 with the low byte first, "A" is the bytes 41 00, hence "4100"; the text around the
    // selection stays.
    editor->Lines()->SetEncoding(TEncoding::Unicode());
    editor->Encode(eHex);
    EXPECT_EQ(editor->Text(), QStringLiteral("say 4100!"));
}

TEST(CustomInkoryCoding, NoneSelectsAllAndErrorsOrReadOnlyChangeNothing)
{
    TEditor editor(QStringLiteral("a!c"));
    editor->Encode(eNone);
    EXPECT_EQ(editor->SelectedText(), QStringLiteral("a!c"));
    // eNone left everything selected; clearing that makes the next calls work on the whole text by
    // default.
    editor->ClearSelection();
    EXPECT_THROW(editor->Decode(eBase64), EBaseNError);
    EXPECT_EQ(editor->Text(), QStringLiteral("a!c"));
    EXPECT_THROW(editor->Decode(eOctal), EConvertError);

    editor->SetReadOnly(true);
    editor->ClearSelection();
    editor->Encode(eRotate13);
    EXPECT_EQ(editor->Text(), QStringLiteral("a!c"));
    editor->SetReadOnly(false);
    // The same call that did nothing while read-only now turns "a" into "n" and "c" into "p"; "!"
    // has no counterpart.
    editor->Encode(eRotate13);
    EXPECT_EQ(editor->Text(), QStringLiteral("n!p"));
}
