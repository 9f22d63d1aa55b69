// Exiting with changes that no hot copy keeps: the dialog that saves them says why it
// appears, and Cancel in it keeps the program open with the changes.
#include "app/mainwindow/MainForm.h"
#include "tests/app/mainwindow/MainFormTestSupport.h"

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/viewers/pdf/Leafview.h"
#include "app/viewers/pdf/PdfEngine.h"
#include "inkory/core/control/CustomInkory.h"
#include "tests/app/viewers/pdf/PdfTestSupport.h"
#include "tests/support/InkoryUserInput.h"
#include "tests/support/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class MainFormExitQuestionTest : public TMainFormShownTest {
protected:
    // Every save dialog of the first column answers with the next of SaveNames ("" cancels).
    void AnswerSaveDialogs(TMainForm& AForm)
    {
        AForm.FEditor1->Prompts().SaveFile
            = [this](const QString& ATitle, const QString&, const QString&, const QString&, int) {
                  Titles.append(ATitle);
                  return SaveNames.isEmpty() ? QString() : SaveNames.takeFirst();
              };
    }

    QStringList Titles;
    QStringList SaveNames;
};

QString NameField(const QString& APath)
{
    TPdfEngineDocument document;
    if (document.LoadFromFile(APath) != TPdfEngineDocument::lrOk)
        return QStringLiteral("<unreadable>");
    return document.FormFields(0).at(0).Text;
}

} // namespace

TEST_F(MainFormExitQuestionTest, AChangedPdfFormAtHotExitIsSavedOrTheExitIsCalledOff)
{
    auto form = Make();
    AnswerSaveDialogs(*form);
    ASSERT_TRUE(OptionsContainer()->HotExit());
    OptionsContainer()->SetPDFViewAllowFormFieldEdit(true);
    const QString pdf = Dir.filePath(QStringLiteral("form.pdf"));
    ASSERT_TRUE(WriteFormPdf(pdf));
    form->ProcessCommand(ecFileOpen, pdf);
    TsTabSheet* page = form->FEditor1->GetActivePage();
    ASSERT_TRUE(page && page->FLeafview && WaitFor([page] { return page->FLeafview->PageCount() == 1; }));
    TLeafviewFormFill& fill = page->FLeafview->FormFill();
    ASSERT_TRUE(fill.FocusField(0, fill.Fields(0).at(0).Id));
    fill.SelectAllFormText();
    fill.ReplaceFormSelection(QStringLiteral("Zed"));
    ASSERT_TRUE(form->FEditor1->IsDocumentModified(page));
    form->FEditor1->New(); // the form's tab need not be the active one

    // Cancel in the save dialog: the program stays open and the form keeps its changes.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(Titles.size(), 1);
    EXPECT_TRUE(Titles[0].contains(QStringLiteral("form.pdf"))) << Titles[0].toStdString();
    EXPECT_TRUE(Titles[0].contains(QStringLiteral("exit"))) << Titles[0].toStdString();
    EXPECT_TRUE(form->FEditor1->IsDocumentModified(page));
    EXPECT_EQ(form->FEditor1->GetActivePage(), page) << "the form asked about is shown";

    // A name given: the form is written there and the program ends.
    SaveNames = { Dir.filePath(QStringLiteral("kept.pdf")) };
    EXPECT_TRUE(form->close());
    EXPECT_EQ(NameField(Dir.filePath(QStringLiteral("kept.pdf"))), QStringLiteral("Zed"));
    EXPECT_EQ(NameField(pdf), QStringLiteral("Ann")) << "the original is never written";
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(MainFormExitQuestionTest, WithoutHotExitACancelledSaveDialogKeepsTheProgramOpen)
{
    auto form = Make();
    OptionsContainer()->SetHotExit(false);
    AnswerSaveDialogs(*form);
    TypeText(form->FEditor1->GetActiveEditor(), u"unsaved");
    QTimer yes;
    QObject::connect(&yes, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            for (QAbstractButton* button : box->buttons())
                if (box->buttonRole(button) == QMessageBox::YesRole)
                    button->click();
    });
    yes.start(10);

    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Titles.size(), 1);
    EXPECT_EQ(form->FEditor1->GetActiveEditor()->Text(), QStringLiteral("unsaved"));

    SaveNames = { Dir.filePath(QStringLiteral("saved.txt")) };
    EXPECT_TRUE(form->close());
    EXPECT_EQ(ReadTestFile(Dir.filePath(QStringLiteral("saved.txt"))), QByteArray("unsaved"));
}
