/*
 * Pins down the starting state of the editor control, the limits its setters enforce and what is
 * carried over when one object is assigned to another. The tests work on a control that is never
 * shown, through its accessors alone. Applying a whole option set with SetOptions also updates
 * what depends on it, while SetOption and Assign change just the stored set.
 */
#include "inkory/core/control/CustomInkory.h"

#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryRightMargin.h"
#include "inkory/core/options/InkoryTabs.h"
#include "inkory/core/options/InkoryWordWrap.h"
#include "inkory/core/options/InkoryFonts.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

TEST(CustomInkoryTest, NewControlDefaults)
{
    TInkory control;
    // An empty control holds one empty line, not zero. View positions start at 1, 1, while text
    // positions count lines from 0.
    EXPECT_EQ(control.Lines()->Count(), 1);
    EXPECT_EQ(control.Lines()->Strings(0), QString());
    EXPECT_EQ(control.ViewPosition(), (TInkoryViewPosition { 1, 1 }));
    EXPECT_EQ(control.SelectionStartPosition(), (TInkoryTextPosition { 1, 0 }));
    EXPECT_EQ(control.SelectionEndPosition(), (TInkoryTextPosition { 1, 0 }));
    // The number has eight bits set, one for each option named below. Checking both forms also
    // pins the order of the enumerators, which a comparison of sets alone would not notice.
    EXPECT_EQ(control.Options().ToBits(), 2550u);
    EXPECT_EQ(control.Options(),
        (TInkoryOptions { eoAutoIndent, eoDragDropEditing, eoLoadColors, eoLoadFontNames, eoLoadFontSizes,
            eoLoadFontStyles, eoShowControlCharacters, eoShowNullCharacters }));
    EXPECT_FALSE(control.Modified());
    EXPECT_FALSE(control.ReadOnly());
    EXPECT_TRUE(control.WantReturns());
    EXPECT_EQ(control.OvertypeMode(), omInsert);
    EXPECT_EQ(control.BorderStyle(), bsSingle);
    EXPECT_EQ(control.FileMaxReadBufferSize(), 524288);
    EXPECT_EQ(control.FileMinShowProgressSize(), 4194304);
    EXPECT_EQ(control.LineSpacing(), 0);
    EXPECT_EQ(control.MaxLength(), 0);
    EXPECT_EQ(control.ZoomPercentage(), 100);
    EXPECT_EQ(control.TopLine(), 1);
    EXPECT_TRUE(control.CanChangeSize());
    EXPECT_FALSE(control.SimpleMode());
    // The full default command list is expected here; the assignment test relies on the same
    // count.
    EXPECT_EQ(control.KeyCommands()->Count(), 91);
    EXPECT_EQ(control.Fonts()->Text()->Name(), QStringLiteral("Courier New"));
    EXPECT_EQ(control.size(), QSize(200, 150));
    EXPECT_EQ(control.viewport()->cursor().shape(), Qt::IBeamCursor);
    EXPECT_TRUE(control.viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_TRUE(control.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(control.focusPolicy(), Qt::StrongFocus);
    EXPECT_FALSE(control.AcceptsDroppedFiles());
    // The line buffer has to point back to the control that created it.
    EXPECT_EQ(control.Lines()->Owner(), &control);
    ASSERT_NE(control.Highlighter(), nullptr);
    EXPECT_EQ(control.Highlighter()->Host() != nullptr, true);
}

TEST(CustomInkoryTest, BufferSizesAreClamped)
{
    TInkory control;
    // 1024 is the smallest size that is kept. Smaller values, zero and negative ones are raised to
    // it, while 1025 passes unchanged.
    const struct {
        int Given;
        int Stored;
    } reads[] = { { 100, 1024 }, { 1024, 1024 }, { 0, 1024 }, { -5, 1024 }, { 1025, 1025 }, { 65536, 65536 } };
    for (const auto& c : reads) {
        control.SetFileMaxReadBufferSize(c.Given);
        EXPECT_EQ(control.FileMaxReadBufferSize(), c.Stored) << c.Given;
    }
    // This size is 64 bits wide. 1 shifted by 40 does not fit into 32 bits, so the case would fail
    // if the value were narrowed on the way. The cast comes before the shift for the same reason.
    const struct {
        qint64 Given;
        qint64 Stored;
    } progress[] = { { 0, 1024 }, { 1024, 1024 }, { 1025, 1025 }, { qint64(1) << 40, qint64(1) << 40 } };
    for (const auto& c : progress) {
        control.SetFileMinShowProgressSize(c.Given);
        EXPECT_EQ(control.FileMinShowProgressSize(), c.Stored) << c.Given;
    }
}

TEST(CustomInkoryTest, DropFilesFollowTheOptionsSetter)
{
    TInkory control;
    control.SetOption(eoDropFiles, true);
    EXPECT_FALSE(control.AcceptsDroppedFiles()) << "SetOption switches the member only";
    // The option is cleared again so that the SetOptions call below really switches it from off to
    // on.
    control.SetOption(eoDropFiles, false);
    control.SetOptions(control.Options() + eoDropFiles);
    EXPECT_TRUE(control.AcceptsDroppedFiles());
    control.SetOptions(control.Options() - eoDropFiles);
    EXPECT_FALSE(control.AcceptsDroppedFiles());
}

TEST(CustomInkoryTest, ModifiedFiresAndResetsLineStates)
{
    TInkory control;
    int modified = 0;
    control.Events().OnModified = [&](QObject* ASender) {
        EXPECT_EQ(ASender, &control);
        ++modified;
    };
    control.Lines()->SetText(QStringLiteral("a\nb\nc"));
    control.Lines()->SetLineState(1, lsModified);
    control.SetModified(true);
    // Setting the value it already has must not fire the event a second time.
    control.SetModified(true);
    EXPECT_EQ(modified, 1);
    control.SetModified(false);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(control.Lines()->LineState(1), lsNormal);
}

TEST(CustomInkoryTest, AssignCopiesSettingsOnly)
{
    TInkory source;
    // The values set on the source differ from the defaults of a new control, so a match in dest
    // can only come from the copy.
    source.SetOptions(TInkoryOptions { eoTrimTrailingSpaces, eoDropFiles });
    source.SetLineSpacing(3);
    source.SetReadOnly(true);
    source.SetWantReturns(false);
    source.SetBorderStyle(bsNone);
    source.Fonts()->Text()->SetSize(15);
    source.Colors()->SetEditorBackground(clYellow);
    source.Caret()->SetVisible(false);
    source.RightMargin()->SetPosition(100);
    source.Tabs()->SetWidth(7);
    source.WordWrap()->SetActive(true);
    source.Highlighter()->SetName(QStringLiteral("Source highlighter"));
    source.Lines()->SetText(QStringLiteral("source text"));
    source.Events().OnChange = [](QObject*) {};
    // The source has no commands left, so the 91 found in dest at the end show that its own list
    // was not touched.
    source.KeyCommands()->Clear();

    TInkory dest;
    dest.Lines()->SetText(QStringLiteral("own text"));
    dest.Assign(&source);
    EXPECT_EQ(dest.Options(), source.Options());
    EXPECT_FALSE(dest.AcceptsDroppedFiles()) << "the set is copied without the setter";
    EXPECT_EQ(dest.LineSpacing(), 3);
    EXPECT_TRUE(dest.ReadOnly());
    EXPECT_FALSE(dest.WantReturns());
    EXPECT_EQ(dest.BorderStyle(), bsNone);
    EXPECT_EQ(dest.Fonts()->Text()->Size(), 15);
    // The font settings are copied into the font object that dest already has. Sharing the pointer
    // would tie both controls to one font.
    EXPECT_NE(dest.Fonts()->Text(), source.Fonts()->Text());
    EXPECT_EQ(dest.Colors()->EditorBackground(), clYellow);
    EXPECT_FALSE(dest.Caret()->Visible());
    EXPECT_EQ(dest.RightMargin()->Position(), 100);
    EXPECT_EQ(dest.Tabs()->Width(), 7);
    EXPECT_TRUE(dest.WordWrap()->Active());
    EXPECT_EQ(dest.Highlighter()->Name(), QString()) << "the highlighter is not copied";

    EXPECT_EQ(dest.Lines()->Strings(0), QStringLiteral("own text")) << "text is not copied";
    EXPECT_FALSE(dest.Events().OnChange) << "events are not copied";
    EXPECT_EQ(dest.KeyCommands()->Count(), 91);

    // A plain QObject has no editor settings to copy, and Assign answers with an exception instead
    // of ignoring it.
    QObject other;
    EXPECT_THROW(dest.Assign(&other), EConvertError);
}

TEST(CustomInkoryTest, PropertySetters)
{
    TInkory control;
    // A null list empties the commands; it does not bring back the defaults.
    control.SetKeyCommands(nullptr);
    EXPECT_EQ(control.KeyCommands()->Count(), 0);

    // The name is split after the last slash, so the path keeps its trailing slash.
    control.SetFullFilename(QStringLiteral("/home/user/notes/todo.txt"));
    EXPECT_EQ(control.Filename(), QStringLiteral("todo.txt"));
    EXPECT_EQ(control.FilePath(), QStringLiteral("/home/user/notes/"));

    // Indexes 8 and -1 are out of range and are ignored without an error. 7 is accepted, and its
    // neighbour 6 must stay as it was.
    control.SetMouseScrollCursors(8, Qt::CrossCursor);
    control.SetMouseScrollCursors(-1, Qt::CrossCursor);
    control.SetMouseScrollCursors(7, Qt::CrossCursor);
    EXPECT_EQ(control.MouseScrollCursors(7), Qt::CrossCursor);
    EXPECT_NE(control.MouseScrollCursors(6), Qt::CrossCursor);

    // This is no real stream. Only its address is compared, so nothing may read, close or delete
    // it.
    QIODevice* stream = reinterpret_cast<QIODevice*>(&control);
    EXPECT_EQ(control.CreateHighlighterStream(QStringLiteral("C++")), nullptr);
    // The handler returns the stream through the reference and leaves it alone for other names.
    // Before a handler is set, the result is null.
    control.Events().OnCreateHighlighterStream = [&](QObject*, const QString& AName, QIODevice*& AStream) {
        if (AName == QLatin1String("C++"))
            AStream = stream;
    };
    EXPECT_EQ(control.CreateHighlighterStream(QStringLiteral("C++")), stream);
}

TEST(CustomInkoryTest, LinesSetterCopiesTheText)
{
    TInkory control;
    // These lines belong to no control.
    TInkoryLines other(nullptr);
    other.SetText(QStringLiteral("first\nsecond\nthird"));
    control.SetLines(&other);
    ASSERT_EQ(control.Lines()->Count(), 3);
    EXPECT_EQ(control.Lines()->Strings(2), QStringLiteral("third"));
    // The control keeps its own buffer and takes over just the text. The local object is destroyed
    // before the control when the test ends, so a stored pointer would dangle.
    EXPECT_NE(control.Lines(), &other);
}
