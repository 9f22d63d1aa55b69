/*
 * Converts stored tab lines to records and back. Parsing cuts a line at ";" into a fixed number of
 * fields and then checks numbers and flags; formatting joins the fields in the same order, so both
 * directions must be changed together. A parser that returns false may already have filled part of
 * the record, so its contents must not be used.
 */
#include "app/search/directory/DirectorySettings.h"

#include <QStringList>

namespace {

// Cuts AText into at most ACount fields; the last keeps every ";" after it.
QStringList CutFields(const QString& AText, int ACount)
{
    // With a count of 3, "a;b;c;d" gives "a", "b" and "c;d". A text with too few separators gives
    // fewer fields, and an empty text gives one empty field.
    QStringList fields;
    qsizetype start = 0;
    while (fields.size() < ACount - 1) {
        const qsizetype semicolon = AText.indexOf(u';', start);
        if (semicolon < 0)
            break;
        fields << AText.mid(start, semicolon - start);
        start = semicolon + 1;
    }
    fields << AText.mid(start);
    return fields;
}

QString StoredBool(bool AValue)
{
    // Flags are written as -1 and 0; ReadStoredBool() takes any non-zero number as true.
    return AValue ? QStringLiteral("-1") : QStringLiteral("0");
}

bool ReadInt(const QString& AText, int& AValue)
{
    bool ok = false;
    // On failure AValue becomes 0, replacing the record's default.
    AValue = AText.trimmed().toInt(&ok);
    return ok;
}

} // namespace

bool ReadStoredBool(const QString& AText, bool& AOk)
{
    const QString text = AText.trimmed();
    if (text.compare(u"True", Qt::CaseInsensitive) == 0) {
        AOk = true;
        return true;
    }
    if (text.compare(u"False", Qt::CaseInsensitive) == 0) {
        AOk = true;
        return false;
    }
    int value = 0;
    // Text that is neither a word nor a number leaves value at 0, so the result is false with AOk
    // false.
    AOk = ReadInt(text, value);
    return value != 0;
}

bool IsValidPort(int APort)
{
    return APort >= 1 && APort <= 65535;
}

bool ParseLocalTabLine(const QString& AValue, TLocalTabLine& ALine)
{
    QStringList fields = CutFields(AValue, 7);
    if (fields.size() < 5)
        return false;
    if (fields.size() == 5) // older lines end at the exclude flag
        fields << QStringLiteral("0") << QStringLiteral("*.*");
    // Six fields fit neither the older nor the present form.
    if (fields.size() != 7)
        return false;
    bool ok = true, okBool = true;
    ALine.Caption = fields[0];
    ALine.RootDirectory = fields[1];
    ALine.SelectedPath = fields[2];
    // ReadInt() stands first so that the field is read even after an earlier failure.
    ok = ReadInt(fields[3], ALine.ShowDrives) && ok;
    // The sign is dropped, so a stored -1 is read as position 1.
    ALine.ShowDrives = qAbs(ALine.ShowDrives);
    ALine.ExcludeOtherBranches = ReadStoredBool(fields[4], okBool);
    ok = ReadInt(fields[5], ALine.ShowFileType) && ok;
    ALine.FileType = fields[6];
    return ok && okBool && ALine.ShowDrives <= 2 && ALine.ShowFileType >= 0 && ALine.ShowFileType <= 2;
}

QString FormatLocalTabLine(const TLocalTabLine& ALine)
{
    return QStringList(
        { ALine.Caption.trimmed(), ALine.RootDirectory, ALine.SelectedPath, QString::number(ALine.ShowDrives),
            StoredBool(ALine.ExcludeOtherBranches), QString::number(ALine.ShowFileType), ALine.FileType })
        .join(u';');
}

bool ParseSFTPTabLine(const QString& AValue, TSFTPTabLine& ALine)
{
    const QStringList fields = CutFields(AValue, 9);
    if (fields.size() != 9)
        return false;
    bool okSave = true, okShow = true;
    ALine.Caption = fields[0];
    ALine.Host = fields[1];
    // The range is tested only once the number was read; "0" and "70000" are both refused.
    const bool okPort = ReadInt(fields[2], ALine.Port) && IsValidPort(ALine.Port);
    ALine.RootDirectory = fields[3];
    ALine.Username = fields[4];
    ALine.PasswordField = fields[5];
    ALine.SavePassword = ReadStoredBool(fields[6], okSave);
    ALine.PrivateKeyFile = fields[7];
    // Surplus separators end up in this field: "-1;x" is no flag, so such a line is refused.
    ALine.ShowOutput = ReadStoredBool(fields[8], okShow);
    return okPort && okSave && okShow;
}

QString FormatSFTPTabLine(const TSFTPTabLine& ALine)
{
    return QStringList(
        { ALine.Caption.trimmed(), ALine.Host, QString::number(ALine.Port), ALine.RootDirectory, ALine.Username,
            ALine.PasswordField, StoredBool(ALine.SavePassword), ALine.PrivateKeyFile, StoredBool(ALine.ShowOutput) })
        .join(u';');
}
