// Comparing two files of 850,000 source-like lines, the second made from the first by
// about 120,000 changes, against the system's diff on the same files. Each side runs in
// a child process of its own, so that its peak resident memory can be read alone; the
// times are the best of a few runs. The counts of both are checked against each other.
#include "app/search/Diff.h"
#include "app/search/LineClassTable.h"
#include "bench/support/BenchReport.h"
#include "platform/runtime/HeapTuning.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int LineCount = 850000;
constexpr int ChangeCount = 120000;

// ---- Generating the inputs -------------------------------------------------------------

class TSourceGenerator {
public:
    explicit TSourceGenerator(uint64_t ASeed)
        : FRandom(ASeed)
    {
    }

    std::string Line()
    {
        static const char* const repeated[] = { "", "", "{", "}", "    {", "    }", "        }", "    return 0;",
            "        break;", "    else", "}", "" };
        static const char* const words[] = { "value", "count", "buffer", "index", "result", "offset", "length", "name",
            "item", "node", "text", "width", "height", "cursor", "range", "token", "state", "entry" };
        static const char* const types[] = { "int", "auto", "QString", "size_t", "bool", "double" };
        const int kind = int(FRandom() % 100);
        if (kind < 28)
            return repeated[FRandom() % std::size(repeated)];
        std::string line(size_t(4 * (1 + FRandom() % 3)), ' ');
        const std::string word = words[FRandom() % std::size(words)];
        const std::string other = words[FRandom() % std::size(words)];
        const std::string number = std::to_string(FRandom() % 100000);
        if (kind < 50)
            line += std::string(types[FRandom() % std::size(types)]) + " " + word + "_" + number + " = " + other
                + ".size();";
        else if (kind < 65)
            line += "if (" + word + " < " + number + ") {";
        else if (kind < 80)
            line += other + "->Update" + word + "(" + number + ", " + word + ");";
        else if (kind < 90)
            line += "// " + word + " " + other + " " + number;
        else
            line += "for (int i = 0; i < " + number + "; ++i) {";
        return line;
    }
    uint64_t Next() { return FRandom(); }

private:
    std::mt19937_64 FRandom;
};

void WriteLines(const std::string& AFileName, const std::vector<std::string>& ALines)
{
    std::string text;
    for (const std::string& line : ALines)
        text += line + '\n';
    QFile file(QString::fromStdString(AFileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.data(), qint64(text.size())) < 0)
        qFatal("cannot write %s", AFileName.c_str());
}

// Changed lines, inserted and deleted runs, and a few moved blocks; kept between runs.
void GenerateInputs(const std::string& AOld, const std::string& ANew)
{
    if (QFileInfo::exists(QString::fromStdString(AOld)) && QFileInfo::exists(QString::fromStdString(ANew)))
        return;
    TSourceGenerator generator(850120);
    std::vector<std::string> first;
    first.reserve(LineCount);
    for (int i = 0; i < LineCount; ++i)
        first.push_back(generator.Line());

    std::vector<std::string> second;
    second.reserve(LineCount + LineCount / 10);
    for (size_t i = 0; i < first.size(); ++i) {
        if (generator.Next() % LineCount >= uint64_t(ChangeCount)) {
            second.push_back(first[i]);
            continue;
        }
        const int kind = int(generator.Next() % 100);
        if (kind < 60) {
            second.push_back(first[i] + " // changed");
        } else if (kind < 80) {
            for (int n = 1 + int(generator.Next() % 6); n > 0; --n)
                second.push_back(generator.Line());
            second.push_back(first[i]);
        } else {
            i += generator.Next() % 6; // this line and up to five more are deleted
        }
    }
    for (int move = 0; move < 12; ++move) {
        const size_t length = 100 + generator.Next() % 900;
        const size_t from = generator.Next() % (second.size() - length);
        std::vector<std::string> block(second.begin() + long(from), second.begin() + long(from + length));
        second.erase(second.begin() + long(from), second.begin() + long(from + length));
        const size_t to = generator.Next() % second.size();
        second.insert(second.begin() + long(to), block.begin(), block.end());
    }
    WriteLines(AOld, first);
    WriteLines(ANew, second);
}

// ---- Our path, in the child --------------------------------------------------------------

// Reads a UTF-8 file line by line (LF or CR LF) into line classes. The file is read in
// pieces into one buffer, and the lines are widened into one buffer and classified a
// batch at a time: fresh memory is costly to touch, and a whole-file copy would be
// touched once only.
std::vector<int> ClassifyFile(const char* AFileName, TLineClassTable& ATable)
{
    QFile file(QString::fromLocal8Bit(AFileName));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", AFileName);
    std::vector<int> classes;
    classes.reserve(size_t(file.size() / 24) + 1024);
    constexpr qsizetype PieceBytes = 1 << 20;
    std::vector<char> bytes(PieceBytes);
    qsizetype kept = 0; // the unfinished last line of the previous piece, moved to the front
    // One UTF-16 buffer for a batch of lines, grown when a longer line comes (a UTF-8 byte
    // gives at most one UTF-16 unit).
    constexpr size_t BatchLines = 256;
    std::vector<char16_t> widened(64 * 1024);
    size_t used = 0;
    std::vector<std::pair<size_t, qsizetype>> batch; // start in widened, length
    std::vector<QStringView> views;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    auto flush = [&] {
        views.clear();
        for (const auto& [start, length] : batch)
            views.emplace_back(widened.data() + start, length);
        const size_t first = classes.size();
        classes.resize(first + views.size());
        ATable.ClassifyMany(views.data(), views.size(), classes.data() + first);
        batch.clear();
        used = 0;
    };
    auto classify = [&](const char* AData, const char* AEnd) {
        if (AEnd > AData && AEnd[-1] == '\r')
            --AEnd;
        const size_t length = size_t(AEnd - AData);
        if (batch.size() == BatchLines || used + length > widened.size())
            flush();
        if (length > widened.size())
            widened.resize(std::max(2 * widened.size(), length));
        char16_t* line = widened.data() + used;
        // Plain ASCII widens byte by byte; anything else goes through the decoder.
        bool ascii = true;
        for (size_t i = 0; i < length; ++i) {
            line[i] = char16_t(uint8_t(AData[i]));
            ascii = ascii && uint8_t(AData[i]) < 0x80;
        }
        qsizetype units = qsizetype(length);
        if (!ascii) {
            QChar* start = reinterpret_cast<QChar*>(line);
            units = decoder.appendToBuffer(start, QByteArrayView(AData, qsizetype(length))) - start;
        }
        batch.emplace_back(used, units);
        used += size_t(units);
    };
    for (;;) {
        if (kept == qsizetype(bytes.size()))
            bytes.resize(2 * bytes.size()); // a line longer than a piece
        const qint64 read = file.read(bytes.data() + kept, qint64(bytes.size()) - kept);
        if (read < 0)
            qFatal("cannot read %s", AFileName);
        const char* data = bytes.data();
        const char* const end = data + kept + read;
        if (read == 0) {
            if (end > data)
                classify(data, end); // a last line without a line break
            break;
        }
        while (const char* lineEnd = static_cast<const char*>(std::memchr(data, '\n', size_t(end - data)))) {
            classify(data, lineEnd);
            data = lineEnd + 1;
        }
        kept = end - data;
        std::memmove(bytes.data(), data, size_t(kept));
    }
    flush();
    return classes;
}

double CpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

int RunOurs(const char* AOld, const char* ANew)
{
    KeepLargeBlocksInHeap(); // as the program does before anything else
    const double c0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    TLineClassTable table;
    const std::vector<int> left = ClassifyFile(AOld, table);
    const std::vector<int> right = ClassifyFile(ANew, table);
    const auto t1 = std::chrono::steady_clock::now();
    const double c1 = CpuSeconds();
    TDiff diff;
    // For comparing thread counts by hand; DIFF_SHARED_STEPS also spreads wide steps.
    if (const char* threads = getenv("DIFF_THREADS"))
        diff.SetParallelism(std::atoi(threads), 4096, getenv("DIFF_SHARED_STEPS") ? 16384 : 0);
    if (getenv("DIFF_SCALAR")) // for comparing the search kernels by hand
        diff.SetVectorised(false);
    diff.Execute(left.data(), right.data(), int(left.size()), int(right.size()));
    const auto t2 = std::chrono::steady_clock::now();
    const double c2 = CpuSeconds();
    if (getenv("DIFF_PHASES"))
        std::fprintf(stderr, "classify %.3f s (cpu %.3f), diff %.3f s (cpu %.3f), %d classes\n",
            std::chrono::duration<double>(t1 - t0).count(), c1 - c0, std::chrono::duration<double>(t2 - t1).count(),
            c2 - c1, table.Count());
    long counts[4] = {};
    for (const TCompareRec& row : diff.Rows())
        ++counts[row.Kind];
    std::printf("%ld %ld %ld\n", counts[ckDelete], counts[ckAdd], counts[ckModify]);
    return 0;
}

// ---- The parent ------------------------------------------------------------------------

struct TChildRun {
    double Seconds = 0;
    long PeakKiB = 0;
};

TChildRun RunChild(const std::vector<std::string>& AArguments, const std::string& AOutput)
{
    std::vector<char*> argv;
    for (const std::string& argument : AArguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(AOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0)
            dup2(out, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    const auto stop = std::chrono::steady_clock::now();
    // diff answers 1 when the files differ.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        qFatal("%s failed", argv[0]);
    return { std::chrono::duration<double>(stop - start).count(), usage.ru_maxrss };
}

TChildRun Best(int ARuns, const std::vector<std::string>& AArguments, const std::string& AOutput)
{
    TChildRun best { 1e30, 0 };
    for (int i = 0; i < ARuns; ++i) {
        const TChildRun run = RunChild(AArguments, AOutput);
        best.Seconds = std::min(best.Seconds, run.Seconds);
        best.PeakKiB = best.PeakKiB ? std::min(best.PeakKiB, run.PeakKiB) : run.PeakKiB;
    }
    return best;
}

// "<" and ">" lines of diff's normal output.
void CountDiffOutput(const std::string& AFileName, long& ALeft, long& ARight)
{
    ALeft = ARight = 0;
    QFile file(QString::fromStdString(AFileName));
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        ALeft += line.startsWith("< ");
        ARight += line.startsWith("> ");
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--ours") == 0)
        return RunOurs(argv[2], argv[3]);

    const std::string dir = BenchScratchDir().toStdString();
    const std::string oldFile = dir + "/diff-old.txt", newFile = dir + "/diff-new.txt";
    GenerateInputs(oldFile, newFile);
    const std::string self = QFileInfo(QString::fromLocal8Bit("/proc/self/exe")).symLinkTarget().toStdString();
    const std::string ourOutput = dir + "/diff-ours.out", diffOutput = dir + "/diff-gnu.out";
    constexpr int runs = 3;

    const TChildRun ours = Best(runs, { self, "--ours", oldFile, newFile }, ourOutput);
    const TChildRun gnu = Best(runs, { "/usr/bin/diff", oldFile, newFile }, "/dev/null");

    long deleted = 0, added = 0, changed = 0;
    if (FILE* f = std::fopen(ourOutput.c_str(), "r")) {
        if (std::fscanf(f, "%ld %ld %ld", &deleted, &added, &changed) != 3)
            deleted = added = changed = -1;
        std::fclose(f);
    }
    long left = 0, right = 0;
    RunChild({ "/usr/bin/diff", oldFile, newFile }, diffOutput);
    CountDiffOutput(diffOutput, left, right);
    const char* against = "diff";
    TChildRun minimal;
    if (left + right > deleted + added + 2 * changed) {
        // diff's default heuristics gave up on the shortest script: compare with its minimal
        // one, which also gives a like-for-like time (one run: it is slow).
        minimal = RunChild({ "/usr/bin/diff", "--minimal", oldFile, newFile }, diffOutput);
        CountDiffOutput(diffOutput, left, right);
        against = "diff --minimal";
    }
    const bool countsMatch = left == deleted + changed && right == added + changed;
    std::printf("rows: %ld deleted, %ld added, %ld changed; %s: %ld \"<\", %ld \">\": %s\n", deleted, added, changed,
        against, left, right, countsMatch ? "counts agree" : "COUNTS DIFFER");

    BenchReport("diff_ours_time", ours.Seconds, "s");
    BenchReport("diff_gnu_diff_time", gnu.Seconds, "s");
    BenchReport("diff_ours_peak_memory", double(ours.PeakKiB) / 1024, "MiB");
    BenchReport("diff_gnu_diff_peak_memory", double(gnu.PeakKiB) / 1024, "MiB");
    BenchReport("diff_vs_gnu_diff", ours.Seconds / gnu.Seconds, "x");
    BenchReport("diff_memory_vs_gnu_diff", double(ours.PeakKiB) / double(gnu.PeakKiB), "x");
    if (minimal.Seconds > 0) {
        BenchReport("diff_gnu_diff_minimal_time", minimal.Seconds, "s");
        BenchReport("diff_vs_gnu_diff_minimal", ours.Seconds / minimal.Seconds, "x");
    }
    return countsMatch ? 0 : 1;
}
