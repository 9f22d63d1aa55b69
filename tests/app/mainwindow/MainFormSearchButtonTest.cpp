#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"
#include "inkory/core/control/CustomInkory.h"
#include "tests/app/mainwindow/MainFormTestSupport.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainFormSearchButtonTest : public TMainFormSettingsTest {
protected:
    void TearDown() override
    {
        Form.reset();
        TMainFormSettingsTest::TearDown();
    }

    std::unique_ptr<TMainForm> Form;
};

} // namespace

// Ctrl+F pressed again while typing in the text keeps the bar up (the next keys go to the
// search box); only with "toggle search bar" does it put the bar away.
TEST_F(MainFormSearchButtonTest, TheSearchKeyShowsTheBarAndHidesItOnlyWhenToggling)
{
    for (const bool toggle : { false, true }) {
        SCOPED_TRACE(toggle);
        Form = std::make_unique<TMainForm>(QStringList());
        OptionsContainer()->SetToggleSearchBar(toggle);
        Form->ReportError = [](const QString&) {};
        Form->show();
        Form->ProcessCommand(ecFileOpen, WriteTestFile(Dir, "a.txt", "alpha beta\n"));
        TsTabSheet* page = Form->FEditor->GetActivePage();
        ASSERT_TRUE(page && page->FEditor);
        QAction* search = Form->Actions()->Action(QStringLiteral("ActionSearchSearchButton"));

        search->trigger();
        ASSERT_TRUE(page->FPanelSearch);
        EXPECT_TRUE(page->FPanelSearch->isVisible());
        page->FEditor->setFocus();
        Form->UpdateActionStates();
        search->trigger();
        EXPECT_EQ(page->FPanelSearch->isVisible(), !toggle);
        EXPECT_EQ(search->isChecked(), !toggle);
        Form.reset();
    }
}
