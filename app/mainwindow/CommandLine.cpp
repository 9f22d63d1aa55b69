/*
 * Start arguments are sorted into switches, their values and file names by separate passes over
 * the same list: texts for a running instance, documents to open or combine, and font files. Where
 * a run switch takes a value, the loop moves its index past it, so the value is not read as a
 * document. Document and command-file names come out absolute, without a check that they exist.
 */
#include "app/mainwindow/CommandLine.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool IsRunCommandFileSwitch(const QString& AArgument)
{
    return AArgument.startsWith(QLatin1String("-runcommandfile")) || AArgument.startsWith(QLatin1String("-rcf"));
}

bool IsRunCommandSwitch(const QString& AArgument)
{
    // Also true for "-rcf" and "-runcommandfile", which share these prefixes, so code that treats
    // the two differently must ask IsRunCommandFileSwitch first.
    return AArgument.startsWith(QLatin1String("-runcommand")) || AArgument.startsWith(QLatin1String("-rc"));
}

bool IsCombineSwitch(const QString& AArgument)
{
    return AArgument.compare(QLatin1String("-combine"), Qt::CaseInsensitive) == 0
        || AArgument.compare(QLatin1String("-c"), Qt::CaseInsensitive) == 0;
}

QString Absolute(const QString& AName, const QString& ACurrentDir)
{
    // An empty name joined to the folder would name the folder itself, so it stays empty.
    if (AName.isEmpty())
        return AName;
    // From /home/u, "b/../c.txt" becomes /home/u/c.txt; a name that is already absolute ignores
    // ACurrentDir.
    return QDir::cleanPath(QFileInfo(QDir(ACurrentDir), AName).absoluteFilePath());
}

} // namespace

bool IsCommandListSwitch(const QStringList& AArguments)
{
    return !AArguments.isEmpty()
        && (AArguments.first() == QLatin1String("-showcommandlist") || AArguments.first() == QLatin1String("-scl"));
}

QStringList HandOverTexts(const QStringList& AArguments, const QString& ACurrentDir)
{
    QStringList texts;
    for (int i = 0; i < AArguments.size(); ++i) {
        const QString& argument = AArguments[i];
        if (argument.isEmpty())
            continue;
        if (IsRunCommandFileSwitch(argument)) {
            // A switch at the end of the list has no value and hands over the bare "~".
            const QString value = i + 1 < AArguments.size() ? AArguments[++i] : QString();
            texts.append(u'~' + Absolute(value, ACurrentDir));
        } else if (IsRunCommandSwitch(argument)) {
            const QString value = i + 1 < AArguments.size() ? AArguments[++i] : QString();
            texts.append(u':' + value);
        } else if (!argument.startsWith(u'-'))
            texts.append(Absolute(argument, ACurrentDir));
    }
    return texts;
}

TParamFiles ParamFiles(const QStringList& AArguments, const QString& ACurrentDir)
{
    TParamFiles result;
    bool afterTarget = false;
    for (int i = 0; i < AArguments.size(); ++i) {
        const QString& argument = AArguments[i];
        if (IsCombineSwitch(argument) && i + 1 < AArguments.size() && !AArguments[i + 1].startsWith(u'-')) {
            result.Target = Absolute(AArguments[++i], ACurrentDir); // a later request replaces the target
            afterTarget = true;
        } else if (IsRunCommandFileSwitch(argument) || IsRunCommandSwitch(argument))
            ++i; // its value is a command or a command file
        else if (afterTarget && !argument.isEmpty() && !argument.startsWith(u'-'))
            result.Sources.append(Absolute(argument, ACurrentDir));
    }
    // With "a.txt -c all.txt b.txt" the target is all.txt and the only source b.txt; a.txt stands
    // before the target and is not opened.
    result.Combine = !result.Target.isEmpty() && !result.Sources.isEmpty();
    if (result.Combine)
        return result;
    // Without a source the names are read again as plain documents, so "-c all.txt" just opens
    // all.txt.
    result.Target.clear();
    result.Sources.clear();
    for (int i = 0; i < AArguments.size(); ++i) {
        const QString& argument = AArguments[i];
        if (IsRunCommandFileSwitch(argument) || IsRunCommandSwitch(argument)) {
            ++i; // its value is a command or a command file, never a document
            continue;
        }
        if (!argument.isEmpty() && !argument.startsWith(u'-'))
            result.Files.append(Absolute(argument, ACurrentDir));
    }
    return result;
}

QStringList AddFontFiles(const QStringList& AArguments)
{
    QStringList files;
    for (const QString& argument : AArguments) {
        QString value;
        if (argument.startsWith(QLatin1String("-addfont="), Qt::CaseInsensitive))
            value = argument.mid(9);
        else if (argument.startsWith(QLatin1String("-af="), Qt::CaseInsensitive))
            value = argument.mid(4);
        else
            continue;
        // A single quote character passes both the start and the end test; the size check keeps it
        // from being cut as a pair.
        if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
            value = value.mid(1, value.size() - 2);
        if (!value.isEmpty())
            files.append(value);
    }
    return files;
}
