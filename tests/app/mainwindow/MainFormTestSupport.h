#pragma once

#include "app/documents/Editor.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Main-window tests keep their settings in a folder of their own and leave every option
// at its default for the next test.
class TMainFormSettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        AppParams = TAppParams {};
        AppParams.IniPath = Dir.filePath(QStringLiteral("settings"));
        QDir().mkpath(AppParams.IniPath);
    }
    void TearDown() override
    {
        AppParams = TAppParams {};
        OptionsContainer()->NoIni();
    }

    QTemporaryDir Dir;
};

// A shown main window whose error reports and the first column's error prompts are kept in
// Errors instead of opening message boxes.
class TMainFormShownTest : public TMainFormSettingsTest {
protected:
    std::unique_ptr<TMainForm> Make(const QStringList& AArguments = {})
    {
        auto form = std::make_unique<TMainForm>(AArguments);
        form->ReportError = [this](const QString& AMessage) { Errors.append(AMessage); };
        form->FEditor1->Prompts().ShowError = [this](const QString& AMessage) { Errors.append(AMessage); };
        form->show();
        QApplication::processEvents();
        return form;
    }

    QStringList Errors;
};
