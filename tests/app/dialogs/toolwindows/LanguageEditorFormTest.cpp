/*
 * Runs the language editor window against a small program folder built in a temporary directory,
 * covering editing, saving, the questions about unsaved changes, and refusal of bad files. The
 * fixture redirects the program path, the data folder and the language option, then restores them.
 * File dialogs are replaced by a function set in FileNameProvider, and message boxes are answered
 * by code armed before the call that shows them. That order matters because the call does not
 * return until its box is closed.
 */
#include "app/dialogs/toolwindows/LanguageEditorForm.h"
#include "app/dialogs/toolwindows/LanguageEditorModel.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"
#include "tests/app/foundation/forms/MessageBoxDriver.h"
#include "tests/support/MenuBarLook.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Writes the byte order mark FF FE and then the UTF-16 units, two bytes each. The units go out in
// the machine's own order, which agrees with the mark on a little-endian machine.
void WriteLanguageFile(const QString& AName, const QString& AText)
{
    QFile file(AName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xFE");
    file.write(reinterpret_cast<const char*>(AText.utf16()), AText.size() * 2);
}

// A program folder with Languages/Deutsch.lng, the option Language pointing at it, and a
// per-user data folder of the test's own.
class LanguageEditorFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSaved = AppParams;
        AppParams.UseIni = false;
        FSavedDataHome = qgetenv("XDG_DATA_HOME");
        // The data folder moves into the temporary directory, so the user's own data folder is
        // left alone.
        qputenv("XDG_DATA_HOME", FDir.filePath(QStringLiteral("data")).toLocal8Bit());
        QDir().mkpath(FDir.filePath(QStringLiteral("program/Languages")));
        // The Languages folder is looked up beside this program name, so the program file itself
        // need not exist.
        SetApplicationFilename(FDir.filePath(QStringLiteral("program/scrivelle")));
        FFile = FDir.filePath(QStringLiteral("program/Languages/Deutsch.lng"));
        WriteLanguageFile(FFile, QStringLiteral("[TMainForm]\r\nActionSave=Speichern\r\nActionSave:t=x\r\n"));
        FSavedLanguage = OptionsContainer()->Language();
        OptionsContainer()->SetLanguage(QStringLiteral("Deutsch"));
    }
    void TearDown() override
    {
        // The provider is static and outlives the test, while the functions set by the tests refer
        // to their local variables. Leaving one in place would let a later test call it with
        // dangling references.
        TLanguageEditorForm::FileNameProvider() = {};
        OptionsContainer()->SetLanguage(FSavedLanguage);
        SetApplicationFilename(QString());
        qputenv("XDG_DATA_HOME", FSavedDataHome);
        AppParams = FSaved;
    }
    void EditCaption(TLanguageEditorForm& AForm, const QString& AText)
    {
        TLanguageEditorModel* model = AForm.Model();
        const QModelIndex section = model->index(0, 0);
        // Rows below a section exist only after they are fetched, and without this the index of
        // the caption cell would be invalid.
        model->fetchMore(section);
        // Column 1 of the first row is the caption of ActionSave in the fixture's file.
        ASSERT_TRUE(model->setData(model->index(0, 1, section), AText));
    }

    QTemporaryDir FDir;
    QString FFile;
    TAppParams FSaved;
    QByteArray FSavedDataHome;
    QString FSavedLanguage;
};

// Answers the next question box with the button of that caption.
void AnswerLater(const QString& AButton)
{
    // The timer fires inside the event loop of the modal box, so this must be called before the
    // action that asks. If no box is showing by then, the test fails.
    QTimer::singleShot(0, [AButton] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons())
            if (button->text().remove(u'&') == AButton) {
                // The click ends the box, so the loop over its buttons must stop here.
                button->click();
                return;
            }
        FAIL() << "no button " << AButton.toStdString();
    });
}

} // namespace

TEST_F(LanguageEditorFormTest, EditSaveAndStatus)
{
    TLanguageEditorForm form;
    // The file is found by language name, through the program folder set up by the fixture.
    ASSERT_TRUE(form.LoadFile(TLanguageEditorForm::LanguageFile(QStringLiteral("Deutsch"))));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Language Editor - Deutsch.lng"));
    EXPECT_FALSE(form.ActionSave()->isEnabled());
    EXPECT_EQ(form.StatusPanel(0), QStringLiteral(" Insert"));
    EditCaption(form, QStringLiteral("Sichern"));
    // The tilde in the title, the enabled Save action and the second status panel all follow the
    // same modified state, and saving resets them together.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Language Editor - Deutsch.lng~"));
    EXPECT_TRUE(form.ActionSave()->isEnabled());
    EXPECT_EQ(form.StatusPanel(1), QStringLiteral("Modified"));
    ASSERT_TRUE(form.SaveFile());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Language Editor - Deutsch.lng"));
    EXPECT_TRUE(form.StatusPanel(1).isEmpty());

    form.show();
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    // The key goes straight to the tree, so the test does not depend on which widget has the
    // focus. Sending it twice switches to overwrite and back.
    QApplication::sendEvent(form.VirtualDrawTree(), &insert);
    EXPECT_EQ(form.StatusPanel(0), QStringLiteral(" Overwrite"));
    QApplication::sendEvent(form.VirtualDrawTree(), &insert);
    EXPECT_EQ(form.StatusPanel(0), QStringLiteral(" Insert"));
}

TEST_F(LanguageEditorFormTest, NewAndOpenAskAboutUnsavedChanges)
{
    TLanguageEditorForm form;
    ASSERT_TRUE(form.LoadFile(FFile));
    EditCaption(form, QStringLiteral("Sichern"));
    const QString copy = FDir.filePath(QStringLiteral("program/Languages/Mine.lng"));
    // This stands in for the save dialog. It checks that NewFile asks for a name to save under,
    // and answers with a file that does not exist yet.
    TLanguageEditorForm::FileNameProvider() = [&](bool ASave, const QString&, const QString& AFilter) {
        EXPECT_TRUE(ASave);
        EXPECT_EQ(AFilter, QStringLiteral("Language files (*.lng)"));
        return copy;
    };
    // "Yes" saves "Sichern" into Deutsch.lng, and the new file is then made from that, so the
    // caption must turn up in Mine.lng.
    AnswerLater(QStringLiteral("Yes"));
    form.NewFile();
    EXPECT_EQ(form.Model()->File().Filename(), copy);
    EXPECT_FALSE(form.Model()->File().Modified());
    // The edit was saved into the old file before the copy was made from it.
    TLanguageEditorModel check;
    // A second model reads the copy from disk, so the check cannot be satisfied by what the form
    // holds in memory.
    ASSERT_TRUE(check.Load(copy));
    check.fetchMore(check.index(0, 0));
    EXPECT_EQ(check.index(0, 1, check.index(0, 0)).data().toString(), QStringLiteral("Sichern"));

    EditCaption(form, QStringLiteral("Ablegen"));
    TLanguageEditorForm::FileNameProvider() = [&](bool ASave, const QString&, const QString&) {
        EXPECT_FALSE(ASave);
        return FFile;
    };
    AnswerLater(QStringLiteral("No"));
    form.OpenFile();
    EXPECT_EQ(form.Model()->File().Filename(), FFile);
    // The copy is loaded again because the earlier contents of this model would not show a write
    // made by OpenFile.
    ASSERT_TRUE(check.Load(copy));
    check.fetchMore(check.index(0, 0));
    EXPECT_EQ(check.index(0, 1, check.index(0, 0)).data().toString(), QStringLiteral("Sichern")); // "No" kept it
}

// No file for the current language, or a damaged one: an error box says so, and the
// editor does not open as an empty tree.
TEST_F(LanguageEditorFormTest, NoFileOrADamagedOneSaysWhy)
{
    // Klingon has no bytes, so its file is never created and tests the missing case. Broken is
    // plain 8-bit text without the mark, so it exists but cannot be read as a language file.
    const struct {
        const char* Language;
        QByteArray Bytes; // written as Languages/<language>.lng unless empty
        const char* Says;
    } cases[] = {
        { "Klingon", QByteArray(), "Klingon.lng" },
        { "Broken", QByteArray("[TMainForm]\r\nActionSave=Save\r\n"), "Broken.lng" },
    };
    for (const auto& c : cases) {
        if (!c.Bytes.isEmpty()) {
            QFile file(FDir.filePath(QStringLiteral("program/Languages/%1.lng").arg(QLatin1String(c.Language))));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.Bytes);
        }
        OptionsContainer()->SetLanguage(QLatin1String(c.Language));
        TLanguageEditorForm form;
        TMessageBoxSeen seen;
        // The answer is armed before Open, which would otherwise wait at its error box.
        AnswerNextMessageBox(seen, QStringLiteral("OK"));
        EXPECT_FALSE(form.Open());
        EXPECT_TRUE(seen.Shown) << c.Language;
        // The message must name the file concerned, so that the user can find it.
        EXPECT_TRUE(seen.Text.contains(QLatin1String(c.Says))) << seen.Text.toStdString();
        EXPECT_FALSE(form.isVisible());
    }
    // A language name holding a path must not lead out of the language folders, so it yields no
    // file name.
    EXPECT_TRUE(TLanguageEditorForm::LanguageFile(QStringLiteral("../etc/passwd")).isEmpty());
}

TEST_F(LanguageEditorFormTest, ToolBarTakesTheMenuBarLook)
{
    // The font is set before the form is built, since the tool bar is checked right after
    // construction.
    SetDistinctMenuBarFont();
    TLanguageEditorForm form;
    EXPECT_TRUE(TakesDistinctMenuBarFont(form.findChild<QToolBar*>()));
    OptionsContainer()->NoIni();
    OptionsContainer()->SetLanguage(QStringLiteral("Deutsch"));
}
