/*
 * Tests what dialogs inherit from TBaseDialog: closing on Esc and translation from language files.
 * A small dialog with one edit field serves both. Esc must reach the dialog before the focused
 * control can take it, but keys for other windows and other keys must pass. Translation runs in
 * the dialog's constructor, so language files and options have to be set up first.
 */
#include "app/foundation/forms/BaseDialog.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/FormTranslation.h"
#include "platform/encoding/Encoding.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace {

class TTestDialog : public TBaseDialog {
public:
    TTestDialog()
    {
        // Object names are the link to the language files: this one names the section.
        setObjectName("TestDialog");
        auto* layout = new QVBoxLayout(this);
        Edit = new QLineEdit(this);
        Edit->setObjectName("NameEdit");
        layout->addWidget(Edit);
        // A control that takes Esc itself: the dialog must still close.
        auto* grab = new QShortcut(QKeySequence(Qt::Key_Escape), Edit, nullptr, nullptr, Qt::WidgetShortcut);
        QObject::connect(grab, &QShortcut::activated, [this] { EditTookEsc = true; });
        setWindowTitle("Find");
        // Has to come last: a title set after it would replace the translated one, and children
        // made later would be missed.
        Translate();
    }
    QLineEdit* Edit;
    bool EditTookEsc = false;
};

} // namespace

TEST(BaseDialog, EscClosesTheDialogBeforeTheFocusedControlSeesIt)
{
    TTestDialog dialog;
    QTimer::singleShot(0, [&] {
        dialog.activateWindow();
        dialog.Edit->setFocus();
        // Qt announces a key as ShortcutOverride before the actual KeyPress, so both are sent as
        // for a real key.
        QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog.Edit, &press);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog.Edit, &key);
    });
    // Accepting gives a result other than Rejected, so a dialog that ignores Esc fails the check
    // below after two seconds.
    QTimer::singleShot(2000, &dialog, &QDialog::accept); // a failing test must not hang
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(dialog.EditTookEsc);
}

TEST(BaseDialog, OtherKeysAndOtherWindowsAreLeftAlone)
{
    TTestDialog dialog;
    dialog.show();
    // Has no dialog as its parent, so Esc sent here must not close the open one.
    QLineEdit outside;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&outside, &key);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(dialog.Edit, &letter);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Edit->text(), "a");
}

TEST(BaseDialog, TranslatesFromLanguageThenOverrideAndKeepsTheCaption)
{
    QTemporaryDir dir;
    const QString program = dir.filePath("scrivelle");
    SetApplicationFilename(program);
    QDir(dir.path()).mkpath("Languages");
    auto write = [&](const QString& AName, const QString& AText) {
        QFile file(dir.filePath("Languages/" + AName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(TEncoding::Unicode()->GetPreamble() + TEncoding::Unicode()->GetBytes(AText));
    };
    write("Test.lng", "[TestDialog]\r\nCaption=Suchen\r\nNameEdit=Name\r\n");
    write("Test.override", "[TestDialog]\r\nCaption=Finden\r\n");
    auto saved = FormTranslationOptions();
    FormTranslationOptions().Language = [] { return QString("Test"); };
    {
        TTestDialog dialog;
        EXPECT_EQ(dialog.windowTitle(), "Finden");
        // The original caption is the translated one, taken after the override was applied, not
        // the "Find" from the constructor.
        EXPECT_EQ(dialog.OrigCaption(), "Finden");
        // The test dialog sets no size, so these are the base dialog's defaults.
        EXPECT_EQ(dialog.OrigWidth(), 533);
        EXPECT_EQ(dialog.OrigHeight(), 440);
    }
    FormTranslationOptions() = saved;
    SetApplicationFilename(QString());
}
