#pragma once

#include "app/search/findinfiles/StrictUtf8.h"

#include <QByteArray>
#include <QString>

// Helpers of the searches that run over a file's UTF-8 bytes and decode only the lines
// with a match.

// The text part of a file that is strict UTF-8 (with or without its byte-order mark),
// else false: the caller decodes the file its own way then.
bool Utf8Body(const QByteArray& ABytes, const char*& AData, qsizetype& ASize);
// The same without the check of the bytes: false only for a UTF-16 byte-order mark.
bool Utf8BodyUnchecked(const QByteArray& ABytes, const char*& AData, qsizetype& ASize);

// Decodes valid UTF-8 into a buffer kept from line to line; a NUL becomes #26, as in
// the loaded text. Answers whether the line was plain ASCII (one unit per byte).
bool DecodeUtf8Line(const char* AData, qsizetype ASize, QString& AText);

// Line numbers and columns of byte offsets, asked in byte order. Line breaks are CR, LF
// or CR LF, as in the decoded text: the LF of a CR LF belongs to the CR's line.
class TByteLines {
public:
    TByteLines(const char* AData, qsizetype ASize)
        : FData(AData)
        , FSize(ASize)
    {
    }

    // Counts the breaks that end at or before AOffset, which is never before an offset
    // asked earlier.
    void AdvanceTo(qsizetype AOffset);
    int Line() const { return FLine; } // from 0
    qsizetype LineStart() const { return FLineStart; }
    // The end of the text of the line holding AFrom.
    qsizetype LineEnd(qsizetype AFrom) { return NextBreak(AFrom, FSize); }
    // The 1-based UTF-16 column of AOffset in the current line, counted on from the last
    // column asked in the same line, so many matches on one long line stay linear.
    int Column(qsizetype AOffset);

private:
    // The first CR or LF at or after AFrom and before ALimit, else ALimit.
    qsizetype NextBreak(qsizetype AFrom, qsizetype ALimit);

    const char* FData;
    qsizetype FSize;
    qsizetype FScanned = 0;
    qsizetype FLineStart = 0;
    qsizetype FNextCR = -1;
    int FLine = 0;
    qsizetype FColumnLineStart = -1;
    qsizetype FColumnOffset = 0;
    qsizetype FColumnUnits = 0;
};

// UTF-16 code units of valid UTF-8.
qsizetype Utf16Length(const char* AData, qsizetype ASize);
