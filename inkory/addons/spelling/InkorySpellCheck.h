#pragma once

#include "inkory/core/paint/InkoryPaintTypes.h"
#include "inkory/core/util/InkoryTypes.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Exception.h"

#include <QLibrary>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TEncoding;

class EInkorySpellCheckException : public Exception {
public:
    using Exception::Exception;
};

// The misspelled words of one control: the first character of each (Char from 1,
// Line from 0), sorted by line, then char.
class TInkorySpellCheckItems {
public:
    int Count() const { return int(FItems.size()); }
    const TInkoryTextPosition& Items(int AIndex) const { return FItems.at(std::size_t(AIndex)); }
    const std::vector<TInkoryTextPosition>& All() const { return FItems; }
    void Add(const TInkoryTextPosition& APosition) { FItems.push_back(APosition); }
    void Clear() { FItems.clear(); }
    void Sort();
    bool Contains(const TInkoryTextPosition& APosition) const;
    void RemoveLines(int AFirst, int ALast); // both included
    void ShiftLines(int AFrom, int ADelta); // errors on lines from AFrom on move by ADelta

    // The next error after APosition, wrapping from the last to the first; -1 when none.
    int GetNextErrorItemIndex(const TInkoryTextPosition& APosition) const;
    // The error before APosition, wrapping from the first to the last; -1 when none.
    int GetPreviousErrorItemIndex(const TInkoryTextPosition& APosition) const;

private:
    std::vector<TInkoryTextPosition> FItems;
};

// Spell testing through the spelling library, loaded at run time from the system's
// library folders (never from the working folder or a document's), with one .aff/.dic
// dictionary. One checker may serve several controls; each control keeps its own errors.
class TInkorySpellCheck : public QObject {
    Q_OBJECT
public:
    explicit TInkorySpellCheck(QObject* AOwner = nullptr);
    ~TInkorySpellCheck() override;

    void Open();
    void Close();
    bool IsOpen() const { return FHandle != nullptr; }
    bool IsCorrectlyWritten(const QString& AWord) const;
    QStringList GetSuggestions(const QString& AWord) const;

    // The dictionary path without extension; setting it closes and opens again.
    const QString& Filename() const { return FFilename; }
    void SetFilename(const QString& AValue);
    std::uint16_t CodePage() const { return FCodePage; }
    // The library's file name; a plain name is looked up in the system's library folders.
    const QString& LibraryName() const { return FLibraryName; }
    void SetLibraryName(const QString& AValue) { FLibraryName = AValue; }

    TInkoryUnderline Underline = ulWaveLine;
    TColor UnderlineColor = 0x000000FF;

    // The dictionary of a language (for example "en_US") as a path without extension:
    // from ADictionariesFolder first, then the system's hunspell folder; empty when
    // neither has both files or the name is not a plain name.
    static QString FindDictionary(const QString& ALanguage, const QString& ADictionariesFolder);
    // The code page of a dictionary encoding name, as the dictionary's header gives it.
    static std::uint16_t CodePageOfEncodingName(const QString& AName);

private:
    void LoadLibrary();

    struct TProcs;
    QString FFilename;
    std::uint16_t FCodePage = 0;
    TEncoding* FEncoding = nullptr; // shared instance, not owned
    void* FHandle = nullptr;
    QLibrary FLibrary;
    QString FLibraryName = QStringLiteral("libhunspell-1.7.so.0");
    std::unique_ptr<TProcs> FProcs;
};
