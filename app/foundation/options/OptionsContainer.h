#pragma once

#include "app/foundation/IniPersist.h"
#include "app/foundation/options/OptionCatalogue.h"
#include "app/foundation/types/ScrivelleTypes.h"
#include "platform/runtime/Persistent.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QWidget;
class QStatusBar;
class TCustomInkory;

// A user-defined external tool as the external-tools list keeps it.
struct TExecuteFileEntry {
    QString Text;
    TExecuteItem Item;
};

// How the options reach the fonts and scale of the main window's look. The main window
// installs its own; until then the scale is the screen's pixels per inch / 96 and the
// font is the application's.
struct TOptionsSkin {
    std::function<double()> Scale;
    std::function<QString()> FontName;
    std::function<int()> FontSize; // points
};
void SetOptionsSkin(TOptionsSkin ASkin);

// Every user option of the program, once per process (OptionsContainer()). The declared
// settings come from the catalogue; the container adds the file types, highlight-line
// rules, snippets, the main window's lists and values derived from the settings.
// Until ReadIniFile or NoIni runs every setting is zero, false or empty.
// User-interface thread only.
class TOptionsContainer : public TPersistent {
public:
    TOptionsContainer();
    ~TOptionsContainer() override;

#define SCRIVELLE_OPTION_ACCESSORS(AType, AName, AKey, ADefault)                                                       \
    AType AName() const                                                                                                \
    {                                                                                                                  \
        return F##AName;                                                                                               \
    }                                                                                                                  \
    void Set##AName(const AType& AValue)                                                                               \
    {                                                                                                                  \
        F##AName = AValue;                                                                                             \
    }
#define SCRIVELLE_OPTION_NO_ACCESSORS(AType, AName, AKey, ADefault)
    SCRIVELLE_OPTIONS(SCRIVELLE_OPTION_ACCESSORS, SCRIVELLE_OPTION_NO_ACCESSORS)
#undef SCRIVELLE_OPTION_ACCESSORS
#undef SCRIVELLE_OPTION_NO_ACCESSORS

    // The stored setting without "MS-DOS " (older builds named the batch highlighter so).
    QString DefaultHighlighter() const;
    void SetDefaultHighlighter(const QString& AValue)
    {
        FDefaultHighlighter = AValue;
    }
    // Theme names are stored without the " [TM]" mark of the theme lists.
    QString CompareColor() const
    {
        return FCompareColor;
    }
    void SetCompareColor(const QString& AValue);
    QString DefaultColor() const
    {
        return FDefaultColor;
    }
    void SetDefaultColor(const QString& AValue);

    // The service keys in their stored (protected) form. They change only through
    // SetAIChatAPIKey, so no key ever reaches the settings file as typed.
    QString AIChatAPIKeyOpenAI() const
    {
        return FAIChatAPIKeyOpenAI;
    }
    QString AIChatAPIKeyDeepSeek() const
    {
        return FAIChatAPIKeyDeepSeek;
    }
    QString AIChatAPIKeyAIML() const
    {
        return FAIChatAPIKeyAIML;
    }

    // The catalogue as the settings store walks it: section, key, default and field.
    static const TIniValues& IniValues();

    // AFilename empty: the main settings file. The file types' overrides and the
    // highlight-line rules always come from the main settings file, the snippets from
    // the snippets file.
    void ReadIniFile(const QString& AFilename = QString());
    void NoIni();
    void WriteIniFile(const QString& AFilename = QString());
    // Both report a failure to the user and return false; the old file then stays.
    bool WriteHighlightLine();
    bool WriteSnippets();
    void ClearHighlightLineList()
    {
        FHighlightLineList.clear();
    }
    void ClearSnippetList()
    {
        FSnippetList.clear();
    }

    // "name=description (masks)" per file type, in the language module's order.
    QStringList& FileTypes()
    {
        return FFileTypes;
    }
    const QStringList& FileTypes() const
    {
        return FFileTypes;
    }
    std::vector<THighlightLineRecord>& HighlightLineList()
    {
        return FHighlightLineList;
    }
    std::vector<TSnippetRecord>& SnippetList()
    {
        return FSnippetList;
    }

    QStringList CommandPromptStrings;
    QStringList PowerShellStrings;
    QList<TExecuteFileEntry> ExecuteFileStrings;
    QStringList FavouriteFileStrings;
    QStringList ReopenFileStrings;
    QStringList MacroReopenFileStrings;
    QStringList HighlighterStrings;
    QStringList HighlighterColorStrings;
    QString FileSpecificSearchText; // not stored

    // The language-model service chosen by AIChatAPI: 0 OpenAI, 1 DeepSeek, 2 AIML
    // (any other text, "openai" in lower case too).
    int AIChatService() const;
    QString AIChatModel() const;
    void SetAIChatModel(const QString& AValue);
    // The selected service's key as typed; empty when none is stored or it cannot be
    // read. Setting an unchanged key keeps its stored text; a failure to protect the
    // new key is reported, returns false and keeps the old one.
    QString AIChatAPIKey();
    bool SetAIChatAPIKey(const QString& AValue);
    QString AIChatBaseUrl() const;
    QString AIChatAPIKeyUrl() const;
    // A base address used instead of the service's for this run only (never stored),
    // so that requests can be pointed at a local server.
    void SetAIChatBaseUrlOverride(const QString& AValue)
    {
        FAIChatBaseUrlOverride = AValue;
    }
    void GetAIChatModelStrings(QStringList& AItems) const;

    // Filter index 1 is all files; file type i (from 0) has filter index i + 2.
    int FilterCount() const
    {
        return static_cast<int>(FFileTypes.size());
    }
    QString Filters() const;
    QString Extensions() const;
    int GetFilterIndex(const QString& AFileExt, const QString& AHighlighterName = QString()) const;
    QString GetFilterExt(int AFilterIndex) const;
    QString SupportedFileExtensions(bool ARefresh = false);
    // The masks of a file type's entry: between the first "(" and the next ")".
    static QString FileTypeMasks(const QString& AEntry);

    // Copies the options into an editor control, a status bar or a panel (any other
    // widget is taken as a panel); anything else raises EConvertError.
    void AssignTo(TPersistent* ADest) override;
    void AssignTo(TCustomInkory* ADest);
    void AssignTo(QStatusBar* ADest);
    void AssignTo(QWidget* ADest);

private:
    void BuildFileTypes();
    void ApplyFileTypeOverrides();
    void ReadHighlightLines();
    void ReadSnippets();
    void UpgradeStoredKeys();
    QString& SelectedKeyField();
    void AssignFontTo(QWidget* ADest, const QString& AFontName, int AFontSize);
    void AssignCompletionProposalTo(TCustomInkory* ADest);
    void AssignSearchTo(TCustomInkory* ADest);

#define SCRIVELLE_OPTION_FIELD(AType, AName, AKey, ADefault) AType F##AName {};
    SCRIVELLE_OPTIONS(SCRIVELLE_OPTION_FIELD, SCRIVELLE_OPTION_FIELD)
#undef SCRIVELLE_OPTION_FIELD

    QStringList FFileTypes;
    std::vector<THighlightLineRecord> FHighlightLineList;
    std::vector<TSnippetRecord> FSnippetList;
    QString FSupportedFileExtensions;
    QString FAIChatBaseUrlOverride;
    QString FKeyCacheStored; // the stored text whose key FKeyCachePlain holds
    QString FKeyCachePlain;
};

// The process-wide container, created on first use; FreeOptionsContainer releases it at exit.
TOptionsContainer* OptionsContainer();
void FreeOptionsContainer();

// A filter list of Filters() in the form of Qt's file dialogs: "Desc (*.a *.b);;...".
QString DialogFilter(const QString& AFilters);
