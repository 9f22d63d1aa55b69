/*
 * Fills in a PDF form through mouse and key events on the viewer and checks the values in its
 * document and in the files it saves. The fixture writes a fresh form into a temporary folder for
 * each test and keeps its original bytes for comparison. Clicks are given in page points and
 * mapped to the screen. Values are read back through the same function for the live document and
 * for a saved file opened separately. The last test calls the document engine directly, without a
 * view.
 */
#include "app/viewers/pdf/Leafview.h"

#include "tests/app/viewers/pdf/PdfTestSupport.h"
#include "tests/support/FileSizeLimit.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty array, which differs from the original form's bytes.
QByteArray FileBytes(const QString& APath)
{
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fields of page 0 by name; radio buttons by "size" and their order on the page.
struct TFormValues {
    QString Name, Fixed;
    bool Agree = false, SizeS = false, SizeL = false;
    QList<int> Colour, Fruit;
};

TFormValues ReadForm(TPdfEngineDocument& ADocument)
{
    TFormValues values;
    // The two radio buttons are told apart by order: the first one found is S, the next one L.
    int radio = 0;
    for (const TPdfFormField& field : ADocument.FormFields(0)) {
        if (field.Name == "name")
            values.Name = field.Text;
        else if (field.Name == "fixed")
            values.Fixed = field.Text;
        else if (field.Name == "agree")
            values.Agree = field.Checked;
        else if (field.Kind == fkRadio)
            (radio++ == 0 ? values.SizeS : values.SizeL) = field.Checked;
        else if (field.Name == "colour")
            values.Colour = field.Current;
        else if (field.Name == "fruit")
            values.Fruit = field.Current;
    }
    return values;
}

TFormValues ReadFile(const QString& APath)
{
    // A new document is loaded, so the values come from the disk and not from the view. The check
    // is an EXPECT because ASSERT cannot be used in a function that returns a value.
    TPdfEngineDocument document;
    EXPECT_EQ(document.LoadFromFile(APath), TPdfEngineDocument::lrOk);
    return ReadForm(document);
}

// Each test gets its own form file and view. The frame is removed, and resolution and size are
// fixed before the view is shown, so the page is laid out the same way each time.
class LeafviewFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FPath = FDir.filePath("form.pdf");
        ASSERT_TRUE(WriteFormPdf(FPath));
        FOriginal = FileBytes(FPath);
        FView.setFrameShape(QFrame::NoFrame);
        FView.SetPixelsPerInch(96);
        FView.resize(800, 1100);
        FView.show();
    }

    // A point given in PDF points (origin bottom-left) of page 0, on the screen.
    QPoint At(double AX, double AY) const { return FView.PageToDevice(0).map(QPointF(AX, 792 - AY)).toPoint(); }

    void Click(const QPoint& APoint, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        const QPointF global = FView.viewport()->mapToGlobal(APoint);
        QMouseEvent press(QEvent::MouseButtonPress, APoint, global, Qt::LeftButton, Qt::LeftButton, AModifiers);
        QApplication::sendEvent(FView.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, APoint, global, Qt::LeftButton, Qt::NoButton, AModifiers);
        QApplication::sendEvent(FView.viewport(), &release);
    }

    // Sends the press alone, without a release, and to the view itself, while mouse events go to
    // its viewport.
    void Key(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier, const QString& AText = QString())
    {
        QKeyEvent press(QEvent::KeyPress, AKey, AModifiers, AText);
        QApplication::sendEvent(&FView, &press);
    }

    void Type(const QString& AText)
    {
        // Letters get their own key code, so b gives Key_A + 1, and other characters are sent as
        // the space key. This suits plain A to Z and spaces, not digits or accented letters.
        for (QChar c : AText)
            Key(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_Space, Qt::NoModifier, QString(c));
    }

    TFormValues Shown() { return ReadForm(FView.PDFDocument()); }

    // Members are destroyed in reverse order, so the view is gone before the folder with its file
    // is removed.
    QTemporaryDir FDir;
    QString FPath;
    QByteArray FOriginal;
    TLeafview FView;
};

TEST_F(LeafviewFormsTest, EveryKindOfFieldIsFilledByMouseAndKeys)
{
    FView.SetAllowFormFieldEdit(true);
    FView.LoadFromFile(FPath);
    int modified = 0;
    int rendered = 0;
    // Connected after loading, so signals sent while the file is opened are not counted.
    QObject::connect(&FView, &TLeafview::ModifiedChanged, [&] { ++modified; });
    QObject::connect(&FView, &TLeafview::FormRendered, [&] { ++rendered; });

    // Text: the click puts the caret in the field; typing, selection and the clipboard keys.
    Click(At(290, 710));
    ASSERT_TRUE(FView.FormFieldFocused());
    // The field starts with "Ann" and the click is to the right of that text, so the caret is at
    // its end and the letter is appended.
    Type("e");
    EXPECT_EQ(Shown().Name, "Anne");
    Key(Qt::Key_A, Qt::ControlModifier);
    Type("Bo");
    EXPECT_EQ(Shown().Name, "Bo") << "typing replaces the selection";
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Bo");
    // End drops the selection left by Ctrl+A, so the next text is added to "Bo" and does not
    // replace it.
    Key(Qt::Key_End);
    Type(" Lee");
    Key(Qt::Key_Home, Qt::ShiftModifier);
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Bo Lee");
    EXPECT_EQ(Shown().Name, "");
    // Pasting gives "Bo Lee" again and Backspace leaves "Bo Le". Shift+Left then selects the last
    // e, which Ctrl+X moves to the clipboard.
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Shown().Name, "Bo L");
    EXPECT_EQ(QApplication::clipboard()->text(), "e");
    FView.SelectAllFormText();
    FView.PasteFormTextFromClipboard();
    EXPECT_EQ(Shown().Name, "e");
    // Completes "e" to "eva", the name that the saved files are checked for.
    Type("va");
    EXPECT_TRUE(FView.Modified());
    // The signal tells of a change of state and not of each edit, so this long run of edits sends
    // it once.
    EXPECT_EQ(modified, 1);

    // A read-only field takes neither the focus nor text.
    Click(At(200, 670));
    EXPECT_FALSE(FView.FormFieldFocused()) << "leaving the field ends the editing";
    Type("zz");
    EXPECT_EQ(Shown().Fixed, "Locked");
    // The document refuses the text too, so the protection does not depend on the view denying the
    // focus.
    EXPECT_FALSE(FView.PDFDocument().SetFormText(0, FView.FormFill().Fields(0)[1].Id, "x"));

    // Buttons and choices.
    Click(At(107, 627));
    EXPECT_TRUE(Shown().Agree);
    Click(At(147, 587));
    EXPECT_TRUE(Shown().SizeL);
    Click(At(107, 587));
    EXPECT_TRUE(Shown().SizeS);
    EXPECT_FALSE(Shown().SizeL) << "one radio button of a group is on";
    Key(Qt::Key_Space);
    EXPECT_TRUE(Shown().SizeS) << "a radio button is not turned off by itself";
    // The callback takes the user's place in choosing an item. It answers with index 2, which is
    // Blue.
    FView.OnChooseFormItems = [](const TPdfFormField& AField, QList<int>& AChoices) {
        EXPECT_EQ(AField.Choices, QStringList({ "Red", "Green", "Blue" }));
        AChoices = { 2 };
        return true;
    };
    Click(At(200, 550));
    EXPECT_EQ(Shown().Colour, QList<int>({ 2 }));
    // The arrow key steps from index 2 to 1 without asking the callback, and Green is the value
    // saved later.
    Key(Qt::Key_Up);
    EXPECT_EQ(Shown().Colour, QList<int>({ 1 }));
    // The list's top is at 520 and its rows are 13.2 points high. Two and a half rows down, at
    // 487, is the middle of the third row, which has index 2.
    Click(At(200, 520 - 2.5 * 13.2)); // the third row of the list
    EXPECT_EQ(Shown().Fruit, QList<int>({ 2 }));
    // The new image need not be there at once, so the test waits for it.
    EXPECT_TRUE(WaitFor([&] { return rendered > 0 && FView.HasRenderedImage(0); }))
        << "the pages are drawn again with the changes";

    // Saving writes a new file; the original stays as it was.
    const QString copy = FDir.filePath("filled.pdf");
    FView.SaveToFile(copy);
    // Saving clears the modified state, even though the file went to another path.
    EXPECT_FALSE(FView.Modified());
    const TFormValues saved = ReadFile(copy);
    EXPECT_EQ(saved.Name, "eva");
    EXPECT_EQ(saved.Fixed, "Locked");
    EXPECT_TRUE(saved.Agree);
    EXPECT_TRUE(saved.SizeS);
    EXPECT_FALSE(saved.SizeL);
    EXPECT_EQ(saved.Colour, QList<int>({ 1 }));
    EXPECT_EQ(saved.Fruit, QList<int>({ 2 }));
    EXPECT_EQ(FileBytes(FPath), FOriginal);

    // Saving over the original replaces it once the copy is written.
    FView.SaveToFile(FPath);
    EXPECT_EQ(ReadFile(FPath).Name, "eva");
}

TEST_F(LeafviewFormsTest, WithoutTheOptionTheFormIsOnlyShown)
{
    // Editing has not been switched on, so the same clicks and keys that fill in the form
    // elsewhere must leave it untouched.
    FView.LoadFromFile(FPath);
    Click(At(290, 710));
    Type("x");
    Click(At(107, 627));
    Key(Qt::Key_Space);
    EXPECT_FALSE(FView.FormFieldFocused());
    EXPECT_FALSE(FView.Modified());
    EXPECT_EQ(Shown().Name, "Ann");
    EXPECT_FALSE(Shown().Agree);
}

TEST_F(LeafviewFormsTest, AFailedSaveKeepsTheOriginalAndTheChanges)
{
    FView.SetAllowFormFieldEdit(true);
    FView.LoadFromFile(FPath);
    Click(At(290, 710));
    Type("x");
    // The folder does not exist, so the file cannot be created there.
    EXPECT_THROW(FView.SaveToFile(FDir.filePath("no/such/folder/form.pdf")), EPdfError);
    {
        // The message names the system's reason.
        TFileSizeLimit limit(1000);
        // The size limit lasts for this block. It makes the write fail partway with EFBIG, after
        // the target could be opened.
        try {
            FView.SaveToFile(FPath);
            ADD_FAILURE() << "saved past the size limit";
        } catch (const EPdfError& AError) {
            // The system's text comes in the locale's encoding, so it is converted before the
            // comparison.
            EXPECT_TRUE(AError.Message().contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
                << AError.Message().toStdString();
        }
    }
    // After both failures the changes must still count as unsaved, the file must match byte for
    // byte, and the typed x must still be in the field.
    EXPECT_TRUE(FView.Modified()) << "nothing was saved";
    EXPECT_EQ(FileBytes(FPath), FOriginal);
    EXPECT_EQ(Shown().Name, "Annx");
}

TEST(PdfFormFields, LimitsAndChoicesAreChecked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("form.pdf");
    ASSERT_TRUE(WriteFormPdf(path));
    TPdfEngineDocument document;
    ASSERT_EQ(document.LoadFromFile(path), TPdfEngineDocument::lrOk);
    const auto fields = document.FormFields(0);
    // The indexes below rely on this number and order of fields: 0 is the name, 5 the colour and 6
    // the fruit.
    ASSERT_EQ(fields.size(), 7u);
    const int colour = fields[5].Id;
    const int fruit = fields[6].Id;
    // The colours have indexes 0 to 2, so 3 is just past the end.
    EXPECT_FALSE(document.SetFormChoices(0, colour, { 3 })) << "no such choice";
    EXPECT_FALSE(document.SetFormChoices(0, fruit, { 0, 1 })) << "one choice only";
    EXPECT_FALSE(document.SetFormText(0, colour, "Pink")) << "not an editable combo box";
    EXPECT_FALSE(document.SetFormChecked(0, fields[0].Id, true)) << "a text field is no button";
    // Pages count from zero and the form is on page 0.
    EXPECT_FALSE(document.SetFormText(1, fields[0].Id, "x")) << "no such page";
    // The refused calls must not have left a partial change: the colour still has no choice.
    EXPECT_EQ(ReadForm(document).Colour, QList<int>());
}

} // namespace
