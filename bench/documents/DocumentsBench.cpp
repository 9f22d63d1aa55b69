// The document manager over 500 generated files (1 KB to 1 MB, mixed languages) on an
// offscreen window: opening them one by one as the program does, against the bare
// buffer load of the same files; switching through the tabs with a paint each; Save all
// with backups after an edit in each; hot exit and the restore of the copies. Memory per
// document is measured in child processes (this program run with "--rss open|bare").
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "bench/support/BenchReport.h"
#include "bench/support/DocumentsWindow.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"
#include "platform/runtime/HeapTuning.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

constexpr int FileCount = 500;

const char* const Extensions[] = { "cpp", "py", "json", "xml", "sql", "md", "txt", "js", "html", "css" };

QString Line(int AKind, int AIndex)
{
    switch (AKind) {
    case 0:
        return QStringLiteral("    int value%1 = compute(%1, \"text\"); // note %1").arg(AIndex);
    case 1:
        return QStringLiteral("    value_%1 = compute(%1, 'text')  # note %1").arg(AIndex);
    case 2:
        return QStringLiteral("  { \"key%1\": %1, \"name\": \"item %1\", \"on\": true },").arg(AIndex);
    case 3:
        return QStringLiteral("  <item id=\"%1\" name=\"item %1\">text %1</item>").arg(AIndex);
    case 4:
        return QStringLiteral("SELECT a, b FROM t%1 WHERE id = %1 AND name = 'x';").arg(AIndex);
    case 5:
        return QStringLiteral("* item **%1** with `code` and [link](http://example.com/%1)").arg(AIndex);
    default:
        return QStringLiteral("plain line %1 of some ordinary text to read").arg(AIndex);
    }
}

QStringList GenerateFiles(const QString& AFolder)
{
    QDir().mkpath(AFolder);
    QStringList files;
    for (int i = 0; i < FileCount; ++i) {
        // Sizes spread evenly on a log scale from 1 KB to 1 MB.
        const qint64 size = qint64(1024 * std::pow(1024.0, double(i) / (FileCount - 1)));
        const int kind = i % 10;
        const QString path
            = QStringLiteral("%1/file%2.%3").arg(AFolder).arg(i, 3, 10, QChar(u'0')).arg(Extensions[kind]);
        files.append(path);
        if (QFileInfo(path).size() >= size)
            continue;
        QByteArray text;
        for (int n = 0; text.size() < size; ++n)
            text += Line(std::min(kind, 6), n).toUtf8() + '\n';
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(text);
    }
    return files;
}

double Ms(const QElapsedTimer& ATimer)
{
    return double(ATimer.nsecsElapsed()) / 1e6;
}

// The window of one document manager, as the main window builds it.
struct TDocumentsWindow : TBenchDocumentsWindow {
    TDocumentsWindow()
    {
        Editor->Prompts().Lists.SaveChanges = [](TDocumentList&) { return 6; };
        int n = 0;
        Editor->GetNewFilename = [n]() mutable { return QStringLiteral("Untitled%1").arg(++n); };
    }
};

// The bare load holds every buffer until all are in, as the documents are held: memory
// that is new to the process costs page faults that a freed and reused buffer does not.
double BareLoadMs(const QStringList& AFiles, bool AKeep)
{
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        std::vector<std::unique_ptr<TInkoryLines>> kept;
        QElapsedTimer t;
        t.start();
        for (const QString& file : AFiles) {
            auto lines = std::make_unique<TInkoryLines>(nullptr);
            lines->LoadFromFile(file);
            if (AKeep)
                kept.push_back(std::move(lines));
        }
        best = std::min(best, Ms(t));
    }
    return best;
}

// Child mode: the resident growth of holding every file, as documents or bare buffers.
int ReportResidentGrowth(const QString& AMode, const QStringList& AFiles)
{
    const std::int64_t before = BenchResidentBytes();
    std::vector<std::unique_ptr<TInkoryLines>> buffers;
    TDocumentsWindow window;
    if (AMode == QLatin1String("bare"))
        for (const QString& file : AFiles) {
            buffers.push_back(std::make_unique<TInkoryLines>(nullptr));
            buffers.back()->LoadFromFile(file);
        }
    else
        for (const QString& file : AFiles)
            window.Editor->Open(file);
    std::printf("%lld\n", static_cast<long long>(BenchResidentBytes() - before));
    return 0;
}

double ChildResidentGrowth(const char* AMode)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), { "--rss", AMode });
    child.waitForFinished(-1);
    return child.readAllStandardOutput().trimmed().toDouble();
}

double CpuMs(clockid_t AClock)
{
    timespec t {};
    clock_gettime(AClock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Lets the program run until it has nothing left to do, at least half a second: the
// pause a user leaves. Idle means a round of the event loop comes back at once and the
// other threads (work handed to workers) used next to no processor time meanwhile.
// Returns how long that took.
double SettleMs()
{
    QElapsedTimer pause;
    pause.start();
    for (bool idle = false; pause.elapsed() < 500 || !idle;) {
        const double others = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - CpuMs(CLOCK_THREAD_CPUTIME_ID);
        QElapsedTimer t;
        t.start();
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        const bool quick = t.elapsed() <= 5;
        if (quick)
            QThread::msleep(20);
        const double busy = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - CpuMs(CLOCK_THREAD_CPUTIME_ID) - others;
        idle = quick && busy < 0.1 * Ms(t);
    }
    return Ms(pause);
}

// An edit in every document, then the pause a user leaves before saving or quitting:
// the work an edit schedules for later (fold rescans after a short delay) is done by then.
void TypeInEach(TEditor* AEditor)
{
    for (int i = 0; i < AEditor->DocumentCount(); ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(AEditor->Document(i)->FEditor, &press);
    }
    SettleMs();
}

} // namespace

int main(int argc, char** argv)
{
    KeepLargeBlocksInHeap(); // as the program does before anything else
    QApplication app(argc, argv);
    const QString scratch = BenchScratchDir() + "/documents";
    AppParams.IniPath = scratch + "/settings";
    QDir().mkpath(AppParams.IniPath);
    OptionsContainer()->NoIni();
    const QStringList files = GenerateFiles(scratch + "/files");
    if (argc == 3 && QByteArray(argv[1]) == "--rss")
        return ReportResidentGrowth(QString::fromLatin1(argv[2]), files);
    // "--only open|switch|hotexit": that phase alone (after the open it needs), for a profiler.
    const QString only = argc == 3 && QByteArray(argv[1]) == "--only" ? QString::fromLatin1(argv[2]) : QString();
    const auto runs = [&only](const char* APhase) { return only.isEmpty() || only == QLatin1String(APhase); };

    double bare = 1;
    if (runs("open")) {
        bare = BareLoadMs(files, true);
        BenchReport("documents_bare_load_500_freed_each", BareLoadMs(files, false), "ms");
    }
    if (only.isEmpty()) {
        // One Open call per file, as files named on the command line arrive.
        TDocumentsWindow single;
        QElapsedTimer t;
        t.start();
        for (const QString& file : files)
            single.Editor->Open(file);
        BenchReport("documents_open_500_one_call_each", Ms(t), "ms");
    }
    // The files chosen together in the open dialog, as a user opens many files. Measured
    // as the bare load is: best of three, each run in a fresh window after the last run's
    // documents were freed. The first run, on memory new to the process, is shown too.
    double open = 1e30;
    std::unique_ptr<TDocumentsWindow> window;
    for (int run = 0; run < (runs("open") ? 3 : 1); ++run) {
        window.reset();
        window = std::make_unique<TDocumentsWindow>();
        window->Editor->Prompts().OpenFiles
            = [&files](const QString&, const QString&, const QString&) { return files; };
        QElapsedTimer t;
        t.start();
        window->Editor->Open(QString());
        open = std::min(open, Ms(t));
        if (run == 0 && runs("open"))
            BenchReport("documents_open_500_first_run", Ms(t), "ms");
    }
    TEditor* editor = window->Editor.get();
    if (runs("open")) {
        BenchReport("documents_open_500_total", open, "ms");
        BenchReport("documents_open_per_file", open / FileCount, "ms");
        BenchReport("documents_bare_load_500_total", bare, "ms");
        BenchReport("documents_open_500_vs_bare", open / bare, "x");
    }
    if (only == QLatin1String("open"))
        return 0;

    if (only.isEmpty()) {
        const double openRss = ChildResidentGrowth("open"), bareRss = ChildResidentGrowth("bare");
        BenchReport("documents_resident_per_document", openRss / FileCount / 1024.0, "KB");
        BenchReport("documents_resident_vs_bare", bareRss > 0 ? openRss / bareRss : 0, "x");
    }

    if (runs("switch")) {
        // The batch has been open for a moment, as when a user goes to a tab after opening
        // many: what the program does in the background after the batch is done by then.
        const double settle = SettleMs();
        BenchReport("documents_settle_after_batch", settle, "ms");
        // Each visit includes the paint of the window: the tab bar and the page shown.
        // First visits and switches take turns, so that both sides see the same load on
        // the machine: one round of first visits against later rounds of switches read
        // from 0.9 to 1.7 with no first visit in either, as other work came and went.
        // Each tab is switched to again SwitchLag steps after its first visit: the
        // hundred visits between touch far more memory than the processor caches hold,
        // so the switch finds the tab as cold as after a round over every tab.
        constexpr int SwitchLag = 50;
        QImage canvas(window->Window.size(), QImage::Format_ARGB32_Premultiplied);
        const auto visitMs = [&](int AIndex) {
            QElapsedTimer t;
            t.start();
            editor->SetActivePage(editor->Document(AIndex));
            window->Window.render(&canvas);
            return Ms(t);
        };
        const int count = editor->DocumentCount();
        double firstVisits = 0, switches = 0;
        for (int step = 0; step < count + SwitchLag; ++step) {
            if (step < count)
                firstVisits += visitMs(step);
            if (step >= SwitchLag)
                switches += visitMs(step - SwitchLag);
        }
        BenchReport("documents_first_visit", firstVisits / count, "ms");
        BenchReport("documents_tab_switch", switches / count, "ms");
        BenchReport("documents_first_visit_vs_switch", firstVisits / switches, "x");
    }
    if (only == QLatin1String("switch"))
        return 0;

    OptionsContainer()->SetBackupActive(true);
    OptionsContainer()->SetBackupPath(1);
    OptionsContainer()->SetBackupPathCustom(scratch + "/backups");
    OptionsContainer()->SetBackupPostfix(1);
    OptionsContainer()->SetAutomaticallyDeleteOldBackups(true);
    OptionsContainer()->SetNumberOfRecentBackupsToKeep(3);
    if (only.isEmpty()) {
        TypeInEach(editor);
        QElapsedTimer t;
        t.start();
        editor->SaveAll();
        BenchReport("documents_save_all_500_with_backups", Ms(t), "ms");
    }

    TypeInEach(editor);
    QList<TEditorOpenParams> stored;
    {
        QElapsedTimer t;
        t.start();
        editor->SaveAll(true);
        BenchReport("documents_hot_exit_500", Ms(t), "ms");
    }
    for (int i = 0; i < editor->DocumentCount(); ++i) {
        TEditorOpenParams params = TEditorOpenParams::New();
        params.Filename = editor->Document(i)->FEditor->FullFilename();
        params.HotFilename = editor->Document(i)->FEditor->HotFilename();
        params.StartUp = true;
        stored.append(params);
    }
    window = std::make_unique<TDocumentsWindow>();
    {
        QElapsedTimer t;
        t.start();
        for (const TEditorOpenParams& params : stored)
            window->Editor->Open(params);
        BenchReport("documents_hot_restore_500", Ms(t), "ms");
    }
    return 0;
}
