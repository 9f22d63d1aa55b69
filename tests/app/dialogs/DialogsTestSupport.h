#pragma once

#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Settings in a folder of the test's own, and every option at its default.
class DialogsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSaved = AppParams;
        AppParams.UseIni = true;
        AppParams.IniPath = FDir.path();
        OptionsContainer()->NoIni();
    }
    void TearDown() override { AppParams = FSaved; }

    QTemporaryDir FDir;
    TAppParams FSaved;
};

// Runs AAnswer on the modal dialog once it is up (the next turn of its event loop).
inline void AnswerLater(std::function<void(QWidget*)> AAnswer)
{
    QTimer::singleShot(0, [AAnswer] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        AAnswer(dialog);
    });
}

inline void ClickLater(const QString& AButton)
{
    AnswerLater([AButton](QWidget* ADialog) {
        auto* button = ADialog->findChild<QPushButton*>(AButton);
        ASSERT_NE(button, nullptr) << AButton.toStdString();
        button->click();
    });
}

// Esc as the user presses it on the focused control.
void PressEscape(QWidget* ADialog);
