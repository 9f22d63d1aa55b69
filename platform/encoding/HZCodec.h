#pragma once

#include "platform/encoding/Encoding.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>

// HZ (RFC 1843): 7-bit text in which "~{" switches to GB 2312 pairs (each byte of the
// EUC-CN pair minus 0x80) and "~}" back to ASCII; "~~" is a tilde and "~" before a
// line break joins lines. The encoder opens a GB run only where one is needed and
// closes it before every line break; characters outside GB 2312 become "?".
QByteArray HZEncode(const QString& AText);
// The index of the first character HZEncode would write as "?", -1 when there is none.
qsizetype HZFirstUnencodable(QStringView AText);
std::unique_ptr<TEncodingDecoder> CreateHZDecoder();
