#pragma once

#include <QByteArray>
#include <QString>

class TEncoding;

// Reads a whole file as text. Without AEncoding: a byte-order mark chooses UTF-8 or
// UTF-16, otherwise the bytes must be valid UTF-8 (plain ASCII included). A NUL becomes
// the buffer's placeholder #26, as in a loaded document, so that searches see what the
// editor would. Raises Exception when the file cannot be read, or (without AEncoding)
// when the bytes are not valid in the detected encoding; the caller then reads it again
// by the ANSI code page.
QString LoadFileText(const QString& AFileName, TEncoding* AEncoding = nullptr);
// The same into buffers the caller keeps from file to file.
void LoadFileText(const QString& AFileName, TEncoding* AEncoding, QByteArray& ABytes, QString& AText);

// The steps of the above apart: the bytes (raising Exception when the file cannot be
// read), then their text as above.
void ReadFileBytes(const QString& AFileName, QByteArray& ABytes);
void DecodeFileBytes(const QByteArray& ABytes, TEncoding* AEncoding, QString& AText);
void DecodeFileBytesWithRetry(const QByteArray& ABytes, QString& AText);

// The detection first, then the ANSI code page when that fails; a failure of the second
// read propagates.
QString LoadFileTextWithRetry(const QString& AFileName);
void LoadFileTextWithRetry(const QString& AFileName, QByteArray& ABytes, QString& AText);
