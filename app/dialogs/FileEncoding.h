#pragma once

#include "platform/runtime/Exception.h"

#include <QByteArray>
#include <QString>

class QIODevice;
class TEncoding;

// Tells the encoding of a file or stream before it is read (used when files are combined:
// the result takes its first source's encoding).
//
// The whole buffer is checked as UTF-8, so a file whose later bytes are not UTF-8 gets the
// ANSI setting instead of being decoded with losses. A file of 7-bit bytes only is UTF-8
// without mark (the system's encoding here), so characters typed into the result later are
// never lost; IsUTF8 itself still answers False for it.

// True when ABytes begin with the UTF-8 mark (AWithBOM set), or hold at least one
// multi-byte sequence and no invalid or cut one.
bool IsUTF8(const QByteArray& ABytes, bool& AWithBOM);
bool IsUTF8(const char* AData, qsizetype ASize, bool& AWithBOM);

// Shared instances, never freed by the caller. The device is read whole from position 0
// and left at position 0.
TEncoding* GetStreamEncoding(QIODevice& AStream);
TEncoding* GetBufferEncoding(const QByteArray& ABytes);
// The platform's file exception: a file that cannot be opened for reading.
class EFileOpenError : public Exception {
public:
    using Exception::Exception;
};

// Raises EFileOpenError when the file cannot be read.
TEncoding* GetFileEncoding(const QString& AFilename);
