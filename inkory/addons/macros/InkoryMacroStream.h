#pragma once

#include <QIODevice>
#include <QtEndian>

#include <cstdint>

// Little-endian fields of macro files. A read that finds too few bytes left returns
// false and leaves the value as it was.
template <typename T> void WriteMacroValue(QIODevice* AStream, T AValue)
{
    const T value = qToLittleEndian(AValue);
    AStream->write(reinterpret_cast<const char*>(&value), sizeof(T));
}

template <typename T> bool ReadMacroValue(QIODevice* AStream, T& AValue)
{
    T value;
    if (AStream->read(reinterpret_cast<char*>(&value), sizeof(T)) != qint64(sizeof(T)))
        return false;
    AValue = qFromLittleEndian(value);
    return true;
}
