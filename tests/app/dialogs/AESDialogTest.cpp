/*
 * Drives TAESDialog without a user: its input checks, its labels, the choices it remembers and its
 * work on an editor's text. Prepare sets the dialog up for one direction and is called before a
 * test touches the fields; WriteIniFile stores the choices, and the Prepare of a later dialog
 * reads them back. Execute and Apply replace the editor's text or selection. Modal windows block
 * the call that opens them, so their answer is queued beforehand. The fixture keeps the ini file
 * in a temporary folder and installs a secret store for the test.
 */
#include "app/dialogs/AESDialog.h"
#include "app/foundation/IniFile.h"
#include "app/foundation/credentials/Crypt.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/secrets/SecretStore.h"
#include "tests/app/dialogs/DialogsTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace {

const QString Key32 = QStringLiteral("0123456789abcdef0123456789abcdef");

class AESDialogs : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        // Hands a new store over before each test, so no test finds secrets left by another one.
        SetCredentialSecretStore(std::make_unique<TMemorySecretStore>());
    }
    QString Settings() const
    {
        QString name;
        // The path comes back through the last argument and follows the ini folder that
        // DialogsFixture puts into AppParams.
        GetDataFilename(dfIni, QString(), name);
        return name;
    }
    QString Stored(const char* AKey) const
    {
        TIniFile ini(Settings());
        return ini.ReadString(QStringLiteral("AESOptions"), QLatin1String(AKey), QStringLiteral("<none>"));
    }
};

// Closes the next message box and gives back its text.
void CatchMessageLater(QString& AText)
{
    // The callback keeps a reference to AText and runs later, so the caller's string must live
    // until the box has been closed.
    AnswerLater([&AText](QWidget* ABox) {
        auto* box = qobject_cast<QMessageBox*>(ABox);
        ASSERT_NE(box, nullptr);
        AText = box->text();
        // Ends the box's own event loop, which lets the blocked call that opened it return.
        box->done(QMessageBox::Ok);
    });
}

} // namespace

TEST_F(AESDialogs, Validation)
{
    const struct {
        // Row of the key size box: 0 stands for 128 bits, 1 for 192 and 2 for 256, which take 16,
        // 24 and 32 characters.
        int KeySize;
        QString Key;
        QString IV;
        const char* Message; // empty: accepted
        const char* Focus;
    } cases[] = {
        { 2, Key32, QString(), "", "" },
        { 1, Key32.left(24), QString(16, u'x'), "", "" },
        { 0, Key32.left(16), QStringLiteral("short"), "Length of initialization vector (IV) must be 16.", "EditIV" },
        { 2, Key32.left(24), QString(), "Length of secret key must be 32 for 256 bits key size.", "EditSecretKey" },
        { 0, QString(), QString(), "Length of secret key must be 16 for 128 bits key size.", "EditSecretKey" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        TAESDialog dialog;
        dialog.Prepare(etEncrypt);
        // Changing the size clears the key and limits its length, so it has to come before the key
        // is set. With the limit left at 16, a longer key would be cut and the length check could
        // not be reached.
        dialog.ComboBoxKeySize()->setCurrentIndex(c.KeySize);
        dialog.EditSecretKey()->setMaxLength(32); // a key pasted before the size changed
        dialog.EditSecretKey()->setText(c.Key);
        dialog.EditIV()->setText(c.IV);
        QString message;
        // Queued just for the cases that open a box. In an accepted case the callback would stay
        // pending and meet a later event loop, where no box or the wrong one is up.
        if (*c.Message)
            CatchMessageLater(message);
        // The first character of an empty message is zero, so the negation expects true exactly
        // when no message is given.
        EXPECT_EQ(dialog.ValidateInput(), !*c.Message);
        EXPECT_EQ(message, QString::fromUtf8(c.Message));
        if (*c.Focus) {
            // focusWidget also names the chosen child of a dialog that has not been shown, so the
            // test needs no visible window.
            EXPECT_EQ(dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString(), QLatin1String(c.Focus));
        }
    }
}

TEST_F(AESDialogs, LabelsCountAndKeySizeClearsKey)
{
    TAESDialog dialog;
    dialog.Prepare(etDecrypt);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("AES Decryption"));
    // A label carries its count while the field has text. Three characters against a limit of 32
    // give [3/32], and an empty field goes back to the bare caption.
    EXPECT_EQ(dialog.LabelSecretKey()->text(), QStringLiteral("Secret Key"));
    EXPECT_EQ(dialog.EditSecretKey()->echoMode(), QLineEdit::Password);
    dialog.EditSecretKey()->setText(QStringLiteral("abc"));
    dialog.EditIV()->setText(QStringLiteral("12345"));
    EXPECT_EQ(dialog.LabelSecretKey()->text(), QStringLiteral("Secret Key [3/32]"));
    EXPECT_EQ(dialog.LabelIV()->text(), QStringLiteral("IV (optional) [5/16]"));
    // Row 0 is 128 bits, so the limit falls to 16. The old key is dropped, not shortened, and its
    // label loses the count with it.
    dialog.ComboBoxKeySize()->setCurrentIndex(0);
    EXPECT_TRUE(dialog.EditSecretKey()->text().isEmpty());
    EXPECT_EQ(dialog.EditSecretKey()->maxLength(), 16);
    EXPECT_EQ(dialog.LabelSecretKey()->text(), QStringLiteral("Secret Key"));
}

TEST_F(AESDialogs, RemembersChoicesAndProtectsSecrets)
{
    {
        // The block destroys this dialog before the next one is made, so the second can know the
        // choices only from what was stored.
        TAESDialog dialog;
        dialog.Prepare(etEncrypt);
        EXPECT_EQ(dialog.ComboBoxKeySize()->currentIndex(), 2);
        EXPECT_EQ(dialog.ComboBoxCipherMode()->currentIndex(), 1);
        dialog.ComboBoxKeySize()->setCurrentIndex(1);
        dialog.ComboBoxCipherMode()->setCurrentIndex(0);
        dialog.EditSecretKey()->setText(Key32.left(24));
        dialog.EditIV()->setText(QString(16, u'v'));
        // The key's box is ticked and the vector's is left alone, which is why the vector filled
        // in above does not reach the file.
        dialog.CheckBoxSecretKeySave()->setChecked(true);
        dialog.WriteIniFile();
    }
    // The two checks belong together: the value must be marked as protected, and the clear key
    // must not appear inside it.
    EXPECT_TRUE(IsProtectedCredential(Stored("SecretKey")));
    EXPECT_FALSE(Stored("SecretKey").contains(Key32.left(24)));
    EXPECT_EQ(Stored("IV"), QStringLiteral("<none>")); // not remembered
    {
        TAESDialog dialog;
        dialog.Prepare(etEncrypt);
        EXPECT_EQ(dialog.ComboBoxKeySize()->currentIndex(), 1);
        EXPECT_EQ(dialog.ComboBoxCipherMode()->currentIndex(), 0);
        EXPECT_EQ(dialog.EditSecretKey()->text(), Key32.left(24));
        EXPECT_TRUE(dialog.EditIV()->text().isEmpty());
        dialog.CheckBoxSecretKeySave()->setChecked(false);
        dialog.WriteIniFile();
    }
    EXPECT_EQ(Stored("SecretKey"), QStringLiteral("<none>")); // forgotten with its box
    {
        TIniFile ini(Settings()); // an older value typed in the clear
        ini.WriteString(QStringLiteral("AESOptions"), QStringLiteral("IV"), QStringLiteral("older clear text"));
        ini.WriteBool(QStringLiteral("AESOptions"), QStringLiteral("IVSave"), true);
        // Writes the values out before the next dialog opens the same file.
        ini.UpdateFile();
    }
    TAESDialog dialog;
    dialog.Prepare(etEncrypt);
    EXPECT_TRUE(dialog.EditSecretKey()->text().isEmpty());
    // A value without protection is read as it stands. It has 16 characters, so it fits the length
    // limit of the vector field.
    EXPECT_EQ(dialog.EditIV()->text(), QStringLiteral("older clear text"));
}

TEST_F(AESDialogs, EncryptAndDecryptAnEditor)
{
    TInkory editor;
    editor.SetText(QStringLiteral("first line\nsecond line"));
    // Queues the answer first, as Execute blocks until the dialog closes. The callback types the
    // key and presses OK, and the remaining choices stay as Prepare set them.
    auto run = [&](TAESExecuteType AType) {
        AnswerLater([](QWidget* ADialog) {
            auto* dialog = qobject_cast<TAESDialog*>(ADialog);
            ASSERT_NE(dialog, nullptr);
            dialog->EditSecretKey()->setText(Key32);
            dialog->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
        });
        return TAESDialog::Execute(AType, &editor);
    };
    ASSERT_TRUE(run(etEncrypt));
    const QString sealed = editor.Text();
    // The prefix marks the sealed form, and the test below relies on it to find where the sealed
    // part begins.
    EXPECT_TRUE(sealed.startsWith(u'#'));
    EXPECT_FALSE(sealed.contains(QStringLiteral("first")));
    ASSERT_TRUE(run(etDecrypt));
    EXPECT_EQ(editor.Text(), QStringLiteral("first line\nsecond line"));
}

TEST_F(AESDialogs, FailureChangesNothing)
{
    TInkory editor;
    // The trailing blanks matter: a failed run that trimmed the text or put it back in a changed
    // form would show up in the comparison below.
    editor.SetText(QStringLiteral("not base64 !   \nx"));
    // Cleared after SetText, so that a set flag at the end can only come from Apply.
    editor.SetModified(false);
    // Columns count from 1 and lines from 0, so this is behind the "x" on the second line. A caret
    // reset to the start would be noticed.
    editor.SetTextPosition(TInkoryTextPosition { 2, 1 });
    TAESDialog dialog;
    dialog.Prepare(etDecrypt);
    dialog.EditSecretKey()->setText(Key32);
    QString message;
    CatchMessageLater(message);
    EXPECT_FALSE(dialog.Apply(&editor));
    EXPECT_EQ(message, QStringLiteral("Invalid input."));
    EXPECT_EQ(editor.Text(), QStringLiteral("not base64 !   \nx")); // not even trimmed
    EXPECT_FALSE(editor.Modified());
    EXPECT_EQ(editor.TextPosition(), (TInkoryTextPosition { 2, 1 }));
}

TEST_F(AESDialogs, SelectionOnly)
{
    TInkory editor;
    editor.SetText(QStringLiteral("keep [secret] keep"));
    // In "keep [secret] keep" the bracket opens in column 6 and the 8 selected characters end
    // before column 14, so the selection runs from 6 to 14 with the caret at its end.
    editor.SetTextPositionAndSelection(
        TInkoryTextPosition { 14, 0 }, TInkoryTextPosition { 6, 0 }, TInkoryTextPosition { 14, 0 });
    ASSERT_EQ(editor.SelectedText(), QStringLiteral("[secret]"));
    TAESDialog dialog;
    dialog.Prepare(etEncrypt);
    dialog.EditSecretKey()->setText(Key32);
    ASSERT_TRUE(dialog.Apply(&editor));
    const QString text = editor.Text();
    // The sealed text takes the place of the selection alone; the words and blanks on both sides
    // stay.
    ASSERT_TRUE(text.startsWith(QStringLiteral("keep #")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" keep")));
    // After a successful run the caret stands at the start of the document, not at the replaced
    // part.
    EXPECT_EQ(editor.TextPosition(), (TInkoryTextPosition { 1, 0 }));
}
