/*
 * Runs the window's translate commands against a local HTTPS server, from the menu action to the
 * changed text. SetUp starts the server, then directs the translate code to its address and
 * certificate, and writes the language pair to the ini before a window is built. A test sets the
 * server's answer, starts a translation and keeps the event loop running until the text or the
 * error list changes. An answer may replace only the text it was made from.
 */
#include "app/mainwindow/MainForm.h"

#include "app/dialogs/toolwindows/Translate.h"
#include "app/documents/Editor.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/LanguageDataModule.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/MainActions.h"
#include "inkory/core/control/CustomInkory.h"
#include "tests/app/foundation/FoundationTestSupport.h" // WriteBytes
#include "tests/support/TestFiles.h"
#include "tests/support/TestHttpsServer.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MainFormTranslateTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(Server.Start());
        QStandardPaths::setTestModeEnabled(true);
        AppParams = TAppParams {};
        AppParams.IniPath = Dir.filePath(QStringLiteral("settings"));
        QDir().mkpath(AppParams.IniPath);
        QString ini;
        GetDataFilename(dfIni, QString(), ini);
        // The two numbers are positions in the language list. The menu test looks up names 0 and 1
        // and expects them in the captions in both directions.
        WriteBytes(ini, "[Translate]\nLeftIndex=0\nRightIndex=1\n");
        SetTranslateBaseUrlOverride(Server.Url(""));
        SetTranslateSslConfiguration(Server.Trusting());
    }
    void TearDown() override
    {
        // The address and the TLS settings are global, so they are taken back before the server
        // goes away with the fixture.
        SetTranslateBaseUrlOverride(QString());
        SetTranslateSslConfiguration(std::nullopt);
        AppParams = TAppParams {};
        OptionsContainer()->NoIni();
    }

    // The answer comes in through the event loop, so waiting has to process events rather than
    // sleep. It gives up after five seconds; the final call to ADone still counts a result that
    // came with the last events.
    static bool WaitFor(const std::function<bool()>& ADone)
    {
        QDeadlineTimer deadline(5000);
        while (!ADone() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return ADone();
    }

    void Answer(int AStatus, const QByteArray& ABody)
    {
        // Status and body are captured by value, because the server calls this after Answer has
        // returned.
        Server.Respond = [AStatus, ABody](const TTestHttpRequest&) {
            return TTestHttpAnswer { TestHttpResponse(AStatus, AStatus == 200 ? "OK" : "Busy", ABody) };
        };
    }

    QTemporaryDir Dir;
    TTestHttpsServer Server;
};

TEST_F(MainFormTranslateTest, TranslatesTheSelectionAsOneUndoStepAndNamesTheLanguagesInTheMenu)
{
    const QString file = WriteTestFile(Dir, QStringLiteral("a.txt"), "Hello world\nkeep");
    TMainForm form({ file });
    form.show();
    QApplication::processEvents();
    form.UpdateActionStates();
    TMainActions* actions = form.Actions();
    const QString left = LanguageDataModule()->GetGoogleLanguageNameByIndex(0);
    const QString right = LanguageDataModule()->GetGoogleLanguageNameByIndex(1);
    EXPECT_TRUE(actions->Action(QStringLiteral("ActionEditTranslate"))->isVisible());
    EXPECT_EQ(actions->Action(QStringLiteral("ActionEditTranslateFromTo"))->text(), left + " => " + right);
    EXPECT_EQ(actions->Action(QStringLiteral("ActionEditTranslateToFrom"))->text(), right + " => " + left);

    TInkory* editor = form.FEditor1->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    editor->SetSelectionStartPosition({ 1, 0 });
    // Characters count from 1 and lines from 0. "Hello world" has 11 characters, so the end is 12,
    // just past the last one, and "keep" on the next line stays outside.
    editor->SetSelectionEndPosition({ 12, 0 });
    QByteArray path;
    // Keeps the request's path, so that the test can check that the language sent as source is the
    // left one of the pair.
    Server.Respond = [&path](const TTestHttpRequest& ARequest) {
        path = ARequest.Path;
        return TTestHttpAnswer { TestHttpResponse(200, "OK", R"({"sentences":[{"trans":"Hallo Welt"}]})") };
    };
    actions->Action(QStringLiteral("ActionEditTranslateFromTo"))->trigger();
    ASSERT_TRUE(WaitFor([&] { return editor->Text().startsWith(QStringLiteral("Hallo")); }));
    EXPECT_EQ(editor->Text(), QStringLiteral("Hallo Welt\nkeep"));
    EXPECT_TRUE(path.contains("sl=" + LanguageDataModule()->GetGoogleLanguageByIndex(0).toUtf8())) << path.constData();
    EXPECT_TRUE(editor->Modified());
    // One undo has to bring back the whole selection; a replacement recorded as a deletion and an
    // insertion would need two.
    editor->DoUndo();
    EXPECT_EQ(editor->Text(), QStringLiteral("Hello world\nkeep"));
}

TEST_F(MainFormTranslateTest, WholeTextWithoutSelectionAndNothingChangesOnFailureOrAfterAnEdit)
{
    const QString file = WriteTestFile(Dir, QStringLiteral("a.txt"), "one");
    TMainForm form({ file });
    form.show();
    QApplication::processEvents();
    TInkory* editor = form.FEditor1->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    QStringList errors;
    form.ReportError = [&errors](const QString& AMessage) { errors.append(AMessage); };

    Answer(503, "");
    form.TranslateSelection(1, 0);
    ASSERT_TRUE(WaitFor([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(editor->Text(), QStringLiteral("one"));

    // The answer arrives after the user changed the text it was made from: it is dropped.
    Answer(200, R"({"sentences":[{"trans":"uno"}]})");
    form.TranslateSelection(1, 0);
    // Changes the text before any events are processed, so the answer is bound to meet a text it
    // was not made from.
    editor->SetText(QStringLiteral("two"));
    // A dropped answer gives no sign, so the loop runs the full 800 ms before the text is checked.
    QDeadlineTimer settle(800);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(editor->Text(), QStringLiteral("two"));

    // The server still gives the same answer, and this time it is taken. That shows the edit was
    // the reason for dropping it before.
    form.TranslateSelection(1, 0);
    ASSERT_TRUE(WaitFor([&] { return editor->Text() == QStringLiteral("uno"); }));
}

} // namespace
