/*
 * Drives a TLeafview on small PDFs written for each test and checks zoom, layout, rotation,
 * search, selection, links, navigation, saving and failed loads. The fixture fixes viewport size
 * and resolution, so expected pixels can be worked out by hand. Mouse and key input arrives as
 * synthetic Qt events, and the outcome is read back through the view's getters, signals and
 * callbacks. Document-wide searches and page rendering finish in the background, so tests that
 * need their results wait for them first. Later checks in a test often build on the state left by
 * earlier ones.
 */
#include "app/viewers/pdf/Leafview.h"

#include "tests/app/viewers/pdf/PdfTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order, so the view goes before the temporary folder that holds
// its documents.
class LeafviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        // Without scroll bars and frame the viewport is exactly the widget's 800 by 600 pixels. At
        // 96 pixels per inch one pixel is 0.75 points, the factor used in the expected values
        // below.
        FView.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FView.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FView.setFrameShape(QFrame::NoFrame);
        FView.SetPixelsPerInch(96);
        FView.resize(800, 600);
        FView.show();   // the viewport takes its size when shown
    }

    QString Write(const QString& AName, const QList<TTestPage>& APages)
    {
        const QString path = FDir.filePath(AName);
        EXPECT_TRUE(WriteTextPdf(path, APages));
        return path;
    }

    void Click(const QPoint& APoint)
    {
        // The events go to the viewport, where a scroll area takes its mouse input. sendEvent
        // delivers them before it returns, so callers can check the effect at once.
        QMouseEvent press(QEvent::MouseButtonPress, APoint, FView.viewport()->mapToGlobal(APoint), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(FView.viewport(), &press);
        // Qt's buttons value describes the state after the event, so a release of the only pressed
        // button carries NoButton there and LeftButton as its cause.
        QMouseEvent release(QEvent::MouseButtonRelease, APoint, FView.viewport()->mapToGlobal(APoint),
            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(FView.viewport(), &release);
    }

    // Centre of a rectangle given in page points, in client pixels.
    QPoint DevicePoint(int APage, const QPointF& APagePoint) { return FView.PageToDevice(APage).map(APagePoint).toPoint(); }

    QTemporaryDir FDir;
    TLeafview FView;
};

TEST_F(LeafviewTest, ZoomIsClampedAndKeepsItsMode)
{
    struct Case {
        double Asked;
        double Expected;
    };
    // The limits are 0.65 and 6400 percent: 0.5 is raised, 10000 is lowered, and a value on the
    // limit stays as it is.
    for (const Case& c : { Case { 0.5, 0.65 }, Case { 10000, 6400 }, Case { 150, 150 }, Case { 0.65, 0.65 } }) {
        // Setting the mode again before each case shows that SetZoomPercent changes the percentage
        // but leaves the fit mode in place, unlike Zoom further down.
        FView.SetZoomMode(zmFitWidth);
        FView.SetZoomPercent(c.Asked);
        EXPECT_DOUBLE_EQ(FView.ZoomPercent(), c.Expected) << c.Asked;
        EXPECT_EQ(FView.ZoomMode(), zmFitWidth);
    }
    FView.Zoom(50);
    EXPECT_EQ(FView.ZoomMode(), zmPercent);
}

TEST_F(LeafviewTest, FitModesFollowTheClientArea)
{
    FView.LoadFromFile(Write("letter.pdf", LetterPages({ "one" })));
    ASSERT_EQ(FView.viewport()->size(), QSize(800, 600));
    struct Case {
        TPDFZoomMode Mode;
        double Expected;
    };
    // Both fits leave a 6 pixel margin on each side, so 800 by 600 becomes 788 by 588. For the
    // width, 788 * 0.75 = 591 points over 612 gives about 96.57 percent. Fit height takes the
    // smaller of the two ratios, so the whole page stays visible.
    const Case cases[] = {
        { zmActualSize, 100 },
        { zmFitHeight, 100 * std::min(788 * 0.75 / 612, 588 * 0.75 / 792) },   // about 55.68
        { zmFitWidth, 100 * 788 * 0.75 / 612 },
    };
    for (const Case& c : cases) {
        FView.SetZoomMode(c.Mode);
        EXPECT_NEAR(FView.ZoomPercent(), c.Expected, 1e-9) << int(c.Mode);
    }
    EXPECT_NEAR(FView.GetFitHeightZoom(), 55.68, 0.01);
    FView.SetZoomMode(zmFitWidth);
    // Halving the width leaves 388 pixels, or 291 points, so the zoom drops to about 47.55 percent
    // without another call to SetZoomMode.
    FView.resize(400, 600);
    EXPECT_NEAR(FView.ZoomPercent(), 100 * 388 * 0.75 / 612, 1e-9) << "a resize applies the fit again";
}

TEST_F(LeafviewTest, PagesOfDifferentWidthsAreCentredOrScrolled)
{
    // At 100 percent a point is 96 / 72 pixels, so the pages are 400 and 1600 pixels wide in a
    // client area of 800: one fits, the other has to scroll.
    FView.LoadFromFile(Write("mixed.pdf", { { QSizeF(300, 400), {} }, { QSizeF(1200, 400), {} } }));
    FView.SetZoomMode(zmActualSize);
    EXPECT_EQ(FView.ScrollRangeX(), 1600 + 12);   // widest page plus two margins
    // The narrow page is centred in the client area and not in the 1612 pixel column: (800 - 400)
    // / 2 puts its left edge at 200.
    const QRect narrow = FView.PageRect(0);
    EXPECT_EQ(narrow.left(), (800 - narrow.width()) / 2);
    // The page is wider than the client area, so it is not centred but starts right after the left
    // margin.
    EXPECT_EQ(FView.PageRect(1).left(), 6);
    EXPECT_EQ(FView.GetPageTop(1), 6 + 533);   // margin + 400 points at 96 dpi, ties to even
}

TEST_F(LeafviewTest, RotatingFourTimesRestoresThePage)
{
    FView.LoadFromFile(Write("letter.pdf", LetterPages({ "one" })));
    // The counterclockwise pass relies on the clockwise one having ended at rotation 0.
    for (bool clockwise : { true, false }) {
        for (int step = 1; step <= 4; ++step) {
            clockwise ? FView.RotatePageClockwise() : FView.RotatePageCounterClockwise();
            const TPageInfo& info = FView.PageInfo(0);
            // Rotation counts clockwise quarter turns from 0 to 3. Clockwise steps give 1, 2, 3, 0
            // and counterclockwise steps give 3, 2, 1, 0; each odd step swaps width and height.
            EXPECT_EQ(info.Rotation, clockwise ? step % 4 : (4 - step) % 4);
            EXPECT_DOUBLE_EQ(info.Width, step % 2 ? 792 : 612);
            EXPECT_DOUBLE_EQ(info.Height, step % 2 ? 612 : 792);
        }
    }
    FView.RotatePageClockwise();
    // The turned page is 792 points wide, which makes 1056 pixels, plus the two margins of 6.
    EXPECT_EQ(FView.ScrollRangeX(), 1056 + 12) << "the column widens with a page turned sideways";
}

TEST_F(LeafviewTest, SearchStepsTopToBottomThenLeftToRight)
{
    // Drawn bottom first, so the library's order differs from the reading order.
    QList<TTestPage> pages = {
        { QSizeF(612, 792), { { 72, 600, "apple low" }, { 300, 100, "apple right" }, { 72, 100, "apple left" } } },
        { QSizeF(612, 792), { { 72, 300, "nothing here" } } },
        { QSizeF(612, 792), { { 72, 200, "Apple last" } } },
    };
    FView.LoadFromFile(Write("search.pdf", pages));
    ASSERT_EQ(SearchAndWait(FView, "apple", false, false, false, true, -1), 4);
    EXPECT_EQ(FView.SearchCount(), 4);
    // Expected order is left, right, low: the first two share a line and differ in x, the third is
    // further down. The next two checks compare just the coordinate that decides each pair.
    const auto& rects = FView.PageInfo(0).SearchRects;
    ASSERT_EQ(rects.size(), 3);
    EXPECT_LT(rects[0].left(), rects[1].left());
    EXPECT_LT(rects[1].top(), rects[2].top());

    struct Step {
        int Page;
        int Current;
    };
    // The finished search has already made match 0 on page 0 current, so the first FindNext goes
    // to index 1. The third step passes over page 1, which has no match, and lands on the first
    // match of page 2.
    const Step forward[] = { { 0, 1 }, { 0, 2 }, { 2, 0 } };
    for (int i = 0; i < 3; ++i) {
        // The return value is the zero-based position among all matches of the document, while
        // SearchCurrentIndex counts within one page.
        EXPECT_EQ(FView.FindNext(), i + 1);
        EXPECT_EQ(FView.PageIndex(), forward[i].Page);
        EXPECT_EQ(FView.PageInfo(forward[i].Page).SearchCurrentIndex, forward[i].Current);
    }
    EXPECT_EQ(FView.FindNext(), 3) << "at the last match nothing moves";
    EXPECT_EQ(FView.PageInfo(2).SearchCurrentIndex, 0);
    EXPECT_EQ(FView.FindPrevious(), 2);
    EXPECT_EQ(FView.PageInfo(0).SearchCurrentIndex, 2);
    // Only one page holds a current match, so the page that was left goes back to -1.
    EXPECT_EQ(FView.PageInfo(2).SearchCurrentIndex, -1);
    // These two steps go from match 2 to match 0, so that the next call starts at the very first
    // match.
    FView.FindPrevious();
    FView.FindPrevious();
    EXPECT_EQ(FView.FindPrevious(), 0) << "at the first match nothing moves";

    struct Flags {
        QString Text;
        bool MatchCase;
        bool WholeWords;
        int Count;
    };
    // Three matches are written "apple" and one "Apple", which gives 3 and 1 with case matching
    // and 4 without. "appl" is found inside words but is never a whole word.
    const Flags flags[] = {
        { "Apple", true, false, 1 },
        { "apple", true, false, 3 },
        { "APPLE", false, false, 4 },
        { "appl", false, true, 0 },
        { "appl", false, false, 4 },
        { "", false, false, 0 },
    };
    for (const Flags& f : flags)
        EXPECT_EQ(SearchAndWait(FView, f.Text, true, f.MatchCase, f.WholeWords, false, -1), f.Count) << f.Text.toStdString();
    EXPECT_EQ(FView.PageInfo(0).SearchRects.size(), 0) << "an empty text clears the highlights";
    // With a page index in place of -1, SearchAll returns its count directly, so there is nothing
    // to wait for.
    EXPECT_EQ(FView.SearchAll("apple", false, false, false, false, 2), 1) << "one page only";
}

TEST_F(LeafviewTest, BackgroundSearchMatchesThePageByPageSearch)
{
    QList<TTestPage> pages;
    // Each of the 12 pages has one "apple" in its first line. The 8 pages whose index is not
    // divisible by 3 have another in the second, which makes 20.
    for (int i = 0; i < 12; ++i)
        pages.append({ QSizeF(612, 792),
            { { 72, 100, QString("pear %1 apple").arg(i) }, { 72, 400, i % 3 ? "apple pie" : "nothing" } } });
    const QString path = Write("many.pdf", pages);
    FView.LoadFromFile(path);
    int progress = 0;
    int finished = 0;
    QObject::connect(&FView, &TLeafview::SearchProgress, [&](int ADone, int ACount) {
        // The counter starts at 0, so the first report must say that no page is done and the last
        // that 12 are. That is why 13 reports are expected for 12 pages.
        EXPECT_EQ(ADone, progress) << "pages are reported one by one";
        EXPECT_EQ(ACount, 12);
        ++progress;
    });
    QObject::connect(&FView, &TLeafview::SearchFinished, [&] { ++finished; });
    EXPECT_EQ(FView.SearchAll("apple", true, false, false, false, -1), 0) << "nothing is known before the pages";
    EXPECT_TRUE(FView.Searching());
    ASSERT_TRUE(WaitForSearch(FView));
    EXPECT_EQ(progress, 13);
    EXPECT_EQ(finished, 1);

    // A separate document searched page by page with the same engine supplies the expected
    // rectangles, independent of the view's background work.
    TPdfEngineDocument oracle;
    ASSERT_EQ(oracle.LoadFromFile(path), TPdfEngineDocument::lrOk);
    int expected = 0;
    int first = -1;
    for (int i = 0; i < 12; ++i) {
        QList<QRectF> rects = oracle.Search(i, "apple", false, false);
        // The view keeps matches in reading order, so the engine's rectangles need the same sort
        // before the lists can be compared.
        SortSearchRects(rects);
        EXPECT_EQ(FView.PageInfo(i).SearchRects, rects) << i;
        // Only the first page with a match gets current index 0; every other page must stay at -1.
        EXPECT_EQ(FView.PageInfo(i).SearchCurrentIndex, !rects.isEmpty() && first < 0 ? 0 : -1) << i;
        if (!rects.isEmpty() && first < 0)
            first = i;
        expected += rects.size();
    }
    EXPECT_EQ(FView.SearchCount(), expected);
    EXPECT_EQ(expected, 20);
}

TEST_F(LeafviewTest, ACancelledOrReplacedSearchLeavesNoResults)
{
    // Each page holds "apple" twice and "pear" once, so results of the two searches can be told
    // apart by their number.
    QList<TTestPage> pages;
    for (int i = 0; i < 20; ++i)
        pages.append({ QSizeF(612, 792), { { 72, 100, "apple pear" }, { 72, 300, "apple" } } });
    FView.LoadFromFile(Write("cancel.pdf", pages));

    // Results already on their way must not arrive after the cancel.
    FView.SearchAll("apple", false, false, false, false, -1);
    // The cancel comes straight after the start, before this thread has processed any event the
    // search may have sent.
    FView.CancelSearch();
    EXPECT_FALSE(FView.Searching());
    // Lets anything the worker still sends arrive.
    for (QDeadlineTimer settle(300); !settle.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(FView.SearchCount(), 0);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(FView.PageInfo(i).SearchRects.isEmpty()) << i;

    FView.SearchAll("apple", false, false, false, false, -1);
    // Leftover "apple" results would show up here: 20 pages give 20 matches for "pear" but 40 for
    // "apple", and page 19 would have two rectangles in place of one.
    EXPECT_EQ(SearchAndWait(FView, "pear", false, false, false, false, -1), 20) << "only the newest search counts";
    EXPECT_EQ(FView.PageInfo(19).SearchRects.size(), 1);

    // Closing or loading another document stops a search.
    FView.SearchAll("apple", false, false, false, false, -1);
    // The load itself must end the running search, since nothing calls CancelSearch here.
    FView.LoadFromFile(Write("other.pdf", LetterPages({ "apple" })));
    EXPECT_FALSE(FView.Searching());
    EXPECT_EQ(SearchAndWait(FView, "apple"), 1) << "the new document is searched";
}

TEST_F(LeafviewTest, ScrollingToAMatchUsesThatPagesOwnHeight)
{
    // The first four pages are 200 points high and the last 2400, with the match at 2300. A scroll
    // position worked out from another page's height would miss it.
    QList<TTestPage> pages;
    for (int i = 0; i < 4; ++i)
        pages.append({ QSizeF(300, 200), { { 20, 50, "small" } } });
    pages.append({ QSizeF(612, 2400), { { 72, 2300, "needle" } } });
    FView.LoadFromFile(Write("sizes.pdf", pages));
    ASSERT_EQ(SearchAndWait(FView, "needle", false, false, false, true, -1), 1);
    EXPECT_EQ(FView.PageIndex(), 4);
    // PageToDevice reflects the current scroll position, so the mapped match must lie fully inside
    // the viewport for the user to see it.
    const QRectF match = FView.PageToDevice(4).mapRect(FView.PageInfo(4).SearchRects[0]);
    EXPECT_TRUE(QRectF(FView.viewport()->rect()).contains(match)) << match.top();
}

TEST_F(LeafviewTest, SelectionAndCopy)
{
    FView.LoadFromFile(Write("text.pdf", LetterPages({ "Hello brave world", "second page" })));
    // SelectAll takes in the current page only; the text of the second page is not part of the
    // result.
    FView.SelectAll();
    EXPECT_EQ(FView.SelectionText(), "Hello brave world");
    // Arguments are a zero-based start and a count. In "Hello brave world" the letters of "brave"
    // have indexes 6 to 10, and "world" starts at 12.
    FView.SelectText(6, 5);
    EXPECT_EQ(FView.SelectionStart(), 6);
    EXPECT_EQ(FView.SelectionLength(), 5);
    EXPECT_EQ(FView.SelectionText(), "brave");
    FView.SelectText(12, 100);
    EXPECT_EQ(FView.SelectionText(), "world") << "a count past the end stops at the last character";
    FView.CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), "world");

    FView.SelectWordAt(2);
    EXPECT_EQ(FView.SelectionText(), "Hello");
    // Index 5 is the space after "Hello", so the word that follows is taken and not the one
    // before.
    FView.SelectWordAt(5);
    EXPECT_EQ(FView.SelectionText(), "brave") << "white space is skipped forwards";
    FView.SelectText(0, 0);
    EXPECT_FALSE(FView.IsTextSelected());

    // Ctrl+A then Ctrl+C copies; Ctrl+Shift+C does nothing.
    QApplication::clipboard()->clear();
    // Key events go to the view itself and not to its viewport. The clipboard was emptied first,
    // so the "world" copied earlier cannot be mistaken for a new copy.
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(&FView, &selectAll);
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(&FView, &shifted);
    EXPECT_EQ(QApplication::clipboard()->text(), "");
    // Ctrl+Insert copies as well. It returns the whole page text because the selection made by
    // Ctrl+A is still there.
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_Insert, Qt::ControlModifier);
    QApplication::sendEvent(&FView, &copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "Hello brave world");

    FView.GotoNextPage();
    EXPECT_FALSE(FView.IsTextSelected()) << "a page change resets the selection";
}

TEST_F(LeafviewTest, DraggingSelectsTheCharactersBetween)
{
    FView.LoadFromFile(Write("text.pdf", LetterPages({ "Hello brave world" })));
    FView.show();
    // Press inside "H" and release inside "o" of Hello (the first five characters).
    const auto boxes = FView.PDFDocument().PageChars(0);
    const QPoint from = DevicePoint(0, boxes[0].Box.center());
    const QPoint to = DevicePoint(0, boxes[4].Box.center());
    QMouseEvent press(QEvent::MouseButtonPress, from, FView.viewport()->mapToGlobal(from), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(FView.viewport(), &press);
    // A move has no button of its own, so the cause is NoButton, while LeftButton in the state
    // marks it as a drag.
    QMouseEvent move(QEvent::MouseMove, to, FView.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(FView.viewport(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, FView.viewport()->mapToGlobal(to), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(FView.viewport(), &release);
    // Both end characters count, the one under the press and the one under the release.
    EXPECT_EQ(FView.SelectionText(), "Hello");
    Click(from);
    EXPECT_FALSE(FView.IsTextSelected()) << "a click inside one character selects nothing";
}

TEST_F(LeafviewTest, PasswordIsAskedOnceAndARefusalRaises)
{
    const QString plain = Write("plain.pdf", LetterPages({ "secret text" }));
    const QString locked = FDir.filePath("locked.pdf");
    ASSERT_TRUE(EncryptPdf(plain, locked, "pw123"));

    struct Case {
        const char* Name;
        bool Give;
        QByteArray Password;
        bool Opens;
    };
    // The callback returns whether a password was given at all. A wrong password and a refusal
    // must end alike: an exception, no pages and no second question.
    const Case cases[] = {
        { "right password", true, "pw123", true },
        { "wrong password", true, "nope", false },
        { "refused", false, "", false },
    };
    for (const Case& c : cases) {
        // A fresh view for each case keeps a document or password from an earlier case out of the
        // result.
        TLeafview view;
        int asked = 0;
        view.OnLoadProtected = [&](QByteArray& APassword) {
            ++asked;
            APassword = c.Password;
            return c.Give;
        };
        if (c.Opens) {
            EXPECT_NO_THROW(view.LoadFromFile(locked)) << c.Name;
            EXPECT_EQ(view.PageCount(), 1) << c.Name;
            EXPECT_EQ(SearchAndWait(view, "secret"), 1) << c.Name;
        } else {
            EXPECT_THROW(view.LoadFromFile(locked), EPdfError) << c.Name;
            EXPECT_EQ(view.PageCount(), 0) << c.Name;
        }
        EXPECT_EQ(asked, 1) << c.Name;
    }
    TLeafview view;
    EXPECT_THROW(view.LoadFromFile(FDir.filePath("missing.pdf")), EPdfError);
}

TEST_F(LeafviewTest, LinksOpenOnlyWebAndMailAddresses)
{
    const QString path = FDir.filePath("links.pdf");
    ASSERT_TRUE(WriteLinkPdf(path));
    FView.LoadFromFile(path);
    FView.SetZoomMode(zmActualSize);
    FView.show();
    QList<QUrl> opened;
    QStringList clicked, refused, launched;
    // The callback stands in for opening the address and records it; returning true reports
    // success.
    FView.OnOpenUrl = [&](const QUrl& AUrl) {
        opened.append(AUrl);
        return true;
    };
    QObject::connect(&FView, &TCustomLeafview::ClickLink, [&](const QString& A) { clicked.append(A); });
    // The flag separates a launch action from other refused targets, so a launched target appears
    // in both lists.
    QObject::connect(&FView, &TCustomLeafview::LinkRefused, [&](const QString& A, bool ALaunch) {
        refused.append(A);
        if (ALaunch)
            launched.append(A);
    });
    QApplication::processEvents();

    // Annotation rectangles are 100..200 wide; y from the top = 792 - PDF y.
    Click(DevicePoint(0, QPointF(150, 792 - 710)));
    Click(DevicePoint(0, QPointF(150, 792 - 610)));
    Click(DevicePoint(0, QPointF(150, 792 - 510)));
    // All three clicks are announced through ClickLink, but only the web address reaches
    // OnOpenUrl; the other two end up in LinkRefused.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("https://example.org/a"));
    EXPECT_EQ(clicked.size(), 3);
    EXPECT_EQ(refused.size(), 2);
    EXPECT_TRUE(refused.join(' ').contains("/bin/sh"));
    EXPECT_EQ(launched, QStringList({ "/bin/sh" })) << "the launch action is told apart from the file link";

    Click(DevicePoint(0, QPointF(150, 792 - 410)));
    EXPECT_EQ(FView.PageIndex(), 1) << "a link inside the document moves to its page";
    // The jump inside the document is not announced through ClickLink, so the count stays at 3.
    EXPECT_EQ(clicked.size(), 3);
}

TEST_F(LeafviewTest, PagesRenderOffTheInterfaceThreadAndNavigate)
{
    QStringList texts;
    for (int i = 1; i <= 12; ++i)
        texts.append(QString("page %1").arg(i));
    FView.LoadFromFile(Write("twelve.pdf", LetterPages(texts)));
    int pageChanges = 0;
    QObject::connect(&FView, &TCustomLeafview::PageChanged, [&] { ++pageChanges; });
    FView.show();
    // The first paint shows placeholders; the page arrives from the render thread.
    EXPECT_TRUE(WaitFor([&] {
        FView.viewport()->repaint();
        return FView.HasRenderedImage(0);
    }));

    FView.GoToPage(5, true);
    EXPECT_EQ(FView.PageIndex(), 5);
    EXPECT_EQ(FView.PageRect(5).top(), FView.PageMargin()) << "the page's top edge shows one margin below the top";
    // A page index past the end is ignored and not clamped to the last page.
    FView.GoToPage(99, true);
    EXPECT_EQ(FView.PageIndex(), 5);
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(&FView, &end);
    EXPECT_EQ(FView.PageIndex(), 11);
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QApplication::sendEvent(&FView, &home);
    EXPECT_EQ(FView.PageIndex(), 0);
    // The jump to page 5, End and Home count once each; the ignored request for page 99 adds no
    // signal.
    EXPECT_EQ(pageChanges, 3);

    // Scrolling by the user makes the page at the top the current one.
    FView.verticalScrollBar()->setValue(FView.GetPageTop(3) + 10);
    EXPECT_EQ(FView.PageIndex(), 3);
    FView.SetPageNumber(8);
    EXPECT_EQ(FView.PageNumber(), 8);
}

TEST_F(LeafviewTest, SavesACopy)
{
    FView.LoadFromFile(Write("text.pdf", LetterPages({ "kept text" })));
    const QString copy = FDir.filePath("copy.pdf");
    FView.SaveToFile(copy);
    // A second view opens the copy, so the check depends on what was written to disk and not on
    // state in the first view.
    TLeafview other;
    other.LoadFromFile(copy);
    EXPECT_EQ(SearchAndWait(other, "kept"), 1);
    EXPECT_THROW(FView.SaveToFile(FDir.filePath("no/such/folder/x.pdf")), EPdfError);
}

} // namespace

namespace {

TEST_F(LeafviewTest, AFailedLoadKeepsTheDocumentShown)
{
    FView.LoadFromFile(Write("text.pdf", LetterPages({ "still here", "two" })));
    const QString junk = FDir.filePath("junk.pdf");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a pdf at all");
    // Closing writes out the buffered bytes, so the load below sees the full junk content.
    file.close();
    EXPECT_THROW(FView.LoadFromFile(junk), EPdfError);
    EXPECT_EQ(FView.PageCount(), 2);
    EXPECT_EQ(SearchAndWait(FView, "still"), 1);
    // The second page is requested after the failure, so its image shows that the render path
    // still works with the old document.
    FView.GoToPage(1, true);
    EXPECT_TRUE(WaitFor([&] {
        FView.viewport()->repaint();
        return FView.HasRenderedImage(1);
    })) << "pages still render after the failed load";
}

} // namespace
