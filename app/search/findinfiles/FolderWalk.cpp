#include "app/search/findinfiles/FolderWalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

class TFolderWalker {
public:
    TFolderWalker(bool ARecursive, const std::function<void(const QString&, const QString&)>& AOnFile,
        const std::atomic<bool>& ACancel)
        : FRecursive(ARecursive)
        , FOnFile(AOnFile)
        , FCancel(ACancel)
    {
    }

    // ACanonical: the folder's path with every link resolved, which tells folders
    // already walked.
    void Walk(const QString& APath, const QString& ACanonical)
    {
        if (FCancel.load() || FVisited.contains(ACanonical))
            return;
        FVisited.insert(ACanonical);
        DIR* dir = ::opendir(QFile::encodeName(APath).constData());
        if (!dir)
            return;
        struct TCloser {
            DIR* Dir;
            ~TCloser() { ::closedir(Dir); }
        } closer { dir };
        const QString prefix = APath.endsWith(u'/') ? APath : APath + u'/';
        const QString canonicalPrefix = ACanonical.endsWith(u'/') ? ACanonical : ACanonical + u'/';
        while (const dirent* entry = ::readdir(dir)) {
            if (FCancel.load())
                return;
            const char* raw = entry->d_name;
            if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
                continue;
            const QString name = QFile::decodeName(raw);
            const QString path = prefix + name;
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN) {
                struct stat status { };
                if (::fstatat(::dirfd(dir), raw, &status, AT_SYMLINK_NOFOLLOW) == 0)
                    type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISLNK(status.st_mode) ? DT_LNK : DT_REG;
            }
            if (type == DT_DIR) {
                if (FRecursive)
                    Walk(path, canonicalPrefix + name);
                continue;
            }
            if (type == DT_LNK) {
                // A link counts as what it points to; a broken one as a file.
                struct stat status { };
                if (::fstatat(::dirfd(dir), raw, &status, 0) == 0 && S_ISDIR(status.st_mode)) {
                    if (FRecursive)
                        Walk(path, QFileInfo(path).canonicalFilePath());
                    continue;
                }
            }
            FOnFile(path, name);
        }
    }

private:
    bool FRecursive;
    const std::function<void(const QString&, const QString&)>& FOnFile;
    const std::atomic<bool>& FCancel;
    QSet<QString> FVisited;
};

} // namespace

void WalkFolderFiles(const QString& AFolder, bool ARecursive,
    const std::function<void(const QString& APath, const QString& AName)>& AOnFile, const std::atomic<bool>& ACancel)
{
    const QString canonical = QFileInfo(AFolder).canonicalFilePath();
    if (canonical.isEmpty())
        return; // missing, or not reachable
    TFolderWalker(ARecursive, AOnFile, ACancel).Walk(QDir(AFolder).path(), canonical);
}
