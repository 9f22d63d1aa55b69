/*
 * Starts a main window with two files, sends it the text compare commands and reads the results
 * from the compare window's left file list. The window opens with both documents on offer and none
 * chosen, a later command fills in the choice, and the end of the main window must take it away.
 */
#include "app/mainwindow/MainForm.h"
#include "tests/app/mainwindow/MainFormTestSupport.h"

#include "app/documents/Editor.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/search/compare/CompareForm.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using MainFormCompareTest = TMainFormSettingsTest;

} // namespace

TEST_F(MainFormCompareTest, CompareCommandsOpenTheWindowWithTheOpenDocuments)
{
    const QString a = WriteTestFile(Dir, QStringLiteral("a.txt"), "one\ntwo");
    const QString b = WriteTestFile(Dir, QStringLiteral("b.txt"), "one\n2");
    auto form = std::make_unique<TMainForm>(QStringList { a, b });
    form->ReportError = [](const QString&) {};
    form->show();
    QApplication::processEvents();
    ASSERT_TRUE(form->ProgramStarted());

    form->ProcessCommand(ecTextCompare);
    // QPointer turns null when its object is destroyed, so the last check can tell that the window
    // is gone.
    QPointer<TCompareForm> compare = TCompareForm::Execute({}, QString());
    ASSERT_TRUE(compare);
    EXPECT_TRUE(compare->isVisible());
    EXPECT_EQ(compare->FilenameComboBox(TCompareForm::csLeft)->count(), 2);
    EXPECT_TRUE(compare->FilenameComboBox(TCompareForm::csLeft)->currentText().isEmpty());

    // The active document goes to the left, the next one to the right.
    form->ProcessCommand(ecSelectActiveFileForTextCompare);
    const QString active = compare->FilenameComboBox(TCompareForm::csLeft)->currentText();
    // Either file may be the active one after the start, so both names pass.
    EXPECT_TRUE(active == a || active == b);

    form.reset(); // the main window's end frees the compare window
    QApplication::processEvents();
    EXPECT_TRUE(compare.isNull());
}
