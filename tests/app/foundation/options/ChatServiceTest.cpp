/*
 * Checks how an options container's chat settings follow from the chosen service, and how API keys
 * get from memory to the INI file and back. NoIni gives a container its defaults and ReadIniFile
 * loads the file, so each test calls one of them before using the getters. The storage tests save
 * with one container and load with a second, so a value found there must have come through the
 * file.
 */
#include "tests/app/foundation/options/OptionsTestSupport.h"

#include "app/foundation/IniFile.h"

TEST_F(OptionsTest, TheServiceNameSelectsModelsAddressesAndKeys)
{
    TOptionsContainer options;
    options.NoIni();
    struct TCase {
        const char* Api;
        int Service;
        const char* BaseUrl;
        const char* FirstModel;
        const char* Model;
    };
    // The lower-case "openai" misses service 0 and ends up at service 2, with that service's
    // address but the same first and default model as OpenAI.
    const TCase cases[] = {
        { "OpenAI", 0, "https://api.openai.com/v1", "chatgpt-4o-latest", "gpt-5" },
        { "DeepSeek", 1, "https://api.deepseek.com/v1", "deepseek-chat", "deepseek-chat" },
        { "openai", 2, "https://api.aimlapi.com/v1", "chatgpt-4o-latest", "gpt-5" }, // names compare exactly
    };
    for (const TCase& c : cases) {
        options.SetAIChatAPI(QString::fromLatin1(c.Api));
        EXPECT_EQ(options.AIChatService(), c.Service) << c.Api;
        EXPECT_EQ(options.AIChatBaseUrl(), QString::fromLatin1(c.BaseUrl));
        EXPECT_TRUE(options.AIChatAPIKeyUrl().startsWith(u"https://"));
        EXPECT_EQ(options.AIChatModel(), QString::fromLatin1(c.Model));
        QStringList models;
        options.GetAIChatModelStrings(models);
        EXPECT_EQ(models.value(0), QString::fromLatin1(c.FirstModel));
        EXPECT_EQ(models.removeDuplicates(), 0);
    }

    options.SetAIChatAPI(QStringLiteral("DeepSeek"));
    options.SetAIChatModel(QStringLiteral("deepseek-v9"));
    EXPECT_EQ(options.AIChatDeepSeekModel(), u"deepseek-v9");
    // The list is replaced, not extended: "stale" must vanish. The chosen model "deepseek-v9" is
    // not built in, so it is added after the two that are.
    QStringList models { "stale" };
    options.GetAIChatModelStrings(models);
    EXPECT_EQ(models, QStringList({ "deepseek-chat", "deepseek-reasoner", "deepseek-v9" }));

    // The override wins over the service's own address but lasts only in memory; saving must leave
    // it out.
    options.SetAIChatBaseUrlOverride(QStringLiteral("http://127.0.0.1:8080/v1"));
    EXPECT_EQ(options.AIChatBaseUrl(), u"http://127.0.0.1:8080/v1");
    options.WriteIniFile();
    EXPECT_FALSE(ReadBytes(IniFilename()).contains("127.0.0.1"));
}

TEST_F(OptionsTest, KeysReachTheFileOnlyProtected)
{
    TOptionsContainer options;
    options.NoIni();
    options.SetAIChatAPI(QStringLiteral("OpenAI"));
    ASSERT_TRUE(options.SetAIChatAPIKey(QStringLiteral("sk-live-123456")));
    const QString stored = options.AIChatAPIKeyOpenAI();
    EXPECT_TRUE(IsProtectedCredential(stored));
    EXPECT_TRUE(options.SetAIChatAPIKey(QStringLiteral("sk-live-123456")));
    EXPECT_EQ(options.AIChatAPIKeyOpenAI(), stored) << "an unchanged key is not encrypted again";
    options.WriteIniFile();
    const QByteArray bytes = ReadBytes(IniFilename());
    EXPECT_FALSE(bytes.contains("sk-live-123456"));
    // Plain Base64 is the older stored form, so it must not appear either.
    EXPECT_FALSE(bytes.contains(QByteArray("sk-live-123456").toBase64()));

    TOptionsContainer again;
    again.ReadIniFile();
    EXPECT_EQ(again.AIChatAPIKey(), u"sk-live-123456");
    EXPECT_TRUE(again.AIChatAPIKeyDeepSeek().isEmpty());
}

TEST_F(OptionsTest, OlderKeysAreReadAndStoredProtectedAtTheNextSave)
{
    const QByteArray formA = QByteArray("sk-old-key").toBase64();
    WriteBytes(IniFilename(),
        Utf8Ini("[Options]\r\nAIChatAPI=DeepSeek\r\nAIChatAPIKeyDeepSeek=" + formA
            + "\r\nAIChatAPIKeyAIML=!p1!AAAAdamaged\r\n"));
    TOptionsContainer options;
    options.ReadIniFile();
    EXPECT_EQ(options.AIChatAPIKey(), u"sk-old-key");
    options.WriteIniFile();
    QByteArray bytes = ReadBytes(IniFilename());
    EXPECT_FALSE(bytes.contains(formA));
    EXPECT_TRUE(IsProtectedCredential(options.AIChatAPIKeyDeepSeek()));

    // A key that cannot be read shows empty, but its text stays until a new key comes.
    options.SetAIChatAPI(QStringLiteral("AIML"));
    EXPECT_TRUE(options.AIChatAPIKey().isEmpty());
    EXPECT_TRUE(options.SetAIChatAPIKey(QString()));
    // These bytes were read after the save above, so they show that saving kept the unreadable
    // text.
    EXPECT_TRUE(bytes.contains("AIChatAPIKeyAIML=!p1!AAAAdamaged"));
    EXPECT_EQ(options.AIChatAPIKeyAIML(), u"!p1!AAAAdamaged");
    ASSERT_TRUE(options.SetAIChatAPIKey(QStringLiteral("sk-new")));
    EXPECT_EQ(options.AIChatAPIKey(), u"sk-new");

    // The switch to AIML and the new key were not saved, so the file still selects DeepSeek and
    // its converted key.
    TOptionsContainer again;
    again.ReadIniFile();
    EXPECT_EQ(again.AIChatAPIKey(), u"sk-old-key");
}
