// The options window on an offscreen main window, with settings that differ from the
// defaults and a language file that has a section for every page:
// - options_open_ms: the process's first Tools > Options until its first painted frame,
//   with every page of the tree made and loaded; the median of nine more and the first
//   open's minor page faults (memory touched for the first time) beside; each the best
//   of three processes;
// - options_search_ms: the worst keystroke of typed queries (the filter and the results
//   panel laid out, the 300 ms pause not counted; the first keystroke builds the list);
//   the mean beside;
// - options_apply_100_docs_ms: 100 documents of 1,000 to 5,000 lines, editor options
//   changed, OK until the program is idle with the visible documents repainted.
// No other program does this work, so there is no anchor to compare with.
#include "app/dialogs/options/OptionsForm.h"
#include "app/dialogs/options/OptionsRowPage.h"
#include "app/dialogs/options/OptionsSearchForm.h"
#include "app/documents/Editor.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/mainwindow/MainForm.h"
#include "bench/support/BenchReport.h"
#include "inkory/core/control/CustomInkory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double Ms(const QElapsedTimer& ATimer)
{
    return ATimer.nsecsElapsed() / 1e6;
}

// Minor page faults of this process so far: each is a page of memory touched for the
// first time, which is what makes a process's first open slower than the later ones.
long MinorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

using TPageTexts = std::function<QList<QPair<QString, QString>>(int)>;

// A language file with a section for every page: the page's texts, translated by a mark.
void WriteLanguageFile(const QString& AName, const TPageTexts& ATexts = TOptionsForm::PageRowTexts)
{
    QString text;
    for (const TOptionsPageRow& row : TOptionsForm::PageTable()) {
        text += u'[' + QString::fromLatin1(row.Name) + QStringLiteral("]\r\n");
        for (const auto& [name, caption] : ATexts(row.Index))
            text += name + u'=' + caption + QStringLiteral(" (b)\r\n");
        text += QStringLiteral("Caption:h=hint\r\n");
    }
    QDir().mkpath(UserLanguagesFolder());
    QFile file(UserLanguagesFolder() + u'/' + AName + QStringLiteral(".lng"));
    file.open(QIODevice::WriteOnly);
    file.write("\xff\xfe");
    file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Settings that differ from the defaults wherever a row page shows them.
void ChangeSettings()
{
    TOptionsContainer* o = OptionsContainer();
    o->SetHotExit(false);
    o->SetSplitterSize(9);
    o->SetSortFilesBy(2);
    o->SetDirIndent(31);
    o->SetDirAlign(1);
    o->SetMarkdownPreviewUseEditorColorTheme(false);
    o->SetMarkdownPreviewBackgroundColor(QStringLiteral("clYellow"));
    o->SetImageViewResampler(QStringLiteral("Linear"));
    o->SetHexEditorCaretStyle(1);
    o->SetAIChatTemperature(13);
    o->SetPollOnlyActiveFile(true);
    o->SetScaling(1);
    o->SetPixelsPerInch(120);
}

constexpr const char* OpenChildFlag = "--open-child";

// Tools > Options as a user gives it, through the main window's command, until the
// window's first painted frame with every page of its tree made and loaded; the window
// is then cancelled (not timed).
double OpenEveryPage(TMainForm& AMain, long* AFaults = nullptr)
{
    QElapsedTimer timer;
    double ms = -1;
    long faults = 0;
    QTimer::singleShot(0, [&timer, &ms, &faults, AFaults] {
        auto* form = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
        if (!form)
            return;
        QTreeWidget* tree = form->Tree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            form->ChangeFrame((*it)->data(0, Qt::UserRole).toInt(), false);
        form->repaint();
        QApplication::processEvents();
        ms = Ms(timer);
        if (AFaults)
            *AFaults = MinorFaults() - faults;
        form->reject();
    });
    faults = MinorFaults();
    timer.start();
    AMain.ProcessCommand(ecOptions);
    if (ms < 0)
        qFatal("The options window did not open");
    return ms;
}

struct TOpenFigures {
    double First = 0;
    double Median = 0;
    long FirstFaults = 0;
};

// The first open and the median of nine more, in this process.
TOpenFigures OpenFigures(TMainForm& AMain)
{
    TOpenFigures figures;
    figures.First = OpenEveryPage(AMain, &figures.FirstFaults);
    QList<double> more;
    for (int i = 0; i < 9; ++i)
        more << OpenEveryPage(AMain);
    std::sort(more.begin(), more.end());
    figures.Median = more[4];
    return figures;
}

// A process's first open happens once per process, so each run is a process of its own
// (this program again, with OpenChildFlag); the best of three keeps a process that the
// machine happened to slow down out of the figures.
void MeasureOpen()
{
    double first = 1e300;
    double median = 1e300;
    double faults = 1e300;
    for (int run = 0; run < 3; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(OpenChildFlag) });
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            qFatal("The options window's open run failed");
        const QStringList figures = QString::fromLatin1(child.readAllStandardOutput()).split(' ');
        if (figures.size() != 3)
            qFatal("The options window's open run printed no figures");
        first = std::min(first, figures[0].toDouble());
        median = std::min(median, figures[1].toDouble());
        faults = std::min(faults, figures[2].toDouble());
    }
    BenchReport("options_open_ms", first, "ms");
    BenchReport("options_open_median_ms", median, "ms");
    BenchReport("options_open_page_faults", faults, "faults");
}

// Types the queries a key at a time; the worst and the mean keystroke.
std::pair<double, double> TypeQueries()
{
    TOptionsForm form;
    form.show();
    QApplication::processEvents();
    double worst = 0;
    double sum = 0;
    int count = 0;
    for (const char* query : { "tab", "font size", "show", "e", "colour", "margin", "visible", "poll", "key" }) {
        const QString text = QString::fromLatin1(query);
        for (qsizetype length = 1; length <= text.size(); ++length) {
            QElapsedTimer timer;
            timer.start();
            form.EditSearch()->setText(text.left(length));
            form.TimerSearchTimer();
            QApplication::processEvents(); // the panel laid out and painted
            const double ms = Ms(timer);
            worst = std::max(worst, ms);
            sum += ms;
            ++count;
        }
        form.EditSearch()->clear();
    }
    return { worst, sum / count };
}

void MeasureSearch()
{
    // The search reads the texts of every page, also of those not told as rows (their
    // named controls), as a full language file has them.
    {
        TOptionsForm pages;
        WriteLanguageFile(OptionsContainer()->Language(), [&pages](int AIndex) { return pages.PageTexts(AIndex); });
    }
    // Each run types the queries into a new window, whose first keystroke builds the
    // list; the best of three runs keeps a busy machine's pauses out of the figures.
    double worst = 1e300;
    double mean = 1e300;
    for (int run = 0; run < 3; ++run) {
        const auto [runWorst, runMean] = TypeQueries();
        worst = std::min(worst, runWorst);
        mean = std::min(mean, runMean);
    }
    BenchReport("options_search_ms", worst, "ms");
    BenchReport("options_search_mean_ms", mean, "ms");
}

QStringList WriteDocuments(const QString& AFolder)
{
    QStringList files;
    QRandomGenerator random(58);
    for (int i = 0; i < 100; ++i) {
        const QString name = AFolder + QStringLiteral("/doc%1.cpp").arg(i);
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        QTextStream out(&file);
        const int lines = 1000 + int(random.bounded(4001));
        for (int line = 0; line < lines; ++line)
            out << "    int value" << line << " = compute(value" << line << ", \"text\"); // line " << line << '\n';
        files << name;
    }
    return files;
}

void MeasureApply(TMainForm& form, const QString& AFolder)
{
    const QStringList files = WriteDocuments(AFolder);
    TEditor* editors[] = { form.FEditor1.get(), form.FEditor2.get(), form.FEditor3.get() };
    for (int i = 0; i < files.size(); ++i)
        editors[i % 3]->Open(files[i], true, false, true);
    QApplication::processEvents();
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        QTimer::singleShot(0, [&timer, round] {
            auto* window = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
            if (!window)
                return;
            TOptionsContainer* o = OptionsContainer();
            o->SetTabWidth(round % 2 ? 2 : 4);
            o->SetWordWrapActive(round % 2 == 0);
            o->SetRightMarginPosition(80 + round);
            timer.start();
            window->findChild<QPushButton*>(QStringLiteral("ButtonOK"))->click();
        });
        form.ProcessCommand(ecOptions);
        for (TEditor* editor : editors)
            if (QWidget* shown = editor->GetActiveEditor())
                shown->repaint();
        QApplication::processEvents();
        best = std::min(best, Ms(timer));
    }
    BenchReport("options_apply_100_docs_ms", best, "ms");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // The main window a user has before opening the options (it reads no settings).
    TMainForm form({ QStringLiteral("-noini") });
    form.resize(1400, 900);
    form.show();
    form.ProcessCommand(ecToggleLayout, qint64(2));
    QApplication::processEvents();
    AppParams.UseIni = true;
    AppParams.IniPath = home.path();
    OptionsContainer()->NoIni();
    WriteLanguageFile(QStringLiteral("Benchish"));
    OptionsContainer()->SetLanguage(QStringLiteral("Benchish"));
    ChangeSettings();
    OptionsContainer()->WriteIniFile();
    if (argc == 2 && QByteArray(argv[1]) == OpenChildFlag) {
        const TOpenFigures figures = OpenFigures(form);
        std::printf("%f %f %ld", figures.First, figures.Median, figures.FirstFaults);
        return 0;
    }
    MeasureOpen();
    MeasureSearch();
    AppParams.UseIni = false; // the main window reads and writes nothing of the user's
    MeasureApply(form, home.path());
    return 0;
}
