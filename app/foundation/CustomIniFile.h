#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <QStringList>

// The abstract INI interface: a concrete store supplies the string operations, and the
// typed readers and writers here work through ReadString and WriteString.
// Numbers, dates and times are written in a locale-independent form so that a file
// written under one locale loads under another; the readers still accept the user's
// locale form that older files hold. Unconvertible text gives the caller's default.
class TCustomIniFile {
public:
    explicit TCustomIniFile(QString AFileName);
    virtual ~TCustomIniFile();

    const QString& FileName() const { return FFileName; }

    virtual QString ReadString(const QString& ASection, const QString& AIdent, const QString& ADefault) = 0;
    virtual void WriteString(const QString& ASection, const QString& AIdent, const QString& AValue) = 0;
    virtual void ReadSection(const QString& ASection, QStringList& AStrings) = 0;
    virtual void ReadSections(QStringList& AStrings) = 0;
    virtual void ReadSectionValues(const QString& ASection, QStringList& AStrings) = 0;
    virtual bool SectionExists(const QString& ASection);
    virtual void EraseSection(const QString& ASection) = 0;
    virtual void DeleteKey(const QString& ASection, const QString& AIdent) = 0;
    virtual void UpdateFile() = 0;
    virtual bool ValueExists(const QString& ASection, const QString& AIdent);

    // Decimal, or hexadecimal after "0x" (any case, only when more follows the prefix).
    int ReadInteger(const QString& ASection, const QString& AIdent, int ADefault);
    void WriteInteger(const QString& ASection, const QString& AIdent, int AValue);
    qint64 ReadInt64(const QString& ASection, const QString& AIdent, qint64 ADefault);
    void WriteInt64(const QString& ASection, const QString& AIdent, qint64 AValue);
    // The integer form: "1"/"0" written, any non-zero integer read as true.
    bool ReadBool(const QString& ASection, const QString& AIdent, bool ADefault);
    void WriteBool(const QString& ASection, const QString& AIdent, bool AValue);
    double ReadFloat(const QString& ASection, const QString& AIdent, double ADefault);
    void WriteFloat(const QString& ASection, const QString& AIdent, double AValue);
    QDate ReadDate(const QString& ASection, const QString& AIdent, const QDate& ADefault);
    void WriteDate(const QString& ASection, const QString& AIdent, const QDate& AValue);
    QTime ReadTime(const QString& ASection, const QString& AIdent, const QTime& ADefault);
    void WriteTime(const QString& ASection, const QString& AIdent, const QTime& AValue);
    // ISO 8601, read as UTC; the value's fields are written unchanged with a "Z".
    virtual QDateTime ReadDateTime(const QString& ASection, const QString& AIdent, const QDateTime& ADefault);
    virtual void WriteDateTime(const QString& ASection, const QString& AIdent, const QDateTime& AValue);

protected:
    void SetFileName(const QString& AFileName) { FFileName = AFileName; }

private:
    QString FFileName;
};

// Text conversions shared by the store and the declared-setting persistence.
namespace IniText {
bool ToInt64(const QString& AText, qint64& AValue); // decimal or "0x" hexadecimal
QString FromFloat(double AValue); // up to 15 significant digits, "." as decimal point
bool ToFloat(const QString& AText, double& AValue); // "." form first, then the user's locale
} // namespace IniText
