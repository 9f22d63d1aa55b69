#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainForm.h"

#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/viewers/hexeditor/HexEditor.h"
#include "inkory/core/control/CustomInkory.h"
#include "tests/app/mainwindow/MainFormTestSupport.h"
#include "tests/support/InkoryUserInput.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainFormSearchButtonTest : public TMainFormSettingsTest {
protected:
    void TearDown() override
    {
        Form.reset();
        TMainFormSettingsTest::TearDown();
    }

    std::unique_ptr<TMainForm> Form;
};

} // namespace

// Ctrl+F pressed again while typing in the text keeps the bar up (the next keys go to the
// search box); only with "toggle search bar" does it put the bar away.
TEST_F(MainFormSearchButtonTest, TheSearchKeyShowsTheBarAndHidesItOnlyWhenToggling)
{
    for (const bool toggle : { false, true }) {
        SCOPED_TRACE(toggle);
        Form = std::make_unique<TMainForm>(QStringList());
        OptionsContainer()->SetToggleSearchBar(toggle);
        Form->ReportError = [](const QString&) {};
        Form->show();
        Form->ProcessCommand(ecFileOpen, WriteTestFile(Dir, "a.txt", "alpha beta\n"));
        TsTabSheet* page = Form->FEditor->GetActivePage();
        ASSERT_TRUE(page && page->FEditor);
        QAction* search = Form->Actions()->Action(QStringLiteral("ActionSearchSearchButton"));

        search->trigger();
        ASSERT_TRUE(page->FPanelSearch);
        EXPECT_TRUE(page->FPanelSearch->isVisible());
        page->FEditor->setFocus();
        Form->UpdateActionStates();
        search->trigger();
        EXPECT_EQ(page->FPanelSearch->isVisible(), !toggle);
        EXPECT_EQ(search->isChecked(), !toggle);
        Form.reset();
    }
}

// With the hex view shown the search acts on the bytes shown: bytes typed there (and
// saved) are found, and the text they replaced is no longer there to find.
TEST_F(MainFormSearchButtonTest, WithTheHexViewShownTheSearchFindsTheBytesShown)
{
    Form = std::make_unique<TMainForm>(QStringList());
    Form->ReportError = [](const QString&) {};
    Form->show();
    const QString path = WriteTestFile(Dir, "a.txt", "old text old\n");
    Form->ProcessCommand(ecFileOpen, path);
    Form->Actions()->Action(QStringLiteral("ActionViewHexEditor"))->trigger();
    THexEditor* hex = Form->FEditor->GetActiveHexEditor();
    ASSERT_NE(hex, nullptr);
    for (int i = 0; i < 3; ++i)
        hex->SetDataAt(i, uint8_t("new"[i]));
    hex->SetModified(true);
    Form->ProcessCommand(ecFileSave);
    ASSERT_EQ(ReadTestFile(path), QByteArray("new text old\n"));

    TsTabSheet* page = Form->FEditor->GetActivePage();
    Form->Actions()->Action(QStringLiteral("ActionSearchSearchButton"))->trigger();
    ASSERT_TRUE(page->FComboBoxSearchText);
    EXPECT_TRUE(page->FPanelSearch->isVisible());
    const struct {
        const char* Text;
        TEditorCommand Command;
        qint64 Start; // -1: not found, the selection stays
    } steps[] = {
        { "NEW", ecFindNext, 0 }, // case does not count unless asked
        { "old", ecFindNext, 9 }, // the old bytes at 0 are gone
        { "old", ecFindNext, 9 }, // the only match, found again from the start
        { "t", ecFindNext, 4 },
        { "t", ecFindNext, 7 },
        { "t", ecFindPrevious, 4 },
        { "t", ecFindPrevious, 7 }, // from the first match back round to the last
        { "nothing", ecFindNext, -1 },
    };
    qint64 selected = -1;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Text);
        page->FComboBoxSearchText->setEditText(QString::fromLatin1(step.Text));
        Form->ProcessCommand(step.Command);
        const qint64 start = step.Start < 0 ? selected : step.Start;
        EXPECT_EQ(hex->SelectionStart(), start);
        EXPECT_EQ(hex->SelectionEnd(), start + (step.Start < 0 ? 0 : qint64(qstrlen(step.Text)) - 1));
        selected = hex->SelectionStart();
    }
    EXPECT_FALSE(page->FLabelSearchResult->text().isEmpty()) << "not found is said";
}

// Ctrl+F fills the box with the word at the caret and selects it, so what is typed next
// replaces it.
TEST_F(MainFormSearchButtonTest, TheWordTheSearchKeyFillsInIsSelected)
{
    Form = std::make_unique<TMainForm>(QStringList());
    Form->ReportError = [](const QString&) {};
    Form->show();
    QApplication::processEvents();
    Form->ProcessCommand(ecFileOpen, WriteTestFile(Dir, "a.txt", "alpha beta\n"));
    TsTabSheet* page = Form->FEditor->GetActivePage();
    ASSERT_TRUE(page && page->FEditor);
    page->FEditor->SetTextPosition({ 8, 0 }); // inside "beta"
    page->FEditor->setFocus();
    Form->Actions()->Action(QStringLiteral("ActionSearchSearchButton"))->trigger();
    QComboBox* box = page->FComboBoxSearchText;
    ASSERT_TRUE(box && box->lineEdit());
    EXPECT_EQ(box->currentText(), QStringLiteral("beta"));
    EXPECT_EQ(box->lineEdit()->selectedText(), QStringLiteral("beta"));
    TypeText(box->lineEdit(), u"al");
    EXPECT_EQ(box->currentText(), QStringLiteral("al"));
}

// With auto-complete the search box completes typed text from its history once the delay
// has passed; without it, and after deleting, the box keeps what was typed.
TEST_F(MainFormSearchButtonTest, TheSearchBoxCompletesFromItsHistoryAfterTheDelay)
{
    for (const bool autoComplete : { true, false }) {
        SCOPED_TRACE(autoComplete);
        Form = std::make_unique<TMainForm>(QStringList());
        OptionsContainer()->SetSearchAutoComplete(autoComplete);
        OptionsContainer()->SetSearchAutoCompleteDelayInterval(150);
        Form->ReportError = [](const QString&) {};
        Form->show();
        Form->ProcessCommand(ecFileOpen, WriteTestFile(Dir, "a.txt", "alpha beta\n"));
        Form->FEditor->UpdateSearchItems({ QStringLiteral("Needle in a haystack"), QStringLiteral("other") });
        Form->Actions()->Action(QStringLiteral("ActionSearchSearchButton"))->trigger();
        TsTabSheet* page = Form->FEditor->GetActivePage();
        ASSERT_TRUE(page && page->FComboBoxSearchText);
        QLineEdit* edit = page->FComboBoxSearchText->lineEdit();
        edit->clear();
        const auto type = [edit](const QString& AText) {
            for (const QChar c : AText) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(edit, &press);
            }
        };
        const auto wait = [](int AMs) {
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < AMs)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
        };
        type(QStringLiteral("nee"));
        EXPECT_EQ(edit->text(), QStringLiteral("nee")) << "nothing before the delay";
        wait(400);
        if (!autoComplete) {
            EXPECT_EQ(edit->text(), QStringLiteral("nee"));
            Form.reset();
            continue;
        }
        EXPECT_EQ(edit->text(), QStringLiteral("needle in a haystack")) << "typed letters stay as typed";
        EXPECT_EQ(edit->selectedText(), QStringLiteral("dle in a haystack"));
        // Typing on replaces the completed part; deleting it completes nothing again.
        type(QStringLiteral("d"));
        EXPECT_EQ(edit->text(), QStringLiteral("need"));
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        wait(400);
        ASSERT_EQ(edit->text(), QStringLiteral("needle in a haystack"));
        QApplication::sendEvent(edit, &backspace);
        wait(400);
        EXPECT_EQ(edit->text(), QStringLiteral("need"));
        Form.reset();
    }
}
