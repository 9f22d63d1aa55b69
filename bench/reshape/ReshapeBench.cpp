// The reshaping commands on a generated text of two million lines with many repeated
// lines, against the system tools that do the same job on the same file: duplicate lines
// against awk '!seen[$0]++', tabs to spaces against sed, a hard wrap at 80 against
// fold -s -w 80. Ours is the command on the open document (one undo step included); the
// tools read the file and write to /dev/null. Best of three runs each.
#include "app/documents/Editor.h"
#include "app/documents/TabSheet.h"
#include "app/foundation/FileUtils.h"
#include "app/foundation/controls/MyPageControl.h"
#include "app/foundation/options/OptionsContainer.h"
#include "app/foundation/utils/Utils.h"
#include "bench/support/BenchReport.h"
#include "inkory/core/buffer/InkoryLines.h"
#include "inkory/core/control/CustomInkory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <functional>
#include <random>

namespace {

constexpr int LineCount = 2000000;
constexpr int Runs = 3;

QString GenerateInput()
{
    const QString name = BenchScratchDir() + "/reshape-2m-lines.txt";
    if (QFileInfo(name).size() > 0)
        return name;
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(name));
    std::mt19937 random(31);
    static const char* const words[] = { "alpha", "beta", "gamma", "delta", "value", "count", "index", "text" };
    QByteArray chunk;
    for (int i = 0; i < LineCount; ++i) {
        // About half the lines repeat one of a few thousand earlier ones.
        const unsigned seed = random() % 2 == 0 ? unsigned(random() % 4000) : unsigned(i + 4000);
        std::mt19937 line(seed);
        chunk.append(QByteArray(int(line() % 3), '\t'));
        const int words_ = 4 + int(line() % 20);
        for (int w = 0; w < words_; ++w) {
            chunk.append(words[line() % 8]);
            chunk.append(w % 5 == 4 ? "\t" : " ");
        }
        chunk.append(QByteArray::number(seed));
        chunk.append('\n');
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return name;
}

double Seconds(const std::function<void()>& AWork)
{
    QElapsedTimer timer;
    timer.start();
    AWork();
    return double(timer.nsecsElapsed()) / 1e9;
}

double ToolSeconds(const QString& AProgram, const QStringList& AArguments)
{
    double best = 1e9;
    for (int run = 0; run < Runs; ++run) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile(QProcess::nullDevice());
        best = std::min(best, Seconds([&] {
            process.start(AProgram, AArguments);
            process.waitForFinished(-1);
        }));
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            qFatal("%s failed", qPrintable(AProgram));
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    AppParams.UseIni = false;
    OptionsContainer()->NoIni();
    OptionsContainer()->SetTabWidth(4);
    const QString input = GenerateInput();

    QWidget window;
    auto* pages = new TMyPageControl(&window);
    auto* newTab = new QWidget;
    SetTabType(newTab, TTabType::ttButton);
    pages->addTab(newTab, "+");
    TEditor editor(pages);
    editor.Open(input);
    TInkory* control = editor.GetActiveEditor();
    if (!control || control->Lines()->Count() < LineCount)
        qFatal("the input did not open");
    const QString original = control->Text();

    // Each command runs on the original text; the undo puts it back for the next run.
    const auto ours = [&](const char* AName, const std::function<void()>& ACommand, bool AReportUndo) {
        double best = 1e9;
        double undo = 1e9;
        for (int run = 0; run < Runs; ++run) {
            best = std::min(best, Seconds(ACommand));
            undo = std::min(undo, Seconds([&] { control->DoUndo(); }));
            if (control->Lines()->Count() < LineCount)
                qFatal("%s: the undo did not restore the text", AName);
        }
        if (AReportUndo)
            BenchReport((QByteArray(AName) + "_undo").constData(), undo, "s");
        return best;
    };

    const double dedupe = ours("delete_duplicate_lines", [&] { editor.DeleteDuplicateLines(); }, true);
    const double awk = ToolSeconds("awk", { "!seen[$0]++", input });
    BenchReport("delete_duplicate_lines", dedupe, "s");
    BenchReport("delete_duplicate_lines_awk", awk, "s");
    BenchReport("delete_duplicate_lines_vs_awk", dedupe / awk, "x");

    const double tabs = ours("tabs_to_spaces", [&] { editor.TabsToSpaces(); }, true);
    const double sed = ToolSeconds("sed", { "s/\t/    /g", input });
    BenchReport("tabs_to_spaces", tabs, "s");
    BenchReport("tabs_to_spaces_sed", sed, "s");
    BenchReport("tabs_to_spaces_vs_sed", tabs / sed, "x");

    const double wrap = ours("line_wrap", [&] { editor.LineWrap(80); }, true);
    const double fold = ToolSeconds("fold", { "-s", "-w", "80", input });
    BenchReport("line_wrap", wrap, "s");
    BenchReport("line_wrap_fold", fold, "s");
    BenchReport("line_wrap_vs_fold", wrap / fold, "x");

    if (control->Text() != original)
        qFatal("the undo steps did not give the original text back");
    return 0;
}
