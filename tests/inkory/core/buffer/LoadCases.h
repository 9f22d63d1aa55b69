#pragma once

// Texts that exercise every rule of a load (breaks, NULs, marks, encodings), and a
// description of everything a load decides, to compare two loads by.

#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/buffer/InkoryLinesPrefetch.h"
#include "platform/encoding/Encoding.h"
#include "tests/inkory/core/buffer/LinesStreams.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <vector>

// Everything a load decides, line by line, as one comparable text.
inline QString Describe(TInkoryLines& ALines)
{
    QString result = QStringLiteral("encoding %1, style %2, %3 lines\n")
                         .arg(ALines.Encoding()->CodePage())
                         .arg(int(ALines.LineBreak()))
                         .arg(ALines.Count());
    for (int i = 0; i < ALines.Count(); ++i) {
        const QString text = ALines.Strings(i);
        for (QChar c : text)
            result
                += c.unicode() < 32 || c.unicode() > 126 ? QStringLiteral("<%1>").arg(c.unicode(), 0, 16) : QString(c);
        result += QStringLiteral(" |%1 #%2\n").arg(ALines.Flags(i).ToBits()).arg(ALines.Items()[i].OriginalLineNumber);
    }
    return result;
}

// Lines with every kind of break, a break pair and a LF CR, empty lines, a NUL beside a
// genuine SUB, a zero-width no-break space (a byte-order mark inside the text) at a line
// start and characters of one, two, three and four UTF-8 bytes.
inline QString SampleText(bool AWide)
{
    QString text = QStringLiteral("first line\r\nsecond\nthird\rfourth\n\rfifth\r\n\r\n\n");
    text += QStringLiteral("nul ") + QChar(0) + QStringLiteral(" and sub ") + QChar(26) + QStringLiteral(" end\r\n");
    text += QChar(0xFEFF) + QStringLiteral("after mark\ncaf\u00e9 cr\r");
    if (AWide)
        text += QStringLiteral("\u65e5\u672c \U0001F600 wide\n");
    text += QStringLiteral("last without break");
    return text;
}

struct TEncodedCase {
    const char* Name;
    QByteArray Bytes;
    TEncoding* Given; // null = detected
};

inline std::vector<TEncodedCase> EncodedCases()
{
    const QString wide = SampleText(true), narrow = SampleText(false);
    const QString ended = wide + QStringLiteral("\r\n");
    return {
        { "utf8 detected", wide.toUtf8(), nullptr },
        { "utf8 with mark", QByteArray("\xEF\xBB\xBF") + wide.toUtf8(), nullptr },
        { "utf8 ending in a break", ended.toUtf8(), nullptr },
        { "utf16 le", TEncoding::Unicode()->GetPreamble() + TEncoding::Unicode()->GetBytes(wide), nullptr },
        { "utf16 be", TEncoding::BigEndianUnicode()->GetPreamble() + TEncoding::BigEndianUnicode()->GetBytes(ended),
            nullptr },
        { "utf16 le given, odd last byte", TEncoding::Unicode()->GetBytes(wide) + 'x', TEncoding::Unicode() },
        { "ansi detected", TEncoding::GetEncoding(1252)->GetBytes(narrow), nullptr },
        { "shift_jis given", TEncoding::GetEncoding(932)->GetBytes(QString(wide).remove(QStringLiteral("\U0001F600"))),
            TEncoding::GetEncoding(932) },
        { "invalid utf8", QByteArray("ok\n\xC3\xA9 fine\n\xFF\xFE broken\xE2\n\xE2\x82\n"), nullptr },
    };
}

// Waits for a prefetch's threads to have loaded ACount files (a file taken before its load
// started is left to the taker); false after a long while.
inline bool LoadedSoon(const TInkoryLinesPrefetch& APrefetch, int ACount)
{
    QElapsedTimer waited;
    waited.start();
    while (APrefetch.LoadedCount() < ACount && waited.elapsed() < 20000)
        QThread::msleep(2);
    return APrefetch.LoadedCount() >= ACount;
}
