/*
 * Builds the typed readers and writers on the string operations that a concrete store supplies. A
 * reader fetches the raw text, converts it and returns the caller's default when the conversion
 * fails; a writer formats the value and hands the text to WriteString. The number conversions sit
 * in IniText as free functions that report success separately from the value. Nothing is cached
 * here, so each read goes back to the store.
 */
#include "app/foundation/CustomIniFile.h"

#include <QLocale>
#include <QStringList>

#include <limits>

namespace IniText {

bool ToInt64(const QString& AText, qint64& AValue)
{
    bool ok = false;
    qint64 value;
    // A bare "0x" is too short for this branch and then fails as decimal. Parsing as unsigned lets
    // all 16 hexadecimal digits through, so "0xFFFFFFFFFFFFFFFF" becomes -1.
    if (AText.size() > 2 && AText.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = static_cast<qint64>(AText.mid(2).toULongLong(&ok, 16));
    else
        value = AText.toLongLong(&ok, 10);
    // On failure AValue keeps what the caller put in it.
    if (ok)
        AValue = value;
    return ok;
}

QString FromFloat(double AValue)
{
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3.
    return QString::number(AValue, 'g', 15);
}

bool ToFloat(const QString& AText, double& AValue)
{
    bool ok = false;
    QLocale c = QLocale::c();
    // With group separators accepted, "1,234" would pass here as 1234. Rejected, it goes on to the
    // user's locale, where a decimal comma makes it 1.234.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    double value = c.toDouble(AText.trimmed(), &ok);
    if (!ok) {
        QLocale user;
        user.setNumberOptions(QLocale::RejectGroupSeparator);
        value = user.toDouble(AText.trimmed(), &ok);
    }
    if (ok)
        AValue = value;
    return ok;
}

} // namespace IniText

TCustomIniFile::TCustomIniFile(QString AFileName)
    : FFileName(std::move(AFileName))
{
}

TCustomIniFile::~TCustomIniFile() = default;

bool TCustomIniFile::SectionExists(const QString& ASection)
{
    QStringList idents;
    // Existence is judged by identifiers, so a section that yields none counts as missing.
    ReadSection(ASection, idents);
    return !idents.isEmpty();
}

bool TCustomIniFile::ValueExists(const QString& ASection, const QString& AIdent)
{
    QStringList idents;
    ReadSection(ASection, idents);
    return idents.contains(AIdent, Qt::CaseInsensitive);
}

int TCustomIniFile::ReadInteger(const QString& ASection, const QString& AIdent, int ADefault)
{
    const QString text = ReadString(ASection, AIdent, QString());
    qint64 value = 0;
    if (!IniText::ToInt64(text, value))
        return ADefault;
    // "0xFFFFFFFF" is the 32-bit pattern of -1, as such values have always been written.
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && value >= 0 && value <= 0xFFFFFFFFLL)
        return static_cast<int>(static_cast<quint32>(value));
    // Out-of-range values give the default instead of wrapping: decimal 3000000000 ends here,
    // while "0xB2D05E00", the same number, has already returned as -1294967296.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return ADefault;
    return static_cast<int>(value);
}

void TCustomIniFile::WriteInteger(const QString& ASection, const QString& AIdent, int AValue)
{
    WriteString(ASection, AIdent, QString::number(AValue));
}

qint64 TCustomIniFile::ReadInt64(const QString& ASection, const QString& AIdent, qint64 ADefault)
{
    qint64 value = 0;
    return IniText::ToInt64(ReadString(ASection, AIdent, QString()), value) ? value : ADefault;
}

void TCustomIniFile::WriteInt64(const QString& ASection, const QString& AIdent, qint64 AValue)
{
    WriteString(ASection, AIdent, QString::number(AValue));
}

bool TCustomIniFile::ReadBool(const QString& ASection, const QString& AIdent, bool ADefault)
{
    // Text that is no integer, such as "true", gives ADefault, which travels through ReadInteger
    // as 1 or 0.
    return ReadInteger(ASection, AIdent, ADefault ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const QString& ASection, const QString& AIdent, bool AValue)
{
    WriteString(ASection, AIdent, AValue ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCustomIniFile::ReadFloat(const QString& ASection, const QString& AIdent, double ADefault)
{
    double value = 0;
    return IniText::ToFloat(ReadString(ASection, AIdent, QString()), value) ? value : ADefault;
}

void TCustomIniFile::WriteFloat(const QString& ASection, const QString& AIdent, double AValue)
{
    WriteString(ASection, AIdent, IniText::FromFloat(AValue));
}

QDate TCustomIniFile::ReadDate(const QString& ASection, const QString& AIdent, const QDate& ADefault)
{
    const QString text = ReadString(ASection, AIdent, QString()).trimmed();
    QDate value = QDate::fromString(text, Qt::ISODate);
    if (!value.isValid())
        value = QLocale().toDate(text, QLocale::ShortFormat);
    return value.isValid() ? value : ADefault;
}

void TCustomIniFile::WriteDate(const QString& ASection, const QString& AIdent, const QDate& AValue)
{
    // An invalid date becomes empty text, which ReadDate later answers with its default.
    WriteString(ASection, AIdent, AValue.toString(Qt::ISODate));
}

QTime TCustomIniFile::ReadTime(const QString& ASection, const QString& AIdent, const QTime& ADefault)
{
    const QString text = ReadString(ASection, AIdent, QString()).trimmed();
    // The ISO form is tried first because it reads the same under every locale; the long locale
    // form comes before the short one.
    QTime value = QTime::fromString(text, Qt::ISODateWithMs);
    if (!value.isValid())
        value = QLocale().toTime(text, QLocale::LongFormat);
    if (!value.isValid())
        value = QLocale().toTime(text, QLocale::ShortFormat);
    return value.isValid() ? value : ADefault;
}

void TCustomIniFile::WriteTime(const QString& ASection, const QString& AIdent, const QTime& AValue)
{
    WriteString(ASection, AIdent, AValue.toString(Qt::ISODateWithMs));
}

QDateTime TCustomIniFile::ReadDateTime(const QString& ASection, const QString& AIdent, const QDateTime& ADefault)
{
    const QString text = ReadString(ASection, AIdent, QString()).trimmed();
    if (text.isEmpty())
        return ADefault;
    // An offset in the text is honoured: "2024-05-01T12:00:00+02:00" comes back as 10:00 UTC.
    // Without an offset, setTimeSpec relabels the fields without shifting them.
    QDateTime value = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!value.isValid())
        return ADefault;
    // A text without an offset is UTC as well.
    if (value.timeSpec() == Qt::LocalTime)
        value.setTimeSpec(Qt::UTC);
    return value.toUTC();
}

void TCustomIniFile::WriteDateTime(const QString& ASection, const QString& AIdent, const QDateTime& AValue)
{
    // No conversion takes place, so a local 14:30 is written as 14:30Z; only a value already in
    // UTC keeps its instant.
    const QDate d = AValue.date();
    const QTime t = AValue.time();
    WriteString(ASection, AIdent,
        QString::asprintf("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ", d.year(), d.month(), d.day(), t.hour(), t.minute(),
            t.second(), t.msec()));
}
