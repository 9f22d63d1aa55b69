/*
 * Converts setting values to and from text, and walks a table of settings to load or save an
 * object. Load reads each entry's text from the file and hands it to LoadValue, which calls the
 * entry's Set and tries the default text when the first text does not convert. NoIniFile takes the
 * same path with the defaults alone, while Save writes what each entry's Get returns. The integer
 * and set converters write their result only on success, so a refused text leaves the caller's
 * value alone.
 */
#include "app/foundation/IniPersist.h"

#include "app/foundation/IniFile.h"

#include <QDebug>
#include <QStringList>

namespace IniPersistText {

// "True" and "False" stand for 1 and 0, as Boolean defaults are often given to integers.
bool ToInteger(const QString& AText, qint64 AMin, qint64 AMax, qint64& AValue)
{
    // The two words are compared untrimmed, but digits are trimmed first: " 42 " reads as 42,
    // while " True" reaches the number parse and is refused.
    if (AText.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        AValue = 1;
        return true;
    }
    if (AText.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        AValue = 0;
        return true;
    }
    bool ok = false;
    const qint64 value = AText.trimmed().toLongLong(&ok, 10);
    // The limits are those of the member's own type, so 256 for an 8-bit unsigned member is
    // refused here instead of wrapping to 0 in the codec's cast.
    if (!ok || value < AMin || value > AMax)
        return false;
    AValue = value;
    return true;
}

bool ToUnsigned64(const QString& AText, quint64& AValue)
{
    qint64 flag = 0;
    // Values above the qint64 maximum need their own parse, so ToInteger is used only for the two
    // words. The comma expression stores the flag after a successful conversion and yields true.
    if (!AText.isEmpty() && AText.front().isLetter())
        return ToInteger(AText, 0, 1, flag) && (AValue = static_cast<quint64>(flag), true);
    bool ok = false;
    const quint64 value = AText.trimmed().toULongLong(&ok, 10);
    if (ok)
        AValue = value;
    return ok;
}

QString FromFloat(double AValue)
{
    return IniText::FromFloat(AValue);
}

bool ToFloat(const QString& AText, double& AValue)
{
    return IniText::ToFloat(AText, AValue);
}

// The position found becomes the enum ordinal or the bit number, so the order of ANames must match
// the enumeration. The first match wins.
int IndexOfName(std::span<const char* const> ANames, const QString& AText)
{
    const QString text = AText.trimmed();
    for (size_t i = 0; i < ANames.size(); ++i)
        if (text.compare(QLatin1String(ANames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QString SetToText(std::span<const char* const> ANames, uint64_t ABits)
{
    QStringList members;
    // Bit i stands for name i: bits 101 with names a, b, c give "[a,c]". Bits beyond the names are
    // dropped, and the limit of 64 keeps the shift defined.
    for (size_t i = 0; i < ANames.size() && i < 64; ++i)
        if (ABits & (uint64_t(1) << i))
            members.append(QLatin1String(ANames[i]));
    return u'[' + members.join(u',') + u']';
}

bool TextToSet(std::span<const char* const> ANames, const QString& AText, uint64_t& ABits)
{
    QString text = AText.trimmed();
    if (text.startsWith(u'[') && text.endsWith(u']'))
        text = text.mid(1, text.size() - 2);
    uint64_t bits = 0;
    for (const QString& member : text.split(u',', Qt::SkipEmptyParts)) {
        if (member.trimmed().isEmpty())
            continue;
        const int i = IndexOfName(ANames, member);
        // One unknown member refuses the whole text, so LoadValue then applies the default set,
        // not the members that were recognised. Empty text or "[]" is accepted as the empty set.
        if (i < 0 || i >= 64)
            return false;
        bits |= uint64_t(1) << i;
    }
    ABits = bits;
    return true;
}

} // namespace IniPersistText

bool TIniCodec<bool>::FromText(const QString& AText, bool& AValue) const
{
    // The order matters: index 1 has to be "True".
    static const char* const names[] = { "False", "True" };
    const int i = IniPersistText::IndexOfName(names, AText);
    if (i < 0)
        return false;
    AValue = i == 1;
    return true;
}

bool TIniCodec<QChar>::FromText(const QString& AText, QChar& AValue) const
{
    if (AText.isEmpty())
        return false;
    AValue = AText.front();
    return true;
}

TIniValue MakeIniValue(const char* ASection, const char* AName, const char* ADefault)
{
    TIniValue value;
    value.Section = QString::fromUtf8(ASection);
    value.Name = QString::fromUtf8(AName);
    value.DefaultValue = QString::fromUtf8(ADefault);
    // Decided by the default text, not the member's type, so an integer setting with default
    // "True" is flagged too.
    value.BooleanValue = value.DefaultValue.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || value.DefaultValue.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
    return value;
}

namespace {

void LoadValue(void* AObj, const TIniValue& AValue, QString AText)
{
    // The bool codec knows only the words, so a stored 0 or 1 is rewritten first. Integer members
    // still work, as ToInteger turns the words back into 0 and 1.
    if (AValue.BooleanValue) {
        if (AText == u"0")
            AText = QStringLiteral("False");
        else if (AText == u"1")
            AText = QStringLiteral("True");
    }
    if (AValue.Set(AObj, AText))
        return;
    // A default that fails as well is only logged, and the walk goes on.
    if (!AValue.Set(AObj, AValue.DefaultValue))
        qWarning().noquote() << "Setting" << AValue.Section << AValue.Name << "has an unconvertible default"
                             << AValue.DefaultValue;
}

} // namespace

void TIniPersist::Load(const QString& AFilename, void* AObj, const TIniValues& AValues)
{
    TIniFile ini(AFilename);
    for (const TIniValue& value : AValues)
        LoadValue(AObj, value, ini.ReadString(value.Section, value.Name, value.DefaultValue));
}

void TIniPersist::Save(const QString& AFilename, const void* AObj, const TIniValues& AValues)
{
    TIniFile ini(AFilename);
    for (const TIniValue& value : AValues)
        ini.WriteString(value.Section, value.Name, value.Get(AObj));
}

void TIniPersist::NoIniFile(void* AObj, const TIniValues& AValues)
{
    for (const TIniValue& value : AValues)
        LoadValue(AObj, value, value.DefaultValue);
}
