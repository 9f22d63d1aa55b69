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

// The bytes of one file after another in memory kept from file to file, at an address
// the system copies to at full speed: a byte array's data sits 16 bytes after its
// header, wherever the allocator put that, and a read to 16 bytes past a 64-byte
// boundary took twice as long as to the boundary.
class TFileBytes {
public:
    TFileBytes() = default;
    TFileBytes(const TFileBytes&) = delete;
    TFileBytes& operator=(const TFileBytes&) = delete;
    ~TFileBytes();

    // As ReadFileBytes; the array shares the memory (NUL after the end) and stays valid
    // until the next Read.
    const QByteArray& Read(const QString& AFileName);

private:
    char* Reserve(qsizetype ASize, qsizetype AKeep);

    char* FData = nullptr;
    qsizetype FCapacity = 0;
    QByteArray FBytes;
};
void DecodeFileBytes(const QByteArray& ABytes, TEncoding* AEncoding, QString& AText);
void DecodeFileBytesWithRetry(const QByteArray& ABytes, QString& AText);

// The detection first, then the ANSI code page when that fails; a failure of the second
// read propagates.
QString LoadFileTextWithRetry(const QString& AFileName);
void LoadFileTextWithRetry(const QString& AFileName, QByteArray& ABytes, QString& AText);
