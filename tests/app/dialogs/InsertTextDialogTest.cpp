/*
 * Runs the insert text dialog in two ways: through Open, with an answer queued beforehand that
 * types and presses a button, and as a bare form whose settings are read, changed and stored by
 * closing it. The first way shows what reaches the target editor, the second what a later form
 * finds in the settings.
 */
#include "app/dialogs/InsertTextDialog.h"
#include "app/dialogs/InsertTextEditor.h"
#include "tests/app/dialogs/DialogsTestSupport.h"

#include "inkory/core/control/CustomInkory.h"

#include <QCheckBox>
#include <QSpinBox>

namespace {

using InsertTextDialog = DialogsFixture;

// Types ATyped into the open dialog, then presses AButton.
void ComposeLater(const QString& ATyped, const QString& AButton)
{
    // Must be called before Open, which returns only when the dialog has been answered. The
    // closure copies both strings, so temporaries may be passed.
    AnswerLater([ATyped, AButton](QWidget* ADialog) {
        auto* form = qobject_cast<TTextInsertForm*>(ADialog);
        ASSERT_NE(form, nullptr);
        form->Inkory()->SetText(ATyped);
        auto* button = form->findChild<QPushButton*>(AButton);
        ASSERT_NE(button, nullptr);
        button->click();
    });
}

TEST_F(InsertTextDialog, OkInsertsAtTheCaretAndCancelInsertsNothing)
{
    TInkory target;
    target.SetText(QStringLiteral("ab"));
    // Characters count from 1 and lines from 0, so 2 stands before the second character of the
    // first line.
    target.SetTextPosition(TInkoryTextPosition { 2, 0 }); // between a and b

    ComposeLater(QStringLiteral("XY\nZ"), QStringLiteral("ButtonOK"));
    EXPECT_TRUE(TTextInsertForm::Open(&target));
    EXPECT_EQ(target.Text(), QStringLiteral("aXY\nZb"));

    ComposeLater(QStringLiteral("never"), QStringLiteral("ButtonCancel"));
    EXPECT_FALSE(TTextInsertForm::Open(&target));
    EXPECT_EQ(target.Text(), QStringLiteral("aXY\nZb"));

    ComposeLater(QString(), QStringLiteral("ButtonOK")); // OK with nothing typed
    // OK returns true even when there was nothing to insert; the result tells which button was
    // used, not whether the text changed.
    EXPECT_TRUE(TTextInsertForm::Open(&target));
    EXPECT_EQ(target.Text(), QStringLiteral("aXY\nZb"));
}

TEST_F(InsertTextDialog, LimitsFollowTheFieldsAndTheNextUseStartsEmptyWithThemStored)
{
    {
        TTextInsertForm form;
        form.PrepareFor(nullptr);
        form.ReadIniFile();
        EXPECT_EQ(form.Inkory()->MaxLength(), 0); // no limit
        EXPECT_EQ(RightMarginPosition(form.Inkory()), 80);
        form.SpinEditMaxLength()->setValue(120);
        form.CheckBoxAutoLineBreak()->setChecked(true);
        SetRightMarginPosition(form.Inkory(), 72);
        EXPECT_EQ(form.Inkory()->MaxLength(), 120);
        EXPECT_TRUE(AutoLineBreak(form.Inkory()));
        form.Inkory()->SetText(QStringLiteral("draft"));
        // Even a rejected dialog stores its settings, but the text "draft" is not kept.
        form.done(QDialog::Rejected); // closing stores the settings
    }
    TTextInsertForm again;
    again.PrepareFor(nullptr);
    again.ReadIniFile();
    EXPECT_TRUE(again.Inkory()->Text().isEmpty());
    EXPECT_EQ(again.SpinEditMaxLength()->value(), 120);
    EXPECT_EQ(again.Inkory()->MaxLength(), 120);
    EXPECT_TRUE(again.CheckBoxAutoLineBreak()->isChecked());
    EXPECT_TRUE(AutoLineBreak(again.Inkory()));
    EXPECT_EQ(RightMarginPosition(again.Inkory()), 72);
}

TEST_F(InsertTextDialog, AMaximisedDialogDoesNotStoreItsPlace)
{
    {
        TTextInsertForm form;
        form.PrepareFor(nullptr);
        form.ReadIniFile();
        // Marks whether anything was stored: the second form reads 0, so a maximised close skips
        // this value as well as the window's place.
        form.SpinEditMaxLength()->setValue(9);
        form.setWindowState(Qt::WindowMaximized);
        form.done(QDialog::Accepted);
    }
    TTextInsertForm again;
    again.PrepareFor(nullptr);
    again.ReadIniFile();
    EXPECT_EQ(again.SpinEditMaxLength()->value(), 0);
}

} // namespace
