// A change repaints only the rows it touched, and the window then shows what a whole
// frame would.
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/input/InkoryKeyCommands.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryColors.h"
#include "inkory/core/options/InkoryFonts.h"
#include "tests/inkory/core/paint/WindowPixels.h"

#include <QApplication>
#include <QPaintEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

// An event filter that notes the area of each paint the watched object gets. It only listens: the
// answer to the event comes from the base class.
class TPaintRegions : public QObject {
public:
    std::vector<QRect> Rects;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // A region made of separate strips is kept as the one rectangle around them, so two dirty
        // rows far apart count as a tall paint and not as two low ones.
        if (AEvent->type() == QEvent::Paint)
            Rects.push_back(static_cast<QPaintEvent*>(AEvent)->region().boundingRect());
        // The base class answers false, so the event goes on to the viewport and the rows really
        // are painted; answering true here would leave the window stale.
        return QObject::eventFilter(AWatched, AEvent);
    }
};

TEST(InkoryPartialRepaint, TypedCharacterRepaintsItsRowsOnly)
{
    // Declared before the filter, so the filter is destroyed first; Qt drops a destroyed filter
    // object from the object it watched.
    TInkory editor;
    editor.resize(400, 240);
    QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
    editor.Fonts()->Text()->SetFont(font);
    editor.Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Highlighters/C++.json"));
    editor.CodeFolding()->SetVisible(true);
    editor.SetText(QStringLiteral("void f() {\n    if (a) {\n        b(); /* open\n    }\n*/ }\nc();\n"));
    editor.InitCodeFolding();
    editor.show();
    qApp->processEvents();
    TPaintRegions regions;
    editor.viewport()->installEventFilter(&regions);
    // Text typed inside a line, then a comment opened that recolours the lines after it.
    const struct {
        TInkoryTextPosition At;
        const char* Typed;
    } edits[] = { { { 13, 2 }, "x;" }, { { 11, 0 }, " /*" } };
    for (const auto& edit : edits) {
        // Moving the caret causes paints of its own. They are let through first and then cleared,
        // so that what is recorded afterwards comes from the typing.
        editor.SetTextPosition(edit.At);
        qApp->processEvents();
        regions.Rects.clear();
        for (const char* c = edit.Typed; *c; ++c)
            editor.CommandProcessor(TKeyCommands::Char, QLatin1Char(*c), nullptr);
        // Delivers the pending update requests and nothing else. Running the whole event loop here
        // could let timers add paints that have nothing to do with the edit.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        // Without a recorded paint the loop below would check nothing and the test would pass.
        ASSERT_FALSE(regions.Rects.empty()) << edit.Typed;
        // The editor is 240 pixels high, so half the viewport is 120 at most; a paint of the whole
        // viewport is always over the limit.
        for (const QRect& rect : regions.Rects)
            EXPECT_LT(rect.height(), editor.viewport()->height() / 2) << edit.Typed;
        // Grabbed before the repaint, which paints the whole viewport at once and would cover up
        // any stale pixel. The second grab is the reference for the first.
        const QImage partial = ShownViewport(editor);
        editor.viewport()->repaint();
        EXPECT_EQ(partial, ShownViewport(editor)) << edit.Typed;
    }
}

// Nested blocks over several pages, so that guide lines, the caret line and folds are
// all in view.
QString NestedText()
{
    QStringList lines;
    for (int i = 0; i < 40; ++i) {
        lines << QStringLiteral("void f%1() {").arg(i);
        lines << QStringLiteral("    if (a%1) {").arg(i);
        lines << QStringLiteral("        b(%1); // note").arg(i);
        lines << QStringLiteral("        c = \"text\";");
        lines << QStringLiteral("    }");
        lines << QStringLiteral("}");
    }
    return lines.join(u'\n');
}

// Each change repaints only what the control asks Qt for; the window must then show
// exactly what a whole repaint of the same state shows: no pixel of an earlier frame
// may stay behind.
TEST(InkoryPartialRepaint, WindowAfterEachChangeMatchesAWholeRepaint)
{
    TInkory editor;
    editor.resize(420, 260);
    editor.Fonts()->Text()->SetFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    editor.Highlighter()->LoadFromFile(QStringLiteral(SCRIVELLE_FIXTURES "/../../data/Highlighters/C++.json"));
    editor.CodeFolding()->SetVisible(true);
    editor.SetText(NestedText());
    editor.InitCodeFolding();
    editor.show();
    editor.setFocus();
    qApp->processEvents();
    const auto type = [&](const char* AText) {
        for (const char* c = AText; *c; ++c)
            editor.CommandProcessor(TKeyCommands::Char, QLatin1Char(*c), nullptr);
    };
    // The entries run in this order on one editor, and each starts from the caret, options and
    // text the one before left behind. Moving or dropping one changes what the following ones
    // test.
    const struct {
        const char* Name;
        std::function<void()> Change;
    } changes[] = {
        { "caret moved down a row",
            [&] {
                editor.SetTextPosition({ 5, 3 });
            } },
        { "caret moved right", [&] { editor.CommandProcessor(TKeyCommands::Right, QChar(), nullptr); } },
        { "caret moved down by key", [&] { editor.CommandProcessor(TKeyCommands::Down, QChar(), nullptr); } },
        { "caret moved up by key", [&] { editor.CommandProcessor(TKeyCommands::Up, QChar(), nullptr); } },
        { "caret to the line end", [&] { editor.CommandProcessor(TKeyCommands::LineEnd, QChar(), nullptr); } },
        { "guides highlighted",
            [&] {
                editor.SetTextPosition({ 1, 1 }); // in the inner block's first line
                editor.Colors()->SetCodeFoldingIndentHighlight(RGBToColor(200, 0, 0));
                // The current options are read, changed and set back, so the others stay as they
                // were. The later calls that pass a new set replace them all, which also turns
                // this highlight off again.
                auto options = editor.CodeFolding()->GuideLines()->Options();
                options.Set(cfgHighlightIndentGuides, true);
                editor.CodeFolding()->GuideLines()->SetOptions(options);
                // Asks for the whole viewport, so this entry mostly prepares the state. The key in
                // the next entry is what must find the guide rows to repaint by itself.
                editor.viewport()->update();
            } },
        { "caret moved up to the outer block under highlighted guides",
            [&] { editor.CommandProcessor(TKeyCommands::Up, QChar(), nullptr); } },
        { "guides hidden in the caret row",
            [&] {
                editor.SetTextPosition({ 1, 0 }); // on the first line of a block
                editor.CodeFolding()->GuideLines()->SetOptions(
                    TInkoryCodeFoldingGuideLineOptions({ cgfHideInActiveRow }));
                editor.viewport()->update();
            } },
        { "caret moved into the block with guides hidden in its row",
            [&] { editor.CommandProcessor(TKeyCommands::Down, QChar(), nullptr); } },
        { "the fold column marks the caret's range",
            [&] {
                editor.CodeFolding()->GuideLines()->SetOptions({});
                editor.CodeFolding()->SetOption(cfoHighlightFoldingLine, true);
                editor.Colors()->SetCodeFoldingFoldingLineHighlight(RGBToColor(200, 0, 0));
                editor.SetTextPosition({ 1, 7 }); // in the inner block of the second function
                editor.viewport()->update();
            } },
        { "caret moved up to the outer range with the range marked",
            [&] { editor.CommandProcessor(TKeyCommands::Up, QChar(), nullptr); } },
        { "selection grown", [&] { editor.CommandProcessor(TKeyCommands::SelectionDown, QChar(), nullptr); } },
        { "selection dropped",
            [&] {
                editor.SetTextPosition({ 1, 1 });
            } },
        { "caret placed inside a line",
            [&] {
                editor.SetTextPosition({ 9, 2 });
            } },
        { "text typed in a visible row", [&] { type("xy"); } },
        { "a brace typed", [&] { type(" {"); } },
        { "scrolled a page down", [&] { editor.SetTopLine(editor.TopLine() + editor.VisibleLineCount()); } },
        { "scrolled a page back", [&] { editor.SetTopLine(1); } },
        { "fold collapsed", [&] { editor.CollapseAll(1, 6); } },
        { "fold expanded", [&] { editor.ExpandAll(1, 6); } },
    };
    for (const auto& change : changes) {
        change.Change();
        qApp->processEvents();
        const QImage partial = ShownViewport(editor);
        // Besides giving the reference, this leaves a whole frame in the window, so a stale pixel
        // is reported under the change that left it and not again under the next ones.
        editor.viewport()->repaint();
        EXPECT_EQ(partial, ShownViewport(editor)) << change.Name;
    }
}

} // namespace
