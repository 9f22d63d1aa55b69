/*
 * Copies a document to a backup name before a save overwrites it, then thins out older copies if
 * the settings ask for that. Backup drives the rest: it builds the target name from folder, base
 * and extension, refuses a target that is the document, copies through a temporary file and prunes
 * last. The name builders and the pattern used for pruning describe the same name shapes
 * separately, so a change to one must be matched in the other. Nothing is remembered between
 * calls; counters and ages are read from the folder each time.
 */
#include "app/documents/Backup.h"

#include "app/documents/DocumentPaths.h"
#include "app/documents/SaveFileCommit.h"
#include "app/foundation/options/OptionsContainer.h"
#include "platform/runtime/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace {

// Ext carries its own dot, so names are made by plain joining.
struct TBackupParts {
    QString Folder; // with a trailing "/"
    QString Base;
    QString Ext;
};

// Both sides of a comparison go through this, so a link or a relative path to an existing file
// equals the file it leads to.
QString SamePath(const QString& APath)
{
    return DocumentPath(APath);
}

// Any Path other than 1 means the document's own folder. A blank custom folder throws here, before
// anything is copied.
QString FolderOf(const QString& AFilename, const TBackupSettings& ASettings)
{
    if (ASettings.Path != 1)
        return QFileInfo(AFilename).absolutePath();
    if (ASettings.PathCustom.trimmed().isEmpty())
        throw Exception(QStringLiteral("The custom backup folder is not set."));
    return QDir::cleanPath(ASettings.PathCustom);
}

TBackupParts PartsOf(const QString& AFilename, const TBackupSettings& ASettings)
{
    const QFileInfo info(AFilename);
    TBackupParts parts;
    parts.Folder = FolderOf(AFilename, ASettings) + u'/';
    // For "a.tar.gz" the base is the whole name with the extension included, and "a.tar" without
    // it.
    parts.Base = ASettings.IncludeFileExtension ? info.fileName() : info.completeBaseName();
    parts.Ext = ASettings.FileExtension.trimmed().isEmpty() ? ASettings.FileExtension
                                                            : QStringLiteral(".") + ASettings.FileExtension;
    return parts;
}

// With base "notes", extension ".bak" and number 4, styles 0 to 3 give "notes.bak4", "notes.4",
// "notes.bak.4" and "notes.4.bak". Style 1 drops the backup extension.
QString CounterName(const TBackupParts& AParts, int AStyle, int ANumber)
{
    const QString n = QString::number(ANumber);
    switch (AStyle) {
    case 0:
        return AParts.Base + AParts.Ext + n;
    case 1:
        return AParts.Base + u'.' + n;
    case 2:
        return AParts.Base + AParts.Ext + u'.' + n;
    default:
        return AParts.Base + u'.' + n + AParts.Ext;
    }
}

QString CounterSeparator(int AStyle)
{
    switch (AStyle) {
    case 0:
        return QStringLiteral(".bak");
    case 2:
        return QStringLiteral(".bak.");
    default:
        return QStringLiteral(".");
    }
}

// The one shape of name this document's backups take under the settings.
QRegularExpression BackupNamePattern(const TBackupParts& AParts, const TBackupSettings& ASettings)
{
    // Escaped because a file name may hold characters such as "." or "+" that a pattern would read
    // as operators.
    const QString b = QRegularExpression::escape(AParts.Base);
    const QString e = QRegularExpression::escape(AParts.Ext);
    QString pattern;
    if (ASettings.Postfix == 1) {
        switch (ASettings.ExtensionStyle) {
        case 0:
            pattern = b + e + QStringLiteral("\\d+");
            break;
        case 1:
            pattern = b + QStringLiteral("\\.\\d+");
            break;
        case 2:
            pattern = b + e + QStringLiteral("\\.\\d+");
            break;
        default:
            pattern = b + QStringLiteral("\\.\\d+") + e;
            break;
        }
    } else if (ASettings.Postfix == 2)
        pattern = b + QStringLiteral("\\.\\d{14}") + e;
    else
        pattern = b + e;
    // Anchored, so the whole name must fit: with style 3, "notes.4.bak" is a backup of "notes" but
    // "notes.old.4.bak" is not, and pruning leaves it alone.
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

void CopyComplete(const QString& ASource, const QString& ATarget)
{
    QFile source(ASource);
    if (!source.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read \"%1\". %2").arg(ASource, source.errorString()));
    QSaveFile target(ATarget);
    if (!target.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create backup \"%1\". %2").arg(ATarget, target.errorString()));
    QByteArray block;
    // Blocks of 1 MiB keep memory use flat for large files. A short write just ends the loop:
    // QSaveFile remembers the error and its commit then fails.
    while (!(block = source.read(1 << 20)).isEmpty())
        if (target.write(block) != block.size())
            break;
    // An empty block means either the end of the file or a read error. The two are told apart
    // before the commit, so a truncated copy cannot replace an older backup.
    if (source.error() != QFileDevice::NoError) {
        target.cancelWriting();
        throw Exception(QStringLiteral("Cannot read \"%1\". %2").arg(ASource, source.errorString()));
    }
    CommitSaveFile(target, ATarget);
}

} // namespace

TBackupSettings TBackupSettings::FromOptions()
{
    const TOptionsContainer* o = OptionsContainer();
    TBackupSettings s;
    s.Active = o->BackupActive();
    s.Path = o->BackupPath();
    s.PathCustom = o->BackupPathCustom();
    s.Postfix = o->BackupPostfix();
    s.FileExtension = o->BackupFileExtension();
    s.IncludeFileExtension = o->BackupIncludeFileExtension();
    s.ExtensionStyle = o->BackupExtensionStyle();
    s.AutomaticallyDeleteOldBackups = o->AutomaticallyDeleteOldBackups();
    s.NumberOfRecentBackupsToKeep = o->NumberOfRecentBackupsToKeep();
    return s;
}

int GetLatestBackupNumber(const QString& ADirectory, const QString& ABaseName, const QString& ASeparator)
{
    const QDir dir(ADirectory);
    if (!dir.exists())
        return 0;
    const QString needle = ABaseName + ASeparator;
    int latest = 0;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!name.startsWith(ABaseName + u'.'))
            continue;
        // The needle may occur more than once: in "a.a.5" with base "a" and separator ".", the
        // first hit is followed by a letter and the second gives 5. The first hit with digits
        // after it settles the name.
        for (qsizetype at = name.indexOf(needle); at >= 0; at = name.indexOf(needle, at + 1)) {
            qsizetype end = at + needle.size();
            while (end < name.size() && name[end].isDigit() && name[end].unicode() < 128)
                ++end;
            if (end > at + needle.size()) {
                bool ok = false;
                const int number = name.mid(at + needle.size(), end - at - needle.size()).toInt(&ok);
                // A digit run too long for an int, such as the 14 digits of a date postfix, counts
                // as 0 and does not push the counter up.
                latest = std::max(latest, ok ? number : 0);
                break;
            }
        }
    }
    return latest;
}

QString BackupTargetName(const QString& AFilename, const TBackupSettings& ASettings, const QDateTime& ANow)
{
    const TBackupParts parts = PartsOf(AFilename, ASettings);
    const QDir folder(parts.Folder);
    // Asking for the name already creates the folder, one level only: its parent must exist.
    if (!folder.exists() && !QDir().mkdir(parts.Folder))
        throw Exception(QStringLiteral("Cannot create the backup folder \"%1\".").arg(parts.Folder));
    switch (ASettings.Postfix) {
    case 1: {
        const int style = ASettings.ExtensionStyle;
        // The scan gives a starting point, the loop makes sure the name is free: with 7 as the
        // highest number found it tries 8, then 9, until no such file exists.
        int number = GetLatestBackupNumber(parts.Folder, parts.Base, CounterSeparator(style));
        QString name;
        do
            name = parts.Folder + CounterName(parts, style, ++number);
        while (QFileInfo::exists(name));
        return name;
    }
    case 2: {
        // The stamp is precise to the second, so two backups within one second share a name and
        // the later replaces the earlier.
        const QDateTime now = ANow.isValid() ? ANow : QDateTime::currentDateTime();
        return parts.Folder + parts.Base + u'.' + now.toString(QStringLiteral("yyyyMMddHHmmss")) + parts.Ext;
    }
    default:
        return parts.Folder + parts.Base + parts.Ext;
    }
}

// Backup passes the wanted number less one and the new copy as AExcept: with 10 to keep, nine
// older ones stay beside it.
void DeleteOldFiles(const QString& ADirectory, const QString& AFilename, const TBackupSettings& ASettings, int AKeep,
    const QString& AExcept)
{
    const QDir dir(ADirectory);
    if (!dir.exists())
        return;
    const QRegularExpression pattern = BackupNamePattern(PartsOf(AFilename, ASettings), ASettings);
    const QString document = SamePath(AFilename);
    const QString except = AExcept.isEmpty() ? QString() : SamePath(AExcept);
    QFileInfoList backups;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = SamePath(entry.filePath());
        if (pattern.match(entry.fileName()).hasMatch() && path != document && path != except)
            backups.append(entry);
    }
    std::stable_sort(backups.begin(), backups.end(),
        [](const QFileInfo& A, const QFileInfo& B) { return A.lastModified() < B.lastModified(); });
    // With 12 matches and AKeep 9 the three oldest go. Fewer matches than AKeep give a negative
    // excess, and the loop does not run.
    const qsizetype excess = backups.size() - std::max(AKeep, 0);
    for (qsizetype i = 0; i < excess; ++i)
        QFile::remove(backups[i].filePath()); // one that cannot go is skipped
}

void Backup(const QString& AFilename, const TBackupSettings& ASettings, const QDateTime& ANow)
{
    if (!ASettings.Active || !QFileInfo(AFilename).isFile())
        return;
    const QString target = BackupTargetName(AFilename, ASettings, ANow);
    // This happens, for instance, with no postfix, a blank extension, the file extension included
    // and the document's own folder. It must be checked before the copy starts.
    if (SamePath(target) == SamePath(AFilename))
        throw Exception(QStringLiteral("The backup of \"%1\" would overwrite the document itself. Choose a backup "
                                       "extension or folder in the options.")
                            .arg(AFilename));
    CopyComplete(AFilename, target);
    // The copy just made counts among those kept.
    if (ASettings.AutomaticallyDeleteOldBackups)
        DeleteOldFiles(
            QFileInfo(target).absolutePath(), AFilename, ASettings, ASettings.NumberOfRecentBackupsToKeep - 1, target);
}
