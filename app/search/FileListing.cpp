/*
 * Walks folder trees recursively to count or list files, and holds the name filter and time text
 * that go with it. Counting and listing share one walk, which hands each file to a callback and
 * polls the cancel flag before each entry; a stop travels up through the levels as false.
 */
#include "app/search/FileListing.h"

#include "app/foundation/LanguageText.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool Stopped(const std::atomic_bool* ACancel)
{
    return ACancel && ACancel->load(std::memory_order_relaxed);
}

QString FolderWithoutSlash(const QString& AFolder)
{
    return QDir::cleanPath(AFolder); // keeps "/" alone
}

bool Walk(const QString& AFolder, const std::function<void(const QString&, const QString&)>& AOnFile,
    const std::atomic_bool* ACancel)
{
    const QFileInfoList entries = QDir(AFolder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (Stopped(ACancel))
            return false;
        if (entry.isDir()) {
            // isDir follows links, so a link to a folder gets here too and is passed over without
            // being reported.
            if (!entry.isSymLink() && !Walk(entry.filePath(), AOnFile, ACancel))
                return false;
            continue;
        }
        AOnFile(AFolder, entry.fileName());
    }
    return true;
}

char16_t UpperAsciiOnly(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

} // namespace

int CountFilesBelow(const QString& ARoot, const std::atomic_bool* ACancel)
{
    int count = 0;
    // QDir takes an empty path as the current folder, so an empty root must not reach Walk. A
    // cancelled walk leaves the count of files met so far.
    if (!ARoot.isEmpty())
        Walk(FolderWithoutSlash(ARoot), [&](const QString&, const QString&) { ++count; }, ACancel);
    return count;
}

bool ListFilesBelow(const QString& ARoot, const std::function<void(const QString&, const QString&)>& AOnFile,
    const std::atomic_bool* ACancel)
{
    if (ARoot.isEmpty())
        return true;
    return Walk(FolderWithoutSlash(ARoot), AOnFile, ACancel);
}

QString FullFileName(const QString& AFolder, const QString& AName)
{
    return AFolder.endsWith(u'/') ? AFolder + AName : AFolder + u'/' + AName;
}

bool FileNameMatchesFilter(const QString& AFilter, const QString& AFilename)
{
    if (AFilter.isEmpty())
        return true;
    const qsizetype n = AFilter.size(), m = AFilename.size();
    // A filter longer than the name never enters the loop and matches nothing. "b.T" in "ab.txt"
    // fails at start 0 and matches at start 1.
    for (qsizetype start = 0; start + n <= m; ++start) {
        qsizetype k = 0;
        while (k < n && UpperAsciiOnly(AFilter[k].unicode()) == UpperAsciiOnly(AFilename[start + k].unicode()))
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

QString FormatElapsedTime(qint64 AMilliseconds)
{
    // 61005 ms gives 1 minute, 61 % 60 = 1 second and 5 ms, which is padded to "1.005".
    const qint64 minutes = AMilliseconds / 60000;
    const qint64 seconds = AMilliseconds / 1000 % 60;
    const qint64 millis = AMilliseconds % 1000;
    const QString secondsText = QStringLiteral("%1.%2 %3")
                                    .arg(seconds)
                                    .arg(millis, 3, 10, QLatin1Char('0'))
                                    .arg(LanguageText(QStringLiteral("Second")));
    if (minutes > 0)
        return QStringLiteral("%1 %2 %3").arg(minutes).arg(LanguageText(QStringLiteral("Minute")), secondsText);
    return secondsText;
}
