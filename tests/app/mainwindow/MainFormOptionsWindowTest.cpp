#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"
#include "tests/app/mainwindow/MainFormTestSupport.h"

#include "app/dialogs/options/OptionsEditorCompletionProposalSnippetsFrame.h"
#include "app/dialogs/options/OptionsForm.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using MainFormOptionsWindowTest = TMainFormSettingsTest;

} // namespace

TEST_F(MainFormOptionsWindowTest, ASnippetAddedInTheOptionsWindowIsSaved)
{
    auto form = std::make_unique<TMainForm>(QStringList {});
    form->ReportError = [](const QString&) {};
    form->show();
    QApplication::processEvents();
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    {
        TIniFile ini(filename);
        ini.WriteInteger(QStringLiteral("Options"), QStringLiteral("OptionsSelectedIndex"), 14);
        ini.UpdateFile();
    }
    QAction* action = form->Actions()->Action(QStringLiteral("ActionToolsOptions"));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isEnabled());

    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        auto* page = dynamic_cast<TOptionsEditorCompletionProposalSnippetsFrame*>(window->ExistingPage(14));
        ASSERT_NE(page, nullptr);
        page->EditRecord = [](TSnippetRecord& ARecord, const QStringList&) {
            ARecord.Keyword = QStringLiteral("fori");
            ARecord.Snippet = { QStringLiteral("for (int i = 0; i < n; ++i)") };
            return true;
        };
        page->ActionAdd()->trigger();
        window->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
    });
    action->trigger();

    ASSERT_EQ(OptionsContainer()->SnippetList().size(), 1u);
    // What was confirmed is on disk: a fresh read of the snippets finds it.
    OptionsContainer()->SnippetList().clear();
    OptionsContainer()->ReadIniFile();
    ASSERT_EQ(OptionsContainer()->SnippetList().size(), 1u);
    EXPECT_EQ(OptionsContainer()->SnippetList()[0].Keyword, QStringLiteral("fori"));
}
