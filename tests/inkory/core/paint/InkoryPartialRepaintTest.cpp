// A typed character repaints only the rows it changed, and the window then shows what a
// whole frame would.
#include "inkory/addons/highlighter/InkoryHighlighter.h"
#include "inkory/core/control/CustomInkory.h"
#include "inkory/core/input/InkoryKeyCommands.h"
#include "inkory/core/options/InkoryCodeFolding.h"
#include "inkory/core/options/InkoryFonts.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

class TPaintRegions : public QObject {
public:
    std::vector<QRect> Rects;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Paint)
            Rects.push_back(static_cast<QPaintEvent*>(AEvent)->region().boundingRect());
        return QObject::eventFilter(AWatched, AEvent);
    }
};

QImage Shown(TInkory& AEditor)
{
    const QRect area(AEditor.viewport()->mapTo(AEditor.window(), QPoint()), AEditor.viewport()->size());
    return AEditor.screen()
        ->grabWindow(AEditor.window()->winId())
        .toImage()
        .copy(area)
        .convertToFormat(QImage::Format_RGB32);
}

TEST(InkoryPartialRepaint, TypedCharacterRepaintsItsRowsOnly)
{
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
        editor.SetTextPosition(edit.At);
        qApp->processEvents();
        regions.Rects.clear();
        for (const char* c = edit.Typed; *c; ++c)
            editor.CommandProcessor(TKeyCommands::Char, QLatin1Char(*c), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        ASSERT_FALSE(regions.Rects.empty()) << edit.Typed;
        for (const QRect& rect : regions.Rects)
            EXPECT_LT(rect.height(), editor.viewport()->height() / 2) << edit.Typed;
        const QImage partial = Shown(editor);
        editor.viewport()->repaint();
        EXPECT_EQ(partial, Shown(editor)) << edit.Typed;
    }
}

} // namespace
