#pragma once

#include "app/foundation/CustomIniFile.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TEncoding;
class QIODevice;

enum TIniKeyType : uint8_t { ikIdent, ikEmptyIdent, ikRawIdent, ikSection, ikBlank };

enum TInsertPosition : uint8_t { ipAppend, ipBeforeSection, ipAfterSection, ipBeforeIdent, ipAfterIdent };

using TCompareFunction = bool (*)(const QString& A, const QString& B);
using THashOfFunction = uint32_t (*)(const QString& AName);

// Fills the two upper-case tables the name hashes use; called once at program start
// (and again harmlessly by the first store that finds them empty).
void InitUpperCaseTables();

// One line of a settings file.
struct TIniItem {
    TIniKeyType FKeyType = ikBlank;
    uint32_t FIdentHash = 0; // valid for ikIdent
    QString FIdentStr; // ident, section name, or the raw text of other lines
    QString FValueStr; // value of an ikIdent line
};

struct TSectionItem {
    std::unique_ptr<TSectionItem> FNext;
    int FIndex = 0; // index of the first line after the section's header
    QString FName;
};

// Sections by name: 256 hash buckets of chains. A name added later is found first.
class TSectionItems {
public:
    void Add(const QString& AName, int AIndex);
    void Delete(const TSectionItem* AItem);
    void Clear();
    TSectionItem* Find(const QString& AName) const;
    TSectionItem* FindByIndex(int AIndex) const;
    void Shift(int AFromIndex, int ADelta); // FIndex >= AFromIndex moves by ADelta
    void SetFunctions(TCompareFunction ACompare, THashOfFunction AHash);

private:
    std::array<std::unique_ptr<TSectionItem>, 256> FBuckets;
    TCompareFunction FCompareFunction = nullptr;
    THashOfFunction FHashOfFunction = nullptr;
};

// The lines of one settings file in file order, with the section table kept in step.
// Line indexes are 0-based.
class TIniItems {
public:
    TIniItems();
    virtual ~TIniItems();

    int Count() const { return static_cast<int>(FList.size()); }
    TIniItem& GetItems(int AIndex) { return FList[AIndex]; }
    QString GetStrings(int AIndex) const; // the line as it is written
    QString GetNames(int AIndex);
    QString GetValues(int AIndex);
    virtual void SetStrings(const QString& AText); // replaces everything by the lines of AText
    void SetValues(int AIndex, const QString& AValue);
    QString GetText() const; // every line followed by CR LF

    // AEncoding's mark is skipped when present; the bytes must decode exactly (see cpp).
    virtual void LoadFromFile(const QString& AFileName, const TEncoding* AEncoding);
    virtual void LoadFromStream(QIODevice& AStream, const TEncoding* AEncoding);
    virtual void SaveToFile(const QString& AFileName, const TEncoding* AEncoding);
    virtual void SaveToStream(QIODevice& AStream, const TEncoding* AEncoding);

    int Add(const TIniItem& AItem);
    void Insert(int AIndex, const TIniItem& AItem);
    void Delete(int AIndex, int ACount = 1);
    void Clear();
    int IndexOfSection(const QString& ASection, bool AForce = false);
    int IndexOfIdent(const QString& ASection, const QString& AIdent, bool AForce = false);
    TSectionItem* FindSection(const QString& ASection);
    int SectionEnd(const TSectionItem* ASection); // index of the next header, or Count
    void ParseLine(int AIndex); // makes a raw line an ident line
    void AddSectionLine(const QString& AName); // blank separator when needed, then the header
    void InsertSectionLine(int AIndex, const QString& AName);
    void RenameSectionItem(TSectionItem* AItem, const QString& ANewName);
    void SetFunctions(TCompareFunction ACompare, THashOfFunction AHash);
    TCompareFunction CompareFunction() const { return FCompareFunction; }
    THashOfFunction HashOfFunction() const { return FHashOfFunction; }

private:
    void Grow();
    void Classify(TIniItem& AItem, const QString& ALine);

    std::vector<TIniItem> FList;
    TSectionItems FSections;
    TCompareFunction FCompareFunction;
    THashOfFunction FHashOfFunction;
    TSectionItem* FLastSectionItem = nullptr;
};

// While one lives (user-interface thread only), a store whose write fails hands the
// reason to it instead of reporting the failure itself, so that the code that asked for
// the write (the exit, for one) says what was not written, in its own words, once.
// A store that refuses to write over a file it could not read hands on that too.
class TIniWriteFailures {
public:
    TIniWriteFailures();
    ~TIniWriteFailures();
    TIniWriteFailures(const TIniWriteFailures&) = delete;
    TIniWriteFailures& operator=(const TIniWriteFailures&) = delete;

    const QStringList& Messages() const { return FMessages; }
    // False when none lives: the store reports the failure itself.
    static bool Add(const QString& AMessage);

private:
    TIniWriteFailures* FOuter;
    QStringList FMessages;
};

// The program's settings store: the whole file in memory, loaded on first access and
// written back (atomically) when a value changed. A file that could not be read or
// decoded makes the store read-only, so a later save never destroys what it held.
// User-interface thread only.
class TIniFile : public TCustomIniFile {
public:
    explicit TIniFile(const QString& AFileName); // UTF-8
    TIniFile(const QString& AFileName, TEncoding* AEncoding);
    ~TIniFile() override;

    QString ReadString(const QString& ASection, const QString& AIdent, const QString& ADefault) override;
    void WriteString(const QString& ASection, const QString& AIdent, const QString& AValue) override;
    void ReadSection(const QString& ASection, QStringList& AStrings) override;
    void ReadSections(QStringList& AStrings) override;
    void ReadSectionValues(const QString& ASection, QStringList& AStrings) override;
    bool SectionExists(const QString& ASection) override;
    void EraseSection(const QString& ASection) override;
    void DeleteKey(const QString& ASection, const QString& AIdent) override;
    void UpdateFile() override;
    bool ValueExists(const QString& ASection, const QString& AIdent) override;

    virtual int CompareStrings(const QStringList& AOld, const QStringList& ANew) const;
    virtual void Clear();
    virtual void Load();
    // Returns false when a save was due and did not happen; the store stays modified.
    virtual bool FlushBuffers(bool ASorted, bool AForce);

    bool ReadBoolean(const QString& ASection, const QString& AIdent, bool ADefault);
    void WriteBoolean(const QString& ASection, const QString& AIdent, bool AValue);
    void ReadStrings(const QString& ASection, const QString& AIdent, QStringList& AStrings);
    void WriteStrings(const QString& ASection, const QString& AIdent, const QStringList& AStrings);
    bool AppendSection(const QString& ASection);
    void ClearSection(const QString& ASection);
    bool InsertSection(const QString& ASection, const QString& ANewSection, TInsertPosition APosition);
    bool RenameSection(const QString& AOldName, const QString& ANewName);
    int GetSectionItemCount(const QString& ASection);
    bool ValueExist(const QString& ASection, const QString& AIdent) { return ValueExists(ASection, AIdent); }
    void Release();
    void Rename(const QString& AFileName, bool AReload);

    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool AValue);
    bool UseAnsiCompare() const { return FUseAnsiCompare; }
    void SetUseAnsiCompare(bool AValue);
    TEncoding* Encoding() const { return FEncoding; }
    void SetEncoding(TEncoding* AEncoding) { FEncoding = AEncoding; }
    int Count();
    bool Modified() const { return FModified; }
    bool ReadOnly() const { return FReadOnly; } // the file failed to load; saves are refused

private:
    void EnsureLoaded();
    void ChooseFunctions();
    void SortedRebuild();

    TEncoding* FEncoding;
    std::unique_ptr<TIniItems> FIniItems;
    bool FLoaded = false;
    bool FModified = false;
    bool FReadOnly = false;
    bool FCaseSensitive = false;
    bool FUseAnsiCompare = false;
};
