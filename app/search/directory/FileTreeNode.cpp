#include "app/search/directory/FileTreeNode.h"

#include "platform/runtime/BackgroundPriority.h"

#include <algorithm>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <QThreadPool>
#include <QtConcurrentMap>
#include <QtConcurrentRun>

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

} // namespace

namespace {

// Appends the collation key of AText (without its closing zero; a key holds no zero byte).
void AppendNaturalSortKey(QByteArray& AKey, QStringView AText)
{
    thread_local TCollator collator;
    if (!collator.Handle) {
        AKey.append(AText.toString().toLower().toUtf8());
        return;
    }
    const auto* text = reinterpret_cast<const UChar*>(AText.utf16());
    uint8_t buffer[512];
    int length = ucol_getSortKey(collator.Handle, text, int(AText.size()), buffer, int(sizeof buffer));
    if (length <= int(sizeof buffer)) {
        AKey.append(reinterpret_cast<const char*>(buffer), qMax(0, length - 1));
        return;
    }
    QByteArray big(length, Qt::Uninitialized);
    length = ucol_getSortKey(collator.Handle, text, int(AText.size()), reinterpret_cast<uint8_t*>(big.data()), length);
    AKey.append(big.constData(), qMax(0, length - 1));
}

// Most entries of a folder share a few extensions: their keys are made once per thread.
void AppendExtensionKey(QByteArray& AKey, QStringView AExtension)
{
    thread_local QHash<QString, QByteArray> cache;
    const QString ext = AExtension.toString();
    auto found = cache.constFind(ext);
    if (found == cache.constEnd()) {
        if (cache.size() > 4096)
            cache.clear();
        QByteArray key;
        AppendNaturalSortKey(key, ext);
        found = cache.insert(ext, key);
    }
    AKey.append(*found);
}

// The pool that shares out the work of a large listing. Not the global one: the raster
// painter fills and draws large areas with helpers from the global pool and waits for
// them, so a listing queued there would hold up every repaint of the window.
QThreadPool& ListingPool()
{
    static QThreadPool pool;
    return pool;
}

} // namespace

QByteArray NaturalSortKey(const QString& AText)
{
    QByteArray key;
    AppendNaturalSortKey(key, AText);
    return key;
}

QByteArray ListedEntrySortKey(const TMyFileTreeNodeRecord& ARecord)
{
    const QString& name = ARecord.Filename;
    const QString ext = FileExtension(name);
    const QStringView base = QStringView(name).left(name.size() - ext.size());
    QByteArray key;
    key.reserve(int(name.size()) * 6 + 8);
    key.append(IsFolderType(ARecord.FileType) ? '\x01' : '\x02');
    AppendNaturalSortKey(key, base);
    key.append('\0'); // a shorter base sorts first, as in a comparison of the two keys alone
    if (!ext.isEmpty())
        AppendExtensionKey(key, ext);
    key.append('\0');
    // Names equal but for case keep a fixed order: their code units, high byte first.
    for (QChar c : name) {
        key.append(char(c.unicode() >> 8));
        key.append(char(c.unicode() & 0xff));
    }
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

int ListedEntryOrder(const TListedEntry& A, const TListedEntry& B)
{
    return A.SortKey.compare(B.SortKey);
}

bool ListedEntryLess(const TListedEntry& A, const TListedEntry& B)
{
    return A.SortKey < B.SortKey;
}

std::vector<int> SortedOrder(const std::vector<TListedEntry>& AEntries)
{
    // The keys side by side, so that a comparison is one memcmp without a detour.
    struct TKey {
        const char* Data;
        int Size;
        int Index;
        bool operator<(const TKey& B) const
        {
            const int c = std::memcmp(Data, B.Data, size_t(std::min(Size, B.Size)));
            return c != 0 ? c < 0 : Size < B.Size;
        }
    };
    std::vector<TKey> keys(AEntries.size());
    for (size_t i = 0; i < AEntries.size(); ++i)
        keys[i] = { AEntries[i].SortKey.constData(), int(AEntries[i].SortKey.size()), int(i) };
    if (keys.size() < 20000) {
        std::sort(keys.begin(), keys.end());
    } else {
        // Two halves at once, then merged.
        const auto middle = keys.begin() + std::ptrdiff_t(keys.size() / 2);
        QFuture<void> first = QtConcurrent::run(&ListingPool(), [&keys, middle] {
            EnterBackgroundPriority();
            std::sort(keys.begin(), middle);
        });
        std::sort(middle, keys.end());
        first.waitForFinished();
        std::inplace_merge(keys.begin(), middle, keys.end());
    }
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].Index;
    return order;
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

namespace {

constexpr int LaterBatchSize = 32768;

// Collation keys cost most of a listing: a large batch shares them out over the pool.
void AddSortKeys(std::vector<TListedEntry>& ABatch)
{
    const auto add = [](TListedEntry& AEntry) { AEntry.SortKey = ListedEntrySortKey(AEntry.Record); };
    if (ABatch.size() < 4096) {
        std::for_each(ABatch.begin(), ABatch.end(), add);
        return;
    }
    constexpr size_t Chunk = 1024;
    std::vector<size_t> starts;
    for (size_t start = 0; start < ABatch.size(); start += Chunk)
        starts.push_back(start);
    QtConcurrent::blockingMap(&ListingPool(), starts, [&ABatch, &add](size_t AStart) {
        EnterBackgroundPriority();
        const size_t end = std::min(ABatch.size(), AStart + Chunk);
        for (size_t i = AStart; i < end; ++i)
            add(ABatch[i]);
    });
}

} // namespace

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
    int limit = ABatchSize;
    batch.reserve(std::min(limit, 4096));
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
            if (entry->d_type == DT_UNKNOWN && fstatat(fd, raw, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                isLink = S_ISLNK(st.st_mode);
                isDir = S_ISDIR(st.st_mode);
            }
            // A link counts as what it points to; a dangling one as a file.
            if (isLink)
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
        batch.push_back(std::move(listed));
        if (int(batch.size()) >= limit) {
            AddSortKeys(batch);
            go = ABatch(std::move(batch));
            batch = {};
            // After the first batch (shown at once) the rest comes in larger ones.
            limit = std::max(ABatchSize, LaterBatchSize);
            batch.reserve(std::min(limit, 4096));
        }
    }
    closedir(dir);
    if (go && !batch.empty()) {
        AddSortKeys(batch);
        ABatch(std::move(batch));
    }
    return true;
}
