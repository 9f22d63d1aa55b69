/*
 * Drives the dialogs without a user and checks both their results and what they leave behind.
 * Modal dialogs block the caller, so a test either queues a zero timer before the call, which then
 * fires inside the dialog's own event loop, or installs a Runner that stands in for the user.
 * Sizes and positions go to an ini file in the fixture's temporary folder. Several tests change
 * state shared by the whole process, such as the runner, the translation options or the main form
 * pointer, and put it back before they end.
 */
#include "app/foundation/dialogs/ClipboardHistoryDialog.h"
#include "app/foundation/dialogs/ConfirmReplaceDialog.h"
#include "app/foundation/dialogs/DialogSettings.h"
#include "app/foundation/dialogs/FormPopupMenu.h"
#include "app/foundation/dialogs/InputQueryDialog.h"
#include "app/foundation/dialogs/LicenseForm.h"
#include "app/foundation/dialogs/PopupSearchEngineDialog.h"
#include "app/foundation/dialogs/ProgressDialog.h"

#include "app/foundation/FileUtils.h"
#include "app/foundation/FormTranslation.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/options/OptionsContainer.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/encoding/Encoding.h"
#include "tests/support/MenuBarLook.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Every test writes its settings into a folder of its own.
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The whole struct is saved, not just the two fields set here, because a test may change
        // others or switch UseIni off halfway.
        FSaved = AppParams;
        AppParams.UseIni = true;
        AppParams.IniPath = FDir.path();
    }
    // Runs before the fixture's members are destroyed, so AppParams no longer names the temporary
    // folder when that is removed.
    void TearDown() override { AppParams = FSaved; }

    QString Settings() const
    {
        QString filename;
        GetDataFilename(dfIni, QString(), filename);
        return filename;
    }

    QTemporaryDir FDir;
    TAppParams FSaved;
};

// Presses the button of that object name in the active modal dialog once it is up.
void PressLater(const char* AButton)
{
    // Must be called before the modal call, which does not return until the dialog is closed. The
    // name is captured as a pointer and so has to live until the timer fires; string literals do.
    // ASSERT_NE leaves only the lambda, not the test.
    QTimer::singleShot(0, [AButton] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton*>(QLatin1String(AButton))->click();
    });
}

} // namespace

TEST_F(DialogsTest, ConfirmReplaceResultsAndPosition)
{
    const struct {
        const char* Button;
        // Callers get plain numbers, so the table pins them: ButtonYesToAll, for example, must
        // give 14.
        int Result;
    } cases[] = { { "ButtonYes", 6 }, { "ButtonNo", 7 }, { "ButtonYesToAll", 14 }, { "ButtonCancel", 2 } };
    for (const auto& c : cases) {
        PressLater(c.Button);
        EXPECT_EQ(TConfirmReplaceDialog::ClassShowModal(nullptr, QStringLiteral("Replace?")), c.Result) << c.Button;
    }
    // Closing the window without a button has to count as Cancel, which is 2 in the table above.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(TConfirmReplaceDialog::ClassShowModal(nullptr, QStringLiteral("Replace?")), 2);
    // Read after the dialogs are gone, since the position is expected in the file by then.
    TIniFile ini(Settings());
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("ConfirmReplacePosition"), QStringLiteral("Left")));
}

TEST_F(DialogsTest, InputQueryTextWithAdmin)
{
    QString seen;
    bool checked = false;
    // The runner receives the prepared dialog and its return value becomes the dialog's result, so
    // no timer is needed. It is one shared slot: it stays in force for later calls until replaced.
    TInputQueryDialog::Runner() = [&](TInputQueryDialog* ADialog) {
        seen = ADialog->EditValue()->text();
        checked = ADialog->CheckBoxAdmin()->isChecked();
        return int(TInputQueryDialog::mrOk);
    };
    // The suffix travels as part of the text: "make all (admin)" is split into "make all" in the
    // edit and a ticked box, and OK joins the two again.
    QString value = QStringLiteral("make all (admin)");
    EXPECT_EQ(TInputQueryDialog::ClassShowModal(nullptr, QStringLiteral("Command"), value, 300, true), 1);
    EXPECT_EQ(seen, QStringLiteral("make all"));
    EXPECT_TRUE(checked);
    EXPECT_EQ(value, QStringLiteral("make all (admin)")); // the same after another round

    TInputQueryDialog::Runner() = [](TInputQueryDialog* ADialog) {
        EXPECT_FALSE(ADialog->CheckBoxAdmin()->isVisible());
        ADialog->EditValue()->setText(QStringLiteral("changed"));
        // On Cancel the caller's string must stay as it was, even though the edit already holds
        // "changed".
        return int(TInputQueryDialog::mrCancel);
    };
    value = QStringLiteral("kept");
    EXPECT_EQ(TInputQueryDialog::ClassShowModal(nullptr, QStringLiteral("Name"), value, 300, false), 2);
    EXPECT_EQ(value, QStringLiteral("kept"));
    TInputQueryDialog::Runner() = {};
}

TEST_F(DialogsTest, InputQueryNumberLimits)
{
    QString caption;
    int minimum = 0;
    int maximum = 0;
    TInputQueryDialog::Runner() = [&](TInputQueryDialog* ADialog) {
        caption = ADialog->windowTitle();
        minimum = ADialog->SpinEdit()->minimum();
        maximum = ADialog->SpinEdit()->maximum();
        // 500 lies above the limit, so the spin box itself cuts it to 100 before the dialog reads
        // it.
        ADialog->SpinEdit()->setValue(500);
        return int(TInputQueryDialog::mrOk);
    };
    int value = 5;
    EXPECT_EQ(TInputQueryDialog::ClassShowModal(nullptr, QStringLiteral("Width"), value, 1, 100), 1);
    // The range is added to the caption when both limits are set; with a minimum of 0, as in the
    // second call, the caption stays bare while the maximum still holds.
    EXPECT_EQ(caption, QStringLiteral("Width 1-100"));
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(value, 100); // clamped by the maximum

    value = 5;
    EXPECT_EQ(TInputQueryDialog::ClassShowModal(nullptr, QStringLiteral("Width"), value, 0, 100), 1);
    EXPECT_EQ(caption, QStringLiteral("Width"));
    EXPECT_EQ(minimum, 0); // a limit of 0 is not applied, and no negatives
    EXPECT_EQ(maximum, 100);
    // The runner holds references to this test's local variables. Left in place, the next input
    // query would write through them after they are gone.
    TInputQueryDialog::Runner() = {};
}

TEST_F(DialogsTest, ClipboardHistory)
{
    // The line break in the first entry matters: copying has to give the full text, not a one-line
    // rendering of it.
    QStringList items { QStringLiteral("first\nline"), QStringLiteral("second") };
    TClipboardHistoryDialog* dialog = TClipboardHistoryDialog::Instance();
    EXPECT_EQ(TClipboardHistoryDialog::Instance(), dialog);
    // The dialog keeps the address of the list, so the list must live as long as the dialog uses
    // it.
    dialog->Open(&items);
    ASSERT_EQ(dialog->Tree()->count(), 2);
    EXPECT_EQ(dialog->Tree()->currentRow(), 0);

    dialog->ActionCopyToClipboard()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("first\nline"));
    QString inserted;
    // The dialog knows no editor; it hands the text of the current row to this callback, here row
    // 1, "second".
    dialog->SetOnInsertInEditor([&inserted](const QString& AText) { inserted = AText; });
    dialog->Tree()->setCurrentRow(1);
    dialog->ActionInsertInEditor()->trigger();
    EXPECT_EQ(inserted, QStringLiteral("second"));
    dialog->ActionClearAll()->trigger();
    EXPECT_TRUE(items.isEmpty()); // the caller's list itself
    EXPECT_FALSE(dialog->ActionInsertInEditor()->isEnabled());

    dialog->resize(500, 400);
    dialog->close();
    // Closing only schedules the deletion of the dialog. No event loop runs here, so the deferred
    // deletion is carried out by hand; after it the old pointer is dead and Instance() must be
    // asked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(TClipboardHistoryDialog::Exists());
    // The invalid QSize() passed as default cannot be mistaken for the stored 500 x 400.
    EXPECT_EQ(ReadDialogSize(QStringLiteral("ClipboardHistory"), QSize()), QSize(500, 400));

    // Closed maximized, nothing is stored.
    dialog = TClipboardHistoryDialog::Instance();
    // The new instance starts with the size the previous one stored.
    EXPECT_EQ(dialog->size(), QSize(500, 400));
    dialog->Open(&items);
    // This size must not reach the file either: because the window is closed while maximized, the
    // earlier 500 x 400 stays.
    dialog->resize(300, 200);
    dialog->setWindowState(Qt::WindowMaximized);
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ReadDialogSize(QStringLiteral("ClipboardHistory"), QSize()), QSize(500, 400));

    AppParams.UseIni = false; // no settings file: nothing read
    EXPECT_EQ(ReadDialogSize(QStringLiteral("ClipboardHistory"), QSize(1, 2)), QSize(1, 2));
}

TEST_F(DialogsTest, SearchEnginePopup)
{
    EXPECT_EQ(GetSearchEngineText(seRegularExpression), QStringLiteral("Regular expression"));
    // 9 is no member of the enumeration; the function answers with a fallback text.
    EXPECT_EQ(GetSearchEngineText(TInkorySearchEngine(9)), QStringLiteral("Unknown search engine"));

    TMyPopupSearchEngineDialog popup;
    // The popup asks for the current engine through the reference and preselects its row, here
    // seWildcard in row 3. The choice goes back through OnSelectSearchEngine.
    popup.OnGetSelectSearchEngine = [](TInkorySearchEngine& AEngine) { AEngine = seWildcard; };
    TInkorySearchEngine chosen = seNormal;
    popup.OnSelectSearchEngine = [&chosen](TInkorySearchEngine AEngine) { chosen = AEngine; };
    std::vector<bool> skips;
    popup.OnPopupClose = [&skips](bool ASkip) { skips.push_back(ASkip); };

    popup.Execute(QPoint(10, 10));
    ASSERT_EQ(popup.Tree()->count(), 4);
    EXPECT_EQ(popup.Tree()->currentRow(), 3);
    popup.Tree()->setCurrentRow(2);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the result can be checked on the next line.
    QApplication::sendEvent(popup.Tree(), &enter);
    EXPECT_EQ(chosen, seRegularExpression);
    EXPECT_FALSE(popup.isVisible());

    popup.Execute(QPoint(10, 10));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(popup.Tree(), &escape);
    // One entry per closing: false after Return, which made a choice, and true after Escape, which
    // made none.
    EXPECT_EQ(skips, (std::vector<bool> { false, true }));
}

TEST_F(DialogsTest, ProgressDialogDisablesOtherWindowsAndWaitsForOK)
{
    QWidget main;
    main.show();
    // This window is disabled before the dialog appears. It must still be disabled afterwards, so
    // the dialog may not simply enable every window at the end.
    QWidget alreadyDisabled;
    alreadyDisabled.setEnabled(false);
    alreadyDisabled.show();
    {
        TProgressDialog progress(&main, QStringLiteral("Working"), false, true);
        progress.show();
        EXPECT_FALSE(main.isEnabled());
        EXPECT_TRUE(progress.isEnabled());
        // Without a known maximum the bar runs as a marquee; SetMax switches it to real progress.
        EXPECT_TRUE(progress.IsMarquee());
        progress.SetMax(10);
        EXPECT_FALSE(progress.IsMarquee());
        progress.SetProgress(4, QStringLiteral("Step 4"));
        EXPECT_EQ(progress.ProgressBar()->value(), 4);

        // Cancel turns the button into OK; the wait ends only with OK.
        progress.Button()->click();
        EXPECT_TRUE(progress.Cancelled());
        EXPECT_FALSE(progress.Closed());
        // Queued before the wait, which blocks. The click sits in a second timer so that it comes
        // in a later turn of the event loop, after the close has had its chance to end the wait.
        // Passing the dialog as context drops the timers if it is destroyed first.
        QTimer::singleShot(0, &progress, [&progress] {
            progress.close(); // the title bar does not end the wait
            QTimer::singleShot(0, &progress, [&progress] { progress.Button()->click(); });
        });
        progress.WaitUntilClosed();
        EXPECT_TRUE(progress.Closed());
    }
    // Checked after the inner block, when the dialog has been both closed and destroyed.
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(alreadyDisabled.isEnabled());
    // An override cursor belongs to the whole application, so one left behind would outlast the
    // dialog.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    TProgressDialog gauge(nullptr, 0, 100, QStringLiteral("Copying"), true, true);
    gauge.SetGaugeMaximum(1000);
    gauge.GaugeAddProgress(250);
    // The gauge scales its own range to the bar's 0 to 100: 250 of 1000 gives 25.
    EXPECT_EQ(gauge.Gauge()->value(), 25);
    // With the change switched off, a second click must not close the dialog the way it did above.
    gauge.SetChangeCancelToOK(false);
    gauge.Button()->click();
    EXPECT_TRUE(gauge.Cancelled());
    gauge.Button()->click();
    EXPECT_FALSE(gauge.Closed()); // still Cancel, never OK
}

TEST_F(DialogsTest, LicenseShowsTheYear)
{
    const QString text = LicenseTextForYear(QByteArray(LicenseStoredText()), 2031);
    EXPECT_TRUE(text.contains(QStringLiteral("Copyright (c) 2031"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("%d")));
    // %d takes the year, %% shrinks to a single sign, and %s stays as written because there is no
    // argument for it.
    EXPECT_EQ(LicenseTextForYear(QByteArray("JWQgJSUgJXM="), 7), QStringLiteral("7 % %s")); // "%d %% %s"

    TLicenseForm form;
    form.show();
    EXPECT_TRUE(form.Inkory()->Text().contains(QString::number(QDate::currentDate().year())));
    EXPECT_TRUE(form.Inkory()->GetReadOnly());
    EXPECT_TRUE(form.Inkory()->URIOpener());
    EXPECT_TRUE(form.ButtonOK()->isDefault());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(DialogsTest, FormPopupMenuPlacesTheForm)
{
    QWidget main;
    main.setGeometry(100, 200, 400, 300);
    main.show();
    // A pointer to a local widget is stored globally here, so it has to be cleared at the end,
    // before the widget is destroyed.
    SetMainFormWidget(&main);
    QWidget form(nullptr, Qt::Popup);
    std::unique_ptr<TFormPopupMenu> menu(CreateFormPopupMenu(&main, &form, true));
    const qreal scale = main.logicalDpiY() / 96.0;
    // With the status bar setting on, the requested height is ignored: 999 becomes the top of the
    // main window's frame plus 32 pixels, scaled by the screen's DPI. At 144 DPI the scale is 1.5
    // and the offset 48.
    EXPECT_EQ(menu->PopupPoint(50, 999), QPoint(50, main.frameGeometry().top() + qRound(32 * scale)));
    menu->SetStatusBar(false);
    // With the setting off, the requested height counts, moved down by 2 scaled pixels: 60 gives
    // 62 at 96 DPI.
    EXPECT_EQ(menu->PopupPoint(50, 60), QPoint(50, 60 + qRound(2 * scale)));
    menu->Popup(50, 60);
    EXPECT_TRUE(form.isVisible());
    SetMainFormWidget(nullptr);
}

TEST_F(DialogsTest, TranslatedThroughTheBaseDialog)
{
    const QString program = FDir.filePath(QStringLiteral("scrivelle"));
    // The program need not exist; its path only tells where the Languages folder is looked for.
    SetApplicationFilename(program);
    QDir(FDir.path()).mkpath(QStringLiteral("Languages"));
    auto write = [&](const QString& AName, const QString& AText) {
        QFile file(FDir.filePath(QStringLiteral("Languages/") + AName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The byte order mark goes first so that the reader can recognise UTF-16. The file is
        // closed when the lambda ends, before any dialog reads it.
        file.write(TEncoding::Unicode()->GetPreamble() + TEncoding::Unicode()->GetBytes(AText));
    };
    write(QStringLiteral("Test.lng"),
        QStringLiteral("[ConfirmReplaceDialog]\r\nCaption=Ersetzen?\r\n[ProgressDialog]\r\nCaption=Bitte warten\r\n"));
    write(QStringLiteral("Test.override"),
        QStringLiteral("[ConfirmReplaceDialog]\r\nCaption=Ersetzen!\r\n[ProgressDialog]\r\nCaption=Warten!\r\n"));
    // The options are shared by reference, so a copy is kept and written back once the dialogs are
    // gone.
    const TFormTranslationOptions saved = FormTranslationOptions();
    FormTranslationOptions().Language = [] { return QStringLiteral("Test"); };
    {
        // The title is already translated after construction, so files and options have to be in
        // place before this line.
        TConfirmReplaceDialog confirm;
        EXPECT_EQ(confirm.windowTitle(), QStringLiteral("Ersetzen!")); // the override wins
        EXPECT_LT(confirm.width(), 533); // its own size, not the base dialog's default
        // The override file does have a section for this dialog, but the dialog is expected to
        // show the text of the .lng file.
        TProgressDialog progress(nullptr, QStringLiteral("Working"), false, true);
        EXPECT_EQ(progress.windowTitle(), QStringLiteral("Bitte warten")); // no override file here
    }
    FormTranslationOptions() = saved;
    SetApplicationFilename(QString());
}

TEST_F(DialogsTest, EscClosesTheLicenceFormOverItsEditor)
{
    TLicenseForm form;
    QTimer::singleShot(0, [&form] {
        form.Inkory()->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Esc goes to the editor inside the form, not to the form as in the test above; exec()
        // returns only if the key still closes the dialog.
        QApplication::sendEvent(form.Inkory(), &press);
    });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
}

TEST_F(DialogsTest, ClipboardHistoryBarTakesTheMenuBarLook)
{
    // The font has to differ from the default; otherwise a bar that ignored the menu bar's look
    // would pass as well.
    SetDistinctMenuBarFont();
    QStringList items { QStringLiteral("one") };
    TClipboardHistoryDialog* dialog = TClipboardHistoryDialog::Instance();
    dialog->Open(&items);
    EXPECT_TRUE(TakesDistinctMenuBarFont(dialog->findChild<QToolBar*>(QStringLiteral("Clickrow"))));
    dialog->close();
    OptionsContainer()->NoIni();
}
