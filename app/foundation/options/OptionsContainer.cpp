/*
 * Loads and saves the program's settings through one table of INI entries and derives from them
 * what dialogs and the chat need. The filter methods all walk the same file-type list, whose order
 * ties a dialog's filter index to an entry. The chat methods all go through AIChatService, which
 * picks the address, model and key field. API keys stay protected in their fields and are unlocked
 * on request, with the last one cached. The single container is made on first use and lives until
 * FreeOptionsContainer.
 */
#include "app/foundation/options/OptionsContainer.h"

#include "app/foundation/ErrorReport.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/LanguageText.h"
#include "app/foundation/credentials/Crypt.h"
#include "app/foundation/options/FileTypeTexts.h"

#include <QRegularExpression>

#include <memory>

namespace {

// Byte-string settings (handed to a C library as they are) hold UTF-8, so that every
// character the user types survives the settings file and reaches the library.
struct TAnsiTextCodec {
    QString ToText(const TAnsiText& AValue) const { return QString::fromUtf8(AValue); }
    bool FromText(const QString& AText, TAnsiText& AValue) const
    {
        AValue = AText.toUtf8();
        return true;
    }
};

// Lets the option table name one codec for every type: the general INI codec by default, and the
// UTF-8 one through the specialisation for byte strings.
template <typename T> struct TOptionCodec : TIniCodec<T> {
};
template <> struct TOptionCodec<TAnsiText> : TAnsiTextCodec {
};

// Held inside a function so that the pointer is set up before its first use, whatever the order in
// which other static objects are initialised.
std::unique_ptr<TOptionsContainer>& Instance()
{
    static std::unique_ptr<TOptionsContainer> instance;
    return instance;
}

struct TChatService {
    const char* BaseUrl;
    const char* KeyUrl;
};

// Indexed by AIChatService, so the rows must stay in the order of the numbers it returns.
const TChatService ChatServices[] = {
    { "https://api.openai.com/v1", "https://platform.openai.com/api-keys" },
    { "https://api.deepseek.com/v1", "https://platform.deepseek.com/api_keys" },
    { "https://api.aimlapi.com/v1", "https://aimlapi.com/get-openai-api-key-with-ai-ml" },
};

const char* const OpenAIModels[] = { "chatgpt-4o-latest", "gpt-3.5-turbo", "gpt-3.5-turbo-16k", "gpt-4", "gpt-4-turbo",
    "gpt-4.1", "gpt-4.1-mini", "gpt-4.1-nano", "gpt-4o", "gpt-4o-mini", "gpt-5", "gpt-5-chat", "gpt-5-codex",
    "gpt-5-mini", "gpt-5-nano", "gpt-5-pro", "gpt-5.1", "gpt-5.1-codex", "gpt-5.1-codex-mini", "o1", "o1-mini",
    "o1-pro", "o3", "o3-mini", "o4-mini" };

const char* const DeepSeekModels[] = { "deepseek-chat", "deepseek-reasoner" };

const char* const AIMLModels[] = { "chatgpt-4o-latest", "claude-3.5-haiku", "claude-3.5-sonnet", "claude-3.7-sonnet",
    "claude-3-haiku", "claude-3-opus", "claude-4.1-opus", "claude-4-opus", "claude-4-sonnet", "codestral-2501",
    "command-a", "command-r-plus", "deepseek-chat", "deepseek-chat-v3.1", "deepseek-prover-v2", "deepseek-r1",
    "deepseek-reasoner-v3.1", "gemini-2.0-flash", "gemini-2.0-flash-exp", "gemini-2.5-flash",
    "gemini-2.5-flash-lite-preview", "gemini-2.5-pro", "gemma-2", "gemma-3", "gemma-3n-4b", "glm-4.5", "glm-4.5-air",
    "gpt-3.5-turbo", "gpt-3.5-turbo-0125", "gpt-3.5-turbo-1106", "gpt-4", "gpt-4.1", "gpt-4.1-mini", "gpt-4.1-nano",
    "gpt-4-0125-preview", "gpt-4-1106-preview", "gpt-4o", "gpt-4o-2024-05-13", "gpt-4o-2024-08-06",
    "gpt-4o-audio-preview", "gpt-4o-mini", "gpt-4o-mini-2024-07-18", "gpt-4o-mini-audio-preview",
    "gpt-4o-mini-search-preview", "gpt-4o-search-preview", "gpt-4-turbo", "gpt-4-turbo-2024-04-09", "gpt-5",
    "gpt-5-chat-latest", "gpt-5-mini", "gpt-5-nano", "gpt-oss-20b", "gpt-oss-120b", "kimi-k2-preview",
    "Llama-3.1-8B-Instruct-Turbo", "Llama-3.1-70B-Instruct-Turbo", "Llama-3.1-405B-Instruct-Turbo",
    "Llama-3.1-Nemotron-70B-Instruct-HF", "Llama-3.2-3B-Instruct-Turbo", "Llama-3.2-11B-Vision-Instruct-Turbo",
    "Llama-3.2-90B-Vision-Instruct-Turbo", "Llama-3.3-70B-Instruct-Turbo", "Llama-3-8B-Instruct-Lite",
    "Llama-3-chat-hf", "Llama-4-maverick", "Llama-4-scout", "Llama-Vision-Free", "m1", "magnum-v4",
    "Mistral-7B-Instruct", "mistral-nemo", "mistral-tiny", "Mixtral-8x7B-Instruct", "Nous-Hermes-2-Mixtral-8x7B-DPO",
    "o1", "o1-mini", "o3", "o3-mini", "o3-pro", "o4-mini", "onar-pro", "perplexity/sonar", "text-01" };

// Reading and writing both go through here, so an empty name means the same default file for both.
QString MainSettingsFilename(const QString& AFilename)
{
    if (!AFilename.isEmpty())
        return AFilename;
    QString filename;
    GetDataFilename(dfIni, QString(), filename);
    return filename;
}

// Removes only the first occurrence, wherever it stands in the text, and respects case.
QString WithoutFirst(QString AText, const QString& APart)
{
    const int i = AText.indexOf(APart);
    if (i >= 0)
        AText.remove(i, APart.size());
    return AText;
}

// The single masks of a mask list; lists written with commas are taken too.
QStringList SplitMasks(const QString& AMasks)
{
    QStringList masks;
    // Empty and blank pieces are dropped: "*.c; *.h,,*.cpp" gives "*.c", "*.h" and "*.cpp".
    for (const QString& mask : AMasks.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
        if (!mask.trimmed().isEmpty())
            masks.append(mask.trimmed());
    return masks;
}

// The part after the first "="; further ones belong to the value. An entry without "=" has an
// empty value.
QString EntryValue(const QString& AEntry)
{
    const int i = AEntry.indexOf(u'=');
    return i < 0 ? QString() : AEntry.mid(i + 1);
}

} // namespace

TOptionsContainer::TOptionsContainer() = default;
TOptionsContainer::~TOptionsContainer() = default;

// The table is built once, on the first call, and holds pointers to members rather than to one
// object's fields.
const TIniValues& TOptionsContainer::IniValues()
{
    static const TIniValues values = [] {
        TIniValues result;
// Each option becomes one row: the name is pasted after F to reach the field, and the type selects
// the codec. The list takes two macros and gets the same one twice, so both kinds of option land
// in this table.
#define SCRIVELLE_OPTION_ENTRY(AType, AName, AKey, ADefault)                                                           \
    result.push_back(IniValue("Options", AKey, ADefault, &TOptionsContainer::F##AName, TOptionCodec<AType> {}));
        SCRIVELLE_OPTIONS(SCRIVELLE_OPTION_ENTRY, SCRIVELLE_OPTION_ENTRY)
#undef SCRIVELLE_OPTION_ENTRY
        return result;
    }();
    return values;
}

// Only the returned copy is shortened, "MS-DOS Batch" to "Batch"; the stored setting keeps its
// prefix.
QString TOptionsContainer::DefaultHighlighter() const
{
    return WithoutFirst(FDefaultHighlighter, QStringLiteral("MS-DOS "));
}

void TOptionsContainer::SetCompareColor(const QString& AValue)
{
    FCompareColor = WithoutFirst(AValue, QStringLiteral(" [TM]"));
}

void TOptionsContainer::SetDefaultColor(const QString& AValue)
{
    FDefaultColor = WithoutFirst(AValue, QStringLiteral(" [TM]"));
}

void TOptionsContainer::ReadIniFile(const QString& AFilename)
{
    TIniPersist::Load(MainSettingsFilename(AFilename), this);
    BuildFileTypes();
    ApplyFileTypeOverrides();
    ReadHighlightLines();
    ReadSnippets();
}

// The counterpart of ReadIniFile for running without a settings file: the same lists are prepared,
// but no file-type overrides are applied.
void TOptionsContainer::NoIni()
{
    TIniPersist::NoIniFile(this);
    BuildFileTypes();
    ReadHighlightLines();
    ReadSnippets();
}

void TOptionsContainer::WriteIniFile(const QString& AFilename)
{
    // Must come before the save, so that the file receives the upgraded keys.
    UpgradeStoredKeys();
    TIniPersist::Save(MainSettingsFilename(AFilename), this);
}

// Keys still in an older readable form are stored protected from the next save on.
// One that cannot be read keeps its text until the user enters a new key.
void TOptionsContainer::UpgradeStoredKeys()
{
    // Pointers to the fields, so that the assignment below changes the settings themselves.
    for (QString* stored : { &FAIChatAPIKeyOpenAI, &FAIChatAPIKeyDeepSeek, &FAIChatAPIKeyAIML }) {
        if (stored->isEmpty() || IsProtectedCredential(*stored))
            continue;
        const QString plain = UnprotectCredential(*stored, ckServiceKey);
        QString protectedText;
        QString error;
        if (plain.isEmpty())
            continue;
        // A failure is reported but does not stop the save; the field keeps its text and is tried
        // again next time.
        if (ProtectCredential(plain, protectedText, error))
            *stored = protectedText;
        else
            ReportErrorMessage(error);
    }
}

// The number is both the index into ChatServices and the case value in the switches below. The
// names are compared with case, and any other text, even an empty one, means 2.
int TOptionsContainer::AIChatService() const
{
    if (FAIChatAPI == u"OpenAI")
        return 0;
    if (FAIChatAPI == u"DeepSeek")
        return 1;
    return 2;
}

// Each service remembers its own model, so changing the service and back brings the earlier choice
// back.
QString TOptionsContainer::AIChatModel() const
{
    switch (AIChatService()) {
    case 0:
        return FAIChatOpenAIModel;
    case 1:
        return FAIChatDeepSeekModel;
    default:
        return FAIChatAIMLModel;
    }
}

void TOptionsContainer::SetAIChatModel(const QString& AValue)
{
    switch (AIChatService()) {
    case 0:
        FAIChatOpenAIModel = AValue;
        break;
    case 1:
        FAIChatDeepSeekModel = AValue;
        break;
    default:
        FAIChatAIMLModel = AValue;
    }
}

// Returns a reference so that SetAIChatAPIKey can store through it. It follows the service
// selected at the moment of the call.
QString& TOptionsContainer::SelectedKeyField()
{
    switch (AIChatService()) {
    case 0:
        return FAIChatAPIKeyOpenAI;
    case 1:
        return FAIChatAPIKeyDeepSeek;
    default:
        return FAIChatAPIKeyAIML;
    }
}

QString TOptionsContainer::AIChatAPIKey()
{
    const QString& stored = SelectedKeyField();
    if (stored.isEmpty())
        return {};
    // The cache is tied to the protected text, not to the service: selecting a service with
    // another stored key misses it and unlocks anew.
    if (stored != FKeyCacheStored) {
        FKeyCachePlain = UnprotectCredential(stored, ckServiceKey);
        // After a failed unlock the remembered text is left empty. As the stored key is not empty
        // here, the next call differs again and makes a new attempt.
        FKeyCacheStored = FKeyCachePlain.isEmpty() ? QString() : stored;
    }
    return FKeyCachePlain;
}

bool TOptionsContainer::SetAIChatAPIKey(const QString& AValue)
{
    // An unreadable stored key also reads empty: an empty value keeps it (the page hands
    // back what it showed), so that it is lost only when the user enters a new key.
    if (AValue == AIChatAPIKey())
        return true;
    QString stored;
    QString error;
    // On failure neither the field nor the cache has been touched, so the earlier key stays in
    // use.
    if (!ProtectCredential(AValue, stored, error)) {
        ReportErrorMessage(error);
        return false;
    }
    SelectedKeyField() = stored;
    // The cache takes the new pair at once, so the next read needs no unlocking.
    FKeyCacheStored = stored.isEmpty() ? QString() : stored;
    FKeyCachePlain = AValue;
    return true;
}

// A non-empty override wins for every service.
QString TOptionsContainer::AIChatBaseUrl() const
{
    if (!FAIChatBaseUrlOverride.isEmpty())
        return FAIChatBaseUrlOverride;
    return QString::fromLatin1(ChatServices[AIChatService()].BaseUrl);
}

QString TOptionsContainer::AIChatAPIKeyUrl() const
{
    return QString::fromLatin1(ChatServices[AIChatService()].KeyUrl);
}

void TOptionsContainer::GetAIChatModelStrings(QStringList& AItems) const
{
    AItems.clear();
    // Generic because the model arrays differ in length and therefore in type; taking them by
    // reference keeps the length for the loop.
    auto add = [&AItems](const auto& ANames) {
        for (const char* name : ANames)
            AItems.append(QString::fromLatin1(name));
    };
    switch (AIChatService()) {
    case 0:
        add(OpenAIModels);
        break;
    case 1:
        add(DeepSeekModels);
        break;
    default:
        add(AIMLModels);
    }
    // A saved model outside the built-in list is added at the end so that it can still be
    // selected; a blank one is not.
    const QString saved = AIChatModel();
    if (!saved.trimmed().isEmpty() && !AItems.contains(saved))
        AItems.append(saved);
}

// Takes what stands between the first "(" and the next ")": "ABAP files (*.abap)" gives "*.abap".
// Without "(" the result is empty, and without ")" it runs to the end.
QString TOptionsContainer::FileTypeMasks(const QString& AEntry)
{
    const int open = AEntry.indexOf(u'(');
    if (open < 0)
        return {};
    const int close = AEntry.indexOf(u')', open + 1);
    return close < 0 ? AEntry.mid(open + 1) : AEntry.mid(open + 1, close - open - 1);
}

QString TOptionsContainer::Filters() const
{
    // One setting chooses between "|" and the null character as separator; DialogFilter reads
    // both.
    const QChar separator = FUseLatestCommonDialogs ? QChar(u'|') : QChar(u'\0');
    QString allFiles = LanguageText(QStringLiteral("AllFiles"));
    if (allFiles.isEmpty())
        allFiles = QStringLiteral("All Files");
    QString result = allFiles + separator + QStringLiteral("*.*") + separator;
    const QList<TFileTypeText> texts = FileTypeTexts();
    // Descriptions come from the language texts and masks from the file-type list, matched by
    // position alone. An entry beyond the texts gets an empty description but keeps its mask, so
    // the pairs stay aligned.
    for (int i = 0; i < FFileTypes.size(); ++i) {
        // A text may carry a filter of its own after "|"; only its description counts,
        // so that every later description/mask pair stays in its place.
        QString text = i < texts.size() ? texts[i].Text.trimmed() : QString();
        text = text.left(text.indexOf(u'|') < 0 ? text.size() : text.indexOf(u'|'));
        if (i > 0)
            result += separator;
        result += text + separator + FileTypeMasks(EntryValue(FFileTypes[i]));
    }
    // In the null-separated form, two more null characters mark the end of the list.
    if (!FUseLatestCommonDialogs)
        result += QString(2, QChar(u'\0'));
    return result;
}

// Starts with the mask for all files, so the parts stand in the same order as the pairs in
// Filters.
QString TOptionsContainer::Extensions() const
{
    QString result = QStringLiteral("*.*|");
    for (const QString& entry : FFileTypes)
        result += FileTypeMasks(EntryValue(entry)) + u'|';
    return result;
}

QString TOptionsContainer::GetFilterExt(int AFilterIndex) const
{
    // Filter indexes count from 1 and the first is "all files", so index 2 is the first file type.
    // Index 1 and anything out of range give an empty extension.
    const int i = AFilterIndex - 2;
    if (i < 0 || i >= FFileTypes.size())
        return {};
    QString masks = FileTypeMasks(EntryValue(FFileTypes[i]));
    // Reduces the masks to the first extension: "*.cpp;*.h" becomes ".cpp;.h", then ".cpp", then
    // "cpp".
    masks.remove(u'*');
    const int semicolon = masks.indexOf(u';');
    if (semicolon >= 0)
        masks.truncate(semicolon);
    masks.remove(u'.');
    return masks;
}

// The reverse of GetFilterExt's numbering: entry i has index i + 2, and 1 stands for all files
// when nothing matches. The highlighter name counts only when there is no extension.
int TOptionsContainer::GetFilterIndex(const QString& AFileExt, const QString& AHighlighterName) const
{
    int result = 1;
    if (AFileExt.isEmpty() && !AHighlighterName.isEmpty()) {
        // Only the part before the first "-" is compared. A name starting with "SQL" may stand
        // anywhere in the entry; others must begin it.
        const int dash = AHighlighterName.indexOf(u'-');
        const QString name = (dash < 0 ? AHighlighterName : AHighlighterName.left(dash)).trimmed();
        const bool sql = name.startsWith(u"SQL");
        for (int i = 0; i < FFileTypes.size(); ++i)
            if (sql ? FFileTypes[i].contains(name) : FFileTypes[i].startsWith(name)) {
                result = i + 2;
                break;
            }
    }
    if (AFileExt.isEmpty())
        return result;
    // The extension is expected with its dot: ".CPP" becomes "*.cpp". Whole masks are compared, so
    // ".c" does not match "*.cpp", and the first entry with the mask wins.
    const QString wanted = u'*' + AFileExt.toLower();
    for (int i = 0; i < FFileTypes.size(); ++i)
        for (const QString& mask : SplitMasks(FileTypeMasks(EntryValue(FFileTypes[i]))))
            if (mask.toLower() == wanted)
                return i + 2;
    return result;
}

QString TOptionsContainer::SupportedFileExtensions(bool ARefresh)
{
    // The joined text is kept between calls, so a caller must pass ARefresh after the file types
    // have changed.
    if (FSupportedFileExtensions.isEmpty() || ARefresh) {
        FSupportedFileExtensions.clear();
        for (const QString& entry : FFileTypes)
            FSupportedFileExtensions += FileTypeMasks(EntryValue(entry)) + u';';
    }
    return FSupportedFileExtensions;
}

// The container stays owned here; callers must not delete the pointer.
TOptionsContainer* OptionsContainer()
{
    auto& instance = Instance();
    if (!instance)
        instance = std::make_unique<TOptionsContainer>();
    return instance.get();
}

// Pointers handed out earlier are invalid after this. A later OptionsContainer call makes a new
// object, whose settings have to be loaded again.
void FreeOptionsContainer()
{
    Instance().reset();
}

// Turns description and mask pairs into Qt's filter form: "C files (*.c;*.h)|*.c;*.h" becomes "C
// files (*.c *.h)", with ";;" between filters.
QString DialogFilter(const QString& AFilters)
{
    QStringList parts = AFilters.split(QRegularExpression(QStringLiteral("[|\\x{0}]")));
    // Closing separators leave empty parts at the end, which would otherwise be taken for further
    // pairs.
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList filters;
    // Steps in pairs; a last description without a mask is ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const int open = description.indexOf(u'(');
        // Masks already named in the description are cut off, since they are added again in Qt's
        // form.
        if (open >= 0)
            description.truncate(open);
        filters.append(description.trimmed() + QStringLiteral(" (") + SplitMasks(parts[i + 1]).join(u' ') + u')');
    }
    return filters.join(QStringLiteral(";;"));
}
