/*
 * Checks how plain addresses in a page's text become clickable links. The first test passes the
 * characters of a page straight to FindWebLinks and looks at targets, areas and the effect of a
 * link annotation on top. The second goes through a TLeafview, which finds the links in the
 * background, and checks the cursor, the opened address and the reset on a new load.
 */
#include "app/viewers/pdf/LeafviewWebLinks.h"
#include "app/viewers/pdf/Leafview.h"

#include "tests/app/viewers/pdf/PdfTestSupport.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Lists each target once, in order of first appearance, so an address held by several links does
// not upset the comparison. Each link's kind is checked on the way.
QStringList Targets(const std::vector<TPdfLink>& ALinks)
{
    QStringList result;
    for (const TPdfLink& link : ALinks) {
        EXPECT_EQ(link.Kind, lkUri);
        if (!result.contains(link.Target))
            result.append(link.Target);
    }
    return result;
}

TEST(LeafviewWebLinksTest, AddressesInTheTextBecomeLinks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("web.pdf");
    ASSERT_TRUE(WriteTextPdf(path,
        { { QSizeF(612, 792),
            { { 72, 100, "See https://example.org/a?b=1. Also (www.example.com/x) today" },
                { 72, 200, "Write to someone@example.net, not ftp://example.org/f" },
                { 72, 300, "covered http://example.org/covered here" } } } }));
    TPdfEngineDocument document;
    ASSERT_EQ(document.LoadFromFile(path), TPdfEngineDocument::lrOk);
    const std::vector<TPdfChar> chars = document.PageChars(0);
    const std::vector<TPdfLink> found = FindWebLinks(chars, {});
    EXPECT_EQ(Targets(found),
        QStringList({ "https://example.org/a?b=1", "http://www.example.com/x", "mailto:someone@example.net",
            "http://example.org/covered" }))
        << "sentence punctuation and an unopened bracket are not part of an address";
    for (const TPdfLink& link : found) {
        EXPECT_GT(link.Area.width(), 20) << link.Target.toStdString();
        EXPECT_LT(link.Area.height(), 30) << link.Target.toStdString();
    }

    // An address under a link annotation is the annotation's business.
    QRectF covered;
    for (const TPdfLink& link : found) {
        if (link.Target.endsWith("covered"))
            covered = link.Area;
    }
    // The annotation reaches 2 units beyond the text link on every side and has a different
    // target, so it is the overlap that removes the link and not an equal address.
    TPdfLink annotation { lkUri, covered.adjusted(-2, -2, 2, 2), -1, "https://elsewhere.example" };
    EXPECT_FALSE(Targets(FindWebLinks(chars, { annotation })).contains("http://example.org/covered"));
    // Exactly one link fewer means that the other addresses stay and that the annotation itself is
    // not added to the result.
    EXPECT_EQ(FindWebLinks(chars, { annotation }).size(), found.size() - 1);
}

TEST(LeafviewWebLinksTest, ClickingAnAddressOpensItAndShowsTheHand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("click.pdf");
    ASSERT_TRUE(WriteTextPdf(path,
        { { QSizeF(612, 792), { { 72, 100, "Go to https://example.org/page now" }, { 72, 200, "plain words" } } } }));
    TLeafview view;
    view.SetPixelsPerInch(96);
    view.resize(800, 600);
    view.show();
    view.LoadFromFile(path);
    QList<QUrl> opened;
    view.OnOpenUrl = [&](const QUrl& AUrl) {
        opened.append(AUrl);
        return true;
    };
    // WebLinks returns null until the page has been examined, so a null result means "not known
    // yet" and not "no links".
    ASSERT_TRUE(WaitFor([&] { return view.WebLinks(0) != nullptr; })) << "found in the background";
    ASSERT_EQ(view.WebLinks(0)->size(), 1u);
    const QPoint over = view.PageToDevice(0).map(view.WebLinks(0)->front().Area.center()).toPoint();
    // The point lies 4 points above the y of 200 given for "plain words", so it hits ordinary
    // text.
    const QPoint plain = view.PageToDevice(0).map(QPointF(90, 196)).toPoint();

    struct Case {
        QPoint Point;
        Qt::CursorShape Cursor;
        int Opened;
    };
    // Opened is a running total, because the list is not cleared between cases. The plain text
    // therefore has to come before the link.
    for (const Case& c : { Case { plain, Qt::IBeamCursor, 0 }, Case { over, Qt::PointingHandCursor, 1 } }) {
        QMouseEvent move(QEvent::MouseMove, c.Point, view.viewport()->mapToGlobal(c.Point), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        EXPECT_EQ(view.viewport()->cursor().shape(), c.Cursor);
        for (auto type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent click(type, c.Point, view.viewport()->mapToGlobal(c.Point), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &click);
        }
        EXPECT_EQ(opened.size(), c.Opened);
    }
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("https://example.org/page"));

    // Another document drops the links of the first.
    view.LoadFromFile(path);
    // This has to be checked before any events are processed, as the new links may arrive soon
    // after. Even the same file must be examined again.
    EXPECT_EQ(view.WebLinks(0), nullptr);
    EXPECT_TRUE(WaitFor([&] { return view.WebLinks(0) != nullptr; }));
}

} // namespace
