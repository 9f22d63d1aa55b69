#include "app/search/directory/FileTreeNode.h"

#include <algorithm>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#include <unicode/ucol.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One collator per thread: ICU collators must not be shared between threads.
struct TCollator {
    UCollator* Handle = nullptr;
    TCollator()
    {
        UErrorCode status = U_ZERO_ERROR;
        Handle = ucol_open("", &status);
        if (U_FAILURE(status)) {
            Handle = nullptr;
            return;
        }
        ucol_setAttribute(Handle, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        ucol_setStrength(Handle, UCOL_SECONDARY); // case does not count
    }
    ~TCollator()
    {
        if (Handle)
            ucol_close(Handle);
    }
};

struct TMaskSet {
    bool All = false;
    QSet<QString> Items; // "*.ext", lower-cased

    explicit TMaskSet(const QString& AMasks)
    {
        static const QRegularExpression separators(QStringLiteral("[;,]"));
        for (const QString& mask : AMasks.split(separators, Qt::SkipEmptyParts)) {
            const QString m = mask.trimmed().toLower();
            if (m == u"*.*")
                All = true;
            else if (!m.isEmpty())
                Items.insert(m);
        }
    }
    bool Accepts(const QString& AName) const
    {
        if (All)
            return true;
        const QString ext = FileExtension(AName);
        return !ext.isEmpty() && Items.contains(u'*' + ext.toLower());
    }
};

int Compare(const QByteArray& A, const QByteArray& B)
{
    return A.compare(B);
}

} // namespace

QByteArray NaturalSortKey(const QString& AText)
{
    thread_local TCollator collator;
    if (!collator.Handle)
        return AText.toLower().toUtf8();
    const auto* text = reinterpret_cast<const UChar*>(AText.utf16());
    QByteArray key(int(AText.size()) * 4 + 16, Qt::Uninitialized);
    int length = ucol_getSortKey(
        collator.Handle, text, int(AText.size()), reinterpret_cast<uint8_t*>(key.data()), int(key.size()));
    if (length > key.size()) {
        key.resize(length);
        length
            = ucol_getSortKey(collator.Handle, text, int(AText.size()), reinterpret_cast<uint8_t*>(key.data()), length);
    }
    key.resize(qMax(0, length - 1)); // without the closing zero
    return key;
}

void CheckRecordAccess(TMyFileTreeNodeRecord& ARecord)
{
    if (ARecord.AccessChecked)
        return;
    ARecord.AccessChecked = true;
    const bool folder = ARecord.FileType == TMyFileType::ftDirectory;
    const QString path = folder ? ARecord.FullPath : ARecord.FullPath + ARecord.Filename;
    if (access(QFile::encodeName(path).constData(), folder ? R_OK | X_OK : R_OK) == 0)
        return;
    ARecord.FileType = folder ? TMyFileType::ftDirectoryAccessDenied : TMyFileType::ftFileAccessDenied;
    ARecord.SaturateImage = true;
}

bool IsFolderType(TMyFileType AType)
{
    return AType == TMyFileType::ftDirectory || AType == TMyFileType::ftDirectoryAccessDenied;
}

bool ListedEntryLess(const TListedEntry& A, const TListedEntry& B)
{
    const bool folderA = IsFolderType(A.Record.FileType), folderB = IsFolderType(B.Record.FileType);
    if (folderA != folderB)
        return folderA;
    if (const int base = Compare(A.BaseKey, B.BaseKey))
        return base < 0;
    if (const int ext = Compare(A.ExtKey, B.ExtKey))
        return ext < 0;
    return A.Record.Filename < B.Record.Filename; // a stable order for names equal but for case
}

QString FileExtension(const QString& AName)
{
    const qsizetype dot = AName.lastIndexOf(u'.');
    return dot > 0 ? AName.mid(dot) : QString();
}

bool IsNetworkFileSystem(const QString& APath)
{
    static const QSet<QByteArray> network = { "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p",
        "fuse.sshfs", "sshfs", "fuse.rclone", "davfs", "fuse.davfs2", "glusterfs", "ceph", "lustre" };
    return network.contains(QStorageInfo(APath).fileSystemType());
}

bool ListDirectoryLevel(const QString& AFolder, const TListOptions& AOptions, int ABatchSize,
    const std::function<bool(std::vector<TListedEntry>&&)>& ABatch, QString& AError)
{
    const QByteArray folder = QFile::encodeName(AFolder);
    DIR* dir = opendir(folder.constData());
    if (!dir) {
        AError = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    const int fd = dirfd(dir);
    const TMaskSet masks(AOptions.Masks);
    std::vector<TListedEntry> batch;
    batch.reserve(std::min(ABatchSize, 4096));
    bool go = true;
    while (go) {
        errno = 0;
        const dirent* entry = readdir(dir);
        if (!entry)
            break;
        const char* raw = entry->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        const bool hidden = raw[0] == '.';
        if (hidden && !AOptions.ShowHidden)
            continue;
        bool isLink = entry->d_type == DT_LNK;
        bool isDir = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || isLink) {
            struct stat st;
            if (entry->d_type == DT_UNKNOWN && fstatat(fd, raw, &st, AT_SYMLINK_NOFOLLOW) == 0)
                isLink = S_ISLNK(st.st_mode);
            // A link counts as what it points to; a dangling one as a file.
            isDir = fstatat(fd, raw, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        const QString name = QFile::decodeName(raw);
        if (!isDir && !masks.Accepts(name))
            continue;
        TListedEntry listed;
        TMyFileTreeNodeRecord& r = listed.Record;
        r.Filename = name;
        r.IsLink = isLink;
        if (isDir) {
            r.FileType = TMyFileType::ftDirectory;
            r.FullPath = AFolder + name + u'/';
        } else {
            r.FileType = TMyFileType::ftFile;
            r.FullPath = AFolder;
        }
        // The read test costs a system call per entry; it runs for the entries shown only.
        r.AccessChecked = !AOptions.TestAccess;
        r.SaturateImage = hidden;
        const QString ext = FileExtension(name);
        listed.BaseKey = NaturalSortKey(ext.isEmpty() ? name : name.left(name.size() - ext.size()));
        if (!ext.isEmpty())
            listed.ExtKey = NaturalSortKey(ext);
        batch.push_back(std::move(listed));
        if (int(batch.size()) >= ABatchSize) {
            go = ABatch(std::move(batch));
            batch = {};
            batch.reserve(std::min(ABatchSize, 4096));
        }
    }
    closedir(dir);
    if (go && !batch.empty())
        ABatch(std::move(batch));
    return true;
}
