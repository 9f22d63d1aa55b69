// OK in the options window without a change must leave the main window as it was: the
// options reach the window through the same steps at start and after OK.
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"
#include "tests/app/mainwindow/MainFormTestSupport.h"

#include <QMenu> // before the bar: its items hold menus by pointer

#include "app/dialogs/options/OptionsForm.h"
#include "app/documents/Editor.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/clickrow/Clickrow.h"
#include "app/foundation/clickrow/ClickrowControl.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/mainwindow/MainBars.h"
#include "app/search/output/Output.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

using MainFormOptionsLookTest = TMainFormSettingsTest;

QString Describe(const QList<QRect>& ARects)
{
    QStringList parts;
    for (const QRect& r : ARects)
        parts << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    return parts.join(QStringLiteral("; "));
}

QString TabRects(const QTabWidget* APages)
{
    QList<QRect> rects;
    for (int i = 0; i < APages->count(); ++i)
        rects << APages->tabBar()->tabRect(i);
    return Describe(rects);
}

// The dividers each menu-bar page shows, where they stand and how large they are.
QString MenuBarDividers(const TMainBars* ABars, int& ACount)
{
    QStringList pages;
    for (const char* group : { "File", "Edit", "Search", "View", "Tools", "Help" }) {
        TClickrow* bar = ABars->MenuBarPage(QLatin1String("TabSheet") + QLatin1String(group));
        QList<QRect> dividers;
        for (int i = 0; bar && i < bar->Items().Count(); ++i)
            if (const TClickrowCollectionItem* item = bar->GetItem(i); item->Style() == TClickrowItemStyle::stDivider
                && item->Button() && item->Button()->isVisibleTo(bar) && !item->Button()->geometry().isEmpty())
                dividers << item->Button()->geometry();
        ACount += dividers.size();
        pages << QLatin1String(group) + QLatin1String(": ") + Describe(dividers);
    }
    return pages.join(u'\n');
}

// As text, so a failure shows where each rectangle went.
struct TLook {
    std::string DocumentTabs, MenuBarTabs, OutputTabs, Dividers;
    int DividerCount = 0;
};

TLook LookOf(TMainForm& AForm)
{
    QApplication::processEvents();
    TLook look;
    look.DocumentTabs = TabRects(AForm.FEditor1->PageControl()).toStdString();
    look.MenuBarTabs = TabRects(AForm.Bars()->PageControlMenuBar()).toStdString();
    look.OutputTabs = TabRects(AForm.FOutput->PageControl()).toStdString();
    look.Dividers = MenuBarDividers(AForm.Bars(), look.DividerCount).toStdString();
    return look;
}

} // namespace

TEST_F(MainFormOptionsLookTest, OkWithoutAChangeKeepsTheTabsAndTheBarDividers)
{
    TMainForm form({});
    form.ReportError = [](const QString&) {};
    form.resize(1200, 800);
    form.show();
    if (!form.FEditor1->GetActiveEditor())
        form.FEditor1->New();
    // As a user reaches the command: the Tools page of the menu bar is open.
    QTabWidget* menuBar = form.Bars()->PageControlMenuBar();
    menuBar->setCurrentWidget(form.Bars()->MenuBarPage(QStringLiteral("TabSheetTools"))->parentWidget());
    const TLook before = LookOf(form);
    ASSERT_GT(before.DividerCount, 0);

    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
    });
    form.Actions()->Action(QStringLiteral("ActionToolsOptions"))->trigger();

    const TLook after = LookOf(form);
    EXPECT_EQ(after.DocumentTabs, before.DocumentTabs);
    EXPECT_EQ(after.MenuBarTabs, before.MenuBarTabs);
    EXPECT_EQ(after.OutputTabs, before.OutputTabs);
    EXPECT_EQ(after.DividerCount, before.DividerCount);
    EXPECT_EQ(after.Dividers, before.Dividers);
}

TEST_F(MainFormOptionsLookTest, TheDocumentTabOptionsHoldFromTheStart)
{
    // Options read at start shape the tabs before any options dialog ran.
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    {
        TIniFile ini(filename);
        ini.WriteInteger(QStringLiteral("Options"), QStringLiteral("DocTabHeight"), 34);
        ini.WriteBoolean(QStringLiteral("Options"), QStringLiteral("DocShowNewFileButton"), false);
        ini.UpdateFile();
    }

    TMainForm form({});
    form.ReportError = [](const QString&) {};
    form.show();
    QApplication::processEvents();
    TMyPageControl* pages = form.FEditor1->PageControl();
    ASSERT_GE(pages->count(), 2);
    EXPECT_GE(pages->tabBar()->tabRect(0).height(), 34);
    EXPECT_FALSE(pages->isTabVisible(pages->count() - 1)) << "the new-file tab";
}
