#pragma once

#include "platform/runtime/Exception.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class TInkoryCharSet;
class TJSONArray;
class TJSONBaseObject;
class TJSONObject;
class TJSONWriter;

// A small JSON model for highlighter definitions and colour themes: objects, arrays,
// strings, true, false and null. There are no numbers; number-like settings are
// strings. Single-threaded, no events.

enum TJSONDataType : std::uint8_t { jdtNone, jdtString, jdtBool, jdtArray, jdtObject };

class EJSONException : public Exception {
public:
    using Exception::Exception;
};

class EJSONCastException : public EJSONException {
public:
    using EJSONException::EJSONException;
};

class EJSONPathException : public EJSONException {
public:
    using EJSONException::EJSONException;
};

// A syntax error. LineNum counts from 1; Column and Position are offsets in bytes
// (UTF-8 input) or characters (UTF-16 input); Column counts from 1.
class EJSONParserException : public EJSONException {
public:
    EJSONParserException(const QString& AMessage, int ALineNum, int AColumn, int APosition);

    int LineNum() const { return FLineNum; }
    int Column() const { return FColumn; }
    int Position() const { return FPosition; }

private:
    int FColumn;
    int FLineNum;
    int FPosition;
};

// One slot of a container. JSON null is a jdtObject slot without an object; jdtNone is
// a slot that has no value yet (written as null). Containers stored in a slot are owned.
class TJSONDataValue {
public:
    TJSONDataValue() = default;
    ~TJSONDataValue();
    Q_DISABLE_COPY(TJSONDataValue)

    TJSONDataType DataType() const { return FDataType; }
    void Clear();

    QString ValueString() const;
    bool ValueBoolean() const;
    TJSONArray* ValueArray() const;
    TJSONObject* ValueObject() const;

    void SetValueString(const QString& AValue);
    void SetValueBoolean(bool AValue);
    void SetValueArray(TJSONArray* AValue); // takes ownership
    void SetValueObject(TJSONObject* AValue); // takes ownership; nullptr makes a null
    void SetNull() { SetValueObject(nullptr); }
    void Assign(const TJSONDataValue& ASource); // deep copy

private:
    [[noreturn]] void RaiseCast(TJSONDataType ATo) const;

    TJSONDataType FDataType = jdtNone;
    bool FBool = false;
    std::unique_ptr<TJSONBaseObject> FContainer;
    QString FString;
};
using PJSONDataValue = TJSONDataValue*;

const char* JSONDataTypeName(TJSONDataType AType);

// Stands for a value found by name or index (Intern), a member still to be created
// (NameResolver + Name, created on first write or container access), or a free-standing
// value. A free-standing container stays owned by whoever made it until it is assigned
// into a slot, which then takes it over.
class TJSONDataValueHelper {
public:
    TJSONDataValueHelper() = default;
    TJSONDataValueHelper(const QString& AValue);
    TJSONDataValueHelper(const char* AValue);
    TJSONDataValueHelper(bool AValue);
    TJSONDataValueHelper(TJSONArray* AValue);
    TJSONDataValueHelper(TJSONObject* AValue);
    static TJSONDataValueHelper ForSlot(PJSONDataValue ASlot);
    static TJSONDataValueHelper ForName(TJSONObject* AResolver, const QString& AName);

    QString ToString() const;
    bool ToBoolean() const;
    TJSONArray* ToArray();
    TJSONObject* ToObject();
    TJSONDataValueHelper operator[](const QString& AName);

    QString ToStr(const QString& ADefault) const;
    int ToInt(int ADefault) const;
    std::int32_t ToColor() const; // a TColor; raises EConvertError for unknown text
    // Each character of the text by the low byte of its code.
    TInkoryCharSet ToSet() const;

    TJSONDataType DataType() const;
    PJSONDataValue Intern() const { return FData.Intern; }

    // Writes this helper's value into ATarget (deep copy of a slot, or the free value).
    void AssignTo(TJSONDataValue& ATarget);
    void ResolveName();

private:
    struct TData {
        PJSONDataValue Intern = nullptr;
        QString Name;
        TJSONObject* NameResolver = nullptr;
        QString Value;
        TJSONDataType DataType = jdtNone;
        bool BoolValue = false;
        TJSONBaseObject* ObjectValue = nullptr;
    };
    TData FData;
};

class TJSONBaseObject {
public:
    virtual ~TJSONBaseObject() = default;

    // Parse functions return nullptr for an empty or blank text; they raise
    // EJSONParserException (and free what they built) on a syntax error.
    static std::unique_ptr<TJSONBaseObject> Parse(const QString& AJSON);
    static std::unique_ptr<TJSONBaseObject> Parse(const QChar* AJSON, qsizetype ALength); // < 0: up to NUL
    static std::unique_ptr<TJSONBaseObject> ParseUtf8Bytes(const char* AJSON, qsizetype ALength);
    static std::unique_ptr<TJSONBaseObject> Parse(
        const QByteArray& ABytes, qsizetype AByteIndex = 0, qsizetype AByteCount = -1);
    // Reads from the stream's position to its end; detects a UTF-8 or UTF-16 byte-order
    // mark and refuses UTF-32.
    static std::unique_ptr<TJSONBaseObject> ParseFromStream(QIODevice* AJSON);

    // Fill this container (cleared first); on an error it stays partly filled.
    void FromJSON(const QString& AJSON);
    void FromJSON(const QChar* AJSON, qsizetype ALength);
    void FromUtf8JSON(const char* AJSON, qsizetype ALength);
    void LoadFromStream(QIODevice* AJSON);

    // Tab-indented, one member per line, CR LF line ends.
    QString ToJSON() const;
    QString ToString() const { return ToJSON(); }

    virtual void Clear() = 0;
    virtual void EmitJSON(TJSONWriter& AWriter) const = 0;

protected:
    TJSONBaseObject() = default;
};

// Slots are held individually, so a PJSONDataValue stays valid while other slots are
// added or removed. Indexed reads check their index (EListError).
class TJSONArray : public TJSONBaseObject {
public:
    TJSONArray() = default;
    ~TJSONArray() override;
    Q_DISABLE_COPY(TJSONArray)

    int Count() const { return int(FItems.size()); }
    void SetCount(int AValue);
    int Capacity() const { return FCapacity; }
    void SetCapacity(int AValue);

    PJSONDataValue Items(int AIndex) const;
    TJSONDataType Types(int AIndex) const { return Items(AIndex)->DataType(); }
    QString ValueString(int AIndex) const { return Items(AIndex)->ValueString(); }
    bool ValueBoolean(int AIndex) const { return Items(AIndex)->ValueBoolean(); }
    TJSONArray* ValueArray(int AIndex) const { return Items(AIndex)->ValueArray(); }
    TJSONObject* ValueObject(int AIndex) const { return Items(AIndex)->ValueObject(); }
    TJSONDataValueHelper Values(int AIndex) const { return TJSONDataValueHelper::ForSlot(Items(AIndex)); }
    void SetValues(int AIndex, TJSONDataValueHelper AValue);

    void Add(const QString& AValue);
    void Add(const char* AValue) { Add(QString::fromUtf8(AValue)); }
    void Add(bool AValue);
    void Add(TJSONArray* AValue); // takes ownership
    void Add(TJSONObject* AValue); // takes ownership; nullptr adds a null
    TJSONArray* AddArray();
    TJSONObject* AddObject();
    void AddNull() { Add(static_cast<TJSONObject*>(nullptr)); }

    void Insert(int AIndex, const QString& AValue);
    void Insert(int AIndex, bool AValue);
    void Insert(int AIndex, TJSONArray* AValue);
    void Insert(int AIndex, TJSONObject* AValue);
    TJSONArray* InsertArray(int AIndex);
    TJSONObject* InsertObject(int AIndex);

    void Delete(int AIndex);
    void Clear() override;
    void Assign(const TJSONArray* ASource);
    void EmitJSON(TJSONWriter& AWriter) const override;

private:
    PJSONDataValue InsertSlot(int AIndex);

    int FCapacity = 0;
    std::vector<std::unique_ptr<TJSONDataValue>> FItems;
};

// Members keep document order; names need not be unique. Lookup by name goes through a
// sorted index (length first, then UTF-16 code units) that is brought up to date lazily.
class TJSONObject : public TJSONBaseObject {
public:
    TJSONObject() = default;
    ~TJSONObject() override;
    Q_DISABLE_COPY(TJSONObject)

    int Count() const { return int(FItems.size()); }
    int Capacity() const { return FCapacity; }
    void SetCapacity(int AValue);

    PJSONDataValue Items(int AIndex) const;
    const QString& Names(int AIndex) const;

    int IndexOf(const QString& AName) const;
    bool Contains(const QString& AName) const { return IndexOf(AName) != -1; }

    // Reads of a missing member give "" / false; ValueArray adds an empty array.
    QString ValueString(const QString& AName) const;
    bool ValueBoolean(const QString& AName) const;
    TJSONArray* ValueArray(const QString& AName);
    void SetValueString(const QString& AName, const QString& AValue);
    void SetValueBoolean(const QString& AName, bool AValue);
    void SetValueArray(const QString& AName, TJSONArray* AValue);

    TJSONDataValueHelper Values(const QString& AName);
    void SetValues(const QString& AName, TJSONDataValueHelper AValue);
    TJSONDataValueHelper Path(const QString& APath);
    void SetPath(const QString& APath, TJSONDataValueHelper AValue);

    // Finds the member or appends an unset one.
    PJSONDataValue RequireItem(const QString& AName);
    // Appends a member (unset slot), also when the name exists already.
    PJSONDataValue AddItem(const QString& AName);

    void Delete(int AIndex);
    void Clear() override;
    void Assign(const TJSONObject* ASource);
    void EmitJSON(TJSONWriter& AWriter) const override;

private:
    void UpdateSortedNames() const;
    int FindSorted(const QString& AName, bool& AFound) const;
    int ScanIndexOf(const QString& AName) const;

    int FCapacity = 0;
    mutable int FFirstUnsortedNameIndex = -1;
    std::vector<std::unique_ptr<TJSONDataValue>> FItems;
    std::vector<QString> FNames;
    mutable std::vector<int> FSortedNames;
};
