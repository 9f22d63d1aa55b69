/*
 * Exercises a button bar through its item collection: changes to items create, update, hide and
 * lay out the matching button controls. Updates can be bracketed, and then the buttons appear when
 * the outermost bracket closes. The tests read results from the controls, such as position, text,
 * tool tip and popup mode, so they see what the bar made of an item and not just what was stored
 * in it.
 */
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/clickrow/ClickrowControl.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace {

// Builds a bar from a pattern: "B" visible button, "h" hidden button, "|" divider, "_" space.
void Fill(TClickrow& ABar, const QString& APattern)
{
    // Bracketed so that the bar handles the whole pattern at once instead of half-built rows.
    ABar.Items().BeginUpdate();
    int n = 0;
    for (QChar c : APattern) {
        TClickrowCollectionItem* item = ABar.Items().Add();
        if (c == u'|')
            item->SetStyle(TClickrowItemStyle::stDivider);
        else if (c == u'_')
            item->SetStyle(TClickrowItemStyle::stSpace);
        else {
            // Names are numbered because a repeated name throws; dividers and spaces use up no
            // number.
            item->SetName(QString("b%1").arg(n++));
            item->SetCaption(item->Name());
            item->SetVisible(c == u'B');
        }
    }
    ABar.Items().EndUpdate();
}

// Gives one character per item, "x" for shown and "." for hidden. isHidden looks at the button's
// own state, so this works although the bar itself is never shown.
QString Shown(TClickrow& ABar)
{
    QString shown;
    for (int i = 0; i < ABar.Items().Count(); ++i)
        shown += ABar.GetItem(i)->Button()->isHidden() ? u'.' : u'x';
    return shown;
}

} // namespace

TEST(Clickrow, DividersThatSeparateNothingAreHidden)
{
    // A divider needs something visible on both sides, and of several in a row the first stays. In
    // "B|hh|B" the hidden buttons leave the two dividers adjacent, so the second goes, giving
    // "xx...x". In "B|h|_" nothing visible follows, so the dividers and the closing space go too.
    struct Case {
        const char* Pattern;
        const char* Shown;
    } cases[] = {
        { "B|B", "xxx" },
        { "|B|B|", ".xxx." },
        { "B|hh|B", "xx...x" },
        { "hh|B", "...x" },
        { "B|h|_", "x...." },
        { "B_B||B", "xxxx.x" },
        { "hhh", "..." },
    };
    for (const Case& c : cases) {
        TClickrow bar;
        Fill(bar, c.Pattern);
        EXPECT_EQ(Shown(bar), c.Shown) << c.Pattern;
    }
}

TEST(Clickrow, ButtonsAreLaidOutInOrderAndScrollWhenTheyDoNotFit)
{
    TClickrow bar;
    bar.resize(100, 40);
    // Qt holds back resize events for a widget that is not shown, and the resize below depends on
    // one.
    bar.show();
    Fill(bar, "B|BBBB");
    int x = 0;
    for (int i = 0; i < bar.Items().Count(); ++i) {
        TClickrowControl* button = bar.GetItem(i)->Button();
        // Each button must start exactly where the previous one ended, without gaps; x ends up as
        // the total width.
        EXPECT_EQ(button->x(), x) << i;
        x += button->width();
    }
    EXPECT_EQ(bar.GetItem(1)->Button()->width(), bar.Scaled(8));
    // The panel keeps its full width although the bar is narrower, and the arrows scroll it.
    EXPECT_EQ(bar.Panel()->width(), x);
    // The item buttons sit deeper, inside the panel, so a search among direct children finds just
    // the two arrows.
    const auto arrows = bar.findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(arrows.size(), 2);
    EXPECT_FALSE(arrows[0]->isHidden());
    bar.resize(1000, 40);
    EXPECT_TRUE(arrows[0]->isHidden());
}

TEST(Clickrow, CaptionsAndHints)
{
    TClickrow bar;
    bar.SetOptions(opShowHints | opShowCaptions | opFormatCaptions);
    QAction withShortcut("&Save...");
    withShortcut.setShortcut(QKeySequence("Ctrl+S"));
    withShortcut.setToolTip("&Save...");
    bar.Items().BeginUpdate();
    auto* open = bar.Items().Add();
    open->SetCaption("&Open...");
    open->SetHint("&Open...");
    auto* find = bar.Items().Add();
    find->SetCaption("Find");
    find->SetHint("Find text in the document");
    auto* save = bar.Items().Add();
    save->SetAction(&withShortcut);
    bar.Items().EndUpdate();
    EXPECT_EQ(open->Button()->text(), "Open");
    // This hint only repeats the caption already on the button, so no tool tip is shown.
    EXPECT_EQ(open->Button()->toolTip(), "");
    EXPECT_EQ(find->Button()->toolTip(), "Find text in the document");
    // Here the hint repeats the caption too, yet it stays; this item differs in having an action
    // with a shortcut.
    EXPECT_EQ(save->Button()->toolTip(), "&Save...");
    EXPECT_EQ(save->Button()->text(), "Save");

    // With captions off, the same hint is no longer redundant and comes back.
    bar.SetOptions(opShowHints);
    EXPECT_EQ(open->Button()->text(), "");
    EXPECT_EQ(open->Button()->toolTip(), "&Open...");
    bar.SetOptions(opShowCaptions);
    EXPECT_EQ(find->Button()->toolTip(), "");
    // Without opFormatCaptions the caption is passed on raw, with its ampersand and dots.
    EXPECT_EQ(open->Button()->text(), "&Open...");
}

TEST(Clickrow, ButtonsFollowTheirActions)
{
    TClickrow bar;
    bar.SetOptions(opShowHints | opShowCaptions);
    QAction action("Print");
    action.setObjectName("PrintAction");
    int runs = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++runs; });
    auto* item = bar.Items().Add();
    item->SetAction(&action);
    EXPECT_EQ(item->Name(), "Print");
    // One click must run the action once, not once for the button and again for the action. It
    // comes before the action is disabled, since a disabled button ignores clicks.
    item->Button()->click();
    EXPECT_EQ(runs, 1);
    action.setText("Print now");
    action.setEnabled(false);
    EXPECT_EQ(item->Button()->text(), "Print now");
    EXPECT_FALSE(item->Button()->isEnabled());
    action.setVisible(false);
    EXPECT_TRUE(item->Button()->isHidden());
}

TEST(Clickrow, DropDownsFromTheWholeButtonOrAnArrow)
{
    TClickrow bar;
    bar.SetOptions(opShowCaptions);
    QMenu menu;
    QAction noHandler("Encoding");
    QAction withHandler("Open");
    // The empty handler is enough to make this action count as having one. That decides the
    // layout: an action with a handler gets a separate arrow, while one without opens the menu
    // from the whole button.
    QObject::connect(&withHandler, &QAction::triggered, [] {});
    bar.Items().BeginUpdate();
    auto* whole = bar.Items().Add();
    whole->SetAction(&noHandler);
    whole->Dropdown().SetVisible(true);
    whole->SetDropdownMenu(&menu);
    auto* split = bar.Items().Add();
    split->SetAction(&withHandler);
    split->Dropdown().SetVisible(true);
    split->SetDropdownMenu(&menu);
    auto* menuOnly = bar.Items().Add();
    menuOnly->SetCaption("More");
    menuOnly->SetDropdownMenu(&menu);
    bar.Items().EndUpdate();

    EXPECT_EQ(whole->Button()->popupMode(), QToolButton::InstantPopup);
    EXPECT_TRUE(whole->Button()->DropdownButtonVisible());
    EXPECT_TRUE(noHandler.property("clickrowEmptyHandler").toBool());
    EXPECT_FALSE(whole->HasSeparateDropdown());
    EXPECT_EQ(split->Button()->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_TRUE(split->HasSeparateDropdown());
    EXPECT_EQ(menuOnly->Button()->popupMode(), QToolButton::InstantPopup);
    // A captioned button is as wide as its text plus 6 on each side, but at least 38, and the
    // arrow adds 16. Unscaled, a text of 30 gives 42, and 58 with the arrow.
    const int plain = std::max(bar.Scaled(38), bar.Scaled(6) * 2 + bar.fontMetrics().horizontalAdvance("Open"));
    EXPECT_EQ(split->Button()->width(), plain + bar.Scaled(16));
    int before = 0;
    bar.OnBeforeMenuDropdown = [&](QObject*) { ++before; };
    bar.UpdateButtons();
    // An open menu runs its own event loop, and the press below would not return until it closes.
    // The zero timer fires inside that loop and closes it.
    QObject::connect(&menu, &QMenu::aboutToShow, [&] { QTimer::singleShot(0, &menu, &QMenu::close); });
    emit whole->Button()->pressed();
    EXPECT_EQ(before, 1);
}

TEST(Clickrow, CountersNamesAndLookups)
{
    TClickrow bar;
    auto* item = bar.Items().Add();
    item->SetName("  Messages ");
    EXPECT_EQ(item->Name(), "Messages");
    // The handler chooses the image through its reference parameter: 5 gives image 7 and 0 gives
    // image 3.
    item->OnCounterChanged = [](TClickrowCollectionItem*, int ACounter, int& AImage) { AImage = ACounter > 0 ? 7 : 3; };
    item->Counter().SetValue(5);
    EXPECT_EQ(item->ImageIndex(), 7);
    EXPECT_EQ(item->Button()->Counter().Value(), 5);
    item->Counter().SetValue(0);
    EXPECT_EQ(item->ImageIndex(), 3);

    auto* other = bar.Items().Add();
    EXPECT_THROW(other->SetName("MESSAGES"), EClickrowException);
    EXPECT_EQ(other->Name(), "");
    EXPECT_EQ(bar.GetItemByName("messages"), item);
    EXPECT_EQ(bar.GetControlByName("Messages"), item->Button());
    EXPECT_EQ(bar.FindItemByName("nope"), nullptr);
    // GetItemByName throws for an unknown name, where FindItemByName returns null. FAIL catches
    // the case in which nothing is thrown.
    try {
        bar.GetItemByName("nope");
        FAIL();
    } catch (const EClickrowException& e) {
        EXPECT_EQ(e.Message(), "No item found with name \"nope\"");
    }
    EXPECT_EQ(other->DisplayName(), "(unnamed)");
    other->SetStyle(TClickrowItemStyle::stDivider);
    EXPECT_EQ(other->DisplayName(), "----------");
}

TEST(Clickrow, UpdateBracketsInsertHideAndClear)
{
    TClickrow bar;
    bar.Items().BeginUpdate();
    auto* a = bar.Items().Add();
    a->SetName("a");
    EXPECT_EQ(a->Button(), nullptr);
    // Brackets nest: closing the inner one must not create buttons while the outer one is open.
    bar.Items().BeginUpdate();
    bar.Items().EndUpdate();
    EXPECT_EQ(a->Button(), nullptr);
    bar.Items().EndUpdate();
    ASSERT_NE(a->Button(), nullptr);

    // Outside a bracket the button exists and is placed as soon as Insert returns.
    auto* first = bar.Items().Insert(0);
    first->SetName("first");
    EXPECT_EQ(bar.GetItem(0), first);
    EXPECT_LT(first->Button()->x(), a->Button()->x());

    bar.HideButtons({ "A" });
    EXPECT_TRUE(a->Button()->isHidden());
    EXPECT_FALSE(a->Visible());

    // A QPointer turns null when its object is destroyed, so this shows that Clear deletes the
    // buttons at once and not later from the event loop.
    QPointer<TClickrowControl> button = a->Button();
    bar.Clear();
    EXPECT_EQ(bar.Items().Count(), 0);
    EXPECT_TRUE(button.isNull());
}
