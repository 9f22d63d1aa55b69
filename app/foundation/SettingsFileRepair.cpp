#include "app/foundation/SettingsFileRepair.h"

#include "platform/runtime/SaveFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

QString Tr(const char* AText)
{
    return QCoreApplication::translate("SettingsFile", AText);
}

// Writes AFilename whole or not at all; false with the reason in AError.
bool WriteWhole(const QString& AFilename, const QByteArray& ABytes, QString& AError)
{
    QSaveFile file(AFilename);
    if (!file.open(QIODevice::WriteOnly)) {
        AError = file.errorString();
        return false;
    }
    if (!WriteAll(file, ABytes, AError)) {
        file.cancelWriting();
        return false;
    }
    return CommitSaveFile(file, AError);
}

// A name beside the file that nothing holds yet, so an earlier kept copy stays.
QString FreeCopyName(const QString& AFilename)
{
    QString name = AFilename + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = AFilename + QStringLiteral(".damaged%1").arg(n);
    return name;
}

} // namespace

TSettingsFileCheck CheckSettingsFile(const QString& AFilename)
{
    TSettingsFileCheck result;
    QFile file(AFilename);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return result; // a missing file is a first start; an unreadable one the store reports
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.isEmpty() || bytes.endsWith('\n') || bytes.endsWith('\r'))
        return result;
    result.Damaged = true;
    const QString copy = FreeCopyName(AFilename);
    QString error;
    if (!WriteWhole(copy, bytes, error)) {
        result.Message = Tr("The settings file \"%1\" is damaged: it ends in the middle of a line. No copy of it "
                            "could be kept (%2), so the program runs without settings and writes none.")
                             .arg(AFilename, error);
        return result;
    }
    result.CopyName = copy;
    // Cut at a line feed or carriage return: in UTF-8 neither is ever part of another character.
    const qsizetype lastBreak = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
    const QByteArray sound = lastBreak < 0 ? QByteArray() : bytes.left(lastBreak + 1);
    if (!WriteWhole(AFilename, sound, error))
        qWarning("The damaged settings file %s was not cut back: %s", qUtf8Printable(AFilename), qUtf8Printable(error));
    result.Message = Tr("The settings file \"%1\" is damaged: it ends in the middle of a line, so the settings "
                        "after that point are lost and start from their defaults. The file as it was is kept "
                        "in \"%2\".")
                         .arg(AFilename, copy);
    return result;
}
