#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;
class TIniFile;

// What form translation reads of the options; the options container fills these once
// it exists. Without them the language is empty (nothing is translated) and Esc does
// not close the program.
struct TFormTranslationOptions {
    std::function<QString()> Language;
    std::function<bool()> AllowExitWithEsc;
};
TFormTranslationOptions& FormTranslationOptions();

// The skin's say in translation: card-style group boxes take their caption bare.
struct TFormSkinData {
    bool SkinActive = false;
    bool CardGroupBoxes = false;
};

// Translates a form or frame from Languages/<language><extension> (".lng", then
// ".override" so that the override wins): the section named after the component
// gives its caption and, by objectName, the texts of its child objects (in creation
// order; menus are skipped, frames use their own section); the [Buttons] section
// gives push-button captions. Push buttons are then widened to fit their captions
// unless their "Tag" property is 666. An empty language means the Language option.
// A missing folder, file, section or key changes nothing.
void UpdateLanguage(
    QObject* AComponent, const QString& ALanguage, const QString& AExtension, const TFormSkinData* ASkinData = nullptr);

// The parsed Languages/<language><extension>, or null when there is none: the parse
// that translation keeps while the file on disk stays the same, shared with forms that
// read sections of their own, so that a window reads and decodes the file once. Read
// only. An empty language means the Language option.
std::shared_ptr<TIniFile> ParsedLanguageFile(const QString& ALanguage, const QString& AExtension);

// Translates the hints and shortcuts of the actions of a form: "<action>:h" the hint
// ("&" removed), "<action>:s" the shortcut (present and empty clears it, absent keeps
// it), "<action>:s2" a secondary shortcut added. With AShowShortcuts the shortcut
// texts are appended to the hints. Secondary shortcuts added by an earlier language
// are dropped at the start of each ".lng" pass.
void UpdateActionsLanguage(QObject* AControl, const QString& AExtension, const QString& ALanguage, bool AShowShortcuts);

// The rules that give translated group boxes the caption margins of their look (the
// "groupBoxStyle" property UpdateLanguage sets). An application style sheet that holds
// them styles every translated box; without one, UpdateLanguage gives each box a style
// sheet of its own with them.
QString TranslatedGroupBoxRules();

// The style sheet that UpdateLanguage gives the group box AName of section ASection
// (its title's padding), or empty when neither the ".lng" nor the ".override" file of
// ALanguage has a caption for it or the application style sheet holds the rules. A form that sets it on a new group box
// before making the box's children spares the re-styling of every child when the translation sets it.
QString TranslatedGroupBoxStyleSheet(const QString& ALanguage, const QString& ASection, const QString& AName);
// The same for many boxes of one section at once: the names given a sheet, with it.
QHash<QString, QString> TranslatedGroupBoxStyleSheets(
    const QString& ALanguage, const QString& ASection, const QStringList& ANames);
