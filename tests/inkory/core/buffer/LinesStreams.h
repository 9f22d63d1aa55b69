#pragma once

// A buffer saved to bytes, loaded from bytes and read back line by line, through streams
// in memory as a file would be.

#include "inkory/core/buffer/InkoryLines.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

// AEncoding null: the buffer's own encoding.
inline QByteArray Save(TInkoryLines& ALines, TEncoding* AEncoding = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ALines.SaveToStream(&buffer, AEncoding);
    return buffer.data();
}

// AEncoding null: detected as an open detects it.
inline void Load(TInkoryLines& ALines, const QByteArray& ABytes, TEncoding* AEncoding = nullptr)
{
    QBuffer buffer;
    buffer.setData(ABytes);
    buffer.open(QIODevice::ReadOnly);
    ALines.LoadFromStream(&buffer, AEncoding);
}

inline QStringList Texts(const TInkoryLines& ALines)
{
    QStringList result;
    for (int i = 0; i < ALines.Count(); ++i)
        result << ALines.Strings(i);
    return result;
}
