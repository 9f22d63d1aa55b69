/*
 * Builds the text of a desktop entry and writes or removes it in a given folder. The text carries
 * a marker line, and a later update searches an existing file for that marker before it replaces
 * or deletes it.
 */
#include "app/mainwindow/OpenWithEntry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
const QByteArray OurMark = "X-Scrivelle-OpenWith=true";
} // namespace

QString DesktopExecQuote(const QString& AArgument)
{
    QString quoted;
    for (const QChar c : AArgument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // The enclosing quotes go on after the loop, which would escape them. The doubling comes last
    // so that it also covers the escapes: a$b becomes "a\\$b", and a single backslash ends as
    // four.
    quoted = u'"' + quoted + u'"';
    return quoted.replace(u'\\', QStringLiteral("\\\\"));
}

QString OpenWithEntryText(const QString& AName, const QString& AProgram)
{
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %F\nIcon=scrivelle\n"
                          "MimeType=application/octet-stream;text/plain;\nNoDisplay=true\nTerminal=false\n%3\n")
        .arg(AName, DesktopExecQuote(AProgram), QString::fromLatin1(OurMark));
}

bool UpdateOpenWithEntry(bool AEnabled, const QString& AName, const QString& AProgram, const QString& AFolder)
{
    const QString filename = QDir(AFolder).filePath(QString::fromLatin1(OpenWithEntryFilename));
    QFile existing(filename);
    const bool exists = existing.exists();
    // A file that cannot be opened counts as foreign and stays.
    const bool ours = exists && existing.open(QIODevice::ReadOnly) && existing.readAll().contains(OurMark);
    existing.close();
    if (exists && !ours) {
        qWarning("Left %s alone: it was not written by this program.", qUtf8Printable(filename));
        // Switching off succeeds here, since no entry of ours is there to remove.
        return !AEnabled;
    }
    if (!AEnabled)
        return !exists || QFile::remove(filename);
    if (!QDir().mkpath(AFolder))
        return false;
    // QSaveFile replaces the old entry only at commit, which also reports an earlier failed write.
    QSaveFile file(filename);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(OpenWithEntryText(AName, AProgram).toUtf8());
    return file.commit();
}
