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
    // Why the row's keys cannot be written back as they stand (see NameProblem); empty
    // when they can. Such a row is shown, not edited, and its lines stay as they are.
    QString Problem;
    bool Writable() const { return Problem.isEmpty(); }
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
    // Sections sorted by name without regard to case. False, with the reason in AError and
    // the file loaded before kept, when the file does not exist or is damaged (it cannot
    // be read as UTF-16 text, or holds text but no section).
    bool Load(const QString& AFilename, QString* AError = nullptr);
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
    // A key is its component name followed by at most one suffix (":h", ":th", ":s",
    // ":s2", ":t"), taken from the end of the key only: "A:sB:s" is the shortcut of "A:sB".
    static QString KeyName(const QString& AKey); // the component name of a key
    static TLanguageColumn KeyColumn(const QString& AKey); // the column a key's value goes to
    // Empty when every key of a component of this name is written back to the same key it
    // was read from; else the reason it is not. The settings store trims spaces and control
    // characters from the ends of keys, so a name that ends with one ("H " of "H :h")
    // would write its caption under another component's key; a name that is itself a key
    // with a suffix ("X:h" of "X:h:s") would write its caption over X's hint; an empty
    // name has no key at all.
    static QString NameProblem(const QString& AName);
    static QString TranslationNeededText();
    static QString ChangedText();
    static QString NotWritableText(); // the problem of an empty name

private:
    QString FFilename;
    bool FModified = false;
    QList<TLanguageSection> FSections;
};
