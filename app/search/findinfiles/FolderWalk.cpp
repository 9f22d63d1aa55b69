#include "app/search/findinfiles/FolderWalk.h"

#include "app/foundation/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>

namespace {

struct TFolder;

// A file's path, or a sub-folder to walk.
struct TEntry {
    QString Path;
    std::unique_ptr<TFolder> Folder;
};

struct TFolder {
    TFolder(QString APath, QString ACanonical)
        : Path(std::move(APath))
        , Canonical(std::move(ACanonical))
    {
    }
    QString Path;
    QString Canonical; // with every link resolved: tells a folder reached twice
    bool Queued = false; // handed to the reading threads
    bool Read = false;
    std::vector<TEntry> Entries; // in the directory's order
};

// Reading threads take folders from a stack, so the walk reads ahead depth first, near
// where the files are handed on. Each folder read offers its sub-folders for reading at
// once, the first one of each real folder only; the files go on in walk order from a
// cursor that moves through the folders read so far and decides, in that order, which
// folders count. A folder reached a second time is skipped there, and one whose reading
// was left to another place is read when the cursor needs it.
class TFolderWalker {
public:
    TFolderWalker(const TFolderWalkOptions& AOptions, const std::function<void(std::vector<QString>&)>& AOnFiles,
        const std::atomic<bool>& ACancel)
        : FOptions(AOptions)
        , FOnFiles(AOnFiles)
        , FCancel(ACancel)
    {
    }

    void Run(const QString& APath, const QString& ACanonical)
    {
        // The cursor starts in a folder whose only entry is the walked one.
        FTop.Read = true;
        FTop.Entries.push_back({ QString(), std::make_unique<TFolder>(APath, ACanonical) });
        FClaimed.insert(ACanonical);
        FFrames.push_back({ &FTop, 0 });
        {
            std::lock_guard<std::mutex> lock(FMutex);
            Advance();
        }
        std::vector<std::thread> helpers;
        for (int i = 1; i < FOptions.Threads; ++i)
            helpers.emplace_back([this] {
                pthread_setname_np(pthread_self(), "find-walk");
                ReadFolders();
            });
        ReadFolders();
        for (std::thread& helper : helpers)
            helper.join();
    }

private:
    struct TFrame {
        TFolder* Folder;
        size_t Next;
    };

    void ReadFolders()
    {
        std::unique_lock<std::mutex> lock(FMutex);
        for (;;) {
            FChanged.wait(lock, [&] { return FDone || FCancel.load() || !FQueue.empty(); });
            if (FDone || FCancel.load()) {
                // A cancel comes from outside without a wake-up: the threads waiting for a
                // folder would wait for good.
                FChanged.notify_all();
                return;
            }
            TFolder* folder = FQueue.back();
            FQueue.pop_back();
            lock.unlock();
            std::vector<TEntry> entries = ReadFolder(*folder);
            lock.lock();
            folder->Entries = std::move(entries);
            folder->Read = true;
            // Pushed last to first, so that the first sub-folder is read next.
            for (auto entry = folder->Entries.rbegin(); entry != folder->Entries.rend(); ++entry)
                if (entry->Folder && !FClaimed.contains(entry->Folder->Canonical)) {
                    FClaimed.insert(entry->Folder->Canonical);
                    Queue(*entry->Folder);
                }
            Advance();
        }
    }

    void Queue(TFolder& AFolder)
    {
        AFolder.Queued = true;
        FQueue.push_back(&AFolder);
        FChanged.notify_one();
    }

    // Hands on the files up to the first folder not read yet (under the lock).
    void Advance()
    {
        std::vector<QString> files;
        while (!FFrames.empty()) {
            TFrame& frame = FFrames.back();
            TFolder& folder = *frame.Folder;
            if (!folder.Read)
                break;
            if (frame.Next == folder.Entries.size()) {
                // Its files are handed on; sub-folders may still be read by another thread.
                std::erase_if(folder.Entries, [](const TEntry& AEntry) { return !AEntry.Folder; });
                folder.Entries.shrink_to_fit();
                FFrames.pop_back();
                continue;
            }
            TEntry& entry = folder.Entries[frame.Next++];
            if (!entry.Folder) {
                files.push_back(std::move(entry.Path));
                continue;
            }
            TFolder& sub = *entry.Folder;
            if (FVisited.contains(sub.Canonical))
                continue;
            FVisited.insert(sub.Canonical);
            if (!sub.Queued)
                Queue(sub);
            FFrames.push_back({ &sub, 0 });
        }
        if (FFrames.empty()) {
            FDone = true;
            FChanged.notify_all();
        }
        if (!files.empty() && !FCancel.load())
            FOnFiles(files);
    }

    std::vector<TEntry> ReadFolder(const TFolder& AFolder) const
    {
        std::vector<TEntry> entries;
        DIR* dir = ::opendir(QFile::encodeName(AFolder.Path).constData());
        if (!dir)
            return entries;
        struct TCloser {
            DIR* Dir;
            ~TCloser() { ::closedir(Dir); }
        } closer { dir };
        const QString& path = AFolder.Path;
        const QString& canonical = AFolder.Canonical;
        const QString prefix = path.endsWith(u'/') ? path : path + u'/';
        const QString canonicalPrefix = canonical.endsWith(u'/') ? canonical : canonical + u'/';
        while (const dirent* entry = ::readdir(dir)) {
            if (FCancel.load())
                break;
            const char* raw = entry->d_name;
            if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
                continue;
            const QString name = QFile::decodeName(raw);
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN) {
                struct stat status { };
                if (::fstatat(::dirfd(dir), raw, &status, AT_SYMLINK_NOFOLLOW) == 0)
                    type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISLNK(status.st_mode) ? DT_LNK : DT_REG;
            }
            if (type == DT_DIR) {
                if (FOptions.Recursive)
                    entries.push_back({ QString(), std::make_unique<TFolder>(prefix + name, canonicalPrefix + name) });
                continue;
            }
            if (type == DT_LNK) {
                // A link counts as what it points to; a broken one as a file.
                struct stat status { };
                if (::fstatat(::dirfd(dir), raw, &status, 0) == 0 && S_ISDIR(status.st_mode)) {
                    if (FOptions.Recursive) {
                        QString linked = prefix + name;
                        QString resolved = QFileInfo(linked).canonicalFilePath();
                        entries.push_back(
                            { QString(), std::make_unique<TFolder>(std::move(linked), std::move(resolved)) });
                    }
                    continue;
                }
            }
            if (!FOptions.Accept || FOptions.Accept(name))
                entries.push_back({ prefix + name, nullptr });
        }
        return entries;
    }

    const TFolderWalkOptions& FOptions;
    const std::function<void(std::vector<QString>&)>& FOnFiles;
    const std::atomic<bool>& FCancel;

    std::mutex FMutex; // guards everything below but the read entries of a folder in reading
    std::condition_variable FChanged;
    TFolder FTop { QString(), QString() };
    std::vector<TFolder*> FQueue; // to be read, the next one last
    QSet<QString> FClaimed; // folders given to the reading threads
    QSet<QString> FVisited; // folders the cursor has entered
    std::vector<TFrame> FFrames; // the cursor: the folders it is in, innermost last
    bool FDone = false;
};

} // namespace

void WalkFolderFiles(const QString& AFolder, const TFolderWalkOptions& AOptions,
    const std::function<void(std::vector<QString>& APaths)>& AOnFiles, const std::atomic<bool>& ACancel)
{
    const QString canonical = QFileInfo(AFolder).canonicalFilePath();
    if (canonical.isEmpty())
        return; // missing, or not reachable
    TFolderWalker(AOptions, AOnFiles, ACancel).Run(QDir(AFolder).path(), canonical);
}

std::function<bool(const QString& AName)> AcceptMasks(const QString& AMasks)
{
    QStringList masks;
    for (const QString& mask : AMasks.split(u';', Qt::SkipEmptyParts))
        if (!mask.trimmed().isEmpty())
            masks.append(mask.trimmed());
    if (masks.isEmpty())
        return {};
    return [masks](const QString& AName) {
        return std::any_of(masks.begin(), masks.end(), [&](const QString& AMask) { return MatchesMask(AName, AMask); });
    };
}
