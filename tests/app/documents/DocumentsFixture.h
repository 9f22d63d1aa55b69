/*
 * Gives document tests a real TEditor on a real page control while each prompt it is given here is
 * a lambda of the fixture. A test sets its answers first, calls the manager, then reads the
 * counters and recorded messages. The lambdas read those fields when they are called, so answers
 * can be changed between two calls on the same manager. The manager works on the page control and
 * calls back into the fixture, so it has to go before either of them.
 */
#pragma once

// A document manager over a page control with its "new file" tab, in a scratch folder
// that also holds the settings (and so the hot-exit folder). Questions and file dialogs
// are answered from queues and every error box is recorded.

#include "app/dialogs/ChangedFilesDialog.h"
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/options/OptionsContainer.h"
#include "inkory/core/control/CustomInkory.h"
#include "tests/support/InkoryUserInput.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

class TDocumentsTest : public testing::Test {
protected:
    // Derived tests call this again in the middle of a test for a fresh start. MakePages() then
    // replaces the old manager and page control, but the counters, queues and recorded messages
    // keep their values.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        AppParams.IniPath = Dir.filePath("settings");
        QDir().mkpath(AppParams.IniPath);
        OptionsContainer()->NoIni();
        // The options are shared between tests, so reopen entries left by an earlier one have to
        // be dropped.
        OptionsContainer()->ReopenFileStrings.clear();
        Window.resize(800, 600);
        MakePages();
        Editor = MakeEditor(Pages);
    }

    // The window's page control with its "+" tab, in place of any before; a document
    // manager working on the old one goes first.
    void MakePages()
    {
        Editor.reset();
        delete Pages;
        Pages = new TMyPageControl(&Window);
        Pages->resize(800, 600);
        Pages->setTabsClosable(true);
        NewTab = new QWidget;
        // The button tab still counts as a tab of the page control: Captions() returns it as the
        // last entry.
        SetTabType(NewTab, TTabType::ttButton);
        Pages->addTab(NewTab, "+");
    }

    void TearDown() override
    {
        // The manager goes while its window, page control and settings path still exist.
        Editor.reset();
        AppParams.IniPath.clear();
        OptionsContainer()->NoIni();
    }

    // The handlers capture this, so the returned manager must not outlive the fixture.
    std::unique_ptr<TEditor> MakeEditor(TMyPageControl* APages)
    {
        auto editor = std::make_unique<TEditor>(APages);
        TEditorPrompts& p = editor->Prompts();
        p.ShowError = [this](const QString& AMessage) { Errors.append(AMessage); };
        // Each question takes one answer from the front. With Answers = { mrNo } the first
        // question gets No and a second one gets Cancel, so an unexpected question keeps its
        // document open.
        p.AskSaveChanges = [this](const QString&) {
            ++Questions;
            return Answers.isEmpty() ? int(mrCancel) : Answers.takeFirst();
        };
        // An empty queue, or an empty name in it, stands for a cancelled save dialog.
        p.SaveFile = [this](const QString&, const QString&, const QString&, const QString&, int) {
            ++SaveDialogs;
            return SaveNames.isEmpty() ? QString() : SaveNames.takeFirst();
        };
        p.OpenFiles = [this](const QString&, const QString&, const QString&) { return OpenNames; };
        p.Lists.SaveChanges = [this](TDocumentList& AList) {
            ++Lists;
            // Copied before the untick below, so Listed shows the entries as they were offered.
            Listed = AList;
            // An index outside the list, such as the default -1, unticks nothing. With a and c
            // listed, Untick = 1 clears c.
            if (Untick >= 0 && Untick < AList.size())
                AList[Untick].Checked = false;
            return ListAnswer;
        };
        // Shares YesNoAnswers with AskYesOrNoDefaultNo, so answers must be queued in the order of
        // both kinds of question; only the message lists are separate. An empty queue means No.
        p.AskYesOrNo = [this](const QString& AMessage) {
            YesNoMessages.append(AMessage);
            return !YesNoAnswers.isEmpty() && YesNoAnswers.takeFirst();
        };
        p.AskOverwriteChanged = [this](const QString& AMessage) {
            OverwriteQuestions.append(AMessage);
            return OverwriteAnswer;
        };
        p.AskYesOrNoDefaultNo = [this](const QString& AMessage) {
            DefaultNoMessages.append(AMessage);
            return !YesNoAnswers.isEmpty() && YesNoAnswers.takeFirst();
        };
        p.ShowNotice = [this](const QString& AMessage) { Notices.append(AMessage); };
        // The changed-files question: asked only when the dialog would show itself.
        p.ChangedFiles = [this](QList<TChangedFile>& AFiles) {
            const bool ask = TChangedFilesDialog::NeedsDialog(AFiles);
            // Without a question the changed files are all reloaded, whatever ReloadAnswer says;
            // with one, ReloadAnswer decides for all of them. Unchanged files get no choice at
            // all.
            ReloadQuestions += ask ? 1 : 0;
            QList<TReloadChoice> choices;
            for (const TChangedFile& file : AFiles)
                if (file.Info.Changed)
                    choices.append({ file.Info.PageIndex, !ask || ReloadAnswer });
            return choices;
        };
        // The number goes up before use, so the first new document is Untitled1.
        editor->GetNewFilename = [this] { return QStringLiteral("Untitled%1").arg(++NewNames); };
        editor->OnTerminate = [this] { ++Terminated; };
        return editor;
    }

    QString File(const QString& AName, const QByteArray& AContent) { return WriteTestFile(Dir, AName, AContent); }
    TsTabSheet* Page(int AIndex) const { return Editor->Document(AIndex); }
    TInkory* Text(int AIndex) const { return Page(AIndex)->FEditor; }
    QStringList Captions() const
    {
        QStringList captions;
        for (int i = 0; i < Pages->count(); ++i)
            captions.append(Pages->tabText(i));
        return captions;
    }
    // An edit as the user makes it, so the manager hears of the change.
    static void Edit(TInkory* AEditor, const QString& AText = QStringLiteral("x")) { TypeText(AEditor, AText); }

    // Declared first and so destroyed last, after the window and the manager that use its files.
    QTemporaryDir Dir;
    QWidget Window;
    // A child of Window, which frees the last one; MakePages() deletes those before it.
    TMyPageControl* Pages = nullptr;
    QWidget* NewTab = nullptr;
    std::unique_ptr<TEditor> Editor;

    QStringList Errors;
    QList<int> Answers;
    int Questions = 0;
    QStringList SaveNames;
    int SaveDialogs = 0;
    QStringList OpenNames;
    int Lists = 0;
    TDocumentList Listed;
    int ListAnswer = mrYes;
    int Untick = -1;
    int NewNames = 0;
    int ReloadQuestions = 0;
    QStringList YesNoMessages;
    QStringList DefaultNoMessages; // questions whose default answer is No
    QList<bool> YesNoAnswers;
    QStringList Notices;
    bool ReloadAnswer = true;
    QStringList OverwriteQuestions;
    bool OverwriteAnswer = true;
    int Terminated = 0;
};
