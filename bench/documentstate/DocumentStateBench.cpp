// The open-document state of the document manager: one poll of 1,000 open documents
// for changes on disk (what the poll timer runs every second), and the restore of 200
// documents with carets, selections and bookmarks at start, against opening the same
// files bare (one Open call each, as files named on the command line arrive).
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "bench/support/BenchReport.h"
#include "bench/support/DocumentsWindow.h"
#include "inkory/core/control/CustomInkory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// GenerateFiles makes this many files, and the restore part takes its documents from the front of
// the same list, so RestoreCount must not be larger than this.
constexpr int PollCount = 1000;
constexpr int RestoreCount = 200;
constexpr int Runs = 3;

// Files that exist are kept by name alone, so later runs skip the writing. A change to the text
// below only shows once the scratch folder has been emptied.
QStringList GenerateFiles(const QString& AFolder, int ACount)
{
    QDir().mkpath(AFolder);
    QStringList files;
    for (int i = 0; i < ACount; ++i) {
        // The number is padded to four digits: i = 7 gives file0007.txt.
        const QString path = QStringLiteral("%1/file%2.txt").arg(AFolder).arg(i, 4, 10, QChar(u'0'));
        files.append(path);
        if (QFileInfo::exists(path))
            continue;
        QByteArray text;
        for (int n = 0; n < 200; ++n)
            text += "line " + QByteArray::number(n) + " of a file that is polled and restored\n";
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(text);
    }
    return files;
}

double Ms(const QElapsedTimer& ATimer)
{
    return ATimer.nsecsElapsed() / 1e6;
}

struct TDocumentsWindow : TBenchDocumentsWindow {
    TDocumentsWindow()
    {
        // Answers the changed-files prompt in code with an empty list of choices, so that a run
        // needs nobody to answer it.
        Editor->Prompts().ChangedFiles = [](QList<TChangedFile>&) { return QList<TReloadChoice>(); };
    }
};

// Opening the files stays outside the timer. The five polls share one window, and the bench writes
// to none of the files between them; the fastest poll counts.
double PollTickMs(const QStringList& AFiles)
{
    TDocumentsWindow window;
    for (const QString& file : AFiles)
        window.Editor->Open(file);
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        window.Editor->CheckFileDateTimes();
        best = std::min(best, Ms(t));
    }
    return best;
}

// Opens the files with a caret, a selection and two bookmarks each, then writes the
// state as the program does at exit.
void StoreState(const QStringList& AFiles)
{
    TDocumentsWindow window;
    for (int i = 0; i < AFiles.size(); ++i) {
        window.Editor->Open(AFiles[i]);
        TInkory* editor = window.Editor->GetActiveEditor();
        editor->SetTextPosition({ 3, 100 + i % 50 });
        editor->SetSelectionStartPosition({ 1, 10 });
        editor->SetSelectionEndPosition({ 5, 12 });
        editor->SetBookmark(1, { 1, 20 }, -1);
        editor->SetBookmark(2, { 1, 150 }, -1);
    }
    window.Editor->WriteIniFile();
}

// Needs StoreState to have run first. Each run takes a new window, built before the timer starts,
// so documents of the previous run cannot shorten it.
double RestoreMs()
{
    double best = 1e30;
    for (int run = 0; run < Runs; ++run) {
        TDocumentsWindow window;
        QElapsedTimer t;
        t.start();
        window.Editor->ReadIniOpenFiles();
        best = std::min(best, Ms(t));
        // A restore that brought back fewer documents would look fast, so a wrong count ends the
        // program instead of giving a figure.
        if (window.Editor->DocumentCount() != RestoreCount)
            qFatal("restored %d documents", window.Editor->DocumentCount());
    }
    return best;
}

// Built like RestoreMs, with a new window per run outside the timer, so that the two times can be
// divided by each other.
double BareOpenMs(const QStringList& AFiles)
{
    double best = 1e30;
    for (int run = 0; run < Runs; ++run) {
        TDocumentsWindow window;
        QElapsedTimer t;
        t.start();
        for (const QString& file : AFiles)
            window.Editor->Open(file);
        best = std::min(best, Ms(t));
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString scratch = BenchScratchDir() + "/documentstate";
    // Set before the first window is made. Only the settings folder is emptied, so no state of an
    // earlier run is restored; the generated files beside it stay.
    AppParams.IniPath = scratch + "/settings";
    QDir(AppParams.IniPath).removeRecursively();
    QDir().mkpath(AppParams.IniPath);
    OptionsContainer()->NoIni();
    const QStringList files = GenerateFiles(scratch + "/files", PollCount);

    BenchReport("poll_tick_1000_documents", PollTickMs(files), "ms");

    const QStringList restored = files.mid(0, RestoreCount);
    // Comes before both timings: it writes the state that RestoreMs reads, and by then the files
    // have been opened at least once for either side.
    StoreState(restored);
    const double restore = RestoreMs();
    const double bare = BareOpenMs(restored);
    BenchReport("restore_200_documents", restore, "ms");
    BenchReport("open_200_documents_bare", bare, "ms");
    // Above 1 the restore costs more than bare opening: 300 ms against 200 ms gives 1.5.
    BenchReport("restore_200_vs_bare_open", restore / bare, "x");
    return 0;
}
