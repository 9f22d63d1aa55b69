/*
 * Exercises the duplicate search at both ends: the dialog's defaults, enabled controls and stored
 * choices, and a run that turns two files into a report. The fixture points the shared AppParams
 * at a temporary folder, so that the list file lies there. In the round trip one dialog saves on
 * accept and a second reads the values back with ReadIniFile, while the list file is also opened
 * directly to look at its sections. The run needs no dialog, just file names and options.
 */
#include "app/search/duplicates/FindDuplicatesDialog.h"
#include "app/search/duplicates/FindDuplicatesRun.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/options/OptionsContainer.h"
#include "platform/encoding/Encoding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FindDuplicatesDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy must be taken before AppParams is changed: TearDown writes it back, and without
        // that later tests would run with the path of a deleted folder.
        FSaved = AppParams;
        AppParams.UseIni = true;
        AppParams.IniPath = FDir.path();
        OptionsContainer()->NoIni();
    }
    void TearDown() override { AppParams = FSaved; }

    QString ListFile() const
    {
        QString path;
        GetDataFilename(dfUniIni, QString(), path);
        return path;
    }
    QString Write(const QString& AName, const QString& AText)
    {
        const QString path = FDir.filePath(AName);
        // Closed by its destructor on return, which puts the text on disk before a run reads it.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(AText.toUtf8());
        return path;
    }

    // Gtest builds a new fixture object for each test, so each starts with an empty folder; it is
    // removed with the object, after TearDown has restored AppParams.
    QTemporaryDir FDir;
    TAppParams FSaved;
};

} // namespace

TEST_F(FindDuplicatesDialogTest, DefaultsAndScope)
{
    TFindDuplicatesDialog dialog;
    dialog.ReadIniFile();
    EXPECT_TRUE(dialog.SearchAllOpenFiles());
    EXPECT_FALSE(dialog.ComboBoxDirectories->isEnabled());
    EXPECT_EQ(dialog.FileTypeText(), QStringLiteral("*.*"));
    const TFindDuplicatesOptions options = dialog.Options();
    EXPECT_EQ(options.MinimumCharacters, 5);
    EXPECT_EQ(options.MinimumBlockSize, 3);
    EXPECT_TRUE(options.IgnoreCase && options.IgnoreBlanks && options.ScanHorizontally);
    EXPECT_FALSE(options.ScanVertically);
    dialog.RadioButtonSearchInDirectories->setChecked(true);
    EXPECT_TRUE(dialog.ComboBoxDirectories->isEnabled());
    dialog.ComboBoxFileMask->setEditText(QStringLiteral("   "));
    EXPECT_EQ(dialog.FileTypeText(), QStringLiteral("*.*"));
}

TEST_F(FindDuplicatesDialogTest, OKKeepsTheChoicesAndHistoriesAndDropsTheOlderSections)
{
    {
        // The older section is written before a dialog exists, so its absence at the end is the
        // dialog's work.
        TIniFile ini(ListFile(), TEncoding::Unicode());
        ini.WriteString(QStringLiteral("DuplicateCheckerOptions"), QStringLiteral("SearchMode"), QStringLiteral("1"));
        ini.UpdateFile();
    }
    {
        TFindDuplicatesDialog dialog;
        dialog.ReadIniFile();
        // Takes the place of the folder chooser; PickDirectory joins the answer to the text
        // already there, so /a and /b become /a;/b.
        dialog.OnPickDirectory = [](const QString&, const QString&) { return QStringLiteral("/b"); };
        dialog.RadioButtonSearchInDirectories->setChecked(true);
        dialog.ComboBoxDirectories->setEditText(QStringLiteral("/a"));
        dialog.PickDirectory();
        EXPECT_EQ(dialog.DirectoriesText(), QStringLiteral("/a;/b"));
        dialog.ComboBoxFileMask->setEditText(QStringLiteral("*.cpp;*.h"));
        dialog.SpinEditMinimumBlockSize->setValue(7);
        dialog.CheckBoxScanVertically->setChecked(true);
        dialog.accept();
    }
    TFindDuplicatesDialog dialog;
    dialog.ReadIniFile();
    EXPECT_FALSE(dialog.SearchAllOpenFiles());
    EXPECT_EQ(dialog.DirectoriesText(), QStringLiteral("/a;/b"));
    EXPECT_EQ(dialog.FileTypeText(), QStringLiteral("*.cpp;*.h"));
    // The whole mask is one history entry, not split at the semicolon into two.
    EXPECT_EQ(dialog.ComboBoxFileMask->count(), 1);
    EXPECT_EQ(dialog.Options().MinimumBlockSize, 7);
    EXPECT_TRUE(dialog.Options().ScanVertically);
    TIniFile ini(ListFile(), TEncoding::Unicode());
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("DuplicateCheckerOptions")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("FindDuplicatesDirectories"), QStringLiteral("0"), QString()),
        QStringLiteral("/a;/b"));
}

TEST_F(FindDuplicatesDialogTest, RunReportsTheSharedBlockOffTheUserInterfaceThread)
{
    const QString block = QStringLiteral("int first = 1;\nint second = 2;\nint third = 3;\n");
    const QString a = Write(QStringLiteral("a.cpp"), QStringLiteral("// a\n") + block);
    const QString b = Write(QStringLiteral("b.cpp"), block + QStringLiteral("// b\n"));
    TFindDuplicatesOptions options;
    options.ScanVertically = true; // the block starts later in the first file
    TFindDuplicatesRun run({ a, b }, options);
    const QString report = run.Execute(nullptr);
    EXPECT_TRUE(report.contains(a + QStringLiteral(" (Line 2)"))) << report.toStdString();
    EXPECT_TRUE(report.contains(b + QStringLiteral(" (Line 1)")));
    EXPECT_TRUE(report.contains(QStringLiteral("int second = 2;")));
    EXPECT_FALSE(run.Cancelled());
    // One file makes no pair.
    TFindDuplicatesRun single({ a }, options);
    EXPECT_TRUE(single.Execute(nullptr).isEmpty());
}
