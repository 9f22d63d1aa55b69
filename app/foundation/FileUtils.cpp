/*
 * Decides where the program's data files live and finds files by mask. ParseCommandLine fills the
 * global AppParams, and GetDataFilename combines it with the program's own path to choose folder
 * and base name, so parsing has to come first for switches to take effect. Program data such as
 * languages and themes is looked up beside the program or in a shared folder, with a separate
 * place for the user's own copies. The file searches all run through one recursive walk that
 * reports entries to a callback, which can stop it.
 */
#include "app/foundation/FileUtils.h"

#include "app/foundation/LanguageText.h"
#include "platform/runtime/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QVersionNumber>

#include <algorithm>
#include <iterator>

// Shared by the path functions here; ParseCommandLine replaces the whole value.
TAppParams AppParams;

namespace {

// Empty means no override, in which case the running program's real path is used.
QString& ApplicationFilenameOverride()
{
    static QString filename;
    return filename;
}

QString WithSlash(const QString& APath)
{
    return APath.endsWith(u'/') ? APath : APath + u'/';
}

QString ApplicationFolder()
{
    return WithSlash(QFileInfo(ApplicationFilename()).absolutePath());
}

// The file next to the program named like it with the extension ".ini".
bool ApplicationIniExists()
{
    // completeBaseName cuts only the last extension: a program called "editor-1.2" looks for
    // "editor-1.ini".
    const QFileInfo program(ApplicationFilename());
    return QFileInfo::exists(ApplicationFolder() + program.completeBaseName() + QLatin1String(".ini"));
}

bool IsSwitch(const QString& AArgument, const char* ALong, const char* AShort)
{
    // Compares the whole argument, so "-m" and "-mi" cannot be mistaken for the start of a longer
    // switch.
    return AArgument.compare(QLatin1String(ALong), Qt::CaseInsensitive) == 0
        || AArgument.compare(QLatin1String(AShort), Qt::CaseInsensitive) == 0;
}

// "-inipath=" and the like: the text after the first "=" when the argument starts so.
bool TakeValue(const QString& AArgument, const char* ALong, const char* AShort, QString& AValue)
{
    if (!AArgument.startsWith(QLatin1String(ALong), Qt::CaseInsensitive)
        && !AArgument.startsWith(QLatin1String(AShort), Qt::CaseInsensitive))
        return false;
    // Only the first "=" separates, so "-search=a=b" yields "a=b".
    AValue = AArgument.mid(AArgument.indexOf(u'=') + 1);
    return true;
}

// Indexed by the data file kind, so the order must match the df constants. Entries are appended to
// the base name as they stand, which makes "Uni.ini" part of the name: "work" becomes
// "workUni.ini".
const char* const DataFileNameParts[] = { ".aichat", ".chatgpt", ".ini", ".out", "Uni.ini", ".json", ".history",
    ".statements", ".snippets", ".bookmarks" };

// The per-user folder: the program's own configuration folder, or for another base name
// (-inifilename=) a folder of that name beside it. Created when missing.
QString PerUserFolder(const QString& ABaseName)
{
    QString folder;
    if (AppParams.ApplicationIniFilename.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    } else {
        const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        // Without this test an unknown location would produce a folder directly under the file
        // system root; left empty, it raises the exception below.
        if (!root.isEmpty())
            folder = root + u'/' + ABaseName;
    }
    if (folder.isEmpty())
        throw Exception(QStringLiteral("Path is missing."));
    folder = WithSlash(folder);
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Can't create path ") + folder);
    return folder;
}

// Keeps a name to a single path component, so a key like "../x" cannot lead out of its folder. The
// backslash is refused as well, although it is no separator on every platform.
bool IsPlainName(const QString& AName)
{
    return !AName.isEmpty() && AName != u"." && AName != u".." && !AName.contains(u'/') && !AName.contains(u'\\')
        && !AName.contains(QChar(0));
}

// Matches one mask from the name's position AName and mask position AMask on.
bool MatchFrom(QStringView AName, QStringView AMask)
{
    // Iterative with one back-tracking point per "*": linear in practice, never recursive.
    qsizetype n = 0, m = 0, starMask = -1, starName = 0;
    // n and m are the current positions in name and mask. starMask remembers the latest "*", and
    // starName the name position from which the text after it is being tried.
    while (n < AName.size()) {
        bool advanced = false;
        if (m < AMask.size()) {
            const QChar mc = AMask[m];
            if (mc == u'*') {
                // The star first stands for nothing; it takes in characters only when the rest of
                // the mask fails.
                starMask = m++;
                starName = n;
                continue;
            }
            if (mc == u'[') {
                // A "[" without a closing bracket gives -1 here and is then compared as an
                // ordinary character.
                const qsizetype close = AMask.indexOf(u']', m + 1);
                if (close > m) {
                    QStringView set = AMask.mid(m + 1, close - m - 1);
                    const bool negate = set.startsWith(u'!');
                    if (negate)
                        set = set.mid(1);
                    const QChar c = AName[n].toCaseFolded();
                    bool inSet = false;
                    for (qsizetype i = 0; i < set.size(); ++i) {
                        // A range needs a character on both sides of the "-", so in "[a-]" the
                        // hyphen stands for itself. Both ends are case-folded like the name, so
                        // "[A-C]" accepts "b".
                        if (i + 2 < set.size() && set[i + 1] == u'-') {
                            inSet = inSet || (c >= set[i].toCaseFolded() && c <= set[i + 2].toCaseFolded());
                            i += 2;
                        } else {
                            inSet = inSet || c == set[i].toCaseFolded();
                        }
                    }
                    if (inSet != negate) {
                        m = close + 1;
                        ++n;
                        advanced = true;
                    }
                } else if (AName[n] == u'[') {
                    ++m;
                    ++n;
                    advanced = true;
                }
            } else if (mc == u'?' || mc.toCaseFolded() == AName[n].toCaseFolded()) {
                ++m;
                ++n;
                advanced = true;
            }
        }
        if (advanced)
            continue;
        if (starMask < 0)
            return false;
        // Let the star take one more character and retry. For "abcbd" against "a*bd", the first
        // "b" matches but "c" is not "d"; the star grows to "bc", and the remaining "bd" matches.
        m = starMask + 1;
        n = ++starName;
    }
    // The name is used up, so only stars, which can match nothing, may remain in the mask.
    while (m < AMask.size() && AMask[m] == u'*')
        ++m;
    return m == AMask.size();
}

bool Walk(const QString& AFolder, const QString& AMask, const TFindFileCallback& ACallback, bool ARecursive,
    QSet<QString>& AVisited)
{
    // Canonical paths resolve symbolic links, so a link back to a parent folder ends here instead
    // of recursing endlessly. Returning true lets the rest of the walk go on.
    if (AVisited.contains(QFileInfo(AFolder).canonicalFilePath()))
        return true;
    AVisited.insert(QFileInfo(AFolder).canonicalFilePath());
    const QDir dir(AFolder);
    const QFileInfoList entries
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        // A true result from the callback stops the search, and the false returned here passes up
        // through every level. A folder is offered to the callback before its contents are.
        if (MatchesMask(entry.fileName(), AMask) && ACallback(AFolder, entry))
            return false;
        if (ARecursive && entry.isDir() && !Walk(entry.filePath(), AMask, ACallback, ARecursive, AVisited))
            return false;
    }
    return true;
}

} // namespace

QString ApplicationFilename()
{
    if (!ApplicationFilenameOverride().isEmpty())
        return ApplicationFilenameOverride();
    return QCoreApplication::applicationFilePath();
}

void SetApplicationFilename(const QString& AFilename)
{
    ApplicationFilenameOverride() = AFilename;
}

void ParseCommandLine()
{
    // The first argument is the program itself.
    ParseCommandLine(QCoreApplication::arguments().mid(1));
}

void ParseCommandLine(const QStringList& AArguments)
{
    // Starting from defaults keeps switches of an earlier call from lingering.
    AppParams = TAppParams();
    // An INI file beside the program selects the program's folder without any switch;
    // "-appinipath" can turn this on but nothing turns it off.
    AppParams.ApplicationIniPath = ApplicationIniExists();
    for (const QString& argument : AArguments) {
        if (IsSwitch(argument, "-mi", "-m"))
            AppParams.AllowMultipleInstances = true;
        else if (IsSwitch(argument, "-noini", "-ni"))
            AppParams.UseIni = false;
        else if (IsSwitch(argument, "-noskin", "-ns"))
            AppParams.SkinActive = false;
        else if (IsSwitch(argument, "-appinipath", "-a"))
            AppParams.ApplicationIniPath = true;
        else if (TakeValue(argument, "-inipath=", "-ip=", AppParams.IniPath))
            continue;
        else if (TakeValue(argument, "-inifilename=", "-if=", AppParams.ApplicationIniFilename))
            continue;
        else if (TakeValue(argument, "-search=", "-s=", AppParams.SearchText))
            continue;
        else if (IsSwitch(argument, "-combine", "-c"))
            AppParams.Combine = true;
    }
}

void GetDataFilename(int AKind, const QString& AKey, QString& APath)
{
    // Guards the array index below, since the kind arrives as a plain int.
    if (AKind < 0 || AKind >= static_cast<int>(std::size(DataFileNameParts)))
        throw Exception(QStringLiteral("Unknown data file kind %1").arg(AKind));
    // Only the base name of a given INI file name counts: "/x/work.ini" leads to "work" plus the
    // suffix, and its folder is not used.
    const QFileInfo base(
        AppParams.ApplicationIniFilename.isEmpty() ? ApplicationFilename() : AppParams.ApplicationIniFilename);
    QString name;
    if (AKind == dfHistory && !AKey.isEmpty()) {
        // A braced key such as a GUID loses its braces.
        const QString key = AKey.mid(1, AKey.size() - 2);
        // The first and last characters are dropped whatever they are, so "{ab}" becomes "ab", and
        // a key of two characters or fewer leaves nothing and is refused.
        if (!IsPlainName(key))
            throw Exception(LanguageText(QStringLiteral("InvalidName")) + QLatin1String(": ") + AKey);
        name = QLatin1String("History/") + key + QLatin1String(".history");
    } else {
        name = base.completeBaseName() + QLatin1String(DataFileNameParts[AKind]);
    }
    // Any folder given is taken as it is: short paths such as "/tmp" are valid here.
    QString folder;
    // An explicit path wins over the program's folder, and the per-user folder comes last. Only
    // that last choice creates the folder, and it throws when it can't.
    if (!AppParams.IniPath.isEmpty())
        folder = WithSlash(AppParams.IniPath);
    else if (AppParams.ApplicationIniPath)
        folder = ApplicationFolder();
    else
        folder = PerUserFolder(base.completeBaseName());
    APath = folder + name;
}

void GetHotSavesPath(QString& APath)
{
    QString ini;
    // Derived from the INI path so that hot saves follow the same folder choice; the HotSaves
    // folder itself is not created here.
    GetDataFilename(dfIni, QString(), ini);
    APath = WithSlash(QFileInfo(ini).path()) + QLatin1String("HotSaves/");
}

void GetApplicationPath(QString& APath)
{
    APath = ApplicationFolder();
}

QString GetProgramDataPath(const QString& AName)
{
    const QString beside = ApplicationFolder() + AName;
    if (QFileInfo(beside).isDir())
        return beside + u'/';
    // Used when no such folder lies beside the program: from "/usr/bin/" the path resolves to a
    // folder under "/usr/share/". cleanPath drops a trailing slash, so it is added afterwards.
    return QDir::cleanPath(ApplicationFolder() + QLatin1String("../share/scrivelle/") + AName) + u'/';
}

QString UserLanguagesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Languages");
}

QString FindLanguageFile(const QString& ALanguage, const QString& AExtension)
{
    const QString name = ALanguage + AExtension;
    // The program's folder is looked up only when the user's folder lacks the file.
    if (const QString user = UserLanguagesFolder() + u'/' + name; QFileInfo(user).isFile())
        return user;
    if (const QString program = GetProgramDataPath(QStringLiteral("Languages")) + name; QFileInfo(program).isFile())
        return program;
    return QString();
}

void GetThemesPath(QString& APath)
{
    APath = WithSlash(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)) + QStringLiteral("Themes/");
}

QStringList ThemeFolders()
{
    QString user;
    GetThemesPath(user);
    // The user's folder comes first, as in FindLanguageFile.
    return { user, GetProgramDataPath(QStringLiteral("Themes")) };
}

void GetFileVersion(const QString& AFilename, QString& AVersion)
{
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    // Only an empty file name, standing for the program itself, gets a version. Missing parts
    // count as 0, so "2.5" is shown as "2.5.0".
    if (!AFilename.trimmed().isEmpty() || version.isNull()) {
        AVersion = LanguageText(QStringLiteral("VersionInfoNotFound"));
        return;
    }
    AVersion = QStringLiteral("%1.%2.%3")
                   .arg(version.majorVersion())
                   .arg(version.minorVersion())
                   .arg(version.microVersion());
}

bool MatchesMask(const QString& AName, const QString& AMask)
{
    // "*.*" means every file, as the masks users type take it; names here need no dot.
    return AMask == u"*.*" || MatchFrom(AName, AMask);
}

bool FindFilesRecursive(
    const QString& AFolder, const QString& AMask, const TFindFileCallback& ACallback, bool ARecursive)
{
    // One set for the whole walk, so a folder reached by two routes is listed once.
    QSet<QString> visited;
    return Walk(AFolder, AMask, ACallback, ARecursive, visited);
}

void GetFiles(const QString& AFolder, const QString& AMasks, bool ARecursive, QStringList& AFiles)
{
    const QStringList masks = AMasks.split(u';', Qt::SkipEmptyParts);
    // Walks with "*" and tests the masks in the callback, so "a.txt" is added once even when both
    // "*.txt" and "a*" match it. An empty mask list accepts every file.
    FindFilesRecursive(
        AFolder, QStringLiteral("*"),
        [&](const QString& AParent, const QFileInfo& AEntry) {
            // Folders are left out of the list, but the walk still enters them when ARecursive is
            // set.
            if (AEntry.isDir())
                return false;
            const QString name = AEntry.fileName();
            if (masks.isEmpty()
                || std::any_of(masks.begin(), masks.end(), [&](const QString& m) { return MatchesMask(name, m); }))
                AFiles.append(WithSlash(AParent) + name);
            return false;
        },
        ARecursive);
}

int GetFileCount(const QString& AFolders, const QString& AMasks)
{
    int count = 0;
    for (const QString& folder : AFolders.split(u';', Qt::SkipEmptyParts)) {
        QStringList files;
        // Each listed folder gets its own walk, so with "/a;/a/b" the files under "/a/b" count
        // twice.
        GetFiles(folder, AMasks, true, files);
        count += static_cast<int>(files.size());
    }
    return count;
}

QDateTime GetFileTimeStamp(const QString& AFilename)
{
    const QFileInfo info(AFilename);
    // A missing file gives a null date, which the caller can test with isValid.
    return info.exists() ? info.lastModified().toLocalTime() : QDateTime();
}

int GetClusterSize(const QString& APath)
{
    const QStorageInfo storage(APath);
    // 0 stands for a path whose volume can't be determined.
    return storage.isValid() ? storage.blockSize() : 0;
}
