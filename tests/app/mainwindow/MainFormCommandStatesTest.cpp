// Commands of the main window as a user meets them: which ones the state pass offers in
// each situation, and what happens when one of them fails.
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"
#include "tests/app/mainwindow/MainFormTestSupport.h"

#include "app/documents/Editor.h"
#include "app/foundation/forms/Messages.h"
#include "app/foundation/forms/UnhandledErrors.h"
#include "app/viewers/hexeditor/HexEditor.h"
#include "inkory/addons/macros/InkoryMacroRecorder.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/runtime/Exception.h"
#include "tests/support/InkoryUserInput.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainFormCommandStatesTest : public TMainFormShownTest {
protected:
    // Closing a changed document answers "No" instead of asking.
    std::unique_ptr<TMainForm> Make(const QStringList& AArguments = {})
    {
        auto form = TMainFormShownTest::Make(AArguments);
        form->FEditor1->Prompts().AskSaveChanges = [](const QString&) { return int(mrNo); };
        return form;
    }
    static QAction* Action(TMainForm& AForm, const char* AName)
    {
        return AForm.Actions()->Action(QLatin1String(AName));
    }
    static bool Enabled(TMainForm& AForm, const char* AName)
    {
        AForm.UpdateActionStates();
        QAction* action = Action(AForm, AName);
        return action && action->isEnabled();
    }
};

} // namespace

// Record, type, Record again (a pause), then Playback: playback is not offered while a
// recording is open, and asking for it anyway does nothing.
TEST_F(MainFormCommandStatesTest, MacroPlaybackAndStopFollowTheRecorderState)
{
    auto form = Make();
    TInkory* editor = form->FEditor1->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    const struct {
        const char* Step;
        const char* Action; // triggered before the check; nullptr for none
        TInkoryMacroState State;
        bool Playback, Stop;
    } steps[] = {
        { "recording", "ActionToolsMacroRecord", msRecording, false, true },
        { "paused", "ActionToolsMacroRecord", msPaused, false, true },
        { "resumed", "ActionToolsMacroRecord", msRecording, false, true },
        { "paused again", "ActionToolsMacroRecord", msPaused, false, true },
        { "stopped", "ActionToolsMacroStop", msStopped, true, false },
    };
    for (const auto& s : steps) {
        Action(*form, s.Action)->trigger();
        TypeText(editor, u"ab");
        const TInkoryMacroRecorder* recorder = TEditor::GetMacroRecorder(editor, false);
        ASSERT_NE(recorder, nullptr);
        EXPECT_EQ(recorder->State(), s.State) << s.Step;
        EXPECT_EQ(Enabled(*form, "ActionToolsMacroPlayback"), s.Playback) << s.Step;
        EXPECT_EQ(Enabled(*form, "ActionToolsMacroPlaybackUntilEndOfFile"), s.Playback) << s.Step;
        EXPECT_EQ(Enabled(*form, "ActionToolsMacroStop"), s.Stop) << s.Step;
        if (s.State == msPaused) {
            const QString before = editor->Text();
            form->ProcessCommand(ecMacroPlayback); // as a run command would: no macro to play yet
            EXPECT_EQ(editor->Text(), before) << s.Step;
            EXPECT_EQ(recorder->State(), msPaused) << s.Step;
        }
    }
    const QString before = editor->Text();
    Action(*form, "ActionToolsMacroPlayback")->trigger();
    EXPECT_EQ(editor->Text(), before + QStringLiteral("abab")) << "what was typed while recording, not while paused";
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// Whatever a command handler throws ends in one error box; the window and its documents
// stay.
TEST_F(MainFormCommandStatesTest, AnExceptionFromACommandIsShownAndTheWindowStays)
{
    auto form = Make();
    TypeText(form->FEditor1->GetActiveEditor(), u"unsaved");
    form->Dispatcher().SetHandler(ecFileNew, [](const TCommandData&) { throw Exception(QStringLiteral("boom")); });
    QStringList boxes;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->accept();
        }
    });
    closer.start(10);
    Action(*form, "ActionFileNew")->trigger();
    EXPECT_EQ(boxes, QStringList({ QStringLiteral("boom") }));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->FEditor1->GetActiveEditor()->Text(), QStringLiteral("unsaved"));

    // A throwing event handler outside the commands is caught at the application edge.
    boxes.clear();
    EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("outside"); }));
    EXPECT_EQ(boxes, QStringList({ QStringLiteral("outside") }));
}

// In the hex view Save writes the view's changes: it is offered as soon as there are any.
TEST_F(MainFormCommandStatesTest, SaveIsOfferedForChangesInTheHexView)
{
    const QString path = WriteTestFile(Dir, QStringLiteral("h.txt"), "abc\n");
    auto form = Make({ path });
    EXPECT_FALSE(Enabled(*form, "ActionFileSave"));
    Action(*form, "ActionViewHexEditor")->trigger();
    THexEditor* hex = form->FEditor1->GetFocusedHexEditor();
    ASSERT_NE(hex, nullptr);
    EXPECT_FALSE(Enabled(*form, "ActionFileSave"));
    TypeText(hex, u"4a");
    EXPECT_TRUE(hex->Modified());
    ASSERT_TRUE(Enabled(*form, "ActionFileSave"));
    Action(*form, "ActionFileSave")->trigger();
    EXPECT_EQ(ReadTestFile(path), QByteArray("Jbc\n"));
    EXPECT_FALSE(Enabled(*form, "ActionFileSave"));
}
