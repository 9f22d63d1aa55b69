#pragma once

#include "platform/runtime/Exception.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TMyMultiStringHolderCollection;

// Raised when a name would appear twice in one holder.
class EKJMultiStringHolderException : public Exception {
public:
    using Exception::Exception;
};

// One named text of a holder, kept as lines.
class TMyMultiStringHolderCollectionItem {
public:
    explicit TMyMultiStringHolderCollectionItem(TMyMultiStringHolderCollection* ACollection);

    const QString& Name() const { return FName; }
    // Stored trimmed; a non-blank name that any item of the collection already has
    // (without regard to case, this item included) raises EKJMultiStringHolderException.
    void SetName(const QString& AValue);
    QString DisplayName() const; // the name, or "(unnamed)"

    const QStringList& Strings() const;
    void SetStrings(const QStringList& AValue);
    // The lines joined by line breaks, without one after the last line. Kept until the
    // lines change: the same definition text is asked for by every file opened.
    const QString& Text() const;
    // Large texts (built-in definitions) are produced on first use instead of at start.
    void SetTextSource(std::function<QString()> ASource);

    void Assign(const TMyMultiStringHolderCollectionItem& ASource); // name and lines

private:
    TMyMultiStringHolderCollection* FCollection;
    QString FName;
    mutable QStringList FStrings;
    mutable std::function<QString()> FTextSource;
    mutable std::optional<QString> FText;
};

// The owned, ordered items of a holder.
class TMyMultiStringHolderCollection {
public:
    int Count() const { return int(FItems.size()); }
    TMyMultiStringHolderCollectionItem* GetItem(int AIndex) const; // 0-based
    TMyMultiStringHolderCollectionItem* Add();
    TMyMultiStringHolderCollectionItem* Insert(int AIndex); // added, then moved to AIndex
    // First item named AName without regard to case; nullptr when none.
    TMyMultiStringHolderCollectionItem* Find(const QString& AName) const;

private:
    std::vector<std::unique_ptr<TMyMultiStringHolderCollectionItem>> FItems;
};

// A component holding named multi-line texts.
class TMyMultiStringHolder : public QObject {
public:
    explicit TMyMultiStringHolder(QObject* AOwner = nullptr);

    TMyMultiStringHolderCollection* MultipleStrings() { return &FMultipleStrings; }
    const TMyMultiStringHolderCollection* MultipleStrings() const { return &FMultipleStrings; }

    TMyMultiStringHolderCollectionItem* GetItemByName(const QString& AName) const;
    const QStringList* GetStringsByName(const QString& AName) const; // nullptr when none
    QString GetStringByName(const QString& AName) const; // empty when none

private:
    TMyMultiStringHolderCollection FMultipleStrings;
};
