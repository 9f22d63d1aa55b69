// Opening a highlighted text does not wait for the states of all its lines: a jump right
// after the open paints its line in the right colours, edits made while the rest is
// worked out in idle slices leave every state as a scan from the top gives it, and the
// fold ranges follow.
#include "inkory/addons/folding/InkoryCodeFoldingRange.h"
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/options/InkoryActiveLine.h"
#include "inkory/core/options/InkoryCaret.h"
#include "inkory/core/options/InkoryCodeFolding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int LineCount = 80000;
constexpr int CommentOpen = 30000; // a block comment runs from here ...
constexpr int CommentClose = 70010; // ... to here, over the jump target
constexpr int Target = 70000;

// C++ whose lines hold comment symbols in strings and line comments, which must not open
// a block comment, and one block comment over many thousand lines.
QString Text()
{
    QStringList lines;
    for (int i = 0; i < LineCount; ++i) {
        const bool inComment = i > CommentOpen && i < CommentClose;
        if (i == CommentOpen)
            lines << QStringLiteral("int opened = 1; /* the long comment");
        else if (i == CommentClose)
            lines << QStringLiteral("   ends here */ int closed = 2;");
        else if (i % 7 == 0)
            lines << QStringLiteral("const char* s%1 = \"/* not a comment\"; // nor /* this").arg(i);
        else if (i % 11 == 0 && !inComment)
            lines << QStringLiteral("void f%1() { /* short */ return; }").arg(i);
        else if (i % 100 == 1)
            lines << QStringLiteral("namespace n%1 {").arg(i);
        else if (i % 100 == 50)
            lines << QStringLiteral("}");
        else
            lines << QStringLiteral("    value = value * %1 + 0x1F; // note").arg(i);
    }
    return lines.join(u'\n');
}

// The state of every line when each is tokenized from the one before.
std::vector<void*> ExactStates(TInkory& AEditor)
{
    TInkoryHighlighter* highlighter = AEditor.Highlighter();
    std::vector<void*> states;
    highlighter->ResetRange();
    for (int i = 0; i < AEditor.Lines()->Count(); ++i) {
        highlighter->SetLine(AEditor.Lines()->TextLines(i));
        highlighter->NextToEndOfLine();
        states.push_back(highlighter->Range());
    }
    return states;
}

bool RunUntil(const std::function<bool()>& ADone)
{
    QElapsedTimer timer;
    timer.start();
    while (!ADone() && timer.elapsed() < 20000)
        QCoreApplication::processEvents();
    return ADone();
}

QImage Frame(TInkory& AEditor)
{
    QImage image(AEditor.viewport()->size(), QImage::Format_RGB32);
    AEditor.viewport()->render(&image);
    return image;
}

class BackgroundScans : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FFile = FDir.filePath(QStringLiteral("large.cpp"));
        QFile file(FFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Text().toUtf8());
        file.close();
        FEditor.resize(600, 400);
        FEditor.show();
        FEditor.Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Highlighters/C++.json"));
        FEditor.LoadFromFile(FFile);
    }

    TInkoryLines* Lines() { return FEditor.Lines(); }
    bool AllKnown() { return Lines()->RangesKnown() == INT_MAX; }

    QTemporaryDir FDir;
    QString FFile;
    TInkory FEditor;
};

TEST_F(BackgroundScans, AJumpRightAfterTheOpenPaintsTheStatesAScanFromTheTopGives)
{
    // Frames compared: without the blinking caret, the fold guides that come later and
    // the active line, whose colour follows the focus that the window gets meanwhile.
    FEditor.Caret()->SetVisible(false);
    FEditor.ActiveLine()->SetVisible(false);
    FEditor.CodeFolding()->SetVisible(false);
    FEditor.LoadFromFile(FFile);
    ASSERT_LT(Lines()->RangesKnown(), Target) << "the open worked out every state before it returned";
    FEditor.GoToLineAndSetPosition(Target, 1, rpMiddle);
    const QImage jumped = Frame(FEditor);
    const int known = Lines()->RangesKnown();
    ASSERT_GT(known, Target) << "the frame at the target did not ask for its states";

    const std::vector<void*> exact = ExactStates(FEditor);
    for (int i = 0; i < known && i < LineCount; ++i)
        ASSERT_EQ(Lines()->StoredRanges(i), exact[std::size_t(i)]) << "line " << i;
    EXPECT_NE(exact[Target - 1], FEditor.Highlighter()->MainRules()) << "the target lies inside the comment";

    ASSERT_TRUE(RunUntil([&] { return AllKnown(); }));
    for (int i = 0; i < LineCount; ++i)
        ASSERT_EQ(Lines()->StoredRanges(i), exact[std::size_t(i)]) << "line " << i;
    EXPECT_EQ(Frame(FEditor), jumped) << "the frame changed once the rest was scanned";
}

// The one block comment lies far past the lines the open shows, so the control's own
// tokenizer never opened it before the jump: the lines painted inside it still close it
// where it ends.
TEST(BackgroundScansFarComment, AJumpIntoACommentNeverOpenedBeforeClosesItWhereItEnds)
{
    constexpr int Count = 60000;
    constexpr int Open = 50000;
    QStringList lines;
    for (int i = 0; i < Count; ++i)
        lines << (i == Open       ? QStringLiteral("/* the only comment")
                : i == Open + 100 ? QStringLiteral("ends */ int after = 2; // here")
                                  : QStringLiteral("int value = %1;").arg(i));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("far.cpp"));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join(u'\n').toUtf8());
    file.close();
    TInkory editor;
    editor.resize(600, 400);
    editor.show();
    editor.Caret()->SetVisible(false);
    editor.ActiveLine()->SetVisible(false);
    editor.CodeFolding()->SetVisible(false);
    editor.Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Highlighters/C++.json"));
    editor.LoadFromFile(fileName);
    Frame(editor);
    editor.GoToLineAndSetPosition(Open + 95, 1, rpMiddle);
    const QImage jumped = Frame(editor);
    ExactStates(editor); // tokenizes every line, the comment's opening too
    editor.viewport()->update();
    EXPECT_EQ(Frame(editor), jumped) << "the frame changed once the comment had been opened from the top";
}

// Edits at, before and after the first line whose state is not known yet, while the
// idle slices work: once they are done every state is what a scan from the top gives.
TEST_F(BackgroundScans, EditsDuringTheScanLeaveTheStatesOfAScanFromTheTop)
{
    struct TCase {
        const char* Name;
        std::function<void(TInkoryLines*, int)> Edit; // with the first line not known
    };
    const std::vector<TCase> cases = {
        { "comment opened before", [](TInkoryLines* ALines, int) { ALines->SetStrings(5, "/* opened"); } },
        { "comment closed before",
            [](TInkoryLines* ALines, int) {
                ALines->SetStrings(5, "/* opened");
                ALines->SetStrings(8, "closed */");
            } },
        { "lines inserted before", [](TInkoryLines* ALines, int) { ALines->InsertText(3, "/* a\nb\nc"); } },
        { "lines deleted over it", [](TInkoryLines* ALines, int AKnown) { ALines->DeleteLines(AKnown - 2, 5); } },
        { "line changed past it",
            [](TInkoryLines* ALines, int AKnown) { ALines->SetStrings(AKnown + 100, "x */ y /* z"); } },
        { "lines appended", [](TInkoryLines* ALines, int) { ALines->Add("/* tail"); } },
    };
    for (const TCase& edit : cases) {
        SCOPED_TRACE(edit.Name);
        FEditor.LoadFromFile(FFile);
        Frame(FEditor);
        const int known = Lines()->RangesKnown();
        ASSERT_LT(known, LineCount - 200);
        ASSERT_GT(known, 10);
        edit.Edit(Lines(), known);
        Frame(FEditor);
        ASSERT_TRUE(RunUntil([&] { return AllKnown(); }));
        const std::vector<void*> exact = ExactStates(FEditor);
        for (int i = 0; i < Lines()->Count(); ++i)
            ASSERT_EQ(Lines()->StoredRanges(i), exact[std::size_t(i)]) << "line " << i;
    }
}

// A jump far ahead right after the open works out the states before it: edits made
// between the open and the jump count, not what the lines held when the open returned.
TEST_F(BackgroundScans, EditsRightAfterTheOpenCountForAJump)
{
    struct TCase {
        const char* Name;
        std::function<void(TInkoryLines*)> Edit;
    };
    const std::vector<TCase> cases = {
        { "comment opened before", [](TInkoryLines* ALines) { ALines->SetStrings(5, "/* opened"); } },
        { "lines inserted before", [](TInkoryLines* ALines) { ALines->InsertText(3, "/* a\nb\nc"); } },
        { "comment opening deleted", [](TInkoryLines* ALines) { ALines->DeleteLines(CommentOpen - 2, 5); } },
        { "plain line now closes the comment",
            [](TInkoryLines* ALines) { ALines->SetStrings(Target - 5, "x */ int y;"); } },
        // The memory the loaded lines were in goes while the job's threads still read it.
        { "whole text replaced", [](TInkoryLines* ALines) { ALines->SetText(Text()); } },
    };
    for (const TCase& edit : cases) {
        SCOPED_TRACE(edit.Name);
        FEditor.GoToLineAndSetPosition(1, 1, rpMiddle); // the open keeps the place of the last case
        FEditor.LoadFromFile(FFile);
        Frame(FEditor);
        ASSERT_LT(Lines()->RangesKnown(), Target - 100);
        edit.Edit(Lines());
        FEditor.GoToLineAndSetPosition(Target, 1, rpMiddle);
        Frame(FEditor);
        const int known = Lines()->RangesKnown();
        ASSERT_GT(known, Target);
        const std::vector<void*> exact = ExactStates(FEditor);
        for (int i = 0; i < known && i < Lines()->Count(); ++i)
            ASSERT_EQ(Lines()->StoredRanges(i), exact[std::size_t(i)]) << "line " << i;
    }
}

// A text closed right after it was opened, its states still being worked out beside it.
TEST_F(BackgroundScans, ClosingRightAfterTheOpenEndsTheWorkOnItsStates)
{
    for (int round = 0; round < 3; ++round) {
        auto editor = std::make_unique<TInkory>();
        editor->resize(600, 400);
        editor->show();
        editor->Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Highlighters/C++.json"));
        editor->LoadFromFile(FFile);
        if (round > 0)
            editor->Lines()->SetStrings(round, "/* an edit as well");
        editor.reset();
    }
    // The control in use meanwhile still gets its states.
    FEditor.GoToLineAndSetPosition(Target, 1, rpMiddle);
    Frame(FEditor);
    ASSERT_GT(Lines()->RangesKnown(), Target);
}

TEST_F(BackgroundScans, FoldRangesFollowInIdleTimeOrAtOnceForAFoldCommand)
{
    EXPECT_EQ(FEditor.AllCodeFoldingRanges()->AllCount(), 0) << "the open waited for the fold scan";
    ASSERT_TRUE(RunUntil([&] { return FEditor.AllCodeFoldingRanges()->AllCount() > 0; }));
    const int folds = FEditor.AllCodeFoldingRanges()->AllCount();

    FEditor.LoadFromFile(FFile);
    FEditor.CollapseAll();
    TInkoryAllCodeFoldingRanges* all = FEditor.AllCodeFoldingRanges();
    ASSERT_EQ(all->AllCount(), folds);
    int collapsed = 0;
    for (int i = 0; i < all->AllCount(); ++i)
        collapsed += all->GetItem(i)->Collapsed ? 1 : 0;
    EXPECT_GT(collapsed, 100) << "collapsing right after the open found nothing to collapse";
}

} // namespace
