// The options window's tree conditions, stored page, Cancel, "Open...", "Save as..." and
// the chat page's keys.
#include "app/dialogs/options/OptionsApplicationScalingFrame.h"
#include "app/dialogs/options/OptionsFileTypesFrame.h"
#include "app/dialogs/options/OptionsForm.h"
#include "app/dialogs/options/OptionsRowPage.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/controls/MySpinEdit.h"
#include "app/foundation/credentials/Crypt.h"
#include "app/foundation/utils/OptionalLibraries.h"
#include "platform/secrets/SecretStore.h"
#include "tests/app/dialogs/DialogsTestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Resolves the path anew on every call through the out parameter, so the checks look at the file
// the application itself would pick at that moment.
QString MainIni()
{
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    return filename;
}

// Swaps two pieces of process-wide state around each test: the store that holds the chat keys and
// the probes that say which optional libraries are present. TearDown puts both back in the reverse
// order of SetUp.
class OptionsWindowPaths : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        // Keys entered by a test go to a store in memory, so a run leaves nothing in the
        // platform's own secret store.
        SetCredentialSecretStore(std::make_unique<TMemorySecretStore>());
        FSaved = OptionalLibraries();
    }
    void TearDown() override
    {
        // The probes outlive the test object. Without this, a test that replaced them would change
        // which pages later tests in the same process see.
        OptionalLibraries() = FSaved;
        SetCredentialSecretStore(nullptr);
        DialogsFixture::TearDown();
    }
    // Opens the window on the stored page APage, lets AWork act on it, then clicks the button
    // named AButton. The result is that of Execute: the tests expect true after OK and false after
    // Cancel.
    static bool Run(int APage, const QString& AButton, std::function<void(TOptionsForm*)> AWork)
    {
        // Without a settings file there is nowhere to store the page index, so APage has no effect
        // in that mode.
        if (AppParams.UseIni) {
            TIniFile ini(MainIni());
            ini.WriteInteger(QStringLiteral("Options"), QStringLiteral("OptionsSelectedIndex"), APage);
            ini.UpdateFile();
            // Puts the options now held in memory into the file, so that a Cancel that reads the
            // file back finds the values the test has set.
            OptionsContainer()->WriteIniFile();
        }
        TOptionsForm form;
        // Has to be queued before Execute, which does not return until the window is closed. The
        // captured references stay valid because Run is still waiting there when the callback
        // runs.
        AnswerLater([&](QWidget* ADialog) {
            auto* window = qobject_cast<TOptionsForm*>(ADialog);
            AWork(window);
            window->findChild<QPushButton*>(AButton)->click();
        });
        return form.Execute({}, nullptr);
    }
    // Finds a control by its name on a page built from rows. The result is null if the page is
    // missing or of another class, and callers use it unchecked, so APage must be a
    // TOptionsRowPage.
    template <class T> static T* Control(TOptionsForm* AWindow, int APage, const char* AName)
    {
        auto* page = dynamic_cast<TOptionsRowPage*>(AWindow->Page(APage));
        return page ? page->Control<T>(QString::fromLatin1(AName)) : nullptr;
    }

    TOptionalLibraries FSaved;
};

} // namespace

TEST_F(OptionsWindowPaths, LibrariesDecideTidyAndSpellCheckAndAHiddenStoredPageOpensTheFirst)
{
    OptionalLibraries() = { [] { return false; }, [] { return false; } };
    EXPECT_FALSE(TOptionsForm::NodePresent(31));
    // These are the Tidy node and its seven child pages, which come and go together. Their
    // neighbour 79, like 30 next to the spell check page 31, depends on neither probe.
    for (int index = 71; index <= 78; ++index)
        EXPECT_FALSE(TOptionsForm::NodePresent(index)) << index;
    EXPECT_TRUE(TOptionsForm::NodePresent(30));
    EXPECT_TRUE(TOptionsForm::NodePresent(79));
    // The answer changes without a new window, so NodePresent has to ask the probes at each call
    // and not remember an earlier result.
    OptionalLibraries() = { [] { return true; }, [] { return true; } };
    EXPECT_TRUE(TOptionsForm::NodePresent(31));
    EXPECT_TRUE(TOptionsForm::NodePresent(74));

    // The stored page is not in the tree: the first page shows, and is stored next.
    OptionalLibraries() = { [] { return false; }, [] { return false; } };
    // No page has the index -1, so a callback that did not run cannot pass for one that saw page
    // 0.
    int shown = -1;
    Run(31, QStringLiteral("ButtonCancel"), [&shown](TOptionsForm* AWindow) { shown = AWindow->FrameIndex(); });
    EXPECT_EQ(shown, 0);
    TIniFile ini(MainIni());
    // The page index is stored even on Cancel: the 31 written by Run has been replaced by 0.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Options"), QStringLiteral("OptionsSelectedIndex"), -1), 0);
}

TEST_F(OptionsWindowPaths, WithoutSettingsFileNothingIsReadOrWritten)
{
    AppParams.UseIni = false;
    OptionsContainer()->SetSplitterSize(12); // the run's value, in no file
    int shown = -1;
    bool multipleEnabled = true;
    Run(0, QStringLiteral("ButtonCancel"), [&](TOptionsForm* AWindow) {
        shown = AWindow->FrameIndex();
        multipleEnabled = Control<QWidget>(AWindow, 0, "CheckBoxAllowMultipleInstances")->isEnabled();
        // With no file to read back, the 12 expected after Cancel can only come from a copy kept
        // in memory while the window was open.
        Control<TMySpinEdit>(AWindow, 0, "SpinEditSplitterSize")->SetText(QStringLiteral("3"));
    });
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(multipleEnabled);
    EXPECT_EQ(OptionsContainer()->SplitterSize(), 12); // Cancel restores what the run had
    EXPECT_FALSE(QFile::exists(MainIni()));
}

// The splitter size goes from 5 to 21 when the other file is opened and to 33 by typing. Cancel
// must bring back 5 although saved.ini already holds 33, and OK must keep 33.
TEST_F(OptionsWindowPaths, CancelUndoesOpenAndSaveAsKeepsTheEditsInItsFileOnly)
{
    // Another settings file to open.
    const QString other = FDir.filePath(QStringLiteral("other.ini"));
    {
        TIniFile ini(other);
        ini.WriteInteger(QStringLiteral("Options"), QStringLiteral("SplitterSize"), 21);
        ini.UpdateFile();
    }
    const QString saved = FDir.filePath(QStringLiteral("saved.ini"));
    auto openAndSave = [&](TOptionsForm* AWindow) {
        AWindow->ChangeFrame(0, false);
        // Answers the question for a file name directly, so no file dialog opens and waits for a
        // user.
        AWindow->AskOpenFilename = [&other] { return other; };
        AWindow->OpenOptionsFile();
        // The page is already built when the file is opened, so its controls have to be filled
        // again from the new values.
        EXPECT_EQ(Control<TMySpinEdit>(AWindow, 0, "SpinEditSplitterSize")->Text(), "21");
        Control<TMySpinEdit>(AWindow, 0, "SpinEditSplitterSize")->SetText(QStringLiteral("33"));
        AWindow->AskSaveFilename = [&saved] { return saved; };
        AWindow->SaveOptionsFileAs();
    };
    EXPECT_FALSE(Run(0, QStringLiteral("ButtonCancel"), openAndSave));
    EXPECT_EQ(OptionsContainer()->SplitterSize(), 5);
    // The default of 0 differs from 33, so a missing key fails the check.
    EXPECT_EQ(TIniFile(saved).ReadInteger(QStringLiteral("Options"), QStringLiteral("SplitterSize"), 0), 33);

    // The second run opens other.ini again, so the same callback meets 21 once more before it
    // types 33.
    EXPECT_TRUE(Run(0, QStringLiteral("ButtonOK"), openAndSave));
    EXPECT_EQ(OptionsContainer()->SplitterSize(), 33);
}

// Both runs use the same edits. The first proves that Cancel leaves no key behind, which the
// second needs, since it expects an empty key on its first switch to DeepSeek.
TEST_F(OptionsWindowPaths, ChatKeysStayWithTheirServiceAndCancelDropsThem)
{
    OptionsContainer()->SetAIChatAPI(QStringLiteral("Unknown service"));
    auto edit = [](TOptionsForm* AWindow) {
        AWindow->ChangeFrame(5, false);
        auto* api = Control<QComboBox>(AWindow, 5, "ComboBoxAPI");
        auto* key = Control<QLineEdit>(AWindow, 5, "EditAPIKey");
        EXPECT_EQ(api->currentText(), "OpenAI"); // an unknown stored service shows OpenAI
        EXPECT_EQ(key->echoMode(), QLineEdit::Password);
        key->setText(QStringLiteral("sk-open"));
        // Changing the service must put the typed key aside and show that of the new service.
        // Going back to OpenAI then has to bring "sk-open" up again.
        api->setCurrentText(QStringLiteral("DeepSeek"));
        EXPECT_TRUE(key->text().isEmpty());
        key->setText(QStringLiteral("sk-deep"));
        api->setCurrentText(QStringLiteral("OpenAI"));
        EXPECT_EQ(key->text(), "sk-open");
    };
    EXPECT_FALSE(Run(5, QStringLiteral("ButtonCancel"), edit));
    EXPECT_TRUE(OptionsContainer()->AIChatAPIKeyOpenAI().isEmpty());
    EXPECT_TRUE(OptionsContainer()->AIChatAPIKeyDeepSeek().isEmpty());

    EXPECT_TRUE(Run(5, QStringLiteral("ButtonOK"), edit));
    EXPECT_EQ(OptionsContainer()->AIChatAPIKey(), "sk-open");
    // AIChatAPIKey follows the selected service, so changing the service alone makes it return the
    // other stored key.
    OptionsContainer()->SetAIChatAPI(QStringLiteral("DeepSeek"));
    EXPECT_EQ(OptionsContainer()->AIChatAPIKey(), "sk-deep");
    // Only the protected form reaches the settings file.
    OptionsContainer()->WriteIniFile();
    QFile file(MainIni());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Both test keys begin with "sk-", so one search covers them.
    EXPECT_FALSE(file.readAll().contains("sk-"));
}

TEST_F(OptionsWindowPaths, ScalingConversions)
{
    struct TCase {
        const char* Text;
        int PixelsPerInch;
    };
    // Percentages are taken of 96 and rounded: 110 % gives 105.6, hence 106. Text that holds no
    // number falls back to 96.
    for (const TCase& c : { TCase { "110 %", 106 }, TCase { "125%", 120 }, TCase { "abc", 96 }, TCase { "", 96 } })
        EXPECT_EQ(
            TOptionsApplicationScalingFrame::PixelsPerInchOfPercentText(QString::fromLatin1(c.Text)), c.PixelsPerInch)
            << c.Text;
    // The way back rounds as well: 110 / 96 is 114.58 %, hence 115.
    EXPECT_EQ(TOptionsApplicationScalingFrame::PercentOfPixelsPerInch(110), 115);

    OptionsContainer()->SetScaling(1);
    // 110 pixels per inch is shown as 115%, which has to be in the list between 100% and 125% for
    // the box to select it.
    OptionsContainer()->SetPixelsPerInch(110);
    QStringList percents;
    EXPECT_TRUE(Run(3, QStringLiteral("ButtonOK"), [&percents](TOptionsForm* AWindow) {
        auto* box = Control<QComboBox>(AWindow, 3, "ComboBoxPercent");
        for (int i = 0; i < box->count(); ++i)
            percents << box->itemText(i);
        EXPECT_EQ(box->currentText(), "115%");
        // " Auto" always stores 96.
        Control<QAbstractButton>(AWindow, 3, "RadioButtonAuto")->setChecked(true);
    }));
    EXPECT_EQ(percents.mid(0, 3), QStringList({ "100%", "115%", "125%" }));
    EXPECT_EQ(OptionsContainer()->Scaling(), 0);
    EXPECT_EQ(OptionsContainer()->PixelsPerInch(), 96);
}

TEST_F(OptionsWindowPaths, FileTypeMasksSurvivePageSwitchesAndStoreInLanguageOrder)
{
    // A reference to the live list, so the checks after Run see what OK has stored in it.
    QStringList& fileTypes = OptionsContainer()->FileTypes();
    ASSERT_GT(fileTypes.size(), 2);
    EXPECT_TRUE(Run(39, QStringLiteral("ButtonOK"), [](TOptionsForm* AWindow) {
        auto* page = dynamic_cast<TOptionsFileTypesFrame*>(AWindow->Page(39));
        page->List()->setCurrentItem(page->List()->topLevelItem(1));
        page->EditExtensions()->setText(QStringLiteral("*.one;*.two"));
        // QLineEdit emits textEdited for typing but not for setText, so the signal is raised by
        // hand to make the page take the new masks.
        emit page->EditExtensions()->textEdited(page->EditExtensions()->text());
        EXPECT_TRUE(page->List()->topLevelItem(1)->text(0).endsWith(QLatin1String("(*.one;*.two)")));
        // Leaves the page and comes back before OK, when the new masks are not yet stored. Loading
        // the page afresh from the options would lose them.
        AWindow->ChangeFrame(0, false);
        AWindow->ChangeFrame(39, false);
        EXPECT_TRUE(page->List()->topLevelItem(1)->text(0).endsWith(QLatin1String("(*.one;*.two)")));
        page->List()->setCurrentItem(page->List()->topLevelItem(2));
        page->EditExtensions()->clear();
        emit page->EditExtensions()->textEdited(QString());
    }));
    // Row 1 of the tree must end up as entry 1 of the list. An entry ends in its masks within
    // brackets, and cleared masks leave an empty pair.
    EXPECT_TRUE(fileTypes[1].endsWith(QLatin1String(" (*.one;*.two)"))) << fileTypes[1].toStdString();
    EXPECT_TRUE(fileTypes[2].endsWith(QLatin1String(" ()"))) << fileTypes[2].toStdString();
    EXPECT_EQ(TOptionsContainer::FileTypeMasks(fileTypes[1]), "*.one;*.two");
}

TEST_F(OptionsWindowPaths, OpeningAnUnreadableFileShowsTheErrorAndChangesNothing)
{
    OptionsContainer()->SetSplitterSize(9);
    QString error;
    EXPECT_TRUE(Run(0, QStringLiteral("ButtonOK"), [&error, this](TOptionsForm* AWindow) {
        AWindow->ChangeFrame(0, false);
        AWindow->AskOpenFilename = [this] { return FDir.filePath(QStringLiteral("missing.ini")); };
        // Queued before the file is opened, because the error box blocks OpenOptionsFile until it
        // is closed. The timer fires inside the box's own event loop.
        QTimer::singleShot(0, [&error] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QLabel* label : box->findChildren<QLabel*>())
                error += label->text();
            box->reject();
        });
        AWindow->OpenOptionsFile();
        // The failed open must leave the control at 9, since the OK that follows stores whatever
        // the page shows.
        EXPECT_EQ(Control<TMySpinEdit>(AWindow, 0, "SpinEditSplitterSize")->Text(), "9");
    }));
    EXPECT_TRUE(error.contains(QLatin1String("missing.ini"))) << error.toStdString();
    EXPECT_EQ(OptionsContainer()->SplitterSize(), 9);
}
