#pragma once

#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
