#pragma once

#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/search/output/Output.h"

#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// An output panel on a page control of its own (a plain one, or the panel's own tab rows),
// with settings in a folder of the test's own and every option at its default before and
// after.
template <class TPages = QTabWidget> class TOutputFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSaved = AppParams;
        AppParams.UseIni = true;
        AppParams.IniPath = FDir.path();
        OptionsContainer()->NoIni();
        FOutput = std::make_unique<TOutput>(&FPages);
    }
    void TearDown() override
    {
        FOutput.reset();
        OptionsContainer()->NoIni();
        AppParams = FSaved;
    }

    QTemporaryDir FDir;
    TAppParams FSaved;
    TPages FPages;
    std::unique_ptr<TOutput> FOutput;
};
