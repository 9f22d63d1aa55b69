#pragma once

#include "app/foundation/FileUtils.h"
#include "app/foundation/credentials/Crypt.h"
#include "app/foundation/options/OptionsContainer.h"
#include "platform/secrets/SecretStore.h"
#include "tests/support/TestHttpsServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// Settings in a folder of the test's own, keys in memory, and a local chat service.
class ToolWindowsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSaved = AppParams;
        AppParams.UseIni = true;
        AppParams.IniPath = FDir.path();
        AppParams.ApplicationIniFilename = QStringLiteral("Scrivelle");
        SetCredentialSecretStore(std::make_unique<TMemorySecretStore>());
        OptionsContainer()->NoIni();
        ASSERT_TRUE(FServer.Start());
    }
    void TearDown() override
    {
        OptionsContainer()->SetAIChatBaseUrlOverride(QString());
        SetCredentialSecretStore(nullptr);
        AppParams = FSaved;
    }

    // Turns the event loop until ADone or five seconds passed.
    static bool WaitFor(const std::function<bool()>& ADone)
    {
        QDeadlineTimer deadline(5000);
        while (!ADone() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return ADone();
    }

    QTemporaryDir FDir;
    TAppParams FSaved;
    TTestHttpsServer FServer;
};
