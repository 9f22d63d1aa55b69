/*
 * Drives the translation window against a local HTTPS server, from choosing two languages to a
 * successful and a failed translation. The fixture builds on ToolWindowsFixture, points the
 * translator at the test server and makes it accept that server's certificate. A triggered action
 * returns before the reply arrives, so the test turns the event loop until the form is no longer
 * translating and then looks at the target editor.
 */
#include "app/dialogs/toolwindows/TranslateForm.h"
#include "app/dialogs/toolwindows/Translate.h"
#include "inkory/core/control/CustomInkory.h"
#include "tests/app/dialogs/toolwindows/ToolWindowsTestSupport.h"
#include "tests/app/foundation/FoundationTestSupport.h"

#include <QAction>
#include <QComboBox>

namespace {

class TranslateFormTest : public ToolWindowsFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because it starts the server whose address the next line
        // needs.
        ToolWindowsFixture::SetUp();
        SetTranslateBaseUrlOverride(FServer.Url(""));
        SetTranslateSslConfiguration(FServer.Trusting());
    }
    void TearDown() override
    {
        // The overrides outlive a single test, so they are cleared before the base fixture ends
        // and the server goes away.
        SetTranslateBaseUrlOverride(QString());
        SetTranslateSslConfiguration(std::nullopt);
        ToolWindowsFixture::TearDown();
    }
};

TEST_F(TranslateFormTest, TranslatesBothWaysAndKeepsTheTargetOnFailure)
{
    TErrorCollector errors; // the failure's message box
    TTranslateForm form;
    form.FillLanguages();
    ASSERT_GT(form.ComboBoxLanguageLeft->count(), 2);
    EXPECT_FALSE(form.ActionTranslateLeftToRight->isEnabled());
    form.ComboBoxLanguageLeft->setCurrentIndex(0);
    EXPECT_FALSE(form.ActionTranslateLeftToRight->isEnabled()) << "one language is not enough";
    form.ComboBoxLanguageRight->setCurrentIndex(1);
    EXPECT_TRUE(form.ActionTranslateLeftToRight->isEnabled());

    FServer.Respond = [](const TTestHttpRequest&) {
        return TTestHttpAnswer { TestHttpResponse(
            200, "OK", R"({"sentences":[{"trans":"Hallo "},{"trans":"Welt"}]})") };
    };
    form.InkoryLeft->SetText(QStringLiteral("Hello world"));
    form.ActionTranslateLeftToRight->trigger();
    // The event loop has not turned since the trigger, so the request is still open at this point.
    EXPECT_FALSE(form.ActionTranslateRightToLeft->isEnabled()) << "off while a translation runs";
    ASSERT_TRUE(WaitFor([&] { return !form.Translating(); }));
    EXPECT_EQ(form.InkoryRight->Text(), u"Hallo Welt");

    FServer.Respond = [](const TTestHttpRequest&) { return TTestHttpAnswer { TestHttpResponse(503, "Busy", "") }; };
    form.InkoryLeft->SetText(QStringLiteral("Again"));
    form.ActionTranslateLeftToRight->trigger();
    ASSERT_TRUE(WaitFor([&] { return !form.Translating(); }));
    // The 503 reply leaves the earlier result in place, and the action is enabled again so the
    // user can retry.
    EXPECT_EQ(form.InkoryRight->Text(), u"Hallo Welt");
    EXPECT_TRUE(form.ActionTranslateLeftToRight->isEnabled());
}

} // namespace
