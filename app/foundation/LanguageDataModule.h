#pragma once

#include "app/foundation/MultiStringHolder.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <unordered_set>

class QIODevice;
class QTranslator;

// Every user-visible text outside the forms, by name: questions, messages, errors,
// constants, unit names, file types, colour names, dialog captions and buttons, the
// machine-translation languages, and the built-in highlighter definitions and colour
// themes. English is built in; ReadLanguageFile replaces texts by key from
// Languages/<language>.lng and hands the new texts on to Qt's dialogs and to the
// editor control. User-interface thread only.
class TLanguageDataModule : public QObject {
public:
    explicit TLanguageDataModule(QObject* AOwner = nullptr);
    ~TLanguageDataModule() override;

    // Trimmed text of the item of that name (without regard to case); empty when none.
    QString GetYesOrNoMessage(const QString& AName) const;
    QString GetMessage(const QString& AName) const;
    QString GetErrorMessage(const QString& AName) const;
    QString GetWarningMessage(const QString& AName) const;
    QString GetConstant(const QString& AName) const;
    QString GetConvertConstant(const QString& AName) const;
    QString GetFileTypes(const QString& AName) const;

    QString GetGoogleLanguageNameByIndex(int AIndex) const; // empty outside the list
    QString GetGoogleLanguageByIndex(int AIndex) const; // the service's code
    QString GetGoogleLanguageByName(const QString& AName) const;

    // The same texts as kept copies: the reference (and its NUL-terminated utf16())
    // stays valid until the module is destroyed. Equal texts share one copy, so
    // repeated calls do not grow memory.
    const QString& GetPAskYesOrNo(const QString& AName);
    const QString& GetPConstant(const QString& AName);
    const QString& GetPErrorMessage(const QString& AName);
    const QString& GetPMessage(const QString& AName);
    const QString& GetPColor(int AIndex); // colour name by the colour lists' index
    const QString& GetPDialog(int AIndex); // 0 "Warning", 1 "Error", ... 4 "&Yes" ...

    // Names of the built-in highlighters that have a definition, in holder order.
    QStringList GetHighlighters() const;
    // Built-in theme names plus the file names (without extension) of the themes
    // folder not already listed, sorted without regard to case.
    QStringList GetHighlighterColors() const;
    // The definition of that name as UTF-8 JSON, opened for reading; empty when none.
    std::unique_ptr<QIODevice> CreateHighlighterStream(const QString& AName) const;
    // The theme: the themes folder's <name>.json when present, else the built-in one;
    // UTF-8 JSON, opened for reading; empty when neither exists or AName is no plain name.
    std::unique_ptr<QIODevice> CreateHighlighterColorStream(const QString& AName) const;

    // Replaces texts by key from the language's ".lng" file; a missing folder, file or
    // key leaves texts as they are. Names with path parts read as absent.
    void ReadLanguageFile(const QString& ALanguage);

    TMyMultiStringHolder* MultiStringHolderYesOrNo() const { return FYesOrNo; }
    TMyMultiStringHolder* MultiStringHolderMessage() const { return FMessage; }
    TMyMultiStringHolder* MultiStringHolderErrorMessage() const { return FErrorMessage; }
    TMyMultiStringHolder* MultiStringHolderWarningMessage() const { return FWarningMessage; }
    TMyMultiStringHolder* MultiStringHolderConstant() const { return FConstant; }
    TMyMultiStringHolder* MultiStringHolderConvertConstant() const { return FConvertConstant; }
    TMyMultiStringHolder* MultiStringHolderFileTypes() const { return FFileTypes; }
    TMyMultiStringHolder* MultiStringHolderColorConstant() const { return FColorConstant; }
    TMyMultiStringHolder* MultiStringHolderDialogConstant() const { return FDialogConstant; }
    TMyMultiStringHolder* MultiStringHolderHighlighterColorTheme() const { return FHighlighterColorTheme; }
    TMyMultiStringHolder* MultiStringHolderHighlighter() const { return FHighlighter; }
    TMyMultiStringHolder* MultiStringHolderGoogleLanguages() const { return FGoogleLanguages; }

private:
    const QString& Keep(const QString& AText);
    QString ItemText(const TMyMultiStringHolder* AHolder, int AIndex) const;
    void ApplyFixedTexts();

    TMyMultiStringHolder* FYesOrNo;
    TMyMultiStringHolder* FMessage;
    TMyMultiStringHolder* FErrorMessage;
    TMyMultiStringHolder* FWarningMessage;
    TMyMultiStringHolder* FConstant;
    TMyMultiStringHolder* FConvertConstant;
    TMyMultiStringHolder* FFileTypes;
    TMyMultiStringHolder* FColorConstant;
    TMyMultiStringHolder* FDialogConstant;
    TMyMultiStringHolder* FHighlighterColorTheme;
    TMyMultiStringHolder* FHighlighter;
    TMyMultiStringHolder* FGoogleLanguages;
    std::unordered_set<QString> FHookedConstantsList; // node-based: kept copies never move
    std::unique_ptr<QTranslator> FTranslator; // installed once a language file was read
};

// The process-wide module, created on first use and freed at exit.
TLanguageDataModule* LanguageDataModule();

// Trimmed as the getters trim: blanks and control characters at both ends.
QString TrimLanguageText(const QString& AText);
// True for a name that may become one file name inside a data folder: not blank, no
// "/" or "\", not "." or "..".
bool IsPlainDataName(const QString& AName);
// The current language's constant AName, or the English text when the language has none.
QString LanguageConstant(const char* AName, const char* AEnglish);
QString LanguageConstant(const QString& AName, const QString& AEnglish);
