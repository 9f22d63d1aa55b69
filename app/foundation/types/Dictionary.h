#pragma once

#include "platform/runtime/Exception.h"

#include <QHash>
#include <QString>

// A map with the semantics the program's lookup tables rely on: keys compare exactly
// (case-sensitive), and adding a key that is already there is an error, not a replace.
// The dictionary owns neither keys' nor values' targets.
template <typename K, typename V> class TDictionary {
public:
    void Add(const K& AKey, const V& AValue)
    {
        if (FItems.contains(AKey))
            throw EListError(QStringLiteral("Duplicates not allowed"));
        FItems.insert(AKey, AValue);
    }
    bool TryGetValue(const K& AKey, V& AValue) const
    {
        const auto it = FItems.constFind(AKey);
        if (it == FItems.constEnd())
            return false;
        AValue = *it;
        return true;
    }
    bool ContainsKey(const K& AKey) const { return FItems.contains(AKey); }
    void Remove(const K& AKey) { FItems.remove(AKey); }
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }

    auto begin() const { return FItems.constKeyValueBegin(); }
    auto end() const { return FItems.constKeyValueEnd(); }

private:
    QHash<K, V> FItems;
};
