// Conversions of single bytes between the character translations, through the ANSI
// code page: what ConvertRange re-encodes a range with.
#include "HexEditorTypes.h"

#include "platform/encoding/Encoding.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <chrono>

namespace {

using TByteTable = std::array<uint8_t, 256>;

// The byte of ATarget that stands for the character AFrom gives AByte; "?" when
// AFrom leaves the byte undefined or ATarget has no such character.
uint8_t Recode(TEncoding* AFrom, TEncoding* ATarget, uint8_t AByte)
{
    const QString c = AFrom->GetString(QByteArray(1, char(AByte)));
    if (c.size() != 1 || c.at(0) == QChar::ReplacementCharacter)
        return '?';
    const QByteArray bytes = ATarget->GetBytes(c);
    if (bytes.size() != 1 || ATarget->GetString(bytes) != c)
        return '?';
    return uint8_t(bytes.at(0));
}

struct TTables {
    TByteTable OemToAnsi {}, AnsiToOem {};
};

const TTables& Tables()
{
    // Built for the ANSI code page in force at first use.
    static const TTables tables = [] {
        TTables t;
        TEncoding* oem = TEncoding::GetEncoding(437);
        TEncoding* ansi = TEncoding::ANSI();
        for (int i = 0; i < 256; ++i) {
            const uint8_t b = uint8_t(i);
            // Control codes mean the same in both code pages.
            t.OemToAnsi[std::size_t(i)] = i < 32 || !oem || !ansi ? b : Recode(oem, ansi, b);
            t.AnsiToOem[std::size_t(i)] = i < 32 || !oem || !ansi ? b : Recode(ansi, oem, b);
        }
        return t;
    }();
    return tables;
}

} // namespace

uint8_t TranslateToAnsi(THexEditorTranslationKind AFrom, uint8_t AByte)
{
    switch (AFrom) {
    case tkDos8:
        return Tables().OemToAnsi[AByte];
    case tkASCII:
        return AByte < 128 ? AByte : uint8_t('?');
    case tkAsIs:
    case tkCustom: // the custom tables are the identity; nothing changes them
        break;
    }
    return AByte;
}

uint8_t TranslateFromAnsi(THexEditorTranslationKind ATo, uint8_t AByte)
{
    switch (ATo) {
    case tkDos8:
        return Tables().AnsiToOem[AByte];
    case tkASCII:
        return AByte < 128 ? AByte : uint8_t('?');
    case tkAsIs:
    case tkCustom:
        break;
    }
    return AByte;
}

QString GetHexEditorTempFileName()
{
    const QString folder = QDir::tempPath();
    auto tick = quint32(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
    for (;;) {
        const QString name = folder + u'/' + QStringLiteral("%1").arg(tick, 8, 16, QLatin1Char('0')).toUpper()
            + QStringLiteral(".QRXT");
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
        ++tick; // the next draw, without waiting for the clock to move on
    }
}
