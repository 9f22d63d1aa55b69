#include "platform/crash/CrashReport.h"
#include "platform/runtime/SaveFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <boost/stacktrace/frame.hpp>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <dlfcn.h>

namespace {

// One line of a process's memory map (/proc/<pid>/maps).
struct TMapping {
    quintptr Start = 0;
    quintptr End = 0;
    quintptr Offset = 0; // of Start in the file
    QByteArray Device;
    QByteArray Inode;
    QByteArray Path;
};

QList<TMapping> ParseMemoryMap(const QByteArray& AText)
{
    QList<TMapping> result;
    for (const QByteArray& line : AText.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || !fields[5].startsWith('/'))
            continue; // anonymous memory, the stack, the heap: no file to name
        const QList<QByteArray> range = fields[0].split('-');
        if (range.size() != 2)
            continue;
        TMapping m;
        m.Start = range[0].toULongLong(nullptr, 16);
        m.End = range[1].toULongLong(nullptr, 16);
        m.Offset = fields[2].toULongLong(nullptr, 16);
        m.Device = fields[3];
        m.Inode = fields[4];
        // The path is the rest of the line (it may hold spaces); no field before it holds a "/".
        m.Path = line.mid(line.indexOf('/')).trimmed();
        result << m;
    }
    return result;
}

const TMapping* MappingAt(const QList<TMapping>& AMap, quintptr AAddress)
{
    for (const TMapping& m : AMap)
        if (AAddress >= m.Start && AAddress < m.End)
            return &m;
    return nullptr;
}

// The address in this process of the same byte of the same file, or 0 when the file is
// not loaded here (or has been replaced since: another inode).
quintptr TranslateAddress(const TMapping& AOld, quintptr AAddress, const QList<TMapping>& ANow)
{
    if (AOld.Path.endsWith(" (deleted)"))
        return 0;
    const quintptr fileOffset = AAddress - AOld.Start + AOld.Offset;
    for (const TMapping& m : ANow)
        if (m.Path == AOld.Path && m.Device == AOld.Device && m.Inode == AOld.Inode && fileOffset >= m.Offset
            && fileOffset < m.Offset + (m.End - m.Start))
            return m.Start + (fileOffset - m.Offset);
    return 0;
}

QByteArray ReadFile(const QString& APath)
{
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The raw stack: native frame addresses up to the first zero.
std::vector<quintptr> ReadStackDump(const QByteArray& ABytes)
{
    std::vector<quintptr> frames;
    for (qsizetype at = 0; at + qsizetype(sizeof(quintptr)) <= ABytes.size(); at += sizeof(quintptr)) {
        quintptr address = 0;
        std::memcpy(&address, ABytes.constData() + at, sizeof address);
        if (!address)
            break;
        frames.push_back(address);
    }
    return frames;
}

QString Hex(quintptr AValue)
{
    return QStringLiteral("0x") + QString::number(AValue, 16);
}

QString SignalName(int ASignal)
{
    switch (ASignal) {
    case SIGSEGV:
        return QStringLiteral("SIGSEGV");
    case SIGBUS:
        return QStringLiteral("SIGBUS");
    case SIGFPE:
        return QStringLiteral("SIGFPE");
    case SIGILL:
        return QStringLiteral("SIGILL");
    case SIGABRT:
        return QStringLiteral("SIGABRT");
    default:
        return QStringLiteral("signal %1").arg(ASignal);
    }
}

QString FrameText(int AIndex, quintptr AAddress, const QString& AWhere)
{
    return QStringLiteral("#%1 %2 %3\n").arg(AIndex, 2).arg(Hex(AAddress), AWhere);
}

// Function, source file and line, and file and offset of an address of this process.
// Frames below the innermost hold return addresses, which may already lie on the next
// line (or in the next function, after a call that does not return): they are looked up
// one byte earlier, inside the call.
QString DescribeAddress(quintptr AAddress, bool AReturnAddress)
{
    const boost::stacktrace::frame frame(reinterpret_cast<const void*>(AAddress - (AReturnAddress ? 1 : 0)));
    QString where = QString::fromStdString(frame.name());
    if (where.isEmpty())
        where = QStringLiteral("?");
    const std::string source = frame.source_file();
    if (!source.empty())
        where += QStringLiteral(" at %1:%2").arg(QString::fromStdString(source)).arg(frame.source_line());
    Dl_info info {};
    if (dladdr(reinterpret_cast<const void*>(AAddress), &info) && info.dli_fname)
        where += QStringLiteral(" (%1+%2)")
                     .arg(QFile::decodeName(info.dli_fname), Hex(AAddress - quintptr(info.dli_fbase)));
    return where;
}

// The stack of a crashed process: its frames moved into this process where the same
// files are loaded, so that they can be named.
QString DescribeForeignStack(const std::vector<quintptr>& AFrames, const QList<TMapping>& AThen)
{
    const QList<TMapping> now = ParseMemoryMap(ReadFile(QStringLiteral("/proc/self/maps")));
    QString text;
    for (size_t i = 0; i < AFrames.size(); ++i) {
        const TMapping* old = MappingAt(AThen, AFrames[i]);
        const quintptr here = old ? TranslateAddress(*old, AFrames[i], now) : 0;
        if (here) {
            text += FrameText(int(i), AFrames[i], DescribeAddress(here, i > 0));
        } else if (old) {
            text += FrameText(int(i), AFrames[i],
                QStringLiteral("in %1+%2")
                    .arg(QFile::decodeName(old->Path), Hex(AFrames[i] - old->Start + old->Offset)));
        } else {
            text += FrameText(int(i), AFrames[i], QStringLiteral("?"));
        }
    }
    return text;
}

// The "key value" lines of a ".crash" file up to "maps"; the map follows.
QMap<QByteArray, QByteArray> ReadCrashHeader(const QByteArray& AText, QByteArray& AMaps)
{
    QMap<QByteArray, QByteArray> values;
    const qsizetype maps = AText.indexOf("\nmaps\n");
    const QByteArray head = maps < 0 ? AText : AText.left(maps);
    AMaps = maps < 0 ? QByteArray() : AText.mid(maps + 6);
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space > 0)
            values.insert(line.left(space), line.mid(space + 1));
    }
    return values;
}

QString ComposeReport(const QByteArray& ACrash, const QByteArray& AStack)
{
    QByteArray mapsText;
    const QMap<QByteArray, QByteArray> v = ReadCrashHeader(ACrash, mapsText);
    const qint64 seconds = v.value("time").toLongLong();
    const bool windowThread = v.value("thread") == v.value("process");
    QString text = QStringLiteral("Scrivelle crash report\n");
    text += QStringLiteral("Time: %1\n").arg(LocalTimeText(QDateTime::fromSecsSinceEpoch(seconds)));
    text += QStringLiteral("Program: %1 (version %2)\n")
                .arg(QFile::decodeName(v.value("program")), QString::fromUtf8(v.value("version")));
    text += QStringLiteral("Signal: %1 (code %2), fault address %3\n")
                .arg(SignalName(v.value("signal").toInt()), QString::fromLatin1(v.value("code")),
                    QString::fromLatin1(v.value("address")));
    text += QStringLiteral("Process %1, thread %2%3\n")
                .arg(QString::fromLatin1(v.value("process")), QString::fromLatin1(v.value("thread")),
                    windowThread ? QStringLiteral(" (the window thread)") : QString());
    const quintptr pc = v.value("pc").toULongLong(nullptr, 16);
    const std::vector<quintptr> frames = FramesFromInterruptedCode(ReadStackDump(AStack), pc);
    text += QStringLiteral("\nStack:\n");
    text
        += frames.empty() ? QStringLiteral("(not recorded)\n") : DescribeForeignStack(frames, ParseMemoryMap(mapsText));
    return text;
}

} // namespace

QString DefaultCrashReportFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("CrashReports"));
}

QStringList ComposePendingCrashReports(const QString& AReportFolder)
{
    QStringList written;
    const QDir folder(AReportFolder);
    for (const QString& name : folder.entryList({ QStringLiteral("crash-*.crash") }, QDir::Files, QDir::Name)) {
        const QString base = folder.filePath(name.chopped(6));
        const QString reportPath = base + QStringLiteral(".txt");
        QSaveFile report(reportPath);
        if (!report.open(QIODevice::WriteOnly))
            continue;
        report.write(ComposeReport(ReadFile(base + QStringLiteral(".crash")), ReadFile(base + QStringLiteral(".stack")))
                         .toUtf8());
        QString error;
        if (!CommitSaveFile(report, error)) {
            qWarning("The crash report %s could not be written: %s", qUtf8Printable(reportPath), qUtf8Printable(error));
            continue; // the raw files stay for the next start
        }
        QFile::remove(base + QStringLiteral(".crash"));
        QFile::remove(base + QStringLiteral(".stack"));
        written << reportPath;
    }
    // Names hold the time in seconds: sort by it, not by text.
    std::sort(written.begin(), written.end(), [](const QString& A, const QString& B) {
        return QFileInfo(A).fileName().section(u'-', 1, 1).toLongLong()
            < QFileInfo(B).fileName().section(u'-', 1, 1).toLongLong();
    });
    return written;
}

QString DescribeStack(const std::vector<quintptr>& AFrames)
{
    QString text;
    for (size_t i = 0; i < AFrames.size(); ++i)
        text += FrameText(int(i), AFrames[i], DescribeAddress(AFrames[i], i > 0));
    return text;
}

std::vector<quintptr> FramesFromInterruptedCode(const std::vector<quintptr>& AFrames, quintptr AProgramCounter)
{
    const auto at = std::find(AFrames.begin(), AFrames.end(), AProgramCounter);
    if (!AProgramCounter || at == AFrames.end())
        return AFrames;
    return std::vector<quintptr>(at, AFrames.end());
}

QString LocalTimeText(const QDateTime& ATime)
{
    const QDateTime local = ATime.toLocalTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}
