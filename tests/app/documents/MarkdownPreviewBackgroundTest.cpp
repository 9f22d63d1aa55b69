#include "app/documents/MarkdownConverter.h"
#include "app/documents/MarkdownPreview.h"
#include "app/documents/MarkdownPreviewStyle.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QString ListOf(int AItems)
{
    QString text = QStringLiteral("# Title\n\nSome *text* and `code`.\n\n");
    for (int i = 0; i < AItems; ++i)
        text += QStringLiteral("- item **%1** with [a link](https://example.org/%1)\n").arg(i);
    return text;
}

QString Sections(int ACount)
{
    QString text;
    for (int i = 0; i < ACount; ++i)
        text += QStringLiteral("## Section %1\n\nSome *em* in a line that wraps in a narrow view.\n\n> quote %1\n\n")
                    .arg(i);
    return text;
}

// Runs the event loop until AReady says yes (at most ten seconds).
template <typename TReady> bool WaitFor(TReady AReady)
{
    const QDeadlineTimer deadline(10000);
    while (!AReady() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return AReady();
}

// As a page readied off screen has it: sized and painted once, never shown.
void SizeOffScreen(TMarkdownPreview& AView)
{
    AView.resize(400, 300);
    QImage canvas(AView.size(), QImage::Format_ARGB32_Premultiplied);
    AView.render(&canvas);
}

} // namespace

// A preview out of sight is built on workers and shows, before and after its first show,
// what a preview built at once shows; what the workers leave (raw HTML, the classic
// dialect) is built at the first show.
TEST(MarkdownPreviewBackgroundTest, ShowsWhatABuildAtOnceShows)
{
    const QString style = GetMarkdownPreviewStyle("#000080", "#112233", "#C0C0C0", "#445566");
    const struct {
        const char* Name;
        QString Text;
        int Dialect;
        bool OnWorkers;
    } cases[] = {
        { "long list", ListOf(3000), mdCommonMark, true },
        { "many pieces", Sections(600), mdCommonMark, true },
        { "empty", QString(), mdCommonMark, true },
        { "raw HTML", QStringLiteral("# A\n\n<div>raw <b>bold</b></div>\n\nafter\n"), mdCommonMark, false },
        { "classic dialect", ListOf(20), mdDaringFireball, false },
    };
    for (const auto& c : cases) {
        TMarkdownPreview now, later;
        now.resize(400, 300);
        now.show();
        now.SetPreviewMarkdown(style, c.Text, c.Dialect);
        SizeOffScreen(later);
        later.SetPreviewMarkdown(style, c.Text, c.Dialect, true);
        EXPECT_TRUE(later.Pending()) << c.Name;
        if (c.OnWorkers) {
            ASSERT_TRUE(WaitFor([&] { return !later.Pending(); })) << c.Name;
            EXPECT_EQ(later.toPlainText(), now.toPlainText()) << c.Name;
            EXPECT_NEAR(later.ContentHeight(), now.ContentHeight(), 0.5) << c.Name;
        } else {
            QApplication::processEvents();
            EXPECT_TRUE(later.Pending()) << c.Name;
        }
        later.show();
        EXPECT_FALSE(later.Pending()) << c.Name;
        EXPECT_EQ(later.toPlainText(), now.toPlainText()) << c.Name;
        EXPECT_NEAR(later.ContentHeight(), now.ContentHeight(), 0.5) << c.Name;
        // The same text asked for again is not built again.
        EXPECT_FALSE(later.SetPreviewMarkdown(style, c.Text, c.Dialect)) << c.Name;
    }
}

// Shown while its text is still being built, the view waits for it rather than showing
// nothing or building it again; a newer text replaces one still being built, whose
// result never shows.
TEST(MarkdownPreviewBackgroundTest, AShowWaitsAndANewerTextWins)
{
    const QString text = ListOf(4000);
    TMarkdownPreview reference;
    reference.resize(400, 300);
    reference.show();
    reference.SetPreviewMarkdown(QString(), text, mdCommonMark);

    TMarkdownPreview view;
    SizeOffScreen(view);
    view.SetPreviewMarkdown(QString(), text, mdCommonMark, true);
    view.show(); // no event is handled between
    EXPECT_FALSE(view.Pending());
    EXPECT_EQ(view.toPlainText(), reference.toPlainText());

    TMarkdownPreview replaced;
    SizeOffScreen(replaced);
    replaced.SetPreviewMarkdown(QString(), text, mdCommonMark, true);
    replaced.SetPreviewMarkdown(QString(), QStringLiteral("newer *text*"), mdCommonMark);
    EXPECT_FALSE(replaced.Pending());
    EXPECT_EQ(replaced.toPlainText().trimmed(), QStringLiteral("newer text"));
    // Long enough for the older build to be done and delivered, had it been kept.
    QDeadlineTimer pause(1500);
    while (!pause.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(replaced.toPlainText().trimmed(), QStringLiteral("newer text"));

    // A view gone while its text is built: the build's result is freed with its task.
    auto gone = std::make_unique<TMarkdownPreview>();
    gone->resize(400, 300);
    gone->SetPreviewMarkdown(QString(), text, mdCommonMark, true);
    gone.reset();
    QDeadlineTimer after(1000);
    while (!after.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}
