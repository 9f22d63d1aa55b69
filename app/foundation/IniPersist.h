#pragma once

#include "platform/runtime/Exception.h"
#include "platform/runtime/Set.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <type_traits>
#include <vector>

// Raised for a setting whose type has no text form. Declarations are checked when they
// are compiled (see IniValue), so the walk itself never meets one.
class EIniPersist : public Exception {
public:
    using Exception::Exception;
};

// Text conversions of one member type. FromText answers false for text that does not
// convert; the walk then gives the member its default.
template <typename T, typename = void> struct TIniCodec {
    static_assert(sizeof(T) == 0, "Type not Supported");
};

namespace IniPersistText {
bool ToInteger(const QString& AText, qint64 AMin, qint64 AMax, qint64& AValue);
bool ToUnsigned64(const QString& AText, quint64& AValue);
QString FromFloat(double AValue);
bool ToFloat(const QString& AText, double& AValue);
int IndexOfName(std::span<const char* const> ANames, const QString& AText); // -1 when none
QString SetToText(std::span<const char* const> ANames, uint64_t ABits);
bool TextToSet(std::span<const char* const> ANames, const QString& AText, uint64_t& ABits);
} // namespace IniPersistText

template <typename T> struct TIniCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    QString ToText(T AValue) const { return QString::number(AValue); }
    bool FromText(const QString& AText, T& AValue) const
    {
        if constexpr (std::is_same_v<T, quint64>) {
            return IniPersistText::ToUnsigned64(AText, AValue);
        } else {
            qint64 value = 0;
            if (!IniPersistText::ToInteger(AText, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), value))
                return false;
            AValue = static_cast<T>(value);
            return true;
        }
    }
};

template <> struct TIniCodec<bool> {
    QString ToText(bool AValue) const { return AValue ? QStringLiteral("True") : QStringLiteral("False"); }
    bool FromText(const QString& AText, bool& AValue) const;
};

template <typename T> struct TIniCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    QString ToText(T AValue) const { return IniPersistText::FromFloat(AValue); }
    bool FromText(const QString& AText, T& AValue) const
    {
        double value = 0;
        if (!IniPersistText::ToFloat(AText, value))
            return false;
        AValue = static_cast<T>(value);
        return true;
    }
};

template <> struct TIniCodec<QString> {
    QString ToText(const QString& AValue) const { return AValue; }
    bool FromText(const QString& AText, QString& AValue) const
    {
        AValue = AText;
        return true;
    }
};

template <> struct TIniCodec<QChar> {
    QString ToText(QChar AValue) const { return QString(AValue); }
    bool FromText(const QString& AText, QChar& AValue) const;
};

// An enumeration stored by its member's identifier; ANames lists them by ordinal.
template <typename E> struct TIniEnumCodec {
    std::span<const char* const> Names;
    QString ToText(E AValue) const
    {
        const auto i = static_cast<size_t>(AValue);
        return i < Names.size() ? QString::fromLatin1(Names[i]) : QString();
    }
    bool FromText(const QString& AText, E& AValue) const
    {
        const int i = IniPersistText::IndexOfName(Names, AText);
        if (i < 0)
            return false;
        AValue = static_cast<E>(i);
        return true;
    }
};

// A set stored as "[a,b]": member identifiers, read with or without the brackets.
template <typename E, int N> struct TIniSetCodec {
    std::span<const char* const> Names;
    QString ToText(const TSet<E, N>& AValue) const { return IniPersistText::SetToText(Names, AValue.ToBits()); }
    bool FromText(const QString& AText, TSet<E, N>& AValue) const
    {
        uint64_t bits = 0;
        if (!IniPersistText::TextToSet(Names, AText, bits))
            return false;
        AValue = TSet<E, N>::FromBits(bits);
        return true;
    }
};

template <typename E> TIniEnumCodec<E> IniEnum(std::span<const char* const> ANames)
{
    return { ANames };
}

template <typename E, int N = 64> TIniSetCodec<E, N> IniSet(std::span<const char* const> ANames)
{
    static_assert(N <= 64, "stored sets hold at most 64 members");
    return { ANames };
}

// One declared setting: its section, key and default text, and how its member moves
// to and from text. Objects are passed untyped; each entry knows its class.
struct TIniValue {
    QString Section;
    QString Name;
    QString DefaultValue;
    bool BooleanValue = false; // the default is "True" or "False"
    std::function<QString(const void* AObj)> Get;
    std::function<bool(void* AObj, const QString& AText)> Set;
};

using TIniValues = std::vector<TIniValue>;

TIniValue MakeIniValue(const char* ASection, const char* AName, const char* ADefault);

// A field: IniValue("Options", "TabWidth", "4", &TOptions::FTabWidth).
template <typename C, typename T, typename Codec = TIniCodec<T>>
TIniValue IniValue(const char* ASection, const char* AName, const char* ADefault, T C::*AField, Codec ACodec = {})
{
    TIniValue value = MakeIniValue(ASection, AName, ADefault);
    value.Get = [AField, ACodec](const void* AObj) { return ACodec.ToText(static_cast<const C*>(AObj)->*AField); };
    value.Set = [AField, ACodec](void* AObj, const QString& AText) {
        return ACodec.FromText(AText, static_cast<C*>(AObj)->*AField);
    };
    return value;
}

// A property: IniValue("Options", "Width", "80", &TOptions::Width, &TOptions::SetWidth).
template <typename C, typename R, typename A, typename Codec = TIniCodec<std::remove_cvref_t<R>>>
TIniValue IniValue(const char* ASection, const char* AName, const char* ADefault, R (C::*AGetter)() const,
    void (C::*ASetter)(A), Codec ACodec = {})
{
    using T = std::remove_cvref_t<R>;
    TIniValue value = MakeIniValue(ASection, AName, ADefault);
    value.Get
        = [AGetter, ACodec](const void* AObj) { return ACodec.ToText((static_cast<const C*>(AObj)->*AGetter)()); };
    value.Set = [ASetter, ACodec](void* AObj, const QString& AText) {
        T member {};
        if (!ACodec.FromText(AText, member))
            return false;
        (static_cast<C*>(AObj)->*ASetter)(member);
        return true;
    };
    return value;
}

// Moves an object's declared settings between the object and a settings file. A class
// declares its settings once, in a table (properties first, then fields, in the order
// they are declared), and the walk follows the table's order:
//     static const TIniValues& IniValues();
class TIniPersist {
public:
    template <typename C> static void Load(const QString& AFilename, C* AObj) { Load(AFilename, AObj, C::IniValues()); }
    template <typename C> static void Save(const QString& AFilename, const C* AObj)
    {
        Save(AFilename, AObj, C::IniValues());
    }
    template <typename C> static void NoIniFile(C* AObj) { NoIniFile(AObj, C::IniValues()); }

    // A missing key, or a text that does not convert (or names no member), gives the
    // setting its default; the walk always goes on with the next setting.
    static void Load(const QString& AFilename, void* AObj, const TIniValues& AValues);
    static void Save(const QString& AFilename, const void* AObj, const TIniValues& AValues);
    static void NoIniFile(void* AObj, const TIniValues& AValues);
};
