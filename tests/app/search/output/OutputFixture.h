#pragma once

#include "app/foundation/options/OptionsContainer.h"
#include "app/search/output/Output.h"
#include "tests/app/dialogs/DialogsTestSupport.h"

#include <QTabWidget>

#include <memory>

// An output panel on a page control of its own (a plain one, or the panel's own tab rows),
// with settings in a folder of the test's own and every option at its default before and
// after.
template <class TPages = QTabWidget> class TOutputFixture : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        FOutput = std::make_unique<TOutput>(&FPages);
    }
    void TearDown() override
    {
        FOutput.reset();
        OptionsContainer()->NoIni();
        DialogsFixture::TearDown();
    }

    TPages FPages;
    std::unique_ptr<TOutput> FOutput;
};
