#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The texts of one language file (a UTF-16 settings file, one section per form, frame or
// message group) as the language editor shows them: section rows, and per section one row
// per component N that gathers its keys N, N:h, N:th, N:s, N:s2 and N:t.
// A section's rows are read from the file when first asked for; saving writes only the
// sections that were read, so the others keep their keys and order.

enum TLanguageColumn : int { lcObject, lcCaption, lcHint, lcTextHint, lcShortcut, lcSecondaryShortcut, lcState };

struct TLanguageKeyRow {
    std::array<QString, 7> Value; // by TLanguageColumn
    // A line such as "=text" names no component: no key can be written for it.
    bool Writable() const { return !Value[lcObject].isEmpty(); }
};

struct TLanguageSection {
    QString Name;
    QString State; // "Translation needed" when a key of it has the ":t" suffix
    int ImageIndex = 6;
    bool Filled = false;
    QList<TLanguageKeyRow> Keys;
};

class TLanguageFile {
public:
    // False when the file does not exist. Sections sorted by name without regard to case.
    bool Load(const QString& AFilename);
    void Clear();
    // Reads the section's key rows from the file, once.
    void FillSection(int ASection);
    // Sets one text of a key row; true when it changed (the row is then "Changed" and the
    // file name gets its "~").
    bool SetCell(int ASection, int AKey, int AColumn, const QString& AValue);
    // Writes every filled section into ATarget (the file's own name when empty). On
    // failure AError says why and the edits, states and "~" stay.
    bool Save(QString& AError, const QString& ATarget = QString());

    QString Filename() const { return FFilename; } // with a trailing "~" while modified
    QString TargetFilename() const; // without it
    bool Modified() const { return FModified; }
    const QList<TLanguageSection>& Sections() const { return FSections; }

    static int SectionImageIndex(const QString& AName);
    static QString KeyName(const QString& AKey); // the component name of a key
    static TLanguageColumn KeyColumn(const QString& AKey); // the column a key's value goes to
    static QString TranslationNeededText();
    static QString ChangedText();
    static QString NotWritableText();

private:
    QString FFilename;
    bool FModified = false;
    QList<TLanguageSection> FSections;
};
